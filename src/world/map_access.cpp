/*
 * Answers lookups about the local map and the world squares under it, and makes and frees the
 * block index. A local position becomes a world square through the map's origin, and the square's
 * record then gives an index into the world data's regions, landmasses or geo biomes.
 * allocate_map_index frees the old map, sets the sizes and makes every column; only then can
 * ensure_map_block add blocks, and free_local_map undoes both. Blocks and columns are each held
 * twice, by position in the index and in a plain list that is used to free them.
 */
#include "world/map_access.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/loaded_feature_list.h"
#include "world/map_block.h"
#include "world/path_landmarks.h"
#include "world/pooled_stores.h"
#include "world/square_grass_lists.h"
#include "world/support_columns.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "world/world_upkeep.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

void plain_region_square(const worldst &world, int16_t &out_x, int16_t &out_y, int32_t x, int32_t y)
{
  // The origin counts mid-level tiles of 48 tiles, 16 of them to a world square. With region_x 30,
  // local x 100 lies two mid-level tiles on: 30 + 100 / 48 = 32, and 32 / 16 = 2, while the map's
  // own corner is in square 1.
  int32_t sx = (world.region_x + x / 48) / 16;
  int32_t sy = (world.region_y + y / 48) / 16;
  const world_datast *data = world.world_data;
  int32_t max_x = data ? data->width - 1 : 0, max_y = data ? data->height - 1 : 0;
  // Without world data both limits are 0 and the answer is square 0, 0. The inner max keeps the
  // upper limit from falling below the lower one, which std::clamp does not allow.
  out_x = (int16_t)std::clamp(sx, 0, std::max(0, max_x));
  out_y = (int16_t)std::clamp(sy, 0, std::max(0, max_y));
}

void get_region_square_of_tile(const worldst &world, int16_t &out_x, int16_t &out_y, int16_t x, int16_t y, int16_t z)
{
  // The biome is asked of the block, so a tile without one gets the plain square under it. x & 15
  // is the place inside the block: local x 37 is 5.
  if (map_blockst *block = world.get_map_block(x, y, z)) {
    block->get_biome_region_coords(out_x, out_y, x & 15, y & 15);
    return;
  }
  plain_region_square(world, out_x, out_y, x, y);
}

int32_t layer_material_fallback(const worldst &world, int32_t x, int32_t y, int32_t z)
{
  int32_t count = (int32_t)world.raws.inorganics.inorganics.size();
  // An empty list also gives 0, so the result is a valid index only when there is at least one
  // definition.
  if (count <= 1) return 0;
  // The tile's position in the whole world picks the stand-in, so it does
  // not change when the loaded area moves.
  uint64_t state = ((uint64_t)(uint32_t)(world.region_x * 48 + x) << 40) ^
                   ((uint64_t)(uint32_t)(world.region_y * 48 + y) << 20) ^ (uint64_t)(uint32_t)(world.region_z + z);
  uint32_t r = (uint32_t)splitmix64_next(state);
  // The + 1 keeps the quotient below count. With 3 definitions the divisor is 715827883, and the
  // largest remainder, 2147483646, gives 2; without the + 1 it would give 3, one past the list.
  return (int32_t)((r % 2147483647u) / (2147483647u / (uint32_t)count + 1));
}

int32_t map_get_layer_material(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) return block->get_layer_material(x & 15, y & 15);
  return layer_material_fallback(world, x, y, z);
}

bool world_region_tile_has_flag(const world_datast *data, int32_t x, int32_t y, int32_t n)
{
  if (!data || !data->in_map(x, y)) return false;
  return data->squares[size_t(x)][size_t(y)].flags.is_set(n);
}

world_regionst *world_get_region_at(const world_datast *data, int32_t x, int32_t y)
{
  if (!data || !data->in_map(x, y)) return nullptr;
  // A world whose size is set before its squares are made has no regions yet.
  if (size_t(x) >= data->squares.size() || size_t(y) >= data->squares[size_t(x)].size()) return nullptr;
  int32_t i = data->squares[size_t(x)][size_t(y)].region_index;
  return i >= 0 && i < (int32_t)data->regions.size() ? data->regions[i] : nullptr;
}

