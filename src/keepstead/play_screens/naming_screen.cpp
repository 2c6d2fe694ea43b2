/*
 * Lets the player put a name together from words: seven slots on the left, a filtered word list on
 * the right, and buttons that fill a slot or the whole name at random. open_naming_screen has to
 * run first; it keeps the address of the caller's name, and changes go straight into that name, so
 * closing the panel undoes nothing. refresh_list fills the shown words and their forms from the
 * list that belongs to the selected slot. Drawing and input take their places from one shared
 * layout, so clicks land on what is drawn. feed starts a drag of the scroll bar and logic carries
 * it on each frame.
 */
#include "keepstead/play_screens/naming_screen.h"

#include <algorithm>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/init.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "history/name.h"
#include "input/interface_key_ids.h"
#include "keepstead/mode_panel_kit.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "ui/text_entry.h"
#include "world/world.h"

namespace {

constexpr int32_t NAME_SLOT_COUNT = 7;
const char *const SLOT_LABELS[NAME_SLOT_COUNT] = {"Front Compound", "Rear Compound", "First Adjective",
                                                  "Second Adjective", "Hyphen Compound", "The X", "Of X"};
// Which word list each slot picks from, in the order of SLOT_LABELS. The two adjective slots share
// list 3.
const int32_t SLOT_LISTS[NAME_SLOT_COUNT] = {0, 1, 3, 3, 4, 2, 5};
const char *const FORM_LABELS[WORD_FORM_COUNT] = {"Singular Noun", "Plural Noun",  "Adjective",
                                                  "Prefix",        "Present (1st)", "Present (3rd)",
                                                  "Preterite",     "Past Participle", "Present Participle"};

// The panel's geometry, shared by the drawing and the input.
struct naming_layoutst {
  int32_t Lp = 0, Rp = 0, Tp = 0, Bp = 0, Mp = 0;
  int32_t x = 0;  // the given-name box pushes the slots down by 3
  int32_t Q = 0;  // first row of the list
  int32_t v = 0;  // rows of the list
  int32_t n = 0;  // shown words
  int32_t W = 0;  // right column of the list
  int32_t c1 = 0, c2 = 0, c3 = 0;
  naming_rectst rect;
};

// Works out all the places anew on every call, since they depend on the screen's size, the kind of
// name and the number of words left by the filter.
naming_layoutst naming_layout(const naming_screenst &s, int32_t left, int32_t right)
{
  naming_layoutst g;
  g.rect = s.get_rect(left, right);
  g.Lp = g.rect.x1, g.Rp = g.rect.x2, g.Tp = g.rect.y1, g.Bp = g.rect.y2;
  g.Mp = (g.Lp + g.Rp) / 2;
  g.x = s.name_type == 0 ? 3 : 0;
  // The filter box takes the three rows above the list, which puts it level with the first slot.
  g.Q = g.Tp + 8 + g.x;
  // Entries are three rows high and only whole ones count: from row 12 to row 40 there are 29
  // rows, so 9 entries. A panel too low for any gives 0.
  g.v = std::max(0, (g.Bp - g.Q + 1) / 3);
  g.n = int32_t(s.shown_words.size());
  // Two columns on the right are given up to the scroll bar when the words don't all fit.
  g.W = g.v < g.n ? g.Rp - 2 : g.Rp;
  g.c1 = g.Lp + 42;
  // The list's three columns (word, spelling, form) start a third of the width apart: with c1 = 46
  // and W = 106, c2 is 66 and c3 is 86.
  g.c2 = (2 * g.c1 + g.W) / 3;
  g.c3 = (g.c1 + 2 * g.W) / 3;
  return g;
}

// The stored scroll may be out of range for the present list, so drawing and picking both go
// through this clamp.
int32_t first_shown(const naming_screenst &s, const naming_layoutst &g)
{
  return clamp_list_scroll(s.list_scroll, g.n, g.v);
}

// The track leaves out the first and last row of the list. Built in one place so that drawing,
// clicking and dragging agree on it.
scrollbarst list_bar(const naming_screenst &s, const naming_layoutst &g)
{
  scrollbarst bar;
  bar.configure(first_shown(s, g), 0, g.n - 1, g.v, g.Q + 1, g.Q + 3 * g.v - 2);
  return bar;
}

void put_text(int32_t row, int32_t column, const std::string &text, int8_t fg, int8_t bg, bool bright)
{
  gps.set_color(fg, bg, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

void draw_button(int32_t slot, int32_t top, int32_t left, int32_t right)
{
  draw_nineslice_horizontal(interface_graphic(slot), top, left, top + 2, right, 0);
}

// A text cut to a column of `room` cells: at least room - 2 long, it keeps
// room - 3 characters, the last three of which become dots.
std::string fit_column(std::string text, int32_t room)
{
  // With 20 cells, 17 characters still fit; a text of 18 or more is cut to 14 and three dots.
  if (int32_t(text.size()) < room - 2) return text;
  const int32_t keep = std::max(0, room - 3);
  text.resize(size_t(keep));
  if (keep > 3) text.replace(size_t(keep - 3), 3, "...");
  return text;
}

std::string title_of(const naming_screenst &s, int32_t &offset)
{
  // Indexed by the kind, so the order must follow the NAMING_ values from 0 to NAMING_IDENTITY. A
  // kind outside that range gets an empty title.
  static const char *const titles[] = {"Name your settlement", "Name your group",  "Name the image",
                                       "Name the location",    "Name the squad",   "Name the symbol",
                                       "Name ",                "Name ",            "Name your performance troupe",
                                       "Name your group",      "Name yourself",    "Name your pet",
                                       "Name the identity"};
  // How far left of the middle the title starts. It is set by hand for each kind, so a changed
  // title may need a new offset.
  offset = s.kind == NAMING_SETTLEMENT ? 10 : s.kind == NAMING_LOCATION ? 9 : s.kind == NAMING_TROUPE ? 14 : 8;
  return s.kind >= 0 && s.kind <= NAMING_IDENTITY ? titles[s.kind] : "";
}

// The name pointer is left as it was, which is why the other methods test open before they use it.
void close_screen(naming_screenst &s, ui_key_set &keys)
{
  keys.clear();
  s.open = 0;
  gps.request_redraw(2);
}

}  // namespace

int32_t naming_screenst::slot_word_list(int32_t slot)
{
  // A slot out of range falls back to list 0 instead of reading past the table.
  return slot >= 0 && slot < NAME_SLOT_COUNT ? SLOT_LISTS[slot] : 0;
}

// Must run again whenever the selected slot or the filter changes. It starts from the full list
// each time, so shortening the filter brings words back.
void naming_screenst::refresh_list()
{
  list_scroll = 0;
  word_list = slot_word_list(selected_part);
  shown_words = word_choices.words[word_list];
  shown_forms.assign(word_choices.word_forms[word_list].begin(), word_choices.word_forms[word_list].end());
  // A form is looked up by its word's index, so missing forms are filled with 0 to keep both lists
  // equally long.
  shown_forms.resize(shown_words.size(), 0);
  if (filter.empty()) return;
  // Lowered in a copy, so the field goes on showing the filter as it was typed.
  std::string wanted = filter;
  string_to_lower(wanted);
  // Goes from the end to the start, so that erasing an entry doesn't move those still to be
  // tested. The filter may match anywhere in the word, and a word and its form are erased
  // together.
  for (size_t i = shown_words.size(); i-- > 0;) {
    if (world.language.word_form_text(shown_words[i], shown_forms[i]).find(wanted) != std::string::npos) continue;
    shown_words.erase(shown_words.begin() + std::ptrdiff_t(i));
    shown_forms.erase(shown_forms.begin() + std::ptrdiff_t(i));
  }
}

// The rectangle is the area inside the frame; render draws the frame one row and two columns
// outside it, and only where the last value is true.
naming_rectst naming_screenst::get_rect(int32_t left, int32_t right) const
{
  const int32_t H = gps.rows, W = gps.columns;
  naming_rectst r;
  switch (kind) {
  case NAMING_LOCATION:
    // Placed as with the keepstead's panel on the right; narrow screens
    // leave the right side free.
    r = {left + 4, 4, right - 72, H - 8, true};
    if (W < 150) r.x2 = right - 28;
    // Shrunk by the frame's thickness, so that the drawn frame fills the area chosen above.
    r = {r.x1 + 2, r.y1 + 1, r.x2 - 2, r.y2 - 1, true};
    return r;
  case NAMING_SQUAD:
    r = {right - 109, 18, right - 28, H - 4, true};
    // Widened to the left by up to ten columns, but not past column 4: a left edge at 10 becomes
    // 4, one at 90 becomes 80.
    if (r.x1 > 4) r.x1 = std::max(4, r.x1 - 10);
    // Keeps the panel at least 28 rows high where the fixed top would leave less. With 40 rows the
    // bottom is 36, so the top moves from 18 to 8.
    if (r.y2 - r.y1 < 28) r.y1 = H - 32;
    r = {r.x1 + 2, r.y1 + 1, r.x2 - 2, r.y2 - 1, true};
    return r;
  case NAMING_SYMBOL: return {left + 4, 4, right - 28, H - 4, true};
  case NAMING_ITEM:
  case NAMING_CREATURE:
  case NAMING_TROUPE:
  case NAMING_TALK_GROUP:
  case NAMING_IDENTITY: return {left + 12, 4, right - 12, H - 6, true};
  default: return {left + 4, 4, right - 4, H - 4, false};
  }
}

void naming_screenst::render(uint32_t tick, int32_t left, int32_t right) const
{
  if (!open || !name) return;
  const naming_layoutst g = naming_layout(*this, left, right);
  if (g.rect.framed)
    draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), g.Tp - 1, g.Lp - 2, g.Bp + 1, g.Rp + 2,
                              CLEAR_CELL_CHARACTERS);
  int32_t offset = 8;
  const std::string title = title_of(*this, offset);
  put_text(g.Tp, g.Mp - offset, title, 7, 0, true);
  std::string native, translated;
  name->get_native_name(native);
  std::string quoted;
  // A name that isn't set yet has no translation, and the quoted line stays empty instead of
  // showing a bare pair of quotes.
  if (name->has_name) {
    name->get_translated_name(translated, true, false);
    quoted = "\"" + translated + "\"";
  }
  put_text(g.Tp + 2, g.Mp - int32_t(native.size()) / 2, native, 6, 0, true);
  put_text(g.Tp + 3, g.Mp - int32_t(quoted.size()) / 2, quoted, 3, 0, true);

