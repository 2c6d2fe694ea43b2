/*
 * Finds who holds a site, names its type, files departed units into its groups and looks up its
 * realized buildings. The holder is not stored in the site itself: it is the entity of the first
 * link in entity_links with bit 0 set, and the civilization is reached through that owner. Units
 * are matched to groups by destination and distance, within a fixed list limit. The destructor
 * frees the raw pointer lists that the site owns.
 */
#include "history/world_site.h"

#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/site_block_plan.h"
#include "history/site_population.h"
#include "history/site_refresh.h"
#include "world/world.h"

world_sitest::~world_sitest()
{
    // Runs first, while the site's lists are still whole. entity_links, cultural_identities and
    // artifacts are not deleted below because the site does not own them.
    forget_site_visit_clocks(*this);
    clear_owned_pointer_list(wild_populations);
    clear_owned_pointer_list(buildings);
    clear_owned_pointer_list(block_plans);
    clear_owned_pointer_list(resident_groups);
}

historical_entityst *get_site_owner(const world_sitest &site)
{
    // The first holding link decides; no later link is tried, whatever the search for its entity
    // gives.
    for (const entity_site_linkst *link : site.entity_links)
        if (link && (link->flags & 1)) return find_entity_by_id(world.entities, link->entity_id);
    return nullptr;
}

int32_t get_site_owner_id(const world_sitest &site)
{
    for (const entity_site_linkst *link : site.entity_links)
        if (link && (link->flags & 1)) return link->entity_id;
    return -1;
}

historical_entityst *get_site_civilization(const world_sitest &site)
{
    const historical_entityst *owner = get_site_owner(site);
    return owner ? owner->get_civilization() : nullptr;
}

namespace {

// The counted entry nearest (|dx| + |dy|) the position, among those of the
// destination (any for -1); the first of equally near ones.
site_unit_groupst *nearest_unit_group(site_realizationst &site, int32_t destination, int32_t x, int32_t y)
{
    site_unit_groupst *best = nullptr;
    int64_t best_distance = 0;
    for (site_unit_groupst &g : site.unit_groups) {
        if (g.count <= 0 || (destination != -1 && g.destination != destination)) continue;
        // Widened to 64 bits before subtracting, so coordinates far apart cannot overflow.
        const int64_t d = std::llabs((int64_t)g.x - x) + std::llabs((int64_t)g.y - y);
        if (!best || d < best_distance) {
            best = &g;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace

bool add_to_site_unit_groups(site_realizationst &site, const site_unit_groupst &unit)
{
    if (site_unit_groupst *same = nearest_unit_group(site, unit.destination, unit.x, unit.y)) {
        // Only the count changes: the group keeps its own position and other fields, and those of
        // the unit are not stored.
        ++same->count;
        return true;
    }
    // The new entry copies the unit's fields but stands for one unnamed unit, whatever id and
    // count were passed in.
    site_unit_groupst entry = unit;
    entry.id = -1;
    entry.count = 1;
    for (site_unit_groupst &g : site.unit_groups)
        if (g.count == 0) {
            g = entry;
            return true;
        }
    if (site.unit_groups.size() < SITE_UNIT_GROUP_LIMIT) {
        site.unit_groups.push_back(entry);
        return true;
    }
    // A full list still keeps the unit: with the nearest group of the site.
    if (site_unit_groupst *any = nearest_unit_group(site, -1, unit.x, unit.y)) {
        ++any->count;
        return true;
    }
    // Reached only when a full list has neither a free entry nor one with a positive count.
    return false;
}

site_type_detailsst &world_sitest::details()
{
  if (!type_details) type_details = std::make_unique<site_type_detailsst>();
  return *type_details;
}

const char *get_site_type_noun(const world_sitest &site)
{
  const bool larger = site.flags & WORLD_SITE_LARGER_FORM;
  // Reads the pointer directly because details() would create the record. A null pointer falls
  // through to the plain noun, such as "lair" or "castle".
  const site_type_detailsst *kind = site.type_details.get();
  switch (site.type) {
  case 0: return "mountain halls";
  case 1: return larger ? "keepstead" : "pits";
  case 2: return "cave";
  case 3: return "hillocks";
  case 4: return "forest retreat";
  case 5: return larger ? "town" : "hamlet";
  case 6: return "important location";
  case 7:
    if (kind && kind->lair_kind == SITE_LAIR_LABYRINTH) return "labyrinth";
    if (kind && kind->lair_kind == SITE_LAIR_SHRINE) return "shrine";
    return "lair";
  case 8:
    if (kind && kind->stronghold_kind == SITE_STRONGHOLD_TOWER) return "tower";
    if (kind && kind->stronghold_kind == SITE_STRONGHOLD_MONASTERY) return "monastery";
    if (kind && kind->stronghold_kind == SITE_STRONGHOLD_VODA) return "voda";
    return "castle";
  case 9: return "camp";
  case 10:
    if (kind && kind->monument_kind == SITE_MONUMENT_TOMB) return "tomb";
    if (kind && kind->monument_kind == SITE_MONUMENT_VAULT) return "vault";
    if (kind && kind->monument_kind == SITE_MONUMENT_MYSTERIOUS) {
      // Magnitude 100 gives a palace, 99 and 15 a dungeon, and 14 a lair.
      if (site.magnitude >= SITE_MAGNITUDE_PALACE) return "mysterious palace";
      return site.magnitude < SITE_MAGNITUDE_DUNGEON ? "mysterious lair" : "mysterious dungeon";
    }
    return "monument";
  default: return "site";
  }
}

const char *get_site_type_adjective(const world_sitest &site)
{
  return site.type == 1 ? "dark" : "";
}

site_realization_buildingst *site_realizationst::find_building(int32_t id) const
{
    // Needs buildings sorted by ascending id. Among ids 2, 5 and 9 a search for 6 stops at 9 and
    // gives null; a search for 10 reaches the end, which must be tested before dereferencing.
    auto at = std::lower_bound(buildings.begin(), buildings.end(), id,
                               [](const std::unique_ptr<site_realization_buildingst> &b, int32_t wanted) {
                                   return b->id < wanted;
                               });
    return at != buildings.end() && (*at)->id == id ? at->get() : nullptr;
}
