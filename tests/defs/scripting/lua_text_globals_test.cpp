// The capitalising script globals as a script sees them.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "defs/scripting/lua_text_globals.h"
#include "defs/support/lua_chunk.h"

namespace {

class LuaTextGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = luaL_newstate();
        luaL_openlibs(state);
        lua_register(state, "capitalize_string_words", lua_capitalize_string_words);
        lua_register(state, "capitalize_string_first_word", lua_capitalize_string_first_word);
    }
    void TearDown() override { lua_close(state); }

    // Runs the chunk; the result is its return value as text, or "error: ...".
    std::string run(const std::string &chunk) { return run_lua_chunk(state, chunk); }

    lua_State *state = nullptr;
};

} // namespace

TEST_F(LuaTextGlobals, ReturnCapitalisedCopies)
{
    EXPECT_EQ(run("return capitalize_string_words('the iron [LPAGE:HF:1]axe] of doom')"),
              "The Iron [LPAGE:HF:1]axe] Of Doom");
    EXPECT_EQ(run("return capitalize_string_first_word('the iron axe', 'ignored')"), "The iron axe");
    EXPECT_EQ(run("local s = 'quiet' capitalize_string_words(s) return s"), "quiet");
    EXPECT_EQ(run("return capitalize_string_words(42)"), "42");
    // Without an argument the call yields no value at all, not even nil.
    EXPECT_EQ(run("return select('#', capitalize_string_words())"), "0");
}

TEST_F(LuaTextGlobals, OtherArgumentTypesRaiseTheArgumentError)
{
    for (const char *arg : {"{}", "true", "nil"}) {
        const std::string out =
            run(std::string("return capitalize_string_first_word(") + arg + ")");
        EXPECT_NE(out.find("bad argument #1"), std::string::npos) << arg << ": " << out;
        EXPECT_NE(out.find("string expected"), std::string::npos) << arg << ": " << out;
    }
}
