// The report panel's lines: entries padded to three lines, missing reports
// and creatures skipped, the text area and the rows that take buttons.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/report.h"
#include "keepstead/report_panel.h"
#include "keepstead/report_panel_input.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"
#include "units/unit.h"
#include "world/world.h"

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

// A group with one sparring creature whose sparring list names reports 2 and
// a gone 5, and whose combat list names report 1.
struct ReportPanelUnitMode : testing::Test {
    report_listsst lists;
    reportst one, two;
    unitst unit;
    report_alertst group;
    std::vector<unitst *> saved_units;

    ReportPanelUnitMode()
    {
        one.id = 1;
        one.text = "The stoutling strikes.";
        two.id = 2;
        two.text = "The stoutling blocks.";
        lists.reports = {&one, &two};
        unit.id = 7;
        unit.reports[UNIT_REPORT_COMBAT].ids = {1};
        unit.reports[UNIT_REPORT_SPARRING].ids = {2, 5};
        saved_units = world.units_all;
        world.units_all = {&unit};
        group.unit_ids = {7};
        group.unit_activities = {UNIT_REPORT_SPARRING};
        report_panel_reset(game.main_interface.report_panel);
    }
    ~ReportPanelUnitMode() override
    {
        lists.reports.clear();
        world.units_all = saved_units;
        report_panel_reset(game.main_interface.report_panel);
        enabler.mouse_left_click = enabler.mouse_right_click = false;
    }
};

TEST_F(ReportPanelUnitMode, ACreaturesLineOpensItsOwnListAndLeavingGoesBack)
{
    report_panelst &panel = game.main_interface.report_panel;
    panel.is_open = 1;
    panel.focused_group = &group;
    build_report_panel_lines(panel, lists, [](const unitst *) { return std::string("stoutling"); });
    ASSERT_EQ(panel.lines.size(), 3u);
    EXPECT_EQ(panel.lines[1], "Stoutling is sparring.");

    // The creature line's button: rows 8 to 10 at the right end of the text.
    main_input_framest frame;
    frame.left_col = 0;
    frame.mouse_col = 93;
    frame.mouse_row = 9;
    enabler.mouse_left_click = true;
    ui_key_set keys;
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(panel.unit, &unit);
    EXPECT_EQ(panel.unit_report_list, UNIT_REPORT_SPARRING);

    build_report_panel_unit_lines(panel, lists);
    EXPECT_EQ(panel.unit_lines, (std::vector<std::string>{"", "The stoutling blocks.", ""}));
    EXPECT_EQ(panel.unit_line_reports[1], &two);
    EXPECT_EQ(panel.lines.size(), 3u);  // the group's lines stay for the way back

    keys = {interface_key::LEAVESCREEN};
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(panel.unit, nullptr);
    EXPECT_EQ(panel.is_open, 1);
    keys = {interface_key::LEAVESCREEN};
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(panel.is_open, 0);
}

TEST_F(ReportPanelUnitMode, ACreatureThatLeftTheWorldReturnsToTheGroup)
{
    report_panelst panel;
    panel.focused_group = &group;
    open_report_panel_unit(panel, unit, UNIT_REPORT_COMBAT);
    build_report_panel_unit_lines(panel, lists);
    ASSERT_EQ(panel.unit_lines.size(), 3u);
    EXPECT_EQ(panel.unit_lines[1], "The stoutling strikes.");
    world.units_all.clear();
    build_report_panel_unit_lines(panel, lists);
    EXPECT_EQ(panel.unit, nullptr);
    EXPECT_EQ(panel.focused_group, &group);
}

// The render shows the mode's own lines: unit mode the creature's reports
// (built from the world's reports), with the header for recentring.
TEST_F(ReportPanelUnitMode, TheRenderShowsTheCreaturesList)
{
    scoped_screen grid{160, 60};
    std::vector<reportst *> saved = world.reports.reports;
    world.reports.reports = {&one, &two};
    report_panelst &panel = game.main_interface.report_panel;
    panel.is_open = 1;
    panel.focused_group = &group;
    open_report_panel_unit(panel, unit, UNIT_REPORT_SPARRING);
    render_report_panel(panel, 0);
    world.reports.reports = saved;
    EXPECT_EQ(seen_row(9, 6, 21), "The stoutling blocks.");
    EXPECT_TRUE(shows("You can recenter on certain announcements."));
    EXPECT_FALSE(shows("is sparring"));
}

// Thirty lines scroll by the keys over the box and by the bar's arrows;
// twenty-nine do not scroll at all.
TEST_F(ReportPanelUnitMode, ThirtyLinesScroll)
{
    report_panelst &panel = game.main_interface.report_panel;
    auto fill = [&](size_t count) {
        panel.wrap_width = 80;
        panel.lines.assign(count, "x");
        panel.first_line_flags.assign(count, 0);
        panel.line_reports.assign(count, nullptr);
        panel.line_units.assign(count, nullptr);
        panel.line_activities.assign(count, -1);
        panel.scroll = 0;
    };
    panel.is_open = 1;
    panel.show_all = 1;
    main_input_framest frame;
    frame.mouse_col = 50;
    frame.mouse_row = 20;
    fill(29);
    ui_key_set keys{interface_key::CONTEXT_SCROLL_DOWN};
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_EQ(panel.scroll, 0);

    fill(30);
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(panel.scroll, 1);
    EXPECT_TRUE(keys.empty());
    // Back up by the bar's up arrow, right of the text area (W-4 + 1).
    frame.mouse_col = 94;
    frame.mouse_row = 8;
    enabler.mouse_left_click = true;
    EXPECT_EQ(report_panel_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(panel.scroll, 0);
    EXPECT_FALSE(enabler.mouse_left_click);
}

// The recenter buttons name their target's kind in the hover help, and the
// icon at the top right names the announcements screen.
TEST_F(ReportPanelUnitMode, TheRecenterButtonsHelp)
{
    EXPECT_EQ(report_recenter_help(0), 346);
    EXPECT_EQ(report_recenter_help(1), 348);
    EXPECT_EQ(report_recenter_help(2), 347);
    scoped_screen grid{160, 60};
    std::vector<reportst *> saved = world.reports.reports;
    two.pos.x = 4;
    two.pos2.x = 6;
    two.first_id = 2;
    two.second_id = 1;
    world.reports.reports = {&one, &two};
    report_panelst &panel = game.main_interface.report_panel;
    game_interfacest &gi = game.main_interface;
    panel.is_open = 1;
    open_report_panel_unit(panel, unit, UNIT_REPORT_SPARRING);
    const bool saved_in_window = enabler.mouse_in_window;
    enabler.mouse_in_window = true;
    struct rowst {
        int32_t col, row, help;
    };
    // E = 95: the first target's button at 89 to 91, the second's at 92 to 94,
    // on the empty row above the one-line text.
    for (const rowst r : {rowst{90, 8, 347}, rowst{93, 10, 348}, rowst{80, 9, -1}, rowst{93, 6, 278}}) {
        gi.hover_help_index = -1;
        gps.mouse_column = r.col;
        gps.mouse_row = r.row;
        render_report_panel(panel, 0);
        EXPECT_EQ(gi.hover_help_index, r.help) << r.col << "," << r.row;
    }
    enabler.mouse_in_window = false;
    gi.hover_help_index = -1;
    render_report_panel(panel, 0);
    EXPECT_EQ(gi.hover_help_index, -1) << "the mouse outside the window";
    enabler.mouse_in_window = saved_in_window;
    world.reports.reports = saved;
}

} // namespace
