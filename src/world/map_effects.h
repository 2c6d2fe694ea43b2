#pragma once
// The world's passing marks on the map: short-lived signs of something that
// happened on a tile (a creature that fell into a chasm leaves a fading
// mark). They are not saved; the map view draws them while they last.

#include <cstdint>
#include <vector>

inline constexpr int16_t MAP_EFFECT_FALL_MARK = 2;

struct map_effectst {
    int16_t kind = -1;
    int8_t foreground = 0, background = 0;
    bool bright = false;
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t strength = 0;  // 0..100, fades as the mark goes
};

// The marks on the current map, oldest first.
std::vector<map_effectst> &map_effects();
void add_map_effect(const map_effectst &effect);
// The character a fall mark of this strength is drawn with.
uint8_t fall_mark_char(int32_t strength);
