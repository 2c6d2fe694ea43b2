// How a unit weighs the incidents it knows of against another person:
// performances keep their best quality, deaths weigh beasts and people
// apart, crimes mark blood-drinkers, and what the unit witnessed or heard of
// turns into the relationship kind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "history/crime.h"
#include "history/figure_match.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_relationship.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Two different ids, so a judgement that read the wrong participant slot would miss the figure
// that the match record names.
constexpr int32_t OTHER_FIGURE = 70, VICTIM_FIGURE = 71;

// Unit a is the judge and b the person judged; b is tied to the figure other by hist_figure_id.
// The world lists take raw pointers to members of this fixture, so SetUp saves the globals and
// TearDown puts them back before those members are destroyed.
class unit_incident_judgement : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_units_ = world.units_all;
        saved_figures_ = world.history.figures;
        saved_incidents_ = world.incidents;
        saved_crimes_ = world.crimes;
        saved_mode_ = gamemode;
        saved_year_ = year;
        saved_tick_ = season_count;
        gamemode = GAMEMODE_ADVENTURE;
        // The fixed date, year 100 and tick 1000, is what topic dates are measured against: year
        // 99 lies behind it, year 101 ahead.
        year = 100;
        season_count = 1000;
        a.id = 1;
        b.id = 2;
        b.hist_figure_id = OTHER_FIGURE;
        other.global_id = OTHER_FIGURE;
        victim.global_id = VICTIM_FIGURE;
        world.units_all = {&a, &b};
        world.history.figures = {&other, &victim};
        world.incidents.clear();
        world.crimes.clear();
        // The record describes the same figure that incident() puts in participants[1], so the
        // incidents built there match it unless a test changes that slot.
        match.figure_id = OTHER_FIGURE;
    }
    void TearDown() override
    {
        // The tests allocate topics and reports with new and hand them to a, so they are freed
        // here; clearing the lists keeps a from holding pointers to freed objects.
        for (dated_referencest *topic : a.known_topics) delete topic;
        a.known_topics.clear();
        for (incident_reportst *report : a.incident_reports) delete report;
        a.incident_reports.clear();
        world.units_all = saved_units_;
        world.history.figures = saved_figures_;
        world.incidents = saved_incidents_;
        world.crimes = saved_crimes_;
        gamemode = saved_mode_;
        year = saved_year_;
        season_count = saved_tick_;
    }
    // The world gets a raw pointer while incidents_ owns the object. The returned reference stays
    // valid when more incidents are added, because only the unique_ptr moves when the vector
    // grows.
    incidentst &incident(int32_t id, int32_t type)
    {
        incidents_.emplace_back(new incidentst());
        incidentst &n = *incidents_.back();
        n.id = id;
        n.type = type;
        n.participants[0].figure = VICTIM_FIGURE;
        n.participants[1].figure = OTHER_FIGURE;
        world.incidents.push_back(&n);
        return n;
    }
    // Judges one incident directly, whether or not a has heard of it. The value context is fresh
    // for each call, but match is shared, so what a call writes into it can be read afterwards.
    void judge(const incidentst &n, relationship_resultst &r)
    {
        value_contextst context;
        a.judge_incident(n, r, 0, context, match);
    }

    unitst a, b;
    history_figurest other, victim;
    figure_match_recordst match;
    std::vector<std::unique_ptr<incidentst>> incidents_;
    std::vector<std::unique_ptr<crimest>> crimes_;

private:
    std::vector<unitst *> saved_units_;
    std::vector<history_figurest *> saved_figures_;
    std::vector<incidentst *> saved_incidents_;
    std::vector<crimest *> saved_crimes_;
    int32_t saved_mode_ = 0, saved_year_ = 0, saved_tick_ = 0;
};

// The first call creates the performance and later calls add to the same one, so an incident can
// have several performers. The kind travels in value2 and the quality in value3.
void add_performer(incidentst &n, int32_t figure, int32_t kind, int32_t quality)
{
    if (!n.performance) n.performance = new incident_performancest();
    auto *entry = new incident_performer_entryst();
    entry->performer.figure = figure;
    entry->value2 = kind;
    entry->value3 = quality;
    n.performance->performers.push_back(entry);
}

}  // namespace

