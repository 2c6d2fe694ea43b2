// The keepstead's interrogations: the report and its list, the contest, and
// what a subject that talks gives away: its identities, its intrigue, its
// confessions, and the conspiracies against the keepstead that become cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "history/agreement.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/entity_intelligence.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_intrigue.h"
#include "history/identity.h"
#include "history/interrogation_report.h"
#include "history/known_figure.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/interrogation.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// The figure ids 10, 20 and 30 differ from the unit ids 1 and 2 given below, so a result that
// mixes up a unit with its figure fails its comparison.
constexpr int32_t SITE = 3, GOVERNMENT = 4, CIV = 2;
constexpr int32_t OFFICER_FIGURE = 30, SUSPECT_FIGURE = 10, PLOTTER_FIGURE = 20;

// Builds a small world in the globals the interrogation code works on, with one officer, one
// suspect and a third figure who has no unit. The government and both units are members of the
// fixture and the world only points at them, so the destructor has to empty the world's lists
// before these members go.
struct interrogation_test : testing::Test {
  historical_entityst government;
  unitst officer, suspect;
  entity_intelligencest known;
  std::vector<interrogation_reportst *> reports;
  int32_t new_report_flags = 0;
  interrogation_targetsst targets;
  // Second list of the figures made here: the destructor empties the world's list first and then
  // deletes the figures through this one.
  std::vector<history_figurest *> figures;

  interrogation_test()
  {
    government.id = GOVERNMENT;
    world.entities.push_back(&government);
    plotinfo.site_government = &government;
    plotinfo.site_id = SITE;
    // The ids are listed in rising order, so the world's figure list ends up sorted by id.
    for (int32_t id : {SUSPECT_FIGURE, PLOTTER_FIGURE, OFFICER_FIGURE}) {
      auto *f = new history_figurest();
      f->global_id = id;
      f->info = new histfig_infost();
      world.history.figures.push_back(f);
      figures.push_back(f);
    }
    officer.id = 1;
    officer.hist_figure_id = OFFICER_FIGURE;
    suspect.id = 2;
    suspect.hist_figure_id = SUSPECT_FIGURE;
    world.units_all = {&officer, &suspect};
    // The targets point at the fixture's own members, so a test reads what was learned straight
    // from known, reports and new_report_flags after a call.
    targets.intelligence = &known;
    targets.reports = &reports;
    targets.new_report_flags = &new_report_flags;
    targets.civ_id = CIV;
    targets.site_government_id = GOVERNMENT;
    targets.site_id = SITE;
    targets.site_government = &government;
    // These three feed the report checks: season 1 and year 105 give "Summer 105" in the title,
    // and 20000 comes back as the report's year_tick.
    year = 105;
    season = 1;
    season_count = 20000;
  }
  ~interrogation_test() override
  {
    for (interrogation_reportst *r : reports) delete r;
    for (crimest *c : world.crimes) delete c;
    world.crimes.clear();
    for (agreementst *a : world.agreements) delete a;
    world.agreements.clear();
    for (history_eventst *e : world.history.events) delete e;
    world.history.events.clear();
    // Nemesis records come from new_nemesis_record and go back by their pool slot, unlike the
    // crimes, agreements and events around them, which are deleted.
    for (nemesis_recordst *r : world.nemesis.all) nemesis_pool_release_slot(r->pool_slot);
    world.nemesis.all.clear();
    world.history.figures.clear();
    for (history_figurest *f : figures) delete f;
    world.units_all.clear();
    world.entities.clear();
    // The list may still hold a pointer to an identity that was local to a test body and is gone
    // by now, so it is only cleared, with nothing deleted through it.
    world.identities.clear();
    // The contest test points this at a soul on its own stack, which has ended before this
    // destructor runs. The pointer is dropped before the suspect itself is destroyed.
    suspect.current_soul = nullptr;
    plotinfo_new_game_reset(plotinfo);
    year = 0;
    season = 0;
    season_count = 0;
  }
  // Dereferences the lookup without a check, so it may be called only with one of the ids made in
  // the constructor.
  history_figurest &figure(int32_t id) { return *world.history.find_figure(id); }

