// The drawing of the stockpile links panel and the storage and tools panel,
// at the positions their input tests.

#include <algorithm>
#include <string>
#include <vector>

#include "keepstead/game.h"
#include "keepstead/hauling_tool.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/stockpile_storage_panel.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "render/interface_icons.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "ui/scrollbar.h"

namespace {

using ic = interface_icon;

// The links panel's rectangle: by its mode, compact while choosing.
void links_panel_rect(int32_t mode, int32_t left, int32_t right, bool choosing, int32_t &L, int32_t &R, int32_t &B)
{
  // The workshop's panel hangs from the right edge and gives up width on a narrow screen: with
  // `left` 0 and `right` 160 it spans columns 18 to 58, but with `right` 130 R is 28 and L stops
  // at 4. The other two are always 41 columns wide.
  if (mode == 1) {
    R = right - 102;
    L = std::max(left + 4, R - 40);
  } else if (mode == 2) {
    L = left + 60;
    R = left + 100;
  } else {
    L = left + 46;
    R = left + 86;
  }
  B = choosing ? 13 : 38;
}

void link_icon(ic kind, int32_t row, int32_t column, int32_t help, int32_t mouse_col, int32_t mouse_row)
{
  draw_sheet_main_icon(int32_t(kind), row, column);
  register_button_help(game.main_interface, mouse_col, mouse_row, column, column + 3, row, row + 2, help, column, row,
                       PANEL_GUARD_NONE);
}

// Looks the stop up by its ids on each draw instead of keeping a pointer, and gives null once the
// route or the stop no longer exists.
hauling_stopst *links_stop(const stockpile_links_panelst &panel)
{
  hauling_routest *route = find_hauling_route(panel.route_id);
  if (!route) return nullptr;
  for (hauling_stopst *stop : route->stops)
    if (stop && stop->id == panel.stop_id) return stop;
  return nullptr;
}

// The dots replace the last three characters that fit, so the result never exceeds `width`:
// "Stockpile #12" cut to 8 becomes "Stock...". A width of 3 or less cuts without dots, and a
// negative one, from a very narrow row, gives an empty text.
std::string cut_with_dots(std::string text, int32_t width)
{
  if (width < 0) return std::string();
  if (int32_t(text.size()) > width) {
    text.resize(size_t(width));
    if (width > 3)
      for (size_t i = text.size() - 3; i < text.size(); ++i) text[i] = '.';
  }
  return text;
}

// One row: the direction picture, the linked building's name, the remove
// button.
void link_row(int32_t top, int32_t L, int32_t right_end, ic picture, int32_t help, const buildingst *target,
              int32_t mouse_col, int32_t mouse_row)
{
  link_icon(picture, top, L + 1, help, mouse_col, mouse_row);
  draw_panel_box(top, top + 2, L + 5, right_end);
  std::string name;
  // A link whose building can't be found still gets its row and remove button, with a blank name.
  if (target) target->get_name(name);
  // The text stops short of the remove button: with L 46 and `right_end` 85 there is room for 81 -
  // 54 = 27 characters in columns 54 to 80, and the button begins at 82.
  print_text_at(top + 1, L + 8, cut_with_dots(name, right_end - 4 - (L + 8)), 7, true);
  draw_sheet_main_icon(int32_t(ic::HAULING_DELETE_STOP), top, right_end - 3);
}

} // namespace

