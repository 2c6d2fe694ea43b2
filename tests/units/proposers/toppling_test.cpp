// Toppling: who can reach a building (next to it, a level up or down through
// an opening, not a bridge's open span), a building gone from the world is
// let go unread, a fallen one is announced and ends everyone's aim at it;
// and the curse of the temple's god on a worshipper who wrecks its things.
#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "defs/histfig_vocab.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/proposers/toppling.h"
#include "units/unit_action.h"
#include "world/next_ids.h"
#include "world/tile_flags.h"
#include "worldgen/world_data.h"

namespace {

// Two knock-down services for the tests, one whose building falls at every blow and one whose
// building never does.
bool falls(buildingst &, unitst &) { return true; }
bool stands(buildingst &, unitst &) { return false; }

// Gives an empty string when there are no reports, so a search in it fails the test instead of
// reading past the list.
std::string last_report()
{
    return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
}

// Places a culprit at 5,5 beside a statue at 6,5 and installs a service under which nothing falls.
// Tests swap the service, move the culprit or take the building out of the world, then call
// topple_building and look at its result, the reports and the units' aims. The service is global,
// so the destructor resets it.
class toppling : public unit_action_map {
protected:
    unitst &culprit;
    buildingst *statue = nullptr;
    const int32_t saved_next_id = next_building_global_id;
    toppling() : culprit(make_unit(1, 5, 5, 0, "Urist"))
    {
        set_knock_down_service(stands);
        statue = building_handlerst_create_building(BUILDING_TYPE_STATUE);
        statue->x1 = statue->x2 = statue->centerx = 6;
        statue->y1 = statue->y2 = statue->centery = 5;
        statue->z = 0;
        set_occupancy_flags(world, 6, 5, 0, 3);
    }
    ~toppling() override
    {
        set_knock_down_service(nullptr);
        world.building_handler.clear();
        next_building_global_id = saved_next_id;
    }
    // Counts the culprit's pause actions; each real attempt leaves one, so the count tells
    // attempts from refusals.
    int pauses() const
    {
        int n = 0;
        for (const unit_actionst *a : culprit.actions) n += a->kind == UNIT_ACTION_WORK_PAUSE;
        return n;
    }
};

TEST_F(toppling, OnlyAUnitBesideTheBuildingCanTryIt)
{
    struct {
        int16_t x, y, z;
        bool tries;
    } cases[] = {{5, 5, 0, true}, {7, 6, 0, true}, {4, 5, 0, false}, {6, 7, 0, false}};
    // True means that a blow was struck, not that the statue fell, as the service in force lets it
    // stand. 5,5 and the diagonal 7,6 are one tile off; 4,5 and 6,7 are two.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        culprit.pos = {c.x, c.y, c.z};
        EXPECT_EQ(topple_building(culprit, *statue), c.tries);
    }
    EXPECT_EQ(pauses(), 2) << "each attempt is a blow";

    // Levels apart: one up needs an opening, two up never.
    make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
    // The new map starts without the statue's occupancy, so it is set again before the culprit
    // tries from two levels up.
    set_occupancy_flags(world, 6, 5, 0, 3);
    culprit.pos = {5, 5, 2};
    EXPECT_FALSE(topple_building(culprit, *statue));

    // A bridge's tiles of occupancy 2 are its open span.
    make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
    buildingst *bridge = building_handlerst_create_building(BUILDING_TYPE_BRIDGE);
    bridge->x1 = bridge->centerx = 6, bridge->x2 = 6;
    bridge->y1 = bridge->centery = 5, bridge->y2 = 5;
    bridge->z = 0;
    // Occupancy 2 makes the tile open span, so being next to it is not enough.
    set_occupancy_flags(world, 6, 5, 0, 2);
    culprit.pos = {5, 5, 0};
    EXPECT_FALSE(topple_building(culprit, *bridge));
    // Clears the low three bits first, so that the old 2 does not remain beside the new 1. The
    // bridge and the culprit stay put, which leaves the occupancy as the only change.
    world.clear_occupancy_bits(6, 5, 0, 7);
    set_occupancy_flags(world, 6, 5, 0, 1);
    EXPECT_TRUE(topple_building(culprit, *bridge));
}