  crimest *open_case(int32_t id)
  {
    // The site and group are the same as those in the targets, which makes this a case of the
    // keepstead's own. The world's list holds the crime until the destructor deletes it.
    auto *crime = new crimest();
    crime->id = id;
    crime->flags = CRIME_FLAG_REPORTED;
    crime->site_id = SITE;
    crime->group_id = GOVERNMENT;
    world.crimes.push_back(crime);
    return crime;
  }
  // An agreement with one party per figure, the given term, and the event of
  // its forming when asked.
  agreementst &agreement_of(int32_t type, std::vector<int32_t> party_figures, bool formed)
  {
    agreementst *a = new_agreement();
    // Parties are added in the order of the figures given, so parties[0] belongs to the first
    // figure. The tests rely on this when they write party ids into the term.
    for (int32_t figure_id : party_figures) agreement_add_party(*a)->figure_ids.push_back(figure_id);
    // The 100 comes back as the year of the cases in the conspiracy test, which sets it apart from
    // the current year, 105.
    agreement_detailst *term = agreement_add_detail(*a, 100, 7);
    agreement_detail_set_type(*term, type);
    if (formed) history_event_agreement_formedst::create(world.history, a->id);
    return *a;
  }
  interrogation_reportst talked_report()
  {
    // Sets the talked flag by hand, so a test can call learn_from_interrogation directly and
    // depend neither on nemesis records nor on a random contest.
    interrogation_reportst r;
    r.roll.result_flags = INTERROGATION_TALKED;
    return r;
  }
};

TEST_F(interrogation_test, ReportJoinsTheListAndASilentSubjectGivesNothing)
{
  crimest *crime = open_case(1);
  // The suspect is both the culprit and wanted, so the empty confession list below comes from the
  // silence and not from the lack of a case.
  crime->criminal.unit_id = suspect.id;
  crime_partyst &entry = crime->wanted.emplace_back();
  entry.known_figure_id = SUSPECT_FIGURE;
  entry.true_figure_id = SUSPECT_FIGURE;

  // Without nemesis records there is no contest: the subject does not talk.
  interrogation_reportst &report = make_interrogation_report(officer, suspect, targets);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], &report);
  EXPECT_EQ(new_report_flags, 64);
  // rfind with start position 0 can match only at the very beginning, so this checks the prefix of
  // the title.
  EXPECT_EQ(report.title.rfind("Interrogation Report: ", 0), 0u);
  EXPECT_NE(report.title.find(", Summer 105"), std::string::npos) << report.title;
  EXPECT_EQ(report.interrogator_hfid, OFFICER_FIGURE);
  EXPECT_EQ(report.subject_hfid, SUSPECT_FIGURE);
  EXPECT_EQ(report.year_tick, 20000);
  EXPECT_EQ(report.roll.approach, INTERROGATION_APPROACH_NONE);
  EXPECT_TRUE(report.confessed_crime_ids.empty());
  EXPECT_TRUE(crime->reports.empty());
  EXPECT_TRUE(known.known_figures.empty());
  // The subject was questioned all the same.
  EXPECT_TRUE(crime->wanted.empty());
  EXPECT_EQ(crime->questioned.size(), 1u);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0], "Met with subject.    Subject was cagey and refused to comply.");
}

TEST_F(interrogation_test, SeasonOutsideTheYearLeavesItsWordOut)
{
  // 7 lies past the four seasons. The word becomes empty but the spaces on both sides of it stay,
  // hence the two spaces before 105 in the expected title.
  season = 7;
  const interrogation_reportst &report = make_interrogation_report(officer, suspect, targets);
  EXPECT_NE(report.title.find(",  105"), std::string::npos) << report.title;
}

