#pragma once
// The program's one script interpreter (Lua 5.4) and the script layer around
// it: the state with the libraries it allows and the program's five script
// globals, the three kinds of script file run in it (data/init/globals.lua in
// every new state, data/init/generators.lua when a world, an arena or a saved
// world is set up, and each active content folder's scripts/init.lua), the
// script log lualog.txt, and the exchange of string lists and subtables.
//
// Scripts come from the program's data and from the content sets the player
// installed, so running them is what they are for; they are confined all the
// same: the io and os libraries are not opened, nothing loads native code
// (package.loadlib and the C searchers are gone, package.cpath is empty),
// every chunk is read as text only (load, loadfile, dofile, require and the
// program's own runs: a precompiled chunk could step outside the
// interpreter's checks), and the environment's LUA_PATH is not read, so
// every machine gives the scripts the same module path.
//
// Script failures go to lualog.txt only, one line each, never to errorlog.txt
// or the player.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"

struct lua_State;

// The interpreter's status codes, which the log lines name; 6 is also a
// script file that neither root holds.
enum lua_run_status : int32_t {
  LUA_RUN_OK = 0,
  LUA_RUN_YIELDED = 1,
  LUA_RUN_RUNTIME_ERROR = 2,
  LUA_RUN_SYNTAX_ERROR = 3,
  LUA_RUN_MEMORY_ERROR = 4,
  LUA_RUN_ERROR_ERROR = 5,
  LUA_RUN_FILE_ERROR = 6,
};

// Owns the world's state (world.object_load.lua_state). It is made on first
// use rather than when the world object is built, which happens before the
// program's folders are known; the replaced state is closed at once, since
// nothing uses it after the replacement.
class script_statest {
public:
  script_statest() = default;
  ~script_statest();
  script_statest(const script_statest &) = delete;
  script_statest &operator=(const script_statest &) = delete;

  // The state, made with create_lua_state when there is none yet.
  lua_State *get();
  // The state if one was made; null otherwise.
  lua_State *current() const { return state_; }
  // Takes over `fresh` and closes the one held before.
  void replace(lua_State *fresh);

private:
  lua_State *state_ = nullptr;
};

// A new state: the basic, package, coroutine, table, string, math, utf8 and
// debug libraries, each also a global of its name, confined as above; then
// register_lua_globals. Null only when the interpreter cannot allocate one.
lua_State *create_lua_state();
// Sets trandom, lua_log, utterance, capitalize_string_words and
// capitalize_string_first_word, then runs data/init/globals.lua (install
// folder first); that run's status is not looked at.
void register_lua_globals(lua_State *state);
// A new state in the holder, then data/init/generators.lua (per-user folder
// first); the run's status, which no caller needs.
int32_t restart_lua_for_generation(script_statest &holder);

// Resolves the path in the two roots, loads the file as a text chunk and
// calls it without arguments; a failure is logged. The stack is as before.
int32_t run_lua_file(lua_State *state, const relative_pathst &path);
// Runs the folder's init.lua with the folder last on the module search path
// (package.path), which is put back afterwards whatever happened. A missing
// init.lua is status 6 and logs nothing.
int32_t run_content_folder_scripts(lua_State *state, const std::filesystem::path &folder);

// Set-up of the scripts for a world: a new state, then the scripts folder of
// every active content set in load order, with content_set_index naming the
// set meanwhile (put back afterwards). World and arena creation run it before
// the object files are read; the loading of a saved world after the world's
// definitions are read back.
void set_up_world_scripts();

// One lualog.txt line for the failed load or call whose error object is on
// the stack top: the prefix, ": " and the failure's kind, with the message
// for the kinds that carry one. The error object is popped.
void report_lua_error(const std::string &prefix, int32_t status, lua_State *state);
// Appends the line and a line end to lualog.txt in the working folder; an
// empty line is dropped, and so is a line the file cannot take.
void write_lua_log(const std::string &line);

// Appends the string values of the table on the stack top, numbers as their
// script text, in traversal order; other values are skipped. The table stays.
void read_lua_string_list(lua_State *state, std::vector<std::string> &out);
// Pushes the table under `field` of the table on the stack top, or, when that
// field holds no table, a new empty one (room for `record_hint` named
// fields) that is not stored into the parent. (Pushing a string list is
// push_lua_string_array, defs/scripting/lua_tables.h.)
void push_lua_subtable(lua_State *state, const char *field, int32_t record_hint);
