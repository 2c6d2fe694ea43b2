// The geology under the map: geology biomes grown from seeds over squares of
// one geological kind, each a column of stone layers, and the mineral veins
// and clusters placed in them one inorganic per work unit.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/plant/geology_queries.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Divides the map into patches of one geological kind, gives each patch a column of stone layers
// and then spreads inorganics through those layers as veins and clusters. Planting must finish
// first, because a column is built from its patch's kind, and the columns must stand before
// anything is placed in them. Placement runs in passes chosen by the counter in the generation
// state, and later passes look for hosts among what earlier ones left. Random draws decide nearly
// every step, so adding, dropping or moving one changes what follows.
enum geo_layer_type : int16_t {
  GEO_SOIL_NORMAL = 0,
  GEO_SEDIMENTARY = 1,
  GEO_METAMORPHIC = 2,
  GEO_IGNEOUS_EXTRUSIVE = 3,
  GEO_IGNEOUS_INTRUSIVE = 4,
  GEO_SOIL_OCEAN = 5,
  GEO_SOIL_SAND = 6,
  GEO_SEDIMENTARY_OCEAN_SHALLOW = 7,
  GEO_SEDIMENTARY_OCEAN_DEEP = 8,
};

// Counts the whole divisors in a draw: with 715827883, a draw of 1000000000 gives 1.
int32_t geology_draw(uint32_t divisor) { return int32_t(random_draw() / divisor); }
int16_t geology_speed() { return int16_t(random_draw() >> 29); }

// Each new square copies these values from the square that claimed it, so a whole patch grows with
// the bias of its seed.
struct geo_growthst {
  int16_t x, y, speed_west_north, speed_east_south, carried_c, carried_d;
};

// The geology kind of every square, [x * height + y]: growth asks it of a
// square and its neighbours many times over, and nothing it reads changes
// while the biomes grow.
std::vector<int8_t> geo_biome_kinds(const world_datast &data)
{
  std::vector<int8_t> kinds(size_t(data.width) * size_t(data.height));
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y)
      kinds[size_t(x) * size_t(data.height) + size_t(y)] = int8_t(get_geo_biome_kind(data, x, y));
  return kinds;
}

// Grows all patches together in waves. An entry tries its four neighbours once and is then
// dropped, so squares can stay unclaimed and the caller has to seed again. The list comes back
// empty, ready for reuse.
void grow_geology(world_datast &data, const std::vector<int8_t> &kinds, std::vector<geo_growthst> &current)
{
  static constexpr int32_t DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
  const size_t h = size_t(data.height);
  std::vector<geo_growthst> following;
  while (!current.empty()) {
    following.clear();
    for (const geo_growthst &entry : current) {
      const int32_t kind = kinds[size_t(entry.x) * h + size_t(entry.y)];
      const int16_t index = data.square(entry.x, entry.y).geo_biome_index;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t nx = entry.x + DX[k], ny = entry.y + DY[k];
        if (!data.in_map(nx, ny)) continue;
        // Directions 0 and 2 are west and north, 1 and 3 east and south.
        const int16_t speed = k == 0 || k == 2 ? entry.speed_west_north : entry.speed_east_south;
        // A higher speed value holds growth back: 0 lets every roll through, while 3 stops rolls
        // of 0 to 2. The roll comes before the test of the neighbour, so taken squares use up
        // draws too.
        if (geology_speed() < speed) continue;
        world_squarest &n = data.square(nx, ny);
        // Keeps a patch within one kind and lets a square be claimed only once, which also
        // guarantees that the waves end.
        if (n.geo_biome_index != -1 || kinds[size_t(nx) * h + size_t(ny)] != kind) continue;
        n.geo_biome_index = index;
        following.push_back({int16_t(nx), int16_t(ny), entry.speed_west_north, entry.speed_east_south,
                             entry.carried_c, entry.carried_d});
      }
    }
    current.swap(following);
  }
}

