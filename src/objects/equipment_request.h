#pragma once
// equipment_specst: one piece of a uniform as the equipment code asks the
// stores for it (itemst::match_equipment_spec scores an item against it).

#include <cstdint>

// Bits of `equipment_specst::weapon_use`.
enum : int32_t {
  EQUIPMENT_SPEC_ANY_WEAPON = 1 << 0,
  EQUIPMENT_SPEC_MELEE_WEAPON = 1 << 1,
  EQUIPMENT_SPEC_RANGED_WEAPON = 1 << 2,
};

struct equipment_specst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;  // -1 any
  int16_t mat_class = -1;     // -1 any; the material classes of the ammunition filter
  int16_t mat_type = -1;      // -1 any
  int32_t mat_index = -1;     // -1 any
  int32_t color = -1;         // a colour descriptor, -1 any
  int32_t weapon_use = 0;
};
