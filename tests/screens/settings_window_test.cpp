// The settings window: typing into an entry and closing, what LEAVESCREEN
// does in each state, key captures across tab changes, restoring the default
// bindings, the Video tab without display modes, the Audio tab, and the
// difficulty working copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "screens/difficulty_entries.h"
#include "screens/settings_interface.h"
#include "screens/support/front_end_fixture.h"
#include "screens/world_gen_param.h"
#include "ui/tabs.h"
#include "units/unit.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Of these three modes the window keeps two. 800 x 600 is dropped, so the Video test expects the
// fullscreen widths 0, 1920 and 2560, where 0 stands for "Detect".
std::vector<std::pair<int32_t, int32_t>> two_modes() { return {{800, 600}, {1920, 1080}, {2560, 1440}}; }
// Both modes are turned down by the window, so the list of fullscreen widths comes out empty even
// though the system reports something.
std::vector<std::pair<int32_t, int32_t>> no_modes() { return {{640, 480}, {1024, 500}}; }

} // namespace

// Fixture that opens the front-end screen with a fixed list of display modes and drives the
// settings window as a player would, by key sets, mouse clicks at grid positions and typed text.
// The helpers work out positions from the window's own frame and layout, so they follow its size.
class SettingsWindow : public front_end_fixture {
protected:
    // display_modes is a static function pointer, so it outlives the test. It is saved before it
    // is replaced, and replaced before open_screen, so that the screen starts with the fixed
    // modes.
    void SetUp() override
    {
        front_end_fixture::SetUp();
        saved_modes_ = settings_interfacest::display_modes;
        settings_interfacest::display_modes = two_modes;
        open_screen();
    }
    // Puts the mode source back for tests that run later in the same process, then lets the base
    // fixture take down the rest.
    void TearDown() override
    {
        settings_interfacest::display_modes = saved_modes_;
        front_end_fixture::TearDown();
    }

    settings_interfacest &window() { return game.main_interface.settings; }

    // Hands the window one frame of input and passes its answer on. An empty list is useful too,
    // because clicks and typed text travel through the enabler and not through the key set.
    bool feed(std::initializer_list<int32_t> keys)
    {
        ui_key_set set(keys);
        return window().feed(set);
    }
    bool click(int32_t column, int32_t row)
    {
        click_at(column, row);
        const bool result = feed({});
        // The button state stays set until someone clears it. Left on, the next feed, such as a
        // lone SELECT, would count as another click at the same place.
        enabler.mouse_left_click = false;
        return result;
    }
    // Puts the text where the window looks for typed characters and feeds a frame without keys.
    // The text must fit into last_text_input, as the copy does not check its length.
    void type(const std::string &text)
    {
        // Zeroing the buffer first ends the new text properly. Without it, typing "7" after
        // "99999" would leave "79999" behind.
        std::fill(std::begin(enabler.last_text_input), std::end(enabler.last_text_input), '\0');
        std::copy(text.begin(), text.end(), enabler.last_text_input);
        feed({});
    }
    // The entry with the label, its index in the list.
    int32_t entry_index(const std::string &label)
    {
        for (size_t i = 0; i < window().entries.size(); ++i)
            if (window().entries[i]->label == label)
                return int32_t(i);
        // -1 means that no entry has the label. Check it before use: click_value(-1) would click
        // three rows above the first entry's value, and using it as an index runs out of the list.
        return -1;
    }
    // A click on the value field of entry i of the shown list.
    void click_value(int32_t i)
    {
        const settings_interfacest::entry_layoutst e = window().entry_layout();
        const int32_t count = int32_t(window().entries.size());
        // The list shows its bands from the scroll position, which stops short
        // of running past the last entry.
        window().entry_scroll = std::clamp(i, 0, std::max(0, count - e.N));
        // Bands are three rows high with the value on the middle one. With 14 entries and room for
        // 10, entry 12 scrolls the list to 4 and is clicked in the ninth band, at e.U + 3 * 8 + 1.
        click(e.value_first + 3, e.U + 3 * (i - window().entry_scroll) + 1);
    }
    // Presses the button near the top right corner of the frame. Closing this way is what writes
    // the preference files, and in keepstead play it also hands the difficulty copy back to the
    // game.
    void click_done()
    {
        const settings_interfacest::framest f = window().frame();
        click(f.R - 8, f.T + 3);
    }
    // Presses CHANGETAB until the strip stands on the wanted tab, and does nothing if it is there
    // already. The target must be a tab the key can reach, or the loop never ends.
    void change_tab(int32_t to)
    {
        auto strip = std::dynamic_pointer_cast<widgets::tabs>(window().root.get_child("Tabs"));
        // A failed ASSERT returns from this helper alone. The calling test goes on, still on its
        // old tab.
        ASSERT_NE(strip, nullptr);
        while (int32_t(strip->current_tab) != to)
            feed({interface_key::CHANGETAB});
    }
    // The player's own copy of a settings file, kept apart from the defaults under the install
    // folder.
    fs::path pref_file(const std::string &name) const { return roots_.pref() / "prefs" / name; }

private:
    std::vector<std::pair<int32_t, int32_t>> (*saved_modes_)() = nullptr;
};

