// Where a unit can get to, whether it can climb, and the path upkeep: one
// search per back-off period, the error-log lines from the second failure
// on, one stuck announcement per run of failures, and the reset on success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "units/activity.h"
#include "units/climb_option.h"
#include "units/nearest_spot.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/burrow_masks.h"
#include "world/path_search.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

std::vector<int32_t> search_ticks;
int32_t now = 0;
int32_t next_result = PATH_INVALID_GOAL;

// A found path gets a single step, while a failure leaves the lists untouched. The noted ticks let
// a test see when searches ran, not just how many there were.
int32_t fake_search(worldst &, const path_requestst &, std::vector<int16_t> &px, std::vector<int16_t> &py,
                    std::vector<int16_t> &pz)
{
    search_ticks.push_back(now);
    if (next_result == PATH_FOUND) {
        px.push_back(1);
        py.push_back(1);
        pz.push_back(0);
    }
    return next_result;
}

// Counts lines that begin with the given text, not matches inside a line. A last line without a
// line break is counted too, and an empty log gives 0.
int count_lines_starting(const std::string &text, const std::string &start)
{
    int n = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, start.size(), start) == 0) ++n;
        at = end + 1;
    }
    return n;
}

class unit_path : public local_map_test {
protected:
    unit_path()
    {
        // One block, so x and y run from 0 to 15, with two levels of plain floor. No stairs join
        // them, which makes the upper level out of reach for a walker.
        make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
        // Marks the walk groups for rebuilding. Tests that change a tile set this again, or reach
        // would be judged by the old groups.
        world.walk_groups_dirty = true;
        find_path_hook = fake_search;
        search_ticks.clear();
        now = 0;
        next_result = PATH_INVALID_GOAL;
        u.id = 5;
        u.pos = {2, 2, 0};
    }
    ~unit_path() override { find_path_hook = nullptr; }
    // One tick of the unit: the status tick counts the wait down, then the
    // behaviour code asks for its goal again and keeps its path.
    void tick(int16_t goal_kind)
    {
        // The wait is counted down before the update, so a wait of 1 lets the very next tick
        // search. An x of -30000 means there is no goal, which is how a failure leaves it.
        if (u.path_retry_delay > 0) --u.path_retry_delay;
        if (u.path_goal.x == -30000) u.set_path_goal(9, 9, 0, goal_kind);
        u.update_path();
        ++now;
    }
    unitst u;
};

TEST_F(unit_path, ThreeFailuresBackOffLogTwiceAndAnnounceOnce)
{
    while (search_ticks.size() < 3 && now < 50) tick(148);
    // The wait takes the current back-off, which then grows by one. The failure at tick 0 waits 1,
    // so the next search is at 1; that one waits 2, so the third is at 3. The third failure waits
    // 3 and leaves the back-off at 4.
    EXPECT_EQ(search_ticks, (std::vector<int32_t>{0, 1, 3}));
    const std::string log = read_text_file(cwd.file("errorlog.txt"));
    EXPECT_EQ(count_lines_starting(log, "path fail: <invalid goal> ,2,2,0 -> 9,9,0: Id #5:Path Goal Dig:Station "), 2)
        << log;
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_EQ(u.path_goal.x, -30000);  // a failure drops the goal
    EXPECT_EQ(u.path_fail_backoff, 4);

    // A success resets the spacing and allows a new announcement.
    u.path_retry_delay = 0;
    // The wait was set to 0 just before, so this tick searches at once instead of sitting out the
    // third failure's delay.
    next_result = PATH_FOUND;
    tick(148);
    EXPECT_EQ(u.path_fail_backoff, 1);
    EXPECT_FALSE(u.path_x.empty());
    next_result = PATH_INVALID_GOAL;
    // The path just found has to go, so that the unit asks for its goal again and runs into the
    // new failure.
    u.clear_path();
    tick(148);
    EXPECT_EQ(world.reports.reports.size(), 2u);
    // The spacing starts over: the first failure after a success waits 1 again, not 4.
    EXPECT_EQ(u.path_retry_delay, 1);
}

