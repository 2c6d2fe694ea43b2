// The behaviour ladder: standing up first, a candidate replaced only by a
// higher rung, the short ladder of soulless creatures, the invaders' fighting
// radius, work on the current job and the ghost's own behaviour.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/caste_body.h"
#include "defs/item_types.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/unit_records.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

// The fixture puts one unit at (5, 5, 0) and keeps one situation for the whole test. What a test
// writes into the unit or the situation stays there for its later calls to choose(), so the steps
// inside a test depend on their order. The enemy has no position until a test gives it one.
class behaviour_choice : public local_map_test {
protected:
    unitst u, enemy;
    unit_situationst situation;
    behaviour_choice()
    {
        make_map(2, 2, 1, 43);
        u.id = 1;
        u.pos = {5, 5, 0};
        enemy.id = 2;
    }
    ~behaviour_choice() override
    {
        // Members are destroyed after this body has run, so the unit outlives the clearing of the
        // job handler. Its job pointer is dropped first and does not refer to a cleared job.
        u.current_job = nullptr;
        world.job_handler.clear();
    }
    // Each call starts from a blank choice, so an earlier result cannot hold back a later one. A
    // test about a candidate that is already there calls choose_behaviour itself with its own
    // choice.
    unit_behaviour_choicest choose()
    {
        unit_behaviour_choicest choice;
        u.choose_behaviour(choice, situation);
        return choice;
    }
    void give_job(int16_t type)
    {
        jobst *job = new_job();
        job->job_type = type;
        u.current_job = job;
    }
};

TEST_F(behaviour_choice, AProneUnitStandsUpUnlessItSleepsInItsBed)
{
    u.flags1 |= UNIT_FLAGS1_PRONE;
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_STAND_UP);
    EXPECT_EQ(c.priority, PRIORITY_STAND_UP);

    give_job(JOB_SLEEP);
    // The goal is the unit's own tile, so the sleeper counts as having reached its bed. The prone
    // flag is still set from above; the job and the goal together make the difference.
    u.path_goal = {5, 5, 0};
    c = choose();
    EXPECT_NE(c.kind, BEHAVIOUR_STAND_UP) << "asleep on its bed it stays down";
}

TEST_F(behaviour_choice, OnlyAHigherRungReplacesACandidate)
{
    u.create_soul();
    give_job(JOB_SLEEP);
    // The candidate is filled in by hand at the priority the sleep job would also use. Had an
    // equal priority been enough, the first call would have turned it into BEHAVIOUR_WORK_JOB.
    unit_behaviour_choicest c;
    c.kind = BEHAVIOUR_LEAVE_MAP_2;
    c.priority = PRIORITY_NEEDS;
    u.choose_behaviour(c, situation);
    EXPECT_EQ(c.kind, BEHAVIOUR_LEAVE_MAP_2) << "the job rung writes at 85 too, and equal never replaces";
    // The same choice is passed in again, still holding the first candidate, so standing up has to
    // beat it and not merely win on an empty ladder.
    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.current_job = nullptr;
    u.choose_behaviour(c, situation);
    EXPECT_EQ(c.kind, BEHAVIOUR_STAND_UP);
}

// No soul is created here, which is what puts the unit on the short ladder. With no target set it
// is sent to its own tile; once the target is that tile, it wanders.
TEST_F(behaviour_choice, ASoullessCreatureKeepsToItsOwnTile)
{
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_TO_TARGET);
    EXPECT_EQ(c.priority, PRIORITY_OWN_TARGET);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.target_param, -1);
    EXPECT_EQ(c.target_kind, 3);

    u.target_pos = {5, 5, 0};
    EXPECT_EQ(choose().kind, BEHAVIOUR_WANDER);
    u.target_param = 24;
    // The idle tick is random, so the test bounds the count and does not ask for zero. At one in
    // 5000, 500 decisions give 0.1 idle ticks on average, and five or more would be very unlikely.
    int32_t idle = 0;
    for (int i = 0; i < 500; ++i) idle += choose().kind == BEHAVIOUR_WANDER;
    EXPECT_LT(idle, 5) << "with target parameter 24 it idles one tick in 5000";
}

TEST_F(behaviour_choice, InvadersFightOnlyWithinTheRadiusOfTheirRole)
{
    u.create_soul();
    u.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
    situation.target = &enemy;
    situation.flags = SITUATION_HAS_OPPONENT | SITUATION_TARGET_SEEN;
    // The rows stand on both sides of a limit: role 1 fights at 2 tiles but not at 3, role 0 at 24
    // but not at 25. Role 10 still fights at 40, beyond the limits of both.
    struct casest {
        int32_t role;
        int16_t distance;
        bool fights;
    } cases[] = {{1, 3, false}, {1, 2, true}, {10, 40, true}, {0, 24, true}, {0, 25, false}};
    for (const casest &c : cases) {
        u.invader_role = c.role;
        // The enemy is on the unit's own row, so the difference in x is the whole distance: a
        // distance of 3 puts it at x = 8.
        enemy.pos = {int16_t(5 + c.distance), 5, 0};
        const unit_behaviour_choicest choice = choose();
        // Kind and priority must both match to count as fighting. A row that expects no fight does
        // not say what the unit does instead.
        EXPECT_EQ(choice.kind == BEHAVIOUR_ENGAGE && choice.priority == PRIORITY_THREAT, c.fights)
            << "role " << c.role << " at " << c.distance;
    }
}

