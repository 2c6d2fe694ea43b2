// Which materials an item kind may be made of.
#include <gtest/gtest.h>

#include <initializer_list>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item_material_fit.h"
#include "world/world.h"

namespace {

// Works on the world's raws without a map, so each test has to leave the definitions and
// inorganics empty; the indices used as subtypes and materials count from zero.
class ItemMaterialFit : public ::testing::Test {
 protected:
  void TearDown() override
  {
    world.raws.itemdefs.clear();
    world.raws.inorganics.clear();
  }
  // Adds an inorganic with the given flags and returns its index, which the cases pair with
  // material type 0.
  static int32_t material(std::initializer_list<material_flag> flags)
  {
    auto *inorganic = new inorganic_rawst();
    for (material_flag flag : flags) inorganic->material.flags.set_flag(flag);
    world.raws.inorganics.inorganics.push_back(inorganic);
    return int32_t(world.raws.inorganics.inorganics.size()) - 1;
  }
};

// Definitions with a subtype are judged by their own flags, kinds without one by a rule of the
// item type.
TEST_F(ItemMaterialFit, DefinitionsNameTheClassesTheirKindsAreMadeOf)
{
  itemdef_handlerst &defs = world.raws.itemdefs;
  // Creation order gives the subtypes: this wooden tool is 0 and the next one, without flags, is
  // 1.
  static_cast<itemdef_toolst *>(defs.create(ITEMDEF_TYPE_TOOL))->flags.set_flag(ITEMDEF_TOOL_FLAG_WOOD_MAT);
  defs.create(ITEMDEF_TYPE_TOOL);  // no class: what hard crafts take
  static_cast<itemdef_toyst *>(defs.create(ITEMDEF_TYPE_TOY))->toy_flags.set_flag(ITEMDEF_TOY_FLAG_HARD_MAT);
  static_cast<itemdef_trapcompst *>(defs.create(ITEMDEF_TYPE_TRAPCOMP))
      ->trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_METAL);
  const int32_t wood = material({MATERIAL_FLAG_WOOD});
  // Iron carries both the metal and the hard flag, so it can satisfy the trap component as well as
  // the toy and the classless tool.
  const int32_t iron = material({MATERIAL_FLAG_ITEMS_METAL, MATERIAL_FLAG_ITEMS_HARD});
  const int32_t cloth = material({MATERIAL_FLAG_ITEMS_SOFT});
  struct casest {
    int16_t type, subtype;
    int32_t material;
    bool allowed;
  };
  // Rejected rows vary one thing at a time. Only two tools exist, so subtype 2 fails even with
  // iron. A bar accepts cloth, so index 99 fails only because three materials were made. Type 93
  // is refused although iron is a real material.
  const casest cases[] = {
      {ITEM_TYPE_TOOL, 0, wood, true},       {ITEM_TYPE_TOOL, 0, iron, false},
      {ITEM_TYPE_TOOL, 1, iron, true},       {ITEM_TYPE_TOOL, 1, cloth, false},
      {ITEM_TYPE_TOOL, 2, iron, false},      // no such tool
      {ITEM_TYPE_TOY, 0, iron, true},        {ITEM_TYPE_TOY, 0, cloth, false},
      {ITEM_TYPE_TRAPCOMP, 0, iron, true},   {ITEM_TYPE_TRAPCOMP, 0, wood, false},
      {ITEM_TYPE_RING, -1, cloth, false},    {ITEM_TYPE_AMULET, -1, cloth, true},
      {ITEM_TYPE_GOBLET, -1, iron, true},    {ITEM_TYPE_BAR, -1, cloth, true},
      {ITEM_TYPE_BAR, -1, 99, false},        // a material that does not decode
      {93, -1, iron, false},                 // past the last item type
  };
  for (const casest &c : cases)
    EXPECT_EQ(item_kind_allows_material(c.type, c.subtype, 0, c.material), c.allowed)
        << c.type << " " << c.subtype << " " << c.material;
}

}  // namespace
