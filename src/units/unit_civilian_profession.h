#pragma once
// Which skills name a civilian profession (unitst::choose_civilian_profession
// picks among them).

#include <cstdint>

// Skills 0 to 36, 46 to 48, 54, 56, 58 to 61, 63 to 68, 73 to 75, 107 to
// 113, 115, 131, 132, 135 and 136.
bool is_civilian_profession_skill(int16_t skill);
