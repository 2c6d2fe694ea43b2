#pragma once
// One object generation run's request (generation_request): what a caller
// wants the generator scripts to make, for whom and under which switches,
// and its script form, the global table `random_object_parameters`. A caller
// fills a fresh request, hands it to generate_scripted_objects
// (defs/scripting/object_generation.h) and discards it.

#include <cstdint>
#include <string>
#include <vector>

struct history_figurest;
struct lua_State;
struct world_datast;
struct world_sitest;

struct generation_request {
  std::string seed = "Seed text";
  // Prefix of the tokens of what the program itself makes in the run; callers
  // end it with a blank.
  std::string token_prefix;
  int32_t source_hfid = -1;
  int32_t source_enid = -1;
  std::vector<int16_t> layer_type;
  int32_t titan_def_number = 0;
  std::vector<int32_t> titan_subreg_index;
  int32_t demon_def_number = 0;
  int32_t demon_def_number_flying_spirit = 0;
  int32_t demon_def_number_unique = 0;
  int32_t demon_def_number_humanoid_beast = 0;
  int32_t demon_def_number_beast = 0;
  int32_t demon_def_number_whatever = 0;
  int32_t demon_def_number_flying_spirit_small = 0;
  int32_t demon_def_number_humanoid_beast_small = 0;
  int32_t demon_def_number_beast_small = 0;
  int32_t demon_def_number_whatever_small = 0;
  int32_t night_creature_def_number_troll = 0;
  int32_t night_creature_def_number_bogeyman = 0;
  int32_t night_creature_def_number_nightmare = 0;
  int32_t angel_def_number_humanoid_warrior = 0;
  int32_t angel_def_number_humanoid_generic = 0;
  int32_t angel_def_number_great_beast = 0;
  int32_t interaction_def_number_deity_curse_werebeast = 0;
  int32_t interaction_def_number_deity_curse_vampire = 0;
  int32_t interaction_def_number_secret = 0;
  int32_t interaction_def_number_regional = 0;
  int32_t interaction_def_number_disturbance = 0;
  int32_t interaction_def_number_mythical = 0;
  int32_t instrument_def_number_keyboard = 0;
  int32_t instrument_def_number_stringed = 0;
  int32_t instrument_def_number_wind = 0;
  int32_t instrument_def_number_percussion = 0;
  int32_t evil_cloud_number = 0;
  int32_t evil_rain_number = 0;
  bool use_divine_materials = false;
  bool use_mythical_materials = false;
  bool allow_mythical_healing = false;
  bool allow_divination = false;
  bool allow_demonic_experiments = false;
  bool allow_necromancer_experiments = false;
  bool allow_necromancer_lieutenants = false;
  bool allow_necromancer_ghouls = false;
  bool allow_necromancer_summons = false;
  int32_t entity_def_number_guardian = 0;
  int32_t entity_def_number_mythical = 0;
  bool pre_gen_randoms = false;
  bool main_world_randoms = false;
  int32_t interaction_def_number_medium_blessing = 0;
  int32_t interaction_def_number_minor_blessing = 0;
  int32_t interaction_def_number_medium_curse = 0;
  int32_t interaction_def_number_minor_curse = 0;
  // 0 humanoid, 1 giant humanoid, 2 small beast, 3 large beast, 4 small and
  // 5 large failed experiment; -1 none.
  int32_t making_experiment = -1;
  const history_figurest *experimenter_hf = nullptr;  // not owned
  const world_sitest *experimenter_create_st = nullptr;  // not owned
  const world_sitest *experimenter_capital_st = nullptr;  // not owned
  int32_t experimenter_source_hfid = -1;
  int32_t experimenter_source_race = -1;
  int32_t experimenter_experiment_count = 0;
  std::vector<int16_t> mythical_sphere;
};

// Builds `random_object_parameters` from the request and stores it as a
// global; the stack is as before. Keys whose figure, site or creature is not
// found stay absent, so scripts test them before use. `map` may be null.
void push_lua_generation_request(const generation_request &request, lua_State *state, const world_datast *map);
