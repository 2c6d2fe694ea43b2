// The chooser's side pages: the site finder's criteria with their values,
// buttons, scroll bar and search status; the reclaim list with the chosen
// site's story; the origin civilisations with the chosen one's people,
// sites and leader.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/grid_mouse.h"
#include "screens/list_scroll.h"
#include "screens/viewscreen_choose_start_site.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Draws the three side panels at the right edge of the start-site chooser and turns finder
// settings and head counts into display text. Each page measures leftwards from R, its rightmost
// column, clamps the stored scroll offset into a local first row, then draws entries three rows
// high; when the list outgrows the page, E moves left to free columns for a scroll bar. Frames,
// text and selection marks share cells, so their drawing order matters. The reclaim page also
// keeps its wrapped story text in the screen object between frames.
const char *const CRITERION_LABELS[FINDER_CRITERION_COUNT] = {
    "X Dimension",        "Y Dimension",   "Savagery",        "Spirit",       "Elevation",
    "Temperature",        "Rain",          "Drainage",        "Flux Stone Layer", "Aquifer (Light)",
    "Aquifer (Heavy)",    "River",         "Underground River", "Underground Pool", "Magma Pool",
    "Magma Pipe",         "Chasm",         "Bottomless Pit",  "Other Features", "Soil",
    "Clay",               "Sand"};

// Text comes back whole when it is shorter than room, so one column stays free: with room 10, nine
// letters pass, while ten become six letters and three dots. A room of zero or less returns the
// text uncut.
std::string list_row_text(const std::string &text, int32_t room)
{
  if (int32_t(text.size()) < room || room <= 0) return text;
  std::string cut = text.substr(0, size_t(room - 1));
  // By now cut is exactly room - 1 characters long. The test keeps replace from starting before
  // the beginning of the string; with room 4 the result is three letters without dots.
  if (room - 1 > 3) cut.replace(cut.size() - 3, 3, "...");
  return cut;
}

// The entry's frame and its selection mark.
void list_row(int32_t top, int32_t x1, int32_t x2)
{
  draw_nineslice(unselected_button_frame(), top, x1, top + 2, x2, 0);
}
// Row text can reach column E - 1, which this box covers too, so callers draw the mark after the
// entry's frame and text.
void selection_mark(int32_t top, int32_t E, bool selected)
{
  draw_nineslice(selected ? selected_button_frame() : plain_button_frame(), top, E - 3, top + 2, E - 1, 0);
  if (selected) print_text(top + 1, E - 2, "\xfb", 2, true);
}

}  // namespace

std::string shorten_to_room(const std::string &text, int32_t room) { return list_row_text(text, room); }

// The id is an index into CRITERION_LABELS, so these tests depend on that table's order: id 5 with
// value 1 gives "Medium". Ids 0 and 1 are plain numbers and return before the -1 test; a pair that
// no test accepts gives an empty string.
std::string finder_criterion_value_text(int32_t id, int32_t value)
{
  if (id == 0 || id == 1) return std::to_string(value);
  if (value == -1) return "N/A";
  static const char *const SAVAGERY[] = {"Calm", "Wilderness", "Untamed wilds"};
  static const char *const SPIRIT[] = {"Good", "Normal", "Evil"};
  static const char *const LEVEL[] = {"Low", "Medium", "High"};
  static const char *const SOIL[] = {"None", "\xf3 Little", "\xf3 Some", "\xf3 Deep"};
  static const char *const YES_NO[] = {"No", "Yes"};
  // The tests below check just the upper end of each table, so a negative value has to leave here
  // or it would index in front of the array.
  if (value < 0) return "";
  if (id == 2 && value <= 2) return SAVAGERY[value];
  if (id == 3 && value <= 2) return SPIRIT[value];
  if (id >= 4 && id <= 7 && value <= 2) return LEVEL[value];
  if (id == 19 && value <= 3) return SOIL[value];
  if (((id >= 8 && id <= 18) || id == 20 || id == 21) && value <= 1) return YES_NO[value];
  return "";
}

