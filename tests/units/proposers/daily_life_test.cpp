// Daily life of animals: a grazer eats where it stands until the grass is
// gone, the bare tile turns to soil, a hungry grazer heads for grass nearby,
// and a pet whose owner died strays, announced without a name it lacks.
#include <gtest/gtest.h>

#include <memory>

#include "defs/creature_flags.h"
#include "objects/general_ref.h"
#include "history/army.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "world/next_ids.h"
#include "world/tile_flags.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"

namespace {

// One tame, hungry grazer at (5, 5) on bare floor. A test changes its surroundings, calls
// propose() for one round of daily activities and reads the choice along with the animal's own
// state, since eating, sneaking and straying show there and not in the choice.
class daily_life : public local_map_test {
protected:
    one_caste_creature creature;
    // A plain member, not registered with the world. Tests that put its address in a world list
    // must empty that list before they end, or it would point at a dead unit.
    unitst u;
    unit_situationst situation;
    daily_life()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        world.walk_groups_dirty = true;
        // What one bite takes off the hunger timer: 20000 falls to 17000, then to 14000.
        creature.caste().graze_amount = 3000;
        u.id = 1;
        u.race = creature.race;
        u.caste = 0;
        u.pos = {5, 5, 0};
        u.flags1 |= UNIT_FLAGS1_TAME;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
        // Hungry enough to graze, while 9999 is not. Tests about other behaviour set this to 0 or
        // clear the grazer flag, so that feeding does not take the turn.
        u.hunger_timer = 20000;
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_daily_activities(choice, situation, PRIORITY_DAILY);
        return choice;
    }
    // Sets both the tile type and the amount kept in the block; eating lowers the amount and
    // changes the tile once nothing is left.
    void grass(int16_t x, int16_t y, uint16_t tile, uint8_t amount)
    {
        set_tile(x, y, 0, tile);
        block_at(x, y, 0)->set_grass_amount(x, y, 0, amount);
    }
};

TEST_F(daily_life, AGrazerEatsInPlaceUntilTheGrassIsGone)
{
    // Two bites' worth: the first leaves 1 and the tile as it was, the second leaves nothing and
    // the tile becomes 40.
    grass(5, 5, 50, 2);
    EXPECT_EQ(propose().kind, -1) << "stays and eats";
    EXPECT_EQ(u.hunger_timer, 17000);
    EXPECT_EQ(block_at(5, 5, 0)->find_grass_at(5, 5)->amount[5][5], 1);
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 50);
    propose();
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 40) << "eaten bare";
    EXPECT_EQ(u.hunger_timer, 14000);
}

TEST_F(daily_life, GrassFloorEatenBareTurnsToSoil)
{
    grass(5, 5, 344, 1);
    ASSERT_TRUE(tiletype_is_grass(344));
    propose();
    const uint16_t t = world.get_tiletype(5, 5, 0);
    // The soil is one of four tile types, 348 to 351, so the test accepts the range.
    EXPECT_GE(t, 348);
    EXPECT_LE(t, 351);
}

TEST_F(daily_life, AHungryGrazerOnBareGroundGoesToGrassNearby)
{
    grass(6, 6, 50, 9);
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_TO_GOAL_168);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(c.x, 6);
    EXPECT_EQ(c.y, 6);
    ASSERT_NE(u.get_status_counter(45), nullptr);
    EXPECT_EQ(propose().kind, -1) << "the search waits";
    u.hunger_timer = 9999;
    // The wait is lifted so that the lack of hunger is the only reason left for proposing nothing.
    u.remove_status_entry(45);
    EXPECT_EQ(propose().kind, -1) << "not hungry";
}

