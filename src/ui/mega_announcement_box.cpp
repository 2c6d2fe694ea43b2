/*
 * Draws the front entry of the announcement queue as a framed box with its text, an optional
 * portrait and one button, and closes it on a click or a key. Drawing and input each work out the
 * layout afresh, so both must be given the same columns, or clicks are tested away from the button
 * on screen. The text must already be laid out, since its last line sets the box's height.
 */
#include "ui/mega_announcement_box.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "defs/histfig_vocab.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "input/interface_key_ids.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "ui/interface_art.h"
#include "ui/markup_text_box.h"
#include "ui/nineslice.h"
#include "world/world.h"

mega_announcement_layoutst mega_announcement_layout(const report_listsst &reports, int32_t left, int32_t right)
{
  mega_announcement_layoutst out;
  const int32_t middle = (left + right) / 2;
  out.with_portrait = screenst::graphics_mode() && reports.mega_figure_id != -1;
  const int32_t lines = reports.mega_text ? reports.mega_text->last_line + 1 : 0;
  // Three lines of text give 11 rows: frame, gap, three of text, two empty, three of button,
  // frame.
  int32_t height = lines + 8;
  // The portrait is 8 rows tall and sits one row inside the frame.
  if (out.with_portrait) height = std::max(height, 10);
  out.x1 = out.with_portrait ? middle - 32 : middle - 26;
  out.x2 = out.with_portrait ? middle + 33 : middle + 27;
  // The top ignores the portrait's minimum height, so any extra rows are added at the bottom, and
  // the button moves down with them.
  out.y1 = gps.rows / 2 - (lines + 8) / 2;
  out.y2 = out.y1 + height - 1;
  // The portrait fills 12 columns from x1 + 1, so the text starts after one empty column.
  out.text_x = out.x1 + (out.with_portrait ? 14 : 2);
  out.text_y = out.y1 + 2;
  out.button_x1 = middle - 3;
  out.button_x2 = middle + 4;
  out.button_y1 = out.y2 - 3;
  out.button_y2 = out.y2 - 1;
  return out;
}

namespace {

// The figure's portrait texture, composed first when the figure is a deity
// with a portrait record; 0 when there is nothing to show.
int32_t figure_portrait_texture(int32_t figure_id)
{
  history_figurest *figure = world.history.find_figure(figure_id);
  // A figure without a portrait record gives 0; the box then keeps the room for the portrait but
  // leaves it empty.
  if (!figure || !figure->info || !figure->info->mpp) return 0;
  history_figure_mppst &portrait = *figure->info->mpp;
  if (figure->flags.is_set(HISTFIG_FLAG_DEITY))
    portrait.update_portrait(figure->race, figure->caste, &figure->spheres);
  return portrait.portrait_texture;
}

}  // namespace

void draw_mega_announcement(report_listsst &reports, int32_t left, int32_t right)
{
  if (reports.mega_announcements.empty()) return;
  const mega_announcement_layoutst box = mega_announcement_layout(reports, left, right);
  // The words cover only their own cells, so the whole box is overwritten before anything is drawn
  // in it.
  for (int32_t x = box.x1; x <= box.x2; ++x)
    for (int32_t y = box.y1; y <= box.y2; ++y) {
      gps.set_cursor(y, x);
      gps.put_char(0, 0);
    }
  draw_nineslice(popup_border_textures(), box.y1, box.x1, box.y2, box.x2, 1);

  if (reports.mega_text) {
    for (const markup_wordst &word : reports.mega_text->words) {
      if (word.flags != MARKUP_WORD || word.line < 0 || word.x < 0) continue;
      gps.set_fg_rgb(word.red, word.green, word.blue);
      gps.set_cursor(box.text_y + word.line, box.text_x + word.x);
      gps.print_string(word.text);
    }
  }

  if (box.with_portrait) {
    if (const int32_t texture = figure_portrait_texture(reports.mega_figure_id)) {
      gps.set_cursor(box.y1 + 1, box.x1 + 1);
      gps.fill_layered_rect(texture, 0, 0, 12, 8, false);
    }
  }

  draw_nineslice(button_border_textures(), box.button_y1, box.button_x1, box.button_y2, box.button_x2, 1);
  gps.set_color(7, 0, true);
  gps.set_cursor(box.button_y2 - 1, box.button_x1 + 2);
  // The entry on show still counts, so two entries mean one more is to come. Both labels have four
  // letters and sit centred in the eight columns of the button.
  gps.print_string(reports.mega_announcements.size() >= 2 ? "More" : "Okay");
}

bool feed_mega_announcement(report_listsst &reports, ui_key_set &keys, int32_t left, int32_t right)
{
  if (reports.mega_announcements.empty()) return false;
  const mega_announcement_layoutst box = mega_announcement_layout(reports, left, right);
  int32_t column = -1, row = -1;
  gps.get_mouse_pos(column, row);
  const bool clicked = enabler.mouse_in_window && enabler.mouse_left_click && column >= box.button_x1 &&
                       column <= box.button_x2 && row >= box.button_y1 && row <= box.button_y2;
  if (!clicked && !keys.count(interface_key::CLOSE_MEGA_ANNOUNCEMENT)) return false;
  // Cleared so that nothing handled later in the frame acts on the same input.
  enabler.mouse_left_click = false;
  enabler.mouse_right_click = false;
  keys.clear();
  dispatchSoundEvent(SOUND_EVENT_OKAY);
  // The queue holds plain pointers, so erasing an entry does not free it. The next entry is shown
  // only after the erase, when it has become the front.
  delete reports.mega_announcements.front();
  reports.mega_announcements.erase(reports.mega_announcements.begin());
  reports.show_front_mega_announcement();
  gps.request_redraw(2);
  // False can also mean that a box was closed and another took its place.
  return reports.mega_announcements.empty();
}
