/*
 * Shares bins, barrels and wheelbarrows out among the stockpiles in one pass. Each pile gets a
 * working record of its next free tile, its counts by kind and whether it already has an empty bin
 * or barrel. The pass first checks what the piles list, which sets those counts, then moves filled
 * containers between linked piles, then gathers the free containers and deals them out in sweeps.
 * A container's membership is held twice, in the pile's four parallel lists and in the link on the
 * item, and the two have to change together.
 */
#include "objects/container_assignment.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "keepstead/plotinfo.h"
#include "persist/specific_ref.h"
#include "units/vehicle.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Items that are built in, forbidden, marked for dumping or melting, hidden,
// burning, traders' goods or out of play, and items kept in place, are left
// where they are.
constexpr uint32_t UNUSABLE_FLAGS = ITEM_FLAG_IN_BUILDING | 0xe98f10u;
constexpr int16_t JOB_STORE_IN_VEHICLE = 228;
// Bits of `pile_workst::marks`. Once a bit is set, the pile is handed no further empty container
// of that kind in this pass, and further empties it already lists are let go.
constexpr uint8_t HAS_EMPTY_BIN = 0x1, HAS_EMPTY_BARREL = 0x2;

// The values index the counts, the candidate lists and `KIND_ENTRY_TYPE`, so their orders must
// match. They also set the order in which a pile is served in a sweep.
enum container_kind : int { KIND_BIN, KIND_BARREL, KIND_WHEELBARROW, KIND_COUNT };

bool unusable(const itemst &item)
{
  return (item.flags & UNUSABLE_FLAGS) != 0 || (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) != 0;
}

// Judges by the item's references, so a container holding a unit counts as filled just like one
// holding an item.
bool holds_nothing(const itemst &item)
{
  for (const general_refst *ref : item.general_refs) {
    const int32_t type = ref->get_type();
    if (type == GENERAL_REF_CONTAINS_UNIT || type == GENERAL_REF_CONTAINS_ITEM) return false;
  }
  return true;
}

// Anything that is neither bin nor barrel counts as a wheelbarrow, including the -1 passed for an
// entry with no type.
int container_kind_of(int16_t entry_type)
{
  switch (entry_type) {
  case ITEM_TYPE_BIN: return KIND_BIN;
  case ITEM_TYPE_BARREL: return KIND_BARREL;
  default: return KIND_WHEELBARROW;
  }
}

// The entry type each kind is listed with in a pile's container lists.
constexpr int16_t KIND_ENTRY_TYPE[KIND_COUNT] = {ITEM_TYPE_BIN, ITEM_TYPE_BARREL, ITEM_TYPE_TOOL};

bool can_serve_as_barrel(const itemst &item)
{
  return item.get_type() == ITEM_TYPE_BARREL || (item.get_type() == ITEM_TYPE_TOOL && item.is_food_storage());
}

bool can_serve_as_wheelbarrow(const itemst &item)
{
  const auto *tool = dynamic_cast<const item_toolst *>(&item);
  return tool && tool->has_tool_use(ITEM_TOOL_USE_HEAVY_OBJECT_HAULING);
}

// The first job reference that has an object decides; later ones are not looked at. An unclaimed
// item is answered without a search.
bool in_vehicle_store_job(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_CLAIMED)) return false;
  for (const specific_refst *ref : item.specific_refs)
    if (ref->kind == SPECIFIC_REF_JOB && ref->object)
      return static_cast<const jobst *>(ref->object)->job_type == JOB_STORE_IN_VEHICLE;
  return false;
}

using stop_linkst = std::pair<int32_t, int32_t>;  // {stockpile id, flags}
constexpr int32_t STOP_LINK_TAKE = 1 << 1;

