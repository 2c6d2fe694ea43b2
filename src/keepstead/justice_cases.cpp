#include "keepstead/justice_cases.h"

#include <iterator>

#include "history/crime.h"
#include "input/interface_key_ids.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/justice_questioning.h"
#include "ui/layout.h"
#include "ui/radio_rows.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr const char *JUSTICE_CASE_PAGE_LABELS[3] = {"Open cases", "Closed cases", "Cold cases"};

unitst *case_unit_of(int32_t unit_id) { return unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit_id); }

void add_case_line(widgets::container &rows, const std::string &words, int16_t fg, bool bright)
{
  auto line = rows.add_child<widgets::text>(words);
  line->set_anchor(9);
  line->fg = fg;
  line->bright = bright ? 1 : 0;
}

// The details of an open or cold case: its summary and the Interrogate
// command with its key.
std::shared_ptr<widgets::rows_container> make_case_details(const crimest &crime)
{
  auto details = std::make_shared<widgets::rows_container>();
  details->set_anchor(13);
  details->add_child(make_case_summary(crime));
  add_case_line(*details, "", 7, false);
  add_case_line(*details, "Interrogate", 7, true);
  add_case_line(*details, "Interrogate suspects for wrongdoing.", 7, false);
  return details;
}

widgets::radio_rows *case_rows_of(widgets::container &page)
{
  return dynamic_cast<widgets::radio_rows *>(page.get_child("Cases").get());
}

// Shows the selected case of the current page again, as choosing it did;
// a page without cases leaves nothing chosen.
void reshow_current_page(justice_interfacest &tab, widgets::tabs &pages)
{
  tab.chosen_case = nullptr;
  tab.view = int32_t(pages.current_tab);
  if (pages.current_tab >= pages.children.size()) return;
  auto *page = pages.children[pages.current_tab] ? pages.children[pages.current_tab]->as_container() : nullptr;
  widgets::radio_rows *cases = page ? case_rows_of(*page) : nullptr;
  if (cases && !cases->rows.children.empty()) cases->select(cases->selected_index);
}

}  // namespace

std::string get_crime_name(const crimest &crime)
{
  static const char *const names[] = {
      "Violation of production order", "Violation of export prohibition", "Violation of job order",
      "Conspiracy to alow labor", "Murder", "Disorderly conduct", "Building destruction", "Vandalism", "Theft",
      "Robbery", "Blood-drinking", "Embezzlement", "Attempted murder", "Kidnapping", "Attempted kidnapping",
      "Attempted theft", "Treason", "Espionage", "Bribery",
  };
  if (crime.kind < 0 || crime.kind >= int32_t(std::size(names))) return {};
  return names[crime.kind];
}

justice_case_page case_page_of(const crimest &crime)
{
  if (!(crime.flags & CRIME_FLAG_TO_INVESTIGATE) || case_unit_of(crime.accused_unit_id)) return JUSTICE_CLOSED_CASES;
  // Cold exactly one year after the report.
  if (crime.report_year != -1 &&
      (crime.report_year + 1 < year || (crime.report_year + 1 == year && crime.report_tick <= season_count)))
    return JUSTICE_COLD_CASES;
  return JUSTICE_OPEN_CASES;
}

std::shared_ptr<widgets::rows_container> make_case_summary(const crimest &crime)
{
  auto summary = std::make_shared<widgets::rows_container>();
  summary->set_anchor(9);
  std::string name;
  if (crime.accused_unit_id == -1) {
    add_case_line(*summary, "Unsolved.", 3, true);
  } else if (const unitst *convict = case_unit_of(crime.accused_unit_id)) {
    convict->get_name_with_training(name, false);
    add_case_line(*summary, "Convicted: " + name + ".", 5, true);
  } else {
    add_case_line(*summary, "Unknown convict.", 5, true);
  }
  return summary;
}

widgets::container &justice_interfacest::interrogation_host()
{
  if (auto panel = case_panel.lock()) return *panel;
  return *this;
}

void justice_interfacest::init()
{
  clear();
  chosen_case = nullptr;
  case_panel.reset();
  remove_child_by_name(INTERROGATE_LIST_NAME);
  set_anchor(13);
  auto pages = add_child_named<widgets::tabs>("Tabs");
  if (!pages) return;
  pages->clear_children();
  pages->style = 2;
  pages->set_anchor(13);
  widgets::radio_rows *cases[3] = {};
  std::shared_ptr<widgets::widget_stack> panels[3];
  for (int32_t i = 0; i < 3; ++i) {
    pages->add_tab(JUSTICE_CASE_PAGE_LABELS[i]);
    auto page = pages->add_child<widgets::container>();
    page->set_anchor(13);
    panels[i] = page->add_child_named<widgets::widget_stack>("Right panel");
    panels[i]->set_anchor(15);
    panels[i]->offset_left = 3;
    auto list = page->add_child_named<widgets::radio_rows>("Cases");
    list->set_anchor(14);
    cases[i] = list.get();
  }
  if (pages->current_tab >= pages->labels.size()) pages->current_tab = 0;

  const historical_entityst *government = keepstead_government();
  for (crimest *crime : world.crimes) {
    if (!crime || !is_keepstead_case(*crime, government)) continue;
    case_ids.push_back(crime->id);
    const justice_case_page where = case_page_of(*crime);
    std::weak_ptr<widgets::widget_stack> panel = panels[where];
    const int32_t page_view = where == JUSTICE_CLOSED_CASES ? int32_t(where) : JUSTICE_VIEW_CASE;
    // The first case added to a page is chosen at once; only the current
    // page's choice counts.
    auto choose = [this, crime, panel, page_view, where, tabs = pages.get()](widgets::widget &) {
      auto shown = panel.lock();
      if (!shown) return;
      shown->clear_children();
      if (page_view == JUSTICE_VIEW_CASE) shown->add_child(make_case_details(*crime));
      else shown->add_child(make_case_summary(*crime));
      if (uint64_t(where) != tabs->current_tab) return;
      view = page_view;
      chosen_case = page_view == JUSTICE_VIEW_CASE ? crime : nullptr;
      case_panel = shown;
    };
    cases[where]->add_entry(get_crime_name(*crime), choose);
  }
  reshow_current_page(*this, *pages);
  arrange();
  set_shown(true);
}

bool justice_interfacest::feed_page(ui_key_set &keys, int32_t, int32_t, int32_t, int32_t)
{
  if (feed_interrogation_keys(interrogation_host(), view == JUSTICE_VIEW_CASE ? chosen_case : nullptr, keys))
    return true;
  auto pages = std::dynamic_pointer_cast<widgets::tabs>(get_child("Tabs"));
  if (!pages || keys.empty()) return false;
  const uint64_t before = pages->current_tab;
  const size_t count = keys.size();
  pages->feed(keys);
  if (pages->current_tab != before) reshow_current_page(*this, *pages);
  return keys.size() != count || pages->current_tab != before;
}
