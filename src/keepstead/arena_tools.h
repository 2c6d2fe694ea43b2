#pragma once
// The arena's own controls on the keepstead screen: the conflict level and
// morale switch at the right edge, and the arena tool bar at the bottom with
// its creature, fluids, tree and weather buttons, the fluid sub-bar and the
// units button.

#include <cstdint>

#include "keepstead/main_input.h"

struct worldst;

// The arena tool bar's first column: centred, or 12 right of `left` when
// the interface is narrow.
int32_t arena_toolbar_start(int32_t left, int32_t right);
// Gives the level to every side of every unfinished fight in progress.
void apply_arena_conflict_level(worldst &world, int32_t level);

main_input_result arena_conflict_link(main_input_framest &frame, ui_key_set &keys);
main_input_result arena_tools_link(main_input_framest &frame, ui_key_set &keys);
