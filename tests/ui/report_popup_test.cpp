// The report popup: a line per report of the unit's list, the repeat count,
// auto-pause, the buttons of a line, the view kept on the newest line, and
// reports filed after the unit's list was trimmed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keepstead/main_view.h"
#include "keepstead/report.h"
#include "render/support/screen_fixture.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "support/world_records.h"
#include "ui/buttons.h"
#include "ui/layout.h"
#include "ui/record_buttons.h"
#include "ui/report_popup.h"
#include "ui/text_widgets.h"

namespace {

class report_popup_test : public ui_fixture {
 protected:
  void SetUp() override {
    ui_fixture::SetUp();
    paused = 0;
  }

  // The popup over a 60 x 20 area, as the report window places it.
  std::shared_ptr<widgets::report_popup> open_popup(int32_t unit_id, int16_t category = UNIT_REPORT_COMBAT) {
    auto popup = std::make_shared<widgets::report_popup>(unit_id, category);
    popup->parent = &parent;
    popup->arrange();
    return popup;
  }

  // Files a new report for the unit, as the announcements do.
  reportst &file_report(unitst &unit, const std::string &text, int16_t category = UNIT_REPORT_COMBAT) {
    reportst &r = records.add_report(next_report_id++, text);
    unit.reports[category].ids.push_back(r.id);
    return r;
  }

  static std::vector<std::string> line_texts(const widgets::report_popup &popup) {
    std::vector<std::string> texts;
    for (const auto &line : popup.rows->children) {
      auto *c = line->as_container();
      for (const auto &part : c->children)
        if (auto t = std::dynamic_pointer_cast<widgets::text_multiline>(part)) texts.push_back(t->value);
    }
    return texts;
  }

  static widgets::container &buttons_of(const widgets::report_popup &popup, size_t line) {
    return *popup.rows->children.at(line)->as_container()->children.at(0)->as_container();
  }

  scoped_screen screen{80, 40};
  world_records records;
  fixed_parent parent{{5, 5, 64, 24}};
  int32_t next_report_id = 100;
};

using texts = std::vector<std::string>;

TEST_F(report_popup_test, ShowsTheUnitsReportsFromTheFirstFrame) {
  unitst &u = records.add_unit(1);
  for (int i = 0; i < 5; ++i) file_report(u, "strike " + std::to_string(i));
  file_report(u, "a sparring blow", UNIT_REPORT_SPARRING);
  auto popup = open_popup(1);
  popup->auto_pause = true;
  popup->logic();
  EXPECT_EQ(line_texts(*popup), (texts{"strike 0", "strike 1", "strike 2", "strike 3", "strike 4"}));
  EXPECT_EQ(paused, 1);
  popup->render(0);
  EXPECT_TRUE(shows("strike 4"));
  EXPECT_TRUE(shows("You can recenter on the locations"));
}

TEST_F(report_popup_test, RepeatsAndAutoPause) {
  unitst &u = records.add_unit(1);
  auto popup = open_popup(1);
  popup->logic();
  EXPECT_TRUE(line_texts(*popup).empty());

  file_report(u, "The goblin strikes.").repeat_count = 2;
  popup->logic();
  EXPECT_EQ(line_texts(*popup), texts{"The goblin strikes. x3"});
  EXPECT_EQ(paused, 0);  // auto-pause is off: the game runs on

  // Nothing new: no line, no pause.
  popup->auto_pause = true;
  popup->logic();
  EXPECT_EQ(line_texts(*popup).size(), 1u);
  EXPECT_EQ(paused, 0);

  file_report(u, "The goblin falls.");
  popup->logic();
  EXPECT_EQ(line_texts(*popup).size(), 2u);
  EXPECT_EQ(paused, 1);
}

TEST_F(report_popup_test, TheToggleFlipsAutoPause) {
  records.add_unit(1);
  auto popup = open_popup(1);
  click_at(popup->toggle->rect.x1 + 1, popup->toggle->rect.y1 + 1);
  ui_key_set keys;
  popup->feed(keys);
  EXPECT_TRUE(popup->auto_pause);
  EXPECT_FALSE(enabler.mouse_left_click);
}

TEST_F(report_popup_test, LinesCarryTheButtonsTheirReportsName) {
  unitst &u = records.add_unit(1);
  records.add_unit(44);
  file_report(u, "nothing to show");
  reportst &both = file_report(u, "both places");
  both.value[2] = 44;
  both.pos = {10, 11, 2};
  both.pos2 = {20, 21, 3};
  auto popup = open_popup(1);
  popup->logic();
  EXPECT_TRUE(buttons_of(*popup, 0).children.empty());
  const widgets::container &buttons = buttons_of(*popup, 1);
  ASSERT_EQ(buttons.children.size(), 3u);
  auto sheet = std::dynamic_pointer_cast<widgets::unit_sheet_button>(buttons.children[0]);
  auto first = std::dynamic_pointer_cast<widgets::recenter_button>(buttons.children[1]);
  auto second = std::dynamic_pointer_cast<widgets::recenter_button>(buttons.children[2]);
  ASSERT_TRUE(sheet && first && second);
  EXPECT_EQ(sheet->target_id, 44);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(second->x, 20);
}

TEST_F(report_popup_test, KeepsTheNewestLineInView) {
  unitst &u = records.add_unit(1);
  auto popup = open_popup(1);
  for (int i = 0; i < 2; ++i) file_report(u, "few");
  popup->logic();
  EXPECT_EQ(popup->rows->first, 0);  // all fit: shown from the top
  for (int i = 0; i < 20; ++i) file_report(u, "many");
  popup->logic();
  const int32_t shown = popup->rows->shown_count;
  ASSERT_GT(shown, 0);
  EXPECT_EQ(popup->rows->first, 22 - shown);
}

TEST_F(report_popup_test, AGoneUnitLeavesThePopupAsItWas) {
  unitst &u = records.add_unit(1);
  file_report(u, "first");
  auto popup = open_popup(1);
  popup->logic();
  file_report(u, "second");
  records.remove_unit(1);
  popup->logic();
  EXPECT_EQ(line_texts(*popup), texts{"first"});
}

// The unit's list may lose its oldest ids while new ones arrive; the popup
// follows ids, not the length of the list.
TEST_F(report_popup_test, ReportsFiledAfterTheListIsTrimmedStillShow) {
  unitst &u = records.add_unit(1);
  for (int i = 0; i < 5; ++i) file_report(u, "old " + std::to_string(i));
  auto popup = open_popup(1);
  popup->logic();
  ASSERT_EQ(line_texts(*popup).size(), 5u);

  std::vector<int32_t> &ids = u.reports[UNIT_REPORT_COMBAT].ids;
  ids.erase(ids.begin(), ids.begin() + 3);  // shorter than before
  file_report(u, "new 1");
  popup->logic();
  ids.erase(ids.begin(), ids.begin() + 2);  // as long as before
  file_report(u, "new 2");
  file_report(u, "new 3");
  popup->logic();
  texts expected{"old 0", "old 1", "old 2", "old 3", "old 4", "new 1", "new 2", "new 3"};
  EXPECT_EQ(line_texts(*popup), expected);

  // A report that is gone from the world's list gets no line; the ones after
  // it still do.
  reportst &lost = file_report(u, "lost");
  file_report(u, "kept");
  records.remove_report(lost.id);
  popup->logic();
  expected.push_back("kept");
  EXPECT_EQ(line_texts(*popup), expected);
}

}  // namespace
