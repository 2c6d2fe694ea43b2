/*
 * Builds and drives the justice tab: it sorts the keepstead's crimes into open, closed and cold
 * pages, adds pages for the guard, the convicts and intelligence, and routes drawing and input to
 * the page in front. init() makes the whole widget tree afresh and gives each case row a handler
 * that fills the panel of its page. Those handlers and the tab switch share view, chosen_case and
 * case_panel, which feed_page() reads to decide where interrogation keys go. render_tab() runs
 * init() first whenever rebuild is set, so a change elsewhere only has to raise that flag.
 */
#include "keepstead/justice_cases.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/crime.h"
#include "history/link_phrases.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_conviction.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/justice_pages.h"
#include "keepstead/justice_questioning.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "ui/layout.h"
#include "ui/radio_rows.h"
#include "ui/tabs.h"
#include "ui/table.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr const char *JUSTICE_CASE_PAGE_LABELS[3] = {"Open cases", "Closed cases", "Cold cases"};
constexpr const char *JUSTICE_GUARD_PAGE_LABEL = "Keepstead guard";
constexpr const char *JUSTICE_CONVICTS_PAGE_LABEL = "Convicts";
constexpr const char *JUSTICE_INTELLIGENCE_PAGE_LABEL = "Intelligence";
constexpr int32_t HELP_TOPIC_JUSTICE = 18;

// Null both for the id -1 and for an id that no longer finds a unit; callers that must tell the
// two apart test the id themselves.
unitst *case_unit_of(int32_t unit_id) { return unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit_id); }

void add_case_line(widgets::container &rows, const std::string &words, int16_t fg, bool bright)
{
  auto line = rows.add_child<widgets::text>(words);
  line->set_anchor(9);
  line->fg = fg;
  line->bright = bright ? 1 : 0;
}

// Null when the page has no child named "Cases", as on the guard, convict and intelligence pages.
widgets::radio_rows *case_rows_of(widgets::container &page)
{
  return dynamic_cast<widgets::radio_rows *>(page.get_child("Cases").get());
}

// Shows the selected case of the current page again, as choosing it did;
// a page without cases leaves nothing chosen.
void reshow_current_page(justice_interfacest &tab, widgets::tabs &pages)
{
  // The state is emptied before the row is selected, because the row's handler writes the final
  // values. On a page without case rows nothing overwrites them, so chosen_case stays null and
  // view keeps the tab's index.
  tab.chosen_case = nullptr;
  tab.view = int32_t(pages.current_tab);
  if (pages.current_tab >= pages.children.size()) return;
  auto *page = pages.children[pages.current_tab] ? pages.children[pages.current_tab]->as_container() : nullptr;
  widgets::radio_rows *cases = page ? case_rows_of(*page) : nullptr;
  if (cases && !cases->rows.children.empty()) cases->select(cases->selected_index);
}

}  // namespace

