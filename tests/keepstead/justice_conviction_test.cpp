// The justice tab's open case and its convicts: how crimes are named by
// whom and what they touched, how witness reports are ordered and told,
// what a conviction changes (the crime, the death-sentence counts, the
// history event, what people feel) and how the tab shows it after its
// rebuild, the guard page's order and restraint counts, and a convict's
// sentence panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "history/agreement.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_hf_convicted.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_cases.h"
#include "keepstead/justice_conviction.h"
#include "keepstead/justice_pages.h"
#include "keepstead/justice_questioning.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "ui/layout.h"
#include "ui/radio_rows.h"
#include "ui/table.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// The constructor puts these ids into plotinfo and the government, and add_crime and citizen stamp
// the same ones on what they make. A crime or unit therefore belongs to the keepstead under test
// unless a test changes the id.
constexpr int32_t SITE = 3, GOVERNMENT = 4, CIV = 6;

// Collects the text of the direct children in order. Children that hold no text themselves, such
// as the button row or the list of reports, are skipped, so an index into the result is not an
// index into rows.children.
std::vector<std::string> lines_of(const widgets::container &rows)
{
  std::vector<std::string> out;
  // The truncated kind is tried first and read through full_text, so a line cut short to fit its
  // width still compares whole.
  for (const auto &child : rows.children)
    if (auto *t = dynamic_cast<const widgets::text_truncated *>(child.get())) out.push_back(t->full_text);
    else if (auto *plain = dynamic_cast<const widgets::text *>(child.get())) out.push_back(plain->value);
  return out;
}

// The fixture owns its crimes, units and figures through unique_ptr, while the global world holds
// plain pointers to them. Heap storage keeps the references from citizen and add_crime valid while
// the vectors grow. The tests share global state, so whatever a test adds to the world has to be
// taken out again in the destructor.
struct justice_conviction : ::testing::Test {
  historical_entityst government;
  std::vector<std::unique_ptr<crimest>> crimes;
  std::vector<std::unique_ptr<unitst>> units;
  std::vector<std::unique_ptr<history_figurest>> figures;
  // Read while the members are initialised, before a test can convict anyone, so every event past
  // this index was made by the test.
  const size_t events_before = world.history.events.size();
  // Member initialisers run before the constructor body, so these keep the values from before the
  // body overwrites them.
  const int32_t saved_year = year, saved_tick = season_count;
  const int32_t saved_mode = gamemode;

