/*
 * Backs three script functions by reading their arguments from the Lua stack and passing them to
 * the random generator, the script log and the word maker.
 */
#include "defs/scripting/script_globals.h"

#include <lua.hpp>

#include <string>

#include "core/random.h"
#include "defs/scripting/script_state.h"
#include "history/entity_names.h"

int lua_trandom(lua_State *state)
{
  if (lua_gettop(state) == 0) {
    lua_pushinteger(state, lua_Integer(random_draw() / 2));
    return 1;
  }
  // The casts keep the low 32 bits: -1 becomes 4294967295, and 4294967296 becomes 0.
  const uint32_t bound = uint32_t(uint64_t(luaL_checkinteger(state, 1)));
  lua_pushinteger(state, lua_Integer(random_below(bound)));
  return 1;
}

int lua_write_log(lua_State *state)
{
  const int count = lua_gettop(state);
  std::string line;
  // Every argument is checked before anything is written.
  for (int i = 1; i <= count; ++i) {
    size_t length = 0;
    const char *text = luaL_checklstring(state, i, &length);
    line.append(text, length);
    line += ' ';
  }
  write_lua_log(line);
  return 0;
}

int lua_utterance(lua_State *state)
{
  std::string word;
  make_utterance_word(word);
  lua_pushlstring(state, word.data(), word.size());
  return 1;
}
