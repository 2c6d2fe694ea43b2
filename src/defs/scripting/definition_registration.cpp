#include "defs/scripting/definition_registration.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "defs/plant/plant_reader.h"
#include "defs/reaction/reaction_reader.h"

namespace {

// The strings of the array at argument 1, in order; anything else in it is
// left out.
std::vector<std::string> lines_argument(lua_State *state)
{
  luaL_checktype(state, 1, LUA_TTABLE);
  std::vector<std::string> lines;
  const lua_Integer n = luaL_len(state, 1);
  for (lua_Integer i = 1; i <= n; ++i) {
    if (lua_geti(state, 1, i) == LUA_TSTRING) lines.emplace_back(lua_tostring(state, -1));
    lua_pop(state, 1);
  }
  return lines;
}

}  // namespace

int lua_register_plants(lua_State *state)
{
  register_plants(lines_argument(state));
  return 0;
}

int lua_register_reactions(lua_State *state)
{
  register_reactions(lines_argument(state));
  return 0;
}
