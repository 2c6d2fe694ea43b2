#pragma once
// Converters of what a tool is good for, what kind of lair a creature keeps,
// what a lair looks like and what habits a creature has. None takes a report
// switch: each writes its "Unrecognized <kind> Token: " line for every token
// that matches nothing, and gives -1.

#include <cstdint>
#include <string_view>

// 0 to 25 (the tool-use vocabulary).
int16_t tool_use_from_token(std::string_view token);
// 0 to 9 (the habit vocabulary).
int16_t habit_from_token(std::string_view token);
// SIMPLE_MOUND 0, SIMPLE_BURROW 1, LABYRINTH 2, SHRINE 3, WILDERNESS_LOCATION 4.
int16_t lair_type_from_token(std::string_view token);
// HAS_DOORS 0.
int16_t lair_characteristic_from_token(std::string_view token);
