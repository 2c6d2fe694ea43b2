#pragma once
// The one-time preparation between arming the crash reports and opening the
// window: version numbers, game log, the id-vector self test, the command line,
// the announcement and game-play settings, the working folders, the id
// counters and lookup tables, the meeting scripts, and finally an unattended
// world generation or the first screen. Answers false when the program must not
// go on (the engine start then exits with status 1).

#include <cstdint>
#include <string>

bool initial_preparation();

bool run_id_vector_self_test();

struct geometry_tablesst;
// Sets each profession's main and supporting skill lists.
void fill_profession_skill_lists(geometry_tablesst &tables);

// The folder of a region number under save/ ("region" and the number).
std::string region_folder_name(int32_t region);
// Whether save/<folder> exists under either root; a listing error is logged
// and the other root is still searched.
bool save_folder_exists(const std::string &folder);
