// Courtship thresholds, divorce and weddings; crimes with their witnesses;
// the thought of admiring a building and the items on display.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "core/dated_reference.h"
#include "objects/artifact_record.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Checks what units do to one another and feel about their surroundings: falling in love,
// marrying, divorcing, witnessing crimes, leading their young and admiring buildings or items. The
// fixture swaps the global unit, incident and figure lists for empty ones, sets keepstead mode and
// civilisation 3, and puts the old state back afterwards. Tests place people with citizen(), call
// a method on them, then read the result from relationship slots, incident reports or the emotions
// in the soul. Other globals, such as the building list, the led units and the artifacts, lie
// outside the fixture, so a test that changes them restores them itself.
class unit_social : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copies hold pointers only. Clearing the live lists frees nothing, and the objects
        // listed before the test must still exist when TearDown puts them back.
        saved_units_ = world.units_all;
        saved_active_ = world.units_active;
        saved_incidents_ = world.incidents;
        saved_figures_ = world.history.figures;
        world.units_all.clear();
        world.units_active.clear();
        world.incidents.clear();
        world.history.figures.clear();
        saved_mode_ = gamemode;
        saved_civ_ = plotinfo.civ_id;
        gamemode = GAMEMODE_KEEPSTEAD;
        // citizen() gives its units this same number, which is what makes them the keepstead's own
        // people. A unit with another civ_id, such as -1 or 8 below, is no citizen.
        plotinfo.civ_id = 3;
    }
    void TearDown() override
    {
        // Incidents and figures still listed belong to the test and are deleted here, so a test
        // must not delete one it leaves in the list. This has to come before the saved lists
        // return, or their objects would be deleted instead.
        for (incidentst *i : world.incidents) delete i;
        for (history_figurest *f : world.history.figures) delete f;
        // The lists are emptied before the pool is cleared, so they do not keep pointers to units
        // that are gone.
        world.units_all.clear();
        world.units_active.clear();
        unit_pool_clear();
        world.units_all = saved_units_;
        world.units_active = saved_active_;
        world.incidents = saved_incidents_;
        world.history.figures = saved_figures_;
        gamemode = saved_mode_;
        plotinfo.civ_id = saved_civ_;
    }
    // A citizen who sees, thinks and remembers, standing at (x, y, 0).
    unitst *citizen(int16_t x, int16_t y)
    {
        unitst *u = unitst::create();
        u->civ_id = 3;
        u->pos = {x, y, 0};
        // The flags are set on the unit itself, so no creature definition is needed. EXTRAVISION
        // is the one the crime test takes away to make a unit blind.
        u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u->caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
        u->add_to_active_list();
        return u;
    }

private:
    std::vector<unitst *> saved_units_, saved_active_;
    std::vector<incidentst *> saved_incidents_;
    std::vector<history_figurest *> saved_figures_;
    int32_t saved_mode_ = 0, saved_civ_ = 0;
};

} // namespace

TEST_F(unit_social, CourtshipThresholds)
{
    // The two numbers work together. With 120 as the second, the first has to reach 60, while with
    // 150 a first of 30 is enough. Neither makes up for too little of the other: 29 fails even
    // beside 200, and 500 fails beside 99.
    EXPECT_FALSE(courtship_may_fall_in_love(59, 120));
    EXPECT_TRUE(courtship_may_fall_in_love(60, 120));
    EXPECT_TRUE(courtship_may_fall_in_love(30, 150));
    EXPECT_FALSE(courtship_may_fall_in_love(29, 200));
    EXPECT_FALSE(courtship_may_fall_in_love(500, 99));
    EXPECT_FALSE(courtship_may_marry(49));
    EXPECT_TRUE(courtship_may_marry(50));
}

