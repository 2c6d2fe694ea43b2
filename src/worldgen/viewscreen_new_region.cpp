// The world creation screen: its pages, the preparation stages, the
// generation view driving the generator one step per tick, the rejection
// prompt and the export of a finished world.

#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_detailed_map.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/loading/content_audio.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/definition_driver.h"
#include "defs/scripting/script_state.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "persist/content_sets.h"
#include "persist/mod_manager.h"
#include "persist/save/export_screen.h"
#include "persist/save/world_export.h"
#include "persist/save_folders.h"
#include "persist/save_screens.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "screens/front_end_art.h"
#include "screens/viewscreen_title.h"
#include "screens/world_gen_param.h"
#include "screens/world_gen_param_editor.h"
#include "platform/tick.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "history/entity.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "world/arena_definitions.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/world_data.h"
#include "worldgen/world_exports.h"
#include "worldgen/world_gen_param_file.h"
#include "worldgen/world_gen_object_requests.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_presets.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_map_area.h"
#include "worldgen/world_map_text.h"
#include "worldgen/world_rejection_text.h"
#include "worldgen/world_square_panel.h"
#include "render/print_text_at.h"

namespace {

// The preparation stages, one per tick, run in the order 0, 2, 3, 1, 4 to
// 32: the content sets handed to the loader, the music and script folders,
// the object files read one per tick, the second pass of each definition
// kind (4 to 13), the finaliser of each (14 to 29), the material data, the
// graphics, and then the generator started.
enum new_region_load_stage : int32_t {
  NEW_REGION_LOAD_INIT = 0,
  NEW_REGION_LOAD_OBJECTS = 1,
  NEW_REGION_LOAD_MUSIC = 2,
  NEW_REGION_LOAD_SCRIPTS = 3,
  // First of a run of numbers: the stage less 4 indexes definition_second_passes, so stage 6 is
  // its entry 2. There is room for ten entries before the finalisers begin at 14.
  NEW_REGION_LOAD_SECOND_PASSES = 4,
  // The stage less 14 indexes definition_finalizers, so stage 17 is its entry 3. Sixteen fit
  // before the material stage at 30.
  NEW_REGION_LOAD_FINALIZERS = 14,
  NEW_REGION_LOAD_MATERIALS = 30,
  NEW_REGION_LOAD_GRAPHICS = 31,
  NEW_REGION_LOAD_START = 32,
};

// Edges are included, and the arguments go row, column, row, column. The click is not used up
// here: a caller that acts on it clears mouse_left_click, or a later test could take the same
// click again.
bool left_click_in(int32_t mx, int32_t my, int32_t y1, int32_t x1, int32_t y2, int32_t x2)
{
  return enabler.mouse_left_click && my >= y1 && my <= y2 && mx >= x1 && mx <= x2;
}

void content_columns(int32_t &left, int32_t &right)
{
  get_content_column_range(left, right);
}

// The frame is three rows high with the label on the middle one, two columns in. The feed
// functions test the same rectangles with numbers of their own, so a button moved in one place has
// to be moved in the other.
void draw_labelled_button(const int32_t *frame, int32_t y1, int32_t x1, int32_t x2, const std::string &label,
                          int8_t fg = 7, bool bright = true)
{
  draw_nineslice(frame, y1, x1, y1 + 2, x2, 0);
  print_text_at(y1 + 1, x1 + 2, label, fg, bright);
}

// The order is that of the fields in basic_choice_field and of the choices array in
// start_generation; all three are indexed by the same line number.
const char *const BASIC_LABELS[BASIC_CHOICE_COUNT] = {"World map size",          "History length",
                                                      "Number of civilizations", "Maximum number of sites",
                                                      "Number of beasts",        "Natural savagery",
                                                      "Mineral occurrence"};
const char *const SIZE_CHOICES[5] = {"Pocket", "Smaller", "Small", "Medium", "Large"};
const char *const HISTORY_CHOICES[5] = {"5 years", "50 years", "100 years", "250 years", "500 years"};
const char *const AMOUNT_CHOICES[5] = {"Very low", "Low", "Medium", "High", "Very high"};
const char *const MINERAL_CHOICES[5] = {"Very rare", "Rare", "Sparse", "Frequent", "Everywhere"};

// The choice is used as an index without a check and has to be 0 to 4. Lines without a list of
// their own share the amounts from very low to very high.
const char *basic_choice_text(int32_t line, int32_t choice)
{
  if (line == BASIC_WORLD_SIZE) return SIZE_CHOICES[choice];
  if (line == BASIC_HISTORY_LENGTH) return HISTORY_CHOICES[choice];
  if (line == BASIC_MINERALS) return MINERAL_CHOICES[choice];
  return AMOUNT_CHOICES[choice];
}

// A new world or arena starts from an empty game: whatever the last game
// left in the world goes, the working save folder is emptied (a world
// abandoned half made leaves nothing behind) and every record kind numbers
// its records from 0 again.
void prepare_empty_game()
{
  game.reset_game_state(0);
  clear_working_folder("save/current");
  reset_next_global_ids();
  enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
  gps.request_redraw(2);
}

// Decides whether the menu has a Mods button. Drawing and input both ask it, because the other
// buttons stand nine columns further right when it is left out.
bool has_non_base_mod()
{
  for (const mod_headerst &mod : game.main_interface.mods)
    if (!mod.is_base_content()) return true;
  return false;
}

}  // namespace

// Tries the two numbered runs first and the single stages after them. The lower limit is tested
// before the subtraction is cast to size_t, since a negative difference would turn into a huge
// index. A number inside a run's room but past its last step gets an empty caption.
std::string new_region_load_caption(int32_t stage)
{
  size_t passes = 0, finalizers = 0;
  const definition_stepst *pass = definition_second_passes(passes);
  const definition_stepst *finalizer = definition_finalizers(finalizers);
  if (stage >= NEW_REGION_LOAD_SECOND_PASSES && size_t(stage - NEW_REGION_LOAD_SECOND_PASSES) < passes)
    return pass[stage - NEW_REGION_LOAD_SECOND_PASSES].caption;
  if (stage >= NEW_REGION_LOAD_FINALIZERS && size_t(stage - NEW_REGION_LOAD_FINALIZERS) < finalizers)
    return finalizer[stage - NEW_REGION_LOAD_FINALIZERS].caption;
  switch (stage) {
  case NEW_REGION_LOAD_INIT:
    return "Initializing...";
  case NEW_REGION_LOAD_MUSIC:
    return "Initializing music load...";
  case NEW_REGION_LOAD_OBJECTS: {
    const std::vector<std::filesystem::path> &files = world.object_load.object_files;
    // The index moves while the files are read and may lie outside the list, so it is checked and
    // the caption then goes without a file name.
    const int32_t at = world.object_load.object_file_index;
    std::string caption = "Loading object files...  ";
    if (at >= 0 && size_t(at) < files.size()) caption += files[size_t(at)].filename().string();
    return caption;
  }
  case NEW_REGION_LOAD_MATERIALS:
    return "Preparing material data...";
  case NEW_REGION_LOAD_GRAPHICS:
    return "Preparing graphics...  ";
  case NEW_REGION_LOAD_START:
    return "Finalizing...";
  default:
    return "";
  }
}

namespace {

// The local map's zoom at which a map tile is drawn at its own size (the tile
// side is zoom * 32 / 128 pixels).
constexpr int32_t NEW_WORLD_MAP_ZOOM = 128;

}  // namespace

void reset_map_zoom_for_new_world()
{
  // Without a local map view there is nothing to scale; otherwise the main
  // thread resizes the map buffers and the renderer after the next frame.
  if (gps.map_layer_buffer[0] == nullptr) return;
  // At 128 a tile side is 128 * 32 / 128 = 32 pixels.
  gps.map_zoom = NEW_WORLD_MAP_ZOOM;
  if (!gps.zoom_change_pending) gps.zoom_change_pending = true;
}