int32_t region_spread_distance(const world_datast *data, int32_t x, int32_t y)
{
  if (!data || !data->in_map(x, y)) return -1;
  const int32_t mark = data->squares[size_t(x)][size_t(y)].spread_mark;
  // Marks are stored as spread_base plus the step count, so a mark below the base was not set by
  // the last spread. With a base of 1000, mark 1003 gives 3 and mark 998 gives -1.
  return mark >= data->spread_base ? mark - data->spread_base : -1;
}

world_underground_regionst *underground_region_by_id(const world_datast *data, int32_t id)
{
  return data ? get_from_global_id_vector(id, data->underground_regions) : nullptr;
}

landmassst *world_get_landmass_at(const world_datast *data, int32_t x, int32_t y)
{
  if (!data || !data->in_map(x, y)) return nullptr;
  int32_t i = data->squares[size_t(x)][size_t(y)].landmass_index;
  return i >= 0 && i < (int32_t)data->landmasses.size() ? data->landmasses[i] : nullptr;
}

world_geo_biomest *world_get_geo_biome_at(const world_datast *data, int32_t x, int32_t y)
{
  if (!data || !data->in_map(x, y)) return nullptr;
  int32_t i = data->squares[size_t(x)][size_t(y)].geo_biome_index;
  return i >= 0 && i < (int32_t)data->geo_biomes.size() ? data->geo_biomes[i] : nullptr;
}

const int16_t *world_get_tile_environment(const world_datast *data, int32_t x, int32_t y)
{
  if (!data || !data->in_map(x, y)) return nullptr;
  // This points into the square's own record, so it holds only as long as the world's squares stay
  // where they are.
  return data->squares[size_t(x)][size_t(y)].values;
}

int16_t world_get_tile_temperature(const world_datast *data, int32_t x, int32_t y)
{
  // Nothing is checked here, neither data nor the coordinates; the caller must have done so.
  return data->squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
}

historical_entityst *get_entity_by_id(const std::vector<historical_entityst *> &list, int32_t id)
{
  if (id == -1 || list.empty()) return nullptr;
  int32_t at = id_vector_search(list, id);
  return at < 0 ? nullptr : list[at];
}

world_regionst *find_world_region_by_id(const world_datast *data, int32_t id)
{
  if (!data || data->regions.empty()) return nullptr;
  int32_t at = id_vector_search(data->regions, id);
  return at < 0 ? nullptr : data->regions[at];
}

void allocate_map_index(worldst &world, int32_t blocks_x, int32_t blocks_y, int32_t levels)
{
  // This must come before the sizes are set, because it puts them all back to zero.
  free_local_map(world);
  reset_underground_tally();  // a new map is counted afresh
  world.block_count_x = blocks_x;
  world.block_count_y = blocks_y;
  world.block_count_z = levels;
  world.map_size_x = blocks_x * 16;
  world.map_size_y = blocks_y * 16;
  world.map_size_z = levels;
  // The level runs fastest, then y, then x, so the blocks of one column lie side by side. With 9 x
  // 9 blocks and 50 levels, block (1, 2) at level 5 is at (1 * 9 + 2) * 50 + 5 = 555.
  world.map.assign((size_t)blocks_x * blocks_y * levels, nullptr);
  world.column_index.assign((size_t)blocks_x * blocks_y, nullptr);
  world.level_flags.assign((size_t)levels, 0);
  // ensure_block_column checks against the block counts and writes into column_index, so both must
  // be ready by now.
  for (int32_t bx = 0; bx < blocks_x; ++bx)
    for (int32_t by = 0; by < blocks_y; ++by) ensure_block_column(world, bx, by);
}