TEST_F(unit_social, DivorceEndsTheMarriageOnBothSides)
{
    unitst *a = citizen(1, 1), *b = citizen(2, 1);
    // A marriage is also kept as links between historical figures, looked up below by
    // hist_figure_id, so both partners need their figure before the wedding.
    a->get_or_make_nemesis(false, false, false);
    b->get_or_make_nemesis(false, false, false);
    jobst job;
    job.job_type = 17;
    // One busy partner is enough to put the wedding off. The job lives on the stack, so the
    // pointer has to be reset before the test ends.
    a->current_job = &job;
    EXPECT_FALSE(unitst::wed(*a, *b)) << "the wedding waits for the job";
    // Slot 1 holds the unit id of the spouse, or -1 for none. The refused wedding must leave it
    // untouched.
    EXPECT_EQ(a->relationship_ids[1], -1);
    a->current_job = nullptr;
    ASSERT_TRUE(unitst::wed(*a, *b));
    EXPECT_EQ(a->relationship_ids[1], b->id);
    EXPECT_EQ(b->relationship_ids[1], a->id);
    EXPECT_EQ(a->get_figure_hf_link_strength(HISTFIG_HF_LINK_SPOUSE, b->hist_figure_id), 100);

    // The pair cache is indexed by the slots of both units in either order, so one couple has two
    // cells. Divorce has to reset both to -1, or a value stored during the marriage would still be
    // found from one side.
    a->pair_cache_slot = 4;
    b->pair_cache_slot = 5;
    world.unit_pair_cache.cells[4][5] = world.unit_pair_cache.cells[5][4] = 1;
    unitst::divorce(*a, *b);
    EXPECT_EQ(a->relationship_ids[1], -1);
    EXPECT_EQ(b->relationship_ids[1], -1);
    // A strength of 0 means there is no such link. The spouse link is not merely weakened: it
    // gives way to a former spouse link of strength 100.
    EXPECT_EQ(a->get_figure_hf_link_strength(HISTFIG_HF_LINK_SPOUSE, b->hist_figure_id), 0);
    EXPECT_EQ(b->get_figure_hf_link_strength(HISTFIG_HF_LINK_FORMER_SPOUSE, a->hist_figure_id), 100);
    EXPECT_EQ(world.unit_pair_cache.cells[4][5], -1);
    EXPECT_EQ(world.unit_pair_cache.cells[5][4], -1);
    // These slots were written by hand and not handed out by the cache, so they are taken back
    // before the units are cleared.
    a->pair_cache_slot = b->pair_cache_slot = -1;
}

TEST_F(unit_social, CrimesAreSeenWithinTenTilesByTheFirstHundred)
{
    unitst *thief = citizen(50, 50);
    // Seven tiles off both ways gives the square root of 98, about 9.9, which is just inside. The
    // next unit, at exactly 10, is already outside, so the limit itself does not count.
    unitst *near = citizen(57, 57);  // 9.9 tiles
    unitst *far = citizen(60, 50);   // exactly 10
    // One tile away but on the next level up, which is enough to miss the crime.
    unitst *above = citizen(51, 50);
    above->pos.z = 1;
    unitst *blind = citizen(51, 51);
    blind->caste_flags.clear_flag(CASTE_RAW_FLAG_EXTRAVISION);
    EXPECT_EQ(thief->report_crime(4, nullptr), nullptr) << "murder is recorded elsewhere";
    incidentst *incident = thief->report_crime(6, near);
    ASSERT_NE(incident, nullptr);
    // The victim may be a witness too. Comparing the whole list also proves that the thief, far,
    // above and blind were left out.
    EXPECT_EQ(incident->witnesses, (std::vector<int32_t>{near->id}));
    // The first participant is the one the crime was done to, the second the one who did it.
    EXPECT_EQ(incident->participants[0].unit_id, near->id);
    EXPECT_EQ(incident->participants[1].unit_id, thief->id);
    ASSERT_EQ(near->incident_reports.size(), 1u);
    EXPECT_EQ(near->incident_reports[0]->incident_id, incident->id);
    EXPECT_TRUE(far->incident_reports.empty());

    // All of these stand two tiles from the thief and could see the crime, and near is still in
    // range as well, so only the limit keeps the list at 100. The crime itself needs no victim:
    // null is accepted.
    for (int i = 0; i < 120; ++i) citizen(50, 52);
    incidentst *crowded = thief->report_crime(6, nullptr);
    ASSERT_NE(crowded, nullptr);
    EXPECT_EQ(crowded->witnesses.size(), 100u);
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(thief->report_crime(6, nullptr), nullptr);
}

TEST_F(unit_social, AdmiringABuildingByItsValue)
{
    struct casest {
        int32_t value;
        bool owned, arranged;
        // In these rows the kind equals 27, plus 1 if owned, plus 2 if arranged, so both together
        // give 30. Strength does not follow value alone: 50000 with neither gives 30, while 8000
        // with both gives 100.
        int32_t kind, strength;
    } cases[] = {
        {50000, false, false, 27, 30}, {10000, true, false, 28, 40}, {8000, true, true, 30, 100},
        {1000, false, true, 29, 22},
    };
    for (const casest &c : cases) {
        // No row expects 0, so an output that was left unwritten fails the check.
        int32_t kind = 0, strength = 0;
        admiration_thought(c.value, c.owned, c.arranged, kind, strength);
        EXPECT_EQ(kind, c.kind) << c.value;
        EXPECT_EQ(strength, c.strength) << c.value;
    }
}

