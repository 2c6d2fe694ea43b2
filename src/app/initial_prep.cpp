/*
 * Prepares the program's global state before a window exists. initial_preparation runs the steps
 * in a fixed order and gives up at the first one that answers false, so a later step can count on
 * the earlier ones. The command line is parsed early because its gen_id picks the ending: -1 leads
 * to push_first_screen, any other number to start_command_line_generation. The helpers pass
 * results on mainly through shared globals such as game, gps, enabler and world, so moving a step
 * can change what a later one finds.
 */
#include "app/initial_prep.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/musicsound.h"
#include "audio/musicsound_backend.h"
#include "persist/save_folders.h"
#include "keepstead/announcement_settings.h"
#include "app/command_line.h"
#include "core/crash_context.h"
#include "defs/d_init.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/paths.h"
#include "keepstead/plotinfo.h"
#include "core/random.h"
#include "keepstead/report.h"
#include "core/version.h"
#include "defs/converters/unit_type_skills.h"
#include "keepstead/button_help.h"
#include "keepstead/game.h"
#include "keepstead/meeting_script.h"
#include "keepstead/military/symbol_chooser.h"
#include "platform/tick.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "screens/viewscreen_initial_prep.h"
#include "ui/viewscreen.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_params.h"

namespace fs = std::filesystem;

namespace {

// The smallest record the id-vector helpers accept: they need nothing from it but an id member.
struct self_test_recordst {
  int32_t id;
};

// Blink windows of the top-bar lights: entry e holds v - 50, v - 1, v, v + 49,
// v + 50, v + 99 with v = 50 (e + 1).
void fill_light_sweep(int32_t *table, int entries)
{
  // Entry 0 has v = 50 and gets 0, 49, 50, 99, 100, 149; entry 1 has v = 100 and gets 50, 99, 100,
  // 149, 150, 199. The six values form three touching windows of 50, and each entry starts one
  // window later than the last. The table must have room for 6 * entries values, so 11 entries
  // need 66.
  for (int e = 0; e < entries; ++e) {
    const int32_t v = 50 * (e + 1);
    const int32_t values[6] = {v - 50, v - 1, v, v + 49, v + 50, v + 99};
    for (int k = 0; k < 6; ++k) table[e * 6 + k] = values[k];
  }
}

// Makes one working folder under the preferred root; when that fails, portable
// mode is switched over for the run and the other root is tried.
bool make_working_folder(const char *folder, const char *message)
{
  std::error_code ec;
  // create_directories also returns false for a folder that already exists, so success is judged
  // by ec, which stays clear in that case.
  fs::create_directories(path_preferred(relative_pathst(folder)), ec);
  if (!ec) return true;
  set_portable_mode(!portable_mode());
  ec.clear();
  fs::create_directories(path_preferred(relative_pathst(folder)), ec);
  if (!ec) return true;
  report_fs_error(ec, message, true);
  return false;
}

// Sizes come from gps, not from a window, since preparation ends before the renderer opens one.
// The buffers are handed to gps as raw pointers and nothing here keeps or deletes them.
void create_layer_buffers()
{
  for (int slot = 0; slot < MAP_LAYER_BUFFER_SLOTS; ++slot) {
    auto *buffer = new map_layer_bufferst();
    buffer->resize_pixels(gps.window_width, gps.window_height, gps.map_zoom);
    gps.add_map_layer_buffer(slot, buffer);
  }
  auto *world_buffer = new world_layer_bufferst();
  world_buffer->resize_pixels(gps.window_width, gps.window_height);
  gps.add_world_layer_buffer(world_buffer);
}

// False, with one error line, when the run cannot be what was asked: a bad
// seed or a parameter set that does not exist.
bool start_command_line_generation()
{
  const command_linest &line = game.command_line;
  // A bad seed is found after gen_id was stored, so such a run still counts as generating and is
  // refused here instead of falling back to the first screen.
  if (!line.gen_error.empty()) {
    errorlog_write_string(line.gen_error);
    std::fprintf(stderr, "%s\n", line.gen_error.c_str());
    return false;
  }
  // An existing folder is not a failure: true lets preparation finish, but new_region_screen is
  // not reached.
  if (save_folder_exists(region_folder_name(line.gen_id))) {
    gamelog_write("Command Line: World generation aborted because folder exists.");
    return true;
  }
  viewscreen_new_regionst *screen = new_region_screen();
  // The title must match exactly. With an empty list none_of is true, so a requested set is then
  // refused as well; NONE leaves use_param alone and skips the search.
  if (line.use_param && std::none_of(screen->param_sets.begin(), screen->param_sets.end(),
                                     [&](const auto &set) { return set->title == line.world_param; })) {
    const std::string text = "Command Line: World generation parameter set " + line.world_param + " not found.";
    gamelog_write(text);
    errorlog_write_string(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    return false;
  }
  gamelog_write("Command Line: World generation initiated.");
  return true;
}

// The screen is set up and refreshed before add_viewscreen puts it on top. A generating run does
// not come here, so it makes no sound backend either.
void push_first_screen()
{
  auto *first = new viewscreen_initial_prepst();
  first->progress_stage = 0;
  enabler.flags |= ENABLER_FLAG_BASIC_FONT;
  first->refresh();
  // With sound off the player keeps the backend that never starts.
  if (!init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF))
    musicsound.set_backend(make_musicsound_sound_system_backend());
  musicsound.reset_music_selection();
  add_viewscreen(first, VIEWSCREEN_ON_TOP, nullptr);
}

}  // namespace

// The number is written without padding: 007 on the command line is read as 7 and gives region7.
std::string region_folder_name(int32_t region) { return "region" + std::to_string(region); }

