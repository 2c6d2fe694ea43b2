// The start of a generation run: fresh world data, the state reset, the
// parameter set copied, the seed texts completed and logged, the world named,
// its save folder chosen and the map's random generator pushed.

#include <ctime>
#include <initializer_list>
#include <filesystem>
#include <string>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "persist/save_headers.h"
#include "platform/tick.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_seeds.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_names.h"

namespace {

// Begins a generation run and makes its seeds. start_generation replaces the world data, clears
// the working state, copies the parameters, completes the seed texts, names the world and chooses
// its folder, leaving step at 1 for run_world_generation_step. Its draws go through this one
// state, which is reloaded from a clock before the seed texts and before each identity value.
// reset_after_rejection is the lighter reset between attempts at a map.
uint64_t seed_source_state = 0;

// The process start's tick count, for the first identity value.
uint32_t program_start_tick()
{
  // Set on the first call and then kept, so later starts in the same process get the same tick.
  static const uint32_t tick = get_tick_count();
  return tick;
}

// A set use_flag keeps the given text. Otherwise all 20 characters are drawn and copied to
// caller_text, so the caller can show them; only the flag passed in is set.
void complete_seed_text(std::string &text, uint8_t &use_flag, std::string &caller_text)
{
  if (use_flag) return;
  text.resize(20, ' ');
  for (char &c : text) c = seed_text_character(splitmix64_draw(seed_source_state));
  use_flag = 1;
  caller_text = text;
}

}  // namespace

// The state moves on by an odd constant and the mixing works on a copy, so equal starting states
// give equal sequences.
uint32_t splitmix64_draw(uint64_t &state)
{
  state += 0x9e3779b97f4a7c15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z = z ^ (z >> 31);
  return uint32_t(z >> 32);
}

char seed_text_character(uint32_t draw)
{
  // A draw of 100 leaves 38, which is 12 past 'a' and gives 'm'.
  const uint32_t v = draw % 62u;
  if (v < 26) return char('A' + v);
  if (v < 52) return char('a' + (v - 26));
  return char('0' + (v - 52));
}

std::string choose_region_folder(int32_t command_line_region)
{
  // A given number is used even if its folder exists; a negative one starts the search.
  if (command_line_region >= 0) return "region" + std::to_string(command_line_region);
  for (int32_t n = 1;; ++n) {
    const std::string name = "region" + std::to_string(n);
    // Gaps are filled: with region1 and region3 present, the result is region2. The folder is not
    // created here.
    if (!path_resolve_existing(std::filesystem::path("save") / name).found) return name;
  }
}

int32_t world_gen_statest::geology_work_total()
{
  int32_t placed = 0;
  for (const inorganic_rawst *inorganic : world.raws.inorganics.inorganics)
    if (inorganic && inorganic->occurs_in_geology()) ++placed;
  // Four units per inorganic that occurs in geology, but at least 500: 100 of them give 500, 200
  // give 800.
  return 4 * placed < 497 ? 500 : 4 * placed;
}

// Also runs alone after step 8, so that history starts with empty lists.
void world_gen_statest::clear_history_working_lists()
{
  for (std::vector<int32_t> *list :
       {&candidate_x, &candidate_y, &placed_x, &placed_y, &mountain_cave_x, &mountain_cave_y, &heir_relocations})
    list->clear();
  mountain_caves_left = low_caves_left = mythical_sites_left = 0;
}

// Runs at the start and again in step 1. The lists hold plain pointers, so clearing them frees
// none of the objects. With prehistory_have_initialized cleared, step 9 runs the main generator
// scripts again.
void world_gen_statest::clear_placement_lists()
{
  clear_history_working_lists();
  have_logged_parameters = false;
  rivernum = curriver = 0;
  prehistory_have_initialized = prehistory_have_caves = prehistory_have_goodevil = prehistory_have_mega = false;
  prehistory_have_beast = prehistory_have_layer_pops = prehistory_have_layer_ents = false;
  current_bandit_num = 0;
  have_placed_controllable = placed = skip_controllable = just_continued = false;
  old_total = total_civ_number = 0;
  book_count = prepare_civs_step = 0;
  predator_num = lph_num = wk = last_event_id_added = 0;
  for (std::vector<historical_entityst *> *list : {&civ_mat_list, &move_civ, &move_civ_ll, &move_site, &move_subsite,
                                                    &move_religion})
    list->clear();
  for (std::vector<world_sitest *> *list : {&neighbor, &mythical_site, &cave, &orig_cave, &disaster_site}) list->clear();
  for (std::vector<history_figurest *> *list : {&move_beast, &move_civ_actor, &move_plotter_actor}) list->clear();
  for (int32_t t = 0; t < WORLD_GEN_REGION_TYPE_COUNT; ++t) {
    normal_subregion[t].clear();
    good_subregion[t].clear();
    evil_subregion[t].clear();
  }
  entity_def.clear();
  for (std::vector<int16_t> *list : {&entity_race, &candidate_demon_c, &candidate_demon_cc, &mythical_sphere})
    list->clear();
}