TEST_F(SettingsWindow, TypingIntoTheGraphicalCapAndClosingWritesInitTxt)
{
    // These two give known values to a line near the end of init.txt and to the last one, both
    // checked below.
    init.title_music = "NABIDAS";
    init.texture_filter = INIT_TEXTURE_FILTER_AUTO;
    window().open_window(SETTINGS_CONTEXT_TITLE);
    ASSERT_TRUE(window().open);
    const int32_t cap = entry_index("Graphical FPS cap (default 50)");
    ASSERT_GE(cap, 0);
    click_value(cap);
    ASSERT_TRUE(window().editing);
    type("99999");
    EXPECT_EQ(window().edit_text, "99999");
    // SELECT ends the typing and stores the number. 99999 is above the entry's maximum, so it is
    // pulled down to 1000 instead of being refused.
    feed({interface_key::SELECT});
    EXPECT_FALSE(window().editing);
    EXPECT_EQ(init.gfps_cap, 1000);
    // Nothing is written before the window closes.
    EXPECT_FALSE(fs::exists(pref_file("init.txt")));

    click_done();
    EXPECT_FALSE(window().open);
    const std::vector<std::string> lines = file_lines(pref_file("init.txt"));
    // The count and the indices pin the order of the file. A setting added to init.txt or taken
    // out of it shifts them, and this test has to change with it.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "[SOUND:NO]");
    EXPECT_EQ(lines[22], "[G_FPS_CAP:1000]");
    EXPECT_EQ(lines[33], "[TITLE_MUSIC:NABIDAS]");
    EXPECT_EQ(lines.back(), "[TEXTURE_PARAM:AUTO]");
    // No .partial file may be left beside the finished ones once the window has closed.
    for (const char *name : {"init.txt.partial", "d_init.txt.partial", "announcements.txt.partial"})
        EXPECT_FALSE(fs::exists(pref_file(name))) << name;
    EXPECT_TRUE(fs::exists(pref_file("d_init.txt")));
    EXPECT_TRUE(fs::exists(pref_file("announcements.txt")));
    // The new cap must also have reached the running program, which keeps it as a float, and not
    // just the file.
    EXPECT_EQ(enabler.graphics_cap, 1000.0f);

    // A number too long for 32 bits lands on the top of the range.
    window().open_window(SETTINGS_CONTEXT_TITLE);
    // The index found earlier is still good because the window is reopened in the same context.
    // The twenty digits typed next exceed even an unsigned 64-bit number.
    click_value(cap);
    type("99999999999999999999");
    feed({interface_key::SELECT});
    EXPECT_EQ(init.gfps_cap, 1000);
}

