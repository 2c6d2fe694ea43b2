// What a people offers a new game to take along.
#include "history/start_goods.h"

#include <algorithm>
#include <utility>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/plant_raw.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "objects/item_material_fit.h"
#include "world/world.h"

namespace {

// Frees the pointed-to objects from the last to the first and then empties the list, so the list
// must own its entries. Null entries do no harm, since deleting a null pointer does nothing.
template <typename T>
void delete_all(std::vector<T *> &list)
{
  for (size_t i = list.size(); i-- > 0;) delete list[i];
  list.clear();
}

// Two options are the same when item type, subtype, material type and material index agree. The
// fifth value that add() gives a new option is not compared, so options that differ only there
// still count as duplicates.
bool same_option(const kit_optionst &a, const kit_optionst &b)
{
  return a.item_type == b.item_type && a.item_subtype == b.item_subtype && a.mat_type == b.mat_type &&
         a.mat_index == b.mat_index;
}

// The entity's material lists by what they hold.
enum : int32_t {
  // These values index equipment_materials directly in items(), so they have to follow the order
  // in which that array is filled. Index 4 is not used here.
  EQ_DIGGER = 0, EQ_WEAPON = 1, EQ_RANGED = 2, EQ_AMMO = 3, EQ_ARMOR = 5, EQ_ANVIL = 6, EQ_LEATHER = 7,
  EQ_SHEET = 8, EQ_PLANT_FIBER = 9, EQ_SILK = 10, EQ_YARN = 11, EQ_WOOD = 12,
};
// Indices into organic_materials, used the same way. The numbers have gaps because just the lists
// that items() reads are named.
enum : int32_t {
  ORG_GLASS = 6, ORG_SAND = 7, ORG_CLAY = 8, ORG_CRAFT = 9, ORG_BARREL = 11, ORG_FLASK = 12, ORG_QUIVER = 13,
  ORG_BACKPACK = 14, ORG_CAGE = 15, ORG_CHEESE = 19, ORG_POWDER = 20, ORG_EXTRACT = 21, ORG_MEAT = 22,
};
// Indices into the entity's animal lists. animals() merges all five, while items() reads the pets
// list once more for small creatures.
enum : int32_t { ANIMAL_PETS = 0, ANIMAL_PACK = 2, ANIMAL_PULLERS = 3, ANIMAL_MOUNTS = 4, ANIMAL_SIEGE = 5 };

using materialt = std::pair<int16_t, int32_t>;

// Joins the two parallel vectors of a material list into pairs and stops at the shorter one. Three
// types with two indices give two pairs, so an uneven list never causes a read past its end.
std::vector<materialt> pairs_of(const entity_material_listst &list)
{
  std::vector<materialt> out;
  const size_t n = std::min(list.mat_type.size(), list.mat_index.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.emplace_back(list.mat_type[i], list.mat_index[i]);
  return out;
}

// The same joining for a pair of loose vectors, needed because the entity keeps its drinks outside
// an entity_material_listst.
std::vector<materialt> pairs_of(const std::vector<int16_t> &types, const std::vector<int32_t> &indices)
{
  std::vector<materialt> out;
  for (size_t i = 0; i < std::min(types.size(), indices.size()); ++i) out.emplace_back(types[i], indices[i]);
  return out;
}

// These lists hold bare indices, so each one is paired with material type 0: index 7 becomes {0,
// 7}.
std::vector<materialt> inorganics_of(const std::vector<int32_t> &list)
{
  std::vector<materialt> out;
  for (int32_t index : list) out.emplace_back(int16_t(0), index);
  return out;
}

// Joins the parallel race and caste vectors, again up to the shorter one. The fruit lists in
// items() have the same layout but hold a plant index and a growth index instead.
std::vector<std::pair<int32_t, int16_t>> creatures_of(const entity_creature_listst &list)
{
  std::vector<std::pair<int32_t, int16_t>> out;
  for (size_t i = 0; i < std::min(list.race.size(), list.caste.size()); ++i) out.emplace_back(list.race[i], list.caste[i]);
  return out;
}

// Each wearable kind has its own definition class with its own props member, so the classes are
// tried in turn. Any other definition, or a null one, gives nullptr, which callers have to check.
const armor_properties *armor_props_of(const itemdefst *def)
{
  if (const auto *d = dynamic_cast<const itemdef_armorst *>(def)) return &d->props;
  if (const auto *d = dynamic_cast<const itemdef_pantsst *>(def)) return &d->props;
  if (const auto *d = dynamic_cast<const itemdef_handwearst *>(def)) return &d->props;
  if (const auto *d = dynamic_cast<const itemdef_helmst *>(def)) return &d->props;
  return nullptr;
}

// Turns one entity's resources into catalogue entries. It holds references only, so the entity,
// the catalogue and the world raws must outlive it. Both animals() and items() append to the
// catalogue without emptying it first; item options are checked against what is already there,
// animal rows are not, so filling the same catalogue twice would repeat the animals.
class catalogue_buildert {
public:
  catalogue_buildert(const historical_entityst &entity, kit_optionsst &catalogue)
      : entity(entity), res(entity.resources), out(catalogue), defs(world.raws.itemdefs)
  {
  }

  // The category is used as an index without a check, so callers must pass a valid one. Ownership
  // of the new option goes to the category list, or the option is deleted there if an equal one
  // exists; either way nothing is left to free here.
  void add(int32_t category, int16_t type, int16_t subtype, materialt material)
  {
    auto *option = new kit_optionst{type, subtype, material.first, material.second, 1};
    add_item_choice_unique(out.categories[category], option);
  }

  // Subtypes of the entity's list for one kind, first to last, whose
  // definition passes.
  template <typename Test>
  void each_subtype(const std::vector<int16_t> &subtypes, int16_t type, Test test, int32_t category, materialt m)
  {
    // The list can be null for an item type without definitions, in which case no subtype passes.
    const std::vector<itemdefst *> *list = defs.list_for_item_type(type);
    for (int16_t subtype : subtypes) {
      // A subtype outside the definition list, such as -1, becomes a null definition and is
      // skipped before the test sees it.
      const itemdefst *def = list && subtype >= 0 && size_t(subtype) < list->size() ? (*list)[size_t(subtype)] : nullptr;
      if (def && test(def)) add(category, type, subtype, m);
    }
  }

  // Body armour, trousers, helms, gloves and shoes whose armour properties
  // carry the flag.
  void armor_like(int32_t property_flag, materialt m)
  {
    // The null check matters because a definition without armour properties must fail the test
    // rather than be read.
    auto with = [property_flag](const itemdefst *def) {
      const armor_properties *props = armor_props_of(def);
      return props && props->flags.is_set(property_flag);
    };
    // A definition is tested anew for each material. A helm flagged for both metal and leather is
    // therefore offered in category 17 once for each metal of the armour list and once for each
    // leather.
    each_subtype(entity.armor_types, ITEM_TYPE_ARMOR, with, 16, m);
    each_subtype(entity.pants_types, ITEM_TYPE_PANTS, with, 20, m);
    each_subtype(entity.helm_types, ITEM_TYPE_HELM, with, 17, m);
    each_subtype(entity.gloves_types, ITEM_TYPE_GLOVES, with, 18, m);
    each_subtype(entity.shoes_types, ITEM_TYPE_SHOES, with, 19, m);
  }

  // Unlike each_subtype, this asks whether the subtype may be made of this very material, so one
  // subtype can pass for wood and fail for a gem.
  void allowed(const std::vector<int16_t> &subtypes, int16_t type, int32_t category, materialt m)
  {
    for (int16_t subtype : subtypes)
      if (item_kind_allows_material(type, subtype, m.first, m.second)) add(category, type, subtype, m);
  }

  void allowed_tools(materialt m) { allowed(entity.tool_types, ITEM_TYPE_TOOL, 60, m); }

  // Trap components, toys, instruments and tools of one hard material.
  void hard_goods(materialt m)
  {
    // Metals, gems, stones and woods all come through here and share the same categories, so the
    // order in which items() calls this decides the order of the options within them.
    allowed(entity.trapcomp_types, ITEM_TYPE_TRAPCOMP, 14, m);
    allowed(entity.toy_types, ITEM_TYPE_TOY, 22, m);
    allowed(entity.instrument_types, ITEM_TYPE_INSTRUMENT, 23, m);
    allowed_tools(m);
  }

  // Cloth, thread, rope, bags, soft clothing and tools of one material.
  void cloth_goods(materialt m, int32_t cloth, int32_t thread, int32_t rope, int32_t bag)
  {
    // Cloth, thread, rope and bags are added without a subtype, hence -1. Their categories are
    // parameters because plant fibre, silk and yarn are listed apart, whereas clothing and tools
    // of all three share the usual categories.
    add(cloth, ITEM_TYPE_CLOTH, -1, m);
    add(thread, ITEM_TYPE_THREAD, -1, m);
    add(rope, ITEM_TYPE_CHAIN, -1, m);
    add(bag, ITEM_TYPE_BAG, -1, m);
    armor_like(ARMOR_PROPERTY_FLAG_MAT_SOFT, m);
    allowed_tools(m);
  }

  void animals(bool adventurer);
  void items(bool adventurer);

private:
  // Adds one row for the plain animal and one more for each flag its caste carries. A caste with a
  // child state that can be trained for war but not for hunting gives three rows: standard, child
  // and trained war.
  void add_animal(int32_t race, int16_t caste)
  {
    const creature_handlerst &creatures = world.raws.creatures;
    // The three animal vectors are parallel, so they must always grow together; row i of each
    // describes the same animal.
    auto push = [&](int16_t profession) {
      out.animal_races.push_back(race);
      out.animal_castes.push_back(caste);
      out.animal_professions.push_back(profession);
    };
    push(PROFESSION_STANDARD);
    if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_HAS_CHILDSTATE)) push(PROFESSION_CHILD);
    if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_TRAINABLE_HUNTING)) push(PROFESSION_TRAINED_HUNTER);
    if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_TRAINABLE_WAR)) push(PROFESSION_TRAINED_WAR);
  }

  const historical_entityst &entity;
  const entity_resourcesst &res;
  kit_optionsst &out;
  const itemdef_handlerst &defs;
};