viewscreen_new_regionst::viewscreen_new_regionst()
{
  // A new world is first seen at the map's natural scale, whatever zoom the
  // last game left.
  reset_map_zoom_for_new_world();
  // Runs before the mod lists and parameter sets are filled, so that they are built on the emptied
  // game and not on what the last one left.
  prepare_empty_game();
  // The content sets and mods to choose from; the base content is active.
  if (command_line_generation()) scan_mods(game.main_interface.mods);
  mod_lists.fill_available(game.main_interface.mods, true);
  mod_lists.activate_base_content();
  read_world_gen_params(param_sets);
  loaded_tick = get_tick_count();
  mod_lists.fill_inactive_mods();
  // With a command line there is nobody to press the button, so the mods are settled from a file
  // and the loading starts from the constructor itself.
  if (command_line_generation()) {
    settle_command_line_mods();
    start_world_creation();
  }
}

void viewscreen_new_regionst::settle_command_line_mods()
{
  // gen_modlist.txt names the active mods in load order; without it the
  // base content is written there.
  std::vector<std::string> lines;
  {
    std::ifstream in("gen_modlist.txt");
    for (std::string line; std::getline(in, line);) {
      // A file with Windows line ends leaves a carriage return on each line, and the id would then
      // match no mod.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
  }
  // An empty file is treated like a missing one: the ids active now are written out, one to a
  // line, and stay active for this run.
  if (lines.empty()) {
    std::ofstream out("gen_modlist.txt", std::ios::trunc);
    for (const std::string &id : mod_lists.active.ids) out << id << '\n';
  } else {
    // The base content activated by the constructor is dropped here as well; the active list is
    // built up again from the ids in the file, in their order.
    mod_lists.active.clear();
    for (const std::string &id : lines) mod_lists.add_active_mods_by_id(id);
  }
  if (!mod_lists.active_requirements_met()) {
    errorlog_write_string("World generation: a mod of gen_modlist.txt lacks a mod it requires or meets one it conflicts with");
    return;
  }
  if (!mod_lists.active_mods_installed()) {
    errorlog_write_string("World generation: a mod of gen_modlist.txt is not installed");
    return;
  }
  mod_list_settled = true;
}

// The screen under a removed screen clears the tile layers when it becomes
// the top again, so the destructor leaves them alone.
viewscreen_new_regionst::~viewscreen_new_regionst() = default;

// The world map's tile layer is drawn only while the progress page shows it.
void viewscreen_new_regionst::hide_world_layer()
{
  // Clears the lowest bit, which render_generation sets again when it draws the tile map. The
  // layer may not exist, hence the test.
  if (gps.world_layer_buffer) gps.world_layer_buffer->flags &= uint8_t(~1u);
}

// A gen_id of -1 means that no generation was asked for on the command line.
bool viewscreen_new_regionst::command_line_generation() const { return game.command_line.gen_id != -1; }

// Ending the history early makes sense only from year 2 on and only once: it is no longer offered
// after a request or when the history is ending by itself. Drawing and input both ask here, since
// the offer moves the other two buttons.
bool viewscreen_new_regionst::offers_use_world_now() const
{
  const world_gen_statest &state = world.worldgen;
  return year >= 2 && !state.history_ending && !state.end_history_requested;
}

// Hands out the field itself, so the menu reads the chosen answer and the input stores a new one
// through the same pointer. The line has to lie within the count of questions, as it is not
// checked.
int32_t *basic_choice_field(viewscreen_new_regionst &screen, int32_t line)
{
  int32_t *fields[BASIC_CHOICE_COUNT] = {&screen.basic_world_size, &screen.basic_history_length,
                                         &screen.basic_civ_count,  &screen.basic_site_count,
                                         &screen.basic_beast_count, &screen.basic_savagery,
                                         &screen.basic_minerals};
  return fields[line];
}

// Only sets the state; the work is done by logic, which calls run_load_stage once per tick while
// loading is set. Input is ignored during that time.
void viewscreen_new_regionst::start_world_creation()
{
  load_stage = NEW_REGION_LOAD_INIT;
  load_steps_done = 0;
  loading = true;
}

// Does one stage or one part of a stage per call, so that the caption can be drawn in between. The
// early stages name their successor, because they do not run in numeric order; from the second
// passes on the number simply counts up. load_steps_done grows once for each finished stage.
void viewscreen_new_regionst::run_load_stage()
{
  switch (load_stage) {
  case NEW_REGION_LOAD_INIT: {
    // The active mods in their load order.
    content_set_list sets;
    const creation_mod_listst &active = mod_lists.active;
    for (size_t i = 0; i < active.size(); ++i) {
      content_setst set;
      set.id = active.ids[i];
      set.numeric_version = active.numeric_versions[i];
      set.earliest_compatible_numeric_version = active.earliest_compatible_versions[i];
      set.folder = active.paths[i];
      set.name = active.names[i];
      set.displayed_version = active.displayed_versions[i];
      sets.push_back(std::move(set));
    }
    // Without content sets there is nothing to read: the generator works
    // on the definitions already held.
    if (sets.empty()) {
      load_stage = NEW_REGION_LOAD_START;
    } else {
      // The old definitions go before the new content sets are made active. From here on the game
      // holds no usable definitions until the later stages have run.
      clear_loaded_definitions();
      set_active_content_sets(sets);
      // The graphics are read again from the chosen content: the main thread
      // lets the old textures go before the object files load.
      clear_graphics_definitions(graphics_store);
      load_stage = NEW_REGION_LOAD_MUSIC;
    }
    ++load_steps_done;
    return;
  }
  // The content sets' music and sounds, then the scripts, before any object
  // file is read.
  case NEW_REGION_LOAD_MUSIC:
    load_active_content_set_audio();
    load_stage = NEW_REGION_LOAD_SCRIPTS;
    ++load_steps_done;
    return;
  case NEW_REGION_LOAD_SCRIPTS:
    set_up_world_scripts();
    load_stage = NEW_REGION_LOAD_OBJECTS;
    ++load_steps_done;
    return;
  case NEW_REGION_LOAD_OBJECTS:
    // Waits for the old textures to be let go: returning without a new stage means the same test
    // is made again on the next tick.
    if (gps.texture_release_requested || gps.texture_reset_requested) return;
    // Each call does one step of the object loader and leaves the stage as it is; only when the
    // loader reports that it is done do the second passes follow.
    if (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE) {
      load_objects_step();
      return;
    }
    load_stage = NEW_REGION_LOAD_SECOND_PASSES;
    ++load_steps_done;
    return;
  // The materials are made with the descriptors; this stage only advances.
  case NEW_REGION_LOAD_MATERIALS:
    ++load_stage;
    ++load_steps_done;
    return;
  // One content folder's graphics per call; then the palettes and the
  // derived textures, and the main thread is woken to take them up.
  case NEW_REGION_LOAD_GRAPHICS:
    // A false result means that folders are left, so the stage is repeated. The index is kept in
    // the object load state and carries the position from call to call.
    if (!load_graphics_definitions_step(world.object_load.content_set_folders,
                                        world.object_load.graphics_content_set_index))
      return;
    wake_main_thread();
    ++load_stage;
    ++load_steps_done;
    return;
  case NEW_REGION_LOAD_START:
    start_generation();
    return;
  default: {
    size_t passes = 0, finalizers = 0;
    const definition_stepst *pass = definition_second_passes(passes);
    const definition_stepst *finalizer = definition_finalizers(finalizers);
    const definition_stepst *step = nullptr;
    if (load_stage >= NEW_REGION_LOAD_SECOND_PASSES && size_t(load_stage - NEW_REGION_LOAD_SECOND_PASSES) < passes)
      step = &pass[load_stage - NEW_REGION_LOAD_SECOND_PASSES];
    else if (load_stage >= NEW_REGION_LOAD_FINALIZERS && size_t(load_stage - NEW_REGION_LOAD_FINALIZERS) < finalizers)
      step = &finalizer[load_stage - NEW_REGION_LOAD_FINALIZERS];
    // A number without a step, or a step without a function, only moves on. Gaps between the last
    // second pass and the first finaliser therefore cost an empty tick each and do no harm to the
    // order.
    if (step && step->run) step->run();
    ++load_stage;
    ++load_steps_done;
    return;
  }
  }
}

// Takes the parameters from one of three places: the command line, the set selected on the
// detailed page, or the answers to the basic questions. A selected index outside the list falls
// back to the basic answers.
void viewscreen_new_regionst::start_generation()
{
  world_gen_param_setst set;
  if (command_line_generation()) {
    // The default for the command line, in place before a named set is looked up, so that a title
    // not found still leaves a complete set.
    make_medium_island_set(set);
    const command_linest &line = game.command_line;
    if (line.use_param) {
      // The title has to match exactly, and the first set that bears it is taken.
      const auto found = std::find_if(param_sets.begin(), param_sets.end(),
                                      [&](const auto &p) { return p->title == line.world_param; });
      if (found != param_sets.end()) {
        set.copy_from(**found);
        gamelog_write("Command Line: World generation parameter set located successfully.");
      } else {
        gamelog_write("Command Line: World generation parameter set " + line.world_param +
                      " not found -- using default.");
      }
    }
    if (line.use_seed) {
      const std::string seed = std::to_string(line.world_seed);
      // The one number given becomes the text of all four seeds, and each is marked as in use;
      // without the marks the text would be set but not asked for.
      set.seed = set.history_seed = set.name_seed = set.creature_seed = seed;
      set.use_seed = set.use_history_seed = set.use_name_seed = set.use_creature_seed = 1;
    }
    world.worldgen.command_line_region = line.gen_id;
  } else if (!basic_mode && cur_param_set >= 0 && size_t(cur_param_set) < param_sets.size()) {
    // The detailed page's selected set, as it stands.
    set.copy_from(*param_sets[size_t(cur_param_set)]);
  } else {
    const int32_t choices[BASIC_CHOICE_COUNT] = {basic_world_size, basic_history_length, basic_civ_count,
                                                 basic_site_count, basic_beast_count,    basic_savagery,
                                                 basic_minerals};
    make_basic_param_set(set, choices);
  }
  world.worldgen.start_generation(set);
  // Clearing the page flags and loading is what makes logic, feed and render pass on to the
  // generation view.
  mods_page = detailed_mode = basic_mode = loading = false;
  paused = rejection_prompt = false;
}

void viewscreen_new_regionst::logic()
{
  world_gen_statest &state = world.worldgen;
  // Times at which the generator has no step to do. Running without pause is asked for only
  // outside these, while the render flag below is set on every tick.
  const bool waiting = detailed_mode || basic_mode || paused || state.step == WORLD_GEN_STEP_DONE ||
                       rejection_prompt || loading;
  if (waiting)
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  else
    enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
  enabler.flags |= ENABLER_FLAG_RENDER;
  if (loading) {
    run_load_stage();
    return;
  }
  // The menu pages wait for input alone. mods_page is tested along with the two modes because it
  // lies over one of them.
  if (mods_page || detailed_mode || basic_mode) return;

  // Ends a drag once the button is up, so that the next press records a new starting point.
  if ((state.step >= WORLD_GEN_STEP_DONE || paused) && !enabler.mouse_middle_held) map_dragging = false;
  if (command_line_generation() && state.step == WORLD_GEN_STEP_DONE) {
    // The finished generation's generator is popped before anything else is done. The exports need
    // the world, so they come before the reset that clears it.
    pop_random_generator();
    export_finished_world();
    gamelog_write("Command Line: World image, detailed image and info exported.");
    std::string error;
    if (export_world(state.save_folder, "", error)) gamelog_write("Command Line: World exported.");
    state.step = WORLD_GEN_STEP_DONE + 1;  // exported once
    // Nothing plays this world here: the next generation starts from a clear one.
    game.reset_game_state(0);
    // Written with this-> because the local name state is the generator's state here and hides the
    // screen's own member.
    this->state = VIEWSCREEN_REMOVE;
    return;
  }
  // A step of 0 or less means that no generation is running, which is also how an abort stops it;
  // the world data are null from then on.
  if (state.step >= WORLD_GEN_STEP_DONE || paused || rejection_prompt || state.step <= 0 || !world.world_data)
    return;
  // One step per tick keeps the view alive. A result that says to continue needs nothing more; any
  // other result is handled first and only then explained, since the explanation reads the
  // rejection that the handling recorded.
  const int8_t result = run_world_generation_step(*world.world_data);
  if (result == WORLD_GEN_CONTINUE) return;
  handle_world_generation_result(result);
  if (!command_line_generation()) explain_rejection();
}

// Opens the prompt at every so many rejections of the same kind, not at each one: with an interval
// of 10 it comes at the 10th, the 20th and so on. A kind with an interval of 0 or less is never
// explained.
void viewscreen_new_regionst::explain_rejection()
{
  const world_gen_statest &state = world.worldgen;
  const int32_t code = state.last_rejection;
  const int32_t interval = rejection_prompt_interval(code);
  if (interval <= 0) return;
  const uint32_t count = state.rejection_counts[code];
  // The count of 0 is tested by itself, because 0 leaves no remainder and would open the prompt.
  if (count == 0 || count % uint32_t(interval) != 0) return;
  rejection_prompt = true;
  const world_gen_param_setst &params = world.world_gen_params;
  const std::string text = rejection_explanation(code, params.has_preset(WORLD_FIELD_ELEVATION),
                                                 params.has_preset(WORLD_FIELD_VOLCANISM));
  owned_string_list lines;
  // The text starts at column L + 5 and 66 columns end at L + 70, inside the frame that closes at
  // L + 76. Rows 4 to 10 are free for it above the first button.
  word_wrap_text(lines, text, 66);
  rejection_lines.clear();
  for (const std::string *line : lines) rejection_lines.push_back(*line);
  gps.request_redraw(2);
}

void viewscreen_new_regionst::abort_world_generation()
{
  // The generator is popped first, as on the other two ways out of a generation, the finished
  // command line run and the finished world's buttons.
  pop_random_generator();
  world.worldgen.step = 0;
  // The pointer is set to null right after the delete, because logic, render and the map scrolling
  // test it to see whether there is a world.
  delete world.world_data;
  world.world_data = nullptr;
  // Whatever the generation had written for the world goes with it.
  clear_working_folder("save/current");
  // A command line run ends here and does not open the title; only the screen is removed.
  if (command_line_generation()) {
    gamelog_write("Command Line: World generation manually aborted.");
    state = VIEWSCREEN_REMOVE;
    return;
  }
  // The cleaner runs first, on top; this screen goes next and leaves the new
  // title at the bottom.
  viewscreen_game_cleanerst::create(GAME_CLEANER_WHOLE_GAME);
  state = VIEWSCREEN_REMOVE;
  return_to_title(VIEWSCREEN_AT_BOTTOM);
  gamemode = GAMEMODE_NONE;
  gametype = GAMETYPE_NONE;
  gamemode_cansave = 0;
}

void viewscreen_new_regionst::export_finished_world()
{
  // Nothing is exported without a world, so the callers need not ask first.
  if (!world.world_data) return;
  export_world_map_and_info(*world.world_data);
  // The sixteen-pixel picture builds every square's details, which takes a
  // while on a large world: only the unattended generation makes it.
  if (command_line_generation())
    export_detailed_map(*world.world_data, int16_t(world.world_data->width - 1),
                        int16_t(world.world_data->height - 1));
}

// Used from the menu pages, where no generation is running, so unlike abort_world_generation it
// has no generator to pop and no world data to delete.
void viewscreen_new_regionst::return_to_title_screen()
{
  // Everything above the new title goes, whatever opened this screen.
  return_to_title(VIEWSCREEN_AT_BOTTOM);
  state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
  gamemode = GAMEMODE_NONE;
  gametype = GAMETYPE_NONE;
  gamemode_cansave = 0;
}

// ---- input -------------------------------------------------------------------

void viewscreen_new_regionst::feed(ui_key_set &keys)
{
  if (loading) return;
  // The menu and the generation view are told apart by these flags alone. With none of them set
  // the input goes to the generation view, even before a world exists.
  if (mods_page || basic_mode || detailed_mode) {
    feed_menu(keys);
    return;
  }
  feed_generation_view(keys);
}

void viewscreen_new_regionst::feed_menu(ui_key_set &keys)
{
  int32_t L = 0, R = 0;
  content_columns(L, R);
  const int32_t G = gps.rows;
  // A pointer outside the grid is given as -1, so that an old position does not count as a hit.
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  if (keys.count(interface_key::OPTIONS)) {
    keys.clear();
    return_to_title_screen();
    return;
  }
  // The Mods button is eight columns wide with one free column after it. When it is left out the
  // two buttons before it close up by those nine columns, as in render_menu.
  const int32_t shift = has_non_base_mod() ? 0 : 9;
  if (left_click_in(mx, my, G - 5, R - 70 + shift, G - 3, R - 55 + shift)) {
    enabler.mouse_left_click = false;
    // Mods that lack what they require, meet a conflict or are not installed
    // stop the creation here.
    if (!mod_lists.active_requirements_met() || !mod_lists.active_mods_installed()) return;
    start_world_creation();
    return;
  }
  // One button with three effects. On the mods page it closes that page and uncovers the mode
  // below it, whose flag has stayed set. Otherwise it swaps the basic and the detailed mode.
  if (left_click_in(mx, my, G - 5, R - 53 + shift, G - 3, R - 37 + shift)) {
    enabler.mouse_left_click = false;
    if (mods_page) {
      mods_page = false;
    } else if (basic_mode) {
      basic_mode = false;
      detailed_mode = true;
      // The entries have to exist before the detailed page is drawn or fed, so they are built at
      // the moment of the change.
      build_param_entries(*this);
      // The questions stay as they were left; the list and the typing close.
      param_set_list_open = param_list_drag = param_set_list_drag = false;
      editing_title = entering_seed = entering_value = false;
      param_list_scroll = param_set_list_scroll = 0;
    } else if (detailed_mode) {
      detailed_mode = false;
      basic_mode = true;
    }
    gps.request_redraw(2);
    return;
  }
  // Tested only when the button is drawn; its columns are partly covered by the moved buttons
  // otherwise.
  if (!shift && left_click_in(mx, my, G - 5, R - 35, G - 3, R - 28)) {
    enabler.mouse_left_click = false;
    mods_page = true;
    gps.request_redraw(2);
    return;
  }
  if (left_click_in(mx, my, G - 5, R - 26, G - 3, R - 6)) {
    enabler.mouse_left_click = false;
    keys.clear();
    return_to_title_screen();
    return;
  }
  // The mods page comes first because it lies over one of the modes, and a click would otherwise
  // reach the page below.
  if (mods_page) {
    feed_mods_page(keys);
    return;
  }
  if (!basic_mode) {
    if (detailed_mode) feed_detailed_page(keys);
    return;
  }
  // The rectangles repeat those of render_menu: for question 2 and answer 3 the rows are 15 to 17
  // and the columns L + 65 to L + 84.
  for (int32_t line = 0; line < BASIC_CHOICE_COUNT; ++line)
    for (int32_t choice = 0; choice < 5; ++choice)
      if (left_click_in(mx, my, 5 + 5 * line, L + 2 + 21 * choice, 7 + 5 * line, L + 21 + 21 * choice)) {
        enabler.mouse_left_click = false;
        *basic_choice_field(*this, line) = choice;
        return;
      }
}

// Handles the states in a fixed order: the rejection prompt, moving the map, the pause buttons,
// the pause itself, and last the finished world. Each of them returns, so a click meant for one
// cannot reach a button of another that stands in the same place.
void viewscreen_new_regionst::feed_generation_view(ui_key_set &keys)
{
  world_gen_statest &state = world.worldgen;
  int32_t L = 0, R = 0;
  content_columns(L, R);
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  if (rejection_prompt) {
    // Button 0 sits on rows 11 to 13, button 3 on rows 20 to 22. A hit closes the prompt in each
    // case; button 0 does nothing more, so the generation simply goes on.
    for (int32_t button = 0; button < 4; ++button) {
      const int32_t y1 = 11 + 3 * button;
      if (!left_click_in(mx, my, y1, L + 5, y1 + 2, L + 74)) continue;
      enabler.mouse_left_click = false;
      rejection_prompt = false;
      gps.request_redraw(2);
      const int32_t family = rejection_family(state.last_rejection);
      if (button == 1) {
        abort_world_generation();
      } else if (button == 2 && family >= 0) {
        // Accepts each code of the same family, not only the one just met, so that closely related
        // rejections do not ask again.
        for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code)
          if (rejection_family(code) == family) state.accept_anyway[code] = 1;
      } else if (button == 3) {
        for (int32_t &allow : state.accept_anyway) allow = 1;
      }
      return;
    }
    // Clicks beside the buttons and all keys end here: while the prompt is open nothing else
    // reacts.
    return;
  }
  // The map can be moved only while the generation stands still. The test for world data also
  // covers drag_map, which uses the pointer without asking.
  if ((paused || state.step >= WORLD_GEN_STEP_DONE) && world.world_data) {
    int32_t dx = 0, dy = 0;
    if (keys.count(interface_key::CURSOR_LEFT)) dx = -1;
    if (keys.count(interface_key::CURSOR_RIGHT)) dx = 1;
    if (keys.count(interface_key::CURSOR_UP)) dy = -1;
    if (keys.count(interface_key::CURSOR_DOWN)) dy = 1;
    if (dx || dy) {
      // The step is one times the speed set for that direction, held within the map so that the
      // cursor stays on a real square.
      state.cursor_x = std::clamp(state.cursor_x + dx * d_init.scroll_speed[D_INIT_SCROLL_WORLD_HORIZONTAL], 0, world.world_data->width - 1);
      state.cursor_y = std::clamp(state.cursor_y + dy * d_init.scroll_speed[D_INIT_SCROLL_WORLD_VERTICAL], 0, world.world_data->height - 1);
      gps.request_redraw(2);
    }
    // True only when the map moved; otherwise the buttons below still get this input.
    if (drag_map()) return;
  }
  if (paused) {
    // "Use world now" when offered, "Continue generating" and "Back to main menu".
    const int32_t shift = offers_use_world_now() ? 18 : 0;
    // Ends the pause as well, because the request is met by the generator, which needs further
    // steps to close the history.
    if (shift && left_click_in(mx, my, 21, L + 2, 23, L + 18)) {
      keys.clear();
      enabler.mouse_left_click = false;
      paused = false;
      state.end_history_requested = true;
    } else if (left_click_in(mx, my, 21, L + 2 + shift, 23, L + 24 + shift)) {
      keys.clear();
      enabler.mouse_left_click = false;
      paused = false;
    } else if (left_click_in(mx, my, 21, L + 26 + shift, 23, L + 46 + shift)) {
      keys.clear();
      enabler.mouse_left_click = false;
      paused = false;
      abort_world_generation();
    }
    return;
  }
  // A running generation reacts to nothing but the pause. The pause takes hold in logic, which
  // then no longer calls the generator.
  if (state.step <= 9) {
    if (keys.count(interface_key::SELECT) || keys.count(interface_key::LEAVESCREEN) ||
        left_click_in(mx, my, 21, L + 69, 23, L + 77)) {
      enabler.mouse_left_click = false;
      keys.clear();
      paused = true;
    }
    return;
  }
  // A finished world is kept either way; "Play now" goes on to the choice of
  // the kind of play, the other button back to the title.
  const bool play_now = left_click_in(mx, my, 21, L + 2, 23, L + 13);
  if (play_now || left_click_in(mx, my, 21, L + 15, 23, L + 54)) {
    enabler.mouse_left_click = false;
    // Before the pop and the save, while the world is still held in full.
    export_finished_world();
    // The world is kept as save/<folder>/world.dat, which the title's world
    // list shows; the export screen writes it over the next frames and then
    // opens the title or the game type choice. A failure is told and leaves
    // that folder as it was.
    pop_random_generator();
    // One past the finished step, which is the same mark the command line run leaves. The
    // comparisons with >= still see a finished world.
    state.step = WORLD_GEN_STEP_DONE + 1;
    create_export_screen(state.save_folder, "", play_now);
  }
}

