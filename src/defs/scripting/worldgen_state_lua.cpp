/*
 * Builds the script table that describes the state of world generation. Counters, flags, seeds and
 * number lists are copied at the moment of the call, whereas lists of records become views over
 * the vectors inside the state. A script that keeps the table therefore sees old counters beside
 * current lists, and the state must outlive the scripts' use of it. The helpers all write one
 * field into the table on the stack top and leave the stack level unchanged, so the calls in
 * push_lua_worldgen_state can follow one another freely.
 */
#include "defs/scripting/worldgen_state_lua.h"

#include <lua.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "defs/entity_raw.h"
#include "defs/geology_vocab.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/entity_raw_lua.h"
#include "defs/scripting/lua_tables.h"
#include "defs/scripting/world_record_lua.h"
#include "defs/spheres.h"
#include "history/figure_script_view.h"
#include "worldgen/world_gen_state.h"

namespace {

// The rejection codes by number, as scripts key the rejection tables.
const char *const REJECTION_TOKENS[MAP_REJECTION_CODE_COUNT] = {
    "NO_PEAK", "NO_MED_ALT", "NO_MED_ALT_2", "NO_LOW_ALT", "NO_MED_ALT_3", "NO_HI_ALT", "NO_EDGE_OCEANS",
    "RAINFALL_COUNT", "GEOLOGY_COUNT", "SAVAGERY_COUNT", "VOLCANISM_COUNT", "SWAMP_REGION_1", "DESERT_REGION_1",
    "FOREST_REGION_1", "MOUNTAINS_REGION_1", "OCEAN_REGION_1", "GLACIER_REGION_1", "TUNDRA_REGION_1",
    "GRASSLAND_REGION_1", "HILLS_REGION_1", "NO_VOLCANOS", "SWAMP_REGION_2", "DESERT_REGION_2", "FOREST_REGION_2",
    "MOUNTAINS_REGION_2", "OCEAN_REGION_2", "GLACIER_REGION_2", "TUNDRA_REGION_2", "GRASSLAND_REGION_2",
    "HILLS_REGION_2", "RIVER", "TOO_MANY_SUBS", "MED_ALT_ERO", "LOW_ALT_ERO", "HI_ALT_ERO", "MOUNTAIN_CAVE_1",
    "MOUNTAIN_CAVE_2", "NMOUNTAIN_CAVE_1", "NMOUNTAIN_CAVE_2", "NO_ENTITY_PLACE", "NO_ENTITY_DEF",
    "NO_CONTROLLABLE", "DIDNT_CONTROLLABLE", "SWAMP_REGION_3", "DESERT_REGION_3", "FOREST_REGION_3",
    "MOUNTAINS_REGION_3", "OCEAN_REGION_3", "GLACIER_REGION_3", "TUNDRA_REGION_3", "GRASSLAND_REGION_3",
    "HILLS_REGION_3", "BAD_FARMER",
};

// Copies the numbers into a Lua sequence. Positions shift by one: values[0] is read as index 1 by
// scripts, and an empty vector gives an empty table.
void set_integer_array(lua_State *state, const char *key, const std::vector<int16_t> &values)
{
  lua_createtable(state, int(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    lua_pushinteger(state, values[i]);
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
  lua_setfield(state, -2, key);
}

// Widens the value to int64_t, the integer form handed to set_lua_field, so that the smaller
// integer members need no cast at each call.
void set_int(lua_State *state, const char *key, int32_t value) { set_lua_field(state, key, int64_t(value)); }

// Swaps the arguments to fit the Push signature, which takes the record first and the state
// second.
void push_figure(const history_figurest &figure, lua_State *state) { push_figure_script_view(state, figure); }

// The lists are shown live: a proxy reads the state's own list when a script
// indexes it, by number only.
template <class T, void (*Push)(const T &, lua_State *)>
void set_proxy(lua_State *state, const char *key, const std::vector<T *> &list)
{
  // Takes the address of the caller's vector, so `list` must be a member of the lasting state and
  // not a temporary.
  push_record_list_view(state, &list, number_list_kind<T, Push>());
  lua_setfield(state, -2, key);
}

// This and the next two helpers fix the record type and its push function, so the many calls below
// cannot pair a list with the wrong one.
void set_sites(lua_State *state, const char *key, const std::vector<world_sitest *> &list)
{
  set_proxy<world_sitest, push_lua_world_site>(state, key, list);
}

void set_entities(lua_State *state, const char *key, const std::vector<historical_entityst *> &list)
{
  set_proxy<historical_entityst, push_lua_historical_entity>(state, key, list);
}

void set_figures(lua_State *state, const char *key, const std::vector<history_figurest *> &list)
{
  set_proxy<history_figurest, push_figure>(state, key, list);
}

// Stores one view per region type, keyed by the type's token. The group is taken as a reference to
// an array of exactly WORLD_GEN_REGION_TYPE_COUNT vectors, so an array of another size does not
// compile and the loop cannot run past its end.
void set_subregions(lua_State *state, const char *key,
                    const std::vector<world_regionst *> (&group)[WORLD_GEN_REGION_TYPE_COUNT])
{
  lua_createtable(state, WORLD_GEN_REGION_TYPE_COUNT, 0);
  for (int16_t type = 0; type < WORLD_GEN_REGION_TYPE_COUNT; ++type) {
    // The views are live one level down: the table of types is fixed here, but each type's regions
    // are read from the state when indexed.
    push_record_list_view(state, &group[type], number_list_kind<world_regionst, push_lua_world_region>());
    lua_setfield(state, -2, lua_token_or_none(region_type_tokens, type));
  }
  lua_setfield(state, -2, key);
}

}  // namespace

// Many keys differ from the members that feed them, such as `stage` from step and `rejects` from
// restart_count. Scripts depend on the keys, so a member can be renamed freely but a key cannot.
void push_lua_worldgen_state(const world_gen_statest &record, lua_State *state)
{
  lua_createtable(state, 0, 10);
  set_lua_field(state, "stage", int64_t(record.step));
  set_lua_field(state, "rejects", int64_t(record.restart_count));
  // Two tables are filled side by side. The first pushed becomes skip_reject and the second, on
  // top, becomes reject_type.
  lua_createtable(state, 0, MAP_REJECTION_CODE_COUNT);
  lua_createtable(state, 0, MAP_REJECTION_CODE_COUNT);
  for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code) {
    lua_pushboolean(state, record.accept_anyway[code] != 0);
    // With the boolean pushed, the stack from the top is boolean, reject_type, skip_reject, so -3
    // reaches skip_reject. The count in the next line goes into the top table, reject_type.
    lua_setfield(state, -3, REJECTION_TOKENS[code]);
    set_lua_field(state, REJECTION_TOKENS[code], int64_t(record.rejection_counts[code]));
  }
  // reject_type is on top with skip_reject between it and the result, hence -3. Once it is popped,
  // skip_reject lies directly above the result and -2 is right; swapping these two lines would
  // swap the tables' names.
  lua_setfield(state, -3, "reject_type");
  lua_setfield(state, -2, "skip_reject");
  const int16_t last = record.last_rejection;
  // The range test guards the array access and turns a negative code, as when nothing was
  // rejected, into "NONE". Code 6 gives NO_EDGE_OCEANS and code 52, the last, BAD_FARMER.
  set_lua_field(state, "last_reject", last >= 0 && last < MAP_REJECTION_CODE_COUNT ? REJECTION_TOKENS[last] : "NONE");
  set_int(state, "new_dimx", record.width);
  set_int(state, "new_dimy", record.height);
  // The lake pass walks the map column by column; the geology step counts
  // its units of work.
  set_int(state, "lake_x", record.river_column);
  set_int(state, "geo_index", record.feature_done);
  set_int(state, "max_geo_index", record.feature_total);
  set_lua_bool_field(state, "have_logged_parameters", record.have_logged_parameters);
  // The history's finishing passes, in the order they run.
  set_int(state, "finalizing_civ_mats", record.finish_civ);
  set_int(state, "finalizing_art_images", record.finish_entity_1);
  set_int(state, "finalizing_uniforms", record.finish_entity_2);
  set_int(state, "finalizing_sites", record.finish_site);
  set_int(state, "rampage_num", record.finish_extra);
  set_entities(state, "civ_mat_list", record.civ_mat_list);
  set_sites(state, "neighbor", record.neighbor);
  set_int(state, "centx", record.cursor_x);
  set_int(state, "centy", record.cursor_y);
  // The coordinates are split over two sequences copied in the same order, so scripts read an x
  // and its y with the same index.
  set_integer_array(state, "riverstartx", record.mountain_x);
  set_integer_array(state, "riverstarty", record.mountain_y);
  set_int(state, "rivernum", record.rivernum);
  set_int(state, "curriver", record.curriver);
  // Title and seeds are written whatever this flag says, so scripts should test it before relying
  // on them.
  set_lua_bool_field(state, "last_used_valid", record.seeds_recorded);
  set_lua_field(state, "last_used_title", record.title);
  set_lua_field(state, "last_used_seed", record.seed);
  set_lua_field(state, "last_used_history_seed", record.history_seed);
  set_lua_field(state, "last_used_name_seed", record.name_seed);
  set_lua_field(state, "last_used_creature_seed", record.creature_seed);
  // Pairs each key with its flag so that one loop can store them. The last key,
  // prehistory_finished, is fed by history_finished and not by a member of its own name.
  const std::pair<const char *, bool> prehistory[] = {
      {"prehistory_have_initialized", record.prehistory_have_initialized},
      {"prehistory_have_caves", record.prehistory_have_caves},
      {"prehistory_have_goodevil", record.prehistory_have_goodevil},
      {"prehistory_have_mega", record.prehistory_have_mega},
      {"prehistory_have_beast", record.prehistory_have_beast},
      {"prehistory_have_layer_pops", record.prehistory_have_layer_pops},
      {"prehistory_have_layer_ents", record.prehistory_have_layer_ents},
      {"prehistory_finished", record.history_finished},
  };
  for (const auto &[key, value] : prehistory) set_lua_bool_field(state, key, value);
  set_sites(state, "mythical_site", record.mythical_site);
  set_sites(state, "cave", record.cave);
  set_sites(state, "orig_cave", record.orig_cave);
  set_int(state, "current_bandit_num", record.current_bandit_num);
  set_lua_bool_field(state, "have_placed_controllable", record.have_placed_controllable);
  set_lua_bool_field(state, "placed", record.placed);
  set_lua_bool_field(state, "skip_controllable", record.skip_controllable);
  set_lua_bool_field(state, "just_continued", record.just_continued);
  // This list is viewed by token as well as by number, unlike the site, entity and figure lists,
  // which take numbers only.
  push_record_list_view(state, &record.entity_def, token_list_kind<entity_rawst, push_lua_entity_raw>());
  lua_setfield(state, -2, "entity_def");
  set_integer_array(state, "entity_race", record.entity_race);
  set_int(state, "old_total", record.old_total);
  set_int(state, "total_civ_number", record.total_civ_number);
  // The three groups share one shape, so a script reads a list as group, then region type token,
  // then number.
  set_subregions(state, "normal_subregion", record.normal_subregion);
  set_subregions(state, "good_subregion", record.good_subregion);
  set_subregions(state, "evil_subregion", record.evil_subregion);
  set_integer_array(state, "candidate_demon_c", record.candidate_demon_c);
  set_integer_array(state, "candidate_demon_cc", record.candidate_demon_cc);
  set_int(state, "book_count", record.book_count);
  set_sites(state, "disaster_site", record.disaster_site);
  set_int(state, "prepare_civs_step", record.prepare_civs_step);
  // These are views, so a script that indexes one while the program is changing the lists sees the
  // current content, not the content at publishing time.
  set_entities(state, "move_civ", record.move_civ);
  set_entities(state, "move_civ_ll", record.move_civ_ll);
  set_entities(state, "move_site", record.move_site);
  set_entities(state, "move_subsite", record.move_subsite);
  set_entities(state, "move_religion", record.move_religion);
  set_figures(state, "move_beast", record.move_beast);
  set_figures(state, "move_civ_actor", record.move_civ_actor);
  set_figures(state, "move_plotter_actor", record.move_plotter_actor);
  set_int(state, "predator_num", record.predator_num);
  set_int(state, "lph_num", record.lph_num);
  set_int(state, "wk", record.wk);
  set_int(state, "last_event_id_added", record.last_event_id_added);
  // Written as a set keyed by sphere token: a sphere that occurs twice leaves one key, so the
  // number of keys can be smaller than the vector's size.
  lua_createtable(state, 0, int(record.mythical_sphere.size()));
  for (int16_t sphere : record.mythical_sphere) set_lua_bool_field(state, lua_token_or_none(sphere_tokens, sphere), true);
  lua_setfield(state, -2, "mythical_sphere");
}