  draw_button(TS_BUTTON_CATEGORY_RECTANGLE, g.Tp, g.Rp - 20, g.Rp - 11);
  draw_button(TS_BUTTON_CATEGORY_RECTANGLE, g.Tp, g.Rp - 9, g.Rp - 2);
  put_text(g.Tp + 1, g.Rp - 18, "Random", 7, 0, true);
  put_text(g.Tp + 1, g.Rp - 7, "Done", 7, 0, true);
  // The text cursor shows for the first half of each second, and only in the field being edited.
  const bool blink = tick % 1000 < 500;
  if (name_type == 0) {
    // Only name type 0 has a given name; its box takes the three rows by which the slots and the
    // list are pushed down.
    draw_button(TS_BUTTON_CATEGORY_RECTANGLE, g.Tp + 3, g.Rp - 41, g.Rp - 2);
    if (name->firstname.empty() && !editing_given_name)
      put_text(g.Tp + 4, g.Rp - 39, "Given name", 0, 0, true);
    else
      put_text(g.Tp + 4, g.Rp - 39, name->firstname + (editing_given_name && blink ? "_" : ""), 7, 0, true);
  }
  for (int32_t i = 0; i < NAME_SLOT_COUNT; ++i) {
    const int32_t S = g.Tp + 5 + g.x + 3 * i;
    draw_button(i == selected_part ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED : TS_BUTTON_CATEGORY_RECTANGLE, S, g.Lp,
                g.Lp + 22);
    put_text(S + 1, g.Lp + 3, SLOT_LABELS[i], 7, 0, true);
    draw_button(TS_BUTTON_CATEGORY_RECTANGLE, S, g.Lp + 24, g.Lp + 31);
    put_text(S + 1, g.Lp + 25, "Random", 7, 0, true);
    // The Clear button is drawn as off when the slot holds -1, which means no word.
    draw_button(name->words[i] == -1 ? TS_BUTTON_CATEGORY_RECTANGLE_OFF : TS_BUTTON_CATEGORY_RECTANGLE, S, g.Lp + 32,
                g.Lp + 38);
    put_text(S + 1, g.Lp + 33, "Clear", 7, 0, true);
  }
  draw_button(TS_BUTTON_CATEGORY_RECTANGLE, g.Q - 3, g.Lp + 42, g.Rp);
  if (filter.empty() && !editing_filter)
    put_text(g.Q - 2, g.Lp + 44, "...", 0, 0, true);
  else
    put_text(g.Q - 2, g.Lp + 44, filter + (editing_filter && blink ? "_" : ""), 7, 0, true);

