// The preference files: their lines as the reader takes them back, the
// announcement flags, a preference folder that cannot be written (portable
// mode and its marker), and a write that fails half way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "defs/announcement_tokens.h"
#include "defs/converters/announcement_names.h"
#include "keepstead/announcement_settings.h"
#include "screens/preference_writers.h"
#include "screens/settings_interface.h"
#include "screens/support/front_end_fixture.h"
#include "screens/world_gen_param.h"
#include "ui/buttons.h"
#include "ui/table.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"

namespace fs = std::filesystem;

namespace {

// Compares whole lines, brackets included, for settings whose position in the file is not part of
// the check.
bool has_line(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Kept at namespace scope because preference_message is a plain function pointer and cannot carry
// a fixture with it. It outlives each test, so SetUp empties it.
std::vector<std::string> messages;
void record_message(const std::string &text) { messages.push_back(text); }

} // namespace

// Routes preference_message into the messages list for the length of a test, so that the exact
// wording and the number of messages can be checked. A screen is opened as well, since some tests
// work through the settings window.
class PreferenceWriters : public front_end_fixture {
protected:
    void SetUp() override
    {
        front_end_fixture::SetUp();
        saved_message_ = preference_message;
        preference_message = record_message;
        messages.clear();
        open_screen();
    }
    void TearDown() override
    {
        preference_message = saved_message_;
        front_end_fixture::TearDown();
    }
    // The same file name under the two roots: this one is used normally, install_file's once
    // portable mode is on.
    fs::path pref_file(const std::string &name) const { return roots_.pref() / "prefs" / name; }
    fs::path install_file(const std::string &name) const { return roots_.install() / "prefs" / name; }

private:
    void (*saved_message_)(const std::string &) = nullptr;
};

TEST_F(PreferenceWriters, GamePlayWriterWordsAndTheEmbarkRange)
{
    d_init.autosave = D_INIT_AUTOSAVE_NONE;
    d_init.post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_NO;
    d_init.embark_tunnel = D_INIT_EMBARK_TUNNEL_NO;
    d_init.embark_rect_width = 4;
    d_init.embark_rect_height = 4;
    // Element 2 is the one written as NICKNAME_LEGENDS, and the value 7 comes out as REPLACE_ALL.
    d_init.nickname[2] = 7;
    ASSERT_TRUE(save_d_init_file());
    const std::vector<std::string> lines = file_lines(pref_file("d_init.txt"));
    // The count is asserted before lines are picked by index, so a missing line stops the test
    // here instead of shifting the later checks.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "[AUTOSAVE:NONE]");
    EXPECT_TRUE(has_line(lines, "[POST_PREPARE_EMBARK_CONFIRMATION:NO]"));
    EXPECT_TRUE(has_line(lines, "[SHOW_EMBARK_TUNNEL:NO]"));
    EXPECT_EQ(lines[17], "[EMBARK_RECTANGLE:4:4]");
    EXPECT_TRUE(has_line(lines, "[NICKNAME_LEGENDS:REPLACE_ALL]"));
    EXPECT_EQ(lines.back(), "[VERTICAL_SCROLL_SPEED_WORLD_FAST:" + std::to_string(d_init.scroll_speed[7]) + "]");

    // What was written reads back the same.
    play_settingsst before = d_init;
    d_init.embark_rect_width = 9;
    d_init.autosave = D_INIT_AUTOSAVE_YEARLY;
    std::ifstream in(pref_file("d_init.txt"));
    d_init.read_stream(in);
    EXPECT_EQ(d_init.embark_rect_width, before.embark_rect_width);
    EXPECT_EQ(d_init.autosave, D_INIT_AUTOSAVE_NONE);

    // The embark entries accept what the reader accepts: 2 to 16.
    settings_interfacest &window = game.main_interface.settings;
    window.build_game_entries();
    ASSERT_EQ(window.entries.size(), 70u);
    // The cast to a reference throws if entry 19 is of another type; the label check then confirms
    // that it is the width and not a neighbour.
    auto &width = dynamic_cast<world_gen_param_memberst &>(*window.entries[19]);
    EXPECT_EQ(width.label, "Default embark width");
    EXPECT_EQ(width.minimum, 2);
    EXPECT_EQ(width.maximum, 16);
    // The entry works directly on d_init: the typed 1 is below the minimum, so 2 is stored at
    // once, with no save in between.
    width.set_from_text("1");
    EXPECT_EQ(d_init.embark_rect_width, 2);
}

TEST_F(PreferenceWriters, InitWriterWordsForModesAndFlags)
{
    // Mode 4 is written as plain YES, while NO_EXCLUSIVE further down has a word of its own.
    init.windowed_mode = 4;
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_SOFTWARE);
    // The software flag is set too, yet the mode written is TEXT: with both flags set, the text
    // flag decides the word.
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_TEXT);
    init.texture_filter = INIT_TEXTURE_FILTER_LANCZOS;
    ASSERT_TRUE(save_init_file());
    std::vector<std::string> lines = file_lines(pref_file("init.txt"));
    EXPECT_EQ(lines[9], "[WINDOWED:YES]");
    EXPECT_TRUE(has_line(lines, "[PRINT_MODE:TEXT]"));
    EXPECT_EQ(lines.back(), "[TEXTURE_PARAM:LANCZOS]");

    init.windowed_mode = INIT_WINDOWED_NO_EXCLUSIVE;
    ASSERT_TRUE(save_init_file());
    lines = file_lines(pref_file("init.txt"));
    EXPECT_EQ(lines[9], "[WINDOWED:NO_EXCLUSIVE]");
    // Set to something other than what the file holds, so the last check can pass only through the
    // reader.
    init.windowed_mode = INIT_WINDOWED_YES;
    std::ifstream in(pref_file("init.txt"));
    init.read_settings_stream(in);
    EXPECT_EQ(init.windowed_mode, INIT_WINDOWED_NO_EXCLUSIVE);
}

