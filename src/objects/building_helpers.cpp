/*
 * Answers small questions about tiles, items and zone kinds, rolls trap dice and records sown
 * crops. The functions stand alone and need no order of calls. The tests only read the world or
 * the item they are given; the lasting effects are the random numbers the roll draws and the pairs
 * note_planted_crop appends to plotinfo.
 */
#include "objects/building_helpers.h"

#include <algorithm>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
#include "keepstead/plotinfo.h"
#include "objects/building_placement.h"
#include "world/environment.h"
#include "world/passability.h"
#include "world/map_block.h"
#include "world/world.h"
#include "objects/general_ref.h"
#include "objects/item.h"

uint32_t tiletype_track_axis_directions(int32_t tiletype)
{
  if (tiletype < 515 || tiletype > 694) return 0;
  constexpr uint32_t N = TRACK_NORTH, S = TRACK_SOUTH, E = TRACK_EAST, W = TRACK_WEST;
  // The 180 track types are twelve runs of fifteen in the same order, so the remainder picks the
  // shape: 535 gives 20 % 15 = 5, which is north and east.
  static const uint32_t by_position[15] = {N | S, N | S, E | W, E | W, N | S, N | E, N | W, S | E,
                                           S | W, E | W, N | S | E, N | S | W, N | E | W, S | E | W, N | S | E | W};
  return by_position[(tiletype - 515) % 15];
}

int32_t roll_base_plus_two_dice(int32_t a, int32_t b)
{
  int32_t r = a <= 1 ? 0 : (int32_t)random_below((uint32_t)a);
  // With a = 10 and b = 3, n is (15 >> 1) + 1 = 8, so the result is 0..9 plus twice 0..7, at most
  // 23. With b = 0, n is 1 and no dice are drawn.
  const int32_t n = ((5 * b) >> 1) + 1;
  if (n > 1) {
    r += (int32_t)random_below((uint32_t)n);
    r += (int32_t)random_below((uint32_t)n);
  }
  return r;
}

bool item_is_refuse(const itemst &item)
{
  // Wear is tested before the type, so a fully worn item counts whatever it is, even remains the
  // flag below would spare.
  if (item.get_wear() == 3) return true;
  switch (item.get_type()) {
    case ITEM_TYPE_CORPSE: case ITEM_TYPE_CORPSEPIECE: case ITEM_TYPE_REMAINS:
      return !(item.flags & ITEM_FLAG_CITIZEN_REMAINS);
    case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_SEEDS: case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD: case ITEM_TYPE_EGG:
      return (item.flags & ITEM_FLAG_ROTTEN) != 0;
    default:
      return false;
  }
}

bool item_holds_water(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_HAS_CONTENTS)) return false;
  for (general_refst *ref : item.general_refs) {
    if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    const itemst *content = ref->get_item();
    if (content && content->get_type() == ITEM_TYPE_LIQUID_MISC && content->get_mat_type() == MATERIAL_TYPE_WATER)
      return true;
  }
  return false;
}

bool is_room_zone_kind(int32_t kind) { return kind >= 79 && kind <= 97 && kind != 81; }

bool tile_not_walled_off(int16_t x, int16_t y, int16_t z)
{
  if (!world.tile_in_map(x, y, z) || !is_tiletype_class_at(world, x, y, z)) return false;
  if (is_fortification_type(world.get_tiletype(x, y, z))) return false;
  const int32_t kind = world.get_building_occupancy(x, y, z);
  if (kind == 6) return false;
  // Occupancy 7 alone does not decide; the tile is refused only if one of the three lookups finds
  // a blocking building there.
  return kind != 7 || (!get_blocking_door_at(world, x, y, z) && !get_blocking_wall_grate_at(world, x, y, z) &&
                       !get_blocking_vertical_bars_at(world, x, y, z));
}

void note_planted_crop(int32_t plant_id, int32_t season)
{
  std::vector<uint16_t> &plants = plotinfo.planted_crop_plants;
  std::vector<uint8_t> &seasons = plotinfo.planted_crop_seasons;
  // The two vectors are parallel, entry i of each forming one pair, so they must grow together.
  // The shorter length bounds the search.
  for (size_t i = std::min(plants.size(), seasons.size()); i-- > 0;)
    if (plants[i] == (uint16_t)plant_id && seasons[i] == (uint8_t)season) return;
  plants.push_back((uint16_t)plant_id);
  seasons.push_back((uint8_t)season);
}
