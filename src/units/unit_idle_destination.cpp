// Where a unit with nothing to do spends its time: one of its rooms or a
// meeting area, a spot beside a wagon, a random spot of the map, or a place
// found by a short flood around it; and milling about there, a random tile
// within the target's radius at a time.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/unit.h"
#include "world/flood_search.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Added to BUILDING_LIST_ZONE_TYPE_0 to find the handler's list of meeting areas; it is an offset
// and not an index of its own.
constexpr int32_t ZONE_MEETING_AREA = 87;
constexpr int16_t REASON_RANDOM_SPOT = 24, REASON_WAGON = 25, REASON_ZONE_TILE = 26;
// Ids of status counters. STATUS_MILLING_FLOOD and STATION_MILLING_FLOOD share the number 28, but
// the first names a counter and the second goes into the target as its reason, so they are not
// interchangeable.
constexpr int16_t STATUS_WANDER_PAUSE = 27, STATUS_MILLING_FLOOD = 28, STATUS_IDLE_TRIES = 57;
constexpr int16_t STATION_MILLING_FLOOD = 28;
constexpr int16_t STATION_MILLING_BURROW = 29;
constexpr int16_t GOAL_TO_TARGET = 135, GOAL_WANDER = 136;
constexpr int16_t IDLE_WAGON = 0, IDLE_MAP_SPOT = 1, IDLE_ROOM = 6, IDLE_LOCATION = 7, IDLE_UNDERGROUND = 8;
// The draws of tiles around the target before wandering gives up for the tick.
constexpr int32_t WANDER_DRAW_CAP = 1000;

bool keepstead() { return gamemode == GAMEMODE_KEEPSTEAD; }

// The floor of 1 keeps the draw's range from being zero or negative when the map has no size yet.
int16_t random_coordinate(int32_t size) { return int16_t(random_below(uint32_t(std::max(size, 1)))); }

// The tile types on which a milling unit would rather not stop (rating 1
// beside 2 for every other standable type).
bool is_plain_milling_type(uint16_t t)
{
  return t == 70 || t == 72 || t == 73 || t == 75 || t == 76 || t == 91 || (t >= 107 && t <= 115) || t == 117 ||
         (t >= 127 && t <= 131) || t == 134 || (t >= 147 && t <= 155) || t == 157 || (t >= 167 && t <= 170) ||
         (t >= 175 && t <= 184) || (t >= 218 && t <= 225);
}

bool tile_is_subterranean(int16_t x, int16_t y, int16_t z)
{
  return (get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN) != 0;
}

// The outdoor temperature of the tile's world square this season, as the
// zone tile choice weighs it; 10050 (comfortable) without world data.
uint16_t seasonal_temperature_of(int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return 10050;
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  // Scales the value and shifts it to the base the discomfort test works in: 67 gives 67 * 3 / 4 =
  // 50, so 10050, the same figure as the answer without world data. The clamp below keeps the
  // result within uint16_t.
  const int32_t t = world.world_data->get_seasonal_temperature(sx, sy, 0) * 3 / 4 + 10000;
  return uint16_t(std::clamp(t, 0, 60000));
}

bool unit_stands_on(int16_t x, int16_t y, int16_t z) { return (world.get_occupancy(x, y, z) & 0x8) != 0; }

