// The status bar's pieces: rank names, dates, stress levels, the moon, the
// counts to the keepstead's precision, and the bar drawn on a small grid.
#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "keepstead/button_help.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_main_render.h"
#include "keepstead/map_input.h"
#include "keepstead/main_view.h"
#include "keepstead/view_controls.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/status_bar.h"
#include "keepstead/status_lights.h"
#include "ui/support/grid_reading.h"
#include "world/calendar.h"

// Checks the status bar's text and layout helpers with literal inputs, then draws the bar and the
// wealth box on a character grid and searches the grid for the expected words. Some helpers take
// all they need as arguments; others read shared globals such as plotinfo, gametype, gps and
// keepstead_hooks, so a test sets those first. The globals outlive a test, so tests that change
// them put back a saved copy or fixed values at the end.
TEST(status_bar, RankNamesAndACapitalThatIgnoresItsRank)
{
    struct row {
        int16_t rank;
        uint8_t capital;
        const char *name;
    };
    // Ranks outside the named range, here 6 and -1, fall back to "Outpost" instead of reading past
    // the names. The last row has a valid rank of 3 but still gives "Capital", so the capital flag
    // is decisive there.
    for (const row &r : {row{0, 0, "Outpost"}, row{1, 0, "Hamlet"}, row{5, 0, "Metropolis"}, row{6, 0, "Outpost"},
                         row{-1, 0, "Outpost"}, row{3, 1, "Capital"}}) {
        plotinfo.keepstead_rank = r.rank;
        plotinfo.is_capital = r.capital;
        std::string name;
        get_keepstead_rank_name(name);
        EXPECT_EQ(name, r.name) << r.rank;
    }
    plotinfo.keepstead_rank = 0;
    plotinfo.is_capital = 0;
}

TEST(status_bar, DateLinesNameTheDayTheSeasonPartAndTheYear)
{
    struct row {
        int32_t timer;
        const char *day;
        const char *part;
    };
    // A day is 120 ticks: 21 * 120 = 2520 gives the 22nd. A month is 28 days, or 3360 ticks, so at
    // 3360 the day is back to the 1st. The season part changes one tick later than the day: 3360
    // is still early summer, 3361 is the middle and 6721 the late part.
    for (const row &r : {row{0, "1st ", "Early Summer"}, row{21 * 120, "22nd ", "Early Summer"},
                         row{11 * 120, "12th ", "Early Summer"}, row{3360, "1st ", "Early Summer"},
                         row{3361, "1st ", "Mid-Summer"}, row{6721, "1st ", "Late Summer"}}) {
        std::string lines[3];
        status_date_lines(r.timer, 1, 105, lines);
        // rfind with position 0 is a starts-with test, so the text after the day number is left
        // open.
        EXPECT_EQ(lines[0].rfind(r.day, 0), 0u) << r.timer << " " << lines[0];
        EXPECT_EQ(lines[1], r.part) << r.timer;
        EXPECT_EQ(lines[2], "Year 105");
    }
}

TEST(status_bar, CountsToThePrecisionAndStressCounts)
{
    // Starts as true so that the first EXPECT_FALSE proves the function writes the flag even when
    // the count is exact.
    bool approximate = true;
    EXPECT_EQ(approximate_to_precision(123456, 0, 0, approximate), 123456);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(approximate_to_precision(150, 0, 0, approximate), 200);
    EXPECT_TRUE(approximate);
    EXPECT_EQ(approximate_to_precision(10, 0, 0, approximate), 10) << "exactly ten to the power k";
    EXPECT_FALSE(approximate);
    // A larger second argument keeps more digits: 1234 at 1000 loses only its last digit, while
    // 150 at 0 became 200. A nonzero third argument gives the exact count at the same precision.
    EXPECT_EQ(approximate_to_precision(1234, 1000, 0, approximate), 1230);
    EXPECT_EQ(approximate_to_precision(1234, 1000, 1, approximate), 1234);
    EXPECT_EQ(stress_count_text(99), "99");
    // 99 is the largest count that fits two characters; from 100 on a marker of the same width
    // takes its place.
    EXPECT_EQ(stress_count_text(100), "++");
    EXPECT_EQ(moon_picture_index(0, 0), 3);
    EXPECT_EQ(moon_picture_index(14, 0), 7);
    EXPECT_EQ(moon_picture_index(30, 0), 2);
    // A negative first argument still gives a picture index, so callers may pass one.
    EXPECT_EQ(moon_picture_index(-3, 0), 4);
    EXPECT_EQ(moon_picture_index(14, 1), 9) << "rain replaces the moon";
}

