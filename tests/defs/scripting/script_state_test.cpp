// The script interpreter's state and script layer: what a new state holds
// (and what it keeps out), the program's script globals, the three kinds of
// script file with their log lines, and the exchange of string lists.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "core/support/scratch_folder.h"
#include "defs/scripting/script_state.h"
#include "defs/support/lua_chunk.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

using lines = std::vector<std::string>;

// Tests the Lua state the program builds for its scripts, and the helpers that run script files
// and pass values across. Each test gets two scratch folders as install and preference roots, and
// a state created while both are empty. Tests write the script files they need, run them through
// the program's functions, then look at the result code, the Lua globals and the lines in
// lualog.txt. That log lies in the working directory and not in the scratch folders, so tests
// delete it before the step whose lines they want to count.
class ScriptState : public ::testing::Test {
protected:
  scratch_folder install, pref;
  lua_State *state = nullptr;

  // The order matters. The old log goes first, and the roots are set before the state is created,
  // because creation looks for the start-up script under them and logs a line when it is missing.
  ScriptState()
  {
    std::error_code ignored;
    fs::remove("lualog.txt", ignored);
    set_path_roots(install.path(), pref.path());
    state = create_lua_state();
  }
  // The scratch folders are members and are destroyed after this body, so the path roots are reset
  // here while the folders still exist.
  ~ScriptState() override
  {
    if (state) lua_close(state);
    set_path_roots({}, {});
  }