// Collects the distinct race and caste pairs of the five animal lists, then writes them out by
// mode: in raws order for an adventurer, otherwise in the order of the entity's lists and without
// small creatures.
void catalogue_buildert::animals(bool adventurer)
{
  std::vector<std::pair<int32_t, int16_t>> allowed_pairs;
  // The first occurrence sets the place. A pair listed both as a pet and as a mount appears once,
  // among the pets.
  for (int32_t list : {ANIMAL_PETS, ANIMAL_PACK, ANIMAL_PULLERS, ANIMAL_MOUNTS, ANIMAL_SIEGE})
    for (const auto &pair : creatures_of(res.animals[list]))
      if (std::find(allowed_pairs.begin(), allowed_pairs.end(), pair) == allowed_pairs.end()) allowed_pairs.push_back(pair);
  const creature_handlerst &creatures = world.raws.creatures;
  if (adventurer) {
    // Walking the raws instead of the collected pairs sorts the result by race and then caste, and
    // drops pairs that have no creature or caste in the raws. Small creatures are kept in this
    // branch.
    for (size_t race = 0; race < creatures.creatures.size(); ++race) {
      const creature_rawst *creature = creatures.creatures[race];
      if (!creature) continue;
      for (size_t caste = 0; caste < creature->caste.size(); ++caste) {
        const std::pair<int32_t, int16_t> pair{int32_t(race), int16_t(caste)};
        if (std::find(allowed_pairs.begin(), allowed_pairs.end(), pair) != allowed_pairs.end())
          add_animal(pair.first, pair.second);
      }
    }
    return;
  }
  // Small creatures are left out here because items() offers those from the pets list as pet items
  // in category 24.
  for (const auto &[race, caste] : allowed_pairs)
    if (!creatures.creature_has_flag(race, CREATURE_RAW_FLAG_SMALL_RACE)) add_animal(race, caste);
}

