#include "defs/scripting/definition_registration.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "defs/item/itemdef_reader.h"
#include "defs/plant/plant_reader.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/scripting/script_state.h"
#include "history/language_files.h"
#include "world/world.h"

namespace {

// The lines a script hands over: exactly one argument, a table, whose string
// values (and numbers, as their text) are taken in the table's traversal
// order. Anything else (no argument, two, a string, an empty table) gives no
// lines and no error, and nothing is registered.
bool lines_argument(lua_State *state, std::vector<std::string> &lines)
{
  if (lua_gettop(state) != 1 || lua_type(state, 1) != LUA_TTABLE || lua_rawlen(state, 1) == 0) return false;
  read_lua_string_list(state, lines);
  return !lines.empty();
}

}  // namespace

int lua_register_plants(lua_State *state)
{
  std::vector<std::string> lines;
  if (lines_argument(state, lines)) register_plants(lines);
  return 0;
}

int lua_register_reactions(lua_State *state)
{
  std::vector<std::string> lines;
  if (lines_argument(state, lines)) register_reactions(lines);
  return 0;
}

int lua_register_items(lua_State *state)
{
  std::vector<std::string> lines;
  if (lines_argument(state, lines)) register_items(lines);
  return 0;
}

int lua_register_languages(lua_State *state)
{
  std::vector<std::string> lines;
  if (lines_argument(state, lines)) register_languages(world.language, lines);
  return 0;
}
