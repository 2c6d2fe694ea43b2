// Items entering and leaving a building.

#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

class BuildingContents : public local_map_test {
protected:
  int32_t saved_next_id = next_building_global_id;
  BuildingContents() { make_map(1, 1, 1); }
  ~BuildingContents() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }

  static buildingst *made_at(int16_t type, int32_t x, int32_t y)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    b->add_to_kind_lists(true);
    return b;
  }
};

TEST_F(BuildingContents, AnItemOnTheGroundMovesToTheCentreTile)
{
  buildingst *box = made_at(BUILDING_TYPE_BOX, 6, 7);
  item_barst bar(true);
  bar.id = 501;
  bar.flags |= ITEM_FLAG_ON_GROUND;
  bar.pos.x = 2;
  bar.pos.y = 3;
  bar.pos.z = 0;
  building_itemst *entry = box->add_contained_item(&bar);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->use_mode, 0);
  EXPECT_FALSE(bar.flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(bar.pos.x, 6);
  EXPECT_EQ(bar.pos.y, 7);
  EXPECT_TRUE(bar.has_general_ref(GENERAL_REF_BUILDING_HOLDER, box->id));
  // Stripping a stored item leaves the box standing.
  bar.remove_all_refs(2);
  EXPECT_TRUE(box->contained_items.empty());
  EXPECT_EQ(find_building(box->id), box);
}

TEST_F(BuildingContents, StrippingAStructuralItemTakesDownADoorButNotAFarmPlot)
{
  struct row {
    int16_t type;
    bool stays;
  };
  for (const row &r : {row{BUILDING_TYPE_DOOR, false}, row{BUILDING_TYPE_FARMPLOT, true}}) {
    buildingst *b = made_at(r.type, 4, 4);
    const int32_t id = b->id;
    item_barst part(true);
    part.id = 600 + r.type;
    b->add_contained_item(&part)->use_mode = 2;
    part.remove_all_refs(2);
    EXPECT_EQ(find_building(id) != nullptr, r.stays) << r.type;
    EXPECT_FALSE(part.has_general_ref_kind(GENERAL_REF_BUILDING_HOLDER));
  }
}

}  // namespace