// A bin or barrel riding in a cart: passed over unless the cart rests at a
// stop of its route whose settings refuse what the cart holds and which has
// stockpile links; it then may go only where the stop takes from. `links` is
// set to the stop's links when the container is still a candidate; false
// when it is passed over. A container in anything but a cart is loose.
bool vehicle_allows(const itemst &item, const std::vector<stop_linkst> *&links)
{
  // Null together with a true answer means a loose container, which may go to any pile.
  links = nullptr;
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return true;
  const itemst *holder = nullptr;
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
      holder = ref->get_item();
      break;
    }
  if (!holder || holder->get_type() != ITEM_TYPE_TOOL || holder->get_vehicle_id() == -1) return true;
  const vehiclest *vehicle = find_vehicle_by_id(world.vehicles, holder->get_vehicle_id());
  if (!vehicle) return false;
  // Standing still is not enough: with no offset and no speed, a cart idle for 5 ticks is still
  // passed over, and one idle for 6 is at rest.
  const bool at_rest = vehicle->offset_x == 0 && vehicle->offset_y == 0 && vehicle->offset_z == 0 &&
                       vehicle->speed_x == 0 && vehicle->speed_y == 0 && vehicle->speed_z == 0 &&
                       vehicle->idle_ticks > 5;
  const bool holder_free = (holder->flags & ITEM_FLAG_ON_GROUND) && !(holder->flags & 0x8020u) &&
                           !(holder->flags & 0xe90c10u) && !(holder->flags2 & ITEM_FLAG2_KEPT_IN_PLACE);
  if (!at_rest || !holder_free) return false;
  const hauling_routest *route = nullptr;
  for (plotinfo_owned_recordst *r : plotinfo.hauling_routes.list)
    if (r && r->id == vehicle->route_id) route = dynamic_cast<const hauling_routest *>(r);
  if (!route) return false;
  // The binary search needs `first_ids` in ascending order, with `second_ids` running parallel to
  // it. With first ids {4, 9} and second ids {0, 2}, vehicle 9 is found in slot 1 and stands at
  // stop 2.
  const auto at = std::lower_bound(route->first_ids.begin(), route->first_ids.end(), vehicle->id);
  if (at == route->first_ids.end() || *at != vehicle->id) return false;
  const size_t slot = size_t(at - route->first_ids.begin());
  const int32_t index = slot < route->second_ids.size() ? route->second_ids[slot] : -1;
  if (index < 0 || size_t(index) >= route->stops.size() || !route->stops[size_t(index)]) return false;
  const hauling_stopst &stop = *route->stops[size_t(index)];
  if ((holder->flags & ITEM_FLAG_HAS_CONTENTS) && stockpile_accepts_all_contents(stop.settings, *holder)) return false;
  if (stop.pairs.empty()) return false;
  // Points into the stop's own list, not a copy, so the hauling routes must not change while
  // candidates are held.
  links = &stop.pairs;
  return true;
}

bool stop_takes_to(const std::vector<stop_linkst> &links, int32_t pile_id)
{
  for (const stop_linkst &link : links)
    if ((link.second & STOP_LINK_TAKE) && link.first == pile_id) return true;
  return false;
}

// One pile's state during a pass. -30000 in `x` means there is no free tile left; `counts` covers
// the containers kept or received so far.
struct pile_workst {
  building_stockpilest *pile;
  int16_t x = -30000, y = -30000;
  int16_t counts[KIND_COUNT] = {};
  uint8_t marks = 0;

  int16_t limit(int kind) const
  {
    return kind == KIND_BIN ? pile->max_bins : kind == KIND_BARREL ? pile->max_barrels : pile->max_wheelbarrows;
  }
  bool below(int kind) const { return counts[kind] < limit(kind); }
  bool has_free_tile() const { return x != -30000; }
  // A pile without a free tile is finished even when it is below its limits, since there is
  // nowhere to put another container.
  bool needs_more() const
  {
    return has_free_tile() && (below(KIND_BIN) || below(KIND_BARREL) || below(KIND_WHEELBARROW));
  }
  // Looks at the next free tile, so it may be asked only while `has_free_tile()` holds.
  uint32_t group() const { return get_walk_group(world, x, y, (int16_t)pile->z); }
};