bool save_folder_exists(const std::string &folder)
{
  for (const root_pathst &root : path_roots_in_order(relative_pathst("save"))) {
    std::error_code ec;
    // A root without a save folder simply has nothing to list.
    if (!fs::exists(root.full_path, ec)) continue;
    // Both the constructor and increment take ec, so an unreadable folder ends the loop instead of
    // throwing; a range-based for would advance with the throwing form.
    for (fs::directory_iterator it(root.full_path, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename() == folder) return true;
    if (ec) errorlog_write_string(ec.message());
  }
  return false;
}

void fill_profession_skill_lists(geometry_tablesst &tables)
{
  for (int16_t unit_type = 0; unit_type < PROFESSION_COUNT; ++unit_type) {
    // The skill lookup appends; a repeated preparation must not double the lists.
    tables.profession_skills[unit_type].clear();
    tables.profession_skills_secondary[unit_type].clear();
    // One number serves both as the unit type looked up and as the index of the lists filled.
    get_unit_type_skills(unit_type, tables.profession_skills[unit_type], tables.profession_skills_secondary[unit_type]);
  }
}

bool run_id_vector_self_test()
{
  bool ok = true;
  // A failed check is logged and the test carries on, so one run reports every failing check
  // before false is returned.
  auto check = [&ok](bool passed, const char *message) {
    if (passed) return;
    errorlog_write(message);
    ok = false;
  };
  self_test_recordst first{0}, second{1};
  std::vector<self_test_recordst *> records;

  add_to_global_id_vector(&first, records);
  check(get_index_from_global_id_vector(0, records) == 0,
        "get_index_from_global_id_vector failed to return 0 on first element");
  add_to_global_id_vector(&second, records);
  check(get_index_from_global_id_vector(1, records) == 1,
        "get_index_from_global_id_vector failed to return 1 on second element");
  check(get_index_from_global_id_vector(0, records) == 0,
        "get_index_from_global_id_vector failed to return 0 on first element after adding second");
  // The vector goes from ids 0, 1 to just 1, so id 1 moves down to index 0 and id 0 is no longer
  // found. The records live on the stack, and first is used again below.
  remove_from_id_vector(0, records);
  check(get_index_from_global_id_vector(1, records) == 0,
        "get_index_from_global_id_vector failed to return 0 on first element after removing first");
  check(get_index_from_global_id_vector(0, records) == -1,
        "get_index_from_global_id_vector failed to return -1 on missing first element");

  // The binary vector must cope with repeated elements: four copies of id 0.
  std::vector<int32_t> ids;
  for (int i = 0; i < 4; ++i) {
    auto at = std::lower_bound(ids.begin(), ids.end(), first.id);
    ids.insert(at, first.id);
  }
  bool already_present = false;
  const int32_t index = add_unique_to_binary_vector_always_index(first.id, ids, already_present);
  check(already_present,
        "add_unique_to_binary_vector_always_index failed to find existing element in vector with 4 such elements");
  // Any of the four copies is a valid answer, so 0 to 3 all pass. The range is tested first so
  // that a bad index is never used to read ids.
  check(index >= 0 && index < (int32_t)ids.size() && ids[index] == 0,
        "add_unique_to_binary_vector_always_index failed to return index of existing element in vector with 4 "
        "such elements");

  std::vector<self_test_recordst *> local{&first};
  for (int i = 0; i < 2; ++i)
    check(get_from_local_id_vector(0, local) == &first,
          "get_from_local_id_vector failed to return element known to be there");
  return ok;
}

bool initial_preparation()
{
  version = CURRENT_SAVE_VERSION;
  min_load_version = OLDEST_LOADABLE_VERSION;
  movie_version = CURRENT_MOVIE_VERSION;
  set_version_crash_header("");
  game.start_tick = get_tick_count();
  if (debug_gamelog) gamelog_write("*** STARTING NEW GAME ***");

  if (!run_id_vector_self_test()) return false;

  if (!enabler.command_line.empty()) {
    gamelog_write("Command Line: " + enabler.command_line);
    parse_command_line(game.command_line, enabler.command_line);
  }

  fill_light_sweep(game.light_sweep_wide, 11);
  fill_light_sweep(game.light_sweep_narrow, 7);
  fill_light_sweep(game.light_sweep_button, 4);

  read_announcement_settings();

  // A region that is not a number sets gen_id back to -1, so that run starts normally with the
  // first screen.
  const bool generating = game.command_line.gen_id != -1;
  if (generating) init.media_flags.set_flag(INIT_MEDIA_FLAG_SOUND_OFF);

  d_init.load();
  seed_random_from_clock();
  // Freed report slots are found again from the world's list.
  report_pool().live_list = &world.reports.reports;

  if (!make_working_folder("save/current", "Could not make save/current folder, error: ")) return false;
  if (!make_working_folder("data/installed_mods", "Could not make data/installed_mods folder, error: ")) return false;
  if (!make_working_folder("mods", "Could not make mods folder, error: ")) return false;
  clear_working_folder("save/current");

  reset_next_global_ids();

  fill_profession_skill_lists(world.geometry_tables);
  fill_geometry_tables(world.geometry_tables);

  // Comes after the id counters are reset and the lookup tables filled, so new_region_screen runs
  // with both in place.
  if (generating && !start_command_line_generation()) return false;

  create_layer_buffers();

  fill_button_help(game.main_interface);
  build_symbol_color_table(game.main_interface.symbol_chooser.colors);

  build_meeting_scripts(plotinfo.meeting_texts, plotinfo.meeting_scripts);

  if (!generating) push_first_screen();
  return true;
}