// The kind indexes the table, so the order of the names must follow the numbering of the crime
// kinds. A kind outside the table gives an empty name. A murder whose victim can't be found stays
// plain "Murder".
std::string get_crime_name(const crimest &crime)
{
  static const char *const names[] = {
      "Violation of production order", "Violation of export prohibition", "Violation of job order",
      "Conspiracy to alow labor", "Murder", "Disorderly conduct", "Building destruction", "Vandalism", "Theft",
      "Robbery", "Blood-drinking", "Embezzlement", "Attempted murder", "Kidnapping", "Attempted kidnapping",
      "Attempted theft", "Treason", "Espionage", "Bribery",
  };
  if (crime.kind < 0 || crime.kind >= int32_t(std::size(names))) return {};
  std::string name = names[crime.kind];
  if (crime.kind == CRIME_KIND_MURDER) {
    if (const unitst *victim = case_unit_of(crime.victim_unit_id)) {
      std::string victim_name;
      victim->get_name_with_training(victim_name, false);
      name += " of " + victim_name;
    }
  } else if (crime.kind == CRIME_KIND_THEFT || crime.kind == CRIME_KIND_ESPIONAGE) {
    // The agreement's first theft or espionage detail names what was
    // taken or spied upon; a detail naming nothing adds nothing.
    const int32_t wanted_detail = crime.kind == CRIME_KIND_THEFT ? AGREEMENT_DETAIL_THEFT : AGREEMENT_DETAIL_ESPIONAGE;
    const agreementst *agreement =
        crime.agreement_id == -1 ? nullptr : find_in_id_vector(world.agreements, crime.agreement_id);
    // Without an agreement the loop walks an empty vector and the bare name is returned. Both ways
    // out of a matching detail are a break, so later details of the same type are not looked at,
    // even when the first has the target -1.
    for (const agreement_detailst *detail : agreement ? agreement->details : std::vector<agreement_detailst *>{}) {
      if (!detail || detail->type != wanted_detail) continue;
      const int32_t id = agreement_detail_target(*detail);
      if (id == -1) break;
      if (crime.kind == CRIME_KIND_THEFT) {
        name += " of ";
        append_artifact_name(name, id, 0);
      } else {
        name += " against ";
        append_entity_name(name, id, 0);
      }
      break;
    }
  }
  return name;
}

// Closed is tested first, so a solved case never turns cold however old it is. An accused id that
// finds no unit does not close a case by itself; while the investigation flag is set, such a case
// stays open or goes cold.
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
  if (const unitst *victim = case_unit_of(crime.victim_unit_id)) {
    victim->get_name_with_training(name, false);
    auto line = summary->add_child<widgets::text_multiline>("Injured party: " + name + ".");
    line->set_anchor(9);
    line->fg = 7;
    line->bright = 0;
    name.clear();
  }
  // The id -1 means nobody was accused; any other id that finds no unit still counts as a
  // conviction, but of somebody who can't be named.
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

// The panel is held weakly, so once it has been destroyed the tab itself serves as the host.
widgets::container &justice_interfacest::interrogation_host()
{
  if (auto panel = case_panel.lock()) return *panel;
  return *this;
}