struct candidatest {
  itemst *item;
  uint32_t group;
  bool empty;
  const std::vector<stop_linkst> *stop_links = nullptr;  // a cart's stop: only piles it takes from
};

// The four lists describe one entry by shared index, so all of them lose it together. The size
// test lets a list that is shorter than the others pass unharmed.
void drop_entry(building_stockpilest &pile, size_t i)
{
  auto erase = [i](auto &list) {
    if (i < list.size()) list.erase(list.begin() + (std::ptrdiff_t)i);
  };
  erase(pile.container_type);
  erase(pile.container_item_id);
  erase(pile.container_x);
  erase(pile.container_y);
}

// Lists the container on the pile's free tile and moves on to the next tile.
void assign(pile_workst &work, itemst &item, int kind, bool empty)
{
  // The tile is written to the lists and to the item's link before the last call moves `work.x`
  // and `work.y` on.
  building_stockpilest &pile = *work.pile;
  pile.container_type.push_back(KIND_ENTRY_TYPE[kind]);
  pile.container_item_id.push_back(item.id);
  pile.container_x.push_back(work.x);
  pile.container_y.push_back(work.y);
  if (stockpile_linkst *link = container_stockpile_link(item)) {
    link->stockpile_id = pile.id;
    link->stockpile_x = work.x;
    link->stockpile_y = work.y;
  }
  if (empty && kind == KIND_BIN) work.marks |= HAS_EMPTY_BIN;
  if (empty && kind == KIND_BARREL) work.marks |= HAS_EMPTY_BARREL;
  ++work.counts[kind];
  pile.next_container_tile(work.x, work.y);
}

void check_current_containers(pile_workst &work)
{
  building_stockpilest &pile = *work.pile;
  // Walking backwards keeps the indexes still to be visited valid when an entry is dropped. It
  // also means the later entries win: with a limit of 2 and three filled, accepted bins A, B and
  // C, C and B stay and A is let go.
  for (size_t i = pile.container_item_id.size(); i-- > 0;) {
    const int32_t id = pile.container_item_id[i];
    itemst *item = id == -1 ? nullptr : get_from_global_id_vector(id, world.items.all_items);
    if (!item) {
      drop_entry(pile, i);
      continue;
    }
    const int kind = container_kind_of(i < pile.container_type.size() ? pile.container_type[i] : -1);
    const bool empty = holds_nothing(*item);
    const uint8_t empty_mark = kind == KIND_BIN ? HAS_EMPTY_BIN : kind == KIND_BARREL ? HAS_EMPTY_BARREL : 0;
    const stockpile_linkst *link = container_stockpile_link(*item);
    // `below` is asked before this container is counted, so a limit of 2 admits the second and
    // refuses the third.
    const bool keep = !unusable(*item) && !(empty && (work.marks & empty_mark)) &&
                      stockpile_accepts_all_contents(pile.settings, *item) && link && link->stockpile_id == pile.id &&
                      work.below(kind);
    if (!keep) {
      release_container_from_stockpile(*item);
      drop_entry(pile, i);
      continue;
    }
    // Set only for a container that is kept, so an empty one refused for another reason does not
    // cost the pile the next empty one.
    if (empty) work.marks |= empty_mark;
    ++work.counts[kind];
  }
}

bool at_bin_and_barrel_limits(const pile_workst &work)
{
  // Wheelbarrows are left out because linked piles do not hand them over.
  return !work.below(KIND_BIN) && !work.below(KIND_BARREL);
}

