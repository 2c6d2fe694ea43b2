// The preparation screen's drawing: the frame and title, the opening choice
// with its profiles and difficulty summary, the custom difficulty page, the
// problem list, the tab strip and bottom bar with the dialogs drawn on it,
// the citizens, items and animals pages, and the popups over them. The
// positions come from embark_preparation_layout.h, which the input reads too.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/text_helpers.h"
#include "defs/converters/skill_words.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/creature_textures.h"
#include "render/item_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "screens/adventure_setup_boxes.h"
#include "screens/embark_preparation_lists.h"
#include "screens/embark_profiles.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/world_gen_param.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

void print_at(int32_t row, int32_t column, const std::string &text, int8_t fg = 7, bool bright = true)
{
  gps.set_color(fg, 0, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

using setup_boxes::put_piece;

// A piece set of `columns` piece columns by `rows` rows, its columns chosen
// per screen column.
struct piece_sett {
  const int32_t *tiles;
  int32_t rows;
  // Pieces are stored column by column, so in a three-row set column 2, row 1 is tile 7.
  // intro_graphic reads its tiles row by row instead, so the two index formulas can't be swapped.
  int32_t at(int32_t column, int32_t row) const { return tiles[column * rows + row]; }
};

piece_sett pieces(int32_t slot, int32_t rows) { return {interface_graphic(slot), rows}; }

// A plain, disabled, chosen or delete button over rows top..top+2: graphic
// tiles, but the middle row's middle keeps its background for the label.
void option_button(int32_t slot, int32_t top, int32_t left, int32_t right)
{
  const piece_sett set = pieces(slot, 3);
  for (int32_t x = left; x <= right; ++x) {
    // The first and last screen columns take the end pieces and the middle piece repeats between
    // them: L + 4 to L + 16 gives one left, eleven middle and one right column.
    const int32_t pc = x == left ? 0 : x == right ? 2 : 1;
    for (int32_t y = 0; y < 3; ++y) {
      gps.set_cursor(top + y, x);
      if (pc == 1 && y == 1) gps.set_tile_texture(set.at(pc, y));
      else gps.set_graphic_tile(set.at(pc, y), false);
    }
  }
}

// A tab of piece set TAB or TAB_SELECTED over rows 1..3.
void page_tab(int32_t left, int32_t right, bool selected)
{
  const piece_sett set = pieces(selected ? TS_TAB_SELECTED : TS_TAB, 3);
  for (int32_t x = left; x <= right; ++x) {
    // Two columns at either end are fixed and piece 2 fills the rest, so a 16-column tab has 12
    // filler columns. The left tests come first and win if a tab is too narrow for both ends.
    const int32_t pc = x == left ? 0 : x == left + 1 ? 1 : x == right ? 4 : x == right - 1 ? 3 : 2;
    for (int32_t y = 0; y < 3; ++y) {
      gps.set_cursor(1 + y, x);
      gps.set_tile_texture(set.at(pc, y));
    }
  }
}

// Text display prints the label. The graphics display shows each letter as
// its font glyph stretched over two rows, gold on the chosen tab and white on
// the others, on exact black so the tab shows around the letters.
void tab_label(int32_t row, int32_t column, const std::string &label, bool selected)
{
  if (!screenst::graphics_mode()) {
    print_at(row, column, label, 7, selected);
    return;
  }
  const init_fontst &font = enabler.fullscreen ? init.full_font : init.font;
  if (selected) gps.set_fg_rgb(70, 44, 0);
  else gps.set_fg_rgb(255, 255, 255);
  gps.set_bg_rgb(0, 0, 0);
  for (size_t k = 0; k < label.size(); ++k) {
    gps.set_cursor(row, column + int32_t(k));
    // The cast to uint8_t keeps letters above 127 from becoming negative indices where char is
    // signed. The glyph covers one column and two rows, so the label also takes the row below the
    // given one.
    gps.fill_layered_rect(font.glyph_texpos[uint8_t(label[k])], 0, 0, 1, 2, true);
  }
}

// Intro button style k (the art sheet's nine-slices, row by row).
void intro_box(int32_t k, int32_t top, int32_t left, int32_t bottom, int32_t right, bool blank)
{
  draw_nineslice(intro_button_textures(k), top, left, bottom, right, blank ? CLEAR_CELL_CHARACTERS : 0);
}

void intro_graphic(int32_t k, int32_t top, int32_t left, int32_t right)
{
  const int32_t *tiles = intro_button_textures(k);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = left; x <= right; ++x) {
      const int32_t pc = x == left ? 0 : x == right ? 2 : 1;
      gps.set_cursor(top + y, x);
      gps.set_graphic_tile(tiles[y * 3 + pc], false);
    }
}

// The four-column divider of the decorated pages from column x.
void page_divider(int32_t x, int32_t H)
{
  // The divider is cut into the frame's own bands: its top piece covers rows 3 and 4 of the upper
  // band, and its bottom piece starts at H - 8, where the band above the bottom bar starts. It
  // must be drawn after the frame or the bands would cover it. With H = 50 the middle runs from
  // row 5 to 41.
  const piece_sett top = pieces(TS_BORDER_TOP_INTERSECTION, 2);
  const piece_sett middle = pieces(TS_BORDER_MIDDLE_INTERSECTION, 1);
  const piece_sett bottom = pieces(TS_BORDER_BOTTOM_INTERSECTION, 2);
  for (int32_t k = 0; k < 4; ++k) {
    for (int32_t y = 0; y < 2; ++y) put_piece(3 + y, x + k, top.at(k, y));
    for (int32_t y = 5; y <= H - 9; ++y) put_piece(y, x + k, middle.at(k, 0));
    for (int32_t y = 0; y < 2; ++y) put_piece(H - 8 + y, x + k, bottom.at(k, y));
  }
}

// A border band of three rows over columns L..R: the corner sets at both
// ends, the edge between.
void border_band(int32_t top, int32_t L, int32_t R, int32_t left_slot, int32_t middle_slot, int32_t right_slot)
{
  const piece_sett left = pieces(left_slot, 3), middle = pieces(middle_slot, 3), right = pieces(right_slot, 3);
  for (int32_t x = L; x <= R; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int32_t piece;
      if (x <= L + 3) piece = left.at(x - L, y);
      else if (x >= R - 3) piece = right.at(x - (R - 3), y);
      else piece = middle.at(0, y);
      put_piece(top + y, x, piece);
    }
}

// An entry of the pages' lists: the picture box and bar, the picture, the
// text, the cost and the add and subtract buttons; only its rows inside
// first_row..last_row are drawn.
struct list_entryt {
  // y is the top row, x the first column and z the last, which holds the bar's end piece. The step
  // buttons sit left of it, add at z - 6 to z - 4 and subtract at z - 3 to z - 1.
  int32_t y = 0, x = 0, z = 0;
  int32_t texture = 0;
  std::string text;
  int32_t cost = -1;  // -1 shows none
  bool add_invalid = false, subtract_invalid = false;
  bool buttons_live = true;  // hover and pressed looks
  int32_t first_row = 0, last_row = 1 << 30;
};

int32_t step_button_slot(bool add, bool invalid, bool hovered)
{
  // Invalid is tested first, so a step that can't be taken shows no hover or pressed look.
  if (invalid) return add ? TS_BUTTON_ADD_INVALID : TS_BUTTON_SUBTRACT_INVALID;
  if (hovered && enabler.mouse_left_held) return add ? TS_BUTTON_ADD_PRESSED : TS_BUTTON_SUBTRACT_PRESSED;
  if (hovered) return add ? TS_BUTTON_ADD_HOVER : TS_BUTTON_SUBTRACT_HOVER;
  return add ? TS_BUTTON_ADD : TS_BUTTON_SUBTRACT;
}

// Draws in layers: box and bar, then the text and cost on the middle row, then the step buttons
// over the bar, and last the picture over its box. The order matters because the later pieces
// replace the bar laid under them.
void draw_entry(const list_entryt &e)
{
  const int32_t *box = interface_graphic(TS_BUTTON_PICTURE_BOX);
  const int32_t *bar = interface_graphic(TS_BUTTON_RECTANGLE);
  const bool over = enabler.mouse_in_grid && e.buttons_live;
  const int32_t mx = gps.mouse_column, my = gps.mouse_row;
  // Hover is judged on the full three rows, not the clipped ones, which is why render_items turns
  // buttons_live off for partly shown entries.
  const bool in_rows = over && my >= e.y && my <= e.y + 2;
  const int32_t *add = interface_graphic(
      step_button_slot(true, e.add_invalid, in_rows && mx >= e.z - 6 && mx <= e.z - 4));
  const int32_t *sub = interface_graphic(
      step_button_slot(false, e.subtract_invalid, in_rows && mx >= e.z - 3 && mx <= e.z - 1));
  for (int32_t r = 0; r < 3; ++r) {
    const int32_t y = e.y + r;
    if (y < e.first_row || y > e.last_row) continue;
    put_piece(y, e.x, box[0 * 3 + r]);
    for (int32_t x = e.x + 1; x <= e.x + 3; ++x) put_piece(y, x, box[1 * 3 + r]);
    put_piece(y, e.x + 4, box[2 * 3 + r]);
    for (int32_t x = e.x + 5; x < e.z; ++x) put_piece(y, x, bar[1 * 3 + r]);
    put_piece(y, e.z, bar[2 * 3 + r]);
    if (r == 1) {
      print_at(y, e.x + 7, e.text);
      if (e.cost >= 0) print_at(y, e.z - 15, std::to_string(e.cost) + " pts");
    }
    for (int32_t c = 0; c < 3; ++c) {
      gps.set_cursor(y, e.z - 6 + c);
      gps.set_graphic_tile(add[c * 3 + r], false);
      gps.set_cursor(y, e.z - 3 + c);
      gps.set_graphic_tile(sub[c * 3 + r], false);
    }
  }
  // The picture is drawn as one 5 by 3 image rather than row by row, so it is left out unless its
  // three rows are inside the window.
  if (e.texture && e.y >= e.first_row && e.y + 2 <= e.last_row) {
    gps.set_cursor(e.y, e.x);
    gps.fill_layered_rect(e.texture, 0, 0, 5, 3, false);
  }
}

// Sex values other than 0 and 1 give an empty string, so a title then gets no comma either.
std::string sex_mark(int32_t race, int32_t caste)
{
  switch (world.raws.creatures.get_caste_sex(race, caste)) {
  case 0: return std::string(", ") + char(12);
  case 1: return std::string(", ") + char(11);
  default: return {};
  }
}

// "Points Left: " and the number, from column base - 15 - its length.
void points_left(int32_t row, int32_t base, int32_t points)
{
  const std::string number = std::to_string(points);
  // The fixed part is 13 characters, so the text ends at base - 3 whatever the number's length:
  // 1274 starts at base - 19 and the whole text fills 17 columns.
  print_at(row, base - 15 - int32_t(number.size()), "Points Left: " + number);
}

}  // namespace