TEST(status_bar, TheBarShowsNoneForAnEmptyStockAndTheArenaAsksForACreature)
{
    scoped_screen grid(160, 25);
    const int32_t saved_type = gametype;
    gametype = 0;
    // With every summary count at zero, the stock part must print a word in place of a number.
    for (int32_t &count : plotinfo.stock_summary) count = 0;
    draw_status_bar(0, 159);
    EXPECT_TRUE(shows("Outpost"));
    EXPECT_TRUE(shows("Stocks"));
    EXPECT_TRUE(shows("None"));
    // The spaces on both sides matter: a bare 0 could also match a digit inside a date or a larger
    // number.
    EXPECT_FALSE(shows(" 0 "));

    // Without this the text of the first drawing would still be on the grid and could satisfy the
    // next search.
    gps.clear();
    gametype = 4;
    draw_status_bar(0, 159);
    EXPECT_TRUE(shows("Create a creature to begin."));
    gametype = saved_type;
}

TEST(hover_help, TheBoxWaitsHalfASecondAndFollowsAtOnceWithinASecond)
{
    game_interfacest gi;
    gi.hover_help_index = 12;
    EXPECT_FALSE(hover_help_box_due(gi, 10000)) << "first hovered: the wait starts";
    EXPECT_FALSE(hover_help_box_due(gi, 10499));
    // The limit is inclusive: 10499 is 499 ms after the start and too early, 10500 is exactly 500
    // ms and due.
    EXPECT_TRUE(hover_help_box_due(gi, 10500));
    gi.hover_help_since = 10600;  // drawn at 10600

    // An index of -1 means no button is hovered. Only 100 ms have passed since the box was drawn,
    // so the shown flag survives the gap between two buttons.
    gi.hover_help_index = -1;
    EXPECT_FALSE(hover_help_box_due(gi, 10700));
    EXPECT_EQ(gi.hover_help_shown, 1) << "a box shown within the second carries over";
    gi.hover_help_index = 13;
    EXPECT_TRUE(hover_help_box_due(gi, 10750)) << "the next button's box comes at once";

    gi.hover_help_index = -1;
    // 13000 is over a second after both 10600 and 10750, so the carry-over ends and the next
    // button would have to wait again.
    EXPECT_FALSE(hover_help_box_due(gi, 13000));
    EXPECT_EQ(gi.hover_help_shown, 0);
}

TEST(hover_help, TheCustomBuildingEntryTakesItsDefinitionsLines)
{
    const keepstead_hooksst saved = keepstead_hooks;
    game_interfacest gi;
    gi.hover_help_index = BUTTON_HELP_CUSTOM_BUILDING;
    gi.hover_help_subject[0] = 13;
    gi.hover_help_subject[1] = 23;
    gi.hover_help_subject[2] = 4;
    EXPECT_TRUE(hover_help_lines(gi).empty()) << "no definition: the empty entry";
    // Static storage lets the lambda name the vector without a capture and keeps the pointer it
    // returns valid after the call.
    static const std::vector<std::string> soap = {"Make soap from", "lye and tallow."};
    keepstead_hooks.custom_building_help = [](const int32_t subject[3]) -> const std::vector<std::string> * {
        // Testing the first and last subject numbers shows that the whole triple reaches the hook
        // in its order.
        return subject[0] == 13 && subject[2] == 4 ? &soap : nullptr;
    };
    EXPECT_EQ(hover_help_lines(gi), soap);
    keepstead_hooks = saved;
}

