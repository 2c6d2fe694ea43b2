#pragma once
// The player's world-generation parameter sets in prefs/world_gen.txt: one
// [WORLD_GEN] block per set in the bracketed token form of the settings
// files, with the preset grid rows after the key lines; the ten built-in sets
// that stand in when the file yields none.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct world_gen_param_setst;

using world_gen_param_set_list = std::vector<std::unique_ptr<world_gen_param_setst>>;

// LARGE ISLAND, LARGE REGION, MEDIUM ISLAND, ..., POCKET REGION, appended.
void make_builtin_param_sets(world_gen_param_set_list &sets);

// The sets of the file's lines; every problem is one error-log line and the
// reading goes on.
void read_world_gen_param_lines(const std::vector<std::string> &lines, world_gen_param_set_list &sets);
// prefs/world_gen.txt (per-user root first), else the shipped
// data/init/world_gen.txt; the built-in sets when neither yields a set.
void read_world_gen_params(world_gen_param_set_list &sets);
// Every set, each block followed by an empty line.
std::string world_gen_params_text(const world_gen_param_set_list &sets);
// Writes prefs/world_gen.txt in the preferred root; false when it could not.
bool save_world_gen_params(const world_gen_param_set_list &sets);