TEST_F(interrogation_test, TalkingSubjectGivesAwayItsIdentitiesAndIntrigue)
{
  identityst cover;
  cover.id = 6;
  world.identities = {&cover};
  suspect.identity_id = 6;
  figure(SUSPECT_FIGURE).info->reputation = std::make_unique<history_figure_reputation_profilest>();
  // Identity 8 has no record in world.identities, only 6 has. Both are still expected among the
  // aliases, so the ids come from this list and not from the identities found.
  figure(SUSPECT_FIGURE).info->reputation->used_identity_id = {6, 8};
  auto *corrupted = new history_event_hfs_formed_intrigue_relationshipst();
  corrupted->corruptor_hfid = PLOTTER_FIGURE;
  corrupted->target_hfid = SUSPECT_FIGURE;
  world.history.register_event(corrupted);
  // Only the corruptor is set here, and the suspect is not named. The event must therefore stay
  // out of the revealed ones, though the same plotter stands behind it.
  auto *unrelated = new history_event_failed_intrigue_corruptionst();
  unrelated->corruptor_hfid = PLOTTER_FIGURE;
  world.history.register_event(unrelated);

  interrogation_reportst report = talked_report();
  report.subject_identity_id = 6;
  learn_from_interrogation(officer, suspect, targets, report);
  const known_figurest *record = known.find_figure(SUSPECT_FIGURE);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->knowledge & KNOWN_FIGURE_TRUE_NAME);
  // Compared with the whole mask and not just with zero, so that every bit of the mask has to be
  // set.
  EXPECT_EQ(report.flags & INTERROGATION_IDENTITY_EXPOSED, INTERROGATION_IDENTITY_EXPOSED);
  EXPECT_EQ(record->identity_ids, std::vector<int32_t>({6, 8}));
  EXPECT_EQ(report.alias_identity_ids, std::vector<int32_t>({6, 8}));
  EXPECT_EQ(report.revealed_event_ids, std::vector<int32_t>({corrupted->id}));
  // What is learned is kept in known as well as in the report. This memory lasts between talks,
  // and the second talk below is measured against it.
  EXPECT_EQ(known.known_event_ids, std::vector<int32_t>({corrupted->id}));

  // A second talk reveals nothing new.
  interrogation_reportst again = talked_report();
  again.subject_identity_id = 6;
  learn_from_interrogation(officer, suspect, targets, again);
  EXPECT_EQ(again.flags & INTERROGATION_IDENTITY_EXPOSED, 0);
  EXPECT_TRUE(again.alias_identity_ids.empty());
  EXPECT_TRUE(again.revealed_event_ids.empty());
  EXPECT_EQ(again.lines.back(), "Unfortunately, no new pertinent information was revealed.");
}

TEST_F(interrogation_test, ConfessionIsMadeOnceAndEveryMatchMovesToQuestioned)
{
  crimest *crime = open_case(1);
  crime->criminal.unit_id = suspect.id;
  for (int i = 0; i < 2; ++i) {
    crime_partyst &entry = crime->wanted.emplace_back();
    // Only the known figure is filled in and the true figure keeps its default, so a match on the
    // known figure alone has to be enough.
    entry.known_figure_id = SUSPECT_FIGURE;
  }
  crimest *other = open_case(2);  // the suspect is not wanted for it
  // Being the culprit does not bring a confession by itself: this case has no wanted entry, so it
  // must end without a report.
  other->criminal.unit_id = suspect.id;

  interrogation_reportst report = talked_report();
  learn_from_interrogation(officer, suspect, targets, report);
  // Two wanted entries matched the suspect, yet the case is listed once and gets one report, while
  // both entries move to questioned.
  EXPECT_EQ(report.confessed_crime_ids, std::vector<int32_t>({1}));
  ASSERT_EQ(crime->reports.size(), 1u);
  const witness_reportst &confession = crime->reports[0];
  EXPECT_EQ(confession.record_values[0], -1);  // no incident
  EXPECT_EQ(confession.record_values[1], 1);
  // 5 marks a confession; the conspiracy test expects 6 where the subject accuses somebody else.
  EXPECT_EQ(confession.record_values[2], 5);
  EXPECT_EQ(confession.reporter_unit_id, suspect.id);
  EXPECT_EQ(confession.accused_unit_id, suspect.id);
  EXPECT_TRUE(crime->wanted.empty());
  EXPECT_EQ(crime->questioned.size(), 2u);
  EXPECT_TRUE(other->reports.empty());

  // Wanted again: the entry moves once more, no second confession is made.
  crime->wanted.emplace_back().known_figure_id = SUSPECT_FIGURE;
  interrogation_reportst again = talked_report();
  learn_from_interrogation(officer, suspect, targets, again);
  EXPECT_EQ(crime->reports.size(), 1u);
  EXPECT_EQ(crime->questioned.size(), 3u);
}

