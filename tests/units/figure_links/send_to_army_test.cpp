// A figure's unit leaving the map into an army: where the army stands, which
// controller the figure travels under, and which army it joins.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/heist.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "keepstead/squad.h"
#include "objects/general_ref.h"
#include "units/support/carried_items.h"
#include "units/unit.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// The fixture replaces a set of global lists and settings with small ones of its own and puts the
// old ones back after each test. Its helpers wire up records, figures, units, controllers and
// cages, so a test can call send_to_army() and read the result through army_of().
class send_to_army : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
        saved_entities_ = world.entities;
        world.entities = {&civ_, &foreign_};
        saved_armies_ = world.armies;
        world.armies.clear();
        saved_controllers_ = world.army_controllers;
        world.army_controllers.clear();
        saved_squads_ = world.squads;
        world.squads.clear();
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        saved_civ_ = plotinfo.civ_id;
        plotinfo.civ_id = civ_.id;
        saved_region_[0] = world.region_x;
        saved_region_[1] = world.region_y;
        // The expected army positions count three travel blocks per region step, so this corner
        // adds 10 * 3 = 30 to x and 20 * 3 = 60 to y. A corner of zero would hide a dropped
        // offset.
        world.region_x = 10;
        world.region_y = 20;
    }
    void TearDown() override
    {
        // Armies go first, while the controllers, records and figures they refer to still exist.
        // Counting down keeps the index valid when a removal shortens the list.
        for (size_t i = world.armies.size(); i-- > 0;) remove_army(*world.armies[i]);
        world.armies = saved_armies_;
        world.army_controllers = saved_controllers_;
        world.squads = saved_squads_;
        // Records come from a pool, so each is returned by its slot instead of being deleted. The
        // unit belongs to units_, so the record lets go of it first.
        for (nemesis_recordst *r : world.nemesis.all) {
            r->unit = nullptr;
            nemesis_pool_release_slot(r->pool_slot);
        }
        world.nemesis.all = saved_records_;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        world.entities = saved_entities_;
        // put_in_cage() allocates refs that the units hold as bare pointers, so they are freed
        // while the units still exist.
        for (const auto &u : units_) {
            for (general_refst *ref : u->general_refs) delete ref;
            u->general_refs.clear();
        }
        units_.clear();
        // The item list is not swapped out like the others, so the cages are taken out one by one.
        // cage_store_ frees them later, when the fixture itself is destroyed.
        for (itemst *item : cages_) std::erase(world.items.all_items, item);
        gamemode = saved_mode_;
        plotinfo.civ_id = saved_civ_;
        world.region_x = saved_region_[0];
        world.region_y = saved_region_[1];
    }
    history_figurest *figure(int32_t id)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->flags.resize(32);
        world.history.figures.push_back(f);
        return f;
    }
    // A living figure with its record and a unit at (x, y) of the map.
    nemesis_recordst *leaving(int32_t figure_id, int16_t x, int16_t y)
    {
        nemesis_recordst *r = new_nemesis_record();
        r->figure = figure(figure_id);
        r->figure->nemesis_id = r->id;
        units_.push_back(std::make_unique<unitst>());
        unitst *u = units_.back().get();
        u->id = figure_id;
        u->pos.x = x;
        u->pos.y = y;
        u->pos.z = 0;
        r->unit = u;
        r->unit_id = u->id;
        // These values differ from -1 so that a test can tell whether send_to_army() reset the
        // fields or returned before it got there.
        r->departure_leader_id = 4;
        r->container_item_id = 6;
        return r;
    }
    // controllers_ owns the object and the world's list only points to it, so the controller
    // outlives the restoring of that list in TearDown(). Passing the controller's own id as the
    // group makes it lead that group.
    army_controllerst *controller(int32_t id, int32_t entity, int32_t group)
    {
        controllers_.push_back(std::make_unique<army_controllerst>());
        army_controllerst *c = controllers_.back().get();
        c->id = id;
        c->entity_id = entity;
        c->kind = 12;
        c->values[ARMY_CONTROLLER_GROUP_VALUE] = group;
        add_unique_to_global_id_vector(c, world.army_controllers);
        return c;
    }
    // Sets up both halves of being caged: the flag on the unit and a ref that names the cage. The
    // ref is given only an id, so the cage also goes into the global item list, where it can be
    // found.
    void put_in_cage(unitst &u, int32_t cage_id, int16_t x, int16_t y)
    {
        auto *cage = new carried_test_itemst();
        cage->id = cage_id;
        cage->pos.x = x;
        cage->pos.y = y;
        cage->pos.z = 0;
        cage_store_.emplace_back(cage);
        cages_.push_back(cage);
        add_unique_to_global_id_vector<itemst>(cage, world.items.all_items);
        u.flags1 |= UNIT_FLAGS1_CAGED;
        general_refst *ref = make_general_ref(GENERAL_REF_CONTAINED_IN_ITEM);
        ref->set_id(cage_id);
        u.general_refs.push_back(ref);
    }
    // Starts from the figure's whereabouts and not from the world's list, so it also checks that
    // the figure was told which army it is in. Gives null for a figure with no whereabouts or with
    // a state other than 3.
    static armyst *army_of(const nemesis_recordst &r)
    {
        const histfig_state_profilest *where = r.figure->get_whereabouts();
        return where && where->state == 3 ? get_from_global_id_vector(where->army_id, world.armies) : nullptr;
    }

    struct entity_with_id : historical_entityst {
        explicit entity_with_id(int32_t entity_id) { id = entity_id; }
    };
    // SetUp() makes this one the player's civilisation; foreign_ stands for one that is not the
    // player's.
    entity_with_id civ_{5};
    entity_with_id foreign_{6};
    std::vector<std::unique_ptr<unitst>> units_;
    std::vector<std::unique_ptr<army_controllerst>> controllers_;
    std::vector<std::unique_ptr<itemst>> cage_store_;
    std::vector<itemst *> cages_;
    std::vector<history_figurest *> saved_figures_;
    std::vector<nemesis_recordst *> saved_records_;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<armyst *> saved_armies_;
    std::vector<army_controllerst *> saved_controllers_;
    std::vector<squadst *> saved_squads_;
    int32_t saved_mode_ = GAMEMODE_NONE;
    int32_t saved_civ_ = -1;
    int32_t saved_region_[2] = {0, 0};
};

} // namespace