TEST_F(behaviour_choice, AWorkerWorksItsJobAndAGhostHaunts)
{
    u.create_soul();
    give_job(JOB_SLEEP);  // one that cannot be interrupted
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_WORK_JOB);
    EXPECT_EQ(c.priority, PRIORITY_NEEDS);

    u.current_job = nullptr;
    u.flags3 |= UNIT_FLAGS3_GHOST;
    // The ghost has a soul but no job here, and both modes must give the same answer.
    for (int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
        gamemode = mode;
        c = choose();
        EXPECT_EQ(c.kind, BEHAVIOUR_HAUNT);
        EXPECT_EQ(c.priority, PRIORITY_MAIN);
    }
}

TEST_F(behaviour_choice, AChangedInventoryIsPutInOrderBeforeWork)
{
    u.create_soul();
    give_job(JOB_SLEEP);
    // The sleep job alone would give BEHAVIOUR_WORK_JOB, as the test before this one shows, so the
    // flag has to win over a job that is really there.
    u.flags3 |= UNIT_FLAGS3_ADVENTURE_INVENTORY;
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_REORGANIZE_POSSESSIONS);
    EXPECT_EQ(c.priority, PRIORITY_POSSESSIONS);
}

// The least an item needs for this test: a type that makes it a weapon and a name for the reports.
struct held_weaponst : itemst {
    int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
    void get_display_name(std::string &out, uint8_t) const override { out += "axe"; }
};

TEST_F(behaviour_choice, SoldiersDrawTheirWeaponsAndCiviliansStrapThemAway)
{
    caste_body_infost body;
    auto *hand = new caste_body_partst();
    hand->flags.set_flag(BODY_PART_FLAG_GRASP);
    hand->name_singular = {"right hand"};
    body.body_parts.push_back(hand);
    u.body = &body;
    // The two arrays below are filled in by hand for the single hand, and these flags mark them as
    // current.
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u.body_part_usable = {1};
    u.body_part_status = {0};
    u.create_soul();
    held_weaponst axe;
    auto *entry = new unit_inventory_itemst();
    entry->item = &axe;
    entry->mode = INVENTORY_STRAPPED;
    u.inventory.push_back(entry);
    // With no reports yet this gives an empty string, so the searches below fail cleanly and
    // back() is not called on an empty list.
    auto last_report = [] { return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text; };

    u.profession = 80;  // a soldier
    // The returned choice is ignored, because drawing the weapon happens to the inventory while
    // the unit is choosing.
    choose();
    EXPECT_EQ(entry->mode, INVENTORY_WEAPON);
    EXPECT_EQ(entry->body_part_id, 0);
    EXPECT_NE(last_report().find(" draws "), std::string::npos) << last_report();
    EXPECT_NE(last_report().find("right hand."), std::string::npos);

    u.profession = 102;  // back to civilian life
    choose();
    EXPECT_EQ(entry->mode, INVENTORY_STRAPPED);
    EXPECT_NE(last_report().find(" straps "), std::string::npos) << last_report();

    // The axe and the body are locals, while the unit belongs to the fixture and lives longer.
    // Both links are cut before the locals go out of scope.
    u.inventory.clear();
    delete entry;
    u.body = nullptr;
    delete hand;
    body.body_parts.clear();
}

// A goblet in hand is drunk from now and then, and once it is empty it is
// put down on the next decision.
TEST_F(behaviour_choice, AGobletInHandIsDrunkFromThenPutDown)
{
    u.create_soul();
    auto *goblet = new item_gobletst(false);
    goblet->move_to_ground(5, 5, 0);
    auto *drink = new item_drinkst(false);
    drink->move_to_ground(5, 5, 0);
    move_item_into_container(*drink, *goblet);
    u.add_inventory_item(goblet, INVENTORY_WEAPON, 0, -1, true);
    ASSERT_TRUE(u.flags4 & UNIT_FLAGS4_HOLDS_GOBLET) << "just put in hand";
    // The goblet counts as full while it carries a reference to a contained item.
    auto holds_drink = [&] {
        for (const general_refst *ref : goblet->general_refs)
            if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) return true;
        return false;
    };
    int32_t decisions = 0;
    // Drinking comes at random, so the loop runs until the drink is gone, with 5000 decisions as a
    // stop. The assertion after it tells the two endings apart.
    while (holds_drink() && decisions < 5000) {
        choose();
        ++decisions;
    }
    ASSERT_FALSE(holds_drink()) << "drunk within " << decisions << " decisions";
    EXPECT_FALSE(goblet->flags & ITEM_FLAG_ON_GROUND) << "still in hand after the drink";
    choose();
    EXPECT_TRUE(goblet->flags & ITEM_FLAG_ON_GROUND) << "the empty goblet is put down at once";
    EXPECT_TRUE(u.inventory.empty());
}