// Moves the cursor while the middle button is held. The first call only records where the cursor
// and the pointer were; later calls measure from there and not from the last position, so rounding
// does not build up.
bool viewscreen_new_regionst::drag_map()
{
  if (!enabler.mouse_in_window) return false;
  const int32_t px = gps.mouse_pixel_x, py = gps.mouse_pixel_y;
  world_gen_statest &state = world.worldgen;
  if (!enabler.mouse_middle_held) {
    map_dragging = false;
    return false;
  }
  if (!map_dragging) {
    if (px >= 0 && py >= 0) {
      map_dragging = true;
      drag_start_x = state.cursor_x;
      drag_start_y = state.cursor_y;
      drag_start_px = px;
      drag_start_py = py;
    }
    return false;
  }
  // One world square per 16 pixels, the map following the mouse.
  const int32_t x = drag_start_x + (drag_start_px - px) / 16, y = drag_start_y + (drag_start_py - py) / 16;
  // Compared before clamping, and an unmoved map returns false, so that holding the button still
  // does not block the rest of the input.
  if (x == state.cursor_x && y == state.cursor_y) return false;
  // With the drag begun at cursor 40 and pixel 300, a pointer now at 268 gives 40 + 32 / 16 = 42:
  // pulling left shows what lies to the right.
  state.cursor_x = std::clamp(x, 0, world.world_data->width - 1);
  state.cursor_y = std::clamp(y, 0, world.world_data->height - 1);
  gps.request_redraw(2);
  return true;
}

