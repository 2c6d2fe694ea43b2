// Charges and leaps: the report, the dodge and the collisions.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "units/status/unit_charge.h"
#include "units/support/carried_items.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Each test here stages unitst::resolve_charge between two neighbouring units, or asks
// charge_report_focus about a pair, and reads the outcome from the global report list, the
// positions, the queued actions or the skills. Random draws are fixed by pushing a seed just
// before the charge and popping the generator right after it. Where a test tries many seeds or
// cases, it rebuilds both units on each pass, because a charge changes them. The fixture saves the
// two global modes, puts them back afterwards and empties the reports.
class unit_charge : public unit_action_map {
protected:
    unit_charge() : unit_action_map(2)
    {
        saved_mode_ = gamemode;
        saved_defend_ = dung_chargedefendmode;
    }
    ~unit_charge() override
    {
        gamemode = saved_mode_;
        dung_chargedefendmode = saved_defend_;
        world.reports.reports.clear();
    }
    // True at the first report of the given type, wherever it stands in the list; an empty list
    // gives false. The reports must therefore be cleared before each charge, or an earlier seed's
    // report would answer for this one.
    static bool reported(int16_t type)
    {
        for (const reportst *r : world.reports.reports)
            if (r->type == type) return true;
        return false;
    }
    // Each comparison adds 0 or 1, so the result is how many queued actions have that kind.
    static int count_actions(const unitst &u, int32_t kind)
    {
        int n = 0;
        for (const unit_actionst *a : u.actions) n += a->kind == kind;
        return n;
    }

private:
    int32_t saved_mode_ = 0;
    int16_t saved_defend_ = 0;
};

}  // namespace

// The attacker stands one tile west of the defender and one level above it, at 1 against 0, which
// is what turns "charges" into "leaps". Only the front report is read, so whatever the collision
// reports afterwards does not matter.
TEST_F(unit_charge, AChargeDownwardIsALeap)
{
    unitst &attacker = make_unit(1, 3, 3, 1, "Urist");
    unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
    push_random_seed(4);
    attacker.resolve_charge(defender);
    pop_random_generator();
    // An assertion that ends the test, since front() on an empty list is undefined.
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_EQ(world.reports.reports.front()->text, "Urist leaps at Bomrek!");
    EXPECT_EQ(world.reports.reports.front()->type, 8);
}

TEST_F(unit_charge, AnAdventurerThatStandsNeverDodges)
{
    gamemode = GAMEMODE_ADVENTURE;
    dung_chargedefendmode = 1;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Ids 1 and 2 are used again on every pass, so the previous seed's units have to be out of
        // all three lists before new ones are made.
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
        unitst &adventurer = make_unit(2, 4, 3, 0, "Bomrek");
        // Sizes of 0 against 100000 make the collision as one-sided as it can be, so one result,
        // type 16, is expected for all twenty seeds.
        adventurer.size = 0;
        attacker.size = 100000;
        world.adventurer = &adventurer;
        push_random_seed(seed);
        attacker.resolve_charge(adventurer);
        pop_random_generator();
        EXPECT_FALSE(reported(11)) << seed;
        EXPECT_TRUE(reported(16)) << seed;
    }
}

TEST_F(unit_charge, TheDodgeReportSpeaksForThePlayersSide)
{
    unitst &adventurer = make_unit(1, 0, 0);
    unitst &foe = make_unit(2, 1, 0);
    // The third and fourth units are made alike and neither is put in the conflict. Against the
    // foe the third gives 3 and 4 like the adventurer itself, while against the fourth it gives 7:
    // what brings it to the player's side here is that the other party is the adventurer's foe.
    unitst &ally = make_unit(3, 2, 0);
    unitst &stranger = make_unit(4, 3, 0);
    world.adventurer = &adventurer;
    start_conflict_between(&adventurer, &foe, 5);
    gamemode = GAMEMODE_ADVENTURE;
    struct casest {
        const unitst *attacker, *defender;
        int32_t focus;
    };
    for (const casest &c : {casest{&adventurer, &foe, 3}, casest{&foe, &adventurer, 4}, casest{&ally, &foe, 3},
                            casest{&foe, &ally, 4}, casest{&ally, &stranger, 7}})
        EXPECT_EQ(charge_report_focus(*c.attacker, *c.defender), c.focus) << c.attacker->id << " at " << c.defender->id;
    // In the keepstead the player's side is its citizens.
    gamemode = GAMEMODE_KEEPSTEAD;
    // The same pair gave 3 in adventure mode. Nothing here makes either unit a citizen, so neither
    // side is the player's now.
    EXPECT_EQ(charge_report_focus(adventurer, foe), 7);
}

