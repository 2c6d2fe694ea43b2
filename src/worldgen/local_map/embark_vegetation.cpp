// The vegetation of a full embark tile build: the floors of the underground
// layers crossing the tile, then the ground surface, each planted with
// trees, shrubs and grass, and the trees grown to their age.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/random.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/plant_choice.h"
#include "world/square_grass_lists.h"
#include "world/tiletype.h"
#include "world/tree_growth.h"
#include "world/tree_tiles.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace embark_vegetation {
namespace {

// Purposes of the generators the two passes push.
constexpr int32_t SEED_TYPE_LAYER_VEGETATION = 15;
constexpr int32_t SEED_TYPE_SURFACE_VEGETATION = 16;
// The cap holds for one list of trees, so each layer entry and the surface have their own 500.
constexpr size_t MAX_TREES = 500;
constexpr int32_t YEAR = 40320;
constexpr int32_t SAPLING_AGE = 120960;  // three years
constexpr uint16_t TILE_SHRUB = 34, TILE_DEAD_SHRUB = 389;
constexpr uint16_t TILE_SAPLING = 227, TILE_DEAD_SAPLING = 388;
// Marks a column of the layer floor grid where the layer has no floor.
constexpr int16_t NONE = -30000;

// The same living grass types that dead_variant can turn into dead ones; the two must be kept in
// step.
bool grassy_tile(uint16_t t) { return t == 231 || t == 232 || (t >= 344 && t <= 347) || (t >= 394 && t <= 397); }
// Keeps trunks two tiles away from the tile's border, on columns 2 to 45 of 0 to 47.
bool within_tree_margin(int32_t local) { return local >= 2 && local <= 45; }

// Kind, material and position are filled before the plant is initialised and added to the map.
// Only tree kinds draw an age, so shrubs use no random numbers here.
plantst &make_plant(worldst &world, int16_t kind, int32_t definition, int32_t x, int32_t y, int32_t z)
{
  plantst &plant = *new_plant(world);
  plant.kind = kind;
  plant.material = int16_t(definition);
  plant.pos.x = int16_t(x), plant.pos.y = int16_t(y), plant.pos.z = int16_t(z);
  if (plant.is_tree_kind()) {
    const int32_t years = int32_t(random_below(500));
    // The second draw adds up to two and a half years. A draw of 0 years therefore always stays
    // under SAPLING_AGE, while 2 years stays under it only with a remainder below 40320.
    plant.age = years * YEAR + int32_t(random_below(100800));
  }
  init_new_plant(plant);
  add_plant_to_map(world, plant);
  return plant;
}

// Swaps each place with a random one, so trees settle in random order and not in the column order
// of the scan. Fewer than two trees draw nothing.
void shuffle(std::vector<plantst *> &trees)
{
  const size_t n = trees.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = random_below(uint32_t(n));
    if (i != j) std::swap(trees[i], trees[j]);
  }
}

// Reads the dead flag, so a plant must be flagged before it is settled for the tile to show it.
void mark_sapling(worldst &world, const plantst &plant)
{
  map_set_tiletype(world, plant.pos.x, plant.pos.y, plant.pos.z,
                   (plant.flags & PLANT_FLAG_DEAD) ? TILE_DEAD_SAPLING : TILE_SAPLING);
}

// A young tree stays a sapling; an older one grows its body over its years,
// and one whose body will not hold two living cells goes back to a sapling.
void settle_tree(worldst &world, plantst &plant)
{
  if (plant.age < SAPLING_AGE) {
    mark_sapling(world, plant);
    return;
  }
  make_sapling_tree_body(plant);
  grow_tree_body(world, plant, std::max(1, plant.age / YEAR));
  int32_t living = 0;
  for (const auto &grid : plant.tree->levels)
    for (uint16_t cell : grid) living += (cell != 0 && int8_t(cell & 0xFF) >= 0) ? 1 : 0;
  if (living >= 2) {
    place_tree_tiles(world, plant);
    return;
  }
  // The body is dropped and a new age drawn below 100800, under SAPLING_AGE, so that age and
  // sapling tile agree again.
  plant.tree.reset();
  plant.age = int32_t(random_below(100800));
  mark_sapling(world, plant);
}

// Called when the planting scan is over, so the tiles of grown trees do not change ground the scan
// has yet to read.
void settle_trees(worldst &world, std::vector<plantst *> &trees)
{
  shuffle(trees);
  for (plantst *tree : trees) settle_tree(world, *tree);
}

// The list must not be empty; callers test that first.
int32_t pick(const std::vector<int32_t> &plants) { return plants[random_below(uint32_t(plants.size()))]; }

