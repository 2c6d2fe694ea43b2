#pragma once
// Shared between the ghost's deeds and its target choice; not for other code.

#include <cstdint>
#include <string>

struct unitst;
struct unit_ghost_infost;

// What one tick of haunting has decided so far.
struct ghost_tickst {
    unitst &ghost;
    unit_ghost_infost &record;
    bool wander = false;     // no way to the target: drift about instead
    bool tick_over = false;  // a thrown object ends the tick at once
};

inline constexpr int16_t ANNOUNCEMENT_GHOST_ATTACK = 139;
inline constexpr int16_t ANNOUNCEMENT_POSSESSED_TANTRUM = 285;
inline constexpr int16_t ANNOUNCEMENT_BUILDING_TOPPLED_BY_GHOST = 286;
// The path goal of every approach.
inline constexpr int16_t GHOST_PATH_GOAL = 161;

// The ghost's relation to the victim for its thoughts: 1 spouse, 10 lover, 2
// mother, 3 father, 12 child, 11 sibling, 51 pet, else the victim's figure's
// relationship code toward the ghost's figure, -1 none.
int32_t ghost_relation(const unitst &ghost, const unitst &victim);
// Gives the victim the thought with the ghost's relation as subject.
void ghost_thought(const unitst &ghost, unitst &victim, int32_t thought, int32_t manner);
// Announces with colour and brightness as every ghost deed does.
void ghost_announce(int16_t type, int16_t color, const std::string &text, int16_t x, int16_t y, int16_t z,
                    unitst *unit_a, unitst *unit_d);
// Sets made_known and makes the one-time request for the ghost music.
void ghost_made_known(unit_ghost_infost &record);
// The name of the unit in a ghost's sentence: "you" for the adventurer in
// adventure mode, else the name with training.
std::string ghost_text_name(const unitst &unit);
// The unit's position, or that of the cage holding it; x -30000 for none.
void ghost_target_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z);

// Lets the ghost's kind choose what to do next (the kind's own deeds happen here).
void choose_ghost_target(ghost_tickst &tick);
