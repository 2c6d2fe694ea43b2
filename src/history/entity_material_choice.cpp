// The material an entity makes an item of.
#include "history/entity_material_choice.h"

#include <algorithm>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"
#include "defs/material/inorganic_queries.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/world.h"

namespace {

// Of the entity's organic resource lists, bone first.
constexpr int32_t ORGANIC_GLASS_ITEM = 10;
constexpr int32_t ORGANIC_BARREL = 11;
constexpr int32_t ORGANIC_CAGE = 15;
// Of its equipment material lists, digging tools first.
constexpr int32_t EQUIPMENT_LEATHER = 7;
constexpr int32_t EQUIPMENT_PLANT_FIBER = 9;
constexpr int32_t EQUIPMENT_SILK = 10;
constexpr int32_t EQUIPMENT_YARN = 11;
constexpr int16_t MATERIAL_TYPE_GREEN_GLASS = 3;
constexpr int32_t PLANT_WOOD_SLOT = 1;

bool choose_from(const entity_material_listst &list, int16_t &out_type, int32_t &out_index)
{
  const size_t count = std::min(list.mat_type.size(), list.mat_index.size());
  if (count == 0) return false;
  const size_t at = count == 1 ? 0 : size_t(random_below(uint32_t(count)));
  out_type = list.mat_type[at];
  out_index = list.mat_index[at];
  return true;
}

void random_tree_wood(int16_t &out_type, int32_t &out_index)
{
  out_type = -1;
  out_index = -1;
  const int32_t tree = pick_random_tree();
  const auto &plants = world.raws.plants.plants;
  if (tree < 0 || size_t(tree) >= plants.size() || !plants[size_t(tree)]) return;
  out_type = plants[size_t(tree)]->material_types[PLANT_WOOD_SLOT];
  out_index = plants[size_t(tree)]->material_indexes[PLANT_WOOD_SLOT];
}

void any_inorganic(int16_t &out_type, int32_t &out_index)
{
  out_index = pick_random_inorganic(world.raws.inorganics, -1, -1, INORGANIC_SPECIAL, -1);
  out_type = out_index < 0 ? int16_t(-1) : int16_t(0);
}

}  // namespace

void pick_entity_material(const historical_entityst *entity, int16_t &out_type, int32_t &out_index, int16_t kind,
                          bool cheapest)
{
  // Every list is drawn from at random; the cheapest choice is not told apart.
  (void)cheapest;
  if (kind < 0 || kind > 33) return;
  if (!entity) {
    out_type = -1;
    out_index = -1;
    return;
  }
  const entity_resourcesst &res = entity->resources;
  switch (kind) {
  case ENTITY_MATERIAL_GLASS_ITEM:
    if (!choose_from(res.organic_materials[ORGANIC_GLASS_ITEM], out_type, out_index)) {
      out_type = MATERIAL_TYPE_GREEN_GLASS;
      out_index = -1;
    }
    return;
  case ENTITY_MATERIAL_BARREL:
    if (!choose_from(res.organic_materials[ORGANIC_BARREL], out_type, out_index)) random_tree_wood(out_type, out_index);
    return;
  case ENTITY_MATERIAL_CAGE:
    if (!choose_from(res.organic_materials[ORGANIC_CAGE], out_type, out_index)) any_inorganic(out_type, out_index);
    return;
  case ENTITY_MATERIAL_CLOTH: {
    const entity_material_listst *lists[4] = {&res.equipment_materials[EQUIPMENT_LEATHER],
                                              &res.equipment_materials[EQUIPMENT_PLANT_FIBER],
                                              &res.equipment_materials[EQUIPMENT_SILK],
                                              &res.equipment_materials[EQUIPMENT_YARN]};
    bool any = false;
    for (const entity_material_listst *list : lists) any = any || !list->mat_type.empty();
    out_type = -1;
    out_index = -1;
    if (!any) return;  // the shrubs' thread is not offered here
    // Drawn again while the list drawn is empty; a generator that keeps
    // answering one empty list ends with the first list that has entries.
    for (int32_t tries = 0; tries < 1000; ++tries) {
      const uint32_t r = random_draw() % 2147483647u;
      if (choose_from(*lists[r >> 29], out_type, out_index)) return;
    }
    for (const entity_material_listst *list : lists)
      if (choose_from(*list, out_type, out_index)) return;
    return;
  }
  default:
    out_type = -1;
    out_index = -1;
    return;
  }
}
