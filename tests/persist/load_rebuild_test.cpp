// What a load derives after the sections are read: riders, flows in their
// map blocks, the kind lists of buildings and items in play, zone owners and
// occupation holders. Each list holds its record once, however often the
// pass runs and whatever a loader already filed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/support/services_fixtures.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_world_lists.h"
#include "persist/load/load_rebuild.h"
#include "units/unit.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/midmap_tile_record.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A concrete item with the least a test needs. The display name "thing" matters: it ends the log
// line that the stored-item test searches for.
struct itemst_for_rebuild : itemst {
    int16_t get_type() const override { return -1; }
    void get_display_name(std::string &out, uint8_t) const override { out += "thing"; }
};

// Compares addresses, not contents. T is deduced from both arguments and must come out the same,
// which is why callers cast a zone or a bridge to buildingst before counting it in a building
// list.
template <class T> size_t count_of(const std::vector<T *> &list, const T *record)
{
    return size_t(std::count(list.begin(), list.end(), record));
}

// The records are plain members of the fixture while the global world holds bare pointers to them,
// so every list filled here or by the rebuild has to be emptied before the fixture goes away.
struct load_rebuild : ::testing::Test {
    scratch_working_folder cwd;
    unitst owner, spouse, rider;
    building_civzonest bedroom{true}, tomb{true};
    itemst_for_rebuild item;
    occupationst post;
    flowst on_map, off_map;

    load_rebuild()
    {
        // A single block makes up the whole map, so x 5 and x 12 lie inside it while x 40 falls
        // outside.
        allocate_map_index(world, 1, 1, 1);
        ensure_map_block(world, 0, 0, 0);
        owner.id = 1, spouse.id = 2, rider.id = 3;
        // Slot 1 is the link through which the spouse comes to share the owner's bedroom; nothing
        // else ties the two units together.
        owner.relationship_ids[1] = spouse.id;
        rider.flags1 |= UNIT_FLAGS1_RIDING;
        world.units_all = {&owner, &spouse, &rider};
        world.units_active = {&owner, &spouse, &rider};
        bedroom.id = 10, tomb.id = 11;
        bedroom.owner_id = tomb.owner_id = owner.id;
        tomb.type = CIVZONE_TYPE_TOMB;
        // Only the in-play list is filled by hand. The zone kind lists are left for the rebuild to
        // fill.
        world.building_handler.lists[BUILDING_LIST_IN_PLAY] = {&bedroom, &tomb};
        item.id = 20;
        item.flags |= ITEM_FLAG_ENCASED;
        world.items.play_items = {&item};
        post.id = 30, post.unit_id = spouse.id;
        world.occupations = {&post};
        on_map.x = 5, on_map.y = 6, on_map.z = 0;
        off_map.x = 40, off_map.y = 6, off_map.z = 0;
        // The flow off the map comes first, so a pass that stopped at it would never file the one
        // behind it.
        world.flows = {&off_map, &on_map};
    }
    ~load_rebuild() override
    {
        // Runs first, while the item and the lists the rebuild filed it in both still exist.
        item.remove_from_world_lists();
        world.items.play_items.clear();
        for (std::vector<buildingst *> &list : world.building_handler.lists) list.clear();
        owner.owned_buildings.clear();
        spouse.owned_buildings.clear();
        spouse.occupations.clear();
        world.flows.clear();
        // The blocks hold pointers to the fixture's flows and must be walked before free_local_map
        // takes them away.
        for (map_blockst *block : world.map_blocks) block->flows.clear();
        free_local_map(world);
        world.tile_stamp_generation = 1;
        world.occupations.clear();
        world.riders.clear();
        world.units_all.clear();
        world.units_active.clear();
    }
};