// ---- the layers' floors ----

void plant_layer_entry(embark_buildst &build, const feature_layer_entryst &entry, int32_t layer)
{
  worldst &world = build.world;
  // Relies on plant_layer_vegetation having checked that the index is in range and the region
  // exists.
  const world_underground_regionst &region = *build.data.underground_regions[size_t(entry.global_feature)];
  int16_t px = build.request.square_x, py = build.request.square_y;
  // Grass comes from the underground region's own square when the entry names a valid one,
  // otherwise from the square of the tile being built.
  if (entry.global_square >= 0 && size_t(entry.global_square) < region.square_x.size() &&
      size_t(entry.global_square) < region.square_y.size()) {
    px = region.square_x[size_t(entry.global_square)];
    py = region.square_y[size_t(entry.global_square)];
  }
  // The list is made sure of before the lookup. If none is found the copy below stays empty and
  // the floor is planted without grass.
  ensure_square_grass_lists(world, px, py, {entry.global_feature});
  const square_grass_listst *list = find_square_grass_list(world, px, py, entry.global_feature);
  const std::vector<int32_t> grass = list ? list->plants : std::vector<int32_t>();

  const int32_t x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  std::vector<plantst *> trees;
  for (int32_t X = x0; X <= x0 + 47; ++X)
    for (int32_t Y = y0; Y <= y0 + 47; ++Y) {
      const int16_t f = build.layer_grids.layer_floor_grid[layer][X - x0][Y - y0];
      if (f == NONE) continue;
      // The grid holds absolute levels and the map wants local ones: a floor at 95 with region_z
      // 50 is level 45.
      const int16_t x = int16_t(X), y = int16_t(Y), z = int16_t(f - world.region_z);
      if (tiletype_has_vegetation(world.get_tiletype(x, y, z))) {
        int32_t water = 0, score = 0;
        score_plant_spot(world, x, y, z, water, score, true, WORLD_SQUARE_RAINFALL);
        const bool wet = water != 0;
        const uint32_t r = random_below(1000);
        // About 25 in 1000 suitable tiles try a tree. When any part of this test fails a second
        // draw decides on a shrub, but a tree attempt that finds no kind does not fall back to
        // one. The margin test needs the tile's origin to be a multiple of 48.
        if (r < 25 && score >= 100 && within_tree_margin(X % 48) && within_tree_margin(Y % 48) &&
            trees.size() < MAX_TREES) {
          const int32_t kind = choose_tree_at(world, x, y, z, wet, false, false);
          if (kind != -1) {
            trees.push_back(&make_plant(world, wet ? 1 : 0, kind, x, y, z));
            if (!grass.empty()) set_tile_grass(world, x, y, z, pick(grass), 100);
          }
        } else if (random_below(1000) < 25 && score >= 25) {
          const int32_t kind = choose_shrub_at(world, x, y, z, wet, false, false);
          if (kind != -1) {
            make_plant(world, wet ? 3 : 2, kind, x, y, z);
            map_set_tiletype(world, x, y, z, TILE_SHRUB);
            if (!grass.empty()) set_tile_grass(world, x, y, z, pick(grass), 100);
          }
        }
      }
      // The type is read again because a shrub may just have replaced it; TILE_SHRUB is not
      // grassy, so a shrub's tile draws no second grass.
      if (!grass.empty() && grassy_tile(world.get_tiletype(x, y, z)))
        set_tile_grass(world, x, y, z, pick(grass), 100);
    }
  settle_trees(world, trees);
}

// ---- the surface ----

// Lowers the tree score over the window around (lx, ly) clipped to the tile,
// the clipped window's corners left out.
void lower_score(int32_t (&score)[48][48], int32_t lx, int32_t ly, int32_t reach, int32_t by)
{
  const int32_t x1 = std::max(0, lx - reach), x2 = std::min(47, lx + reach);
  const int32_t y1 = std::max(0, ly - reach), y2 = std::min(47, ly + reach);
  for (int32_t i = x1; i <= x2; ++i)
    for (int32_t j = y1; j <= y2; ++j)
      if ((i != x1 && i != x2) || (j != y1 && j != y2)) score[i][j] -= by;
}

// Gives 0 outside the world, so such columns add nothing to the tree score and fail the evilness
// threshold.
int16_t square_value(const embark_buildst &build, int16_t x, int16_t y, int16_t z, int32_t column)
{
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(build.world, sx, sy, x, y, z);
  if (!build.data.in_map(sx, sy)) return 0;
  return build.data.square(sx, sy).values[column];
}