TEST_F(unit_path, AFailedGoalLetsGoOfTheActivitiesOrTheParleyItServed)
{
    struct casest {
        int16_t goal;
        bool leaves_activities, leaves_parley;
    };
    // Goals 188 and 202 drop the activities, 206 and 207 the parley, and 198 and 148 neither. What
    // 198 does instead is shown in the next test.
    for (const casest c : {casest{188, true, false}, casest{202, true, false}, casest{198, false, false},
                           casest{206, false, true}, casest{207, false, true}, casest{148, false, false}}) {
        u.activities = {40};
        u.parley_entries = {{3, 0}};
        // The failure in the case before left a wait behind; without this reset the tick would not
        // search and nothing would be dropped.
        u.path_retry_delay = 0;
        u.clear_path();
        tick(c.goal);
        EXPECT_EQ(u.activities.empty(), c.leaves_activities) << c.goal;
        EXPECT_EQ(u.parley_entries.empty(), c.leaves_parley) << c.goal;
    }
}

// A performer that cannot reach an instrument plays its part without one,
// in the running performances of its activities only.
TEST_F(unit_path, AFailedGrabInstrumentLeavesThePerformerWithoutAnInstrument)
{
    auto *activity = new activity_entryst();
    activity->id = 40;
    // Item 8 and building 9 are set for all the roles, so a change to -1 shows which roles were
    // touched.
    auto role = [](int32_t unit_id) {
        auto *r = new performance_participantst();
        r->unit_id = unit_id;
        r->instrument_item_id = 8;
        r->instrument_building_id = 9;
        return r;
    };
    auto *running = new activity_event_performancest();
    // The second role belongs to unit 6 in the same event, to show that the clearing goes by unit
    // and not by event.
    running->roles = {role(u.id), role(6)};
    auto *ended = new activity_event_performancest();
    ended->flags |= ACTIVITY_EVENT_FINISHED;
    ended->roles = {role(u.id)};
    activity->events = {running, ended};
    world.activities.push_back(activity);
    u.activities = {40};

    tick(198);
    EXPECT_EQ(running->roles[0]->instrument_item_id, -1);
    EXPECT_EQ(running->roles[0]->instrument_building_id, -1);
    EXPECT_TRUE(running->roles[0]->flags & 4) << "it performs without one";
    EXPECT_EQ(u.activities, (std::vector<int32_t>{40})) << "it stays in the performance";
    EXPECT_EQ(running->roles[1]->instrument_item_id, 8) << "another performer keeps its own";
    EXPECT_EQ(ended->roles[0]->instrument_item_id, 8) << "an ended performance stays as it was";
    EXPECT_EQ(ended->roles[0]->flags, 0);

    // The activity is last in the world's list and is taken off before it is deleted, so no dead
    // pointer stays behind.
    world.activities.pop_back();
    delete activity;
}

TEST_F(unit_path, ChargeAttacksNeverLogAndAUnitOnItsGoalNeverSearches)
{
    while (search_ticks.size() < 3 && now < 50) tick(180);
    // Three failures with goal 148 left two lines in the log; the same number with goal 180 leaves
    // it empty.
    EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "");
    search_ticks.clear();
    u.path_retry_delay = 0;
    u.set_path_goal(2, 2, 0, 148);
    // A leftover step, so that the check below can tell a cleared path from one that was empty all
    // along. The goal is the unit's own tile.
    u.path_x.push_back(3);
    u.update_path();
    EXPECT_TRUE(search_ticks.empty());
    EXPECT_TRUE(u.path_x.empty());
}

TEST_F(unit_path, TheBackOffStopsAt100)
{
    u.path_fail_backoff = 100;
    tick(148);
    // The failure waits the full 100, and the back-off stays there instead of growing to 101.
    EXPECT_EQ(u.path_retry_delay, 100);
    EXPECT_EQ(u.path_fail_backoff, 100);
}

