/*
 * Lets Lua scripts add definitions to the world's raws. A call enters through one of the
 * lua_register functions, passes through register_from_script, which collects the text lines from
 * the Lua stack, and ends in the register function of its kind. For inorganics, creatures and
 * entities that function notes the length of the world's list, lets the file reader append to it
 * and then parses the new tail; the other kinds are handed to one reader call. push_lua_raws_table
 * publishes the entry points, so it has to run before a script that uses them.
 */
#include "defs/scripting/definition_registration.h"

#include <lua.hpp>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "defs/creature/creature_first_pass.h"
#include "defs/creature/creature_parse_state.h"
#include "defs/creature/creature_second_pass.h"
#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/item/itemdef_reader.h"
#include "defs/material/inorganic_reader.h"
#include "defs/plant/plant_reader.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/scripting/script_state.h"
#include "defs/world_raws.h"
#include "history/language_files.h"
#include "world/world.h"

namespace {

// The lines a script hands over: exactly one argument, a table, whose string
// values (and numbers, as their text) are taken in the table's traversal
// order. Anything else (no argument, two, a string, an empty table) gives no
// lines and no error, and nothing is registered.
bool lines_argument(lua_State *state, std::vector<std::string> &lines)
{
  // The type is tested before the length, because a string has a raw length too. The raw length
  // covers the array part from 1 upwards, so a table with named keys alone, such as {a = "x"}, has
  // length 0 and counts as empty.
  if (lua_gettop(state) != 1 || lua_type(state, 1) != LUA_TTABLE || lua_rawlen(state, 1) == 0) return false;
  read_lua_string_list(state, lines);
  // A table such as {true, false} passes the length test above but holds no text, so the result is
  // checked again.
  return !lines.empty();
}

// Puts the file name and the object header in front of a copy of the lines, the shape the file
// readers take. One line "[A]" for creatures gives three entries: "creature_generated",
// "[OBJECT:CREATURE]", "[A]".
std::vector<std::string> generated_file(const char *name, const char *header, const std::vector<std::string> &lines)
{
  std::vector<std::string> file{name, header};
  file.insert(file.end(), lines.begin(), lines.end());
  return file;
}

// The second pass over what the reading appended; a cut directive in the
// text may have taken definitions from before it, so the range starts no
// later than the list's new end.
template <class T, class Parse>
void parse_appended(std::vector<T *> &list, size_t first, Parse parse)
{
  // With first at 200 and a list that is now 203 long, entries 200 to 202 are parsed. The size is
  // read again on each turn, so the index stays inside the list even if a parse changes its
  // length.
  for (size_t i = std::min(first, list.size()); i < list.size(); ++i)
    if (list[i]) parse(*list[i]);
}

// Lua calls a plain function pointer with no room for extra data, so the target is a template
// argument and each kind gets an instance of its own.
template <void (*Register)(const std::vector<std::string> &)>
int register_from_script(lua_State *state)
{
  std::vector<std::string> lines;
  if (lines_argument(state, lines)) Register(lines);
  // Zero results in both cases: a script cannot tell from the call whether its lines were
  // accepted.
  return 0;
}

// The template argument must have exactly this signature, hence these two small wrappers; the
// second also supplies the world's language data as the destination.
void register_item_lines(const std::vector<std::string> &lines) { register_items(lines); }
void register_language_lines(const std::vector<std::string> &lines) { register_languages(world.language, lines); }

}  // namespace

void register_inorganics(const std::vector<std::string> &lines)
{
  inorganic_listst &list = world.raws.inorganics;
  // Taken before the reading, since afterwards nothing marks where the new definitions begin.
  const size_t first = list.inorganics.size();
  read_inorganic_file(generated_file("inorganic_generated", "[OBJECT:INORGANIC]", lines));
  inorganic_parse_contextst context;
  parse_appended(list.inorganics, first, [&](inorganic_rawst &raw) {
    // One context serves the whole loop, so it is reset before it is pointed at the next
    // definition; otherwise state from one inorganic could reach the next.
    context.reset();
    context.set(raw);
    parse_inorganic_tokens(list, context, true);
  });
}

void register_creatures(const std::vector<std::string> &lines)
{
  creature_handlerst &handler = world.raws.creatures;
  const size_t first = handler.creatures.size();
  creature_first_pass(handler, generated_file("creature_generated", "[OBJECT:CREATURE]", lines));
  creature_parse_statest state;
  parse_appended(handler.creatures, first, [&](creature_rawst &creature) {
    // The second pass receives nothing but the state, so the creature has to be bound to it first.
    state.reset(&creature);
    creature_second_pass(state, true);
  });
}

void register_interactions(const std::vector<std::string> &lines)
{
  register_interaction_definitions(generated_file("interaction_generated", "[OBJECT:INTERACTION]", lines));
}

void register_entities(const std::vector<std::string> &lines)
{
  std::vector<entity_rawst *> &list = world.raws.entity_definitions;
  const size_t first = list.size();
  // The reader is not given the list; it appends to the world's own, which the reference above
  // also names.
  read_entity_file(generated_file("entity_generated", "[OBJECT:ENTITY]", lines));
  entity_parse_statest state;
  parse_appended(list, first, [&](entity_rawst &entity) {
    state.clear();
    state.entity = &entity;
    parse_entity_tokens(list, state, true);
  });
}

int lua_register_inorganics(lua_State *state) { return register_from_script<register_inorganics>(state); }
int lua_register_languages(lua_State *state) { return register_from_script<register_language_lines>(state); }
int lua_register_creatures(lua_State *state) { return register_from_script<register_creatures>(state); }
int lua_register_interactions(lua_State *state) { return register_from_script<register_interactions>(state); }
int lua_register_items(lua_State *state) { return register_from_script<register_item_lines>(state); }
int lua_register_reactions(lua_State *state) { return register_from_script<register_reactions>(state); }
int lua_register_entities(lua_State *state) { return register_from_script<register_entities>(state); }
int lua_register_plants(lua_State *state) { return register_from_script<register_plants>(state); }

void push_lua_raws_table(lua_State *state)
{
  // The array has no closing null entry, which luaL_setfuncs would need, so the loop below goes by
  // its size instead.
  static const luaL_Reg functions[] = {
      {"register_inorganics", lua_register_inorganics},
      {"register_languages", lua_register_languages},
      {"register_creatures", lua_register_creatures},
      {"register_interactions", lua_register_interactions},
      {"register_items", lua_register_items},
      {"register_reactions", lua_register_reactions},
      {"register_entities", lua_register_entities},
      {"register_plants", lua_register_plants},
  };
  lua_createtable(state, 0, int(std::size(functions)));
  for (const luaL_Reg &function : functions) {
    lua_pushcfunction(state, function.func);
    // The function is on top and the table just below it, at -2. Setting the field pops the
    // function, which leaves the table on top for the next turn.
    lua_setfield(state, -2, function.name);
  }
  lua_setglobal(state, "raws");
}
