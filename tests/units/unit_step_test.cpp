// The unit's movement word, and walking a stored path: the single step, the
// repair search toward a near entry, swapping places with a ready blocker,
// crawling, and giving up the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/d_init.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit_contaminants.h"
#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/path_search.h"
#include "world/support/local_map.h"
#include "units/support/pen.h"

namespace {

// Kept at file scope so that the free search function below can reach them; the fixture's
// constructor resets both for each test.
std::vector<path_requestst> requests;
int32_t search_result = PATH_INVALID_GOAL;

// Stands in for the long-distance path search. It notes the request and returns the chosen result
// without filling the three coordinate lists, so a path a unit ends up with did not come from
// here.
int32_t recording_search(worldst &, const path_requestst &request, std::vector<int16_t> &, std::vector<int16_t> &,
                         std::vector<int16_t> &)
{
    requests.push_back(request);
    return search_result;
}

// Places units on a small flat map of floor tiles and replaces the path search with the recording
// one. The fixture owns the units, while the world lists hold only plain pointers to them.
class unit_step : public local_map_test {
protected:
    unit_step()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        find_path_hook = recording_search;
        requests.clear();
        search_result = PATH_INVALID_GOAL;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    // The hook is global and must not outlive the test. The world lists are emptied in this body,
    // which runs before the members, and with them the units, are destroyed.
    ~unit_step() override
    {
        find_path_hook = nullptr;
        world.units_active.clear();
        world.units_all.clear();
    }
    unitst &make_unit(int32_t id, int16_t x, int16_t y)
    {
        // Each unit is allocated on its own, so a reference returned earlier stays valid when the
        // vector grows.
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        u.id = id;
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.pos = {x, y, 0};
        // The mark goes on the tile the unit stands on, so the position must be set first.
        u.add_occupancy();
        world.units_active.push_back(&u);
        world.units_all.push_back(&u);
        return u;
    }
    // A path is three parallel lists with the next tile at the front. This one runs along the
    // unit's own row on level 0, so only the x values vary.
    static void set_path(unitst &u, std::vector<int16_t> xs)
    {
        u.path_x = xs;
        u.path_y.assign(xs.size(), u.pos.y);
        u.path_z.assign(xs.size(), 0);
    }
    one_caste_creature creature;
    std::vector<std::unique_ptr<unitst>> units;
};

TEST_F(unit_step, MovementWordFollowsCasteStateAndTile)
{
    unitst &u = make_unit(1, 2, 2);
    const uint32_t plain = u.get_movement_flags(false, false);
    EXPECT_EQ(plain & 0x101000u, 0x101000u);           // always a walker that breathes air
    EXPECT_EQ(plain & 0x200000u, 0x200000u);           // on dry land
    EXPECT_EQ(plain & 0x40u, 0x40u);                   // cannot open doors
    EXPECT_EQ(u.get_movement_flags(true, false) & 0x40u, 0u);
    EXPECT_EQ(plain & 0x3u, 0u);
    // The second argument turns on bits 0, 1 and 10 together; the line above showed that the plain
    // word has neither of the lowest two.
    EXPECT_EQ(u.get_movement_flags(false, true) & 0x403u, 0x403u);  // forced as in a frenzy

    u.extra_movement_flags = 0x4000000;
    EXPECT_NE(u.get_movement_flags(false, false) & 0x4000000u, 0u);
    u.extra_movement_flags = 0;

    // Building occupancy 3, 4 and 6 close the tile; 5 does not.
    for (uint32_t occupancy : {3u, 4u, 5u, 6u}) {
        // The assignment replaces the whole occupancy word, the unit's own mark included, so the
        // value tried is all the tile holds.
        block_at(2, 2, 0)->occupancy[2][2] = occupancy;
        EXPECT_EQ((u.get_movement_flags(false, false) & 0x10u) != 0, occupancy != 5) << occupancy;
    }
    block_at(2, 2, 0)->occupancy[2][2] = 0;

    // A fire-immune creature that does not breathe: bits 15 and 17, not 16.
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // Fire immunity is set on the caste of the creature, while not breathing is set on the unit's
    // own copy of the flags. The two arrays are separate, and each must be sized before a flag is
    // set in it.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_FIREIMMUNE);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_NOBREATHE);
    const uint32_t immune = u.get_movement_flags(false, false);
    EXPECT_EQ(immune & 0x38000u, 0x28000u);
    EXPECT_EQ(u.get_fire_immunity_level(), 1);

    // A fish in deep water: 18 and 20, not 21; out of it neither 18 nor 21.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE_LAND);
    set_liquid_at(2, 2, 0, 7, 0);
    EXPECT_EQ(u.get_movement_flags(false, false) & 0x340000u, 0x140000u);
    set_liquid_at(2, 2, 0, 0, 0);
    EXPECT_EQ(u.get_movement_flags(false, false) & 0x240000u, 0u);

    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_IMMOBILE);
    // An immobile caste yields an empty word, so even the bits every walker has are gone and the
    // door argument makes no difference.
    EXPECT_EQ(u.get_movement_flags(true, false), 0u);

