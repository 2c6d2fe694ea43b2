// The rows of a unit list: one cell per option (portraits, names, record
// buttons and the status cells), the selection checkbox and the row frame
// drawn behind a row with a portrait.
#include <algorithm>

#include "defs/item_types.h"
#include "input/interface_key_ids.h"
#include "objects/item.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/buttons.h"
#include "ui/interface_art.h"
#include "ui/portraits.h"
#include "ui/record_buttons.h"
#include "ui/table.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "ui/unit_list_cells.h"
#include "ui/widget_names.h"
#include "units/unit.h"

namespace widgets {

namespace {

// Builds the cells of one unit or item row in the order of the list's options. Each builder
// empties the row, runs the openers, offers every option to its record cell helper, handles what
// the helper declines, then sets the row's height and runs the closers. A row with a portrait also
// gets a frame that checks cursor and selection at each draw. The selection box changes
// selected_entries and queues its row for a rebuild, while unit job texts go to job_texts, where
// the job sort reads them.
constexpr int32_t ICON_UNIT_SELECTOR_ASSIGNED = 450;
constexpr int32_t ICON_UNIT_SELECTOR_UNASSIGNED = 451;
constexpr const char *RECENTER_BUTTON = "Recenter button";
constexpr const char *SHEET_BUTTON = "Unit sheet button";

void item_job_cell(const std::shared_ptr<container> &row, const itemst &item) {
  auto line = add_job_cell(row);
  if (!line) return;
  // Any item kind other than a pet is worded as a wild animal, so the text depends on the list
  // holding only such items.
  const bool pet = item.get_type() == ITEM_TYPE_PET;
  line->set_text(pet ? "Tame (Small)" : "Wild Animal (Small)");
  line->fg = 2;
  line->bg = 0;
  line->bright = pet ? 1 : 0;
}

// Only ever grows the height, so the order of the options does not matter: a portrait's 3 followed
// by a stress cell's 2 stays 3.
void raise(int32_t &height, int32_t at_least) { height = std::max(height, at_least); }

// A picture or record button cell with the size it takes.
template <class T>
void size_cell(const std::shared_ptr<T> &cell, int32_t width, int32_t height) {
  if (!cell) return;
  cell->min_width = width;
  cell->min_height = height;
}

// A row is rebuilt from nothing, in place when it was queued: the callbacks
// of its last build go with its cells.
void clear_row(container &row) {
  row.clear_children();
  // Openers and closers run again at each build, so callbacks they add to the row would pile up if
  // these lists were kept.
  row.feed_callbacks.clear();
  row.logic_callbacks.clear();
  row.render_callbacks.clear();
  row.activation_callbacks.clear();
}

}  // namespace

static_assert(ITEM_TYPE_PET == 52, "item rows name pets by their kind number");

// Hides the list before calling the callback, so the callback already finds it hidden. The unit
// recenter and sheet buttons run this once used.
void unit_list::leave_after_use() {
  set_shown(false);
  if (leave_callback) leave_callback();
}

// Returns true when the option is one of the record cells, even if the cell could not be created,
// which tells the builder to skip its own switch. Height and portrait are updated in place and
// keep what earlier options set.
bool unit_list::add_unit_record_cell(const std::shared_ptr<container> &row, int32_t option, unitst &unit,
                                     int32_t &height, bool &portrait) {
  switch (option) {
  case OPTION_PORTRAIT:
    size_cell(row->add_child_named<unit_portrait>(WIDGET_NAME_PORTRAIT, unit.id), 4, 3);
    // Makes the builder add the row frame, which is three lines tall like the height asked for
    // here.
    portrait = true;
    raise(height, 3);
    return true;
  case OPTION_NAME:
    if (auto name = row->add_child_named<unit_name>(WIDGET_NAME_NAME, unit.id)) {
      // Read while the cell is built, so a change of the option bit shows only after the row is
      // rebuilt.
      name->name_flag = (option_bits & UNIT_LIST_NAME_WITH_TRAINING) != 0;
      name->two_lines = true;
      name->min_width = 30;
      name->anchor_top = 1.0f;
    }
    return true;
  case OPTION_RECENTER:
    if (auto button = row->add_child_named<recenter_button>(RECENTER_BUTTON, unit.pos.x, unit.pos.y, unit.pos.z))
      button->on_used = [this] { leave_after_use(); };
    raise(height, 3);
    return true;
  case OPTION_SHEET:
    if (auto button = row->add_child_named<unit_sheet_button>(SHEET_BUTTON, unit.id))
      button->on_used = [this] { leave_after_use(); };
    raise(height, 3);
    return true;
  default:
    return false;
  }
}

// Follows the same contract as add_unit_record_cell: true means the option is dealt with, false
// leaves it to the builder.
bool unit_list::add_item_record_cell(const std::shared_ptr<container> &row, int32_t option, const itemst &item,
                                     int32_t &height, bool &portrait) {
  switch (option) {
  case OPTION_PORTRAIT:
    size_cell(row->add_child_named<item_portrait>(WIDGET_NAME_PORTRAIT, item.id), 4, 3);
    portrait = true;
    raise(height, 3);
    return true;
  case OPTION_NAME:
    if (auto name = row->add_child_named<item_name>(WIDGET_NAME_NAME, item.id)) {
      name->min_width = 30;
      name->anchor_top = 1.0f;
    }
    return true;
  case OPTION_RECENTER: {
    // Starting values, so the button still gets defined coordinates if the call leaves them
    // unwritten.
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    row->add_child_named<recenter_button>(RECENTER_BUTTON, x, y, z);
    raise(height, 3);
    return true;
  }
  case OPTION_SHEET:
    row->add_child_named<item_sheet_button>(SHEET_BUTTON, item.id);
    raise(height, 3);
    return true;
  default:
    return false;
  }
}

void unit_list::add_selection_cell(const std::shared_ptr<container> &row, const unit_list_entry &entry) {
  const unit_list_record record = resolve(entry);
  const bool selected = selected_test(record);
  auto box = row->add_child_named<interface_main_button>(
      "Selected", selected ? ICON_UNIT_SELECTOR_ASSIGNED : ICON_UNIT_SELECTOR_UNASSIGNED);
  if (!box) return;
  box->bound_keys.insert(interface_key::SELECT);
  // The row owns the box and the box owns the callback, so a shared pointer here would form a
  // cycle and keep the row alive.
  std::weak_ptr<container> weak_row = row;
  box->add_activation_callback([this, entry, weak_row](widget &) {
    // Resolved again at each use, since the record found when the row was built may be out of date
    // by then.
    const unit_list_record now = resolve(entry);
    // Read before the set changes, so the callbacks can be told the new state: a row that was
    // selected is reported with false.
    const bool was_selected = selected_test(now);
    if (was_selected)
      selected_entries.erase(entry);
    else
      selected_entries.insert(entry);
    for (const selection_callback &fn : selection_callbacks)
      if (fn) fn(now, !was_selected);
    // Queued instead of rebuilt here, because a rebuild clears the row's children and would
    // destroy the box whose callback is still running. A row that no longer exists is not queued.
    if (auto r = weak_row.lock()) queued_rows.push_back({entry, r});
    return true;
  });
}

void unit_list::add_row_frame(const std::shared_ptr<container> &row, const unit_list_entry &entry, bool unit_row) {
  // A raw pointer is enough because the row itself holds the render callback, and it avoids a row
  // that owns itself.
  widget *raw = row.get();
  row->set_custom_render([this, raw, entry, unit_row](widget &w) {
    const bool at_cursor = row_at_cursor(*raw, unit_row);
    const bool selected = selected_test(resolve(entry));
    const int32_t box = at_cursor && selected ? TS_BUTTON_PICTURE_BOX_SEL_HIGHLIGHTED
                        : at_cursor           ? TS_BUTTON_PICTURE_BOX_SELECTED
                        : selected            ? TS_BUTTON_PICTURE_BOX_HIGHLIGHTED
                                              : TS_BUTTON_PICTURE_BOX;
    const int32_t *picture = interface_graphic(box);
    // The bar reacts to the cursor alone; selection shows only in the picture box.
    const int32_t *bar = interface_graphic(at_cursor ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE);
    // The frame reaches the right edge of the list or of the row, whichever is further. The
    // coordinate is inclusive, hence the minus one.
    const int32_t last = std::max(rect.x2, w.rect.x2) - 1;
    const bool graphics = screenst::graphics_mode();
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t y = w.rect.y1 + i;
      for (int32_t x = w.rect.x1; x <= last; ++x) {
        int32_t tile;
        // Tiles are stored column by column, three to a column, with i as the line. With x1 = 10
        // and last = 20, the box covers 10, 11 to 13 and 14, the bar's middle 15 to 19 and its end
        // 20. The bar's own left column is not used, since the box takes its place.
        if (x == w.rect.x1)
          tile = picture[0 * 3 + i];
        else if (x <= w.rect.x1 + 3)
          tile = picture[1 * 3 + i];
        else if (x == w.rect.x1 + 4)
          tile = picture[2 * 3 + i];
        else if (x < last)
          tile = bar[1 * 3 + i];
        else
          tile = bar[2 * 3 + i];
        // The blank goes under the tile first: writing a character clears
        // the cell's texture, so written after it would wipe the frame.
        gps.set_cursor(y, x);
        if (graphics) gps.put_char(0, 0);
        gps.set_graphic_tile(tile, false);
      }
    }
  });
}