// Fills the item categories. add() appends and keeps the first of equal options, so the order of
// the blocks below is the order in which options appear within a category; moving a block changes
// what is listed first.
void catalogue_buildert::items(bool adventurer)
{
  const auto &eq = res.equipment_materials;
  const auto &org = res.organic_materials;
  const std::vector<itemdefst *> &weapon_defs = defs.weapons;
  // Gives null for a subtype out of range and for an entry that is not a weapon definition, so
  // callers test the result before reading it.
  auto weapon_def = [&](int16_t subtype) -> const itemdef_weaponst * {
    if (subtype < 0 || size_t(subtype) >= weapon_defs.size()) return nullptr;
    return dynamic_cast<const itemdef_weaponst *>(weapon_defs[size_t(subtype)]);
  };
  // Accepts any definition, so for shields each_subtype merely makes sure that the subtype exists.
  auto every = [](const itemdefst *) { return true; };

  for (const materialt &m : pairs_of(eq[EQ_DIGGER]))
    for (int16_t subtype : entity.digger_types) add(15, ITEM_TYPE_WEAPON, subtype, m);
  // Weapons are split by their ammunition. One with an empty ammo_token is paired with the melee
  // materials here, one that names ammunition with the ranged materials in the next loop; both end
  // up in category 11.
  for (const materialt &m : pairs_of(eq[EQ_WEAPON]))
    for (int16_t subtype : entity.weapon_types)
      if (const auto *def = weapon_def(subtype); def && def->ammo_token.empty()) add(11, ITEM_TYPE_WEAPON, subtype, m);
  for (const materialt &m : pairs_of(eq[EQ_RANGED]))
    for (int16_t subtype : entity.weapon_types)
      if (const auto *def = weapon_def(subtype); def && !def->ammo_token.empty()) add(11, ITEM_TYPE_WEAPON, subtype, m);
  {
    // Training weapons: the last wood first, its last subtype first.
    const std::vector<materialt> woods = pairs_of(eq[EQ_WOOD]);
    // With woods A and B and subtypes 0 and 1, the order is B1, B0, A1, A0.
    for (size_t w = woods.size(); w-- > 0;)
      for (size_t t = entity.training_weapon_types.size(); t-- > 0;)
        add(12, ITEM_TYPE_WEAPON, entity.training_weapon_types[t], woods[w]);
  }
  for (const materialt &m : pairs_of(eq[EQ_AMMO]))
    for (int16_t subtype : entity.ammo_types) add(13, ITEM_TYPE_AMMO, subtype, m);
  for (const materialt &m : pairs_of(eq[EQ_ANVIL])) add(10, ITEM_TYPE_ANVIL, -1, m);
  for (const materialt &m : pairs_of(eq[EQ_ARMOR])) {
    armor_like(ARMOR_PROPERTY_FLAG_MAT_METAL, m);
    each_subtype(entity.shield_types, ITEM_TYPE_SHIELD, every, 21, m);
  }
  for (const materialt &m : pairs_of(eq[EQ_LEATHER])) {
    add(0, ITEM_TYPE_SKIN_TANNED, -1, m);
    add(38, ITEM_TYPE_BAG, -1, m);
    armor_like(ARMOR_PROPERTY_FLAG_MAT_LEATHER, m);
    allowed_tools(m);
  }
  for (const materialt &m : pairs_of(eq[EQ_SHEET])) add(62, ITEM_TYPE_SHEET, -1, m);
  for (const materialt &m : pairs_of(eq[EQ_PLANT_FIBER])) cloth_goods(m, 1, 41, 43, 39);
  for (const materialt &m : pairs_of(eq[EQ_SILK])) cloth_goods(m, 2, 42, 44, 40);
  for (const materialt &m : pairs_of(eq[EQ_YARN])) cloth_goods(m, 58, 59, 57, 56);
  static constexpr int16_t craft_types[] = {ITEM_TYPE_AMULET, ITEM_TYPE_BRACELET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN,
                                            ITEM_TYPE_FIGURINE, ITEM_TYPE_RING, ITEM_TYPE_EARRING, ITEM_TYPE_GOBLET};
  // Goblets share the material list and the test with the other crafts but get a category of their
  // own: 63 instead of 3.
  for (const materialt &m : pairs_of(org[ORG_CRAFT]))
    for (int16_t type : craft_types)
      if (item_kind_allows_material(type, -1, m.first, m.second)) add(type == ITEM_TYPE_GOBLET ? 63 : 3, type, -1, m);
  // Buckets, splints and crutches have no list of their own here and take the barrel materials.
  for (const materialt &m : pairs_of(org[ORG_BARREL])) {
    add(45, ITEM_TYPE_BARREL, -1, m);
    add(52, ITEM_TYPE_BUCKET, -1, m);
    add(53, ITEM_TYPE_SPLINT, -1, m);
    add(54, ITEM_TYPE_CRUTCH, -1, m);
  }
  for (const materialt &m : pairs_of(org[ORG_FLASK])) add(46, ITEM_TYPE_FLASK, -1, m);
  for (const materialt &m : pairs_of(org[ORG_QUIVER])) add(47, ITEM_TYPE_QUIVER, -1, m);
  for (const materialt &m : pairs_of(org[ORG_BACKPACK])) add(48, ITEM_TYPE_BACKPACK, -1, m);
  for (const materialt &m : pairs_of(eq[EQ_WOOD])) add(4, ITEM_TYPE_WOOD, -1, m);
  // The four vectors describe one item per index, so the loop ends with the shortest. The category
  // is 51 whatever the item type is.
  for (size_t i = 0; i < res.misc_item_types.size() && i < res.misc_item_subtypes.size() &&
                     i < res.misc_mat_types.size() && i < res.misc_mat_indices.size();
       ++i)
    add(51, res.misc_item_types[i], res.misc_item_subtypes[i], {res.misc_mat_types[i], res.misc_mat_indices[i]});
  // A pet has no material, so the material pair carries the creature: race 300 with caste 1 is
  // stored as material type 300 and index 1. Since same_option compares both values, two castes of
  // one race stay separate options.
  if (!adventurer)
    for (const auto &[race, caste] : creatures_of(res.animals[ANIMAL_PETS]))
      if (world.raws.creatures.creature_has_flag(race, CREATURE_RAW_FLAG_SMALL_RACE))
        add(24, ITEM_TYPE_PET, -1, {int16_t(race), caste});
  for (const materialt &m : pairs_of(org[ORG_CAGE])) add(37, ITEM_TYPE_CAGE, -1, m);
  for (const materialt &m : pairs_of(entity.drink_mat_types, entity.drink_mat_indices)) add(25, ITEM_TYPE_DRINK, -1, m);
  for (const materialt &m : pairs_of(org[ORG_CHEESE])) add(26, ITEM_TYPE_CHEESE, -1, m);
  for (const materialt &m : pairs_of(org[ORG_POWDER])) add(27, ITEM_TYPE_POWDER_MISC, -1, m);
  for (const materialt &m : pairs_of(org[ORG_EXTRACT])) add(28, ITEM_TYPE_LIQUID_MISC, -1, m);
  for (const materialt &m : pairs_of(org[ORG_MEAT])) add(29, ITEM_TYPE_MEAT, -1, m);
  // Fish, and eggs below, store race and caste in the material fields in the same way as the small
  // pets.
  for (const auto &[race, caste] : creatures_of(res.fish_castes)) add(30, ITEM_TYPE_FISH, -1, {int16_t(race), caste});
  for (const auto &[race, caste] : creatures_of(res.egg_layer_castes)) add(55, ITEM_TYPE_EGG, -1, {int16_t(race), caste});
  for (const materialt &m : pairs_of(res.edible_plant_materials)) add(31, ITEM_TYPE_PLANT, -1, m);
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  // The first number of each pair is a plant index and the second a growth index within that
  // plant. Both are checked against the raws, and null entries are skipped, before the growth is
  // read.
  auto fruit = [&](const entity_creature_listst &list, int32_t category) {
    for (const auto &[plant, growth] : creatures_of(list)) {
      if (plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)]) continue;
      const std::vector<plant_growthst *> &growths = plants[size_t(plant)]->growths;
      if (growth < 0 || size_t(growth) >= growths.size() || !growths[size_t(growth)]) continue;
      const plant_growthst &g = *growths[size_t(growth)];
      // The growth itself says which item it yields, so item type and subtype come from it. A
      // growth with material type -1 is passed over.
      if (g.mat_type != -1) add(category, g.item_type, g.item_subtype, {g.mat_type, g.mat_index});
    }
  };
  fruit(res.tree_fruits, 32);
  fruit(res.shrub_fruits, 33);
  for (const materialt &m : pairs_of(res.seed_materials)) add(9, ITEM_TYPE_SEEDS, -1, m);
  for (const materialt &m : inorganics_of(res.metals)) {
    add(5, ITEM_TYPE_BAR, -1, m);
    hard_goods(m);
  }
  for (const materialt &m : inorganics_of(res.gems)) {
    add(6, ITEM_TYPE_SMALLGEM, -1, m);
    add(7, ITEM_TYPE_GEM, -1, m);
    hard_goods(m);
  }
  for (const materialt &m : pairs_of(org[ORG_GLASS])) add(50, ITEM_TYPE_ROUGH, -1, m);
  for (const materialt &m : pairs_of(org[ORG_SAND])) add(49, ITEM_TYPE_POWDER_MISC, -1, m);
  for (const materialt &m : pairs_of(org[ORG_CLAY])) add(61, ITEM_TYPE_BOULDER, -1, m);
  // Stones and clay are both boulders, but clay was put in category 61 above and stones go in 36.
  for (const materialt &m : inorganics_of(res.stones)) {
    add(36, ITEM_TYPE_BOULDER, -1, m);
    add(8, ITEM_TYPE_BLOCKS, -1, m);
    hard_goods(m);
  }
  // Logs were added earlier in category 4. Goods made of wood come only now, so in the shared
  // categories they follow those of metal, gem and stone.
  for (const materialt &m : pairs_of(eq[EQ_WOOD])) hard_goods(m);
  if (!adventurer) return;
  // A people without cloth or containers of its own may still take goods of
  // any thread plant of the world.
  const bool no_cloth = eq[EQ_PLANT_FIBER].mat_type.empty() && eq[EQ_SILK].mat_type.empty() &&
                        eq[EQ_YARN].mat_type.empty() && eq[EQ_LEATHER].mat_type.empty();
  // The tests below look at the entity's own lists, which this loop does not change. A gap is thus
  // filled from every suitable plant, not just the first one found.
  for (const plant_rawst *plant : plants) {
    // The thread flag alone is not enough; the plant must also have a thread material, and -1
    // means it has none.
    if (!plant || !plant->flags.is_set(PLANT_THREAD) || plant->material_types[PLANT_MAT_THREAD] == -1) continue;
    const materialt t{plant->material_types[PLANT_MAT_THREAD], plant->material_indexes[PLANT_MAT_THREAD]};
    // Flasks, quivers and backpacks are judged one by one, so a people that lacks only quivers
    // gets only quivers from this step.
    if (org[ORG_FLASK].mat_type.empty()) add(46, ITEM_TYPE_FLASK, -1, t);
    if (org[ORG_QUIVER].mat_type.empty()) add(47, ITEM_TYPE_QUIVER, -1, t);
    if (org[ORG_BACKPACK].mat_type.empty()) add(48, ITEM_TYPE_BACKPACK, -1, t);
    // This needs all four lists to be empty: a people with leather but no cloth gets nothing here.
    // The categories are those of plant fibre, so the goods appear where the people's own would.
    if (no_cloth) cloth_goods(t, 1, 41, 43, 39);
  }
}

}  // namespace

