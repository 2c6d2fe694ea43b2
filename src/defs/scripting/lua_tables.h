#pragma once
// The small table builders that the script views of definitions share:
// fields by key, flag booleans named by a flag table, arrays, and sets of
// vocabulary names. The lists themselves are shown through
// defs/scripting/definition_list_view.h.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "defs/token_table.h"

struct flagarrayst;
struct lua_State;

// table[key] = value for the table on the stack top.
void set_lua_field(lua_State *state, const char *key, const std::string &value);
void set_lua_field(lua_State *state, const char *key, const char *value);
void set_lua_field(lua_State *state, const char *key, int64_t value);
void set_lua_bool_field(lua_State *state, const char *key, bool value);

// One boolean per token of `table`, set when its value's bit is set in
// `flags`, stored into the table on the stack top under the token in lower
// case.
void set_lua_flag_fields(lua_State *state, const token_table32 &table, const flagarrayst &flags);
// table[key] = {TOKEN = bool, ...}: one boolean per token of `table`, keyed
// as the table spells it, set when that bit of `flags` is set (a bit beyond
// the stored bytes reads false).
void set_lua_flag_table(lua_State *state, const char *key, const token_table16 &table, const flagarrayst &flags);
void set_lua_flag_table(lua_State *state, const char *key, const token_table32 &table, const flagarrayst &flags);
// Pushes the strings as an array numbered from 1.
void push_lua_string_array(lua_State *state, const std::vector<std::string> &strings);
// Pushes the numbers as an array numbered from 1.
void push_lua_integer_array(lua_State *state, const std::vector<int32_t> &values);
// Pushes a table holding name = true for each value that `table` names;
// values without a name add nothing.
template <class T, class V>
void push_lua_token_set(lua_State *state, const token_tablest<T> &table, const std::vector<V> &values);

// The value's token, or "NONE" when it has none.
template <class T>
const char *lua_token_or_none(const token_tablest<T> &table, int64_t value);

// ---- implementation of the templates ----
void push_lua_token_set_impl(lua_State *state, const std::vector<const std::string *> &names);

template <class T>
const char *lua_token_or_none(const token_tablest<T> &table, int64_t value)
{
  if (value < int64_t(std::numeric_limits<T>::min()) || value > int64_t(std::numeric_limits<T>::max()))
    return "NONE";
  const std::string *token = table.find_token(T(value));
  return token ? token->c_str() : "NONE";
}

template <class T, class V>
void push_lua_token_set(lua_State *state, const token_tablest<T> &table, const std::vector<V> &values)
{
  std::vector<const std::string *> names;
  for (V value : values) {
    if (int64_t(value) < int64_t(std::numeric_limits<T>::min()) || int64_t(value) > int64_t(std::numeric_limits<T>::max()))
      continue;
    if (const std::string *token = table.find_token(T(value))) names.push_back(token);
  }
  push_lua_token_set_impl(state, names);
}
