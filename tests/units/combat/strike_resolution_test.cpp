// Settling a blow: reach, the names of missiles, dodging and missing, and the
// blow handed to the wound code.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/strike_resolution.h"
#include "units/projectile.h"
#include "units/unit_records.h"
#include "world/next_ids.h"

namespace {

// What the recording wound code was last handed. The part starts at -2 so that a part of -1 passed
// in can be told from no call at all.
struct landed_blowst {
    int calls = 0;
    int16_t part = -2;
    int32_t force = 0;
    itemst *weapon = nullptr;
    int32_t threshold = 0;
};
// Kept at file scope because the wound service is a plain function and has no fixture to write to.
landed_blowst landed;

// Stands in for the wound code: it notes its arguments and reports outcome 0 without a wound, so a
// test sees what the strike code decided to pass on and nothing that a real wound would add.
unit_woundst *record_blow(unitst &, int16_t part, strike_infost &strike, unitst *, uint32_t &outcome, int32_t &,
                          int32_t &, int32_t threshold, int32_t &, int32_t)
{
    ++landed.calls;
    landed.part = part;
    landed.force = strike.force;
    landed.weapon = strike.weapon;
    landed.threshold = threshold;
    outcome = 0;
    return nullptr;
}

// Each test runs with the recording wound code installed and no reports left over, so
// `landed.calls` tells whether a blow got through and the last report tells how it was described.
// A test that needs a chosen outcome replaces the service itself.
class strike_resolution : public unit_action_map {
protected:
    strike_resolution()
    {
        landed = {};
        set_strike_wound_service(record_blow);
        world.reports.reports.clear();
        saved_mode_ = gamemode;
    }
    // Undoes the constructor and deletes the projectiles still listed in the world. The loop
    // always takes the first one, so it ends only because deleting a projectile also unlinks it.
    ~strike_resolution() override
    {
        set_strike_wound_service(nullptr);
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        gamemode = saved_mode_;
        world.reports.reports.clear();
    }
    // Queues an attack and fills it in, returning the queued action itself so that it can be
    // passed straight to resolve_strike. Aimed part 4 and velocity 700 are the values that later
    // show up as the landed part and force; the hit roll and accuracy are left to the caller,
    // since they decide how the defence goes.
    static unit_actionst &prepare_blow(unitst &attacker, unitst &target, int32_t hit_roll, int32_t accuracy)
    {
        unit_actionst &a = queue(attacker, UNIT_ACTION_ATTACK);
        // Resets the whole attack first, so that the fields not named below do not keep earlier
        // values.
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        a.data.attack.wrestle_move = -1;
        // -1 names no item, so the blow is unarmed and the strike record gets a null weapon.
        a.data.attack.weapon_item_id = -1;
        a.data.attack.target_body_part = 4;
        a.data.attack.attacking_body_part = -1;
        a.data.attack.attack_index = -1;
        a.data.attack.velocity = 700;
        a.data.attack.hit_roll = hit_roll;
        a.data.attack.accuracy_level = accuracy;
        return a;
    }
    int32_t saved_mode_ = 0;
};

// Accuracy 2 passes the score through: 11 stays 11. Lower accuracy raises the threshold, to 13 at
// 1 and 16 at 0, and accuracy 3 lowers it to 8; 9 gives the same 8, so the gain stops there. At -3
// even a score of 0 gives 400, the floor on which the dodging test relies.
TEST(StrikeThresholds, EveryAccuracyLevel)
{
    struct {
        int32_t accuracy, score, threshold;
    } cases[] = {{-3, 0, 400}, {-7, 10, 480}, {-2, 10, 140}, {-1, 10, 40}, {0, 11, 16},
                 {1, 11, 13},  {2, 11, 11},   {3, 11, 8},    {9, 11, 8}};
    for (const auto &c : cases) EXPECT_EQ(defence_threshold(c.accuracy, c.score), c.threshold) << c.accuracy;
}

// Both attackers stand several tiles from Bob. The stranger's blow fails in silence, and the
// adventurer's identical one is reported.
TEST_F(strike_resolution, ATargetOutOfReachIsReportedOnlyToTheAdventurer)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &you = make_unit(1, 2, 2);
    unitst &bob = make_unit(2, 6, 6, 0, "Bob");
    unitst &other = make_unit(3, 9, 2);
    world.adventurer = &you;
    resolve_strike(&other, &bob, nullptr, &prepare_blow(other, bob, 0, 2));
    EXPECT_TRUE(world.reports.reports.empty());
    resolve_strike(&you, &bob, nullptr, &prepare_blow(you, bob, 0, 2));
    ASSERT_FALSE(world.reports.reports.empty());
    EXPECT_EQ(last_report_text(), "Bob has moved out of range!");
    // The blow must end before the striker is noted as seen and before the wound code is called.
    EXPECT_EQ(bob.seen_unit_count, 0);
    EXPECT_EQ(landed.calls, 0);
}

