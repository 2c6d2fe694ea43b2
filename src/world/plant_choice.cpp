// Choosing plants for a tile and scoring a plant's spot.

#include "world/plant_choice.h"

#include <algorithm>
#include <vector>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/new_place_life.h"
#include "world/tile_environment.h"
#include "world/tile_spatter.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

namespace {

constexpr uint8_t POPULATION_KIND_TREE = 5;
constexpr uint8_t POPULATION_KIND_SHRUB = 7;
// Bit of a feature description's flags: plants grow in it.
constexpr int32_t FEATURE_FLAG_GROWS_PLANTS = 3;

bool has_flag(const feature_initst *init) { return init && init->flags.is_set(FEATURE_FLAG_GROWS_PLANTS); }

// A missing world or a square off the map reads as 0, which keeps out savage and evil plants and
// lets good ones through. `value` is not checked here, so it must be a valid column of the
// square's values.
int32_t square_value_at(const worldst &world, int16_t sx, int16_t sy, int32_t value)
{
  const world_datast *data = world.world_data;
  if (!data || !data->in_map(sx, sy)) return 0;
  return data->square(sx, sy).values[value];
}

// Works in three steps: settle whether the tile belongs to a local feature, a global layer or the
// open surface, gather the populations that fit that place and the plant's own limits, then draw
// one by weight. Underground tiles outside a local feature get -1 whenever features_allowed is
// false, because both lists of plant-bearing features then stay empty.
int32_t choose_plant_at(worldst &world, int16_t x, int16_t y, int16_t z, bool wet, bool underground,
                        bool features_allowed, uint8_t kind)
{
  int32_t local = -1, global = -1, layer = -1;
  int16_t rx = -1, ry = -1;
  get_feature_ids_at(world, x, y, z, local, global, layer, rx, ry);
  if (local == -1 && global == -1) get_region_square_of_tile(world, rx, ry, x, y, z);
  // Areas are 48 tiles wide and a world square holds 16 x 16 of them. With region_x 35 and x 100,
  // gx is 35 + 2 = 37, so wx is 2 and the area is column 5 within that square.
  const int32_t gx = world.region_x + x / 48, gy = world.region_y + y / 48;
  const int16_t wx = int16_t(gx / 16), wy = int16_t(gy / 16);
  const region_detailsst *details = world.world_data ? find_region_details(*world.world_data, wx, wy) : nullptr;
  const std::vector<feature_layer_entryst *> *references =
      details ? &details->feature_layers[gx % 16][gy % 16] : nullptr;

  std::vector<int32_t> layers, features;
  if (local == -1) {
    if (underground && features_allowed && references && world.world_data) {
      for (const feature_layer_entryst *entry : *references) {
        // An entry without a local feature stands for a global layer feature, looked up by its id
        // alone. A local feature is numbered within its world square, so its lookup needs wx and
        // wy too.
        if (entry->local_feature == -1) {
          if (has_flag(world.world_data->find_layer_feature(entry->global_feature)))
            layers.push_back(entry->global_feature);
        } else if (has_flag(world.world_data->find_square_feature(wx, wy, entry->local_feature))) {
          features.push_back(entry->local_feature);
        }
      }
    }
    if (underground && layers.empty() && features.empty()) return -1;
  } else {
    // The tile's local feature must also be listed for this 48 x 48 area. With no region details
    // loaded there is no list, and the answer is -1.
    bool listed = false;
    if (references)
      for (const feature_layer_entryst *entry : *references) listed = listed || entry->local_feature == local;
    if (!listed) return -1;
    // Every feature takes plants on its tiles: above ground the tile counts
    // as the surface's.
    if (!underground) local = -1;
  }

  const int32_t savagery = square_value_at(world, rx, ry, WORLD_SQUARE_SAVAGERY);
  const int32_t evilness = square_value_at(world, rx, ry, WORLD_SQUARE_EVILNESS);
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  std::vector<int32_t> candidates, frequencies;
  for (size_t i = world.local_populations.size(); i-- > 0;) {
    const local_populationst *p = world.local_populations[i];
    if (!p || (p->flags & 0xA)) continue;
    const population_keyst &key = p->key;
    bool matches = false;
    // The most specific place wins: a tile in a local feature takes only that feature's
    // populations, and one in a global layer only that layer's. Otherwise feature and layer
    // populations are matched against the lists gathered above, which are empty above ground.
    if (local != -1) {
      matches = key.square_x == wx && key.square_y == wy && key.feature_index == local;
    } else if (global != -1) {
      matches = key.square_x == wx && key.square_y == wy && key.layer_id == global;
    } else if (key.feature_index != -1 || key.layer_id != -1) {
      if (!features_allowed) continue;
      if (key.feature_index != -1)
        matches = key.square_x == wx && key.square_y == wy &&
                  std::find(features.begin(), features.end(), key.feature_index) != features.end();
      else
        matches = underground && std::find(layers.begin(), layers.end(), key.layer_id) != layers.end();
    } else {
      // Surface populations are compared with the region square found for the tile (rx, ry), not
      // with the world square that contains it (wx, wy), as the two need not be the same.
      matches = key.square_x == rx && key.square_y == ry && !underground;
    }
    if (!matches || key.site_id != -1 || p->kind != kind) continue;
    // For these kinds `race` is an index into the plant definitions; it is checked before use
    // because a population may name a missing one.
    if (p->race < 0 || size_t(p->race) >= plants.size() || !plants[size_t(p->race)]) continue;
    const plant_rawst &plant = *plants[size_t(p->race)];
    if (plant.frequency <= 0) continue;
    if (!plant.flags.is_set(wet ? PLANT_WET : PLANT_DRY)) continue;
    if (!underground) {
      // Evilness from 33 to 65 is neutral ground: at 50 both good and evil plants are refused, at
      // 20 good ones pass, and at 70 evil ones pass. Underground none of these limits apply.
      if (plant.flags.is_set(PLANT_SAVAGE) && savagery < 66) continue;
      if (plant.flags.is_set(PLANT_EVIL) && evilness < 66) continue;
      if (plant.flags.is_set(PLANT_GOOD) && evilness > 32) continue;
    }
    if (kind == POPULATION_KIND_TREE &&
        (plant.material_types[PLANT_MAT_TREE] == -1 || plant.material_indexes[PLANT_MAT_TREE] == -1))
      continue;
    // The two lists run in parallel, so each push here needs its partner. A plant found in two
    // matching populations is entered twice and so weighs double.
    candidates.push_back(p->race);
    frequencies.push_back(plant.frequency);
  }
  // An empty list must come back as a negative pick, since any other value is used directly as an
  // index into the candidates.
  const int32_t pick = pick_by_frequency(frequencies.data(), int32_t(frequencies.size()));
  return pick < 0 ? -1 : candidates[size_t(pick)];
}

bool is_water_type(uint16_t t)
{
  return t == 2 || t == 3 || t == 89 || t == 90 || (t >= 361 && t <= 376) || (t >= 465 && t <= 472);
}

}  // namespace

