// The interrogation report: its saved form, the account of the meeting with
// its approach and answer sentences, and the paragraphs that follow it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/support/record_bytes.h"
#include "history/crime.h"
#include "history/histfig.h"
#include "history/entity_intelligence.h"
#include "history/history_text_context.h"
#include "history/identity.h"
#include "history/interrogation_report.h"
#include "history/world_history.h"
#include "history/known_figure.h"
#include "world/world.h"

namespace {

// Writes, reads back, and checks that the reader took exactly what was written.
void round_trip_record(const std::function<void(compressed_filest &)> &write,
                       const std::function<bool(compressed_filest &)> &read)
{
  // Starts out false, so the second check holds only if the reader reports that nothing was left.
  // A failed ASSERT leaves just this helper; the calling test carries on with its own checks.
  bool all = false;
  ASSERT_TRUE(read_record_bytes(record_bytes(write), read, &all));
  EXPECT_TRUE(all);
}

// Starts from an empty string and a default text context, so the result is the account of the
// meeting and nothing else.
std::string meeting(const interrogation_rollst &roll)
{
  std::string text;
  roll.describe(text, history_text_contextst());
  return text;
}

// The last six arguments are three pairs of a possible reason and its term: facet, value and
// relation. A reason of -1 means that it plays no part. A positive term speaks for talking and a
// negative one for refusing. The subject and the appeal target keep their defaults, so tests that
// need them set them afterwards.
interrogation_rollst roll_of(int32_t approach, bool talked, int32_t facet, int32_t n, int32_t value, int32_t v,
                             int32_t relation, int32_t t)
{
  interrogation_rollst r;
  r.approach = approach;
  r.result_flags = talked ? INTERROGATION_TALKED : 0;
  r.facet = facet;
  r.facet_term = n;
  r.value = value;
  r.value_term = v;
  r.relation = relation;
  r.relation_term = t;
  return r;
}

TEST(InterrogationReport, SavedFormKeepsEveryField)
{
  interrogation_reportst report;
  report.title = "Interrogation Report: Urist, Spring 12";
  report.interrogator_hfid = 3;
  report.subject_hfid = 4;
  report.interrogator_name = "Domas";
  report.flags = INTERROGATION_IDENTITY_EXPOSED;
  report.year = 12;
  report.year_tick = 500;
  report.roll = roll_of(INTERROGATION_FLATTER, true, 20, 4, 18, -2, 2, 3);
  // roll_of does not set these three, so they get their own values here; otherwise only their
  // defaults would be tested.
  report.roll.spare_short = 9;
  report.roll.facet_value = 71;
  report.roll.appeal_mark = 16;
  report.confessed_crime_ids = {5, 8};
  report.subject_identity_id = 6;
  report.alias_identity_ids = {6, 7};
  report.revealed_agreement_ids = {1};
  report.revealed_event_ids = {40, 41};
  report.lines = {"Met with subject.", "Subject confessed to the theft."};
  interrogation_reportst back;
  // Besides the fields checked below, the helper requires that the reader leaves no bytes over.
  round_trip_record(
      [&](compressed_filest &f) { interrogation_report_write(f, report); },
      [&](compressed_filest &f) { return interrogation_report_read(f, back); });
  EXPECT_EQ(back.title, report.title);
  EXPECT_EQ(back.interrogator_name, "Domas");
  EXPECT_EQ(back.flags, report.flags);
  EXPECT_EQ(back.year_tick, 500);
  EXPECT_EQ(back.roll.approach, INTERROGATION_FLATTER);
  EXPECT_EQ(back.roll.spare_short, 9);
  EXPECT_EQ(back.roll.facet_value, 71);
  EXPECT_EQ(back.roll.relation_term, 3);
  EXPECT_EQ(back.roll.appeal_mark, 16);
  EXPECT_EQ(back.confessed_crime_ids, report.confessed_crime_ids);
  EXPECT_EQ(back.subject_identity_id, 6);
  EXPECT_EQ(back.alias_identity_ids, report.alias_identity_ids);
  EXPECT_EQ(back.revealed_event_ids, report.revealed_event_ids);
  EXPECT_EQ(back.lines, report.lines);
}

// Covers the figure lookup as well as the save. Figure 9 is added before figure 2, yet 2 comes
// first after loading, so the list is kept by id and not by order of arrival.
TEST(InterrogationReport, IntelligenceRecordSavedForm)
{
  entity_intelligencest known;
  bool created = false;
  known.get_or_add_figure(9, &created).knowledge = KNOWN_FIGURE_TRUE_NAME;
  EXPECT_TRUE(created);
  known.get_or_add_figure(2).identity_ids = {4, 5};
  // The flag is still true from the first call. It can only be false afterwards if the call also
  // writes it when it finds an existing entry.
  known.get_or_add_figure(9, &created);
  EXPECT_FALSE(created);
  known.known_agreement_ids = {3};
  known.known_event_ids = {10, 12};
  entity_intelligencest back;
  round_trip_record([&](compressed_filest &f) { entity_intelligence_write(f, known); },
                    [&](compressed_filest &f) { return entity_intelligence_read(f, back); });
  ASSERT_EQ(back.known_figures.size(), 2u);
  EXPECT_EQ(back.known_figures[0]->id, 2);  // kept in figure order
  EXPECT_EQ(back.known_figures[0]->identity_ids, std::vector<int32_t>({4, 5}));
  EXPECT_EQ(back.known_figures[1]->knowledge, KNOWN_FIGURE_TRUE_NAME);
  EXPECT_EQ(back.known_agreement_ids, known.known_agreement_ids);
  EXPECT_EQ(back.known_event_ids, known.known_event_ids);
}

// The account of the meeting, one row per way the answer can go.
TEST(InterrogationReport, MeetingAccounts)
{
  struct row {
    interrogation_rollst roll;
    const char *text;
  };
  // The reason whose term has the same sign as the outcome is given as the cause, and those of
  // opposite sign follow "despite". In the second row the subject refuses: facet 18 with -4 gives
  // "unafraid in the moment", while relation 3 with +2 becomes the fear that did not help. In the
  // appeal row value 5 with -3 is the cause, and facet and relation, +2 and +1, are both listed
  // against it. With no reason at all a stock sentence is used. The approach reads "Attempted to"
  // only on a refusal.
  const row rows[] = {
      // No soul: no approach, nothing cited.
      {interrogation_rollst(), "Met with subject.    Subject was cagey and refused to comply."},
      {roll_of(INTERROGATION_INTIMIDATE, false, 18, -4, -1, 0, 3, 2),
       "Met with subject.  Attempted to make intimidating remarks in order to elicit information.  Subject was "
       "unafraid in the moment, despite Urist's fear of interrogator."},
      {roll_of(INTERROGATION_INTIMIDATE, false, 18, -4, -1, 0, -1, 0),
       "Met with subject.  Attempted to make intimidating remarks in order to elicit information.  Subject was not "
       "afraid and refused."},
      {roll_of(INTERROGATION_APPEAL_TO_VALUE, false, 34, 2, 5, -3, 0, 1),
       "Met with subject.  Attempted to appeal to subject's .  Subject spurning the truth and refused to listen, "
       "despite an acquiescing nature and Urist's trust of interrogator."},
      {roll_of(INTERROGATION_MISREPRESENT, false, -1, 0, -1, 0, 0, -2),
       "Met with subject.  Attempted to misrepresent facts surrounding case in order to elicit information.  Subject "
       "distrusted interrogator and refused."},
      {roll_of(INTERROGATION_FLATTER, true, 20, 5, -1, 0, 2, -1),
       "Met with subject.  Made flattering remarks in order to elicit information.  Subject succumbed to vanity, "
       "despite Urist's hatred of interrogator."},
      {roll_of(INTERROGATION_BUILD_RAPPORT, true, 43, -1, 18, 4, -1, 0),
       "Met with subject.  Built rapport in order to elicit information.  Subject valued harmony, despite being a "
       "natural loner."},
      {roll_of(INTERROGATION_BUILD_RAPPORT, true, -1, 0, -1, 0, 4, 3),
       "Met with subject.  Built rapport in order to elicit information.  Subject respected interrogator and "
       "agreed."},
      {roll_of(INTERROGATION_MISREPRESENT, true, -1, 0, -1, 0, -1, 0),
       "Met with subject.  Misrepresented facts surrounding case in order to elicit information.  Subject naively "
       "complied."},
  };
  // The account finds the subject's name through the world's figures, so a figure with id 4 has to
  // be there before a roll is described. The name appears only where the relation is named after
  // "despite".
  auto *subject = new history_figurest();
  subject->global_id = 4;
  subject->name.firstname = "Urist";
  subject->name.has_name = true;
  world.history.figures.push_back(subject);
  for (const row &r : rows) {
    interrogation_rollst roll = r.roll;
    roll.subject_hfid = 4;
    // Target 99 contributes no word, which is why the expected text has nothing between
    // "subject's" and the full stop.
    if (roll.approach == INTERROGATION_APPEAL_TO_VALUE) roll.appeal_target = 99;
    EXPECT_EQ(meeting(roll), r.text);
  }
  // Clearing the list drops the pointer without freeing the figure, so the test deletes it itself.
  // Doing it in this order leaves no pointer to a freed figure in the shared world.
  world.history.figures.clear();
  delete subject;
}

TEST(InterrogationReport, MisjudgedRefusalSaysSo)
{
  interrogation_rollst roll = roll_of(INTERROGATION_BUILD_RAPPORT, false, -1, 0, -1, 0, -1, 0);
  // Added to a refusal, so the remark about misjudging must follow the ordinary refusal sentence
  // and not replace it. With no reasons given, that sentence is the stock "cagey and refused to
  // comply".
  roll.result_flags |= INTERROGATION_MISJUDGED;
  EXPECT_EQ(meeting(roll),
            "Met with subject.  Attempted to build rapport in order to elicit information.  Subject was cagey and "
            "refused to comply.  In retrospect, interrogator may have completely misjudged subject's character.");
  // Worship that turned out not to be shared has no approach sentence.
  roll = roll_of(INTERROGATION_SHARED_WORSHIP, true, -1, 0, -1, 0, -1, 0);
  // The four spaces are the two separators around the missing approach sentence, as in the first
  // row of MeetingAccounts.
  EXPECT_EQ(meeting(roll), "Met with subject.    Subject naively complied.");
}

// Goes through three reports in turn. The first entry of lines is the account of the meeting, so
// the paragraphs tested here start at index 1. The crime and the identities are local variables
// whose addresses are lent to the shared world, and the lists must be emptied before the test
// ends.
TEST(InterrogationReport, ParagraphsAfterTheMeeting)
{
  crimest theft;
  theft.id = 5;
  theft.kind = CRIME_KIND_THEFT;
  world.crimes.push_back(&theft);
  identityst cover, older, nameless;
  cover.id = 6;
  cover.name.firstname = "Mistem";
  cover.name.has_name = true;
  older.id = 7;
  older.name.firstname = "Lolor";
  older.name.has_name = true;
  nameless.id = 8;
  world.identities = {&cover, &older, &nameless};

  interrogation_reportst report;
  report.roll.result_flags = INTERROGATION_TALKED;
  report.confessed_crime_ids = {5};
  // No intelligence record is passed here. The subject talked, but apart from the confession there
  // is nothing new, so the closing regret is expected.
  write_interrogation_report_lines(report, nullptr);
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[1], "Subject confessed to the theft.");
  EXPECT_EQ(report.lines[2], "Unfortunately, no new pertinent information was revealed.");

