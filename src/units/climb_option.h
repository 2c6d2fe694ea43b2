#pragma once
// A climbing choice as the adventure menus hold it: where the unit is, where
// it will be, and the tile it will hold on to.

#include <cstdint>
#include <string>

inline constexpr int32_t CLIMB_OPTION_KIND = 3;

struct climb_optionst {
    int32_t kind = -1;  // 3: a climbing option
    int16_t from_x = -30000, from_y = -30000, from_z = -30000;
    int16_t to_x = -30000, to_y = -30000, to_z = -30000;
    int16_t hold_x = -30000, hold_y = -30000, hold_z = -30000;
};

// The menu label of a climbing option ("Hang from " or "Hold " the tile, the
// direction of the hold, where from, and the air, water or magma around the
// new place); nothing for another kind. `out` is emptied first.
void describe_climb_option(const climb_optionst &option, std::string &out);
