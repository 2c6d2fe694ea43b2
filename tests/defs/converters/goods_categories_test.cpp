// Goods category membership: items sorted by type, material, the inorganic
// or plant behind the material, and the weapon definition of the subtype.

#include <gtest/gtest.h>

#include <vector>

#include "defs/converters/goods_categories.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Asks, for one item at a time, which goods categories accept it, and compares the whole set with
// the expected one. The constructor fills the global raws, and positions in those lists are the
// numbers the test rows use: mat_index picks an inorganic or a plant, subtype picks a weapon.
// Adding an entry anywhere but at the end of a list therefore shifts the meaning of the rows.
class GoodsCategories : public definitions_test {
protected:
  // Inorganics: 0 silk, 1 yarn, 2 metal, 3 sandy soil, 4 clay (a soil that
  // fires), 5 a soil that does not, 6 glass. Plants: 0 a tree, 1 a shrub.
  // Weapons: 0 a sword, 1 a training sword, 2 a pick, 3 a training pick.
  GoodsCategories()
  {
    // Appends one inorganic and returns it for further changes. The order of the calls below fixes
    // the indices: the third call makes the metal, so the rows name it with mat_index 2.
    auto inorganic = [](std::vector<int32_t> material_flags, std::vector<int32_t> flags) {
      auto *raw = new inorganic_rawst();
      for (int32_t f : material_flags) raw->material.flags.set_flag(f);
      for (int32_t f : flags) raw->flags.set_flag(f);
      world.raws.inorganics.inorganics.push_back(raw);
      return raw;
    };
    inorganic({MATERIAL_FLAG_SILK}, {});
    inorganic({MATERIAL_FLAG_YARN}, {});
    inorganic({MATERIAL_FLAG_IS_METAL}, {});
    inorganic({}, {INORGANIC_SOIL, INORGANIC_SOIL_SAND});
    // FIRED_MAT stands second in the list, so a check of the first entry alone would miss it. The
    // clay row expects 61 beside 36, while the soil without this class gets 36 only.
    inorganic({}, {INORGANIC_SOIL})->material.reaction_product_class = {"OTHER", "FIRED_MAT"};
    inorganic({}, {INORGANIC_SOIL});
    inorganic({MATERIAL_FLAG_IS_GLASS}, {});
    auto *tree = new plant_rawst();
    tree->flags.set_flag(PLANT_TREE);
    world.raws.plants.plants.push_back(tree);
    // With no PLANT_TREE flag this plant counts as the shrub: its growth falls in 33, where the
    // tree's falls in 32.
    world.raws.plants.plants.push_back(new plant_rawst());
    // The pairs become subtypes 0 to 3 in this order. Training moves the skill 38 weapon from
    // category 11 to 12 but leaves the skill 0 weapon in 15.
    for (auto [skill, training] : {std::pair{38, false}, {38, true}, {0, false}, {0, true}}) {
      auto *weapon = new itemdef_weaponst();
      weapon->melee_skill = int16_t(skill);
      if (training) weapon->weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_TRAINING);
      // Both lists receive the weapons in the same order, so a subtype means the same weapon in
      // either.
      world.raws.itemdefs.all.push_back(weapon);
      world.raws.itemdefs.weapons.push_back(weapon);
    }
  }
  // The categories, ascending, that the item belongs to.
  static std::vector<int16_t> categories(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
  {
    std::vector<int16_t> out;
    // Starting at -2 makes a negative category that wrongly accepts an item show up in the result,
    // and the upper end lies well past 63, the highest category expected here.
    for (int16_t c = -2; c < 110; ++c)
      if (item_in_goods_category(c, type, subtype, mat_type, mat_index)) out.push_back(c);
    return out;
  }
};

using cats = std::vector<int16_t>;