TEST_F(SettingsWindow, LeavescreenCancelsTypingFirstThenClosesAndWrites)
{
    window().open_window(SETTINGS_CONTEXT_TITLE);
    const int32_t cap = entry_index("Graphical FPS cap (default 50)");
    // The value before typing, to show that the 7 never gets into the settings.
    const int32_t before = init.gfps_cap;
    click_value(cap);
    type("7");
    // The first press is used up by the entry being typed into. It returns false, the window stays
    // open and nothing reaches the disk.
    EXPECT_FALSE(feed({interface_key::LEAVESCREEN}));
    EXPECT_FALSE(window().editing);
    EXPECT_TRUE(window().open);
    EXPECT_EQ(init.gfps_cap, before);
    EXPECT_FALSE(fs::exists(pref_file("init.txt")));
    // With no typing under way the same key closes the window, returns true and writes the files,
    // just as the Done button does.
    EXPECT_TRUE(feed({interface_key::LEAVESCREEN}));
    EXPECT_FALSE(window().open);
    EXPECT_TRUE(fs::exists(pref_file("init.txt")));
}

TEST_F(SettingsWindow, KeyCapturesAcrossLeavesAndTabChanges)
{
    enabler_inputst &input = *enabler.input;
    // Starting from a single binding makes the table size a precise check. It stays 1 whether a
    // binding is replaced or a stray key is ignored, and an added one would make it 2.
    input.clear_bindings();
    input.add_binding({INPUT_KIND_KEY, 0, 'a'}, interface_key::SELECT);
    window().open_window(SETTINGS_CONTEXT_TITLE);
    change_tab(SETTINGS_TAB_KEYBINDINGS);
    EXPECT_EQ(window().tab, SETTINGS_TAB_KEYBINDINGS);
    // Changing tabs leaves no row a late key completion could rebind.
    EXPECT_EQ(window().capture_row, -1);
    // A completion that arrives with no row being captured must be dropped. Binding 'z' here would
    // mean that a row from before the tab change was still remembered.
    input.captured_inputs = {{INPUT_KIND_KEY, 0, 'z'}};
    feed({interface_key::KEYBINDING_COMPLETE});
    EXPECT_EQ(input.key_bindings.size(), 1u);

    // Capture into the first row, then leave: the capture ends, the window stays.
    ASSERT_EQ(window().row_keys[0].size(), 1u);
    const settings_interfacest::framest f = window().frame();
    // The spot lies on the first row's key, and clicking it starts the capture. The frame does not
    // move during this test, so f serves for the later clicks as well.
    click(f.L + 90, f.T + 7);
    ASSERT_TRUE(input.key_capture_active);
    EXPECT_EQ(window().capture_row, 0);
    // Leaving a capture returns true although the window stays open, unlike leaving a text entry,
    // which returns false. The return value alone therefore does not tell whether the window
    // closed.
    EXPECT_TRUE(feed({interface_key::LEAVESCREEN}));
    EXPECT_TRUE(window().open);
    EXPECT_FALSE(input.key_capture_active);
    EXPECT_EQ(window().capture_row, -1);

    // A completed capture replaces the row's binding.
    click(f.L + 90, f.T + 7);
    // The test plays the part of the input layer: it puts the pressed key into captured_inputs and
    // then sends the completion key that makes the window read it.
    input.captured_inputs = {{INPUT_KIND_KEY, 0, 'q'}};
    feed({interface_key::KEYBINDING_COMPLETE});
    ASSERT_EQ(input.key_bindings.size(), 1u);
    EXPECT_EQ(input.key_bindings.begin()->first.value, 'q');
    EXPECT_EQ(window().capture_row, -1);

    // A tab change in the middle of a capture ends it.
    click(f.L + 90, f.T + 7);
    ASSERT_TRUE(input.key_capture_active);
    change_tab(SETTINGS_TAB_ANNOUNCEMENTS);
    EXPECT_FALSE(input.key_capture_active);
}