  // A language number out of range gives no translation, and the spelling column is then left
  // blank.
  const language_translationst *language =
      name->language >= 0 && size_t(name->language) < world.language.translations.size()
          ? world.language.translations[size_t(name->language)]
          : nullptr;
  const int32_t first = first_shown(*this, g);
  // Stops at whichever comes first, the last entry that fits or the last word.
  for (int32_t k = 0; k < g.v && first + k < g.n; ++k) {
    const int32_t r = g.Q + 3 * k;
    const int32_t word = shown_words[size_t(first + k)];
    const int32_t form = shown_forms[size_t(first + k)];
    draw_button(TS_BUTTON_CATEGORY_RECTANGLE, r, g.c1, g.W);
    put_text(r + 1, g.c1, fit_column(world.language.word_form_text(word, form), g.c2 - g.c1), 3, 0, true);
    const std::string *spelled = language ? language->spelling(word) : nullptr;
    put_text(r + 1, g.c2, fit_column(spelled ? *spelled : std::string(), g.c3 - g.c2), 6, 0, true);
    put_text(r + 1, g.c3, form >= 0 && form < WORD_FORM_COUNT ? FORM_LABELS[form] : "", 7, 0, true);
  }
  if (g.v < g.n)
    scrollbarst::render(list_bar(*this, g), gps.mouse_column, gps.mouse_row, g.W + 1, list_scroll_drag, 0);
}