// The pen is a single row, x 2 to 13 at y 8, with the animal at its west end, so the distance to a
// tile is its x less 2. Each case lays out grass and other animals, and the tile with the lowest
// weighted distance should win.
TEST_F(daily_life, APennedGrazerWeighsItsPastureTiles)
{
    // Creating the pen draws on the global building id; it is put back at the end so that other
    // tests see the same numbers.
    const int32_t saved_next_id = next_building_global_id;
    auto *pen = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    pen->type = CIVZONE_TYPE_PEN;
    pen->zone_flags = CIVZONE_FLAG_ACTIVE;
    pen->z = 0;
    pen->room.x = 2, pen->room.y = 8, pen->room.width = 12, pen->room.height = 1;
    // One byte for each of the 12 x 1 tiles; filling them with 1 makes the whole row part of the
    // pen.
    pen->room.extents = new uint8_t[12];
    std::fill_n(pen->room.extents, 12, uint8_t(1));
    pen->assign_unit(&u);
    u.pos = {2, 8, 0};

    // Grass by x: amount, and who is on the tile (1 standing, 2 lying).
    struct tile {
        int16_t x;
        uint8_t amount;
        int other;
    };
    struct {
        std::vector<tile> tiles;
        int16_t chosen;
        int32_t wait;  // 120 after the pasture search, 1200 after the search nearby
    } cases[] = {
        {{{3, 100, 2}, {12, 100, 0}}, 12, 120},  // lying there: 12 x 1 against 10
        {{{3, 100, 1}, {7, 100, 0}}, 7, 120},    // standing: 6 x 1 against 5 ...
        {{{3, 100, 1}, {12, 100, 0}}, 3, 120},   // ... but not against 10
        {{{3, 30, 0}, {5, 100, 0}}, 5, 120},     // short grass weighs four times more
        {{{3, 30, 0}}, 3, 1200},                 // alone it is left to the search nearby
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        // Takes the row back to bare, empty floor, since grass and occupants of the previous case
        // would compete with the new ones.
        for (int16_t x = 2; x < 14; ++x) {
            set_tile(x, 8, 0, TILETYPE_LAYER_FLOOR_1);
            block_at(x, 8, 0)->set_grass_amount(x, 8, 0, 0);
            world.clear_occupancy_bits(x, 8, 0, OCC_UNIT | OCC_UNIT_PRONE);
        }
        for (const tile &t : c.tiles) {
            // In the fourth case, short grass at x 3 weighs 1 x 4 = 4 and full grass at x 5 weighs
            // 3, so the farther tile wins.
            grass(t.x, 8, 50, t.amount);
            if (t.other) set_occupancy_flags(world, t.x, 8, 0, t.other == 2 ? OCC_UNIT_PRONE : OCC_UNIT);
        }
        // The previous search left its wait behind, and with it no new search would run.
        u.remove_status_entry(45);
        const unit_behaviour_choicest choice = propose();
        EXPECT_EQ(choice.kind, BEHAVIOUR_GO_TO_GOAL_168);
        EXPECT_EQ(choice.x, c.chosen);
        ASSERT_NE(u.get_status_counter(45), nullptr);
        // The length of the wait tells which search found the tile, which the choice alone does
        // not show.
        EXPECT_EQ(*u.get_status_counter(45), c.wait);
    }
    // Parts the animal from the pen, the counterpart of assign_unit() above.
    u.leave_all_zones();
    next_building_global_id = saved_next_id;
}

TEST_F(daily_life, APetWhoseOwnerDiedStraysAfterItsDraw)
{
    unitst owner;
    owner.id = 2;
    // The owner is still in the unit list but inactive, which is how its death shows to the pet.
    owner.flags1 |= UNIT_FLAGS1_INACTIVE;
    world.units_all = {&u, &owner};
    u.caste_flags.set_flag(CASTE_RAW_FLAG_ADOPTS_OWNER);
    u.relationship_ids[0] = 2;
    u.hunger_timer = 0;
    int32_t tries = 0;
    // Stops as soon as the tie is cut. The cap is over thirteen times the 1500 calls expected, so
    // running out by chance is very unlikely.
    while (u.relationship_ids[0] != -1 && tries < 20000) {
        propose();
        ++tries;
    }
    world.units_all.clear();
    EXPECT_EQ(u.relationship_ids[0], -1);
    EXPECT_GT(tries, 10) << "one chance in 1500";
    // A search backwards from position 0 can match only at the very start, so this checks how the
    // report begins.
    EXPECT_EQ(last_report_text().rfind("An animal has become a ", 0), 0u) << last_report_text();
}