TEST_F(SettingsWindow, RestoringDefaultsUsesTheBuiltInBindingsWhenTheFileIsMissingOrDamaged)
{
    enabler_inputst &input = *enabler.input;
    // The shipped defaults live under the install folder. The player's file in the preference
    // folder is another one, and restoring is expected to remove it.
    const fs::path defaults = roots_.install() / "data" / "init" / "interface.txt";
    // The first round has no defaults file at all, the second has one that cannot be read as
    // bindings. Both must end with the built-in table.
    for (const char *damage : {"missing", "garbage"}) {
        SCOPED_TRACE(damage);
        input.clear_bindings();
        input.add_binding({INPUT_KIND_KEY, 0, 'a'}, interface_key::SELECT);
        // A player's file has to exist beforehand, or its absence after the restore would prove
        // nothing.
        write_text_file(pref_file("interface.txt"), "[BIND:SELECT:REPEAT_NOT]\n[SYM:0:a]\n");
        // Removing a file that does not exist is not an error, so this line works in either round.
        fs::remove(defaults);
        if (std::string(damage) == "garbage")
            write_text_file(defaults, "\x01\x02 not a bindings file\n");
        window().open_window(SETTINGS_CONTEXT_TITLE);
        change_tab(SETTINGS_TAB_KEYBINDINGS);
        const settings_interfacest::framest f = window().frame();
        // The restore button, near the lower left corner of the frame.
        click(f.L + 5, f.B - 2);
        // Never an empty table: Esc still leaves.
        EXPECT_GT(input.key_bindings.size(), 100u);
        EXPECT_EQ(input.key_binding_display(interface_key::LEAVESCREEN), "ESC");
        EXPECT_FALSE(fs::exists(pref_file("interface.txt")));
        // Closes the window so that the next round opens it afresh.
        feed({interface_key::LEAVESCREEN});
    }

    input.clear_bindings();
    // Now the file is sound and holds two bindings. Exactly two afterwards shows that the file is
    // used and that the built-in table is not mixed in.
    write_text_file(defaults,
                    "[BIND:LEAVESCREEN:REPEAT_NOT]\n[SYM:0:ESC]\n[BIND:SELECT:REPEAT_NOT]\n[SYM:0:Enter]\n");
    window().open_window(SETTINGS_CONTEXT_TITLE);
    change_tab(SETTINGS_TAB_KEYBINDINGS);
    const settings_interfacest::framest f = window().frame();
    click(f.L + 5, f.B - 2);
    ASSERT_EQ(input.key_bindings.size(), 2u);
    // The old SELECT binding to 'a' must be gone: restoring replaces the table and does not merge
    // into it.
    for (const auto &[match, key] : input.key_bindings)
        EXPECT_NE(match.value, 'a');
}

TEST_F(SettingsWindow, TheLeftArrowLowersAndTheRightArrowRaises)
{
    // A value well inside the range of 912 to 1920, so the first clicks step by one without
    // reaching an end.
    init.windowed_x = 1000;
    window().open_window(SETTINGS_CONTEXT_TITLE);
    const int32_t width = entry_index("Initial window width (if windowed)");
    ASSERT_GE(width, 0);
    // With the list at its top, the band number equals the entry index and the row can be worked
    // out directly. The check on e.N below makes sure that the entry is among the bands shown.
    window().entry_scroll = 0;
    const settings_interfacest::entry_layoutst e = window().entry_layout();
    const int32_t row = e.U + 3 * width + 1;
    ASSERT_LT(width, e.N);
    click(e.left_arrow + 1, row);
    EXPECT_EQ(init.windowed_x, 999);
    click(e.right_arrow + 1, row);
    click(e.right_arrow + 1, row);
    EXPECT_EQ(init.windowed_x, 1001);
    // Below the least value the left arrow wraps to the most, not the other way.
    init.windowed_x = 912;
    click(e.left_arrow + 1, row);
    EXPECT_EQ(init.windowed_x, 1920);
    // The wrap works the other way too: one step above 1920 comes back to 912.
    click(e.right_arrow + 1, row);
    EXPECT_EQ(init.windowed_x, 912);
}

