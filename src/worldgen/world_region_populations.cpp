// The wildlife and vegetation of the biome regions: the populations pass of
// a new world, a region's populations and its table of trees by biome.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/geology_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/site_population.h"
#include "world/world.h"
#include "worldgen/population_foods.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Gives null for an index outside the plant list, so callers must test the result; a null entry in
// the list comes back as null too.
const plant_rawst *plant_at(int32_t index)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  return index >= 0 && size_t(index) < plants.size() ? plants[size_t(index)] : nullptr;
}

// An unknown plant or a negative flag counts as not having the flag, so the result of a flag
// lookup can be passed in directly.
bool plant_has(int32_t index, int32_t flag)
{
  const plant_rawst *plant = plant_at(index);
  return plant && flag >= 0 && plant->flags.is_set(flag);
}

bool creature_has(int32_t race, int32_t flag)
{
  return flag >= 0 && world.raws.creatures.creature_has_flag(race, flag);
}

// The three temperate waters come first and the three tropical ones follow in the same order of
// salinity. The creature step relies on this when it reads entries w and 3 + w.
constexpr int32_t POOL_FLAGS[6] = {
    CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_FRESHWATER, CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_BRACKISHWATER,
    CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_SALTWATER,  CREATURE_RAW_FLAG_BIOME_POOL_TROPICAL_FRESHWATER,
    CREATURE_RAW_FLAG_BIOME_POOL_TROPICAL_BRACKISHWATER, CREATURE_RAW_FLAG_BIOME_POOL_TROPICAL_SALTWATER};

// Seven candidates nearest first; equal distances keep the earlier in front.
struct candidate_listst {
  // A species of -1 marks a free place. Places fill from the front, so the first -1 ends the list,
  // and a distance has meaning only where a species stands.
  int16_t species[7];
  int32_t distance[7];
  // Counts the species placed in the region, by reach or by top-up, and not the candidates held
  // here.
  int32_t counter = 0;

  candidate_listst() { std::fill(std::begin(species), std::end(species), int16_t(-1)); }
  // Carries the new candidate down the list, swapping it with each farther one. With distances 3
  // and 8 held, a 5 takes the second place and pushes the 8 to the third. When all seven places
  // are full, the farthest candidate drops out.
  void insert(int16_t s, int32_t d)
  {
    for (int32_t i = 0; i < 7; ++i) {
      if (species[i] == -1) {
        species[i] = s;
        distance[i] = d;
        return;
      }
      if (distance[i] > d) {
        std::swap(species[i], s);
        std::swap(distance[i], d);
      }
    }
  }
};

// The scratch of one species: origin, nearest matching region and state.
struct species_placest {
  int32_t x = 0, y = 0;
  // The nearest region is remembered over the whole pass through the regions; -1 means none has
  // matched yet.
  int32_t best_distance = -1;
  world_regionst *best_region = nullptr;
  uint8_t state = 255;  // 255 not eligible, 0 not placed, 1 placed
};

// Distance from the origin to the region's centre, then whether the origin
// moved toward the centre by the reach lands inside the region's box.
bool reaches(species_placest &place, world_regionst *region, int32_t reach, int32_t &distance)
{
  const int32_t dx = int16_t(place.x - region->center_x), dy = int16_t(place.y - region->center_y);
  // The fraction is cut off, so offsets of 3 and 4 give 5, and offsets of 1 and 1 give 1.
  distance = int32_t(std::sqrt(float(dx * dx + dy * dy)));
  // The nearest region is noted before the reach is tested, so even a failed call has this effect.
  // Callers must therefore call only for regions the species matches. On equal distances the
  // earlier region stays.
  if (place.best_distance == -1 || place.best_distance > distance) {
    place.best_distance = distance;
    place.best_region = region;
  }
  // Each axis moves on its own and stops at the centre. An origin at 0, 0 with reach 6 toward a
  // centre at 10, 4 ends at 6, 4.
  auto toward = [reach](int32_t v, int32_t centre) {
    if (v < centre) return std::min(v + reach, centre);
    if (v > centre) return std::max(v - reach, centre);
    return v;
  };
  const int32_t x = toward(place.x, region->center_x), y = toward(place.y, region->center_y);
  return x >= region->min_x && x <= region->max_x && y >= region->min_y && y <= region->max_y;
}

