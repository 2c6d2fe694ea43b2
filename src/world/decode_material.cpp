/*
 * Resolves a material reference by sorting its type number into ranges and looking each range up
 * in its own list of loaded definitions. An index or slot that misses its list falls back to a
 * built-in material instead of failing, so callers mainly meet null for a type outside the ranges.
 * get_material_temperature goes through the same lookup and turns that null into the "none"
 * temperature.
 */
#include "world/decode_material.h"

#include "world/world.h"

namespace {

constexpr int16_t INORGANIC_MAT = 0;
constexpr int16_t BUILTIN_LAST = 18;
constexpr int16_t CREATURE_MAT_FIRST = 19, FIGURE_CREATURE_MAT_LAST = 418;
constexpr int16_t PLANT_MAT_FIRST = 419, PLANT_MAT_LAST = 618;
constexpr int16_t LATE_BUILTIN_FIRST = 619, LATE_BUILTIN_LAST = 658;

materialst *builtin(int16_t slot) { return world.raws.material_registry.builtin_materials[slot]; }

}  // namespace

materialst *decode_material(int16_t mat_type, int32_t mat_index)
{
  if (mat_type == INORGANIC_MAT) {
    const auto &inorganics = world.raws.inorganics.inorganics;
    if (mat_index < 0 || size_t(mat_index) >= inorganics.size() || !inorganics[size_t(mat_index)])
      return builtin(INORGANIC_MAT);
    return &inorganics[size_t(mat_index)]->material;
  }
  // The type number is itself the slot here, so type 619 reads slot 619, and mat_index is ignored.
  if ((mat_type >= 1 && mat_type <= BUILTIN_LAST) || (mat_type >= LATE_BUILTIN_FIRST && mat_type <= LATE_BUILTIN_LAST))
    return builtin(mat_type);
  if (mat_type >= CREATURE_MAT_FIRST && mat_type <= FIGURE_CREATURE_MAT_LAST) {
    materialst *material = world.raws.creatures.get_creature_material(mat_type, mat_index);
    return material ? material : builtin(CREATURE_MAT_FIRST);
  }
  if (mat_type >= PLANT_MAT_FIRST && mat_type <= PLANT_MAT_LAST) {
    const auto &plants = world.raws.plants.plants;
    if (mat_index < 0 || size_t(mat_index) >= plants.size() || !plants[size_t(mat_index)])
      return builtin(PLANT_MAT_FIRST);
    const auto &materials = plants[size_t(mat_index)]->materials;
    // Type 421 gives slot 2, the plant's third material; a plant with only two materials gets the
    // fallback.
    size_t slot = size_t(mat_type - PLANT_MAT_FIRST);
    return slot < materials.size() && materials[slot] ? materials[slot] : builtin(PLANT_MAT_FIRST);
  }
  return nullptr;
}

uint16_t get_material_temperature(int16_t mat_type, int32_t mat_index, int32_t property)
{
  const materialst *material = decode_material(mat_type, mat_index);
  return material ? material->get_temperature_point(property) : MATERIAL_TEMPERATURE_NONE;
}
