// Units leaving the map: babies after adults, artifacts handed to a companion
// who can keep them, and departed units filed with a site's groups even when
// its list is full.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/activity.h"
#include "units/activity_service_event.h"
#include "units/unit_departures.h"
#include "units/personality.h"
#include "units/site_walker_state.h"
#include "units/unit_sub_records.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"
#include "worldgen/world_data.h"

namespace {

class UnitDepartures : public local_map_test {
protected:
    UnitDepartures()
    {
        make_map(1, 1, 1, 254);
        for (int32_t i = 0; i < 3; ++i) {
            units[i].id = i + 1;
            units[i].pos = {2, 2, 0};
            units[i].caste_flags.resize(CASTE_RAW_FLAG_COUNT);
            world.units_all.push_back(&units[i]);
            world.units_active.push_back(&units[i]);
        }
    }
    ~UnitDepartures() override
    {
        for (unitst &u : units)
            while (!u.inventory.empty()) u.remove_inventory_item(0);
        world.units_all.clear();
        world.units_active.clear();
    }
    unitst units[3];
};

TEST_F(UnitDepartures, GoneUnitsLeaveTheActiveListMergedAndOthersStay)
{
    units[0].flags1 |= UNIT_FLAGS1_GONE;
    units[1].flags1 |= UNIT_FLAGS1_GONE;
    units[1].profession = 104;  // a baby with its mother
    remove_departed_units();
    ASSERT_EQ(world.units_active.size(), 1u);
    EXPECT_EQ(world.units_active[0], &units[2]);
    for (int32_t i : {0, 1}) EXPECT_TRUE(units[i].flags2 & UNIT_FLAGS2_RELEASE_TO_POOL) << i;
    EXPECT_FALSE(units[2].flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
}

TEST_F(UnitDepartures, APackAnimalsArtifactGoesToACompanionWhoCanKeepIt)
{
    unitst &animal = units[0], &trader = units[1];
    for (unitst *u : {&animal, &trader}) {
        u->flags1 |= UNIT_FLAGS1_GONE | UNIT_FLAGS1_VISITING_GROUP_A;
        u->civ_id = 7;
    }
    trader.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    auto *crown = new actual_item_for_test(ITEM_TYPE_CROWN);
    crown->move_to_ground(2, 2, 0);
    crown->flags |= ITEM_FLAG_ARTIFACT;
    animal.add_inventory_item(crown, INVENTORY_HAULED, -1, -1, false);
    remove_departed_units();
    EXPECT_TRUE(animal.inventory.empty());
    ASSERT_EQ(trader.inventory.size(), 1u);
    EXPECT_EQ(trader.inventory[0]->item, crown);
    // The companion leaves as a figure who keeps the crown off the map.
    EXPECT_NE(trader.hist_figure_id, -1);
    EXPECT_FALSE(crown->flags & ITEM_FLAG_REMOVED);
    // The figure travels on in an army from where it left.
    const history_figurest *figure = world.history.find_figure(trader.hist_figure_id);
    ASSERT_NE(figure, nullptr);
    const histfig_state_profilest *where = figure->get_whereabouts();
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->state, 3);
    EXPECT_NE(where->army_id, -1);
}

TEST_F(UnitDepartures, AFullGroupListStillKeepsTheUnit)
{
    site_realizationst site;
    unitst &u = units[0];
    // The nearest group of the same destination takes it.
    site.unit_groups.resize(2);
    site.unit_groups[0] = {.count = 2, .x = 10, .y = 10, .destination = 4};
    site.unit_groups[1] = {.count = 1, .x = 3, .y = 3, .destination = 4};
    EXPECT_TRUE(merge_into_site_groups(u, site, 4, 2, 2));
    EXPECT_EQ(site.unit_groups[1].count, 2);
    EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);

    // A new destination: a new entry while there is room.
    EXPECT_TRUE(merge_into_site_groups(u, site, 9, 0, 0));
    ASSERT_EQ(site.unit_groups.size(), 3u);
    EXPECT_EQ(site.unit_groups[2].count, 1);
    EXPECT_EQ(site.unit_groups[2].destination, 9);

    // A full list: the nearest group of the site, whatever its destination.
    site.unit_groups.assign(SITE_UNIT_GROUP_LIMIT, {.count = 1, .x = 100, .y = 100, .destination = 1});
    site.unit_groups[7].x = 5;
    u.flags2 = 0;
    EXPECT_TRUE(merge_into_site_groups(u, site, 9, 6, 6));
    EXPECT_EQ(site.unit_groups.size(), SITE_UNIT_GROUP_LIMIT);
    EXPECT_EQ(site.unit_groups[7].count, 2);
    EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);
}

