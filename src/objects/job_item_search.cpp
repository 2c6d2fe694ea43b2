/*
 * Looks up items that meet a set of criteria, answering either the nearest one or the full set
 * with its summed amount. Both entry points pair the criteria with a sink in a finderst and run
 * phases over the world item lists. The phases test an item's state, match and place, then hand it
 * to the sink, which alone decides what is kept. Contents of containers and bags come before loose
 * items. The nearest search stops after the held phases if they gave a result, and it first
 * narrows a copy of the criteria to what the building allows.
 */
#include "objects/job_item_search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>

#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile_links.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "units/unit.h"
#include "world/burrow_masks.h"
#include "world/environment.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t SEARCH_FAR = 3120;
constexpr int32_t LIST_CONTAINERS = WORLD_ITEM_LIST_CONTAINERS, LIST_BAGS = WORLD_ITEM_LIST_BAG_STOCK;
constexpr uint32_t F(int n) { return 1u << n; }

// The truncated planar distance from the search's origin plus the level
// difference, as a 16-bit value.
int32_t search_distance(const item_match_criteriast &c, int16_t x, int16_t y, int16_t z)
{
  // Origin (10, 10, 5) and item (13, 14, 7) give dx -3 and dy -4, so 5 in the plane plus 2 levels
  // makes 7. The root is cut, not rounded: one step diagonally counts as 1. Callers check that an
  // origin is set, since -30000 would be measured like a real coordinate.
  const int32_t dx = (int16_t)(c.origin_x - x), dy = (int16_t)(c.origin_y - y);
  return (int16_t)((int32_t)std::sqrt((double)(dx * dx + dy * dy)) + std::abs(c.origin_z - z));
}

// The phases of a search hand every matching item, with the place its
// distance is measured to, to a sink.
using item_sinkf = std::function<void(itemst &item, int16_t x, int16_t y, int16_t z)>;

// Holds the criteria by reference, so they must outlive the finder. The sink can be handed the
// same item twice, because the phases overlap, and has to cope with that.
struct finderst {
  const item_match_criteriast &c;
  item_sinkf sink;

  bool has_origin() const { return c.origin_x != -30000; }


  // The searcher's own reach takes precedence. Without one, the tile must share the walk group of
  // the origin, and with neither of them reachability does not limit the search.
  bool reachable(int16_t x, int16_t y, int16_t z) const
  {
    if (c.searcher) return c.searcher->can_reach_tile(x, y, z, true);
    if (has_origin()) return get_walk_group(world, x, y, z) == get_walk_group(world, c.origin_x, c.origin_y, c.origin_z);
    return true;
  }

  // Reachable, in the burrows and in the take-from buildings the criteria
  // name, and with `with_site` in their site: where an item may be taken
  // from (a container's or bag's own tile is not held to the site).
  bool placed(int16_t x, int16_t y, int16_t z, bool with_site) const
  {
    if (!reachable(x, y, z)) return false;
    if (c.use_burrows && !tile_in_burrows(world, c.burrows, x, y, z)) return false;
    if (c.take_from && !in_take_from(*c.take_from, x, y, z)) return false;
    return !with_site || c.site == -1 || find_site_at(world, x, y, z) == c.site;
  }

  static bool in_take_from(const std::vector<buildingst *> &buildings, int16_t x, int16_t y, int16_t z)
  {
    for (const buildingst *b : buildings) {
      // Activity zones are areas, not buildings an item lies in.
      if (!b || b->get_type() == BUILDING_TYPE_CIVZONE || b->z != z) continue;
      // A building with extents covers only the tiles with a nonzero byte; otherwise its rectangle
      // counts with both edges included, so x1 = 4 and x2 = 6 cover 4, 5 and 6.
      if (b->room.extents ? get_map_tile_byte(*b, x, y, z) != 0
                          : x >= b->x1 && x <= b->x2 && y >= b->y1 && y <= b->y2)
        return true;
    }
    return false;
  }