TEST(map_input, TheTileUnderTheMouseTheToolbarStripAndRectangleLevels)
{
    map_mousest mouse;
    mouse.column = 3;
    mouse.row = 4;
    mouse.pixel_y = 5;
    int32_t tx = -1, ty = -1;
    mouse.pixel_x = 31;
    // Zoom 64 gives 16-pixel tiles, so pixel 31 is in view column 31 / 16 = 1 and pixel 32 in
    // column 2. The result is relative to the view; the caller adds the scroll position, here 10.
    ASSERT_TRUE(view_tile_under_mouse(mouse, true, 64, 100, 100, tx, ty));
    EXPECT_EQ(tx + 10, 11) << "16-pixel tiles with the view at x 10";
    mouse.pixel_x = 32;
    ASSERT_TRUE(view_tile_under_mouse(mouse, true, 64, 100, 100, tx, ty));
    EXPECT_EQ(tx + 10, 12);
    ASSERT_TRUE(view_tile_under_mouse(mouse, false, 64, 100, 100, tx, ty));
    EXPECT_EQ(tx, 3) << "text display ignores the zoom";
    // The view is only 2 tiles wide, so its columns are 0 and 1, and pixel 32 lands in column 2,
    // just outside.
    EXPECT_FALSE(view_tile_under_mouse(mouse, true, 64, 2, 100, tx, ty)) << "off the view";
    mouse.pixel_x = -1;
    // A negative pixel position is refused even in text display, although the text column still
    // reads 3.
    EXPECT_FALSE(view_tile_under_mouse(mouse, false, 64, 100, 100, tx, ty));

    // These four calls pin the strip's edges: column 122 and row 3 are still inside, column 123
    // and row 4 are not.
    EXPECT_TRUE(over_top_toolbar_strip(16, 0, 0, 159));
    EXPECT_TRUE(over_top_toolbar_strip(122, 3, 0, 159));
    EXPECT_FALSE(over_top_toolbar_strip(123, 3, 0, 159));
    EXPECT_FALSE(over_top_toolbar_strip(40, 4, 0, 159));

    int32_t z1 = 0, z2 = 0;
    // Without the flag both levels take the second argument. With it the two levels are sorted, so
    // z1 is the lower one whichever way the rectangle was dragged.
    rectangle_levels(5, 3, false, z1, z2);
    EXPECT_EQ(z1, 3);
    EXPECT_EQ(z2, 3);
    rectangle_levels(5, 3, true, z1, z2);
    EXPECT_EQ(z1, 3);
    EXPECT_EQ(z2, 5);
}

TEST(view_controls, ZoomStopsAtItsLimitsButStillAsksForTheChange)
{
    scoped_screen grid(80, 25, true);
    gps.window_width = 640;
    gps.window_height = 480;
    gps.map_zoom = MAP_ZOOM_MAX;
    gps.zoom_change_pending = false;
    gps.redraw_level = 0;
    zoom_map_view(true);
    EXPECT_EQ(gps.map_zoom, 256);
    EXPECT_TRUE(gps.zoom_change_pending);
    // The redraw level is checked as a minimum, so a higher pending level also passes.
    EXPECT_GE(gps.redraw_level, 3);
    EXPECT_STREQ(zoom_in_picture(gps.map_zoom), "ZOOM_IN_OFF");

    gps.map_zoom = MAP_ZOOM_MIN;
    gps.zoom_change_pending = false;
    zoom_map_view(false);
    EXPECT_EQ(gps.map_zoom, 64);
    EXPECT_TRUE(gps.zoom_change_pending);
    EXPECT_STREQ(zoom_out_picture(gps.map_zoom), "ZOOM_OUT_OFF");
    EXPECT_STREQ(zoom_in_picture(gps.map_zoom), "ZOOM_IN_ON");

    // 128: 32-pixel tiles, 20 x 15 of them; the centre tile stays the centre.
    gps.map_zoom = 128;
    scrollx = 100;
    scrolly = 50;
    // Before the zoom the centre is 100 + 20 / 2 = 110. At 160 a tile is 40 pixels and 16 fit
    // across, so scrollx must become 102 for 102 + 8 to stay at 110.
    zoom_map_view(true);
    EXPECT_EQ(gps.map_zoom, 160);
    EXPECT_EQ(scrollx + (640 + 39) / 40 / 2, 110);
    gps.map_zoom = 192;
    scrollx = scrolly = 0;
}