TEST_F(unit_path, OnlyAnEmptyHandedGhostReachesAnotherWalkGroup)
{
    // The last two cases differ only in the carried entry, so that entry alone takes away the
    // ghost's reach to the other level.
    struct casest {
        const char *what;
        bool ghost, carrying;
        int16_t z;
        bool reaches;
    } cases[] = {
        {"same level", false, false, 0, true},
        {"other level", false, false, 1, false},
        {"ghost, other level", true, false, 1, true},
        {"ghost holding an item, other level", true, true, 1, false},
    };
    for (const casest &c : cases) {
        unitst v;
        v.pos = {2, 2, 0};
        v.flags3 = c.ghost ? uint32_t(UNIT_FLAGS3_GHOST) : 0u;
        // The entry's item is not set: having anything in the inventory list is what counts here.
        if (c.carrying) v.inventory.push_back(new unit_inventory_itemst());
        EXPECT_EQ(v.can_reach_tile(7, 7, c.z, true), c.reaches) << c.what;
    }
    // A tile outside every group is out of reach.
    set_tile(4, 4, 0, TILETYPE_LAYER_ROUGH_WALL);
    world.walk_groups_dirty = true;
    EXPECT_FALSE(u.can_reach_tile(4, 4, 0, true));
}

TEST_F(unit_path, ClimbingNeedsAFreeUsablePart)
{
    caste_body_infost body;
    // Adds a part with a single flag. Parts are numbered in the order they are added, so the
    // grasping part is 0 and the standing part 1.
    auto add_part = [&](int16_t flag) {
        auto *part = new caste_body_partst();
        part->flags.resize(48);
        part->flags.set_flag(flag);
        body.body_parts.push_back(part);
    };
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.body = &body;
    EXPECT_EQ(u.get_climb_blocker(false), 1);  // no climbing part at all
    add_part(BODY_PART_FLAG_GRASP);
    add_part(BODY_PART_FLAG_STANCE);
    EXPECT_EQ(u.get_climb_blocker(false), 0);
    auto *held = new unit_inventory_itemst();
    held->mode = INVENTORY_WEAPON;
    // Part 0 is the grasping part, now taken up by the weapon. The standing part is free but does
    // not help until the caste flag for it is set.
    held->body_part_id = 0;
    u.inventory.push_back(held);
    EXPECT_EQ(u.get_climb_blocker(false), 1);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_STANCE_CLIMBER);
    EXPECT_EQ(u.get_climb_blocker(false), 0);
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_STANCE_CLIMBER);
    u.body_part_status.assign(2, 1u << 1);  // both missing
    // The unit keeps its body capabilities worked out in advance. Clearing this flag makes it work
    // them out again, so that the missing parts are noticed.
    u.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    EXPECT_EQ(u.get_climb_blocker(false), 2);
    u.set_status_counter(56, 1200);
    // The parts are still missing, yet the answer is 4 and not 2, so the counter comes before
    // them. The caste flag set next comes before both and gives 3.
    EXPECT_EQ(u.get_climb_blocker(true), 4);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_CANNOT_CLIMB);
    EXPECT_EQ(u.get_climb_blocker(true), 3);
    // The body is a local variable, so the unit must not keep pointing at it once the test ends.
    u.body = nullptr;
}

TEST_F(unit_path, RandomReachableTilesInARectangleAndOnTheEdge)
{
    int16_t x = 0, y = 0, z = 0;
    // The tiles are picked at random, so several rounds are run to test the bounds.
    for (int i = 0; i < 20; ++i) {
        u.pick_reachable_tile_in_rect(x, y, z, 3, 6, 4, 5);
        ASSERT_NE(x, -30000);
        EXPECT_TRUE(x >= 3 && x <= 6 && y >= 4 && y <= 5 && z == 0) << x << "," << y << "," << z;
        // The part of this rectangle on the map is x 0 to 2 in row 3, and its one border tile is
        // 0,3.
        u.pick_reachable_edge_tile_in_rect(x, y, z, -5, 2, 3, 3);
        ASSERT_NE(x, -30000);
        EXPECT_EQ(x, 0);  // clamped onto the border column
    }
    u.pick_reachable_edge_tile_in_rect(x, y, z, 4, 8, 4, 8);
    // The square from 4 to 8 touches no border, and an x of -30000 reports that no tile was found.
    EXPECT_EQ(x, -30000);
}

