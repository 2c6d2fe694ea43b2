// The justice tab's cases: which page a case lies on as it ages, the names
// of crimes, the summary of a case, and choosing a case on the tab so that
// the Interrogate command answers for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/crime.h"
#include "history/entity.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_cases.h"
#include "keepstead/justice_pages.h"
#include "keepstead/justice_questioning.h"
#include "keepstead/plotinfo.h"
#include "ui/layout.h"
#include "ui/radio_rows.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t SITE = 3, GOVERNMENT = 4;

struct justice_cases : ::testing::Test {
  historical_entityst government;
  std::vector<std::unique_ptr<crimest>> crimes;
  unitst convict;
  int32_t saved_year = year, saved_tick = season_count;

  justice_cases()
  {
    government.id = GOVERNMENT;
    plotinfo.site_government = &government;
    plotinfo.site_id = SITE;
    help_topics_shown() = {18};
    convict.id = 9;
    world.units_all.push_back(&convict);
    year = 105;
    season_count = 1000;
  }
  ~justice_cases() override
  {
    world.crimes.clear();
    world.units_all.clear();
    plotinfo_new_game_reset(plotinfo);
    game.main_interface.help_popup.open = 0;
    year = saved_year;
    season_count = saved_tick;
  }
  crimest &add_crime(int16_t kind, uint32_t flags, int32_t report_year = -1, int32_t report_tick = -1)
  {
    crimes.push_back(std::make_unique<crimest>());
    crimest &c = *crimes.back();
    c.id = int32_t(crimes.size());
    c.kind = kind;
    c.flags = CRIME_FLAG_REPORTED | flags;
    c.site_id = SITE;
    c.group_id = GOVERNMENT;
    c.report_year = report_year, c.report_tick = report_tick;
    world.crimes.push_back(&c);
    return c;
  }
  static std::vector<std::string> lines_of(const widgets::container &rows)
  {
    std::vector<std::string> out;
    for (const auto &child : rows.children)
      if (auto *t = dynamic_cast<const widgets::text *>(child.get())) out.push_back(t->value);
    return out;
  }
};

TEST_F(justice_cases, ACaseIsClosedOnceThereIsNothingToFindAndGrowsColdAYearAfterItsReport)
{
  struct row {
    uint32_t flags;
    int32_t convict_id, report_year, report_tick;
    justice_case_page page;
  };
  const row cases[] = {
      {0, -1, 104, 999, JUSTICE_CLOSED_CASES},                         // nothing to investigate
      {CRIME_FLAG_TO_INVESTIGATE, 9, 105, 0, JUSTICE_CLOSED_CASES},    // its convict is here
      {CRIME_FLAG_TO_INVESTIGATE, 77, 105, 0, JUSTICE_OPEN_CASES},     // a convict long gone
      {CRIME_FLAG_TO_INVESTIGATE, -1, -1, -1, JUSTICE_OPEN_CASES},     // never dated
      {CRIME_FLAG_TO_INVESTIGATE, -1, 104, 1000, JUSTICE_COLD_CASES},  // a year to the tick
      {CRIME_FLAG_TO_INVESTIGATE, -1, 104, 1001, JUSTICE_OPEN_CASES},  // one tick short
      {CRIME_FLAG_TO_INVESTIGATE, -1, 103, 400000, JUSTICE_COLD_CASES},
  };
  for (const row &r : cases) {
    crimest &c = add_crime(4, r.flags, r.report_year, r.report_tick);
    c.accused_unit_id = r.convict_id;
    EXPECT_EQ(case_page_of(c), r.page) << "reported " << r.report_year << ":" << r.report_tick;
  }
}

