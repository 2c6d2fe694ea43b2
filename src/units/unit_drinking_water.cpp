// Where a thirsty unit, an animal or a fisher finds water: the nearest usable
// well and its side, drinkable water in water-source zones, under the unit's
// feet or by a flood from it, fishing spots the same way; and how foul a
// water or a liquid item is (0 clean, 2 grimy, 3 foul, 4 salt), so that a
// unit can refuse what is too foul.

#include "units/unit_drinking_water.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "defs/item_types.h"
#include "objects/job.h"
#include "units/nearest_spot.h"
#include "units/unit.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/material_properties.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tile_spatter.h"
#include "world/standing_orders.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Both bits lie at the top of a tile's 32-bit designation word, which is why the shifts start from
// an unsigned one. Only tile_water_foulness reads them.
constexpr uint32_t DESIG_STAGNANT = 1u << 30;
constexpr uint32_t DESIG_SALT = 1u << 31;
constexpr int32_t ZONE_WATER_SOURCE = 82;
constexpr int16_t JOB_DRINK = 19;
// While thirst_timer is below this, the zone standing order can hold a citizen's drink job to the
// zones alone; from 50000 on, find_drinking_water goes on to other water.
constexpr int32_t THIRST_ZONE_ONLY_LIMIT = 50000;

// The sides of a well in the order the side choice walks them, with their
// offsets (bit 1 north, 2 south, 4 east, 8 west, 16 north-east, 32
// north-west, 64 south-east, 128 south-west).
struct well_sidest {
  // A bit set in a well's well_value1 rules that side out. The same bit is handed out by
  // find_nearest_well and turned back into a tile by well_side_tile, so the table and that switch
  // must agree.
  uint8_t bit;
  int8_t dx, dy;
};
// The order fixes which side a given random draw picks in find_nearest_well, since usable sides
// are collected in this sequence.
constexpr well_sidest WELL_SIDES[8] = {{8, -1, 0}, {4, 1, 0},  {1, 0, -1},   {2, 0, 1},
                                       {32, -1, -1}, {16, 1, -1}, {128, -1, 1}, {64, 1, 1}};

// Water of depth 2 or more, not magma, in the tile below an open neighbour.
bool open_over_water(int16_t x, int16_t y, int16_t z)
{
  if (!tile_is_open_downward(world, x, y, z, false, true, false, false, 0)) return false;
  // The water is looked up one level below the neighbour. The masked depth is compared without a
  // shift, so this relies on the depth filling the lowest bits.
  const uint32_t below = get_tile_designation(world, x, y, int16_t(z - 1));
  return !(below & DESIG_MAGMA) && (below & DESIG_LIQUID_DEPTH) >= 2;
}

// Takes the tile a drinker would stand on and tries its eight neighbours, stopping at the first
// that will do. The limit is inclusive: 2 accepts stagnant water and refuses salt water, which
// rates 4.
bool has_drinkable_water_beside(int16_t x, int16_t y, int16_t z, int16_t limit)
{
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
      if (open_over_water(nx, ny, z) && tile_water_foulness(nx, ny, int16_t(z - 1)) <= limit) return true;
    }
  return false;
}

// Same neighbour walk as for drinking but without a foulness test, so salt or stagnant water
// serves for fishing.
bool has_fishing_spot_beside(int16_t x, int16_t y, int16_t z)
{
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) && open_over_water(int16_t(x + dx), int16_t(y + dy), z)) return true;
  return false;
}

// A best_distance of -1 marks a search without an offer. Offers made before a call count too, so a
// true result need not come from the latest step.
bool has_offer(const nearest_spot_searchst &search) { return search.best_distance != -1; }