TEST_F(load_rebuild, TheDerivedListsHoldEachRecordOnceAfterTwoPasses)
{
    // The stamp is set ahead of the counter, 900 against 800. If it outlived a counter reset to 1,
    // the two would become equal once the counter climbed to 900, and the tile would look already
    // flooded.
    world.get_map_block(0, 0, 0)->flood_stamp[3][4] = 900;
    world.tile_stamp_generation = 800;
    rebuild_loaded_game();
    // The second pass meets lists the first one filled, so a step that only appends would show up
    // below as a count of 2.
    rebuild_loaded_game();

    EXPECT_EQ(count_of(world.riders, &rider), 1u);
    EXPECT_EQ(count_of(world.riders, &owner), 0u);

    map_blockst *block = world.get_map_block(0, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->flows, std::vector<flowst *>{&on_map}) << "a flow off the map stays in the world's list only";
    EXPECT_EQ(world.flows.size(), 2u);
    EXPECT_EQ(block->flood_stamp[3][4], 0u) << "floods start afresh";
    EXPECT_EQ(world.tile_stamp_generation, 1);

    EXPECT_EQ(count_of(owner.owned_buildings, static_cast<buildingst *>(&bedroom)), 1u);
    EXPECT_EQ(count_of(owner.owned_buildings, static_cast<buildingst *>(&tomb)), 1u);
    // The bedroom names only unit 1 as its owner; it reaches unit 2 through the owner's
    // relationship slot.
    EXPECT_EQ(count_of(spouse.owned_buildings, static_cast<buildingst *>(&bedroom)), 1u);
    EXPECT_EQ(count_of(spouse.owned_buildings, static_cast<buildingst *>(&tomb)), 0u) << "a tomb is not shared";
    // A zone's kind list is found by adding its type to the first zone list's index.
    const auto &tombs = world.building_handler.lists[int32_t(BUILDING_LIST_ZONE_TYPE_0) + int32_t(CIVZONE_TYPE_TOMB)];
    EXPECT_EQ(tombs, std::vector<buildingst *>{&tomb}) << "filed in its zone kind's list once";
    EXPECT_EQ(world.building_handler.lists[BUILDING_LIST_IN_PLAY].size(), 2u) << "in play already, not added again";

    EXPECT_EQ(*world.items.list(WORLD_ITEM_LIST_ENCASED), std::vector<itemst *>{&item});
    EXPECT_EQ(world.items.play_items, std::vector<itemst *>{&item}) << "in play already, not added again";

    EXPECT_EQ(spouse.occupations, std::vector<occupationst *>{&post});
    EXPECT_TRUE(owner.occupations.empty());
}

// Saves from before bridges kept their anchoring hold none: it is read from
// the map again, so a loaded bridge over a solid edge does not fall.
TEST_F(load_rebuild, LoadedBridgesReadTheirAnchoringFromTheMap)
{
    map_blockst *block = world.get_map_block(0, 0, 0);
    // With every tile open, the only support on the map is the one floor tile set below.
    for (auto &column : block->tiletype)
        for (uint16_t &tile : column) tile = TILETYPE_OPEN_SPACE;
    building_bridgest held{true}, hanging{true};
    held.x1 = held.x2 = 5, held.y1 = held.y2 = 5;
    hanging.x1 = hanging.x2 = 12, hanging.y1 = hanging.y2 = 12;
    held.z = hanging.z = 0;
    // Starts with the flag set though nothing holds it, so the test also proves that the rebuild
    // clears a wrong flag and does not merely add missing ones.
    hanging.bridge_flags = BRIDGE_FLAG_ANCHORED;
    // This tile is one step to the side of the bridge at 5,5 and far from the one at 12,12.
    block->tiletype[4][5] = TILETYPE_LAYER_FLOOR_1;
    world.building_handler.lists[BUILDING_LIST_IN_PLAY].push_back(&held);
    world.building_handler.lists[BUILDING_LIST_IN_PLAY].push_back(&hanging);
    rebuild_loaded_game();
    EXPECT_TRUE(held.bridge_flags & BRIDGE_FLAG_ANCHORED);
    EXPECT_FALSE(hanging.bridge_flags & BRIDGE_FLAG_ANCHORED);
    EXPECT_EQ(count_of(world.building_handler.lists[BUILDING_LIST_BRIDGE], static_cast<buildingst *>(&held)), 1u);
}

TEST_F(load_rebuild, ARiderOfTheGameBeforeLeavesTheRiderList)
{
    unitst gone;
    // This unit is in neither world unit list, so the exact match below shows that the old
    // contents are dropped, not added to.
    world.riders = {&gone};
    rebuild_loaded_game();
    EXPECT_EQ(world.riders, std::vector<unitst *>{&rider});
}

TEST_F(load_rebuild, MissingOwnersAndHoldersAreSkipped)
{
    // The units have ids 1, 2 and 3, so 99 matches none, and the lookup has to come back empty
    // without stopping the load.
    bedroom.owner_id = 99;
    tomb.owner_id = -1;
    post.unit_id = 99;
    owner.relationship_ids[1] = 98;
    rebuild_loaded_game();
    EXPECT_TRUE(owner.owned_buildings.empty());
    EXPECT_TRUE(spouse.owned_buildings.empty());
    EXPECT_TRUE(spouse.occupations.empty());
}