// Moves only filled containers that stand in this pile's walk group and whose whole contents its
// settings accept. Empty ones stay with the giving pile.
void take_from_linked_piles(pile_workst &work)
{
  const uint32_t group = work.group();
  for (size_t l = work.pile->links.take_from_pile.size(); l-- > 0;) {
    auto *from = dynamic_cast<building_stockpilest *>(work.pile->links.take_from_pile[l]);
    if (!from || from == work.pile) continue;
    for (size_t i = from->container_item_id.size(); i-- > 0;) {
      // Leaves the whole function, not just this giving pile: no further link could help a pile
      // that is full or has no tile.
      if (at_bin_and_barrel_limits(work) || !work.has_free_tile()) return;
      if (i >= from->container_type.size()) continue;
      const int kind = container_kind_of(from->container_type[i]);
      if (kind == KIND_WHEELBARROW || !work.below(kind)) continue;
      itemst *item = get_from_global_id_vector(from->container_item_id[i], world.items.all_items);
      if (!item || holds_nothing(*item)) continue;
      int16_t x = 0, y = 0, z = 0;
      item->get_map_position(x, y, z);
      if (x == -30000 || get_walk_group(world, x, y, z) != group) continue;
      if (!stockpile_accepts_all_contents(work.pile->settings, *item)) continue;
      // The giver's entry goes first; the item's link needs no release because `assign` overwrites
      // it with the new pile and tile.
      drop_entry(*from, i);
      assign(work, *item, kind, false);
    }
  }
}

// The free containers of one kind, walked from the list's last item.
void gather(const std::vector<itemst *> &list, int kind, int32_t held_back_empty, std::vector<candidatest> &out)
{
  for (size_t i = list.size(); i-- > 0;) {
    itemst *item = list[i];
    if (unusable(*item)) continue;
    if (kind == KIND_BARREL && !can_serve_as_barrel(*item)) continue;
    if (kind == KIND_WHEELBARROW && !can_serve_as_wheelbarrow(*item)) continue;
    const stockpile_linkst *link = container_stockpile_link(*item);
    // A link that names a pile means the container is already taken, so only those at -1 are free.
    if (!link || link->stockpile_id != -1) continue;
    const bool empty = holds_nothing(*item);
    if (kind != KIND_WHEELBARROW) {
      // The empties met first, from the list's end, are withheld. With 2 held back and four free
      // empties in the list, the last two are skipped and the first two go on to the remaining
      // tests.
      if (empty && held_back_empty > 0) {
        --held_back_empty;
        continue;
      }
    }
    const std::vector<stop_linkst> *links = nullptr;
    if (kind != KIND_WHEELBARROW && !vehicle_allows(*item, links)) continue;
    if (in_vehicle_store_job(*item)) continue;
    int16_t x = 0, y = 0, z = 0;
    item->get_map_position(x, y, z);
    if (x == -30000) continue;
    out.push_back({item, get_walk_group(world, x, y, z), empty, links});
  }
}

// The first candidate of the list (from its end) the pile may take.
bool hand_one(pile_workst &work, std::vector<candidatest> &candidates, int kind, uint32_t group)
{
  const uint8_t empty_mark = kind == KIND_BIN ? HAS_EMPTY_BIN : kind == KIND_BARREL ? HAS_EMPTY_BARREL : 0;
  // `gather` filled this list from the last item to the first, so taking from its end serves the
  // containers in the order of the world's list.
  for (size_t i = candidates.size(); i-- > 0;) {
    // A copy, because the entry is erased before its item is assigned.
    const candidatest c = candidates[i];
    if (c.group != group) continue;
    if (c.stop_links && !stop_takes_to(*c.stop_links, work.pile->id)) continue;
    if (kind != KIND_WHEELBARROW) {
      // An empty container is not tested against the pile's settings; only the mark for its kind
      // can refuse it. A filled one is the reverse: the settings decide and the mark is ignored.
      const bool fits = c.empty ? !(work.marks & empty_mark) : stockpile_accepts_all_contents(work.pile->settings, *c.item);
      if (!fits) continue;
    }
    candidates.erase(candidates.begin() + (std::ptrdiff_t)i);
    assign(work, *c.item, kind, c.empty);
    return true;
  }
  return false;
}

}  // namespace

