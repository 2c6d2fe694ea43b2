#pragma once
// Material references: every record made of something names its material by a
// type and an index, decoded on demand against the world's loaded
// definitions. Types: -1 none; 0 an inorganic (index: its position); 1-18
// built-in materials; 19-218 a creature's material (index: the creature);
// 219-418 the material of a historical figure's creature (index: the figure
// id); 419-618 a plant's material (index: the plant); 619-658 built-in
// materials without a token; anything else is invalid.

#include <cstdint>
#include <vector>

struct materialst;
struct worldst;

struct material_reference {
  int16_t type = -1;
  int32_t index = -1;
};

// The material the reference names, or null when it does not decode. A
// missing inorganic, creature or plant material falls back to the built-in
// entry 0, 19 or 419.
materialst *decode_material(worldst &world, int16_t type, int32_t index);

// Lists of material references kept as two parallel lists (types and
// indexes): the position of a pair, or -1; and the pair appended unless it is
// there already.
int32_t find_material_pair(int16_t type, int32_t index, const std::vector<int16_t> &types,
                           const std::vector<int32_t> &indexes);
void add_material_pair(int16_t type, int32_t index, std::vector<int16_t> &types, std::vector<int32_t> &indexes);

enum material_temperature_property : int32_t {
  MATERIAL_TEMP_SPECIFIC_HEAT,
  MATERIAL_TEMP_BOILING_POINT,
  MATERIAL_TEMP_MELTING_POINT,
  MATERIAL_TEMP_HEAT_DAMAGE_POINT,
  MATERIAL_TEMP_COLD_DAMAGE_POINT,
  MATERIAL_TEMP_IGNITION_POINT,
  MATERIAL_TEMP_FIXED,
};

// A temperature (material_temperature_property) of the material the reference
// names; 60001 (none) when it names no material.
uint16_t get_material_temperature(worldst &world, int16_t type, int32_t index, int32_t property);
