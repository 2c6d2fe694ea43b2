#pragma once
// personalityst: the character of one creature. Declared so far: its stress.
#include <cstdint>

struct personalityst {
    int32_t stress = 0;  // kept between -100,000 and 100,000
};