TEST_F(unit_path, TheNearestSpotSearchKeepsTheBestReachableCandidate)
{
    nearest_spot_searchst search;
    search.unit = &u;
    search.offer(6, 2, 0, 1);
    // From the unit at 2,2 to 6,2 is a distance of 4. Later offers replace it by being nearer at
    // the same priority, or by a higher priority at whatever distance.
    EXPECT_EQ(search.best_distance, 4);
    search.offer(4, 2, 0, 1);  // nearer, same priority
    EXPECT_EQ(search.best.x, 4);
    search.offer(3, 2, 0, 1);
    EXPECT_EQ(search.best.x, 3);
    search.offer(12, 12, 0, 2);  // farther but more wanted
    EXPECT_EQ(search.best.x, 12);
    // Distance 1 at priority 2 replaces 12,12, since nearness decides again once the priorities
    // are equal.
    search.offer(2, 3, 0, 2);
    EXPECT_EQ(search.best.x, 2);
    search.offer(3, 2, 0, 2);  // the same distance is no better
    EXPECT_EQ(search.best.x, 2);
    search.offer(9, 9, 1, 5);  // out of reach: another level without stairs
    EXPECT_EQ(search.best_priority, 2);

    nearest_spot_searchst no_unit;
    // Without a unit the search measures from its origin and takes spots on that level alone: the
    // offer on level 0 is refused and the distance stays -1.
    no_unit.origin = {2, 2, 1};
    no_unit.offer(5, 5, 0, 1);
    EXPECT_EQ(no_unit.best_distance, -1);
    no_unit.offer(5, 6, 1, 1);
    // From 2,2 to 5,6 is 3 across and 4 down, which gives 5.
    EXPECT_EQ(no_unit.best_distance, 5);
}

TEST_F(unit_path, HeadingForTheMapEdge)
{
    u.pos = {8, 8, 0};  // the middle: the column edge wins the tie
    EXPECT_FALSE(u.head_for_map_edge());
    // From 8 the edge at 15 is 7 tiles away and the one at 0 is 8, so the high side is nearer. The
    // row may be any on the map.
    EXPECT_EQ(u.target_pos.x, 15);
    EXPECT_TRUE(u.target_pos.y >= 0 && u.target_pos.y <= 15);
    EXPECT_EQ(u.target_kind, 0);
    EXPECT_EQ(u.target_param, 27);
    // A station on the border already stays.
    u.target_pos = {0, 4, 0};
    EXPECT_FALSE(u.head_for_map_edge());
    EXPECT_EQ(u.target_pos.x, 0);
    // Stuck in rock, the unit waits where it is.
    set_tile(8, 8, 0, TILETYPE_LAYER_ROUGH_WALL);
    world.walk_groups_dirty = true;
    u.target_pos = {5, 5, 0};
    EXPECT_FALSE(u.head_for_map_edge());
    // The old target at 5,5 is replaced by the unit's own tile, and the kind becomes 3 where a
    // real edge target had 0.
    EXPECT_EQ(u.target_pos.x, 8);
    EXPECT_EQ(u.target_kind, 3);
}