void justice_interfacest::init()
{
  // Lowered before the work starts, so that render_tab() does not build the tab again on the next
  // frame.
  rebuild = false;
  clear();
  involvement.clear();
  interview_status.clear();
  chosen_case = nullptr;
  case_panel.reset();
  remove_child_by_name(INTERROGATE_LIST_NAME);
  restraints_needed = keepstead_justice_need();
  restraints_present = keepstead_justice_have();
  set_anchor(13);
  auto pages = add_child_named<widgets::tabs>("Tabs");
  if (!pages) return;
  pages->clear_children();
  pages->style = 2;
  pages->set_anchor(13);
  // Both arrays are indexed by justice_case_page, and the handlers below compare that value with
  // the current tab. The three case pages must therefore stay the first tabs, in the order of the
  // enumeration.
  widgets::radio_rows *cases[3] = {};
  std::shared_ptr<widgets::widget_stack> panels[3];
  for (int32_t i = 0; i < 3; ++i) {
    // Each add_tab() is paired with one add_child(), since the page of a tab is found by using the
    // tab's index on the children.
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

  // Who keeps the law, under the restraints the law asks for.
  pages->add_tab(JUSTICE_GUARD_PAGE_LABEL);
  auto guard_page = pages->add_child<widgets::container>();
  guard_page->set_anchor(13);
  auto requirement =
      guard_page->add_child_named<widgets::text>("Cage/Chain Reqs", restraint_requirement_text(restraints_present, restraints_needed));
  requirement->set_anchor(9);
  // Having exactly as many restraints as needed is enough: 5 of 5 gives colour 2, 4 of 5 gives
  // colour 4.
  requirement->fg = restraints_present < restraints_needed ? 4 : 2;
  requirement->bright = 1;
  auto guards = guard_page->add_child_named<widgets::unit_list>("Guards List");
  guards->set_anchor(13);
  guards->offset_top = 2;

  pages->add_tab(JUSTICE_CONVICTS_PAGE_LABEL);
  auto convicts_page = pages->add_child<widgets::container>();
  convicts_page->set_anchor(13);
  auto convicts = convicts_page->add_child_named<widgets::unit_list>("Convict list");
  convicts->set_anchor(14);
  auto sentence = convicts_page->add_child_named<widgets::rows_container>("Right panel");
  sentence->set_anchor(15);
  sentence->offset_left = 4;
  // The row hook gets a weak reference, so the convict list does not keep the sentence panel
  // alive.
  const std::weak_ptr<widgets::container> sentence_panel = sentence;
  convicts->unit_row_openers.push_back(
      [sentence_panel](const std::shared_ptr<widgets::container> &row, unitst &unit) {
        convict_row_hook(row, unit, sentence_panel);
      });
  convicts->add_options({widgets::OPTION_PORTRAIT, widgets::OPTION_NAME, widgets::OPTION_RECENTER,
                         widgets::OPTION_SHEET, widgets::OPTION_NO_WORLD_ENTRIES,
                         widgets::OPTION_ACTIVATE_ON_CURSOR});
  convicts->source_entries.clear();

  pages->add_tab(JUSTICE_INTELLIGENCE_PAGE_LABEL);
  auto intelligence_page = pages->add_child<widgets::container>();
  intelligence_page->set_anchor(13);
  intelligence_page->add_child_named<widgets::widget>(JUSTICE_INTELLIGENCE_PAGE_LABEL)->set_anchor(13);
  prepare_intelligence_page();
  // The chosen tab carries over a rebuild if its index still has a label; otherwise the first page
  // is shown.
  if (pages->current_tab >= pages->labels.size()) pages->current_tab = 0;

  const historical_entityst *government = keepstead_government();
  for (crimest *crime : world.crimes) {
    if (!crime || !is_keepstead_case(*crime, government)) continue;
    case_ids.push_back(crime->id);
    if (const unitst *convict = case_unit_of(crime->accused_unit_id)) {
      // A unit convicted in several cases gets one row in the convict list, at the place of its
      // first case.
      if (std::find(convict_ids.begin(), convict_ids.end(), convict->id) == convict_ids.end()) {
        convict_ids.push_back(convict->id);
        convicts->source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, convict->id});
      }
    }
    const justice_case_page where = case_page_of(*crime);
    std::weak_ptr<widgets::widget_stack> panel = panels[where];
    // Open and cold cases share the detailed view, where interrogation is possible; a closed case
    // uses its page index as the view and shows only the summary.
    const int32_t page_view = where == JUSTICE_CLOSED_CASES ? int32_t(where) : JUSTICE_VIEW_CASE;
    // The first case added to a page is chosen at once; only the current
    // page's choice counts.
    auto choose = [this, crime, panel, page_view, where, tabs = pages.get()](widgets::widget &) {
      auto shown = panel.lock();
      if (!shown) return;
      shown->clear_children();
      if (page_view == JUSTICE_VIEW_CASE) {
        compute_involvement(*crime);
        shown->add_child(make_case_details(*crime, std::weak_ptr<widgets::container>(shown)));
      } else {
        shown->add_child(make_case_summary(*crime));
      }
      // Rows on the other pages still fill their own panels, but stop here so that they can't
      // replace the state of the page in front.
      if (uint64_t(where) != tabs->current_tab) return;
      view = page_view;
      // A closed case leaves this null, so feed_page() offers no case to the interrogation keys.
      chosen_case = page_view == JUSTICE_VIEW_CASE ? crime : nullptr;
      case_panel = shown;
    };
    cases[where]->add_entry(get_crime_name(*crime), choose);
  }
  // The first convict's sentence shows at once.
  convicts->rebuild();
  if (auto table = convicts->get_table(); table && !table->body->children.empty() && table->body->children[0])
    table->body->children[0]->activate();

  guards->add_options({widgets::OPTION_PORTRAIT, widgets::OPTION_NAME, widgets::OPTION_RECENTER,
                       widgets::OPTION_SHEET, widgets::OPTION_NO_WORLD_ENTRIES});
  fill_guard_list(*this, *guards, government);

  // Needed after the loop because the handlers leave the shared state alone when the current page
  // has no cases, and view would then keep its value from before the rebuild.
  reshow_current_page(*this, *pages);
  arrange();
  set_shown(true);

  // The justice topic of the help, the first time the tab opens.
  help_popupst &help = game.main_interface.help_popup;
  // The list of shown topics is kept sorted for the binary search, hence the insertion at
  // lower_bound. While another help popup is open the topic is not marked as shown, so a later
  // init() can still open it.
  auto &shown_topics = help_topics_shown();
  if (!help.open && !std::binary_search(shown_topics.begin(), shown_topics.end(), HELP_TOPIC_JUSTICE)) {
    shown_topics.insert(std::lower_bound(shown_topics.begin(), shown_topics.end(), HELP_TOPIC_JUSTICE),
                        HELP_TOPIC_JUSTICE);
    help.open_topic(HELP_TOPIC_JUSTICE);
  }
}

