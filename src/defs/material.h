#pragma once
// materialst: one substance (the stone of an inorganic, a part of a plant or a
// creature, a built-in material): its names and colours per physical state,
// its temperatures and flags. Only the fields read so far are declared.

#include <cstdint>
#include <string>

#include "core/flagarray.h"

// The value of the 32-bit quantities that accept the word NONE.
inline constexpr int32_t MATERIAL_VALUE_NONE = -71534568;
// The value of a temperature that a definition leaves at NONE.
inline constexpr uint16_t MATERIAL_TEMPERATURE_NONE = 60001;

// Physical states, the index of the per-state arrays.
enum material_state : int16_t {
  MATTER_SOLID = 0,
  MATTER_LIQUID = 1,
  MATTER_GAS = 2,
  MATTER_POWDER = 3,
  MATTER_PASTE = 4,
  MATTER_PRESSED = 5,
  MATTER_STATE_COUNT = 6,
};

// Material flag numbers read so far.
enum material_flag_number : int32_t {
  MATERIAL_FLAG_EVAPORATES = 72,
};

struct materialst {
  std::string token;

  uint16_t temp_spec_heat = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_heatdam_point = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_colddam_point = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_ignite_point = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_melting_point = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_boiling_point = MATERIAL_TEMPERATURE_NONE;
  uint16_t temp_fixed = MATERIAL_TEMPERATURE_NONE;

  // Index of a colour pattern descriptor per state, -1 none.
  int32_t state_color[MATTER_STATE_COUNT] = {-1, -1, -1, -1, -1, -1};
  std::string state_name[MATTER_STATE_COUNT];
  std::string state_adj[MATTER_STATE_COUNT];

  int32_t max_edge = 0;  // sharpness the material can hold; MAX_EDGE
  int32_t base_value = 1;
  flagarrayst flags;  // 88 bits

  std::string prefix;  // put before the material's name; empty when none

  materialst() { flags.resize(88); }
};
