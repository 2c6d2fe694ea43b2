/*
 * Drives haunt(), the tick of a ghost, and checks when it acts, whom or what it picks and how the
 * act ends. An idle ghost decides by chance whether to start something, so the tests tick it many
 * times until ghost_info->action leaves GHOST_ACTION_NONE; a later tick carries the action out and
 * sets it back. Some tests set action and target by hand to look at the ending alone. Ghosts,
 * victims and items live in the global world, and plotinfo and the random seed are set before each
 * test. Results are read from the ghost's record, the victim and the reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/syndromes/support/figures_on_map.h"
#include "units/syndromes/ghost_haunt.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/map_block.h"

namespace {

// Given to plotinfo and to the units made by citizen(), so that those units belong to the
// civilisation being played.
constexpr int16_t CIV = 9;

class ghost_haunt : public figures_on_map {
protected:
    ghost_haunt()
    {
        plotinfo.civ_id = CIV;
        plotinfo.progress_flags = 0;
        // Seeded before any ghost ticks, so the chance decisions repeat from run to run.
        seed_random_from_tick(11);
    }
    ~ghost_haunt() override
    {
        plotinfo.civ_id = -1;
        plotinfo.progress_flags = 0;
        // Items are taken out of the world's list before they are deleted, so that it never holds
        // a dangling pointer.
        for (itemst *item : items_) {
            auto &all = world.items.all_items;
            all.erase(std::remove(all.begin(), all.end(), item), all.end());
            delete item;
        }
        // The hook is global; left in place, it would still call into a finished test.
        set_ghost_music_service(nullptr);
    }
    // Rest is full unless a test says otherwise, so that the kinds that wait for their rest may
    // choose from the first tick. The present kind and the kind at rising start out equal.
    unitst &ghost(int32_t id, int16_t kind, int16_t x, int16_t y, int32_t rest = GHOST_REST_FULL)
    {
        unitst &g = make_unit(id, x, y, 0, "Ghost");
        g.flags3 |= UNIT_FLAGS3_GHOST;
        g.ghost_info = new unit_ghost_infost();
        g.ghost_info->kind = g.ghost_info->kind_at_rising = kind;
        g.ghost_info->rest_timer = rest;
        return g;
    }
    unitst &citizen(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y, 0, "Citizen");
        u.civ_id = CIV;
        return u;
    }
    itemst *loose_item(int16_t x, int16_t y)
    {
        itemst *item = new_item_of_type(ITEM_TYPE_BOULDER, false);
        // Assigned and not added, so lying on the ground is the only flag the item has.
        item->flags = ITEM_FLAG_ON_GROUND;
        item->pos = {x, y, 0};
        items_.push_back(item);
        auto &all = world.items.all_items;
        // Inserting at the lower bound keeps the list sorted by id wherever the new id falls. The
        // map block isn't told of the item; a test that needs it found on its tile must add it
        // there.
        all.insert(std::lower_bound(all.begin(), all.end(), item->id,
                                    [](const itemst *i, int32_t id) { return i->id < id; }),
                   item);
        return item;
    }
    // Ticks until the ghost starts an action (at most n); its action then.
    static int16_t haunt_until_action(unitst &g, int32_t n)
    {
        // Stops on the tick that starts the action, before it is carried out, so the target can
        // still be read. A ghost that already has an action isn't ticked at all, and callers
        // wanting a new choice must reset it first.
        for (int32_t i = 0; i < n && g.ghost_info->action == GHOST_ACTION_NONE; ++i) haunt(g);
        return g.ghost_info->action;
    }

    std::vector<itemst *> items_;
};

}  // namespace

TEST_F(ghost_haunt, TheHauntingBehaviourRunsTheGhostsTick)
{
    unitst &g = ghost(1, GHOST_KIND_MURDEROUS, 5, 5);
    unitst &victim = citizen(2, 6, 5);
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_HAUNT;
    unit_situationst situation;
    // Goes through carry_out_behaviour() and not haunt(), so that the dispatch of the behaviour is
    // tested too.
    for (int32_t i = 0; i < 5000 && g.ghost_info->action == GHOST_ACTION_NONE; ++i)
        g.carry_out_behaviour(choice, situation);
    EXPECT_EQ(g.ghost_info->action, GHOST_ACTION_SCARE_TO_DEATH);
    EXPECT_EQ(g.ghost_info->target_id, victim.id);

    // A unit without a ghost record is left as it was.
    unitst &living = citizen(3, 9, 9);
    // Emptied so that the check below speaks for the living unit and not for the ghost before it.
    world.reports.reports.clear();
    for (int32_t i = 0; i < 50; ++i) living.carry_out_behaviour(choice, situation);
    EXPECT_EQ(living.ghost_info, nullptr);
    EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(ghost_haunt, GatedKindsWaitForTheirRestAndTheRestlessThreeDoNot)
{
    citizen(1, 5, 5);
    // One below GHOST_REST_TO_CHOOSE must hold a gated kind back for all 3000 ticks, and exactly
    // that value must let it act. The last two rows have no rest at all and act anyway.
    struct row {
        int16_t kind;
        int32_t rest;
        bool acts;
    } rows[] = {
        {GHOST_KIND_MURDEROUS, GHOST_REST_TO_CHOOSE - 1, false}, {GHOST_KIND_ANGRY, GHOST_REST_TO_CHOOSE - 1, false},
        {GHOST_KIND_RESTLESS_HAUNT, 0, false},                   {GHOST_KIND_MURDEROUS, GHOST_REST_TO_CHOOSE, true},
        {GHOST_KIND_RESTLESS_HAUNT, GHOST_REST_TO_CHOOSE, true}, {GHOST_KIND_HOWLING_SPIRIT, 0, true},
        {GHOST_KIND_FORLORN_HAUNT, 0, true},
    };
    int32_t id = 100;
    for (const row &r : rows) {
        unitst &g = ghost(id++, r.kind, 6, 5, r.rest);
        world.reports.reports.clear();
        int16_t action = haunt_until_action(g, 3000);
        // Some kinds, such as the howling one, show themselves by a report without starting an
        // action, so either sign counts. The reports were cleared for this row.
        const bool acted = action != GHOST_ACTION_NONE || !world.reports.reports.empty();
        EXPECT_EQ(acted, r.acts) << r.kind << " at rest " << r.rest;
        g.flags1 |= UNIT_FLAGS1_INACTIVE;  // out of the way of the next row
        g.ghost_info->action = GHOST_ACTION_NONE;
    }
}

TEST_F(ghost_haunt, TheGrudgeChoiceTakesOnlyTheFirstTenOfTheDeepestGrudge)
{
    unitst &g = ghost(1, GHOST_KIND_MURDEROUS, 5, 5);
    // Grudges are looked up by figure, so the ghost needs one of its own, and so does each unit it
    // may resent.
    history_figurest &gf = figure_of(g, 500);
    gf.info = new histfig_infost();
    auto add_record = [&](int32_t figure, int32_t rapport) {
        auto *record = new histfig_relationshipst();
        record->figure_id = figure;
        record->rapport = rapport;
        gf.info->relationships.push_back(record);
    };
    // A mild dislike is no grudge; the nearer victim is then taken.
    unitst &near = citizen(2, 6, 5);
    unitst &disliked = citizen(3, 20, 20);
    figure_of(disliked, 600);
    // A rapport of -49 is too mild to count, so the unit one tile away is taken and not the
    // disliked one at (20, 20).
    add_record(600, -49);
    EXPECT_EQ(haunt_until_action(g, 5000), GHOST_ACTION_SCARE_TO_DEATH);
    EXPECT_EQ(g.ghost_info->target_id, near.id);

    // Eleven units at the deepest grudge: the eleventh is never drawn.
    gf.info->relationships.clear();
    // Unit ids run from 10 to 20 and figures from 700 to 710, so the first ten are units 10 to 19
    // and the eleventh is unit 20.
    for (int32_t i = 0; i < 11; ++i) {
        unitst &u = citizen(10 + i, int16_t(10 + i), 10);
        figure_of(u, 700 + i);
        add_record(700 + i, -80);
    }
    // Milder than -80, so this record must not change the choice although it comes last.
    add_record(800, -60);
    std::vector<int32_t> drawn;
    // With an even draw among eleven, 200 rounds would miss the eleventh with a chance of about 5
    // in a billion, (10/11) to the power of 200.
    for (int32_t round = 0; round < 200; ++round) {
        // With the old action still set, the helper would return at once and the previous target
        // would be counted again.
        g.ghost_info->action = GHOST_ACTION_NONE;
        haunt_until_action(g, 5000);
        drawn.push_back(g.ghost_info->target_id);
    }
    for (int32_t id : drawn) EXPECT_TRUE(id >= 10 && id < 20) << id;
}

// The walk over the active units tests the distance before the rest of the
// unit's state; whatever stands nearer but does not fit, or ties, the choice
// is the nearest fitting unit and the first of equals.
TEST_F(ghost_haunt, AnAngryGhostPossessesTheNearestFittingUnitAndTheFirstOfEquals)
{
    unitst &g = ghost(1, GHOST_KIND_ANGRY, 5, 5);
    // Forces a fresh choice by clearing the old action and target. Gives -1 when the ghost started
    // nothing or something other than possession.
    auto choice = [&]() {
        g.ghost_info->action = GHOST_ACTION_NONE;
        g.ghost_info->target_id = -1;
        haunt_until_action(g, 5000);
        return g.ghost_info->action == GHOST_ACTION_POSSESS ? g.ghost_info->target_id : -1;
    };
    unitst &far = citizen(2, 15, 5);  // distance 10, listed first
    // These five all stand nearer than distance 5, and each is ruled out by one trait of its own,
    // so a dropped test would show as a wrong target.
    citizen(3, 6, 5).unconscious = 5;
    citizen(4, 7, 5).mood = 5;
    citizen(5, 8, 5).soldier_mood = 3;
    citizen(6, 5, 6).race = int16_t(g.race + 1);
    citizen(7, 6, 6).flags1 |= UNIT_FLAGS1_CAGED;  // no cage holds it: nowhere
    unitst &first_tie = citizen(8, 10, 5);          // distance 5
    unitst &second_tie = citizen(9, 5, 10);         // distance 5
    // Units 8 and 9 are equally far away; the one listed first must win, so a tie may not replace
    // the best found so far.
    EXPECT_EQ(choice(), first_tie.id);

    first_tie.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_EQ(choice(), second_tie.id);

    // A nearer fitting unit listed after the best so far takes its place, and
    // one that wakes up is chosen when it is the nearest.
    unitst &nearer = citizen(10, 8, 8);  // distance 4
    EXPECT_EQ(choice(), nearer.id);
    // No reference to unit 3 was kept, so it is found by id. Awake, it stands at distance 1 and
    // beats the unit at 4.
    for (unitst *u : world.units_active)
        if (u->id == 3) u->unconscious = 0;
    EXPECT_EQ(choice(), 3);

    // Nobody fits but the far one.
    for (unitst *u : world.units_active)
        if (u != &g && u != &far) u->flags1 |= UNIT_FLAGS1_INACTIVE;
    // Distance only ranks the candidates here: ten tiles away is still close enough when nobody
    // nearer fits.
    EXPECT_EQ(choice(), far.id);
}

TEST_F(ghost_haunt, ASadisticGhostScaresAFrightenableStrangerToDeath)
{
    unitst &g = ghost(1, GHOST_KIND_SADISTIC, 5, 5);
    unitst &stranger = citizen(2, 6, 5);
    stranger.race = g.race + 1000;  // another race
    EXPECT_EQ(haunt_until_action(g, 5000), GHOST_ACTION_SCARE_TO_DEATH);
    EXPECT_EQ(g.ghost_info->target_id, stranger.id);
    // The action was started by the helper and is carried out by this tick, which kills the victim
    // and leaves the ghost idle.
    haunt(g);  // standing beside its victim
    EXPECT_TRUE(announced("Citizen has been scared to death!"));
    EXPECT_EQ(stranger.relationship_ids[4], g.id);
    EXPECT_EQ(g.ghost_info->action, GHOST_ACTION_NONE);
    // A scare that succeeds uses up all the rest, so a gated kind has to get back to
    // GHOST_REST_TO_CHOOSE before it picks again.
    EXPECT_EQ(g.ghost_info->rest_timer, 0);
}

TEST_F(ghost_haunt, ATormentAgainstAnImmuneVictimEndsSilently)
{
    unitst &g = ghost(1, GHOST_KIND_SADISTIC, 5, 5);
    unitst &victim = citizen(2, 6, 5);
    // Immune to all seven: a body without needs as the ghosts have, winded
    // and stunned already.
    victim.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    victim.winded = 5;
    victim.stunned = 5;
    // Set by hand so that the single tick below goes straight to the torment.
    g.ghost_info->action = GHOST_ACTION_TORMENT;
    g.ghost_info->target_id = victim.id;
    haunt(g);
    EXPECT_EQ(g.ghost_info->action, GHOST_ACTION_NONE);
    EXPECT_TRUE(world.reports.reports.empty());
    EXPECT_TRUE(victim.wounds.empty());
    // Nothing was done to the victim, so the rest isn't spent, unlike after a successful scare.
    EXPECT_EQ(g.ghost_info->rest_timer, GHOST_REST_FULL);
}

TEST_F(ghost_haunt, InAdventureModeOnlyTheDisturbedDeadAct)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst &adventurer = make_unit(1, 6, 5, 0, "Ada");
    world.adventurer = &adventurer;
    // These three have their full rest, so it is the game mode that keeps them quiet and not the
    // rest timer.
    unitst &poltergeist = ghost(2, GHOST_KIND_SECRETIVE_POLTERGEIST, 20, 20);
    unitst &angry = ghost(3, GHOST_KIND_ANGRY, 20, 21);
    unitst &howler = ghost(4, GHOST_KIND_HOWLING_SPIRIT, 20, 22);
    for (int32_t i = 0; i < 500; ++i) {
        haunt(poltergeist);
        haunt(angry);
        haunt(howler);
    }
    EXPECT_TRUE(world.reports.reports.empty());
    // An idle ghost's action is -1, so two idle ghosts add up to -2. The howler would have shown
    // itself in the reports.
    EXPECT_EQ(poltergeist.ghost_info->action + angry.ghost_info->action, -2);

    // A murderous ghost asleep beside the adventurer wakes every ghost.
    unitst &murderous = ghost(5, GHOST_KIND_MURDEROUS, 5, 5, 0);
    unitst &far = ghost(6, GHOST_KIND_VIOLENT, 30, 30, 0);
    // Both ghosts carry this flag and have no rest; waking must clear the flag and fill the rest.
    murderous.flags1 |= 0x40000;
    far.flags1 |= 0x40000;
    for (int32_t i = 0; i < 500 && !announced("You have disturbed the sleep of the dead!"); ++i) {
        // Checked before each tick: until the announcement comes, the sleeping ghost may not start
        // any action.
        EXPECT_EQ(murderous.ghost_info->action, GHOST_ACTION_NONE);
        haunt(murderous);
    }
    EXPECT_TRUE(announced("You have disturbed the sleep of the dead!"));
    // This ghost is far from the adventurer, so its full rest shows that the waking isn't limited
    // to ghosts nearby.
    EXPECT_EQ(far.ghost_info->rest_timer, GHOST_REST_FULL);
    EXPECT_EQ(far.flags1 & 0x40000, 0u);
    EXPECT_EQ(poltergeist.ghost_info->rest_timer, GHOST_REST_FULL);
}

TEST_F(ghost_haunt, ASecretivePoltergeistSamplesEveryThirdOf250Items)
{
    unitst &g = ghost(1, GHOST_KIND_SECRETIVE_POLTERGEIST, 5, 5);
    EXPECT_EQ(haunt_until_action(g, 3000), GHOST_ACTION_NONE) << "no items";
    // Laid out thirty to a row; the last one, number 249, lies at (9, 8).
    for (int32_t i = 0; i < 250; ++i) loose_item(int16_t(i % 30), int16_t(i / 30));
    // Of equal values the first one looked at stays: the random start 0 to 2.
    std::vector<int32_t> firsts;
    for (int32_t round = 0; round < 30; ++round) {
        g.ghost_info->action = GHOST_ACTION_NONE;
        ASSERT_EQ(haunt_until_action(g, 5000), GHOST_ACTION_MISPLACE_ITEM);
        // items_ keeps the order of creation, so the index tells how early the chosen item was
        // made. A target that isn't among them gives 250 and fails the check below.
        const int32_t index = int32_t(std::find_if(items_.begin(), items_.end(), [&](const itemst *i) {
                                          return i->id == g.ghost_info->target_id;
                                      }) - items_.begin());
        EXPECT_LE(index, 2);
        firsts.push_back(index);
    }
    // Both ends of the range must turn up. With an even draw of the start, 30 rounds miss a given
    // value with a chance of about 5 in a million, (2/3) to the power of 30.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 0) > 0 && std::count(firsts.begin(), firsts.end(), 2) > 0, true);
}

TEST_F(ghost_haunt, ATroublesomePoltergeistThrowsOntoTheMapOnItsLevel)
{
    // The ghost stands in the corner, where a throw aimed to either side could easily leave the
    // map, so the bounds below are put to the test. This kind needs no rest, hence the 0.
    unitst &g = ghost(1, GHOST_KIND_TROUBLESOME_POLTERGEIST, 0, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        itemst *item = loose_item(0, 0);
        // loose_item() fills the world's list only, so the block's item list and, after the loop,
        // the tile's occupancy are completed here.
        world.get_map_block(0, 0, 0)->items.push_back(item->id);
    }
    world.get_map_block(0, 0, 0)->occupancy[0][0] |= OCC_ITEMS;
    int32_t throws = 0;
    for (int32_t i = 0; i < 20000 && throws < 3; ++i) {
        // New actions are appended, so those from this index on were made by this tick.
        const size_t before = g.actions.size();
        haunt(g);
        for (size_t a = before; a < g.actions.size(); ++a) {
            const unit_actionst &action = *g.actions[a];
            if (action.kind != UNIT_ACTION_THROW_ITEM) continue;
            ++throws;
            const auto &target = action.data.throw_item.target;
            EXPECT_GE(target.x, 0);
            EXPECT_GE(target.y, 0);
            EXPECT_LT(target.x, world.map_size_x);
            EXPECT_LT(target.y, world.map_size_y);
            EXPECT_EQ(target.z, 0);
        }
        // Put the item down again for the next throw.
        for (unit_actionst *action : g.actions) action->kind = UNIT_ACTION_NONE;
        while (!g.inventory.empty()) g.remove_inventory_item(0);
    }
    // The checks on the target sit inside the loop and would pass unseen if no throw ever came.
    EXPECT_GT(throws, 0);
    EXPECT_TRUE(announced("Ghost is throwing objects around the keepstead!"));
}

TEST_F(ghost_haunt, BatteringIntoALostBodyKillsAsStruckDown)
{
    unitst &g = ghost(1, GHOST_KIND_VIOLENT, 5, 5);
    unitst &victim = citizen(2, 6, 5);
    // The body must be one that has blood for the empty blood count to matter; death then follows
    // within the one tick below.
    victim.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    victim.blood_max = 100;
    victim.blood = 0;  // the blow finds a body past saving
    g.ghost_info->action = GHOST_ACTION_BATTER;
    g.ghost_info->target_id = victim.id;
    haunt(g);
    EXPECT_EQ(g.ghost_info->action, GHOST_ACTION_NONE);
    EXPECT_EQ(g.ghost_info->rest_timer, 0);
    EXPECT_TRUE(g.ghost_info->flags & GHOST_FLAG_MADE_KNOWN);
    EXPECT_TRUE(announced("Ghost batters Citizen!"));
    EXPECT_TRUE(victim.flags1 & UNIT_FLAGS1_INACTIVE);
    // Slot 4 names the ghost here just as it does after a scare to death.
    EXPECT_EQ(victim.relationship_ids[4], g.id);
    EXPECT_TRUE(announced("Citizen has been struck down."));
}

TEST_F(ghost_haunt, TheFirstShownGhostAsksForItsMusicOnce)
{
    // A static local can be used by the lambda without a capture. It is set to zero by hand
    // because it keeps its value when the test runs again in the same process.
    static int32_t asked = 0;
    asked = 0;
    set_ghost_music_service([] { ++asked; });
    // Howling spirits aren't held back by rest, so both can start at 0.
    unitst &g = ghost(1, GHOST_KIND_HOWLING_SPIRIT, 5, 5, 0);
    unitst &h = ghost(2, GHOST_KIND_HOWLING_SPIRIT, 9, 9, 0);
    for (int32_t i = 0; i < 3000; ++i) {
        haunt(g);
        haunt(h);
    }
    EXPECT_TRUE(announced("Ghost can be heard howling throughout the keepstead!"));
    // Two ghosts with 3000 ticks each have many occasions to be noticed, yet the request is made
    // for the first of them and not repeated for the second.
    EXPECT_EQ(asked, 1);
}