TEST_F(send_to_army, TheArmyStandsWhereTheUnitOrItsCageLeft)
{
    // x = -1 would be travel block 0, not -1: tiles divide toward zero.
    struct leave_case {
        int16_t unit_x, unit_y;
        bool caged;
        int16_t cage_x, cage_y;
        // In the first row 100 / 16 = 6 and 200 / 16 = 12 give an army at (36, 72). In the second
        // the cage's tile replaces the unit's: 40 / 16 = 2 and 70 / 16 = 4 give (32, 64).
        int16_t army_x, army_y;
    } cases[] = {
        {100, 200, false, 0, 0, 100 / 16 + 30, 200 / 16 + 60},
        {100, 200, true, 40, 70, 40 / 16 + 30, 70 / 16 + 60},
        // A cage with no place on the map leaves the unit's own tile.
        {100, 200, true, -30000, -30000, 100 / 16 + 30, 200 / 16 + 60},
    };
    int32_t n = 0;
    for (const leave_case &c : cases) {
        SCOPED_TRACE(n);
        nemesis_recordst *r = leaving(200 + n, c.unit_x, c.unit_y);
        if (c.caged) put_in_cage(*r->unit, 9000 + n, c.cage_x, c.cage_y);
        r->send_to_army();
        armyst *army = army_of(*r);
        ASSERT_NE(army, nullptr);
        EXPECT_EQ(army->pos_x, c.army_x);
        EXPECT_EQ(army->pos_y, c.army_y);
        EXPECT_EQ(army->pos_layer, 0);
        // Rows one and three end on the same block, yet each army has one member: units with no
        // controller are not gathered into an earlier army.
        ASSERT_EQ(army->members.size(), 1u);
        EXPECT_EQ(army->members[0]->nemesis_id, r->id);
        EXPECT_EQ(r->departure_leader_id, -1);
        EXPECT_EQ(r->container_item_id, -1);
        ++n;
    }
}