TEST_F(unit_incident_judgement, APerformanceKeepsItsBestQualityAndItsFirstExample)
{
    relationship_resultst r;
    incidentst &poem = incident(10, INCIDENT_TYPE_PERFORMANCE);
    add_performer(poem, 99, 0, 100);  // somebody else
    // The other's entry comes second, so the search has to go past the first performer. Quality 40
    // counts double, which gives 80.
    add_performer(poem, OTHER_FIGURE, 1, 40);
    judge(poem, r);
    EXPECT_EQ(r.counts[18], 80);
    EXPECT_EQ(r.count_example[18], 10);

    incidentst &weaker = incident(11, INCIDENT_TYPE_PERFORMANCE);
    add_performer(weaker, OTHER_FIGURE, 1, 30);
    // The same result record is passed in again. Quality 30 would give 60, below the 80 already
    // there, so neither the count nor its example incident changes.
    judge(weaker, r);
    EXPECT_EQ(r.counts[18], 80);
    EXPECT_EQ(r.count_example[18], 10);

    incidentst &sermon = incident(12, INCIDENT_TYPE_PERFORMANCE);
    // Kind 6 goes to count 30 instead of 18. Quality 60 doubled is 120, which the cap brings down
    // to 100.
    add_performer(sermon, OTHER_FIGURE, 6, 60);
    judge(sermon, r);
    EXPECT_EQ(r.counts[30], 100);  // twice the quality, capped

    incidentst &spoiled = incident(13, INCIDENT_TYPE_PERFORMANCE);
    // With bit 30 set in the quality word, the 45 in the low bits is not counted; the example
    // stays at -1, which names no incident.
    add_performer(spoiled, OTHER_FIGURE, 2, 45 | (1 << 30));
    judge(spoiled, r);
    EXPECT_EQ(r.counts[19], 0);
    EXPECT_EQ(r.count_example[19], -1);
}

TEST_F(unit_incident_judgement, DeathsWeighBeastsAndPeopleApartAndOnlyTheKillerCounts)
{
    relationship_resultst r;
    incidentst &beast = incident(20, INCIDENT_TYPE_DEATH);
    judge(beast, r);
    EXPECT_EQ(r.counts[23], 1);  // an unknown kind weighs least
    EXPECT_EQ(r.counts[6], 0);

    // A curse that grants a learning mind makes the victim a person.
    victim.ensure_curse_info().added_tags |= 1u << 25;
    // A fresh record, so the count from the first judgement does not carry over. The same incident
    // now falls under 6 (people) and leaves 23 (beasts) at 0.
    relationship_resultst person;
    judge(beast, person);
    EXPECT_EQ(person.counts[6], 1);
    EXPECT_EQ(person.counts[23], 0);
    EXPECT_EQ(person.count_example[6], 20);

    // The victim's side, not the killer's, names a figure the record does not describe.
    incidentst &other_killer = incident(21, INCIDENT_TYPE_DEATH);
    // The match record describes figure 70, and the killer is now 99. The sum of both death counts
    // must be 0, so neither the person nor the beast branch may have fired.
    other_killer.participants[1].figure = 99;
    relationship_resultst none;
    judge(other_killer, none);
    EXPECT_EQ(none.counts[6] + none.counts[23], 0);

    // Kinds beyond the performance weigh nothing.
    incidentst &moved = incident(22, INCIDENT_TYPE_ARTIFACT_MOVED);
    judge(moved, none);
    // The record still comes from the judgement before, so this loop shows that neither incident
    // touched any count.
    for (int32_t count : none.counts) EXPECT_EQ(count, 0);
}

