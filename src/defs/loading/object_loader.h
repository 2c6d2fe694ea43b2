#pragma once
// The staged definition loader: reads the definition files of every active
// content set, kind by kind in a fixed order, one step per call (one search for
// a kind's files, or one file), so that the screen driving it can draw its
// progress between steps. It runs the first pass of the two-pass kinds and the
// whole of the one-pass kinds; second passes and finalisers come after it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "defs/loading/object_types.h"
#include "defs/scripting/script_state.h"
#include "persist/records/raw_characterisation.h"

// The stages: 0 start, 1 to 20 the kinds below, 21 finished.
inline constexpr int32_t OBJECT_LOAD_STAGE_DONE = 21;

struct object_loadst {
  int32_t object_load_stage = 0;
  int32_t object_load_progress = 0;  // steps that searched for files
  std::vector<std::filesystem::path> object_files;  // of the kind being read
  int32_t object_file_index = 0;
  int32_t content_set_index = 0;  // names the source of every definition read
  int32_t graphics_content_set_index = 0;
  std::filesystem::path current_content_folder;

  // The active content sets in load order, one entry each.
  std::vector<std::string> content_set_ids;
  std::vector<int32_t> content_set_numeric_versions;
  std::vector<int32_t> content_set_earliest_compatible_versions;
  std::vector<std::filesystem::path> content_set_folders;
  std::vector<std::string> content_set_names;
  std::vector<std::string> content_set_displayed_versions;

  object_sourcesst object_sources;

  // A saved or exported world's definitions: the stage of that load (0 to
  // SAVED_LOAD_STAGE_DONE), its progress count, and the generated definitions
  // made from the save's texts, each a range of its kind's list, waiting for
  // their finalisation.
  int32_t saved_load_stage = 0;
  int32_t saved_load_progress = 0;
  std::vector<std::pair<size_t, size_t>> saved_item_batches;
  std::vector<std::pair<size_t, size_t>> saved_interaction_batches;
  std::vector<std::pair<size_t, size_t>> saved_inorganic_batches;
  std::vector<std::pair<size_t, size_t>> saved_plant_batches;
  std::vector<std::pair<size_t, size_t>> saved_creature_batches;
  std::vector<std::pair<size_t, size_t>> saved_entity_batches;
  std::vector<std::pair<size_t, size_t>> saved_reaction_batches;
  // The registration batches of generated definitions: how long each kind's
  // list was before and after each one. A saved world takes over its save's,
  // and a save keeps them.
  std::vector<raw_generation_runst> generated_batches;

  // The world's script interpreter (defs/scripting/script_state.h), replaced
  // whenever a world, an arena or a saved world sets its scripts up.
  script_statest lua_state;
};

// The file-name prefix and object kind of stage 1 to 20; null otherwise.
const char *object_load_stage_prefix(int32_t stage);
const char *object_load_stage_kind(int32_t stage);
// The caption the loading screen shows for a stage ("Languages...").
const char *object_load_stage_caption(int32_t stage);

// One step of the loader (nothing once the stage is 21 or more).
void load_objects_step();

// Frees every loaded definition of every kind, in the order a load starts
// with.
void clear_loaded_definitions();