// Every masked tile of the zone the unit can reach, stay within chain reach
// of and stand on, and (above ground) bear the weather of; scored 100 when
// empty plus 10 per orthogonal neighbour with a unit standing on it.
void collect_zone_tiles(unitst &u, const buildingst &zone, std::vector<int16_t> &xs, std::vector<int16_t> &ys)
{
  // Fetched once, since the movement flags hold for the whole scan and every standing test takes
  // them.
  const uint32_t m = u.get_movement_flags(true, false);
  int32_t best = -1;
  // x1..x2 and y1..y2 only bound the zone. Tiles inside that box but outside the zone's real shape
  // are dropped by the mask test that comes first.
  for (int32_t y = zone.y1; y <= zone.y2; ++y)
    for (int32_t x = zone.x1; x <= zone.x2; ++x) {
      const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(zone.z);
      if (!get_map_tile_byte(zone, tx, ty, tz)) continue;
      if (!u.can_reach_tile(tx, ty, tz, false) || u.is_beyond_chain_reach(tx, ty, tz) ||
          !can_stand_at(world, tx, ty, tz, true, m))
        continue;
      // The weather is weighed only above ground; a subterranean tile passes whatever the season.
      if (!tile_is_subterranean(tx, ty, tz) && u.get_climate_discomfort(seasonal_temperature_of(tx, ty, tz)) != 0)
        continue;
      // An empty tile with two occupied neighbours scores 120, while an occupied one with all four
      // neighbours occupied reaches only 40. Any empty tile therefore beats every occupied one,
      // and among empty tiles those beside company win.
      int32_t score = unit_stands_on(tx, ty, tz) ? 0 : 100;
      constexpr int16_t DX[4] = {0, 0, 1, -1}, DY[4] = {-1, 1, 0, 0};
      for (int32_t k = 0; k < 4; ++k)
        if (unit_stands_on(int16_t(tx + DX[k]), int16_t(ty + DY[k]), tz)) score += 10;
      if (score < best) continue;
      // A better score throws away all tiles gathered so far, so both lists end up holding only
      // the tiles tied for best, with xs[i] and ys[i] belonging together.
      if (score > best) xs.clear(), ys.clear(), best = score;
      xs.push_back(tx);
      ys.push_back(ty);
    }
}

}  // namespace

// The common fallback of choose_zone_tile and choose_wagon_spot. The fourth argument of
// set_target_position is the radius that wander_near_target reads back as target_kind: 0 keeps the
// unit on its tile, 3 lets it mill around it. Members of the player's civilization look for a
// better place instead.
void unitst::settle_idle_without_tile()
{
  if (!keepstead()) {
    set_target_position(pos.x, pos.y, pos.z, 0, -1);
  } else if (is_player_civ_member()) {
    seek_wander_spot();
  } else {
    set_target_position(pos.x, pos.y, pos.z, 3, -1);
  }
}

// Returns false when no tile of the zone will do. The fallback has then run and may already have
// set another target, so a caller must not take false to mean that nothing changed.
bool unitst::choose_zone_tile(const buildingst &zone)
{
  std::vector<int16_t> xs, ys;
  collect_zone_tiles(*this, zone, xs, ys);
  if (xs.empty()) {
    settle_idle_without_tile();
    return false;
  }
  const size_t at = xs.size() == 1 ? 0 : random_below(uint32_t(xs.size()));
  set_target_position(xs[at], ys[at], int16_t(zone.z), keepstead() ? 1 : 0, REASON_ZONE_TILE);
  return true;
}

void unitst::choose_idle_destination(int32_t)
{
  // Such a unit keeps its current target and its idle_destination_kind.
  if (flags1 & UNIT_FLAGS1_VISITING_GROUP_A) return;
  std::vector<buildingst *> rooms;
  std::vector<int16_t> codes;
  // rooms and codes grow in step, so a drawn IDLE_ROOM guarantees that rooms is not empty. Owned
  // rooms go in untested; one without a usable tile ends in the fallback of choose_zone_tile.
  for (buildingst *room : owned_buildings)
    if (room) rooms.push_back(room), codes.push_back(IDLE_ROOM);
  if (keepstead())
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + ZONE_MEETING_AREA]) {
      auto *zone = dynamic_cast<building_civzonest *>(b);
      if (!zone || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE)) continue;
      // The tiles are gathered here only to learn whether there are any. choose_zone_tile gathers
      // them again if this zone is drawn.
      std::vector<int16_t> xs, ys;
      collect_zone_tiles(*this, *zone, xs, ys);
      if (!xs.empty()) rooms.push_back(zone), codes.push_back(IDLE_ROOM);
    }
  // Wagons and map spots are a last resort, considered only when there is neither an owned room
  // nor a usable meeting area.
  if (codes.empty()) codes.push_back(keepstead() ? IDLE_WAGON : IDLE_MAP_SPOT);

  const int16_t code = codes[codes.size() == 1 ? 0 : random_below(uint32_t(codes.size()))];
  idle_destination_kind = code;
  switch (code) {
  case IDLE_ROOM:
  case IDLE_LOCATION:
    // Owned rooms and meeting areas carry the same code, so this draw is the one that decides
    // between them: with two rooms and three zones each has one chance in five.
    choose_zone_tile(*rooms[rooms.size() == 1 ? 0 : random_below(uint32_t(rooms.size()))]);
    break;
  case IDLE_WAGON:
    choose_wagon_spot();
    break;
  default:
    choose_random_map_spot(code == IDLE_UNDERGROUND);
    break;
  }
}