TEST_F(unit_path, AUnitListedInABurrowReachesOnlyItsTilesSoldiersGoAnywhere)
{
    EXPECT_TRUE(u.can_reach_tile(9, 9, 0, true));
    burrowst burrow;
    burrow.id = 31;
    burrow.units = {u.id};
    plotinfo.burrows.list.push_back(&burrow);
    // Tile 3,3,0 is the burrow's only one, so 9,9,0 lies outside it although the unit can walk
    // there.
    add_tile_to_burrow(world, plotinfo.burrows.list, 31, 3, 3, 0);
    EXPECT_TRUE(u.can_reach_tile(3, 3, 0, true));
    EXPECT_FALSE(u.can_reach_tile(9, 9, 0, true));
    EXPECT_TRUE(u.can_reach_tile(9, 9, 0, false)) << "a search that ignores burrows";
    // The unit is still listed in the burrow, so the profession alone lifts the limit. It is set
    // back to -1 before the next check.
    u.profession = 80;  // a soldier
    EXPECT_TRUE(u.can_reach_tile(9, 9, 0, true));
    u.profession = -1;
    // The burrow stays in the list with its tile, but a burrow without this unit in it does not
    // bind it.
    burrow.units.clear();
    EXPECT_TRUE(u.can_reach_tile(9, 9, 0, true)) << "listed in no burrow";
    // The list holds a pointer to a local burrow, which must be gone before the test returns.
    plotinfo.burrows.list.pop_back();
}

TEST_F(unit_path, MillingAboutHeadsAwayFromTheRecentTrail)
{
    // Walks over all 256 tiles of the level, column by column, so the latest positions lie at the
    // high columns and end at 15,15.
    for (int16_t x = 0; x < 16; ++x)
        for (int16_t y = 0; y < 16; ++y) u.push_recent_position(x, y, 0);
    u.pos = {2, 2, 0};
    ASSERT_TRUE(u.seek_distant_destination());
    EXPECT_EQ(u.path_goal_kind, 5);
    EXPECT_EQ(u.target_param, 9);
    EXPECT_EQ(u.path_goal.x, u.target_pos.x);
    // The chosen tile is off the unit's own tile.
    EXPECT_FALSE(u.target_pos.x == 2 && u.target_pos.y == 2 && u.target_pos.z == 0);
}

} // namespace

namespace {

// Sets the length of the path the next search returns; at 0 the search reports failure.
int32_t steps_to_give = 1;

int32_t stepping_search(worldst &, const path_requestst &, std::vector<int16_t> &px, std::vector<int16_t> &py,
                        std::vector<int16_t> &pz)
{
    for (int32_t i = 0; i < steps_to_give; ++i) {
        px.push_back(1);
        py.push_back(1);
        pz.push_back(0);
    }
    return steps_to_give > 0 ? PATH_FOUND : PATH_INVALID_GOAL;
}

} // namespace

TEST_F(unit_path, CloseContactNamesTheFirstObstacle)
{
    // Takes the place of the fake the constructor installed; the fixture's destructor clears this
    // one too.
    find_path_hook = stepping_search;
    unitst other;
    other.pos = {3, 3, 0};
    EXPECT_EQ(u.check_close_contact(nullptr), 0);
    struct casest {
        const char *what;
        uint32_t flags1;
        uint32_t flags3;
        bool climbing;
        int32_t code;
    } states[] = {
        {"lying", UNIT_FLAGS1_PRONE, 0, false, 1},
        {"carried", UNIT_FLAGS1_RIDING, 0, false, 2},
        {"chained", UNIT_FLAGS1_CHAINED, 0, false, 3},
        {"flung", UNIT_FLAGS1_PROJECTILE, 0, false, 4},
        {"in a vehicle", 0, 1u << 19, false, 5},
        {"on a vehicle", 0, 1u << 20, false, 6},
        {"climbing", 0, 0, true, 7},
    };
    for (const casest &c : states) {
        for (unitst *who : {&u, &other}) {
            who->flags1 = c.flags1;
            who->flags3 = c.flags3;
            who->climb_hold.item_id = c.climbing ? 44 : -1;
            // The unit's own states give 1 to 7 and the other's the same plus 7. Being chained,
            // for example, is 3 for the unit and 10 for the other.
            EXPECT_EQ(u.check_close_contact(&other), who == &u ? c.code : c.code + 7) << c.what;
            // Both are put back to a plain state, because the first obstacle found would hide the
            // next one tested.
            who->flags1 = who->flags3 = 0;
            who->climb_hold.item_id = -1;
        }
    }
    // The other stands diagonally next to the unit and the search gives one step, so nothing is in
    // the way and the answer is -1.
    EXPECT_EQ(u.check_close_contact(&other), -1) << "one step apart";
    steps_to_give = 2;
    EXPECT_EQ(u.check_close_contact(&other), 17) << "a wall corner between them";
    steps_to_give = 0;
    EXPECT_EQ(u.check_close_contact(&other), 16);
    steps_to_give = 1;
    other.pos = {2, 2, 1};
    EXPECT_EQ(u.check_close_contact(&other), -1) << "one level apart is not the same tile";
    other.pos = {2, 2, 0};
    EXPECT_EQ(u.check_close_contact(&other), 15);
    other.pos = {4, 2, 0};
    // The search still gives one step, but 4,2 is two tiles from 2,2, so the distance is judged
    // apart from the path length.
    EXPECT_EQ(u.check_close_contact(&other), 17);
}

