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
#include "worldgen/world_geography.h"

namespace {

// Both bits of a tile open to the sky.
constexpr uint32_t OPEN_TO_SKY = (1u << 14) | (1u << 16);
// The distance part of a score is cut to an int16_t, so it stays at or below 32767. The costs are
// spaced wider than that: a plain column (up to 32767) beats a mountain one (50000 to 82767),
// which beats a water one (100000 and up).
constexpr int32_t MOUNTAIN_COST = 50000;
constexpr int32_t WATER_COST = 100000;

// Distance from the map's middle, then mountain and water costs.
int32_t column_score(int16_t x, int16_t y, int16_t z)
{
  // A plain column 3 tiles east and 4 south of the middle scores sqrt(9 + 16) = 5, a mountain one
  // 50005 and a water one 100005. Without world data, or with a region square off the world map,
  // the distance alone counts.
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
  // Going up from the bottom and returning at the first hit is what makes the result the lowest
  // level. The masked value is compared with the whole mask because a plain non-zero test would
  // also accept a tile with just one of the two bits.
  for (int32_t z = 0; z < world.map_size_z; ++z)
    if (can_stand_at(world, x, y, int16_t(z), false, 0) &&
        (get_tile_designation(world, x, y, int16_t(z)) & OPEN_TO_SKY) == OPEN_TO_SKY)
      return int16_t(z);
  return -30000;
}

// Scans the columns and keeps the best so far directly in the first recenter slot.
// build_layer_entry_lists reads that slot, so this has to run before it.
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
      // An equal score does not replace the pick, so ties go to the lowest x and then the lowest
      // y. Testing the score first also spares the walk group search for columns that could not
      // win.
      if (found && score >= best) continue;
      // With no edge groups at all the test is skipped; otherwise it would turn down every column.
      if (!edge_groups.empty() &&
          std::find(edge_groups.begin(), edge_groups.end(), int32_t(get_walk_group(world, x, y, int16_t(z)))) ==
              edge_groups.end())
        continue;
      slot.name = "Wagon arrival location";
      slot.kind = 0;
      slot.x = x;
      slot.y = y;
      slot.z = int16_t(z);
      best = score;
      found = true;
    }
  menuposition[0] = menuposition[1] = 3;
  center_view_on(slot.x, slot.y, slot.z, 0);
  cursor.x = cursor.y = cursor.z = -30000;
  reveal_from_surface(world);
}

void build_layer_entry_lists()
{
  // The last list holds the surface entries, and the ones before it are indexed by underground
  // depth.
  constexpr int32_t EDGE_LIST = plotinfost::LAYER_ENTRY_LISTS - 1;
  for (int32_t k = 0; k < plotinfost::LAYER_ENTRY_LISTS; ++k) {
    plotinfo.layer_entry_x[k].clear();
    plotinfo.layer_entry_y[k].clear();
    plotinfo.layer_entry_z[k].clear();
  }
  const auto add = [](int32_t list, int16_t x, int16_t y, int16_t z) {
    plotinfo.layer_entry_x[list].push_back(x);
    plotinfo.layer_entry_y[list].push_back(y);
    plotinfo.layer_entry_z[list].push_back(z);
  };
  const recenter_slotst &wagon = plotinfo.recenter[0];
  const uint32_t wagon_group = get_walk_group(world, int16_t(wagon.x), int16_t(wagon.y), int16_t(wagon.z));
  // The three vectors are read in parallel, so the shortest one bounds the index.
  const size_t edges = std::min({plotinfo.edge_x.size(), plotinfo.edge_y.size(), plotinfo.edge_z.size()});
  for (size_t i = 0; i < edges; ++i)
    if (get_walk_group(world, plotinfo.edge_x[i], plotinfo.edge_y[i], plotinfo.edge_z[i]) == wagon_group)
      add(EDGE_LIST, plotinfo.edge_x[i], plotinfo.edge_y[i], plotinfo.edge_z[i]);
  // An island embark: arrivals may still come in anywhere on the edge.
  if (plotinfo.layer_entry_x[EDGE_LIST].empty())
    for (size_t i = 0; i < edges; ++i) add(EDGE_LIST, plotinfo.edge_x[i], plotinfo.edge_y[i], plotinfo.edge_z[i]);

  const world_datast *data = world.world_data;
  // The surface list is complete by now; without world data the depth lists simply stay empty.
  if (!data) return;
  const int32_t w = world.map_size_x, h = world.map_size_y;
  for (size_t b = world.map_blocks.size(); b-- > 0;) {
    const map_blockst *block = world.map_blocks[b];
    if (!block) continue;
    const int32_t region = block->global_feature_layer;
    if (region < 0 || size_t(region) >= data->underground_regions.size() || !data->underground_regions[size_t(region)])
      continue;
    const int32_t depth = data->underground_regions[size_t(region)]->depth;
    // A depth equal to EDGE_LIST would mix cave tiles into the surface list, and a larger one
    // would run past the arrays.
    if (depth < 0 || depth >= EDGE_LIST) continue;
    const int16_t x0 = block->map_pos.x, y0 = block->map_pos.y, z = block->map_pos.z;
    const auto try_tile = [&](int32_t x, int32_t y) {
      if (can_stand_at(world, int16_t(x), int16_t(y), z, false, 0)) add(depth, int16_t(x), int16_t(y), z);
    };
    // A corner tile meets two of the tests and is listed twice.
    if (x0 == 0)
      for (int32_t y = y0; y < y0 + 16; ++y) try_tile(0, y);
    // Blocks are 16 tiles wide: on a map 96 wide the last one starts at 80, and 80 + 16 = 96
    // selects its column 95.
    if (x0 + 16 == w)
      for (int32_t y = y0; y < y0 + 16; ++y) try_tile(w - 1, y);
    if (y0 == 0)
      for (int32_t x = x0; x < x0 + 16; ++x) try_tile(x, 0);
    if (y0 + 16 == h)
      for (int32_t x = x0; x < x0 + 16; ++x) try_tile(x, h - 1);
  }
}