void viewscreen_setupstoutlinggamest::render(uint32_t tick)
{
  if (gametype == START_UNRETIRE) return;
  // The title is kept between frames, so code that changes keepstead_name must set title_dirty or
  // the old name stays on the frame.
  if (title_dirty) {
    std::string name;
    keepstead_name.get_native_name(name);
    title = std::string(gametype == START_RECLAIM ? "  Prepare for the Expedition to " : "  Prepare for the Journey to ") +
            name + "  ";
    title_dirty = 0;
  }
  clear_screen_with_border(title.c_str(), 0);
  const embark_framest f = embark_frame();
  const int32_t H = f.H, W = f.W, L = f.L, R = f.R;
  if (screenst::graphics_mode()) {
    // In graphics the plain border drawn above is covered with background pieces, then the
    // characters along the four edges are cleared so they don't show on top.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) put_piece(y, x, interface_graphic(TS_INTERFACE_BACKGROUND)[0]);
    for (int32_t x = 0; x < W; ++x) {
      gps.set_cursor(0, x), gps.put_char(0, 0);
      gps.set_cursor(H - 1, x), gps.put_char(0, 0);
    }
    for (int32_t y = 0; y < H; ++y) {
      gps.set_cursor(y, 0), gps.put_char(0, 0);
      gps.set_cursor(y, W - 1), gps.put_char(0, 0);
    }
  }
  naming_screenst &naming = game.main_interface.naming_panel;
  image_designerst &designer = game.main_interface.image_designer;
  // The band above the bottom bar belongs to the tabbed pages, so it is dropped for the opening
  // choice, the problem list and the two panels.
  const bool middle_bar = !naming.open && !designer.open && !start_choice_open && !problems_open;
  // The frame.
  if (f.decorated) {
    border_band(2, L, R, TS_BORDER_TOP_LEFT, TS_BORDER_TOP, TS_BORDER_TOP_RIGHT);
    border_band(H - 4, L, R, TS_BORDER_BOTTOM_LEFT, TS_BORDER_BOTTOM, TS_BORDER_BOTTOM_RIGHT);
    if (middle_bar) border_band(H - 8, L, R, TS_BORDER_TOP_LEFT, TS_BORDER_TOP, TS_BORDER_TOP_RIGHT);
    const piece_sett left = pieces(TS_BORDER_LEFT, 1), right = pieces(TS_BORDER_RIGHT, 1);
    for (int32_t y = 5; y <= H - 5; ++y)
      for (int32_t k = 0; k < 4; ++k) {
        put_piece(y, L + k, left.at(k, 0));
        put_piece(y, R - 3 + k, right.at(k, 0));
      }
    // The side columns just drawn run down through this band and replaced its ends, so the joining
    // pieces must come after them. They cover three columns a side; L and R keep the plain side
    // pieces.
    if (middle_bar) {
      const piece_sett li = pieces(TS_BORDER_LEFT_INTERSECTION, 3), ri = pieces(TS_BORDER_RIGHT_INTERSECTION, 3);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t k = 0; k < 3; ++k) {
          put_piece(H - 8 + y, L + 1 + k, li.at(k, y));
          put_piece(H - 8 + y, R - 3 + k, ri.at(k, y));
        }
    }
  } else {
    const piece_sett top = pieces(TS_BORDER_TOP, 3);
    for (int32_t x = L; x <= R; ++x)
      for (int32_t y = 0; y < 3; ++y) put_piece(2 + y, x, top.at(0, y));
  }
  // Tested before the opening choice, so the custom page hides it even while start_choice_open is
  // still set. Returning here also skips the countdown and the game menu.
  if (custom_difficulty_open) {
    render_custom_difficulty(f, tick);
    viewscreenst::render(tick);
    return;
  }
  int32_t a = 0, b = 0;
  get_interface_columns(0, a, b);
  if (start_choice_open) {
    render_start_choice(f);
  } else if (naming.open) {
    naming.render(tick, a, b);
    viewscreenst::render(tick);
    return;
  } else if (designer.open) {
    designer.render(tick, a, b);
    viewscreenst::render(tick);
    return;
  } else if (problems_open) {
    render_problems(f);
    viewscreenst::render(tick);
    return;
  } else {
    // The dialogs print on the same rows as these buttons, from H - 6, so the bar is left out
    // while one is open.
    if (!save_profile_open && !embark_confirm_open && !overwrite_warning_open) render_bottom_bar(f);
    render_tabs(f);
    switch (page) {
    case 0: render_citizens(f, tick); break;
    case 1: render_items(f, tick); break;
    default: render_animals(f); break;
    }
    render_bar_dialogs(f, tick);
  }
  if (start_countdown > 0) {
    // The box is 20 columns wide: with a = 0 and b = 79 it starts at column 30 and ends at 49, and
    // the message fills 32 to 47.
    const int32_t x = a + (b - a - 19) / 2, top = H / 2 - 1;
    const int32_t *hover = interface_graphic(TS_HOVER_RECTANGLE);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t c = x; c <= x + 19; ++c) {
        gps.set_cursor(top + y, c);
        // The opening choice prints text that may lie under the box, so the characters there are
        // cleared first.
        if (start_choice_open) gps.put_char(0, 0);
        gps.set_tile_texture(hover[(c == x ? 0 : c == x + 19 ? 2 : 1) * 3 + y]);
      }
    print_at(H / 2, x + 2, "Preparing map...");
  }
  if (game.game_menu.open) render_game_menu(tick, a, b);
  viewscreenst::render(tick);
}