TEST_F(unit_path, ALargeFootprintCoversNineTilesAndLeavesOthersLying)
{
    u.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    // The nine tiles span x from -1 to 1 and y from 4 to 6, so those at x -1 must be skipped.
    u.pos = {0, 5, 0};  // on the map's edge: three of the nine tiles are off it
    u.mark_large_footprint();
    EXPECT_TRUE(world.get_occupancy(1, 6, 0) & OCC_UNIT);
    EXPECT_TRUE(world.get_occupancy(0, 4, 0) & OCC_UNIT);
    EXPECT_FALSE(world.get_occupancy(2, 5, 0) & OCC_UNIT);
    u.clear_large_footprint();
    EXPECT_FALSE(world.get_occupancy(1, 6, 0) & OCC_UNIT);

    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.mark_large_footprint();
    unitst lying;
    lying.pos = {1, 6, 0};
    lying.flags1 = UNIT_FLAGS1_PRONE;
    // The other unit has to be in the active list, as that is where clearing can find out that 1,6
    // is still in use.
    world.units_active.push_back(&lying);
    u.clear_large_footprint();
    EXPECT_TRUE(world.get_occupancy(1, 6, 0) & OCC_UNIT_PRONE) << "the other still lies there";
    // Nobody else lies on 1,5, so its mark goes while the one on 1,6 stays.
    EXPECT_FALSE(world.get_occupancy(1, 5, 0) & OCC_UNIT_PRONE);
    world.units_active.pop_back();
}

TEST_F(unit_path, AClimbingChoiceInWords)
{
    climb_optionst option;
    option.kind = CLIMB_OPTION_KIND;
    option.from_x = option.to_x = 2;
    option.from_y = option.to_y = option.hold_y = 2;
    option.from_z = 0;
    // The hold at 3,2,1 is one tile east and one level up from the start, and the target is
    // straight above it. The words East/Above and Above in the text come from these offsets.
    option.to_z = option.hold_z = 1;
    option.hold_x = 3;
    // The target tile is made open space, which is what the text calls Air.
    map_set_tiletype(world, 2, 2, 1, TILETYPE_OPEN_SPACE);
    std::string text;
    describe_climb_option(option, text);
    EXPECT_EQ(text.rfind("Hold ", 0), 0u) << text;
    EXPECT_NE(text.find(" (East/Above from Above/Air)"), std::string::npos) << text;
    option.to_z = 0;
    // The climber now stays on level 0 with its hold one level higher, so it hangs instead of
    // holding on.
    option.hold_z = 1;
    describe_climb_option(option, text);
    EXPECT_EQ(text.rfind("Hang from ", 0), 0u) << text;
    option.kind = 2;
    describe_climb_option(option, text);
    // The text still held the last description, so an unknown kind must clear it and not just
    // leave it alone.
    EXPECT_TRUE(text.empty());
}