TEST_F(justice_cases, CrimesAreNamedByKindAndASummarySaysWhoWasConvicted)
{
  crimest c;
  for (auto [kind, name] : std::vector<std::pair<int16_t, std::string>>{
           {0, "Violation of production order"}, {3, "Conspiracy to alow labor"}, {8, "Theft"},
           {18, "Bribery"}, {19, ""}, {-1, ""}}) {
    c.kind = kind;
    EXPECT_EQ(get_crime_name(c), name) << kind;
  }
  c.accused_unit_id = -1;
  EXPECT_EQ(lines_of(*make_case_summary(c)), std::vector<std::string>{"Unsolved."});
  c.accused_unit_id = 77;
  EXPECT_EQ(lines_of(*make_case_summary(c)), std::vector<std::string>{"Unknown convict."});
  c.accused_unit_id = convict.id;
  const std::vector<std::string> convicted = lines_of(*make_case_summary(c));
  ASSERT_EQ(convicted.size(), 1u);
  EXPECT_EQ(convicted[0].rfind("Convicted: ", 0), 0u);
  EXPECT_EQ(convicted[0].back(), '.');
}

// Opening the tab lists only the keepstead's reported cases, each on its
// page; the open page's first case is chosen at once, so the Interrogate
// command opens its list of suspects in the case's panel. On the closed page
// nothing is chosen and the command does nothing.
TEST_F(justice_cases, OpeningTheTabChoosesTheFirstOpenCaseForTheInterrogateCommand)
{
  crimest &closed = add_crime(5, 0);
  crimest &open = add_crime(4, CRIME_FLAG_TO_INVESTIGATE);
  crimest &second = add_crime(7, CRIME_FLAG_TO_INVESTIGATE);
  crimest &elsewhere = add_crime(8, CRIME_FLAG_TO_INVESTIGATE);
  elsewhere.site_id = SITE + 1;
  crimest &unreported = add_crime(9, CRIME_FLAG_TO_INVESTIGATE);
  unreported.flags &= ~CRIME_FLAG_REPORTED;

  justice_interfacest tab;
  tab.init();
  EXPECT_EQ(tab.case_ids, (std::vector<int32_t>{closed.id, open.id, second.id}));
  auto pages = std::dynamic_pointer_cast<widgets::tabs>(tab.get_child("Tabs"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->labels, (std::vector<std::string>{"Open cases", "Closed cases", "Cold cases", "Keepstead guard",
                                                     "Convicts", "Intelligence"}));
  auto cases_on = [&](size_t page) {
    auto *c = dynamic_cast<widgets::container *>(pages->children[page].get());
    return dynamic_cast<widgets::radio_rows *>(c->get_child("Cases").get());
  };
  EXPECT_EQ(cases_on(0)->rows.children.size(), 2u);
  EXPECT_EQ(cases_on(1)->rows.children.size(), 1u);
  EXPECT_TRUE(cases_on(2)->rows.children.empty());
  EXPECT_EQ(tab.view, JUSTICE_VIEW_CASE);
  EXPECT_EQ(tab.chosen_case, &open);

  // Choosing the second case follows it.
  cases_on(0)->select(1);
  EXPECT_EQ(tab.chosen_case, &second);

  ui_key_set keys{interface_key::JUSTICE_INTERROGATE};
  ASSERT_TRUE(tab.feed_page(keys, 0, 0, 0, 80));
  auto panel = tab.case_panel.lock();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->get_child(INTERROGATE_LIST_NAME), nullptr) << "the list lies in the case's panel";
  EXPECT_EQ(&tab.interrogation_host(), panel.get());
  keys = {interface_key::STANDARDSCROLL_LEFT};
  ASSERT_TRUE(tab.feed_page(keys, 0, 0, 0, 80));
  EXPECT_EQ(panel->get_child(INTERROGATE_LIST_NAME), nullptr);

  // The closed page: its summary shows and the command is not answered.
  keys = {interface_key::CHANGETAB};
  tab.feed_page(keys, 0, 0, 0, 80);
  ASSERT_EQ(pages->current_tab, 1u);
  EXPECT_EQ(tab.chosen_case, nullptr);
  EXPECT_EQ(tab.view, JUSTICE_CLOSED_CASES);
  keys = {interface_key::JUSTICE_INTERROGATE};
  tab.feed_page(keys, 0, 0, 0, 80);
  EXPECT_EQ(tab.interrogation_host().get_child(INTERROGATE_LIST_NAME), nullptr);
}

}  // namespace
