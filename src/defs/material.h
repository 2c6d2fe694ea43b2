#pragma once
// materialst: one substance (the stone of an inorganic, a part of a plant or a
// creature, a built-in material): its names and colours per physical state,
// its temperatures and flags. Only the fields read so far are declared.

#include <cstdint>
#include <string>

#include "core/flagarray.h"
#include "defs/material_vocab.h"

// The value of the 32-bit quantities that accept the word NONE.
inline constexpr int32_t MATERIAL_VALUE_NONE = -71534568;
// The temperature that a definition leaves at NONE: no such point, and no
// bound for a tolerated range.
inline constexpr uint16_t TEMPERATURE_NONE = 60001;

struct materialst {
  std::string token;

  uint16_t temp_spec_heat = TEMPERATURE_NONE;
  uint16_t temp_heatdam_point = TEMPERATURE_NONE;
  uint16_t temp_colddam_point = TEMPERATURE_NONE;
  uint16_t temp_ignite_point = TEMPERATURE_NONE;
  uint16_t temp_melting_point = TEMPERATURE_NONE;
  uint16_t temp_boiling_point = TEMPERATURE_NONE;
  uint16_t temp_fixed = TEMPERATURE_NONE;

  // Index of a colour pattern descriptor per state (material_state), -1 none.
  int32_t state_color[MATERIAL_STATE_COUNT] = {-1, -1, -1, -1, -1, -1};
  std::string state_name[MATERIAL_STATE_COUNT];
  std::string state_adj[MATERIAL_STATE_COUNT];

  int32_t max_edge = 0;  // sharpness the material can hold; MAX_EDGE
  int32_t base_value = 1;
  flagarrayst flags;  // material_flag bits, 88

  std::string prefix;  // put before the material's name; empty when none

  materialst() { flags.resize(MATERIAL_FLAG_COUNT); }
};