void unit_list::build_single_unit(const std::shared_ptr<container> &row, unitst &unit) {
  clear_row(*row);
  for (const unit_row_callback &fn : unit_row_openers)
    if (fn) fn(row, unit);
  row->bound_keys.insert(interface_key::SELECT);

  // The kind is part of the entry, so unit 7 and item 7 remain different entries.
  const unit_list_entry entry{UNIT_LIST_ENTRY_UNIT, unit.id};
  // Looked up before the loop, so the activity option works even when it comes after the job
  // option.
  const bool activity_allowed = std::find(options.begin(), options.end(), OPTION_ACTIVITY) != options.end();
  bool portrait = false;
  int32_t height = 1;
  for (int32_t option : options) {
    if (add_unit_record_cell(row, option, unit, height, portrait)) continue;
    switch (option) {
    case OPTION_JOB:
      // Replaces the text of the previous build, which keeps the job order in line with what the
      // row shows.
      job_texts[entry] = add_unit_job_str(this, row, &unit, activity_allowed);
      break;
    case OPTION_HAPPINESS:
      add_happiness_tex(row, &unit);
      raise(height, 2);
      break;
    case OPTION_SPECIALIZATION:
      add_specialized_tex(row, &unit);
      raise(height, 3);
      break;
    case OPTION_DETAILS:
      add_details_tex(row, &unit);
      raise(height, 3);
      break;
    case OPTION_SKILLS:
      add_skills_cell(row, &unit, skill_weights);
      break;
    case OPTION_SELECTION:
      add_selection_cell(row, entry);
      raise(height, 3);
      break;
    default:
      break;
    }
  }
  row->min_width = 0;
  row->min_height = height;
  // Set before the closers run, so they find the frame in place; build_single_item sets it after
  // them.
  if (portrait) add_row_frame(row, entry, true);
  for (const unit_row_callback &fn : unit_row_closers)
    if (fn) fn(row, unit);
}

void unit_list::build_single_item(const std::shared_ptr<container> &row, itemst &item) {
  clear_row(*row);
  for (const item_row_callback &fn : item_row_openers)
    if (fn) fn(row, item);

  const unit_list_entry entry{UNIT_LIST_ENTRY_ITEM, item.id};
  bool portrait = false;
  int32_t height = 1;
  for (int32_t option : options) {
    // The stress, specialization, details and skills options reach the default case below and add
    // nothing to an item row.
    if (add_item_record_cell(row, option, item, height, portrait)) continue;
    switch (option) {
    case OPTION_JOB:
      item_job_cell(row, item);
      break;
    case OPTION_SELECTION:
      add_selection_cell(row, entry);
      raise(height, 3);
      break;
    default:
      break;
    }
  }
  row->min_width = 0;
  row->min_height = height;
  for (const item_row_callback &fn : item_row_closers)
    if (fn) fn(row, item);
  if (portrait) add_row_frame(row, entry, false);
}

}  // namespace widgets