// Read back off the grid: every label whole, nothing printed over a frame's
// top or bottom edge, and each range inside its value field.
TEST_F(SettingsWindow, EntryListsKeepTextOffTheFrameEdges)
{
    window().open_window(SETTINGS_CONTEXT_TITLE);
    // Video and Game are the two tabs checked here, as both show their settings as a list of
    // entries in bands.
    for (const int32_t tab : {int32_t(SETTINGS_TAB_VIDEO), int32_t(SETTINGS_TAB_GAME)}) {
        change_tab(tab);
        blank_grids();
        window().render();
        const settings_interfacest::framest f = window().frame();
        const settings_interfacest::entry_layoutst e = window().entry_layout();
        // Cells that were never drawn read back as zero characters. Turning them into blanks lets
        // a label with spaces in it compare equal.
        const auto text_at = [](int32_t x, int32_t y, size_t count) {
            std::string s = seen_row(y, x, int32_t(count));
            std::replace(s.begin(), s.end(), '\0', ' ');
            return s;
        };
        for (int32_t k = 0; k < e.N && k < int32_t(window().entries.size()); ++k) {
            const world_gen_param_basest &entry = *window().entries[size_t(k)];
            // Row y is the band's top edge, y + 1 holds the text and y + 2 is the bottom edge. A
            // letter or digit on either edge means that text has run over the frame.
            const int32_t y = e.U + 3 * k;
            SCOPED_TRACE(entry.label);
            EXPECT_EQ(text_at(f.L + 4, y + 1, entry.label.size()), entry.label);
            for (int32_t x = f.L + 2; x <= e.E; ++x) {
                EXPECT_FALSE(std::isalnum(seen_char(x, y))) << x;
                EXPECT_FALSE(std::isalnum(seen_char(x, y + 2))) << x;
            }
            if (!entry.has_range())
                continue;
            const std::string range =
                "(" + std::to_string(entry.get_minimum()) + " to " + std::to_string(entry.get_maximum()) + ")";
            // Reads just the inside of the value field. If it spans columns 50 to 90, this takes
            // 39 cells from 51 to 89 and leaves out both borders.
            const std::string field = text_at(e.value_first + 1, y + 1, size_t(e.value_last - e.value_first - 1));
            EXPECT_NE(field.find(range), std::string::npos) << field;
        }
    }
}

// The two-line "Report (Active)" title keeps a blank row above the first
// announcement, and the filter lists read in white and light grey.
TEST_F(SettingsWindow, AnnouncementsHeaderStaysAboveTheRows)
{
    window().open_window(SETTINGS_CONTEXT_TITLE);
    change_tab(SETTINGS_TAB_ANNOUNCEMENTS);
    blank_grids();
    // Arranging first gives the widgets their places, so the rows are where the drawing expects
    // them.
    window().root.arrange();
    window().render();
    int32_t active_x = 0, active_y = 0, first_x = 0, first_y = 0;
    ASSERT_TRUE(find_seen("(Active)", active_x, active_y));
    ASSERT_TRUE(find_seen("Weapon twist", first_x, first_y));
    // Two rows further down leaves one blank between: with "(Active)" on row 10, the first
    // announcement may start on row 12 at the earliest.
    EXPECT_GE(first_y, active_y + 2);
    int32_t all_x = 0, all_y = 0;
    ASSERT_TRUE(find_seen("Combat", all_x, all_y));
    const screen_cellst &top = scoped_screen::top_cell(all_x, all_y);
    // Text can be on the top layer or on the base grid. A zero character on top means that nothing
    // is drawn there, and the base cell counts.
    const screen_cellst &label = top.ch != 0 ? top : scoped_screen::cell(all_x, all_y);
    EXPECT_EQ(label.fg[0], gps.palette[7][0]);
    EXPECT_EQ(label.fg[1], gps.palette[7][1]);
}

