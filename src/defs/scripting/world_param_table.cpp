/*
 * Turns a set of world generation parameters into one Lua table that generator scripts can read by
 * name. push_lua_generator_numbers creates the table and leaves it on the stack top, while the
 * small helpers write into whatever table is on top at that moment. Plain numbers and flags become
 * direct fields; arrays indexed by region type or world field become nested tables keyed by token.
 * The values are copied out of the parameter set, so a script that changes the table does not
 * change the parameters.
 */
#include "defs/scripting/world_param_table.h"

#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <utility>

#include "defs/geology_vocab.h"
#include "defs/scripting/lua_tables.h"
#include "worldgen/world_gen_params.h"

namespace {

// Widens to int64_t so that the value is stored as an integer field and the int64_t form of
// set_lua_field is chosen.
void set_int(lua_State *state, const char *key, int32_t value) { set_lua_field(state, key, int64_t(value)); }

// Writes each pair as an integer field of the table on the stack top. A name that occurs twice
// would simply keep its last value. Flags passed through here reach the script as 0 or 1 style
// numbers, and Lua counts 0 as true, so a script has to compare them with a number.
void set_ints(lua_State *state, std::initializer_list<std::pair<const char *, int32_t>> fields)
{
  for (const auto &[key, value] : fields) set_int(state, key, value);
}

// Takes the flags as integers and stores real Lua booleans: 0 becomes false and any other value, 2
// or -1 included, becomes true. A plain 0 would count as true in a script's `if`, which is why
// these fields do not go through set_ints.
void set_bools(lua_State *state, std::initializer_list<std::pair<const char *, int32_t>> fields)
{
  for (const auto &[key, value] : fields) set_lua_bool_field(state, key, value != 0);
}

// Builds a nested table from a C array and stores it under `key` in the table that was on top.
// Position n of the array is looked up as T(n), and its token becomes the field name: if position
// 2 has the token "X" and holds 7, the script reads key.X as 7. A position without a token is left
// out, while a value of 0 is still written, so nil means that no such token exists. `values` must
// hold at least `count` entries.
template <class T>
void set_keyed(lua_State *state, const token_tablest<T> &tokens, const int32_t *values, int32_t count, const char *key)
{
  lua_createtable(state, 0, count);
  for (int32_t n = 0; n < count; ++n)
    if (const std::string *token = tokens.find_token(T(n)))
      set_lua_field(state, token->c_str(), int64_t(values[n]));
  // Pops the nested table while storing it, so the outer table is on top again for the next
  // helper. An extra value left on the stack before this line would end up under the key instead.
  lua_setfield(state, -2, key);
}

}  // namespace