void viewscreen_setupstoutlinggamest::render_start_choice(const embark_framest &f)
{
  const int32_t P = int32_t(profiles.size()), L = f.L;
  const embark_start_layoutst s = embark_start_layout(f, P);
  option_button(TS_HORIZONTAL_OPTION_ACTIVE, s.r1, L + 4, L + 16);
  print_at(s.r1 + 1, L + 6, "Play now!");
  print_at(s.r1 + 4, L + 6, "Start immediately with the default skills, equipment, and animals.");
  option_button(TS_HORIZONTAL_OPTION_ACTIVE, s.r2, L + 4, L + 40);
  print_at(s.r2 + 1, L + 6, "Prepare for the journey carefully");
  print_at(s.r2 + 4, L + 6, "Choose your own skills, equipment, and animals.");
  if (P > 0) {
    print_at(24, L + 4, "Prepare using a saved embark profile:");
    layout_first = embark_first_shown(profile_scroll, P, s.V);
    for (int32_t k = 0; k < s.V && layout_first + k < P; ++k) {
      const int32_t y = 26 + 3 * k;
      const std::string &name = profiles[size_t(layout_first + k)]->title;
      option_button(TS_HORIZONTAL_OPTION_ACTIVE, y, L + 6, s.E - 1);
      // Centres the name between L + 6 and s.E - 1: the first term is the middle column, the
      // second is half the name rounded up, so nine letters start five columns left of the middle.
      print_at(y + 1, (s.E + L + 5) / 2 - (int32_t(name.size()) + 1) / 2, name, 2);
      option_button(TS_HORIZONTAL_OPTION_REMOVE, y, L + 73, L + 80);
      print_at(y + 1, L + 74, "Delete");
    }
    // The bar runs from the middle row of the first slot to that of the last. With four slots on
    // rows 26 to 37 it spans 27 to (4 + 8) * 3 = 36. The bars of the other three-row lists follow
    // the same rule.
    if (P > s.V)
      list_scrollst{profile_scroll, profile_dragging, P, s.V, 27, (s.V + 8) * 3}.render(s.E + 1, 0);
  }
  // The difficulty summary.
  const int32_t K = s.K, r1 = s.r1;
  struct preset_buttont {
    int32_t row, left, right;
    const char *label;
    bool chosen;
  };
  const preset_buttont buttons[] = {
      {r1, K + 10, K + 14, "Off", difficulty.enemy_preset == 0},
      {r1, K + 16, K + 23, "Normal", difficulty.enemy_preset == 1},
      {r1, K + 25, K + 30, "Hard", difficulty.enemy_preset == 2},
      {r1 + 4, K + 10, K + 17, "Normal", difficulty.economy_preset == 0},
      {r1 + 4, K + 19, K + 24, "Hard", difficulty.economy_preset == 1},
      {r1 + 8, K, K + 16, "Custom settings", false},
  };
  print_at(r1 + 1, K, "Enemies:");
  print_at(r1 + 5, K, "Economy:");
  for (const preset_buttont &button : buttons) {
    option_button(button.chosen ? TS_HORIZONTAL_OPTION_CONFIRM : TS_HORIZONTAL_OPTION_ACTIVE, button.row, button.left,
                  button.right);
    print_at(button.row + 1, button.left + 1, button.label);
  }
  // Enemy preset 3 and economy preset 2 match none of the buttons, so this mark stands in for a
  // lit button when the layout allows it.
  if (s.custom_shown && difficulty.enemy_preset == 3) print_at(r1 + 1, K + 33, "(Custom)", 2);
  if (s.custom_shown && difficulty.economy_preset == 2) print_at(r1 + 5, K + 27, "(Custom)", 2);
}