  // Sets up a running keepstead at a fixed date, year 105 tick 1000. Conviction events are stamped
  // with that year, which a test below checks.
  justice_conviction()
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    government.id = GOVERNMENT;
    plotinfo.site_government = &government;
    plotinfo.site_id = SITE;
    plotinfo.civ_id = CIV;
    // The tab's help topic has been read already.
    help_topics_shown() = {18};
    year = 105;
    season_count = 1000;
  }
  // The body runs before the members are destroyed, so the world lets go of its pointers while the
  // crimes, units and figures still exist. Incidents, agreements, squads and assignments are
  // locals of the test bodies and are already gone here, so their lists may only be cleared, not
  // read through.
  ~justice_conviction() override
  {
    // Convictions append events that no fixture member owns, so they are deleted here, starting at
    // events_before. The resize that follows drops the dangling pointers and leaves older events
    // alone.
    for (size_t i = events_before; i < world.history.events.size(); ++i) delete world.history.events[i];
    world.history.events.resize(events_before);
    world.history.figures.clear();
    world.crimes.clear();
    world.units_all.clear();
    world.units_active.clear();
    world.incidents.clear();
    world.agreements.clear();
    world.squads.clear();
    for (auto &list : government.assignments_by_responsibility) list.clear();
    plotinfo_new_game_reset(plotinfo);
    game.main_interface.help_popup.open = 0;
    game.main_interface.info_window.justice.rebuild = false;
    year = saved_year;
    season_count = saved_tick;
    gamemode = saved_mode;
  }
  // A citizen able to learn and feel, with a figure when `figure` is not -1.
  unitst &citizen(int32_t id, int32_t figure = -1)
  {
    // The unit goes into both the full and the active list. Only the full list is sorted by id;
    // the active list keeps the order of creation.
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = id;
    u.civ_id = CIV;
    u.hist_figure_id = figure;
    // The flag array needs its full size in bits before a flag can be set in it.
    u.caste_flags.resize(CASTE_FLAG_BYTES * 8);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // The soul holds the personality whose emotions felt() reads, so felt() must not be given a
    // unit without one.
    u.create_soul();
    world.units_all.push_back(&u);
    std::sort(world.units_all.begin(), world.units_all.end(), [](auto *a, auto *b) { return a->id < b->id; });
    world.units_active.push_back(&u);
    // Unit and figure point at each other by id: hist_figure_id was set above and unit_id is set
    // here. With -1 there is no figure at all, which is how a test gets a convict that history
    // does not know.
    if (figure != -1) {
      figures.push_back(std::make_unique<history_figurest>());
      figures.back()->global_id = figure;
      figures.back()->unit_id = id;
      world.history.figures.push_back(figures.back().get());
      std::sort(world.history.figures.begin(), world.history.figures.end(),
                [](auto *a, auto *b) { return a->global_id < b->global_id; });
    }
    return u;
  }
  // Ids count from 1, since the size is read after the push. The default flag makes the case one
  // to investigate, which places it on the open page while nobody is convicted.
  crimest &add_crime(int16_t kind, uint32_t flags = CRIME_FLAG_TO_INVESTIGATE)
  {
    crimes.push_back(std::make_unique<crimest>());
    crimest &c = *crimes.back();
    c.id = int32_t(crimes.size());
    c.kind = kind;
    c.flags = CRIME_FLAG_REPORTED | flags;
    c.site_id = SITE;
    c.group_id = GOVERNMENT;
    world.crimes.push_back(&c);
    return c;
  }
  // Counts the emotions of one kind. Nothing clears them between convictions, so within a test the
  // count is a running total.
  static int32_t felt(const unitst &u, int32_t kind)
  {
    int32_t n = 0;
    for (const emotion_entryst *e : u.current_soul->personality.emotions) n += e->kind == kind;
    return n;
  }
  // The kind of a report lives in record_values[2]. An accused of -1 means the witness named
  // nobody.
  static witness_reportst report(int32_t kind, int32_t accused)
  {
    witness_reportst r;
    r.record_values[2] = kind;
    r.accused_unit_id = accused;
    return r;
  }
};