TEST_F(send_to_army, NoArmyIsMadeOffTheWorldNorForTheDeadOrUnitless)
{
    nemesis_recordst *nowhere = leaving(300, -30000, -30000);
    put_in_cage(*nowhere->unit, 9100, -30000, -30000);
    nowhere->send_to_army();
    nemesis_recordst *dead = leaving(301, 5, 5);
    dead->figure->died_year = 100;
    dead->send_to_army();
    nemesis_recordst *unitless = leaving(302, 5, 5);
    unitless->unit = nullptr;
    unitless->send_to_army();
    EXPECT_TRUE(world.armies.empty());
    for (nemesis_recordst *r : {nowhere, dead, unitless}) EXPECT_EQ(r->figure->get_whereabouts(), nullptr);
    // The 6 from leaving() is still there, so send_to_army() gives up before it changes this field
    // of the record.
    EXPECT_EQ(nowhere->container_item_id, 6);
}

TEST_F(send_to_army, FiguresOfOneControllerGroupJoinOneArmy)
{
    army_controllerst *first = controller(40, civ_.id, 40);
    // Its id is 41 but its group is 40, the id of the first, so the two are matched by group value
    // and not by being the same controller.
    army_controllerst *second = controller(41, civ_.id, 40);
    nemesis_recordst *a = leaving(400, 16, 16);
    a->unit->army_controller = first;
    a->unit->army_controller_id = first->id;
    // b leaves from block 10 and a from block 1 on each axis, so joining depends on the group and
    // not on being near.
    nemesis_recordst *b = leaving(401, 160, 160);
    b->unit->army_controller = second;
    b->unit->army_controller_id = second->id;
    // A controller naming no group leads its own.
    army_controllerst *alone = controller(42, civ_.id, -1);
    army_controllerst *also_alone = controller(43, civ_.id, -1);
    nemesis_recordst *c = leaving(402, 16, 16);
    c->unit->army_controller = alone;
    // d leaves from the same tile as c and its controller has the same group value, -1, so taking
    // -1 for a real group would merge the two.
    nemesis_recordst *d = leaving(403, 16, 16);
    d->unit->army_controller = also_alone;
    a->send_to_army();
    b->send_to_army();
    c->send_to_army();
    d->send_to_army();
    ASSERT_EQ(world.armies.size(), 3u);
    EXPECT_NE(army_of(*c), army_of(*d));
    armyst *army = world.armies[0];
    EXPECT_EQ(army_of(*a), army);
    EXPECT_EQ(army_of(*b), army);
    EXPECT_EQ(army->members.size(), 2u);
    EXPECT_EQ(army->controller, first);
    // The player's civilisation steers it, so it is marked as the player's
    // and listed with the civilisation's armies.
    EXPECT_TRUE(army->flags.is_set(ARMY_FLAG_PLAYER_CIV));
    EXPECT_EQ(civ_.armies.size(), 3u);
    EXPECT_EQ(civ_.armies[0], army);
    // The entity lists armies by pointer and TearDown() removes those armies while civ_ is still
    // alive, so the list is emptied first.
    civ_.armies.clear();
}

