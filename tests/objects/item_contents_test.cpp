// Walks over what items hold: carriers, artifacts inside and their place.

#include <gtest/gtest.h>

#include <vector>

#include "objects/artifact_record.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/support/area_buildings.h"
#include "objects/support/item_links.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Checks the walks up and down the links between items, units and zones: finding artifacts inside
// containers, finding the carrier of a nested item, letting go of artifacts and zone assignments,
// and asking whether an item is indoors. Downward walks start at a container and follow its
// contents, while upward ones start at an inner item and use the place of whatever holds it. Tests
// build the links first, sometimes by setting a reference and its flag by hand.
class ItemContents : public local_map_test {
protected:
    ~ItemContents() override
    {
        for (artifact_recordst *r : world.artifacts) {
            r->item = nullptr;
            delete r;
        }
        // Artifact records belong to the fixture and were deleted above, so the list must not keep
        // their pointers. The units are locals of the test bodies and already gone, so their list
        // is only cleared and nothing in it is read.
        world.artifacts.clear();
        world.units_all.clear();
    }
};

TEST_F(ItemContents, ArtifactsDeepInsideAreFoundAndTheirPlaceIsTheCarrier)
{
    itemst *chest = new item_boxst(false), *bag = new item_bagst(false), *ring = new item_ringst(false);
    itemst *crown = new item_crownst(false);
    put_item_in(*chest, *bag);
    put_item_in(*bag, *ring);
    put_item_in(*chest, *crown);
    EXPECT_FALSE(chest->contains_artifact(false));
    ring->flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_TRUE(chest->contains_artifact(false));
    crown->flags |= ITEM_FLAG_ARTIFACT;
    std::vector<int32_t> ids;
    chest->collect_artifacts(ids, false);
    // The order is depth first: the bag went into the chest before the crown, so the ring inside
    // it is listed before the crown.
    EXPECT_EQ(ids, (std::vector<int32_t>{ring->id, crown->id}));

    std::vector<itemst *> items;
    std::vector<unitst *> units;
    chest->collect_contents(items, units);
    // Four and not three, because the chest itself is collected along with the bag, the ring and
    // the crown.
    EXPECT_EQ(items.size(), 4u);

    unitst unit;
    unit.id = 8;
    unit.pos.x = 4;
    unit.pos.y = 5;
    unit.pos.z = 0;
    world.units_all.push_back(&unit);
    EXPECT_FALSE(ring->is_carried_by_unit());
    // Puts the chest in the unit's hands by reference and flag alone. The ring has no link to the
    // unit and has to climb through bag and chest to reach it.
    chest->add_general_ref(GENERAL_REF_UNIT_HOLDER, unit.id);
    chest->flags |= ITEM_FLAG_IN_CONTAINER;
    EXPECT_TRUE(ring->is_carried_by_unit());
    int16_t x, y, z;
    unitst *carrier = nullptr;
    // No item here was placed on a tile, so the coordinates come from the unit found at the top of
    // the chain.
    ring->get_location_for_artifacts(x, y, z, carrier);
    EXPECT_EQ(carrier, &unit);
    EXPECT_EQ(x, 4);
    EXPECT_TRUE(bag->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT);
    EXPECT_TRUE(chest->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT);
}

TEST_F(ItemContents, WhatUnitsInsideCarryCountsOnlyWhenAskedFor)
{
    itemst *cage = new item_cagest(false), *pouch = new item_bagst(false), *gem = new item_gemst(false);
    put_item_in(*pouch, *gem);
    gem->flags |= ITEM_FLAG_ARTIFACT;
    unitst captive;
    captive.id = 9;
    world.units_all.push_back(&captive);
    auto *entry = new unit_inventory_itemst();
    entry->item = pouch;
    captive.inventory.push_back(entry);
    // The captive is linked by id and looked up among the world's units. The gem is then reached
    // through cage, captive, inventory entry and pouch, a path walked only when the argument is
    // true.
    cage->add_general_ref(GENERAL_REF_CONTAINS_UNIT, captive.id);
    cage->flags |= ITEM_FLAG_HAS_CONTENTS;
    EXPECT_FALSE(cage->contains_artifact(false));
    EXPECT_TRUE(cage->contains_artifact(true));
    std::vector<int32_t> ids;
    cage->collect_artifacts(ids, false);
    EXPECT_TRUE(ids.empty());
    cage->collect_artifacts(ids, true);
    EXPECT_EQ(ids, (std::vector<int32_t>{gem->id}));
    // The test owns the entry, and captive is destroyed after it, at the end of the scope.
    // Clearing the inventory first leaves no pointer to a deleted entry.
    captive.inventory.clear();
    delete entry;
}