// Builds one agreement whose details are swapped between checks, to show which detail a crime's
// name is taken from and when the name falls back to the bare kind.
TEST_F(justice_conviction, MurderTheftAndEspionageNameWhatTheyTouched)
{
  unitst &victim = citizen(40);
  std::string victim_name;
  victim.get_name_with_training(victim_name, false);
  agreementst plot;
  plot.id = 9;
  agreement_detailst nothing_named, artifact_named, entity_named;
  nothing_named.id = 0;
  agreement_detail_set_type(nothing_named, AGREEMENT_DETAIL_THEFT);
  // All eight slots start at -1, meaning nothing is named. The next details fill a single slot
  // each: slot 3 for the stolen artifact, slot 2 for the entity spied on.
  nothing_named.payload->values.assign(8, -1);
  artifact_named.id = 1;
  agreement_detail_set_type(artifact_named, AGREEMENT_DETAIL_THEFT);
  artifact_named.payload->values.assign(8, -1);
  artifact_named.payload->values[3] = 77;
  entity_named.id = 2;
  agreement_detail_set_type(entity_named, AGREEMENT_DETAIL_ESPIONAGE);
  entity_named.payload->values.assign(8, -1);
  entity_named.payload->values[2] = 55;
  world.agreements.push_back(&plot);

  crimest c;
  c.kind = CRIME_KIND_MURDER;
  c.victim_unit_id = victim.id;
  EXPECT_EQ(get_crime_name(c), "Murder of " + victim_name);
  c.victim_unit_id = 41;  // no longer in the unit list
  EXPECT_EQ(get_crime_name(c), "Murder");

  c.kind = CRIME_KIND_THEFT;
  c.agreement_id = plot.id;
  plot.details = {&nothing_named, &artifact_named};
  EXPECT_EQ(get_crime_name(c), "Theft") << "the scan stops at the first theft detail";
  // The espionage detail comes first here and is passed over, because a theft takes its name from
  // a theft detail. Only the start of the name is checked, as this test adds no artifact 77 to the
  // world.
  plot.details = {&entity_named, &artifact_named};
  EXPECT_EQ(get_crime_name(c).rfind("Theft of ", 0), 0u);
  c.agreement_id = 10;
  EXPECT_EQ(get_crime_name(c), "Theft") << "an agreement that is gone names nothing";

  c.kind = CRIME_KIND_ESPIONAGE;
  // The same two details now serve an espionage crime, which picks the other one. With the details
  // cleared the agreement is still found but names nothing, so the bare kind remains.
  c.agreement_id = plot.id;
  EXPECT_EQ(get_crime_name(c).rfind("Espionage against ", 0), 0u);
  plot.details.clear();
  EXPECT_EQ(get_crime_name(c), "Espionage");

  // The victim heads the summary.
  c.victim_unit_id = victim.id;
  EXPECT_EQ(lines_of(*make_case_summary(c)),
            (std::vector<std::string>{"Injured party: " + victim_name + ".", "Unsolved."}));
  plot.details.clear();  // the details are this test's own
}

// Adds the reports out of order and checks that the panel sorts them by what was seen, not by when
// they were added.
TEST_F(justice_conviction, WitnessReportsComeConfessionsFirstAndSayWhatWasSeen)
{
  unitst &accused = citizen(20);
  std::string accused_name;
  accused.get_name_with_training(accused_name, false);
  crimest &c = add_crime(CRIME_KIND_THEFT);
  c.year = 104;
  // A day is 1200 ticks, so four full days have passed and the date reads as the 5th of the first
  // month, Granite.
  c.tick = 1200 * 4;
  EXPECT_EQ(lines_of(*make_case_details(c, {})).back(), "No witnesses.");

  struct row {
    witness_reportst r;
    const char *event;
  };
  const row rows[] = {
      {report(2, -1), "Saw that the object was missing."},
      {report(6, accused.id), "Implicates: "},
      {report(3, -1), "Saw that the object was disturbed."},
      {report(5, accused.id), "Accuses: "},
      {report(0, -1), ""},
      {report(0, accused.id), "Accuses: "},
      {report(1, -1), "Found the body."},
  };
  for (const row &r : rows) c.reports.push_back(r.r);
  // Only the last report added, the one about the body, gets a date of its own. 28 days make a
  // month, so 29 elapsed days are one month and one day, which reads as the 2nd of Slate.
  c.reports.back().year = 105;
  c.reports.back().tick = 1200 * 28 + 1200;

  auto details = make_case_details(c, {});
  // The buttons are the second child of the details, and the list of reports is the last.
  auto *buttons = dynamic_cast<widgets::container *>(details->children[1].get());
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->children.size(), 2u);
  EXPECT_EQ(buttons->children[0]->name, "Interrogate");
  EXPECT_EQ(buttons->children[1]->name, "Convict");
  EXPECT_TRUE(buttons->children[1]->bound_keys.count(interface_key::JUSTICE_CONVICT));

  auto *list = dynamic_cast<widgets::container *>(details->children.back().get());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> events;
  for (const auto &entry : list->children) {
    auto lines = lines_of(*dynamic_cast<widgets::container *>(entry.get()));
    // An entry has four lines: witness, event, date of the crime and date of the report. The event
    // line stays even when it is empty, as for a deed seen without an accused, so the later
    // indexes hold.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Witness: ", 0), 0u);
    events.push_back(lines[1]);
    EXPECT_EQ(lines[2], "Date: 5th Granite, 104");
  }
  // Confession, implication, the seen deed with and then without an
  // accused, the body, missing, disturbed.
  EXPECT_EQ(events, (std::vector<std::string>{"Accuses: " + accused_name + ".", "Implicates: " + accused_name + ".",
                                              "Accuses: " + accused_name + ".", "", "Found the body.",
                                              "Saw that the object was missing.",
                                              "Saw that the object was disturbed."}));
  // The body report was added seventh but sorts to index 4, and it is the one carrying its own
  // report date.
  auto found = lines_of(*dynamic_cast<widgets::container *>(list->children[4].get()));
  EXPECT_EQ(found[3], "Reported: 2nd Slate, 105");
  // Three of the seven reports name the accused: the kinds 5, 6 and 0. The second report of kind 0
  // has -1 and does not count.
  EXPECT_EQ(count_accusations(c, accused.id), 3);
}