TEST_F(unit_incident_judgement, ABloodDrinkingCrimeTheUnitHeardOfMakesTheOtherABloodDrinker)
{
    crimes_.emplace_back(new crimest());
    crimes_.back()->id = 5;
    crimes_.back()->kind = 10;
    world.crimes.push_back(crimes_.back().get());
    incidentst &crime = incident(30, INCIDENT_TYPE_CRIME);
    // The incident names its crime only by id, so the crime placed in world.crimes carries the
    // same id 5.
    crime.crime_id = 5;

    relationship_resultst before;
    value_contextst context;
    // The baseline: incident 30 exists in the world, but a has neither a topic nor a report of it,
    // so it must not colour the relationship.
    a.evaluate_relationship_with(before, -1, -1, OTHER_FIGURE, b.id, 0, context);
    EXPECT_NE(before.kind, RELATIONSHIP_BLOOD_DRINKER);

    // Heard of it: a topic of the incident learned by now.
    auto *topic = new dated_referencest();
    dated_ref_init(*topic, 2);
    // A topic of this sort points at its incident through two ids: first the incident type, then
    // the incident's own id.
    topic->id[0] = INCIDENT_TYPE_CRIME;
    topic->id[1] = 30;
    topic->year = 99;
    topic->tick = 0;
    a.known_topics.push_back(topic);
    relationship_resultst heard;
    value_contextst context2;
    a.evaluate_relationship_with(heard, -1, -1, OTHER_FIGURE, b.id, 0, context2);
    EXPECT_EQ(heard.kind, RELATIONSHIP_BLOOD_DRINKER);
    EXPECT_EQ(heard.score, -50);
    EXPECT_EQ(heard.count_example[16], 30);

    // Learned only in the future, or by one deeper than a nested look: nothing.
    topic->year = 101;
    relationship_resultst later;
    value_contextst context3;
    a.evaluate_relationship_with(later, -1, -1, OTHER_FIGURE, b.id, 0, context3);
    EXPECT_EQ(later.counts[16], 0);
    // The date goes back to the past so that only the depth argument, 2 instead of 0, can be what
    // keeps the crime out.
    topic->year = 99;
    relationship_resultst deep;
    value_contextst context4;
    a.evaluate_relationship_with(deep, -1, -1, OTHER_FIGURE, b.id, 2, context4);
    EXPECT_EQ(deep.counts[16], 0);

    // Witnessed: a report of kind 0, also linked to the match record.
    for (dated_referencest *t : a.known_topics) delete t;
    // The topics go first, so the report alone can be the source of what follows.
    a.known_topics.clear();
    auto *report = new incident_reportst();
    report->incident_id = 30;
    report->kind = 0;
    a.incident_reports.push_back(report);
    relationship_resultst seen;
    value_contextst context5;
    a.evaluate_relationship_with(seen, -1, -1, OTHER_FIGURE, b.id, 0, context5);
    EXPECT_EQ(seen.kind, RELATIONSHIP_BLOOD_DRINKER);
    relationship_resultst direct;
    judge(crime, direct);
    // Compares pointers: the match record must point at the very report a holds, not at a copy.
    EXPECT_EQ(match.report, report);
}

TEST_F(unit_incident_judgement, AFigureKnownAmongTheUnitsPeopleForBadDeedsHasABadReputation)
{
    a.cultural_identity = 5;
    other.info = new histfig_infost();
    other.info->reputation = std::make_unique<history_figure_reputation_profilest>();
    auto rep = std::make_unique<cultural_identity_reputationst>();
    rep->cultural_identity_id = 5;
    // Kinds and amounts run in parallel: kind 29 has amount 3 and kind 40 has amount 9. Kind 29 is
    // also the index of the count, so counts[29] becomes 3.
    rep->record.kinds = {29, 40};  // the second names no count
    rep->record.amounts = {3, 9};
    other.info->reputation->identity_reputations.push_back(std::move(rep));
    relationship_resultst r;
    value_contextst context;
    a.evaluate_relationship_with(r, OTHER_FIGURE, -1, OTHER_FIGURE, b.id, 0, context);
    EXPECT_EQ(r.counts[29], 3);
    EXPECT_EQ(r.kind, RELATIONSHIP_BAD_REPUTATION);
    EXPECT_EQ(r.score, -50);
    // Only the unit's identity changes. The reputation is still filed under 5, so a unit of
    // identity 6 finds no entry.
    a.cultural_identity = 6;  // another people has not heard of it
    relationship_resultst elsewhere;
    value_contextst context2;
    a.evaluate_relationship_with(elsewhere, OTHER_FIGURE, -1, OTHER_FIGURE, b.id, 0, context2);
    EXPECT_EQ(elsewhere.counts[29], 0);
}