TEST_F(PreferenceWriters, AnnouncementFlagsAndTypesWithNoneSet)
{
    // Starts from all zero, so that the words on each line come from the flags set in this test
    // and not from defaults loaded earlier.
    std::fill(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), 0u);
    // 0x85 is 0x80 + 0x04 + 0x01, three bits, and they give the three words BOX, R and ALERT on
    // the first line.
    d_init.announcement_flags[0] = 0x85;
    d_init.announcement_flags[1] = ANNOUNCEMENT_FLAG_PAUSE | 0x100;  // only the eight bits are written
    ASSERT_TRUE(save_announcements_file());
    const std::vector<std::string> lines = file_lines(pref_file("announcements.txt"));
    EXPECT_EQ(lines[0], "[REACHED_PEAK:BOX:R:ALERT]");
    std::string token;
    EXPECT_EQ(lines[1], "[" + get_announcement_type_token(1, token) + ":P]");
    // A type with no flags still gets a line with its bare token. The call also leaves token
    // holding the name of type 2, which the defaults text below is built from.
    EXPECT_EQ(lines[2], "[" + get_announcement_type_token(2, token) + "]");

    // A type switched off stays off after the defaults are read again.
    std::istringstream defaults("[" + token + ":BOX:P]\n");
    // Plays the part of the shipped defaults, which turn BOX and P on for type 2, so there is
    // something for the written file to switch off.
    read_announcement_stream(defaults);
    EXPECT_EQ(d_init.announcement_flags[2], ANNOUNCEMENT_FLAG_BOX | ANNOUNCEMENT_FLAG_PAUSE);
    std::ifstream written(pref_file("announcements.txt"));
    // Reading must replace a type's flags and not add to them: the bare token takes type 2 from
    // BOX and PAUSE back to 0. This is why the writer may not leave out types without flags.
    read_announcement_stream(written);
    EXPECT_EQ(d_init.announcement_flags[2], 0u);
    EXPECT_EQ(d_init.announcement_flags[0], 0x85u);
}