// Each dry list must directly follow its wet one, because the plant step finds it as base + 1.
enum plant_list : int32_t { TREE_WET, TREE_DRY, GRASS_WET, GRASS_DRY, BUSH_WET, BUSH_DRY };
enum creature_list : int32_t { SOIL_COLONY, SOIL_VERMIN, LARGE_PREDATOR, LARGE_ROAMING, OTHER_VERMIN };

// The tree flag is tested before the grass flag, and a plant with neither gets kind 7, the one the
// bush lists use.
int16_t plant_kind(int32_t plant)
{
  return plant_has(plant, PLANT_TREE) ? 5 : plant_has(plant, PLANT_GRASS) ? 6 : 7;
}

}  // namespace

// Adds one entry for a species and does nothing if the same kind and species is already there, so
// a repeated call neither rolls again nor changes the count. Kinds 0 and 1 get a count rolled from
// the number of squares they can live on; the other kinds are unlimited.
void world_regionst::add_population(int16_t kind, int16_t species)
{
  if (species == -1) return;
  for (const population_entryst *p : populations)
    if (p->kind == kind && p->race == species) return;
  int32_t count = POPULATION_UNLIMITED;
  if (kind == 0 || kind == 1) {
    int32_t n = 0;
    bool pools = false;
    for (int32_t flag : POOL_FLAGS) pools = pools || creature_has(species, flag);
    // A species with any pool flag counts every square of the region. Others add up the squares of
    // their own biomes: 12 squares of one and 5 of another give 17.
    if (pools) {
      n = int32_t(square_x.size());
    } else {
      for (int32_t b = 0; b < BIOME_KIND_COUNT; ++b)
        if (biome_count[b] > 0 && creature_has(species, biome_to_creature_flag(b))) n += biome_count[b];
    }
    // With no square to live on, the species is logged and left out, before any count is rolled.
    if (n == 0) {
      const creature_rawst *raw = world.raws.creatures.get_creature(species);
      errorlog_write_string((raw ? raw->name[1] : std::string()) + ", Region Pop: Null Square Count");
      return;
    }
    count = roll_population_count(species, n);
  }
  // The region's list holds this entry by pointer, and whoever removes it must delete it, as the
  // food pass does.
  auto *p = new population_entryst();
  p->kind = kind;
  p->race = species;
  p->count = p->count_max = count;
  populations.push_back(p);
}

// Column k picks the first ordinary, second ordinary, good, evil or savage tree. A biome without a
// row, an empty column or any other k gives -1.
int16_t world_regionst::get_tree_for_biome(int32_t biome, int32_t k) const
{
  for (size_t i = 0; i < tree_biome.size(); ++i) {
    if (tree_biome[i] != biome) continue;
    switch (k) {
    case 0: return tree_a[i];
    case 1: return tree_b[i];
    case 2: return tree_good[i];
    case 3: return tree_evil[i];
    case 4: return tree_savage[i];
    default: return -1;
    }
  }
  return -1;
}

