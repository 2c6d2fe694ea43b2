#pragma once
// The names of a room's quality by its value (office, bedroom, dining room,
// tomb) and the colour of a room's value beside the value a unit's offices
// require.

#include <cstdint>
#include <string>

// The quality phrase of the value for the room kind (0 office, 1 bedroom,
// 2 dining room, 3 tomb); empty for any other kind.
std::string get_room_quality_name(int32_t value, int32_t kind);
// Sets the print colour: cyan when nothing is required, white when the room
// is good enough, yellow when it falls short, red when there is none.
void set_room_need_color(int32_t value, int32_t required);
