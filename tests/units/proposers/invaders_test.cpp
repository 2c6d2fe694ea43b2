// Invaders advance on citizens within the reach of their role and follow
// their invasion's route; they free caged fellows beside them, siege
// engineers and ram crews see to their works, and destroyers pick the
// buildings they may break.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_ram.h"
#include "units/proposers/invader_shared.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

constexpr int32_t INVASION = 3, CIV = 5, ENEMY_CIV = 9;

// The fixture puts one berserk invader at (2, 2) in an invasion without routes. Helpers add
// citizens and a route, and the tests set role, profession or vehicles to select the branch they
// want.
class invaders : public unit_action_map {
protected:
    unitst *u = nullptr;
    unit_situationst situation;
    invasionst *invasion = nullptr;
    // These initializers run before the constructor body overwrites the globals, so they capture
    // the values that the destructor restores.
    int32_t saved_civ = plotinfo.civ_id;
    uint32_t saved_settings = plotinfo.keepstead_flags;

    invaders()
    {
        world.walk_groups_dirty = true;
        plotinfo.civ_id = CIV;
        plotinfo.keepstead_flags = 0;
        u = &make_unit(1, 2, 2);
        u->flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL | UNIT_FLAGS1_INVADER_A;
        u->civ_id = ENEMY_CIV;
        u->mood = UNIT_MOOD_BERSERK;  // everyone is its enemy
        u->invasion_id = INVASION;
        u->invader_role = 1;
        invasion = new invasionst();
        invasion->id = INVASION;
        invasion->flags = INVASION_UNDER_WAY | 2;
        // An id of -1 marks a captive slot as empty; tests fill in the slots they need.
        invasion->t22_id.fill(-1);
        invasion->t26_first.fill(-1);
        plotinfo.invasions.list.push_back(invasion);
    }
    ~invaders() override
    {
        plotinfo_clear_invasions(plotinfo.invasions);
        plotinfo.civ_id = saved_civ;
        plotinfo.keepstead_flags = saved_settings;
        // Tests allocate vehicles with new and leave them in the world list, so they are freed
        // here.
        for (vehiclest *v : world.vehicles) delete v;
        world.vehicles.clear();
    }
    unitst &citizen(int32_t id, int16_t x, int16_t y)
    {
        unitst &c = make_unit(id, x, y);
        c.civ_id = CIV;
        return c;
    }
    // A route of `n` points along the map, 30 to a row.
    invasion_entryst &route(int32_t id, int32_t n)
    {
        // The three lists run in parallel as x, y and z. Point 27 is (28, 20) and point 35 is (6,
        // 21). The invasion owns the route, and the invader is assigned to it at once.
        auto *r = new invasion_entryst();
        r->value = id;
        for (int32_t i = 0; i < n; ++i) {
            r->lists[0].push_back(int16_t(1 + i % 30));
            r->lists[1].push_back(int16_t(20 + i / 30));
            r->lists[2].push_back(0);
        }
        invasion->entries.push_back(r);
        u->invasion_route_id = id;
        return *r;
    }
    // The advance proposed past its one-in-ten gate (or none in 400 tries).
    unit_behaviour_choicest advance()
    {
        // With one chance in ten per try, missing all 400 is practically impossible, so an empty
        // result means there was nothing to propose. Each try gets a fresh choice because kind -1
        // is the sign that nothing was written.
        for (int i = 0; i < 400; ++i) {
            unit_behaviour_choicest choice;
            propose_invader_advance(*u, choice, situation, PRIORITY_MAIN);
            if (choice.kind != -1) return choice;
        }
        return {};
    }
};

TEST_F(invaders, TheRoleSetsHowFarACitizenIsAttacked)
{
    struct row {
        int32_t role;
        int16_t x;
        bool attacked;
    };
    // The invader stands at x 2, so roles 0 and 2 reach 24 tiles (26 - 2) and not 25, while role 4
    // reaches 2 and not 3. A target_param of 5 belongs to an attack on a citizen; route points
    // give 4.
    for (const row r : {row{0, 26, true}, row{0, 27, false}, row{2, 26, true}, row{4, 4, true}, row{4, 5, false}}) {
        unitst &c = citizen(10 + r.x, r.x, 2);
        u->invader_role = r.role;
        const unit_behaviour_choicest choice = advance();
        EXPECT_EQ(choice.kind == BEHAVIOUR_GO_TO_TARGET && choice.x == r.x && choice.target_param == 5, r.attacked)
            << "role " << r.role << " at distance " << r.x - 2;
        // The citizen leaves both the map and the active list, so that each row has a single
        // possible victim. Ids are 10 + x and repeat for the two rows at x 26.
        c.remove_occupancy();
        std::erase(world.units_active, &c);
    }
}