map_block_columnst *ensure_block_column(worldst &world, int32_t bx, int32_t by)
{
  if (bx < 0 || by < 0 || bx >= world.block_count_x || by >= world.block_count_y) return nullptr;
  // A reference to the index slot, so that the assignment below also enters the new column in the
  // index.
  map_block_columnst *&column = world.column_index[(size_t)bx * world.block_count_y + by];
  if (column) return column;
  column = new map_block_columnst();
  column->map_pos_x = (int16_t)(bx * 16);
  column->map_pos_y = (int16_t)(by * 16);
  plain_region_square(world, column->region_x, column->region_y, bx * 16, by * 16);
  world.block_columns.push_back(column);
  return column;
}

namespace {

// Makes one block with every tile open space and enters it in the index and in map_blocks. It does
// not look whether the slot is taken, so the caller must: a block replaced in the index would stay
// in map_blocks but could no longer be found by position.
map_blockst *make_block_at(worldst &world, int32_t bx, int32_t by, int32_t z)
{
  map_blockst *block = map_block_new();
  block->map_pos.x = (int16_t)(bx * 16);
  block->map_pos.y = (int16_t)(by * 16);
  block->map_pos.z = (int16_t)z;
  plain_region_square(world, block->region_pos.x, block->region_pos.y, bx * 16, by * 16);
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      block->tiletype[x][y] = TILETYPE_OPEN_SPACE;
      block->designation[x][y] = 0;
      block->occupancy[x][y] = 0;
      block->fog_of_war[x][y] = 0;
      block->flood_stamp[x][y] = 0;
      block->path_mark[x][y] = 0;
      block->short_path[x][y] = 0xFC00;
      block->walk_group[x][y] = 0;
      block->tile_word[x][y] = 0;
      block->temperature[x][y] = TEMPERATURE_OUTSIDE_MAP;
      block->ambient_temperature[x][y] = TEMPERATURE_OUTSIDE_MAP;
      block->further_word[x][y] = 0;
      block->liquid_current[x][y] = 0;
    }
  }
  std::fill(std::begin(block->biome_offsets), std::end(block->biome_offsets), (int8_t)4);
  world.map[((size_t)bx * world.block_count_y + by) * world.block_count_z + z] = block;
  world.map_blocks.push_back(block);
  world.walk_groups_dirty = true;
  return block;
}

}  // namespace

map_blockst *ensure_map_block(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.tile_in_map(x, y, z)) return nullptr;
  if (map_blockst *block = world.get_map_block(x, y, z)) return block;
  int32_t bx = x >> 4, by = y >> 4;
  size_t column = ((size_t)bx * world.block_count_y + by) * world.block_count_z;
  // Fill the gap between this level and the nearest existing block of the
  // column, so that the column has no holes.
  int32_t low = z, high = z;
  for (int32_t k = z - 1; k >= 0; --k)
    if (world.map[column + k]) {
      low = k + 1;
      break;
    }
  for (int32_t k = z + 1; k < world.block_count_z; ++k)
    if (world.map[column + k]) {
      high = k - 1;
      break;
    }
  // A search that met no block leaves its end at z, so that side is not filled.
  bool below = low < z && world.map[column + low - 1];
  bool above = high > z && world.map[column + high + 1];
  if (!below) low = z;
  if (!above) high = z;
  // With blocks at levels 2 and 9, asking for level 5 makes levels 3 to 8; with only the one at 2,
  // it makes 3 to 5.
  for (int32_t k = low; k <= high; ++k)
    if (!world.map[column + k]) make_block_at(world, bx, by, k);
  return world.map[column + z];
}