    // A ghost goes anywhere with empty hands.
    u.flags3 |= UNIT_FLAGS3_GHOST;
    // The caste is still flagged immobile here, yet the word is not 0, so being a ghost is decided
    // before immobility.
    EXPECT_EQ(u.get_movement_flags(true, false), 0x1000000u);
    u.inventory.push_back(new unit_inventory_itemst());
    // With anything in the inventory the ghost loses bit 24 and gets a fixed set of other bits
    // instead.
    EXPECT_EQ(u.get_movement_flags(true, false), 0x93f833u);
}

// The result is a set of bits: bare floor gives 0x80, a wall adds 0x01 and heat adds 0x10. A tile
// off the map reads exactly like a wall, so a caller sees it as blocked.
TEST_F(unit_step, TileHazardsDescribeWhatTheTileHoldsAgainstTheUnit)
{
    unitst &u = make_unit(1, 2, 2);
    set_tile(4, 4, 0, TILETYPE_LAYER_ROUGH_WALL);
    set_liquid_at(6, 6, 0, 7, 0);
    block_at(8, 8, 0)->temperature[8][8] = 10200;
    struct casest {
        const char *what;
        int16_t x, y;
        uint32_t hazards;
    } cases[] = {
        {"floor", 3, 3, 0x80},
        {"wall", 4, 4, 0x81},
        {"off the map", 40, 3, 0x81},
        {"hot floor", 8, 8, 0x90},
    };
    for (const casest &c : cases) EXPECT_EQ(u.get_tile_hazards(c.x, c.y, 0), c.hazards) << c.what;
    // Deep water: no 0x80, the liquid bits of a tile no one simply stands on.
    const uint32_t deep = u.get_tile_hazards(6, 6, 0);
    EXPECT_EQ(deep & 0x81u, 0u);
    EXPECT_NE(deep & 0x4u, 0u);
}

TEST_F(unit_step, PathSearchesUseTheUnitsMovementWord)
{
    unitst &u = make_unit(1, 2, 2);
    // A ghost with no inventory has the single-bit word 0x1000000, so the word recorded by the
    // search can be compared exactly.
    u.flags3 |= UNIT_FLAGS3_GHOST;
    u.set_path_goal(9, 2, 0, 148);
    u.update_path();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].movement_flags, 0x1000000u);
    u.flags3 &= ~uint32_t(UNIT_FLAGS3_GHOST);
}

TEST_F(unit_step, AStepMovesTheUnitAndItsMark)
{
    unitst &u = make_unit(1, 2, 2);
    // The path begins with the tile the unit is on. That entry is dropped, the step uses up 3, and
    // only 4 remains.
    set_path(u, {2, 3, 4});  // its own tile first is dropped
    EXPECT_TRUE(u.take_step(10));
    EXPECT_EQ(u.pos.x, 3);
    EXPECT_EQ(u.path_x, (std::vector<int16_t>{4}));
    EXPECT_EQ(world.get_occupancy(2, 2, 0) & OCC_UNIT, 0u);
    EXPECT_NE(world.get_occupancy(3, 2, 0) & OCC_UNIT, 0u);

    // From x 3 the entry 5 is two tiles away. The step is refused and the unit stays where it is.
    set_path(u, {5});  // not a neighbour
    EXPECT_FALSE(u.take_step(10));
    EXPECT_EQ(u.pos.x, 3);
}