// The kind of item picks the word, ammunition flying and a rock spinning, and the last argument
// picks between "The" and "the". Comparing rfind from position 0 with 0 tests the beginning alone,
// leaving the item's own name open.
TEST_F(strike_resolution, MissilesAreFlyingOrSpinning)
{
    item_ammost bolt(true);
    item_rockst rock(true);
    proj_itemst *shot = new_item_projectile();
    std::string name;
    shot->item = &bolt;
    get_projectile_strike_name(name, *shot, false);
    EXPECT_EQ(name.rfind("The flying ", 0), 0u) << name;
    shot->item = &rock;
    get_projectile_strike_name(name, *shot, true);
    EXPECT_EQ(name.rfind("the spinning ", 0), 0u) << name;
    // The items live on the stack and are gone before the fixture deletes the projectile, so it
    // must not still point at one.
    shot->item = nullptr;
}

TEST_F(strike_resolution, AnUnansweredBlowReachesTheWoundCodeOnItsAimedPart)
{
    unitst &a = make_unit(1, 2, 2);
    unitst &d = make_unit(2, 3, 2);
    d.unconscious = 5;  // cannot react
    resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 10, 2));
    EXPECT_EQ(landed.calls, 1);
    EXPECT_EQ(landed.part, 4);
    EXPECT_EQ(landed.force, 700);
    EXPECT_EQ(landed.weapon, nullptr);
    EXPECT_EQ(landed.threshold, 10);
    // The striker is now among the units the defender has seen, once.
    resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 10, 2));
    EXPECT_EQ(d.seen_unit_count, 1);
    EXPECT_EQ(d.seen_unit_ids[0], 1);
}

// The same blow is struck twice, once with free tiles around the defender and once with none, so
// the room to step is what separates a dodge from a miss.
TEST_F(strike_resolution, AHardToAvoidBlowIsDodgedOnlyWithRoomToStep)
{
    unitst &a = make_unit(1, 5, 5, 0, "Ann");
    unitst &d = make_unit(2, 6, 5, 0, "Dan");
    // Accuracy -3 sets a threshold of at least 400; a roll of 300 beats its
    // half, so the defender steps aside when it can.
    resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 300, -3));
    EXPECT_EQ(landed.calls, 0);
    // Folds both coordinates into one number, where 605 means (6, 5), so a step along either axis
    // counts as having moved.
    EXPECT_NE(d.pos.x * 100 + d.pos.y, 605);
    EXPECT_NE(last_report_text().find("Ann attacks Dan but"), std::string::npos) << last_report_text();
    EXPECT_NE(last_report_text().find(" jumps away!"), std::string::npos);

    // Hemmed in on every side the same blow is a plain miss.
    unitst &e = make_unit(3, 20, 20, 0, "Eve");
    unitst &f = make_unit(4, 21, 20, 0, "Fay");
    // Eve already holds the tile to the west of Fay, so the loop skips it and puts units 10 to 16
    // on the other seven.
    int32_t id = 10;
    for (int16_t dy = -1; dy <= 1; ++dy)
        for (int16_t dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && !(dx == -1 && dy == 0)) make_unit(id++, int16_t(21 + dx), int16_t(20 + dy));
    world.reports.reports.clear();
    resolve_strike(&e, &f, nullptr, &prepare_blow(e, f, 300, -3));
    EXPECT_EQ(landed.calls, 0);
    EXPECT_EQ(f.pos.x, 21);
    EXPECT_EQ(last_report_text(), "Eve misses Fay!");
}

}  // namespace

namespace {

// Fixes the parry value at 3000, so the result of a parry does not hang on a weapon definition.
struct parrying_bladest : item_weaponst {
    parrying_bladest() : item_weaponst(true) {}
    int32_t get_parry_value() const override { return 3000; }
};

}  // namespace

