/*
 * Turns a fishing attempt into a caught item, or into a word that the water is empty, and scales
 * how long an attempt takes. Both entry points first resolve the spot to a fishing_waterst, whose
 * square, feature and layer then select the matching entries of world.local_populations. A catch
 * draws the number of fish, picks a population weighted by frequency, lowers its count and creates
 * the item. A failed search over the populations adds to the shared fishing marks and may be
 * announced, with text built from the tile's place on the map and the kind of water.
 */
#include "units/unit_fishing.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/fishing_marks.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/new_place_life.h"
#include "world/tile_environment.h"
#include "world/tile_flags.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

const char *map_compass_word(int32_t x, int32_t y, int32_t map_width, int32_t map_height)
{
  // Integer thirds: on a map 100 wide, x 0 to 32 is west, 67 to 99 is east and 33 to 66 is
  // neither.
  const bool west = x < map_width / 3, east = x > 2 * map_width / 3;
  const bool north = y < map_height / 3, south = y > 2 * map_height / 3;
  // Corners are tested before single sides, since a corner tile also satisfies the plain west,
  // east, north and south tests.
  if (north && west) return "northwestern";
  if (south && west) return "southwestern";
  if (north && east) return "northeastern";
  if (south && east) return "southeastern";
  if (west) return "western";
  if (east) return "eastern";
  if (north) return "northern";
  if (south) return "southern";
  return "central";
}

namespace {

std::string nothing_in_the(int32_t x, int32_t y, int32_t w, int32_t h, const char *water)
{
  return std::string("There is nothing to catch in the ") + map_compass_word(x, y, w, h) + " " + water + ".";
}

}  // namespace

std::string nothing_to_catch_in_surface_water(int32_t x, int32_t y, int32_t map_width, int32_t map_height,
                                              int32_t biome_type)
{
  // Stays for every biome type outside the two ranges, including the -1 passed when there is no
  // world data.
  const char *water = "swamps";
  if (biome_type >= 27 && biome_type <= 29) water = "ocean";
  else if (biome_type >= 36 && biome_type <= 41) water = "lake";
  return nothing_in_the(x, y, map_width, map_height, water);
}

std::string nothing_to_catch_in_layer(int32_t x, int32_t y, int32_t map_width, int32_t map_height, int32_t layer_type)
{
  // Types other than 1 and 2 read as a plain cavern, which is also what the caller gets by passing
  // 0 for a region it can't find.
  const char *water = layer_type == 1 ? "magma sea" : layer_type == 2 ? "eerie cavern" : "cavern";
  return nothing_in_the(x, y, map_width, map_height, water);
}

std::string nothing_to_catch_in_feature(const std::string &feature_name)
{
  return "There is nothing to catch in " + feature_name + ".";
}