TEST_F(unit_step, ABlockedPathIsRepairedTowardANearEntry)
{
    // The next tile is a wall; the repair routes round it to entry k and
    // keeps the path from entry k on.
    struct casest {
        // The path starts at x 4, on the wall, and each entry is one tile further. With three
        // entries the repair aims at the last, x 6; with ten it aims at entry 5, x 9, and leaves x
        // 9 to 13 as they were.
        size_t length;
        size_t k;
    } cases[] = {{3, 2}, {10, 5}};
    for (const casest &c : cases) {
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        // A fresh map for each case clears the occupancy marks and the wall left by the one
        // before.
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        set_tile(4, 2, 0, TILETYPE_LAYER_ROUGH_WALL);
        unitst &u = make_unit(1, 3, 2);
        std::vector<int16_t> xs;
        for (size_t i = 0; i < c.length; ++i) xs.push_back((int16_t)(4 + i));
        set_path(u, xs);
        u.advance_along_path(10);
        // The unit steps diagonally past the wall: x becomes 4, but the row is no longer 2.
        EXPECT_EQ(u.pos.x, 4) << c.length;
        EXPECT_NE(u.pos.y, 2) << c.length;
        const std::vector<int16_t> tail(xs.begin() + (long)c.k, xs.end());
        ASSERT_GT(u.path_x.size(), tail.size());
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), u.path_x.end() - (long)tail.size())) << c.length;
        // The detour ends on entry k and the kept part begins with it, so that tile stands in the
        // path twice in a row. Taking a step drops such repeats once the unit stands on the tile.
        EXPECT_EQ(u.path_x[u.path_x.size() - tail.size() - 1], xs[c.k]) << c.length;
        // The repair succeeded at once, so crawling was never tried.
        EXPECT_EQ(u.flags1 & UNIT_FLAGS1_PRONE, 0u);
    }
}

TEST_F(unit_step, AUnitWithNoWayOnGivesUpItsPath)
{
    // One entry is never repaired; three entries are, and the failed search
    // toward an entry off the map is logged.
    for (size_t length : {1u, 3u}) {
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        for (int16_t x = 4; x < 7; ++x) set_tile(x, 2, 0, TILETYPE_LAYER_ROUGH_WALL);
        unitst &u = make_unit(1, 3, 2);
        std::vector<int16_t> xs;
        for (size_t i = 0; i < length; ++i) xs.push_back((int16_t)(4 + i));
        // With three entries the repair aims at the last one, so moving it to x 20, past the edge
        // of the map, makes that search fail with an invalid goal.
        if (length == 3) xs.back() = 20;
        u.set_path_goal(xs.back(), 2, 0, 148);
        set_path(u, xs);
        u.advance_along_path(10);
        EXPECT_EQ(u.pos.x, 3);
        EXPECT_TRUE(u.path_x.empty());
        // Giving up clears the goal as well as the path; -30000 is the value that marks no goal.
        EXPECT_EQ(u.path_goal.x, -30000);
        EXPECT_NE(u.flags1 & UNIT_FLAGS1_PRONE, 0u);  // it tried crawling
        // The log is read as a whole, so the one-entry case, which must leave no message, has to
        // run before the case that writes one.
        const std::string log = read_text_file(cwd.file("errorlog.txt"));
        EXPECT_EQ(log.find("loop path fail: <invalid goal> ") != std::string::npos, length == 3) << log;
    }
}