void unitst::choose_wagon_spot()
{
  const uint32_t m = get_movement_flags(true, false);
  std::vector<int16_t> xs, ys, zs;
  const std::vector<buildingst *> &wagons = world.building_handler.lists[BUILDING_LIST_WAGON];
  for (size_t i = wagons.size(); i-- > 0;) {
    const buildingst *wagon = wagons[i];
    if (!wagon || !wagon->is_complete() || wagon->is_forbidden()) continue;
    // Five draws for each wagon: the first falls within one tile of the centre (a 3 by 3 square),
    // the other four within three (7 by 7). A tile drawn twice is listed twice and so weighs
    // double in the final choice.
    for (int32_t attempt = 0; attempt < 5; ++attempt) {
      const int32_t reach = attempt == 0 ? 1 : 3;
      const int16_t x = int16_t(wagon->centerx + int32_t(random_below(uint32_t(2 * reach + 1))) - reach);
      const int16_t y = int16_t(wagon->centery + int32_t(random_below(uint32_t(2 * reach + 1))) - reach);
      const int16_t z = int16_t(wagon->z);
      if (!can_reach_tile(x, y, z, false) || is_beyond_chain_reach(x, y, z) || !can_stand_at(world, x, y, z, true, m))
        continue;
      xs.push_back(x), ys.push_back(y), zs.push_back(z);
    }
  }
  if (xs.empty()) {
    settle_idle_without_tile();
    return;
  }
  const size_t at = xs.size() == 1 ? 0 : random_below(uint32_t(xs.size()));
  set_target_position(xs[at], ys[at], zs[at], keepstead() ? 1 : 0, REASON_WAGON);
}

void unitst::choose_random_map_spot(bool underground)
{
  const uint32_t m = get_movement_flags(true, false);
  const bool here_underground = tile_is_subterranean(pos.x, pos.y, pos.z);
  // Counting starts at 1 and the last attempt gives up before testing its tile, so 99 tiles are
  // tested, or 499 for an underground spot.
  const int32_t last_attempt = underground ? 500 : 100;
  for (int32_t attempt = 1;; ++attempt) {
    const int16_t x = random_coordinate(world.map_size_x), y = random_coordinate(world.map_size_y),
                  z = random_coordinate(world.map_size_z);
    if (attempt >= last_attempt) {
      set_target_position(pos.x, pos.y, pos.z, keepstead() ? 3 : 0, -1);
      return;
    }
    // The target is written before the tile is tested. A rejected tile stays the target only until
    // the next attempt overwrites it or the branch above resets it to the unit's own position.
    set_target_position(x, y, z, 3, REASON_RANDOM_SPOT);
    if (!can_stand_at(world, x, y, z, true, m) || is_beyond_chain_reach(x, y, z) || !can_reach_tile(x, y, z, false))
      continue;
    // A tile without a map block counts as surface. A unit that is underground now rejects surface
    // tiles unless the draw falls below the threshold, so it tends to stay below.
    const bool surface = !world.get_map_block(x, y, z) || !tile_is_subterranean(x, y, z);
    if (here_underground && surface && random_draw() >= 2147484u) continue;
    // An underground spot must also lie in a global feature, both by the tile's designation and by
    // its block's feature index.
    if (underground) {
      const map_blockst *block = world.get_map_block(x, y, z);
      if (!(get_tile_designation(world, x, y, z) & DESIG_GLOBAL_FEATURE) || !block || block->global_feature == -1)
        continue;
    }
    return;
  }
}

