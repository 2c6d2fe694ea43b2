// Shooting and throwing: force, velocity, range, pace, aim and accuracy.
#include <gtest/gtest.h>

#include "audio/sound_events.h"
#include "units/unit_records.h"

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/item/itemdef_weapon.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/combat/ranged_shot.h"
#include "units/projectile.h"
#include "world/standing_orders.h"

// The full force is shoot_force * 50000, and an attribute below its requirement scales it down:
// 750 of 1500 halves it. An attribute of 2000 adds nothing beyond the full force.
TEST(RangedShot, RequirementsScaleTheForceOfAShot)
{
    itemdef_weaponst bow;
    bow.shoot_force = 1000;
    // The two lists are paired by position: attribute 0 needs the value 1500.
    bow.shot_force_physical_attributes = {0};
    bow.shot_force_physical_values = {1500};
    unitst archer;
    archer.physical_attrs[0].value = 750;
    EXPECT_EQ(shot_force(archer, bow), 1000LL * 50000 / 2);
    archer.physical_attrs[0].value = 2000;
    EXPECT_EQ(shot_force(archer, bow), 1000LL * 50000);
    // A force past 32 bits keeps its value.
    bow.shoot_force = 100000;
    EXPECT_EQ(shot_force(archer, bow), 100000LL * 50000);
}

// Velocity is force over weight, kept between 1 and the cap: 900,000,000 / 3,000,000 = 300, held
// to 200. The range is the velocity held to the limit, so 50 with a limit of 20 flies 20 tiles,
// and a velocity of 10 under a limit of 60 flies 10. A prone target 7 tiles off brings the range
// down to 7.
TEST(RangedShot, VelocityRangeAndPace)
{
    struct flight_case {
        int64_t force, weight;
        int32_t cap, limit;
        bool prone;
        int32_t distance, velocity, range;
    } cases[] = {
        {300LL * 3000000, 3000000, 200, 60, false, 10, 200, 60},  // a heavy arrow held to the bow's cap
        {1000LL * 50000, 1000000, 100, 20, false, 10, 50, 20},   // a throw of weight 1 at STRENGTH 1000
        {1000LL * 50000, 1000000, 100, 20, true, 7, 50, 7},      // at a target lying 7 tiles off
        {5, 0, 10, 60, false, 3, 10, 10},                        // weightless: the cap
        {1, 4000000000LL, 200, 60, false, 3, 1, 1},              // never below 1
    };
    for (const flight_case &c : cases) {
        const int32_t v = projectile_velocity(c.force, c.weight, c.cap);
        EXPECT_EQ(v, c.velocity) << c.force << "/" << c.weight;
        EXPECT_EQ(projectile_max_range(v, c.limit, c.prone, c.distance), c.range) << c.force << "/" << c.weight;
    }
    // The larger the argument, the shorter the wait between steps, from 4 at 1 down to 0 at 40.
    EXPECT_EQ(throw_step_delay(20), 2);
    EXPECT_EQ(throw_step_delay(40), 0);
    EXPECT_EQ(throw_step_delay(1), 4);
}

// Accuracy doubles at distance 1, is unchanged at 5 and falls to a quarter at 20. Distance 0
// counts like 1, and a negative distance gets the same quarter as 20.
TEST(RangedShot, AccuracyFallsWithDistance)
{
    struct accuracy_case {
        int32_t distance, before, after;
    } cases[] = {{1, 40, 80}, {0, 40, 80}, {2, 40, 60}, {5, 40, 40}, {6, 40, 36},
                 {14, 40, 16}, {20, 40, 10}, {-1, 40, 10}};
    for (const accuracy_case &c : cases) {
        // The function changes its argument in place, so it works on a copy.
        int32_t a = c.before;
        scale_accuracy_by_distance(a, c.distance);
        EXPECT_EQ(a, c.after) << c.distance;
    }
}