// The swap needs a blocker that is ready to move, shown by bit 14 of flags1. The mover's only
// entry is used up by the step. The blocker's path led from its old tile, so it is dropped
// although the blocker never chose to move.
TEST_F(unit_step, AStrangerSwapsPlacesWithAReadyBlocker)
{
    unitst &mover = make_unit(1, 2, 2);
    unitst &blocker = make_unit(2, 3, 2);
    ASSERT_FALSE(mover.is_player_civ_member());
    blocker.flags1 |= 1u << 14;  // ready to move
    set_path(mover, {3});
    set_path(blocker, {4, 5});
    mover.advance_along_path(10);
    EXPECT_EQ(mover.pos.x, 3);
    EXPECT_EQ(blocker.pos.x, 2);
    EXPECT_TRUE(mover.path_x.empty());
    EXPECT_TRUE(blocker.path_x.empty());
    // Both units pay alike for the swap: each loses its ready bit, waits 15 and gets a single
    // action to regain its footing. Both tiles must still carry a unit mark, since each unit left
    // one and entered the other.
    for (const unitst *u : {&mover, &blocker}) {
        EXPECT_EQ(u->move_cooldown, 15);
        EXPECT_EQ(u->flags1 & (1u << 14), 0u);
        ASSERT_EQ(u->actions.size(), 1u);
        EXPECT_EQ(u->actions[0]->kind, UNIT_ACTION_REGAIN_FOOTING);
        EXPECT_EQ(u->actions[0]->data.regain_footing.timer, 3);
        EXPECT_NE(world.get_occupancy(u->pos.x, 2, 0) & OCC_UNIT, 0u);
    }
}

TEST_F(unit_step, ABlockerThatIsNotReadyIsPassedCrawling)
{
    // Walls along both sides make a corridor one tile wide, so no detour exists and the only way
    // on is through the blocker's tile.
    for (int16_t x = 0; x < 16; ++x) {
        set_tile(x, 1, 0, TILETYPE_LAYER_ROUGH_WALL);
        set_tile(x, 3, 0, TILETYPE_LAYER_ROUGH_WALL);
    }
    unitst &mover = make_unit(1, 2, 2);
    // This blocker lacks bit 14, so it cannot be swapped with. The mover goes prone and shares its
    // tile, marked as a prone unit there, and keeps the rest of its path.
    make_unit(2, 3, 2);
    set_path(mover, {3, 4});
    mover.advance_along_path(10);
    EXPECT_EQ(mover.pos.x, 3);
    EXPECT_NE(mover.flags1 & UNIT_FLAGS1_PRONE, 0u);
    EXPECT_NE(world.get_occupancy(3, 2, 0) & OCC_UNIT_PRONE, 0u);
    EXPECT_EQ(mover.path_x, (std::vector<int16_t>{4}));
}

// The pasture binds the animal only while three things hold together: keepstead mode, an active
// zone and the animal standing inside it. Each block lifts one of them and the tile (8, 8),
// refused at first, becomes allowed.
TEST_F(unit_step, APennedAnimalStaysInsideItsPasture)
{
    // Creating the pen uses up a global building id, so the counter is saved here and put back
    // once the buildings are gone.
    const int32_t saved_next_id = next_building_global_id;
    building_civzonest *pen = make_test_pen();
    unitst &animal = make_unit(1, 5, 5);
    pen->assign_unit(&animal);

    EXPECT_TRUE(animal.is_within_area_limits(6, 6, 0, false));
    EXPECT_FALSE(animal.is_within_area_limits(8, 8, 0, false));
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_TRUE(animal.is_within_area_limits(8, 8, 0, false));
    gamemode = GAMEMODE_KEEPSTEAD;
    pen->zone_flags = 0;
    EXPECT_TRUE(animal.is_within_area_limits(8, 8, 0, false));
    pen->zone_flags = CIVZONE_FLAG_ACTIVE;
    // The mark is taken off before the position changes; afterwards the call would work on the new
    // tile and leave the old one marked.
    animal.remove_occupancy();
    animal.pos = {1, 1, 0};  // outside it may go anywhere, back in as well
    EXPECT_TRUE(animal.is_within_area_limits(8, 8, 0, false));
    EXPECT_TRUE(animal.is_within_area_limits(5, 5, 0, false));

    // Leaving the zones also removes the animal from the pen's own list, so the link is undone on
    // both sides.
    animal.leave_all_zones();
    EXPECT_TRUE(pen->assigned_units.empty());
    pen->unassign_unit(&animal);
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
}