void viewscreen_setupstoutlinggamest::render_custom_difficulty(const embark_framest &f, uint32_t tick)
{
  const int32_t N = int32_t(difficulty_entries.size()), L = f.L, R = f.R;
  const embark_custom_layoutst c = embark_custom_layout(f, N);
  print_at(6, L + 4, "Custom settings");
  intro_box(1, 5, R - 11, 7, R - 4, false);
  print_at(6, R - 9, "Done");
  const int32_t first = std::clamp(custom_difficulty_scroll, 0, std::max(0, N));
  for (int32_t k = 0; k < c.V && first + k < N; ++k) {
    const world_gen_param_basest &entry = *difficulty_entries[size_t(first + k)];
    const int32_t y = 9 + 3 * k;
    intro_box(0, y, L + 4, y + 2, c.E, false);
    print_at(y + 1, L + 6, entry.label);
    if (entry.has_range())
      print_at(y + 2, L + 8,
               "Range: " + std::to_string(entry.get_minimum()) + " to " + std::to_string(entry.get_maximum()), 2,
               false);
    if (entry.is_toggle()) {
      intro_box(1, y, c.c[2], y + 2, c.c[3], false);
    } else {
      const piece_sett filter = pieces(TS_BUTTON_FILTER, 3);
      for (int32_t x = c.c[2]; x <= c.c[3]; ++x)
        for (int32_t r = 0; r < 3; ++r) {
          // The filter set has six columns: 0 at the left edge, 1 repeated, and 2 to 5 on the last
          // four. With the right edge at column 60, columns 57 to 60 take pieces 2 to 5.
          const int32_t pc = x == c.c[2] ? 0 : x >= c.c[3] - 3 ? 2 + (x - (c.c[3] - 3)) : 1;
          put_piece(y + r, x, filter.at(pc, r));
        }
    }
    std::string value;
    // The row being edited shows the typed text in place of the entry's value, with a cursor that
    // is on for the first 500 of every 1000 ticks. Toggles skip this, so a leftover edit row
    // number can't hide a toggle's state.
    if (!entry.is_toggle() && custom_difficulty_editing && custom_difficulty_edit_row == first + k)
      value = custom_difficulty_text + (tick % 1000 < 500 ? "_" : "");
    else entry.get_text(value);
    print_at(y + 1, c.c[2] + 2, value, 3);
    // The eight columns in c.c are pairs of left and right edges: previous, value, next, default.
    // An entry without one of these buttons leaves its pair blank, so the value boxes stay
    // aligned.
    if (entry.has_previous_next()) {
      intro_graphic(6, y, c.c[0], c.c[1]);
      intro_graphic(7, y, c.c[4], c.c[5]);
    }
    if (entry.has_default()) intro_graphic(8, y, c.c[6], c.c[7]);
  }
  if (N > c.V)
    list_scrollst{custom_difficulty_scroll, custom_difficulty_dragging, N, c.V, 10, 3 * c.V + 7}.render(c.E + 1, 1);
}

