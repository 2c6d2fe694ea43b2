/*
 * Assembles the global `world` from the loaded raws, the language tables and the generation state.
 * push_lua_world_tables creates the table, and the helpers push each part above it and move it in
 * with lua_setfield, so they rely on the right table being on the stack top. Definition lists go
 * in as views over the program's own vectors, while the spheres and blood materials are written
 * out as plain tables. The two C functions stored in the table read the program's world record
 * when a script calls them, not when the table is built.
 */
#include "defs/scripting/world_tables.h"

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defs/converters/material_converters.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_lua.h"
#include "defs/material.h"
#include "defs/material/material_lua.h"
#include "defs/material/material_registry.h"
#include "defs/misc/descriptors.h"
#include "defs/scripting/creature_raw_lua.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/descriptor_lua.h"
#include "defs/scripting/entity_raw_lua.h"
#include "defs/scripting/language_lua.h"
#include "defs/scripting/lua_tables.h"
#include "defs/scripting/world_param_table.h"
#include "defs/scripting/worldgen_state_lua.h"
#include "defs/scripting/script_state.h"
#include "defs/spheres.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_gen_params.h"

namespace {

// Stores a view of `list` under `key` in the table on the stack top. The view is given the
// vector's address and not a copy, so `list` must outlive the scripts' use of it; a temporary
// would bind to this parameter and leave the view dangling.
template <class T, void (*Push)(const T &, lua_State *)>
void set_definition_view(lua_State *state, const char *key, const std::vector<T *> &list)
{
  push_record_list_view(state, &list, token_list_kind<T, Push>());
  lua_setfield(state, -2, key);
}

// Symbols name their words, which live in the world's language tables.
void push_world_symbol(const language_symbolst &symbol, lua_State *state)
{
  // Push takes just a record and a state, so this wrapper supplies the language tables as the
  // extra argument.
  push_lua_language_symbol(symbol, world.language, state);
}

const char *sphere_key(int16_t sphere) { return lua_token_or_none(sphere_tokens, sphere); }

// Writes the spheres that `get` relates to `sphere` as a set, with sphere tokens as keys and true
// as each value. Scripts test membership with one lookup, and a sphere listed twice leaves a
// single key.
void set_sphere_set(lua_State *state, const char *key, void (*get)(int16_t, std::vector<int16_t> &), int16_t sphere)
{
  std::vector<int16_t> related;
  get(sphere, related);
  lua_createtable(state, 0, int(related.size()));
  for (int16_t other : related) set_lua_bool_field(state, sphere_key(other), true);
  lua_setfield(state, -2, key);
}

// The same set form for symbol tokens. An empty list still gives an empty table, so scripts can
// index it without testing for nil first.
void set_symbol_set(lua_State *state, const char *key, const std::vector<std::string> &tokens)
{
  lua_createtable(state, 0, int(tokens.size()));
  for (const std::string &token : tokens) set_lua_bool_field(state, token.c_str(), true);
  lua_setfield(state, -2, key);
}

void push_spheres(lua_State *state)
{
  // This local constant hides the enumerator of the same name in defs/spheres.h. Both are 130, and
  // a change to the sphere list has to be repeated here, since the loop bound comes from this one.
  constexpr int16_t SPHERE_COUNT = 130;
  lua_createtable(state, 0, SPHERE_COUNT);
  for (int16_t sphere = 0; sphere < SPHERE_COUNT; ++sphere) {
    lua_createtable(state, 0, 8);
    std::vector<std::string> select, cull;
    get_sphere_symbols(sphere, select, cull);
    set_symbol_set(state, "select_symbol", select);
    set_symbol_set(state, "cull_symbol", cull);
    set_sphere_set(state, "parents", get_sphere_parents, sphere);
    set_sphere_set(state, "children", get_sphere_children, sphere);
    set_sphere_set(state, "enemies", get_sphere_enemies, sphere);
    set_sphere_set(state, "friends", get_sphere_friends, sphere);
    // One buffer serves both name calls, so the first name has to be stored before the second call
    // is made.
    std::string text;
    set_lua_field(state, "definite_name", get_sphere_definite_name(sphere, text));
    set_lua_field(state, "name", get_sphere_name(sphere, text));
    // Pops the finished sphere table into the outer one, so each round starts with the outer table
    // on top again.
    lua_setfield(state, -2, sphere_key(sphere));
  }
}


// get_random_creature([flag]): a creature drawn from all, or from those
// carrying the creature flag the text names (any other argument draws from
// all); nothing when none qualifies.
int lua_get_random_creature(lua_State *state)
{
  // -1 stands for no flag and makes the pick draw from all creatures; a text that the flag table
  // does not know leaves it so.
  int32_t flag = -1;
  // lua_tostring turns a number argument into text in place, so a number is looked up as a token
  // too and is not taken as a flag number.
  if (lua_gettop(state) >= 1 && (lua_type(state, 1) == LUA_TSTRING || lua_type(state, 1) == LUA_TNUMBER)) {
    const char *text = lua_tostring(state, 1);
    if (auto value = creature_flag_table.get_value(text ? text : "")) flag = *value;
  }
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  const int32_t index = world.raws.creatures.pick_random_creature(flag);
  // Returning 0 hands the script no value, which reads as nil when assigned. An empty slot in the
  // list ends the same way as a failed pick; there is no second draw.
  if (index < 0 || size_t(index) >= creatures.size() || !creatures[size_t(index)]) return 0;
  push_lua_creature_raw(*creatures[size_t(index)], state);
  return 1;
}

// The creature table: views over every creature in list and in name order,
// by number or token, and the random pick.
void set_creature_table(lua_State *state)
{
  lua_createtable(state, 0, 3);
  // The view sits one level down under the same name, so scripts reach the list as
  // world.creature.creature.
  set_definition_view<creature_rawst, push_lua_creature_raw>(state, "creature", world.raws.creatures.creatures);
  set_definition_view<creature_rawst, push_lua_creature_raw>(state, "alpha_creature",
                                                             world.raws.creatures.creatures_by_name);
  lua_pushcfunction(state, lua_get_random_creature);
  lua_setfield(state, -2, "get_random_creature");
  // Stores its own table in the one below, so `world` must be on the stack top when this is
  // called.
  lua_setfield(state, -2, "creature");
}

// The liquid creature bloods of every caste of the intelligent surface
// races, one string per caste ("TOKEN:INDEX005"); castes that share a blood
// each give theirs.
void push_usable_blood_materials(lua_State *state)
{
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // Material type and index of each blood, gathered first so that the Lua table can be created at
  // its final size.
  std::vector<std::pair<int16_t, int32_t>> bloods;
  for (const creature_rawst *creature : creatures) {
    if (!creature) continue;
    const flagarrayst &flags = creature->flags;
    // All three of these flags are required, while any one of the next three rules the creature
    // out.
    if (!flags.is_set(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE) ||
        !flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS) ||
        !flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS))
      continue;
    if (flags.is_set(CREATURE_RAW_FLAG_SMALL_RACE) || flags.is_set(CREATURE_RAW_FLAG_EQUIPMENT) ||
        flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST))
      continue;
    if (creature->min_depth >= 1) continue;
    // The type must lie in the half-open range from MATERIAL_TYPE_CREATURE_FIRST up to
    // MATERIAL_TYPE_FIGURE_FIRST; the number built below is the offset within it, so it cannot be
    // negative.
    for (const caste_rawst *caste : creature->caste)
      if (caste && caste->blood_state == 1 && caste->blood_mat_type >= MATERIAL_TYPE_CREATURE_FIRST &&
          caste->blood_mat_type < MATERIAL_TYPE_FIGURE_FIRST)
        bloods.emplace_back(caste->blood_mat_type, caste->blood_mat_index);
  }
  lua_createtable(state, int(bloods.size()), 0);
  for (size_t k = 0; k < bloods.size(); ++k) {
    // The index names the creature the blood material belongs to, which need not be the one whose
    // caste was read. When it falls outside the list or on an empty slot, the token stays empty
    // and the string begins with the colon.
    const int32_t index = bloods[k].second;
    std::string text;
    if (index >= 0 && size_t(index) < creatures.size() && creatures[size_t(index)])
      text = creatures[size_t(index)]->token;
    char number[8];
    // Pads the offset to at least three digits: an offset of 12 gives TOKEN:INDEX012. Even a
    // five-digit offset fits the eight bytes with its terminator.
    std::snprintf(number, sizeof number, "%03d", int(bloods[k].first - MATERIAL_TYPE_CREATURE_FIRST));
    text += ":INDEX";
    text += number;
    lua_pushstring(state, text.c_str());
    // Lua sequences start at 1, hence k + 1.
    lua_rawseti(state, -2, lua_Integer(k + 1));
  }
}

}  // namespace

