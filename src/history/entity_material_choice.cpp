// The material an entity makes an item of.
#include "history/entity_material_choice.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/material.h"
#include "defs/material/inorganic_queries.h"
#include "defs/material_vocab.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Of the entity's equipment material lists, digging tools first.
enum : int32_t {
  EQUIPMENT_DIGGER = 0,
  EQUIPMENT_WEAPON = 1,
  EQUIPMENT_RANGED = 2,
  EQUIPMENT_AMMO = 3,
  EQUIPMENT_METAL_AMMO = 4,
  EQUIPMENT_ARMOR = 5,
  EQUIPMENT_ANVIL = 6,
  EQUIPMENT_LEATHER = 7,
  EQUIPMENT_SHEET = 8,
  EQUIPMENT_PLANT_FIBER = 9,
  EQUIPMENT_SILK = 10,
  EQUIPMENT_YARN = 11,
  EQUIPMENT_WOOD = 12,
};
// Of its organic resource lists, bone first.
enum : int32_t {
  // These values are positions in the entity's organic material lists, so the gaps (6 to 8 and 12
  // to 14) must stay; closing them would make the later names point at other lists.
  ORGANIC_BONE = 0,
  ORGANIC_SHELL = 1,
  ORGANIC_PEARL = 2,
  ORGANIC_TOOTH = 3,
  ORGANIC_HORN = 4,
  ORGANIC_OCEAN_CRAFT = 5,
  ORGANIC_CRAFT = 9,
  ORGANIC_GLASS_ITEM = 10,
  ORGANIC_BARREL = 11,
  ORGANIC_CAGE = 15,
  ORGANIC_WOOD_CONSTRUCTION = 16,
  ORGANIC_PREFERRED_CONSTRUCTION = 17,
  ORGANIC_DRINK = 18,
};
constexpr int16_t MATERIAL_TYPE_GREEN_GLASS = 3;

// A list to choose from: a material list, or an inorganic list (type 0).
struct sourcest {
  // At most one of the two pointers is set. The source only points at a list and copies nothing,
  // so the list must outlive it, which matters for lists built locally inside a case.
  const entity_material_listst *materials = nullptr;
  const std::vector<int32_t> *inorganics = nullptr;

  size_t size() const
  {
    // The type and index lists are parallel; taking the shorter length keeps both accessors in
    // range for any i below size().
    if (materials) return std::min(materials->mat_type.size(), materials->mat_index.size());
    return inorganics ? inorganics->size() : 0;
  }
  int16_t type_at(size_t i) const { return materials ? materials->mat_type[i] : int16_t(0); }
  int32_t index_at(size_t i) const { return materials ? materials->mat_index[i] : (*inorganics)[i]; }
};

int32_t material_value(int16_t type, int32_t index)
{
  const materialst *material = decode_material(world, type, index);
  return material ? material->base_value : 1;
}

// Picks one entry, either evenly at random or among the cheapest. An empty source returns false
// and leaves the outputs untouched, which is what lets callers go on to a fallback.
bool choose_from(const sourcest &source, bool cheapest, int16_t &out_type, int32_t &out_index)
{
  const size_t count = source.size();
  if (count == 0) return false;
  size_t at = 0;
  if (!cheapest) {
    at = count == 1 ? 0 : size_t(random_below(uint32_t(count)));
  } else {
    // The least valuable entries, walked from the last; an entry that no
    // longer decodes counts as worth 1.
    std::vector<size_t> kept;
    int32_t lowest = 0;
    for (size_t i = count; i-- > 0;) {
      const int32_t value = material_value(source.type_at(i), source.index_at(i));
      // The first entry walked always sets the lowest value, so the starting 0 is never compared.
      // For values 5, 3, 3 the walk keeps positions 2 and then 1, and passes over position 0.
      if (kept.empty() || value < lowest) {
        kept.clear();
        lowest = value;
      }
      if (value == lowest) kept.push_back(i);
    }
    if (kept.size() > 1) {
      const uint32_t r = random_draw() % 2147483647u;
      // Cuts the draw's range into equal bands, one for each kept entry. The added 1 keeps the
      // result below the count: with two entries the divisor is 1073741824, so even the highest
      // draw, 2147483646, gives 1.
      at = kept[size_t(r / (2147483647u / uint32_t(kept.size()) + 1))];
    } else {
      at = kept[0];
    }
  }
  out_type = source.type_at(at);
  out_index = source.index_at(at);
  return true;
}