void viewscreen_setupstoutlinggamest::render_problems(const embark_framest &f)
{
  const int32_t N = int32_t(problems.size()), V = f.H - 10;
  print_at(4, f.L + 4, "Embark preparations were not completed.");
  const int32_t first = embark_first_shown(problem_scroll, N, V);
  for (int32_t k = 0; k < V && first + k < N; ++k) print_at(6 + k, f.L + 4, problems[size_t(first + k)], 4);
  if (N > V) list_scrollst{problem_scroll, problem_dragging, N, V, 7, V + 4}.render(f.R - 5, 0);
}

void viewscreen_setupstoutlinggamest::render_bottom_bar(const embark_framest &f)
{
  // The order must match the button numbers passed to bar_button_left and bar_button_right, and
  // Problems must stay at index 3 for the inactive test below.
  static const char *const labels[6] = {"Keepstead Name", "Group Name", "Group Symbol",
                                        "Problems",       "Save Profile", "Embark!"};
  const int32_t top = f.H - 6;
  for (int32_t k = 0; k < 6; ++k) {
    const bool inactive = k == 3 && problems.empty();
    const int32_t left = f.bar_button_left(k);
    option_button(inactive ? TS_HORIZONTAL_OPTION_INACTIVE : TS_HORIZONTAL_OPTION_ACTIVE, top, left,
                  f.bar_button_right(k));
    const int32_t length = int32_t(std::char_traits<char>::length(labels[k]));
    // Centres the label in a slot of f.n columns, leaning left: for f.n = 20, the 7 letters of
    // Embark! start 6 columns in. The inactive label is colour 0 with bright set, which reads as
    // grey in the usual 16-colour palette.
    if (inactive) print_at(f.H - 5, left + (f.n - length - 1) / 2, labels[k], 0, true);
    else print_at(f.H - 5, left + (f.n - length - 1) / 2, labels[k]);
  }
  if (!f.decorated) return;
  const piece_sett left = pieces(TS_HORIZONTAL_OPTION_LEFT_ORNAMENT, 3);
  const piece_sett right = pieces(TS_HORIZONTAL_OPTION_RIGHT_ORNAMENT, 3);
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t y = 0; y < 3; ++y) {
      gps.set_cursor(top + y, f.B - 3 + k);
      gps.set_graphic_tile(left.at(k, y), false);
      gps.set_cursor(top + y, f.B + 6 * f.n - 2 + k);
      gps.set_graphic_tile(right.at(k, y), false);
    }
}

// Uses the creature name of the race in plotinfo, falling back to Citizens if the lookup fails or
// the name passes 12 characters. That limit equals the filler part of a 16-column tab, so a
// 13-letter name would run onto the end pieces.
std::string embark_first_tab_label()
{
  std::string label;
  if (!world.raws.creatures.get_creature_name(label, plotinfo.race_id, 2, false) || label.size() > 12)
    return "Citizens";
  capitalize_string_first_word(label);
  return label;
}

void viewscreen_setupstoutlinggamest::render_tabs(const embark_framest &f)
{
  const std::string labels[3] = {embark_first_tab_label(), "Items", "Animals"};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t left = f.L + 5 + 16 * i;
    page_tab(left, left + 15, page == i);
    tab_label(2, left + (16 - int32_t(labels[i].size())) / 2, labels[i], page == i);
  }
}

void viewscreen_setupstoutlinggamest::render_bar_dialogs(const embark_framest &f, uint32_t tick)
{
  // The dialogs borrow the bottom bar's space: text starts at B and the answer buttons at D, four
  // button widths along, on the rows render leaves free while a dialog is open.
  const int32_t B = f.B, D = B + 4 * f.n, top = f.H - 6, row = f.H - 5;
  auto button = [&](int32_t left, int32_t right, const char *label) {
    option_button(TS_HORIZONTAL_OPTION_ACTIVE, top, left, right);
    print_at(row, left + 2, label);
  };
  // The name clash is tested first since save_profile_open may still be set beneath it; both
  // dialogs use the same two text rows, so one must give way.
  if (overwrite_warning_open) {
    print_at(top, B, "Warning!  The following embark profile name is already in use:", 4);
    print_at(row, B, profile_name, 3);
    button(D, D + 12, "Overwrite");
    button(D + 14, D + 24, "Go back");
  } else if (save_profile_open) {
    print_at(top, B, "To save these settings, choose a name for this embark profile:");
    print_at(row, B, profile_name + (tick % 1000 < 500 ? "_" : ""), 3);
    button(D, D + 7, "Save");
    button(D + 9, D + 17, "Abort");
  }
  if (embark_confirm_open) {
    print_at(row, B, "Are you sure?");
    // The warnings carry on from where the question ended, so nothing may move the cursor between
    // the two prints.
    gps.set_color(6, 0, true);
    gps.print_string(embark_warnings(points, unit_setups));
    button(D, D + 14, "I am ready!");
    button(D + 16, D + 26, "Go back");
  }
}