namespace {

// The water a fisher at the spot reaches: the spot itself or a neighbour on
// its level holding water (not magma).
bool find_fishing_water(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &wx, int16_t &wy)
{
  // The spot itself comes first, then the neighbours row by row. The first match wins, so this
  // order decides which tile, and with it which feature or layer, is fished.
  static const int8_t OFFSETS[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto &o : OFFSETS) {
    const int16_t tx = int16_t(x + o[0]), ty = int16_t(y + o[1]);
    // Both start at zero for each tile so that no reading carries over from the tile before.
    int32_t depth = 0;
    uint32_t magma = 0;
    world.get_liquid(tx, ty, z, depth, magma);
    if (depth > 0 && !magma) {
      wx = tx, wy = ty;
      return true;
    }
  }
  return false;
}

// The water tile reached and the ids that tie it to fish populations. Feature and layer both at -1
// mean surface water; otherwise the feature takes precedence over the layer when the text is
// chosen.
struct fishing_waterst {
  int16_t x = -30000, y = -30000, z = -30000;
  int16_t square_x = -1, square_y = -1;
  int32_t feature = -1, layer = -1;
};

bool locate_water(worldst &world, int16_t x, int16_t y, int16_t z, fishing_waterst &water)
{
  // The water tile found here, not the fisher's spot, is used for all lookups that follow, since a
  // bank tile may belong to no water at all.
  if (!find_fishing_water(world, x, y, z, water.x, water.y)) return false;
  water.z = z;
  int32_t global_feature = -1;
  get_feature_ids_at(world, water.x, water.y, z, water.feature, global_feature, water.layer, water.square_x,
                     water.square_y);
  // Surface water has neither feature nor layer, so its world square is worked out from the tile's
  // position; population keys are matched on that square.
  if (water.feature == -1 && water.layer == -1)
    get_region_square_of_tile(world, water.square_x, water.square_y, water.x, water.y, z);
  return true;
}

// The fishable castes of the creature now: in season, not kept from fishing.
void fishable_castes(const worldst &world, int32_t race, int32_t x, std::vector<int16_t> &out)
{
  // Cleared first because fishable_populations reuses one vector for population after population.
  out.clear();
  world.raws.creatures.list_castes(race, out, x, true, -1, CASTE_RAW_FLAG_VERMIN_NOFISH);
}

// The fishable populations of the water in list order; any count with
// `any_count`.
std::vector<local_populationst *> fishable_populations(worldst &world, const fishing_waterst &water, bool any_count)
{
  std::vector<local_populationst *> out;
  std::vector<int16_t> castes;
  for (local_populationst *p : world.local_populations) {
    // Empty populations are dropped unless any_count is set, and either of the flag bits 2 and 8
    // rules a population out whatever its count.
    if (!p || p->kind != 1 || (!any_count && p->count == 0) || (p->flags & 0xA)) continue;
    const population_keyst &key = p->key;
    // Square, feature and layer must all agree. Surface water carries -1 for the last two, so it
    // never yields fish keyed to a cavern layer or a feature in the same square.
    if (key.square_x != water.square_x || key.square_y != water.square_y || key.feature_index != water.feature ||
        key.layer_id != water.layer || key.site_id != -1)
      continue;
    if (!world.raws.creatures.creature_has_flag(p->race, CREATURE_RAW_FLAG_VERMIN_FISH)) continue;
    // A population with no caste in season is left out here, so a pick is not spent on fish that
    // can't be caught now.
    fishable_castes(world, p->race, water.square_x, castes);
    if (!castes.empty()) out.push_back(p);
  }
  return out;
}

void announce_nothing_to_catch(worldst &world, const fishing_waterst &water)
{
  // Asked before the text is built, so a hidden announcement costs no region or feature lookup.
  if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_NOTHING_TO_CATCH_IN_WATER)) return;
  std::string text;
  // Three cases: neither id set is surface water, a layer alone is an underground layer, and a set
  // feature is named by itself.
  if (water.feature == -1 && water.layer == -1) {
    const int32_t biome = world.world_data ? world.world_data->get_biome_type(water.square_x, water.square_y) : -1;
    text = nothing_to_catch_in_surface_water(water.x, water.y, world.map_size_x, world.map_size_y, biome);
  } else if (water.feature == -1) {
    const world_underground_regionst *region = underground_region_by_id(world.world_data, water.layer);
    text = nothing_to_catch_in_layer(water.x, water.y, world.map_size_x, world.map_size_y, region ? region->type : 0);
  } else {
    std::string name;
    if (const feature_initst *feature = find_feature_at(world, water.x, water.y, water.z)) feature->append_name(name);
    text = nothing_to_catch_in_feature(name);
  }
  announcement_requestst request;
  request.type = ANNOUNCEMENT_NOTHING_TO_CATCH_IN_WATER;
  request.color = 6;
  request.pos = {water.x, water.y, water.z};
  add_announcement(world.reports, text, request);
}

// Each fishing raises the count of its water: the local feature's, else,
// outside the ground, the world's; both stop at 100000.
void note_water_fished(worldst &world, const fishing_waterst &water)
{
  constexpr int32_t MOST = 100000;
  int32_t *count = nullptr;
  // A feature at the tile claims the count even when it has no run-time part; nothing is counted
  // then, and the world's count is not used in its place.
  if (feature_initst *feature = find_feature_at(world, water.x, water.y, water.z)) {
    // A run-time feature keeps its fishing count in its first saved value.
    if (featurest *made = feature->get_feature()) count = &made->saved_value_a;
  } else if (!(get_tile_designation(world, water.x, water.y, water.z) & DESIG_SUBTERRANEAN)) {
    count = &fishing_marks().count;
  }
  if (count && *count < MOST) ++*count;
}

}  // namespace

