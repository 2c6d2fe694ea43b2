#pragma once
// materialst: one substance (the stone of an inorganic, a part of a plant or a
// creature, a built-in material). Only the fields read so far are declared.

#include <cstdint>
#include <string>

// The value of the 32-bit quantities that accept the word NONE.
inline constexpr int32_t MATERIAL_VALUE_NONE = -71534568;

struct materialst {
  std::string token;
  int32_t max_edge = 0;  // sharpness the material can hold; MAX_EDGE
  int32_t base_value = 1;
};