TEST_F(unit_charge, AfterADodgeOnlyTheDefenderSteadiesItself)
{
    bool dodged = false;
    // Stops at the first seed that brings a dodge, so the checks in the body run for one seed at
    // most. The expectation after the loop keeps the test from passing when none of the 200 seeds
    // gave one.
    for (uint32_t seed = 1; seed <= 200 && !dodged; ++seed) {
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
        unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
        defender.physical_attrs[1].value = 5000;
        attacker.size = 100000;
        // Gives the attacker something queued before the charge, so that the count of 0 expected
        // afterwards shows the queue was emptied.
        queue(attacker, UNIT_ACTION_MOVE);
        push_random_seed(seed);
        attacker.resolve_charge(defender);
        pop_random_generator();
        dodged = reported(11);
        if (!dodged) continue;
        EXPECT_EQ(busy_count(attacker), 0);
        EXPECT_EQ(busy_count(defender), 1);
        EXPECT_EQ(count_actions(defender, UNIT_ACTION_REGAIN_FOOTING), 1);
        // The attacker ends on the tile the defender has left, and the defender may be on any
        // other.
        EXPECT_EQ(attacker.pos.x, 4);
        EXPECT_FALSE(defender.pos.x == 4 && defender.pos.y == 3);
    }
    EXPECT_TRUE(dodged);
}

TEST_F(unit_charge, ADefenderWhoseBurdenAnotherHoldsCannotDodge)
{
    carried_items items;
    // Runs one charge from scratch and tells whether it was dodged. The two variants of a seed
    // differ only in the item's id and its second holder.
    auto dodges = [&](uint32_t seed, bool held) {
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
        unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
        defender.physical_attrs[1].value = 5000;
        attacker.size = 100000;
        // The id is distinct for every call: seed 1 gives 1002 free and 1003 held, seed 2 gives
        // 1004 and 1005.
        itemst *burden = items.carry(defender, int32_t(1000 + 2 * seed + (held ? 1 : 0)), INVENTORY_WEAPON);
        if (held) {
            general_refst *other = make_general_ref(GENERAL_REF_UNIT_HOLDER);
            other->set_id(attacker.id);  // the attacker has hold of it too
            burden->general_refs.push_back(other);
        }
        push_random_seed(seed);
        attacker.resolve_charge(defender);
        pop_random_generator();
        // Frees the inventory entries but not the item they point to, then empties the list so
        // that the unit is not left with pointers to freed entries.
        for (unit_inventory_itemst *e : defender.inventory) delete e;
        defender.inventory.clear();
        return reported(11);
    };
    bool free_dodged = false;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The |= form has no short circuit, so the free variant is run for every seed even after
        // one dodge was found.
        free_dodged |= dodges(seed, false);
        EXPECT_FALSE(dodges(seed, true)) << seed;
    }
    EXPECT_TRUE(free_dodged) << "the same defender with its hands free gets away";
}