TEST_F(justice_conviction, AConvictionFillsTheCrimeCountsADeathSentenceAndRecordsTheEvent)
{
  unitst &culprit = citizen(10, 100);
  unitst &scapegoat = citizen(11, 101);
  // The two rounds sit on either side of the bound for a death sentence. With 49 strikes the
  // culprit is convicted, nothing is added to the counts and the event has no flags. With 50 the
  // scapegoat is convicted, the counts rise by one and the event is marked wrongful, since the
  // crime's criminal is unit 10 and the convict is unit 11.
  for (int32_t strikes : {49, 50}) {
    crimest &c = add_crime(CRIME_KIND_THEFT);
    c.criminal.unit_id = culprit.id;
    c.punishment[0] = strikes;
    c.punishment[1] = 8;
    const int32_t deaths_before = keepstead_justice_statistics()[1];
    const size_t events = world.history.events.size();
    crimest_convict(c, strikes == 50 ? scapegoat : culprit);
    EXPECT_EQ(keepstead_justice_statistics()[0], deaths_before + (strikes == 50 ? 1 : 0)) << strikes;
    EXPECT_EQ(keepstead_justice_statistics()[1], deaths_before + (strikes == 50 ? 1 : 0)) << strikes;
    ASSERT_EQ(world.history.events.size(), events + 1);
    auto *event = dynamic_cast<history_event_hf_convictedst *>(world.history.events.back());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->crime, CRIME_KIND_THEFT);
    EXPECT_EQ(event->hammerstrokes, strikes);
    EXPECT_EQ(event->prison_months, 8);
    EXPECT_EQ(event->convicter_enid, GOVERNMENT);
    EXPECT_EQ(event->year, 105);
    if (strikes == 50) {
      EXPECT_EQ(c.accused_unit_id, scapegoat.id);
      EXPECT_EQ(c.convicted.known_figure_id, 101);
      EXPECT_EQ(c.convicted.true_figure_id, 101) << "known by its own name";
      EXPECT_EQ(event->convicted_hfid, 101);
      EXPECT_EQ(event->flags, HF_CONVICTED_WRONGFUL);
    } else {
      EXPECT_EQ(event->flags, 0);
    }
  }
  // A conviction only raises this flag; the tab picks up the change when it is next rebuilt.
  EXPECT_TRUE(game.main_interface.info_window.justice.rebuild);

  // A convict without a figure leaves no event.
  unitst &nameless = citizen(12);
  crimest &c = add_crime(5);
  const size_t events = world.history.events.size();
  crimest_convict(c, nameless);
  EXPECT_EQ(world.history.events.size(), events);
  // The crime is still closed on the convict even though no event could be written.
  EXPECT_EQ(c.accused_unit_id, nameless.id);
}

