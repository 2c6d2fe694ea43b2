// A digger at work: the tool check, the dig speed of citizens and invaders,
// the worn stages of a wall, which stone digging yields and what the dug-out
// wall held.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "defs/inorganic_flags.h"
#include "defs/item_types.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "core/game_mode.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/support/local_map.h"

namespace {

// Puts a miner with a pick on a two-level map of solid layer wall and checks digging at several
// depths. advance_dig_job takes a job through its timed steps, dig_tile applies a finished job to
// a tile at once, and the timer scaling and the stone yield are called directly with chosen
// numbers. Much of the state is global: difficulty settings, weapon definitions, the world's lists
// and the tutorial's counters. The fixture puts back what it changes itself, and a test that
// changes more restores that before it ends.
constexpr int32_t PLAYER_CIV = 3;

// A bare weapon whose subtype is an index into the world's weapon definitions. Changing that one
// number turns the held tool from the pick into the crossbow.
struct held_weaponst : itemst {
    int16_t subtype = 0;
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    int16_t get_subtype() const override { return subtype; }
    void get_display_name(std::string &out, uint8_t) const override { out += "tool"; }
};

class unit_dig : public local_map_test {
protected:
    unit_dig()
    {
        make_map(1, 1, 2, TILETYPE_LAYER_ROUGH_WALL);
        // The player's people and the difficulty outlive the test, so they are saved here and put
        // back by the destructor.
        saved_civ_ = plotinfo.civ_id;
        saved_difficulty_ = plotinfo.difficulty;
        plotinfo.civ_id = PLAYER_CIV;
        // A speed of 100 leaves the dig timer unchanged, so tests that set no speed of their own
        // run at the base rate.
        plotinfo.difficulty.resident_dig_speed = 100;
        plotinfo.difficulty.invader_dig_speed = 100;
        u.civ_id = PLAYER_CIV;
        u.pos = {5, 6, 0};
        u.caste_flags.resize(180);
        // The index is taken before anything is added, so it is the place the first added weapon
        // gets. The crossbow follows it and is the last entry in the table.
        const int16_t pick = (int16_t)world.raws.itemdefs.weapons.size();
        add_weapon(SKILL_MINING, -1);
        add_weapon(40, 44);  // a crossbow, that also bashes
        tool.subtype = pick;
        // The entry is made on the heap but the tool is a member of the fixture, so the destructor
        // deletes the entries and leaves the item alone.
        auto *entry = new unit_inventory_itemst();
        entry->item = &tool;
        entry->mode = INVENTORY_WEAPON;
        u.inventory.push_back(entry);
    }
    ~unit_dig() override
    {
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        u.current_job = nullptr;
        world.job_handler.clear();
        auto &weapons = world.raws.itemdefs.weapons;
        // Definitions are taken off the back, as many as add_weapon counted. This is right only
        // while nothing else has been appended behind them.
        for (size_t i = 0; i < added_; ++i) {
            delete weapons.back();
            weapons.pop_back();
        }
        plotinfo.civ_id = saved_civ_;
        plotinfo.difficulty = saved_difficulty_;
    }
    void add_weapon(int16_t melee, int16_t ranged)
    {
        auto *def = new itemdef_weaponst();
        def->melee_skill = melee;
        def->range_skill = ranged;
        world.raws.itemdefs.weapons.push_back(def);
        ++added_;
    }
    // Links the job into the world's list and then assigns it to the unit. Its tile (5, 5) is next
    // to the digger at (5, 6), and the destructor clears the unit's pointer before the list.
    jobst *give_job(int16_t type)
    {
        auto *job = new jobst();
        job->job_type = type;
        job->pos = {5, 5, 0};
        world.job_handler.link_job(job);
        u.assign_job(job);
        return job;
    }
    held_weaponst tool;
    unitst u;
    size_t added_ = 0;
    int32_t saved_civ_ = 0;
    difficultyst saved_difficulty_;
};

// Bashing gives the crossbow a melee skill, but not mining. One call is enough to end the job and
// take it from the unit, so the wall is never timed.
TEST_F(unit_dig, ACrossbowIsNoPick)
{
    tool.subtype = (int16_t)(world.raws.itemdefs.weapons.size() - 1);
    give_job(JOB_DIG);
    bool worked = false, ended = false;
    u.advance_dig_job(5, 5, 0, worked, ended);
    EXPECT_TRUE(worked);
    EXPECT_TRUE(ended);
    EXPECT_EQ(u.current_job, nullptr);
}

TEST_F(unit_dig, DigSpeedScalesEveryStage)
{
    // The expected timer is 1200 * 100 / speed: 600 at 200 and 2400 at 50. A setting of 0 counts
    // as 1, which gives 120000 instead of a division by zero.
    struct casest {
        const char *what;
        int32_t civ, resident_speed, invader_speed, timer;
    } cases[] = {
        {"citizen at 100", PLAYER_CIV, 100, 100, 1200},
        {"citizen at 200", PLAYER_CIV, 200, 100, 600},
        {"invader at 50", 99, 200, 50, 2400},
        {"setting of 0", PLAYER_CIV, 0, 100, 120000},
    };
    for (const casest &c : cases) {
        // Which setting applies depends on whether the unit belongs to the player's people. The
        // invader case sets the resident speed to 200, so reading the wrong setting would give 600
        // and not 2400.
        u.civ_id = c.civ;
        plotinfo.difficulty.resident_dig_speed = c.resident_speed;
        plotinfo.difficulty.invader_dig_speed = c.invader_speed;
        int32_t timer = 1200;
        scale_dig_timer(timer, u, 5, 5, 0);
        EXPECT_EQ(timer, c.timer) << c.what;
    }
}

TEST_F(unit_dig, AWallWearsThroughThreeStagesThenOpens)
{
    // At this speed a stage takes 1200 * 100 / 10000 = 12 timer steps, which keeps the loop short
    // and the step count exact.
    plotinfo.difficulty.resident_dig_speed = 10000;  // twelve steps a stage
    jobst *job = give_job(JOB_DIG);
    std::vector<uint16_t> seen;
    int steps = 0;
    bool ended = false;
    // The bound stops the test from hanging if the job never ends; the assertion after the loop
    // then reports it.
    while (!ended && steps < 1000) {
        bool worked = false;
        u.advance_dig_job(5, 5, 0, worked, ended);
        EXPECT_TRUE(worked);
        ++steps;
        const uint16_t t = world.get_tiletype(5, 5, 0);
        // A tile type is noted when it differs from the last one noted. The first step only starts
        // the timer, so the list begins with the untouched wall and holds five entries: the wall,
        // three worn stages and the floor.
        if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    (void)job;
    ASSERT_TRUE(ended);
    EXPECT_EQ(u.current_job, nullptr);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], TILETYPE_LAYER_ROUGH_WALL);
    EXPECT_EQ(seen[1], 174);
    EXPECT_EQ(seen[2], 173);
    EXPECT_EQ(seen[3], 172);
    EXPECT_TRUE(tiletype_is_cavern_floor(seen[4]) || (seen[4] >= 332 && seen[4] <= 335) ||
                (seen[4] >= 348 && seen[4] <= 351))
        << seen[4];
    // Four timer runs of twelve steps, each begun by its own step.
    EXPECT_EQ(steps, 4 * 13 + 1);
}

