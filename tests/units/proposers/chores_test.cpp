// Washing: a coated citizen goes beside the nearest well, else to open water;
// a coating on a missing part or one that evaporates is no reason to go, and
// the step waits 500 ticks between looks.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/unit_behaviour.h"
#include "units/unit_contaminants.h"
#include "keepstead/plotinfo.h"
#include "objects/job.h"
#include "units/proposers/proposer_helpers.h"
#include "world/standing_orders.h"
#include "defs/item_types.h"
#include "units/unit_records.h"
#include "world/tile_flags.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "units/status/status_steps.h"
#include "units/syndromes/interaction_usage.h"
#include "units/syndromes/support/test_interaction.h"

namespace {

// Sets up one citizen at (5, 5) in keepstead mode. Tests add a coating, a well or water and read
// what propose() returns; the cleaning and medical gear fixtures below build on the same citizen.
class chores : public unit_action_map {
protected:
    unitst *u = nullptr;
    unit_situationst situation;
    decltype(gamemode) saved_mode = gamemode;
    chores()
    {
        world.walk_groups_dirty = true;
        gamemode = GAMEMODE_KEEPSTEAD;
        u = &make_unit(1, 5, 5);
        u->flags1 |= UNIT_FLAGS1_TAME;
        u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        // Two body parts, both with a clear status. The table of coatings relies on this size: its
        // part 7 lies past the end.
        u->body_part_status.assign(2, 0);
    }
    // The building list is global and holds wells made with new, so they are deleted and the list
    // emptied before the next test looks for a well.
    ~chores() override
    {
        gamemode = saved_mode;
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_WELL]) delete b;
        world.building_handler.lists[BUILDING_LIST_WELL].clear();
    }
    // Placement 1, the default, is a coating on the surface, the sort that calls for washing.
    void coat(int16_t part, int16_t placement = 1)
    {
        u->add_body_contaminant(0, -1, 1, 10050, 100, part, placement, -1);
    }
    void well_at(int16_t x, int16_t y)
    {
        auto *well = static_cast<building_wellst *>(building_handlerst_create_building(BUILDING_TYPE_WELL));
        // A well of one tile: both corners and the centre fall on the same spot.
        well->centerx = well->x1 = well->x2 = x;
        well->centery = well->y1 = well->y2 = y;
        well->z = 0;
        // Raised to the full number of stages, so the well counts as finished.
        well->construction_stage = well->get_stage_count();
        // 0xFF & ~4 is 0xFB: the bit of value 4 is clear and the others are set. A well at (9, 5)
        // therefore sends the washer to (10, 5) with tag 4.
        well->well_value1 = int8_t(0xFF & ~4);  // only the east side free
        world.building_handler.lists[BUILDING_LIST_WELL].push_back(well);
    }
    // Starts from a fresh choice each time, so a kind of -1 means that this call proposed nothing,
    // whatever an earlier call found.
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u->propose_daily_activities(choice, situation, PRIORITY_DAILY);
        return choice;
    }
    void water(int16_t x, int16_t y)
    {
        // The masks give the place inside the 16 by 16 block, so x 21 would become column 5.
        world.get_map_block(x, y, 0)->designation[x & 15][y & 15] |= 7;
    }
};

TEST_F(chores, ACoatedCitizenWashesBesideTheWellElseAtWater)
{
    coat(0);
    well_at(9, 5);
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_CLEAN_SELF_AT_WELL_JOB);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(c.well_tag, 4);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 5);
    // Stops the test here if the counter is missing, since the next line reads through the
    // pointer.
    ASSERT_NE(u->get_status_counter(6), nullptr);
    EXPECT_EQ(*u->get_status_counter(6), 500);
    EXPECT_EQ(propose().kind, -1) << "waits before looking again";

    // Without removing the wait, the second half would get -1 as the call above did, and the water
    // would not be tried.
    u->remove_status_entry(6);
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_WELL]) delete b;
    world.building_handler.lists[BUILDING_LIST_WELL].clear();
    // Water on the washer's own tile: the place proposed is where it already stands.
    water(5, 5);
    c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_CLEAN_SELF_JOB);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 5);
}

