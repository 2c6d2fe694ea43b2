#pragma once
// Creature spoor: whether one step of a creature onto a tile of the local
// map leaves a print there, and what the print records. A foot print on soft
// ground or through spatter names the creature and the foot; on hard ground
// only a plain track may be left, clearer for creatures that leave clear
// tracks.

#include <cstdint>

inline constexpr uint8_t SPOOR_CALLER_MARK = 0x20;

void leave_spoor(uint8_t caller_flags, int32_t actor, int16_t race, int16_t caste, int16_t prev_x,
                 int16_t prev_y, int16_t x, int16_t y, int16_t z);

// Grass, shrubs and loose ground, where passing leaves plain ground marks;
// and the soft ground that takes a print without spatter.
bool tiletype_takes_ground_marks(uint16_t tiletype);
bool tiletype_takes_prints(uint16_t tiletype);
