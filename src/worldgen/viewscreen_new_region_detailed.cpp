// The world creation screen's detailed page: the parameter sets to pick,
// make, copy, delete, save and read again, the selected set's title, size
// and seeds, the scrolling list of its parameter entries, the drop-down list
// of the sets and the two questions, drawn and fed with one geometry.

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/world_gen_param.h"
#include "screens/world_gen_param_editor.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "ui/text_entry.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_param_file.h"
#include "worldgen/world_gen_params.h"

namespace {

// Kept in ascending order, because next_param_set_size steps through neighbours in this array; a
// size put in out of order would make "up" shrink the map.
constexpr std::array<int32_t, 5> PARAM_SET_SIZES = {17, 33, 65, 129, 257};
constexpr uint32_t TITLE_ENTRY_FLAGS = TEXT_ENTRY_LOWER | TEXT_ENTRY_DIGITS | TEXT_ENTRY_TO_UPPER | TEXT_ENTRY_ANY;
constexpr uint32_t VALUE_ENTRY_FLAGS = TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY;
// One limit serves the title, the seed and a value. Their boxes are 27 columns wide with the text
// starting 2 columns in, so 20 characters and the blinking "_" take 21 of the 23 columns between
// the margins.
constexpr int32_t DETAILED_TEXT_LENGTH = 20;

// The page's columns and rows for the current grid and list lengths.
struct detailed_layoutst {
  int32_t L = 0, R = 0, G = 0;
  int32_t n = 0;  // entries shown at once
  int32_t E = 0;  // right edge of the entry boxes
  int32_t A = 0, V = 0, B = 0, D = 0;  // first columns: next, value box (27 wide), previous, reset
  int32_t m = 0;  // sets shown at once in the drop-down list
  int32_t F = 0;  // right edge of the set boxes
  int32_t c = 0, t = 0;  // the questions' centre column and top row

  // Built afresh by the feeding and drawing functions from the current grid and list lengths, so
  // the hit areas follow the drawn boxes after a window resize or a change in the number of sets.
  // A layout must not be kept across a change in either list.
  detailed_layoutst(size_t entries, size_t sets)
  {
    get_content_column_range(L, R);
    G = gps.rows;
    // Entries are three rows high and start at row 9, with the last rows of the grid left free.
    // With 60 rows n is 15 and the entries fill rows 9 to 53; a grid under 18 rows shows none, and
    // the max keeps n from going negative.
    n = std::max(0, (G - 15) / 3);
    // An overflowing list gives up two columns to the slider drawn at E + 1 and E + 2, so boxes
    // and slider together still end at R - 2.
    E = int32_t(entries) > n ? R - 4 : R - 2;
    // On a wide page the controls sit at fixed columns from L; once the reset button's last
    // column, L + 97, would reach the edge E they are placed from E instead. The two forms meet
    // without a jump: with L = 0 and E = 98 both give 62, 65, 92 and 95, and with E = 97 the
    // controls move one column left.
    if (L + 97 >= E) {
      A = E - 36;
      V = E - 33;
      B = E - 6;
      D = E - 3;
    } else {
      A = L + 62;
      V = L + 65;
      B = L + 92;
      D = L + 95;
    }
    // The sets start at row 5, four rows above the entries, so more of them fit: with 60 rows m is
    // 17 and they fill rows 5 to 55.
    m = std::max(0, (G - 7) / 3);
    // As with E, the slider takes two columns when the sets overflow, and the list ends at L + 38
    // either way.
    F = int32_t(sets) > m ? L + 36 : L + 38;
    c = (L + R) / 2;
    t = (G - 1) / 2 - 10;
  }