void viewscreen_setupstoutlinggamest::render_citizens(const embark_framest &f, uint32_t tick)
{
  const embark_citizen_layoutst c = embark_citizen_layout(*this, f);
  const int32_t M = c.M, A = c.A, K = c.K, V = f.V();
  // The unit sheet is shared interface state. While it is open it takes the right half of the
  // page, in place of the skill tabs and list.
  const view_sheetst &sheet = game.main_interface.view_sheet;
  const bool sheet_open = sheet.open;
  print_at(5, (M - 3 + A) / 2 - 6, "Your Citizens");
  // A negative or too large selected_unit is treated as no selection, since the size_t cast would
  // otherwise read outside unit_setups.
  const bool valid = selected_unit >= 0 && size_t(selected_unit) < unit_setups.size();
  if (!sheet_open) {
    print_at(5, M + 8, "Available Skills");
    if (valid) {
      const int32_t picks = unit_setups[size_t(selected_unit)]->skill_picks_left;
      const std::string number = std::to_string(picks);
      // The number is right-aligned to end at K - 21, one blank column before the fixed text, so
      // the phrase stays put as the digits change. With no picks left both parts are dimmed.
      print_at(5, K - 20 - int32_t(number.size()), number, 7, picks > 0);
      print_at(5, K - 19, picks == 1 ? "skill pick left" : "skill picks left", 7, picks > 0);
    }
  }
  if (f.decorated) page_divider(M, f.H);
  const int32_t count = int32_t(units.size());
  layout_row = 8;
  // Citizens have no scroll position of their own here: the window is worked out from the selected
  // index, so choosing another citizen is what moves the list.
  layout_first = embark_first_shown(selected_unit, count, V);
  const int32_t S = (M - 3) - A;
  // units and unit_setups are matched by index, so both vectors must keep the same order.
  // layout_row steps by three with the entry, ending just below the last one drawn.
  for (int32_t k = 0; k < V && layout_first + k < count; ++k, layout_row += 3) {
    const int32_t at = layout_first + k, y = layout_row;
    const unitst *unit = units[size_t(at)];
    setup_boxes::picture_entry(y, A, M - 3, false);
    if (screenst::graphics_mode()) {
      if (const int32_t texture = get_creature_sprite(world.raws.creatures, "", unit->race, unit->caste, -1, -1,
                                                      unit->profession, CREATURE_TEXTURE_PORTRAIT, unit)) {
        gps.set_cursor(y, A);
        gps.fill_layered_rect(texture, 0, 0, 5, 3, false);
      }
    } else {
      unit->select_display_colors(0);
      gps.set_cursor(y + 1, A + 2);
      gps.put_char(uint8_t(unit->get_display_char()), 0);
    }
    std::string name;
    unit->get_name_with_training(name, false);
    unit->select_display_colors(0);
    // Units with a group leader are set one column further right, at A + 8.
    gps.set_cursor(y + 1, unit->group_leader_id != -1 ? A + 8 : A + 7);
    gps.print_string(embark_cut_text(name, S, 29));
    const bool chosen = at == selected_unit;
    // The lit button on the chosen citizen tells what the right half shows: Skills while the sheet
    // is closed, View while it is open.
    option_button(chosen && !sheet_open ? TS_HORIZONTAL_OPTION_CONFIRM : TS_HORIZONTAL_OPTION_ACTIVE, y, M - 24,
                  M - 12);
    // A unit without a matching setup counts as having no picks, so its button reads just Skills.
    const int32_t picks = size_t(at) < unit_setups.size() ? unit_setups[size_t(at)]->skill_picks_left : 0;
    print_at(y + 1, M - 23, picks > 0 ? "Skills (" + std::to_string(picks) + ")" : std::string("Skills"));
    option_button(chosen && sheet_open ? TS_HORIZONTAL_OPTION_CONFIRM : TS_HORIZONTAL_OPTION_ACTIVE, y, M - 9, M - 4);
    print_at(y + 1, M - 8, "View");
  }
  if (sheet_open) {
    draw_info_sheet(game.main_interface.view_sheet, tick, M + 6, K);
    return;
  }
  static const char *const tab_names[SETUP_SKILL_TAB_COUNT] = {"Crucial", "Labor", "Combat", "Other"};
  for (int32_t t = 0; t < SETUP_SKILL_TAB_COUNT; ++t) {
    page_tab(c.tab_left[t], c.tab_right[t], t == skill_tab);
    const int32_t length = int32_t(std::char_traits<char>::length(tab_names[t]));
    tab_label(2, c.tab_left[t] + (c.tab_right[t] - c.tab_left[t] - length) / 2, tab_names[t], t == skill_tab);
  }
  if (!valid) return;
  const character_setupst &setup = *unit_setups[size_t(selected_unit)];
  const unitst *unit = size_t(selected_unit) < units.size() ? units[size_t(selected_unit)] : nullptr;
  const std::vector<int16_t> &skills = skill_lists[std::clamp(skill_tab, 0, SETUP_SKILL_TAB_COUNT - 1)];
  const int32_t n = int32_t(skills.size());
  // The same two fields served the citizen list above, so once this loop has run they describe the
  // skill list.
  layout_row = 8;
  layout_first = embark_first_shown(skill_list_scroll, n, V);
  for (int32_t k = 0; k < V && layout_first + k < n; ++k, layout_row += 3) {
    const int16_t skill = skills[size_t(layout_first + k)];
    const int32_t y = layout_row, level = setup.skill_levels[skill];
    setup_boxes::entry(y, M + 6, K, false);
    // Level 0 reads Not before the skill caption; higher levels replace it with the rating's name,
    // and an empty name adds no stray space.
    std::string text = "Not", caption;
    if (level >= 1) get_skill_rating_name(text, level);
    if (!text.empty()) text += " ";
    get_profession_caption(caption, skill, unit ? unit->race : plotinfo.race_id, unit ? unit->caste : 0);
    print_at(y + 1, M + 8, text + caption);
    // The add button is still valid at level 4 and turns invalid at 5, or as soon as no picks
    // remain.
    setup_boxes::step_button(true, y, K - 6, setup.skill_picks_left < 1 || level > 4);
    setup_boxes::step_button(false, y, K - 3, level < 1);
  }
  if (n > V) list_scrollst{skill_list_scroll, skill_list_dragging, n, V, 9, 3 * V + 6}.render(K + 1, 0);
}

