// The information sheet's keys and clicks, hit-tested on the rectangles its
// drawing lays out: the strip of the other objects at the selected place,
// closing, the unit sheet's header buttons, tab bar, sub-tabs and lists, the
// unit and item lists of a crowded tile, and the swallow that keeps a click
// on the sheet from reaching the map below. Building sheets hand their own
// panels to the building sheet's input.
#include <algorithm>
#include <type_traits>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/dance_form_text.h"
#include "history/musical_form_text.h"
#include "history/poetic_form.h"
#include "input/interface_key_ids.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/engraving_image_choice.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/report_panel.h"
#include "keepstead/sheet_render.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/unit_sheet_send_away.h"
#include "keepstead/view_sheet.h"
#include "keepstead/view_sheet_input.h"
#include "keepstead/work_details.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "ui/text_entry.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// Turns one frame's mouse state and keys into changes on the open sheet. view_sheet_input finds
// the sheet's rectangle, tries the strip, then closing, then hands over to the handler of the
// sheet's kind. Handlers describe a list as a sheet_list_geometryst, offer the frame to
// list_scroll_input and afterwards look for a clicked entry or button. The click flags in enabler
// are shared state: code that acts on a click clears the flag, so later tests in the frame fail.
// Positions are fixed offsets from the sheet's edges and have to match what the drawing puts
// there.
constexpr int32_t SOUND_CLOSE = 9002;
constexpr int32_t SOUND_PAGE = 9800;
constexpr int32_t SOUND_LINKED_SHEET = 9700;

// All four bounds are inclusive, so a three-row button starting at row r is tested as r to r + 2.
// The click flag is read afresh at each call, which is why nothing else matches once use_click has
// run.
bool left_click_at(const main_input_framest &frame, int32_t first_col, int32_t last_col, int32_t first_row,
                   int32_t last_row) {
  return enabler.mouse_in_grid && enabler.mouse_left_click && frame.mouse_col >= first_col &&
         frame.mouse_col <= last_col && frame.mouse_row >= first_row && frame.mouse_row <= last_row;
}

// Has to run before a handler reports a click as handled. Most handlers return MAIN_INPUT_GO_ON
// even then, so the cleared flag is what tells later code that the click is gone.
void use_click() { enabler.mouse_left_click = false; }

// A three-row list as the drawing lays it out: entries from `first_row`,
// `visible` of them, the bar two columns right of `x1` when it scrolls.
struct sheet_list_geometryst {
  // The count and visible numbers are in entries, not rows; the height on screen is visible times
  // row_height. x1 is the last column of an entry, and buttons are placed by counting left from
  // it.
  int32_t count = 0, visible = 0, first_row = 0, x1 = 0;
  // Affects the bar and the scroll area in list_scroll_input. clicked_entry steps by three rows
  // whatever stands here, so it suits lists of three-row entries alone.
  int32_t row_height = 3;  // 1 for the lines of a text page
};

// The right column of a list's entries: two columns narrower with a bar.
int32_t list_x1(const sheet_framest &f, int32_t count, int32_t visible) {
  // With f.right at 60 the entries end at column 58 when everything fits, and at 56 when it does
  // not, which leaves columns 57 and 58 for the bar.
  return count > visible ? f.right - 4 : f.right - 2;
}

// The list rule shared by every scrolling list: the scroll keys over the
// list, the drag while the slider is held, a click on the bar. True when the
// list took the frame's input.
bool list_scroll_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                       const sheet_list_geometryst &g, int32_t &scroll, uint8_t &flag) {
  // A list that fits has no bar. The drag flag is dropped here as well, so a drag begun on a
  // longer list does not carry on after the list has shrunk.
  if (g.count <= g.visible || g.visible <= 0) {
    flag = 0;
    return false;
  }
  // The bar is two columns wide, and a click on either column counts.
  const int32_t bar_col = g.x1 + 1;
  const int32_t span = g.row_height * g.visible;
  scrollbarst bar;
  // The slider's track leaves out the first and last row of the bar: for first_row 10 and five
  // three-row entries the span is 15, the list covers rows 10 to 24 and the track rows 11 to 23.
  // The scroll is clamped on the way in because the list may have become shorter since it was
  // stored.
  bar.configure(clamp_list_scroll(scroll, g.count, g.visible), 0, g.count - 1, g.visible, g.first_row + 1,
                g.first_row + span - 2);
  bool dragging = flag != 0;
  // While the flag is set the list owns the frame wherever the mouse is, so a drag may leave the
  // bar sideways. The frame in which the button is let go is taken too, and merely ends the drag.
  if (flag) {
    if (enabler.mouse_in_grid && enabler.mouse_left_held) {
      scrollbarst::drag_to(bar, frame.mouse_row);
      scroll = bar.position;
    } else {
      flag = 0;
    }
    return true;
  }
  // The scroll keys work over the whole width of the sheet, not just over the entries, but within
  // the list's own rows.
  const bool over = enabler.mouse_in_grid && frame.mouse_col >= f.left && frame.mouse_col <= f.right &&
                    frame.mouse_row >= g.first_row && frame.mouse_row <= g.first_row + span - 1;
  if (over && scrollbarst::feed(bar, keys, scroll, dragging)) return true;
  if (left_click_at(frame, bar_col, bar_col + 1, g.first_row, g.first_row + span - 1)) {
    use_click();
    scrollbarst::click_at(bar, frame.mouse_row, scroll, dragging);
    // A click that catches the slider sets the flag, and the branch above then follows the mouse
    // from the next frame on.
    flag = dragging ? 1 : 0;
    return true;
  }
  return false;
}

// A wrapped text page drawn from `first_row`: one row a line, the bar right of
// the text when it does not fit.
bool text_page_scroll_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                            const sheet_text_pagest &page, int32_t first_row, int32_t &scroll, uint8_t &flag) {
  // A page keeps its wrapped lines in several lists, one after the other; the scroll counts
  // through all of them as one run.
  int32_t lines = 0;
  for (const sheet_line_listst &list : page.line_lists) lines += int32_t(list.lines.size());
  // The text may use the rows down to f.bottom - 2: with first_row 20 and bottom 50 that is 50 - 2
  // - 20 + 1 = 29 lines, on rows 20 to 48.
  sheet_list_geometryst g{lines, f.bottom - 2 - first_row + 1, first_row, 0, 1};
  g.x1 = list_x1(f, g.count, g.visible);
  return list_scroll_input(frame, keys, f, g, scroll, flag);
}

// The entry of the list under a left click, -1 none.
int32_t clicked_entry(const main_input_framest &frame, const sheet_list_geometryst &g, int32_t scroll,
                      int32_t first_col, int32_t last_col) {
  // Works on a clamped copy of the scroll, so an outdated position cannot lead past the end. With
  // first_row 10, scroll 4 and a click on row 17, the entry with k = 2 covers rows 16 to 18 and
  // the result is 6. The column range lets the caller test a whole entry or one button in it.
  const int32_t first = clamp_list_scroll(scroll, g.count, g.visible);
  for (int32_t k = 0; k < g.visible && first + k < g.count; ++k) {
    const int32_t r = g.first_row + 3 * k;
    if (left_click_at(frame, first_col, last_col, r, r + 2)) return first + k;
  }
  return -1;
}