// Adds exactly one value to the stack, the finished table, and leaves it to the caller to store or
// pop. The field names are the interface to the scripts: renaming one here makes scripts read nil
// without any error on this side.
void push_lua_generator_numbers(const world_gen_param_setst &p, lua_State *state)
{
  // The 120 only reserves room: the code below sets 111 different names, counting each nested
  // table as one, and the table would still grow if more were added.
  lua_createtable(state, 0, 120);
  set_lua_field(state, "title", p.title);
  set_lua_field(state, "seed", p.seed);
  set_lua_field(state, "history_seed", p.history_seed);
  set_lua_field(state, "name_seed", p.name_seed);
  set_lua_field(state, "creature_seed", p.creature_seed);
  set_ints(state, {{"dim_x", p.dim_x}, {"dim_y", p.dim_y}});
  set_lua_field(state, "custom_name", p.custom_name);
  set_lua_field(state, "title", p.title);
  // Separate flags for the four seeds; the seed fields above are filled in whatever these say, so
  // a script has to look at the flag to know whether a seed is in use.
  set_bools(state, {{"use_seed", p.use_seed},
                    {"use_history_seed", p.use_history_seed},
                    {"use_name_seed", p.use_name_seed},
                    {"use_creature_seed", p.use_creature_seed}});
  set_ints(state, {{"embark_points", p.embark_points},
                   {"peak_number_min", p.peak_number_min},
                   {"partial_ocean_edge_min", p.partial_ocean_edge_min},
                   {"complete_ocean_edge_min", p.complete_ocean_edge_min},
                   {"volcano_min", p.volcano_min}});
  // The token table and the count must describe the same enum as the array, since the loop index
  // is cast to that enum. The three region arrays share one set of tokens, so a token found in one
  // nested table is found in the other two.
  set_keyed(state, region_type_tokens, p.initial_reg_square_min, WORLD_REGION_KIND_COUNT, "initial_reg_square_min");
  set_keyed(state, region_type_tokens, p.pre_region_count_min, WORLD_REGION_KIND_COUNT, "pre_region_count_min");
  set_keyed(state, region_type_tokens, p.post_region_count_min, WORLD_REGION_KIND_COUNT, "post_region_count_min");
  // have_bottom_layer_1 and have_bottom_layer_2 arrive as numbers here, unlike the use_ flags
  // above, so a script testing them has to compare with 0.
  set_ints(state, {{"river_start_min", p.river_start_min},
                   {"river_start_2_min", p.river_start_2_min},
                   {"subregion_max", p.subregion_max},
                   {"cavern_layer_count", p.cavern_layer_count},
                   {"cavern_layer_open_min", p.cavern_layer_open_min},
                   {"cavern_layer_open_max", p.cavern_layer_open_max},
                   {"cavern_layer_passage_min", p.cavern_layer_passage_min},
                   {"cavern_layer_passage_max", p.cavern_layer_passage_max},
                   {"cavern_layer_water_min", p.cavern_layer_water_min},
                   {"cavern_layer_water_max", p.cavern_layer_water_max},
                   {"have_bottom_layer_1", p.have_bottom_layer_1},
                   {"have_bottom_layer_2", p.have_bottom_layer_2},
                   {"levels_above_ground", p.levels_above_ground},
                   {"levels_above_layer_1", p.levels_above_layer_1},
                   {"levels_above_layer_2", p.levels_above_layer_2},
                   {"levels_above_layer_3", p.levels_above_layer_3},
                   {"levels_above_layer_4", p.levels_above_layer_4},
                   {"levels_above_layer_5", p.levels_above_layer_5},
                   {"levels_at_bottom", p.levels_at_bottom},
                   {"cave_min_size", p.cave_min_size},
                   {"cave_max_size", p.cave_max_size},
                   {"mountain_cave_min", p.mountain_cave_min},
                   {"non_mountain_cave_min", p.non_mountain_cave_min},
                   {"total_civ_number", p.total_civ_number},
                   {"rain_mid_min", p.rain_mid_min},
                   {"rain_low_min", p.rain_low_min},
                   {"rain_hi_min", p.rain_hi_min},
                   {"geo_mid_min", p.geo_mid_min},
                   {"geo_low_min", p.geo_low_min},
                   {"geo_hi_min", p.geo_hi_min},
                   {"sav_mid_min", p.sav_mid_min},
                   {"sav_low_min", p.sav_low_min},
                   {"sav_hi_min", p.sav_hi_min},
                   {"vol_mid_min", p.vol_mid_min},
                   {"vol_low_min", p.vol_low_min},
                   {"vol_hi_min", p.vol_hi_min}});
  // The same scheme with world field tokens: a script reads the lower and upper bound of one field
  // under the same token in minfield and maxfield, and its two variation values in varfield_x and
  // varfield_y.
  set_keyed(state, world_field_tokens, p.minfield, WORLD_FIELD_KIND_COUNT, "minfield");
  set_keyed(state, world_field_tokens, p.maxfield, WORLD_FIELD_KIND_COUNT, "maxfield");
  set_keyed(state, world_field_tokens, p.varfield_x, WORLD_FIELD_KIND_COUNT, "varfield_x");
  set_keyed(state, world_field_tokens, p.varfield_y, WORLD_FIELD_KIND_COUNT, "varfield_y");
  set_ints(state, {{"min_year", p.min_year},
                   {"max_year", p.max_year},
                   {"megabeast_perc", p.megabeast_perc},
                   {"total_population", p.total_population},
                   {"site_cap", p.site_cap},
                   {"el_mid_min", p.el_mid_min},
                   {"el_low_min", p.el_low_min},
                   {"el_hi_min", p.el_hi_min},
                   {"mineral_scarcity", p.mineral_scarcity},
                   {"megabeast_cap", p.megabeast_cap},
                   {"semimegabeast_cap", p.semimegabeast_cap},
                   {"titan_def_number", p.titan_def_number},
                   {"titan_attack_trigger_population", p.titan_attack_trigger_population},
                   {"titan_attack_trigger_exported_wealth", p.titan_attack_trigger_exported_wealth},
                   {"titan_attack_trigger_created_wealth", p.titan_attack_trigger_created_wealth},
                   {"demon_def_number", p.demon_def_number},
                   {"night_creature_def_number_troll", p.night_creature_def_number_troll},
                   {"night_creature_def_number_bogeyman", p.night_creature_def_number_bogeyman},
                   {"night_creature_def_number_nightmare", p.night_creature_def_number_nightmare},
                   {"interaction_def_number_deity_curse_vampire", p.interaction_def_number_deity_curse_vampire},
                   {"interaction_def_number_deity_curse_werebeast", p.interaction_def_number_deity_curse_werebeast},
                   {"werebeast_attack_trigger_population", p.werebeast_attack_trigger_population},
                   {"werebeast_attack_trigger_exported_wealth", p.werebeast_attack_trigger_exported_wealth},
                   {"werebeast_attack_trigger_created_wealth", p.werebeast_attack_trigger_created_wealth},
                   {"interaction_def_number_secret", p.interaction_def_number_secret},
                   {"interaction_def_number_regional", p.interaction_def_number_regional},
                   {"interaction_def_number_disturbance", p.interaction_def_number_disturbance},
                   {"evil_cloud_number", p.evil_cloud_number},
                   {"evil_rain_number", p.evil_rain_number}});
  // These seven become true or false, so scripts can test them directly.
  set_bools(state, {{"use_divine_materials", p.use_divine_materials},
                    {"allow_divination", p.allow_divination},
                    {"allow_demonic_experiments", p.allow_demonic_experiments},
                    {"allow_necromancer_experiments", p.allow_necromancer_experiments},
                    {"allow_necromancer_lieutenants", p.allow_necromancer_lieutenants},
                    {"allow_necromancer_ghouls", p.allow_necromancer_ghouls},
                    {"allow_necromancer_summons", p.allow_necromancer_summons}});
  // Still integers, the yes-or-no sounding names such as reveal_all_history and all_caves_visible
  // included. Moving one of them to set_bools would change its Lua type and break scripts that
  // compare it with a number: in Lua, `true == 1` is false.
  set_ints(state, {{"good_region_sq_count_small", p.good_region_sq_count_small},
                   {"evil_region_sq_count_small", p.evil_region_sq_count_small},
                   {"good_region_sq_count_mid", p.good_region_sq_count_mid},
                   {"evil_region_sq_count_mid", p.evil_region_sq_count_mid},
                   {"good_region_sq_count_large", p.good_region_sq_count_large},
                   {"evil_region_sq_count_large", p.evil_region_sq_count_large},
                   {"reveal_all_history", p.reveal_all_history},
                   {"cull_historical_figures", p.cull_historical_figures},
                   {"erosion_cycle_count", p.erosion_cycle_count},
                   {"periodically_erode_extreme", p.periodically_erode_extreme},
                   {"orographic_precip", p.orographic_precip},
                   {"playable_civilization_required", p.playable_civilization_required},
                   {"all_caves_visible", p.all_caves_visible},
                   {"show_embark_tunnel", p.show_embark_tunnel},
                   {"pole_type", p.pole_type}});
}
