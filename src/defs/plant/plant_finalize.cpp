// Plant finalisation: each plant learns its index, joins one category list,
// finalises its materials and resolves the words of its product slots and
// growths; the growths that can be eaten are recorded.

#include <string>
#include <vector>

#include "defs/converters/material_reference.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_tokens.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Edibility of a growth's material: 1 raw, 2 cooked, 3 both, 0 neither.
int32_t growth_edibility(const materialst *material)
{
  if (!material) return 0;
  return (material->flags.is_set(MATERIAL_FLAG_EDIBLE_RAW) ? 1 : 0) +
         (material->flags.is_set(MATERIAL_FLAG_EDIBLE_COOKED) ? 2 : 0);
}

}  // namespace

// Run this once per plant: each run appends to a category list and to the edible growth vectors,
// so a second run would enter the plant twice.
void plant_rawst::finalize(int32_t plant_index)
{
  const std::string owner = id + ":";
  index = plant_index;
  plant_listst &list = world.raws.plants;
  // The tree flag is tested first, so a plant with both flags is listed as a tree. The pointer and
  // the index are pushed together, so position i names the same plant in both vectors, which
  // pick_for_environment relies on.
  if (flags.is_set(PLANT_TREE)) {
    list.trees.push_back(this);
    list.tree_indexes.push_back(plant_index);
  } else if (flags.is_set(PLANT_GRASS)) {
    list.grasses.push_back(this);
    list.grass_indexes.push_back(plant_index);
  } else {
    list.shrubs.push_back(this);
    list.shrub_indexes.push_back(plant_index);
  }

  for (materialst *material : materials)
    if (material) finalize_material(*material, owner + material->token, plant_index);

  // Both numbers start at -1, so a slot without words stays at -1 and -1, the pair
  // get_listed_material then hands out.
  for (int32_t slot = 0; slot < PLANT_MAT_SLOT_COUNT; ++slot) {
    material_types[slot] = -1;
    material_indexes[slot] = -1;
    const std::string(&words)[3] = material_words[slot];
    if (words[0].empty()) continue;
    parse_material_reference(material_types[slot], material_indexes[slot], int16_t(plant_index), words[0], words[1],
                             words[2], owner);
    if (slot != PLANT_MAT_BASIC || material_types[slot] == -1) continue;
    if (materialst *basic = decode_material(world, material_types[slot], material_indexes[slot]))
      basic->flags.set_flag(MATERIAL_FLAG_STOCKPILE_PLANT);
  }

  const bool tree = flags.is_set(PLANT_TREE), grass = flags.is_set(PLANT_GRASS);
  for (size_t g = 0; g < growths.size(); ++g) {
    plant_growthst *growth = growths[g];
    if (!growth) continue;
    const std::string(&w)[5] = growth->item_words;
    parse_item_reference(w[0], w[1], w[2], w[3], w[4], growth->item_type, growth->item_subtype, growth->mat_type,
                         growth->mat_index, int16_t(plant_index), owner);
    // Without a subtype word, the growth's own position becomes its subtype: the third growth gets
    // 2. Null entries count too, since g is the position in the vector.
    if (w[1].empty() || w[1] == "NONE") growth->item_subtype = int16_t(g);
    const bool growth_item = growth->item_type == ITEM_TYPE_PLANT_GROWTH;
    const bool seeds = growth->item_type == ITEM_TYPE_SEEDS;
    // Other item types leave the material null, so growth_edibility gives 0 and they are not
    // recorded as edible.
    const materialst *material =
        growth_item || seeds ? decode_material(world, growth->mat_type, growth->mat_index) : nullptr;
    const int32_t edible = growth_edibility(material);
    if (edible) {
      flags.set_flag(PLANT_HAS_EDIBLE_GROWTH);
      // The two vectors run in parallel. If growth 1 can be eaten raw and cooked, 1 goes into the
      // first and 3 into the second.
      edible_growth_indexes.push_back(int32_t(g));
      edible_growth_kinds.push_back(edible);
    }
    // The edible record above holds for trees and grasses too; only the shrub flag below is kept
    // from them.
    if (growth->item_type == -1 || tree || grass) continue;
    if ((seeds && edible) ||
        (growth_item && material && material->flags.is_set(MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH)))
      flags.set_flag(PLANT_HAS_SHRUB_GROWTH_PRODUCT);
  }
}

void finalize_plants(int32_t first, int32_t end)
{
  std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  for (int32_t i = first < 0 ? 0 : first; i < end && size_t(i) < plants.size(); ++i)
    if (plants[size_t(i)]) plants[size_t(i)]->finalize(i);
}
