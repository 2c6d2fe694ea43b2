// Invaders tunnelling in: the gain of a pick, the group's work table and its
// marks, and the wall that wears through its stages before it is dug out.
#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "core/init.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/item.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/behaviour_siege.h"
#include "units/actions/unit_situation.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/constructions.h"
#include "world/map_pos.h"
#include "world/standing.h"
#include "world/tiletype.h"

namespace {

// Checks invaders who dig through walls or build floors and stairs along a route. Work on a tile
// is kept in the group's table of slots, and a stage is done when the tile's progress reaches
// SIEGE_STAGE_PROGRESS; the tile type then changes and the progress returns to 0. The first
// fixture supplies the group, a pick and a miner, and the second extends it with a block, routes
// and builders. Since a stage can take thousands of strokes, most tests start the work with one
// call, lift the progress to just below the limit and finish with another.
constexpr int32_t GROUP = 7;

// The least an item needs to count as a weapon. The subtype is an index into the weapon
// definitions, where the fixture adds one that uses the mining skill.
struct held_pickst : itemst {
    int16_t subtype = 0;
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    int16_t get_subtype() const override { return subtype; }
    void get_display_name(std::string &out, uint8_t) const override { out += "pick"; }
};

class behaviour_siege : public unit_action_map {
protected:
    // The map has two levels, as the stair and floor tests need tiles at z 1. Mode, graphics flag,
    // difficulty and keepstead flags are global, so their old values are saved here for the
    // destructor.
    behaviour_siege() : unit_action_map(2)
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        saved_graphics_ = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        saved_difficulty_ = plotinfo.difficulty;
        plotinfo.difficulty.invader_dig_speed = 100;
        saved_flags_ = plotinfo.keepstead_flags;
        plotinfo.keepstead_flags = 0;
        group.id = GROUP;
        plotinfo.invasions.list.push_back(&group);
        auto *def = new itemdef_weaponst();
        def->melee_skill = SKILL_MINING;
        def->range_skill = -1;
        // Read before the definition is added, so the size is the index the definition is about to
        // get.
        pick.subtype = int16_t(world.raws.itemdefs.weapons.size());
        world.raws.itemdefs.weapons.push_back(def);
        keepstead_dig_marks.clear();
    }
    // The inventory entries are heap records and are deleted, but the pick and the soul are
    // fixture members shared by the miners, so the units merely let go of them. The weapon
    // definition must still be the last in its list for the removal to hit the right one.
    ~behaviour_siege() override
    {
        for (unitst *u : world.units_active) {
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
            u->current_soul = nullptr;
        }
        delete world.raws.itemdefs.weapons.back();
        world.raws.itemdefs.weapons.pop_back();
        std::erase(plotinfo.invasions.list, &group);
        keepstead_dig_marks.clear();
        plotinfo.keepstead_flags = saved_flags_;
        plotinfo.difficulty = saved_difficulty_;
        if (!saved_graphics_) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        gamemode = saved_gamemode_;
    }
    // A miner of the group with the mining skill, holding the pick.
    unitst &make_miner(int32_t id, int16_t x, int16_t y, int32_t skill)
    {
        unitst &u = make_unit(id, x, y);
        u.invasion_id = GROUP;
        u.profession = 0;
        u.current_soul = &soul;
        // The soul is shared, so a rating is added only while its list is empty. A test that wants
        // another rating has to empty the list first, or the new miner keeps the old one.
        if (skill > 0 && soul.skills.empty()) {
            auto *record = new unit_skill();
            record->skill = SKILL_MINING;
            record->rating = skill;
            unit_soulst::add_skill_record(record, soul.skills);
        }
        auto *entry = new unit_inventory_itemst();
        entry->item = &pick;
        entry->mode = INVENTORY_WEAPON;
        u.inventory.push_back(entry);
        return u;
    }
    static void break_at(unitst &u, int16_t x, int16_t y, int16_t z)
    {
        // Blanks the queued actions, since the pause left by one stroke would hold back the next.
        // Each call therefore gives the unit a chance at one stroke.
        for (unit_actionst *a : u.actions) a->kind = UNIT_ACTION_NONE;
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_BREAK_OBSTACLE;
        choice.x = x;
        choice.y = y;
        choice.z = z;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    int32_t progress_at(int16_t x, int16_t y, int16_t z) const
    {
        for (int32_t s = 0; s < SIEGE_WORK_SLOTS; ++s)
            if (group.t20_x[size_t(s)] == x && group.t20_y[size_t(s)] == y && group.t20_z[size_t(s)] == z)
                return group.t20_value[size_t(s)];
        // Tells a tile that is not in the table from a listed one whose progress is 0.
        return -1;
    }
    // Brings the tile's progress to the last tick before a finished stage.
    void nearly_finish(int16_t x, int16_t y, int16_t z)
    {
        // Does nothing for a tile that is not listed, so one stroke has to come first to give it a
        // slot. After this, a gain of 1 is enough to finish the stage.
        for (int32_t s = 0; s < SIEGE_WORK_SLOTS; ++s)
            if (group.t20_x[size_t(s)] == x && group.t20_y[size_t(s)] == y && group.t20_z[size_t(s)] == z)
                group.t20_value[size_t(s)] = SIEGE_STAGE_PROGRESS - 1;
    }

    invasionst group;
    held_pickst pick;
    unit_soulst soul{true};

private:
    int32_t saved_gamemode_ = 0;
    bool saved_graphics_ = false;
    difficultyst saved_difficulty_;
    uint32_t saved_flags_ = 0;
};

}  // namespace