  // A marked item may be taken only from the storage jobs that hold it.
  static bool held_only_by_storage_job(const itemst &item)
  {
    // Walks the whole job list, since one holder of another kind is enough to refuse the item. A
    // claimed item that no listed job holds passes.
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next) {
      const jobst *job = node->item;
      if (!job || !job->has_item(&item)) continue;
      const int16_t t = job->job_type;
      if (!(t == 38 || t == 39 || (t >= 41 && t <= 44) || t == 52 || t == 228)) return false;
    }
    return true;
  }

  // The flag test comes first and the walk over the jobs last, so that walk is made only for
  // claimed items that already match.
  bool takeable(const itemst &item) const
  {
    if ((item.flags & ITEM_FLAG_CLAIMED) && !c.allow_storage_job_items) return false;
    if (!job_item_matches_item(c, item)) return false;
    return !(item.flags & ITEM_FLAG_CLAIMED) || held_only_by_storage_job(item);
  }

  void offer(itemst &item, int16_t x, int16_t y, int16_t z) { sink(item, x, y, z); }

  // The items inside a container at (x, y, z).
  void contents(itemst &container, int16_t x, int16_t y, int16_t z)
  {
    // Goes one level deep: a container inside this one is offered as an item, but its own contents
    // are not visited here. The contents are measured from the position passed in, so they share
    // one distance.
    for (general_refst *ref : container.general_refs) {
      if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
      itemst *inner = ref->get_item();
      if (!inner || (inner->flags & (ITEM_FLAG_OWNED | F(19) | F(22)))) continue;
      if (takeable(*inner)) offer(*inner, x, y, z);
    }
  }

  // Containers that are themselves inside another container or part of a building are skipped, so
  // the stored position of those that remain can be used directly. Bit 10 of flags3 admits
  // containers kept in place.
  static bool container_passed_over(const itemst &k, const item_match_criteriast &c)
  {
    if (k.flags & (ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_IN_BUILDING)) return true;
    if ((k.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) && !(c.flags3 & F(10))) return true;
    if (k.flags & 0x490C12) return true;
    return !(k.flags & ITEM_FLAG_HAS_CONTENTS);
  }
};

bool loose_or_in_bin(const itemst &item)
{
  if (item.flags & ITEM_FLAG_ON_GROUND) return true;
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return false;
  // The first containing reference settles the answer: the holder must be a bin, and that bin must
  // itself lie on the ground.
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
      const itemst *holder = ref->get_item();
      return holder && holder->get_type() == ITEM_TYPE_BIN && (holder->flags & ITEM_FLAG_ON_GROUND);
    }
  return false;
}

// The container, bag and held-item phases, each where the criteria call for it.
void run_held_phases(finderst &f)
{
  const item_match_criteriast &c = f.c;
  const int16_t t = c.item_type;
  // This test also covers what starts the two later phases: type 53 and bits 13 and 26 of flags1
  // (both within 0x060AE804). Whenever one of those phases runs, the container phase has run too,
  // and an item may be offered by both.
  const bool in_containers = t == 48 || t == 49 || t == 50 || t == 53 || t == 54 || t == 56 || t == 69 || t == 70 ||
                             t == 71 || t == 72 || t == 73 || t == 75 || t == 88 || c.candidates == 31 ||
                             (c.flags1 & 0x060AE804) || (c.flags2 & 1);
  if (in_containers)
    if (std::vector<itemst *> *list = world.items.list(LIST_CONTAINERS))
      for (itemst *k : *list) {
        if (!k || finderst::container_passed_over(*k, c) || !f.placed(k->pos.x, k->pos.y, k->pos.z, false)) continue;
        f.contents(*k, k->pos.x, k->pos.y, k->pos.z);
      }
  if (t == 53 || (c.flags1 & F(13)))
    if (std::vector<itemst *> *bags = world.items.list(LIST_BAGS))
      for (itemst *g : *bags) {
        // Unlike a container, a bag may lie inside another container, so being contained does not
        // exclude it and its place is resolved through item_search_position below.
        if (!g || (g->flags & ITEM_FLAG_IN_BUILDING) || (g->flags & 0x490C12) || !(g->flags & ITEM_FLAG_HAS_CONTENTS))
          continue;
        if ((g->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) && !(c.flags3 & F(10))) continue;
        int16_t x, y, z;
        item_search_position(*g, x, y, z);
        if (x == -30000 || !f.placed(x, y, z, false)) continue;
        f.contents(*g, x, y, z);
      }
  std::vector<itemst *> *candidates = world.items.list(c.candidates);
  // With bit 26 the candidates lying in containers are judged one by one, whatever holds them, and
  // here the site limit applies to the item's place.
  if ((c.flags1 & F(26)) && candidates)
    for (itemst *item : *candidates) {
      if (!item || !(item->flags & ITEM_FLAG_IN_CONTAINER) || (item->flags & ITEM_FLAG_OWNED)) continue;
      if (item->flags & (F(19) | F(22))) continue;
      int16_t x, y, z;
      item_search_position(*item, x, y, z);
      if (x == -30000 || !f.takeable(*item) || !f.placed(x, y, z, true)) continue;
      f.offer(*item, x, y, z);
    }
}

// The loose items of the candidate list, from its end; `mask` the first-flag
// bits that pass an item over.
void run_loose_phase(finderst &f, uint32_t mask)
{
  const item_match_criteriast &c = f.c;
  std::vector<itemst *> *candidates = world.items.list(c.candidates);
  if (!candidates) return;
  // Runs from the end of the list. As the nearest search replaces its best only for a strictly
  // smaller distance, the later entry wins a tie.
  for (size_t i = candidates->size(); i-- > 0;) {
    itemst *item = (*candidates)[i];
    if (!item || !loose_or_in_bin(*item)) continue;
    if (item->flags & (ITEM_FLAG_IN_BUILDING | mask)) continue;
    if ((item->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) && !(c.flags3 & F(10))) continue;
    int16_t x, y, z;
    item_search_position(*item, x, y, z);
    if (x == -30000 || !f.takeable(*item) || !f.placed(x, y, z, true)) continue;
    f.offer(*item, x, y, z);
  }
}