sourcest of(const entity_material_listst &list) { return {&list, nullptr}; }
sourcest of(const std::vector<int32_t> &list) { return {nullptr, &list}; }

void random_tree_wood(int16_t &out_type, int32_t &out_index)
{
  // Set first, so that a missing or unusable tree is reported as (-1, -1).
  out_type = -1;
  out_index = -1;
  const int32_t tree = pick_random_tree();
  const auto &plants = world.raws.plants.plants;
  if (tree < 0 || size_t(tree) >= plants.size() || !plants[size_t(tree)]) return;
  out_type = plants[size_t(tree)]->material_types[PLANT_MAT_TREE];
  out_index = plants[size_t(tree)]->material_indexes[PLANT_MAT_TREE];
}

// A shrub of the surface that is neither good, evil nor savage and has the
// product: its material of that slot; (-1, -1) without one.
void random_shrub_product(int32_t plant_flag, int32_t slot, int16_t &out_type, int32_t &out_index)
{
  out_type = -1;
  out_index = -1;
  std::vector<const plant_rawst *> candidates;
  for (const plant_rawst *shrub : world.raws.plants.shrubs) {
    // Keeps shrubs whose depth range includes 0, the surface: a range of 0 to 2 passes, 1 to 3
    // does not.
    if (!shrub || shrub->underground_depth_min > 0 || shrub->underground_depth_max < 0) continue;
    if (!shrub->flags.is_set(plant_flag)) continue;
    if (shrub->flags.is_set(PLANT_GOOD) || shrub->flags.is_set(PLANT_EVIL) || shrub->flags.is_set(PLANT_SAVAGE))
      continue;
    candidates.push_back(shrub);
  }
  if (candidates.empty()) return;
  const plant_rawst *shrub = candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
  out_type = shrub->material_types[slot];
  out_index = shrub->material_indexes[slot];
}

void shrub_thread(int16_t &t, int32_t &i) { random_shrub_product(PLANT_THREAD, PLANT_MAT_THREAD, t, i); }

// The result is type 0, the inorganic type, with the index found, or type -1 when the pick finds
// none. A material_flag of -1 asks for no particular flag.
void inorganic_with(int32_t material_flag, int16_t &out_type, int32_t &out_index)
{
  out_index = pick_random_inorganic(world.raws.inorganics, -1, material_flag, INORGANIC_SPECIAL, -1);
  out_type = out_index < 0 ? int16_t(-1) : int16_t(0);
}

// Draws a list with `pick` (which answers an index into `lists`) until one
// that has entries comes up; false when every list is empty.
template <class Pick>
bool choose_among(const std::vector<sourcest> &lists, Pick pick, bool cheapest, int16_t &out_type, int32_t &out_index)
{
  // Without this check the loop below would never end when every list is empty.
  bool any = false;
  for (const sourcest &list : lists) any = any || list.size() > 0;
  if (!any) return false;
  for (;;) {
    const uint32_t r = random_draw() % 2147483647u;
    // A draw that lands on an empty list is thrown away and repeated, so the filled lists share
    // the chances evenly. With only leather and silk filled, each gets about half, whatever their
    // lengths. The picker must be able to reach every list given, or the loop could run forever on
    // a filled list it never names.
    const size_t at = size_t(pick(r));
    if (at < lists.size() && choose_from(lists[at], cheapest, out_type, out_index)) return true;
  }
}

}  // namespace