// Three crimes are tried in turn on the same people. Each check therefore includes the feelings
// left by the earlier convictions, and an unchanged count means that nothing new was felt.
TEST_F(justice_conviction, PeopleFeelAboutWhoWasConvicted)
{
  unitst &culprit = citizen(10, 100);
  unitst &victim = citizen(11, 101);
  unitst &bystander = citizen(12);
  unitst &moody = citizen(13);
  moody.mood = 2;

  // Convicting the victim: every citizen finds it absurd, the victim gets no
  // justice.
  crimest &c = add_crime(4);
  c.criminal.unit_id = culprit.id;
  c.victim_unit_id = victim.id;
  crimest_convict(c, victim);
  EXPECT_EQ(felt(bystander, 176), 1);
  EXPECT_EQ(felt(culprit, 176), 1);
  EXPECT_EQ(felt(moody, 176), 0) << "not in a strange mood";
  EXPECT_EQ(felt(victim, 177), 0);

  // The culprit: the victim receives justice.
  crimest &d = add_crime(4);
  d.criminal.unit_id = culprit.id;
  d.victim_unit_id = victim.id;
  crimest_convict(d, culprit);
  EXPECT_EQ(felt(victim, 177), 1);
  EXPECT_EQ(felt(bystander, 176), 1) << "nothing new for the others";

  // A dead convict who died after the crime gives no "dead convicted".
  incidentst incident;
  incident.id = 5;
  incident.year = 104;
  incident.tick = 500;
  world.incidents = {&incident};
  culprit.flags1 |= UNIT_FLAGS1_INACTIVE;
  // The fixture's figures stay in order of creation, so the first belongs to the culprit, the
  // first citizen made with a figure.
  figures[0]->died_year = 104;
  figures[0]->died_season_count = 600;
  crimest &e = add_crime(4);
  e.criminal.unit_id = culprit.id;
  e.incident_id = incident.id;
  crimest_convict(e, culprit);
  EXPECT_EQ(felt(bystander, 174), 0);
  figures[0]->died_season_count = 400;
  // Convicting again on the same crime runs the reactions again, so the one feeling counted next
  // comes from this call alone.
  crimest_convict(e, culprit);
  EXPECT_EQ(felt(bystander, 174), 1) << "dead before the deed";
}

