// Item definition lookups by token and by kind and subtype.

#include <gtest/gtest.h>

#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

class ItemLookups : public ::testing::Test {
protected:
  // Empties the global registry for the next test. Pointers returned by add() are not to be used
  // after this.
  ~ItemLookups() override { world.raws.itemdefs.clear(); }
  static itemdefst *add(itemdef_type kind, const char *token)
  {
    itemdefst *def = world.raws.itemdefs.create(kind);
    def->token = token;
    return def;
  }
};

TEST_F(ItemLookups, TheLaterDefinitionWins)
{
  EXPECT_EQ(find_itemdef_by_token("AXE"), nullptr);
  EXPECT_EQ(find_weapon_def(0), nullptr);
  itemdefst *axe = add(ITEMDEF_TYPE_WEAPON, "AXE");
  itemdefst *pick = add(ITEMDEF_TYPE_WEAPON, "PICK");
  itemdefst *axe2 = add(ITEMDEF_TYPE_WEAPON, "AXE");
  itemdefst *bucket = add(ITEMDEF_TYPE_TOOL, "BUCKET");
  itemdefst *helm = add(ITEMDEF_TYPE_HELM, "PICK");

  EXPECT_EQ(find_itemdef_by_token("AXE"), axe2);
  // The result is the number within the kind: the second AXE is the third weapon, so 2.
  EXPECT_EQ(itemdef_subtype_from_token("AXE"), 2);
  EXPECT_EQ(find_itemdef_by_token("PICK"), helm);  // the token search spans every kind
  // The helm is found before the weapon PICK, so this is helm number 0 and not weapon number 1.
  EXPECT_EQ(itemdef_subtype_from_token("PICK"), 0);
  EXPECT_EQ(itemdef_subtype_from_token(""), -1);
  // Case counts in tokens.
  EXPECT_EQ(itemdef_subtype_from_token("axe"), -1);

  EXPECT_EQ(find_weapon_def(0), axe);
  EXPECT_EQ(find_weapon_def(1), pick);
  EXPECT_EQ(find_weapon_def(-1), nullptr);
  // The three weapons have numbers 0 to 2, so 3 is just past the end.
  EXPECT_EQ(find_weapon_def(3), nullptr);
  EXPECT_EQ(find_tool_def(0), bucket);
  EXPECT_EQ(find_helm_def(0), helm);
  EXPECT_EQ(find_food_def(0), nullptr);
}

}  // namespace