// ---- drawing ----------------------------------------------------------------

void viewscreen_new_regionst::render(uint32_t)
{
  // Switched off before another page is drawn, as the layer keeps its last picture and would still
  // show over or behind that page.
  if (loading || mods_page || basic_mode || detailed_mode) hide_world_layer();
  if (loading) {
    render_loading();
    return;
  }
  if (mods_page || basic_mode || detailed_mode) {
    render_menu();
    return;
  }
  render_generation();
}

void viewscreen_new_regionst::render_loading()
{
  clear_screen_with_border(nullptr, -1);
  // The caption is worked out anew from the stage, so it shows the stage that the next tick will
  // run.
  print_text_at(gps.rows / 2, 2, new_region_load_caption(load_stage), 7, true);
}

// Draws the frame and the shared buttons first, then the page that is open. The order of the tests
// is that of feed_menu, so what is seen is also what takes the clicks.
void viewscreen_new_regionst::render_menu()
{
  int32_t L = 0, R = 0;
  content_columns(L, R);
  const int32_t G = gps.rows;
  gps.clear();
  draw_nineslice(window_frame(), 0, L, G - 1, R, 0);
  const int32_t shift = has_non_base_mod() ? 0 : 9;
  draw_labelled_button(primary_button_frame(), G - 5, R - 70 + shift, R - 55 + shift, "Create world");
  draw_labelled_button(plain_button_frame(), G - 5, R - 53 + shift, R - 37 + shift,
                       basic_mode ? "Detailed mode" : "Basic options");
  if (!shift) draw_labelled_button(plain_button_frame(), G - 5, R - 35, R - 28, "Mods");
  draw_labelled_button(danger_button_frame(), G - 5, R - 26, R - 6, "Back to main menu");
  if (mods_page) {
    render_mods_page();
    return;
  }
  if (!basic_mode) {
    render_detailed_page();
    return;
  }
  for (int32_t line = 0; line < BASIC_CHOICE_COUNT; ++line) {
    const int32_t y = 4 + 5 * line;
    print_text_at(y, L + 2, BASIC_LABELS[line], 7, true);
    // Read through the same function that the input writes through, so a click shows on the next
    // drawing without further steps.
    const int32_t chosen = *basic_choice_field(*this, line);
    if (line == BASIC_HISTORY_LENGTH) {
      // The middle answer, choice 2, has no note. The others warn of a history that is too short
      // or of a long wait.
      const char *note = chosen == 0   ? "In such a young world certain game elements will not be available."
                         : chosen == 1 ? "A shorter history means certain game elements might not be available."
                         : chosen == 3 ? "This may take several minutes!"
                         : chosen == 4 ? "This may take a long while!"
                                       : nullptr;
      if (note) print_text_at(y, L + 23, note, 6, true);
    }
    for (int32_t choice = 0; choice < 5; ++choice) {
      // Answers stand 21 columns apart and are 20 wide, which leaves one free column between them.
      const int32_t x1 = L + 2 + 21 * choice;
      draw_nineslice(choice == chosen ? selected_button_frame() : unselected_button_frame(), y + 1, x1, y + 3,
                     x1 + 19, 0);
      print_text_at(y + 2, L + 4 + 21 * choice, basic_choice_text(line, choice), 7, true);
    }
  }
}