// From the open page: Convict opens the list in the case's panel, choosing
// the row under the cursor convicts its unit and retires the list; the
// rebuild at the next draw moves the case to the closed page and lists the
// convict with its sentence.
TEST_F(justice_conviction, ConvictingFromTheTabClosesTheCaseAndListsTheConvict)
{
  unitst &suspect = citizen(10, 100);
  crimest &c = add_crime(CRIME_KIND_THEFT);
  c.reports.push_back(report(0, suspect.id));
  auto *punishment = new punishmentst();
  punishment->unit_id = suspect.id;
  // 119 ticks read as 1 day further down. The day count goes up at 120, as the sentence test
  // shows.
  punishment->prison_ticks = 119;
  plotinfo.punishments.push_back(punishment);

  justice_interfacest tab;
  tab.init();
  ASSERT_EQ(tab.chosen_case, &c);
  EXPECT_EQ(tab.involvement[suspect.id], 100000 + 1000 + 100 + 1);
  ui_key_set keys{interface_key::JUSTICE_CONVICT};
  ASSERT_TRUE(tab.feed_page(keys, 0, 0, 0, 80));
  // The tab keeps only a weak pointer to the panel. Locking it here keeps the panel alive for the
  // later check on its children.
  auto panel = tab.case_panel.lock();
  ASSERT_NE(panel, nullptr);
  auto list = std::dynamic_pointer_cast<widgets::unit_list>(panel->get_child(CONVICT_LIST_NAME));
  ASSERT_NE(list, nullptr);
  // The table has to be filled before its rows can be read.
  list->rebuild();
  auto &rows = list->get_table()->body->children;
  ASSERT_EQ(rows.size(), 1u);
  // The row acts on the unit under the cursor, so the cursor is placed before the row is
  // activated.
  list->cursor_row = 0;
  ASSERT_TRUE(rows[0]->activate());
  EXPECT_EQ(c.accused_unit_id, suspect.id);
  ASSERT_TRUE(game.main_interface.info_window.justice.rebuild);

  // The global tab rebuilds at its next draw; this one is rebuilt as that
  // draw would.
  keys = {interface_key::STANDARDSCROLL_DOWN};
  tab.feed_page(keys, 0, 0, 0, 80);
  EXPECT_EQ(panel->get_child(CONVICT_LIST_NAME), nullptr) << "the list went after its input pass";
  tab.init();
  // The pages are looked up only after init, which builds the tab's contents anew. Index 1 is then
  // the closed page and index 4 the convicts.
  auto pages = std::dynamic_pointer_cast<widgets::tabs>(tab.get_child("Tabs"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->labels, (std::vector<std::string>{"Open cases", "Closed cases", "Cold cases", "Keepstead guard",
                                                     "Convicts", "Intelligence"}));
  auto *closed = dynamic_cast<widgets::container *>(pages->children[1].get());
  EXPECT_EQ(dynamic_cast<widgets::radio_rows *>(closed->get_child("Cases").get())->rows.children.size(), 1u);
  EXPECT_EQ(tab.convict_ids, std::vector<int32_t>{suspect.id});
  auto *convicts = dynamic_cast<widgets::container *>(pages->children[4].get());
  auto sentence = std::dynamic_pointer_cast<widgets::container>(convicts->get_child("Right panel"));
  ASSERT_NE(sentence, nullptr);
  const std::vector<std::string> shown = lines_of(*sentence);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "1 day in prison.") << "the first convict's sentence shows at once";
  EXPECT_EQ(shown[1], "Officer: none assigned.");
  EXPECT_EQ(shown.back(), "Theft");
}

// One punishment is rewritten for each row and shown in the same panel. Since the lines must match
// exactly, each call has to replace what the previous one left there.
TEST_F(justice_conviction, SentencesReadInDaysStrikesAndBeatings)
{
  unitst &convict = citizen(10);
  auto *p = new punishmentst();
  p->unit_id = convict.id;
  plotinfo.punishments.push_back(p);
  struct row {
    int16_t strikes, beating;
    int32_t prison;
    std::vector<std::string> lines;
  };
  // A part of the sentence that is zero gets no line, and a count of one reads in the singular.
  // 120 ticks already read as 2 days. The officer line closes the panel even when nothing is
  // pending.
  const row rows[] = {
      {0, 0, 0, {"No sentence pending.", "Officer: none assigned."}},
      {1, 0, 120, {"1 hammerstrike.", "2 days in prison.", "Officer: none assigned."}},
      {50, 1, 0, {"50 hammerstrikes.", "Beating.", "Officer: none assigned."}},
  };
  widgets::rows_container panel;
  for (const row &r : rows) {
    p->hammerstrikes = r.strikes, p->beating = r.beating, p->prison_ticks = r.prison;
    show_sentence_panel(panel, 0, convict);
    EXPECT_EQ(lines_of(panel), r.lines) << r.strikes << " " << r.prison;
  }
  // An index of -1 means no convict is chosen: the officer line is left out as well, although the
  // convict passed in has 50 strikes pending from the last row, or whatever that row set.
  show_sentence_panel(panel, -1, convict);
  EXPECT_EQ(lines_of(panel), std::vector<std::string>{"No sentence pending."});
}