// The catalogue owns its options, so they are deleted here and pointers to them become invalid.
// The animal vectors are emptied together to stay parallel.
void kit_optionsst::clear()
{
  for (kit_option_list &list : categories) delete_all(list);
  animal_races.clear();
  animal_castes.clear();
  animal_professions.clear();
}

// clear() has to come first, because shrink_to_fit can give back only the room that no element
// uses. The catalogue can be filled again afterwards.
void kit_optionsst::destroy()
{
  clear();
  for (kit_option_list &list : categories) list.shrink_to_fit();
  animal_races.shrink_to_fit();
  animal_castes.shrink_to_fit();
  animal_professions.shrink_to_fit();
}

// Takes over the option. If the list has an equal one, the new one is deleted and the caller's
// pointer set to null; otherwise the pointer stays usable and refers to the entry now owned by the
// list. A null option is ignored.
void add_item_choice_unique(kit_option_list &list, kit_optionst *&option)
{
  if (!option) return;
  // The whole list may be searched for each new option, so the cost of filling a category grows
  // with the square of its size.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] && same_option(*list[i], *option)) {
      delete option;
      option = nullptr;
      return;
    }
  }
  list.push_back(option);
}

// Appends to what the catalogue already holds, so clear it first for a fresh list. Any mode other
// than KIT_OPTIONS_ADVENTURER gets the non-adventurer selection.
void historical_entityst::fill_kit_options(kit_optionsst &options, int32_t mode) const
{
  const bool adventurer = mode == KIT_OPTIONS_ADVENTURER;
  catalogue_buildert builder(*this, options);
  builder.animals(adventurer);
  builder.items(adventurer);
}