TEST_F(behaviour_siege, ThePickGainsBySkillAndAStageTakesItsTicks)
{
    struct casest {
        int32_t skill;
        bool prone;
        int32_t gain;
    } cases[] = {{15, false, 50}, {15, true, 5}, {0, false, 25}, {10, false, 37}, {20, false, 50}};
    // Skills 0, 10 and 15 give 25, 37 and 50, and 20 gives no more than 15. Lying prone cuts the
    // gain to a tenth, from 50 to 5.
    int32_t id = 1;
    for (const casest &c : cases) {
        for (unit_skill *s : soul.skills) delete s;
        soul.skills.clear();
        unitst &u = make_miner(id++, 3, 3, c.skill);
        if (c.prone) u.flags1 |= UNIT_FLAGS1_PRONE;
        EXPECT_EQ(siege_dig_gain(u, 3, 2, 0), c.gain) << "skill " << c.skill << (c.prone ? " prone" : "");
    }

    // A master digs a stage of rough wall in 806400 / 50 ticks.
    set_tile(5, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
    unitst &master = *world.units_active.front();
    master.flags1 &= ~UNIT_FLAGS1_PRONE;
    // The last case left the shared soul at rating 20, so the rating of 15 is set up again by
    // hand.
    for (unit_skill *s : soul.skills) delete s;
    soul.skills.clear();
    auto *record = new unit_skill();
    record->skill = SKILL_MINING;
    record->rating = 15;
    unit_soulst::add_skill_record(record, soul.skills);
    master.pos = {5, 6, 0};
    int32_t ticks = 0;
    // The second condition ends the loop if the wall never changes, so the test fails on the count
    // instead of hanging.
    while (world.get_tiletype(5, 5, 0) == TILETYPE_LAYER_ROUGH_WALL && ticks < 20000) {
        break_at(master, 5, 5, 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 16128);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 174) << "the first worn stage";
    // The tile keeps its slot when a stage ends, and the next stage starts from 0 there.
    EXPECT_EQ(progress_at(5, 5, 0), 0);
    // Earlier pauses were blanked by break_at, so the one from the last stroke is the only action
    // still running.
    ASSERT_EQ(busy_count(master), 1);
    EXPECT_EQ(master.actions.back()->kind, UNIT_ACTION_WORK_PAUSE);
    EXPECT_EQ(master.actions.back()->data.work_pause.timer, 10);
    for (unit_skill *s : soul.skills) delete s;
    soul.skills.clear();
}

TEST_F(behaviour_siege, TheFourthStageDigsTheWallOutAsAStairWhereTheRouteClimbs)
{
    for (const bool climbs : {false, true}) {
        // The two runs use columns 5 and 9, so the climbing one meets neither the dug tile nor the
        // worker of the first.
        const int16_t x = climbs ? 9 : 5;
        set_tile(x, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
        if (climbs) {
            auto *route = new invasion_entryst();
            // Reads as (9, 6, 0), (9, 5, 0), (9, 5, 1): the third point lies straight above the
            // wall tile, and that makes the route climb there.
            route->lists[0] = {9, 9, 9};
            route->lists[1] = {6, 5, 5};
            route->lists[2] = {0, 0, 1};
            group.entries.push_back(route);
        }
        unitst &u = make_miner(climbs ? 2 : 1, x, 6, 15);
        std::vector<uint16_t> seen;
        for (int stage = 0; stage < 4; ++stage) {
            // The first stroke gets the tile into the table so that its progress can be raised,
            // and the second one ends the stage.
            break_at(u, x, 5, 0);
            nearly_finish(x, 5, 0);
            break_at(u, x, 5, 0);
            seen.push_back(world.get_tiletype(x, 5, 0));
        }
        EXPECT_EQ(seen[0], 174);
        EXPECT_EQ(seen[1], 173);
        EXPECT_EQ(seen[2], 172);
        EXPECT_FALSE(tiletype_is_wall(seen[3])) << "dug out at the fourth";
        // Dug out in both runs, but a stair that leads both ways appears only where the route
        // climbs.
        EXPECT_EQ(tiletype_is_up_down_stair(seen[3]), climbs);
    }
}

TEST_F(behaviour_siege, DigMarksComeOncePerTileAndAtMostTen)
{
    unitst &u = make_miner(1, 5, 6, 15);
    EXPECT_EQ(advance_siege_progress(u, 6, 5, 0, 60000), SIEGE_PROGRESS_WORKING);
    ASSERT_EQ(keepstead_dig_marks.size(), 1u) << "0 to 60000 passes the first mark";
    // The direction is taken from the worker's place relative to the tile: (5, 6) seen from (6, 5)
    // is (-1, 1), and the table below gives 6 for that.
    EXPECT_EQ(keepstead_dig_marks[0].direction, 6) << "the worker stands south-west";
    EXPECT_EQ(keepstead_dig_marks[0].timer, 256);
    advance_siege_progress(u, 6, 5, 0, 30000);  // 90000: no new hundred thousand
    advance_siege_progress(u, 6, 5, 0, 30000);  // 120000: passes, but the tile is marked
    EXPECT_EQ(keepstead_dig_marks.size(), 1u);
    // A gain of 10 is enough to mark a fresh tile, so twelve new tiles on top of the first would
    // make thirteen marks if the limit did not stop them.
    for (int16_t x = 0; x < 12; ++x) advance_siege_progress(u, x, 2, 0, 10);
    EXPECT_EQ(keepstead_dig_marks.size(), SIEGE_MARK_LIMIT);

    keepstead_dig_marks.clear();
    gamemode = GAMEMODE_ADVENTURE;
    // A gain of 200000 would leave a mark in keepstead mode, so the empty list is due to the mode
    // alone.
    advance_siege_progress(u, 3, 3, 0, 200000);
    EXPECT_TRUE(keepstead_dig_marks.empty()) << "marks are the keepstead's";
    gamemode = GAMEMODE_KEEPSTEAD;

    const int32_t codes[3][3] = {{4, 2, 6}, {0, 1, 1}, {5, 3, 7}};  // [dx + 1][dy + 1]
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) EXPECT_EQ(dig_mark_direction(dx, dy), codes[dx + 1][dy + 1]);
    // An offset of two tiles is not shortened to (1, 0), which would give 3. It falls back to 1,
    // the value for no offset.
    EXPECT_EQ(dig_mark_direction(2, 0), 1);
}

TEST_F(behaviour_siege, TheWorkTableReusesItsSlotsInTurn)
{
    unitst &u = make_miner(1, 5, 6, 15);
    // Fills the table with a different tile per slot, sixteen to a row: slot 0 is (0, 0) and slot
    // 17 is (1, 1), all on level 0.
    for (int16_t i = 0; i < SIEGE_WORK_SLOTS; ++i) advance_siege_progress(u, int16_t(i % 16), int16_t(i / 16), 0, 7);
    EXPECT_EQ(progress_at(0, 0, 0), 7);
    advance_siege_progress(u, 0, 0, 0, 7);
    EXPECT_EQ(progress_at(0, 0, 0), 14) << "a listed tile keeps its slot";
    // Level 1 matters here: (15, 15) on level 0 is already listed from slot 255 and would keep
    // that slot instead of needing a new one.
    advance_siege_progress(u, 15, 15, 1, 7);
    EXPECT_EQ(progress_at(0, 0, 0), -1) << "the 301st tile takes the oldest slot";
    EXPECT_EQ(progress_at(15, 15, 1), 7);
    EXPECT_EQ(group.values27[1], 1) << "the miner worked from one spot, which the ring lists once";
}

// A worker tries the slot it used last before searching the table: a slot
// that still holds its tile takes the work even where an earlier slot holds
// the same tile, and one that no longer holds it sends the worker searching.
TEST_F(behaviour_siege, AWorkerGoesBackToTheSlotItUsedLast)
{
    unitst &u = make_miner(1, 5, 6, 15);
    advance_siege_progress(u, 3, 3, 0, 7);
    EXPECT_EQ(u.dig_slot, 0) << "the slot it took is kept";
    // Writes a second entry for the same tile by hand, so that slots 0 and 4 both match and the
    // choice between them shows.
    group.t20_x[4] = 3, group.t20_y[4] = 3, group.t20_z[4] = 0;
    group.t20_value[4] = 100;
    u.dig_slot = 4;
    advance_siege_progress(u, 3, 3, 0, 7);
    EXPECT_EQ(group.t20_value[4], 107);
    EXPECT_EQ(group.t20_value[0], 7) << "the earlier slot is passed over";
    EXPECT_EQ(u.dig_slot, 4);
    // The search runs from the start of the table, so it meets slot 0 before slot 4 and raises it
    // from 7 to 14.
    u.dig_slot = 9;  // holds another tile
    advance_siege_progress(u, 3, 3, 0, 7);
    EXPECT_EQ(group.t20_value[0], 14) << "found by search";
    EXPECT_EQ(u.dig_slot, 0);
}

TEST_F(behaviour_siege, WhoMayTunnelAndWhoForgets)
{
    set_tile(5, 5, 0, TILETYPE_LAYER_ROUGH_WALL);
    unitst &u = make_miner(1, 5, 6, 15);

    break_at(u, 4, 5, 0);
    EXPECT_EQ(progress_at(4, 5, 0), -1) << "a clear floor is not dug";

    // The pick and the skill are unchanged, so it is the profession that refuses the work.
    u.profession = 102;
    break_at(u, 5, 5, 0);
    EXPECT_EQ(progress_at(5, 5, 0), -1) << "only a miner tunnels";

    u.profession = 0;
    plotinfo.keepstead_flags = KEEPSTEAD_NO_INVADER_DIGGING;
    break_at(u, 5, 5, 0);
    EXPECT_EQ(progress_at(5, 5, 0), -1) << "the keepstead forbids digging";
    plotinfo.keepstead_flags = 0;

    unit_actionst &talk = queue(u, UNIT_ACTION_TALK);
    (void)talk;
    // Calls the unit directly, because break_at would blank the talk action and the pause that
    // these two checks are about.
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_BREAK_OBSTACLE;
    choice.x = 5;
    choice.y = 5;
    choice.z = 0;
    unit_situationst situation;
    u.carry_out_behaviour(choice, situation);
    // One stroke at skill 15 gives 50. The second call adds nothing, since the pause from the
    // first is still running.
    EXPECT_EQ(progress_at(5, 5, 0), 50) << "talking keeps nobody from work";
    u.carry_out_behaviour(choice, situation);
    EXPECT_EQ(progress_at(5, 5, 0), 50) << "the pause holds the next stroke";

    // The entry is deleted but the pick belongs to the fixture. With no pick in hand, the next
    // call turns the profession from 0 to 102 and leaves the progress at 50.
    delete u.inventory.back();
    u.inventory.clear();
    break_at(u, 5, 5, 0);
    EXPECT_EQ(u.profession, 102) << "a miner without a pick is no miner";
    EXPECT_EQ(progress_at(5, 5, 0), 50);

    unitst &lost = make_miner(2, 5, 4, 15);
    // No group in the list has this id, so the lookup of the unit's group fails.
    lost.invasion_id = 99;
    // The group's address merely serves as a pointer that is not null, so that the clearing of the
    // target can be seen. It must not be read as a building.
    buildingst *marker = reinterpret_cast<buildingst *>(&group);
    lost.target_building = marker;
    EXPECT_EQ(advance_siege_progress(lost, 5, 5, 0, 10), SIEGE_PROGRESS_NO_GROUP);
    EXPECT_EQ(lost.target_building, nullptr) << "without its group the unit forgets its target";
}

TEST_F(behaviour_siege, ABreakerPutsDownWhatItHaulsUnlessItsWorkIsHauling)
{
    // Each case changes one thing against the first, which drops its load: the visiting flag, the
    // profession or the game mode.
    struct casest {
        const char *who;
        int32_t mode;
        uint32_t flags1;
        int16_t profession;
        bool drops;
    } cases[] = {
        {"an invading miner", GAMEMODE_KEEPSTEAD, 0, 0, true},
        {"a caravan member", GAMEMODE_KEEPSTEAD, UNIT_FLAGS1_VISITING_GROUP_A, 0, false},
        {"a siege engineer", GAMEMODE_KEEPSTEAD, 0, 63, false},
        {"anyone in adventure mode", GAMEMODE_ADVENTURE, 0, 0, false},
    };
    held_pickst load;
    world.items.all_items.push_back(&load);
    int32_t id = 1;
    for (const casest &c : cases) {
        unitst &u = make_miner(id++, 5, 6, 15);
        u.flags1 |= c.flags1;
        // Overrides the miner's profession that make_miner has just set.
        u.profession = c.profession;
        auto *entry = new unit_inventory_itemst();
        entry->item = &load;
        entry->mode = INVENTORY_HAULED;
        u.inventory.push_back(entry);
        gamemode = c.mode;
        // The tile is several steps away from the unit, so this checks that the load is put down
        // before any work at the tile begins.
        break_at(u, 9, 9, 0);
        gamemode = GAMEMODE_KEEPSTEAD;
        bool hauls = false;
        for (const unit_inventory_itemst *e : u.inventory) hauls |= e->item == &load;
        EXPECT_EQ(!hauls, c.drops) << c.who;
        // Runs backwards because erasing shifts the later entries down. The load has to be out of
        // this unit's hands before the next case gives it to another.
        for (size_t i = u.inventory.size(); i-- > 0;)
            if (u.inventory[i]->item == &load) {
                delete u.inventory[i];
                u.inventory.erase(u.inventory.begin() + ptrdiff_t(i));
            }
        // In the dropping case the load now lies on the map, so it is picked up before it is used
        // again.
        load.leave_ground(false, false);
    }
    // The load is a local object, so the world must forget it before the test returns.
    std::erase(world.items.all_items, &load);
}

TEST_F(behaviour_siege, AFarTileIsApproachedFirst)
{
    set_tile(8, 8, 0, TILETYPE_LAYER_ROUGH_WALL);
    for (map_blockst *b : world.map_blocks)
        for (auto &column : b->walk_group)
            for (uint32_t &g : column) g = 1;
    // The wall tile alone gets group 0, so it cannot be walked to, while its neighbours stay in
    // the unit's own group 1.
    block_at(8, 8, 0)->walk_group[8][8] = 0;
    world.walk_groups_dirty = false;
    unitst &u = make_miner(1, 3, 8, 15);
    // These two state what the test relies on: if the tile west of the wall could not be stood on
    // or reached, a different goal would be right.
    ASSERT_TRUE(can_stand_at(world, 7, 8, 0, false, 0));
    ASSERT_TRUE(u.can_reach_tile(7, 8, 0, false));
    break_at(u, 8, 8, 0);
    EXPECT_EQ(progress_at(8, 8, 0), -1);
    EXPECT_EQ(u.path_goal_kind, 131);
    // The unit comes from (3, 8), so (7, 8) is the side of the wall nearest to it. No stroke is
    // made until it gets there.
    EXPECT_EQ(u.path_goal.x, 7) << "the nearest side";
    EXPECT_EQ(u.path_goal.y, 8);
}

namespace {

struct test_blockst : itemst {
    int16_t get_type() const override { return ITEM_TYPE_BLOCKS; }
    void get_display_name(std::string &out, uint8_t) const override { out += "block"; }
};

// Adds what building needs to the siege fixture: a block, a builder without a pick, and routes of
// the group that decide what is built on a tile.
class route_building : public behaviour_siege {
protected:
    route_building()
    {
        // Needs no restoring here, because the base fixture saved the whole difficulty record
        // earlier and puts it back after this destructor has run.
        plotinfo.difficulty.invader_construct_speed = 100;
        world.items.all_items.push_back(&block);
    }
    ~route_building() override
    {
        block.leave_ground(false, false);
        std::erase(world.items.all_items, &block);
        for (invasion_entryst *r : group.entries) delete r;
        group.entries.clear();
        // This drops the pointers without freeing the records, so a test that builds something
        // deletes its constructions itself.
        world.constructions.clear();
    }
    unitst &make_builder(int16_t x, int16_t y, int16_t z, bool with_block)
    {
        unitst &u = make_unit(int32_t(units.size() + 1), x, y, z);
        u.invasion_id = GROUP;
        // There is a single block, so no more than one builder in a test should hold it. The entry
        // belongs to the unit, the block to the fixture.
        if (with_block) {
            auto *entry = new unit_inventory_itemst();
            entry->item = &block;
            entry->mode = INVENTORY_HAULED;
            u.inventory.push_back(entry);
        }
        return u;
    }
    // The entry is heap memory that passes to the group, and the fixture's destructor deletes it.
    void add_route(std::initializer_list<map_posst> points)
    {
        auto *r = new invasion_entryst();
        for (const map_posst &p : points) {
            r->lists[0].push_back(p.x);
            r->lists[1].push_back(p.y);
            r->lists[2].push_back(p.z);
        }
        group.entries.push_back(r);
    }
    static void build_at(unitst &u, int16_t x, int16_t y, int16_t z)
    {
        for (unit_actionst *a : u.actions) a->kind = UNIT_ACTION_NONE;
        unit_behaviour_choicest choice;
        choice.kind = BEHAVIOUR_BUILD_ROUTE_STEP;
        choice.x = x;
        choice.y = y;
        choice.z = z;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    // Works the tile until its stage is done; how many calls it took.
    int32_t finish(unitst &u, int16_t x, int16_t y, int16_t z)
    {
        build_at(u, x, y, z);
        // A progress of 0 means the first call already ended the stage, and -1 means the tile
        // never got a slot. In both cases there is nothing to raise, so no second call follows.
        if (progress_at(x, y, z) <= 0) return 1;
        nearly_finish(x, y, z);
        build_at(u, x, y, z);
        return 2;
    }
    test_blockst block;
};

}  // namespace

TEST_F(route_building, OpenSpaceOnALevelRouteGetsAFloorFromTheBlock)
{
    // The floor is one of four tile types, 473 to 476, so a generator is pushed for the draw and
    // popped at the end.
    push_random_seed(5);
    set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
    // The three points stay on level 1, so the tile is to be walked across and gets a floor
    // instead of a stair.
    add_route({{5, 6, 1}, {5, 5, 1}, {5, 4, 1}});
    unitst &u = make_builder(5, 6, 1, true);
    build_at(u, 5, 5, 1);
    EXPECT_EQ(progress_at(5, 5, 1), 10000) << "build speed 100 gives 10000 a tick";
    nearly_finish(5, 5, 1);
    build_at(u, 5, 5, 1);
    const uint16_t t = world.get_tiletype(5, 5, 1);
    EXPECT_TRUE(t >= 473 && t <= 476) << t;
    EXPECT_TRUE(u.inventory.empty()) << "the block went into the floor";
    EXPECT_TRUE(block.flags & ITEM_FLAG_IN_CONSTRUCTION);
    const constructionst *c = get_construction(world, 5, 5, 1);
    ASSERT_NE(c, nullptr);
    // The construction remembers the tile type it replaced, here open space, along with the kind
    // of item it was made of.
    EXPECT_EQ(c->previous_tiletype, TILETYPE_OPEN_SPACE);
    EXPECT_EQ(c->item_type, ITEM_TYPE_BLOCKS);

    // The block is used up and the tile already suits the route, so this call must not start
    // another stage.
    build_at(u, 5, 5, 1);
    EXPECT_EQ(progress_at(5, 5, 1), 0) << "a floor needs nothing more";
    for (constructionst *r : world.constructions) delete r;
    world.constructions.clear();
    pop_random_generator();
}

TEST_F(route_building, AClimbingRouteGetsAnUpStairAndADownStairAbove)
{
    set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
    // The route steps from (5, 5, 0) straight up to (5, 5, 1), so both tiles need a stair. One
    // finished stage and one block provide the two.
    add_route({{5, 6, 0}, {5, 5, 0}, {5, 5, 1}});
    unitst &u = make_builder(5, 6, 0, true);
    finish(u, 5, 5, 0);
    EXPECT_TRUE(tiletype_is_up_stair(world.get_tiletype(5, 5, 0)));
    EXPECT_TRUE(tiletype_is_down_stair(world.get_tiletype(5, 5, 1)));
    EXPECT_NE(get_construction(world, 5, 5, 1), nullptr);
    for (constructionst *r : world.constructions) delete r;
    world.constructions.clear();
}

TEST_F(route_building, WithoutABlockOrWhenForbiddenNothingIsBuilt)
{
    set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
    add_route({{5, 6, 1}, {5, 5, 1}});
    unitst &u = make_builder(5, 6, 1, false);
    // The work itself runs to the end of the stage. The missing block shows only then: the tile
    // stays open and the progress returns to 0.
    finish(u, 5, 5, 1);
    EXPECT_TRUE(tiletype_is_open_space(world.get_tiletype(5, 5, 1)));
    EXPECT_EQ(progress_at(5, 5, 1), 0) << "the work starts over";

    // This builder does hold the block, so the keepstead flag alone is what stops it, before any
    // action is queued.
    unitst &v = make_builder(5, 4, 1, true);
    plotinfo.keepstead_flags = KEEPSTEAD_NO_INVADER_ROUTE_BUILDING;
    build_at(v, 5, 5, 1);
    EXPECT_EQ(busy_count(v), 0);
    EXPECT_TRUE(tiletype_is_open_space(world.get_tiletype(5, 5, 1)));
    plotinfo.keepstead_flags = 0;
    for (unit_inventory_itemst *e : v.inventory) delete e;
    v.inventory.clear();
}

TEST_F(route_building, AFarTileOffTheRouteIsLeftAndOnItIsApproached)
{
    for (map_blockst *b : world.map_blocks)
        for (auto &column : b->walk_group)
            for (uint32_t &g : column) g = 1;
    world.walk_groups_dirty = false;
    set_tile(9, 9, 0, TILETYPE_OPEN_SPACE);
    // Both points are far from (9, 9), so building there would serve no route and the unit gets no
    // path goal.
    add_route({{2, 2, 0}, {3, 2, 0}});
    unitst &u = make_builder(2, 9, 0, true);
    build_at(u, 9, 9, 0);
    EXPECT_EQ(u.path_goal_kind, -1) << "no route point near: not wanted";

    // The second route passes through the tile. Its point (2, 9) is where the builder stands, too
    // far off to work from, while (8, 9) is next to the tile and becomes the goal.
    add_route({{2, 9, 0}, {8, 9, 0}, {9, 9, 0}});
    build_at(u, 9, 9, 0);
    EXPECT_EQ(u.path_goal_kind, 218);
    EXPECT_EQ(u.path_goal.x, 8) << "the first route point a step from the tile";
    EXPECT_EQ(u.path_goal.y, 9);
}
