// The report panel's lines: entries padded to three lines, missing reports
// and creatures skipped, the text area and the rows that take buttons.
#include <gtest/gtest.h>

#include "keepstead/report.h"
#include "keepstead/report_panel.h"

namespace {

TEST(ReportPanel, EntriesTakeAtLeastThreeLinesAndMissingOnesNone)
{
    report_listsst lists;
    reportst one, two;
    one.id = 1;
    one.text = "A short one.";
    two.id = 4;
    for (int32_t i = 0; i < 20; ++i)
        two.text += "word ";
    two.text += "tail";
    two.repeat_count = 1;
    lists.reports = {&one, &two};
    report_alertst group;
    group.report_ids = {1, 2, 4};  // 2 is gone
    group.unit_ids = {99};         // gone too
    group.unit_activities = {0};
    report_panelst panel;
    panel.focused_group = &group;
    build_report_panel_lines(panel, lists, nullptr);
    lists.reports.clear();
    ASSERT_EQ(panel.lines.size(), 6u);
    EXPECT_EQ(panel.lines[0], "");
    EXPECT_EQ(panel.lines[1], "A short one.");
    EXPECT_EQ(panel.lines[2], "");
    EXPECT_EQ(panel.first_line_flags, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(panel.lines[5], "");
    EXPECT_FALSE(panel.lines[3].empty());
    EXPECT_EQ(panel.lines[4].substr(panel.lines[4].size() - 7), "tail x2");
    EXPECT_EQ(panel.wrap_width, 80u);
    // Built once: a second call keeps the lines.
    panel.lines.pop_back();
    build_report_panel_lines(panel, lists, nullptr);
    EXPECT_EQ(panel.lines.size(), 5u);
}

TEST(ReportPanel, TheTextAreaAndTheButtonRows)
{
    EXPECT_EQ(report_panel_text_end(29, 100), 98);
    EXPECT_EQ(report_panel_text_end(30, 100), 96);
    EXPECT_TRUE(report_panel_line_has_buttons(34));
    EXPECT_FALSE(report_panel_line_has_buttons(35));
    EXPECT_FALSE(report_panel_line_has_buttons(36));
}

} // namespace
