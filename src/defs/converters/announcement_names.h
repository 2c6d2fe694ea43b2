#pragma once
// The display name of each announcement type, as the settings screen lists
// them; a type without a name is not listed there.

#include <cstdint>
#include <string>

// The type's name, or "None" for a type without one and any number outside 0
// to 353.
std::string &get_announcement_type_name(int16_t type, std::string &out);