void justice_interfacest::render_tab(uint32_t tick, int32_t left, int32_t right)
{
  if (rebuild) init();
  set_anchor(13);
  offset_left = 5;
  offset_right = -32;
  // A narrower tab starts two rows lower: 6 at a width of 118 or more, 8 below that. The offsets
  // are set before arrange(), which has to run before drawing for them to count.
  offset_top = std::max(width(), min_width) >= 118 ? 6 : 8;
  offset_bottom = -4;
  arrange();
  render(tick);
  auto pages = std::dynamic_pointer_cast<widgets::tabs>(get_child("Tabs"));
  if (!pages || pages->current_tab >= pages->labels.size() ||
      pages->labels[pages->current_tab] != JUSTICE_INTELLIGENCE_PAGE_LABEL)
    return;
  // The page's top row moves down as the window narrows and its tabs take
  // more lines.
  if (render_intelligence(left, right)) return;
  // With left 0 and right 140, 111 is below 125 but not below 97, so top is 10 and the two lines
  // go to 12 and 14. The text is drawn only when render_intelligence() returns false.
  const int32_t top = right - 29 >= left + 125 ? 8 : right - 29 >= left + 97 ? 10 : 12;
  gps.set_color(7, 0, false);
  gps.set_cursor(top + 2, left + 6);
  gps.print_string("There is no intelligence information yet.");
  gps.set_cursor(top + 4, left + 6);
  gps.print_string("If a crime involves a conspiracy, an interrogation may reveal the plot.");
}

// Interrogation gets the keys first, then the intelligence page gets the mouse position, and the
// tabs come last. The intelligence page is asked before the test for empty keys, so it can react
// to the mouse alone. Returns true when something used the input.
bool justice_interfacest::feed_page(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
  if (feed_interrogation_keys(interrogation_host(), view == JUSTICE_VIEW_CASE ? chosen_case : nullptr, keys))
    return true;
  auto pages = std::dynamic_pointer_cast<widgets::tabs>(get_child("Tabs"));
  if (pages && pages->current_tab < pages->labels.size() &&
      pages->labels[pages->current_tab] == JUSTICE_INTELLIGENCE_PAGE_LABEL &&
      intelligence_feed(mouse_col, mouse_row, left, right))
    return true;
  if (!pages || keys.empty()) return false;
  const uint64_t before = pages->current_tab;
  const size_t count = keys.size();
  pages->feed(keys);
  // Switching tabs does not run a row's handler by itself, so the shared state is brought in line
  // with the new page here.
  if (pages->current_tab != before) reshow_current_page(*this, *pages);
  // Input counts as used if the tabs took keys out of the set or the tab changed, even when the
  // number of keys stayed the same.
  return keys.size() != count || pages->current_tab != before;
}