world_geo_biomest *new_geo_biome(world_datast &data, const std::vector<int8_t> &kinds, int32_t x, int32_t y)
{
  auto *biome = new world_geo_biomest();
  biome->kind = kinds[size_t(x) * size_t(data.height) + size_t(y)];
  // Taken before the push, so the id equals the biome's place in the list, which is what the
  // squares store.
  biome->id = int16_t(data.geo_biomes.size());
  data.geo_biomes.push_back(biome);
  data.square(x, y).geo_biome_index = biome->id;
  return biome;
}


// One inorganic placed as the pass's inclusions among the candidates.
struct vein_candidatest {
  world_geo_layerst *layer;
  // Compared with a roll below the scarcity: weight 25 at scarcity 100 succeeds in about a quarter
  // of the rolls.
  int32_t weight;
  int16_t host;
};

// Sweeps the whole list until a sweep places something, so one sweep may place several. The
// weights must be above 0, as the caller ensures, or the loop might never end. The list is emptied
// for the next batch.
bool run_selection_sweeps(std::vector<vein_candidatest> &candidates, int32_t inorganic, uint8_t inclusion,
                          int32_t scarcity)
{
  bool any = false;
  while (!any && !candidates.empty()) {
    for (const vein_candidatest &candidate : candidates) {
      // A scarcity below 2 skips the draw and rolls 0, so every candidate is placed in the first
      // sweep.
      const int32_t roll = scarcity < 2 ? 0 : int32_t(random_below(uint32_t(scarcity)));
      if (roll >= candidate.weight) continue;
      world_geo_layerst &layer = *candidate.layer;
      // The four lists are parallel, so each placement must append to all of them.
      layer.vein_material.push_back(inorganic);
      layer.vein_host.push_back(candidate.host);
      layer.vein_type.push_back(inclusion);
      // The depth factor grows with the layer's depth below the surface.
      const int32_t v = std::max(layer.bottom + 60, 0);
      // A bottom of -20 gives 40 and stores 41; a bottom of -60 or lower stores 1.
      layer.vein_depth_factor.push_back(uint8_t((v & 0xff) + 1));
      any = true;
    }
  }
  candidates.clear();
  return any;
}

void place_vein_pass(world_datast &data, int32_t unit, int32_t inorganic_count, int32_t scarcity)
{
  // Also guards the division below against an empty list; units beyond the fourth pass do nothing.
  if (inorganic_count <= 0 || unit >= 4 * inorganic_count) return;
  // With 200 inorganics, unit 450 is pass 3 for inorganic 50.
  const int32_t pass = unit / inorganic_count + 1;
  const int32_t inorganic = unit % inorganic_count;
  // Clusters come first, then veins, small clusters and single gems; entry 0 only fills the place
  // before pass 1.
  static constexpr uint8_t INCLUSION_OF_PASS[5] = {0, 2, 1, 3, 4};
  const uint8_t inclusion = INCLUSION_OF_PASS[pass];
  const inorganic_rawst *raw = world.raws.inorganics.inorganics[size_t(inorganic)];
  if (!raw) return;
  // Veins may lie in clusters, small clusters in veins or clusters, and gems in all three. No pass
  // accepts the type it places itself.
  auto may_host = [pass](uint8_t type) {
    if (pass == 2) return type == 2;
    if (pass == 3) return type == 1 || type == 2;
    if (pass == 4) return type >= 1 && type <= 3;
    return false;
  };
  std::vector<vein_candidatest> candidates;
  bool placed = false;
  for (world_geo_biomest *biome : data.geo_biomes)
    for (world_geo_layerst *layer : biome->layers) {
      int32_t weight = raw->inclusion_frequency(layer->type, int16_t(layer->material), 0, inclusion);
      if (weight > 0) candidates.push_back({layer, weight, -1});
      // The call stands before the "|| placed" so that it still runs, and empties the batch, after
      // an earlier success.
      if (int32_t(candidates.size()) >= 100) placed = run_selection_sweeps(candidates, inorganic, inclusion, scarcity) || placed;
      // A sweep inside this loop may lengthen the list being walked, but the new entries have this
      // pass's type and may_host turns them down.
      for (size_t v = 0; pass >= 2 && v < layer->vein_material.size(); ++v) {
        if (!may_host(layer->vein_type[v])) continue;
        weight = raw->inclusion_frequency(layer->type, int16_t(layer->vein_material[v]), layer->vein_type[v], inclusion);
        if (weight > 0) candidates.push_back({layer, weight, int16_t(v)});
        if (int32_t(candidates.size()) >= 100)
          placed = run_selection_sweeps(candidates, inorganic, inclusion, scarcity) || placed;
      }
    }
  // A full batch always places something, so a remainder counts only when no batch filled: of 250
  // candidates the last 50 are dropped.
  if (!candidates.empty() && !placed) run_selection_sweeps(candidates, inorganic, inclusion, scarcity);
}

}  // namespace