void render_stockpile_links_panel(int32_t left, int32_t right)
{
  game_interfacest &gi = game.main_interface;
  const stockpile_links_panelst &panel = gi.stockpile_links_panel;
  const bool choosing = gi.stockpile_links_picking != 0;
  int32_t L = 0, R = 0, B = 0;
  links_panel_rect(panel.layout_mode, left, right, choosing, L, R, B);
  const int32_t T = 4;
  draw_panel_box(T, B, L, R);
  const int32_t mode = panel.layout_mode;
  // The prompt spans two lines and depends on the mode, since a stockpile can also link to a
  // workshop: "Select a stockpile or" / "workshop to give to." against "Select a stockpile to" /
  // "give to.". Returning here leaves the list and the add buttons undrawn.
  if (choosing) {
    print_text_at(T + 1, L + 1, mode == 0 ? "Select a stockpile or" : "Select a stockpile to", 7, true);
    const char *kind = panel.choose_kind == 1 ? "give to" : panel.choose_kind == 2 ? "exchange with" : "take from";
    print_text_at(T + 2, L + 1, std::string(mode == 0 ? "workshop to " : "") + kind + ".", 7, true);
    // "Cancel" takes the same cells as "Done" below, so the input has to tell them apart by
    // whether a partner is being chosen.
    draw_panel_box(T + 1, T + 3, R - 12, R - 1);
    print_text_at(T + 2, R - 9, "Cancel", 7, true);
    return;
  }
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  // Only a route stop offers the exchange button, because its links carry both directions in one
  // entry.
  if (mode == 2) {
    link_icon(ic::HAULING_STOP_LINKS_ADD_GIVE_TO_STOCKPILE, T + 1, L + 1, 353, mouse_col, mouse_row);
    link_icon(ic::HAULING_STOP_LINKS_ADD_TAKE_FROM_STOCKPILE, T + 1, L + 5, 354, mouse_col, mouse_row);
    link_icon(ic::HAULING_STOP_LINKS_ADD_EXCHANGE_WITH_STOCKPILE, T + 1, L + 9, 355, mouse_col, mouse_row);
  } else if (mode == 1) {
    link_icon(ic::STOCKPILE_CONNECTIONS_WORKSHOP_ADD_GIVE_LINK, T + 1, L + 1, 356, mouse_col, mouse_row);
    link_icon(ic::STOCKPILE_CONNECTIONS_WORKSHOP_ADD_TAKE_LINK, T + 1, L + 5, 357, mouse_col, mouse_row);
  } else {
    link_icon(ic::STOCKPILE_CONNECTIONS_ADD_GIVE_LINK, T + 1, L + 1, 358, mouse_col, mouse_row);
    link_icon(ic::STOCKPILE_CONNECTIONS_ADD_TAKE_LINK, T + 1, L + 5, 359, mouse_col, mouse_row);
  }
  draw_panel_box(T + 1, T + 3, R - 12, R - 1);
  print_text_at(T + 2, R - 8, "Done", 7, true);

  std::vector<stockpile_link_rowst> rows;
  buildingst *owner = mode == 2 ? nullptr : find_building(panel.building_id);
  hauling_stopst *stop = mode == 2 ? links_stop(panel) : nullptr;
  if (owner) stockpile_link_rows(*owner, rows);
  // The frame and the buttons are already drawn, so a panel whose building or stop is gone shows
  // an empty list.
  if (!owner && !stop) return;
  const int32_t count = stop ? int32_t(stop->pairs.size()) : int32_t(rows.size());
  // Three screen rows to a link: with B at 38 and `top` at 11 there is room for 27 / 3 = 9 links.
  // The minimum of 1 keeps the list from having no rows at all.
  const int32_t top = T + 7, visible = std::max(1, (B - 1 - top + 1) / 3);
  const bool bar = count > visible;
  // The rows give up two columns on the right when the scrollbar is needed.
  const int32_t right_end = bar ? R - 3 : R - 1;
  // A removed link can leave the stored scroll too far down: with 12 links, 9 visible and a scroll
  // of 5 the list starts at 3. A list shorter than the view makes the difference negative, and the
  // outer max brings it back to 0.
  const int32_t first = std::max(0, std::min(panel.scroll, count - visible));
  for (int32_t k = first; k < count && k < first + visible; ++k) {
    const int32_t y = top + 3 * (k - first);
    if (stop) {
      // Bit 1 means take and bit 2 give, so 3 is an exchange and still takes one row.
      const int32_t flags = stop->pairs[size_t(k)].second;
      const bool take = flags & 1, give = flags & 2;
      const ic picture = take && give ? ic::HAULING_STOP_LINKS_EXCHANGE_WITH_STOCKPILE
                         : take       ? ic::HAULING_STOP_LINKS_TAKE_FROM_STOCKPILE
                                      : ic::HAULING_STOP_LINKS_GIVE_TO_STOCKPILE;
      link_row(y, L, right_end, picture, take && give ? 360 : take ? 361 : 362,
               find_building(stop->pairs[size_t(k)].first), mouse_col, mouse_row);
      continue;
    }
    const stockpile_link_rowst &row = rows[size_t(k)];
    // The list number holds both facts: odd lists take and even ones give, while lists 2 and 3
    // lead to workshops and 0 and 1 to stockpiles.
    const bool take = row.list == 1 || row.list == 3;
    const bool workshop_target = row.list >= 2;
    ic picture;
    // A workshop's links use the workshop pictures whatever the partner is; for a stockpile the
    // partner decides.
    if (mode == 1)
      picture = take ? ic::STOCKPILE_CONNECTIONS_WORKSHOP_TAKE_LINK : ic::STOCKPILE_CONNECTIONS_WORKSHOP_GIVE_LINK;
    else if (workshop_target)
      picture = take ? ic::STOCKPILE_CONNECTIONS_WORKSHOP_TAKE_LINK : ic::STOCKPILE_CONNECTIONS_WORKSHOP_GIVE_LINK;
    else picture = take ? ic::STOCKPILE_CONNECTIONS_TAKE_LINK : ic::STOCKPILE_CONNECTIONS_GIVE_LINK;
    link_row(y, L, right_end, picture, mode == 1 ? (take ? 363 : 364) : (take ? 365 : 366), row.building, mouse_col,
             mouse_row);
  }
  if (bar) {
    scrollbarst scroll;
    scroll.clear();
    // The bar is one row shorter than the list at either end: nine links from row 11 fill rows 11
    // to 37, and the bar gets 12 to 36.
    scroll.configure(panel.scroll, 0, count - 1, visible, top + 1, top + 3 * visible - 2);
    scrollbarst::render(scroll, mouse_col, mouse_row, right_end + 1, panel.dragging, 0);
  }
}