TEST_F(toppling, ABuildingGoneIsLetGoUnread)
{
    culprit.target_building = statue;
    // The statue leaves the list but is not deleted, so the test can put it back below for the
    // teardown.
    std::erase(world.building_handler.all, statue);
    EXPECT_FALSE(topple_building(culprit, *statue)) << "nothing to report as done";
    EXPECT_EQ(culprit.target_building, nullptr);
    world.building_handler.all.push_back(statue);

    // Nothing can fall until the buildings side takes blows.
    set_knock_down_service(nullptr);
    // The statue is in the world again; this time the missing service makes the attempt fail, and
    // the aim must still be dropped.
    culprit.target_building = statue;
    EXPECT_FALSE(topple_building(culprit, *statue));
    EXPECT_EQ(culprit.target_building, nullptr);
}

TEST_F(toppling, AFallenBuildingIsToldAndEveryonesAimAtItEnds)
{
    set_knock_down_service(falls);
    unitst &other = make_unit(2, 9, 9);
    // A second unit aims at the same statue, to show that the fall clears more than the culprit's
    // own target.
    other.target_building = statue;
    other.set_status_counter(66, 1200);
    EXPECT_TRUE(topple_building(culprit, *statue));
    EXPECT_EQ(other.target_building, nullptr);
    // Counter 66 was running at 1200 and must be gone altogether, not merely set to zero.
    EXPECT_EQ(other.get_status_counter(66), nullptr);
    EXPECT_NE(last_report().find(" toppled by "), std::string::npos) << last_report();

    // A culprit the player cannot see is not named.
    culprit.flags1 |= UNIT_FLAGS1_HIDDEN;
    // The tame bit is cleared along with hiding the unit, so that it cannot make the culprit known
    // to the player.
    culprit.flags1 &= ~UNIT_FLAGS1_TAME;
    // This service only answers true and removes nothing, so the same statue can fall a second
    // time.
    EXPECT_TRUE(topple_building(culprit, *statue));
    const std::string told = last_report();
    // Guards the subtraction below: with fewer than nine characters the unsigned size would wrap
    // round. The ending \" toppled.\" is exactly nine long, so a match rules out a name after it.
    ASSERT_GE(told.size(), 9u);
    EXPECT_EQ(told.substr(told.size() - 9), " toppled.") << told;
}

