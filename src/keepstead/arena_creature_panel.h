#pragma once
// The arena creature panel's choices of the creature the arena's
// creature tool (main mode 10) places: race and caste, side, tameness, the
// condition applied, skills with their levels and the equipment, one entry
// per distinct item with its count. The panel's own lists, scrolls and
// filter belong to its screen; the tool reads only what is here.

#include <cstdint>
#include <vector>

#include "keepstead/interface_panel.h"

struct interaction_effectst;

struct arena_creature_panelst : interface_panelst {
    int32_t tab = 0;  // 0 creature, 1 skills, 2 equipment, 3 conditions
    int16_t race = -1;
    int16_t caste = -1;
    int32_t side = 0;        // 0 independent
    int32_t condition = -1;  // index into `conditions`, -1 none
    bool tame = false;
    std::vector<int16_t> skills;
    std::vector<int32_t> skill_levels;  // parallel to skills
    // The chosen equipment (parallel; every count at least 1).
    std::vector<int16_t> equipment_types, equipment_subtypes, equipment_material_types;
    std::vector<int32_t> equipment_material_indices;
    std::vector<int32_t> equipment_counts;
    // The conditions offered, each an interaction effect; not owned.
    std::vector<interaction_effectst *> conditions;
};
