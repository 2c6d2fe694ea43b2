/*
 * Builds plain Lua tables from C++ values, relying on the stack order throughout: the target table
 * is on top, a value is pushed above it, and storing that value at -2 pops it again. Nested flag
 * tables follow the same pattern one level deeper.
 */
#include "defs/scripting/lua_tables.h"

#include <lua.hpp>

#include <cctype>

#include "core/flagarray.h"

void set_lua_flag_fields(lua_State *state, const token_table32 &table, const flagarrayst &flags)
{
  table.for_each([&](const std::string &token, int32_t bit) {
    std::string key = token;
    // tolower needs a non-negative argument, hence the cast from a possibly signed char.
    for (char &c : key) c = char(std::tolower(uint8_t(c)));
    lua_pushboolean(state, flags.is_set(bit));
    lua_setfield(state, -2, key.c_str());
  });
}

namespace {

// Shared body of the 16-bit and 32-bit overloads; the bit is widened to int32_t for the flag
// lookup.
template <class T>
void set_flag_table(lua_State *state, const char *key, const token_tablest<T> &table, const flagarrayst &flags)
{
  lua_createtable(state, 0, 0);
  table.for_each([&](const std::string &token, T bit) {
    lua_pushboolean(state, flags.is_set(int32_t(bit)));
    lua_setfield(state, -2, token.c_str());
  });
  // The inner table is now on top, so -2 is the caller's table, which receives it under `key`.
  lua_setfield(state, -2, key);
}

}  // namespace

void set_lua_flag_table(lua_State *state, const char *key, const token_table16 &table, const flagarrayst &flags)
{
  set_flag_table(state, key, table, flags);
}

void set_lua_flag_table(lua_State *state, const char *key, const token_table32 &table, const flagarrayst &flags)
{
  set_flag_table(state, key, table, flags);
}

void push_lua_string_array(lua_State *state, const std::vector<std::string> &strings)
{
  lua_createtable(state, int(strings.size()), 0);
  for (size_t i = 0; i < strings.size(); ++i) {
    // Passing the length keeps any zero bytes inside the string.
    lua_pushlstring(state, strings[i].data(), strings[i].size());
    // Lua arrays start at 1, so strings[0] goes to position 1.
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
}

void push_lua_integer_array(lua_State *state, const std::vector<int32_t> &values)
{
  lua_createtable(state, int(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    lua_pushinteger(state, values[i]);
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
}

void push_lua_token_set_impl(lua_State *state, const std::vector<const std::string *> &names)
{
  lua_createtable(state, 0, int(names.size()));
  for (const std::string *name : names) {
    lua_pushboolean(state, 1);
    // A repeated name just sets the same key to true again.
    lua_setfield(state, -2, name->c_str());
  }
}

void set_lua_field(lua_State *state, const char *key, const std::string &value)
{
  lua_pushlstring(state, value.data(), value.size());
  lua_setfield(state, -2, key);
}

void set_lua_field(lua_State *state, const char *key, const char *value)
{
  // Lua takes a null pointer here as nil, which leaves `key` without a value.
  lua_pushstring(state, value);
  lua_setfield(state, -2, key);
}

void set_lua_field(lua_State *state, const char *key, int64_t value)
{
  lua_pushinteger(state, lua_Integer(value));
  lua_setfield(state, -2, key);
}

void set_lua_bool_field(lua_State *state, const char *key, bool value)
{
  lua_pushboolean(state, value);
  lua_setfield(state, -2, key);
}
