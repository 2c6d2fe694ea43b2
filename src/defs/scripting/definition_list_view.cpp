/*
 * Lets a script read a C++ list as if it were a Lua table. The script gets an empty table whose
 * metatable sends length, reads and writes to C functions. These find the C++ view through a
 * holder userdata, kept as their upvalue, and the holder's __gc deletes the view once Lua collects
 * it.
 */
#include "defs/scripting/definition_list_view.h"

#include <lua.hpp>

#include <new>

namespace {

using view_holder = std::unique_ptr<definition_list_viewst>;

// Works only inside closures made by push_definition_list_view, which put the holder in upvalue 1.
const definition_list_viewst &view_of(lua_State *state)
{
  return **static_cast<view_holder *>(lua_touserdata(state, lua_upvalueindex(1)));
}

int view_length(lua_State *state)
{
  lua_pushinteger(state, lua_Integer(view_of(state).size()));
  return 1;
}

// A number key, or a string the interpreter reads entirely as a number, as
// its value truncated toward zero; false for any other key.
bool numeric_key(lua_State *state, int index, int64_t &out)
{
  if (lua_type(state, index) != LUA_TNUMBER && lua_type(state, index) != LUA_TSTRING) return false;
  int is_number = 0;
  const lua_Number value = lua_tonumberx(state, index, &is_number);
  // Text such as "IRON" fails here and is then tried as an identifier.
  if (!is_number) return false;
  // Beyond the 32-bit range no position can match.
  out = value >= 2147483648.0 || value <= -2147483649.0 ? 0 : int64_t(int32_t(value));
  return true;
}

int view_index(lua_State *state)
{
  const definition_list_viewst &view = view_of(state);
  int64_t n;
  if (numeric_key(state, 2, n)) {
    // The key "2.9" truncates to 2 and gives index 1. A numeric key out of range yields nil and is
    // never tried as an identifier.
    if (n >= 1 && uint64_t(n) <= view.size()) {
      view.push_entry(state, size_t(n - 1));
      return 1;
    }
  } else if (lua_type(state, 2) == LUA_TSTRING && view.by_identifier()) {
    const int64_t at = view.find(lua_tostring(state, 2));
    if (at >= 0) {
      view.push_entry(state, size_t(at));
      return 1;
    }
  }
  lua_pushnil(state);
  return 1;
}

// The list's type is erased, so `kind` must match the real type behind `list`. Neither is owned,
// and both must outlive the view.
class record_list_viewst final : public definition_list_viewst {
public:
  record_list_viewst(const void *list, const record_list_kindst &kind) : list_(list), kind_(kind) {}
  size_t size() const override { return kind_.length(list_); }
  void push_entry(lua_State *state, size_t index) const override { kind_.push_entry(state, list_, index); }
  int64_t find(const std::string &identifier) const override
  {
    return kind_.find ? kind_.find(list_, identifier) : -1;
  }
  bool by_identifier() const override { return kind_.find != nullptr; }

private:
  const void *list_;
  const record_list_kindst &kind_;
};

int view_refuse_writes(lua_State *state) { return luaL_error(state, "the definition list is read-only"); }

// Runs only the destructor, which deletes the view; Lua frees the holder's memory itself.
int holder_gc(lua_State *state)
{
  static_cast<view_holder *>(lua_touserdata(state, 1))->~view_holder();
  return 0;
}

}  // namespace

void push_definition_list_view(lua_State *state, std::unique_ptr<definition_list_viewst> view)
{
  // Stays empty, since Lua consults __index and __newindex only for absent keys.
  lua_newtable(state);  // the view
  lua_newtable(state);  // its metatable

  auto *holder = static_cast<view_holder *>(lua_newuserdatauv(state, sizeof(view_holder), 0));
  new (holder) view_holder(std::move(view));
  lua_newtable(state);
  // __gc must be in the metatable before lua_setmetatable, or Lua does not mark the holder for
  // finalization.
  lua_pushcfunction(state, holder_gc);
  lua_setfield(state, -2, "__gc");
  lua_setmetatable(state, -2);

  // Each metamethod keeps the holder as its upvalue.
  const struct {
    const char *name;
    lua_CFunction fn;
  } methods[] = {{"__len", view_length}, {"__index", view_index}, {"__newindex", view_refuse_writes}};
  for (const auto &method : methods) {
    // The closure takes this copy of the holder as its upvalue, leaving the metatable at -3.
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, method.fn, 1);
    lua_setfield(state, -3, method.name);
  }
  lua_pop(state, 1);  // the holder
  lua_setmetatable(state, -2);
}

void push_record_list_view(lua_State *state, const void *list, const record_list_kindst &kind)
{
  push_definition_list_view(state, std::make_unique<record_list_viewst>(list, kind));
}

void push_lua_nil_entry(lua_State *state) { lua_pushnil(state); }