int32_t get_geo_biome_kind(const world_datast &data, int32_t x, int32_t y)
{
  const int32_t biome = data.get_biome_type(x, y);
  const bool volcanic = data.value(x, y, WORLD_SQUARE_VOLCANISM) > 89;
  if (biome == 26) return volcanic ? 7 : 6;
  // The flag adds 1, making volcanic kinds odd: biome 28 at elevation 30 and volcanism 95 gives 3.
  if (biome >= 27 && biome <= 29) return (data.value(x, y, WORLD_SQUARE_ELEVATION) < 50 ? 2 : 4) + volcanic;
  return volcanic ? 1 : 0;
}

// The levels stay 0 here, so the caller must set top and bottom; the biome keeps ownership of the
// returned layer.
world_geo_layerst *world_geo_biomest::add_layer(int16_t type)
{
  auto *layer = new world_geo_layerst();
  layer->type = type;
  layer->material = pick_layer_stone(type, kind);
  layers.push_back(layer);
  return layer;
}

void world_geo_biomest::build_layers()
{
  // The next free level, counted downwards from the surface at 0; each layer starts where the one
  // above ended, without gaps.
  int32_t z = 0;
  if (kind <= 3) {
    const int16_t soil = kind <= 1 ? GEO_SOIL_NORMAL : GEO_SOIL_OCEAN;
    // Four separate soil layers of one level each, at 0 to -3.
    for (int32_t level = 0; level > -4; --level) {
      world_geo_layerst *layer = add_layer(soil);
      layer->top = layer->bottom = int16_t(level);
    }
    z = -4;
  } else {
    world_geo_layerst *layer = add_layer(GEO_SOIL_SAND);
    layer->top = 0;
    layer->bottom = int16_t(-1 - geology_draw(715827883));
    z = layer->bottom - 1;
  }
  // Both ends are inclusive, so a quotient of 1 makes four levels: from z = -4 the layer spans -4
  // to -7 and the next starts at -8.
  auto body_layer = [&](int16_t type) {
    world_geo_layerst *layer = add_layer(type);
    layer->top = int16_t(z);
    z -= geology_draw(429496730) + 2;
    layer->bottom = int16_t(z);
    z -= 1;
  };
  // The kinds that are not volcanic; either branch adds 11 layers.
  if (kind == 0 || kind == 6 || kind == 2 || kind == 4) {
    const int16_t sediment = kind == 2 ? GEO_SEDIMENTARY_OCEAN_DEEP : kind == 4 ? GEO_SEDIMENTARY_OCEAN_SHALLOW : GEO_SEDIMENTARY;
    for (int32_t i = 0; i < 5; ++i) body_layer(sediment);
    for (int32_t i = 0; i < 6; ++i) body_layer(random_draw() < 1073741824u ? GEO_IGNEOUS_INTRUSIVE : GEO_METAMORPHIC);
  } else {
    body_layer(GEO_IGNEOUS_EXTRUSIVE);
    static constexpr int16_t DEEP[3] = {GEO_METAMORPHIC, GEO_IGNEOUS_EXTRUSIVE, GEO_IGNEOUS_INTRUSIVE};
    // Quotient 0 is metamorphic and 1 extrusive; the cap turns everything higher into intrusive
    // and keeps the index inside the table.
    for (int32_t i = 0; i < 10; ++i) body_layer(DEEP[std::min(geology_draw(715827883), 2)]);
  }
  world_geo_layerst *bottom = add_layer(GEO_IGNEOUS_INTRUSIVE);
  bottom->top = int16_t(z);
  bottom->bottom = int16_t(z - (geology_draw(429496730) + 2));
}