void viewscreen_new_regionst::render_generation()
{
  const world_gen_statest &state = world.worldgen;
  int32_t L = 0, R = 0;
  content_columns(L, R);
  gps.clear();
  // Graphics without world map pictures would show an empty map: the
  // character map stands in for it.
  const bool map_graphics = gps.texture_indices.slot[TS_GRASSLAND_TEMP] != 0;
  // Null means that the character map is to be drawn, either because graphics are off, the
  // pictures are missing or there is no layer. The square panel further down asks the same pointer
  // to choose its way of finding the mouse.
  world_layer_bufferst *tiles = screenst::graphics_mode() && map_graphics ? gps.world_layer_buffer : nullptr;
  // Up to step 1 there is no map to show. Through step 3 the map is drawn in its early form, in
  // both the tile and the character version.
  if (state.step >= 2 && world.world_data && tiles) {
    draw_world_map(*world.world_data, tiles, state.cursor_x, state.cursor_y,
                   state.step == WORLD_GEN_STEP_DONE ? WORLD_MAP_VIEW_FINISHED : WORLD_MAP_VIEW_GENERATING, -1,
                   state.step <= 3, nullptr, 20);
    tiles->flags |= 1;
  } else if (state.step >= 2 && world.world_data) {
    // The tile layer is switched off first, because it may still be set from a time when graphics
    // were on.
    hide_world_layer();
    world_map_text_viewst view;
    view.center_x = state.cursor_x;
    view.center_y = state.cursor_y;
    view.shift_x = 20;
    view.early_generation = state.step <= 3;
    view.mode = state.step == WORLD_GEN_STEP_DONE ? 1 : 2;
    view.x2 = gps.columns - 1;
    view.y2 = gps.rows - 1;
    draw_world_map_text(*world.world_data, view);
  }
  // Drawn after the map so that the panel lies on top of it. The shift of 20 given to the map
  // views moves its centre away from the panel.
  draw_nineslice(window_frame(), 0, L, 24, L + 79, 0);
  int32_t row = state.step < 0 ? 1 : 3;
  if (state.step >= 0) {
    std::string title = "Creating the world";
    if (world.world_data && world.world_data->name.has_name) {
      std::string native, translated;
      world.world_data->name.get_native_name(native);
      world.world_data->name.get_translated_name(translated, true, false);
      // When the native and the translated name together pass 50 characters, only the translated
      // one is kept, itself cut at 50.
      std::string text = native + ", \"" + translated + "\"";
      if (text.size() > 50) text = translated.substr(0, 50);
      title = "Creating " + text;
    }
    if (state.restart_count > 0) title += " (" + std::to_string(state.restart_count) + " rejected)";
    print_text_at(1, L + 1, title, 7, false);
  }
  // Each call takes the next row, so a phase that is left out leaves no gap in the list.
  auto phase = [&](const std::string &text) { print_text_at(row++, L + 1, text, 7, false); };
  if (state.step < 8) {
    // With 50 passes in all and number 10 under way, 39 are left. The number is shown only from
    // the third pass value on and while it is above 0.
    const int32_t rivers_left = state.erosion_pass_total - state.erosion_pass - 1;
    if (state.step > 0) phase("Preparing elevation...");
    if (state.step > 1) phase("Setting temperature...");
    if (state.step >= 3) {
      std::string text = "Running rivers...";
      if (state.erosion_pass > 1 && rivers_left > 0) text += " (" + std::to_string(rivers_left) + ")";
      phase(text);
    }
    // What is left here also holds back the two lines after it: vegetation and terrain checks are
    // not listed while features are still being placed.
    const int32_t minerals_left = state.feature_total - state.feature_done;
    if (state.step > 3 && state.erosion_pass > 20 && rivers_left <= 0) {
      std::string text = "Forming lakes and minerals...";
      if (minerals_left >= 1) text = "Forming lakes and minerals... (" + std::to_string(minerals_left) + ")";
      phase(text);
    }
    if (state.step > 4 && minerals_left <= 0) phase("Growing vegetation...");
    if (state.step > 5 && minerals_left <= 0) phase("Verifying terrain...");
    if (state.step > 6) phase("Importing wildlife...");
  } else {
    render_history_lines(L);
  }
  // The prompt takes the place of the buttons, which matches feed_generation_view, where it is
  // asked first.
  if (rejection_prompt) {
    render_rejection_panel();
  } else if (state.step < 10 && paused) {
    // The first button needs 18 columns including its gap. Without it the other two move left,
    // with the same shift as in feed_generation_view.
    const int32_t shift = offers_use_world_now() ? 18 : 0;
    if (shift) draw_labelled_button(primary_button_frame(), 21, L + 2, L + 18, "Use world now");
    draw_labelled_button(plain_button_frame(), 21, L + 2 + shift, L + 24 + shift, "Continue generating");
    draw_labelled_button(danger_button_frame(), 21, L + 26 + shift, L + 46 + shift, "Back to main menu");
  } else if (state.step <= 9) {
    draw_labelled_button(plain_button_frame(), 21, L + 69, L + 77, "Pause");
  } else {
    draw_labelled_button(primary_button_frame(), 21, L + 2, L + 13, "Play now");
    draw_labelled_button(plain_button_frame(), 21, L + 15, L + 54, "Keep world and return to main menu");
  }
  // Paused or finished: the square under the mouse, as the map draws it,
  // and how to recentre.
  if ((paused || state.step > 9) && world.world_data) {
    // The panel is left out on a narrow grid, where it would have to lie over the map's centre
    // panel.
    if (R - L >= 120 && enabler.mouse_in_grid && gps.mouse_column >= 0 && gps.mouse_row >= 0) {
      // The view has to be set up like the one the map was drawn with, as the two functions below
      // use it to find where the cursor's square stands.
      world_map_text_viewst view;
      view.center_x = state.cursor_x;
      view.center_y = state.cursor_y;
      view.shift_x = 20;
      view.x2 = gps.columns - 1;
      view.y2 = gps.rows - 1;
      // The distance from the cursor's square is added to the cursor: when that square is drawn at
      // column 80 and the mouse is at 83, the square meant is three to the east.
      int32_t x = state.cursor_x + gps.mouse_column - world_map_text_column(view, state.cursor_x);
      int32_t y = state.cursor_y + gps.mouse_row - world_map_text_row(view, state.cursor_y);
      if (tiles) {
        // The tile under the mouse pointer, 16 pixels a square.
        x = state.cursor_x - 20 + (gps.mouse_pixel_x - tiles->x_origin) / WORLD_TILE_PIXELS - (tiles->columns >> 1);
        // Counts tiles from the layer's origin and takes off half its height. With 40 rows, an
        // offset of 352 pixels is tile 22, so two squares below the cursor.
        y = state.cursor_y + (gps.mouse_pixel_y - tiles->y_origin) / WORLD_TILE_PIXELS - (tiles->rows >> 1);
      }
      draw_square_panel(*world.world_data, x, y, R);
    }
    draw_recentring_hint(L, R, gps.rows);
  }
}