  scrollbarst entry_bar(size_t entries, int32_t scroll) const
  {
    scrollbarst bar;
    // The range runs to the last entry's index with n shown at once. The track covers rows 10 to
    // 3n + 7, one row inside the list at each end; the click test in feed_param_entry_list takes
    // in those two end rows as well.
    bar.configure(scroll, 0, int32_t(entries) - 1, n, 10, 3 * n + 7);
    return bar;
  }
  scrollbarst set_bar(size_t sets, int32_t scroll) const
  {
    scrollbarst bar;
    // The same arrangement for the sets, whose list begins at row 5: the track is rows 6 to 3m + 3
    // and the clickable slider rows 5 to 3m + 4.
    bar.configure(scroll, 0, int32_t(sets) - 1, m, 6, 3 * m + 3);
    return bar;
  }
};

// The bounds are inclusive and come as row, column, row, column, the order draw_nineslice takes,
// so a drawing call's numbers can be reused here. The click is left pending; a caller that acts on
// it must clear mouse_left_click, or a later test could answer the same click again.
bool detailed_hit(int32_t mx, int32_t my, int32_t y1, int32_t x1, int32_t y2, int32_t x2)
{
  return enabler.mouse_left_click && enabler.mouse_in_window && my >= y1 && my <= y2 && mx >= x1 && mx <= x2;
}

// A right click in the window or LEAVESCREEN, answered with the entry sound
// and used up.
bool take_cancel_keys(ui_key_set &keys)
{
  // The key counts wherever the mouse is, while a right click has to fall inside the window.
  if (!(enabler.mouse_right_click && enabler.mouse_in_window) && !keys.count(interface_key::LEAVESCREEN))
    return false;
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  enabler.mouse_right_click = false;
  keys.clear();
  return true;
}

void detailed_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  print_text(row, column, text, fg, bright);
}

// A three-row text box over columns a..b.
void draw_text_box(int32_t row, int32_t a, int32_t b) { draw_nineslice(text_field_frame(), row, a, row + 2, b, 0); }

void draw_detailed_icon(const int32_t *frame, int32_t row, int32_t x1) { draw_nineslice(frame, row, x1, row + 2, x1 + 2, 0); }

void draw_detailed_button(const int32_t *frame, int32_t row, int32_t x1, int32_t x2, const std::string &label)
{
  // Labels start two columns in, so a button needs its label's length plus 4 columns for even
  // margins: "Save" has 4 letters and its button 8 columns, R - 18 to R - 11.
  draw_nineslice(frame, row, x1, row + 2, x2, 0);
  detailed_text(row + 1, x1 + 2, label, 7, true);
}

// The next size up or down the list, or the size itself at the list's end
// or for a size not in it.
int32_t next_param_set_size(int32_t size, bool up)
{
  const auto at = std::find(PARAM_SET_SIZES.begin(), PARAM_SET_SIZES.end(), size);
  // A set read from a file may hold a size outside the list; it is returned unchanged, and
  // resize_param_set takes an equal result as nothing to do.
  if (at == PARAM_SET_SIZES.end()) return size;
  // For example 65 goes up to 129 and down to 33, while 257 up and 17 down stay as they are.
  if (up) return at + 1 == PARAM_SET_SIZES.end() ? size : *(at + 1);
  return at == PARAM_SET_SIZES.begin() ? size : *(at - 1);
}

// A notice shown for two seconds after its tick; a tick ahead of now (the
// counter wrapped) shows nothing.
bool notice_fresh(uint32_t tick, uint32_t now) { return tick < now && now - tick < 2000; }

}  // namespace

// ---- the sets ---------------------------------------------------------------

void viewscreen_new_regionst::add_new_param_set()
{
  auto set = std::make_unique<world_gen_param_setst>();
  set->title = "NEW";
  // The size goes in before set_defaults, here and in the other places that reset a set; keep that
  // order, since a resize relies on running set_defaults again after the new size is stored.
  set->dim_x = set->dim_y = 257;
  set->set_defaults();
  set->unedited = true;
  param_sets.push_back(std::move(set));
  // The new set goes to the end of the list and becomes the selected one. The entries are then
  // rebuilt, since until then they still work on the set selected before.
  cur_param_set = int32_t(param_sets.size()) - 1;
  build_param_entries(*this);
}