TEST_F(unit_dig, SoilNeverYieldsStoneDeepSurfaceAlways)
{
    auto &list = world.raws.inorganics.inorganics;
    const size_t first = list.size();
    // One material is made for each flag, and -1 makes plain stone without a flag. The indexes
    // below rely on this order, counted from the old end of the list.
    for (int32_t flag : {(int32_t)INORGANIC_SOIL, (int32_t)INORGANIC_DEEP_SURFACE, (int32_t)INORGANIC_DEEP_SPECIAL, -1}) {
        auto *raw = new inorganic_rawst();
        raw->flags.resize(32);
        if (flag >= 0) raw->flags.set_flag(flag);
        list.push_back(raw);
    }
    const int32_t soil = (int32_t)first, deep = soil + 1, special = soil + 2, stone = soil + 3;
    // Draws are compared with a share of 2^31. A quarter is 536870912, so 536870911 still yields
    // and 536870912 does not; a third is about 715827882.7, so 715827882 yields and 715827883 does
    // not.
    struct casest {
        const char *what;
        uint32_t vein_flags;
        bool in_vein;
        int32_t index;
        uint32_t r;
        bool yields;
    } cases[] = {
        {"soil, lucky draw", 0, false, soil, 0, false},
        {"deep surface, unlucky draw", 0, false, deep, 2000000000, true},
        {"deep special, unlucky draw", 0, false, special, 2000000000, true},
        {"stone, one in four", 0, false, stone, 536870911, true},
        {"stone, missed", 0, false, stone, 536870912, false},
        {"vein of kind bit 3", 1u << 3, true, stone, 2000000000, true},
        {"vein of kind bit 2, one in three", 1u << 2, true, stone, 715827882, true},
        {"vein of kind bit 2, missed", 1u << 2, true, stone, 715827883, false},
    };
    for (const casest &c : cases)
        EXPECT_EQ(excavation_yield_decision(c.vein_flags, c.in_vein, 0, c.index, false, c.r), c.yields) << c.what;
    // Only ice yields among materials that are not stone.
    EXPECT_TRUE(excavation_yield_decision(0, false, 6, -1, true, 0));
    // Differs from the call above in the ice argument alone, with the same lucky draw of 0.
    EXPECT_FALSE(excavation_yield_decision(0, false, 6, -1, false, 0));
    // The material list is global, so the four added entries are deleted from the back until it
    // has its old size again.
    while (list.size() > first) {
        delete list.back();
        list.pop_back();
    }
}