void plant_geology_biomes(world_datast &data)
{
  const int32_t w = data.width, h = data.height;
  // Growth and seeding both read -1 as unclaimed, so old indexes must go first.
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) data.square(x, y).geo_biome_index = -1;
  const std::vector<int8_t> kinds = geo_biome_kinds(data);
  std::vector<geo_growthst> growth;
  int16_t a = geology_speed(), b = geology_speed(), c = geology_speed(), d = geology_speed();
  // One seed per 100 squares: a 129 by 129 map gets 166. A map under 100 squares gets none and is
  // filled wholly by the rounds below.
  const int32_t seeds = w * h / 100;
  for (int32_t left = seeds; left > 0;) {
    int32_t x = 0, y = 0;
    do {
      x = int32_t(random_below(uint32_t(w)));
      y = int32_t(random_below(uint32_t(h)));
    } while (data.square(x, y).geo_biome_index != -1);
    new_geo_biome(data, kinds, x, y);
    growth.push_back({int16_t(x), int16_t(y), a, b, c, d});
    --left;
    // Seeds share speeds in groups: with 166 seeds the first change comes after 16, then after
    // every 50.
    if (left % 50 == 0) {
      a = geology_speed();
      b = geology_speed();
      c = geology_speed();
      d = geology_speed();
    }
  }
  grow_geology(data, kinds, growth);

  // The extra last slot serves squares whose region index is outside the list.
  std::vector<uint8_t> seeded(data.regions.size() + 1, 0);
  // Each round seeds at most one unclaimed square per region and lets it grow. Every round claims
  // at least one square until a scan finds none, so all squares end with a biome.
  for (bool placed = true; placed;) {
    placed = false;
    std::fill(seeded.begin(), seeded.end(), 0);
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        if (data.square(x, y).geo_biome_index != -1) continue;
        const int32_t region = data.square(x, y).region_index;
        const size_t slot = region >= 0 && size_t(region) < data.regions.size() ? size_t(region) : data.regions.size();
        if (seeded[slot]) continue;
        seeded[slot] = 1;
        new_geo_biome(data, kinds, x, y);
        const int16_t s1 = geology_speed(), s2 = geology_speed(), s3 = geology_speed(), s4 = geology_speed();
        growth.push_back({int16_t(x), int16_t(y), s1, s2, s3, s4});
        placed = true;
      }
    grow_geology(data, kinds, growth);
  }

}

void build_geology_layers(world_datast &data)
{
  // The pick counts live in the global raws, not in data, so they are cleared before the columns
  // are built. Building appends layers, so it should run once per biome.
  for (inorganic_rawst *inorganic : world.raws.inorganics.inorganics)
    if (inorganic) inorganic->layer_pick_counts[0] = inorganic->layer_pick_counts[1] = 0;
  for (world_geo_biomest *biome : data.geo_biomes) biome->build_layers();
}

void make_geology_biomes(world_datast &data)
{
  plant_geology_biomes(data);
  build_geology_layers(data);
}

void generate_geology_unit(world_datast &data, world_gen_statest &state)
{
  // Unit 0 makes the biomes and also places the first inorganic; the counter still advances when a
  // unit has nothing to place.
  const int32_t unit = state.feature_done++;
  if (unit == 0 && data.geo_biomes.empty()) make_geology_biomes(data);
  const int32_t count = int32_t(world.raws.inorganics.inorganics.size());
  place_vein_pass(data, unit, count, world.world_gen_params.mineral_scarcity);
}