void viewscreen_new_regionst::copy_param_set()
{
  // Without a valid selection there is nothing to copy, and the list, selection and entries stay
  // as they were.
  if (cur_param_set < 0 || size_t(cur_param_set) >= param_sets.size()) return;
  auto set = std::make_unique<world_gen_param_setst>();
  set->copy_from(*param_sets[size_t(cur_param_set)]);
  set->unedited = true;
  // The vector may move its pointers when it grows, but the sets themselves stay where they are,
  // so references and entries into them hold until build_param_entries replaces the entries.
  param_sets.push_back(std::move(set));
  cur_param_set = int32_t(param_sets.size()) - 1;
  build_param_entries(*this);
}

void viewscreen_new_regionst::save_param_sets()
{
  // A failed save leaves both ticks alone, so no "Parameters saved!" appears.
  if (!save_world_gen_params(param_sets)) return;
  saved_tick = get_tick_count();
  // Zeroing the other tick keeps one notice at a time, that of the latest action.
  loaded_tick = 0;
}

void viewscreen_new_regionst::load_param_sets()
{
  // The entries point into the sets about to go.
  param_entries.clear();
  read_world_gen_params(param_sets);
  loaded_tick = get_tick_count();
  // Needed because the page tests saved_tick first: a load soon after a save would otherwise still
  // read "Parameters saved!".
  saved_tick = 0;
  param_set_list_open = false;
  // The old index may not exist among the sets just read, so the selection returns to the first
  // one before the entries are built on it.
  cur_param_set = 0;
  gps.request_redraw(2);
  build_param_entries(*this);
}

void viewscreen_new_regionst::delete_param_set()
{
  // The entries point into the selected set, so they are dropped before it is destroyed and built
  // again once the selection is settled.
  param_entries.clear();
  if (cur_param_set >= 0 && size_t(cur_param_set) < param_sets.size())
    param_sets.erase(param_sets.begin() + cur_param_set);
  // The list is never left empty, as the rest of the page works on a selected set.
  if (param_sets.empty()) {
    auto set = std::make_unique<world_gen_param_setst>();
    set->title = "LARGE";
    set->dim_x = set->dim_y = 257;
    set->set_defaults();
    param_sets.push_back(std::move(set));
    cur_param_set = 0;
  } else if (size_t(cur_param_set) >= param_sets.size()) {
    // After a deletion the index stays, which selects the set that followed. Deleting the last one
    // leaves the index past the end: of three sets with 2 selected, two remain and the selection
    // becomes 1.
    cur_param_set = int32_t(param_sets.size()) - 1;
  }
  build_param_entries(*this);
}

void viewscreen_new_regionst::resize_param_set(bool height, bool up)
{
  if (cur_param_set < 0 || size_t(cur_param_set) >= param_sets.size()) return;
  world_gen_param_setst &set = *param_sets[size_t(cur_param_set)];
  const int32_t old_size = height ? set.dim_y : set.dim_x;
  const int32_t new_size = next_param_set_size(old_size, up);
  // At either end of the size list, or for a size not in it, the press is ignored: no reset and no
  // question.
  if (new_size == old_size) return;
  // One side changes and the other is carried over: 129 x 65 with the width going up gives 257 x
  // 65.
  const int32_t new_x = height ? set.dim_x : new_size, new_y = height ? new_size : set.dim_y;
  // A resize puts the set back to its defaults. With no edits to lose that happens at once, and
  // the entries need no rebuilding because they point into this same set.
  if (set.unedited) {
    set.dim_x = new_x;
    set.dim_y = new_y;
    set.set_defaults();
    return;
  }
  // The set is untouched while the question is open; feed_detailed_questions stores these two
  // sizes if the answer is "Change" and leaves them unused on "Cancel".
  pending_dim_x = int16_t(new_x);
  pending_dim_y = int16_t(new_y);
  confirm_dimensions = true;
  gps.request_redraw(2);
}

// ---- input ------------------------------------------------------------------