void viewscreen_new_regionst::render_history_lines(int32_t L)
{
  const world_gen_statest &state = world.worldgen;
  const world_historyst &history = world.history;
  // Rows 3 to 7 are shared by two sets of lines: while the history is ending this line gives way
  // to the first of the progress lines.
  if (state.step < 10 && !state.history_ending) print_text_at(3, L + 1, "Recounting legends...", 7, false);
  if (history.eras.empty()) {
    // The history has made no era yet: it is still setting the world up,
    // or it ended before its first year was out.
    const bool finished = state.history_finished || state.step >= WORLD_GEN_STEP_DONE;
    // Returns here because the lines below read the last era, and an empty list has none.
    print_text_at(5, L + 1, finished ? "Finished prehistory..." : "Prehistory init...", 7, false);
    return;
  }
  const int32_t entities = int32_t(world.entities.size());
  if (state.step < 10 && state.history_ending) {
    // Only entities of type 0 count towards this total, while the two entity lines below use the
    // full number. An empty slot in the list is passed over.
    int32_t civilisations = 0;
    for (const historical_entityst *entity : world.entities)
      if (entity && entity->type == 0) ++civilisations;  // the civilisations' materials
    const int32_t sites = world.world_data ? int32_t(world.world_data->sites.size()) : 0;
    // Gives a text such as " (3/12)" that is put directly behind a caption.
    auto progress = [](int32_t done, int32_t total) {
      return " (" + std::to_string(done) + "/" + std::to_string(total) + ")";
    };
    print_text_at(3, L + 1, "Finalizing civ mats..." + progress(state.finish_civ, civilisations), 7, false);
    print_text_at(4, L + 1, "Finalizing art..." + progress(state.finish_entity_1, entities), 7, false);
    print_text_at(5, L + 1, "Finalizing uniforms..." + progress(state.finish_entity_2, entities), 7, false);
    print_text_at(6, L + 1, "Finalizing sites..." + progress(state.finish_site, sites), 7, false);
  } else {
    // The last era may be an empty slot, in which case the line starts without a name.
    std::string era = history.eras.back() ? history.eras.back()->name : std::string();
    abbreviate_if_longer(era, 37);
    print_text_at(5, L + 1, era + ", year " + std::to_string(year), 7, false);
    print_text_at(6, L + 1, "Historical figures: " + std::to_string(history.figures.size()), 7, false);
  }
  // Row 7 stays free while the history is being finished and comes back with the final count when
  // the world is done.
  if (state.step == WORLD_GEN_STEP_DONE || !state.history_ending)
    print_text_at(7, L + 1, "   Events: " + std::to_string(history.events.size()), 7, false);
}

void viewscreen_new_regionst::render_rejection_panel()
{
  int32_t L = 0, R = 0;
  content_columns(L, R);
  draw_nineslice(window_frame(), 1, L + 3, 23, L + 76, CLEAR_CELL_CHARACTERS);
  print_text_at(2, L + 5, rejection_heading(world.worldgen.last_rejection), 7, true);
  // The lines were wrapped once in explain_rejection, so nothing has to be worked out on each
  // drawing.
  for (size_t i = 0; i < rejection_lines.size(); ++i) print_text_at(4 + int32_t(i), L + 5, rejection_lines[i], 7, true);
  const char *const labels[4] = {"CONTINUE until you give me another warning.",
                                 "ABORT NOW and I'll look over my parameters.",
                                 "ALLOW THIS REJECTION TYPE and continue reporting others.",
                                 "ALLOW ALL REJECTS, even if I end up with a legends-only world!"};
  // The rows and columns are those tested in feed_generation_view, where the index decides what a
  // button does. The labels therefore have to stay in this order.
  for (int32_t button = 0; button < 4; ++button)
    draw_labelled_button(plain_button_frame(), 11 + 3 * button, L + 5, L + 74, labels[button]);
}