TEST_F(SettingsWindow, VideoTabWithoutUsableDisplayModes)
{
    settings_interfacest::display_modes = no_modes;
    scoped_screen::set_graphics(true);
    window().open_window(SETTINGS_CONTEXT_TITLE);
    EXPECT_TRUE(window().fullscreen_widths.empty());
    blank_grids();
    window().render();
    EXPECT_TRUE(shows("No fullscreen resolutions detected."));
    EXPECT_FALSE(shows("Windowed"));
    // The window width keeps its own maximum.
    const auto &width = dynamic_cast<world_gen_param_memberst &>(
        *window().entries[size_t(entry_index("Initial window width (if windowed)"))]);
    EXPECT_EQ(width.maximum, 1920);

    // The modes are read when the window opens, so it has to be opened again before the new list
    // shows.
    settings_interfacest::display_modes = two_modes;
    window().open_window(SETTINGS_CONTEXT_TITLE);
    EXPECT_EQ(window().fullscreen_widths, (std::vector<int32_t>{0, 1920, 2560}));
    // Casting to a reference throws if the entry is of another type, which fails the test at once
    // instead of leaving a null pointer.
    const auto &wide = dynamic_cast<world_gen_param_memberst &>(
        *window().entries[size_t(entry_index("Initial window width (if windowed)"))]);
    // The 2560 mode widens the fullscreen choice but not the windowed width, whose maximum stays
    // at 1920.
    EXPECT_EQ(wide.maximum, 1920);
    blank_grids();
    window().render();
    EXPECT_TRUE(shows("Detect"));
    // Choosing "Detect" stores 0 x 0.
    init.fullscreen_x = 1920;
    init.fullscreen_y = 1080;
    const settings_interfacest::framest f = window().frame();
    // The first click opens the list of resolutions; the second, on the same row, picks its top
    // line, which is "Detect".
    click(f.L + 34, f.T + 12);
    ASSERT_TRUE(window().resolution_list_open);
    click(f.L + 25, f.T + 12);
    EXPECT_EQ(init.fullscreen_x, 0);
    EXPECT_EQ(init.fullscreen_y, 0);
    EXPECT_FALSE(window().resolution_list_open);
}

TEST_F(SettingsWindow, AudioTabPercentagesAndSliders)
{
    // Percentages round down, so 254 of 255, about 99.6, still reads 99%. The exception is at the
    // bottom: 1 of 255 is under half a percent but shows as 1%, which keeps 0% for silence.
    EXPECT_EQ(volume_percent_text(254), "99%");
    EXPECT_EQ(volume_percent_text(253), "99%");
    EXPECT_EQ(volume_percent_text(255), "100%");
    EXPECT_EQ(volume_percent_text(1), "1%");
    EXPECT_EQ(volume_percent_text(0), "0%");

    // The sliders need sound to be allowed; with this flag set the tab shows a notice, as checked
    // at the end.
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    init.master_volume = 254;
    window().open_window(SETTINGS_CONTEXT_TITLE);
    change_tab(SETTINGS_TAB_AUDIO);
    blank_grids();
    window().render();
    EXPECT_TRUE(shows("Master Volume: 99%"));

    // A click left of the bar gives the least value, one past its end the most.
    const settings_interfacest::framest f = window().frame();
    click(f.L + 3, f.T + 8);
    EXPECT_EQ(init.master_volume, 0);
    click(f.L + 107, f.T + 28);
    EXPECT_EQ(init.average_time_between_songs, 600);
    click(f.L + 3, f.T + 28);
    EXPECT_EQ(init.average_time_between_songs, 10);

    // The flag is looked at on drawing, so the notice appears without reopening the window.
    init.media_flags.set_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    blank_grids();
    window().render();
    EXPECT_TRUE(shows("Audio has been manually disabled."));
}