// Sweeps the hit roll from 1 to 5995 in steps of 37 and sorts the 163 blows by their report. A
// deft parry must use up the action, another parry must turn it into a recovery, and blows that
// were not parried are passed over. The two counts at the end make sure that both kinds of parry
// really came up.
TEST_F(strike_resolution, AReadiedParryIsUsedUpWhenDeftAndOtherwiseLeavesARecovery)
{
    parrying_bladest blade;
    blade.id = 500;
    // The parry names its weapon by id, so the blade has to be findable in the world's list. It
    // lives on the stack and is taken out again after the sweep.
    world.items.all_items.push_back(&blade);
    int deft = 0, recovered = 0;
    for (int32_t hit = 1; hit < 6000; hit += 37) {
        // Units, world lists, reports and the recorded blow are all reset, so each hit roll meets
        // a fresh Ann and Dan with the same ids.
        units.clear();
        world.units_active.clear();
        world.units_all.clear();
        world.reports.reports.clear();
        landed = {};
        unitst &a = make_unit(1, 2, 2, 0, "Ann");
        unitst &d = make_unit(2, 3, 2, 0, "Dan");
        unit_actionst &blow = prepare_blow(a, d, hit, 2);
        unit_actionst &parry = queue(d, UNIT_ACTION_PARRY);
        // Ties the parry to this attacker, this very blow and the blade.
        parry.data.parry = {a.id, blow.id, blade.id};
        // Remembered beforehand, because the queued action is changed in place and must come out
        // with a new id.
        const int32_t parry_id = parry.id;
        resolve_strike(&a, &d, nullptr, &blow);
        if (world.reports.reports.empty() || last_report_text().find("parried") == std::string::npos) continue;
        const std::string text = last_report_text();
        EXPECT_EQ(landed.calls, 0);
        if (text.find("deftly") != std::string::npos) {
            ++deft;
            EXPECT_EQ(parry.kind, UNIT_ACTION_NONE);
            continue;
        }
        ++recovered;
        ASSERT_EQ(parry.kind, UNIT_ACTION_PARRY_RECOVERY) << text;
        EXPECT_NE(parry.id, parry_id);
        EXPECT_EQ(parry.data.parry_recovery.item_id, 500);
        // The closer the parry, the longer the recovery: 1 when easy, 3 when just barely made and
        // 2 when the report says neither.
        const int32_t expected = text.find("just barely") != std::string::npos ? 3
                                 : text.find("easily") != std::string::npos    ? 1
                                                                                : 2;
        EXPECT_EQ(parry.data.parry_recovery.timer, expected) << text;
    }
    world.items.all_items.pop_back();
    EXPECT_GT(deft, 0);
    EXPECT_GT(recovered, 0);
}

namespace {

// The outcome and lodge value that scripted_blow hands back; a test sets them before each strike.
uint32_t fake_outcome = 0;
int32_t fake_lodge = 0;
// Returns no wound, whatever the outcome, so the strike code has to go by the outcome and lodge
// value alone.
unit_woundst *scripted_blow(unitst &, int16_t, strike_infost &, unitst *, uint32_t &outcome, int32_t &lodge,
                            int32_t &, int32_t, int32_t &, int32_t)
{
    ++landed.calls;
    outcome = fake_outcome;
    lodge = fake_lodge;
    return nullptr;
}

// Deletes the inventory records but not the items in them, since the items belong to the tests.
void drop_inventory(unitst &u)
{
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
}

}  // namespace

