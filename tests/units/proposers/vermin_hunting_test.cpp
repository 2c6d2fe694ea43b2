// Gobblers and hunters of small creatures: gobble lists by creature and
// caste ("ALL" for any), soil dwellers never hunted, the nearest vermin in
// reach hunted, and a kill carried to an owner before anything else.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "objects/item.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Puts a hunter at 5,5 on an open floor, with a rat kind of two castes to prey on. Tests give the
// hunter its habits through caste flags, place vermin with rat() and ask propose() for a single
// decision; the order of the rats in world.vermin is the order of the calls.
class vermin_hunting : public local_map_test {
protected:
    one_caste_creature hunter_kind, rat_kind;
    unitst u;
    unit_situationst situation;
    vermin_hunting()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        world.walk_groups_dirty = true;
        rat_kind.creature().token = "RAT";
        // The flags need their full size before a test sets the soil flag on them.
        rat_kind.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
        rat_kind.caste().token = "FEMALE";
        // The caste already present becomes FEMALE, index 0; this one is MALE, index 1, which is
        // what rat() takes as its last argument.
        auto *male = new caste_rawst();
        male->token = "MALE";
        rat_kind.creature().caste.push_back(male);
        u.id = 1;
        u.race = hunter_kind.race;
        u.caste = 0;
        u.pos = {5, 5, 0};
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    }
    ~vermin_hunting() override
    {
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
    verminst *rat(int16_t x, int16_t y, int16_t caste = 0)
    {
        auto *v = new verminst();
        v->race = (int16_t)rat_kind.race;
        v->caste = caste;
        v->x = x, v->y = y, v->z = 0;
        // The record joins the world's list here; the returned pointer is only for further changes
        // by the caller.
        world.vermin.push_back(v);
        return v;
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_vermin_hunting(choice, situation, PRIORITY_DAILY);
        return choice;
    }
};

TEST_F(vermin_hunting, GobbleListsTakeACreatureByCasteOrAll)
{
    u.caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_GOBBLER);
    // The creature and caste lists run side by side: RAT at entry 0 pairs with MALE at entry 0, so
    // both must have the same length.
    hunter_kind.caste().gobble_vermin_creature = {"RAT"};
    hunter_kind.caste().gobble_vermin_caste = {"MALE"};
    rat(5, 5, 0);
    EXPECT_EQ(propose().kind, -1) << "a female rat is not on the list";
    rat(5, 5, 1);
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_EAT_VERMIN);
    EXPECT_EQ(c.target_param, 1);
    hunter_kind.caste().gobble_vermin_caste = {"ALL"};
    // Moves the male off the hunter's tile, which leaves the female, let in by ALL, as the one
    // that can be eaten.
    world.vermin.back()->x = 9;
    c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_EAT_VERMIN);
    EXPECT_EQ(c.target_param, 0);
}

TEST_F(vermin_hunting, HuntersGoForTheNearestInReachButNeverForSoilDwellers)
{
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HUNTS_VERMIN);
    // The rats are 4, 2 and 7 tiles away. The nearest is in the middle of the list, so taking
    // simply the first or the last would fail.
    rat(9, 5);
    rat(7, 5);
    rat(12, 5);  // 7 away: beyond reach
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_TO_GOAL_86);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(c.x, 7);
    // The flag belongs to the kind, so it rules out all three rats at once.
    rat_kind.creature().flags.set_flag(CREATURE_RAW_FLAG_VERMIN_SOIL);
    for (int i = 0; i < 200; ++i) ASSERT_NE(propose().kind, BEHAVIOUR_GO_TO_GOAL_86);
}

TEST_F(vermin_hunting, AKillGoesToTheOwnerFirst)
{
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HUNTS_VERMIN);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER);
    unitst owner;
    owner.id = 2;
    owner.pos = {12, 12, 0};
    // The owner is a local, so the list that points at it is emptied at the end of the test.
    world.units_all = {&u, &owner};
    u.relationship_ids[0] = 2;
    itemst_for_test kill;
    auto *entry = new unit_inventory_itemst;
    entry->item = &kill;
    u.inventory.push_back(entry);
    // A rat one tile away is bait: the hunter must pass it by while it holds a kill.
    rat(6, 5);
    EXPECT_EQ(propose().kind, -1) << "carrying the kill home";
    EXPECT_EQ(u.follow_unit, 2);
    // The owner is still far off at 12,12, so the kill stays in hand and only the following has
    // begun.
    EXPECT_EQ(u.inventory.size(), 1u);
    world.units_all.clear();
}

} // namespace

namespace {

// Adds wild populations to the hunter's map for search_for_vermin, which makes new vermin instead
// of looking for those already there.
class vermin_search : public vermin_hunting {
protected:
    local_populationst *population(int32_t race)
    {
        auto *p = new local_populationst();
        p->kind = 3;
        p->race = (int16_t)race;
        int16_t sx, sy;
        // The population is keyed to the region square of the hunter's own tile, so that a search
        // from 5,5 finds it.
        get_region_square_of_tile(world, sx, sy, 5, 5, 0);
        p->key.square_x = sx;
        p->key.square_y = sy;
        world.local_populations.push_back(p);
        return p;
    }
};

TEST_F(vermin_search, APopulationWithoutCastesAboutEndsTheSearchEmptyHanded)
{
    one_caste_creature casteless;
    casteless.creature().caste.clear();  // no caste to make a record of
    population(casteless.race);
    // Many searches are made so that a find is drawn at some point; even then no record may
    // appear, while the search is still announced.
    for (int i = 0; i < 200; ++i) u.search_for_vermin("search", "searches");
    EXPECT_TRUE(world.vermin.empty());
    EXPECT_NE(last_report_text().find(" searches the "), std::string::npos) << last_report_text();
}

TEST_F(vermin_search, SmallCreaturesTurnUpNowAndThenOneToThreeAtATime)
{
    population(rat_kind.race);
    int32_t finds = 0;
    for (int i = 0; i < 200; ++i) {
        const size_t before = world.vermin.size();
        u.search_for_vermin("search", "searches");
        const size_t made = world.vermin.size() - before;
        ASSERT_LE(made, 3u);
        // Adds one for each successful search, whether it made one, two or three creatures.
        finds += made > 0;
    }
    // One in five of 200 searches is about 40, well inside the bounds.
    EXPECT_GT(finds, 15);
    EXPECT_LT(finds, 70) << "about one search in five";
    EXPECT_EQ(world.vermin.back()->race, rat_kind.race);
    // The find appears at the searcher's own x.
    EXPECT_EQ(world.vermin.back()->x, 5);
}

} // namespace