bool viewscreen_new_regionst::feed_detailed_text_entries(ui_key_set &keys)
{
  world_gen_param_setst *set =
      cur_param_set >= 0 && size_t(cur_param_set) < param_sets.size() ? param_sets[size_t(cur_param_set)].get() : nullptr;
  if (editing_title && set) {
    // The title is edited in place in the set, so SELECT has nothing to copy back; it just
    // replaces an empty title with "NEW".
    edit_text_field_typed(set->title, DETAILED_TEXT_LENGTH, TITLE_ENTRY_FLAGS, keys);
    if (keys.count(interface_key::SELECT)) {
      if (set->title.empty()) set->title = "NEW";
      editing_title = false;
      keys.clear();
      return true;
    }
    if (take_cancel_keys(keys)) {
      editing_title = false;
      return true;
    }
    // Typing alone returns false, so a click made while an entry is open still goes on to the
    // page's buttons. True is kept for SELECT or a cancel, which end the entry and use up the
    // keys.
    return false;
  }
  if (entering_seed && set) {
    // Typed into seed_text and not into the set, so a cancel leaves the four seeds and their flags
    // as they were.
    edit_text_field_typed(seed_text, DETAILED_TEXT_LENGTH, VALUE_ENTRY_FLAGS, keys);
    if (keys.count(interface_key::SELECT)) {
      set->seed = set->history_seed = set->name_seed = set->creature_seed = seed_text;
      // The flags go on together with the texts, because seed texts whose flags are off are shown
      // as "Random seed".
      set->use_seed = set->use_history_seed = set->use_name_seed = set->use_creature_seed = 1;
      entering_seed = false;
      keys.clear();
      return true;
    }
    if (take_cancel_keys(keys)) {
      entering_seed = false;
      return true;
    }
    return false;
  }
  if (entering_value) {
    edit_text_field_typed(value_text, DETAILED_TEXT_LENGTH, VALUE_ENTRY_FLAGS, keys);
    if (keys.count(interface_key::SELECT)) {
      // The page's buttons stay live during the entry and may have rebuilt param_entries, so the
      // remembered index is checked against the present list before use.
      if (set && value_entry >= 0 && size_t(value_entry) < param_entries.size()) {
        // From here on a resize asks first, as it would throw this value away.
        set->unedited = false;
        param_entries[size_t(value_entry)]->set_from_text(value_text);
      }
      entering_value = false;
      keys.clear();
      return true;
    }
    if (take_cancel_keys(keys)) {
      entering_value = false;
      return true;
    }
  }
  return false;
}