// The breadth-first flood from the unit shared by the drinking and fishing
// searches; `offers` decides whether a newly reached tile is offered.
template <class Offers>
bool flood_from_unit(unitst &u, nearest_spot_searchst &search, int32_t rings, const char *overflow_line,
                     Offers offers)
{
  // Stamps of c or more mean "reached in this flood", so stamps left by earlier floods must be
  // lower. With c = 1000 the start gets 1000, the first ring 1001 and the second 1002.
  const int32_t c = start_flood(world, FLOOD_STEP);
  const uint32_t m = u.get_movement_flags(true, false);
  flood_queue.reset(overflow_line);
  // The unit's own tile is stamped and queued but not offered, and the stamp keeps the flood from
  // coming back to it.
  map_set_tile_stamp(world, u.pos.x, u.pos.y, u.pos.z, uint32_t(c));
  flood_queue.push_current(u.pos.x, u.pos.y, u.pos.z);
  const bool chained = (u.flags1 & UNIT_FLAGS1_CHAINED) != 0;
  for (int32_t i = 0; i < rings; ++i) {
    const int32_t half = flood_queue.current;
    for (int32_t k = 0; k < flood_queue.count[half] && !flood_queue.overflowed; ++k) {
      const flood_queue_entryst from = flood_queue.entries[half][k];
      const uint16_t type = world.get_tiletype(from.x, from.y, from.z);
      const uint32_t d = get_tile_designation(world, from.x, from.y, from.z);
      const map_posst origin{from.x, from.y, from.z};
      // The overflow test is repeated in each loop because the break after a failed push leaves
      // only the innermost one.
      for (int16_t dz = -1; dz <= 1 && !flood_queue.overflowed; ++dz)
        for (int16_t dx = -1; dx <= 1 && !flood_queue.overflowed; ++dx)
          for (int16_t dy = -1; dy <= 1 && !flood_queue.overflowed; ++dy) {
            if (dx == 0 && dy == 0 && dz == 0) continue;
            const int16_t x = int16_t(from.x + dx), y = int16_t(from.y + dy), z = int16_t(from.z + dz);
            if (!world.get_map_block(x, y, z) || map_get_tile_stamp(world, x, y, z) >= uint32_t(c)) continue;
            if (chained && u.is_beyond_chain_reach(x, y, z)) continue;
            // A tile refused here stays unstamped on purpose: it may still be entered from another
            // neighbour.
            if (!can_move_between_tiles(world, origin, map_posst{x, y, z}, m, false, true, type, d & DESIG_MAGMA,
                                        int32_t(d & DESIG_LIQUID_DEPTH)))
              continue;
            // A full frontier logs its line once and the flood keeps what it has.
            if (!flood_queue.push_next(x, y, z)) break;
            // Stamping at once, before any other tile is expanded, keeps a tile from being queued
            // or offered twice.
            map_set_tile_stamp(world, x, y, z, uint32_t(c + i + 1));
            if (offers(x, y, z)) search.offer(x, y, z, 0);
          }
    }
    if (flood_queue.overflowed || !flood_queue.advance()) break;
  }
  return has_offer(search);
}

}  // namespace

// Salt outranks everything and returns at once. Otherwise the worse of the two sources counts, not
// their sum: stagnant water (2) with a spatter level of 3 gives 3.
int16_t tile_water_foulness(int16_t x, int16_t y, int16_t z)
{
  const uint32_t d = get_tile_designation(world, x, y, z);
  if (d & DESIG_SALT) return 4;
  const int16_t stagnant = (d & DESIG_STAGNANT) ? 2 : 0;
  return std::max<int16_t>(stagnant, int16_t(tile_spatter_diet_level(world, x, y, z)));
}

// Rates the item's own material first and its contaminants only if that passes. Items other than
// critters, globs and liquids rate 0 whatever is on them, and 4 is never returned.
int16_t item_foulness(const itemst &item)
{
  if (dynamic_cast<const item_critterst *>(&item)) return 3;
  const int16_t type = item.get_type();
  if (type != ITEM_TYPE_GLOB && type != ITEM_TYPE_LIQUID_MISC) return 0;
  const int16_t mat_type = item.get_mat_type();
  const int32_t own = get_material_temp_diet_info(world, mat_type, item.get_mat_index());
  // The item's own material is judged more strictly than a contaminant: diet values 6 and 7 give 3
  // here but only 2 in the loop below.
  if (own >= 0 && own <= 7) return 3;
  if (mat_type == 12 || mat_type == 13 || (mat_type >= 15 && mat_type <= 18)) return 3;
  const auto *actual = dynamic_cast<const item_actualst *>(&item);
  if (!actual || actual->contaminants.empty()) return 0;
  int16_t worst = 0;
  // The worst contaminant decides, so the direction of the walk does not affect the result: types
  // 18 and 13 together give 3.
  for (size_t i = actual->contaminants.size(); i-- > 0;) {
    const contaminantst *c = actual->contaminants[i];
    if (!c) continue;
    int16_t here = 0;
    if (c->mat_type == 12 || c->mat_type == 18) {
      here = 2;
    } else if (c->mat_type == 13 || (c->mat_type >= 15 && c->mat_type <= 17)) {
      here = 3;
    } else {
      const int32_t diet = get_material_temp_diet_info(world, c->mat_type, c->mat_index);
      // Nothing in this function rates above 3, so the remaining contaminants need no look.
      if (diet >= 0 && diet <= 5) return 3;
      if (diet == 6 || diet == 7) here = 2;
    }
    worst = std::max(worst, here);
  }
  return worst;
}