// Both living grass ranges share one dead range: 346 becomes 392 and 395 becomes 391. A type
// without a dead form comes back unchanged, which tells the caller to write nothing.
uint16_t dead_variant(uint16_t t)
{
  if (t == 231 || t == 232) return 230;
  if (t >= 344 && t <= 347) return uint16_t(390 + (t - 344));
  if (t >= 394 && t <= 397) return uint16_t(390 + (t - 394));
  if (t == TILE_SHRUB) return TILE_DEAD_SHRUB;
  return t;
}

// Working grids of the surface pass, indexed [x][y] within the tile. A grass choice is the plant
// id plus one, which frees 0 to mean no grass.
struct surface_gridsst {
  int32_t grass_choice[48][48];
  int32_t tree_score[48][48];
  uint8_t water_mark[48][48];
};

// Works in three sweeps: choose a grass for each column, score each column from the ground below,
// then plant. Scoring is finished before planting starts, so it sees untouched ground, and
// planting then lowers scores to space the plants out.
void plant_surface(embark_buildst &build)
{
  worldst &world = build.world;
  const embark_tile_requestst &request = build.request;
  std::vector<int32_t> grass[9];
  for (int32_t n = 0; n < 9; ++n) {
    // Owner numbers run row by row while the request's arrays run column by column, so the index
    // is transposed: n = 1, the north neighbour, reads entry 3, and n = 5, the east one, reads
    // entry 7.
    const int32_t at = (n % 3) * 3 + n / 3;
    const int16_t sx = request.neighbour_square_x[at], sy = request.neighbour_square_y[at];
    ensure_square_grass_lists(world, sx, sy, {});
    if (const square_grass_listst *list = find_square_grass_list(world, sx, sy, -1)) grass[n] = list->plants;
  }
  auto grids = std::make_unique<surface_gridsst>();
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      const uint8_t o = build.grids.owner[x][y];
      // A column whose owner has no grass list draws nothing, so the number of draws depends on
      // the lists.
      grids->grass_choice[x][y] = (o < 9 && !grass[o].empty()) ? pick(grass[o]) + 1 : 0;
    }

  // The grass choices above come from the generator in force at the call; scoring, planting and
  // settling use this one until the pop at the end.
  push_typed_random_seed(uint32_t(request.extra_seed), SEED_TYPE_SURFACE_VEGETATION);
  const int32_t x0 = build.survey.origin_x, y0 = build.survey.origin_y;
  for (int32_t lx = 0; lx < 48; ++lx)
    for (int32_t ly = 0; ly < 48; ++ly) {
      const int16_t X = int16_t(x0 + lx), Y = int16_t(y0 + ly);
      const int16_t g = get_ground_level(world, X, Y);
      const int32_t v = square_value(build, X, Y, g, WORLD_SQUARE_VEGETATION);
      const int32_t i1 = std::max(0, lx - 2), i2 = std::min(47, lx + 2);
      const int32_t j1 = std::max(0, ly - 2), j2 = std::min(47, ly + 2);
      int32_t sum = 0;
      uint8_t water = 0;
      for (int32_t i = i1; i <= i2; ++i)
        for (int32_t j = j1; j <= j2; ++j) {
          // Without its corners the full window has 21 cells; at a corner of the tile it shrinks
          // to 3 x 3 and 5 cells.
          if ((i == i1 || i == i2) && (j == j1 || j == j2)) continue;
          const uint16_t t = world.get_tiletype(int16_t(x0 + i), int16_t(y0 + j), int16_t(g - 1));
          if (t == 261) sum += v;
          if (tiletype_is_water_feature(t)) water = 1;
        }
      // With all 21 cells counting and a vegetation value of 1 the score is 105, just enough for a
      // tree; with 19 cells it is 95 and allows only a shrub.
      grids->tree_score[lx][ly] = 5 * sum;
      grids->water_mark[lx][ly] = water;
    }

  std::vector<plantst *> trees;
  for (int32_t lx = 0; lx < 48; ++lx)
    for (int32_t ly = 0; ly < 48; ++ly) {
      const int16_t X = int16_t(x0 + lx), Y = int16_t(y0 + ly);
      const uint8_t o = std::min<uint8_t>(build.grids.owner[lx][ly], 8);
      const embark_neighbourst &owner = build.survey.neighbours[o];
      const int16_t g = get_ground_level(world, X, Y);
      const bool wet = grids->water_mark[lx][ly] != 0;
      const int32_t choice = grids->grass_choice[lx][ly];
      plantst *made = nullptr;
      if (tiletype_has_vegetation(world.get_tiletype(X, Y, g))) {
        int32_t d = owner.vegetation_cover;
        // Turns the cover into a chance in 1000: 5 gives 1, 20 gives 5, 50 gives 25 and 80 stays
        // 80. Near water it is at least 66.
        d = d < 10 ? 1 : d <= 32 ? 5 : d <= 65 ? d / 2 : d;
        if (wet && d < 66) d = 66;
        // Water also waives the score for a tree, while the shrub test below asks for its 25 even
        // on wet ground.
        if (int32_t(random_below(1000)) < d && (grids->tree_score[lx][ly] >= 100 || wet) && within_tree_margin(lx) &&
            within_tree_margin(ly) && trees.size() < MAX_TREES) {
          const int32_t kind = choose_tree_at(world, X, Y, g, wet, false, false);
          if (kind != -1) {
            made = &make_plant(world, wet ? 1 : 0, kind, X, Y, g);
            trees.push_back(made);
            if (choice) set_tile_grass(world, X, Y, g, choice - 1, 100);
            // Thins out what the scan reaches later: from a score of 1050, two trees nearby leave
            // 50, too little for another tree on dry ground but enough for a shrub. A shrub takes
            // 250 over a smaller window.
            lower_score(grids->tree_score, lx, ly, 4, 500);
          }
        } else if (int32_t(random_below(1000)) < owner.vegetation && grids->tree_score[lx][ly] >= 25) {
          const int32_t kind = choose_shrub_at(world, X, Y, g, wet, false, false);
          if (kind != -1) {
            made = &make_plant(world, wet ? 3 : 2, kind, X, Y, g);
            map_set_tiletype(world, X, Y, g, TILE_SHRUB);
            if (choice) set_tile_grass(world, X, Y, g, choice - 1, 100);
            lower_score(grids->tree_score, lx, ly, 2, 250);
          }
        }
      }
      // Read after planting, so a new shrub is seen as one and can become TILE_DEAD_SHRUB below.
      const uint16_t t = world.get_tiletype(X, Y, g);
      if (grassy_tile(t) && choice) set_tile_grass(world, X, Y, g, choice - 1, 100);
      // Drawn for every column, even where nothing can die, so the dead chance does not shift the
      // later draws.
      const int32_t r = int32_t(random_below(100));
      const int32_t dead_chance = owner.region ? owner.region->dead_veg_chance : 0;
      if (r < dead_chance && square_value(build, X, Y, g, WORLD_SQUARE_EVILNESS) >= 66) {
        // The flag must be set before settle_trees, which picks the living or dead sapling tile
        // from it.
        if (made) made->flags |= PLANT_FLAG_DEAD;
        const uint16_t dead = dead_variant(t);
        if (dead != t) map_set_tiletype(world, X, Y, g, dead);
      }
    }
  settle_trees(world, trees);
  pop_random_generator();
}

}  // namespace
}  // namespace embark_vegetation