int32_t choose_tree_at(worldst &world, int16_t x, int16_t y, int16_t z, bool wet, bool underground,
                       bool features_allowed)
{
  return choose_plant_at(world, x, y, z, wet, underground, features_allowed, POPULATION_KIND_TREE);
}

int32_t choose_shrub_at(worldst &world, int16_t x, int16_t y, int16_t z, bool wet, bool underground,
                        bool features_allowed)
{
  return choose_plant_at(world, x, y, z, wet, underground, features_allowed, POPULATION_KIND_SHRUB);
}

void score_plant_spot(worldst &world, int16_t x, int16_t y, int16_t z, int32_t &water_below, int32_t &score,
                      bool check_soil, int32_t bonus_column)
{
  water_below = 0;
  score = 0;
  int16_t rx = -1, ry = -1;
  get_region_square_of_tile(world, rx, ry, x, y, z);
  // A column outside the range is turned into a bonus of 0 here, so square_value_at is never
  // handed a bad index.
  const int32_t e = bonus_column >= 0 && bonus_column < WORLD_SQUARE_VALUE_COUNT ? square_value_at(world, rx, ry, bonus_column) : 0;
  // The window is cut at the edges of the area. For x = 49, x % 48 is 1, so it runs from 48 to 51;
  // for x = 94 the remainder is 46 and it runs from 92 to 95.
  const int32_t x1 = x % 48 < 2 ? x - x % 48 : x - 2, x2 = x % 48 > 45 ? x - x % 48 + 47 : x + 2;
  const int32_t y1 = y % 48 < 2 ? y - y % 48 : y - 2, y2 = y % 48 > 45 ? y - y % 48 + 47 : y + 2;
  for (int32_t tx = x1; tx <= x2; ++tx)
    for (int32_t ty = y1; ty <= y2; ++ty) {
      // Corners are judged by their distance from the spot, not by the cut window. A full window
      // counts 21 tiles; one that lost a column at x % 48 = 1 counts 4 x 5 less 2 corners, or 18.
      if ((tx == x - 2 || tx == x + 2) && (ty == y - 2 || ty == y + 2)) continue;
      const int16_t cx = int16_t(tx), cy = int16_t(ty);
      // The tile type is asked for only where a block exists. The 0 used otherwise is not a water
      // type and matches neither 261 nor 34.
      const uint16_t here = world.get_map_block(cx, cy, z) ? world.get_tiletype(cx, cy, z) : uint16_t(0);
      const int16_t below_z = int16_t(z - 1);
      const uint16_t below = world.get_map_block(cx, cy, below_z) ? world.get_tiletype(cx, cy, below_z) : uint16_t(0);
      // The terms add up per tile and the total may go below zero. With 21 soil tiles, one of them
      // also of a tree type, and no other term, the score is 2100 - 500 = 1600.
      if (check_soil && tile_has_soil(world, cx, cy, z)) score += 100;
      if (below == 261) score += e;
      if (is_water_type(below)) water_below = 1;
      if (tiletype_is_tree_subclass(here)) score -= 500;
      if (here == 34) score -= 250;
    }
}
