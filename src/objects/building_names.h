#pragma once
// The generic name of a building type and subtype, used where there is no
// building yet or where kinds are listed: "Bed", "Smelter", the race's own word
// for a stoneworker followed by "'s Workshop".

#include <cstdint>
#include <string>

// Clears `out` and gives the name; a type outside 0..54 leaves it empty. The
// race (a creature definition, -1 for none) names the workshops of some
// professions; the custom type names a custom workshop or furnace.
void get_building_type_name(std::string &out, int16_t type, int16_t subtype, int16_t race, int32_t custom_type);
// Appends the display name of an activity zone kind ("Bedroom"); "Invalid
// Type" for a number that names none.
void get_civzone_type_name(int32_t kind, std::string &out);