void plant_vegetation(embark_buildst &build)
{
  plant_layer_vegetation(build);
  plant_surface_vegetation(build);
}

void plant_surface_vegetation(embark_buildst &build) { embark_vegetation::plant_surface(build); }

void plant_layer_vegetation(embark_buildst &build)
{
  using namespace embark_vegetation;
  // Without an entry list the tile has no layer floors to plant.
  if (const std::vector<feature_layer_entryst *> *entries = embark_tile_feature_entries(build)) {
    const int32_t sx = build.request.square_x, sy = build.request.square_y;
    // The list is read afresh at each step, as every pass over it is.
    for (size_t i = 0; i < entries->size(); ++i) {
      const feature_layer_entryst &entry = *(*entries)[i];
      // Each entry plants from its own seed, so its result does not depend on the entries before
      // it. The pop below also runs for skipped entries; leaving the loop body early would
      // unbalance the generators.
      push_typed_random_seed(uint32_t(entry.seed), SEED_TYPE_LAYER_VEGETATION);
      const feature_initst *feature = find_entry_feature(build.data, sx, sy, entry);
      const int16_t kind = feature ? feature->get_type() : int16_t(FEATURE_NONE);
      // These tests are what allows plant_layer_entry to use the region without checking it.
      if (kind >= FEATURE_SUBTERRANEAN_FROM_LAYER && kind <= FEATURE_UNDERWORLD_FROM_LAYER &&
          entry.global_feature >= 0 && size_t(entry.global_feature) < build.data.underground_regions.size() &&
          build.data.underground_regions[size_t(entry.global_feature)]) {
        const int32_t layer = build.data.underground_regions[size_t(entry.global_feature)]->depth;
        // The depth indexes the layer floor grid, so a region outside 0 to 4 is passed over.
        if (layer >= 0 && layer <= 4) plant_layer_entry(build, entry, layer);
      }
      pop_random_generator();
    }
  }
}