  // Creates the folders on the way to the file. The stream is a temporary that closes at the end
  // of its statement, so the text is on disk when the function returns.
  static void write(const fs::path &path, const std::string &text)
  {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  static lines log_lines()
  {
    lines out;
    std::ifstream in("lualog.txt");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  std::string run(const std::string &chunk) { return run_lua_chunk(state, chunk); }
};

}  // namespace

TEST_F(ScriptState, ANewStateHasItsLibrariesAndNothingThatReachesOutside)
{
  ASSERT_NE(state, nullptr);
  for (const char *library : {"_G", "package", "coroutine", "table", "string", "math", "utf8", "debug"})
    EXPECT_EQ(run(std::string("return type(") + library + ")"), "table") << library;
  // Type gives "nil" for a name that is not there, and that covers a field taken out of a library
  // that is otherwise kept, such as `package.loadlib`.
  for (const char *kept_out : {"io", "os", "package.loadlib"})
    EXPECT_EQ(run(std::string("return type(") + kept_out + ")"), "nil") << kept_out;
  EXPECT_EQ(run("return package.cpath"), "");
  // Only the preload searcher and the text searcher of Lua files are left.
  EXPECT_EQ(run("return #package.searchers"), "2");
  // No script is there: the start-up script's absence is the one line.
  EXPECT_EQ(log_lines(), (lines{"Could not find file: data/init/globals.lua"}));
}

TEST_F(ScriptState, ChunksAreReadAsTextOnly)
{
  EXPECT_EQ(run("return load('return 1 + 1')()"), "2");
  // Here load gets a reader function, which it calls until it returns nil. The two pieces join to
  // "return 3", and the third call finds no entry and ends the chunk.
  EXPECT_EQ(run("local parts = {'return ', '3'} local i = 0 "
                "return load(function() i = i + 1 return parts[i] end)()"),
            "3");
  EXPECT_EQ(run("local f, message = load(string.dump(function() return 1 end)) return f == nil and message"),
            "attempt to load a binary chunk (mode is 't')");
  // Asking for binary mode outright must not help: the script's own mode argument cannot widen
  // what is accepted.
  EXPECT_EQ(run("local f = load(string.dump(function() return 1 end), 'x', 'b') return f"), "nil");
  // The environment argument still binds the chunk's globals.
  EXPECT_EQ(run("return load('return answer', 'c', 'bt', {answer = 42})()"), "42");

  const fs::path binary = install.path() / "binary.luac";
  run("precompiled = string.dump(function() return 7 end)");
  lua_getglobal(state, "precompiled");
  size_t length = 0;
  const char *bytes = lua_tolstring(state, -1, &length);
  // The length is passed along because precompiled code can hold zero bytes, which would cut a
  // plain C string short. The bytes belong to the Lua string, so they are written out before it is
  // popped.
  std::ofstream(binary, std::ios::binary).write(bytes, std::streamsize(length));
  lua_pop(state, 1);
  const std::string name = binary.string();
  // The inner parentheses keep only the first result of loadfile, which otherwise returns nil and
  // a message. dofile raises an error instead, hence the pcall on the next check.
  EXPECT_EQ(run("return (loadfile('" + name + "'))"), "nil");
  EXPECT_EQ(run("local ok = pcall(dofile, '" + name + "') return ok"), "false");
  EXPECT_EQ(run_lua_file(state, relative_pathst("binary.luac", true)), LUA_RUN_SYNTAX_ERROR);
}

TEST_F(ScriptState, TrandomDrawsBelowItsBoundFromTheProgramsGenerator)
{
  // Takes the first number of seed 77 in advance, so later steps can tell exactly what was drawn
  // from the same seed.
  push_random_seed(77);
  const uint32_t first = mt_genrand();
  pop_random_generator();

  // 0, 1 and -0.0 answer 0 and draw nothing: the next draw is still the first.
  push_random_seed(77);
  EXPECT_EQ(run("return trandom(0) + trandom(1) + trandom(-0.0)"), "0");
  EXPECT_EQ(mt_genrand(), first);
  pop_random_generator();

  push_random_seed(77);
  const std::string unbounded = run("return trandom()");
  pop_random_generator();
  // Without a bound the draw is reduced modulo 2147483647 and then halved. A draw of 3000000000
  // leaves 852516353 and gives 426258176, and the largest answer possible is 1073741823.
  EXPECT_EQ(unbounded, std::to_string((first % 2147483647u) / 2));

  for (int i = 0; i < 20; ++i) {
    const std::string two = run("return trandom(2)");
    EXPECT_TRUE(two == "0" || two == "1") << two;
  }
  push_random_seed(5);
  const std::string seven = run("return trandom(7)");
  pop_random_generator();
  push_random_seed(5);
  // A bound given as numeric text is converted, so the same seed gives the same answer as the
  // number 7.
  EXPECT_EQ(run("return trandom('7')"), seven);
  pop_random_generator();
  // 2.5 has no whole-number value, so it is refused with an error and not rounded.
  EXPECT_NE(run("return trandom(2.5)").find("error: "), std::string::npos);
}

TEST_F(ScriptState, LuaLogWritesItsArgumentsEachWithABlank)
{
  // The fixture's state has already logged the missing start-up script, so the file must go before
  // its absence can mean anything.
  fs::remove("lualog.txt");
  EXPECT_EQ(run("lua_log()"), "nil");
  EXPECT_FALSE(fs::exists("lualog.txt")) << "no arguments, no line";
  run("lua_log('x')");
  run("lua_log('a', 5)");
  EXPECT_EQ(log_lines(), (lines{"x ", "a 5 "}));
  // The first argument is valid and the second is not. The log must still hold two lines, so
  // nothing may be written until every argument has been accepted.
  EXPECT_NE(run("lua_log('a', {})").find("error: "), std::string::npos);
  EXPECT_EQ(log_lines().size(), 2u) << "a wrong argument writes nothing";
}

TEST_F(ScriptState, TheOtherGlobalsAnswerAsTheyShould)
{
  EXPECT_EQ(run("return select('#', capitalize_string_words())"), "0");
  EXPECT_EQ(run("return capitalize_string_words('the old keep')"), "The Old Keep");
  push_random_seed(3);
  const std::string word = run("return utterance(1, 2)");
  pop_random_generator();
  EXPECT_FALSE(word.empty());
  // The chunk helper returns failures as text that starts with "error", so a word that is merely
  // not empty would not prove success.
  EXPECT_EQ(word.find("error"), std::string::npos);
  push_random_seed(3);
  // The first call passed two arguments and this one passes none, so equal words also show that
  // the arguments have no influence.
  EXPECT_EQ(run("return utterance()"), word) << "the same seed, the same word";
  pop_random_generator();
}

TEST_F(ScriptState, AStartUpScriptThatFailsIsLoggedAndTheGlobalsStay)
{
  write(install.path() / "data/init/globals.lua", "x = = 1");
  fs::remove("lualog.txt");
  // A second state is needed because the fixture's own was created before the broken script
  // existed. It belongs to this test, which closes it at the end.
  lua_State *fresh = create_lua_state();
  const lines log = log_lines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("data/init/globals.lua: Syntax error: ", 0), 0u) << log[0];
  EXPECT_EQ(run_lua_chunk(fresh, "return type(trandom) .. type(lua_log) .. type(utterance) .. "
                                 "type(capitalize_string_words) .. type(capitalize_string_first_word)"),
            "functionfunctionfunctionfunctionfunction");
  lua_close(fresh);
}

TEST_F(ScriptState, TheGeneratorScriptRunsInANewStateWithTheStartUpScript)
{
  // The two scripts lie under different roots, so both roots must be searched. The generator
  // script adds 1 to a value set by the start-up script, and the 2 found later proves that they
  // ran in that order and in the same state.
  write(install.path() / "data/init/globals.lua", "from_globals = 1");
  write(pref.path() / "data/init/generators.lua", "from_generators = from_globals + 1 error(42)");
  fs::remove("lualog.txt");
  script_statest holder;
  holder.get();
  lua_State *before = holder.current();
  ASSERT_NE(before, nullptr);
  // Marks the old state. The mark must be gone after the restart, which shows that the state was
  // replaced and not reused.
  run_lua_chunk(before, "left_behind = true");
  EXPECT_EQ(restart_lua_for_generation(holder), LUA_RUN_RUNTIME_ERROR);
  EXPECT_EQ(run_lua_chunk(holder.current(), "return from_generators"), "2");
  EXPECT_EQ(run_lua_chunk(holder.current(), "return left_behind"), "nil") << "a new state";
  const std::string full = (pref.path() / "data/init/generators.lua").string();
  EXPECT_EQ(log_lines(), (lines{full + ": Runtime error: 42"})) << "the number as text";
}