// Because whole sets are compared, an extra category fails a row just as a missing one does. Some
// items belong to two at once: lye is in 28 and 51, and sand in 27 and 49.
TEST_F(GoodsCategories, ByTypeMaterialAndDefinition)
{
  struct casest {
    const char *what;
    // A subtype that names no weapon, such as -1, or 9 with four weapons loaded, puts the item in
    // both 11 and 12. A known one narrows it to 11, 12 or 15.
    int16_t type, subtype, mat_type;
    // Counts inorganics when mat_type is 0 and plants when it is 419 or 420. It may name nothing:
    // 40 is past the seven inorganics, so that powder keeps 27 but is not sand, and a growth with
    // plant -1 falls in 33.
    int32_t mat_index;
    cats expected;
  } cases[] = {
      {"weapon without definition", ITEM_TYPE_WEAPON, -1, 0, 2, {11, 12}},
      {"unmatched weapon", ITEM_TYPE_WEAPON, 9, 0, 2, {11, 12}},
      {"sword", ITEM_TYPE_WEAPON, 0, 0, 2, {11}},
      {"training sword", ITEM_TYPE_WEAPON, 1, 0, 2, {12}},
      {"pick", ITEM_TYPE_WEAPON, 2, 0, 2, {15}},
      {"training pick", ITEM_TYPE_WEAPON, 3, 0, 2, {15}},
      {"fruit", ITEM_TYPE_PLANT_GROWTH, -1, 419, 0, {32}},
      {"vegetable", ITEM_TYPE_PLANT_GROWTH, -1, 419, 1, {33}},
      {"growth of no plant", ITEM_TYPE_PLANT_GROWTH, -1, 420, -1, {33}},
      {"growth of a stone", ITEM_TYPE_PLANT_GROWTH, -1, 0, 0, {}},
      {"ash bar", ITEM_TYPE_BAR, -1, 9, -1, {}},
      {"coal bar", ITEM_TYPE_BAR, -1, 7, -1, {51}},
      {"metal bar", ITEM_TYPE_BAR, -1, 0, 2, {5}},
      {"lye", ITEM_TYPE_LIQUID_MISC, -1, 11, -1, {28, 51}},
      {"sand", ITEM_TYPE_POWDER_MISC, -1, 0, 3, {27, 49}},
      {"powder of no inorganic", ITEM_TYPE_POWDER_MISC, -1, 0, 40, {27}},
      {"clay", ITEM_TYPE_BOULDER, -1, 0, 4, {36, 61}},
      {"soil that does not fire", ITEM_TYPE_BOULDER, -1, 0, 5, {36}},
      {"stone blocks", ITEM_TYPE_BLOCKS, -1, 0, 2, {8}},
      {"wooden blocks", ITEM_TYPE_BLOCKS, -1, 420, 0, {}},
      {"silk cloth", ITEM_TYPE_CLOTH, -1, 0, 0, {2}},
      {"plant cloth", ITEM_TYPE_CLOTH, -1, 419, 1, {1}},
      {"yarn cloth", ITEM_TYPE_CLOTH, -1, 0, 1, {58}},
      {"silk rope", ITEM_TYPE_CHAIN, -1, 0, 0, {44}},
      {"plant bag", ITEM_TYPE_BAG, -1, 419, 0, {39}},
      {"yarn thread", ITEM_TYPE_THREAD, -1, 0, 1, {59}},
      {"raw glass", ITEM_TYPE_ROUGH, -1, 0, 6, {50}},
      {"figurine", ITEM_TYPE_FIGURINE, -1, 0, 2, {3}},
      {"goblet", ITEM_TYPE_GOBLET, -1, 0, 2, {63}},
      {"raw fish", ITEM_TYPE_FISH_RAW, -1, 19, 0, {30}},
      {"food", ITEM_TYPE_FOOD, -1, 0, 2, {}},
  };
  for (const casest &c : cases) EXPECT_EQ(categories(c.type, c.subtype, c.mat_type, c.mat_index), c.expected) << c.what;
}

}  // namespace
