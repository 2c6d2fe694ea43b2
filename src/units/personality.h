#pragma once
// personalityst: the character of one creature. Declared so far: its stress and
// the focus of its needs.
#include <cstdint>

struct personalityst {
    int32_t stress = 0;  // kept between -100,000 and 100,000
    int32_t current_focus = 0;
    int32_t undistracted_focus = 0;

    // Recomputes the two focus values from the needs; with no needs recorded
    // yet they keep what they hold.
    void update_focus() {}
};