void unitst::wander_near_target()
{
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  // Radius 3 with reason -1 is what the keepstead fallbacks set; in adventure mode such a target
  // shrinks to the single tile.
  if (adventure && target_kind == 3 && target_param == -1) target_kind = 0;
  // -30000 marks a target that is not set. This must come before the copies below, which would
  // otherwise carry the marker into the distance tests.
  if (target_pos.x == -30000) set_target_position(pos.x, pos.y, pos.z, adventure ? 0 : 3, -1);
  const int16_t tx = target_pos.x, ty = target_pos.y, tz = target_pos.z;
  const bool at_target = tx == pos.x && ty == pos.y && tz == pos.z;

  if (!can_reach_tile(tx, ty, tz, false) && !(flags1 & UNIT_FLAGS1_CHAINED) && !at_target) {
    // While the counter of the last failed try runs, the unit does nothing, which keeps the costly
    // flood from being repeated every tick.
    if (get_status_counter(STATUS_WANDER_PAUSE)) return;
    if (std::abs(tx - pos.x) <= 15 && std::abs(ty - pos.y) <= 15 && std::abs(tz - pos.z) <= 15) {
      set_status_counter(STATUS_WANDER_PAUSE, 300);
      flood_search(world, map_posst{pos.x, pos.y, pos.z}, 15, get_movement_flags(true, false), 0);
      // The flood stamps the tiles it reaches with the current generation, so an older stamp means
      // the target was not reached. The unit then gives it up and mills where it stands, with the
      // same radius.
      if (map_get_tile_stamp(world, tx, ty, tz) >= uint32_t(world.tile_stamp_generation)) {
        set_path_goal(tx, ty, tz, GOAL_TO_TARGET);
        update_path();
      } else {
        set_target_position(pos.x, pos.y, pos.z, target_kind, -1);
      }
    } else {
      // More than 15 tiles off on any axis the flood could not get there, so the target is dropped
      // without one.
      set_target_position(pos.x, pos.y, pos.z, target_kind, -1);
      clear_path();
    }
    return;
  }
  if (!can_reach_tile(target_pos.x, target_pos.y, target_pos.z, true) ||
      !can_step_to(target_pos.x, target_pos.y, target_pos.z, true))
    clear_path();

  int32_t radius = target_kind;
  const bool lone_invader = (flags1 & UNIT_FLAGS1_INVADER_A) && relationship_ids[5] == -1;
  if (lone_invader) radius = std::min(radius, 1);
  // Keeps the range 2 * radius + 1 of the draws below positive; a radius of -1 would make it -1.
  radius = std::max(radius, 0);
  const auto within = [&](int32_t x, int32_t y) {
    const double dx = x - target_pos.x, dy = y - target_pos.y;
    // The distance is cut to a whole number before comparing. With radius 3 an offset of (3, 2)
    // measures 3.6, so 3, and is inside; (3, 3) measures 4.2, so 4, and is outside.
    return int32_t(std::sqrt(dx * dx + dy * dy)) <= radius;
  };
  // In adventure mode a goal left from an earlier target, on another level or outside the circle,
  // is forgotten so that the unit does not walk off to it.
  if (adventure && path_goal.x != -30000 && (path_goal.z != target_pos.z || !within(path_goal.x, path_goal.y))) {
    path_goal = {-30000, -30000, -30000};
    clear_path();
  }
  const bool restless = lone_invader || ((flags1 & UNIT_FLAGS1_INVADER_B) && !(flags1 & UNIT_FLAGS1_INVADER_A));
  // A unit already inside its circle mostly stays put and moves only on a low draw. Restless
  // invaders skip this pause and go on to pick a tile.
  if (pos.z == target_pos.z && within(pos.x, pos.y) && !restless && random_draw() >= 2147483u) return;
  if (!path_x.empty()) return;

  // A tile within the radius that can be walked to; the draws are capped so
  // that a target hemmed in by walls gives up for this tick instead of
  // drawing for ever.
  for (int32_t draw = 0; draw < WANDER_DRAW_CAP; ++draw) {
    const int16_t x = int16_t(target_pos.x + int32_t(random_below(uint32_t(2 * radius + 1))) - radius);
    const int16_t y = int16_t(target_pos.y + int32_t(random_below(uint32_t(2 * radius + 1))) - radius);
    const int16_t z = target_pos.z;
    if (!within(x, y)) continue;
    // The target tile and the unit's own tile are exempt from the reach test, but they must still
    // pass can_step_to.
    const bool itself = (x == target_pos.x && y == target_pos.y) || (x == pos.x && y == pos.y && z == pos.z);
    if (!itself && !can_reach_tile(x, y, z, false)) continue;
    if (!can_step_to(x, y, z, true)) continue;
    // Limits the goal to the map. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    const int16_t cx = int16_t(std::clamp<int32_t>(x, 0, std::max(world.map_size_x - 1, 0)));
    const int16_t cy = int16_t(std::clamp<int32_t>(y, 0, std::max(world.map_size_y - 1, 0)));
    set_path_goal(cx, cy, z, GOAL_WANDER);
    return;
  }
}