// The wound code gives the same answer in all three cases, so the body's NOSTUCKINS flag and the
// missile's heavy flag are the sole reasons for it not to stick. The missile stops in each case.
TEST_F(strike_resolution, AMissileThatMayAlwaysLodgeSticksUnlessTheBodyRefusesOrItIsHeavy)
{
    set_strike_wound_service(scripted_blow);
    fake_outcome = STRIKE_OUTCOME_STRUCK_THROUGH;
    fake_lodge = 100;
    item_rockst rock(true);
    rock.id = 900;
    struct {
        bool nostuckins, heavy, sticks;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    int32_t id = 1;
    for (const auto &c : cases) {
        unitst &d = make_unit(id++, 3, 2);
        d.unconscious = 5;
        if (c.nostuckins) d.caste_flags.set_flag(CASTE_RAW_FLAG_NOSTUCKINS);
        proj_itemst *shot = new_item_projectile();
        shot->item = &rock;
        shot->prev_pos = {2, 2, 0};
        if (c.heavy) shot->flags |= PROJ_FLAG_HEAVY;
        resolve_strike(nullptr, &d, shot, nullptr);
        EXPECT_TRUE(shot->flags & PROJ_FLAG_STOPPED);
        const bool stuck = d.inventory.size() == 1 && d.inventory[0]->mode == INVENTORY_STUCK_IN;
        EXPECT_EQ(stuck, c.sticks) << c.nostuckins << c.heavy;
        // A missile that stuck counts as already landed; one that did not still has its landing to
        // come.
        EXPECT_EQ((shot->flags & PROJ_FLAG_LANDING_DONE) != 0, c.sticks);
        // Exactly one or none in each case, which holds only if the shared event list starts
        // afresh with every strike.
        EXPECT_EQ(combat_events.kind_count[COMBAT_EVENT_LODGED], c.sticks ? 1 : 0);
        EXPECT_EQ(combat_events.entries[0].kind, COMBAT_EVENT_BLOW);
        drop_inventory(d);
        // One rock serves all the cases, so what a lodging linked to it must be gone before the
        // next, and it must be detached before its projectile is deleted.
        rock.general_refs.clear();
        shot->item = nullptr;
        delete_projectile(shot);
    }
}

// The list holds two events: the blow itself, then the reason that no wound came of it. Only
// passing through leaves the missile in flight; having no force and glancing off both stop it.
TEST_F(strike_resolution, ABlowWithoutAWoundIsToldByHowItFailed)
{
    set_strike_wound_service(scripted_blow);
    fake_lodge = 0;
    item_rockst rock(true);
    struct {
        uint32_t outcome;
        int16_t kind;
        bool stopped;
    } cases[] = {{STRIKE_OUTCOME_NO_FORCE, COMBAT_EVENT_NO_FORCE, true},
                 {STRIKE_OUTCOME_PASSED_THROUGH, COMBAT_EVENT_PASSED_THROUGH, false},
                 {0, COMBAT_EVENT_GLANCED, true}};
    unitst &d = make_unit(2, 3, 2);
    d.unconscious = 5;
    for (const auto &c : cases) {
        fake_outcome = c.outcome;
        proj_itemst *shot = new_item_projectile();
        shot->item = &rock;
        resolve_strike(nullptr, &d, shot, nullptr);
        EXPECT_EQ(combat_events.count, 2);
        EXPECT_EQ(combat_events.entries[1].kind, c.kind);
        EXPECT_EQ((shot->flags & PROJ_FLAG_STOPPED) != 0, c.stopped) << c.kind;
        shot->item = nullptr;
        delete_projectile(shot);
    }
}

// Divine help comes by chance, so the blow is repeated until one fails to reach the wound code.
// Then the price paid and the limits on further help are checked.
TEST_F(strike_resolution, AGodTurnsABlowAsideOnceForADevotedFigure)
{
    history_figurest *devotee = add_figure(50, "Dan");
    history_figurest *god = add_figure(51, "Armok");
    devotee->add_hf_link(HISTFIG_HF_LINK_DEITY, god->global_id, 100);
    histfig_relationshipst *bond = devotee->get_relationship(god->global_id, true);
    bond->rapport = 50;
    unitst &a = make_unit(1, 2, 2, 0, "Ann");
    unitst &d = make_unit(2, 3, 2, 0, "Dan");
    d.unconscious = 5;
    d.hist_figure_id = devotee->global_id;
    int saved = 0, landed_before = 0;
    for (int tries = 0; tries < 40 && !saved; ++tries) {
        world.reports.reports.clear();
        // Status 81 marks a favour just given and bars another, so it is cleared to give each try
        // the same chance.
        d.remove_status_entry(81);
        landed_before = landed.calls;
        resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 0, 2));
        if (landed.calls == landed_before) ++saved;
    }
    ASSERT_EQ(saved, 1);
    EXPECT_NE(last_report_text().find("Ann misses Dan badly, blocked by the divine intervention of mighty "),
              std::string::npos)
        << last_report_text();
    // The favour costs half of the 50 rapport, and the 25 left is too little for a second one.
    EXPECT_EQ(bond->rapport, 25);
    ASSERT_NE(d.get_status_counter(81), nullptr);
    EXPECT_EQ(*d.get_status_counter(81), 500);
    // While the favour is remembered, or once the devotion is spent, blows land.
    for (int i = 0; i < 10; ++i) resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 0, 2));
    d.remove_status_entry(81);
    for (int i = 0; i < 10; ++i) resolve_strike(&a, &d, nullptr, &prepare_blow(a, d, 0, 2));
    EXPECT_EQ(landed.calls, landed_before + 20);
    EXPECT_EQ(bond->rapport, 25);
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
}