TEST_F(unit_charge, AnUnseenDefenderOnItsFeetIsChargedFromBehind)
{
    gamemode = GAMEMODE_ADVENTURE;
    // The attacker is at x 3 and the defender at x 4, so a facing of 10 looks away from the
    // attacker and -10 looks back at it.
    struct casest {
        int32_t facing_x;
        int16_t stance;
        const char *text;
    } const cases[] = {
        {10, 2, "Urist charges at Bomrek from behind!"},  // facing away
        {-10, 2, "Urist charges at Bomrek!"},             // facing the attacker
        {10, 0, "Urist charges at Bomrek!"},              // nothing to stand on
        {0, 2, "Urist charges at Bomrek!"},               // no facing at all
    };
    for (const casest &c : cases) {
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
        unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
        defender.facing_x = c.facing_x;
        // Set together with the stance counts written by hand on the next line, which would be
        // lost if the charge worked them out again from the body.
        defender.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        defender.usable_stance_count = defender.stance_part_count = c.stance;
        push_random_seed(7);
        attacker.resolve_charge(defender);
        pop_random_generator();
        ASSERT_FALSE(world.reports.reports.empty());
        EXPECT_EQ(world.reports.reports.front()->text, c.text);
    }
}

TEST_F(unit_charge, ASparringChargeTeachesNoMoreThanARealOne)
{
    // The experience in one skill of the current soul, or 0 when the soul has no entry for it.
    auto experience = [](const unitst &u, int16_t skill) {
        for (const unit_skill *s : u.current_soul->skills)
            if (s->skill == skill) return s->experience;
        return 0;
    };
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    for (int32_t &rate : creature.caste().skill_rate_improve) rate = 100;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        int32_t gained[2][2] = {};
        // Pass 0 is the real charge and pass 1 the sparring one, both from the same seed, so their
        // gains can be compared pair by pair.
        for (int sparring = 0; sparring < 2; ++sparring) {
            units.clear();
            world.units_active.clear();
            world.units_all.clear();
            unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
            unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
            for (unitst *u : {&attacker, &defender}) {
                u->souls.push_back(new unit_soulst());
                u->souls.back()->race = u->race;
                u->souls.back()->caste = u->caste;
                u->current_soul = u->souls.back();
                u->flags2 |= 1u << 2;  // no thoughts about learning
            }
            push_random_seed(seed);
            // The bit of value 2 marks the charge as sparring; the bit of value 1 is set in both
            // passes.
            attacker.resolve_charge(defender, sparring ? (1 | 2) : 1);
            pop_random_generator();
            gained[sparring][0] = experience(attacker, 97);
            gained[sparring][1] = experience(defender, 87);
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(gained[1][k], 1) << seed;
            // The bound is a twentieth of the real gain plus one, and at most 30. A real gain of
            // 100 allows 6, one of 600 would allow 31 and is cut to 30, and one of 0 still allows
            // 1, which the check above then makes exact.
            EXPECT_LE(gained[1][k], std::min(30, gained[0][k] / 20 + 1)) << seed;
        }
    }
}

TEST_F(unit_charge, ARunningStartOutpacesADodgeThatWorksAgainstAStandingCharge)
{
    // The same draws with and without a run: a defender that gets away from
    // a standing charge is caught by a fast one coming straight at it.
    auto dodges = [&](uint32_t seed, bool running) {
        world.reports.reports.clear();
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        unitst &attacker = make_unit(1, 3, 3, 0, "Urist");
        unitst &defender = make_unit(2, 4, 3, 0, "Bomrek");
        defender.physical_attrs[1].value = 5000;
        attacker.size = 100000;
        attacker.effect_speed_percent = 1000;
        attacker.gait_buildup = 1;
        attacker.step_direction = 4;  // east, toward the defender
        // Momentum is the one thing that differs between the variants; speed, gait and direction
        // are the same in both.
        attacker.momentum = running ? 5 : 0;
        push_random_seed(seed);
        attacker.resolve_charge(defender);
        pop_random_generator();
        return reported(11);
    };
    int standing = 0, running = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        standing += dodges(seed, false);
        running += dodges(seed, true);
    }
    // Some standing charge has to be dodged, or the zero for running charges would prove nothing.
    EXPECT_GT(standing, 0);
    EXPECT_EQ(running, 0);
}