TEST_F(interrogation_test, ConspiracyAgainstTheKeepsteadBecomesCases)
{
  // The plotter corrupted the suspect for the keepstead's own government.
  agreementst &corruption = agreement_of(5, {SUSPECT_FIGURE, PLOTTER_FIGURE}, true);
  std::vector<int32_t> &v = corruption.details[0]->payload->values;
  v[0] = 247;
  // The term names its sides by party id, not by figure id or by position in the party list.
  v[1] = corruption.parties[0]->id;  // corrupted
  v[2] = corruption.parties[1]->id;  // corrupting
  // This matches the site government in the targets, which is what sets this corruption apart from
  // the one in the next test, where 77 stands here and no case is made.
  v[4] = GOVERNMENT;
  government.ethics[9] = ETHIC_RESPONSE_PUNISH_CAPITAL;

  interrogation_reportst report = talked_report();
  learn_from_interrogation(officer, suspect, targets, report);
  EXPECT_EQ(report.revealed_agreement_ids, std::vector<int32_t>({corruption.id}));
  EXPECT_EQ(known.known_agreement_ids, std::vector<int32_t>({corruption.id}));
  ASSERT_EQ(report.revealed_event_ids.size(), 1u);  // the forming of the agreement
  // One agreement with two parties gives two cases, one with the suspect as criminal and one for
  // the other party.
  ASSERT_EQ(world.crimes.size(), 2u);
  for (const crimest *crime : world.crimes) {
    EXPECT_EQ(crime->kind, 16) << "treason";
    EXPECT_EQ(crime->agreement_id, corruption.id);
    EXPECT_TRUE(crime->flags & CRIME_FLAG_REPORTED);
    EXPECT_TRUE(crime->flags & CRIME_FLAG_TO_INVESTIGATE);
    EXPECT_EQ(crime->punishment[0], 50);
    EXPECT_EQ(crime->punishment[1], 8);
    EXPECT_EQ(crime->year, 100);
    EXPECT_EQ(crime->site_id, SITE);
    EXPECT_EQ(crime->group_id, GOVERNMENT);
    ASSERT_EQ(crime->reports.size(), 1u);
    // Tells the cases apart by their criminal, so the loop does not depend on the order in which
    // they were made.
    const bool own = crime->criminal.figure_id == SUSPECT_FIGURE;
    EXPECT_EQ(crime->reports[0].record_values[2], own ? 5 : 6) << "a confession for its own part, else an accusation";
    EXPECT_EQ(crime->reports[0].reporter_unit_id, suspect.id);
  }
  // The plotter, met by nobody, is known under its own name.
  const known_figurest *plotter = known.find_figure(PLOTTER_FIGURE);
  ASSERT_NE(plotter, nullptr);
  EXPECT_TRUE(plotter->knowledge & KNOWN_FIGURE_TRUE_NAME);

  // Learned once: a second talk makes no new crime nor report.
  interrogation_reportst again = talked_report();
  learn_from_interrogation(officer, suspect, targets, again);
  EXPECT_EQ(world.crimes.size(), 2u);
  EXPECT_TRUE(again.revealed_agreement_ids.empty());
}

