// Goods held for a building: an item assigned to a zone that still exists,
// or one holding such an item somewhere inside.
#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_held_for_building.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

class ItemHeldForBuilding : public local_map_test {};

TEST_F(ItemHeldForBuilding, AZoneAssignmentCountsAtAnyDepthWhileTheZoneExists)
{
    buildingst *zone = building_handlerst_create_building(BUILDING_TYPE_CIVZONE);
    ASSERT_NE(zone, nullptr);
    itemst *chest = new item_boxst(false), *bag = new item_bagst(false), *mug = new item_gobletst(false);
    put_item_in(*chest, *bag);
    put_item_in(*bag, *mug);
    EXPECT_FALSE(is_held_for_building(*chest));

    mug->add_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, zone->id);
    EXPECT_TRUE(is_held_for_building(*mug));
    EXPECT_TRUE(is_held_for_building(*chest)) << "the mug two containers down";

    // A zone that is gone holds nothing.
    mug->remove_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, zone->id);
    mug->add_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, zone->id + 1000);
    EXPECT_FALSE(is_held_for_building(*chest));
}

}  // namespace