// Runs in two stages with the same citizen 3 tiles away. First the pet merely follows; then a
// liking is added to the citizen's soul, and adoption must bring the link, the report, the
// citizen's emotion and the end of the slaughter job.
TEST_F(daily_life, APetAdoptsACitizenWhoLikesItsKind)
{
    history_figurest pet_figure;
    pet_figure.global_id = 30;
    world.history.figures.push_back(&pet_figure);
    u.hist_figure_id = 30;
    u.name.has_name = true;
    u.name.firstname = "Rex";
    u.caste_flags.set_flag(CASTE_RAW_FLAG_ADOPTS_OWNER);
    u.hunger_timer = 0;
    unitst citizen;
    citizen.id = 2;
    citizen.pos = {8, 5, 0};
    citizen.flags1 |= UNIT_FLAGS1_TAME;
    citizen.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    citizen.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unit_soulst *soul = citizen.create_soul();
    world.units_all = {&u, &citizen};
    world.units_active = {&u, &citizen};
    jobst *slaughter = new_job();
    slaughter->job_type = 183;
    // The job names the animal by unit id, which is how adoption can find and cancel it.
    slaughter->add_general_ref(GENERAL_REF_UNIT_SLAUGHTEREE, u.id);

    // Without a liking for its kind the pet keeps near the citizen, no more.
    push_random_seed(21);
    for (int i = 0; i < 30000; ++i) propose();
    EXPECT_EQ(u.follow_unit, citizen.id);
    EXPECT_EQ(u.relationship_ids[0], -1);

    // Type 1 with the race as its first id is a liking for that kind of animal.
    auto *like = new unit_preference();
    like->type = 1;
    like->ids[0] = u.race;
    soul->preferences.push_back(like);
    int tries = 0;
    while (u.relationship_ids[0] == -1 && tries < 1500000) {
        propose();
        ++tries;
    }
    pop_random_generator();
    EXPECT_EQ(u.relationship_ids[0], citizen.id);
    // An empty job list: the slaughter was the only job in it.
    EXPECT_EQ(world.job_handler.list.next, nullptr) << "its slaughter is called off";
    EXPECT_NE(last_report_text().find(" has adopted "), std::string::npos) << last_report_text();
    ASSERT_NE(citizen.current_soul, nullptr);
    bool glad = false;
    for (const emotion_entryst *e : citizen.current_soul->personality.emotions) glad |= e->kind == 128;
    EXPECT_TRUE(glad);
    world.units_all.clear();
    world.units_active.clear();
    // The figure is a local, so links gained during the test are deleted here, before the figure
    // goes out of the history list.
    for (histfig_hf_linkst *l : pet_figure.histfig_links) delete l;
    pet_figure.histfig_links.clear();
    world.history.figures.clear();
    world.job_handler.clear();
}

TEST_F(daily_life, AnAnimalInTrainingKeepsNearItsHandler)
{
    unitst handler;
    handler.id = 2;
    handler.pos = {7, 5, 0};
    jobst *training = new_job();
    training->job_type = 224;
    // The trainee reference carries id 1, the animal's own id, and so ties the handler's job to
    // this animal.
    general_refst *trainee = make_general_ref(GENERAL_REF_UNIT_TRAINEE);
    trainee->set_id(1);
    training->general_refs.push_back(trainee);
    handler.current_job = training;
    world.units_all = {&u, &handler};
    u.follow_unit = 2;
    u.hunger_timer = 0;

    int32_t walked_up = 0;
    for (int i = 0; i < 1000; ++i) {
        // Reset on each pass; otherwise one walk to x 7 would be counted again on every later
        // pass. At one in 500, 1000 passes should give about 2, well under the limit of 10.
        u.target_pos = {5, 5, 0};
        const unit_behaviour_choicest c = propose();
        ASSERT_EQ(c.kind, BEHAVIOUR_WANDER);
        ASSERT_EQ(c.priority, PRIORITY_DAILY);
        walked_up += u.target_pos.x == 7;
    }
    EXPECT_LT(walked_up, 10) << "near: one time in 500";

    // Now 7 tiles away instead of 2, and a single call is enough: no draw is left to chance.
    handler.pos = {12, 5, 0};
    propose();
    EXPECT_EQ(u.target_pos.x, 12) << "far: it walks up";
    EXPECT_EQ(u.target_param, 15);

    // Builds eight walls around (16, 5), the tile left open for the handler, so that he is close
    // by but cannot be reached.
    for (int16_t x = 15; x <= 17; ++x)
        for (int16_t y = 4; y <= 6; ++y)
            if (x != 16 || y != 5) set_tile(x, y, 0, TILETYPE_SOIL_WALL);
    handler.pos = {16, 5, 0};
    // The walls change what can be reached, so the walk groups must be worked out again.
    world.walk_groups_dirty = true;
    EXPECT_EQ(propose().kind, BEHAVIOUR_WANDER);
    ASSERT_NE(u.get_status_counter(21), nullptr);
    EXPECT_EQ(*u.get_status_counter(21), 200) << "out of reach: it waits";

    // The handler lets go of the job before the job list is cleared, so he is not left with a
    // pointer to it.
    handler.current_job = nullptr;
    world.units_all.clear();
    world.job_handler.clear();
}