void viewscreen_setupstoutlinggamest::render_items(const embark_framest &f, uint32_t tick)
{
  const embark_item_layoutst k = embark_item_layout(*this, f);
  const int32_t V = f.V(), last_row = 3 * V + 7;
  print_at(5, k.a + 2, "Your Items");
  points_left(5, k.b2, points);
  print_at(5, (k.d + k.e2) / 2 - 7, "Available Items");
  if (f.decorated) page_divider(k.c, f.H);
  // "Your Items", scrolled by rows; only the rows inside the window are drawn.
  layout_row = 8 - item_scroll;
  for (const embark_item_rowst &r : embark_item_rows(*this)) {
    // Rows run downwards, so nothing after this point can be visible and the rest of the kit need
    // not be named or priced.
    if (layout_row > last_row) break;
    if (r.index < 0) {
      const int32_t *header = interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE);
      for (int32_t x = k.a; x <= k.b2; ++x)
        for (int32_t y = 0; y < 2; ++y)
          if (layout_row + y >= 8 && layout_row + y <= last_row)
            put_piece(layout_row + y, x, header[(x == k.a ? 0 : x == k.b2 ? 2 : 1) * 3 + y]);
      if (layout_row + 1 >= 8 && layout_row + 1 <= last_row)
        print_at(layout_row + 1, k.a + 2, get_equipment_category_name(r.category));
      // These steps of 2 and 3 must agree with embark_item_row_total, which sizes the scroll bar.
      layout_row += 2;
      continue;
    }
    const itemst &item = *kit_items[r.category][size_t(r.index)];
    const int32_t stack = item.get_stack_size();
    list_entryt e;
    e.y = layout_row, e.x = k.a, e.z = k.b2;
    // Live means the three rows fit: with V = 10, top rows 8 to 35. Partly shown entries get
    // neither picture nor hover look, which also saves the texture lookup.
    const bool live = layout_row >= 8 && layout_row <= 3 * V + 5;
    if (live)
      e.texture = get_item_type_texture(tick, item.get_type(), item.get_subtype(), item.get_mat_type(),
                                        item.get_mat_index());
    std::string name;
    // A lone item is named with count 1 and no number; a stack gets its size in front and the form
    // for 2.
    get_item_type_name(name, item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index(),
                       stack > 1 ? 2 : 1);
    e.text = embark_cut_text((stack > 1 ? std::to_string(stack) + " " : std::string()) + name, k.b2 - k.a, 22);
    // The stack size isn't passed, so the price shown doesn't grow with the stack.
    e.cost = get_embark_item_cost(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index());
    e.add_invalid = points < e.cost;
    e.buttons_live = live;
    e.first_row = 8;
    e.last_row = last_row;
    draw_entry(e);
    layout_row += 3;
  }
  const int32_t total = embark_item_row_total(*this);
  if (total > f.H - 17) list_scrollst{item_scroll, item_dragging, total, 3 * V, 9, 3 * V + 6}.render(k.b2 + 1, 0);

  const std::vector<int16_t> categories = embark_offered_categories(available_items);
  const int32_t nc = int32_t(categories.size());
  layout_row = 8;
  for (int32_t j = std::max(0, category_scroll); j < nc && j < std::max(0, category_scroll) + V; ++j, layout_row += 3) {
    const int16_t cat = categories[size_t(j)];
    draw_nineslice_horizontal(interface_graphic(cat == selected_category ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED
                                                                         : TS_BUTTON_CATEGORY_RECTANGLE),
                              layout_row, k.d, layout_row + 2, k.e2, CLEAR_CELL_CHARACTERS);
    print_at(layout_row + 1, k.d + 2, get_equipment_category_name(cat));
  }
  if (nc > V) list_scrollst{category_scroll, category_dragging, nc, V, 9, 3 * V + 6}.render(k.e2 + 1, 0);

  // The filter box over the options.
  const piece_sett filter = pieces(TS_BUTTON_FILTER, 3);
  // The filter box takes rows 8 to 10, the first slot of this column, which is why the options
  // start at row 11 and V - 1 of them fit.
  for (int32_t x = k.f; x <= k.g; ++x)
    for (int32_t y = 0; y < 3; ++y)
      put_piece(8 + y, x, filter.at(x == k.f ? 0 : x >= k.g - 3 ? 2 + (x - (k.g - 3)) : 1, y));
  if (item_filter.empty() && !item_filter_typing) print_at(9, k.f + 2, "...", 0, true);
  else print_at(9, k.f + 2, item_filter + (item_filter_typing && tick % 1000 < 500 ? "_" : ""));

  // item_filter isn't applied here: what is listed depends on the options' offered counts.
  const std::vector<const kit_optionst *> options = embark_offered_options(available_items, selected_category);
  const int32_t no = int32_t(options.size());
  layout_row = 11;
  const bool category_ok = selected_category >= 0 && selected_category < EQUIPMENT_CATEGORY_COUNT;
  for (int32_t j = std::max(0, option_scroll); j < no && j < std::max(0, option_scroll) + V - 1; ++j, layout_row += 3) {
    const kit_optionst &o = *options[size_t(j)];
    list_entryt e;
    e.y = layout_row, e.x = k.f, e.z = k.g2;
    e.texture = get_item_type_texture(tick, o.item_type, o.item_subtype, o.mat_type, o.mat_index);
    std::string name;
    get_item_type_name(name, o.item_type, o.item_subtype, o.mat_type, o.mat_index, 2);
    e.text = embark_cut_text(name, k.g2 - k.f, 22);
    e.cost = get_embark_item_cost(o.item_type, o.item_subtype, o.mat_type, o.mat_index);
    e.add_invalid = points < e.cost;
    // Subtract is valid when the kit holds at least one item that agrees in type, subtype,
    // material type and material index. Just the selected category is searched, so an equal item
    // filed elsewhere wouldn't count.
    e.subtract_invalid = !category_ok || std::none_of(kit_items[selected_category].begin(),
                                                      kit_items[selected_category].end(), [&](const itemst *item) {
                                                        return item->get_type() == o.item_type &&
                                                               item->get_subtype() == o.item_subtype &&
                                                               item->get_mat_type() == o.mat_type &&
                                                               item->get_mat_index() == o.mat_index;
                                                      });
    draw_entry(e);
  }
  if (no > V - 1)
    list_scrollst{option_scroll, option_dragging, no, V - 1, 12, 3 * V + 6}.render(k.g2 + 1, 0);
}

