// The derived resource lists of an entity.
#include "history/entity_resources.h"

#include <algorithm>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "history/entity.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Of the equipment material lists and of the organic ones.
constexpr int32_t EQUIPMENT_LEATHER = 7;
// Positions in organic_materials; the powder list takes its number from the header constant.
constexpr int32_t ORGANIC_FLASK = 12, ORGANIC_QUIVER = 13, ORGANIC_BACKPACK = 14,
                  ORGANIC_POWDER = ENTITY_POWDER_MATERIAL_LIST;

// Type and index are parallel vectors: entry i of both names one material, so they must grow
// together.
void append(entity_material_listst &list, int16_t type, int32_t index)
{
  list.mat_type.push_back(type);
  list.mat_index.push_back(index);
}

void clear(entity_material_listst &list)
{
  list.mat_type.clear();
  list.mat_index.clear();
}

}  // namespace

// Materials are looked up through the global world, so its material definitions must be in place
// before this runs.
void build_derived_resource_lists(historical_entityst &entity)
{
  entity_resourcesst &res = entity.resources;
  entity_material_listst &flasks = res.organic_materials[ORGANIC_FLASK];
  entity_material_listst &quivers = res.organic_materials[ORGANIC_QUIVER];
  entity_material_listst &packs = res.organic_materials[ORGANIC_BACKPACK];
  // Emptying the lists first keeps a repeated call from doubling them.
  for (entity_material_listst *list : {&entity.cookable_powders, &entity.dye_materials, &flasks, &quivers, &packs})
    clear(*list);
  const entity_material_listst &powders = res.organic_materials[ORGANIC_POWDER];
  // The shorter length bounds the loop, so an unpaired entry is ignored.
  for (size_t i = 0; i < std::min(powders.mat_type.size(), powders.mat_index.size()); ++i) {
    const materialst *material = decode_material(world, powders.mat_type[i], powders.mat_index[i]);
    // A powder that no longer resolves to a material is skipped.
    if (!material) continue;
    if (material->flags.is_set(MATERIAL_FLAG_EDIBLE_COOKED)) append(entity.cookable_powders, powders.mat_type[i], powders.mat_index[i]);
    // The two tests are independent: a powder with both flags joins both lists.
    if (material->flags.is_set(MATERIAL_FLAG_POWDER_DYE)) append(entity.dye_materials, powders.mat_type[i], powders.mat_index[i]);
  }
  const entity_material_listst &leathers = res.equipment_materials[EQUIPMENT_LEATHER];
  // The unsigned index drops inside the test, so three leathers give 2, 1, 0 and an empty list
  // gives no pass.
  for (size_t i = std::min(leathers.mat_type.size(), leathers.mat_index.size()); i-- > 0;)
    for (entity_material_listst *list : {&flasks, &quivers, &packs}) append(*list, leathers.mat_type[i], leathers.mat_index[i]);
}