TEST_F(unit_dig, StairsAreCarvedInTheWallsFamily)
{
    // Layer stone without a soil layer: the stone column of each shape.
    u.dig_tile(5, 5, 0, JOB_CARVE_UPWARD_STAIRCASE, 0);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 57);
    // The tile is already the upward stair from the step before, so this shows a stair being
    // recarved: 57 becomes 55 without a wall to start from.
    u.dig_tile(5, 5, 0, JOB_CARVE_UP_DOWN_STAIRCASE, 0);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 55);
    // Level 1 has a level beneath it for the stair to lead to. The same job at level 0, at the end
    // of this test, leaves the wall as it was.
    u.dig_tile(5, 5, 1, JOB_CARVE_DOWNWARD_STAIRCASE, 1);
    EXPECT_EQ(world.get_tiletype(5, 5, 1), 56);
    // Already a way down: nothing changes.
    u.dig_tile(5, 5, 1, JOB_CARVE_DOWNWARD_STAIRCASE, 1);
    EXPECT_EQ(world.get_tiletype(5, 5, 1), 56);
    u.dig_tile(5, 5, 0, JOB_REMOVE_STAIRS, 0);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 56) << "a floor carved in an up/down stair keeps the way down";
    // A floor on the bottom level cannot be a way down.
    u.dig_tile(6, 6, 0, JOB_CARVE_DOWNWARD_STAIRCASE, 0);
    EXPECT_EQ(world.get_tiletype(6, 6, 0), TILETYPE_LAYER_ROUGH_WALL);
}

TEST_F(unit_dig, ARampOpensTheTileAboveAndTheDiggerComesDown)
{
    unitst other;
    other.pos = {5, 5, 0};
    world.units_active.push_back(&other);
    map_set_tiletype(world, 5, 5, 1, 332);  // the digger's floor over the wall
    u.pos = {5, 5, 1};
    // The other unit is placed by hand and not by moving, so its mark on the tile has to be set as
    // well. Without it the tile would not count as taken when the digger comes down.
    world.get_map_block(5, 5, 0)->occupancy[5][5] |= OCC_UNIT;  // the other stands below
    u.dig_tile(5, 5, 0, JOB_CARVE_RAMP, 0);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 233);
    EXPECT_EQ(world.get_tiletype(5, 5, 1), TILETYPE_RAMP_TOP);
    EXPECT_EQ(u.pos.z, 0);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE) << "someone already stood on the ramp";
    // The other unit is a local, so it leaves the active list while it still exists.
    world.units_active.pop_back();

    // A channel opens its own level and carves the ramp below.
    map_set_tiletype(world, 7, 7, 1, 332);
    u.pos = {2, 2, 1};
    // Clears the prone flag left from the fall, so the second half starts with a fresh digger at
    // (2, 2), away from the channel.
    u.flags1 = 0;
    u.dig_tile(7, 7, 1, JOB_DIG_CHANNEL, 1);
    EXPECT_EQ(world.get_tiletype(7, 7, 0), 233);
    EXPECT_EQ(world.get_tiletype(7, 7, 1), TILETYPE_RAMP_TOP);
    EXPECT_EQ(u.pos.z, 1) << "the digger stood elsewhere";
}