// Rounds down: 1299 becomes 1200, 12345 becomes 12000 and 123456 becomes 120000. Below 100 the
// number stays exact and gets no prefix.
std::string rounded_population_text(int32_t people)
{
  int32_t p = people;
  if (p >= 100000) p -= p % 10000;
  else if (p >= 10000) p -= p % 1000;
  else if (p >= 1000) p -= p % 100;
  else if (p >= 100) p -= p % 10;
  return (p > 99 ? std::string("\xf7") : std::string()) + std::to_string(p);
}

void viewscreen_choose_start_sitest::render_finder_page(int32_t R)
{
  draw_nineslice(panel_frame(), 0, R - 43, 40, R, 0);
  const int32_t n = int32_t(finder_rows.size());
  const int32_t E = n < 12 ? R - 2 : R - 4;
  // This is a clamped copy; finder_scroll itself is left alone. With 15 rows and a stored offset
  // of 9, first becomes 4 and rows 4 to 14 are shown.
  const int32_t first = std::clamp(finder_scroll, 0, std::max(0, n - 11));
  const bool mouse = mouse_on_grid();
  for (int32_t k = 0; k < 11 && first + k < n; ++k) {
    const int32_t id = finder_rows[size_t(first + k)], top = 2 + 3 * k;
    list_row(top, R - 41, E);
    std::string name, value;
    int8_t colour = 7;
    // Ids below FINDER_CRITERION_COUNT are fixed criteria; from FINDER_METAL_ROW_BASE upward they
    // are that base plus an inorganic's index. Other ids leave name and value empty.
    if (id >= 0 && id < FINDER_CRITERION_COUNT) {
      name = CRITERION_LABELS[id];
      value = finder_criterion_value_text(id, finder_values[size_t(id)]);
      // A negative finder_result means there is no verdict yet, and the row keeps colour 7. Result
      // 0 turns all criteria 4; a higher result does so just for the failed ones and gives the
      // rest 2.
      if (finder_result >= 0) colour = finder_failed[size_t(id)] || finder_result == 0 ? 4 : 2;
    } else if (id >= FINDER_METAL_ROW_BASE) {
      const int16_t metal = int16_t(id - FINDER_METAL_ROW_BASE);
      const std::vector<inorganic_rawst *> &list = world.raws.inorganics.inorganics;
      // The cast turns a negative index into a huge number, so one comparison rejects both ends of
      // the range.
      if (size_t(metal) < list.size() && list[size_t(metal)]) {
        const inorganic_rawst &raw = *list[size_t(metal)];
        name = raw.material.state_name[0].empty() ? raw.token : raw.material.state_name[0];
        capitalize_string_first_word(name);
      }
      // Binary search needs both lists, and finder_failed_inorganics below, in ascending order.
      value = std::binary_search(finder_inorganics_yes.begin(), finder_inorganics_yes.end(), metal)  ? "Yes"
              : std::binary_search(finder_inorganics_no.begin(), finder_inorganics_no.end(), metal) ? "No"
                                                                                                     : "N/A";
      if (finder_result >= 0) {
        const bool failed = std::binary_search(finder_failed_inorganics.begin(), finder_failed_inorganics.end(), metal);
        colour = finder_result != 0 && !failed ? 2 : 4;
      }
    }
    print_text(top + 1, R - 41, name, colour, true);
    print_text(top + 1, R - 23, value, colour, true);
    for (int32_t b = 0; b < 2; ++b) {
      const int32_t x1 = b == 0 ? E - 5 : E - 2;
      const bool over = mouse && cell_in_box(gps.mouse_column, gps.mouse_row, x1, x1 + 2, top, top + 2);
      const int32_t *frame = !over ? plain_button_frame() : enabler.mouse_left_held ? selected_button_frame()
                                                                                    : primary_button_frame();
      draw_button_columns(frame, top, x1, x1 + 2);
      print_text(top + 1, x1 + 1, b == 0 ? "\x11" : "\x10", 7, true);
    }
  }
  if (n >= 12) list_scrollst{finder_scroll, finder_scroll_drag, n, 11, 3, 33}.render(E + 1);
  if (finder_search_row < 0) {
    if (finder_result == 0) print_text(37, R - 41, "No match.", 4, true);
    else if (finder_result == 1) print_text(37, R - 41, "Partial match.", 6, true);
    else if (finder_result == 2) print_text(37, R - 41, "Match found!", 7, true);
    draw_nineslice(plain_button_frame(), 36, R - 8, 38, R - 2, 0);
    print_text(37, R - 7, "Begin", 7, true);
  } else {
    const world_datast *data = world.world_data;
    // Progress counts blocks of 16 squares, a partial block at the edge included: a width of 129
    // gives (129 + 15) / 16 = 9.
    const int32_t gx = data ? (data->width + 15) / 16 : 0, gy = data ? (data->height + 15) / 16 : 0;
    // finder_search_row is the outer counter with gy steps inside each value: on a 9 by 9 grid,
    // row 2 and column 3 show as 2 * 9 + 3 + 1 = 22 of 81.
    print_text(37, R - 41,
               "Searching " + std::to_string(finder_search_row * gy + finder_search_col + 1) + " of " +
                   std::to_string(gx * gy) + "...",
               7, true);
    draw_nineslice(plain_button_frame(), 36, R - 14, 38, R - 9, 0);
    print_text(37, R - 13, "Stop", 7, true);
  }
}

