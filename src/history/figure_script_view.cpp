/*
 * Turns a name, a figure's whereabouts or a whole figure into Lua tables for scripts to read. Each
 * push function leaves one new table on top of the stack and does not attach it to anything, so
 * the caller decides where it goes; the figure view does this when it nests the whereabouts table
 * inside its info table.
 */
#include "history/figure_script_view.h"

#include <lua.hpp>

#include "defs/histfig_vocab.h"
#include "defs/name_vocab.h"
#include "defs/scripting/lua_tables.h"
#include "history/histfig.h"
#include "history/name.h"

namespace {

constexpr int NAME_SLOT_COUNT = 7;

}  // namespace

void push_name_script_view(lua_State *state, const namest &name)
{
  lua_createtable(state, 0, 2);
  set_lua_field(state, "type", lua_token_or_none(name_type_tokens, name.type));
  lua_createtable(state, 0, NAME_SLOT_COUNT);
  for (int32_t slot = 0; slot < NAME_SLOT_COUNT; ++slot) {
    lua_createtable(state, 0, 2);
    // Script arrays count from one, so an empty slot (-1) shows as 0.
    set_lua_field(state, "index", int64_t(name.words[slot]) + 1);
    set_lua_field(state, "aspect", lua_token_or_none(word_form_tokens, name.word_forms[slot]));
    // The slot table is on top and the words table right below it, hence -2. The call pops the
    // slot table, so the next slot starts from the same stack height.
    lua_setfield(state, -2, lua_token_or_none(name_word_slot_tokens, slot));
  }
  lua_setfield(state, -2, "words");
}

void push_whereabouts_script_view(lua_State *state, const histfig_state_profilest &whereabouts)
{
  lua_createtable(state, 0, 3);
  set_lua_field(state, "body_state", lua_token_or_none(hf_body_state_tokens, whereabouts.body_state));
  set_lua_field(state, "body_state_id", int64_t(whereabouts.body_state_id));
  set_lua_field(state, "body_state_sub_id", int64_t(whereabouts.body_state_sub_id));
}

void push_figure_script_view(lua_State *state, const history_figurest &figure)
{
  lua_createtable(state, 0, 2);
  lua_createtable(state, 0, 16);
  histfig_flag_tokens.for_each([&](const std::string &token, int32_t bit) {
    // The pushed boolean moves the flags table to -2, and lua_setfield pops it again, which keeps
    // the stack level from one token to the next.
    lua_pushboolean(state, figure.flags.is_set(bit));
    lua_setfield(state, -2, token.c_str());
  });
  lua_setfield(state, -2, "flags");
  if (figure.info) {
    lua_createtable(state, 0, 1);
    if (figure.info->whereabouts) {
      push_whereabouts_script_view(state, *figure.info->whereabouts);
      lua_setfield(state, -2, "state_profile");
    }
    lua_setfield(state, -2, "info");
  }
}