void viewscreen_setupstoutlinggamest::render_animals(const embark_framest &f)
{
  const embark_animal_layoutst k = embark_animal_layout(*this, f);
  const int32_t V = f.V();
  print_at(5, k.s + 2, "Your Animals");
  points_left(5, k.t, points);
  print_at(5, (k.u + k.v) / 2 - 9, "Available Animals");
  if (f.decorated) page_divider(f.M(), f.H);
  // Count 1 takes the singular and the rest the plural, 0 included, so an animal not yet taken is
  // offered under its plural title.
  auto title = [&](size_t option, int32_t count, bool capitalise) {
    const int32_t race = available_items.animal_races[option];
    const int32_t caste = available_items.animal_castes[option];
    std::string text;
    get_profession_title(text, available_items.animal_professions[option], race, caste, count != 1, false, VIEWER_RACE_CURRENT);
    if (capitalise) capitalize_string_first_word(text);
    return text + sex_mark(race, caste);
  };
  auto cost_of = [&](size_t option) {
    return get_embark_animal_cost(available_items.animal_professions[option], available_items.animal_races[option],
                                  available_items.animal_castes[option]);
  };
  const int32_t rows = int32_t(animal_rows.size());
  layout_row = 8;
  layout_first = embark_first_shown(animal_scroll, rows, V);
  for (int32_t j = layout_first; j < rows && j < layout_first + V; ++j, layout_row += 3) {
    // animal_rows holds indices into the available animals, and animal_row_counts runs parallel to
    // it. A negative index becomes huge in size_t and fails the next test.
    const size_t option = size_t(animal_rows[size_t(j)]);
    // Skipping still runs the loop's step, so layout_row moves on and a gap keeps later rows in
    // line with their index.
    if (option >= available_items.animal_races.size()) continue;
    const int32_t race = available_items.animal_races[option];
    list_entryt e;
    e.y = layout_row, e.x = k.s, e.z = k.t;
    if (const creature_rawst *creature = world.raws.creatures.get_creature(race))
      e.texture = get_creature_texture(*creature, available_items.animal_castes[option], "", -1, -1,
                                       available_items.animal_professions[option], CREATURE_TEXTURE_PORTRAIT, nullptr);
    const int32_t count = animal_row_counts[size_t(j)];
    e.text = std::to_string(count) + " ";
    // The width passed is reduced by the count already in the text, so 12 and its space take three
    // columns away from the title.
    e.text += embark_cut_text(title(option, count, false), k.t - k.s - int32_t(e.text.size()), 14);
    e.cost = cost_of(option);
    // subtract_invalid keeps its default of false, so a row in this list offers subtraction
    // without a check of its count.
    e.add_invalid = points < e.cost;
    draw_entry(e);
  }
  if (rows > V) list_scrollst{animal_scroll, animal_dragging, rows, V, 9, 3 * V + 6}.render(k.t + 1, 0);

  const int32_t n = int32_t(available_items.animal_races.size());
  // layout_row and layout_first now move to the available animals, the list they describe when
  // this method ends.
  layout_row = 8;
  layout_first = embark_first_shown(animal_option_scroll, n, V);
  for (int32_t j = layout_first; j < n && j < layout_first + V; ++j, layout_row += 3) {
    const size_t option = size_t(j);
    // animal_counts may be shorter than the option list; a missing entry counts as none taken.
    const int32_t count = option < animal_counts.size() ? animal_counts[option] : 0;
    list_entryt e;
    e.y = layout_row, e.x = k.u, e.z = k.v;
    e.texture = get_creature_sprite(world.raws.creatures, "", int16_t(available_items.animal_races[option]),
                                    available_items.animal_castes[option], -1, -1,
                                    available_items.animal_professions[option], CREATURE_TEXTURE_PORTRAIT, nullptr);
    e.text = count > 0 ? std::to_string(count) + " " : std::string();
    e.text += embark_cut_text(title(option, count, true), k.v - k.u - int32_t(e.text.size()), 14);
    e.cost = cost_of(option);
    e.add_invalid = points < e.cost;
    e.subtract_invalid = count <= 0;
    draw_entry(e);
  }
  if (n > V) list_scrollst{animal_option_scroll, animal_option_dragging, n, V, 9, 3 * V + 6}.render(k.v + 1, 0);
}