// A temple of a religion with twelve gods, a curse two of them can lay.
class deity_curses : public toppling {
protected:
    historical_entityst religion;
    history_figurest worshipper;
    std::vector<std::unique_ptr<history_figurest>> gods;
    interactionst *curse = nullptr;
    deity_curses()
    {
        world.world_data = new world_datast();
        auto *site = new world_sitest();
        site->id = 3;
        // The curse finds its gods by a chain of ids: site 3, building 0 in it, religion 40, then
        // that religion's deity_ids. Each id here must agree with the arguments used in the tests.
        auto *temple = new abstract_buildingst(ABSTRACT_BUILDING_TEMPLE);
        temple->id = 0;
        temple->religion_id = 40;
        site->buildings.push_back(temple);
        world.world_data->sites.push_back(site);
        religion.id = 40;
        world.entities.push_back(&religion);
        // The figures by id: the worshipper, then the gods.
        worshipper.global_id = 50;
        // The figure takes the race of the fixture's creature, so that it matches the culprit it
        // stands for.
        worshipper.race = creature.race;
        worshipper.caste = 0;
        world.history.figures.push_back(&worshipper);
        for (int32_t i = 0; i < 12; ++i) {
            gods.push_back(std::make_unique<history_figurest>());
            // God i has id 100 + i, in list order, so 102 is the third god and 110 the eleventh.
            gods.back()->global_id = 100 + i;
            gods.back()->flags.resize(32);
            gods.back()->flags.set_flag(HISTFIG_FLAG_DEITY);
            world.history.figures.push_back(gods.back().get());
            religion.deity_ids.push_back(100 + i);
        }
        // Ties the unit on the map to the worshipper's figure, where its faith is looked up.
        culprit.hist_figure_id = 50;

        curse = new interactionst();
        auto *source = new interaction_source_deityst();
        // Hint 0 marks the major curse; the test that changes it to 1 gets no curse at all.
        source->usage_hints = {0};
        curse->sources.push_back(source);
        auto *target = new interaction_target_creaturest();
        target->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
        curse->targets.push_back(target);
        auto *effect = new interaction_effectst();
        // The index refers to the curse's list of targets, where entry 0 is the creature target
        // added above.
        effect->target_indexes = {0};
        curse->effects.push_back(effect);
        world.raws.interactions.definitions.push_back(curse);
    }
    ~deity_curses() override
    {
        world.raws.interactions.clear();
        std::erase(world.entities, &religion);
        // The links were made through worships() and are freed here; the figures then leave the
        // world before the members behind those pointers are destroyed.
        for (histfig_hf_linkst *l : worshipper.histfig_links) delete l;
        worshipper.histfig_links.clear();
        world.history.figures.clear();
    }
    void worships(int32_t god)
    {
        worshipper.add_hf_link(HISTFIG_HF_LINK_DEITY, god, 50);
    }
    // Counts the calls to deity_curse after which the list of reports has grown. A curse without a
    // message would not be counted, so this measures what the player is told.
    int cursed_times(int tries)
    {
        int n = 0;
        push_random_seed(9);
        for (int i = 0; i < tries; ++i) {
            const size_t before = world.reports.reports.size();
            deity_curse(culprit, 3, 0);
            n += world.reports.reports.size() != before;
        }
        pop_random_generator();
        return n;
    }
};

TEST_F(deity_curses, OnlyAWorshipperOfTheDrawnGodIsCursed)
{
    EXPECT_EQ(cursed_times(50), 0) << "a non-worshipper never";
    // The draw covers the first ten gods, 100 to 109, so faith in 110 never helps.
    worships(110);  // the religion's eleventh god is never drawn
    EXPECT_EQ(cursed_times(100), 0);
    worships(102);
    // One god in ten draws gives about 10 curses in 100 tries; under 30 leaves room for chance.
    const int n = cursed_times(100);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 30) << "about one draw in ten";
    EXPECT_NE(last_report().find("has been cursed by"), std::string::npos) << last_report();

    // Without a major curse in the god's gift nothing happens.
    static_cast<interaction_source_deityst *>(curse->sources[0])->usage_hints = {1};
    EXPECT_EQ(cursed_times(100), 0);
}

TEST_F(deity_curses, AHiddenCulpritOrAMissingTempleGivesNoMessage)
{
    worships(102);
    // With every god worshipped, each draw hits, so all five tries give a message and no luck is
    // involved. God 102 gets a second link, which does no harm to the count.
    for (int32_t i = 0; i < 12; ++i) worships(100 + i);
    EXPECT_EQ(cursed_times(5), 5);
    culprit.flags1 |= UNIT_FLAGS1_HIDDEN;
    culprit.flags1 &= ~UNIT_FLAGS1_TAME;
    EXPECT_EQ(cursed_times(5), 0);
    // The culprit is visible again, so the silence that follows comes from the place: no building
    // 1 at site 3, no site 4, and no site at all for -1.
    culprit.flags1 &= ~UNIT_FLAGS1_HIDDEN;
    const size_t before = world.reports.reports.size();
    deity_curse(culprit, 3, 1);
    deity_curse(culprit, 4, 0);
    deity_curse(culprit, -1, 0);
    EXPECT_EQ(world.reports.reports.size(), before);
}

}  // namespace