// Hiding is a flag on the animal and not a choice, so the test reads flags1 after each call. It is
// set near the hunting owner, and must be dropped when he is 25 tiles off.
TEST_F(daily_life, AHuntingAnimalSneaksAlongWithItsHuntingOwner)
{
    unitst owner;
    owner.id = 2;
    owner.pos = {9, 5, 0};
    owner.flags1 |= UNIT_FLAGS1_HIDDEN;
    jobst *hunt = new_job();
    hunt->job_type = 26;
    owner.current_job = hunt;
    world.units_all = {&u, &owner};
    u.profession = 98;
    u.relationship_ids[0] = 2;
    u.follow_unit = 2;
    u.hunger_timer = 0;
    propose();
    EXPECT_NE(u.flags1 & UNIT_FLAGS1_HIDDEN, 0u) << "4 tiles from its hidden owner";

    owner.pos = {30, 5, 0};
    propose();
    EXPECT_EQ(u.flags1 & UNIT_FLAGS1_HIDDEN, 0u) << "more than 20 away";

    // Back at 4 tiles, where the animal hid before, so the distance cannot be why it stays in the
    // open.
    owner.pos = {9, 5, 0};
    unitst chaser;
    // The chaser is known by its opponent pointer and has to be in the active list to be noticed.
    chaser.opponent = &u;
    world.units_active = {&chaser};
    propose();
    EXPECT_EQ(u.flags1 & UNIT_FLAGS1_HIDDEN, 0u) << "something is after it";
    world.units_active.clear();

    owner.current_job = nullptr;
    world.units_all.clear();
    world.job_handler.clear();
}

} // namespace

namespace {

// The same animal and owner are tried twice, with a squad order as the only difference. The follow
// distance starts at 1, so the change to 2 shows that the order took effect.
TEST_F(daily_life, AWarAnimalSticksToItsOwnerOnlyWhileTheOwnerHasASquadOrder)
{
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_GRAZER);
    u.profession = 99;
    unitst owner;
    owner.id = 2;
    owner.pos = {7, 5, 0};
    owner.squad_id = 4;
    owner.squad_position = 0;
    world.units_all = {&u, &owner};
    u.relationship_ids[0] = 2;
    u.follow_unit = 2;
    u.follow_distance[0] = 1;
    squadst squad;
    squad.id = 4;
    // The owner has position 0 in squad 4, so the squad needs at least one position.
    squad.positions.push_back(new squad_positionst());
    world.squads.push_back(&squad);
    EXPECT_EQ(propose().kind, -1) << "no order: the day goes on";
    EXPECT_EQ(u.follow_distance[0], 1);

    squad.orders.push_back(new squad_orderst());
    const unit_behaviour_choicest c = propose();
    // The squad and the owner are locals, so the world lists drop them before the checks.
    world.squads.clear();
    world.units_all.clear();
    EXPECT_EQ(c.kind, BEHAVIOUR_WANDER) << "close enough: it stays by the owner";
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(u.follow_distance[0], 2);
    EXPECT_EQ(u.follow_distance[1], 0);
}

} // namespace