namespace {

// Keeps the game mode and the projectile standing order, which are globals, and runs each test in
// keepstead mode unless the test changes it.
class ranged_shot_map : public unit_action_map {
protected:
    ranged_shot_map() : unit_action_map(2)
    {
        saved_order_ = standingorder_autoforbid_projectile;
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    // Deletes whatever projectiles a test left behind. The loop relies on delete_projectile taking
    // the node out of the list; otherwise the head would never become empty.
    ~ranged_shot_map() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        standingorder_autoforbid_projectile = saved_order_;
        gamemode = saved_mode_;
    }
    // The list head carries no projectile of its own, so the walk starts at its next node and goes
    // to the tail. An empty list gives null.
    static projst *last_projectile()
    {
        proj_list_linkst *node = world.proj_list.next;
        while (node && node->next) node = node->next;
        return node ? node->projectile : nullptr;
    }

private:
    uint8_t saved_order_ = 0;
    int32_t saved_mode_ = 0;
};

}  // namespace

// The thrower stands directly above the target. Under five different seeds the aim must stay on
// the target's tile, and the rock must be forbidden even though the standing order is 0, which
// would leave shot ammunition free.
TEST_F(ranged_shot_map, AThrowFromAboveAimsTrueAndIsForbidden)
{
    standingorder_autoforbid_projectile = 0;
    unitst &thrower = make_unit(1, 3, 3, 1);
    unitst &target = make_unit(2, 3, 3, 0);
    item_rockst rock(true);
    // The weight is set by hand and flagged as valid, so the flight figures checked below rest on
    // a known weight.
    rock.weight = 1;
    rock.flags |= ITEM_FLAG_WEIGHT_VALID;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        // A fixed seed makes each throw repeatable, and popping it restores the generator that was
        // in use.
        push_random_seed(seed);
        // The target unit is given, and -30000 stands in each coordinate where a shot at a bare
        // tile would pass its position.
        thrower.throw_item_at(&rock, &target, -30000, -30000, -30000, -1, 0, 0);
        pop_random_generator();
        projst *p = last_projectile();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->target_pos.x, 3);
        EXPECT_EQ(p->target_pos.y, 3);
        EXPECT_EQ(p->target_pos.z, 0);
        EXPECT_TRUE(p->flags & PROJ_FLAG_LAUNCHED);
        EXPECT_EQ(p->step_delay, 2);
        EXPECT_EQ(p->max_range, 20);
        EXPECT_TRUE(rock.flags & ITEM_FLAG_FORBID);
        delete_projectile(p);
        // The flag is cleared so that the next seed has to set it again.
        rock.flags &= ~ITEM_FLAG_FORBID;
    }
}

// Order 0 leaves the arrow free even under siege, 1 forbids it without one, and 2 forbids it only
// while a siege is on.
TEST_F(ranged_shot_map, ShotAmmunitionIsForbiddenOnlyByTheStandingOrder)
{
    itemdef_weaponst bow;
    bow.shoot_force = 1000;
    bow.shoot_maxvel = 200;
    item_weaponst weapon(true);
    weapon.subtype_def = &bow;
    unitst &archer = make_unit(1, 1, 1);
    const uint32_t saved_requests = plotinfo.update_requests;
    invasionst siege;
    siege.civ_id = 77;  // a power the world no longer has still besieges
    siege.flags = 3;
    struct casest {
        uint8_t order;
        bool besieged, forbidden;
    } const cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {2, true, true}};
    for (const casest &c : cases) {
        const uint8_t order = c.order;
        standingorder_autoforbid_projectile = order;
        plotinfo.invasions.list.clear();
        if (c.besieged) plotinfo.invasions.list.push_back(&siege);
        // Both request fields start at zero, so the bits found after the shot were set by it.
        plotinfo.update_requests = 0;
        archer.refresh_flags = 0;
        // A new arrow for each case, so a forbid flag does not carry over. The projectile is
        // deleted before the arrow goes out of scope.
        item_rockst arrow(true);
        arrow.weight = 1;
        arrow.flags |= ITEM_FLAG_WEIGHT_VALID;
        // There is no target unit here; the shot goes to the tile 5, 1, 0.
        archer.fire_ranged_weapon(&weapon, &arrow, nullptr, 5, 1, 0, -1, 0);
        projst *p = last_projectile();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((arrow.flags & ITEM_FLAG_FORBID) != 0, c.forbidden) << int(order) << " " << c.besieged;
        EXPECT_FALSE(p->flags & PROJ_FLAG_LAUNCHED);
        // The keepstead counts its ammunition again, and the archer's lists.
        EXPECT_EQ(plotinfo.update_requests, 1u << 6);
        EXPECT_EQ(archer.refresh_flags & 1u, 1u);
        delete_projectile(p);
    }
    // The list holds the address of a local invasion, which must not stay there after the test.
    plotinfo.invasions.list.clear();
    plotinfo.update_requests = saved_requests;
    weapon.subtype_def = nullptr;
}