void viewscreen_choose_start_sitest::render_reclaim_page(int32_t R)
{
  draw_nineslice(panel_frame(), 0, R - 37, 40, R, 0);
  const world_datast *data = world.world_data;
  const int32_t n = data ? int32_t(data->reclaim_site_ids.size()) : 0;
  const int32_t E = n > 7 ? R - 4 : R - 2, room = E - (R - 35);
  const int32_t first = std::clamp(reclaim_scroll, 0, std::max(0, n - 7));
  bool chosen_inhabited = false, chosen_shown = false;
  for (int32_t k = 0; k < 7 && first + k < n; ++k) {
    const int32_t index = first + k, top = 2 + 3 * k;
    list_row(top, R - 35, E);
    if (const world_sitest *site = data->find_site(data->reclaim_site_ids[size_t(index)])) {
      const bool owned = get_site_owner_id(*site) != -1;
      std::string native, translated;
      site->name.get_native_name(native);
      site->name.get_translated_name(translated, true, false);
      print_text(top, R - 34, list_row_text((owned ? "Unretire " : "Reclaim ") + native, room), 7, true);
      print_text(top + 1, R - 34, list_row_text(translated, room), 7, true);
      print_text(top + 2, R - 34, owned ? "Inhabited" : "Ruin", owned ? 2 : 1, true);
      if (index == reclaim_row) {
        chosen_shown = true;
        chosen_inhabited = owned;
      }
    }
    selection_mark(top, E, index == reclaim_row);
  }
  if (n >= 8) list_scrollst{reclaim_scroll, reclaim_scroll_drag, n, 7, 3, 21}.render(E + 1);
  if (n >= 1 && (reclaim_first_event || reclaim_last_event)) {
    // The text is wrapped again when the stored width is not 34, but not when the events change.
    // Code that picks another site must also reset reclaim_text_width, or the previous story stays
    // on screen.
    if (reclaim_text_width != 34) {
      reclaim_text_width = 34;
      reclaim_text_lines.clear();
      owned_string_list wrapped;
      history_text_contextst context;
      if (reclaim_first_event) {
        std::string sentence;
        init_history_text_context(context);
        reclaim_first_event->get_sentence(sentence, context);
        word_wrap_text(wrapped, sentence, 34);
      }
      if (reclaim_last_event) {
        if (reclaim_first_event) wrapped.push_back(new std::string(" "));
        std::string sentence;
        init_history_text_context(context);
        reclaim_last_event->get_sentence(sentence, context);
        word_wrap_text(wrapped, sentence, 34);
      }
      for (size_t i = 0; i < wrapped.size(); ++i) reclaim_text_lines.push_back(*wrapped[i]);
    }
    // Twelve lines fill rows 24 to 35, between the seventh entry, which ends at row 22, and the
    // button's frame at row 37.
    for (size_t i = 0; i < reclaim_text_lines.size() && i < 12; ++i)
      print_text(24 + int32_t(i), R - 35, reclaim_text_lines[i].substr(0, 34), 7, false);
  }
  draw_nineslice(plain_button_frame(), 37, R - 10, 39, R - 1, 0);
  print_text(38, R - 9, chosen_shown && chosen_inhabited ? "Unretire" : "Reclaim!", 7, true);
}