TEST_F(load_rebuild, AnItemBeingDeletedJoinsNoKindList)
{
    // The encased flag from the fixture is still set; the deletion flag has to outweigh it.
    item.flags |= ITEM_FLAG_PENDING_DELETION;
    rebuild_loaded_game();
    EXPECT_TRUE(world.items.list(WORLD_ITEM_LIST_ENCASED)->empty());
}

TEST_F(load_rebuild, AnItemStoredOffTheMapAndInPlayLeavesTheStoredList)
{
    itemst_for_rebuild away;
    away.id = 21;
    world.world_data = new world_datast();
    midmap_tile_recordst *tile = add_midmap_tile_record(*world.world_data, 7);
    // The item in play is stored twice with another item between, so removal must catch every
    // entry and not just the first or a neighbouring pair.
    tile->stored_items.push_back({&item, 1, 2, 3, -1, -1, 0});
    tile->stored_items.push_back({&away, 4, 5, 6, -1, -1, 0});
    tile->stored_items.push_back({&item, 7, 8, 9, -1, -1, 0});
    rebuild_loaded_game();
    ASSERT_EQ(tile->stored_items.size(), 1u);
    EXPECT_EQ(tile->stored_items[0].item, &away);
    EXPECT_EQ(world.items.play_items, std::vector<itemst *>{&item}) << "the item in play stays";
    const std::string log = read_text_file(cwd.file("errorlog.txt"));
    const std::string line = "patching corruption: item off-loaded and also in play: thing";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The second search starts one character past the first match. Had the first found nothing,
    // npos + 1 would wrap to 0 and this search would fail as well.
    EXPECT_NE(log.find(line, log.find(line) + 1), std::string::npos) << "one line per stored entry";
    delete world.world_data;
    world.world_data = nullptr;
}

TEST_F(load_rebuild, AnAdventureFindsItsAdventurerAgain)
{
    // The fixture's destructor does not restore these globals, so the test saves them here and
    // puts them back at its end.
    const int32_t saved_mode = gamemode;
    const int32_t saved_player = adventure.player_id;
    // Two records marked as the player's (the later wins) and one plain.
    nemesis_recordst first, second, plain;
    first.unit = &owner, second.unit = &spouse, plain.unit = &rider;
    for (nemesis_recordst *record : {&first, &second, &plain}) record->flags.resize(16);
    first.flags.set_flag(NEMESIS_FLAG_ACTIVE_ADVENTURER);
    second.flags.set_flag(NEMESIS_FLAG_ACTIVE_ADVENTURER);
    world.nemesis.all = {&first, &second, &plain};

    // Both records stay marked during this pass, so it is the game mode alone that keeps the
    // adventurer unset.
    gamemode = GAMEMODE_KEEPSTEAD;
    world.adventurer = nullptr;
    adventure.player_id = -1;
    rebuild_loaded_game();
    EXPECT_EQ(world.adventurer, nullptr) << "a keepstead has no adventurer";
    EXPECT_EQ(adventure.player_id, -1);

    gamemode = GAMEMODE_ADVENTURE;
    rebuild_loaded_game();
    EXPECT_EQ(world.adventurer, &spouse);
    // The player id is a position in the unit list, not a unit id: the spouse has id 2 but stands
    // at position 1.
    EXPECT_EQ(adventure.player_id, 1);

    // Without a marked record the loader's player stays the first unit in
    // play, and a load that named none has none.
    second.flags.resize(0);
    first.flags.resize(0);
    // The loader's choice counts only as being set or not. It names the rider, yet the first unit
    // in play, the owner at position 0, is taken.
    world.adventurer = &rider;
    rebuild_loaded_game();
    EXPECT_EQ(world.adventurer, &owner);
    EXPECT_EQ(adventure.player_id, 0);
    world.adventurer = nullptr;
    rebuild_loaded_game();
    EXPECT_EQ(world.adventurer, nullptr);

    // The records are locals of this test, so the global list must let go of them before they end.
    world.nemesis.all.clear();
    world.adventurer = nullptr;
    adventure.player_id = saved_player;
    gamemode = saved_mode;
}

}  // namespace