// The adventure answer to a threat: friendly bouts are yielded by the gentle,
// losing or hurt units flee or yield, and only in adventure mode.
TEST_F(behaviour_choice, InAdventureALosingOrHurtUnitFleesOrYields)
{
    // The game mode is global, so it is put back at the end for the tests that follow.
    const int32_t saved_mode = gamemode;
    u.create_soul();
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    enemy.pos = {6, 5, 0};
    // Neighbouring rows differ in little, to show what decides: violence 30 yields where 40
    // fights, and two against four gives way where two against three fights on.
    struct casest {
        const char *what;
        int32_t mode, level, violent, allies, enemies, pain;
        bool yield_accepted;
        int32_t kind;
    } cases[] = {
        {"a gentle soul yields a friendly bout", GAMEMODE_ADVENTURE, 3, 30, 1, 1, 0, true, BEHAVIOUR_STAND_DOWN},
        {"a violent one fights it", GAMEMODE_ADVENTURE, 3, 40, 1, 1, 0, true, BEHAVIOUR_ENGAGE},
        {"nobody to yield to", GAMEMODE_ADVENTURE, 3, 30, 1, 1, 0, false, BEHAVIOUR_ENGAGE},
        {"outnumbered, it yields", GAMEMODE_ADVENTURE, 5, 50, 2, 4, 0, true, BEHAVIOUR_STAND_DOWN},
        {"outnumbered, no quarter: it flees", GAMEMODE_ADVENTURE, 5, 50, 2, 4, 0, false, BEHAVIOUR_ENGAGE_1},
        {"a fight to the death is fled", GAMEMODE_ADVENTURE, 6, 50, 2, 4, 0, true, BEHAVIOUR_ENGAGE_1},
        {"an even fight is fought", GAMEMODE_ADVENTURE, 5, 50, 2, 3, 0, false, BEHAVIOUR_ENGAGE},
        {"in pain, it flees", GAMEMODE_ADVENTURE, 2, 50, 2, 3, 100, false, BEHAVIOUR_ENGAGE_1},
        {"pain is not counted in a fight of kind 5", GAMEMODE_ADVENTURE, 5, 50, 2, 3, 100, false, BEHAVIOUR_ENGAGE},
        {"the keepstead fights on", GAMEMODE_KEEPSTEAD, 5, 50, 2, 4, 100, true, BEHAVIOUR_ENGAGE},
    };
    for (const casest &c : cases) {
        gamemode = c.mode;
        u.current_soul->personality.facets[FACET_VIOLENT] = int16_t(c.violent);
        u.pain = c.pain;
        // A fresh situation for each row keeps the yield flag of one row from leaking into the
        // next.
        situation = unit_situationst();
        situation.target = &enemy;
        situation.target_level = c.level;
        situation.flags = SITUATION_HAS_OPPONENT | SITUATION_TARGET_SEEN;
        if (c.yield_accepted) situation.flags |= SITUATION_OPPONENT_CAN_STEP;
        situation.own_strength = c.allies;
        situation.enemy_strength = c.enemies;
        const unit_behaviour_choicest choice = choose();
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.priority, PRIORITY_THREAT) << c.what;
    }

    // Heavy losses on its side send it off; an urge to kill keeps it there.
    gamemode = GAMEMODE_ADVENTURE;
    u.pain = 0;
    situation.target_level = 5;
    // The last row left the yield flag set. Assigning the flags anew drops it, so the unit has to
    // flee where it could have yielded.
    situation.flags = SITUATION_HAS_OPPONENT | SITUATION_TARGET_SEEN;
    // Equal strengths rule out being outnumbered, which leaves the losses as the reason: 2 fallen
    // out of 3 + 2 is 40 in a hundred.
    situation.own_strength = situation.enemy_strength = 3;
    situation.own_losses = 2;  // 40 in a hundred of its side fell
    EXPECT_EQ(choose().kind, BEHAVIOUR_ENGAGE_1);
    auto *urge = new emotion_entryst();
    urge->emotion = 166;
    urge->strength = 10;
    urge->kind = 0;
    u.current_soul->personality.emotions.push_back(urge);
    EXPECT_EQ(choose().kind, BEHAVIOUR_ENGAGE);
    // The urge is brought to nothing so that it cannot be what keeps the unit in the fight; the
    // caste flag has to do it alone.
    urge->strength = 0;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_NOFEAR);
    EXPECT_EQ(choose().kind, BEHAVIOUR_ENGAGE) << "the fearless do not retreat";
    gamemode = saved_mode;
}

}  // namespace