// Returns true when the input was used. The order matters: leaving comes before the text fields,
// and the fields before any click.
bool naming_screenst::feed(ui_key_set &keys, int32_t mx, int32_t my, int32_t left, int32_t right)
{
  if (!open || !name) return false;
  const naming_layoutst g = naming_layout(*this, left, right);
  // Closes the panel even while a field is being edited; whatever has been put into the name
  // stays.
  if (keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click)) {
    enabler.mouse_right_click = false;
    dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    close_screen(*this, keys);
    return true;
  }
  if (editing_filter) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      editing_filter = 0;
      return true;
    }
    // The list is rebuilt only when the text has changed, and that also scrolls it back to the
    // top.
    if (edit_text_field_typed(filter, NAMING_FILTER_MAX_LENGTH,
                              TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_TO_UPPER, keys)) {
      keys.clear();
      refresh_list();
    }
    // An open field returns here whether or not a key fitted, so the buttons and the list don't
    // respond until the edit is ended.
    return true;
  }
  if (editing_given_name) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      editing_given_name = 0;
      return true;
    }
    // Typed straight into the caller's name, so there is nothing to confirm or copy back at the
    // end.
    edit_text_field_typed(name->firstname, NAMING_GIVEN_NAME_MAX_LENGTH, TEXT_ENTRY_ANY, keys);
    return true;
  }
  // Past this point only a left click counts; other input is handed back to the caller.
  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return false;
  auto take = [&] {
    enabler.mouse_left_click = false;
    return true;
  };
  if (g.v < g.n && mx >= g.W + 1 && mx <= g.W + 2 && my >= g.Q && my <= g.Q + 3 * g.v - 1) {
    scrollbarst bar = list_bar(*this, g);
    bool dragging = list_scroll_drag;
    scrollbarst::click_at(bar, my, list_scroll, dragging);
    list_scroll_drag = dragging ? 1 : 0;
    return take();
  }
  if (cell_in_region(mx, my, g.Rp - 9, g.Rp - 2, g.Tp, g.Tp + 2)) {
    // Naming an item, a creature or a troupe in play carries its effects
    // from the play screens that open those kinds; here the popup closes.
    close_screen(*this, keys);
    return take();
  }
  if (cell_in_region(mx, my, g.Rp - 20, g.Rp - 11, g.Tp, g.Tp + 2)) {
    // With an entity the name is made by it; without one it is generated in the language the name
    // already has, from the word set filled when the panel was opened.
    if (entity)
      entity->make_name(*name, int16_t(name_type));
    else
      generate_name(world.language, *name, name->language, int16_t(name_type), word_choices, word_choices);
    return take();
  }
  if (name_type == 0 && cell_in_region(mx, my, g.Rp - 41, g.Rp - 2, g.Tp + 3, g.Tp + 5)) {
    editing_given_name = editing_given_name ? 0 : 1;
    return take();
  }
  for (int32_t i = 0; i < NAME_SLOT_COUNT; ++i) {
    const int32_t S = g.Tp + 5 + g.x + 3 * i;
    if (my < S || my > S + 2) continue;
    if (cell_in_region(mx, my, g.Lp + 24, g.Lp + 31, S, S + 2)) {
      // If the filter leaves no words, the slot keeps what it had, though the click is still used.
      // The random number is only asked for when there are at least two words to choose from.
      if (!shown_words.empty()) {
        const int32_t at = shown_words.size() == 1 ? 0 : random_below_int(int32_t(shown_words.size()));
        name->words[i] = shown_words[size_t(at)];
        name->word_forms[i] = int16_t(shown_forms[size_t(at)]);
        name->has_name = true;
      }
      return take();
    }
    if (cell_in_region(mx, my, g.Lp + 32, g.Lp + 38, S, S + 2)) {
      name->words[i] = -1;
      name->word_forms[i] = 0;
      return take();
    }
    if (cell_in_region(mx, my, g.Lp, g.Lp + 22, S, S + 2)) {
      // Clicking the slot that is already selected keeps the list's scroll position, which
      // refresh_list would reset.
      if (selected_part != i) {
        selected_part = i;
        refresh_list();
      }
      return take();
    }
  }
  if (cell_in_region(mx, my, g.Lp + 42, g.Rp, g.Q - 3, g.Q - 1)) {
    editing_filter = editing_filter ? 0 : 1;
    return take();
  }
  if (mx >= g.c1 && mx <= g.W && my >= g.Q && my < g.Q + 3 * g.v) {
    // Three rows make one entry: with the list at row 12 and scrolled to 5, a click on row 19
    // gives 5 + 7 / 3 = 7.
    const int32_t row = first_shown(*this, g) + (my - g.Q) / 3;
    // Below a short list there are empty rows; a click there changes nothing.
    if (row < g.n) {
      name->words[selected_part] = shown_words[size_t(row)];
      name->word_forms[selected_part] = int16_t(shown_forms[size_t(row)]);
      name->has_name = true;
    }
    return take();
  }
  // A click beyond the frame closes the panel. Either way the click is used up, so it doesn't
  // reach what lies behind.
  if (mx < g.Lp - 2 || mx > g.Rp + 2 || my < g.Tp - 1 || my > g.Bp + 1) close_screen(*this, keys);
  return take();
}