TEST_F(SettingsWindow, DifficultyIsAWorkingCopyUntilClosedInKeepsteadPlay)
{
    // plotinfo is shared by the whole program, so its record is kept here and put back at the end.
    const difficultyst saved = plotinfo.difficulty;
    plotinfo.difficulty.enemy_preset = DIFFICULTY_ENEMY_HARD;
    apply_enemy_preset(plotinfo.difficulty);
    plotinfo.difficulty.economy_preset = DIFFICULTY_ECONOMY_NORMAL;
    apply_economy_preset(plotinfo.difficulty);
    plotinfo.difficulty.enemy_preset = DIFFICULTY_ENEMY_CUSTOM;  // matched afresh on opening

    // Opening copies the game's record and works out the presets from the values. The stored label
    // says CUSTOM, yet the copy comes up as HARD because its numbers match.
    window().open_window(SETTINGS_CONTEXT_KEEPSTEAD);
    EXPECT_EQ(window().difficulty.enemy_preset, DIFFICULTY_ENEMY_HARD);
    EXPECT_EQ(window().difficulty.economy_preset, DIFFICULTY_ECONOMY_NORMAL);
    // This value belongs to the enemy group. Matching again turns that group to CUSTOM and leaves
    // the economy preset alone.
    window().difficulty.siege_frequency = 3;
    match_difficulty_presets(window().difficulty);
    EXPECT_EQ(window().difficulty.enemy_preset, DIFFICULTY_ENEMY_CUSTOM);
    EXPECT_EQ(window().difficulty.economy_preset, DIFFICULTY_ECONOMY_NORMAL);
    EXPECT_NE(plotinfo.difficulty.siege_frequency, 3);

    build_difficulty_entries(window().difficulty, window().entries);
    // The count and the two indices below pin the order of the list, so an added entry shifts the
    // later ones.
    EXPECT_EQ(window().entries.size(), 118u);
    const auto &civs = *window().entries[0];
    std::string text;
    civs.get_text(text);
    EXPECT_EQ(text, "Yes");
    EXPECT_EQ(window().entries[38]->label, "Diplomacy tree-fell count");
    EXPECT_EQ(window().entries[86]->label, "Land holder population trigger 10 (mods)");

    // Closing in keepstead play is the moment when the working copy goes into the game's record.
    click_done();
    EXPECT_EQ(plotinfo.difficulty.siege_frequency, 3);

    // From the title the game's record is never touched.
    window().open_window(SETTINGS_CONTEXT_TITLE);
    window().difficulty.siege_frequency = 9;
    click_done();
    EXPECT_EQ(plotinfo.difficulty.siege_frequency, 3);
    plotinfo.difficulty = saved;
}

TEST_F(SettingsWindow, ClassicGlyphToggleSwapsTheInterfaceSlotsOnlyOutsideTheTitle)
{
    scoped_screen::set_graphics(true);
    // The first slot of the set is the twin of the first interface slot.
    const int32_t first = interface_tile_ranges().front().first;
    const int32_t live = gps.texture_indices.slot[first];
    const int32_t other = gps.interface_tile_set.slot[0];
    // Two made-up numbers that cannot be mistaken for each other, so a swap shows at once. The
    // real slots are put back at the end.
    gps.texture_indices.slot[first] = 1234;
    gps.interface_tile_set.slot[0] = 5678;
    const int32_t art = init.interface_art[0], twin = init.interface_art_twin[0];

    window().open_window(SETTINGS_CONTEXT_TITLE);
    const int32_t classic = entry_index("Use Classic ASCII glyphs");
    // The entry is a yes/no toggle, so a click flips it at once and no typing starts.
    click_value(classic);
    EXPECT_FALSE(init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS));
    EXPECT_EQ(init.interface_art[0], twin);  // the settings' own sets follow the mode
    EXPECT_EQ(gps.texture_indices.slot[first], 1234);
    EXPECT_TRUE(gps.texture_refresh_requested);
    click_value(classic);
    EXPECT_EQ(init.interface_art[0], art);

    // Opened during play, the same toggle exchanges the live slots with the set. A second click
    // exchanges them back, so the pair ends as it began.
    window().open_window(SETTINGS_CONTEXT_ADVENTURE);
    click_value(classic);
    EXPECT_EQ(gps.texture_indices.slot[first], 5678);
    EXPECT_EQ(gps.interface_tile_set.slot[0], 1234);
    click_value(classic);
    EXPECT_EQ(gps.texture_indices.slot[first], 1234);
    EXPECT_EQ(gps.interface_tile_set.slot[0], 5678);
    EXPECT_TRUE(init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS));

    gps.texture_indices.slot[first] = live;
    gps.interface_tile_set.slot[0] = other;
    gps.texture_refresh_requested = false;
}