namespace {

// The owner is not on the map here. The animal is tied to him through history: figure 70 has an
// owner link to figure 71, whose whereabouts name army 9. The animal must go only while he is with
// that army and flag 7 is set on it.
TEST_F(daily_life, ATrainedAnimalLeavesWithItsOwnersDepartingArmy)
{
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_GRAZER);
    u.profession = 98;
    u.relationship_ids[0] = 2;
    u.hist_figure_id = 70;
    history_figurest pet, owner;
    pet.global_id = 70;
    owner.global_id = 71;
    pet.add_hf_link(HISTFIG_HF_LINK_PET_OWNER, 71, 100);
    owner.info = new histfig_infost();
    owner.info->whereabouts = new histfig_state_profilest();
    owner.info->whereabouts->state = 3;
    owner.info->whereabouts->army_id = 9;
    armyst army;
    army.id = 9;
    // Makes room for flag 7, which is set further down.
    army.flags.resize(32);
    // Figures left by other tests would break the list's order by id.
    std::vector<history_figurest *> other_figures = std::move(world.history.figures);
    // A vector that was moved from is valid but its contents are unspecified, so it is cleared
    // before use.
    world.history.figures.clear();
    std::vector<armyst *> other_armies = std::move(world.armies);
    world.armies.clear();
    // Added in rising order, 70 then 71, as the list is ordered by id.
    world.history.figures.push_back(&pet);
    world.history.figures.push_back(&owner);
    world.armies.push_back(&army);
    // The three results are kept and checked after the world lists are restored, so the checks run
    // with no local left in them.
    const int32_t staying = propose().kind;
    army.flags.set_flag(7);
    const unit_behaviour_choicest leaving = propose();
    // Flag 7 stays set on the army, so the owner's state alone must keep the animal at home.
    owner.info->whereabouts->state = 1;  // settled again
    const int32_t settled = propose().kind;
    world.armies = std::move(other_armies);
    world.history.figures = std::move(other_figures);
    EXPECT_EQ(staying, -1);
    EXPECT_EQ(leaving.kind, BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_EQ(leaving.priority, PRIORITY_DAILY);
    EXPECT_EQ(settled, -1);
}

// A record alone does nothing; the flag sends the unit off. It leaves with the main priority,
// where following a departing army above had the daily one.
TEST_F(daily_life, AUnitSentAwayFromTheKeepsteadHeadsOffTheMap)
{
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_GRAZER);
    u.exit_record = std::make_unique<unit_exit_recordst>();
    EXPECT_NE(propose().kind, BEHAVIOUR_LEAVE_MAP_2) << "an exit record without its leaving flag";
    u.exit_record->flags = UNIT_EXIT_LEAVE_MAP;
    const unit_behaviour_choicest leaving = propose();
    EXPECT_EQ(leaving.kind, BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_EQ(leaving.priority, PRIORITY_MAIN);
}

} // namespace

namespace {

// Activity 3 exists but has no events, 4 does not exist and 5 has one event. Only 5 may remain,
// and all three id lists of the unit are checked because each is cleaned.
TEST_F(daily_life, ActivitiesThatAreGoneOrEmptyAreForgotten)
{
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_GRAZER);
    activity_entryst empty, busy;
    empty.id = 3;
    busy.id = 5;
    busy.events.push_back(new activity_event_socializest());
    // In rising order of id, like the other world lists filled by these tests.
    world.activities = {&empty, &busy};
    u.activity_ids_b = {5, 3, 4};
    u.activities = {3};
    u.activity_ids_c = {5};
    propose();
    // The entries are locals, so the world must forget them before the test returns.
    world.activities.clear();
    EXPECT_EQ(u.activity_ids_b, std::vector<int32_t>{5});
    EXPECT_TRUE(u.activities.empty());
    EXPECT_EQ(u.activity_ids_c, std::vector<int32_t>{5});
}

} // namespace