TEST(status_lights, TheLightsStackInTheirBandsAndAnAlertCountsItsRepeats)
{
    struct row {
        bool lit[STATUS_LIGHT_COUNT];
        // The band for each light, counted from 0 at the top to 2 at the bottom, or -1 for a light
        // that is off.
        int32_t band[STATUS_LIGHT_COUNT];
    };
    // Lights move up only as far as the others require. With all four lit, the first two take
    // bands 0 and 1 and the last two share band 2.
    const row rows[] = {
        {{true, false, false, false}, {2, -1, -1, -1}},  // DIPLOMACY alone: the bottom band
        {{true, true, false, false}, {1, 2, -1, -1}},    // with PETITIONS: above it
        {{true, false, true, false}, {1, -1, 2, -1}},    // SIEGE below, never overlapping
        {{false, false, true, false}, {-1, -1, 2, -1}},
        {{true, true, true, true}, {0, 1, 2, 2}},
    };
    for (const row &r : rows) {
        int32_t band[STATUS_LIGHT_COUNT];
        status_light_bands(r.lit, band);
        for (int32_t i = 0; i < STATUS_LIGHT_COUNT; ++i) EXPECT_EQ(band[i], r.band[i]) << i;
    }
    reportst report;
    report.text = "A goblin has been spotted";
    EXPECT_EQ(alert_report_text(report), "A goblin has been spotted");
    // The field counts repeats after the first report, so 2 repeats read as x3.
    report.repeat_count = 2;
    EXPECT_EQ(alert_report_text(report), "A goblin has been spotted x3");
}

namespace {

TEST(wealth_box, AdviceWithoutABrokerAndAppraisedValuesWithOne)
{
    scoped_screen grid(160, 40);
    const int32_t saved_type = gametype;
    const keepstead_hooksst saved_hooks = keepstead_hooks;
    gametype = 0;
    game.main_interface.reset(0);
    game.main_interface.main_mode = MAIN_MODE_NONE;
    // The box answers to the mouse: column 21 on row 1 opens it, while column 37 further down does
    // not.
    gps.mouse_column = 16 + 5;
    gps.mouse_row = 1;
    keepstead_hooks.appraisal_level = [] { return 0; };
    EXPECT_TRUE(draw_wealth_box(0));
    EXPECT_TRUE(shows("You need a broker with"));
    EXPECT_TRUE(shows("Trade Information:"));
    EXPECT_FALSE(shows("Weapons:"));

    gps.clear();
    keepstead_hooks.appraisal_level = [] { return 20; };
    for (int32_t &w : plotinfo.created_wealth) w = 0;
    // Only one category holds wealth, so 250 must appear on its own row 8 and again on row 5, and
    // the empty rows must say "None".
    plotinfo.created_wealth[2] = 250;
    plotinfo.records_progress = 100000;  // exact counts
    plotinfo.imported_wealth = 0;
    EXPECT_TRUE(draw_wealth_box(0));
    EXPECT_TRUE(shows("Furniture:"));
    EXPECT_EQ(seen_row(8, 36, 3), "250");
    EXPECT_EQ(seen_row(6, 36, 4), "None");
    EXPECT_EQ(seen_row(14, 36, 4), "None");
    EXPECT_EQ(seen_row(5, 36, 3), "250");

    // Blocked by a main mode, a panel, the mouse elsewhere or the arena.
    game.main_interface.main_mode = MAIN_MODE_BUILDING_MENU;
    EXPECT_FALSE(draw_wealth_box(0));
    game.main_interface.main_mode = MAIN_MODE_NONE;
    // Each blocker is undone before the next one is set, so every refusal has a single cause.
    game.main_interface.stocks_panel.open = 1;
    EXPECT_FALSE(draw_wealth_box(0));
    game.main_interface.stocks_panel.open = 0;
    gps.mouse_column = 16 + 21;
    EXPECT_FALSE(draw_wealth_box(0));
    gps.mouse_column = 16;
    gametype = 4;
    EXPECT_FALSE(draw_wealth_box(0));

    for (int32_t &w : plotinfo.created_wealth) w = 0;
    plotinfo.records_progress = 0;
    gps.mouse_column = gps.mouse_row = -1;
    keepstead_hooks = saved_hooks;
    gametype = saved_type;
    game.main_interface.reset(0);
}

} // namespace
