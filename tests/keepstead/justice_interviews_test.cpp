// The keepstead's interviews: the justice tab's ticks fill and empty a
// crime's list of persons to question, the civilisation events send a free
// law officer to question the first of them it can reach, and a finished
// interrogation moves the subject to the questioned list.
#include <gtest/gtest.h>

#include <vector>

#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/identity.h"
#include "history/interrogation_report.h"
#include "keepstead/report.h"
#include "input/interface_key_ids.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/justice_questioning.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "ui/unit_list.h"
#include "ui/widget.h"
#include "units/unit.h"
#include "world/walk_groups.h"
#include "objects/support/job_worker.h"

namespace {

constexpr int32_t SITE = 3, GOVERNMENT = 4;

// The fixture hands the addresses of its own members to the global world and plotinfo, so whatever
// the constructor registers has to be taken out again by the destructor before those members die.
// The officer is the base fixture's worker under another name, which is why only the two other
// units are declared here.
struct justice_interviews : job_worker_test {
  historical_entityst government;
  entity_position_assignmentst seat;
  crimest crime;
  unitst &officer = worker;
  unitst suspect, other;
  identityst alias;

  justice_interviews()
  {
    make_walkable_floor();
    government.id = GOVERNMENT;
    plotinfo.site_government = &government;
    plotinfo.site_id = SITE;
    // The seat names its holder by historical figure, not by unit id. Figure 30 is the one the
    // officer is placed with below, and that match alone makes the officer a law officer.
    seat.histfig = 30;
    government.assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT].push_back(&seat);
    crime.id = 1;
    // An order needs the reported flag, this site and this government together. The table of
    // refused cases further down spoils these three one at a time.
    crime.flags = CRIME_FLAG_REPORTED;
    crime.site_id = SITE;
    crime.group_id = GOVERNMENT;
    world.crimes.push_back(&crime);
    place(officer, 1, 30, 1, 1);
    place(suspect, 2, 10, 4, 4);
    place(other, 3, 20, 8, 8);
    alias.id = 7;
    world.identities.push_back(&alias);
  }
  ~justice_interviews() override
  {
    // The units drop their jobs before the job list is cleared, so none of them is left pointing
    // at a job that has gone from the list.
    for (unitst *u : {&officer, &suspect, &other}) u->current_job = nullptr;
    world.job_handler.clear();
    world.units_all.clear();
    world.units_active.clear();
    world.crimes.clear();
    world.identities.clear();
    government.assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT].clear();
    // A finished questioning leaves its report behind in the world list as a raw pointer. The
    // reports are deleted first and the list emptied after, so that the next test starts with
    // none.
    for (interrogation_reportst *report : world.reports.interrogation_reports) delete report;
    world.reports.interrogation_reports.clear();
    world.reports.new_report_flags = 0;
    plotinfo_new_game_reset(plotinfo);
  }
  // Puts the unit in both world lists by address, so a unit placed here must not be used through
  // those lists after it dies. The figure is what crimes and seats refer to, while the unit id is
  // what a job's reference holds.
  static void place(unitst &u, int32_t id, int32_t figure, int16_t x, int16_t y)
  {
    u.id = id;
    u.hist_figure_id = figure;
    u.pos.x = x, u.pos.y = y, u.pos.z = 0;
    world.units_all.push_back(&u);
    world.units_active.push_back(&u);
  }
  // The job joins the world's job list through new_job() itself, so callers may ignore the result
  // and still find the job counted by job_count(). The reference to the subject is the only link
  // it carries; nothing on it names a crime.
  static jobst *interrogation_of(const unitst &subject)
  {
    jobst *job = new_job();
    job->job_type = JOB_INTERROGATE_SUBJECT;
    job->add_general_ref(GENERAL_REF_UNIT_INTERROGATEE, subject.id);
    return job;
  }
  // Counts from the node after the head, because the head is part of the handler and holds no job.
  static size_t job_count()
  {
    size_t n = 0;
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next) ++n;
    return n;
  }
};