// Where a building wants the items: the active burrows over its centre and
// the stockpiles it takes from (a strange mood takes from anywhere).
item_match_criteriast prepared_for_building(const item_match_criteriast &c)
{
  item_match_criteriast p = c;
  buildingst *b = c.building.id != -1 ? find_building(c.building.id) : nullptr;
  if (!b) return p;
  if (get_tile_burrows(world, p.burrows, (int16_t)b->centerx, (int16_t)b->centery, (int16_t)b->z)) {
    // Goes backwards so that an erase does not shift ids still to be checked. An id stays only if
    // its burrow is found, has the workshops-inside bit set and the suspended bit clear.
    for (size_t i = p.burrows.size(); i-- > 0;) {
      const burrowst *burrow = nullptr;
      for (const burrowst *each : plotinfo.burrows.list)
        if (each && each->id == p.burrows[i]) {
          burrow = each;
          break;
        }
      if (!burrow || (burrow->burrow_flags & (BURROW_WORKSHOPS_INSIDE | BURROW_SUSPENDED)) != BURROW_WORKSHOPS_INSIDE) p.burrows.erase(p.burrows.begin() + (std::ptrdiff_t)i);
    }
    if (!p.burrows.empty()) p.use_burrows = true;
  }
  // An empty link list is not passed on, because an empty take_from would match nothing instead of
  // leaving the search open. The list is borrowed from the building and must stay in place during
  // the search.
  if (const building_stockpile_linksst *links = b->get_stockpile_links())
    if (!links->take_from_pile.empty()) p.take_from = &links->take_from_pile;
  if (c.job && c.job->job_type >= 53 && c.job->job_type <= 65) p.take_from = nullptr;
  return p;
}

}  // namespace

void item_search_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
  // Only the in-container flag sends the lookup to the holder; otherwise the item's stored
  // position is used as it is.
  if (item.flags & ITEM_FLAG_IN_CONTAINER) {
    item.get_map_position(x, y, z);
    return;
  }
  x = item.pos.x;
  y = item.pos.y;
  z = item.pos.z;
}

itemst *find_nearest_item(const item_match_criteriast &wanted)
{
  const item_match_criteriast c = prepared_for_building(wanted);
  itemst *best = nullptr;
  int32_t best_distance = SEARCH_FAR;
  finderst f{c, [&](itemst &item, int16_t x, int16_t y, int16_t z) {
               // Without an origin all distances are 0, so the first item offered is kept and
               // later ones cannot replace it.
               const int32_t d = c.origin_x != -30000 ? search_distance(c, x, y, z) : 0;
               if (d < best_distance) {
                 best = &item;
                 best_distance = d;
               }
             }};
  run_held_phases(f);
  // Loose items are a fallback, not competitors: a match in a barrel at distance 200 is returned
  // even if a loose one lies at 3.
  if (!best) run_loose_phase(f, 0x490C10);
  return best;
}

// Uses the criteria as given: the burrows and stockpiles of a building are not worked out here,
// unlike in find_nearest_item.
int32_t collect_matching_items(const item_match_criteriast &c, std::vector<itemst *> &out)
{
  out.clear();
  int32_t total = 0;
  finderst f{c, [&](itemst &item, int16_t, int16_t, int16_t) {
               // Keeps `out` sorted by id and catches an item offered by a second phase before its
               // amount is added again.
               auto at = std::lower_bound(out.begin(), out.end(), &item,
                                          [](const itemst *a, const itemst *b) { return a->id < b->id; });
               if (at != out.end() && *at == &item) return;
               out.insert(at, &item);
               int32_t amount = item.get_total_amount();
               // Each item is divided on its own and loses its remainder: a bar item of 450 counts
               // 3, while two of 100 count 0 together, not 1.
               if (c.use_flags3 && (c.flags3 & F(1))) {
                 const int16_t type = item.get_type();
                 if (type == ITEM_TYPE_BAR || type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC ||
                     type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_GLOB)
                   amount /= 150;
                 else if (type == ITEM_TYPE_THREAD)
                   amount /= 15000;
                 else if (type == ITEM_TYPE_CLOTH || type == ITEM_TYPE_SHEET)
                   amount /= 10000;
               }
               total += amount;
             }};
  run_held_phases(f);
  // This mask has bit 21 on top of the one the nearest search passes, so items carrying that flag
  // are left out of the loose phase here but not there.
  run_loose_phase(f, 0x690C10);
  return total;
}
