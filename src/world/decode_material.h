#pragma once
// decode_material: the material definition a material reference (type and
// index) names in the loaded definitions: 0 the inorganic of that index, 1 to
// 18 and 619 to 658 the built-in material of that slot, 19 to 418 a creature's
// or a figure's creature's material, 419 to 618 a plant's material. A
// reference into a list that does not hold it gives the fallback built-in
// material of its kind (slot 0, 19 or 419); any other type gives null.

#include <cstdint>

struct materialst;

materialst *decode_material(int16_t mat_type, int32_t mat_index);

enum material_temperature_property : int32_t {
  MATERIAL_TEMP_SPECIFIC_HEAT,
  MATERIAL_TEMP_BOILING_POINT,
  MATERIAL_TEMP_MELTING_POINT,
  MATERIAL_TEMP_HEAT_DAMAGE_POINT,
  MATERIAL_TEMP_COLD_DAMAGE_POINT,
  MATERIAL_TEMP_IGNITION_POINT,
  MATERIAL_TEMP_FIXED,
};

// A temperature (material_temperature_property) of the material a reference
// names; 60001 (none) when the reference names no material.
uint16_t get_material_temperature(int16_t mat_type, int32_t mat_index, int32_t property);
