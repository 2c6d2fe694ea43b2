#pragma once
// The arena's own controls on the keepstead screen: the conflict level and
// morale switch at the right edge, and the arena tool bar at the bottom with
// its creature, fluids, tree and weather buttons, the fluid sub-bar and the
// units button.

#include <cstdint>

#include "keepstead/main_input.h"

struct plant_rawst;
struct plantst;
struct worldst;

// The arena tool bar's first column: centred, or 12 right of `left` when
// the interface is narrow.
int32_t arena_toolbar_start(int32_t left, int32_t right);
// Gives the level to every side of every unfinished fight in progress.
void apply_arena_conflict_level(worldst &world, int32_t level);

// Whether snow or mud may lie on a tile of the type.
bool tiletype_accepts_spatter(int32_t tiletype);
// Applies fluid tool `mode` (12 water, 13 magma, 14 snow, 15 mud, 16 remove)
// to the tile when it qualifies.
void apply_arena_fluid(worldst &world, int32_t mode, int16_t x, int16_t y, int16_t z);
// Every tile of the box between the two corners, all levels between included.
void paint_arena_fluid_box(worldst &world, int32_t mode, int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by,
                           int32_t bz);
// The fluid tools on the map: single tiles while the button is held, or a
// rectangle by two clicks over the levels from the first corner to the one
// shown. True when it painted.
bool arena_fluid_tool(ui_key_set &keys);

// The tile a one-click arena tool is used on, at the level shown: the mouse's
// on a left click, else the keyboard cursor's on SELECT (each taken up).
// False when neither was given.
bool arena_tool_target(ui_key_set &keys, int32_t &x, int32_t &y);

// Plants a grown tree of the kind and age in years at the tile: a body of
// 9 x 9 cells on up to 10 levels (fewer near the map's top) with its trunk
// at the centre, grown over the tree's years and laid on the map. Null when
// the kind is not among the world's plants or the tile lies off the map.
plantst *plant_arena_tree(worldst &world, const plant_rawst *kind, int32_t age_years, int16_t x, int16_t y, int16_t z);
// The tree tool (main mode 11) on the map: the clicked tile, or the
// keyboard cursor on SELECT, gets a tree from the tree panel at the level
// shown. True when a tree was planted; the input goes on either way.
bool arena_tree_tool(ui_key_set &keys);

// The drawing of the arena toolbar: the hover help of its buttons, of the
// fluid bar while a fluid tool is active and of the units button, and the box
// naming the active arena tool.
void draw_arena_toolbar(int32_t area_left, int32_t area_right, int32_t mouse_col, int32_t mouse_row);

main_input_result arena_conflict_link(main_input_framest &frame, ui_key_set &keys);
main_input_result arena_tools_link(main_input_framest &frame, ui_key_set &keys);
