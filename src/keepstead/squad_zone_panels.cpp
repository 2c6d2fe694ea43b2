/*
 * Takes the mouse and key input of two list panels whose entries are three rows tall, one marking
 * burrows and one switching a squad's uses of a zone. Each frame a link function rebuilds the
 * rectangle from the frame and the list length, then lets run_list handle scrolling before it
 * looks at rows, leaving and leftover clicks, in that order. Nothing about the layout is stored:
 * scroll, dragging and open live in the panel records under game.main_interface. The two follow
 * functions rebuild the same rectangle to carry on a slider drag.
 */
#include "keepstead/squad_zone_panels.h"

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/squad.h"
#include "objects/building_handler.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "world/world.h"

// Starts empty, and calling an empty std::function throws, so training_space_panel_link tests it
// before the call.
std::function<void(squadst &squad, int32_t zone_id, uint32_t bit)> toggle_squad_room_use;

namespace {

constexpr int32_t ZONE_PANEL_LEAVE_SOUND = 9002;

// A list panel's rectangle and its list of three-row entries.
struct list_panel_geometry {
  // All bounds are inclusive: x1 to y2 is the whole panel, top to bottom the rows for entries, and
  // right the last column an entry may use.
  int32_t x1, x2, y1, y2;
  int32_t top, bottom, right;
};

list_panel_geometry geometry(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t count)
{
  // Four rows are kept above the entries and one below. For rows 18 to 52 this gives top 22 and
  // bottom 51, thus 30 rows or ten entries.
  list_panel_geometry g{x1, x2, y1, y2, y1 + 4, y2 - 1, x2 - 1};
  // An eleventh entry in that example makes the list scroll, so entries give up two columns, and
  // the bar stands in right + 1 and right + 2.
  if (count > (g.bottom - g.top + 1) / 3) g.right = x2 - 3;
  return g;
}

list_scrollst list_of(const list_panel_geometry &g, int32_t &scroll, bool &dragging, int32_t count)
{
  const int32_t visible = (g.bottom - g.top + 1) / 3;
  // The last two values are the slider's track, one row in from each end of the entries: with top
  // 22 and ten visible entries they are 23 and 50.
  return list_scrollst{scroll, dragging, count, visible, g.top + 1, g.top + 3 * visible - 2};
}

// The scroll keys, the drag and the scroll-bar click shared by both panels:
// `done` ends the frame's input, `dragged` skips the panel's buttons, and
// `go_on` leaves a taken left click (if any) to the rows: `row_entry` is the
// entry under it, -1 none.
enum class list_step { done, dragged, go_on };

list_step run_list(const list_panel_geometry &g, list_scrollst &list, const main_input_framest &frame,
                   ui_key_set &keys, int32_t &row_entry)
{
  const int32_t col = frame.mouse_col, row = frame.mouse_row;
  row_entry = -1;
  // Scroll keys count only with the pointer over the panel, so a list elsewhere on the screen can
  // use them otherwise.
  if (enabler.mouse_in_grid && list.scrolls() && cell_in_region(col, row, g.x1, g.x2, g.y1, g.y2) &&
      list.feed_keys(keys))
    return list_step::done;
  // A running drag is handled before the click test and without a position test, so it goes on
  // when the pointer slips off the bar or the panel.
  if (list.dragging) {
    list.continue_drag();
    return list_step::dragged;
  }
  if (!(enabler.mouse_in_grid && enabler.mouse_left_click)) return list_step::go_on;
  enabler.mouse_left_click = false;
  if (list.scrolls() && col >= g.right + 1 && col <= g.right + 2 && row >= g.top &&
      row <= g.top + 3 * list.visible - 1) {
    list.click(row);
    return list_step::done;
  }
  // The first visible entry must come from clamped(), since the list may have become shorter than
  // the stored scroll position allows.
  const int32_t first = list.clamped();
  if (row >= g.top && row < g.top + 3 * list.visible) {
    // With top 22, first 4 and a click on row 29, (29 - 22) / 3 is 2, so the entry is 6. Only the
    // row is tested here; the callers test the column.
    const int32_t entry = first + (row - g.top) / 3;
    // A short list leaves blank rows under its last entry, and a click there keeps row_entry at
    // -1.
    if (entry < list.count) row_entry = entry;
  }
  return list_step::go_on;
}

bool leave(const main_input_framest &frame, ui_key_set &keys, interface_panelst &panel)
{
  if (!frame.leave_pressed(keys)) return false;
  dispatchSoundEvent(ZONE_PANEL_LEAVE_SOUND);
  // The right click and the keys are used up here, so that one press doesn't also close something
  // handled later in the frame.
  enabler.mouse_right_click = false;
  keys.clear();
  panel.open = 0;
  return true;
}

main_input_result swallow(const list_panel_geometry &g, const main_input_framest &frame)
{
  return swallow_panel_clicks(frame, g.x1, g.x2, g.y1, g.y2);
}

// The burrows to defend stand beside the squads panel, twenty columns
// further left while an order is given to a routine.
list_panel_geometry burrows_geometry(const main_input_framest &frame, int32_t count)
{
  const int32_t shift = game.main_interface.routine_order_squad != -1 ? 20 : 0;
  // With right_col 200 the panel spans columns 132 to 172, ending just before the squads frame at
  // 173. With a routine it spans 112 to 152, before the frame at 153. A change to the frame widths
  // in squads_screen_layoutst::at needs the same change here.
  const int32_t x1 = frame.right_col - 68 - shift;
  return geometry(x1, x1 + 40, 18, 52, count);
}

// The barracks' squads stand on the side away from the zone panel.
list_panel_geometry barracks_geometry(const main_input_framest &frame, int32_t count)
{
  const bool left = game.main_interface.zone_panel_on_left != 0;
  const int32_t x1 = left ? frame.left_col + 46 : frame.left_col + 4;
  const int32_t x2 = left ? frame.right_col - 32 : frame.right_col - 72;
  return geometry(x1, x2, 4, 38, count);
}

}  // namespace