  report = interrogation_reportst();
  // Crime 9 is not in the world, yet the text speaks of multiple crimes: the choice follows the
  // number of ids, not the number of crimes found.
  report.confessed_crime_ids = {5, 9};
  write_interrogation_report_lines(report, nullptr);
  ASSERT_EQ(report.lines.size(), 2u);  // a silent subject gives no regrets line
  EXPECT_EQ(report.lines[1], "Subject confessed to multiple crimes.");

  report = interrogation_reportst();
  report.confessed_crime_ids = {9};  // gone from the world
  report.roll.result_flags = INTERROGATION_TALKED;
  report.subject_identity_id = 6;
  report.flags = INTERROGATION_IDENTITY_EXPOSED;
  // Four cases in one list: 6 is the identity just exposed and is not repeated as an alias, 7 has
  // a name, 8 exists but has none, and 30 matches no identity in the world.
  report.alias_identity_ids = {6, 7, 8, 30};
  entity_intelligencest known;
  write_interrogation_report_lines(report, &known);
  // The exposed identity and the aliases share one paragraph. The subject talked, but since
  // something was revealed the regret line is absent.
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[1], "Subject confessed to the crime.");
  // rfind with position 0 tests whether the line starts with this text. The true name that follows
  // is left open.
  EXPECT_EQ(report.lines[2].rfind("Subject revealed that \"Mistem\" is in fact an assumed identity.  Subject's true "
                                  "name is ",
                                  0),
            0u);
  EXPECT_NE(report.lines[2].find(".  Subject has used \"Lolor\" as an alias in the past.  Subject has used a nameless "
                                 "identity in the past."),
            std::string::npos);
  // The lists hold addresses of local variables, so they are emptied before those go out of scope.
  world.identities.clear();
  world.crimes.clear();
}

}  // namespace