void unitst::seek_wander_spot()
{
  // A unit held to burrows mills about inside one of them.
  std::vector<int32_t> burrows;
  get_active_burrows(burrows);
  if (!burrows.empty()) {
    const int32_t chosen = burrows[burrows.size() == 1 ? 0 : random_below(uint32_t(burrows.size()))];
    int16_t bx = -30000, by = -30000, bz = -30000;
    // A burrow that is not found or yields no tile falls through to the ordinary search below.
    if (const burrowst *burrow = find_in_id_vector(plotinfo.burrows.list, chosen);
        burrow && burrow->pick_random_tile(*this, bx, by, bz)) {
      set_target_position(bx, by, bz, 1, STATION_MILLING_BURROW);
      return;
    }
  }
  int32_t *counter = get_status_counter(STATUS_IDLE_TRIES);
  if (!counter) counter = &set_status_counter(STATUS_IDLE_TRIES, 0);
  *counter = std::clamp(*counter + 1, 0, 100);
  // Starting from 0, the first 14 calls only count and leave the target alone; the fifteenth is
  // the first to go on.
  if (*counter <= 14) return;
  if (!get_status_counter(STATUS_MILLING_FLOOD)) {
    // A radius of 5 to 14, and a counter of 20 times that, 100 to 280. The wider the flood, the
    // longer until the next one.
    const int32_t r = 5 + int32_t(random_below(10));
    set_status_counter(STATUS_MILLING_FLOOD, 20 * r);
    flood_search(world, map_posst{pos.x, pos.y, pos.z}, int16_t(r), get_movement_flags(true, false), 0);
    // Read after the flood, so that a stamp at or above it marks a tile this flood reached.
    const uint32_t generation = uint32_t(world.tile_stamp_generation);
    std::vector<map_posst> best;
    int32_t best_rating = -1;
    for (int32_t z = pos.z - r; z <= pos.z + r; ++z)
      for (int32_t y = pos.y - r; y <= pos.y + r; ++y)
        for (int32_t x = pos.x - r; x <= pos.x + r; ++x) {
          const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(z);
          if (!world.get_map_block(tx, ty, tz) || map_get_tile_stamp(world, tx, ty, tz) < generation) continue;
          if (!can_reach_tile(tx, ty, tz, false)) continue;
          // Tiles that cannot be stepped on rate 0 but stay candidates, so they are chosen when
          // nothing better was reached. As in collect_zone_tiles, only the ties for the best
          // rating are kept.
          const int32_t rating =
              !can_step_to(tx, ty, tz, true) ? 0 : is_plain_milling_type(world.get_tiletype(tx, ty, tz)) ? 1 : 2;
          if (rating < best_rating) continue;
          if (rating > best_rating) best.clear(), best_rating = rating;
          best.push_back(map_posst{tx, ty, tz});
        }
    if (best.empty()) return;
    const map_posst &at = best[best.size() == 1 ? 0 : random_below(uint32_t(best.size()))];
    set_target_position(at.x, at.y, at.z, 1, STATION_MILLING_FLOOD);
    return;
  }
  // Between floods a target that still works, or a path still being walked, is left alone.
  // Otherwise the unit mills around its own tile until the counter allows another flood.
  if ((can_reach_tile(target_pos.x, target_pos.y, target_pos.z, false) &&
       can_step_to(target_pos.x, target_pos.y, target_pos.z, true)) ||
      !path_x.empty())
    return;
  set_target_position(pos.x, pos.y, pos.z, 3, -1);
}
