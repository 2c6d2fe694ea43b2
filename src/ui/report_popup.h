#pragma once
// `widgets::report_popup`: the scrolling panel that follows one unit's combat,
// sparring or hunting reports while they happen. Every frame it adds a line
// for each report filed since the last frame, keeps the newest line in view
// and, with auto-pause switched on, pauses the game when a new report comes.
// Each line shows the report's text in its colour and, on the right, buttons
// that open the sheet of the unit concerned and centre the view on the places
// where it happened.
//
// The popup follows the reports by id: a report is new when its id is above
// the last one shown, so reports filed after old ones were trimmed from the
// unit's list still get their lines.

#include <cstdint>
#include <memory>

#include "ui/widget.h"

namespace widgets {

class better_button;
class scroll_rows;
class text_multiline;

class report_popup : public widget {
 public:
  // category: 0 combat, 1 sparring, 2 hunting.
  report_popup(int32_t unit, int16_t report_category);
  ~report_popup() override;

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  void arrange() override;

  // A line for the report with that id; nothing when it no longer exists.
  void add_report_row(int32_t report_id);

  int32_t unit_id;
  int32_t unit_index_hint = -1;
  int16_t category;
  // Held here rather than as children: the popup lays them out, feeds and
  // draws them itself.
  std::shared_ptr<scroll_rows> rows;
  std::shared_ptr<better_button> toggle;
  std::shared_ptr<text_multiline> help_text;
  bool auto_pause = false;
  int32_t last_shown_report_id = -1;  // the highest report id that has a line
};

}  // namespace widgets