TEST_F(unit_social, NoNeighbourNoMeetingAndYoungInTow)
{
    unitst *mother = citizen(5, 5);
    citizen(6, 5);
    // Off any map nothing marks the tiles around: the units are not walked.
    EXPECT_FALSE(mother->meet_neighbouring_unit());

    unitst *calf = citizen(5, 6);
    calf->relationship_ids[2] = calf->relationship_ids[8] = mother->id;
    // The fixture does not save the list of led units, so it is kept and restored here.
    const std::vector<unitst *> saved_led = world.units_led;
    world.units_led = {calf};
    EXPECT_EQ(mother->count_following_offspring(), 0) << "without the mark";
    // The calf is led and names its mother in both cases. Only the mark on the mother changes the
    // count from 0 to 1, so code that gives a unit young to lead has to set it too.
    mother->flags4 |= UNIT_FLAGS4_YOUNG_IN_TOW;
    EXPECT_EQ(mother->count_following_offspring(), 1);
    world.units_led = saved_led;
}

namespace {

// A building whose type and value are plain fields, so a test can fix its worth without giving it
// materials or a maker.
struct valued_buildingst : building_actualst {
    int16_t type = 0;
    int32_t value = 0;
    int16_t get_type() const override { return type; }
    int32_t get_value() const override { return value; }
};

}  // namespace

TEST_F(unit_social, ABuildingBesideTheUnitIsAdmiredByItsValueAndAWorkshopOnlyByDesign)
{
    unitst *u = citizen(5, 5);
    // Thoughts are stored in the personality of the soul, so the viewer needs one.
    u->create_soul();
    auto *chair = new valued_buildingst();
    chair->type = 0;
    chair->value = 50000;
    chair->x1 = chair->x2 = chair->centerx = 6;
    chair->y1 = chair->y2 = chair->centery = 5;
    chair->z = 0;
    // It stands beside the unit and is worth more than the chair, yet its value must cause no
    // thought. The check for a single thought of subject 0 would fail on a second one of subject
    // 13.
    auto *workshop = new valued_buildingst();
    workshop->type = 13;
    workshop->value = 90000;
    workshop->x1 = workshop->x2 = workshop->centerx = 5;
    workshop->y1 = workshop->y2 = workshop->centery = 4;
    workshop->z = 0;
    // Four tiles off in both directions, too far to be admired whatever its worth.
    auto *far = new valued_buildingst();
    far->value = 90000;
    far->x1 = far->x2 = far->centerx = 9;
    far->y1 = far->y2 = far->centery = 9;
    far->z = 0;
    std::vector<buildingst *> &list = world.building_handler.lists[BUILDING_LIST_ACTUAL];
    const std::vector<buildingst *> saved = list;
    list = {chair, workshop, far};
    for (buildingst *b : list) b->set_stage(1);
    // Added after the loop above, so it keeps its initial stage. It is passed over although it is
    // adjacent and worth 90000.
    auto *unfinished = new valued_buildingst();
    unfinished->value = 90000;
    unfinished->x1 = unfinished->x2 = unfinished->centerx = 4;
    unfinished->y1 = unfinished->y2 = unfinished->centery = 5;
    unfinished->z = 0;
    list.push_back(unfinished);
    u->admire_surroundings();
    // Restored before the first assertion that can end the test, so the global list is not left
    // pointing at these buildings.
    list = saved;
    std::vector<const emotion_entryst *> thoughts;
    for (const emotion_entryst *e : u->current_soul->personality.emotions)
        if (e && e->kind >= 27 && e->kind <= 30) thoughts.push_back(e);
    ASSERT_EQ(thoughts.size(), 1u);
    EXPECT_EQ(thoughts[0]->kind, 27);
    EXPECT_EQ(thoughts[0]->subject, 0) << "the building's type";
    // The same strength as the table's row for 50000, neither owned nor arranged.
    EXPECT_EQ(thoughts[0]->magnitude, 30);
    EXPECT_EQ(thoughts[0]->subject2, 20000) << "the value, capped";
    delete chair;
    delete workshop;
    delete far;
    delete unfinished;
}