void render_storage_panel(int32_t left, uint32_t now)
{
  const storage_panelst &panel = game.main_interface.storage_panel;
  const int32_t L = left + 46, R = left + 86, T = 4;
  draw_panel_box(T, 18, L, R);
  draw_panel_box(T + 1, T + 3, R - 12, R - 1);
  print_text_at(T + 2, R - 8, "Done", 7, true);
  print_text_at(T + 2, L + 2, "Storage and tools", 7, true);
  const buildingst *found = find_building(panel.stockpile_id);
  // The box, title and "Done" are drawn before this test, so the panel stays closable when the
  // stockpile has gone.
  if (!found || found->get_type() != BUILDING_TYPE_STOCKPILE) return;
  const auto &pile = *static_cast<const building_stockpilest *>(found);
  const struct {
    const char *label;
    int16_t value;
    uint8_t editing;
  } lines[3] = {{"Max barrels", pile.max_barrels, panel.editing_barrels},
                {"Max bins", pile.max_bins, panel.editing_bins},
                {"Max wheelbarrows", pile.max_wheelbarrows, panel.editing_wheelbarrows}};
  for (int32_t i = 0; i < 3; ++i) {
    // The three lines start at rows 9, 12 and 15, and the last one ends at row 17, just inside the
    // box that closes at 18.
    const int32_t top = T + 5 + 3 * i;
    print_text_at(top + 1, L + 2, lines[i].label, 7, true);
    // A limit being edited shows the typed text in place of the stored value, with a cursor during
    // the first half of each second; `now` is therefore taken as milliseconds.
    const std::string value =
        lines[i].editing ? panel.number_text + (now % 1000 < 500 ? "_" : "") : std::to_string(lines[i].value);
    print_text_at(top + 1, L + 25, value, 7, true);
    // Three buttons of four columns stand side by side and end at R - 1, inside the border.
    draw_sheet_main_icon(int32_t(ic::STOCKPILE_TOOLS_ENTER_AMOUNT), top, R - 12);
    draw_sheet_main_icon(int32_t(ic::STOCKPILE_TOOLS_INCREASE_AMOUNT), top, R - 8);
    draw_sheet_main_icon(int32_t(ic::STOCKPILE_TOOLS_DECREASE_AMOUNT), top, R - 4);
  }
}