// The table is a set of parallel vectors with one row per biome. A biome the region has no square
// of gets no row.
void world_regionst::add_tree_to_table(int16_t plant, int16_t biome)
{
  if (biome < 0 || biome >= BIOME_KIND_COUNT || biome_count[biome] == 0) return;
  const bool evil = plant_has(plant, PLANT_EVIL), good = plant_has(plant, PLANT_GOOD),
             savage = plant_has(plant, PLANT_SAVAGE);
  for (size_t i = 0; i < tree_biome.size(); ++i) {
    if (tree_biome[i] != biome) continue;
    // Evil outranks good and good outranks savage, so a plant with several of these flags fills
    // one column. In those three columns a later plant replaces the earlier one, while ordinary
    // trees fill a and then b.
    if (evil) tree_evil[i] = plant;
    else if (good) tree_good[i] = plant;
    else if (savage) tree_savage[i] = plant;
    else if (tree_a[i] == -1) tree_a[i] = plant;
    else if (tree_b[i] == -1) tree_b[i] = plant;
    else {
      // A third ordinary tree gets in only to bring variety. If a and b share a tile and the new
      // tree has another, it replaces b; once the two tiles differ, further trees change nothing.
      const plant_rawst *a = plant_at(tree_a[i]), *b = plant_at(tree_b[i]), *p = plant_at(plant);
      if (a && b && p && a->tree_tile == b->tree_tile && p->tree_tile != a->tree_tile) tree_b[i] = plant;
    }
    return;
  }
  // All six vectors must grow together, or the row index would no longer fit them all.
  tree_biome.push_back(biome);
  tree_evil.push_back(evil ? plant : int16_t(-1));
  tree_good.push_back(!evil && good ? plant : int16_t(-1));
  tree_savage.push_back(!evil && !good && savage ? plant : int16_t(-1));
  tree_a.push_back(!evil && !good && !savage ? plant : int16_t(-1));
  tree_b.push_back(-1);
}

// Enters each tree population under every biome its plant lists. Rows already in the table are
// kept and added to, not rebuilt.
void world_regionst::update_tree_table()
{
  for (size_t i = 0; i < populations.size(); ++i) {
    const population_entryst &p = *populations[i];
    if (p.kind != 5 || !plant_at(p.race)) continue;
    // Swamps take trees of wet ground and all other regions take trees of dry ground; a plant with
    // both flags passes in either.
    if (!plant_has(p.race, type == REGION_TYPE_SWAMP ? PLANT_WET : PLANT_DRY)) continue;
    for (int32_t b = 0; b < BIOME_KIND_COUNT; ++b)
      if (plant_has(p.race, biome_plant_flag(b))) add_tree_to_table(p.race, int16_t(b));
  }
}