bool try_catch_fish(worldst &world, unitst &unit, itemst *container)
{
  // The job supplies the position to fish at, so there is no attempt without one.
  if (!unit.current_job) return false;
  const int32_t s = unit.get_effective_skill(SKILL_FISH);
  // The base fish, needing no skill. If draws spread evenly over 32 bits, this succeeds three
  // times in four.
  int32_t n = random_draw() >= 1073741824u ? 1 : 0;
  // The divisors cut a 32-bit draw into 10, 20, 30 and 40 equal steps, and a fish is added when
  // the step number is below the skill. At skill 10 the first test always passes, the second half
  // the time; at skill 0 none can pass.
  n += int32_t(random_draw() / 429496730u) < s;
  n += int32_t(random_draw() / 214748365u) < s;
  n += int32_t(random_draw() / 143165577u) < s;
  n += int32_t(random_draw() / 107374183u) < s;
  // The sixth possible fish needs a step below the skill out of 50 and then a one in six draw. The
  // second draw is made only if the first succeeds, so the number of draws used varies.
  if (int32_t(random_draw() / 85899346u) < s && random_draw() < 715827883u) ++n;
  // Leaves before the water is looked at, so an unlucky attempt neither raises the fishing count
  // nor reports empty water.
  if (n == 0) return false;
  // A container takes a single animal however many fish were drawn.
  int32_t stack = container ? 1 : n;

  const auto &at = unit.current_job->pos;
  fishing_waterst water;
  if (!locate_water(world, at.x, at.y, at.z, water)) return false;
  std::vector<local_populationst *> populations = fishable_populations(world, water, false);
  // Counted before the empty check, so fishing in empty water counts as well.
  note_water_fished(world, water);
  if (populations.empty()) {
    // The place is remembered as empty; the environment reads the lists.
    fishing_marksst &marks = fishing_marks();
    // The four lists run in parallel, one entry per place, and must grow together.
    marks.square_x.push_back(water.square_x);
    marks.square_y.push_back(water.square_y);
    marks.feature.push_back(int16_t(water.feature));
    marks.layer.push_back(water.layer);
    announce_nothing_to_catch(world, water);
    return false;
  }
  std::vector<int32_t> frequencies;
  // Built in the same order as populations, so the picked index fits both lists.
  for (const local_populationst *p : populations) frequencies.push_back(world.raws.creatures.get_frequency(p->race));
  // Populations whose fish never bite give nothing rather than endless draws.
  const int32_t pick = pick_by_frequency(frequencies.data(), int32_t(frequencies.size()));
  if (pick < 0) return false;
  local_populationst &population = *populations[size_t(pick)];
  if (population.race == -1) return false;
  if (population.count != POPULATION_UNLIMITED) {
    // A catch can't exceed what is left: with 4 drawn and a count of 3 the stack is 3 and the
    // count falls to 0, which keeps this population out of later catches. Unlimited populations
    // skip both steps.
    stack = std::min(stack, population.count);
    population.count -= stack;
  }
  resource_discoveryst found;
  found.kind = population.kind;
  found.index = population.race;
  discover_resource(world, found);
  std::vector<int16_t> castes;
  fishable_castes(world, population.race, water.square_x, castes);
  // Each caste in season is equally likely; -1 stands for no caste.
  const int16_t caste = castes.empty() ? int16_t(-1) : castes[random_below(uint32_t(castes.size()))];
  const int16_t type = container ? int16_t(ITEM_TYPE_VERMIN) : int16_t(ITEM_TYPE_FISH_RAW);
  itemst *catch_item = item_handlerst_create_item(type, -1, population.race, caste, -1, false);
  if (!catch_item) return false;
  catch_item->set_stack_size(stack);
  catch_item->add_to_world_lists(true);
  if (container) move_item_into_container(*catch_item, *container);
  else unit.add_inventory_item(catch_item, 0, -1, -1, true);
  return true;
}

int32_t scale_fishing_time(worldst &world, int32_t &time, int16_t x, int16_t y, int16_t z)
{
  // Summed in 64 bits, because counts multiplied by frequencies could overflow 32. With no water
  // in reach the sum stays 0 and the time doubles.
  int64_t sum = 0;
  fishing_waterst water;
  if (locate_water(world, x, y, z, water))
    for (const local_populationst *p : fishable_populations(world, water, true))
      sum += int64_t(p->count) * world.raws.creatures.get_frequency(p->race);
  // Each full 4000 of the sum takes a sixteenth off the doubled time. A sum of 20000 gives e = 5
  // and a factor of 27/16, so a time of 100 becomes 168; at e = 16 the factor is 16/16 and stays
  // there.
  const int64_t e = sum / 4000;
  time = int32_t(int64_t(time) * (e > 16 ? 16 : 32 - e) / 16);
  return time;
}