TEST_F(PreferenceWriters, AnnouncementClicksAreWrittenOnlyWhenTheWindowCloses)
{
    // With all flags clear the "Keep" button starts at "No", and the line written at the end holds
    // a single word.
    d_init.announcement_flags[0] = 0;
    settings_interfacest &window = game.main_interface.settings;
    window.open_window(SETTINGS_CONTEXT_TITLE);
    auto strip = std::dynamic_pointer_cast<widgets::tabs>(window.root.get_child("Tabs"));
    ASSERT_NE(strip, nullptr);
    auto page = strip->children[SETTINGS_TAB_ANNOUNCEMENTS]->as_container();
    std::shared_ptr<widgets::table> table;
    for (const auto &child : page->children)
        if (auto t = std::dynamic_pointer_cast<widgets::table>(child))
            table = t;
    ASSERT_NE(table, nullptr);
    // "Reached peak" is an "Other" row; the "Keep" column holds bit 16.
    std::shared_ptr<widgets::container> row;
    // Finds the row by the text of its first child, so the test does not depend on where the row
    // stands in the table.
    for (const auto &r : table->body->children) {
        auto c = std::dynamic_pointer_cast<widgets::container>(r);
        auto name = c ? std::dynamic_pointer_cast<widgets::text>(c->children[0]) : nullptr;
        if (name && name->value == "Reached peak")
            row = c;
    }
    ASSERT_NE(row, nullptr);
    // Fixes the row's layout before child 5 is taken as the "Keep" button; a column added or
    // removed fails here first.
    ASSERT_EQ(row->children.size(), 9u);
    auto keep = std::dynamic_pointer_cast<widgets::better_button>(row->children[5]);
    EXPECT_EQ(keep->get_label(), "No");
    keep->on_click();
    // The click changes the flags in memory at once, but no file exists until save_and_close.
    EXPECT_EQ(d_init.announcement_flags[0], uint32_t(ANNOUNCEMENT_FLAG_D_DISPLAY));
    EXPECT_EQ(keep->get_label(), "Yes");
    EXPECT_FALSE(fs::exists(pref_file("announcements.txt")));
    window.save_and_close();
    EXPECT_EQ(file_lines(pref_file("announcements.txt"))[0], "[REACHED_PEAK:D_D]");
    // Types without a name get no row.
    std::string name;
    EXPECT_EQ(get_announcement_type_name(23, name), "None");
}

TEST_F(PreferenceWriters, UnwritablePreferenceFolderSwitchesToPortableModeAndLosesNothing)
{
    // Old contents that the failed write must leave as they were: the new text goes to the
    // .partial file first, so init.txt itself is not touched.
    write_text_file(pref_file("init.txt"), "[SOUND:NO]\n");
    // A folder where the .partial file would go cannot be opened for writing.
    fs::create_directories(pref_file("init.txt.partial"));
    // A value to recognise later, both in the file written to the new root and after it is read
    // back.
    init.master_volume = 77;
    game.main_interface.settings.open_window(SETTINGS_CONTEXT_TITLE);
    game.main_interface.settings.save_and_close();

    // One sentence naming the file, the system's reason and the new folder;
    // never the internal name of the half-written file.
    const std::string expected = "Could not write " + pref_file("init.txt").string() +
                                 ": Is a directory; settings are now kept beside the program in " +
                                 (roots_.install() / "prefs").string() + ".";
    // Closing the window saves several files, but there is one message: after the first failure
    // the mode has changed, and the other files go straight to the new root.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
    // The same sentence goes to the error log, which is looked up relative to the working
    // directory.
    EXPECT_NE(read_text_file("errorlog.txt").find(expected), std::string::npos);
    EXPECT_TRUE(portable_mode());
    EXPECT_EQ(read_text_file(pref_file("init.txt")), "[SOUND:NO]\n");
    // The file that failed is written again in the new root, as are the rest.
    EXPECT_TRUE(has_line(file_lines(install_file("init.txt")), "[MASTER_VOLUME:77]"));
    // All the files must move together. If some stayed in the preference folder, the settings
    // would be split between two roots and the next start would miss a part of them.
    for (const char *name : {"d_init.txt", "announcements.txt", "interface.txt"}) {
        EXPECT_TRUE(fs::exists(install_file(name))) << name;
        EXPECT_FALSE(fs::exists(pref_file(name))) << name;
    }
    // The next start finds the settings where they went.
    EXPECT_TRUE(fs::exists(install_file("portable.txt")));
    // Stands in for a new start: the mode is off in memory while portable.txt is still on disk,
    // and read_settings_files has to turn the mode on again and load the volume of 77 from there.
    set_portable_mode(false);
    init.read_settings_files();
    EXPECT_TRUE(portable_mode());
    EXPECT_EQ(init.master_volume, 77);

    // Switching back off removes the marker from the install folder.
    fs::remove_all(pref_file("init.txt.partial"));
    // Changing the mode does not touch the disk by itself; save_portable_marker brings the marker
    // into line with the mode, which here means removing it.
    set_portable_mode(false);
    EXPECT_TRUE(save_portable_marker());
    EXPECT_FALSE(fs::exists(install_file("portable.txt")));
}

