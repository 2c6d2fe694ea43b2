#pragma once
// An active designation tool on the keepstead screen: the row of option
// buttons above the toolbar (the group's tools, rectangle or free draw, the
// advanced options with the dig filter, priorities and blueprints, and the
// traffic cost panel), and the tool applied to the map from the mouse or the
// keyboard cursor: rectangles, free draw and carved-track routes.

#include <cstdint>
#include <vector>

#include "keepstead/main_input.h"

struct worldst;

// The groups of the designation toolbar.
enum designation_group : int32_t {
    DESIGNATION_GROUP_NONE = -1,
    DESIGNATION_GROUP_DIG,
    DESIGNATION_GROUP_CHOP,
    DESIGNATION_GROUP_GATHER,
    DESIGNATION_GROUP_SMOOTH,
    DESIGNATION_GROUP_ITEMS,
    DESIGNATION_GROUP_TRAFFIC,
    DESIGNATION_GROUP_ERASE
};

// The group of a tool; none for -1 and for 13 and 22, which no button sets
// (2 and 4 count as dig tools).
designation_group group_of_designation_tool(int32_t tool);

// The option row's first column for the group: its toolbar button's column,
// kept inside the interface columns by the group's width (the erase group
// unclamped).
int32_t designation_row_start(designation_group group, int32_t left, int32_t right);

// The column of the advanced options toggle of the active tool's group
// (-1 for the item and erase groups).
int32_t designation_toggle_column(int32_t tool, int32_t row_start);

// Link 46: the option row of the active tool and the traffic cost panel.
main_input_result designation_options_link(main_input_framest &frame, ui_key_set &keys);
// Link 47: the active tool applied at the keyboard cursor or under the
// mouse.
main_input_result designate_on_map_link(main_input_framest &frame, ui_key_set &keys);

// The stairs tool's tutorial step (its first corner set, or a stairwell's
// top ordered): the popup on topic 4 notes it once.
void stairs_tutorial_step();

// Gives the tiles of a carved-track route their connections toward their
// neighbours on the route: a hidden tile is skipped, a tile whose type
// already has the connections carved is left alone; the others get the
// connection bits, lose their smoothing mark, take the blueprint mark as
// the blueprint mode says and the priority of new designations.
void designate_track_route(worldst &world, const std::vector<int16_t> &xs, const std::vector<int16_t> &ys,
                           const std::vector<int16_t> &zs);