// Starts from a creature that counts as prey and breaks one condition at a time, restoring each
// before the next, so that every refusal has a single cause.
TEST_F(unit_step, OnlyLivingButcherableWildCreaturesArePrey)
{
    constexpr uint32_t UNIT_FLAGS2_WILD_MARK = 1u << 30;
    unitst &u = make_unit(1, 2, 2);
    u.flags2 |= UNIT_FLAGS2_WILD_MARK;
    EXPECT_TRUE(u.is_edible_prey());
    u.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(u.is_edible_prey());
    u.flags3 &= ~uint32_t(UNIT_FLAGS3_GHOST);
    u.flags2 &= ~uint32_t(UNIT_FLAGS2_WILD_MARK);
    EXPECT_FALSE(u.is_edible_prey());
    u.flags2 |= UNIT_FLAGS2_WILD_MARK;
    // A thinking creature, with no keepstead people to allow it.
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    EXPECT_FALSE(u.is_edible_prey());
    u.caste_flags.resize(0);
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // This flag is read from the caste of the creature, whereas the thinking flag above was set on
    // the unit's own array.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    EXPECT_FALSE(u.is_edible_prey());
}

}  // namespace

// ---- what the step does besides moving --------------------------------

class unit_step_effects : public unit_step {
protected:
    // Adds what a real step needs: a walking gait with a build-up of 5 and a body of two parts.
    // Part 0 gets the stance flag; the -1 leaves part 1 without it, so it can stand for everything
    // that does not touch the ground.
    unit_step_effects()
    {
        auto *gait = new caste_gaitst();
        gait->build_up = 5;
        gait->build_up_extra_1 = 10;  // turns keep the streak below this
        gait->stealth_slows = 0;
        creature.caste().body_info.gaits[CASTE_GAIT_WALK].push_back(gait);
        creature.caste().body_info.gait_default[CASTE_GAIT_WALK] = 0;
        for (int flag : {(int)BODY_PART_FLAG_STANCE, -1}) {
            auto *part = new caste_body_partst();
            part->flags.resize(48);
            if (flag >= 0) part->flags.set_flag(flag);
            creature.caste().body_info.body_parts.push_back(part);
        }
        saved_play_ = d_init.play_flags;
        saved_adventure_next_ = adventure.next_noise;
    }
    // Runs before the base destructor, so the adventurer pointer is cleared while the units still
    // exist. Items waiting for deletion are freed here, as nothing else in the test does it.
    ~unit_step_effects() override
    {
        d_init.play_flags = saved_play_;
        adventure.next_noise = saved_adventure_next_;
        world.adventurer = nullptr;
        for (itemst *item : world.items.pending_deletion) delete item;
        world.items.pending_deletion.clear();
    }
    unitst &walker(int16_t x, int16_t y)
    {
        unitst &u = make_unit(1, x, y);
        u.body = &creature.caste().body_info;
        // One status entry for each of the two body parts of the caste.
        u.body_part_status.assign(2, 0);
        // These flags mark the body status and abilities as already worked out, so the hand-set
        // values above are the ones in force.
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        return u;
    }
    // Steps to each of the tiles in turn.
    static void walk(unitst &u, std::vector<std::pair<int16_t, int16_t>> tiles)
    {
        for (auto [x, y] : tiles) {
            u.path_x = {x};
            u.path_y = {y};
            u.path_z = {0};
            ASSERT_TRUE(u.take_step(9)) << x << "," << y;
        }
    }
    flagarrayst saved_play_;
    int32_t saved_adventure_next_ = 0;
};

TEST_F(unit_step_effects, TheOwnTileTwiceAtThePathStartIsDropped)
{
    unitst &u = walker(2, 2);
    // This is the shape a repaired path can have, with a tile repeated where the detour meets the
    // kept part. Both leading copies must go in one call, or the step would be spent on standing
    // still.
    u.path_x = {2, 2, 3};
    u.path_y = {2, 2, 2};
    u.path_z = {0, 0, 0};
    EXPECT_TRUE(u.take_step(9));
    EXPECT_EQ(u.pos.x, 3);
    EXPECT_TRUE(u.path_x.empty());
}

