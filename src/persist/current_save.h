#pragma once
// current_savest: the save or exported world that the next load or adoption
// reads, held by the world object as `world.current_save`.

#include <cstdint>
#include <filesystem>
#include <string>

#include "persist/save_headers.h"

// The save or exported world the next load or adoption reads, set by the title
// screen before it opens the load or adopt screen, with the load's stage
// counters.
struct current_savest {
  std::string save_folder_name;  // the folder under save/ the running world belongs to
  std::filesystem::path save_folder_path;  // its full path
  save_game_headerst save_header;   // when a save is loaded
  region_headerst world_header;     // when an exported world is adopted
  int32_t load_stage = 0;
  int32_t load_substage = 0;
};
