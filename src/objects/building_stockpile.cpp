// The stockpile building's own record and the links between stockpiles and
// the buildings they give to and take from.

#include "objects/building_stockpile.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/building_handler.h"
#include "objects/container_assignment.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

// Keeps a stockpile's partner links, its container lists and its saved record in step. Linking or
// unlinking a pile edits two records at once: the pile's own lists and, when the partner keeps
// links, the partner's mirroring lists. Saving turns partner pointers into ids, and loading looks
// those ids up again, so the read calls must follow the write calls field by field. The helpers
// here take a null building and do nothing.
void insert_unique(buildingst *building, std::vector<buildingst *> &list)
{
  if (building) id_vector_insert(building, list);
}

// Finds the entry by id, not by pointer, so the list must be sorted by id for the search to work.
void remove_by_id(const buildingst *building, std::vector<buildingst *> &list)
{
  if (!building) return;
  const int32_t at = id_vector_search(list, building->id);
  if (at >= 0) list.erase(list.begin() + at);
}

void write_ids(compressed_filest &file, const std::vector<buildingst *> &list)
{
  file.write_int32((int32_t)list.size());
  // A null entry is still written, as -1, so the number of ids matches the count written before
  // them.
  for (const buildingst *b : list) file.write_int32(b ? b->id : -1);
}

bool read_ids(compressed_filest &file, std::vector<buildingst *> &list, bool piles_only)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "Stockpile link")) return false;
  list.clear();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    buildingst *b = find_building(id);
    // The pile lists take only stockpiles; the two workshop lists pass false and accept a building
    // of any kind.
    if (b && piles_only && b->get_type() != BUILDING_TYPE_STOCKPILE) b = nullptr;
    // Entries keep the file's order, so a list saved sorted by id comes back sorted.
    if (b) list.push_back(b);
  }
  return true;
}

}  // namespace

void link_pile_gives_to(building_stockpile_linksst &links, buildingst *pile, buildingst *building)
{
  insert_unique(building, links.give_to_workshop);
  remove_by_id(building, links.take_from_workshop);
  // A partner without link lists is recorded on the pile's side only.
  if (building_stockpile_linksst *other = building ? building->get_stockpile_links() : nullptr) {
    insert_unique(pile, other->take_from_pile);
    remove_by_id(pile, other->give_to_pile);
  }
}

void link_pile_takes_from(building_stockpile_linksst &links, buildingst *pile, buildingst *building)
{
  insert_unique(building, links.take_from_workshop);
  remove_by_id(building, links.give_to_workshop);
  if (building_stockpile_linksst *other = building ? building->get_stockpile_links() : nullptr) {
    insert_unique(pile, other->give_to_pile);
    remove_by_id(pile, other->take_from_pile);
  }
}

void building_stockpile_linksst::unlink_all(buildingst *owner)
{
  // Pairs one of this record's lists with the member of the partner's record that mirrors it.
  struct mirror {
    std::vector<buildingst *> *list;
    std::vector<buildingst *> building_stockpile_linksst::*partner_list;
  };
  // For example, a partner in our give_to_workshop has the owner in its take_from_pile, so that is
  // the list to erase from.
  const mirror mirrors[] = {
      {&give_to_workshop, &building_stockpile_linksst::take_from_pile},
      {&take_from_workshop, &building_stockpile_linksst::give_to_pile},
      {&give_to_pile, &building_stockpile_linksst::take_from_workshop},
      {&take_from_pile, &building_stockpile_linksst::give_to_workshop},
  };
  // A pile linked to itself is skipped: erasing from its own list would invalidate the loop
  // walking it. The clears below drop such entries.
  for (const mirror &m : mirrors)
    for (buildingst *partner : *m.list)
      if (building_stockpile_linksst *other = partner ? partner->get_stockpile_links() : nullptr)
        if (other != this) remove_by_id(owner, other->*m.partner_list);
  give_to_pile.clear();
  take_from_pile.clear();
  give_to_workshop.clear();
  take_from_workshop.clear();
}

void building_stockpile_linksst::write(compressed_filest &file) const
{
  write_ids(file, give_to_pile);
  write_ids(file, take_from_pile);
  write_ids(file, give_to_workshop);
  write_ids(file, take_from_workshop);
}

bool building_stockpile_linksst::read(compressed_filest &file)
{
  // The order must match write(); the first failed list stops the rest.
  return read_ids(file, give_to_pile, true) && read_ids(file, take_from_pile, true) &&
         read_ids(file, give_to_workshop, false) && read_ids(file, take_from_workshop, false);
}

// Drops only the pointers; the stops themselves are not deleted here.
building_stockpilest::~building_stockpilest()
{
  linked_stops.clear();
}

// Both arguments are ignored: the links and containers are let go in the same way whatever the
// caller asks.
void building_stockpilest::release_links(bool, bool)
{
  links.unlink_all(this);
  if (!world.items.all_items.empty()) {
    // Walking down from the end means that erasing the current entry would not shift those still
    // to be visited.
    for (size_t i = container_item_id.size(); i-- > 0;) {
      // -1 marks an entry that names no item.
      if (container_item_id[i] == -1) continue;
      if (itemst *item = get_from_global_id_vector(container_item_id[i], world.items.all_items)) release_container_from_stockpile(*item);
    }
  }
  // The four lists are emptied together because one index describes one container across all of
  // them.
  container_type.clear();
  container_item_id.clear();
  container_x.clear();
  container_y.clear();
}

void building_stockpilest::write_file(compressed_filest &file) const
{
  buildingst::write_file(file);
  settings.write_file(file);
  file.write_int16(max_barrels);
  file.write_int16(max_bins);
  file.write_int16(max_wheelbarrows);
  file.write_short_vector(container_type);
  file.write_int_vector(container_item_id);
  file.write_short_vector(container_x);
  file.write_short_vector(container_y);
  file.write_int32(stockpile_number);
  file.write_int32(stockpile_flags);
  links.write(file);
}

// Reads in exactly the order of write_file, since the fields carry no names; one more or less
// would shift everything after it.
bool building_stockpilest::read_file(compressed_filest &file, int32_t version)
{
  if (!buildingst::read_file(file, version) || !settings.read_file(file, version) || !file.read_int16(max_barrels) ||
      !file.read_int16(max_bins) || !file.read_int16(max_wheelbarrows) || !file.read_short_vector(container_type) ||
      !file.read_int_vector(container_item_id) || !file.read_short_vector(container_x) ||
      !file.read_short_vector(container_y) || !file.read_int32(stockpile_number) ||
      !file.read_int32(stockpile_flags) || !links.read(file))
    return false;
  // The four container lists are parallel: a record whose lists disagree
  // would be read out of bounds later.
  const size_t n = container_type.size();
  // Three types with only two item ids, for instance, fail the load here.
  if (container_item_id.size() != n || container_x.size() != n || container_y.size() != n)
    return file.fail_damaged("Stockpile " + std::to_string(id) + " container lists of unequal length");
  settings.upgrade_color_filters(version);
  return true;
}

// The object comes from a plain new, so whoever receives it must take ownership.
building_stockpilest *make_stockpile_for_placement()
{
  return new building_stockpilest(false);
}
