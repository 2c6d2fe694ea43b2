// Line flight of item projectiles: steps and waits, the target pushed on,
// fortifications, falls, strikes on the units met and the range a heavy
// missile loses.

#include <gtest/gtest.h>

#include <vector>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Flies item and unit projectiles one `flight_step` at a time over a small test map and checks
// where they are after a step and where they come to rest. Line flight counts tiles against a
// range, while free flight adds speed to a fine offset and feels gravity, walls, water and
// collisions. A true result from `flight_step` means the flight is over. Hits go through a global
// strike resolver that tests replace with counting lambdas. The fixture empties the projectile
// list and resets that resolver, and a derived fixture adds levels to fall through.
class projectile_flight : public unit_action_map {
protected:
    explicit projectile_flight(int32_t levels = 1) : unit_action_map(levels) {}
    ~projectile_flight() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        // Landed items are listed here by pointer and `rock` is a member, so the list is emptied
        // while the rock still exists.
        world.items.list(WORLD_ITEM_LIST_NEW_GROUND)->clear();
        // The resolver is global and would otherwise carry one test's lambda into the next.
        set_projectile_strike_resolver(nullptr);
    }
    // Sets up a throw that moves on its very first step, since both wait counters are 0. The
    // projectile already belongs to the world's list, and no general ref is added to the rock, so
    // only the projectile knows of the pairing.
    proj_itemst *throw_rock(int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz, int32_t range)
    {
        proj_itemst *p = new_item_projectile();
        p->item = &rock;
        p->origin_pos = p->cur_pos = p->prev_pos = {x, y, z};
        p->target_pos = {tx, ty, tz};
        p->max_range = range;
        p->hit_min_distance = 1;
        p->low_hit_distance = -1;
        p->step_wait = p->step_delay = 0;
        return p;
    }
    item_rockst rock{true};
};

