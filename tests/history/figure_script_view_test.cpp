// What scripts see of a figure's flags and whereabouts and of a name.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "defs/histfig_vocab.h"
#include "history/figure_script_view.h"
#include "history/histfig.h"
#include "history/name.h"

namespace {

// Every test has its own Lua state. A push leaves one table on top of the stack, field() reads
// from that table, and the test pops it before pushing the next.
struct FigureScriptView : ::testing::Test {
  lua_State *lua = luaL_newstate();
  // Closing the state also frees a table that a test has left on the stack.
  ~FigureScriptView() override { lua_close(lua); }

  // The field path under the table on the stack top, as text ("nil" when
  // any step is missing); the stack is left as it was.
  std::string field(std::initializer_list<const char *> path)
  {
    const int top = lua_gettop(lua);
    // The walk starts from a copy of the table, so the original stays in place for the next call.
    lua_pushvalue(lua, -1);
    for (const char *key : path) {
      // Asking for a field of a nil or a number would raise a Lua error with no protected call to
      // catch it, so each step is checked first.
      if (!lua_istable(lua, -1)) {
        lua_settop(lua, top);
        return "nil";
      }
      lua_getfield(lua, -1, key);
    }
    std::string out;
    // The order matters: lua_isstring is also true for numbers, so integers are tested before it.
    if (lua_isboolean(lua, -1)) out = lua_toboolean(lua, -1) ? "true" : "false";
    else if (lua_isinteger(lua, -1)) out = std::to_string(lua_tointeger(lua, -1));
    else if (lua_isstring(lua, -1)) out = lua_tostring(lua, -1);
    else out = lua_isnil(lua, -1) ? "nil" : "table";
    // The text has been copied into out by now. A pointer from lua_tostring need not stay valid
    // once its value leaves the stack.
    lua_settop(lua, top);
    return out;
  }
};

}  // namespace

TEST_F(FigureScriptView, AFreshNameShowsNoTypeAndSevenEmptySlots)
{
  namest name;
  push_name_script_view(lua, name);
  EXPECT_EQ(field({"type"}), "NONE");
  for (const char *slot : {"FRONT_COMPOUND", "REAR_COMPOUND", "THE_ADJ1", "THE_ADJ2", "THE_COMPOUND", "THE", "OF"}) {
    // Scripts see a word index one higher than the stored one: the 12 set below reads as 13, and
    // an empty slot reads as 0.
    EXPECT_EQ(field({"words", slot, "index"}), "0") << slot;
    EXPECT_EQ(field({"words", slot, "aspect"}), "NOUN_SING") << slot;
  }
  lua_pop(lua, 1);

  name.type = 40;
  // Slot 6 is OF and slot 0 is FRONT_COMPOUND, the same order as the list above.
  name.words[6] = 12;
  name.word_forms[6] = 2;
  name.word_forms[0] = 9;  // past the last form
  push_name_script_view(lua, name);
  EXPECT_EQ(field({"type"}), "TRUE_NAME");
  EXPECT_EQ(field({"words", "OF", "index"}), "13");
  EXPECT_EQ(field({"words", "OF", "aspect"}), "ADJ");
  EXPECT_EQ(field({"words", "FRONT_COMPOUND", "aspect"}), "NONE");
  lua_pop(lua, 1);
  // A type without a token reads as NONE, just like a fresh name.
  name.type = 55;
  push_name_script_view(lua, name);
  EXPECT_EQ(field({"type"}), "NONE");
}

TEST_F(FigureScriptView, FlagsReadAsTokensAndBitsPastTheArrayAreFalse)
{
  history_figurest figure;
  push_figure_script_view(lua, figure);
  int count = 0;
  histfig_flag_tokens.for_each([&](const std::string &token, int32_t) {
    EXPECT_EQ(field({"flags", token.c_str()}), "false") << token;
    ++count;
  });
  // The count guards the loop, which would pass without checking anything if the token list were
  // empty.
  EXPECT_EQ(count, 16);
  // An unknown key gives nil while a known but unset flag gives false, so the two can be told
  // apart.
  EXPECT_EQ(field({"flags", "ghost"}), "nil") << "named as the token is spelled";
  EXPECT_EQ(field({"info"}), "nil") << "no profile";
  lua_pop(lua, 1);

  // The smaller array still has room for GHOST but not for DO_NOT_CULL, which has to read as false
  // and not from beyond the stored byte.
  figure.flags.resize(8);  // one stored byte
  figure.flags.set_flag(HISTFIG_FLAG_GHOST);
  push_figure_script_view(lua, figure);
  EXPECT_EQ(field({"flags", "GHOST"}), "true");
  EXPECT_EQ(field({"flags", "DO_NOT_CULL"}), "false");
  lua_pop(lua, 1);
}

TEST_F(FigureScriptView, WhereaboutsStartActiveAndShowTheirBurial)
{
  history_figurest figure;
  figure.info = new histfig_infost();
  figure.info->whereabouts = new histfig_state_profilest();
  push_figure_script_view(lua, figure);
  EXPECT_EQ(field({"info", "state_profile", "body_state"}), "ACTIVE");
  EXPECT_EQ(field({"info", "state_profile", "body_state_id"}), "-1");
  EXPECT_EQ(field({"info", "state_profile", "body_state_sub_id"}), "-1");
  lua_pop(lua, 1);

  histfig_state_profilest &where = *figure.info->whereabouts;
  where.body_state = HF_BODY_STATE_UNBURIED_AT_SITE;
  where.body_state_id = 3;
  where.body_state_sub_id = 8;
  // The view is pushed again after each change, so the test does not depend on an earlier table
  // following the figure.
  push_figure_script_view(lua, figure);
  EXPECT_EQ(field({"info", "state_profile", "body_state"}), "UNBURIED_AT_SITE");
  EXPECT_EQ(field({"info", "state_profile", "body_state_id"}), "3");
  EXPECT_EQ(field({"info", "state_profile", "body_state_sub_id"}), "8");
  lua_pop(lua, 1);
  where.body_state = 7;
  // State 7 has no token and reads as NONE.
  push_figure_script_view(lua, figure);
  EXPECT_EQ(field({"info", "state_profile", "body_state"}), "NONE");
}
