#pragma once
// What the generator scripts see of the program's lists and records: read-only
// proxy tables over a list (an empty table whose metatable answers `#` and
// indexing by reading the list itself, building a fresh table for the element
// read), and the small table builders the definition views share. Nothing here
// raises a script error: every miss answers nil.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "defs/token_table.h"

struct flagarrayst;
struct lua_State;

// How one kind of proxy reads its list. `find_token` is null for a list that
// is indexed by number only; otherwise a string key that is not a number is
// looked up as an element's token (the first match, -1 for none).
struct lua_proxy_kindst {
  size_t (*length)(const void *list);
  void (*push_element)(lua_State *state, const void *list, size_t index);
  int64_t (*find_token)(const void *list, std::string_view token);
};

// Pushes a proxy over `list`. A number key, or a string that reads entirely as
// one, is truncated to n and gives element n (from 1); the list must outlive
// every script call made while the proxy exists.
void push_lua_proxy_table(lua_State *state, const void *list, const lua_proxy_kindst &kind);

// table[key] = value for the table on the stack top.
void set_lua_field(lua_State *state, const char *key, const std::string &value);
void set_lua_field(lua_State *state, const char *key, const char *value);
void set_lua_field(lua_State *state, const char *key, int64_t value);
void set_lua_bool_field(lua_State *state, const char *key, bool value);

// One boolean per token of `table`, set when its value's bit is set in
// `flags`, stored into the table on the stack top under the token in lower
// case.
void set_lua_flag_fields(lua_State *state, const token_table32 &table, const flagarrayst &flags);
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