stockpile_linkst *container_stockpile_link(itemst &item)
{
  // Each type has exactly one leaf class, so the type decides the cast (the
  // storage decision asks this of every container it weighs).
  switch (item.get_type()) {
    case ITEM_TYPE_BIN: return &static_cast<item_binst &>(item).stockpile;
    case ITEM_TYPE_BARREL: return &static_cast<item_barrelst &>(item).stockpile;
    case ITEM_TYPE_TOOL: return &static_cast<item_toolst &>(item).stockpile;
    default: return nullptr;
  }
}

// Changes only the item's side. The pile's lists keep their entry until the caller drops it, as
// `check_current_containers` does.
void release_container_from_stockpile(itemst &item)
{
  if (stockpile_linkst *link = container_stockpile_link(item)) *link = stockpile_linkst{};
}

void assign_containers_to_stockpiles(const container_hold_backst &hold_back)
{
  const std::vector<buildingst *> &piles = world.building_handler.lists[BUILDING_LIST_STOCKPILE];
  // Built from the list's end and then walked from the end, so the piles are
  // served in list order.
  std::vector<pile_workst> work;
  work.reserve(piles.size());
  for (size_t i = piles.size(); i-- > 0;) {
    auto *pile = dynamic_cast<building_stockpilest *>(piles[i]);
    if (!pile) continue;
    pile_workst entry{pile};
    pile->next_container_tile(entry.x, entry.y);
    work.push_back(entry);
  }
  auto drop_satisfied = [&work]() {
    std::erase_if(work, [](const pile_workst &w) { return !w.needs_more(); });
  };

  // Every pile is checked before any takes from another, so the lists drawn on next are already
  // pruned and each pile's counts are complete.
  for (size_t i = work.size(); i-- > 0;) check_current_containers(work[i]);
  drop_satisfied();
  for (size_t i = work.size(); i-- > 0;) take_from_linked_piles(work[i]);
  drop_satisfied();

  std::vector<candidatest> candidates[KIND_COUNT];
  // Gathering comes after the checks, so containers let go there can be handed out again in the
  // same pass.
  gather(*world.items.list(item_type_list_number(ITEM_TYPE_BIN)), KIND_BIN, hold_back.empty_bins, candidates[KIND_BIN]);
  // Tools can serve as barrels too, so this list is wider than barrels alone and `gather` filters
  // it by use.
  gather(*world.items.list(WORLD_ITEM_LIST_TOOL_USE_GOODS), KIND_BARREL, hold_back.empty_barrels,
         candidates[KIND_BARREL]);
  gather(*world.items.list(item_type_list_number(ITEM_TYPE_TOOL)), KIND_WHEELBARROW, 0, candidates[KIND_WHEELBARROW]);

  auto remaining = [&candidates]() {
    return candidates[KIND_BIN].size() + candidates[KIND_BARREL].size() + candidates[KIND_WHEELBARROW].size();
  };
  // Each sweep gives a pile at most one container of each kind. Two piles that each lack two bins,
  // with three acceptable bins free, get one each in the first sweep, and the pile listed first
  // gets the third.
  while (remaining() > 0 && !work.empty()) {
    const size_t before = remaining();
    for (size_t i = work.size(); i-- > 0;) {
      pile_workst &w = work[i];
      if (!w.needs_more()) continue;
      const uint32_t group = w.group();
      // The tile is tested again for each kind, because handing over a bin may have used the last
      // one.
      for (int kind = 0; kind < KIND_COUNT && w.has_free_tile(); ++kind)
        if (w.below(kind)) hand_one(w, candidates[kind], kind, group);
    }
    drop_satisfied();
    // A sweep that places nothing would repeat itself unchanged, so the loop must end although
    // candidates and unsatisfied piles remain.
    if (remaining() == before) break;
  }
}