// Moves the view to the place and closes the sheet; nothing for no place.
bool jump_to(view_sheetst &sheet, int32_t x, int32_t y, int32_t z) {
  // An x of -30000 stands for no place; y and z are not looked at. The caller then gets false and
  // the sheet stays open.
  if (x == -30000) return false;
  center_view_on(x, y, z, 0);
  // Following ends for both kinds, the unit and the item, as part of the move.
  plotinfo.followed_unit = plotinfo.followed_item = -1;
  sheet.open = false;
  game.view_refresh_request = 1;
  game.view_level_changed = 1;
  gps.request_redraw(2);
  return true;
}

// Leaves it to jump_to to reject a unit without a place, so the result is false and the sheet
// stays open when x comes back as -30000.
bool jump_to_unit(view_sheetst &sheet, const unitst &unit) {
  int16_t x = 0, y = 0, z = 0;
  get_unit_position(unit, x, y, z);
  return jump_to(sheet, x, y, z);
}

// A unit that can no longer be found leaves the sheet as it is, without a sound. The id is taken
// by value, so a caller may pass an element of one of the sheet's own lists.
void open_linked_unit(view_sheetst &sheet, int32_t unit_id) {
  if (!find_unit_by_id(world.units_all, unit_id)) return;
  dispatchSoundEvent(SOUND_LINKED_SHEET);
  bind_view_sheet(sheet, VIEW_SHEET_UNIT, unit_id);
}

// The item counterpart of open_linked_unit, with the same rule: the lookup comes first, and an
// unknown id changes nothing.
void open_linked_item(view_sheetst &sheet, int32_t item_id) {
  if (!find_item_by_id(world.items.all_items, item_id)) return;
  dispatchSoundEvent(SOUND_LINKED_SHEET);
  bind_view_sheet(sheet, VIEW_SHEET_ITEM, item_id);
}

// The items the Items tab lists, in its order: each carried item, then what a
// carried container holds; -1 for the coverings that follow.
std::vector<int32_t> carried_item_ids(const unitst &unit) {
  // One vector carries three kinds of entry: an item id from 0 up, -1 for a row without an item,
  // and a contained unit as -2 minus its id. Unit 7 is stored as -9 and read back as -2 - (-9) =
  // 7; the offset of 2 keeps unit 0 apart from the -1.
  std::vector<int32_t> out;
  for (const unit_inventory_itemst *held : unit.inventory) {
    if (!held) continue;
    // An inventory entry without an item still gets a row, because positions in this vector are
    // matched against the rows on screen. A null entry gets none.
    out.push_back(held->item ? held->item->id : -1);
    const itemst *item = held->item;
    if (!item || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
    // Goes one level deep: a container inside a carried container is listed, but not what it
    // holds.
    for (const general_refst *ref : item->general_refs)
      if (ref && (ref->get_type() == GENERAL_REF_CONTAINS_ITEM || ref->get_type() == GENERAL_REF_CONTAINS_UNIT))
        out.push_back(ref->get_type() == GENERAL_REF_CONTAINS_ITEM ? ref->get_id() : -2 - ref->get_id());
  }
  return out;
}

// A sub-tab bar's click: the sub-tab chosen, -1 none.
int32_t subtab_click(const main_input_framest &frame, int32_t row, const sheet_subtabst *tabs, int32_t count) {
  // Hidden tabs must be skipped, because a shown tab may lie on the same columns. The result is
  // the index in the full array, so a sub-tab keeps its number whether or not others are hidden.
  for (int32_t i = 0; i < count; ++i)
    if (!tabs[i].hidden && left_click_at(frame, tabs[i].first, tabs[i].last, row, row + 1)) return i;
  return -1;
}

// A click on a sub-tab chooses it; the page sound plays on a change unless
// the tab's pages change silently (Labor and Military).
bool choose_subtab(const main_input_framest &frame, int32_t G, const sheet_subtabst *tabs, int32_t count,
                   int32_t &current, bool sound = true) {
  // True means that the click was used, not that the sub-tab changed. Callers that rebuild on a
  // change therefore compare the value from before with the one after.
  const int32_t chosen = subtab_click(frame, G, tabs, count);
  if (chosen == -1) return false;
  use_click();
  if (chosen == current) return true;
  if (sound) dispatchSoundEvent(SOUND_PAGE);
  current = chosen;
  return true;
}

// A work detail gains or loses the unit. Joining one of the tool labors
// (mining, woodcutting, hunting) leaves the other details of those labors
// that hand out different tools; the first chosen member makes an
// everybody-detail a selected one, and the last leaving turns it back.
void toggle_work_detail(work_detailst &detail, int32_t unit_id) {
  // Indexes into a detail's labors array. These three labors decide whether two details clash over
  // tools; the other labors are not compared.
  constexpr int32_t TOOL_LABORS[3] = {0, 10, 44};
  // The assigned list has to stay sorted by unit id, as this binary search and the lower_bound
  // calls below depend on it.
  auto member = [unit_id](const work_detailst &d) {
    return std::binary_search(d.assigned.begin(), d.assigned.end(), unit_id);
  };
  // Replaces the mode bits and keeps the other flags of the detail.
  auto set_mode = [](work_detailst &d, int32_t mode) {
    d.flags = (d.flags & ~WORK_DETAIL_MODE_MASK) | (mode << WORK_DETAIL_MODE_SHIFT);
  };
  if (!member(detail)) {
    detail.assigned.insert(std::lower_bound(detail.assigned.begin(), detail.assigned.end(), unit_id), unit_id);
    const bool tools = std::any_of(std::begin(TOOL_LABORS), std::end(TOOL_LABORS), [&](int32_t l) { return detail.labors[l] != 0; });
    // A unit that joins a detail with labor 10 leaves one that has labor 0 alone, as the two sets
    // differ. It stays in another detail whose tool labors are exactly the same, and in details
    // without a tool labor.
    if (tools) {
      for (work_detailst *other : plotinfo.standing_orders.work_details) {
        if (!other || other == &detail || !member(*other)) continue;
        const bool other_tools =
            std::any_of(std::begin(TOOL_LABORS), std::end(TOOL_LABORS), [&](int32_t l) { return other->labors[l] != 0; });
        const bool same = std::all_of(std::begin(TOOL_LABORS), std::end(TOOL_LABORS),
                                      [&](int32_t l) { return (other->labors[l] != 0) == (detail.labors[l] != 0); });
        // The erase relies on the member test above: lower_bound points at the unit itself only
        // because the unit is known to be in the list.
        if (other_tools && !same)
          other->assigned.erase(std::lower_bound(other->assigned.begin(), other->assigned.end(), unit_id));
      }
    }
    // Tested after the insertion, so a size of 1 means that this unit is the first one chosen.
    if (detail.mode() == WORK_DETAIL_EVERYBODY && detail.assigned.size() == 1) set_mode(detail, WORK_DETAIL_ONLY_SELECTED);
  } else {
    detail.assigned.erase(std::lower_bound(detail.assigned.begin(), detail.assigned.end(), unit_id));
    // A detail flagged WORK_DETAIL_NO_EVERYBODY stays on selected members even when the last one
    // has left.
    if (detail.mode() == WORK_DETAIL_ONLY_SELECTED && detail.assigned.empty() && !(detail.flags & WORK_DETAIL_NO_EVERYBODY))
      set_mode(detail, WORK_DETAIL_EVERYBODY);
  }
  // The labors of all active units are worked out again, not just this unit's, since a switch
  // between everybody and selected changes what the detail means for the others.
  for (unitst *u : world.units_active)
    if (u) apply_work_details_to_unit(*u);
}

// The Labor tab under its sub-tabs: the specialist switch, the work details'
// membership and the rows' buttons of the workshops and work animals.
bool labor_tab_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f, view_sheetst &sheet,
                     const unitst &unit, int32_t G) {
  const int32_t L = f.left, Y = f.bottom;
  // The sheet looks the unit up as const; the cast is needed because the specialist switch writes
  // to the unit in the world.
  unitst &worker = const_cast<unitst &>(unit);
  const bool eligible = unit_may_take_work_details(unit);
  // Eligible units get the switch's rows and the lists; changing anything in the details or the
  // animals also needs a unit that is not exempt from menial work.
  const bool settable = eligible && !is_menial_work_exempt(unit);
  if (settable && left_click_at(frame, L + 2, L + 5, G + 2, G + 4)) {
    use_click();
    worker.flags4 ^= UNIT_FLAGS4_SPECIALIZED;
    apply_work_details_to_unit(worker);
    return true;
  }
  // The specialist switch fills rows G + 2 to G + 4 for an eligible unit, so the list begins below
  // it at G + 5. Otherwise the list moves up to G + 2.
  const int32_t F = eligible ? G + 5 : G + 2;
  int32_t count = 0;
  switch (sheet.labor_subtab) {
    case 0: count = eligible ? int32_t(plotinfo.standing_orders.work_details.size()) : 0; break;
    case 1: count = int32_t(sheet.workshop_ids.size()); break;
    // The occupations scroll but have no buttons, so this sub-tab ends in the default branch of
    // the second switch.
    case 2: count = int32_t(unit.occupations.size()); break;
    case 3: count = eligible ? int32_t(sheet.work_animal_ids.size() + sheet.assignable_animal_ids.size()) : 0; break;
    default: return false;
  }
  // With Y at 50 and F at 25 there is room for (50 - 25 - 1) / 3 = 8 entries, on rows 25 to 48.
  sheet_list_geometryst g{count, (Y - F - 1) / 3, F, 0};
  g.x1 = list_x1(f, g.count, g.visible);
  if (list_scroll_input(frame, keys, f, g, sheet.labor_scroll, sheet.labor_scroll_flag)) return true;
  const int32_t c = g.x1;
  switch (sheet.labor_subtab) {
    case 0: {
      if (!settable) return false;
      // The whole entry is the button here, from the left margin to x1, unlike the small buttons
      // of the other sub-tabs.
      const int32_t k = clicked_entry(frame, g, sheet.labor_scroll, L + 2, c);
      if (k < 0 || !plotinfo.standing_orders.work_details[size_t(k)]) return false;
      use_click();
      toggle_work_detail(*plotinfo.standing_orders.work_details[size_t(k)], unit.id);
      return true;
    }
    case 1: {
      const int32_t recentre = clicked_entry(frame, g, sheet.labor_scroll, c - 11, c - 9);
      const int32_t view = clicked_entry(frame, g, sheet.labor_scroll, c - 8, c - 6);
      const int32_t remove = clicked_entry(frame, g, sheet.labor_scroll, c - 4, c - 1);
      // The three column ranges do not overlap, so at most one result is not -1 and the largest is
      // the clicked entry: -1, 4 and -1 give 4.
      const int32_t k = std::max({recentre, view, remove});
      if (k < 0) return false;
      buildingst *b = find_building(sheet.workshop_ids[size_t(k)]);
      if (!b) return false;
      use_click();
      if (recentre >= 0) return jump_to(sheet, b->centerx, b->centery, b->z);
      if (view >= 0) {
        gps.request_redraw(2);
        dispatchSoundEvent(SOUND_LINKED_SHEET);
        open_building_sheet(sheet, b->id);
        return true;
      }
      // Removes the unit from the workshop's permitted workers, wherever it occurs in the list. A
      // building without a profile just loses its row on the sheet.
      if (workshop_profilest *profile = b->get_profile()) {
        std::vector<int32_t> &workers = profile->permitted_workers;
        workers.erase(std::remove(workers.begin(), workers.end(), unit.id), workers.end());
      }
      // The sheet keeps its own copy of the workshop list, so the row is taken out here too. The
      // scroll is then clamped, or a list scrolled to its end would point past the shorter one.
      sheet.workshop_ids.erase(sheet.workshop_ids.begin() + k);
      sheet.labor_scroll = clamp_list_scroll(sheet.labor_scroll, int32_t(sheet.workshop_ids.size()), g.visible);
      return true;
    }
    case 3: {
      if (!settable) return false;
      const int32_t recentre = clicked_entry(frame, g, sheet.labor_scroll, c - 11, c - 9);
      const int32_t view = clicked_entry(frame, g, sheet.labor_scroll, c - 8, c - 6);
      const int32_t k = std::max(recentre, view);
      if (k < 0) return false;
      const size_t assigned = sheet.work_animal_ids.size();
      // The rows show the unit's assigned animals first and the assignable ones after them. With
      // two assigned, row 3 is assignable_animal_ids[1].
      const int32_t id = size_t(k) < assigned ? sheet.work_animal_ids[size_t(k)]
                                              : sheet.assignable_animal_ids[size_t(k) - assigned];
      const unitst *animal = find_unit_by_id(world.units_all, id);
      if (!animal) return false;
      use_click();
      if (recentre >= 0) return jump_to_unit(sheet, *animal);
      int16_t x = 0, y = 0, z = 0;
      get_unit_position(*animal, x, y, z);
      // Centres with the side panel's columns taken into account, where jump_to passes 0, because
      // the sheet stays open here and covers part of the view.
      if (x != -30000) center_view_on(x, y, z, MAIN_VIEW_SIDE_PANEL_COLUMNS);
      plotinfo.followed_unit = plotinfo.followed_item = -1;
      game.view_refresh_request = 1;
      dispatchSoundEvent(9000);
      bind_view_sheet(sheet, VIEW_SHEET_UNIT, animal->id);
      return true;
    }
    default: return false;
  }
}