// Builds an ordered list in which the first mention of a skill fixes its place. Skills already in
// the vector on entry are kept and not added again.
void historical_entityst::get_setup_skills(std::vector<int16_t> &skills) const
{
  const historical_entityst &entity = *this;
  // Negative values stand for no skill and are dropped here, so callers can pass a skill field
  // unchecked.
  auto add = [&](int16_t skill) {
    if (skill >= 0 && std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
  };
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  for (int16_t subtype : entity.weapon_types) {
    if (subtype < 0 || size_t(subtype) >= weapons.size()) continue;
    const auto *weapon = dynamic_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
    if (!weapon) continue;
    // A weapon gives one skill: the ranged one if it is set, else the melee one. A launcher's
    // melee skill is therefore not added through that weapon.
    add(weapon->range_skill != -1 ? weapon->range_skill : weapon->melee_skill);
  }
  for (int16_t skill : {SKILL_MELEE_COMBAT, SKILL_RANGED_COMBAT, SKILL_SITUATIONAL_AWARENESS}) add(skill);
  const creature_handlerst &creatures = world.raws.creatures;
  // The race is checked against the raws before its flag is read, so an entity without a valid
  // race simply gets no swimming.
  if (entity.race >= 0 && size_t(entity.race) < creatures.creatures.size() &&
      creatures.creature_has_flag(entity.race, CREATURE_RAW_FLAG_HAS_ANY_CAN_SWIM))
    add(SKILL_SWIMMING);
  for (int16_t skill : {SKILL_CLIMBING, SKILL_SNEAK, SKILL_TRACKING, SKILL_RIDING, SKILL_DISCIPLINE}) add(skill);
  if (!entity.shield_types.empty()) add(SKILL_SHIELD);
  // One kind of worn armour is enough, and shields do not count towards it.
  if (!entity.armor_types.empty() || !entity.helm_types.empty() || !entity.gloves_types.empty() ||
      !entity.shoes_types.empty() || !entity.pants_types.empty())
    add(SKILL_ARMOR);
  for (int16_t skill : {SKILL_DODGING, SKILL_WRESTLING, SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE, SKILL_BITE, SKILL_THROW,
                        SKILL_MISC_WEAPON, SKILL_KNAPPING})
    add(skill);
  // These three depend on the entity's own permissions, unlike the combat skills before them,
  // which are added outright.
  for (int16_t skill : {SKILL_BONECARVE, SKILL_BUTCHER, SKILL_CARPENTRY})
    if (entity.skill_permitted[skill]) add(skill);
  const entity_rawst *def = entity.entity_raw;
  // With no raw definition every such test is false, so the skills tied to forms and instruments
  // are left out instead of a null pointer being read.
  auto generates = [def](int32_t flag) { return def && def->flags.is_set(flag); };
  for (int16_t skill : {SKILL_READING, SKILL_WRITING, SKILL_PROSE}) add(skill);
  if (generates(ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS)) add(SKILL_POETRY);
  add(SKILL_SPEAKING);
  if (generates(ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS)) {
    add(SKILL_MAKE_MUSIC);
    add(SKILL_SING);
  }
  if (generates(ENTITY_RAW_FLAG_GENERATE_KEYBOARD_INSTRUMENTS)) add(SKILL_PLAY_KEYBOARD_INSTRUMENT);
  if (generates(ENTITY_RAW_FLAG_GENERATE_STRINGED_INSTRUMENTS)) add(SKILL_PLAY_STRINGED_INSTRUMENT);
  if (generates(ENTITY_RAW_FLAG_GENERATE_WIND_INSTRUMENTS)) add(SKILL_PLAY_WIND_INSTRUMENT);
  if (generates(ENTITY_RAW_FLAG_GENERATE_PERCUSSION_INSTRUMENTS)) add(SKILL_PLAY_PERCUSSION_INSTRUMENT);
  if (generates(ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS)) add(SKILL_DANCE);
  for (int16_t skill : {SKILL_LEADERSHIP, SKILL_PERSUASION, SKILL_NEGOTIATION, SKILL_LYING, SKILL_INTIMIDATION,
                        SKILL_JUDGING_INTENT, SKILL_CONVERSATION, SKILL_COMEDY, SKILL_FLATTERY, SKILL_CONSOLE,
                        SKILL_PACIFY})
    add(skill);
  // Adds the skills of each permitted profession, its main ones before its secondary ones. Those
  // already listed above keep their earlier place, so this part only extends the tail.
  if (def) {
    const geometry_tablesst &tables = world.geometry_tables;
    for (int32_t profession = 0; profession < PROFESSION_COUNT; ++profession) {
      if (!def->permitted_job[profession]) continue;
      for (int16_t skill : tables.profession_skills[profession]) add(skill);
      for (int16_t skill : tables.profession_skills_secondary[profession]) add(skill);
    }
  }
  // These two close the list unless a permitted profession has already brought them in, in which
  // case they stay where that put them.
  add(SKILL_MILITARY_TACTICS);
  add(SKILL_ORGANIZATION);
}