TEST_F(send_to_army, ABabyFollowsItsTravellingMotherOrFallsBackToItsOwnController)
{
    army_controllerst *mothers = controller(50, civ_.id, 50);
    army_controllerst *own = controller(51, foreign_.id, 51);
    nemesis_recordst *mother = leaving(500, 16, 16);
    mother->unit->army_controller = mothers;
    // The mother has to leave first: the baby can only join an army that her whereabouts already
    // name.
    mother->send_to_army();
    armyst *mothers_army = army_of(*mother);
    ASSERT_NE(mothers_army, nullptr);

    nemesis_recordst *baby = leaving(501, 300, 300);
    baby->unit->profession = 104;
    // The baby has a controller of its own from another civilisation, so ending up in the mother's
    // army shows that she is preferred over it.
    baby->unit->army_controller = own;
    baby->figure->add_hf_link(HISTFIG_HF_LINK_MOTHER, 500, 100);
    baby->send_to_army();
    EXPECT_EQ(army_of(*baby), mothers_army);

    // Settled parents leave the baby to its own controller.
    nemesis_recordst *other = leaving(502, 300, 300);
    other->unit->profession = 104;
    other->unit->army_controller = own;
    figure(503)->change_state(1, 7, -1, -1, -1, -1, nullptr);
    other->figure->add_hf_link(HISTFIG_HF_LINK_MOTHER, 503, 100);
    other->send_to_army();
    armyst *own_army = army_of(*other);
    ASSERT_NE(own_army, nullptr);
    EXPECT_NE(own_army, mothers_army);
    EXPECT_EQ(own_army->controller, own);
    EXPECT_FALSE(own_army->flags.is_set(ARMY_FLAG_PLAYER_CIV));
    civ_.armies.clear();
    foreign_.armies.clear();
}

TEST_F(send_to_army, InAdventureModeOnlyTheUnitsOwnControllerCounts)
{
    army_controllerst *squads = controller(60, civ_.id, 60);
    army_controllerst *own = controller(61, foreign_.id, 61);
    squadst squad;
    squad.id = 3;
    // The unit reaches this controller in two steps, through its squad_id and then the squad's
    // controller id, while its own controller is set directly. The squad's wins in keepstead mode
    // and is passed over in adventure mode.
    squad.army_controller_id = squads->id;
    world.squads = {&squad};
    for (int32_t mode : {GAMEMODE_KEEPSTEAD, GAMEMODE_ADVENTURE}) {
        gamemode = mode;
        // Adding the mode gives each pass its own figure id. The groups 60 and 61 differ, so the
        // second pass does not join the army left by the first.
        nemesis_recordst *r = leaving(600 + mode, 16, 16);
        r->unit->squad_id = squad.id;
        r->unit->army_controller = own;
        r->send_to_army();
        armyst *army = army_of(*r);
        ASSERT_NE(army, nullptr);
        EXPECT_EQ(army->controller, mode == GAMEMODE_KEEPSTEAD ? squads : own);
    }
    // squad is a local, so the world must stop pointing at it before this function returns;
    // TearDown() runs only afterwards.
    world.squads.clear();
    civ_.armies.clear();
    foreign_.armies.clear();
}

TEST_F(send_to_army, LeavingAnArmyRecomputesItsSenses)
{
    nemesis_recordst *a = leaving(700, 16, 16);
    nemesis_recordst *b = leaving(701, 16, 16);
    army_controllerst *c = controller(70, civ_.id, 70);
    a->unit->army_controller = b->unit->army_controller = c;
    a->send_to_army();
    b->send_to_army();
    armyst *army = army_of(*a);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->members.size(), 2u);
    army->members[0]->stealth_value = 30;  // a's; b stays at 0
    // The least stealthy member sets the army's value: min(30, 0) = 0 with both present, and 30
    // once b has gone.
    EXPECT_EQ(army->min_stealth, 0);
    b->clear_whereabouts();
    ASSERT_EQ(army->members.size(), 1u);
    EXPECT_EQ(army->min_stealth, 30);
    civ_.armies.clear();
}