TEST_F(justice_interviews, ATickListsTheUnitAsTheLawKnowsIt)
{
  // A unit going by an identity is listed under it: the entry gets identity 7 and a true figure of
  // -1, so the law does not learn who is behind the alias. The known figure is still 20.
  other.identity_id = alias.id;
  set_interview_scheduled(crime, suspect, true);
  set_interview_scheduled(crime, suspect, true);
  set_interview_scheduled(crime, other, true);
  unitst nobody;  // no figure: cannot be listed
  set_interview_scheduled(crime, nobody, true);

  // The entries stand in the order of the ticks: suspect, suspect, other. The unit without a
  // figure adds none, which leaves three, and index 2 is the one with the alias.
  ASSERT_EQ(crime.wanted.size(), 3u) << "ticked twice, listed twice";
  EXPECT_EQ(crime.wanted[0].known_figure_id, 10);
  EXPECT_EQ(crime.wanted[0].true_figure_id, 10) << "going by no identity, its own figure";
  EXPECT_TRUE(crime.wanted[0].identities.empty());
  EXPECT_EQ(crime.wanted[2].known_figure_id, 20);
  EXPECT_EQ(crime.wanted[2].true_figure_id, -1);
  EXPECT_EQ(crime.wanted[2].identities, std::vector<int32_t>{7});
  EXPECT_EQ(crime.wanted[0].figure_id, -1);
}

TEST_F(justice_interviews, AnUntickTakesEveryEntryAndEveryInterrogationOfTheUnit)
{
  set_interview_scheduled(crime, suspect, true);
  set_interview_scheduled(crime, other, true);
  set_interview_scheduled(crime, suspect, true);
  // The untick finds jobs by their subject. Since the job does not say which crime it serves, one
  // made for another case cannot be told apart.
  interrogation_of(suspect);  // made for another crime: goes too
  jobst *kept = interrogation_of(other);
  jobst *unrelated = new_job();
  // It refers to the same suspect as the job that goes, so the job type is the one thing that can
  // save it.
  unrelated->job_type = 29;
  unrelated->add_general_ref(GENERAL_REF_UNIT_INTERROGATEE, suspect.id);

  set_interview_scheduled(crime, suspect, false);
  // The list was suspect, other, suspect. Both outer entries go in one untick, and the middle one
  // moves to index 0.
  ASSERT_EQ(crime.wanted.size(), 1u);
  EXPECT_EQ(crime.wanted[0].known_figure_id, 20);
  // Three jobs were made and one removed. The two left keep the order they were made in, so the
  // list can be checked from its front.
  ASSERT_EQ(job_count(), 2u);
  EXPECT_EQ(world.job_handler.list.next->item, kept);
  EXPECT_EQ(world.job_handler.list.next->next->item, unrelated) << "only interrogation jobs go";

  // A unit that is not listed keeps its jobs.
  interrogation_of(suspect);
  // The earlier untick already emptied the list of this suspect, so this one finds no entry and
  // must leave the new job alone: the two kept jobs and this one make three.
  set_interview_scheduled(crime, suspect, false);
  EXPECT_EQ(job_count(), 3u);
}