// ---- arena stand-in and construction ----------------------------------------

viewscreen_new_arenast::viewscreen_new_arenast() : stand_in_screenst("Object Testing Arena")
{
  // As for a new world, the game is emptied first and the mod lists are built afterwards, with the
  // base content active and the rest left as inactive.
  prepare_empty_game();
  mod_lists.fill_available(game.main_interface.mods, false);
  mod_lists.activate_base_content();
  mod_lists.fill_inactive_mods();
  read_arena_definitions(world.arenas);
  world.arenas.chosen = 0;
}

void viewscreen_new_arenast::logic()
{
  enabler.flags |= ENABLER_FLAG_RENDER;
  // The arena's world gets its curses, secrets and evil weather from the
  // generator scripts once, when the definitions they build on are held.
  if (!objects_generated && !world.raws.creatures.creatures.empty()) {
    // Set before the call, so the objects are made a single time however often this function runs.
    // Until creature definitions are held the test simply repeats.
    objects_generated = true;
    generate_arena_objects(world.world_data);
  }
  // The ordinary work of a screen is still done by the base class.
  viewscreenst::logic();
}

// The screen is handed to the screen list, which removes it later; the pointer returned is for use
// and not for deleting. With a command line generation the loading is already under way when this
// returns.
viewscreen_new_regionst *new_region_screen()
{
  auto *screen = new viewscreen_new_regionst();
  add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
  return screen;
}

// Works like new_region_screen: the list takes the screen over and the pointer is only lent.
viewscreen_new_arenast *new_arena_screen()
{
  auto *screen = new viewscreen_new_arenast();
  add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
  return screen;
}

// ---- mods page ----------------------------------------------------------------

namespace {

// The geometry of the mods page: the two dividers, the entries a list shows
// and each list's right end (two columns further left with a scroll bar).
struct mods_page_layoutst {
  // L and R are the content columns and G the grid's rows. B is the lower edge, Q and J are the
  // two dividers, n is the number of entries shown, and A and K are the right ends of the two
  // lists.
  int32_t L = 0, R = 0, G = 0, B = 0, J = 0, Q = 0, n = 0, A = 0, K = 0;

  // With L 0, R 119 and G 50 this gives B 39, J 79, Q 39 and n 12. Twenty available mods need a
  // scroll bar, so A is 35; five active ones do not, so K is 77. Input and drawing build the same
  // layout, and n is at least 1 even in a very low window.
  mods_page_layoutst(size_t available, size_t active)
  {
    content_columns(L, R);
    G = gps.rows;
    B = G - 11;
    J = (L + 2 * R) / 3;
    Q = (L + J) / 2;
    n = std::max(1, (G - 14) / 3);
    A = int32_t(available) > n ? Q - 4 : Q - 2;
    K = int32_t(active) > n ? J - 4 : J - 2;
  }
};

// A text cut to fit a room of w columns, ending in "..." when there is space.
std::string fit_to_room(std::string text, int32_t w)
{
  // In a room of 10 a text of 7 characters is left alone, while "abcdefghij" becomes "abcd...".
  // The text is longer than the new size whenever this is reached, so the resize only shortens. A
  // room under 3 leaves the text as it is.
  if (int32_t(text.size()) >= w - 2 && w - 3 >= 0) {
    text.resize(size_t(w - 3));
    if (w - 3 > 3) text.replace(text.size() - 3, 3, "...");
  }
  return text;
}

// Three rows by three columns with the sign in the middle, the same field that feed_mods_page
// tests for a click.
void draw_icon(int32_t row, int32_t x1, char sign)
{
  draw_nineslice(plain_button_frame(), row, x1, row + 2, x1 + 2, 0);
  print_text_at(row + 1, x1 + 1, std::string(1, sign), 7, true);
}

// Keeps the last page full: 20 entries with 12 shown hold the scroll at 8 or less. With fewer
// entries than places the difference is negative and the result is 0.
void clamp_scroll(int32_t &scroll, size_t count, int32_t n)
{
  scroll = std::max(0, std::min(scroll, int32_t(count) - n));
}

// An entry is spread over seven lists that share one index. They have to be swapped together, or a
// name would stand beside another mod's path and version. A further list in the type would need
// its own line here.
void swap_entries(creation_mod_listst &list, size_t a, size_t b)
{
  std::swap(list.ids[a], list.ids[b]);
  std::swap(list.numeric_versions[a], list.numeric_versions[b]);
  std::swap(list.earliest_compatible_versions[a], list.earliest_compatible_versions[b]);
  std::swap(list.paths[a], list.paths[b]);
  std::swap(list.names[a], list.names[b]);
  std::swap(list.displayed_versions[a], list.displayed_versions[b]);
  std::swap(list.records[a], list.records[b]);
}

}  // namespace

