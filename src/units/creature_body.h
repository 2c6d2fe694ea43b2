#pragma once
// creature_bodyst: the looks and build of one creature as they are rolled
// before it exists as a unit (a character being made, a deity's portrait):
// its caste, the hand that takes weapons, its physical attributes, body
// reserve, appearance modifiers, hair styles, genes and colours.

#include <cstdint>
#include <vector>

#include "units/unit_attribute.h"

inline constexpr int32_t CREATURE_BODY_PHYSICAL_ATTRIBUTES = 6;

struct creature_bodyst {
  int32_t unused = 0;
  int32_t caste_key = -1;           // the identifying value of the caste it was made for
  int16_t weapon_grasp_part = -1;   // caste body part that takes weapons first
  unit_attribute physical_attributes[CREATURE_BODY_PHYSICAL_ATTRIBUTES];
  int32_t body_reserve = 0;
  std::vector<int32_t> body_modifiers;  // one per body appearance modifier of the caste
  std::vector<int32_t> part_modifiers;  // one per body-part appearance modifier
  std::vector<int32_t> extra_values;
  // One entry per styleable tissue unit of the caste, in parallel: the style
  // kind (-1 none), the civilisation, its style preference, the caste's
  // style slot and the length (-30000 none).
  struct tissue_stylesst {
    std::vector<int16_t> kinds;
    std::vector<int32_t> civs, preference_ids, slot_ids, lengths;
  } tissue_styles;
  // Appearance genes and colour genes.
  struct genesst {
    std::vector<uint8_t> appearance, colors;
  } genes;
  std::vector<int32_t> colors;  // the chosen colour of each colour modifier

  creature_bodyst() = default;
  ~creature_bodyst() { destroy(); }
  creature_bodyst(const creature_bodyst &) = default;
  creature_bodyst &operator=(const creature_bodyst &) = default;

  // Frees every list (colours, both gene arrays, the five style lists and
  // the two modifier lists); the attributes are kept.
  void destroy();
};
