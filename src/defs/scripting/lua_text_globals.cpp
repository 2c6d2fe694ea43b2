/*
 * Copies the script's string into a std::string, lets one of the core text helpers change that
 * copy in place, and pushes the result as a new Lua string.
 */
#include "defs/scripting/lua_text_globals.h"

#include <lua.hpp>

#include <string>

#include "core/text_helpers.h"

namespace {

int capitalised_copy(lua_State *state, void (*capitalise)(std::string &))
{
    if (lua_gettop(state) == 0)
        return 0;
    size_t length = 0;
    // The length is carried along so that embedded zero bytes survive the round trip.
    const char *text = luaL_checklstring(state, 1, &length);
    std::string copy(text, length);
    capitalise(copy);
    lua_pushlstring(state, copy.data(), copy.size());
    return 1;
}

} // namespace

int lua_capitalize_string_words(lua_State *state)
{
    return capitalised_copy(state, capitalize_string_words);
}

int lua_capitalize_string_first_word(lua_State *state)
{
    return capitalised_copy(state, capitalize_string_first_word);
}
