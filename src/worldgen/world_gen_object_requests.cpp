/*
 * Builds the requests for scripted object generation, one for a world's main run and one for the
 * arena, and hands each to generate_scripted_objects. The main request copies counts and switches
 * from the parameter set, then adds what depends on the world: its cavern layers, the titans' home
 * regions and the division of the demons into kinds. If mythical sites were placed, building it
 * also draws a random sphere and appends it to the caller's list, so it should be built once per
 * run. The arena request takes nothing from a world and uses fixed counts, with only its seed
 * drawn at random.
 */
#include "worldgen/world_gen_object_requests.h"

#include <algorithm>
#include <string>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/object_generation.h"
#include "defs/spheres.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_geography.h"

namespace {

// An unknown token gives SPHERE_NONE instead of stopping, so a misspelt name in the callers'
// tables would show up only as that value in the sphere list.
int16_t sphere_of(const char *token)
{
  const auto value = sphere_tokens.get_value(token);
  return value ? int16_t(*value) : int16_t(SPHERE_NONE);
}

// The kinds are cut from the demons in turn, each from what the earlier cuts
// left; every kind but the unique one then gives half to its small kind.
void split_demons(generation_request &request, int32_t n)
{
  request.demon_def_number = n;
  int32_t left = n;
  // Each add is one less than its div, which rounds the share up and favours the earlier kinds.
  // With 20 demons the cuts are 4 of 20, 4 of 16, 4 of 12 and 4 of 8, leaving 4 for the last kind.
  // With 2 demons there is one flying spirit, one unique and nothing further, and the untouched
  // kinds keep the request's initial values.
  auto cut = [&](int32_t &kind, int32_t add, int32_t div) {
    if (left <= 0) return;
    kind = (left + add) / div;
    left -= kind;
  };
  cut(request.demon_def_number_flying_spirit, 4, 5);
  cut(request.demon_def_number_unique, 3, 4);
  cut(request.demon_def_number_humanoid_beast, 2, 3);
  cut(request.demon_def_number_beast, 1, 2);
  if (left > 0) request.demon_def_number_whatever = left;
  // A lone member stays in the full-sized kind. For an odd count the larger part stays too: 5
  // becomes 3 and 2. The sum of the kinds is unchanged, so it still matches demon_def_number.
  auto halve = [](int32_t &kind, int32_t &small) {
    if (kind <= 1) return;
    small = kind / 2;
    kind -= small;
  };
  halve(request.demon_def_number_flying_spirit, request.demon_def_number_flying_spirit_small);
  halve(request.demon_def_number_humanoid_beast, request.demon_def_number_humanoid_beast_small);
  halve(request.demon_def_number_beast, request.demon_def_number_beast_small);
  halve(request.demon_def_number_whatever, request.demon_def_number_whatever_small);
}

}  // namespace