void free_local_map(worldst &world)
{
  path_landmarks_invalidate();
  for (map_blockst *block : world.map_blocks) {
    // The contents go first, because after its slot is released the block belongs to the pool
    // again and must not be touched.
    block->release_contents();
    map_block_pool_release_slot((uint64_t)block->pool_slot);
  }
  world.map_blocks.clear();
  world.loaded_feature_list.clear();
  // The map's features are the world data's; a freed map names none of them
  // (the world data may go next). All five lists, so that they stay parallel.
  world.map_features.features.clear();
  world.map_features.square_x.clear();
  world.map_features.square_y.clear();
  world.map_features.feature_index.clear();
  world.map_features.layer.clear();
  // The grass lists belong to the squares of the map that goes.
  clear_owned_pointer_list(world.square_grass_lists);
  clear_owned_pointer_list(world.block_columns);
  // The index holds bare pointers to the blocks and columns just released, so it must go with
  // them.
  free_map_index(world);
  // With the counts at zero, ensure_block_column returns null until a new index is allocated.
  world.block_count_x = world.block_count_y = world.block_count_z = 0;
  world.map_size_x = world.map_size_y = world.map_size_z = 0;
}

void free_map_index(worldst &world)
{
  // Swapping with an empty temporary gives the memory back, which clear() alone need not do.
  std::vector<map_blockst *>().swap(world.map);
  std::vector<map_block_columnst *>().swap(world.column_index);
  std::vector<int32_t>().swap(world.level_flags);
}

uint64_t splitmix64_next(uint64_t &state)
{
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int16_t find_string_from_back(const std::vector<std::string *> &list, const std::string &text)
{
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] && *list[i] == text) return (int16_t)i;
  return -1;
}

namespace {

// The shared range check of the glyph and colour lookups below. plant_get_growth makes its own,
// since it is handed a list instead of the world.
const plant_rawst *plant_at(const worldst &world, int32_t plant)
{
  const auto &plants = world.raws.plants.plants;
  return plant >= 0 && plant < (int32_t)plants.size() ? plants[plant] : nullptr;
}

void copy_colour(const plant_colorst &colour, uint8_t &fore, uint8_t &back, uint8_t &bright)
{
  fore = colour.fore;
  back = colour.back;
  bright = colour.bright;
}

}  // namespace

uint8_t plant_get_shrub_tile(const worldst &world, int32_t plant)
{
  const plant_rawst *p = plant_at(world, plant);
  return p ? p->shrub_tile : 0;
}

uint8_t plant_get_dead_shrub_tile(const worldst &world, int32_t plant)
{
  const plant_rawst *p = plant_at(world, plant);
  return p ? p->dead_shrub_tile : 0;
}

uint8_t plant_get_sapling_tile(const worldst &world, int32_t plant)
{
  const plant_rawst *p = plant_at(world, plant);
  return p ? p->sapling_tile : 0;
}

uint8_t plant_get_dead_sapling_tile(const worldst &world, int32_t plant)
{
  const plant_rawst *p = plant_at(world, plant);
  return p ? p->dead_sapling_tile : 0;
}

void plant_get_shrub_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright)
{
  // The outputs are written only when the plant is found, so the caller should give them values
  // beforehand.
  if (const plant_rawst *p = plant_at(world, plant)) copy_colour(p->shrub_color, fore, back, bright);
}

void plant_get_dead_shrub_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright)
{
  if (const plant_rawst *p = plant_at(world, plant)) copy_colour(p->dead_shrub_color, fore, back, bright);
}

void plant_get_sapling_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright)
{
  if (const plant_rawst *p = plant_at(world, plant)) copy_colour(p->sapling_color, fore, back, bright);
}

void plant_get_dead_sapling_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back,
                                   uint8_t &bright)
{
  if (const plant_rawst *p = plant_at(world, plant)) copy_colour(p->dead_sapling_color, fore, back, bright);
}

plant_growthst *plant_get_growth(const std::vector<plant_rawst *> &plants, int32_t growth, int16_t mat_type,
                                 int32_t plant)
{
  // The material type is tested as well as the plant number, so for a material outside this range
  // the number is not used as an index into the plants.
  if (mat_type < 419 || mat_type > 618 || plant < 0 || plant >= (int32_t)plants.size()) return nullptr;
  const auto &growths = plants[plant]->growths;
  return growth >= 0 && growth < (int32_t)growths.size() ? growths[growth] : nullptr;
}