TEST_F(unit_dig, ARampWithoutAWallToLeanOnLevelsOut)
{
    // The floors are laid first because the loop covers the whole square from (4, 4) to (6, 6); a
    // ramp or wall placed earlier would be overwritten.
    for (int16_t x = 4; x <= 6; ++x)
        for (int16_t y = 4; y <= 6; ++y) map_set_tiletype(world, x, y, 0, 332);
    map_set_tiletype(world, 5, 5, 0, 233);
    map_set_tiletype(world, 5, 5, 1, TILETYPE_RAMP_TOP);
    map_set_tiletype(world, 6, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
    // The other walls around stand two tiles away: only (6, 5) holds the ramp.
    u.dig_tile(6, 5, 0, JOB_DIG, 0);
    const uint16_t t = world.get_tiletype(5, 5, 0);
    EXPECT_TRUE(t >= 332 && t <= 335) << t;
    // The ramp takes up two levels, so when it turns to floor the ramp top above it must become
    // open space too.
    EXPECT_EQ(world.get_tiletype(5, 5, 1), TILETYPE_OPEN_SPACE);
}


TEST_F(unit_dig, DiggingOutAnEngravedMasterworkRecordsItsLossOnce)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    history_figurest artist;
    artist.global_id = 40;
    world.history.figures.push_back(&artist);
    const size_t events_before = world.history.events.size();
    // Two engravings share the tile. The one of quality 5 has creation event 7 and the one of
    // quality 2 has none, so both must vanish with the wall while a single loss is recorded.
    for (int16_t quality : {5, 2}) {
        auto *engraving = new engravingst();
        engraving->artist = 40;
        engraving->masterpiece_event = quality == 5 ? 7 : -1;
        engraving->quality = quality;
        engraving->x = 5;
        engraving->y = 5;
        engraving->z = 0;
        world.engravings.push_back(engraving);
    }
    u.hist_figure_id = 12;
    u.dig_tile(5, 5, 0, JOB_DIG, 0);
    EXPECT_TRUE(world.engravings.empty());
    ASSERT_EQ(world.history.events.size(), events_before + 1);
    const auto *lost = dynamic_cast<const history_event_masterpiece_lostst *>(world.history.events.back());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->creation_event, 7);
    EXPECT_EQ(lost->destroyer_hfid, 12);
    EXPECT_EQ(lost->method, MASTERPIECE_LOST_DURING_MINING);
    EXPECT_EQ(artist.lost_masterpieces, std::vector<int32_t>{7});
    // This fixture does not clear the history, so the test frees the event it caused and takes its
    // local artist off the list.
    delete world.history.events.back();
    world.history.events.pop_back();
    world.history.figures.pop_back();
    gamemode = saved_mode;
}

TEST_F(unit_dig, AnAutoDigMarkFollowsTheVeinToItsSameMaterialNeighbours)
{
    for (int16_t x = 4; x <= 6; ++x)
        for (int16_t y = 4; y <= 6; ++y) map_set_tiletype(world, x, y, 0, TILETYPE_VEIN_WALL);
    map_set_tiletype(world, 6, 6, 0, TILETYPE_LAYER_ROUGH_WALL);  // no vein: left alone
    // The map is a single block, so tile coordinates below 16 serve directly as indexes into the
    // block's arrays.
    world.get_map_block(4, 4, 0)->designation[4][4] |= DESIG_SMOOTH;  // already marked: left alone
    map_blockst *block = world.get_map_block(5, 5, 0);
    // Bit 25 of the occupancy is the auto-dig mark. Digging uses it up on this tile and hands it
    // to the matching neighbours together with the priority of 3000, so the vein goes on being
    // followed from there.
    block->occupancy[5][5] |= 1u << 25;
    set_designation_priority(world, 5, 5, 0, 3000);
    u.dig_tile(5, 5, 0, JOB_DIG, 0);
    EXPECT_FALSE(block->occupancy[5][5] & (1u << 25));
    EXPECT_EQ(get_dig_designation(world, 5, 4, 0), 1u << DESIG_DIG_SHIFT);
    EXPECT_TRUE(block->occupancy[5][4] & (1u << 25));
    EXPECT_EQ(get_designation_priority_event(world, 5, 4, 0)->priority[5][4], 3000);
    EXPECT_EQ(get_dig_designation(world, 6, 6, 0), 0u);
    EXPECT_EQ(get_dig_designation(world, 4, 4, 0), 0u);

    // Without the mark nothing around is designated.
    map_set_tiletype(world, 8, 8, 0, TILETYPE_VEIN_WALL);
    // Both tiles are vein wall as before, and they lie clear of the marked square. The missing
    // mark is thus the one reason for the neighbour to stay undesignated.
    map_set_tiletype(world, 8, 9, 0, TILETYPE_VEIN_WALL);
    u.dig_tile(8, 8, 0, JOB_DIG, 0);
    EXPECT_EQ(get_dig_designation(world, 8, 9, 0), 0u);
}