TEST_F(justice_interviews, AFreeLawOfficerIsSentToTheFirstPersonItCanReach)
{
  // It stands first on purpose: the search has to pass over an entry that fits no unit instead of
  // stopping at it.
  crime.wanted.push_back({-1, -1, 99, 99, {}});  // names nobody on the map
  set_interview_scheduled(crime, suspect, true);
  set_interview_scheduled(crime, other, true);
  run_keepstead_sentencing();

  jobst *job = officer.current_job;
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->job_type, JOB_INTERROGATE_SUBJECT);
  EXPECT_EQ(job->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE), &suspect);
  EXPECT_TRUE(job->flags & JOB_FLAG_REMOVE_ON_END);
  // Two people who can be reached are wanted, yet a single call makes a single job.
  EXPECT_EQ(job_count(), 1u) << "one order a case a call";

  // A second free officer is not sent to the same person, but to the next.
  unitst second;
  // This unit and its seat are locals, unlike the fixture's own, so their jobs have to be cleared
  // at the end of the test.
  place(second, 4, 31, 2, 2);
  entity_position_assignmentst seat2;
  seat2.histfig = 31;
  government.assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT].push_back(&seat2);
  // The first officer still has its job and so is not free, and the suspect already has an
  // interrogation under way. That leaves the second officer and the next person on the list.
  run_keepstead_sentencing();
  ASSERT_NE(second.current_job, nullptr);
  EXPECT_EQ(second.current_job->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE), &other);
  // The destructor resets the job pointers of the fixture's three units and knows nothing of this
  // one, so its job is let go here while the unit still exists.
  second.current_job = nullptr;
  world.job_handler.clear();
}

TEST_F(justice_interviews, NoOrderIsGivenWhereTheCaseOrTheOfficerDoesNotServe)
{
  // The lambdas capture nothing, which lets them be plain function pointers. They reach the state
  // to spoil through the fixture passed to them.
  struct casest {
    const char *what;
    void (*spoil)(justice_interviews &);
  };
  const casest cases[] = {
      {"a crime not reported", [](justice_interviews &t) { t.crime.flags = 0; }},
      {"a crime of another site", [](justice_interviews &t) { t.crime.site_id = SITE + 1; }},
      {"a crime of another government", [](justice_interviews &t) { t.crime.group_id = GOVERNMENT + 1; }},
      {"no law officer", [](justice_interviews &t) { t.seat.histfig = 77; }},
      {"an officer in a mood", [](justice_interviews &t) { t.officer.mood = 1; }},
      {"a chained officer", [](justice_interviews &t) { t.officer.flags1 |= UNIT_FLAGS1_CHAINED; }},
      {"an exhausted officer", [](justice_interviews &t) { t.officer.exhaustion = 6000; }},
      {"the officer is the suspect", [](justice_interviews &t) { t.seat.histfig = 10; }},
      {"a suspect out of reach",
       [](justice_interviews &) {
         // Called for its side effect, with the result dropped. A relabel still due would run
         // during the search and overwrite the group set next, and the suspect would be within
         // reach again.
         get_walk_group(world, 4, 4, 0);  // any due relabel first
         set_walk_group(world, 4, 4, 0, 2);
       }},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // Every field a case may spoil is put back before the next one, so a refusal can come from
    // that case's change alone. Without the reset, the first case would leave the crime unreported
    // and all later ones would pass for the wrong reason.
    crime.flags = CRIME_FLAG_REPORTED, crime.site_id = SITE, crime.group_id = GOVERNMENT;
    seat.histfig = 30;
    officer.mood = -1, officer.flags1 = 0, officer.exhaustion = 0;
    set_walk_group(world, 4, 4, 0, 1);
    // The last case's entry is still there, since no one was questioned. Clearing keeps the list
    // at one entry however many cases run.
    crime.wanted.clear();
    set_interview_scheduled(crime, suspect, true);
    c.spoil(*this);
    run_keepstead_sentencing();
    // Jobs are not cleared between cases, so an order wrongly given in one would fail the later
    // ones too; the first failing trace is the one to look at.
    EXPECT_EQ(job_count(), 0u);
  }
}

