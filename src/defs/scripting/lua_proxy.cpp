/*
 * Lets Lua read a C++ list through an empty table whose metatable holds two C closures, one for
 * length and one for indexing. Both carry the list and its kind as light userdata upvalues, and
 * the kind's function pointers do the reading, so no element is cached here. The remaining
 * functions build plain tables: each pushes a value and stores it, which pops the value and leaves
 * the target table on top again.
 */
#include "defs/scripting/lua_proxy.h"

#include <lua.hpp>

#include <cctype>

#include "core/flagarray.h"

namespace {

// Upvalue 1 is the list, upvalue 2 the proxy kind.
const void *proxy_list(lua_State *state)
{
  return lua_touserdata(state, lua_upvalueindex(1));
}

const lua_proxy_kindst *proxy_kind(lua_State *state)
{
  return static_cast<const lua_proxy_kindst *>(lua_touserdata(state, lua_upvalueindex(2)));
}

int proxy_length(lua_State *state)
{
  const void *list = proxy_list(state);
  const lua_proxy_kindst *kind = proxy_kind(state);
  // Returning no results makes `#` yield nil.
  if (!list || !kind) return 0;
  lua_pushinteger(state, lua_Integer(kind->length(list)));
  return 1;
}

// A number key, or a string the interpreter reads entirely as a number, as
// its value truncated toward zero; false for any other key.
bool numeric_key(lua_State *state, int index, int64_t &out)
{
  // The type test comes first so that a key of another type is refused without a conversion. The
  // string "2.9" gives 2, and "-0.5" gives 0.
  if (lua_type(state, index) != LUA_TNUMBER && lua_type(state, index) != LUA_TSTRING) return false;
  int is_number = 0;
  const lua_Number value = lua_tonumberx(state, index, &is_number);
  if (!is_number) return false;
  // Beyond the 32-bit range no list position can match.
  if (value >= 2147483648.0 || value <= -2147483649.0) {
    // Zero still counts as a numeric key, but `proxy_index` rejects it as below the first
    // position.
    out = 0;
    return true;
  }
  // The bounds above keep this cast in range: -2147483648.5 passes them and truncates to
  // -2147483648, the lowest int32_t.
  out = int64_t(int32_t(value));
  return true;
}

int proxy_index(lua_State *state)
{
  const void *list = proxy_list(state);
  const lua_proxy_kindst *kind = proxy_kind(state);
  if (!list || !kind) return 0;
  int64_t n;
  if (numeric_key(state, 2, n)) {
    // With five elements, key 5 reads index 4, while keys 0 and 6 give nil. A numeric string that
    // misses ends here too and is never tried as a token.
    if (n <= 0 || uint64_t(n) > kind->length(list)) return 0;
    kind->push_element(state, list, size_t(n - 1));
    return 1;
  }
  if (!kind->find_token || lua_type(state, 2) != LUA_TSTRING) return 0;
  const int64_t at = kind->find_token(list, lua_tostring(state, 2));
  if (at < 0) return 0;
  kind->push_element(state, list, size_t(at));
  return 1;
}

}  // namespace

void push_lua_proxy_table(lua_State *state, const void *list, const lua_proxy_kindst &kind)
{
  lua_newtable(state);
  lua_createtable(state, 0, 2);
  // Lua neither copies nor frees what light userdata points to, so `kind` must outlive the proxy
  // just as the list must.
  lua_pushlightuserdata(state, const_cast<void *>(list));
  lua_pushlightuserdata(state, const_cast<lua_proxy_kindst *>(&kind));
  lua_pushcclosure(state, proxy_index, 2);
  lua_setfield(state, -2, "__index");
  lua_pushlightuserdata(state, const_cast<void *>(list));
  lua_pushlightuserdata(state, const_cast<lua_proxy_kindst *>(&kind));
  lua_pushcclosure(state, proxy_length, 2);
  lua_setfield(state, -2, "__len");
  lua_setmetatable(state, -2);
}

void set_lua_flag_fields(lua_State *state, const token_table32 &table, const flagarrayst &flags)
{
  table.for_each([&](const std::string &token, int32_t bit) {
    std::string key = token;
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char &c : key) c = char(std::tolower(uint8_t(c)));
    lua_pushboolean(state, flags.is_set(bit));
    lua_setfield(state, -2, key.c_str());
  });
}

void push_lua_string_array(lua_State *state, const std::vector<std::string> &strings)
{
  lua_createtable(state, int(strings.size()), 0);
  for (size_t i = 0; i < strings.size(); ++i) {
    lua_pushstring(state, strings[i].c_str());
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
    lua_setfield(state, -2, name->c_str());
  }
}

void set_lua_field(lua_State *state, const char *key, const std::string &value)
{
  lua_pushstring(state, value.c_str());
  lua_setfield(state, -2, key);
}

void set_lua_field(lua_State *state, const char *key, const char *value)
{
  // A null `value` pushes nil, so the key then reads as absent.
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