// Each row makes a single coating and asks whether the well is proposed. The status is written to
// part 0, so it matters to the rows that name part 0; parts -1 and 7 have no status to rule them
// out.
TEST_F(chores, OnlyACoatingThatStaysOnAPresentPartSendsTheUnitToWash)
{
    well_at(9, 5);
    struct {
        int16_t part, placement;
        uint32_t status;
        bool evaporates, washes;
    } cases[] = {
        {0, 1, 0, false, true},
        {-1, 1, 0, false, true},            // no part named
        {7, 1, 0, false, true},             // beyond the status list
        {0, 0, 0, false, false},            // not on the surface
        {0, 1, 0, true, false},             // dries off by itself
        {0, 1, BODY_PART_STATUS_MISSING, false, false},
        {0, 1, BODY_PART_STATUS_EXCLUDED_TARGET, false, false},
    };
    for (const auto &k : cases) {
        // Old coatings would give a reason to wash in rows that expect none, and an old wait would
        // hide the proposal in rows that expect one. Both have to go before each row.
        for (body_contaminantst *c : u->body_contaminants) delete c;
        u->body_contaminants.clear();
        u->remove_status_entry(6);
        u->body_part_status[0] = k.status;
        coat(k.part, k.placement);
        // The list was emptied above, so the last entry is the coating just added.
        if (k.evaporates) u->body_contaminants.back()->flags |= 1;
        EXPECT_EQ(propose().kind == BEHAVIOUR_CLEAN_SELF_AT_WELL_JOB, k.washes)
            << "part " << k.part << " placement " << k.placement << " status " << k.status;
    }
}

// Tries the mood, the soldier mood and profession 80 one at a time, putting each back before the
// next. The last call differs from the first only in these values, so its success shows that they
// were what held the unit back. It can succeed at once because the refusals started no wait.
TEST_F(chores, ABusyOrUnsettledUnitDoesNotGoToWash)
{
    coat(0);
    well_at(9, 5);
    u->mood = 1;
    EXPECT_EQ(propose().kind, -1);
    EXPECT_EQ(u->get_status_counter(6), nullptr) << "the wait starts only when the unit looks";
    u->mood = -1;
    u->soldier_mood = 3;
    EXPECT_EQ(propose().kind, -1);
    u->soldier_mood = -1;
    u->profession = 80;
    EXPECT_EQ(propose().kind, -1);
    u->profession = 0;
    EXPECT_EQ(propose().kind, BEHAVIOUR_CLEAN_SELF_AT_WELL_JOB);
}

// Cleaning: the nearest dirty indoor floor, not beside a posted cleaning
// job, and not while the standing order forbids it.
class cleaning : public chores {
protected:
    // Read before the constructor body sets the order to 0, so the destructor can restore the
    // value from before the test.
    uint8_t saved_order = standingorder_forbid_floor_and_wall_cleaning;
    cleaning()
    {
        // Labor 9 is what lets this unit clean; the first test switches it off again to see the
        // proposal vanish.
        u->labors[9] = 1;
        standingorder_forbid_floor_and_wall_cleaning = 0;
    }
    // Jobs and invasions live in global lists. A leftover cleaning job could keep later tests from
    // cleaning near it, and a leftover siege could stop cleaning under order 2.
    ~cleaning() override
    {
        standingorder_forbid_floor_and_wall_cleaning = saved_order;
        world.job_handler.clear();
        for (invasionst *inv : plotinfo.invasions.list) delete inv;
        plotinfo.invasions.list.clear();
    }
    static void blood(int16_t x, int16_t y) { block_at(x, y, 0)->add_material_spatter(x, y, 19, -1, 1, 40, false); }
    // The candidate of the first of 2000 calls that writes one (one call in
    // 200 looks at all).
    unit_behaviour_choicest look()
    {
        // Each look starts from the same seed, so two looks in one test differ through what the
        // test changed, not through the draws. At one look in 200, 2000 calls hold about ten.
        push_random_seed(12);
        unit_behaviour_choicest choice;
        for (int i = 0; i < 2000 && choice.kind == -1; ++i) propose_cleaning(*u, choice);
        pop_random_generator();
        return choice;
    }
};