// Gives each eligible species a random origin, then fills the regions one by one with the species
// whose reach gets there and tops up thin groups with the nearest others. Afterwards species that
// reached no region are placed, unfed creatures are removed and the tree tables are filled. The
// origins use the running generator, so the order of the raws and of the draws is part of what a
// seed gives.
void world_datast::generate_region_populations()
{
  const creature_handlerst &handler = world.raws.creatures;
  const std::vector<creature_rawst *> &creatures = handler.creatures;
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  // Both vectors run parallel to the raw lists, so a species index serves for either.
  std::vector<species_placest> creature_place(creatures.size()), plant_place(plants.size());

  static constexpr int32_t NOT_SURFACE_WILD[] = {
      CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST,   CREATURE_RAW_FLAG_HAS_ANY_SEMIMEGABEAST,
      CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST, CREATURE_RAW_FLAG_HAS_ANY_TITAN,
      CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON, CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE,
      CREATURE_RAW_FLAG_EVIL,                CREATURE_RAW_FLAG_GOOD};
  static constexpr int32_t WILD_KINDS[] = {
      CREATURE_RAW_FLAG_LARGE_ROAMING, CREATURE_RAW_FLAG_VERMIN_FISH,  CREATURE_RAW_FLAG_VERMIN_EATER,
      CREATURE_RAW_FLAG_VERMIN_GROUNDER, CREATURE_RAW_FLAG_VERMIN_ROTTER, CREATURE_RAW_FLAG_VERMIN_SOIL,
      CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY};
  for (size_t c = 0; c < creatures.size(); ++c) {
    const creature_rawst *raw = creatures[c];
    if (!raw) continue;
    // The depth range must include 0, the surface.
    bool eligible = raw->max_depth >= 0 && raw->min_depth <= 0;
    for (int32_t flag : NOT_SURFACE_WILD) eligible = eligible && !raw->flags.is_set(flag);
    bool wild = false;
    for (int32_t flag : WILD_KINDS) wild = wild || raw->flags.is_set(flag);
    if (!eligible || !wild) continue;
    species_placest &place = creature_place[c];
    // Only eligible species draw, x before y, so a change to the tests above shifts every later
    // draw.
    place.x = int32_t(random_below(uint32_t(width)));
    place.y = int32_t(random_below(uint32_t(height)));
    place.state = 0;
  }
  for (size_t p = 0; p < plants.size(); ++p) {
    const plant_rawst *raw = plants[p];
    // Good and evil plants are left out as the creatures are, but savage ones stay and are tested
    // against each region later.
    if (!raw || raw->flags.is_set(PLANT_GOOD) || raw->flags.is_set(PLANT_EVIL) || raw->underground_depth_max < 0 ||
        raw->underground_depth_min > 0)
      continue;
    species_placest &place = plant_place[p];
    place.x = int32_t(random_below(uint32_t(width)));
    place.y = int32_t(random_below(uint32_t(height)));
    place.state = 0;
  }

  // Scales reach to the longer side of the map in percent of 257: a side of 257 gives 100, 129
  // gives 50 and 65 gives 25.
  const int32_t scale = std::max(0, (height > width ? height : width) * 100 / 257);
  // Stretches the last row of each of these heights to 256, for instance 16 * 16 or 128 * 2, so
  // one latitude limit fits them all.
  const int32_t latitude_scale = height == 17 ? 16 : height == 33 ? 8 : height == 65 ? 4 : height == 129 ? 2 : 1;

  for (world_regionst *region : regions) {
    // 1. What the region holds.
    bool savage = false, fresh = false, brackish = false, salt = false, temperate = false, tropical = false;
    for (size_t k = 0; k < region->square_x.size(); ++k) {
      const int32_t x = region->square_x[k], y = region->square_y[k];
      const world_squarest &sq = square(x, y);
      savage = savage || sq.values[WORLD_SQUARE_SAVAGERY] >= 66;
      // One square is enough to mark the region, so a region can hold several salinities and both
      // climates at once.
      const int32_t s = sq.values[WORLD_SQUARE_SALINITY];
      fresh = fresh || s <= 32;
      brackish = brackish || (s >= 33 && s <= 65);
      salt = salt || s >= 66;
      bool is_tropical = false;
      // With pole -1 the temperature decides, otherwise the distance from the pole. For pole 2 the
      // rows fold at the middle, so at height 129 rows 0 and 128 both give 0 and row 64 gives 128.
      if (pole == -1) {
        is_tropical = sq.values[WORLD_SQUARE_TEMPERATURE] >= 75;
      } else if (pole >= 0 && pole <= 2) {
        int32_t lat = pole == 0 ? y : pole == 1 ? height - 1 - y
                                                : (y < height / 2 ? 2 * y : 2 * (height / 2 - y) + height - 1);
        lat = std::clamp(lat, 0, height - 1);
        // At height 129 latitude 85 gives 170 and is still temperate, while 86 gives 172 and is
        // tropical.
        is_tropical = lat * latitude_scale > 170;
      }
      if (is_tropical) tropical = true;
      else temperate = true;
    }
    // 2. Its biomes as plant and creature bits.
    std::vector<int32_t> plant_bits, creature_bits;
    for (int32_t b = 0; b < BIOME_KIND_COUNT; ++b)
      if (region->biome_count[b] > 0) {
        plant_bits.push_back(biome_plant_flag(b));
        creature_bits.push_back(biome_to_creature_flag(b));
      }
    // 3. The candidate lists.
    candidate_listst plant_lists[6], creature_lists[5];

    // 4. Plants.
    for (size_t p = 0; p < plants.size(); ++p) {
      species_placest &place = plant_place[p];
      // A null raw never leaves state 255, so this test also guards the dereference below.
      if (place.state == 255) continue;
      const plant_rawst &raw = *plants[p];
      bool matches = false;
      for (int32_t bit : plant_bits) matches = matches || (bit >= 0 && raw.flags.is_set(bit));
      if (!matches || (!savage && raw.flags.is_set(PLANT_SAVAGE))) continue;
      // A frequency of 50 on a map with scale 50 gives a reach of 25 squares.
      const int32_t reach = raw.frequency * scale / 100;
      int32_t distance = 0;
      const int32_t base = raw.flags.is_set(PLANT_TREE) ? TREE_WET : raw.flags.is_set(PLANT_GRASS) ? GRASS_WET : BUSH_WET;
      const bool wet = raw.flags.is_set(PLANT_WET), dry = raw.flags.is_set(PLANT_DRY);
      // Called only after the match tests, because it also records this region as a possible home
      // for a plant that reaches none.
      if (reaches(place, region, reach, distance)) {
        // State 1 only keeps the species out of the final placement; later regions can still take
        // it.
        place.state = 1;
        region->add_population(plant_kind(int32_t(p)), int16_t(p));
        // A plant both wet and dry counts as wet only. One with neither flag can still be added by
        // reach, but it is not counted and never becomes a candidate.
        if (wet) ++plant_lists[base].counter;
        else if (dry) ++plant_lists[base + 1].counter;
      } else if (wet) {
        plant_lists[base].insert(int16_t(p), distance);
      } else if (dry) {
        plant_lists[base + 1].insert(int16_t(p), distance);
      }
    }
    // 5. Plant top-up.
    auto top_up = [&](candidate_listst &list, int16_t kind, std::vector<species_placest> &places) {
      // Adds the nearest candidates until seven species are counted. With five placed by reach,
      // two more come in; with seven or more, none.
      for (int32_t i = 0; i < 7 && list.counter < 7; ++i) {
        if (list.species[i] == -1) break;
        places[size_t(list.species[i])].state = 1;
        region->add_population(kind, list.species[i]);
        ++list.counter;
      }
    };
    top_up(plant_lists[TREE_WET], 5, plant_place);
    top_up(plant_lists[TREE_DRY], 5, plant_place);
    top_up(plant_lists[BUSH_WET], 7, plant_place);
    top_up(plant_lists[BUSH_DRY], 7, plant_place);
    top_up(plant_lists[GRASS_WET], 6, plant_place);
    top_up(plant_lists[GRASS_DRY], 6, plant_place);

    // 6. Creatures.
    const bool pool_region = region->type != REGION_TYPE_MOUNTAINS && region->type != REGION_TYPE_OCEAN &&
                             region->type != REGION_TYPE_LAKE && region->type != REGION_TYPE_GLACIER;
    for (size_t c = 0; c < creatures.size(); ++c) {
      species_placest &place = creature_place[c];
      if (place.state == 255) continue;
      const creature_rawst &raw = *creatures[c];
      const flagarrayst &f = raw.flags;
      bool matches = false;
      for (int32_t bit : creature_bits) matches = matches || (bit >= 0 && f.is_set(bit));
      // Ground vermin and fish may also live by the pools, so they get a second chance where no
      // biome of the region suits them, outside these four region types.
      if (!matches && pool_region &&
          (f.is_set(CREATURE_RAW_FLAG_VERMIN_GROUNDER) || f.is_set(CREATURE_RAW_FLAG_VERMIN_FISH))) {
        // Same order as POOL_FLAGS, so w picks the temperate flag and 3 + w the tropical one.
        const bool waters[3] = {fresh, brackish, salt};
        for (int32_t w = 0; w < 3; ++w)
          if (waters[w] && ((temperate && f.is_set(POOL_FLAGS[w])) || (tropical && f.is_set(POOL_FLAGS[3 + w]))))
            matches = true;
      }
      if (!matches || (!savage && f.is_set(CREATURE_RAW_FLAG_SAVAGE))) continue;
      // A reach of 10000 brings the origin right to the region's centre on any map of smaller
      // sides, so only the match tests hold a ubiquitous creature back.
      const int32_t reach = f.is_set(CREATURE_RAW_FLAG_UBIQUITOUS) ? 10000 : raw.frequency * scale / 100;
      int32_t list = OTHER_VERMIN;
      int16_t kind = 1;
      // The first flag that fits decides, so a soil colony that is also soil vermin stays kind 4.
      // Large predators and other large roamers share kind 0 but keep separate lists, so each
      // group is topped up to seven by itself.
      if (f.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY)) list = SOIL_COLONY, kind = 4;
      else if (f.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL)) list = SOIL_VERMIN, kind = 3;
      else if (f.is_set(CREATURE_RAW_FLAG_HAS_ANY_LARGE_PREDATOR)) list = LARGE_PREDATOR, kind = 0;
      else if (f.is_set(CREATURE_RAW_FLAG_LARGE_ROAMING)) list = LARGE_ROAMING, kind = 0;
      int32_t distance = 0;
      if (reaches(place, region, reach, distance)) {
        place.state = 1;
        region->add_population(kind, int16_t(c));
        ++creature_lists[list].counter;
      } else {
        // Kept as a candidate only; its state stays as it was unless the top-up below picks it.
        creature_lists[list].insert(int16_t(c), distance);
      }
    }
    // 7. Creature top-up.
    top_up(creature_lists[SOIL_COLONY], 4, creature_place);
    top_up(creature_lists[SOIL_VERMIN], 3, creature_place);
    top_up(creature_lists[LARGE_PREDATOR], 0, creature_place);
    top_up(creature_lists[LARGE_ROAMING], 0, creature_place);
    top_up(creature_lists[OTHER_VERMIN], 1, creature_place);
  }

  // Species that reached no region go to their nearest matching one.
  for (size_t p = 0; p < plants.size(); ++p)
    if (plant_place[p].state == 0 && plant_place[p].best_region)
      plant_place[p].best_region->add_population(plant_kind(int32_t(p)), int16_t(p));
  for (size_t c = 0; c < creatures.size(); ++c) {
    // A creature that matched no region has no best_region and is left out of the world's regions.
    if (creature_place[c].state != 0 || !creature_place[c].best_region) continue;
    const flagarrayst &f = creatures[c]->flags;
    const int16_t kind = f.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY) ? 4
                         : f.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL)      ? 3
                         : f.is_set(CREATURE_RAW_FLAG_LARGE_ROAMING)    ? 0
                                                                        : 1;
    creature_place[c].best_region->add_population(kind, int16_t(c));
  }

  // Creatures that eat only what the region lacks go; then the trees.
  for (world_regionst *region : regions) {
    std::vector<population_entryst *> &list = region->populations;
    const auto is_creature_kind = is_creature_population_kind;
    // Runs from the back so that an erase does not shift the entries still to be visited. Each
    // creature is tested against the list as it stands after the removals so far, and those
    // already passed are not tested again.
    for (size_t i = list.size(); i-- > 0;) {
      if (!is_creature_kind(list[i]->kind)) continue;
      const creature_rawst *raw = handler.get_creature(list[i]->race);
      if (!raw) continue;
      const bool fed = castes_find_their_foods(*raw, list);
      if (fed) continue;
      // The entry is deleted before its pointer leaves the list, which would otherwise lose it.
      delete list[i];
      list.erase(list.begin() + std::ptrdiff_t(i));
    }
    // Done last, when the leftover plants placed above are in the populations too.
    region->update_tree_table();
  }
}
