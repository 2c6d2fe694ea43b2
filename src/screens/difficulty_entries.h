#pragma once
// The custom difficulty list and the preset match, shared by the settings
// window and the embark preparation: each keeps its own working copy of the
// keepstead's difficulty and its own entry list over that copy.

#include <memory>
#include <vector>

struct difficultyst;
class world_gen_param_basest;

using difficulty_entry_list = std::vector<std::shared_ptr<world_gen_param_basest>>;

// Replaces `entries` with one entry per setting, each editing `d`. The
// entries point into `d`, which must outlive them.
void build_difficulty_entries(difficultyst &d, difficulty_entry_list &entries);

// Sets each preset to the first whose values `d` holds unchanged, else to
// custom.
void match_difficulty_presets(difficultyst &d);