// Looks for an entry in the entity's list for the kind and turns to a fallback when that list is
// empty. A kind outside 0 to 33, or one with no case below, returns without writing the outputs,
// so callers need to set them beforehand if they read them afterwards.
void pick_entity_material(const historical_entityst *entity, int16_t &out_type, int32_t &out_index, int16_t kind,
                          bool cheapest)
{
  // Without an entity the kind is ignored and the answer is a surface shrub's thread.
  if (!entity) {
    shrub_thread(out_type, out_index);
    return;
  }
  const entity_resourcesst &res = entity->resources;
  const auto &equipment = res.equipment_materials;
  const auto &organic = res.organic_materials;
  // The kind is replaced before the switch, so an entity without leather is served by the case of
  // the replacement kind.
  if (kind == ENTITY_MATERIAL_LEATHER && of(equipment[EQUIPMENT_LEATHER]).size() == 0)
    kind = ENTITY_MATERIAL_CLOTH_OR_LEATHER;
  if (kind < 0 || kind > 33) return;

  // One list with its fallback: 0 any inorganic, a material flag, or one of
  // the special fallbacks below.
  enum fallbackt { ANY_INORGANIC, WITH_FLAG, THREAD, DRINK, GREEN_GLASS, TREE_WOOD };
  // Tries the list and, only if it is empty, the named fallback. The flag matters to WITH_FLAG
  // alone. The fallbacks take no account of `cheapest`; it applies to the entity's own list.
  auto single = [&](const sourcest &list, fallbackt fallback, int32_t flag = -1) {
    if (choose_from(list, cheapest, out_type, out_index)) return;
    switch (fallback) {
    case ANY_INORGANIC: inorganic_with(-1, out_type, out_index); return;
    case WITH_FLAG: inorganic_with(flag, out_type, out_index); return;
    case THREAD: shrub_thread(out_type, out_index); return;
    case DRINK: random_shrub_product(PLANT_DRINK, PLANT_MAT_DRINK, out_type, out_index); return;
    case GREEN_GLASS:
      out_type = MATERIAL_TYPE_GREEN_GLASS;
      out_index = -1;
      return;
    case TREE_WOOD: random_tree_wood(out_type, out_index); return;
    }
  };
  const sourcest leather = of(equipment[EQUIPMENT_LEATHER]), fiber = of(equipment[EQUIPMENT_PLANT_FIBER]),
                 silk = of(equipment[EQUIPMENT_SILK]), yarn = of(equipment[EQUIPMENT_YARN]);

  switch (kind) {
  case 0: case ENTITY_MATERIAL_CLOTH: case 32:
    // The shift turns a draw into 0 to 3, the position in the braces: 1610612736 gives 3, yarn.
    // The order of the lists is therefore part of the result, and adding a list needs a new
    // picker.
    if (!choose_among({leather, fiber, silk, yarn}, [](uint32_t r) { return r >> 29; }, cheapest, out_type,
                      out_index))
      shrub_thread(out_type, out_index);
    return;
  case ENTITY_MATERIAL_LEATHER: single(leather, THREAD); return;
  case ENTITY_MATERIAL_THREAD_CLOTH:
    // The same scheme for three lists: the divisor is a third of the draw's range rounded up,
    // giving 0 to 2.
    if (!choose_among({fiber, silk, yarn}, [](uint32_t r) { return r / 715827883u; }, cheapest, out_type, out_index))
      shrub_thread(out_type, out_index);
    return;
  case ENTITY_MATERIAL_WOOD: single(of(equipment[EQUIPMENT_WOOD]), ANY_INORGANIC); return;
  case ENTITY_MATERIAL_IMAGE: case ENTITY_MATERIAL_DECORATION: single(of(organic[ORGANIC_CRAFT]), ANY_INORGANIC); return;
  case ENTITY_MATERIAL_STONE: single(of(res.stones), ANY_INORGANIC); return;
  case ENTITY_MATERIAL_GLASS_ITEM: single(of(organic[ORGANIC_GLASS_ITEM]), GREEN_GLASS); return;
  case ENTITY_MATERIAL_BARREL: single(of(organic[ORGANIC_BARREL]), TREE_WOOD); return;
  case ENTITY_MATERIAL_CAGE: single(of(organic[ORGANIC_CAGE]), ANY_INORGANIC); return;
  case ENTITY_MATERIAL_WEAPON: single(of(equipment[EQUIPMENT_WEAPON]), WITH_FLAG, MATERIAL_FLAG_ITEMS_WEAPON); return;
  case ENTITY_MATERIAL_RANGED_WEAPON:
    single(of(equipment[EQUIPMENT_RANGED]), WITH_FLAG, MATERIAL_FLAG_ITEMS_WEAPON_RANGED);
    return;
  case ENTITY_MATERIAL_AMMO: single(of(equipment[EQUIPMENT_AMMO]), WITH_FLAG, MATERIAL_FLAG_ITEMS_AMMO); return;
  // The list differs from that of the plain ammunition kind, but the fallback asks for the same
  // material flag.
  case ENTITY_MATERIAL_METAL_AMMO:
    single(of(equipment[EQUIPMENT_METAL_AMMO]), WITH_FLAG, MATERIAL_FLAG_ITEMS_AMMO);
    return;
  case ENTITY_MATERIAL_DIGGER: single(of(equipment[EQUIPMENT_DIGGER]), WITH_FLAG, MATERIAL_FLAG_ITEMS_DIGGER); return;
  case ENTITY_MATERIAL_ARMOR: single(of(equipment[EQUIPMENT_ARMOR]), WITH_FLAG, MATERIAL_FLAG_ITEMS_ARMOR); return;
  case ENTITY_MATERIAL_GEM: single(of(res.gems), ANY_INORGANIC); return;
  case 18: single(of(organic[ORGANIC_BONE]), ANY_INORGANIC); return;
  case 19: single(of(organic[ORGANIC_SHELL]), ANY_INORGANIC); return;
  case 20: single(of(organic[ORGANIC_PEARL]), ANY_INORGANIC); return;
  case 21: single(of(organic[ORGANIC_TOOTH]), ANY_INORGANIC); return;
  case 22: single(of(organic[ORGANIC_HORN]), ANY_INORGANIC); return;
  case 23: single(of(organic[ORGANIC_OCEAN_CRAFT]), ANY_INORGANIC); return;
  case ENTITY_MATERIAL_ANVIL: single(of(equipment[EQUIPMENT_ANVIL]), WITH_FLAG, MATERIAL_FLAG_ITEMS_ANVIL); return;
  case ENTITY_MATERIAL_DRINK: {
    // The drinks live in the entity's own drink lists.
    entity_material_listst drinks;
    // The entity keeps its drinks as two separate vectors, so they are joined in a local list. It
    // has to live until `single` returns, since the source only points at it.
    drinks.mat_type = entity->drink_mat_types;
    drinks.mat_index = entity->drink_mat_indices;
    single(of(drinks), DRINK);
    return;
  }
  case 26: {
    // The hard metals are gathered afresh, from the last metal to the first.
    std::vector<int32_t> hard;
    // The order counts: a random pick is a position in this list, so gathering the metals forwards
    // would give another metal for the same draw.
    for (size_t i = res.metals.size(); i-- > 0;) {
      const materialst *material = decode_material(world, 0, res.metals[i]);
      if (material && material->flags.is_set(MATERIAL_FLAG_ITEMS_HARD)) hard.push_back(res.metals[i]);
    }
    // The divisor gives 0 to 4; a draw of 1288490190 gives 3, the hard metals. If the entity has
    // none, that list is empty and the draw is repeated.
    if (!choose_among({leather, fiber, silk, of(hard), yarn}, [](uint32_t r) { return r / 429496730u; }, cheapest,
                      out_type, out_index))
      shrub_thread(out_type, out_index);
    return;
  }
  case 27: single(fiber, THREAD); return;
  case 28: single(silk, THREAD); return;
  case 29: single(yarn, THREAD); return;
  case 30: case 31: {
    const sourcest preferred = of(organic[ORGANIC_PREFERRED_CONSTRUCTION]),
                   wood = of(organic[ORGANIC_WOOD_CONSTRUCTION]);
    // Kinds 30 and 31 use the same two lists in opposite order. The second is consulted only when
    // the first is empty, and any inorganic only when both are.
    const sourcest &first = kind == 30 ? preferred : wood;
    const sourcest &second = kind == 30 ? wood : preferred;
    if (choose_from(first, cheapest, out_type, out_index)) return;
    single(second, ANY_INORGANIC);
    return;
  }
  case ENTITY_MATERIAL_SHEET: single(of(equipment[EQUIPMENT_SHEET]), THREAD); return;
  default: return;
  }
}
