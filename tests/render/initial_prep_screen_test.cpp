// The loading screen's picture: "Loading..." and the block picture that fills in
// as the table of tracks empties.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "render/support/screen_fixture.h"
#include "screens/viewscreen_initial_prep.h"

namespace {

// The picture's characters, row by row: '#' white block, '+' grey, '.' nothing.
std::vector<std::string> picture_drawn()
{
    std::vector<std::string> rows;
    const int32_t w = gps.columns, h = gps.rows;
    for (int r = 0; r < 11; ++r) {
        std::string s;
        for (int c = 0; c < 8; ++c) {
            const screen_cellst &cell = scoped_screen::cell(w - 10 + c, h - 12 + r);
            if (cell.ch == 0)
                s += '.';
            else if (cell.ch == 219 && cell.fg[0] == 15)
                s += '#';
            else if (cell.ch == 219 && cell.fg[0] == 7)
                s += '+';
            else
                s += '?';
        }
        rows.push_back(s);
    }
    return rows;
}

} // namespace

TEST(InitialPrepScreen, DrawsLoadingAndThePictureSoFar)
{
    scoped_screen screen(80, 25);
    gps.show_logo = true;
    viewscreen_initial_prepst prep;
    scoped_screen::cell(3, 3).ch = 'x';  // left over from an earlier frame

    prep.render(0);
    EXPECT_EQ(scoped_screen::row_text(15, 35, 10), "Loading...");
    EXPECT_EQ(scoped_screen::cell(35, 15).fg[0], 15);  // white
    EXPECT_EQ(scoped_screen::cell(3, 3).ch, 0);
    EXPECT_FALSE(gps.show_logo);
    EXPECT_EQ(gps.background_image, -1);
    EXPECT_EQ(prep.renders_since_logic, 1);
    // Nothing loaded: only cell 0 is considered, and it is blank.
    EXPECT_EQ(picture_drawn(), std::vector<std::string>(11, "........"));

    // Nine of 100 entries loaded: cells 0 to 9.
    prep.table_size = 100;
    prep.pending_loads.resize(91);
    prep.render(0);
    std::vector<std::string> part(11, "........");
    part[0] = ".######.";
    part[1] = "#.......";
    EXPECT_EQ(picture_drawn(), part);

    // From 87 loaded entries on the whole picture stands.
    prep.pending_loads.resize(13);
    prep.render(0);
    const std::vector<std::string> whole = {
        ".######.", "#......#", "#......#", "#.#..#.#", "+......+", "++++++++",
        "++.##.++", "++++++++", ".++++++.", "...+++..", "....++..",
    };
    EXPECT_EQ(picture_drawn(), whole);
    EXPECT_EQ(prep.renders_since_logic, 3);
    const uint32_t flags = enabler.flags.load();
    prep.logic();
    EXPECT_EQ(prep.renders_since_logic, 0);
    enabler.flags.store(flags);
}