int lua_convert_string_to_mat(lua_State *state)
{
  const int count = lua_gettop(state);
  if (count == 0) return 0;
  const char *token = lua_tostring(state, 1);
  // lua_tostring gives null for anything but text or a number, so a nil or table argument returns
  // nothing.
  if (!token) return 0;
  // A missing or nil context becomes the empty string in the lookup, so a script can pass nil here
  // to reach the third argument.
  const char *context = count >= 2 ? lua_tostring(state, 2) : nullptr;
  const bool log = count >= 3 && lua_toboolean(state, 3);
  const int32_t type = material_type_from_token(token, context ? context : "", log);
  // The type indexes the built-in array next, so it is bounded on both sides first. A token that
  // resolves to a type beyond the built-in ones also returns nothing.
  if (type < 0 || type >= BUILTIN_MATERIAL_COUNT) return 0;
  const materialst *material = world.raws.material_registry.builtin_materials[type];
  if (!material) return 0;
  material->push_lua_table(state);
  return 1;
}

void push_lua_world_tables(lua_State *state)
{
  world_rawsst &raws = world.raws;
  // From here until lua_setglobal this table stays at the bottom of the work; every part must be
  // stored before the next is pushed, or it would land in the wrong table.
  lua_createtable(state, 0, 12);

  push_lua_subtable(state, "descriptor", 3);
  set_definition_view<descriptor_color_rawst, push_lua_color>(state, "color", raws.descriptors.colors);
  set_definition_view<descriptor_pattern_rawst, push_lua_color_pattern>(state, "color_pattern",
                                                                        raws.descriptors.color_patterns);
  set_definition_view<descriptor_shape_rawst, push_lua_shape>(state, "shape", raws.descriptors.shapes);
  lua_setfield(state, -2, "descriptor");

  push_lua_subtable(state, "language", 2);
  set_definition_view<language_wordst, push_lua_language_word>(state, "word", world.language.words);
  set_definition_view<language_symbolst, push_world_symbol>(state, "symbol", world.language.symbols);
  lua_setfield(state, -2, "language");

  push_inorganic_lua_tables(raws.inorganics, state);
  lua_setfield(state, -2, "inorganic");
  push_lua_itemdef_tables(raws.itemdefs, state);
  lua_setfield(state, -2, "itemdef");
  push_spheres(state);
  lua_setfield(state, -2, "spheres");
  set_creature_table(state);

  lua_createtable(state, 0, 1);
  set_definition_view<entity_rawst, push_lua_entity_raw>(state, "global", raws.entity_definitions);
  lua_setfield(state, -2, "entitydef");

  // Copied as a number, so a later change of the year does not show in the table.
  set_lua_field(state, "year", int64_t(year));
  push_lua_generator_numbers(world.world_gen_params, state);
  lua_setfield(state, -2, "param");
  push_usable_blood_materials(state);
  lua_setfield(state, -2, "usable_blood_materials");
  push_lua_worldgen_state(world.worldgen, state);
  lua_setfield(state, -2, "world_generator");
  lua_pushcfunction(state, lua_convert_string_to_mat);
  lua_setfield(state, -2, "convert_string_to_mat");
  // Publishes the table only once it is complete, replacing any earlier global `world`, and pops
  // it, which restores the stack.
  lua_setglobal(state, "world");
}