TEST_F(SettingsWindow, ClassicGlyphToggleKeepsTheKeepsteadViewCentred)
{
    // In graphics the map view is 100 x 50 tiles; the classic grid is the
    // settings' columns and rows.
    scoped_screen::set_graphics(true);
    // The view lives on this test's stack while gps points at it, so the old pointer must be put
    // back before the test returns.
    map_layer_bufferst view;
    view.columns = 100;
    view.rows = 50;
    map_layer_bufferst *saved_view = gps.map_layer_buffer[0];
    gps.map_layer_buffer[0] = &view;
    const int32_t saved_columns = init.grid_columns, saved_rows = init.grid_rows;
    init.grid_columns = 160;
    init.grid_rows = 60;
    const int32_t saved_mode = gamemode;
    scrollx = 200;
    scrolly = 100;

    gamemode = GAMEMODE_KEEPSTEAD;
    window().open_window(SETTINGS_CONTEXT_KEEPSTEAD);
    const int32_t classic = entry_index("Use Classic ASCII glyphs");
    click_value(classic);
    // The middle tile stays put: 200 plus half of 100 is 250, less half of 160 gives 170. Down the
    // screen, 100 + 25 - 30 gives 95.
    EXPECT_EQ(scrollx, 200 + 50 - 80);
    EXPECT_EQ(scrolly, 100 + 25 - 30);
    click_value(classic);
    EXPECT_EQ(scrollx, 200);
    EXPECT_EQ(scrolly, 100);

    // Outside keepstead play there is no keepstead view to move.
    gamemode = GAMEMODE_ADVENTURE;
    window().open_window(SETTINGS_CONTEXT_ADVENTURE);
    click_value(classic);
    EXPECT_EQ(scrollx, 200);
    // Flips the toggle once more so that the display mode is as it was before the adventure part.
    click_value(classic);

    gamemode = saved_mode;
    init.grid_columns = saved_columns;
    init.grid_rows = saved_rows;
    gps.map_layer_buffer[0] = saved_view;
    gps.texture_refresh_requested = false;
}

TEST_F(SettingsWindow, DyedClothingToggleMarksEveryUnitInItsMode)
{
    // The world's list borrows a pointer to this local unit. It is taken off again on the last
    // line, before the unit goes out of scope.
    unitst unit;
    world.units_all.push_back(&unit);
    gamemode = GAMEMODE_KEEPSTEAD;
    window().open_window(SETTINGS_CONTEXT_KEEPSTEAD);
    change_tab(SETTINGS_TAB_GAME);
    const int32_t adv = entry_index("Display worn clothing dyes (adv mode)");
    const int32_t keep = entry_index("Display worn clothing dyes (keep mode)");
    ASSERT_GE(adv, 0);
    ASSERT_GE(keep, 0);
    // The game is in keepstead mode, so the adventure setting has no bearing on how the unit is
    // drawn now and must not ask for a new picture.
    click_value(adv);
    EXPECT_EQ(unit.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE, 0u);
    click_value(keep);
    EXPECT_EQ(unit.flags4 & UNIT_FLAGS4_REBUILD_TEXTURE, uint32_t(UNIT_FLAGS4_REBUILD_TEXTURE));
    world.units_all.pop_back();
}