TEST_F(unit_step_effects, StraightStepsBuildUpTheGaitAndAReversalEndsIt)
{
    // The run counts only steps in the very same heading; the build-up
    // also survives a gentle turn.
    unitst &u = walker(5, 10);
    walk(u, {{5, 9}, {5, 8}});
    EXPECT_EQ(u.gait_buildup, 2);
    EXPECT_EQ(u.step_direction, 1);
    EXPECT_EQ(u.momentum, 2);
    walk(u, {{6, 7}});
    EXPECT_EQ(u.gait_buildup, 2) << "north-east after north goes on, turning";
    EXPECT_EQ(u.step_direction, 5);
    EXPECT_EQ(u.momentum, 1) << "a new heading starts a new run";
    // North after north-east is only a gentle turn; it is the step south that reverses the heading
    // and resets the build-up.
    walk(u, {{6, 6}, {6, 7}});
    EXPECT_EQ(u.gait_buildup, 0) << "south after north";
    // Six more steps south would bring the build-up from 0 to 6, but it stops at the gait's 5. The
    // run already stood at 1 from the step that turned south, so it reaches 7.
    walk(u, {{6, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {6, 13}});
    EXPECT_EQ(u.gait_buildup, 5) << "never beyond the build-up time";
    EXPECT_EQ(u.momentum, 7) << "the run has no such limit";
}

TEST_F(unit_step_effects, StepNoiseFollowsPaceAndStealth)
{
    gamemode = GAMEMODE_ADVENTURE;
    // Only this test fills the geometry tables; it is also the only one here that walks in
    // adventure mode with the unit as adventurer.
    fill_geometry_tables(world.geometry_tables);
    unitst &u = walker(2, 2);
    world.adventurer = &u;
    u.flags1 |= UNIT_FLAGS1_HIDDEN;
    u.move_noise = 12000;
    // Silence is checked by the ring's write position not having moved, since an older record
    // could still sit in the slots.
    const int32_t before = adventure.next_noise;
    u.path_x = {3}, u.path_y = {2}, u.path_z = {0};
    ASSERT_TRUE(u.take_step(5));
    EXPECT_EQ(adventure.next_noise, before) << "no STEALTH_SLOWS: silent";

    creature.caste().body_info.gaits[CASTE_GAIT_WALK][0]->stealth_slows = 50;
    u.path_x = {4}, u.path_y = {2}, u.path_z = {0};
    ASSERT_TRUE(u.take_step(5));
    // The index names the slot to be written next, so the latest record is the one before it.
    // Adding the ring size first keeps the index from going negative when the write position is 0.
    const noise_recordst &n = adventure.noises[(adventure.next_noise + NOISE_RING_SIZE - 1) % NOISE_RING_SIZE];
    EXPECT_EQ(n.loudness, 3);
    EXPECT_EQ(n.x, 4);

    u.flags1 &= ~UNIT_FLAGS1_HIDDEN;
    u.move_noise = 2000000;
    u.path_x = {5}, u.path_y = {2}, u.path_z = {0};
    ASSERT_TRUE(u.take_step(9));
    EXPECT_EQ(adventure.noises[(adventure.next_noise + NOISE_RING_SIZE - 1) % NOISE_RING_SIZE].loudness, 500);
}

TEST_F(unit_step_effects, WebsCatchWalkersButNotCollectorsOrWebImmuneKinds)
{
    // A web has to be found from both sides: the world lists resolve its id, while the block lists
    // that id and the occupancy mark says the tile holds items.
    auto lay_web = [this](int16_t x) {
        auto *web = new item_threadst(false);  // listed among all items with a new id
        web->pos = {x, 2, 0};
        web->flags |= ITEM_FLAG_ON_GROUND | ITEM_FLAG_WEB;
        web->thick_web = true;
        web->add_to_world_lists(true);
        block_at(x, 2, 0)->items.push_back(web->id);
        block_at(x, 2, 0)->occupancy[x][2] |= OCC_ITEMS;
        return web;
    };
    unitst &u = walker(2, 2);
    item_threadst *first = lay_web(3);
    jobst collecting;
    collecting.job_type = 14;
    u.current_job = &collecting;
    walk(u, {{3, 2}});
    EXPECT_EQ(u.webbed, 0);
    EXPECT_EQ(find_item_by_id(world.items.all_items, first->id), first) << "a collector leaves it be";

    // The job is dropped before the immunity is given, so each walk has a single reason for
    // passing the web.
    u.current_job = nullptr;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_WEBIMMUNE);
    // Only the id is kept, because a torn web may not be touched through a pointer; looking it up
    // by id is valid either way.
    const int32_t second = lay_web(4)->id;
    walk(u, {{4, 2}});
    EXPECT_EQ(u.webbed, 0);
    EXPECT_NE(find_item_by_id(world.items.all_items, second), nullptr);

    // A new flag array takes the immunity away again and leaves an ordinary walker.
    u.caste_flags = flagarrayst();
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    const int32_t third = lay_web(5)->id;
    walk(u, {{5, 2}});
    // The time caught varies within 50 to 99, so the test checks the range and not one value.
    EXPECT_GE(u.webbed, 50);
    EXPECT_LE(u.webbed, 99);
    EXPECT_EQ(find_item_by_id(world.items.all_items, third), nullptr) << "torn";
    EXPECT_NE(last_report_text().find(" is caught up in the web!"), std::string::npos);
}