bool viewscreen_new_regionst::feed_param_set_list(ui_key_set &keys)
{
  const detailed_layoutst g(param_entries.size(), param_sets.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  const bool scrolls = int32_t(param_sets.size()) > g.m;
  // Scrolling keys are offered to the slider only while the mouse is over the list's columns and
  // there is something to scroll.
  if (scrolls && mx >= g.L && mx <= g.L + 38 && my >= 0 && my <= g.G - 1) {
    scrollbarst bar = g.set_bar(param_sets.size(), param_set_list_scroll);
    if (scrollbarst::feed(bar, keys, param_set_list_scroll, param_set_list_drag)) return true;
  }
  // While the button is held the slider follows the mouse even when it has left the list's
  // columns; the first feed with the button up ends the drag. Either way the feed goes no further.
  if (param_set_list_drag) {
    if (enabler.mouse_left_held) {
      scrollbarst bar = g.set_bar(param_sets.size(), param_set_list_scroll);
      scrollbarst::drag_to(bar, my);
      param_set_list_scroll = bar.position;
    } else {
      param_set_list_drag = false;
    }
    return true;
  }
  if (enabler.mouse_left_click && enabler.mouse_in_window) {
    if (scrolls && detailed_hit(mx, my, 5, g.F + 1, 3 * g.m + 4, g.F + 2)) {
      enabler.mouse_left_click = false;
      scrollbarst bar = g.set_bar(param_sets.size(), param_set_list_scroll);
      scrollbarst::click_at(bar, my, param_set_list_scroll, param_set_list_drag);
      return true;
    }
    // The same walk as in the drawing, bounded both by the rows that fit and by the end of the
    // list. Box k covers rows 5 + 3k to 7 + 3k, so with a scroll of 4 a click on row 12 hits k = 2
    // and selects set 6.
    for (int32_t k = 0; k < g.m && size_t(param_set_list_scroll + k) < param_sets.size(); ++k) {
      if (!detailed_hit(mx, my, 5 + 3 * k, g.L + 2, 7 + 3 * k, g.F)) continue;
      enabler.mouse_left_click = false;
      cur_param_set = param_set_list_scroll + k;
      build_param_entries(*this);
      param_set_list_open = false;
      return true;
    }
    // A left click beside the boxes leaves the list open; it closes on a choice, a right click or
    // LEAVESCREEN.
    return true;
  }
  if (take_cancel_keys(keys)) param_set_list_open = false;
  return true;
}

bool viewscreen_new_regionst::feed_detailed_questions(ui_key_set &keys)
{
  if (!confirm_delete && !confirm_dimensions) return false;
  const detailed_layoutst g(param_entries.size(), param_sets.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  // The answer buttons' rows, equal to t + 4 and t + 6 in the drawing, since t is (G - 1) / 2 -
  // 10. With 60 rows t is 19 and the buttons are on rows 23 to 25; both places must be changed
  // together.
  const int32_t top = (g.G - 1) / 2 - 6, bottom = (g.G - 1) / 2 - 4;
  const bool first = detailed_hit(mx, my, top, g.c + 7, bottom, g.c + 16);
  const bool second = !first && detailed_hit(mx, my, top, g.c + 17, bottom, g.c + 26);
  if (first || second) enabler.mouse_left_click = false;
  if (confirm_delete) {
    if (first) delete_param_set();
    // The cancel keys are looked at only if neither button was hit, so an answering click does not
    // also play their sound or clear the keys.
    if (first || second || take_cancel_keys(keys)) confirm_delete = false;
    // An open question keeps input from the entries and the set line beneath it, whether or not it
    // was answered.
    return true;
  }
  if (first && cur_param_set >= 0 && size_t(cur_param_set) < param_sets.size()) {
    world_gen_param_setst &set = *param_sets[size_t(cur_param_set)];
    set.dim_x = pending_dim_x;
    set.dim_y = pending_dim_y;
    set.set_defaults();
    // The set now holds plain defaults again, so a further resize goes through without a question
    // until the next edit.
    set.unedited = true;
  }
  if (first || second || take_cancel_keys(keys)) confirm_dimensions = false;
  return true;
}

void viewscreen_new_regionst::feed_param_entry_list(ui_key_set &keys)
{
  const detailed_layoutst g(param_entries.size(), param_sets.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  const bool scrolls = int32_t(param_entries.size()) > g.n;
  if (scrolls && mx >= g.L && mx <= g.R && my >= 5 && my <= g.G - 1) {
    scrollbarst bar = g.entry_bar(param_entries.size(), param_list_scroll);
    if (scrollbarst::feed(bar, keys, param_list_scroll, param_list_drag)) return;
  }
  // A drag in progress is served before any click test, so moving over other controls with the
  // button held does not press them.
  if (param_list_drag) {
    if (enabler.mouse_left_held) {
      scrollbarst bar = g.entry_bar(param_entries.size(), param_list_scroll);
      scrollbarst::drag_to(bar, my);
      param_list_scroll = bar.position;
    } else {
      param_list_drag = false;
    }
    return;
  }
  if (!enabler.mouse_left_click || !enabler.mouse_in_window) return;
  if (scrolls && detailed_hit(mx, my, 9, g.E + 1, 3 * g.n + 8, g.E + 2)) {
    enabler.mouse_left_click = false;
    scrollbarst bar = g.entry_bar(param_entries.size(), param_list_scroll);
    scrollbarst::click_at(bar, my, param_list_scroll, param_list_drag);
    return;
  }
  if (cur_param_set < 0 || size_t(cur_param_set) >= param_sets.size()) return;
  world_gen_param_setst &set = *param_sets[size_t(cur_param_set)];
  // The set line.
  if (my >= 5 && my <= 7) {
    // Tests one control of the set line and uses up the click on a hit, so the chain below runs at
    // most one action.
    auto take = [&](int32_t x1, int32_t x2) {
      if (!detailed_hit(mx, my, 5, x1, 7, x2)) return false;
      enabler.mouse_left_click = false;
      return true;
    };
    if (take(g.L + 2, g.L + 28)) {
      editing_title = true;
      // Opening one text entry closes the others; feed_detailed_text_entries serves the first open
      // one it finds, so two at once would leave the later one without keys.
      entering_seed = entering_value = false;
    } else if (take(g.L + 29, g.L + 31)) {
      param_set_list_open = true;
      gps.request_redraw(2);
    } else if (take(g.L + 33, g.L + 35)) {
      resize_param_set(false, true);
    } else if (take(g.L + 41, g.L + 43)) {
      resize_param_set(false, false);
    } else if (take(g.L + 44, g.L + 46)) {
      resize_param_set(true, true);
    } else if (take(g.L + 53, g.L + 55)) {
      resize_param_set(true, false);
    } else if (take(g.L + 57, g.L + 83)) {
      entering_seed = true;
      editing_title = entering_value = false;
      // Starts from the set's first seed, even when the four differ; SELECT then writes the one
      // text over all four.
      seed_text = set.seed;
    } else if (take(g.L + 86, g.L + 93)) {
      copy_param_set();
    } else if (take(g.L + 95, g.L + 104)) {
      // Nothing is deleted yet: the question opens, and delete_param_set runs when its first
      // button is clicked.
      confirm_delete = true;
    }
    return;
  }
  for (int32_t k = 0; k < g.n && size_t(param_list_scroll + k) < param_entries.size(); ++k) {
    const int32_t y = 9 + 3 * k;
    // The boxes are three rows high with no gap, so at most one k gets past this test. Row 16
    // belongs to k = 2, rows 15 to 17, and with a scroll of 10 to entry 12.
    if (my < y || my > y + 2) continue;
    const int32_t index = param_list_scroll + k;
    world_gen_param_basest &entry = *param_entries[size_t(index)];
    if (detailed_hit(mx, my, y, g.V, y + 2, g.V + 26)) {
      enabler.mouse_left_click = false;
      // A click in the box of an entry that takes no text is used up without effect. For the
      // others the text starts empty, and the entry's value changes only on SELECT.
      if (entry.is_text_entry()) {
        entering_value = true;
        editing_title = entering_seed = false;
        value_entry = index;
        value_text.clear();
      }
      return;
    }
    if (entry.has_previous_next() && detailed_hit(mx, my, y, g.A, y + 2, g.A + 2)) {
      enabler.mouse_left_click = false;
      // The selected set's flag is cleared after a change by button, as after a typed value, so
      // the next resize asks before resetting.
      entry.next();
      set.unedited = false;
      return;
    }
    if (entry.has_previous_next() && detailed_hit(mx, my, y, g.B, y + 2, g.B + 2)) {
      enabler.mouse_left_click = false;
      entry.previous();
      set.unedited = false;
      return;
    }
    if (entry.has_default() && detailed_hit(mx, my, y, g.D, y + 2, g.D + 2)) {
      enabler.mouse_left_click = false;
      entry.reset();
      // Putting a single entry back also counts as an edit, as the other values may differ from
      // their defaults.
      set.unedited = false;
      return;
    }
    return;
  }
}

void viewscreen_new_regionst::feed_detailed_page(ui_key_set &keys)
{
  // An open text entry sees the keys first, so SELECT and LEAVESCREEN end the entry before
  // anything else on the page can take them.
  if (feed_detailed_text_entries(keys)) return;
  const detailed_layoutst g(param_entries.size(), param_sets.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  // The three top buttons lie on rows 2 to 4, above the drop-down list's first row 5, and are
  // tested before it, so they can be reached while it is open.
  if (detailed_hit(mx, my, 2, g.R - 40, 4, g.R - 20)) {
    enabler.mouse_left_click = false;
    add_new_param_set();
    return;
  }
  if (detailed_hit(mx, my, 2, g.R - 18, 4, g.R - 11)) {
    enabler.mouse_left_click = false;
    save_param_sets();
    return;
  }
  if (detailed_hit(mx, my, 2, g.R - 9, 4, g.R - 2)) {
    enabler.mouse_left_click = false;
    load_param_sets();
    return;
  }
  // The list is drawn over the set line and the entries, so while it is open it takes the input
  // and a click cannot fall through to what it covers.
  if (param_set_list_open) {
    feed_param_set_list(keys);
    return;
  }
  if (feed_detailed_questions(keys)) return;
  feed_param_entry_list(keys);
}

// ---- drawing ----------------------------------------------------------------

void viewscreen_new_regionst::render_detailed_page()
{
  const detailed_layoutst g(param_entries.size(), param_sets.size());
  const int32_t mx = enabler.mouse_in_grid ? gps.mouse_column : -1;
  const int32_t my = enabler.mouse_in_grid ? gps.mouse_row : -1;
  const uint32_t now = get_tick_count();
  // The typing mark "_" shows during the first half of each second, in step for the three text
  // entries.
  const bool blink = now % 1000 < 500;
  const char *status = notice_fresh(saved_tick, now)    ? "Parameters saved!"
                       : notice_fresh(loaded_tick, now) ? "Parameters loaded!"
                                                        : "Choose or create a parameter set to make a custom world.";
  detailed_text(2, g.L + 2, status, 7, true);
  draw_detailed_button(plain_button_frame(), 2, g.R - 40, g.R - 20, "New parameter set");
  draw_detailed_button(plain_button_frame(), 2, g.R - 18, g.R - 11, "Save");
  draw_detailed_button(plain_button_frame(), 2, g.R - 9, g.R - 2, "Load");
  // The status line and the top buttons are already drawn here, so a set can still be made or
  // loaded without a valid selection.
  if (cur_param_set < 0 || size_t(cur_param_set) >= param_sets.size()) return;
  const world_gen_param_setst &set = *param_sets[size_t(cur_param_set)];

  // The set line.
  draw_text_box(5, g.L + 2, g.L + 28);
  detailed_text(6, g.L + 4, set.title + (editing_title && blink ? "_" : ""), 7, true);
  draw_detailed_icon(dropdown_button(), 5, g.L + 29);
  draw_detailed_icon(right_arrow_button(), 5, g.L + 33);
  detailed_text(5, g.L + 36, "Width", 7, false);
  detailed_text(6, g.L + 37, std::to_string(set.dim_x), 7, true);
  draw_detailed_icon(left_arrow_button(), 5, g.L + 41);
  draw_detailed_icon(right_arrow_button(), 5, g.L + 44);
  detailed_text(5, g.L + 47, "Height", 7, false);
  detailed_text(6, g.L + 48, std::to_string(set.dim_y), 7, true);
  draw_detailed_icon(left_arrow_button(), 5, g.L + 53);
  draw_text_box(5, g.L + 57, g.L + 83);
  std::string seed_shown;
  const uint8_t uses[4] = {set.use_seed, set.use_history_seed, set.use_name_seed, set.use_creature_seed};
  const bool uses_equal = uses[0] == uses[1] && uses[1] == uses[2] && uses[2] == uses[3];
  const bool seeds_equal =
      set.seed == set.history_seed && set.history_seed == set.name_seed && set.name_seed == set.creature_seed;
  // While typing, the typed text is shown. Otherwise "Various seeds" means that the flags differ,
  // or that they are on with differing texts. Flags 1, 1, 1, 0 give it; with four zeros the texts
  // do not matter and "Random seed" appears.
  if (entering_seed)
    seed_shown = seed_text + (blink ? "_" : "");
  else if (!uses_equal || (uses[0] && !seeds_equal))
    seed_shown = "Various seeds";
  else if (set.use_seed)
    seed_shown = set.seed;
  else
    seed_shown = "Random seed";
  detailed_text(6, g.L + 59, seed_shown, 7, true);
  draw_detailed_button(plain_button_frame(), 5, g.L + 86, g.L + 93, "Copy");
  draw_detailed_button(danger_button_frame(), 5, g.L + 95, g.L + 104, "Delete");

  // The entries.
  std::string value;
  // Boxes, value fields and arrows use the columns and rows that feed_param_entry_list tests; a
  // change to one needs the same change in the other.
  for (int32_t k = 0; k < g.n && size_t(param_list_scroll + k) < param_entries.size(); ++k) {
    const int32_t index = param_list_scroll + k;
    const world_gen_param_basest &entry = *param_entries[size_t(index)];
    const int32_t y = 9 + 3 * k;
    draw_nineslice(plain_button_frame(), y, g.L + 2, y + 2, g.E, 0);
    detailed_text(y + 1, g.L + 4, entry.label, 7, true);
    if (entry.has_range())
      detailed_text(y + 2, g.L + 6,
                    "Range: " + std::to_string(entry.get_minimum()) + " to " + std::to_string(entry.get_maximum()), 2,
                    false);
    draw_text_box(y, g.V, g.V + 26);
    // The entry being typed into shows the pending text in place of its stored value, which stays
    // in force until SELECT.
    if (entering_value && value_entry == index)
      value = value_text + (blink ? "_" : "");
    else
      entry.get_text(value);
    detailed_text(y + 1, g.V + 2, value, 3, true);
    if (entry.has_previous_next()) {
      draw_detailed_icon(right_arrow_button(), y, g.A);
      draw_detailed_icon(left_arrow_button(), y, g.B);
    }
    if (entry.has_default()) draw_detailed_icon(reset_button(), y, g.D);
  }
  if (int32_t(param_entries.size()) > g.n)
    scrollbarst::render(g.entry_bar(param_entries.size(), param_list_scroll), mx, my, g.E + 1, param_list_drag, 0);

  // The drop-down list of the sets, over the entries.
  if (param_set_list_open) {
    for (int32_t k = 0; k < g.m && size_t(param_set_list_scroll + k) < param_sets.size(); ++k) {
      const int32_t index = param_set_list_scroll + k;
      draw_nineslice(index == cur_param_set ? selected_button_frame() : unselected_button_frame(), 5 + 3 * k,
                     g.L + 2, 7 + 3 * k, g.F, 0);
      detailed_text(6 + 3 * k, g.L + 4, param_sets[size_t(index)]->title, 7, true);
    }
    if (int32_t(param_sets.size()) > g.m)
      scrollbarst::render(g.set_bar(param_sets.size(), param_set_list_scroll), mx, my, g.F + 1, param_set_list_drag,
                          0);
  }

  // The questions; both open draw the dimensions one on top.
  auto question = [&](const char *first, const char *second, const char *yes) {
    // The colour is set before the frame is drawn. The box is 54 columns by 8 rows, and its second
    // line is left out when null, as for the deletion.
    gps.set_color(6, 0, false);
    draw_nineslice(window_frame(), g.t, g.c - 26, g.t + 7, g.c + 27, 0);
    detailed_text(g.t + 1, g.c - 24, first, 7, true);
    if (second) detailed_text(g.t + 2, g.c - 24, second, 7, true);
    draw_nineslice(primary_button_frame(), g.t + 4, g.c + 7, g.t + 6, g.c + 16, 0);
    detailed_text(g.t + 5, g.c + 9, yes, 7, true);
    draw_nineslice(danger_button_frame(), g.t + 4, g.c + 17, g.t + 6, g.c + 26, 0);
    detailed_text(g.t + 5, g.c + 19, "Cancel", 7, true);
  };
  if (confirm_delete) question("Really delete this parameter set?", nullptr, "Delete");
  if (confirm_dimensions) question("Really change the dimensions?", "This parameter set will be reset.", "Change");
}