// Serves both results that handle_world_generation_result acts on; that function sets the step.
// Zeroing erosion_pass_total makes step 4 build its regions anew. The rejection counts and
// accept_anyway are kept, so waivers hold across attempts.
void world_gen_statest::reset_after_rejection()
{
  cursor_x = width / 2;
  cursor_y = height / 2;
  erosion_pass_total = 0;
  erosion_pass = 0;
  river_column = 0;
  lake_row = 0;
  climate_stage = 0;
  feature_done = 0;
  feature_total = geology_work_total();
}

void world_gen_statest::start_generation(world_gen_param_setst &params)
{
  delete world.world_data;
  world.world_data = new world_datast();
  world_datast &data = *world.world_data;

  clear_placement_lists();
  history_counter = 0;
  history_value = 0;
  history_step_count = 0;
  history_finished = false;
  history_ending = end_history_requested = false;
  sort_error_logged = false;
  step = 1;
  restart_count = 0;
  for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code) {
    accept_anyway[code] = 0;
    rejection_counts[code] = 0;
  }
  erosion_pass_total = erosion_pass = river_column = lake_row = feature_done = 0;
  climate_stage = 0;
  feature_total = geology_work_total();
  finish_civ = finish_entity_1 = finish_entity_2 = finish_site = finish_extra = 0;

  version_text = "53.14";
  world_gen_param_setst &copy = world.world_gen_params;
  // Later adjustments go to this copy; of the caller's set, only the generated seed texts are
  // written.
  copy.copy_from(params);
  // The second bottom layer requires the first. With neither, volcanism is forced to zero along
  // with its minimums, so the map is not asked for volcanoes it cannot have.
  if (copy.have_bottom_layer_2) {
    copy.have_bottom_layer_1 = 1;
  } else if (!copy.have_bottom_layer_1) {
    copy.volcano_min = 0;
    copy.vol_low_min = copy.vol_mid_min = copy.vol_hi_min = 0;
    copy.minfield[WORLD_FIELD_VOLCANISM] = copy.maxfield[WORLD_FIELD_VOLCANISM] = 0;
    copy.varfield_x[WORLD_FIELD_VOLCANISM] = copy.varfield_y[WORLD_FIELD_VOLCANISM] = 0;
  }

  // The four texts draw in turn from one sequence, so a supplied text uses no draws and shifts
  // those after it.
  seed_source_state = get_tick_count();
  complete_seed_text(copy.seed, copy.use_seed, params.seed);
  complete_seed_text(copy.history_seed, copy.use_history_seed, params.history_seed);
  complete_seed_text(copy.name_seed, copy.use_name_seed, params.name_seed);
  complete_seed_text(copy.creature_seed, copy.use_creature_seed, params.creature_seed);
  seeds_recorded = true;
  // Taken after completion, so the log and the state hold the seeds really used.
  title = copy.title;
  seed = copy.seed;
  history_seed = copy.history_seed;
  name_seed = copy.name_seed;
  creature_seed = copy.creature_seed;

  gamelog_write("Generating world using parameter set " + title);
  gamelog_write(" Seed: " + seed);
  gamelog_write(" History Seed: " + history_seed);
  gamelog_write(" Name Seed: " + name_seed);
  gamelog_write(" Creature Seed: " + creature_seed);

  namest_clear(data.name);
  data.name.has_name = true;
  if (!copy.custom_name.empty()) {
    data.name.firstname = copy.custom_name;
  } else {
    // This generator serves the name alone and is popped before the map's is pushed, so naming
    // takes no draws from the map. A custom name skips it.
    push_typed_random_seed_text(name_seed, 2);
    name_generated_world(data.name);
    pop_random_generator();
  }

  width = copy.dim_x;
  height = copy.dim_y;
  cursor_x = width / 2;
  cursor_y = height / 2;
  year = 0;

  // The world's identity travels in every save and exported world made from it.
  world_identityst &identity = world.identity;
  identity = world_identityst{};
  seed_source_state = program_start_tick();
  identity.world_id = int32_t(splitmix64_draw(seed_source_state));
  // Reloaded from the clock in seconds, so the stamp does not depend on the tick behind world_id.
  seed_source_state = uint64_t(std::time(nullptr));
  identity.world_stamp = int32_t(splitmix64_draw(seed_source_state));
  std::string native, translated;
  data.name.get_native_name(native);
  data.name.get_translated_name(translated, true, false);
  identity.world_title = native + ", \"" + translated + "\"";

  save_folder = choose_region_folder(command_line_region);
  save_path = (path_preferred(std::filesystem::path("save")) / save_folder).string();

  // Stays pushed through the map steps until step 9 pops it. A rejected map returns to step 2
  // without reseeding, so the next attempt goes on with later draws.
  push_typed_random_seed_text(seed, 3);
}