TEST_F(unit_dig, ADoorWhoseLastWallIsDugAwayFalls)
{
    // A door at (5, 6) leaning only on the wall at (5, 5).
    for (const auto &t : {std::pair<int16_t, int16_t>{5, 6}, {4, 6}, {6, 6}, {5, 7}})
        map_set_tiletype(world, t.first, t.second, 0, 332);
    // The door takes up one tile, so its corners and its centre coincide. The other three sides
    // are floor by now, which leaves the wall at (5, 5) as its sole support.
    auto *door = new building_doorst();
    door->x1 = door->x2 = door->centerx = 5;
    door->y1 = door->y2 = door->centery = 6;
    door->z = 0;
    door->id = 600;
    world.building_handler.add(door, BUILDING_LIST_DOOR);
    u.dig_tile(9, 9, 0, JOB_DIG, 0);  // elsewhere: it stands
    ASSERT_EQ(world.building_handler.lists[BUILDING_LIST_DOOR].size(), 1u);
    u.dig_tile(5, 5, 0, JOB_DIG, 0);
    EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_DOOR].empty());
    EXPECT_EQ(find_building(600), nullptr);
}

TEST_F(unit_dig, WhatTheWallHeldComesFreeWhenItIsDugOut)
{
    auto *frozen = new itemst_for_test();
    frozen->id = 700;
    frozen->pos = {5, 5, 0};
    // The flag is set before the item is entered in the world's lists, and the assertion below
    // confirms that both items were filed as encased.
    frozen->flags |= ITEM_FLAG_ENCASED;
    frozen->add_to_world_lists(true);
    auto *elsewhere = new itemst_for_test();
    elsewhere->id = 701;
    elsewhere->pos = {7, 5, 0};
    elsewhere->flags |= ITEM_FLAG_ENCASED;
    elsewhere->add_to_world_lists(true);
    ASSERT_EQ(world.items.encased_items.size(), 2u);
    u.dig_tile(5, 5, 0, JOB_DIG, 0);
    EXPECT_FALSE(frozen->flags & ITEM_FLAG_ENCASED);
    EXPECT_TRUE(frozen->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(frozen->pos.x, 5);
    // The whole list is compared, which shows that the freed item left it and that the one in the
    // wall at (7, 5) was not touched.
    EXPECT_EQ(world.items.encased_items, std::vector<itemst *>{elsewhere});
    EXPECT_TRUE(elsewhere->flags & ITEM_FLAG_ENCASED);
}

} // namespace

// The tutorial's mining page counts what the player's miners dig: the way
// down first, then twenty tiles of natural floor for the room; nobody
// else's digging counts.
TEST_F(unit_dig, TheMiningTutorialCountsTheWayDownThenTheRoomsFloor)
{
    // The game mode and the tutorial's state are global and are not covered by the fixture, so the
    // test saves them here and restores them at the end.
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    help_popupst &help = game.main_interface.help_popup;
    const uint8_t saved_open = help.open;
    const int32_t saved_topic = help.topic, saved_count = help.dug_tile_count;
    const uint32_t saved_flags = help.flags;
    help.open = 1;
    help.topic = 4;
    help.flags = 0;
    help.dug_tile_count = 0;

    // Each dig in this test uses a new tile, since a tile already dug out is no longer a wall.
    // Flag 0x10, for the way down, is not set yet, so this floor adds nothing.
    u.dig_tile(7, 7, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 0) << "no floor counts before the way down";
    u.dig_tile(8, 8, 0, JOB_CARVE_UP_DOWN_STAIRCASE, 0);
    EXPECT_TRUE(help.flags & 0x10);
    EXPECT_EQ(help.dug_tile_count, 0) << "a stairway is no floor";
    // Jumps close to the goal instead of digging it all: the next dig gives 19 without flag 0x20,
    // and the one after gives 20 and sets it.
    help.dug_tile_count = 18;
    u.dig_tile(9, 9, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 19);
    EXPECT_FALSE(help.flags & 0x20);
    u.dig_tile(10, 10, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 20);
    EXPECT_TRUE(help.flags & 0x20) << "the room is done";
    u.dig_tile(11, 11, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 20) << "nothing more to count";

    // Puts the tutorial back to where floor would count, with the way down done and the room
    // unfinished. The digger's people is then the one thing that can hold the count at 0.
    help.flags = 0x10;
    help.dug_tile_count = 0;
    u.civ_id = PLAYER_CIV + 1;
    u.dig_tile(12, 12, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 0) << "an outsider's dig";
    // The miner is the player's again, so in this last case it is the changed topic alone that
    // keeps the count at 0.
    u.civ_id = PLAYER_CIV;
    help.topic = 5;
    u.dig_tile(13, 13, 0, JOB_DIG, 0);
    EXPECT_EQ(help.dug_tile_count, 0) << "the tutorial has moved on";

    help.open = saved_open;
    help.topic = saved_topic;
    help.flags = saved_flags;
    help.dug_tile_count = saved_count;
    gamemode = saved_mode;
}