void viewscreen_choose_start_sitest::render_civ_page(int32_t R)
{
  draw_nineslice(panel_frame(), 0, R - 37, 40, R, 0);
  const int32_t n = int32_t(civ_choices.size());
  const int32_t E = n > 9 ? R - 4 : R - 2, room = E - (R - 35);
  const int32_t first = std::clamp(civ_scroll, 0, std::max(0, n - 9));
  for (int32_t k = 0; k < 9 && first + k < n; ++k) {
    const historical_entityst &civ = *civ_choices[size_t(first + k)];
    const int32_t top = 2 + 3 * k;
    list_row(top, R - 35, E);
    std::string name;
    civ.name.get_translated_name(name, true, false);
    print_text(top + 1, R - 34, list_row_text(name, room), 7, true);
    if (civ.race >= 0) {
      std::string race;
      get_creature_name(civ.race, race, true, -1);
      capitalize_string_first_word(race);
      // The race starts one column further right than the name, so it gets one column less to end
      // at the same place.
      print_text(top + 2, R - 33, list_row_text(race, room - 1), 2, true);
    }
    selection_mark(top, E, civ.id == plotinfo.civ_id);
  }
  if (n >= 10) list_scrollst{civ_scroll, civ_scroll_drag, n, 9, 3, 27}.render(E + 1);
  // The search covers the whole list, so the details appear even when the chosen civilisation is
  // scrolled out of view. The count vectors are read with the same index and must run parallel to
  // civ_choices; a missing entry counts as 0.
  size_t c = 0;
  while (c < civ_choices.size() && civ_choices[c]->id != plotinfo.civ_id) ++c;
  if (c == civ_choices.size()) return;
  const historical_entityst &civ = *civ_choices[c];
  std::string name;
  civ.name.get_translated_name(name, true, false);
  print_text(30, R - 35, list_row_text(name, room), 7, true);
  const int32_t people = (c < civ_population_counts.size() ? civ_population_counts[c] : 0) +
                         (c < civ_figure_counts.size() ? civ_figure_counts[c] : 0);
  print_text(32, R - 35, "Population: " + rounded_population_text(people), 7, true);
  print_text(33, R - 35, "Number of sites: " + std::to_string(c < civ_site_counts.size() ? civ_site_counts[c] : 0), 7,
             true);
  const entity_positionst *leader = nullptr;
  for (const entity_positionst *position : civ.positions.own)
    if (position && position->precedence == 1) {
      leader = position;
      break;
    }
  if (!leader) return;
  for (const entity_position_assignmentst *assignment : civ.positions.assignments) {
    // Assignments to other positions, and those whose figure is not found, are passed over, so a
    // vacant one does not hide a later holder. The first holder found ends the method.
    if (!assignment || assignment->position_id != leader->id) continue;
    const history_figurest *figure = world.history.find_figure(assignment->histfig);
    if (!figure) continue;
    std::string title = leader->get_title(figure->gender, false, false);
    capitalize_string_first_word(title);
    print_text(35, R - 35, title + ":", 7, true);
    std::string who;
    figure->name.get_translated_name(who, true, false);
    print_text(36, R - 35, list_row_text(who, room), 3, true);
    return;
  }
  // Reached when the post has no holder. There is no gender to choose a title by, so the
  // position's first name stands in.
  std::string title = leader->name[0];
  capitalize_string_first_word(title);
  print_text(35, R - 35, title + ":", 7, true);
  print_text(36, R - 35, "None", 7, false);
}
