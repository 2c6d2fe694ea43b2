// Choosing the wagon arrival location.
#include "keepstead/arrival_places.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/side_menu_columns.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_floods.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Both bits of a tile open to the sky.
constexpr uint32_t OPEN_TO_SKY = (1u << 14) | (1u << 16);
constexpr int32_t MOUNTAIN_COST = 50000;
constexpr int32_t WATER_COST = 100000;

// Distance from the map's middle, then mountain and water costs.
int32_t column_score(int16_t x, int16_t y, int16_t z)
{
  const int16_t dx = int16_t(x - (world.map_size_x >> 1)), dy = int16_t(y - (world.map_size_y >> 1));
  int32_t score = int16_t(std::sqrt(float(int32_t(dx) * dx + int32_t(dy) * dy)));
  if (world.world_data) {
    int16_t sx = 0, sy = 0;
    get_region_square_of_tile(world, sx, sy, x, y, z);
    if (world.world_data->in_map(sx, sy)) {
      const int32_t biome = world.world_data->get_biome_type(sx, sy);
      if (biome == 0) score += MOUNTAIN_COST;
      else if (biome >= 27 && biome <= 47) score += WATER_COST;
    }
  }
  return score;
}

}  // namespace

int16_t lowest_open_air_level(int16_t x, int16_t y)
{
  for (int32_t z = 0; z < world.map_size_z; ++z)
    if (can_stand_at(world, x, y, int16_t(z), false, 0) &&
        (get_tile_designation(world, x, y, int16_t(z)) & OPEN_TO_SKY) == OPEN_TO_SKY)
      return int16_t(z);
  return -30000;
}

void choose_wagon_arrival_location()
{
  std::vector<int32_t> edge_groups;
  collect_edge_walk_groups(world, edge_groups);
  recenter_slotst &slot = plotinfo.recenter[0];
  bool found = false;
  int32_t best = 0;
  for (int16_t x = 0; x < world.map_size_x; ++x)
    for (int16_t y = 0; y < world.map_size_y; ++y) {
      const int32_t z = lowest_open_air_level(x, y);
      if (z == -30000) continue;
      const int32_t score = column_score(x, y, int16_t(z));
      if (found && score >= best) continue;
      if (!edge_groups.empty() &&
          std::find(edge_groups.begin(), edge_groups.end(), int32_t(get_walk_group(world, x, y, int16_t(z)))) ==
              edge_groups.end())
        continue;
      slot.name = "Wagon arrival location";
      slot.x = x;
      slot.y = y;
      slot.z = int16_t(z);
      best = score;
      found = true;
    }
  menuposition[0] = menuposition[1] = 3;
  center_view_on(slot.x, slot.y, slot.z, 0);
  cursor.x = cursor.y = cursor.z = -30000;
}