TEST_F(invaders, APetBesideTheInvaderIsPassedOverForItsOwner)
{
    u->invader_role = 0;
    // The pet is one tile off and the owner two, so picking by distance alone would choose the
    // pet. Repeating the advance shows that the choice does not vary.
    unitst &pet = citizen(20, 3, 2);
    pet.profession = PROFESSION_STANDARD;
    pet.flags1 |= UNIT_FLAGS1_TAME;
    pet.caste_flags.set_flag(CASTE_RAW_FLAG_PET);
    citizen(21, 4, 2);
    for (int i = 0; i < 20; ++i) {
        const unit_behaviour_choicest choice = advance();
        ASSERT_EQ(choice.kind, BEHAVIOUR_GO_TO_TARGET);
        ASSERT_EQ(choice.x, 4) << "the owner, two tiles off";
    }
}

TEST_F(invaders, WithoutAnyoneInReachTheRouteIsScannedFromTenPastTheFurthestPoint)
{
    route(7, 40);
    // 17 + 10 gives point 27, whose x is 1 + 27 = 28. No citizen is on the map, so the advance
    // falls through to the route.
    u->furthest_route_point = 17;
    const unit_behaviour_choicest choice = advance();
    ASSERT_EQ(choice.kind, BEHAVIOUR_GO_TO_TARGET);
    EXPECT_EQ(u->route_point_index, 27);
    EXPECT_EQ(choice.x, 28);
    EXPECT_EQ(choice.target_param, 4);

    // Resetting the index makes the advance scan again. 35 + 10 = 45 lies beyond the 40 points, so
    // the start is held to the last index, 39.
    u->route_point_index = -1;
    u->furthest_route_point = 35;
    advance();
    EXPECT_EQ(u->route_point_index, 39) << "the scan starts at the route's last point";
}

TEST_F(invaders, ARouteWhoseEveryPointIsTakenGivesUpAndARoleEightMarksTheRoutesFailed)
{
    route(7, 3);
    // The slot lies on route point 1: x is 1 + 1 = 2 and y is 20. With it set, the advance gives
    // the route up, which resets the invader's route id as well as the invasion's flag.
    invasion->t26_x[0] = 2, invasion->t26_y[0] = 20, invasion->t26_z[0] = 0, invasion->t26_first[0] = 1;
    u->invader_role = 8;
    EXPECT_EQ(advance().kind, BEHAVIOUR_KEEP_TO_PATH);
    EXPECT_TRUE(invasion->flags & INVASION_ROUTES_FAILED) << "the route is not marked usable";
    EXPECT_EQ(u->invasion_route_id, -1);
}

TEST_F(invaders, AnAttackTargetFoundNowhereLeavesTheInvaderIdle)
{
    // The value 5 says the invader was already attacking a citizen, but there is none on the map,
    // so it falls back to wandering.
    u->target_param = 5;
    EXPECT_EQ(advance().kind, BEHAVIOUR_WANDER);
}

TEST_F(invaders, EscortsKeepBehindOrBesideTheirLeadTenToTwentyTilesOff)
{
    unitst &lead = make_unit(2, 25, 10);
    lead.invasion_id = INVASION;
    lead.invader_role = 4;
    u->pos = {20, 12, 0};
    // A route of zero points still registers the route and assigns it to the invader; its single
    // point is filled in by hand below.
    invasion_entryst &r = route(7, 0);
    r.lists[0] = {31};  // the route ends six tiles east of the lead
    r.lists[1] = {10};
    r.lists[2] = {0};
    struct row {
        int32_t role;
        int16_t x, y;
    };
    // The lead at (25, 10) heads east to (31, 10). Role 5 goes 12 tiles behind, x 25 - 12 = 13;
    // role 14 goes 12 to the side, y 10 + 12 = 22; role 7 aims at the lead's own tile.
    for (const row w : {row{5, 13, 10}, row{14, 25, 22}, row{7, 25, 10}}) {
        u->invader_role = w.role;
        const unit_behaviour_choicest choice = advance();
        ASSERT_EQ(choice.kind, BEHAVIOUR_GO_TO_TARGET) << "role " << w.role;
        EXPECT_EQ(choice.x, w.x) << "role " << w.role;
        EXPECT_EQ(choice.y, w.y) << "role " << w.role;
        EXPECT_EQ(choice.target_param, 4);
    }
}