TEST_F(cleaning, TheNearestDirtyFloorIndoorsIsCleaned)
{
    // The farther spot is made first, so the order of creation cannot explain the choice. From (5,
    // 5) it is 7 tiles away, the other about 3.2.
    blood(12, 5);
    blood(8, 6);
    unit_behaviour_choicest c = look();
    EXPECT_EQ(c.kind, BEHAVIOUR_CLEAN_JOB);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(c.x, 8);
    EXPECT_EQ(c.y, 6);

    // Outdoors, or with a unit standing there, the tile waits.
    designation(8, 6, 0) |= DESIG_OUTSIDE;
    EXPECT_EQ(look().x, 12);
    // The outdoor flag comes off before the unit is put there, so that each reason is tested
    // alone.
    designation(8, 6, 0) &= ~DESIG_OUTSIDE;
    set_occupancy_flags(world, 8, 6, 0, OCC_UNIT);
    EXPECT_EQ(look().x, 12);

    u->labors[9] = 0;
    EXPECT_EQ(look().kind, -1) << "only those who clean";
}

TEST_F(cleaning, NeverBesideAPostedCleaningJob)
{
    blood(8, 5);
    jobst *job = new_job();
    job->job_type = 49;
    // The job is moved in place rather than posted anew, so the distance is the one thing that
    // differs between the two looks.
    job->pos = {9, 6, 0};  // 1.4 away
    EXPECT_EQ(look().kind, -1);
    job->pos = {10, 5, 0};  // 2 away
    EXPECT_EQ(look().x, 8);
}

TEST_F(cleaning, TheStandingOrderAndSieges)
{
    blood(8, 5);
    // Order 1 forbids cleaning even in peace; order 2 forbids it only once the siege below is in
    // the list.
    standingorder_forbid_floor_and_wall_cleaning = 1;
    EXPECT_EQ(look().kind, -1);
    standingorder_forbid_floor_and_wall_cleaning = 2;
    EXPECT_EQ(look().kind, BEHAVIOUR_CLEAN_JOB) << "no siege";
    auto *siege = new invasionst;
    siege->civ_id = 99;
    siege->flags = 3;
    plotinfo.invasions.list.push_back(siege);
    EXPECT_EQ(look().kind, -1);
}

// Medical gear: a crutch goes back once the legs no longer call for it, a
// splint now and then once nothing under it mends.
struct aid_itemst : itemst {
    // What get_type() reports, so that one small class serves as crutch or splint.
    int16_t type;
    explicit aid_itemst(int16_t t) : type(t) {}
    int16_t get_type() const override { return type; }
    void get_display_name(std::string &out, uint8_t) const override { out += "aid"; }
};

// Gives the unit a health record, which marks it as in care, and lets tests put aids in its
// inventory. A test then calls the proposer directly and asks still_held() whether the aid is
// gone.
class medical_gear : public chores {
protected:
    // The item made by the last hold(); still_held() looks for this one and ignores aids from
    // earlier cases.
    itemst *aid = nullptr;
    int32_t next_id = 70;
    medical_gear() { u->health_record = new unit_health_recordst(); }
    // Item and inventory entry have separate owners: the world list keeps the item, while the unit
    // holds the entry. Deleting an entry therefore leaves its item alive.
    void hold(int16_t type, int16_t mode)
    {
        aid = new aid_itemst(type);
        aid->id = next_id++;
        world.items.all_items.push_back(aid);  // ascending ids; the map frees them
        auto *entry = new unit_inventory_itemst();
        entry->item = aid;
        entry->mode = mode;
        entry->body_part_id = 0;
        u->inventory.push_back(entry);
    }
    bool still_held() const
    {
        for (const unit_inventory_itemst *e : u->inventory)
            if (e->item == aid) return true;
        return false;
    }
};

