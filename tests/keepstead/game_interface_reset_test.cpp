/*
 * Fills a play interface with values that differ from its resting state, then checks what reset()
 * restores for two arguments. With 1, only the pending recentre is withdrawn and the checked
 * panels and main mode stay. With 0, the panels also close and ids, lists and modes return to
 * their resting values. Each test dirties its own interface before resetting it, since a value
 * already at rest would prove nothing. The full reset also acts outside the object, on the global
 * redraw level in gps.
 */
#include <gtest/gtest.h>

#include "keepstead/game.h"
#include "render/screen.h"

namespace {

// A play interface as a running game leaves it: a recentre pending, a sheet,
// the task panel and the symbol chooser open, a help box shown.
void dirty(game_interfacest &gi)
{
    gi.recenter_flags = 3;
    gi.recenter_counter = 7;
    for (int16_t &c : gi.recenter_pos)
        c = 12;
    gi.view_sheet.open = true;
    gi.view_sheet.kind = VIEW_SHEET_UNIT;
    gi.view_sheet.id = 44;
    gi.view_sheet.unit_ids = {44, 45};
    gi.decoration_spec.open = 1;
    gi.decoration_spec.entry_kinds = {1};
    gi.symbol_chooser.is_open = true;
    gi.symbol_chooser.squad_id = 2;
    gi.main_mode = 5;
    gi.designation_priority = 1;
    gi.hover_help_index = 17;
    gi.hover_help_shown = 1;
    gi.symbol_chooser.colors.red[4] = 200;
}

} // namespace

TEST(GameInterfaceReset, ModeOneClearsOnlyTheRecentreRequest)
{
    game_interfacest gi;
    dirty(gi);
    gi.reset(1);
    EXPECT_EQ(gi.recenter_flags, 0);
    EXPECT_EQ(gi.recenter_counter, 0);
    for (int16_t c : gi.recenter_pos)
        EXPECT_EQ(c, -30000);
    EXPECT_TRUE(gi.view_sheet.open);
    EXPECT_TRUE(gi.decoration_spec.open);
    EXPECT_TRUE(gi.symbol_chooser.is_open);
    EXPECT_EQ(gi.main_mode, 5);
}

TEST(GameInterfaceReset, AFullResetClosesEveryPanelAndKeepsWhatBelongsToTheProgram)
{
    game_interfacest gi;
    dirty(gi);
    // Zeroed first, so the final check for at least 2 can only pass if the reset raises the level
    // itself.
    gps.redraw_level = 0;
    gi.reset(0);
    EXPECT_EQ(gi.recenter_pos[0], -30000);
    EXPECT_FALSE(gi.view_sheet.open);
    EXPECT_EQ(gi.view_sheet.kind, VIEW_SHEET_NONE);
    EXPECT_EQ(gi.view_sheet.id, -1);
    EXPECT_TRUE(gi.view_sheet.unit_ids.empty());
    EXPECT_FALSE(gi.decoration_spec.open);
    EXPECT_TRUE(gi.decoration_spec.entry_kinds.empty());
    EXPECT_FALSE(gi.symbol_chooser.is_open);
    EXPECT_EQ(gi.symbol_chooser.squad_id, -1);
    // The colours survive even a full reset, unlike the chooser's open flag and squad id.
    EXPECT_EQ(gi.symbol_chooser.colors.red[4], 200);
    EXPECT_EQ(gi.main_mode, 0);
    EXPECT_EQ(gi.designation_priority, 4000);
    EXPECT_EQ(gi.hover_help_index, -1);
    EXPECT_EQ(gi.hover_help_shown, 0);
    EXPECT_GE(gps.redraw_level, 2);
}
