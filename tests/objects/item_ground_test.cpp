// Laying items on the ground: what rides them and the artifacts they are or
// hold follow them to the tile, a shaped tool rolls its face, live small
// creatures are let loose, and the tile may refuse the item.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/misc/descriptors.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "persist/specific_ref.h"
#include "units/projectile.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"

namespace {

// Drops items onto a small floor map with move_to_ground and checks what the call did to the item,
// to the things bound to it and to the world's lists. The return value is part of the contract:
// false means the item was left marked as lying on the ground, true means it was let loose, linked
// to a roaming creature or turned into a projectile. The fixture lays the map before a test runs
// and afterwards takes down the artifact records and unit pointers the test put into the global
// world.
class ItemGround : public local_map_test {
protected:
    ItemGround() { make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1); }
    ~ItemGround() override
    {
        // Each record lets go of its item before it is deleted, so its destructor finds no item to
        // follow. The list still holds dangling pointers until the clear below.
        for (artifact_recordst *r : world.artifacts) {
            r->item = nullptr;
            delete r;
        }
        world.artifacts.clear();
        // The rider is a local of its test and is already gone here, so the pointers are dropped
        // without being followed.
        world.units_all.clear();
    }
    // Fills holder, site and subregion with values other than -1, so that a -1 after a drop proves
    // the drop reset them.
    static artifact_recordst *bind(itemst &item)
    {
        auto *record = new artifact_recordst(false);
        bind_artifact_record(*record, item);
        record->holder_hfid = 40;
        record->site_id = record->subregion_id = 9;
        return record;
    }
};

TEST_F(ItemGround, AnArtifactAndTheArtifactsDeepInAChestTakeTheTileAsTheirPlace)
{
    block_at(0, 0, 0)->global_feature_layer = 3;
    auto *crown = new item_crownst(false);
    artifact_recordst *dropped = bind(*crown);
    EXPECT_FALSE(crown->move_to_ground(4, 5, 0));
    EXPECT_EQ(dropped->holder_hfid, -1);
    EXPECT_EQ(dropped->site_id, -1);
    EXPECT_EQ(dropped->subregion_id, -1);
    EXPECT_EQ(dropped->feature_layer_id, 3);

    itemst *chest = new item_boxst(false), *bag = new item_bagst(false);
    auto *ring = new item_ringst(false);
    artifact_recordst *inside = bind(*ring);
    put_item_in(*chest, *bag);
    put_item_in(*bag, *ring);
    // The ring lies two containers down, so the flag is set by hand on both the chest and the bag
    // that lead to it.
    chest->flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
    bag->flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
    chest->move_to_ground(6, 6, 0);
    EXPECT_EQ(inside->holder_hfid, -1);
    EXPECT_EQ(inside->feature_layer_id, 3);

    // Nowhere changes nothing.
    inside->holder_hfid = 41;
    place_artifact_at(*inside, -30000, -30000, -30000);
    EXPECT_EQ(inside->holder_hfid, 41);
}

TEST_F(ItemGround, RidersComeToRestWithTheirVehicle)
{
    auto *cart = new item_toolst(false);
    unitst rider;
    rider.id = 77;
    // The rider goes in with bit 20 set; coming to rest must clear that bit and set bit 19 in its
    // place.
    rider.flags3 = 1u << 20;
    world.units_all.push_back(&rider);
    cart->add_general_ref(GENERAL_REF_UNIT_RIDER, rider.id);
    cart->flags2 |= ITEM_FLAG2_HAS_RIDERS;
    EXPECT_FALSE(cart->move_to_ground(3, 2, 0));
    EXPECT_EQ(rider.pos.x, 3);
    EXPECT_EQ(rider.pos.y, 2);
    EXPECT_EQ(rider.pos.z, 0);
    EXPECT_TRUE(rider.flags3 & (1u << 19));
    EXPECT_FALSE(rider.flags3 & (1u << 20));
    EXPECT_EQ(world.items.list(WORLD_ITEM_LIST_NEW_GROUND)->size(), 1u);
}

