/*
 * Turns a type and index into a pointer to the loaded material and builds the temperature lookup
 * on that. It also searches and extends material lists kept as two parallel vectors.
 */
#include "world/material_reference.h"

#include "defs/material.h"
#include "defs/world_raws.h"
#include "world/world.h"

materialst *decode_material(worldst &world, int16_t type, int32_t index)
{
  materialst *const *builtin = world.raws.material_registry.builtin_materials;
  uint16_t t = (uint16_t)type;
  // One unsigned subtraction tests both ends of the range, since smaller types wrap to large
  // values: 421 gives 2 and passes, 400 gives 65517 and fails. Type -1 becomes 65535, fails every
  // test below and ends as null.
  if ((uint16_t)(t - MATERIAL_TYPE_PLANT_FIRST) < 200) {
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    if (index >= 0 && index < (int32_t)plants.size()) {
      const plant_rawst *plant = plants[index];
      size_t number = (size_t)(t - MATERIAL_TYPE_PLANT_FIRST);
      if (plant && number < plant->materials.size() && plant->materials[number]) return plant->materials[number];
    }
    return builtin[MATERIAL_TYPE_PLANT_FIRST];
  }
  if ((uint16_t)(t - MATERIAL_TYPE_CREATURE_FIRST) < 400) {
    materialst *m = world.raws.creatures.get_creature_material(type, index);
    return m ? m : builtin[MATERIAL_TYPE_CREATURE_FIRST];
  }
  if (t == MATERIAL_TYPE_INORGANIC) {
    const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
    // Points into the loaded definition itself, so a change made through the result changes the
    // material for everyone.
    if (index >= 0 && index < (int32_t)inorganics.size() && inorganics[index]) return &inorganics[index]->material;
    return builtin[MATERIAL_TYPE_INORGANIC];
  }
  if (t <= MATERIAL_TYPE_LAST) return builtin[t];
  return nullptr;
}

uint16_t get_material_temperature(worldst &world, int16_t type, int32_t index, int32_t property)
{
  const materialst *material = decode_material(world, type, index);
  return material ? material->get_temperature_point(property) : TEMPERATURE_NONE;
}

int32_t find_material_pair(int16_t type, int32_t index, const std::vector<int16_t> &types,
                           const std::vector<int32_t> &indexes)
{
  // The search stops at the end of the shorter list, so unequal lengths are never read past.
  for (size_t i = 0; i < types.size() && i < indexes.size(); ++i)
    if (types[i] == type && indexes[i] == index) return int32_t(i);
  return -1;
}

void add_material_pair(int16_t type, int32_t index, std::vector<int16_t> &types, std::vector<int32_t> &indexes)
{
  if (find_material_pair(type, index, types, indexes) >= 0) return;
  // Both lists must be equally long on entry, or the new type and index land at different
  // positions and no longer form a pair.
  types.push_back(type);
  indexes.push_back(index);
}