// Follows one shot by the adventurer through its effects: the sound, the grip on a loose item, the
// mark on the projectile, the record of items fired and the report.
TEST_F(ranged_shot_map, TheAdventurerIsToldOfItsShotAndASpecialPartIsMarked)
{
    gamemode = GAMEMODE_ADVENTURE;
    itemdef_weaponst bow;
    bow.shoot_force = 1000;
    bow.shoot_maxvel = 200;
    item_weaponst weapon(true);
    weapon.subtype_def = &bow;
    weapon.id = 50;
    unitst &archer = make_unit(1, 1, 1);
    unitst &target = make_unit(2, 5, 1);
    caste_body_infost body;
    auto *eye = new caste_body_partst();
    // The target's only part carries this flag, and the shot below aims at part 0, where the
    // earlier tests pass -1.
    eye->flags.set_flag(13);
    body.body_parts.push_back(eye);
    target.body = &body;
    // Being the adventurer is what makes the report address the archer as "You".
    world.adventurer = &archer;
    item_rockst arrow(true);
    arrow.id = 51;
    arrow.weight = 1;
    arrow.flags |= ITEM_FLAG_WEIGHT_VALID;
    // Something carried loose is gripped so that the hands are free to shoot.
    item_rockst pebble(true);
    auto *loose = new unit_inventory_itemst();
    loose->item = &pebble;
    loose->mode = INVENTORY_HAULED;
    archer.inventory.push_back(loose);
    std::vector<int32_t> sounds;
    // The player writes into a local vector, so it is removed again straight after the shot.
    set_sound_event_player([&](int32_t id) { sounds.push_back(id); });
    archer.fire_ranged_weapon(&weapon, &arrow, &target, -30000, -30000, -30000, 0, 0);
    set_sound_event_player(nullptr);
    EXPECT_EQ(sounds, std::vector<int32_t>{5533}) << "a bow of neither metal nor bone";
    EXPECT_EQ(loose->mode, INVENTORY_WEAPON);
    // The inventory entry belongs to the test, so it is taken off the archer before it is deleted.
    archer.inventory.clear();
    delete loose;
    projst *p = last_projectile();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flags & PROJ_FLAG_AIMED_PART_SPECIAL);
    // The bow and the arrow have different ids, 50 and 51, and so get separate entries with a
    // count of one each.
    ASSERT_EQ(archer.fired_items.size(), 2u) << "the arrow and the bow are both used";
    for (const unitst::fired_itemst &f : archer.fired_items) EXPECT_EQ(f.count, 1);
    ASSERT_FALSE(world.reports.reports.empty());
    const std::string &text = world.reports.reports.back()->text;
    // Searching backwards from position 0 matches only if the text begins with these words.
    EXPECT_EQ(text.rfind("You shoot ", 0), 0u) << text;
    EXPECT_NE(text.find(" at "), std::string::npos) << text;
    EXPECT_NE(text.find(" from "), std::string::npos) << text;
    delete_projectile(p);
    // The body and the bow definition are locals that were only lent out, so both links are cut
    // before the test ends.
    target.body = nullptr;
    weapon.subtype_def = nullptr;
    world.reports.reports.clear();
}