TEST_F(ItemGround, AShapedToolShowsOneOfItsFaces)
{
    // Six faces allow rolls from 0 to 5, and a single face allows nothing but 0. The drop is
    // repeated twenty times because one roll proves little.
    for (int32_t faces : {6, 1}) {
        auto *shape = new descriptor_shape_rawst();
        shape->face_count = faces;
        world.raws.descriptors.shapes.push_back(shape);
        auto *die = new item_toolst(false);
        die->shape = (int32_t)world.raws.descriptors.shapes.size() - 1;
        for (int drop = 0; drop < 20; ++drop) {
            die->move_to_ground(1, 1, 0);
            EXPECT_GE(die->up_face, 0);
            EXPECT_LT(die->up_face, faces);
            // Takes the die off its tile again, so that the next pass is a fresh drop.
            die->leave_ground(false, false);
        }
    }
    auto *plain = new item_toolst(false);
    plain->move_to_ground(1, 1, 0);
    EXPECT_EQ(plain->up_face, -1);
}

TEST_F(ItemGround, LiveSmallCreaturesAreLetLooseUnlessTheyCannotMoveOnLand)
{
    one_caste_creature fish;
    fish.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // This one caste flag is the whole difference between the fish, which stays an item on the
    // ground, and the rat, which runs off.
    fish.caste().caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE_LAND);
    one_caste_creature rat;
    rat.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);

    auto *stranded = new item_verminst(false);
    stranded->race = (int16_t)fish.race;
    EXPECT_FALSE(stranded->move_to_ground(2, 2, 0));
    EXPECT_TRUE(stranded->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_TRUE(world.vermin.empty());

    auto *loose = new item_verminst(false);
    loose->race = (int16_t)rat.race;
    // True because the item is given up: it is flagged as removed, and the new vermin entry has a
    // countdown and no link back.
    EXPECT_TRUE(loose->move_to_ground(3, 3, 0));
    EXPECT_TRUE(loose->flags & ITEM_FLAG_REMOVED);
    ASSERT_EQ(world.vermin.size(), 1u);
    EXPECT_EQ(world.vermin[0]->countdown, 9000);
    EXPECT_EQ(world.vermin[0]->item, nullptr);
    EXPECT_EQ(world.vermin[0]->x, 3);

    auto *pet = new item_petst(false);
    pet->race = (int16_t)rat.race;
    EXPECT_TRUE(pet->move_to_ground(4, 7, 0));
    ASSERT_EQ(world.vermin.size(), 2u);
    verminst *roaming = world.vermin[1];
    // Unlike the loose rat, a pet keeps its item: the vermin entry points to it, has a countdown
    // of -1, and the item counts as contained instead of lying on the tile.
    EXPECT_EQ(roaming->countdown, -1);
    EXPECT_EQ(roaming->item, pet);
    EXPECT_EQ(pet->get_population(), roaming);
    EXPECT_FALSE(pet->flags & (ITEM_FLAG_ON_GROUND | ITEM_FLAG_REMOVED));
    EXPECT_TRUE(pet->flags & ITEM_FLAG_IN_CONTAINER);
    // The pet is where its creature roams.
    roaming->x = 8;
    int16_t x, y, z;
    pet->get_map_position(x, y, z);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 7);
}

TEST_F(ItemGround, AnItemOverOpenSpaceDoesNotComeToRest)
{
    set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
    // The level below is opened too, so the rock finds no floor on either level.
    set_tile(5, 5, 0, TILETYPE_OPEN_SPACE);
    auto *rock = new item_rockst(false);
    EXPECT_TRUE(rock->move_to_ground(5, 5, 1));
    EXPECT_FALSE(rock->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_TRUE(rock->has_general_ref_kind(GENERAL_REF_PROJECTILE));
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    // Outside the map the item is only marked and queued.
    auto *lost = new item_rockst(false);
    EXPECT_FALSE(lost->move_to_ground(-30000, -30000, -30000));
    EXPECT_TRUE(lost->flags & ITEM_FLAG_ON_GROUND);
}

}  // namespace