TEST_F(interrogation_test, AgreementsThatYieldNoCase)
{
  // A conspiracy foiled with code 1 is no crime, though it becomes known.
  agreementst &foiled = agreement_of(11, {SUSPECT_FIGURE}, true);
  foiled.details[0]->payload->lists[0] = {foiled.parties[0]->id};
  foiled.details[0]->payload->values[0] = 1;
  // A corruption elsewhere is known but made no case of here.
  agreementst &elsewhere = agreement_of(5, {SUSPECT_FIGURE, PLOTTER_FIGURE}, true);
  elsewhere.details[0]->payload->values[2] = elsewhere.parties[1]->id;
  elsewhere.details[0]->payload->values[4] = 77;
  // Without the event of its forming an agreement stays unknown.
  agreementst &unformed = agreement_of(8, {SUSPECT_FIGURE}, false);

  interrogation_reportst report = talked_report();
  learn_from_interrogation(officer, suspect, targets, report);
  EXPECT_EQ(report.revealed_agreement_ids, std::vector<int32_t>({foiled.id, elsewhere.id}));
  // The binary search needs the known agreement ids to be in rising order.
  EXPECT_FALSE(binary_vector_find(known.known_agreement_ids, unformed.id).found);
  EXPECT_TRUE(world.crimes.empty());
  EXPECT_EQ(known.find_figure(PLOTTER_FIGURE) != nullptr, true) << "the other corrupter is known all the same";
}

TEST_F(interrogation_test, ContestNeedsBothFiguresKnownToTheWorld)
{
  interrogation_rollst roll;
  roll_interrogation(officer, suspect, roll);
  EXPECT_EQ(roll.interrogator_hfid, -1) << "no nemesis records: the roll keeps its defaults";

  for (int32_t id : {OFFICER_FIGURE, SUSPECT_FIGURE}) {
    nemesis_recordst *record = new_nemesis_record();
    record->figure = &figure(id);
    // The link is set both ways: the record points at its figure, and the figure carries the id of
    // its record.
    figure(id).nemesis_id = record->id;
    world.nemesis.all.push_back(record);
  }
  // A fixed seed makes both contests below repeatable. It is pushed on top of the current
  // generator, so it has to be popped again before the test ends.
  push_random_seed(5);
  roll_interrogation(officer, suspect, roll);
  EXPECT_EQ(roll.interrogator_hfid, OFFICER_FIGURE);
  EXPECT_EQ(roll.subject_hfid, SUSPECT_FIGURE);
  EXPECT_EQ(roll.approach, INTERROGATION_APPROACH_NONE) << "a subject without a soul is not read";
  EXPECT_EQ(roll.result_flags & INTERROGATION_TALKED, 0);

  unit_soulst soul{true};
  suspect.current_soul = &soul;
  for (int16_t &facet : soul.personality.facets) facet = 50;
  // A fresh roll, so that the values checked below cannot be left over from the contest without a
  // soul.
  interrogation_rollst read;
  roll_interrogation(officer, suspect, read);
  pop_random_generator();
  EXPECT_GE(read.approach, INTERROGATION_INTIMIDATE);
  EXPECT_LE(read.approach, INTERROGATION_MISREPRESENT);
  EXPECT_NE(read.approach, INTERROGATION_SHARED_WORSHIP) << "the officer worships no deity";
  // Every facet at 50 and no values nor feelings: nothing is cited.
  EXPECT_EQ(read.facet, -1);
  EXPECT_EQ(read.value, -1);
  EXPECT_EQ(read.relation, -1);
  EXPECT_EQ(read.spare_a, -1);
}

}  // namespace