TEST_F(projectile_flight, AThrowAtItsOwnTileRestsAtTheFirstStep)
{
    proj_itemst *p = throw_rock(5, 5, 0, 5, 5, 0, 10);
    EXPECT_TRUE(p->flight_step());
    EXPECT_TRUE(rock.flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(rock.pos.x, 5);
    EXPECT_EQ(rock.pos.y, 5);
}

TEST_F(projectile_flight, ItFliesPastItsTargetUntilTheRangeRunsOutWaitingBetweenSteps)
{
    // Range 5 from x 2 gives the five moves to 3, 4, 5, 6 and 7. With a delay of 1 that takes ten
    // passes, and the eleventh ends the flight.
    proj_itemst *p = throw_rock(2, 5, 0, 4, 5, 0, 5);
    p->step_delay = 1;
    std::vector<int16_t> xs;
    bool done = false;
    // The cap on passes makes a flight that never ends fail the test instead of hanging it.
    for (int pass = 0; pass < 30 && !done; ++pass) {
        done = p->flight_step();
        if (!done) xs.push_back(p->cur_pos.x);
    }
    ASSERT_TRUE(done);
    // Each move is followed by one idle pass.
    EXPECT_EQ(xs, (std::vector<int16_t>{3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    // The value fits a distance from the origin that doubles at each arrival: 2, 4, then 8 tiles
    // from x 2, so the target goes 4, 6, 10.
    EXPECT_EQ(p->target_pos.x, 10) << "pushed on each time it is reached";
    EXPECT_EQ(rock.pos.x, 7);
}

TEST_F(projectile_flight, FortificationsLetTheFirstStepThroughThenOnlyAccurateMissiles)
{
    // The tile at 3 is entered by the first step from 2 and stops neither bolt. The one at 5 comes
    // later: accuracy 0 is held in front of it at 4, while accuracy 100 passes and uses up its 7
    // tiles at 9.
    set_tile(3, 5, 0, 65);
    set_tile(5, 5, 0, 65);
    item_ammost bolt(true);
    struct {
        int32_t accuracy;
        int16_t rests_at;
    } cases[] = {{0, 4}, {100, 9}};
    for (const auto &c : cases) {
        proj_itemst *p = throw_rock(2, 5, 0, 9, 5, 0, 7);
        p->item = &bolt;
        p->accuracy = c.accuracy;
        while (!p->flight_step()) {
        }
        EXPECT_EQ(bolt.pos.x, c.rests_at) << c.accuracy;
        // The same bolt is thrown again in the next case, so it must not still count as lying on
        // the ground.
        bolt.flags &= ~ITEM_FLAG_ON_GROUND;
    }
    // Anything but a missile never gets through one past the first step.
    itemst_for_test thing;
    proj_itemst *p = throw_rock(4, 5, 0, 9, 5, 0, 7);
    p->item = &thing;
    p->accuracy = 100;
    // One tile already flown, with the origin moved back to 3, makes the step into the
    // fortification at 5 a later one, so the free first step does not apply.
    p->distance_flown = 1;
    p->origin_pos = {3, 5, 0};
    while (!p->flight_step()) {
    }
    EXPECT_EQ(thing.pos.x, 4);
}

// The resolver lambdas capture nothing, so their counter has to live outside the tests. Tests that
// read it set it to 0 first.
int strikes_seen = 0;

TEST_F(projectile_flight, AStoppingHitCostsAHeavyMissileRangeByItsWeight)
{
    // The unit stands at x 4, two steps from the start at 2, so the first step of either throw
    // meets nobody.
    make_unit(1, 4, 5);
    strikes_seen = 0;
    set_projectile_strike_resolver([](unitst *, unitst *, projst *p) {
        ++strikes_seen;
        p->flags |= PROJ_FLAG_STOPPED;
    });
    proj_itemst *p = throw_rock(2, 5, 0, 9, 5, 0, 80);
    p->flags |= PROJ_FLAG_HEAVY;
    EXPECT_FALSE(p->flight_step());
    EXPECT_FALSE(p->flight_step());
    // One meeting may call the resolver several times, so the count is only bounded.
    EXPECT_GE(strikes_seen, 1);
    EXPECT_LE(strikes_seen, 7);
    // 80 - 50 = 30, and the step still returned false: a heavy missile pays for the hit with range
    // and stays in flight.
    EXPECT_EQ(p->max_range, 30) << "a light item loses 50";
    EXPECT_EQ(p->cur_pos.x, 4);

    // Without heavy a stopping hit ends the flight where it struck.
    proj_itemst *q = throw_rock(2, 5, 0, 9, 5, 0, 80);
    EXPECT_FALSE(q->flight_step());
    // The same hit without the heavy flag ends the flight on the unit's own tile.
    EXPECT_TRUE(q->flight_step());
    EXPECT_EQ(rock.pos.x, 4);
}

class projectile_fall : public projectile_flight {
protected:
    // Builds solid ground on level 0, a floor on level 1 and open space on level 2, so whatever
    // starts on level 2 has exactly one level to fall.
    projectile_fall() : projectile_flight(3)
    {
        for (int16_t x = 0; x < 32; ++x)
            for (int16_t y = 0; y < 32; ++y) {
                set_tile(x, y, 0, TILETYPE_SOIL_WALL);
                set_tile(x, y, 1, TILETYPE_LAYER_FLOOR_1);
                set_tile(x, y, 2, TILETYPE_OPEN_SPACE);
            }
    }
};

TEST_F(projectile_fall, AnObjectOverOpenSpaceDropsOneLevelEverySixTicks)
{
    proj_itemst *p = throw_rock(5, 5, 2, 5, 5, 2, 10);
    p->hit_min_distance = 0;
    // The unit waits on the very tile the rock falls to, so the strike count of 0 at the end means
    // something.
    make_unit(1, 5, 5, 1);
    strikes_seen = 0;
    set_projectile_strike_resolver([](unitst *, unitst *, projst *) { ++strikes_seen; });
    EXPECT_FALSE(p->flight_step()) << "the fall starts";
    // A delay of 5 makes five idle passes and then one that moves, which is the 6 counted below.
    // The step that starts the fall does not change the level itself.
    EXPECT_EQ(p->step_delay, 5);
    EXPECT_EQ(p->hit_min_distance, -1);
    EXPECT_TRUE(p->flags & PROJ_FLAG_LAUNCHED);
    int pass = 0;
    while (p->cur_pos.z == 2 && pass < 20) {
        EXPECT_FALSE(p->flight_step());
        ++pass;
    }
    EXPECT_EQ(pass, 6);
    EXPECT_EQ(p->cur_pos.z, 1);
    while (!p->flight_step()) {
    }
    EXPECT_EQ(rock.pos.z, 1);
    EXPECT_EQ(strikes_seen, 0) << "a falling object strikes nobody";
}

TEST(ProjectileCatch, SomeTilesCatchHalfOrAQuarter)
{
    EXPECT_EQ(tile_catch_chance(25), 50);
    EXPECT_EQ(tile_catch_chance(114), 50);
    EXPECT_EQ(tile_catch_chance(512), 50);
    EXPECT_EQ(tile_catch_chance(155), 25);
    EXPECT_EQ(tile_catch_chance(72), 25);
    // Tiles outside the two catching groups answer 0.
    EXPECT_EQ(tile_catch_chance(0), 0);
    EXPECT_EQ(tile_catch_chance(332), 0);
}

}  // namespace

namespace {

TEST_F(projectile_flight, ABoulderNotLaunchedShattersIntoTenRocksThatFlyOn)
{
    item_boulderst boulder(true);
    proj_itemst *p = throw_rock(8, 8, 0, 8, 8, 0, 5);
    p->item = &boulder;
    // `land` answers true when the boulder breaks up and false when the item stays whole, as the
    // launched stone below does.
    EXPECT_TRUE(p->land(false));
    std::vector<proj_itemst *> shards;
    // The boulder's own projectile is still in the list and has to be skipped.
    for (proj_list_linkst *n = world.proj_list.next; n; n = n->next)
        if (n->projectile != p) shards.push_back(static_cast<proj_itemst *>(n->projectile));
    ASSERT_EQ(shards.size(), 10u);
    for (proj_itemst *s : shards) {
        ASSERT_NE(s->item, nullptr);
        EXPECT_EQ(s->item->get_type(), ITEM_TYPE_ROCK);
        EXPECT_TRUE(s->item->has_general_ref(GENERAL_REF_PROJECTILE, s->id));
        EXPECT_GE(s->max_range, 2);
        EXPECT_LE(s->max_range, 11);
        const int dx = s->target_pos.x - 8, dy = s->target_pos.y - 8;
        // A shard aimed at its own tile would come to rest at its first step, so an offset of (0,
        // 0) must not occur.
        EXPECT_TRUE(dx || dy);
        EXPECT_LE(std::abs(dx), 7);
        EXPECT_LE(std::abs(dy), 7);
        EXPECT_EQ(s->flags, 0u);
    }
    for (proj_itemst *s : shards) {
        itemst *rock = s->item;
        // The projectile goes first, because deleting it unhooks its link from the rock. The rock
        // then leaves the world's lists before it is freed, so that none of them keeps a dead
        // pointer.
        delete_projectile(s);
        rock->remove_from_world_lists();
        std::erase(world.items.all_items, rock);
        delete rock;
    }
    p->item = nullptr;

    // A launched boulder (one that fell) lays itself down whole.
    item_boulderst stone(true);
    proj_itemst *q = throw_rock(9, 9, 0, 9, 9, 0, 5);
    q->item = &stone;
    q->flags |= PROJ_FLAG_LAUNCHED;
    EXPECT_FALSE(q->land(false));
    EXPECT_TRUE(stone.flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(stone.pos.x, 9);
    // Once landing is marked done, a further `land` still answers false and sheds nothing: the
    // list holds just the two thrown projectiles.
    q->flags |= PROJ_FLAG_LANDING_DONE;
    EXPECT_FALSE(q->land(false));
    int count = 0;
    for (proj_list_linkst *n = world.proj_list.next; n; n = n->next) ++count;
    EXPECT_EQ(count, 2);
}

}  // namespace

namespace {

TEST_F(projectile_fall, DroppedFromRestItGainsSpeedEachStepAndCrossesOnTheSeventh)
{
    // Range 0 does not matter here, because free flight runs on speed and not on tiles counted.
    proj_itemst *p = throw_rock(5, 5, 2, 5, 5, 2, 0);
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED;
    for (int step = 1; step <= 6; ++step) {
        EXPECT_FALSE(p->flight_step());
        EXPECT_EQ(p->cur_pos.z, 2) << step;
        EXPECT_EQ(p->speed[2], -4900 * step);
    }
    EXPECT_FALSE(p->flight_step());
    EXPECT_EQ(p->cur_pos.z, 1);
    // The offset moves by the speed from before gravity is added, so after seven steps it has
    // taken 4900 x (1 + 2 + ... + 6) = 102900 downwards. Crossing adds the level height of 150000,
    // which leaves 47100. After six steps it was only at -73500, not yet far enough to cross.
    EXPECT_EQ(p->fine_offset[2], -4900 * 21 + 150000);
    EXPECT_EQ(rock.pos.z, 1);
    int steps = 0;
    while (!p->flight_step() && steps < 50) ++steps;
    // A count below the cap shows that the flight ended by itself.
    EXPECT_LT(steps, 50);
    EXPECT_TRUE(rock.flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(rock.pos.z, 1) << "the floor holds it";
    // The bitwise or is 0 only if all three speeds are 0.
    EXPECT_EQ(p->speed[0] | p->speed[1] | p->speed[2], 0);
}

TEST_F(projectile_fall, AnItemThrownAlongTheFloorStopsAtAWall)
{
    set_tile(9, 5, 1, TILETYPE_SOIL_WALL);
    proj_itemst *p = throw_rock(5, 5, 1, 5, 5, 1, 0);
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED;
    p->speed[0] = 60000;
    int steps = 0;
    while (!p->flight_step() && steps < 100) ++steps;
    EXPECT_LT(steps, 100);
    // The wall is at 9, so the rock rests on the last free tile before it.
    EXPECT_EQ(rock.pos.x, 8);
    EXPECT_EQ(rock.pos.z, 1);
    EXPECT_TRUE(rock.flags & ITEM_FLAG_ON_GROUND);
}

TEST_F(projectile_fall, SpeedIsCappedAndDraggedInDeepWater)
{
    set_liquid_at(5, 5, 1, 7, 0);
    proj_itemst *p = throw_rock(5, 5, 1, 5, 5, 1, 0);
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED;
    p->speed[1] = 270000;
    p->flight_step();
    // One step in water of depth 7 takes off two separate amounts, leaving 259400.
    EXPECT_EQ(p->speed[1], 270000 - 600 - 10000);
}

}  // namespace

namespace {

// Returns the timer of the first action for regaining footing. The 0 for a unit without one cannot
// be told from a timer that has run down to 0.
int32_t footing_timer(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_REGAIN_FOOTING) return a->data.regain_footing.timer;
    return 0;
}

TEST_F(projectile_flight, AJumperLandsOnItsFeetOnlyOnAFreeTile)
{
    struct {
        bool own_jump, occupied, on_feet;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    int32_t id = 1;
    for (const auto &c : cases) {
        // Landing tiles are 7, 10 and 13, so an earlier jumper does not occupy a later one's tile.
        // This must be worked out before `id++` below.
        const int16_t x = int16_t(4 + 3 * id);
        if (c.occupied) make_unit(100 + id, x, 6);
        unitst &u = make_unit(id++, 2, 2);
        // A unit in flight holds no tile, so the place where it was made is vacated before the
        // projectile flag is set.
        u.remove_occupancy();
        u.flags1 |= UNIT_FLAGS1_PROJECTILE;
        auto *p = new proj_unitst(false);
        p->unit = &u;
        p->cur_pos = {x, 6, 0};
        if (c.own_jump) p->flags |= PROJ_FLAG_OWN_JUMP;
        EXPECT_TRUE(p->flight_step());
        delete_projectile(p);
        EXPECT_EQ(u.pos.x, x);
        EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
        EXPECT_EQ((u.flags1 & UNIT_FLAGS1_PRONE) == 0, c.on_feet) << c.own_jump << c.occupied;
        if (c.own_jump) {
            // A jumper of its own will gets the fixed timer of 3 even when the occupied tile
            // leaves it prone. One that was thrown is stunned and gets a random timer instead.
            EXPECT_EQ(footing_timer(u), 3);
        } else {
            EXPECT_GE(u.stunned, 50);
            EXPECT_LE(u.stunned, 99);
            EXPECT_GE(footing_timer(u), 3);
            EXPECT_LE(footing_timer(u), 13);
        }
    }
}

}  // namespace

namespace {

TEST(MomentumExchange, TheMoverPassesOnWhatItsMassAllows)
{
    // Each axis passes on the smaller of what the mover has and what brings the other up to its
    // speed. Mass 10 at 1000 into mass 100 gives all its 10000 and stops, the other reaching 100.
    // Mass 100 at 1000 into mass 10 needs only 10000, so it keeps 900 and the other leaves at
    // 1000.
    struct {
        int32_t ma, a[3], mb, b[3];
        int32_t a_after[3], b_after[3];
    } cases[] = {
        // Head-on into a resting body of the same mass: all of it passes.
        {100, {100000, 0, 0}, 100, {0, 0, 0}, {0, 0, 0}, {100000, 0, 0}},
        {10, {1000, 0, 0}, 100, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}},
        {100, {1000, 0, 0}, 10, {0, 0, 0}, {900, 0, 0}, {1000, 0, 0}},
        {100, {0, -1000, 0}, 10, {0, 0, 0}, {0, -900, 0}, {0, -1000, 0}},
        // Not catching up on y: x is already spent, the other is untouched.
        {100, {1000, 5, 0}, 10, {0, 10, 0}, {900, 5, 0}, {0, 10, 0}},
        // Masses below 1 count as 1.
        {0, {50, 0, 0}, -3, {0, 0, 0}, {0, 0, 0}, {50, 0, 0}},
    };
    // The reference is not const because the exchange writes the new speeds into the case's own
    // arrays.
    for (auto &c : cases) {
        exchange_momentum(c.ma, c.a, c.mb, c.b);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(c.a[axis], c.a_after[axis]) << c.ma << "/" << c.mb << " axis " << axis;
            EXPECT_EQ(c.b[axis], c.b_after[axis]) << c.ma << "/" << c.mb << " axis " << axis;
        }
    }
}

TEST_F(projectile_fall, AnItemRunningIntoAUnitStopsDeadAndStrikesOnlyWhenFast)
{
    struct {
        int32_t speed;
        int strikes;
    } cases[] = {{6000, 0}, {30000, 1}};
    int16_t y = 3;
    for (const auto &c : cases) {
        unitst &u = make_unit(y, 7, y, 1);
        u.unconscious = 1;  // cannot step aside
        u.weight = 1000;
        u.flags3 |= 1u << 7;  // the weight is current
        strikes_seen = 0;
        set_projectile_strike_resolver([](unitst *, unitst *, projst *p) {
            ++strikes_seen;
            EXPECT_TRUE(p->flags & PROJ_FLAG_NO_DEFENCE);
            EXPECT_TRUE(p->flags & PROJ_FLAG_COLLISION_STRIKE);
        });
        proj_itemst *p = throw_rock(5, y, 1, 5, y, 1, 0);
        p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED;
        // Starting well along towards the unit lets even the slow rock arrive within the 50 steps
        // allowed.
        p->fine_offset[0] = 49000;
        p->speed[0] = c.speed;
        int steps = 0;
        while (!p->flight_step() && steps < 50) ++steps;
        // The unit is at 7 and the item stops on the tile before it, whether or not it strikes.
        EXPECT_EQ(rock.pos.x, 6) << c.speed;
        EXPECT_EQ(strikes_seen, c.strikes) << c.speed;
        // At weight 1000 the unit stays on its feet's tile, unlike the unit of weight 1 in the
        // next test.
        EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
        rock.flags &= ~ITEM_FLAG_ON_GROUND;
        // The next case uses a fresh row, away from this unit. `y` also serves as the unit's id.
        y = int16_t(y + 3);
    }
}

}  // namespace

namespace {

TEST_F(projectile_fall, ALightUnitIsKnockedIntoTheAir)
{
    unitst &u = make_unit(1, 7, 4, 1);
    u.unconscious = 1;
    u.weight = 1;
    u.flags3 |= 1u << 7;
    // The resolver does nothing, so what flings the unit is the collision and not a wound.
    set_projectile_strike_resolver([](unitst *, unitst *, projst *) {});
    proj_itemst *p = throw_rock(5, 4, 1, 5, 4, 1, 0);
    p->flags |= PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_LAUNCHED;
    p->fine_offset[0] = 49000;
    p->speed[0] = 40000;
    for (int i = 0; i < 3; ++i) p->flight_step();
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
    proj_unitst *flung = nullptr;
    for (proj_list_linkst *n = world.proj_list.next; n; n = n->next)
        if (auto *q = dynamic_cast<proj_unitst *>(n->projectile)) flung = q;
    ASSERT_NE(flung, nullptr);
    EXPECT_EQ(flung->unit, &u);
    EXPECT_TRUE(flung->flags & PROJ_FLAG_FREE_FLIGHT);
    // The unit leaves at roughly the rock's speed, 30000 to 50000 for a rock at 40000.
    EXPECT_GE(flung->speed[0], 40000 - 10000);
    EXPECT_LE(flung->speed[0], 40000 + 10000);
    EXPECT_EQ(flung->last_hit_item_id, rock.id);
}

}  // namespace