// Only carries on a drag that feed started. Letting go of the button or leaving the grid ends it,
// with the list staying where it is.
void naming_screenst::logic(int32_t left, int32_t right)
{
  if (!open || !list_scroll_drag) return;
  if (!enabler.mouse_in_grid || !enabler.mouse_left_held) {
    list_scroll_drag = 0;
    return;
  }
  const naming_layoutst g = naming_layout(*this, left, right);
  scrollbarst bar = list_bar(*this, g);
  scrollbarst::drag_to(bar, gps.mouse_row);
  list_scroll = bar.position;
}

// Opens the panel on a name that the caller owns and that must stay in place until the panel
// closes. The call may leave the panel as it was, so a caller who needs to know has to look at
// open.
void open_naming_screen(naming_screenst &screen, int32_t kind, namest &name, int32_t name_type,
                        historical_entityst *entity)
{
  // A name without a language takes the entity's. If there is no entity, no raw for it or no
  // matching translation, the function returns before any of the panel's state is touched.
  if (name.language == -1) {
    if (!entity || !entity->entity_raw) return;
    const int32_t language = world.language.find_translation(entity->entity_raw->translation_token);
    if (language == -1) return;
    name.language = language;
  }
  // The panel object is used again for each name, so drags, open fields and the filter from last
  // time must be cleared.
  screen.list_scroll_drag = 0;
  screen.editing_given_name = 0;
  screen.editing_filter = 0;
  screen.filter.clear();
  screen.open = 1;
  screen.kind = kind;
  screen.name = &name;
  screen.name_type = name_type;
  screen.entity = entity;
  screen.selected_part = 0;
  // Each word of the language is offered by its index; fill_name_word_set turns them into the
  // lists that the slots draw on.
  std::vector<int32_t> all_words(world.language.words.size());
  for (size_t i = 0; i < all_words.size(); ++i) all_words[i] = int32_t(i);
  fill_name_word_set(world.language, screen.word_choices, all_words);
  // Has to come last, as it reads the selected slot, the filter and the word choices set above.
  screen.refresh_list();
}
