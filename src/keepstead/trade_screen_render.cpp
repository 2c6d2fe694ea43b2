/*
 * Draws one frame of the trade screen from a trade_panelst holding the goods, marks, scroll
 * positions and speech. render_trade_screen works out the layout into a trade_viewst that the
 * helpers share, so those numbers must be set before a helper reads them. It shows either the
 * choice of merchant group or the trade window, whose speech, goods and footer appear once
 * merchants are present and unloaded. Later drawing lands on top of earlier drawing, so boxes come
 * before their labels. The helpers that narrow the global clip rectangle in gps restore it before
 * they finish.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/converters/appraised_value.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "keepstead/callbacks.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/trade_screen.h"
#include "keepstead/trade_speech.h"
#include "keepstead/visit_records.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/creature_textures.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr uint32_t TRADE_BROUGHT_IN = 1u << 14;  // not made by the keepstead

struct trade_viewst {
  // x0 and x1 are the outer frame columns and mid the column between the halves. g is the last row
  // of the speech band, H the screen height in rows, and v - 1 the number of three-row boxes a
  // list can show.
  int32_t x0, x1, mid, g, v, H;
  // Last row a goods box may use. With H = 60 and g = 10, v is 37 / 3 = 12 and this is 47, so the
  // list has rows 15 to 47: 33 rows, or eleven boxes.
  int32_t list_last;  // g + 1 + 3v
  int32_t mouse_col = -1, mouse_row = -1;
};

// The art table is laid out column by column with three pieces in each, so piece column 2, row 1
// is entry 7. A blank is written first so that no old character stays in the cell.
void trade_frame_cell(const int32_t *set, int32_t row, int32_t col, int32_t piece_col, int32_t piece_row)
{
  gps.set_cursor(row, col);
  gps.set_color(7, 0, true);
  gps.put_char(' ', 0);
  gps.set_tile_texture(set[piece_col * 3 + piece_row]);
}

// The window frame; the trade window adds its two divider rows and the
// column between the halves.
void trade_window_frame(const trade_viewst &t, bool dividers)
{
  const int32_t *set = interface_graphic(TS_HOVER_RECTANGLE);
  for (int32_t row = 4; row <= t.H - 4; ++row)
    for (int32_t col = t.x0; col <= t.x1; ++col) {
      int32_t pr = row == 4 ? 0 : row == t.H - 4 ? 2 : 1;
      int32_t pc = col == t.x0 ? 0 : col == t.x1 ? 2 : 1;
      // Dividers need no art of their own: the two cross rows reuse the top edge piece and the
      // middle column reuses the left edge piece. The corners and outer columns are left out so
      // the frame stays whole.
      if (dividers && pr == 1) {
        if ((row == t.g + 1 || row == t.H - 11) && col != t.x0 && col != t.x1) pr = 0;
        else if (col == t.mid && row >= t.g + 2 && row <= t.H - 12) pc = 0;
      }
      trade_frame_cell(set, row, col, pc, pr);
    }
}

void trade_box(int32_t slot, int32_t top, int32_t first, int32_t last)
{
  gps.set_color(7, 0, true);
  draw_nineslice_horizontal(interface_graphic(slot), top, first, top + 2, last, CLEAR_CELL_CHARACTERS);
}

// position, count and page must be in the same unit. Goods lists pass rows, three to a box, while
// speech passes lines and the group choice passes entries.
void trade_scroll_bar(int32_t position, int32_t count, int32_t page, int32_t top, int32_t bottom, int32_t column,
                      bool dragging, const trade_viewst &t)
{
  scrollbarst bar;
  bar.clear();
  bar.configure(position, 0, count - 1, page, top, bottom);
  scrollbarst::render(bar, t.mouse_col, t.mouse_row, column, dragging, 0);
}

// Zero and negative weights also read as "<1", so a shortage has to be negated before it is passed
// in.
std::string weight_text(int32_t whole) { return (whole > 0 ? std::to_string(whole) : std::string("<1")) + char(226); }

// 0 means values are not shown at all; higher numbers are one above the level given to the
// formatter. A broker gives at least 1, so a broker with skill 3 gives 4 and one with no skill
// still shows values. Without a broker the keepstead's appraisal level decides.
int32_t value_precision(const trade_panelst &panel, int32_t appraisal)
{
  return panel.broker ? 1 + std::max<int32_t>(0, panel.broker->get_effective_skill(SKILL_APPRAISAL)) : appraisal;
}

int32_t good_value(const trade_panelst &panel, const itemst &item)
{
  return item.get_value_with_contents(panel.merchant_entity, false, true);
}

// The first match wins, so an offered good keeps colour 2 even if it is also stolen or banned from
// export. The export ban counts only for side 1, the keepstead's goods.
void good_colour(const itemst &item, int32_t side, int8_t &fg)
{
  if (item.has_general_ref_kind(GENERAL_REF_ENTITY_OFFERED)) fg = 2;
  else if (item.has_general_ref_kind(GENERAL_REF_ENTITY_STOLEN)) fg = 4;
  else if (side == 1 && item.is_export_banned()) fg = 5;
  else if (item.flags & TRADE_BROUGHT_IN) fg = 7;
  else fg = 6;
}

// A goods row from column b to z: picture box, picture, name, contents,
// value and weight, and the check icon when `check` is 0 or 1.
void goods_row(const trade_panelst &panel, const trade_viewst &t, const itemst &item, int32_t side, int32_t T,
               int32_t b, int32_t z, int32_t precision, int32_t check, uint32_t now)
{
  // Clipping to the list rows lets a half-scrolled box be cut off cleanly instead of spilling into
  // the search box or footer. The caller's clip is intersected, not replaced, and put back at the
  // end.
  const int32_t saved[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
  gps.set_clip(saved[0], saved[1], std::max(saved[2], t.g + 5), std::min(saved[3], t.list_last));
  gps.set_color(7, 0, true);
  draw_picture_slot_frame(TS_BUTTON_PICTURE_BOX, TS_BUTTON_RECTANGLE, b, T, z);
  if (screenst::graphics_mode()) {
    draw_sheet_picture(item.get_texture(now), T, b, 5, 3, 2, 2);
  } else {
    item.set_display_color(0);
    gps.set_cursor(T + 1, b + 2);
    gps.put_char(item.get_display_char(), 1);
  }
  std::string name;
  item.get_full_name(name, 0, 0);
  const int32_t a = z - b;
  // Long names are cut to a - 23 characters. With a = 60, a name of 38 or more becomes 37
  // characters, the last three of them dots. If three or fewer would remain, the dots are left
  // out, and if a is below 23 the name is not cut.
  if (int32_t(name.size()) >= a - 22 && a - 23 >= 0) {
    name.resize(size_t(a - 23));
    if (a - 23 > 3)
      for (size_t i = name.size() - 3; i < name.size(); ++i) name[i] = '.';
  }
  int8_t fg = 6;
  good_colour(item, side, fg);
  print_text_at(T + 1, b + 7, name, fg, true);
  if (item.flags & ITEM_FLAG_HAS_CONTENTS) {
    int32_t n = 0;
    // Only references that still resolve to an item are counted, so a container whose flag is set
    // but whose count is 0 gets no contents line.
    for (general_refst *ref : item.general_refs)
      if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM && ref->get_item()) ++n;
    if (n > 0) print_text_at(T + 2, b + 7, "Contains " + std::to_string(n) + (n == 1 ? " item" : " items"), 6, true);
  }
  // The weight takes the upper text row unless a value is shown there, which pushes it down one.
  int32_t weight_row = T + 1;
  if (precision > 0) {
    std::string value;
    format_appraised_value(value, good_value(panel, item), precision - 1);
    print_text_at(T + 1, z - 25, "Value: " + value, 6, true);
    weight_row = T + 2;
  }
  print_text_at(weight_row, z - 25, "Weight: " + weight_text(const_cast<itemst &>(item).get_total_weight()), 7, true);
  // A negative check draws no icon, which is how the counteroffer list shows goods that can't be
  // toggled. Otherwise 1 picks the marked art and 0 the art nine entries further on.
  if (check >= 0) draw_sheet_icon(TS_ASSIGN_TRADE_BUTTON + (check ? 0 : 9), T, z - 4, 3, 3);
  gps.set_clip(saved[0], saved[1], saved[2], saved[3]);
}

void search_box(const trade_panelst &panel, const trade_viewst &t, int32_t side, int32_t b, int32_t i, uint32_t now)
{
  const int32_t *set = interface_graphic(TS_BUTTON_FILTER);
  // The last four columns use art columns 2 to 5 as a fixed right end, and column 1 repeats to
  // fill the width. With i = 50, columns 47 to 50 are that end.
  for (int32_t row = t.g + 2; row <= t.g + 4; ++row)
    for (int32_t col = b; col <= i; ++col)
      trade_frame_cell(set, row, col, col == b ? 0 : col >= i - 3 ? 2 + (col - (i - 3)) : 1, row - (t.g + 2));
  if (panel.filter_text[side].empty() && !panel.filter_active[side]) {
    print_text_at(t.g + 3, b + 2, "...", 0, true);
    return;
  }
  // The cursor shows while now modulo 1000 is below 500, so it blinks as now advances. An active
  // but empty filter shows just the cursor, not the dots.
  print_text_at(t.g + 3, b + 2, panel.filter_text[side] + (panel.filter_active[side] && now % 1000 < 500 ? "_" : ""),
                7, true);
}

void goods_list(const trade_panelst &panel, const trade_viewst &t, int32_t side, int32_t precision, uint32_t now)
{
  const int32_t b = side == 0 ? t.x0 + 2 : t.mid + 2, i = side == 0 ? t.mid - 2 : t.x1 - 2;
  // Page is in rows, like row_count and scroll, because each header and each good takes three
  // rows.
  const int32_t page = 3 * (t.v - 1);
  const bool bar = panel.row_count[side] > page;
  // The scroll bar takes two columns from the boxes and is drawn at Z + 1.
  const int32_t Z = bar ? i - 2 : i;
  search_box(panel, t, side, b, i, now);
  if (panel.goods[side].empty() || panel.row_count[side] <= 0) return;
  // T is the top row of the next box and starts above the list when scrolled. Boxes wholly above
  // the list are not drawn but must still advance T, or all that follows would shift up.
  int32_t T = t.g + 5 - panel.scroll[side];
  for (size_t group = 0; group < panel.group_type[side].size() && T <= t.list_last; ++group) {
    // A hidden group takes no rows, so this skip comes before T moves. A group with no entry in
    // group_shown counts as hidden, and one with no entry in group_expanded as collapsed.
    // group_subtype is read without a check and must be as long as group_type.
    if (group >= panel.group_shown[side].size() || !panel.group_shown[side][group]) continue;
    if (T + 2 >= t.g + 5) {
      const int32_t saved[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
      gps.set_clip(saved[0], saved[1], std::max(saved[2], t.g + 5), std::min(saved[3], t.list_last));
      trade_box(TS_BUTTON_CATEGORY_RECTANGLE, T, b, Z);
      std::string kind;
      get_item_type_name(kind, int16_t(panel.group_type[side][group]), int16_t(panel.group_subtype[side][group]), -1,
                         -1, 2);
      capitalize_string_first_word(kind);
      print_text_at(T + 1, b + 2, kind, 7, true);
      // Mark 0 leaves the header without an icon, 1 draws the marked art and any other value the
      // second art.
      const int32_t mark = group < panel.group_marks[side].size() ? panel.group_marks[side][group] : 0;
      if (mark != 0) draw_sheet_icon(TS_ASSIGN_TRADE_BUTTON + (mark == 1 ? 0 : 9), T, Z - 4, 3, 3);
      gps.set_clip(saved[0], saved[1], saved[2], saved[3]);
    }
    T += 3;
    if (group >= panel.group_expanded[side].size() || !panel.group_expanded[side][group]) continue;
    // The entries are indices into goods and goods_flags, which must stay parallel. The break
    // leaves only this loop; the outer loop then ends on its own test of T.
    for (size_t k : trade_listed_entries(panel, side, group)) {
      if (T > t.list_last) break;
      const itemst *item = panel.goods[side][k];
      const uint8_t flags = panel.goods_flags[side][k];
      // Contents of a container are shifted two columns right at both edges, so the box keeps its
      // width.
      const int32_t d = (flags & TRADE_ENTRY_CONTENT) ? 2 : 0;
      if (item && T + 2 >= t.g + 5)
        goods_row(panel, t, *item, side, T, b + d, Z + d, precision, (flags & TRADE_ENTRY_MARKED) ? 1 : 0, now);
      T += 3;
    }
  }
  // Drawn after the goods because an indented row reaches Z + 2 and would cover the bar at Z + 1.
  if (bar)
    trade_scroll_bar(panel.scroll[side], panel.row_count[side], page, t.g + 6, t.g + 3 * t.v, Z + 1, panel.drag[side],
                     t);
}

void counteroffer_view(const trade_panelst &panel, const trade_viewst &t, int32_t precision, uint32_t now)
{
  // These goods have no groups, so the row total is simply 3 * count. With a page of 33 rows,
  // eleven goods fit and a twelfth brings in the bar.
  const int32_t count = int32_t(panel.counteroffer_goods.size()), page = 3 * (t.v - 1);
  const bool bar = 3 * count > page;
  const int32_t e = bar ? t.x1 - 4 : t.x1 - 2;
  print_text_at(t.g + 2, t.mid + 2, "The following keepstead goods", 7, true);
  print_text_at(t.g + 3, t.mid + 2, "were added for the counteroffer:", 7, true);
  trade_box(TS_HORIZONTAL_OPTION_CONFIRM, t.g + 2, e - 8, e - 1);
  print_text_at(t.g + 3, e - 6, "Okay", 7, true);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t T = t.g + 5 - panel.counteroffer_scroll + 3 * k;
    if (T > t.list_last) break;
    // A null good leaves a three-row gap, since each row's place comes from k alone.
    if (T + 2 < t.g + 5 || !panel.counteroffer_goods[size_t(k)]) continue;
    goods_row(panel, t, *panel.counteroffer_goods[size_t(k)], 1, T, t.mid + 2, e, precision, -1, now);
  }
  if (bar)
    trade_scroll_bar(panel.counteroffer_scroll, 3 * count, page, t.g + 6, t.g + 3 * t.v, e + 1,
                     panel.counteroffer_drag, t);
}

void option_button(int32_t first, int32_t last, int32_t top, int32_t label_col, const char *label, bool enabled)
{
  trade_box(enabled ? TS_HORIZONTAL_OPTION_CONFIRM : TS_HORIZONTAL_OPTION_ACTIVE, top, first, last);
  if (enabled) print_text_at(top + 1, label_col, label, 7, true);
  else print_text_at(top + 1, label_col, label, 0, false);
}

void footer(const trade_panelst &panel, const trade_viewst &t, int32_t appraisal, int32_t precision)
{
  const int32_t H = t.H;
  if (!panel.merchant_title.empty()) print_text_at(H - 10, t.x0 + 2, panel.merchant_title, 7, true);
  if (!panel.keepstead_title.empty()) print_text_at(H - 10, t.mid + 2, panel.keepstead_title, 7, true);
  option_button(t.mid - 30, t.mid - 19, H - 10, t.mid - 28, "Mark all", true);
  option_button(t.mid - 15, t.mid - 2, H - 10, t.mid - 13, "Unmark all", true);
  option_button(t.x1 - 30, t.x1 - 19, H - 10, t.x1 - 28, "Mark all", true);
  option_button(t.x1 - 15, t.x1 - 2, H - 10, t.x1 - 13, "Unmark all", true);

  const trade_sumsst sums = compute_trade_sums(panel);
  if (precision > 0) {
    int64_t appraised[2] = {0, 0};
    // Only marked goods count, each appraised on its own before adding, so the shown total is the
    // sum of the appraised figures.
    for (int32_t side = 0; side < 2; ++side)
      for (size_t i = 0; i < panel.goods[side].size(); ++i)
        if (panel.goods[side][i] && (panel.goods_flags[side][i] & TRADE_ENTRY_MARKED))
          appraised[side] += appraised_value(good_value(panel, *panel.goods[side][i]), appraisal - 1);
    const std::string mark(1, char(15));
    print_text_at(H - 9, t.x0 + 2, "Value: " + std::to_string(appraised[0]) + mark, 6, true);
    print_text_at(H - 9, t.mid + 2, "Value: " + std::to_string(appraised[1]) + mark, 6, true);
    const int64_t AM = appraised[0], AK = appraised[1];
    const int64_t TM = sums.their_value, TK = sums.our_value;
    if (AK < AM) {
      print_text_at(H - 8, t.x0 + 2, "Trader Loss: " + std::to_string(AM - AK) + mark, 4, true);
    } else {
      // The printed difference uses the appraised totals, but the colour follows the values in
      // sums. With their value at 200, ours at 280 is a 40 percent gain and gives 6, 300 gives 2,
      // and 190 gives 4. Testing TM < 1 first avoids dividing by zero.
      int8_t fg = 2;
      if (TK < TM) fg = 4;
      else if (TM < 1 || (TK - TM) * 100 / TM < 50) fg = 6;
      print_text_at(H - 8, t.x0 + 2, "Trader Profit: " + std::to_string(AK - AM) + mark, fg, true);
    }
  }
  // Negative room is the excess, so it is negated for display; exactly 0 reads as an allowance of
  // "<1".
  if (sums.trade_room[0] < 0) print_text_at(H - 7, t.x0 + 2, "Excess Weight: " + weight_text(-sums.trade_room[0]), 4, true);
  else print_text_at(H - 7, t.x0 + 2, "Allowed Weight: " + weight_text(sums.trade_room[0]), 7, true);

  // Goods can't be seized from the keepstead's own civilization, and a capital can't offer gifts
  // to it. Without a merchant entity neither button is drawn.
  const bool own = panel.merchant_entity && panel.merchant_entity->id == plotinfo.civ_id;
  const bool unwilling = panel.caravan && (panel.caravan->flags & CARAVAN_FLAG_DONE_TRADING);
  if (panel.merchant_entity) option_button(t.mid - 30, t.mid - 20, H - 7, t.mid - 27, "Seize", !own);
  // While a counteroffer is pending its button takes the place of "Trade". Both are disabled once
  // the caravan is done trading.
  if (panel.counteroffer_pending)
    option_button(t.mid - 12, t.mid + 12, H - 7, t.mid - 9, "Accept Counteroffer", !unwilling);
  else option_button(t.mid - 5, t.mid + 5, H - 7, t.mid - 2, "Trade", !unwilling);
  if (panel.merchant_entity)
    option_button(t.mid + 20, t.mid + 38, H - 7, t.mid + 23, "Offer as gift",
                  !(plotinfo.is_capital && own) && !unwilling && sums.gift_allowed);
}

void merchant_words(const trade_panelst &panel, const trade_viewst &t)
{
  // A reply takes precedence over the speech lines. The wrap width leaves room for the 13-column
  // indent where the picture stands.
  if (panel.reply != -1) {
    owned_string_list lines;
    word_wrap_text(lines, "\"" + trade_reply_words(panel) + "\"", t.x1 - t.x0 - 15);
    int32_t row = 7;
    for (const std::string *line : lines)
      if (line) print_text_at(row++, t.x0 + 13, *line, 6, true);
  } else if (!panel.speech_lines.empty()) {
    // Rows 7 to g - 1 hold the speech, so g = 15 gives a page of 8 lines and a ninth brings in the
    // bar.
    const int32_t n = int32_t(panel.speech_lines.size()), page = t.g - 7;
    for (int32_t k = std::max(0, panel.speech_scroll); k < panel.speech_scroll + page && k < n; ++k)
      print_text_at(k - panel.speech_scroll + 7, t.x0 + 13, panel.speech_lines[size_t(k)], 6, true);
    if (n > page) trade_scroll_bar(panel.speech_scroll, n, page, 7, t.g - 1, t.x0 + 83, panel.speech_drag, t);
  }
  // The mood line on row g appears only if a broker has some skill in judging intent.
  if (panel.broker && panel.caravan && panel.broker->get_effective_skill(SKILL_JUDGING_INTENT) > 0) {
    const trade_mood_phrasest mood = trade_mood_phrase(panel.caravan->trade_willingness);
    print_text_at(t.g, t.x0 + 13, panel.merchant_name + mood.verb + mood.phrase + ".", mood.fg, mood.bright);
  }
}

void merchant_group_choice(const trade_panelst &panel, trade_viewst &t)
{
  trade_window_frame(t, false);
  print_text_at(6, t.x0 + 2, "Select a merchant group to trade with:", 6, true);
  const int32_t N = std::max(1, (t.H - 13) / 3), count = int32_t(panel.candidate_caravans.size());
  const int32_t end = count > N ? t.x1 - 4 : t.x1 - 2;
  // The clamp keeps the last page full. When everything fits, count - N is zero or negative and
  // the outer max brings it back to 0.
  const int32_t first = std::max(0, std::min(panel.candidate_scroll, count - N));
  for (int32_t k = 0; k < N && first + k < count; ++k) {
    const int32_t r = 8 + 3 * k;
    trade_box(TS_BUTTON_RECTANGLE, r, t.x0 + 2, end);
    const caravan_recordst *caravan = panel.candidate_caravans[size_t(first + k)];
    const historical_entityst *civ = caravan ? get_entity_by_id(world.entities, caravan->entity_id) : nullptr;
    // A null caravan or an entity that can't be found still gets its box, so the later entries
    // keep their rows.
    if (!civ) {
      print_text_at(r + 1, t.x0 + 2, "Merchants", 7, true);
      continue;
    }
    std::string race, name;
    get_creature_name(civ->race, race, true, -1);
    capitalize_string_first_word(race);
    civ->name.get_native_name(name);
    print_text_at(r + 1, t.x0 + 2, race + " from " + name, 7, true);
  }
  if (count > N)
    trade_scroll_bar(panel.candidate_scroll, count, N, 9, 3 * N + 6, end + 1, panel.candidate_drag, t);
}

void merchant_picture(const trade_panelst &panel, const trade_viewst &t)
{
  const unitst *trader = panel.merchant_unit;
  if (!trader) return;
  if (screenst::graphics_mode()) {
    const int32_t texture = get_creature_sprite(world.raws.creatures, "", trader->race, trader->caste, -1, -1,
                                                trader->profession, 0, trader);
    if (texture != 0) draw_sheet_picture(texture, 8, t.x0 + 5, 5, 3, 2, 2);
  } else {
    trader->select_display_colors(0);
    // The character goes in the middle of the five by three area that the picture would fill.
    gps.set_cursor(9, t.x0 + 7);
    gps.put_char(trader->get_display_char(), 1);
  }
  std::string name;
  trader->get_name_with_training(name, false);
  // Colours are selected again because the graphics branch does not set them for the name.
  trader->select_display_colors(0);
  gps.set_cursor(5, t.x0 + 13);
  gps.print_string(name);
}

} // namespace

void render_trade_screen(trade_panelst &panel, int32_t left, int32_t right, uint32_t now)
{
  trade_viewst t{};
  t.H = gps.rows;
  t.x0 = left + 4;
  t.x1 = right - 28;
  t.mid = (t.x1 - t.x0 + 1) / 2 + t.x0;
  gps.get_mouse_pos(t.mouse_col, t.mouse_row);
  // The frame spans rows 4 to H - 4, so a shorter screen has nothing to draw.
  if (t.H - 4 < 4) return;
  // The group choice returns before g, v and list_last are set, so merchant_group_choice must not
  // depend on them.
  if (panel.choosing_group) {
    merchant_group_choice(panel, t);
    return;
  }
  prepare_trade_lists(panel);
  const int32_t n = int32_t(panel.speech_lines.size());
  // The speech band grows with the text, up to five extra rows. Four lines give g = 12 and seven
  // or more give 15; a reply keeps it at 10.
  t.g = panel.reply == -1 && n > 0 ? 10 + std::min(std::max(n - 2, 0), 5) : 10;
  // Rounding down keeps list_last at or above H - 12, clear of the divider on row H - 11.
  t.v = (t.H - t.g - 13) / 3;
  t.list_last = t.g + 1 + 3 * t.v;
  trade_window_frame(t, true);
  merchant_picture(panel, t);
  if (!panel.merchant_present) {
    print_text_at(7, t.x0 + 13, "There are no merchants present with which to trade.", 7, false);
    return;
  }
  if (panel.still_unloading) {
    print_text_at(7, t.x0 + 13, "My apologies, but we're still unloading.", 6, true);
    print_text_at(8, t.x0 + 13, "We'll be ready soon!", 6, true);
    return;
  }
  merchant_words(panel, t);
  const int32_t appraisal = keepstead_hooks.appraisal_level ? keepstead_hooks.appraisal_level() : 0;
  const int32_t precision = value_precision(panel, appraisal);
  goods_list(panel, t, 0, precision, now);
  // A counteroffer replaces the keepstead's half of the goods, while the merchant's half stays as
  // it is.
  if (panel.counteroffer_goods.empty()) goods_list(panel, t, 1, precision, now);
  else counteroffer_view(panel, t, precision, now);
  footer(panel, t, appraisal, precision);
}