TEST_F(unit_social, TheFirstMostValuedItemOnDisplayMovesTheViewerAndADisplayedCorpseMakesItsDeathKnown)
{
    unitst *u = citizen(5, 5);
    u->create_soul();
    unitst *dead = citizen(20, 20);
    dead->civ_id = -1;  // no citizen: no announcement
    auto *incident = new incidentst();
    incident->id = 40;
    incident->type = INCIDENT_TYPE_DEATH;
    incident->participants[0].unit_id = dead->id;
    incident->participants[1].unit_id = 999;
    world.incidents.push_back(incident);
    // This completes the chain from body to report: the corpse names the dead unit, the unit names
    // incident 40, and the viewer receives a report of that incident.
    dead->incident_id = incident->id;

    auto *stored = new item_barst(false);
    auto *corpse = new item_corpsest(false);
    corpse->unit_id = dead->id;
    auto *bars = new item_barst(false);
    auto *display = new valued_buildingst();
    display->type = BUILDING_TYPE_DISPLAY_FURNITURE;
    display->value = 0;  // worth nothing itself: no building thought
    display->x1 = display->x2 = display->centerx = 6;
    display->y1 = display->y2 = display->centery = 5;
    display->z = 0;
    display->set_stage(1);
    // The order matters. The stored bars come first, so they would win the tie if they counted as
    // shown. The corpse comes before the other bars and wins because an equal appraisal does not
    // replace an earlier one.
    display->contained_items.push_back(new building_itemst{stored, 1});  // kept, not shown
    display->contained_items.push_back(new building_itemst{corpse, 0});
    display->contained_items.push_back(new building_itemst{bars, 0});
    std::vector<buildingst *> &list = world.building_handler.lists[BUILDING_LIST_ACTUAL];
    const std::vector<buildingst *> saved = list;
    list = {display};

    u->admire_surroundings();
    std::vector<const emotion_entryst *> thoughts;
    // The building kinds 27 to 30 are let through as well, so an unwanted thought about the
    // display itself would raise the count to 2.
    for (const emotion_entryst *e : u->current_soul->personality.emotions)
        if (e && ((e->kind >= 27 && e->kind <= 30) || e->kind == 234 || e->kind == 235)) thoughts.push_back(e);
    ASSERT_EQ(thoughts.size(), 1u);
    EXPECT_EQ(thoughts[0]->kind, 235) << "not the viewer's own display";
    EXPECT_EQ(thoughts[0]->subject, corpse->id) << "equal appraisals: the first shown";
    EXPECT_EQ(thoughts[0]->magnitude, 20);
    ASSERT_EQ(u->incident_reports.size(), 1u);
    EXPECT_EQ(u->incident_reports[0]->incident_id, 40);
    EXPECT_EQ(u->incident_reports[0]->kind, 1);
    EXPECT_EQ(incident->discovered_year, year);
    u->admire_surroundings();
    EXPECT_EQ(u->incident_reports.size(), 1u) << "known already";

    // A visitor learns of the artifact shown, once.
    const std::vector<artifact_recordst *> saved_artifacts = world.artifacts;
    // The record lives on the stack, so it has to leave world.artifacts before the test ends.
    artifact_recordst record(true);
    record.id = 900;
    world.artifacts = {&record};
    bind_artifact_record(record, *bars);
    unitst *visitor = citizen(7, 5);
    // Any number but the keepstead's own makes this unit a visitor.
    visitor->civ_id = 8;
    visitor->create_soul();
    visitor->admire_surroundings();
    visitor->admire_surroundings();
    int32_t topics = 0;
    for (const dated_referencest *topic : visitor->known_topics)
        if (topic && topic->kind == 25 && topic->id[0] == 900) ++topics;
    EXPECT_EQ(topics, 1);
    for (const dated_referencest *topic : u->known_topics) EXPECT_FALSE(topic && topic->kind == 25) << "a citizen";
    world.artifacts = saved_artifacts;
    // Cleared before the bars are deleted below, so the record does not refer to a deleted item
    // when it goes out of scope.
    record.item = nullptr;

    list = saved;
    // The entries are deleted one by one and the list emptied before the display goes, so its
    // destructor finds none of them. The three items are deleted separately.
    for (building_itemst *entry : display->contained_items) delete entry;
    display->contained_items.clear();
    delete display;
    delete stored;
    delete corpse;
    delete bars;
}