TEST_F(ScriptState, AContentFolderWithoutInitRunsNothingAndKeepsTheSearchPath)
{
  // The folder exists and holds a module but no init.lua. That gives a file error without a log
  // line, unlike a missing start-up script, which is logged.
  write(install.path() / "mods/quiet/scripts/helper.lua", "return {}");
  const std::string before = run("return package.path");
  fs::remove("lualog.txt");
  EXPECT_EQ(run_content_folder_scripts(state, "mods/quiet/scripts"), LUA_RUN_FILE_ERROR);
  EXPECT_FALSE(fs::exists("lualog.txt"));
  EXPECT_EQ(run("return package.path"), before);
}

TEST_F(ScriptState, AContentFoldersScriptsFindTheirModulesAndThePathComesBack)
{
  write(pref.path() / "mods/loud/scripts/helper.lua", "return {answer = 41}");
  // `from_init` is assigned before the error is raised: 41 from the helper plus 1 gives the 42
  // read back below. The helper is found only if the folder is on the search path while the script
  // runs.
  write(pref.path() / "mods/loud/scripts/init.lua",
        "local helper = require('helper') from_init = helper.answer + 1 error('stop here')");
  const std::string before = run("return package.path");
  fs::remove("lualog.txt");
  EXPECT_EQ(run_content_folder_scripts(state, "mods/loud/scripts"), LUA_RUN_RUNTIME_ERROR);
  EXPECT_EQ(run("return from_init"), "42") << "what ran before the error stays";
  // The path must be restored after a failed script too, or later scripts would search this folder
  // as well.
  EXPECT_EQ(run("return package.path"), before);
  EXPECT_EQ(run("return type(package.loaded.helper)"), "table") << "loaded modules stay loaded";
  const std::string init = (pref.path() / "mods/loud/scripts/init.lua").string();
  const lines log = log_lines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind(init + ": Runtime error: ", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("stop here"), std::string::npos);
}

TEST_F(ScriptState, AnErrorThatIsNoTextStillGivesOneLine)
{
  write(install.path() / "raises_table.lua", "error({})");
  fs::remove("lualog.txt");
  const int top = lua_gettop(state);
  // The stack height is compared before and after, because an error value left behind would pile
  // up with each failing file.
  EXPECT_EQ(run_lua_file(state, relative_pathst("raises_table.lua", true)), LUA_RUN_RUNTIME_ERROR);
  EXPECT_EQ(lua_gettop(state), top);
  const lines log = log_lines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Runtime error: (error object is a table value)"), std::string::npos) << log[0];
}

TEST_F(ScriptState, StringListsAndSubtablesCrossTheBoundary)
{
  run("list = {'a', 2, {}, true, 'b'}");
  lua_getglobal(state, "list");
  std::vector<std::string> out;
  read_lua_string_list(state, out);
  // Strings are kept and the number 2 is turned into text, while the table and the boolean are
  // skipped without ending the read, so 'b' still arrives.
  EXPECT_EQ(out, (lines{"a", "2", "b"}));
  EXPECT_EQ(lua_gettop(state), 1) << "the table stays";
  lua_settop(state, 0);

  run("parent = {inner = {x = 1}, plain = 3}");
  lua_getglobal(state, "parent");
  // An existing table is pushed as it is, which the readable x = 1 proves. Setting the top back to
  // 1 then leaves only the parent for the next case.
  push_lua_subtable(state, "inner", 2);
  lua_getfield(state, -1, "x");
  EXPECT_EQ(lua_tointeger(state, -1), 1);
  lua_settop(state, 1);
  // The field holds a number, so a new table is pushed in its place. The parent must keep its
  // number, so a caller who wants the table stored has to do that himself.
  push_lua_subtable(state, "plain", 2);
  EXPECT_TRUE(lua_istable(state, -1));
  lua_settop(state, 0);
  EXPECT_EQ(run("return type(parent.plain)"), "number") << "the new table is not stored";
}

TEST_F(ScriptState, TheShippedScriptsRunCleanAndDefineGenerate)
{
  // Points the install root at the source tree, while the preference root stays an empty scratch
  // folder, so the scripts found are the shipped ones.
  set_path_roots(DV_SOURCE_DIR, pref.path());
  fs::remove("lualog.txt");
  script_statest holder;
  EXPECT_EQ(restart_lua_for_generation(holder), LUA_RUN_OK);
  EXPECT_EQ(run_lua_chunk(holder.current(), "return type(generate)"), "function");
  // The empty log covers the start-up script as well, since a missing or failing one would have
  // left a line.
  EXPECT_EQ(log_lines(), lines{});
}
