#pragma once
// Numbers the body's size and warmth rules share: the range of stored fat and
// the step at which it shows, and the appearance modifier kinds that scale a
// whole body or part (0 HEIGHT, 1 BROADNESS, 2 LENGTH).

#include <cstdint>

inline constexpr int32_t BODY_STORED_FAT_MAX = 999999;
inline constexpr int32_t BODY_FAT_STEP = 2500;
inline constexpr int16_t APPEARANCE_KIND_HEIGHT = 0;
inline constexpr int16_t APPEARANCE_KIND_LENGTH = 2;