// The description of a known poetic (14), musical (15) or dance (16) form,
// or of a written work (17); false when it is gone.
bool knowledge_form_description(int32_t kind, int32_t id, std::string &out) {
  // Cleared before the search, so a false result leaves an empty text behind.
  out.clear();
  // One search serves the three lists, whose elements are different pointer types; the return type
  // is taken from the list itself. Null entries are passed over, and an id that is not found gives
  // a null pointer. An empty list is fine, since front() stands in decltype and is never called.
  auto find_in = [id](const auto &list) -> std::decay_t<decltype(list.front())> {
    for (const auto &form : list)
      if (form && form->id == id) return form;
    return nullptr;
  };
  switch (kind) {
    case 14:
      if (const poetic_formst *form = find_in(world.poetic_forms)) {
        describe_poetic_form(*form, out);
        return true;
      }
      return false;
    case 15:
      if (const musical_formst *form = find_in(world.musical_forms)) {
        describe_musical_form(*form, out);
        return true;
      }
      return false;
    case 16:
      if (const dance_formst *form = find_in(world.dance_forms)) {
        describe_dance_form(*form, out);
        return true;
      }
      return false;
    default: return false;
  }
}

// The current tab's own controls; true when it used the input.
bool unit_tab_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f, view_sheetst &sheet,
                    const unitst &unit, int32_t G) {
  const int32_t L = f.left, Y = f.bottom;
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  switch (sheet.tab) {
    case 1: {
      // Built anew from the inventory at each call, so the entries follow what the unit carries
      // now.
      const std::vector<int32_t> ids = carried_item_ids(unit);
      // The coverings with placement bit 1 add rows after the items but have no ids. With five ids
      // and two coverings the list has seven rows, and a button click on the last two is turned
      // down by the size test below.
      sheet_list_geometryst g{int32_t(ids.size()) + int32_t(std::count_if(unit.body_contaminants.begin(), unit.body_contaminants.end(), [](const auto *c) { return c && (c->placement & 1); })),
                              (Y - G - 1) / 3, G, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      if (list_scroll_input(frame, keys, f, g, sheet.items_scroll, sheet.items_scroll_flag)) return true;
      // In this layout the tab scrolls but offers no buttons.
      if (sheet.layout == 1) return false;
      const int32_t k = clicked_entry(frame, g, sheet.items_scroll, g.x1 - 3, g.x1 - 1);
      if (k < 0 || size_t(k) >= ids.size()) return false;
      use_click();
      // Undoes the encoding of carried_item_ids. A row with -1 opens nothing, though its click has
      // been used.
      if (ids[size_t(k)] >= 0) open_linked_item(sheet, ids[size_t(k)]);
      else if (ids[size_t(k)] <= -2) open_linked_unit(sheet, -2 - ids[size_t(k)]);
      return true;
    }
    case 2: {
      // In adventure mode Treatment and History are hidden and Description moves left onto
      // Treatment's columns. It still counts as sub-tab 4, so health_subtab means the same in both
      // modes.
      const sheet_subtabst tabs[] = {{"Status", L + 1, L + 9},
                                     {"Wounds", L + 10, L + 18},
                                     {"Treatment", L + 19, L + 30, adventure},
                                     {"History", L + 31, L + 40, adventure},
                                     {"Description", adventure ? L + 19 : L + 41, adventure ? L + 32 : L + 54}};
      const int32_t before = sheet.health_subtab;
      if (choose_subtab(frame, G, tabs, 5, sheet.health_subtab)) {
        // The scroll goes back to the top even when the current sub-tab is clicked again, while
        // the page is rebuilt on a real change alone.
        sheet.health_scroll = 0;
        if (before != sheet.health_subtab) rebuild_unit_sheet_page(sheet, unit);
        return true;
      }
      return text_page_scroll_input(frame, keys, f, sheet.health_page, G + 3, sheet.health_scroll,
                                    sheet.health_scroll_flag);
    }
    case 3: {
      const sheet_subtabst tabs[] = {{"Labor", L + 1, L + 8},
                                     {"Combat", L + 9, L + 17},
                                     {"Social", L + 18, L + 26},
                                     {"Other skills", L + 27, L + 41},
                                     {"Knowledge", L + 42, L + 53}};
      const int32_t before = sheet.skills_subtab;
      if (choose_subtab(frame, G, tabs, 5, sheet.skills_subtab)) {
        if (before != sheet.skills_subtab) rebuild_unit_sheet_page(sheet, unit);
        return true;
      }
      // A page with sources is a description opened from the Knowledge list and stands in place of
      // the list. While it is shown the entries below cannot be clicked; the sub-tabs above still
      // can. A right click or the leave key in view_sheet_input empties it again.
      if (!sheet.skill_detail_page.sources.empty())
        return text_page_scroll_input(frame, keys, f, sheet.skill_detail_page, G + 3, sheet.skill_detail_scroll,
                                      sheet.skill_detail_scroll_flag);
      const int32_t count =
          int32_t(sheet.skills_subtab == 4 ? sheet.knowledge_kinds.size() : sheet.skill_ids.size());
      // The sub-tabs take two rows, so the list starts at G + 2 and one less row group may fit:
      // with G at 20 and Y at 50, (50 - 20 - 3) / 3 = 9 entries on rows 22 to 48.
      sheet_list_geometryst g{count, (Y - G - 3) / 3, G + 2, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      if (list_scroll_input(frame, keys, f, g, sheet.skills_scroll, sheet.skills_scroll_flag)) return true;
      if (sheet.skills_subtab != 4) return false;
      const int32_t k = clicked_entry(frame, g, sheet.skills_scroll, g.x1 - 3, g.x1 - 1);
      // Kinds below 14 have no description to open. knowledge_kinds and knowledge_ids run in
      // parallel, so one index serves both.
      if (k < 0 || sheet.knowledge_kinds[size_t(k)] < 14) return false;
      use_click();
      gps.request_redraw(2);
      std::string text;
      if (knowledge_form_description(sheet.knowledge_kinds[size_t(k)], sheet.knowledge_ids[size_t(k)], text)) {
        // Giving the page a source is what switches the tab from the list to the description, from
        // the next frame on. The scroll is reset so that the new text starts at its first line.
        sheet.skill_detail_page.set_sources({"[C:7:0:1]" + text});
        sheet.skill_detail_scroll = 0;
        dispatchSoundEvent(9000);
      }
      return true;
    }
    case 4: {
      sheet_list_geometryst g{int32_t(sheet.room_ids.size()), (Y - G - 1) / 3, G, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      if (list_scroll_input(frame, keys, f, g, sheet.rooms_scroll, sheet.rooms_scroll_flag)) return true;
      const int32_t k = clicked_entry(frame, g, sheet.rooms_scroll, g.x1 - 3, g.x1 - 1);
      if (k < 0) return false;
      use_click();
      // A missing room's placeholder has nowhere to go.
      const buildingst *room = sheet.room_ids[size_t(k)] >= 0 ? find_building(sheet.room_ids[size_t(k)]) : nullptr;
      return room && jump_to(sheet, room->centerx, room->centery, room->z);
    }
    case 5: {
      const sheet_subtabst tabs[] = {{"Work details", L + 1, L + 15},
                                     {"Workshops", L + 16, L + 27},
                                     {"Locations", L + 28, L + 39},
                                     {"Work animals", L + 40, L + 54}};
      // Rebuilds the page on any click on a sub-tab, also on the current one, whereas the Health,
      // Skills, Thoughts and Personality tabs rebuild on a change.
      if (choose_subtab(frame, G, tabs, 4, sheet.labor_subtab, false)) {
        rebuild_unit_sheet_page(sheet, unit);
        return true;
      }
      return labor_tab_input(frame, keys, f, sheet, unit, G);
    }
    case 6: {
      sheet_list_geometryst g{int32_t(sheet.relation_names.size()), (Y - G - 1) / 3, G, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      if (list_scroll_input(frame, keys, f, g, sheet.relations_scroll, sheet.relations_scroll_flag)) return true;
      if (sheet.layout == 1 || adventure) return false;
      // An entry has two buttons, the view one at x1 - 3 to x1 - 1 and the recentre one at x1 - 7
      // to x1 - 5, with a free column between them.
      const bool view = clicked_entry(frame, g, sheet.relations_scroll, g.x1 - 3, g.x1 - 1) >= 0;
      const int32_t k = view ? clicked_entry(frame, g, sheet.relations_scroll, g.x1 - 3, g.x1 - 1)
                             : clicked_entry(frame, g, sheet.relations_scroll, g.x1 - 7, g.x1 - 5);
      // The names may outnumber the unit ids, so the index is checked against the ids before it is
      // used.
      if (k < 0 || size_t(k) >= sheet.relation_unit_ids.size()) return false;
      const unitst *other = find_unit_by_id(world.units_all, sheet.relation_unit_ids[size_t(k)]);
      if (!other) return false;
      use_click();
      if (!view) return jump_to_unit(sheet, *other);
      // The view moves to the other unit and the sheet shows it.
      int16_t x = 0, y = 0, z = 0;
      get_unit_position(*other, x, y, z);
      if (x != -30000) center_view_on(x, y, z, MAIN_VIEW_SIDE_PANEL_COLUMNS);
      plotinfo.followed_unit = plotinfo.followed_item = -1;
      game.view_refresh_request = 1;
      open_linked_unit(sheet, other->id);
      return true;
    }
    case 7: {
      sheet_list_geometryst g{int32_t(sheet.group_entity_ids.size()), (Y - G - 1) / 3, G, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      return list_scroll_input(frame, keys, f, g, sheet.groups_scroll, sheet.groups_scroll_flag);
    }
    case 8: {
      const sheet_subtabst tabs[] = {{"Squad", L + 1, L + 8}, {"Uniform", L + 9, L + 18}, {"Kills", L + 19, L + 26}};
      // All pages of this tab are at hand already, so a change of sub-tab sets the number and
      // rebuilds nothing.
      if (choose_subtab(frame, G, tabs, 3, sheet.military_subtab, false)) return true;
      if (sheet.military_subtab == 2)
        return text_page_scroll_input(frame, keys, f, sheet.kills_page, G + 3, sheet.kills_page.scroll,
                                      sheet.kills_page.scroll_flag);
      // The Squad sub-tab has no controls, and the Uniform list takes input only for a unit that
      // is in a squad.
      if (sheet.military_subtab != 1 || !find_unit_squad(unit)) return false;
      sheet_list_geometryst g{int32_t(sheet.uniform_item_ids.size()), (Y - G - 3) / 3, G + 2, 0};
      g.x1 = list_x1(f, g.count, g.visible);
      if (list_scroll_input(frame, keys, f, g, sheet.uniform_scroll, sheet.uniform_scroll_flag)) return true;
      const int32_t k = clicked_entry(frame, g, sheet.uniform_scroll, g.x1 - 3, g.x1 - 1);
      if (k < 0) return false;
      const itemst *item = find_item_by_id(world.items.all_items, sheet.uniform_item_ids[size_t(k)]);
      if (!item) return false;
      for (const unit_inventory_itemst *held : unit.inventory)
        if (held && held->item == item) return false;  // carried: no button
      use_click();
      int16_t x = 0, y = 0, z = 0;
      item->get_map_position(x, y, z);
      return jump_to(sheet, x, y, z);
    }
    case 9: {
      const sheet_subtabst tabs[] = {{"Recent thoughts", L + 1, L + 18}, {"Memories", L + 19, L + 29}};
      const int32_t before = sheet.thoughts_subtab;
      if (choose_subtab(frame, G, tabs, 2, sheet.thoughts_subtab)) {
        if (before != sheet.thoughts_subtab) rebuild_unit_sheet_page(sheet, unit);
        return true;
      }
      // Both pages share one scroll position and one drag flag.
      const sheet_text_pagest &page = sheet.thoughts_subtab == 0 ? sheet.thoughts_page : sheet.memories_page;
      return text_page_scroll_input(frame, keys, f, page, G + 3, sheet.thoughts_scroll, sheet.thoughts_scroll_flag);
    }
    case 10: {
      const sheet_subtabst tabs[] = {{"Traits", L + 1, L + 9},
                                     {"Values", L + 10, L + 19},
                                     {"Preferences", L + 20, L + 34},
                                     {"Needs", L + 35, L + 43}};
      const int32_t before = sheet.personality_subtab;
      if (choose_subtab(frame, G, tabs, 4, sheet.personality_subtab)) {
        // The four sub-tabs share personality_page, so it has to be filled again on a change or
        // the text of the previous sub-tab would remain.
        if (before != sheet.personality_subtab) rebuild_unit_sheet_page(sheet, unit);
        return true;
      }
      return text_page_scroll_input(frame, keys, f, sheet.personality_page, G + 3, sheet.personality_scroll,
                                    sheet.personality_scroll_flag);
    }
    default: return false;
  }
}

// The send-away panel below the header (h its last row): the destination
// buttons first, then the leavers' list with confirm and cancel. A refusal
// has no controls.
void send_away_panel_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                           view_sheetst &sheet, int32_t h) {
  if (sheet.refusal != -1) return;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  // The same panel has two steps, told apart by this list: as long as it holds destinations the
  // player is choosing one, and the confirm and cancel buttons below are not tested.
  if (!sheet.destination_site_ids.empty()) {
    sheet_list_geometryst g{int32_t(sheet.destination_site_ids.size()), (Y - h - 2) / 3, h + 2, 0};
    g.x1 = list_x1(f, g.count, g.visible);
    if (list_scroll_input(frame, keys, f, g, sheet.panel_scroll, sheet.panel_scroll_flag)) return;
    const int32_t k = clicked_entry(frame, g, sheet.panel_scroll, L + 2, g.x1);
    if (k < 0) return;
    use_click();
    choose_send_away_destination(sheet, sheet.destination_site_ids[size_t(k)]);
    return;
  }
  // As many leavers as the drawing fits above the buttons, so the bar it
  // shows is the bar that scrolls.
  sheet_list_geometryst g{int32_t(sheet.leaving_unit_ids.size()), (Y - 3 - (h + 2) + 1) / 3, h + 2, 0};
  // With h at 12 and Y at 50, (50 - 3 - 14 + 1) / 3 = 11 leavers fit on rows 14 to 46, just above
  // the buttons on rows 47 to 49.
  g.x1 = list_x1(f, g.count, g.visible);
  if (list_scroll_input(frame, keys, f, g, sheet.panel_scroll, sheet.panel_scroll_flag)) return;
  if (left_click_at(frame, L + 2, L + 12, Y - 3, Y - 1)) {
    use_click();
    confirm_send_away(sheet);
    return;
  }
  if (left_click_at(frame, R - 9, R - 2, Y - 3, Y - 1)) {
    use_click();
    // Cancelling closes the panel and nothing else; the unit sheet stays open behind it.
    sheet.send_away_open = false;
  }
}

// The unit sheet: the header's buttons, the tab bar, then the current tab.
main_input_result unit_sheet_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                                   view_sheetst &sheet) {
  // The sheet holds an id, not a pointer, and looks the unit up in each frame, so a unit that has
  // gone from the world simply ends the handling here.
  const unitst *unit = find_unit_by_id(world.units_all, sheet.id);
  if (!unit) return MAIN_INPUT_GO_ON;
  const int32_t L = f.left, R = f.right, T = f.top;
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  if (!sheet.name_edit && !adventure) {
    // Layout 1 has the name button alone and puts it at R - 5, where the follow button sits in the
    // other layouts. That is why the follow button below must be skipped in layout 1.
    const int32_t e = sheet.layout == 1 ? R - 5 : R - 9;
    if (left_click_at(frame, e, e + 3, T + 1, T + 3)) {
      use_click();
      sheet.name_edit = true;
      // Editing starts with neither field chosen; a click on the nickname or the profession row
      // then turns typing on for it.
      sheet.edit_nickname = sheet.edit_profession_name = false;
      return MAIN_INPUT_GO_ON;
    }
    if (sheet.layout != 1 && left_click_at(frame, R - 5, R - 2, T + 1, T + 3)) {
      use_click();
      // A second click on the button stops the following. Unit and item are never followed
      // together, so the item is cleared either way.
      plotinfo.followed_unit = plotinfo.followed_unit == unit->id ? -1 : unit->id;
      plotinfo.followed_item = -1;
      return MAIN_INPUT_GO_ON;
    }
    if (sheet.layout != 1 && !sheet.send_away_open && unit_may_be_sent_away(*unit) &&
        left_click_at(frame, R - 5, R - 2, T + 4, T + 6)) {
      use_click();
      open_send_away_panel(sheet, *unit);
      return MAIN_INPUT_GO_ON;
    }
    // The reports button opens the unit's first list of reports in place of
    // the sheet.
    int16_t first_list = -1;
    // Stops at the lowest numbered list that has reports. If all are empty first_list stays -1 and
    // the button does not react.
    for (size_t i = 0; i < std::size(unit->reports) && first_list == -1; ++i)
      if (!unit->reports[i].ids.empty()) first_list = int16_t(i);
    if (sheet.layout != 1 && first_list != -1 && left_click_at(frame, R - 13, R - 10, T + 1, T + 3)) {
      use_click();
      game_interfacest &gi = game.main_interface;
      // The other panels are closed first and the report panel is reset before it is opened and
      // filled; a reset after the filling would undo it.
      close_all_panels(1);
      sheet.open = false;
      report_panel_reset(gi.report_panel);
      gi.report_panel.is_open = 1;
      open_report_panel_unit(gi.report_panel, *unit, first_list);
      return MAIN_INPUT_DONE;
    }
  } else if (sheet.name_edit) {
    // Typed text goes straight into the unit's nickname or profession name.
    unitst &named = const_cast<unitst &>(*unit);
    // The nickname goes first when both fields are switched on. Each text is limited to 256 by the
    // call.
    if (sheet.edit_nickname) edit_text_field_typed(named.name.nickname, 256, TEXT_ENTRY_ANY, keys);
    else if (sheet.edit_profession_name) edit_text_field_typed(named.custom_profession, 256, TEXT_ENTRY_ANY, keys);
    // The name rows begin at a column that depends on the unit, so it is asked for here rather
    // than counted from the left edge.
    const int32_t c0 = unit_sheet_name_column(f, *unit);
    if (left_click_at(frame, c0, R - 11, T + 1, T + 3)) {
      use_click();
      sheet.edit_nickname = !sheet.edit_nickname;
      return MAIN_INPUT_GO_ON;
    }
    if (left_click_at(frame, c0, R - 11, T + 4, T + 6)) {
      use_click();
      sheet.edit_profession_name = !sheet.edit_profession_name;
      return MAIN_INPUT_GO_ON;
    }
  }
  const int32_t B = unit_sheet_header_bottom(f);
  // The send-away panel takes the place of the tab bar and the tab. Returning here keeps clicks on
  // the panel from reaching the tabs that would lie on the same rows.
  if (sheet.send_away_open) {
    send_away_panel_input(frame, keys, f, sheet, B);
    return MAIN_INPUT_GO_ON;
  }

  const unit_tabst *tabs = unit_sheet_tabs();
  for (int32_t tab = 0; tab < 11; ++tab) {
    if (!unit_tab_shown(tab, adventure, sheet.player_controlled)) continue;
    const int32_t first = L + unit_tab_first_column(tab, adventure);
    // Adventure mode has its own first columns, and tab 10 also gets its own last column there;
    // the other tabs keep the last column of the table.
    const int32_t last = L + ((tab == 10 && adventure) ? 35 : tabs[tab].last);
    // The tab bar has two lines of two rows: B + 2 and B + 3 for the upper tabs, B + 4 and B + 5
    // for the lower ones. The tab's content therefore starts at B + 6.
    const int32_t row = tabs[tab].upper ? B + 2 : B + 4;
    if (!left_click_at(frame, first, last, row, row + 1)) continue;
    use_click();
    if (tab != sheet.tab) {
      dispatchSoundEvent(SOUND_PAGE);
      sheet.tab = tab;
      rebuild_view_sheet(sheet);
    }
    return MAIN_INPUT_GO_ON;
  }
  // The tab's result is not needed, because a used click shows in the cleared flag and the sheet
  // goes on either way.
  unit_tab_input(frame, keys, f, sheet, *unit, B + 6);
  return MAIN_INPUT_GO_ON;
}

// The item sheet: its description and contents scroll; in keepstead mode the
// status toggles, the follow button, the holder's and the stockpile's
// buttons and the contents' own buttons.
main_input_result item_sheet_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                                   view_sheetst &sheet) {
  itemst *item = find_item_by_id(world.items.all_items, sheet.id);
  if (!item) return MAIN_INPUT_GO_ON;
  const int32_t L = f.left, R = f.right, T = f.top, Y = f.bottom;
  // Gives the rows of the description, the contents and the holder and stockpile buttons, which
  // move with what the item has to show.
  const item_sheet_layoutst layout = item_sheet_layout(sheet, *item, T);

  // The description scrolls by lines over the rows the drawing gives it.
  const int32_t D0 = layout.description_top;
  // With T at 5 and D0 at 8 this is 5 + 13 - 8 + 1 = 11 lines, on rows 8 to 18.
  sheet_list_geometryst desc{int32_t(sheet.description_lines.size()), T + 13 - D0 + 1, D0, 0, 1};
  desc.x1 = L + sheet.description_width + 1;
  // While the slider of the contents is held the description is left out, or it would scroll when
  // the drag passes over it. The opposite case needs no test, since the description is asked first
  // and keeps its own drag.
  if (!sheet.contents_scroll_flag &&
      list_scroll_input(frame, keys, f, desc, sheet.description_scroll, sheet.description_scroll_flag))
    return MAIN_INPUT_GO_ON;

  // Takes in those references whose unit or item still exists, so a dangling one neither counts as
  // a row nor shifts the rows after it.
  std::vector<const general_refst *> contents;
  if (item->flags & ITEM_FLAG_HAS_CONTENTS)
    for (const general_refst *ref : item->general_refs) {
      if (!ref) continue;
      if ((ref->get_type() == GENERAL_REF_CONTAINS_UNIT && find_unit_by_id(world.units_all, ref->get_id())) ||
          (ref->get_type() == GENERAL_REF_CONTAINS_ITEM && find_item_by_id(world.items.all_items, ref->get_id())))
        contents.push_back(ref);
    }
  // The contents start at row F and show V entries of three rows; the entries give up two columns
  // when more than V have to be shown.
  const int32_t F = layout.contents_row, V = (Y - F) / 3, N = int32_t(contents.size());
  const int32_t x1 = V < N ? R - 3 : R - 1;
  // When the item has uses, the contents neither scroll here nor react to clicks at the end of the
  // method.
  if (sheet.item_uses.empty()) {
    // Counted in rows: the top entry may be partly scrolled off.
    sheet_list_geometryst rows{3 * N, 3 * V, F, x1, 1};
    // For five entries with room for three, the list counts as 15 rows with 9 visible, and
    // contents_scroll is a row number, not an entry number.
    if (list_scroll_input(frame, keys, f, rows, sheet.contents_scroll, sheet.contents_scroll_flag))
      return MAIN_INPUT_GO_ON;
  }
  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
  // Scrolling above works in the other modes too; everything from here on changes the game and is
  // kept to keepstead mode.
  if (gamemode != GAMEMODE_KEEPSTEAD) return MAIN_INPUT_GO_ON;

  // The slot numbers are those of toggle_item_status. Slot 2 lies at R - 13 to R - 11 and slot 5
  // at R - 4 to R - 2, three columns apart.
  for (int32_t slot = 2; slot < 6; ++slot) {
    const int32_t column = R - 19 + 3 * slot;
    if (!left_click_at(frame, column, column + 2, T + 1, T + 2)) continue;
    use_click();
    toggle_item_status(*item, slot);
    return MAIN_INPUT_GO_ON;
  }
  if (left_click_at(frame, R - 7, R - 4, T + 3, T + 5)) {
    use_click();
    plotinfo.followed_item = plotinfo.followed_item == item->id ? -1 : item->id;
    plotinfo.followed_unit = -1;
    return MAIN_INPUT_GO_ON;
  }
  // The holder button opens a building before a container and a container before a unit. The last
  // branch uses holder_unit without a test and so depends on has_holder meaning that one of the
  // three is set.
  if (layout.has_holder() && left_click_at(frame, R - 19, R - 2, layout.holder_row, layout.holder_row + 2)) {
    use_click();
    gps.request_redraw(2);
    dispatchSoundEvent(SOUND_LINKED_SHEET);
    if (layout.holder_building) open_building_sheet(sheet, layout.holder_building->id);
    else if (layout.container) open_item_sheet(sheet, layout.container->id);
    else open_unit_sheet(sheet, layout.holder_unit->id);
    return MAIN_INPUT_GO_ON;
  }
  if (layout.stockpile && left_click_at(frame, R - 19, R - 2, layout.stockpile_row, layout.stockpile_row + 2)) {
    use_click();
    // The stockpile tool takes the pile; the sheet stays open beside it.
    close_all_panels(2);
    // Set after close_all_panels, so the sheet is open whatever that call did to it.
    sheet.open = true;
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_STOCKPILES;
    gi.building_name_entry = 0;
    // The tools are reset before the pile is selected, so the selection is made on a clean state
    // and not lost to the reset.
    reset_stockpile_tools();
    select_stockpile(static_cast<building_stockpilest *>(layout.stockpile));
    gps.request_redraw(2);
    return MAIN_INPUT_GO_ON;
  }
  if (!sheet.item_uses.empty()) return MAIN_INPUT_GO_ON;
  const int32_t first = clamp_list_scroll(sheet.contents_scroll, 3 * N, 3 * V), last_row = F + 3 * V - 1;
  for (int32_t j = 0; j < N; ++j) {
    // The scroll moves entries by rows, so the top one may be cut off. With F at 20 and first at
    // 4, entry 0 lies on rows 16 to 18 and is skipped, and entry 1 on rows 19 to 21 shows its last
    // two rows.
    const int32_t y = F - first + 3 * j;
    if (y < F - 2) continue;
    if (y > last_row) break;
    // A contained unit takes up a row but has no buttons.
    if (contents[size_t(j)]->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    itemst *inner = find_item_by_id(world.items.all_items, contents[size_t(j)]->get_id());
    if (!inner) continue;
    // Button 1 opens the inner item; 2 to 5 are passed on unchanged as the slots of
    // toggle_item_status.
    for (int32_t k = 1; k <= 5; ++k) {
      const int32_t column = x1 - 19 + 3 * k;
      // The button is cut to the rows really shown, so a click just above or below the list does
      // not hit the hidden part of an entry.
      if (!left_click_at(frame, column, column + 2, std::max(y, F), std::min(y + 2, last_row))) continue;
      use_click();
      if (k == 1) {
        gps.request_redraw(2);
        dispatchSoundEvent(SOUND_LINKED_SHEET);
        open_item_sheet(sheet, inner->id);
      } else {
        toggle_item_status(*inner, k);
      }
      return MAIN_INPUT_GO_ON;
    }
  }
  return MAIN_INPUT_GO_ON;
}

// The unit and item lists of a crowded tile: a click on an entry shows it.
main_input_result pick_list_input(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                                  view_sheetst &sheet, bool units) {
  // One method serves both lists; the flag picks the ids here, and the lookup and the kind of
  // sheet further down.
  const std::vector<int32_t> &ids = units ? sheet.unit_ids : sheet.item_ids;
  sheet_list_geometryst g{int32_t(ids.size()), (f.bottom - f.top - 4) / 3, f.top + 4, 0};
  g.x1 = g.count > g.visible ? f.right - 3 : f.right - 1;
  if (list_scroll_input(frame, keys, f, g, sheet.list_scroll, sheet.list_scroll_flag)) return MAIN_INPUT_GO_ON;
  const int32_t k = clicked_entry(frame, g, sheet.list_scroll, f.left + 1, g.x1);
  if (k < 0) return MAIN_INPUT_GO_ON;
  // The click is used even if the unit or item has gone since the list was made; the list then
  // simply stays.
  use_click();
  const int32_t id = ids[size_t(k)];
  if (units ? find_unit_by_id(world.units_all, id) != nullptr : find_item_by_id(world.items.all_items, id) != nullptr)
    bind_view_sheet(sheet, units ? VIEW_SHEET_UNIT : VIEW_SHEET_ITEM, id);
  return MAIN_INPUT_GO_ON;
}

// While a lever or plate waits for what it is to work, the map click picks
// it and a right click or the leave key gives up.
main_input_result pick_link_target(ui_key_set &keys, view_sheetst &sheet) {
  // Giving up is tested before the map click, so it wins when both come in one frame. All keys are
  // cleared, not just the leave key, so nothing later in the frame acts on them.
  if ((enabler.mouse_in_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
    keys.clear();
    enabler.mouse_right_click = false;
    dispatchSoundEvent(SOUND_CLOSE);
    sheet.link_mode = false;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  int32_t x = -30000, y = -30000, z = -30000;
  // A click that is not over a map tile is left unused, and the picking goes on.
  if (!enabler.mouse_left_click || !map_tile_under_mouse(x, y, z)) return MAIN_INPUT_GO_ON;
  enabler.mouse_left_click = false;
  finish_building_link(sheet, x, y, z);
  return MAIN_INPUT_DONE;
}

}  // namespace

// Used for the item on the sheet and for the items inside it, so the slot numbers have to stay in
// step with the button loops of item_sheet_input. An unknown slot does nothing.
void toggle_item_status(itemst &item, int32_t slot) {
  switch (slot) {
    case 2:
      if (item.flags & ITEM_FLAG_FORBID) {
        item.flags &= ~ITEM_FLAG_FORBID;
        // Allowing the item again also sets both of its storage timers to zero.
        item.storage_countdown = item.storage_delay = 0;
      } else {
        item.flags |= ITEM_FLAG_FORBID;
        item.remove_all_refs(3);
      }
      return;
    case 3:
      if (item_can_be_dumped(item)) item.toggle_dump_designation();
      return;
    case 4:
      // An attempt to cancel comes first, and its result decides: the designation is toggled only
      // when there was nothing to cancel. Items that cannot be melted are left alone.
      if (item_is_meltable(item) && !item.cancel_melting()) item.toggle_melt_designation();
      return;
    case 5: item.flags ^= ITEM_FLAG_HIDDEN; return;
    default: return;
  }
}


// The "Specify image" button of a tile marked to be engraved: the tile's
// image choice (made when it has none) is handed to the image designer.
// The click is used whatever it hits.
main_input_result engraving_designation_input(const main_input_framest &frame, const sheet_framest &f,
                                              const view_sheetst &sheet) {
  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
  // The button is 17 columns by 3 rows, from f.left + 2 and f.top + 4. Clicks elsewhere on the
  // sheet are left for view_sheet_input to swallow.
  if (frame.mouse_col < f.left + 2 || frame.mouse_col > f.left + 18 || frame.mouse_row < f.top + 4 ||
      frame.mouse_row > f.top + 6)
    return MAIN_INPUT_GO_ON;
  enabler.mouse_left_click = false;
  const int16_t x = int16_t(sheet.x), y = int16_t(sheet.y), z = int16_t(sheet.z);
  // The tile's designation is read from the map at the click, so a sheet that is still open after
  // the mark has gone opens no designer.
  if (!(get_tile_designation(world, x, y, z) & (1u << 8))) return MAIN_INPUT_GO_ON;
  // A tile that already has an engraving is turned down as well, even if the mark is still there.
  for (const engravingst *e : world.engravings)
    if (e && e->x == x && e->y == y && e->z == z) return MAIN_INPUT_GO_ON;
  image_designer_requestst request;
  // The request points at the record kept in plotinfo, not at a copy, so the designer works on the
  // tile's own choice.
  request.engraving = &get_engraving_image_choice(plotinfo.engraving_image_choices, x, y, z);
  request.entity = find_entity_by_id(world.entities, plotinfo.civ_id);
  open_image_designer(game.main_interface.image_designer, IMAGE_DESIGNER_ENGRAVING, request);
  gps.request_redraw(2);
  return MAIN_INPUT_GO_ON;
}

// The order of the checks is a matter of priority: the links panel, then link picking, the strip,
// closing, and last the sheet's own controls. An earlier step that returns keeps the later ones
// from seeing the frame.
main_input_result view_sheet_input(main_input_framest &frame, ui_key_set &keys) {
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (!sheet.open) return MAIN_INPUT_GO_ON;
  // While the stockpile links panel is open the sheet waits; while it picks on
  // the map, a right click or the leave key ends the picking.
  game_interfacest &gi = game.main_interface;
  if (gi.stockpile_links_panel.open) {
    if (gi.stockpile_links_picking && ((enabler.mouse_in_grid && enabler.mouse_right_click) ||
                                       keys.count(interface_key::LEAVESCREEN))) {
      dispatchSoundEvent(SOUND_CLOSE);
      gi.stockpile_links_picking = 0;
    }
    return MAIN_INPUT_GO_ON;
  }
  // While a target is being picked the sheet's own buttons are not tested at all, so clicks go to
  // the map even where the sheet lies.
  if (sheet.link_mode) return pick_link_target(keys, sheet);
  sheet_framest f;
  f.sheet = &sheet;
  f.mouse_col = frame.mouse_col;
  f.mouse_row = frame.mouse_row;
  view_sheet_rect(sheet, frame.left_col, frame.right_col, f.left, f.right, f.top, f.bottom);

  // The strip of the other objects at the place, right of the sheet.
  const size_t strip = std::min(sheet.strip_kinds.size(), sheet.strip_ids.size());
  // The kinds and ids are parallel lists, and the shorter one sets the limit. Each entry has three
  // rows from the sheet's top and four columns just outside its right edge, so the swallow at the
  // end would not cover it.
  for (size_t i = 0; i < strip; ++i) {
    const int32_t row = f.top + 3 * int32_t(i);
    if (!left_click_at(frame, f.right + 1, f.right + 4, row, row + 2)) continue;
    use_click();
    // Clicking the object already shown uses the click but does not bind the sheet again, which
    // leaves its tab and scroll positions alone.
    if (sheet.strip_kinds[i] == sheet.kind && sheet.strip_ids[i] == sheet.id) return MAIN_INPUT_DONE;
    dispatchSoundEvent(SOUND_PAGE);
    bind_view_sheet(sheet, sheet.strip_kinds[i], sheet.strip_ids[i]);
    return MAIN_INPUT_DONE;
  }

  // Closing: a right click or the leave key; a left click goes to the sheet.
  const bool left = enabler.mouse_in_grid && enabler.mouse_left_click;
  const bool right = enabler.mouse_in_grid && enabler.mouse_right_click;
  // A left click in the same frame wins over closing, so the sheet's controls still get it.
  if (!left && (right || keys.count(interface_key::LEAVESCREEN))) {
    dispatchSoundEvent(SOUND_CLOSE);
    // Closing goes in steps: the first right click or leave key ends the name editing or the
    // send-away panel, and it takes another one to close the sheet.
    if (sheet.kind == VIEW_SHEET_UNIT && (sheet.name_edit || sheet.send_away_open)) {
      enabler.mouse_right_click = false;
      keys.clear();
      if (sheet.name_edit) sheet.name_edit = sheet.edit_nickname = sheet.edit_profession_name = false;
      else sheet.send_away_open = false;
      return MAIN_INPUT_GO_ON;
    }
    // In layout 1 the sheet is not closed here; the input goes on to the handler of its kind.
    if (sheet.layout != 1) {
      enabler.mouse_right_click = false;
      keys.clear();
      // An open description on the Skills tab is one more step: it is emptied, which brings the
      // list back, and the sheet remains open.
      if (sheet.kind == VIEW_SHEET_UNIT && sheet.tab == 3 && !sheet.skill_detail_page.sources.empty()) {
        gps.request_redraw(2);
        sheet.skill_detail_page = sheet_text_pagest{};
        sheet.skill_detail_scroll = 0;
        return MAIN_INPUT_GO_ON;
      }
      sheet.open = false;
      // Ended together with the sheet, or the next building sheet would start in the middle of
      // typing a name.
      sheet.building_name_edit = false;
      gps.request_redraw(2);
      help_popupst &help = game.main_interface.help_popup;
      if (help.open && help.topic == 8 && (help.flags & 0x1) && !(help.flags & 0x2)) help.flags |= 0x2;
      return MAIN_INPUT_DONE;
    }
  }

  main_input_result result = MAIN_INPUT_GO_ON;
  // Kinds without a case have no controls of their own, but their clicks are still swallowed
  // below.
  switch (sheet.kind) {
    case VIEW_SHEET_UNIT: result = unit_sheet_input(frame, keys, f, sheet); break;
    case VIEW_SHEET_ITEM: result = item_sheet_input(frame, keys, f, sheet); break;
    case VIEW_SHEET_BUILDING: result = building_sheet_input(frame, keys); break;
    case VIEW_SHEET_UNIT_LIST: result = pick_list_input(frame, keys, f, sheet, true); break;
    case VIEW_SHEET_ITEM_LIST: result = pick_list_input(frame, keys, f, sheet, false); break;
    case VIEW_SHEET_ENGRAVING: result = engraving_designation_input(frame, f, sheet); break;
    default: break;
  }
  if (result != MAIN_INPUT_GO_ON) return result;
  // A click on the sheet never reaches the map below it.
  if (enabler.mouse_in_grid && frame.mouse_col >= f.left && frame.mouse_col <= f.right && frame.mouse_row >= f.top &&
      frame.mouse_row <= f.bottom) {
    // The right click is dropped as well. A click outside the rectangle keeps its flag, so the map
    // can still have it.
    enabler.mouse_left_click = false;
    enabler.mouse_right_click = false;
  }
  return MAIN_INPUT_GO_ON;
}

bool feed_unit_sheet(view_sheetst &sheet, ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left,
                     int32_t right) {
  // Works for the main interface's own sheet alone, because view_sheet_input takes that one from
  // the game and not from a parameter.
  if (!sheet.open || &sheet != &game.main_interface.view_sheet) return false;
  main_input_framest frame;
  // Off the grid the position becomes -1, so an old mouse position is not passed on.
  frame.mouse_col = enabler.mouse_in_grid ? mouse_col : -1;
  frame.mouse_row = enabler.mouse_in_grid ? mouse_row : -1;
  frame.left_col = left;
  frame.right_col = right;
  frame.grid_cols = gps.columns;
  frame.grid_rows = gps.rows;
  // Noted before the call, since the flag may be cleared in it. A click that was there before and
  // is gone afterwards counts as used even when the result is MAIN_INPUT_GO_ON; scrolling by keys
  // is not reported this way.
  const bool clicked = enabler.mouse_in_grid && enabler.mouse_left_click;
  const main_input_result result = view_sheet_input(frame, keys);
  return result != MAIN_INPUT_GO_ON || (clicked && !enabler.mouse_left_click);
}