// A thief of the keepstead leaving under a foreign controller that drops
// off the map travels on an errand of its own with the artifact it stole, to
// the figure its hand-over agreement names; without a stolen artifact it
// travels under no controller.
TEST_F(send_to_army, AThiefLeavingWithTheKeepsteadsArtifactCarriesItToTheAgreedTaker)
{
    army_controllerst *raid = controller(60, foreign_.id, 60);
    raid->kind = 24;
    carried_items carried;
    nemesis_recordst *thief = leaving(500, 16, 16);
    thief->unit->army_controller = raid;
    thief->unit->army_controller_id = raid->id;
    itemst *loot = carried.carry(*thief->unit, 7000, INVENTORY_HAULED);
    artifact_recordst artifact(true);
    artifact.id = 33;
    bind_artifact_record(artifact, *loot);
    const std::vector<artifact_recordst *> saved_artifacts = world.artifacts;
    world.artifacts = {&artifact};
    const std::vector<heistst> saved_heists = plotinfo.heists;
    heistst heist;
    heist.item_id = loot->id;
    heist.thief_unit_id = thief->unit->id;
    plotinfo.heists = {heist};
    agreementst agreement;
    // Party 0 holds the thief, figure 500, and party 1 the taker, figure 77. The first two values
    // of the detail below, 0 and 1, match these party ids.
    for (int32_t party_id : {0, 1}) {
        auto *party = new agreement_partyst();
        party->id = party_id;
        party->figure_ids = {party_id == 0 ? 500 : 77};
        agreement.parties.push_back(party);
    }
    auto *detail = new agreement_detailst();
    agreement_detail_set_type(*detail, 13);
    detail->payload->values = {0, 1, civ_.id, 0};
    agreement.details.push_back(detail);
    const std::vector<agreementst *> saved_agreements = world.agreements;
    world.agreements = {&agreement};

    thief->send_to_army();
    armyst *army = army_of(*thief);
    ASSERT_NE(army, nullptr);
    army_controllerst *errand = thief->unit->army_controller;
    ASSERT_NE(errand, nullptr);
    EXPECT_NE(errand, raid);
    EXPECT_EQ(errand->kind, 17);
    EXPECT_EQ(thief->unit->army_controller_id, errand->id);
    EXPECT_EQ(army->controller, errand);
    EXPECT_EQ(army->controller_id, errand->id);
    EXPECT_EQ(errand->entity_id, -1);
    // The errand heads a group of its own and not the raid's group 60, so others still under the
    // raid are not gathered into this army.
    EXPECT_EQ(errand->values[ARMY_CONTROLLER_GROUP_VALUE], errand->id);
    ASSERT_TRUE(errand->payload);
    // 33 is the id of the stolen artifact and 77 the figure in the agreement's other party.
    EXPECT_EQ(errand->payload->values, (std::vector<int32_t>{33, -1, 77, 3}));
    EXPECT_EQ(get_from_global_id_vector(errand->id, world.army_controllers), errand);
    EXPECT_FALSE(army->flags.is_set(ARMY_FLAG_PLAYER_CIV));

    // Another raider carrying nothing stolen leaves under no controller.
    army_controllerst *other_raid = controller(61, foreign_.id, 61);
    other_raid->kind = 24;
    nemesis_recordst *raider = leaving(501, 16, 16);
    raider->unit->army_controller = other_raid;
    raider->unit->army_controller_id = other_raid->id;
    raider->send_to_army();
    ASSERT_NE(army_of(*raider), nullptr);
    EXPECT_EQ(raider->unit->army_controller, nullptr);
    EXPECT_EQ(army_of(*raider)->controller, nullptr);

    // These lists point at locals of this test and are not restored by the fixture, so they are
    // put back before the locals go.
    world.agreements = saved_agreements;
    world.artifacts = saved_artifacts;
    plotinfo.heists = saved_heists;
    for (general_refst *ref : loot->general_refs) delete ref;
    loot->general_refs.clear();
}