// Each guard gets a rank key from the first place that names it, and the list is ordered by that
// key.
TEST_F(justice_conviction, TheGuardListsExecutionersFirstAndEachUnitOnce)
{
  unitst &executioner = citizen(10, 100);
  unitst &officer = citizen(11, 101);
  unitst &captain = citizen(12, 102);
  unitst &soldier = citizen(13, 103);
  entity_position_assignmentst executions, plain, squad_seat, twice;
  executions.histfig = 100;
  plain.histfig = 101;
  squad_seat.histfig = 102;
  // Ties this assignment to the squad with id 7. Its holder also sits in that squad and gets 2000,
  // while an officer without a squad gets 10000.
  squad_seat.values[0] = 7;
  twice.histfig = 100;  // also an executioner: keeps its first key
  government.assignments_by_responsibility[POSITION_RESPONSIBILITY_EXECUTIONS] = {&executions};
  government.assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT] = {&plain, &squad_seat, &twice};
  squadst squad;
  squad.id = 7;
  squad_positionst first, second, third;
  first.occupant = 102;
  second.occupant = 103;
  // The executioner turns up a third time as a squad member and still keeps 1000000.
  third.occupant = 100;
  squad.positions = {&first, &second, &third};
  world.squads = {&squad};

  justice_interfacest tab;
  widgets::unit_list list;
  fill_guard_list(tab, list, &government);
  EXPECT_EQ(tab.guard_rank_keys[executioner.id], 1000000);
  EXPECT_EQ(tab.guard_rank_keys[officer.id], 10000);
  EXPECT_EQ(tab.guard_rank_keys[captain.id], 2000) << "the officer in its own squad";
  EXPECT_EQ(tab.guard_rank_keys[soldier.id], 1000);
  // Seven mentions, four assignments and three squad seats, come down to four units.
  EXPECT_EQ(list.source_entries.size(), 4u);
  std::vector<int32_t> order;
  for (const widgets::unit_list_record &r : list.get_list_copy()) order.push_back(r.unit ? r.unit->id : -1);
  // The copy runs from the lowest key to the highest: 1000, 2000, 10000, 1000000.
  EXPECT_EQ(order, (std::vector<int32_t>{soldier.id, captain.id, officer.id, executioner.id}));
  // The seats were declared after the squad and are destroyed before it, so the squad must not
  // still point at them when its own turn comes.
  squad.positions.clear();
}

// Checks the need on both sides of its steps: 5 citizens need none, 6 need one, 19 still one and
// 20 two.
TEST_F(justice_conviction, TheLawAsksForARestraintForEveryTenAbleCitizens)
{
  struct row {
    int32_t citizens, needed;
  };
  int32_t made = 0;
  // Citizens pile up from row to row, so the rows have to run from few to many. For the second row
  // one more is added to the five already there.
  for (const row &r : {row{5, 0}, row{6, 1}, row{19, 1}, row{20, 2}}) {
    while (made < r.citizens) citizen(100 + made++);
    EXPECT_EQ(keepstead_justice_need(), r.needed) << r.citizens;
  }
  // Of the 20 citizens 19 remain able, which brings the need back from 2 to 1.
  units.back()->flags1 |= UNIT_FLAGS1_INACTIVE;
  EXPECT_EQ(keepstead_justice_need(), 1) << "the dead do not count";
  EXPECT_EQ(keepstead_justice_have(), 0);
  EXPECT_EQ(restraint_requirement_text(0, 0), "Desired metal cages and chains in dungeons: 0 of 0");
}

}  // namespace

namespace {

TEST_F(justice_conviction, TheJusticeHelpOpensTheFirstTimeTheTabDoes)
{
  // The fixture marks topic 18 as read so that other tests open the tab without the popup; here
  // that mark has to go first.
  help_topics_shown().clear();
  help_popupst &help = game.main_interface.help_popup;
  justice_interfacest tab;
  tab.init();
  EXPECT_EQ(help.open, 1);
  EXPECT_EQ(help.topic, 18);
  // Closed by hand, so that a second opening by init would show.
  help.open = 0;
  help.topic = 0;
  tab.init();
  EXPECT_EQ(help.open, 0) << "read once, it stays closed";
  EXPECT_EQ(help_topics_shown(), std::vector<int32_t>{18});
}

}  // namespace