TEST_F(invaders, ACaptiveBesideTheInvaderIsLookedForAndOneTwoTilesOffIsNot)
{
    // The body is marked as up to date so that the grasp counts set by hand on the next line are
    // the ones used.
    u->flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u->usable_grasp_count = u->grasp_part_count = 2;
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // Slot 0 beside the unit names nobody on the map: it is cleared. Slot 1
    // two tiles off is not even looked at.
    invasion->t22_id[0] = 50, invasion->t22_x[0] = 3, invasion->t22_y[0] = 3, invasion->t22_z[0] = 0;
    // From (2, 2), slot 0 at (3, 3) is a diagonal neighbour, while this one at (4, 2) is two tiles
    // away.
    invasion->t22_id[1] = 51, invasion->t22_x[1] = 4, invasion->t22_y[1] = 2, invasion->t22_z[1] = 0;
    // The forbidden phase has to come first: once slot 0 has been cleared, nothing would be left
    // to show that the setting holds freeing back. Both phases make 1000 calls and differ only in
    // this setting.
    plotinfo.keepstead_flags = INVADERS_NO_CAGE_FREEING;
    for (int i = 0; i < 1000; ++i) {
        unit_behaviour_choicest choice;
        release_held_group_members(*u, choice, situation, 75);
    }
    EXPECT_EQ(invasion->t22_id[0], 50) << "nothing happens while freeing is forbidden";
    plotinfo.keepstead_flags = 0;
    for (int i = 0; i < 1000; ++i) {
        unit_behaviour_choicest choice;
        release_held_group_members(*u, choice, situation, 75);
        ASSERT_EQ(choice.kind, -1) << "freeing writes no candidate";
    }
    EXPECT_EQ(invasion->t22_id[0], -1);
    EXPECT_EQ(invasion->t22_id[1], 51);
}

TEST_F(invaders, AnEngineerWithoutBlocksBecomesStandard)
{
    u->profession = PROFESSION_SIEGE_ENGINEER;
    unit_behaviour_choicest choice;
    // The engineer's inventory is empty, so the call changes its profession and leaves the choice
    // unwritten.
    propose_siege_works(*u, choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, -1);
    EXPECT_EQ(u->profession, PROFESSION_STANDARD);
}

