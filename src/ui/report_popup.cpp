/*
 * Grows a scrolling list of report lines from logic(), which turns the part of the unit's report
 * list above last_shown_report_id into rows; that id is what keeps a report from being added
 * twice. The list, the switch and the help text are members instead of children, so arrange(),
 * feed() and render() must each pass the call on to all three. New rows are laid out before the
 * list is scrolled to its end, which fixes the order of steps in logic().
 */
#include "ui/report_popup.h"

#include <string>

#include "core/crash_context.h"
#include "core/id_vector.h"
#include "keepstead/report.h"
#include "keepstead/main_view.h"
#include "render/texture_indices.h"
#include "ui/buttons.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/record_buttons.h"
#include "ui/text_widgets.h"
#include "units/unit.h"
#include "world/world.h"

namespace widgets {

namespace {

// The report's third further id: the unit that spoke or acted, -1 none.
constexpr int REPORT_SPEAKER_VALUE = 2;

}  // namespace

report_popup::report_popup(int32_t unit, int16_t report_category) : unit_id(unit), category(report_category) {
  set_anchor(13);

  rows = std::make_shared<scroll_rows>();
  rows->parent = this;
  rows->set_anchor(13);
  rows->offset_right = -1;
  rows->offset_top = 3;

  help_text = std::make_shared<text_multiline>(
      "You can recenter on the locations of the announcements. You may also toggle pausing when there is a new "
      "announcement.");
  help_text->parent = this;
  help_text->set_alignment(9);
  help_text->offset_right = -3;

  toggle = std::make_shared<better_button>(&auto_pause);
  toggle->parent = this;
  toggle->set_anchor(1);
  toggle->min_width = 3;
  toggle->min_height = 3;
  toggle->offset_left = -4;
  toggle->offset_right = -2;
  toggle->tooltip = std::string("Toggle auto-pause on new report.");
  toggle->tooltip_position = TOOLTIP_SCREEN_TOP_RIGHT;
  // The switch shows its state by its frame alone.
  toggle->get_nineslice = [this] {
    return interface_graphic(auto_pause ? TS_ANNOUNCEMENT_PAUSING_ON_NEW_REPORT
                                        : TS_ANNOUNCEMENT_NOT_PAUSING_ON_NEW_REPORT);
  };
  toggle->get_label = [] { return std::string(); };
}

report_popup::~report_popup() {
  // The parts may outlive the popup in a caller's hands; they must not point
  // back at it.
  for (widget *part : {static_cast<widget *>(rows.get()), static_cast<widget *>(toggle.get()),
                       static_cast<widget *>(help_text.get())})
    if (part && part->parent == this) part->parent = nullptr;
  // The frame callback captures this popup and reads its auto_pause, so a switch that outlives the
  // popup must lose it, along with any other callback that was set on it.
  if (toggle) {
    toggle->get_nineslice = nullptr;
    toggle->on_click = nullptr;
    toggle->get_label = nullptr;
    toggle->get_state = nullptr;
  }
}

void report_popup::logic() {
  widget::logic();
  crash_context_guard phase(crash_phase::widget_logic, this);
  unitst *unit = find_in_id_vector_hinted(world.units_all, unit_id, unit_index_hint);
  // The category indexes the unit's report logs, so it is checked first. When the unit is not
  // found, the lines already made stay and nothing is added.
  if (!unit || category < 0 || category >= UNIT_REPORT_KIND_COUNT) return;
  const std::vector<int32_t> &ids = unit->reports[category].ids;
  // The list is oldest first, so the new ids are a run at its end.
  size_t first_new = ids.size();
  while (first_new > 0 && ids[first_new - 1] > last_shown_report_id) --first_new;
  // Stopping here on a frame without news leaves the scroll position alone, so a player can read
  // older lines until the next report comes.
  if (first_new == ids.size()) return;
  // With 40 as the last id shown and a list of 38, 40, 41, 45, the search stops at index 2 and
  // rows are made for 41 and 45. The starting value of -1 lets the first call take in the whole
  // backlog.
  for (size_t i = first_new; i < ids.size(); ++i) add_report_row(ids[i]);
  // The id moves on even when a report could not be found and got no row, so it is not tried
  // again.
  last_shown_report_id = ids.back();
  if (auto_pause) paused = 1;
  arrange();
  // Twelve rows with five shown give a first row of 7, which puts the newest at the bottom. The
  // second arrange of the list then applies the new first row.
  rows->first = rows->active_count() - rows->shown_count;
  rows->arrange();
}

void report_popup::add_report_row(int32_t report_id) {
  const reportst *report = get_from_global_id_vector(report_id, world.reports.reports);
  if (!report) return;
  auto line = rows->add_child<container>();
  line->set_anchor(9);
  line->min_width = 0;
  line->min_height = 3;

  auto buttons = line->add_child<columns_container>();
  buttons->set_anchor(1);
  buttons->offset_left = -1;
  buttons->offset_right = -1;
  if (report->value[REPORT_SPEAKER_VALUE] >= 0) buttons->add_child<unit_sheet_button>(report->value[REPORT_SPEAKER_VALUE]);
  // An x of -30000 marks a place that is not set, so a report gives between zero and two recenter
  // buttons.
  if (report->pos.x != -30000) buttons->add_child<recenter_button>(report->pos.x, report->pos.y, report->pos.z);
  if (report->pos2.x != -30000) buttons->add_child<recenter_button>(report->pos2.x, report->pos2.y, report->pos2.z);

  std::string text = report->text;
  // The count leaves out the first occurrence: a repeat_count of 2 is shown as " x3".
  if (report->repeat_count > 0) text += " x" + std::to_string(int64_t(report->repeat_count) + 1);
  auto words = line->add_child<text_multiline>(text);
  words->fg = report->color;
  words->bg = 0;
  words->bright = report->bright;
  words->set_alignment(9);
  words->offset_right = -6;
}

void report_popup::arrange() {
  widget::arrange();
  rows->arrange();
  // The width comes from rect, so widget::arrange() has to run first. A rect from column 10 to 49
  // gives 37, three less than its 40 columns.
  help_text->min_width = rect.x2 - rect.x1 - 2;
  help_text->arrange();
  toggle->arrange();
}

void report_popup::feed(ui_key_set &keys) {
  crash_context_guard phase(crash_phase::widget_input, this);
  // The parts see the keys before the popup's own handling, so whatever one of them removes from
  // the set no longer reaches those after it.
  toggle->feed(keys);
  rows->feed(keys);
  help_text->feed(keys);
  widget::feed(keys);
}

void report_popup::render(uint32_t tick) {
  widget::render(tick);
  crash_context_guard phase(crash_phase::widget_render, this);
  draw_nineslice(popup_border_textures(), rect.y1 - 1, rect.x1 - 1, rect.y2 + 1, rect.x2 + 1, 1);
  rows->render(tick);
  help_text->render(tick);
  toggle->render(tick);
}

}  // namespace widgets