TEST_F(PreferenceWriters, AFullDiskSaysSoAndTheFileGoesToTheOtherRoot)
{
    write_text_file(pref_file("d_init.txt"), "[AUTOSAVE:YEARLY]\n");
    // Every write into the .partial file fails: it leads to a full device.
    fs::create_symlink("/dev/full", pref_file("d_init.txt.partial"));
    d_init.autosave = D_INIT_AUTOSAVE_SEASONAL;
    // True although the first write failed: the result tells whether the settings were stored
    // somewhere, and the second root took them.
    EXPECT_TRUE(save_d_init_file());
    EXPECT_EQ(read_text_file(pref_file("d_init.txt")), "[AUTOSAVE:YEARLY]\n");
    // symlink_status looks at the link itself and not at the device behind it, so this checks that
    // the leftover .partial entry is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(pref_file("d_init.txt.partial"))));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Could not write " + pref_file("d_init.txt").string() +
                               ": No space left on device; settings are now kept beside the program in " +
                               (roots_.install() / "prefs").string() + ".");
    EXPECT_TRUE(portable_mode());
    EXPECT_EQ(file_lines(install_file("d_init.txt"))[0], "[AUTOSAVE:SEASONAL]");
}

TEST_F(PreferenceWriters, BothRootsUnwritableKeepTheModeAndSayWhyOneLineEach)
{
    write_text_file(pref_file("init.txt"), "[SOUND:NO]\n");
    fs::create_directories(pref_file("init.txt.partial"));
    // Blocks the second root in the same way, so the retry fails as well.
    fs::create_directories(install_file("init.txt.partial"));
    EXPECT_FALSE(save_init_file());
    // Portable mode must not stay on after the retry failed, since nothing was stored beside the
    // program.
    EXPECT_FALSE(portable_mode());
    ASSERT_EQ(messages.size(), 1u);
    // One message with a line for each root, in the order they were tried, and then what this
    // means for the player. The sentence about the new folder is absent because no switch took
    // place.
    EXPECT_EQ(messages[0], "Could not write " + pref_file("init.txt").string() + ": Is a directory.\n" +
                               "Could not write " + install_file("init.txt").string() + ": Is a directory.\n" +
                               "The changed settings last only until the program ends.");
    EXPECT_EQ(messages[0].find(".partial"), std::string::npos);
    EXPECT_EQ(read_text_file(pref_file("init.txt")), "[SOUND:NO]\n");
    // The failed retry leaves no init.txt behind in the install folder either.
    EXPECT_FALSE(fs::exists(install_file("init.txt")));
}
