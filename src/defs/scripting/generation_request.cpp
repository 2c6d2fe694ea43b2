/*
 * Writes a generation request into one Lua table and publishes it as a global for the scripts. The
 * small helpers each add a field to the table on top of the Lua stack, so the main function keeps
 * the request table there from its creation until the final call pops it. Plain numbers and
 * switches are copied under fixed keys, while ids are also resolved through the world's history,
 * regions and creature list into fuller tables. An id that resolves to nothing still appears as a
 * number, but its table is left out.
 */
#include "defs/scripting/generation_request.h"

#include <lua.hpp>

#include <string>

#include "defs/creature_raw.h"
#include "defs/scripting/creature_raw_lua.h"
#include "defs/scripting/lua_tables.h"
#include "defs/scripting/world_record_lua.h"
#include "defs/spheres.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/figure_script_view.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Null for the id -1, which stands for no figure and is not looked up, and whatever the history
// answers for other ids.
const history_figurest *find_figure(int32_t id)
{
  if (id == -1) return nullptr;
  return world.history.find_figure(id);
}

void set_int(lua_State *state, const char *key, int32_t value) { set_lua_field(state, key, int64_t(value)); }

// Stores the values as a Lua array under the key. Lua arrays count from 1, hence i + 1: {4, 7}
// becomes [1] = 4, [2] = 7. The new table sits at -2 while a value is on top, and lua_setfield
// pops it into the table below. An empty vector gives an empty table, not a missing key.
template <class T>
void set_array(lua_State *state, const char *key, const std::vector<T> &values)
{
  lua_createtable(state, int(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    lua_pushinteger(state, lua_Integer(values[i]));
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
  lua_setfield(state, -2, key);
}

void set_string(lua_State *state, const char *key, const std::string &value) { set_lua_field(state, key, value); }

// A caste's singular name, or its creature's when the caste gives none.
std::string race_name(int32_t race, int32_t caste)
{
  std::string out;
  get_creature_name(race, out, false, caste);
  if (out.empty()) get_creature_name(race, out, false, -1);
  return out;
}

// Unlike race_name, this has no second try with the creature's own form, so an empty adjective is
// passed on as it is.
std::string race_adjective(int32_t race, int32_t caste)
{
  std::string out;
  get_creature_adjective(race, out, caste);
  return out;
}

// The view must be the single value left on top, with the receiving table right below it at -2;
// lua_setfield then pops the view.
void set_figure(lua_State *state, const char *key, const history_figurest &figure)
{
  push_figure_script_view(state, figure);
  lua_setfield(state, -2, key);
}

// A null site adds no key, so a script reads nil there.
void set_site(lua_State *state, const char *key, const world_sitest *site)
{
  if (!site) return;
  push_lua_world_site(*site, state);
  lua_setfield(state, -2, key);
}

// Gives null for a kind outside 0 to 5, including the default -1, and the caller then leaves the
// key out.
const char *experiment_word(int32_t kind)
{
  switch (kind) {
  case 0: return "humanoid";
  case 1: return "humanoid_giant";
  case 2: return "beast_small";
  case 3: return "beast_large";
  case 4: return "failed_small";
  case 5: return "failed_large";
  default: return nullptr;
  }
}

// The figure of the id, when it exists, with its race's name and adjective.
void set_figure_and_race(lua_State *state, int32_t hfid, const char *key, const char *name_key, const char *adj_key)
{
  const history_figurest *figure = find_figure(hfid);
  // The three keys are set together or not at all, so a script that finds the figure may also
  // count on its race name and adjective being present.
  if (!figure) return;
  set_figure(state, key, *figure);
  set_string(state, name_key, race_name(figure->race, figure->caste));
  set_string(state, adj_key, race_adjective(figure->race, figure->caste));
}

}  // namespace

void push_lua_generation_request(const generation_request &r, lua_State *state, const world_datast *map)
{
  // The 50 only reserves room for keys; Lua grows the table when more are added.
  lua_createtable(state, 0, 50);
  set_string(state, "seed", r.seed);
  set_string(state, "token_prefix", r.token_prefix);
  set_int(state, "source_hfid", r.source_hfid);
  set_figure_and_race(state, r.source_hfid, "source_hf", "source_hf_race_name", "source_hf_race_adj");
  set_int(state, "source_enid", r.source_enid);
  set_array(state, "layer_type", r.layer_type);
  set_int(state, "titan_def_number", r.titan_def_number);
  set_array(state, "titan_subreg_index", r.titan_subreg_index);
  // An index that names no region of the map leaves a hole.
  if (map) {
    // Positions match titan_subreg_index. If 7 and 3 name regions, the indices {7, -1, 3} fill
    // entries 1 and 3 and leave 2 nil, so a script should walk the index array instead of trusting
    // the length of this one. Without a map the whole key is missing.
    lua_createtable(state, int(r.titan_subreg_index.size()), 0);
    for (size_t i = 0; i < r.titan_subreg_index.size(); ++i) {
      const int32_t index = r.titan_subreg_index[i];
      if (index < 0 || size_t(index) >= map->regions.size() || !map->regions[size_t(index)]) continue;
      push_lua_world_region(*map->regions[size_t(index)], state);
      lua_rawseti(state, -2, lua_Integer(i + 1));
    }
    lua_setfield(state, -2, "titan_subreg");
  }
  // The keys are the names the scripts read, so renaming a field of the request must not change
  // its string here. Zero counts are written too, which lets scripts compare them without a nil
  // test.
  const std::pair<const char *, int32_t> counts[] = {
      {"demon_def_number", r.demon_def_number},
      {"demon_def_number_flying_spirit", r.demon_def_number_flying_spirit},
      {"demon_def_number_unique", r.demon_def_number_unique},
      {"demon_def_number_humanoid_beast", r.demon_def_number_humanoid_beast},
      {"demon_def_number_beast", r.demon_def_number_beast},
      {"demon_def_number_whatever", r.demon_def_number_whatever},
      {"demon_def_number_flying_spirit_small", r.demon_def_number_flying_spirit_small},
      {"demon_def_number_humanoid_beast_small", r.demon_def_number_humanoid_beast_small},
      {"demon_def_number_beast_small", r.demon_def_number_beast_small},
      {"demon_def_number_whatever_small", r.demon_def_number_whatever_small},
      {"night_creature_def_number_troll", r.night_creature_def_number_troll},
      {"night_creature_def_number_bogeyman", r.night_creature_def_number_bogeyman},
      {"night_creature_def_number_nightmare", r.night_creature_def_number_nightmare},
      {"angel_def_number_humanoid_warrior", r.angel_def_number_humanoid_warrior},
      {"angel_def_number_humanoid_generic", r.angel_def_number_humanoid_generic},
      {"angel_def_number_great_beast", r.angel_def_number_great_beast},
      {"interaction_def_number_deity_curse_werebeast", r.interaction_def_number_deity_curse_werebeast},
      {"interaction_def_number_deity_curse_vampire", r.interaction_def_number_deity_curse_vampire},
      {"interaction_def_number_secret", r.interaction_def_number_secret},
      {"interaction_def_number_regional", r.interaction_def_number_regional},
      {"interaction_def_number_disturbance", r.interaction_def_number_disturbance},
      {"interaction_def_number_mythical", r.interaction_def_number_mythical},
      {"instrument_def_number_keyboard", r.instrument_def_number_keyboard},
      {"instrument_def_number_stringed", r.instrument_def_number_stringed},
      {"instrument_def_number_wind", r.instrument_def_number_wind},
      {"instrument_def_number_percussion", r.instrument_def_number_percussion},
      {"evil_cloud_number", r.evil_cloud_number},
      {"evil_rain_number", r.evil_rain_number},
  };
  for (const auto &[key, value] : counts) set_int(state, key, value);
  const std::pair<const char *, bool> switches[] = {
      {"use_divine_materials", r.use_divine_materials},
      {"use_mythical_materials", r.use_mythical_materials},
      {"allow_mythical_healing", r.allow_mythical_healing},
      {"allow_divination", r.allow_divination},
      {"allow_demonic_experiments", r.allow_demonic_experiments},
      {"allow_necromancer_experiments", r.allow_necromancer_experiments},
      {"allow_necromancer_lieutenants", r.allow_necromancer_lieutenants},
      {"allow_necromancer_ghouls", r.allow_necromancer_ghouls},
      {"allow_necromancer_summons", r.allow_necromancer_summons},
  };
  // Switches that are off are stored as false, not left out.
  for (const auto &[key, value] : switches) set_lua_bool_field(state, key, value);
  set_int(state, "entity_def_number_guardian", r.entity_def_number_guardian);
  set_int(state, "entity_def_number_mythical", r.entity_def_number_mythical);
  set_lua_bool_field(state, "pre_gen_randoms", r.pre_gen_randoms);
  set_lua_bool_field(state, "main_world_randoms", r.main_world_randoms);
  set_int(state, "interaction_def_number_medium_blessing", r.interaction_def_number_medium_blessing);
  set_int(state, "interaction_def_number_minor_blessing", r.interaction_def_number_minor_blessing);
  set_int(state, "interaction_def_number_medium_curse", r.interaction_def_number_medium_curse);
  set_int(state, "interaction_def_number_minor_curse", r.interaction_def_number_minor_curse);
  // Scripts get the kind as a word, never as its number.
  if (const char *word = experiment_word(r.making_experiment)) set_string(state, "making_experiment", word);
  if (r.experimenter_hf) set_figure(state, "experimenter_hf", *r.experimenter_hf);
  set_site(state, "experimenter_create_st", r.experimenter_create_st);
  set_site(state, "experimenter_capital_st", r.experimenter_capital_st);
  set_int(state, "experimenter_source_hfid", r.experimenter_source_hfid);
  set_figure_and_race(state, r.experimenter_source_hfid, "experiment_hf", "experiment_source_race_name",
                      "experiment_source_race_adj");
  const auto &creatures = world.raws.creatures.creatures;
  // Tells only that the race lies within the list. The slot itself may still be null, which is
  // tested again before the creature is pushed.
  const bool source_race_loaded =
      r.experimenter_source_race >= 0 && size_t(r.experimenter_source_race) < creatures.size();
  set_int(state, "experimenter_source_race", r.experimenter_source_race);
  // A race of -1 leaves the plural out, while one beyond the list gives an empty string, so the
  // key's presence does not prove that the creature exists.
  if (r.experimenter_source_race != -1) {
    std::string plural;
    if (source_race_loaded) get_creature_name(r.experimenter_source_race, plural, true, -1);
    set_string(state, "experiment_source_race_name_plural", plural);
  }
  // The creatures themselves, for scripts that build on their bodies.
  if (r.experimenter_hf) {
    const int32_t race = r.experimenter_hf->race;
    // The experimenter's race needs its own range and null tests, since the flag above speaks only
    // for the source race.
    if (race >= 0 && size_t(race) < creatures.size() && creatures[size_t(race)]) {
      push_lua_creature_raw(*creatures[size_t(race)], state);
      lua_setfield(state, -2, "experimenter_creature");
    }
  }
  if (source_race_loaded && creatures[size_t(r.experimenter_source_race)]) {
    push_lua_creature_raw(*creatures[size_t(r.experimenter_source_race)], state);
    lua_setfield(state, -2, "experiment_source_creature");
  }
  if (r.experimenter_hf) {
    set_string(state, "experimenter_race_name", race_name(r.experimenter_hf->race, r.experimenter_hf->caste));
    set_string(state, "experimenter_race_adj", race_adjective(r.experimenter_hf->race, r.experimenter_hf->caste));
  }
  // A set keyed by sphere token, each with the value true, so scripts test membership by name.
  // Spheres without a token are dropped and duplicates fall together. The table exists even when
  // no sphere was asked for.
  lua_createtable(state, 0, int(r.mythical_sphere.size()));
  for (int16_t sphere : r.mythical_sphere)
    if (const std::string *token = sphere_tokens.find_token(sphere)) set_lua_bool_field(state, token->c_str(), true);
  lua_setfield(state, -2, "mythical_sphere");
  set_int(state, "experimenter_experiment_count", r.experimenter_experiment_count);
  // Pops the finished table, which restores the stack, and replaces the global as a whole, so no
  // key of an earlier request lingers.
  lua_setglobal(state, "random_object_parameters");
}
