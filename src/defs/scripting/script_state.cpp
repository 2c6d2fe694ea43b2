/*
 * Creates the Lua state, runs script files in it and writes their failures to the script log. A
 * new state gets its libraries, is confined, receives the program's functions and runs the globals
 * script; restart_lua_for_generation then swaps it into the holder and runs the generators script,
 * after which set_up_world_scripts goes through the content folders. Files are loaded as text and
 * run by call_chunk, and failures end in report_lua_error, which pops the error object. The
 * functions share the Lua stack, so each has to leave it at the height its caller expects.
 */
#include "defs/scripting/script_state.h"

#include <lua.hpp>

#include <fstream>
#include <mutex>

#include "defs/loading/object_loader.h"
#include "defs/scripting/lua_text_globals.h"
#include "defs/scripting/script_confinement.h"
#include "defs/scripting/script_globals.h"
#include "world/world.h"

namespace {

constexpr const char *GLOBALS_SCRIPT = "data/init/globals.lua";
constexpr const char *GENERATORS_SCRIPT = "data/init/generators.lua";
constexpr const char *SCRIPT_LOG = "lualog.txt";

// The script log's own lock; errorlog.txt has another.
std::mutex &script_log_lock()
{
  static std::mutex lock;
  return lock;
}

// The text of an error object: a string or a number as it is, anything else
// named by its type (the Part leaves that case open).
std::string error_text(lua_State *state)
{
  if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER) {
    size_t length = 0;
    // A number is converted on a copy, leaving the error object as it was.
    lua_pushvalue(state, -1);
    const char *text = lua_tolstring(state, -1, &length);
    std::string out(text, length);
    lua_pop(state, 1);
    return out;
  }
  return std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
}

// Calls the chunk on the stack top without arguments and without a message
// handler, so error texts carry no traceback; a failure is logged under the
// prefix. Its results are dropped: nothing reads them.
int32_t call_chunk(lua_State *state, const std::string &prefix)
{
  // The height below the chunk. With the chunk in slot 3, base is 2; if it returns two values the
  // top is 4, and lua_settop brings it back to 2. After a failure report_lua_error has already
  // popped the error object, so the same call changes nothing.
  const int base = lua_gettop(state) - 1;
  const int status = lua_pcall(state, 0, LUA_MULTRET, 0);
  if (status != LUA_OK) report_lua_error(prefix, status, state);
  lua_settop(state, base);
  return status;
}

}  // namespace

script_statest::~script_statest()
{
  if (state_) lua_close(state_);
}

lua_State *script_statest::get()
{
  // A failed creation leaves state_ null, so the next call tries again and callers must check the
  // result.
  if (!state_) state_ = create_lua_state();
  return state_;
}

void script_statest::replace(lua_State *fresh)
{
  // Without this test, replacing a state by itself would close it and keep the dangling pointer.
  // Passing null while a state is held closes that state and leaves the holder empty.
  if (state_ == fresh) return;
  if (state_) lua_close(state_);
  state_ = fresh;
}

lua_State *create_lua_state()
{
  // The auxiliary library's allocator, panic and warning handlers.
  lua_State *state = luaL_newstate();
  if (!state) return nullptr;
  // The package library then builds its paths from the built-in defaults,
  // not from LUA_PATH or LUA_CPATH of whoever started the program.
  lua_pushboolean(state, 1);
  lua_setfield(state, LUA_REGISTRYINDEX, "LUA_NOENV");
  static const luaL_Reg LIBRARIES[] = {
      {LUA_GNAME, luaopen_base},         {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_TABLIBNAME, luaopen_table},   {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
      {LUA_UTF8LIBNAME, luaopen_utf8},   {LUA_DBLIBNAME, luaopen_debug},
  };
  for (const luaL_Reg &library : LIBRARIES) {
    // With 1 as the last argument the module also becomes a global of its name; the copy left on
    // the stack is popped next.
    luaL_requiref(state, library.name, library.func, 1);
    lua_pop(state, 1);
  }
  // Has to come after the libraries, since it overwrites load, loadfile and dofile and edits the
  // package table, and before register_lua_globals, which runs the first script.
  confine_lua_state(state);
  register_lua_globals(state);
  return state;
}

void register_lua_globals(lua_State *state)
{
  lua_register(state, "trandom", lua_trandom);
  lua_register(state, "lua_log", lua_write_log);
  lua_register(state, "utterance", lua_utterance);
  lua_register(state, "capitalize_string_words", lua_capitalize_string_words);
  lua_register(state, "capitalize_string_first_word", lua_capitalize_string_first_word);
  // Runs last so that globals.lua can already call the functions registered above.
  run_lua_file(state, relative_pathst(GLOBALS_SCRIPT, true));
}

int32_t restart_lua_for_generation(script_statest &holder)
{
  // The new state is built completely, its globals script included, before the old one is closed.
  // If creation fails the old one is closed all the same, and current() returns null.
  holder.replace(create_lua_state());
  lua_State *state = holder.current();
  if (!state) return LUA_RUN_MEMORY_ERROR;
  return run_lua_file(state, relative_pathst(GENERATORS_SCRIPT));
}

int32_t run_lua_file(lua_State *state, const relative_pathst &path)
{
  const std::string relative = path.path.generic_string();
  const resolved_pathst resolved = path_resolve_existing(path);
  if (!resolved.found) {
    write_lua_log("Could not find file: " + relative);
    return LUA_RUN_FILE_ERROR;
  }
  const std::string full = resolved.full_path.string();
  const int status = load_lua_text_file(state, full.c_str());
  if (status != LUA_OK) {
    report_lua_error(relative, status, state);
    return status;
  }
  // Failures while running are logged under the resolved path, failures while loading under the
  // relative one.
  return call_chunk(state, full);
}

int32_t run_content_folder_scripts(lua_State *state, const std::filesystem::path &folder)
{
  lua_getglobal(state, LUA_LOADLIBNAME);
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return LUA_RUN_ERROR_ERROR;
  }
  // The table stays in this slot until the end, so the path is restored in the same table even if
  // a script assigns something else to the global `package`.
  const int package = lua_gettop(state);
  lua_getfield(state, package, "path");
  // Copied before the pop, because Lua's pointer is only good while the string is still
  // referenced.
  const std::string old_path = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
  lua_pop(state, 1);

  const std::filesystem::path resolved = path_resolve(relative_pathst(folder));
  // With an old path of "A" and a folder F this gives "A;F/?.lua", so a module found through the
  // old path wins over one of the same name in the folder.
  lua_pushstring(state, (old_path + ";" + resolved.generic_string() + "/?.lua").c_str());
  lua_setfield(state, package, "path");

  const std::string init = (resolved / "init.lua").string();
  int32_t status = load_lua_text_file(state, init.c_str());
  if (status == LUA_OK) {
    status = call_chunk(state, init);
  } else if (status == LUA_ERRFILE) {
    // A content set without scripts is the usual case.
    lua_pop(state, 1);
  } else {
    report_lua_error(init, status, state);
  }

  lua_pushstring(state, old_path.c_str());
  lua_setfield(state, package, "path");
  lua_settop(state, package - 1);
  return status;
}