TEST_F(ItemContents, ForeignArtifactsAreLetGo)
{
    itemst *chest = new item_boxst(false), *crown = new item_crownst(false), *ring = new item_ringst(false);
    itemst *plain = new item_gobletst(false);
    put_item_in(*chest, *crown);
    put_item_in(*chest, *ring);
    put_item_in(*chest, *plain);
    auto *mine = new artifact_recordst(false);
    mine->holder_hfid = 3;
    bind_artifact_record(*mine, *crown);
    auto *theirs = new artifact_recordst(false);
    theirs->holder_hfid = 4;
    bind_artifact_record(*theirs, *ring);
    // The argument is the holder whose artifacts may stay: the crown with holder 3 is kept and the
    // ring with holder 4 is let go.
    chest->drop_foreign_artifacts(3);
    EXPECT_TRUE(chest->has_general_ref(GENERAL_REF_CONTAINS_ITEM, crown->id));
    EXPECT_FALSE(chest->has_general_ref(GENERAL_REF_CONTAINS_ITEM, ring->id));
    // With -1 the crown goes too, as its holder 3 no longer matches. The goblet has no artifact
    // record and stays in both calls.
    chest->drop_foreign_artifacts(-1);
    EXPECT_FALSE(chest->has_general_ref(GENERAL_REF_CONTAINS_ITEM, crown->id));
    EXPECT_TRUE(chest->has_general_ref(GENERAL_REF_CONTAINS_ITEM, plain->id));
}

TEST_F(ItemContents, LeavingItsZonesTakesTheListingsAndTheLinks)
{
    auto *hall = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 0, 0, 3, 3);
    hall->id = 31;
    world.building_handler.add(hall, BUILDING_LIST_ACTIVITY_ZONE);
    auto *pen = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 5, 5, 6, 6);
    pen->id = 32;
    world.building_handler.add(pen, BUILDING_LIST_ACTIVITY_ZONE);
    auto *goblet = new item_gobletst(false);
    auto *other = new item_gobletst(false);
    hall->assign_item(goblet, false);
    pen->assign_item(goblet, false);
    hall->assign_item(other, false);
    // Both ends of each assignment must go: the item id in the zone's list and the zone reference
    // on the item. The second goblet shows that the hall loses one id and not its whole list.
    goblet->unassign_from_zones();
    EXPECT_EQ(hall->assigned_items, std::vector<int32_t>{other->id});
    EXPECT_TRUE(pen->assigned_items.empty());
    EXPECT_FALSE(goblet->has_general_ref_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED));
    EXPECT_TRUE(other->has_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 31));
}

TEST_F(ItemContents, TheFirstLiquidOrPowderInsideAndWhetherTheItemIsIndoors)
{
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    itemst *barrel = new item_barrelst(false), *plant = new item_plantst(false), *flour = new item_powder_miscst(false);
    EXPECT_EQ(barrel->find_flagged_content(), nullptr);
    put_item_in(*barrel, *plant);
    EXPECT_EQ(barrel->find_flagged_content(), nullptr) << "a plant is neither";
    put_item_in(*barrel, *flour);
    // The plant was put in first, so the search passes over contents that do not fit and does not
    // stop at the first one.
    EXPECT_EQ(barrel->find_flagged_content(), flour);

    barrel->move_to_ground(3, 4, 0);
    EXPECT_TRUE(flour->is_tile_bit16_clear()) << "it is where its barrel is";
    designation(3, 4, 0) |= DESIG_OUTSIDE;
    EXPECT_FALSE(flour->is_tile_bit16_clear());
    barrel->flags |= ITEM_FLAG_REMOVED;
    EXPECT_FALSE(flour->is_tile_bit16_clear()) << "nowhere";
    // The flag is taken back so that it cannot decide the last case, where the barrel is off the
    // ground with a position outside the small map.
    barrel->flags &= ~ITEM_FLAG_REMOVED;
    barrel->leave_ground(false, false);
    barrel->pos.x = 200;
    EXPECT_TRUE(flour->is_tile_bit16_clear()) << "a known place off the loaded map";
}

}  // namespace