uint32_t training_space_button_bit(int32_t layout_mode, int32_t right, int32_t col)
{
  // The mask holds the bits that have a button: 15 is all four, 2 is train alone, and 0 makes
  // every column answer 0.
  uint32_t offered = layout_mode == 0 ? 15u : layout_mode == 1 ? 2u : 0u;
  int32_t start = right - 4;
  for (uint32_t bit : {8u, 4u, 2u, 1u}) {
    // A bit that isn't offered takes no space, so the rest close up to the right. With right 100,
    // train is at columns 88 to 91 in layout 0 but at 96 to 99 in layout 1.
    if (!(offered & bit)) continue;
    if (col >= start && col <= start + 3) return bit;
    start -= 4;
  }
  return 0;
}

main_input_result defend_burrows_panel_link(main_input_framest &frame, ui_key_set &keys)
{
  game_interfacest &gi = game.main_interface;
  defend_burrows_panelst &panel = gi.defend_burrows_panel;
  const int32_t count = int32_t(panel.burrow_ids.size());
  const list_panel_geometry g = burrows_geometry(frame, count);
  list_scrollst list = list_of(g, panel.scroll, panel.dragging, count);
  int32_t entry = -1;
  const list_step step = run_list(g, list, frame, keys, entry);
  if (step == list_step::done) return MAIN_INPUT_DONE;
  // Rows can be marked in layout 0 only. The column limit is g.right, which leaves out the scroll
  // bar when there is one.
  if (step == list_step::go_on && panel.layout_mode == 0 && entry >= 0 && frame.mouse_col >= g.x1 + 1 &&
      frame.mouse_col <= g.right) {
    // chosen runs parallel to burrow_ids and may be shorter. Growing it first keeps the index
    // below in range, and resize leaves existing marks as they were.
    if (panel.chosen.size() < panel.burrow_ids.size()) panel.chosen.resize(panel.burrow_ids.size(), false);
    panel.chosen[size_t(entry)] = !panel.chosen[size_t(entry)];
    return MAIN_INPUT_DONE;
  }
  if (step == list_step::go_on && leave(frame, keys, panel)) {
    // In layout 0 the panel belongs to a choice begun in the squads panel, so that choice has to
    // end with it, or the squads panel would go on waiting for burrows.
    if (panel.layout_mode == 0) gi.squads_panel.squads_choosing_burrows = 0;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  return swallow(g, frame);
}

main_input_result training_space_panel_link(main_input_framest &frame, ui_key_set &keys)
{
  game_interfacest &gi = game.main_interface;
  training_space_panelst &panel = gi.training_space_panel;
  const int32_t count = int32_t(panel.squad_ids.size());
  const list_panel_geometry g = barracks_geometry(frame, count);
  list_scrollst list = list_of(g, panel.scroll, panel.dragging, count);
  int32_t entry = -1;
  const list_step step = run_list(g, list, frame, keys, entry);
  if (step == list_step::done) return MAIN_INPUT_DONE;
  if (step == list_step::go_on && entry >= 0) {
    // The panel keeps squad ids, not pointers, and looks the squad up at each click. A squad that
    // no longer exists gives a negative index and its row does nothing.
    const int32_t at = id_vector_search(world.squads, panel.squad_ids[size_t(entry)]);
    const uint32_t bit = training_space_button_bit(panel.layout_mode, g.right, frame.mouse_col);
    if (at >= 0 && bit != 0) {
      // A zone that is gone makes the button do nothing; the click is still taken.
      if (find_building(panel.zone_id) && toggle_squad_room_use)
        toggle_squad_room_use(*world.squads[size_t(at)], panel.zone_id, bit);
      return MAIN_INPUT_DONE;
    }
  }
  if (step == list_step::go_on && leave(frame, keys, panel)) {
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  return swallow(g, frame);
}

void follow_defend_burrows_drag(const main_input_framest &frame)
{
  defend_burrows_panelst &panel = game.main_interface.defend_burrows_panel;
  if (!panel.open || !panel.dragging) return;
  const int32_t count = int32_t(panel.burrow_ids.size());
  // The geometry is worked out again from the current list length, so the drag is measured on the
  // same track that the link function used.
  list_of(burrows_geometry(frame, count), panel.scroll, panel.dragging, count).continue_drag();
}

void follow_barracks_squads_drag(const main_input_framest &frame)
{
  training_space_panelst &panel = game.main_interface.training_space_panel;
  if (!panel.open || !panel.dragging) return;
  const int32_t count = int32_t(panel.squad_ids.size());
  // Uses barracks_geometry, as the link function does; the burrows rectangle has other rows and
  // would put the slider in the wrong place.
  list_of(barracks_geometry(frame, count), panel.scroll, panel.dragging, count).continue_drag();
}