// Works in two passes: first the well is chosen, then one of its sides at random. On failure
// well_index is -1 and side is left untouched. The index refers to the well list, so it holds only
// while that list is unchanged.
bool unitst::find_nearest_well(int32_t &well_index, uint8_t &side, bool use_burrows)
{
  well_index = -1;
  // These starting values also act as a cutoff: with every rating at 1, a well at distance 3120 or
  // more is never chosen.
  int32_t best_distance = 3120, best_rating = 1;
  const std::vector<buildingst *> &wells = world.building_handler.lists[BUILDING_LIST_WELL];
  // A side counts only if its tile shares the unit's walk group.
  const uint32_t group = get_walk_group(world, pos.x, pos.y, pos.z);
  std::vector<uint8_t> usable_sides;
  for (size_t i = 0; i < wells.size(); ++i) {
    auto *well = dynamic_cast<building_wellst *>(wells[i]);
    if (!well || well->is_forbidden() || !well->is_complete() || well->well_value4 > 0) continue;
    bool open = false;
    for (const well_sidest &s : WELL_SIDES) {
      if (uint8_t(well->well_value1) & s.bit) continue;
      const int16_t x = int16_t(well->centerx + s.dx), y = int16_t(well->centery + s.dy);
      if (world.get_map_block(x, y, int16_t(well->z)) && get_walk_group(world, x, y, int16_t(well->z)) == group)
        open = true;
    }
    // The area limits are tested on the well's centre, not on the side where the unit would stand.
    if (!open || !is_within_area_limits(int16_t(well->centerx), int16_t(well->centery), int16_t(well->z), use_burrows))
      continue;
    // Straight-line distance on the level, cut to a whole number, plus the levels between: offsets
    // 3 and 4 with two levels give 5 + 2 = 7.
    const double dx = well->centerx - pos.x, dy = well->centery - pos.y;
    const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy)) + std::abs(well->z - pos.z);
    // Every usable well serves a drinker alike until the wells rate their users.
    const int32_t rating = 1;
    // The strict comparison leaves a tie with the well that comes first in the list.
    if (rating > best_rating || (rating == best_rating && d < best_distance)) {
      best_rating = rating;
      best_distance = d;
      well_index = int32_t(i);
    }
  }
  if (well_index == -1) return false;
  const auto *well = static_cast<const building_wellst *>(wells[size_t(well_index)]);
  // These tests must match those of the first pass. That guarantees at least one usable side,
  // without which the random pick would index an empty vector.
  for (const well_sidest &s : WELL_SIDES) {
    if (uint8_t(well->well_value1) & s.bit) continue;
    const int16_t x = int16_t(well->centerx + s.dx), y = int16_t(well->centery + s.dy);
    if (world.get_map_block(x, y, int16_t(well->z)) && get_walk_group(world, x, y, int16_t(well->z)) == group)
      usable_sides.push_back(s.bit);
  }
  side = usable_sides[random_below(uint32_t(usable_sides.size()))];
  return true;
}

// Tries sources in turn: active water-source zones, then the unit's own tile, then a flood. Each
// later source is used only if the search still has no offer.
bool unitst::find_drinking_water(nearest_spot_searchst &search, int16_t limit, const buildingst *excluded_zone)
{
  const uint32_t m = get_movement_flags(true, false);
  const int32_t zone_list = BUILDING_LIST_ZONE_TYPE_0 + ZONE_WATER_SOURCE;
  for (buildingst *b : world.building_handler.lists[zone_list]) {
    auto *zone = dynamic_cast<building_civzonest *>(b);
    // A null excluded_zone excludes nothing, since the cast result has already been tested for
    // null.
    if (!zone || zone == excluded_zone || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE)) continue;
    for (int32_t y = zone->y1; y <= zone->y2; ++y)
      for (int32_t x = zone->x1; x <= zone->x2; ++x) {
        const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(zone->z);
        if (!get_map_tile_byte(*zone, tx, ty, tz) || is_beyond_chain_reach(tx, ty, tz)) continue;
        if (can_stand_at(world, tx, ty, tz, true, m) && has_drinkable_water_beside(tx, ty, tz, limit))
          search.offer(tx, ty, tz, 0);
      }
  }
  // Returns even without an offer, so such a citizen finds nothing rather than drinking outside
  // the zones.
  if (current_job && current_job->job_type == JOB_DRINK && is_player_civ_member() && !undead_info && can_learn() &&
      standingorder_zone_drinking && thirst_timer < THIRST_ZONE_ONLY_LIMIT)
    return has_offer(search);
  if (has_offer(search)) return true;

  // Here the water is in the unit's own tile, not a level below a neighbour. The result is written
  // directly at distance 0, which loses nothing because no offer exists by this point.
  if (map_get_liquid_depth(world, pos.x, pos.y, pos.z) >= 2 && tile_water_foulness(pos.x, pos.y, pos.z) <= limit) {
    search.best = {pos.x, pos.y, pos.z};
    search.best_distance = 0;
    search.best_priority = 0;
    return true;
  }
  // Rivers and known water areas are sampled here once the map keeps them.
  flood_for_drinking_water(search, limit, random_draw() < 214748365u ? 20 : 5);
  return has_offer(search);
}