void set_up_world_scripts()
{
  object_loadst &load = world.object_load;
  restart_lua_for_generation(load.lua_state);
  lua_State *state = load.lua_state.current();
  if (!state) return;
  const int32_t former = load.content_set_index;
  for (size_t i = 0; i < load.content_set_folders.size(); ++i) {
    // Set before the scripts run, so code reached from them sees the index of their own set. The
    // returned status is ignored: a failing set does not keep the next one from running.
    load.content_set_index = int32_t(i);
    run_content_folder_scripts(state, load.content_set_folders[i] / "scripts");
  }
  load.content_set_index = former;
}

void report_lua_error(const std::string &prefix, int32_t status, lua_State *state)
{
  std::string kind;
  bool message = true;
  switch (status) {
    case LUA_RUN_YIELDED: kind = "Yielded", message = false; break;
    case LUA_RUN_RUNTIME_ERROR: kind = "Runtime error: "; break;
    case LUA_RUN_SYNTAX_ERROR: kind = "Syntax error: "; break;
    case LUA_RUN_MEMORY_ERROR: kind = "Memory allocation error: "; break;
    case LUA_RUN_ERROR_ERROR: kind = "Error error (sic)", message = false; break;
    case LUA_RUN_FILE_ERROR: kind = "Could not find file: "; break;
    // An unlisted status leaves kind empty: nothing is logged, but the value on the stack top is
    // still popped.
    default: break;
  }
  if (!kind.empty()) write_lua_log(prefix + ": " + kind + (message ? error_text(state) : std::string()));
  if (lua_gettop(state) > 0) lua_pop(state, 1);
}

void write_lua_log(const std::string &line)
{
  if (line.empty()) return;
  // Held while the file is opened, written and closed, since `out` is destroyed before `hold`;
  // lines from two threads therefore cannot mix.
  std::lock_guard<std::mutex> hold(script_log_lock());
  std::ofstream out(SCRIPT_LOG, std::ios::app);
  if (!out) return;
  out << line << '\n';
  out.flush();
}

void read_lua_string_list(lua_State *state, std::vector<std::string> &out)
{
  // Made absolute because the keys and values pushed below would shift what -1 refers to.
  const int table = lua_absindex(state, -1);
  if (!lua_istable(state, table)) return;
  lua_pushnil(state);
  while (lua_next(state, table) != 0) {
    const int type = lua_type(state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
      // Converting a number in place would confuse the traversal's key.
      lua_pushvalue(state, -1);
      size_t length = 0;
      const char *text = lua_tolstring(state, -1, &length);
      out.emplace_back(text, length);
      lua_pop(state, 1);
    }
    // Removes the value but leaves the key, which the next lua_next call needs to go on.
    lua_pop(state, 1);
  }
}

void push_lua_subtable(lua_State *state, const char *field, int32_t record_hint)
{
  // Either way the stack grows by exactly one table, which the caller has to pop.
  if (lua_getfield(state, -1, field) == LUA_TTABLE) return;
  lua_pop(state, 1);
  lua_createtable(state, 0, record_hint > 0 ? record_hint : 0);
}
