// The alert column and its popup text.
#include <gtest/gtest.h>

#include "keepstead/alert_icons.h"
#include "keepstead/game.h"
#include "keepstead/report.h"

namespace {

// Row 13 is the limit at height 60: 5 alerts fit whole, so the first index is 0, while 20 - 13
// skips the seven oldest.
TEST(AlertIcons, TheOldestAreLeftOutAndTheAnchorStaysOnTheGrid)
{
    EXPECT_EQ(first_shown_alert(5, 60), 0);   // 13 fit
    EXPECT_EQ(first_shown_alert(20, 60), 7);  // the newest 13 shown
    EXPECT_EQ(alert_popup_anchor_row(9, 2, 60), 14);
    EXPECT_EQ(alert_popup_anchor_row(40, 6, 60), 48);  // lowered to H - 12
    EXPECT_EQ(alert_popup_anchor_row(9, 2, 18), 9);    // H - 12 is 6: 9
}

TEST(AlertIcons, ThePopupLines)
{
    report_listsst lists;
    reportst repeated, plain;
    repeated.id = 3;
    repeated.text = "The goblin strikes.";
    // The count holds repeats after the first report, so 2 is printed as x3; the plain report gets
    // no suffix.
    repeated.repeat_count = 2;
    repeated.color = 4;
    plain.id = 5;
    plain.text = "Rain.";
    lists.reports = {&repeated, &plain};
    report_alertst alert;
    alert.id = 12;
    alert.report_ids = {3, 4, 5};  // 4 is gone
    // None of these units exists, so each line begins with "Somebody" and the "miner" callback
    // leaves no trace in the result.
    alert.unit_ids = {777, 778, 779};
    alert.unit_activities = {0, 1, 2};
    game_interfacest &gi = game.main_interface;
    build_alert_popup_lines(gi, alert, lists, [](const unitst *) { return std::string("miner"); });
    // The list points at reports on this stack, which are destroyed before it, so it must let go
    // of them first.
    lists.reports.clear();
    const std::vector<std::string> expected = {"The goblin strikes. x3", "Rain.", "Somebody is fighting!",
                                               "Somebody is sparring.", "Somebody is hunting."};
    EXPECT_EQ(gi.alert_icon_popup_lines, expected);
    EXPECT_EQ(gi.alert_icon_popup_colors, (std::vector<uint8_t>{4, 0, 4, 3, 2}));
    EXPECT_EQ(gi.alert_icon_popup_alert, 12);
    EXPECT_EQ(gi.alert_icon_popup_width, 80);
    gi.reset(0);
}

} // namespace