TEST_F(unit_step_effects, WalkingCarriesSpatterOnlyWithTheSetting)
{
    unitst &u = walker(2, 2);
    block_at(2, 2, 0)->add_material_spatter(2, 2, 0, 0, 1, 120, false);
    // The flags are sized but none is set, so the setting is off and the 120 stays on the tile
    // that was left.
    d_init.play_flags.resize(24);
    walk(u, {{3, 2}});
    EXPECT_EQ(block_at(2, 2, 0)->get_material_spatter_amount(2, 2, 0, 0, 1), 120);
    EXPECT_EQ(block_at(3, 2, 0)->get_material_spatter_amount(3, 2, 0, 0, 1), 0);

    block_at(3, 2, 0)->add_material_spatter(3, 2, 0, 0, 1, 120, false);
    d_init.play_flags.set_flag(D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS);
    walk(u, {{4, 2}});
    // With the setting on, 25 of the 120 move along with the unit and 95 remain, so the total is
    // kept.
    EXPECT_EQ(block_at(3, 2, 0)->get_material_spatter_amount(3, 2, 0, 0, 1), 95);
    EXPECT_EQ(block_at(4, 2, 0)->get_material_spatter_amount(4, 2, 0, 0, 1), 25);
}

TEST_F(unit_step_effects, HeavySpatterSoilsTheFeetOnly)
{
    unitst &u = walker(2, 2);
    // Amounts below 100 leave nothing, and neither do states 0 and 2 even at 200. The other
    // contacts equal half of the amount less 55, rounded down: 100 gives 22, 200 gives 72 and 255
    // gives 100.
    struct row {
        int32_t amount;
        int16_t state;
        int32_t contact;  // 0: nothing picked up
    } rows[] = {{99, 1, 0}, {100, 1, 22}, {255, 1, 100}, {200, 2, 0}, {200, 0, 0}, {200, 3, 72}};
    for (const row &r : rows) {
        for (body_contaminantst *c : u.body_contaminants) delete c;
        u.body_contaminants.clear();
        map_blockst *b = block_at(2, 2, 0);
        // The tile is cleaned first because the same material is added in every row and would
        // otherwise pile up.
        b->clean_tile_spatter(2, 2);
        b->add_material_spatter(2, 2, 0, 0, r.state, r.amount, false);
        u.pick_up_spatter();
        if (!r.contact) {
            EXPECT_TRUE(u.body_contaminants.empty()) << r.amount << " " << r.state;
            continue;
        }
        ASSERT_EQ(u.body_contaminants.size(), 1u) << r.amount;
        // Part 1 has no stance flag and must stay clean, so the single contaminant has to be on
        // part 0.
        EXPECT_EQ(u.body_contaminants[0]->body_part, 0) << "the stance part";
        EXPECT_EQ(u.body_contaminants[0]->amount, r.contact);
    }
    // The list holds plain pointers. The last row leaves one behind, so it is deleted and the list
    // emptied, and no freed pointer stays with the unit.
    for (body_contaminantst *c : u.body_contaminants) delete c;
    u.body_contaminants.clear();
}
