// A workshop's add-task menu on the building sheet: the Back / Cancel button,
// the search box, the page of menu entries with their notes and colour
// swatches, the scroll bar, and the hovered entry's description beside the
// sheet.
#include <algorithm>
#include <string>

#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/job_menu.h"
#include "keepstead/sheet_render.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "world/world.h"

namespace {

void put_piece(int32_t row, int32_t column, int32_t texture) {
  gps.set_cursor(row, column);
  gps.set_graphic_tile(texture, false);
}

// Six columns of pieces: the first at the first column, the last four (the
// magnifier) at the last four, the second everywhere between.
void draw_search_box(int32_t row, int32_t first, int32_t last) {
  const int32_t *t = interface_graphic(TS_BUTTON_FILTER);
  if (!t) return;
  gps.set_color(7, 0, true);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t x = first; x <= last; ++x) {
      int32_t c = 1;
      if (x == first) c = 0;
      else if (x > last - 4) c = 2 + (x - (last - 3));
      put_piece(row + r, x, t[c * 3 + r]);
    }
}

// A colour's swatch: in graphics a 5 x 3 block of its picture, else the
// cells filled in its console colour.
void draw_swatch(int32_t color, int32_t row, int32_t column) {
  const auto &colors = world.raws.descriptors.colors;
  if (color < 0 || size_t(color) >= colors.size() || colors[size_t(color)] == nullptr) return;
  const descriptor_color_rawst &c = *colors[size_t(color)];
  gps.set_color(int8_t(c.col_f), 0, c.col_br != 0);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t x = column; x < column + 5; ++x) {
      gps.set_cursor(row + r, x);
      gps.put_char(219, 1);
    }
}

}  // namespace

bool job_menu_open() { return !building_job_menu().visible_buttons.empty(); }

int32_t job_menu_page(const sheet_framest &f) { return (f.bottom - f.top - 15) / 3; }

void render_building_job_menu(sheet_framest &f) {
  view_sheetst &sheet = *f.sheet;
  building_job_menust &menu = building_job_menu();
  const int32_t S = f.top + 7, L = f.left + 2, P = std::max(job_menu_page(f), 0);
  const int32_t count = int32_t(menu.display_list.size());
  const bool bar = count > P;
  const int32_t R = f.right - 2 - (bar ? 2 : 0);

  building_option_button(f.top + 4, f.right - 11, 10, "", 4, true);
  if (job_menu_has_back()) sheet_print(f.top + 5, f.right - 8, "Back", 4, true);
  else sheet_print(f.top + 5, f.right - 9, "Cancel", 4, true);

  draw_search_box(S, L, f.right - 2);
  if (sheet.task_menu_filter.empty() && !sheet.task_menu_filter_edit) {
    sheet_print(S + 1, L + 2, "...", 0, true);
  } else {
    std::string text = sheet.task_menu_filter;
    if (sheet.task_menu_filter_edit && f.time % 1000 <= 499) text += "_";
    sheet_print(S + 1, L + 2, text, 7, true);
  }

  int32_t first = std::max(std::min(sheet.task_menu_scroll, count - P), 0);
  bool hovered = false;
  for (int32_t i = first, e = S + 3; i < first + P && i < count; ++i, e += 3) {
    interface_button_buildingst &b = *menu.display_list[size_t(i)];
    const int32_t swatch = b.get_color_swatch();
    if (swatch == -1) draw_sheet_plain_box(L, R, e);
    else {
      draw_sheet_picture_entry(L, R, e);
      draw_swatch(swatch, e, L);
    }
    const int32_t text_col = swatch == -1 ? L + 1 : L + 7;
    std::string label;
    b.get_label(label);
    sheet_print(e + 1, text_col, sheet_cut_text(label, R - L - 1), b.is_enabled() ? 7 : 4, true);
    const std::string *problem = b.get_requirement_note();
    const std::string *note = b.get_status_note();
    if (problem && !problem->empty()) sheet_print(e + 2, text_col + 1, *problem, 4, false);
    else if (note && !note->empty()) sheet_print(e + 2, text_col + 1, *note, 3, true);
    if (f.mouse_col >= L && f.mouse_col <= R && f.mouse_row >= e && f.mouse_row <= e + 2) {
      hovered = true;
      if (menu.described_button != &b) {
        menu.description_lines.clear();
        b.get_description(menu.description_lines);
        menu.described_button = &b;
      }
    }
  }
  if (bar) draw_sheet_scroll_bar(f, sheet.task_menu_scroll, count, P, S + 4, S + 3 * P + 1, R + 1,
                                 sheet.task_menu_scroll_flag);

  const int32_t n = int32_t(menu.description_lines.size());
  const bool room = (f.left - 2) - (f.area_left + 4) > 30;
  if (hovered && n > 0 && room) {
    const int32_t last = f.top + n + 1;
    draw_sheet_frame(f.top, f.left - 32, last, f.left - 2);
    for (int32_t k = 0; k < n && f.top + 1 + k < last; ++k)
      sheet_print(f.top + 1 + k, f.left - 31, menu.description_lines[size_t(k)], 7, true);
  }
  // The hovered entry's own lines (a memorial's standing) follow its
  // description, in the description's column.
  if (hovered && room && menu.described_button)
    menu.described_button->draw_details(n > 0 ? f.top + n + 2 : f.top + 1, f.left - 33);
}
