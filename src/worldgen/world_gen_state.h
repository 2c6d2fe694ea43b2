#pragma once
// world_gen_statest: the world generator's working state, a member of the
// world object: the step machine's place between ticks, the rejection
// counters and waivers, the seeds in use, the part the history step works in
// and the chronicle of events that the world creation screen shows. Also the
// generation start and the step machine that the world creation screen
// calls once per tick.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct entity_rawst;
struct historical_entityst;
struct history_figurest;
struct markup_text_boxst;
struct world_datast;
struct world_gen_param_setst;
struct world_regionst;
struct world_sitest;

inline constexpr int32_t MAP_REJECTION_CODE_COUNT = 53;
// The step value of a complete world.
inline constexpr int16_t WORLD_GEN_STEP_DONE = 10;

// The step machine's results.
enum world_gen_step_result : int8_t {
  WORLD_GEN_CONTINUE = 0,
  WORLD_GEN_REJECTED = 1,  // the caller goes back to step 2
  WORLD_GEN_RESTART = 2,   // the caller resets the world and goes back to step 1
};

// One slice of the history simulation: true when history is complete;
// restart set asks for a new world. Until the history simulation registers
// its own, history completes at once with year 1 and no civilisations.
using world_gen_history_stepper = bool (*)(bool &restart);
void set_world_gen_history_stepper(world_gen_history_stepper stepper);

inline constexpr int32_t WORLD_GEN_REGION_TYPE_COUNT = 10;

struct world_gen_statest {
  int16_t step = 0;  // the next step 1..9; 10 complete, 0 idle
  int32_t restart_count = 0;
  int32_t accept_anyway[MAP_REJECTION_CODE_COUNT] = {};
  uint32_t rejection_counts[MAP_REJECTION_CODE_COUNT] = {};
  int16_t last_rejection = -1;
  int32_t width = 0, height = 0;
  int32_t river_column = 0;
  int32_t lake_row = 0;  // where the lakes of river_column go on
  int8_t climate_stage = 0;  // of the geology step: 0 and 1 the climate, 2 and 3 the biomes, 4 the veins
  int32_t feature_done = 0, feature_total = 500;
  bool sort_error_logged = false;
  int32_t finish_civ = 0, finish_entity_1 = 0, finish_entity_2 = 0, finish_site = 0, finish_extra = 0;
  bool history_finished = false;
  // The history reached its last year; the player asked it to end now ("Use
  // world now"). Both are cleared when generation starts over.
  bool history_ending = false, end_history_requested = false;
  int32_t cursor_x = 0, cursor_y = 0;
  std::vector<int16_t> mountain_x, mountain_y;  // river starts of the erosion passes
  int32_t erosion_pass_total = 0, erosion_pass = 0;
  bool seeds_recorded = false;
  std::string title, seed, history_seed, name_seed, creature_seed;
  // The world's save folder name ("region" and a number) and its full path.
  std::string save_folder;
  std::string save_path;
  // Program-start overrides: the region number of unattended generation (-1
  // none) and the tick counts the seeds and identity are drawn from (0 reads
  // the clocks).
  int32_t command_line_region = -1;
  // The version text of the program that made the world (its identity is
  // the world object's `identity`).
  std::string version_text;

  // The history step's progress: a counter, its working lists and two
  // values. The placement of caves and mythical sites keeps the squares still
  // open to it, those of the current kind it has placed and, while low-lying
  // caves are placed, those of the mountain caves, with how many of each
  // kind are still to come; a figure's death queues the heirs who inherit
  // property at another site (figure ids) for the weekly relocation.
  int32_t history_counter = 0;
  std::vector<int32_t> candidate_x, candidate_y, placed_x, placed_y, mountain_cave_x, mountain_cave_y;
  std::vector<int32_t> heir_relocations;
  int32_t mountain_caves_left = 0, low_caves_left = 0, mythical_sites_left = 0;
  int64_t history_value = 0;
  int32_t history_step_count = 0;
  // The running chronicle of the history shown while the world is made.
  std::unique_ptr<markup_text_boxst> chronicle;
  int32_t chronicle_scroll = 0;
  uint32_t chronicle_time = 0;     // tick count of the last chronicle line
  int32_t chronicle_event_id = -1;  // the last history event shown

  // The bookkeeping of the history's placement passes: the civilisations
  // still choosing materials, the sites near the one being placed, the
  // river count, the prehistory's stages done, the sites, regions,
  // entities and figures the passes work through and the spheres of the
  // mythical powers. None owns what it lists; every list is emptied with
  // the history (clear_placement_lists) before the world it points into goes.
  bool have_logged_parameters = false;
  std::vector<historical_entityst *> civ_mat_list;
  std::vector<world_sitest *> neighbor;
  int32_t rivernum = 0, curriver = 0;
  bool prehistory_have_initialized = false, prehistory_have_caves = false, prehistory_have_goodevil = false,
       prehistory_have_mega = false, prehistory_have_beast = false, prehistory_have_layer_pops = false,
       prehistory_have_layer_ents = false;
  std::vector<world_sitest *> mythical_site, cave, orig_cave;
  int32_t current_bandit_num = 0;
  bool have_placed_controllable = false, placed = false, skip_controllable = false, just_continued = false;
  std::vector<entity_rawst *> entity_def;
  std::vector<int16_t> entity_race;
  int32_t old_total = 0, total_civ_number = 0;
  // One list per region type.
  std::vector<world_regionst *> normal_subregion[WORLD_GEN_REGION_TYPE_COUNT],
      good_subregion[WORLD_GEN_REGION_TYPE_COUNT], evil_subregion[WORLD_GEN_REGION_TYPE_COUNT];
  std::vector<int16_t> candidate_demon_c, candidate_demon_cc;
  int32_t book_count = 0;
  std::vector<world_sitest *> disaster_site;
  int32_t prepare_civs_step = 0;
  std::vector<historical_entityst *> move_civ, move_civ_ll, move_site, move_subsite, move_religion;
  std::vector<history_figurest *> move_beast, move_civ_actor, move_plotter_actor;
  int32_t predator_num = 0, lph_num = 0, wk = 0, last_event_id_added = 0;
  std::vector<int16_t> mythical_sphere;

  // Empties the working lists and counters above and the history step's
  // working lists.
  void clear_placement_lists();
  // Empties the history step's working lists, keeping their storage.
  void clear_history_working_lists();

  // Empties the chronicle: its words, its links and its layout.
  void clear_chronicle();
  // Begins a new world from params (which receives the generated seed texts):
  // fresh world data, reset counters, completed and logged seeds, the world's
  // name and save folder, and the map's random generator pushed.
  void start_generation(world_gen_param_setst &params);
  // After a rejected or restarted map: the counters the caller resets.
  void reset_after_rejection();
  // The units of geology work to do.
  static int32_t geology_work_total();

  world_gen_statest();
  ~world_gen_statest();
  world_gen_statest(const world_gen_statest &) = delete;
  world_gen_statest &operator=(const world_gen_statest &) = delete;
};

// One step, or one slice of a long step, of the generation under way.
int8_t run_world_generation_step(world_datast &data);
// What the world creation screen does on a non-zero result of the step
// machine: counts the restart and sends the machine back to step 2 (rejected)
// or resets the world to step 1 (restart).
void handle_world_generation_result(int8_t result);

// Counts and logs a rejection (map_rejection_log.txt when LOG_MAP_REJECTS is
// on and the text is not empty).
void log_map_rejection(const std::string &text, int32_t code);