// Samples ten random tiles instead of scanning the rectangle, so it can miss a spot or draw one
// twice.
bool unitst::offer_drinking_spots_in_rect(nearest_spot_searchst &search, int16_t limit, int16_t x1, int16_t x2,
                                          int16_t y1, int16_t y2, int16_t z)
{
  const uint32_t m = get_movement_flags(true, false);
  for (int32_t draw = 0; draw < 10; ++draw) {
    // Both bounds are inclusive: 10 to 14 draws from five values. A reversed range is treated as
    // width 1 and yields x1.
    const int16_t x = int16_t(x1 + random_below(uint32_t(std::max(x2 - x1 + 1, 1))));
    const int16_t y = int16_t(y1 + random_below(uint32_t(std::max(y2 - y1 + 1, 1))));
    if (is_beyond_chain_reach(x, y, z) || !can_stand_at(world, x, y, z, true, m)) continue;
    if (has_drinkable_water_beside(x, y, z, limit)) search.offer(x, y, z, 0);
  }
  return has_offer(search);
}

// Samples like offer_drinking_spots_in_rect, but with no foulness limit.
bool unitst::offer_fishing_spots_in_rect(nearest_spot_searchst &search, int16_t x1, int16_t x2, int16_t y1,
                                         int16_t y2, int16_t z)
{
  const uint32_t m = get_movement_flags(true, false);
  for (int32_t draw = 0; draw < 10; ++draw) {
    const int16_t x = int16_t(x1 + random_below(uint32_t(std::max(x2 - x1 + 1, 1))));
    const int16_t y = int16_t(y1 + random_below(uint32_t(std::max(y2 - y1 + 1, 1))));
    if (is_beyond_chain_reach(x, y, z) || !can_stand_at(world, x, y, z, true, m)) continue;
    if (has_fishing_spot_beside(x, y, z)) search.offer(x, y, z, 0);
  }
  return has_offer(search);
}

// The limit reaches the shared flood through the lambda; capturing by reference works because the
// flood finishes before this call returns. The ring count bounds how many steps from the unit are
// explored.
bool unitst::flood_for_drinking_water(nearest_spot_searchst &search, int16_t limit, int32_t rings)
{
  return flood_from_unit(*this, search, rings, "Acceptable Liquid Flood Overflow",
                         [&](int16_t x, int16_t y, int16_t z) { return has_drinkable_water_beside(x, y, z, limit); });
}

bool unitst::flood_for_fishing_spots(nearest_spot_searchst &search, int32_t rings)
{
  return flood_from_unit(*this, search, rings, "Acceptable Fish Liquid Flood Overflow",
                         [](int16_t x, int16_t y, int16_t z) { return has_fishing_spot_beside(x, y, z); });
}

// Turns a side bit into the tile next to the well's centre, on the well's own level. It does not
// check that the side is open or reachable.
void well_side_tile(const buildingst &well, uint8_t side, int16_t &x, int16_t &y, int16_t &z)
{
    int16_t dx = 0, dy = 0;
    switch (side) {
    case 1: dy = -1; break;
    case 2: dy = 1; break;
    case 4: dx = 1; break;
    case 8: dx = -1; break;
    case 16: dx = 1, dy = -1; break;
    case 32: dx = -1, dy = -1; break;
    case 64: dx = 1, dy = 1; break;
    // Serves 128, the south-west side, and also any value that is not one of the other seven bits,
    // including 0.
    default: dx = -1, dy = 1; break;
    }
    x = int16_t(well.centerx + dx);
    y = int16_t(well.centery + dy);
    z = int16_t(well.z);
}