TEST_F(invaders, RamCrewsOfALostRamAllBecomeOrdinaryMembers)
{
    unitst &mate = make_unit(2, 6, 6);
    for (unitst *m : {u, &mate}) {
        m->invasion_id = INVASION;
        m->invader_role = 10;
        m->invasion_team_id = 4;
        m->invasion_route_id = 7;
    }
    // The vehicle has no route object, which is what makes the ram count as lost; the next test
    // supplies one. Its tail[0] of 4 matches the crew's team id, and the invasion knows it by its
    // id, 30.
    auto *ram = new vehiclest();
    ram->kind = 1;
    ram->id = 30;
    ram->tail[0] = 4;
    world.vehicles.push_back(ram);
    invasion->ids25.push_back(30);

    plotinfo.keepstead_flags = INVADERS_NO_FLOOR_BUILDING;
    unit_behaviour_choicest choice;
    propose_siege_works(*u, choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(mate.invader_role, 10) << "the setting holds every siege work back";

    plotinfo.keepstead_flags = 0;
    // Only the first member asks, yet its crewmate's role and route must change too: the whole
    // team is converted in one call.
    propose_siege_works(*u, choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, -1);
    for (const unitst *m : {u, &mate}) {
        EXPECT_EQ(m->invader_role, 5);
        EXPECT_EQ(m->invasion_route_id, -1);
    }
}

TEST_F(invaders, ARamWithItsBodyIsWorkedByItsCrew)
{
    u->invader_role = 10;
    u->invasion_team_id = 4;
    auto *ram = new vehiclest();
    ram->kind = 1;
    ram->id = 30;
    ram->tail[0] = 4;
    // This object gives the ram its position, and its presence is the difference from the lost ram
    // above.
    ram->route = std::make_unique<vehicle_routest>();
    ram->route->x = 8, ram->route->y = 8, ram->route->z = 0;
    world.vehicles.push_back(ram);
    invasion->ids25.push_back(30);
    unit_behaviour_choicest choice;
    propose_siege_works(*u, choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, BEHAVIOUR_BATTERING_RAM_CREW);
    ASSERT_NE(choice.ram_crew, nullptr);
    auto *worked = static_cast<ram_crewst *>(choice.ram_crew);
    EXPECT_EQ(worked->x, 8) << "a new ram starts where its vehicle stands";
    ASSERT_EQ(plotinfo.invasions.ram_crews.size(), 1u);

    // The ram kept with the keepstead (as a loaded game has it) is the one
    // worked again, where it had got to; one whose vehicle is gone is dropped.
    worked->x = 12;
    // Position and direction are changed by hand so that a rebuilt ram, which would start at x 8
    // again, can be told from the kept one.
    worked->direction = 2;
    auto stale = std::make_unique<ram_crewst>();
    // No vehicle has id 31, so the next call must drop this entry while keeping ram 30.
    stale->id = 31;
    plotinfo.invasions.ram_crews.push_back(std::move(stale));
    unit_behaviour_choicest again;
    propose_siege_works(*u, again, situation, PRIORITY_MAIN);
    // Comparing pointers proves that the same object is reused and not replaced by an equal one.
    ASSERT_EQ(again.ram_crew, worked);
    EXPECT_EQ(worked->x, 12);
    EXPECT_EQ(worked->direction, 2);
    ASSERT_EQ(plotinfo.invasions.ram_crews.size(), 1u);
    EXPECT_EQ(plotinfo.invasions.ram_crews[0]->id, 30);
}

TEST_F(invaders, AnEngineerBuildsTheNearestOpenRoutePointWithinNineTiles)
{
    u->profession = PROFESSION_SIEGE_ENGINEER;
    // The item only needs to report itself as blocks, so the test item overrides just its type.
    struct blocks_item : itemst_for_test {
        int16_t get_type() const override { return ITEM_TYPE_BLOCKS; }
    };
    u->inventory.push_back(new unit_inventory_itemst());
    u->inventory.back()->item = new blocks_item();
    // A route across a chasm: points 1 and 2 (3 and 4 tiles off) open space,
    // point 1 held by a building.
    invasion_entryst &r = route(7, 0);
    // From x 2 the points are 2, 3, 4 and 11 tiles away. The first keeps its floor and needs no
    // building, the second is occupied and the last is beyond nine tiles, which leaves x 6.
    for (int16_t x : {4, 5, 6, 13}) r.lists[0].push_back(x), r.lists[1].push_back(2), r.lists[2].push_back(0);
    for (int16_t x : {5, 6, 13}) world.get_map_block(x, 2, 0)->tiletype[x & 15][2] = TILETYPE_OPEN_SPACE;
    world.get_map_block(5, 2, 0)->occupancy[5][2] |= 4;
    // The tiles have just changed, so the walk groups must be marked for rebuilding before the
    // engineer looks at the route.
    world.walk_groups_dirty = true;
    unit_behaviour_choicest choice;
    propose_siege_works(*u, choice, situation, PRIORITY_MAIN);
    ASSERT_EQ(choice.kind, BEHAVIOUR_BUILD_ROUTE_STEP);
    EXPECT_EQ(choice.x, 6) << "the building's tile is never built on";
    EXPECT_EQ(u->construction_target.x, 6);
    for (unit_inventory_itemst *e : u->inventory) {
        delete e->item;
        delete e;
    }
    u->inventory.clear();
}

// Extends the invader fixture with a building destroyer of level 1 standing at (4, 4), right
// beside a door at (5, 4). The berserk mood from the base is removed here.
class building_attack : public invaders {
protected:
    buildingst *door = nullptr;
    building_attack()
    {
        creature.caste().buildingdestroyer = 1;
        creature.caste().viewrange = 20;
        u->mood = -1;
        u->pos = {4, 4, 0};
        door = building_handlerst_create_building(BUILDING_TYPE_DOOR);
        door->x1 = door->x2 = door->centerx = 5;
        door->y1 = door->y2 = door->centery = 4;
        door->z = 0;
        door->contained_items.push_back(new building_itemst());
        world.building_handler.all.push_back(door);
    }
    ~building_attack() override
    {
        // The door's item entry was allocated by the constructor, so it is freed here and the list
        // emptied before the door itself goes.
        for (building_itemst *i : door->contained_items) delete i;
        door->contained_items.clear();
    }
    unit_behaviour_choicest attack()
    {
        unit_behaviour_choicest choice;
        propose_building_attack(*u, choice, situation, PRIORITY_MAIN);
        return choice;
    }
};

TEST_F(building_attack, ALevelOneDestroyerBreaksAWoodenDoorOnlyWhileShut)
{
    auto &flags = static_cast<building_doorst *>(door)->door_flags;
    struct row {
        int16_t mat;
        uint16_t flags;
        bool target;
    };
    // The rows separate material from state. Material 420 is attacked when forbidden, or when
    // closed by a mechanism, but not when neither holds; material 0 is spared even when forbidden.
    for (const row r : {row{420, DOOR_FLAG_FORBIDDEN, true}, row{420, 0, false}, row{0, DOOR_FLAG_FORBIDDEN, false},
                        row{420, DOOR_FLAG_MECHANISM | DOOR_FLAG_CLOSED, true}}) {
        door->mat_type = r.mat;
        flags = r.flags;
        // A refusal starts a 1200-tick wait in counter 66, and a chosen target is remembered on
        // the unit. Both are cleared so that a row is judged on its own door and not on the
        // previous result.
        u->target_building = nullptr;
        u->remove_status_entry(66);
        const unit_behaviour_choicest choice = attack();
        EXPECT_EQ(choice.kind == BEHAVIOUR_BREAK_OBSTACLE && choice.target_building == door, r.target)
            << "material " << r.mat << " flags " << r.flags;
        if (!r.target) {
            ASSERT_NE(u->get_status_counter(66), nullptr);
            EXPECT_EQ(*u->get_status_counter(66), 1200);
        }
    }
}

TEST_F(building_attack, WellsRoadsTrapsCagesChainsAndStockpilesAreNeverTargets)
{
    // Level 2 goes beyond the level the fixture sets, so a refusal here comes from the kind of
    // building and not from too weak a destroyer.
    creature.caste().buildingdestroyer = 2;
    for (int16_t type : {BUILDING_TYPE_WELL, BUILDING_TYPE_ROAD_DIRT, BUILDING_TYPE_ROAD_PAVED, BUILDING_TYPE_TRAP,
                         BUILDING_TYPE_CAGE, BUILDING_TYPE_CHAIN, BUILDING_TYPE_STOCKPILE, BUILDING_TYPE_WEAPON}) {
        buildingst *b = building_handlerst_create_building(type);
        b->x1 = b->x2 = b->centerx = 5;
        b->y1 = b->y2 = b->centery = 4;
        b->z = 0;
        b->contained_items.push_back(new building_itemst());
        // The list is replaced, not extended, so the door cannot be chosen in place of the
        // building under test.
        world.building_handler.all = {b};
        // Without this, every kind after the first could be refused merely because the wait was
        // still running.
        u->remove_status_entry(66);
        EXPECT_EQ(attack().kind, -1) << "kind " << type;
        delete b->contained_items.back();
        b->contained_items.clear();
        delete b;
    }
    // The list still points at the building deleted last, so the door is put back before teardown
    // walks the list.
    world.building_handler.all = {door};
}

TEST_F(building_attack, AMinerWithoutAPickBecomesStandardAtItsFirstNaturalWall)
{
    // Level 0 rules out attacking the door, which leaves the miner's branch. The route's one
    // point, (6, 4), is a natural wall two tiles off, and the miner carries nothing.
    creature.caste().buildingdestroyer = 0;
    u->profession = PROFESSION_MINER;
    invasion_entryst &r = route(7, 0);
    r.lists[0] = {6};
    r.lists[1] = {4};
    r.lists[2] = {0};
    world.get_map_block(6, 4, 0)->tiletype[6][4] = TILETYPE_LAYER_ROUGH_WALL;
    EXPECT_EQ(attack().kind, -1);
    EXPECT_EQ(u->profession, PROFESSION_STANDARD);
}

} // namespace