generation_request main_world_generation_request(const world_gen_param_setst &params, const world_datast &data,
                                                 bool mythical_sites_placed, std::vector<int16_t> &mythical_spheres)
{
  generation_request request;
  request.seed = params.creature_seed;
  request.main_world_randoms = true;
  // Caverns only; a dry cavern layer (water below 50) is told apart.
  for (const world_underground_regionst *layer : data.underground_regions)
    if (layer && layer->type == UNDERGROUND_CAVERN) request.layer_type.push_back(layer->water < 50 ? 1 : 0);

  // Titans make their homes in the savage land regions, the most savage first.
  std::vector<const world_regionst *> regions;
  for (const world_regionst *region : data.regions)
    if (region && region->type != REGION_TYPE_OCEAN && region->type != REGION_TYPE_LAKE) regions.push_back(region);
  // The sort is stable so that equally savage regions keep the order of the world's list, which
  // makes the choice of titan homes repeatable for the same world.
  std::stable_sort(regions.begin(), regions.end(), [](const world_regionst *a, const world_regionst *b) {
    return a->orig_savage_total_only_high > b->orig_savage_total_only_high;
  });
  // One region id is taken per titan, and none is used twice.
  for (const world_regionst *region : regions) {
    if (int32_t(request.titan_subreg_index.size()) >= params.titan_def_number) break;
    request.titan_subreg_index.push_back(region->id);
  }
  // A world with too few land regions gets fewer titans: 5 asked for with 3 regions found gives 3,
  // so each titan definition has a home in titan_subreg_index.
  request.titan_def_number = std::min<int32_t>(params.titan_def_number, int32_t(request.titan_subreg_index.size()));

  split_demons(request, params.demon_def_number);
  request.night_creature_def_number_troll = params.night_creature_def_number_troll;
  request.night_creature_def_number_bogeyman = params.night_creature_def_number_bogeyman;
  request.night_creature_def_number_nightmare = params.night_creature_def_number_nightmare;
  request.interaction_def_number_deity_curse_vampire = params.interaction_def_number_deity_curse_vampire;
  request.interaction_def_number_deity_curse_werebeast = params.interaction_def_number_deity_curse_werebeast;
  request.interaction_def_number_secret = params.interaction_def_number_secret;
  request.interaction_def_number_regional = params.interaction_def_number_regional;
  request.interaction_def_number_disturbance = params.interaction_def_number_disturbance;
  request.evil_cloud_number = params.evil_cloud_number;
  request.evil_rain_number = params.evil_rain_number;
  request.use_divine_materials = params.use_divine_materials != 0;
  request.allow_divination = params.allow_divination != 0;
  request.allow_demonic_experiments = params.allow_demonic_experiments != 0;
  request.allow_necromancer_experiments = params.allow_necromancer_experiments != 0;
  request.allow_necromancer_lieutenants = params.allow_necromancer_lieutenants != 0;
  request.allow_necromancer_ghouls = params.allow_necromancer_ghouls != 0;
  request.allow_necromancer_summons = params.allow_necromancer_summons != 0;

  // When either condition fails, no random number is drawn, the caller's list stays as it was, and
  // the mythical fields of the request keep their initial values, whatever the parameter set says
  // about materials and healing.
  if (params.mythical_site_num > 0 && mythical_sites_placed) {
    // The array size and the argument of random_below must stay equal. The position of a name
    // decides which draw selects it, so reordering the table changes the sphere a given random
    // sequence yields.
    static const char *const MYTHICAL_SPHERES[28] = {
        "CAVERNS", "CHAOS",   "DARKNESS", "DEATH",  "DREAMS",     "EARTH",  "FIRE",  "JEWELS", "LIGHT",  "LIGHTNING",
        "METALS",  "MINERALS", "MIST",    "MOON",   "MOUNTAINS",  "MUCK",   "NIGHTMARES", "OCEANS", "PLANTS", "SALT",
        "SKY",     "STARS",   "STORMS",   "SUN",    "TREES",      "VOLCANOS", "WATER", "WIND"};
    mythical_spheres.push_back(sphere_of(MYTHICAL_SPHERES[random_below(28)]));
    // Copied after the append, so the request includes the new sphere along with those already in
    // the list.
    request.mythical_sphere = mythical_spheres;
    request.interaction_def_number_mythical = 1;
    request.entity_def_number_mythical = 1;
    request.use_mythical_materials = params.use_mythical_materials != 0;
    request.allow_mythical_healing = params.allow_mythical_healing != 0;
  }
  return request;
}

// Changes both the world and mythical_spheres; the sphere is appended before the scripts run.
void generate_main_world_objects(const world_gen_param_setst &params, world_datast &data, bool mythical_sites_placed,
                                 std::vector<int16_t> &mythical_spheres)
{
  const generation_request request = main_world_generation_request(params, data, mythical_sites_placed, mythical_spheres);
  int32_t creature_start = -1;
  generate_scripted_objects(&data, request, creature_start);
}

generation_request arena_generation_request()
{
  generation_request request;
  // The draw picks one of a thousand texts, from "Test Seed 1000" to "Test Seed 1000000"; a draw
  // of 41 gives "Test Seed 42000".
  request.seed = "Test Seed " + std::to_string(1000 * (1 + random_below(1000)));
  request.main_world_randoms = true;
  // Trolls, titans, demons and the regional interactions are not in this list and keep the
  // request's initial counts. A count added to the request must be added here too if the arena is
  // to have it.
  for (int32_t *count :
       {&request.night_creature_def_number_bogeyman, &request.night_creature_def_number_nightmare,
        &request.interaction_def_number_deity_curse_werebeast, &request.interaction_def_number_deity_curse_vampire,
        &request.interaction_def_number_secret, &request.interaction_def_number_disturbance,
        &request.interaction_def_number_mythical, &request.evil_cloud_number, &request.evil_rain_number})
    *count = 1;
  for (bool *flag : {&request.use_divine_materials, &request.use_mythical_materials, &request.allow_mythical_healing,
                     &request.allow_divination, &request.allow_demonic_experiments,
                     &request.allow_necromancer_experiments, &request.allow_necromancer_lieutenants,
                     &request.allow_necromancer_ghouls, &request.allow_necromancer_summons})
    *flag = true;
  // A fixed sphere, unlike the random one of the main run, and it is stored in the request alone,
  // not in a list belonging to the world.
  request.mythical_sphere.push_back(sphere_of("NIGHTMARES"));
  return request;
}

void generate_arena_objects(world_datast *data)
{
  const generation_request request = arena_generation_request();
  int32_t creature_start = -1;
  generate_scripted_objects(data, request, creature_start);
}