// A departing unit is no longer followed; one that stays the keepstead's
// while away leaves the activities of its occupations but keeps others.
TEST_F(UnitDepartures, ALeaverIsNoLongerFollowedAndATiedOneLeavesItsOccupations)
{
    units[0].flags1 |= UNIT_FLAGS1_GONE;
    units[2].follow_unit = units[0].id;
    remove_departed_units();
    EXPECT_EQ(units[2].follow_unit, -1);

    auto *served = new activity_entryst();
    served->id = 5;
    served->type = ACTIVITY_KIND_OCCUPATION;
    auto *played = new activity_entryst();
    played->id = 6;
    played->type = 1;
    world.activities = {served, played};
    units[1].activity_ids_b = {5, 6};
    leave_occupation_activities(units[1]);
    EXPECT_EQ(units[1].activity_ids_b, std::vector<int32_t>{6});
    world.activities.clear();
    delete served;
    delete played;
}

// A figure going abroad has its need to wander met.
TEST_F(UnitDepartures, AFigureLeavingMeetsItsNeedToWander)
{
    unitst &traveller = units[0];
    traveller.flags1 |= UNIT_FLAGS1_GONE | UNIT_FLAGS1_IMPORTANT;
    traveller.create_soul();
    auto *wander = new need_entryst();
    wander->type = 26;
    wander->level = -5000;
    traveller.current_soul->personality.need.push_back(wander);
    traveller.current_soul->personality.flags |= PERSONALITY_FLAG_FOCUS_CURRENT;
    remove_departed_units();
    EXPECT_EQ(wander->level, 400);
    EXPECT_FALSE(traveller.current_soul->personality.flags & PERSONALITY_FLAG_FOCUS_CURRENT);
}

// A site's inhabitant walking off is counted back into its home's group at
// the site; with the site's list full it still joins the site's nearest
// group. The creatures of a travelling group go on as heads of its army:
// two alike make one group of two.
TEST_F(UnitDepartures, InhabitantsGoBackToTheirSiteAndAGroupsCreaturesToItsArmy)
{
    // The world map and what the pass makes go again whatever the checks say.
    struct world_guard {
        world_datast data;
        world_datast *old_data = world.world_data;
        std::vector<armyst *> old_armies = world.armies;
        world_guard() { world.world_data = &data; }
        ~world_guard()
        {
            for (armyst *a : std::vector<armyst *>(world.armies))
                if (std::find(old_armies.begin(), old_armies.end(), a) == old_armies.end()) army_remove_wrapper(*a);
            world.army_controllers.clear();
            world.world_data = old_data;
        }
    } guard;
    auto *site = new world_sitest();  // owned by the world map
    site->id = 4;
    site->realization = std::make_unique<site_realizationst>();
    std::vector<site_unit_groupst> &table = site->realization->unit_groups;
    table.push_back({.count = 1, .x = 0, .y = 0, .destination = 3});
    guard.data.sites = {site};

    unitst &inhabitant = units[0];
    inhabitant.flags1 |= UNIT_FLAGS1_GONE;
    inhabitant.site_membership = std::make_unique<unit_site_membershipst>();
    inhabitant.site_membership->site_id = 4;
    inhabitant.home_site = std::make_unique<unit_home_sitest>();
    inhabitant.home_site->site_id = 4;
    inhabitant.home_site->structure_id = 3;

    army_controllerst *controller = pool_new_army_controller_with_id();
    controller->entity_id = -1;
    for (unitst *soldier : {&units[1], &units[2]}) {
        soldier->flags1 |= UNIT_FLAGS1_GONE;
        soldier->race = 6;
        soldier->pos = {40, 20, 0};
        soldier->army_controller = controller;
        soldier->army_controller_id = controller->id;
    }
    remove_departed_units();

    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].count, 2);
    std::vector<const armyst *> made;
    for (const armyst *a : world.armies)
        if (a->controller_id == controller->id) made.push_back(a);
    ASSERT_EQ(made.size(), 1u);
    const armyst &army = *made[0];
    EXPECT_EQ(army.pos_x, 40 / 16);
    EXPECT_EQ(army.pos_y, 20 / 16);
    ASSERT_EQ(army.population_groups.size(), 1u);
    EXPECT_EQ(army.population_groups[0]->race_caste, 6);
    EXPECT_EQ(army.population_groups[0]->count, 2);
    for (unitst &u : units) EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_RELEASE_TO_POOL);

    // The list full of other homes: the nearest group of the site takes it.
    table.assign(SITE_UNIT_GROUP_LIMIT, {.count = 1, .x = 90, .y = 90, .destination = 8});
    table[12].x = table[12].y = 1;
    unitst late;
    late.id = 9;
    late.pos = {2, 2, 0};
    late.site_membership = std::make_unique<unit_site_membershipst>();
    late.site_membership->site_id = 4;
    late.home_site = std::make_unique<unit_home_sitest>();
    late.home_site->site_id = 4;
    late.home_site->structure_id = 3;
    EXPECT_TRUE(count_back_into_site(world, late));
    EXPECT_EQ(table[12].count, 2);
    EXPECT_EQ(table.size(), SITE_UNIT_GROUP_LIMIT);
}

}  // namespace