TEST_F(justice_interviews, AQuestionedSubjectIsNotSentForAgain)
{
  // The tests that stop at the order do without this. Here the job is carried out, and do_job_step
  // needs the steps of each job kind registered.
  register_job_kind_steps();
  set_interview_scheduled(crime, suspect, true);
  set_interview_scheduled(crime, other, true);
  set_interview_scheduled(crime, suspect, true);
  // The officer stands at 1,1, so from 2,2 the questioning can begin without a walk across the
  // map.
  suspect.pos.x = 2, suspect.pos.y = 2;  // beside the officer
  run_keepstead_sentencing();
  ASSERT_NE(officer.current_job, nullptr);
  // The bound turns a questioning that never ends into a failed check on the next line instead of
  // a hung test.
  for (int32_t i = 0; i < 2000 && officer.current_job; ++i) do_job_step(officer, nullptr);
  ASSERT_EQ(officer.current_job, nullptr) << "the questioning ends";

  ASSERT_EQ(crime.wanted.size(), 1u);
  EXPECT_EQ(crime.wanted[0].known_figure_id, 20);
  EXPECT_EQ(crime.questioned.size(), 2u) << "both entries of the subject move";
  EXPECT_STREQ(interview_status_text(crime, suspect), "Already interviewed");
  EXPECT_STREQ(interview_status_text(crime, other), "Interview Scheduled");
  EXPECT_STREQ(interview_status_text(crime, officer), "");
  // The questioning was written up, and the government learns from it.
  ASSERT_EQ(world.reports.interrogation_reports.size(), 1u);
  EXPECT_EQ(world.reports.interrogation_reports[0]->interrogator_hfid, 30);
  EXPECT_EQ(world.reports.interrogation_reports[0]->subject_hfid, 10);
  EXPECT_EQ(world.reports.new_report_flags & 64, 64);
  EXPECT_NE(government.intelligence, nullptr);
}

TEST_F(justice_interviews, AnOfficerWhoLostTheSeatGivesTheQuestioningUp)
{
  register_job_kind_steps();
  set_interview_scheduled(crime, suspect, true);
  suspect.pos.x = 2, suspect.pos.y = 2;
  run_keepstead_sentencing();
  ASSERT_NE(officer.current_job, nullptr);
  // The seat passes to a figure no unit here has, after the order was given. The right to question
  // is therefore checked again when the job is worked, not just when it is handed out.
  seat.histfig = 31;
  do_job_step(officer, nullptr);
  EXPECT_EQ(officer.current_job, nullptr);
  EXPECT_TRUE(world.reports.interrogation_reports.empty());
  // The entry stays wanted, so another officer can still be sent to the suspect.
  EXPECT_EQ(crime.wanted.size(), 1u) << "nobody was questioned";
}

TEST_F(justice_interviews, TheInterrogateCommandOpensTheListWhoseTicksScheduleInterviews)
{
  widgets::container tab;
  ui_key_set keys{interface_key::JUSTICE_INTERROGATE};
  EXPECT_FALSE(feed_interrogation_keys(tab, nullptr, keys)) << "no case chosen";
  EXPECT_EQ(tab.get_child(INTERROGATE_LIST_NAME), nullptr);

  // The refused call left the key in the set, so the same set serves again. This time the key is
  // consumed.
  ASSERT_TRUE(feed_interrogation_keys(tab, &crime, keys));
  EXPECT_TRUE(keys.empty());
  auto list = std::dynamic_pointer_cast<widgets::unit_list>(tab.get_child(INTERROGATE_LIST_NAME));
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->selection_callbacks.empty());
  widgets::unit_list_record record;
  record.unit = &suspect;
  // The callback is called directly, as a click on the row would do it. True is a tick and false
  // an untick, and both go to the crime the list was opened for.
  list->selection_callbacks.back()(record, true);
  ASSERT_EQ(crime.wanted.size(), 1u);
  list->selection_callbacks.back()(record, false);
  EXPECT_TRUE(crime.wanted.empty());

  keys = {interface_key::STANDARDSCROLL_LEFT};
  ASSERT_TRUE(feed_interrogation_keys(tab, &crime, keys));
  EXPECT_EQ(tab.get_child(INTERROGATE_LIST_NAME), nullptr) << "back to the case";
}

}  // namespace