TEST_F(medical_gear, ACrutchGoesBackOnceTheLegsNoLongerCallForIt)
{
    // The aid is kept only with two or more legs, not all of them working, and the unit leaning on
    // it. The first three rows each break one of these: 2 of 2 work, there is only 1 leg, or it
    // does not lean.
    struct {
        int16_t stance, working;
        bool leaning, put_away;
    } cases[] = {{2, 2, true, true}, {1, 0, true, true}, {2, 1, false, true}, {2, 1, true, false}, {4, 2, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stance << "/" << c.working);
        for (unit_inventory_itemst *e : u->inventory) delete e;
        // Cases that keep the crutch leave an entry behind, so the inventory is emptied before the
        // next one is handed over.
        u->inventory.clear();
        hold(ITEM_TYPE_CRUTCH, INVENTORY_WEAPON);
        // Marks the body figures as up to date before the leg counts are written by hand.
        u->flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT | UNIT_FLAGS2_BODY_STATUS_CURRENT;
        u->stance_part_count = c.stance;
        u->usable_stance_count = c.working;
        if (c.leaning) u->flags3 |= UNIT_FLAGS3_CRUTCH;
        else u->flags3 &= ~UNIT_FLAGS3_CRUTCH;
        unit_behaviour_choicest choice;
        EXPECT_FALSE(put_away_spare_crutch(*u, choice)) << "no storage job: dropped where it stands";
        EXPECT_EQ(still_held(), !c.put_away);
    }
    hold(ITEM_TYPE_CRUTCH, INVENTORY_WEAPON);
    delete u->health_record;
    // Cleared after the delete so that nothing reaches the freed record through the unit.
    u->health_record = nullptr;
    unit_behaviour_choicest choice;
    put_away_spare_crutch(*u, choice);
    EXPECT_TRUE(still_held()) << "only a unit in care";
}

TEST_F(medical_gear, ASplintComesOffNowAndThenWithNothingMendingUnderIt)
{
    hold(ITEM_TYPE_SPLINT, INVENTORY_WORN);
    push_random_seed(4);
    int calls = 0;
    // Ends with the number of calls made, the one that dropped the splint included. The cap of
    // 5000 allows about 25 looks at one in 200.
    for (; calls < 5000 && still_held(); ++calls) {
        unit_behaviour_choicest choice;
        put_away_spare_crutch(*u, choice);
    }
    pop_random_generator();
    EXPECT_FALSE(still_held());
    EXPECT_GT(calls, 5) << "one look in 200";
}

} // namespace

// Now and then a day also tries the unit's own interactions: one tick in 500
// gives the try its turn (which then uses a ready one one time in ten).
TEST_F(chores, ADayTriesTheUnitsOwnInteractionsNowAndThen)
{
    push_random_seed(27);
    test_interaction greeting({}, {new interaction_effect_change_weatherst()});
    greeting.usable.usage_hint = {USAGE_HINT_GREETING};
    // Short beside the 5000 ticks expected between uses, so the wait hardly lowers the count.
    greeting.usable.wait_period = 100;
    auto *ci = new caste_body_interactionst();
    ci->kind = CASTE_BODY_INTERACTION_CAN_DO_INTERACTION;
    ci->interaction = greeting.usable;
    auto &interactions = creature.caste().body_info.interactions;
    interactions.push_back(ci);
    u->body = &creature.caste().body_info;
    // Points at the entry just added, by its place in the caste's list; the waits run parallel to
    // these indices.
    u->caste_interactions.innate_indices = {int32_t(interactions.size() - 1)};
    u->caste_interactions.innate_waits = {0};
    int uses = 0;
    for (int tick = 0; tick < 50000; ++tick) {
        propose();
        // A use sets the wait to the full 100. The countdown that follows lowers it within the
        // same tick, so one use is counted once. 50000 ticks at 1 in 500 x 10 give about 10 uses,
        // well inside the bounds of 2 and 30.
        if (u->caste_interactions.innate_waits[0] == 100) ++uses;
        count_down_interaction_cooldowns(*u);
    }
    EXPECT_GE(uses, 2);
    EXPECT_LE(uses, 30) << "about one day in 5000, far fewer than every tenth";
    // The caste's list must let go of the entry before it is deleted.
    interactions.pop_back();
    delete ci;
    pop_random_generator();
}