void viewscreen_new_regionst::feed_mods_page(ui_key_set &keys)
{
  creation_mod_listst &available = mod_lists.inactive, &active = mod_lists.active;
  const mods_page_layoutst g(available.size(), active.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  // The bar is built afresh whenever it is needed; what lasts between calls is only the scroll
  // position and the drag mark. The numbers have to be the same as in render_mods_page, or the
  // slider would not be where it is drawn.
  auto bar_of = [&](size_t count, int32_t scroll) {
    scrollbarst bar;
    bar.configure(scroll, 0, int32_t(count) - 1, g.n, 3, 3 * g.n);
    return bar;
  };
  // Keys over a list that scrolls.
  if (int32_t(available.size()) > g.n && mx >= g.L && mx <= g.Q - 1 && my >= 0 && my <= g.G - 11) {
    scrollbarst bar = bar_of(available.size(), available_mods_scroll);
    if (scrollbarst::feed(bar, keys, available_mods_scroll, available_mods_drag)) return;
  }
  if (int32_t(active.size()) > g.n && mx >= g.Q + 1 && mx <= g.R && my >= 0 && my <= g.G - 11) {
    scrollbarst bar = bar_of(active.size(), active_mods_scroll);
    if (scrollbarst::feed(bar, keys, active_mods_scroll, active_mods_drag)) return;
  }
  // Slider drags.
  for (auto [drag, scroll, count] : {std::tuple{&available_mods_drag, &available_mods_scroll, available.size()},
                                     std::tuple{&active_mods_drag, &active_mods_scroll, active.size()}}) {
    // Goes on even when the pointer has left the bar. A drag also takes the input for itself,
    // including the call in which the button is found released.
    if (!*drag) continue;
    if (enabler.mouse_left_held) {
      scrollbarst bar = bar_of(count, *scroll);
      scrollbarst::drag_to(bar, my);
      *scroll = bar.position;
    } else {
      *drag = false;
    }
    return;
  }
  if (!enabler.mouse_left_click) return;
  // Scroll-bar clicks.
  if (int32_t(available.size()) > g.n && mx >= g.A + 1 && mx <= g.A + 2 && my >= 2 && my <= 3 * g.n + 1) {
    enabler.mouse_left_click = false;
    scrollbarst bar = bar_of(available.size(), available_mods_scroll);
    scrollbarst::click_at(bar, my, available_mods_scroll, available_mods_drag);
    return;
  }
  if (int32_t(active.size()) > g.n && mx >= g.K + 1 && mx <= g.K + 2 && my >= 2 && my <= 3 * g.n + 1) {
    enabler.mouse_left_click = false;
    scrollbarst bar = bar_of(active.size(), active_mods_scroll);
    scrollbarst::click_at(bar, my, active_mods_scroll, active_mods_drag);
    return;
  }
  // The inactive list depends on the active one, so it is filled again after a change. Both scroll
  // positions are then fitted to the new counts, as a shorter list could leave one past its end.
  auto rebuild = [&] {
    mod_lists.fill_inactive_mods();
    const mods_page_layoutst after(mod_lists.inactive.size(), mod_lists.active.size());
    clamp_scroll(available_mods_scroll, mod_lists.inactive.size(), after.n);
    clamp_scroll(active_mods_scroll, mod_lists.active.size(), after.n);
  };
  // The available entries: the add icon.
  for (int32_t k = 0; k < g.n && size_t(available_mods_scroll + k) < available.size(); ++k) {
    // Entry k takes three rows, so the third one shown, k 2, lies on rows 8 to 10.
    const int32_t top = 2 + 3 * k;
    if (my < top || my > top + 2) continue;
    if (mx >= g.A - 4 && mx <= g.A - 2) {
      enabler.mouse_left_click = false;
      // Appends the mod at the end of the load order. After the rebuild the positions worked out
      // above no longer fit the lists, which is why the function returns at once.
      active.append_from(available, size_t(available_mods_scroll + k));
      rebuild();
      return;
    }
  }
  // The active entries: remove, earlier, later.
  for (int32_t k = 0; k < g.n && size_t(active_mods_scroll + k) < active.size(); ++k) {
    const int32_t top = 2 + 3 * k;
    const size_t i = size_t(active_mods_scroll + k);
    if (my < top || my > top + 2) continue;
    if (mx >= g.Q + 4 && mx <= g.Q + 6) {
      enabler.mouse_left_click = false;
      // The mod comes back to the other list through the rebuild, which finds it no longer active.
      active.erase(i);
      rebuild();
      return;
    }
    // The first entry has nothing before it and gets no icon. A swap changes only the load order
    // and not which mods are active, so no rebuild is needed.
    if (i > 0 && mx >= g.K - 7 && mx <= g.K - 5) {
      enabler.mouse_left_click = false;
      swap_entries(active, i, i - 1);
      return;
    }
    if (i + 1 < active.size() && mx >= g.K - 4 && mx <= g.K - 2) {
      enabler.mouse_left_click = false;
      swap_entries(active, i, i + 1);
      return;
    }
  }
}

void viewscreen_new_regionst::render_mods_page()
{
  const creation_mod_listst &available = mod_lists.inactive, &active = mod_lists.active;
  const mods_page_layoutst g(available.size(), active.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  draw_nineslice(window_frame(), 0, g.L, g.B, g.R, 0);
  for (int32_t column : {g.Q, g.J})
    for (int32_t row = 1; row < g.B; ++row) {
      gps.set_cursor(row, column);
      gps.set_color(7, 0, false);
      gps.put_char(179, 1);
    }
  // Stays null unless the pointer is over an entry that has a record. It is filled while the lists
  // are drawn and used for the details column afterwards.
  const mod_headerst *hovered = nullptr;
  for (int32_t k = 0; k < g.n && size_t(available_mods_scroll + k) < available.size(); ++k) {
    const size_t i = size_t(available_mods_scroll + k);
    const int32_t top = 2 + 3 * k;
    print_text_at(top + 1, g.L + 2, fit_to_room(available.names[i] + " " + available.displayed_versions[i], g.A - 4 - (g.L + 2)),
             7, true);
    // Not each entry has a record, so the pointer is tested before it is asked.
    if (available.records[i] && available.records[i]->installed()) print_text_at(top + 2, g.L + 2, "Installed", 2, true);
    draw_icon(top, g.A - 4, '+');
    if (mx >= g.L + 2 && mx <= g.A && my >= top && my <= top + 2) hovered = available.records[i];
  }
  for (int32_t k = 0; k < g.n && size_t(active_mods_scroll + k) < active.size(); ++k) {
    const size_t i = size_t(active_mods_scroll + k);
    const int32_t top = 2 + 3 * k;
    // Trouble depends on the other active mods and their order, so it is asked again on each
    // drawing and shown by another colour.
    const bool trouble = mod_lists.active_entry_in_trouble(i);
    print_text_at(top + 1, g.Q + 8, fit_to_room(active.names[i] + " " + active.displayed_versions[i], g.K - 7 - (g.Q + 2)),
             trouble ? 4 : 7, true);
    if (mx >= g.Q + 2 && mx <= g.K && my >= top && my <= top + 2) hovered = active.records[i];
    draw_icon(top, g.Q + 4, '-');
    if (i > 0) draw_icon(top, g.K - 7, 24);
    if (i + 1 < active.size()) draw_icon(top, g.K - 4, 25);
  }
  for (auto [count, scroll, column, drag] : {std::tuple{available.size(), available_mods_scroll, g.A + 1, available_mods_drag},
                                             std::tuple{active.size(), active_mods_scroll, g.K + 1, active_mods_drag}}) {
    // A list that fits has no bar, and its entries reach two columns further, as set in the
    // layout.
    if (int32_t(count) <= g.n) continue;
    scrollbarst bar;
    bar.configure(scroll, 0, int32_t(count) - 1, g.n, 3, 3 * g.n);
    scrollbarst::render(bar, mx, my, column, drag, 0);
  }
  if (!hovered) return;
  const int32_t X = g.J + 2;
  // Wrapping is done again only when the mod, its version or the column's width has changed. All
  // three are stored with the lines, so resizing the window also renews them.
  if (desc_mod_id != hovered->id || desc_mod_version != hovered->numeric_version || desc_width != g.R - g.J - 1) {
    owned_string_list wrapped;
    word_wrap_text(wrapped, hovered->description, g.R - g.J - 4);
    desc_lines.clear();
    for (const std::string *line : wrapped) desc_lines.push_back(*line);
    desc_mod_id = hovered->id;
    desc_mod_version = hovered->numeric_version;
    desc_width = g.R - g.J - 1;
  }
  print_text_at(2, X, hovered->name.empty() ? "Unnamed mod" : hovered->name, 7, true);
  print_text_at(3, X, "Author: " + (hovered->author.empty() ? std::string("Unknown author") : hovered->author), 7, true);
  print_text_at(4, X,
           "Version: " + (hovered->displayed_version.empty() ? std::to_string(hovered->numeric_version)
                                                              : hovered->displayed_version),
           7, true);
  // The last row used so far. It is 5 even without the line on compatibility, which leaves a free
  // row before the description.
  int32_t h = 5;
  if (hovered->numeric_version != hovered->earliest_compatible_numeric_version) {
    print_text_at(5, X,
             "Earliest compatible version: " +
                 (hovered->earliest_compatible_displayed_version.empty()
                      ? std::to_string(hovered->earliest_compatible_numeric_version)
                      : hovered->earliest_compatible_displayed_version),
             7, true);
    h = 6;
  }
  int32_t row = h;
  if (!desc_lines.empty()) {
    print_text_at(h + 1, X, "Description:", 7, true);
    // With h at 5 the heading stands on row 6, row 7 stays free and the text begins on row 8.
    row = h + 3;
    for (const std::string &line : desc_lines) {
      // Cuts long text off above the lower part of the column; the lists below stop at the same
      // row.
      if (row > g.B - 12) break;
      print_text_at(row++, X, line, 7, false);
    }
  }
  if (!hovered->requirements.empty() || !hovered->conflicts.empty()) {
    // Sets the requirements off from what stands above them by a free row.
    ++row;
    for (const mod_requirementst &need : hovered->requirements) {
      if (row > g.B - 12) break;
      const std::string label = need.kind == MOD_REQUIRES_ID_BEFORE_ME  ? "Must be after "
                                : need.kind == MOD_REQUIRES_ID_AFTER_ME ? "Must be before "
                                                                         : "Requires ";
      print_text_at(row, X, label, 7, true);
      // Starts right after its label, whose length differs with the kind of requirement. The row
      // moves on only here, so that label and id share a line.
      print_text_at(row++, X + int32_t(label.size()), need.id, 3, true);
    }
    for (const std::string &conflict : hovered->conflicts) {
      if (row > g.B - 12) break;
      print_text_at(row, X, "Conflicts with ", 7, true);
      // The 15 is the length of the label before it, including its last space.
      print_text_at(row++, X + 15, conflict, 3, true);
    }
  }
  // The invitation to open the mod's folder waits for a way to open it.
}
