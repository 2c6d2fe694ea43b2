/*
 * Checks how bindings travel between the table in enabler_inputst and its text form, in both
 * directions. Small texts go through read_bindings() and write_bindings() on string streams, while
 * load_bindings() and save_bindings() work on real files under scratch folders for the player's
 * and the installed data. Complaints about bad lines arrive on stdout, so the tests capture it and
 * compare it word for word. Round trips write a table, read it into an empty one and compare the
 * sorted pairs. The last tests cover the two fallbacks: built-in bindings when none could be read,
 * and a folder beside the program when a save fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/support/services_fixtures.h"
#include "support/input_fixture.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

using bindings_file = input_test;

// Puts the command first and sorts by it, then by input, so two tables compare equal when they
// hold the same pairs in whatever order they were added. Duplicates are kept, so a pair bound
// twice on one side shows up as a difference.
std::vector<std::pair<int32_t, input_matchst>> sorted_pairs(const enabler_inputst &in)
{
    std::vector<std::pair<int32_t, input_matchst>> pairs;
    for (const auto &[match, key] : in.key_bindings)
        pairs.emplace_back(key, match);
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}

// Scans the whole table, because it is keyed by input and not by command. The result comes in
// table order, not file order, so tests that expect several inputs sort both sides first.
std::vector<input_matchst> inputs_of(const enabler_inputst &in, int32_t key)
{
    std::vector<input_matchst> result;
    for (const auto &[match, k] : in.key_bindings)
        if (k == key)
            result.push_back(match);
    return result;
}

// Returns what the reader printed; an empty string means it had no complaint. GoogleTest allows
// one stdout capture at a time, so a caller must not have its own capture open here.
std::string read_from(enabler_inputst &in, const std::string &text)
{
    std::istringstream stream(text);
    testing::internal::CaptureStdout();
    in.read_bindings(stream);
    return testing::internal::GetCapturedStdout();
}

TEST_F(bindings_file, player_file_wins_key_by_key)
{
    scratch_roots roots;
    fs::create_directories(roots.pref() / "prefs");
    fs::create_directories(roots.install() / "data/init");
    fs::copy_file(fs::path(DV_TEST_DATA_DIR) / "input/player_interface.txt", roots.pref() / "prefs/interface.txt");
    fs::copy_file(fs::path(DV_TEST_DATA_DIR) / "input/default_interface.txt",
                  roots.install() / "data/init/interface.txt");

    testing::internal::CaptureStdout();
    // The player's file has to go in first: a command that already has a binding skips its block
    // in a later file, so the defaults only fill the gaps. Loaded the other way round, the
    // defaults would win.
    EXPECT_TRUE(input.load_bindings("prefs/interface.txt", false));
    EXPECT_TRUE(input.load_bindings("data/init/interface.txt", true));
    // A missing file gives false, yet its "Loading bindings" line is still printed, as the
    // expected output shows.
    EXPECT_FALSE(input.load_bindings("prefs/missing.txt", false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading bindings from prefs/interface.txt\n"
              "Loading bindings from data/init/interface.txt\n"
              "Loading bindings from prefs/missing.txt\n");

    // Exactly one input is expected, so a default for SELECT added on top of the player's choice
    // would fail here.
    EXPECT_EQ(inputs_of(input, interface_key::SELECT), std::vector<input_matchst>{key_input(13)});
    EXPECT_EQ(input.get_repeat_mode(interface_key::SELECT), REPEAT_FAST);
    EXPECT_EQ(inputs_of(input, interface_key::LEAVESCREEN), std::vector<input_matchst>{key_input(27)});
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "Enter");
}

TEST_F(bindings_file, bad_lines_are_reported_and_skipped)
{
    // One text walks through the reader's states. A BIND line with a known name opens a block, an
    // unknown name leaves no command to bind to, and a line that is no setting closes the block,
    // so [SYM:0:b] near the end binds nothing. A faulty line inside a block loses only itself; the
    // lines after it still count.
    const std::string out = read_from(input,
                                      "[VERSION:1]\n"
                                      "[SYM:0:Space]\n"  // before any BIND: ignored quietly
                                      "[BIND:NOPE:REPEAT_NOT]\n"
                                      "[SYM:0:a]\n"  // belongs to the unknown key: ignored quietly
                                      "[BIND:SELECT:REPEAT_SOMETIMES]\n"
                                      "[SYM:0:Spcae]\n"
                                      "[SYM:0:Enter] trailing comment\n"
                                      "[KEY:\xc3\xa9]\n"
                                      "[KEY:\xff]\n"
                                      "[KEY:A]\n"
                                      "[KEY::]\n"
                                      "[KEY:]]\n"
                                      "[BUTTON:0:0]\n"
                                      "[BUTTON:0:256]\n"
                                      "[BUTTON:2:4]\n"
                                      "[MOUSEWHEEL:0:up]\n"
                                      "[MOUSEWHEEL:1:DOWN]\n"
                                      "this line ends the block\n"
                                      "[SYM:0:b]\n"
                                      "[BIND:LEAVESCREEN:REPEAT_NOT]\n"
                                      "[SYM:0:ESC]\n");
    // The complaints come in file order and quote either the bad name or the whole line. Button
    // numbers 0 and 256 are both refused, just outside the range 1 to 255, and the wheel direction
    // is case-sensitive, so "up" fails where "DOWN" passes.
    EXPECT_EQ(out, "Unknown binding: NOPE\n"
                   "Broken repeat request: REPEAT_SOMETIMES\n"
                   "Unknown SDLKey: Spcae\n"
                   "Broken unicode: [KEY:\xc3\xa9]\n"
                   "Broken button (should be [BUTTON:#:#]): [BUTTON:0:0]\n"
                   "Broken button (should be [BUTTON:#:#]): [BUTTON:0:256]\n"
                   "Broken mousewheel (should be [MOUSEWHEEL:#:UP|DOWN]: [MOUSEWHEEL:0:up]\n");
    // [KEY:A] becomes the lower-case key 97 plus shift. [KEY::] and [KEY:]] give 58 and 93, the
    // codes of ':' and ']', so the reader must not take those characters as the end of the value.
    // Modifier 2 is ctrl and 1 is shift, and wheel down is stored as -1.
    const std::vector<input_matchst> select = {
        key_input(13),
        key_input(0),  // a byte that cannot start UTF-8 decodes to 0
        key_input(97, MODIFIER_SHIFT),
        key_input(58),
        key_input(93),
        {INPUT_KIND_BUTTON, MODIFIER_CTRL, 4},
        {INPUT_KIND_WHEEL, MODIFIER_SHIFT, -1},
    };
    std::vector<input_matchst> got = inputs_of(input, interface_key::SELECT);
    std::vector<input_matchst> want = select;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // The unknown repeat name leaves the mode at REPEAT_NOT, and the block's inputs are still
    // read.
    EXPECT_EQ(input.get_repeat_mode(interface_key::SELECT), REPEAT_NOT);
    EXPECT_EQ(inputs_of(input, interface_key::LEAVESCREEN), std::vector<input_matchst>{key_input(27)});
    // Seven inputs for SELECT and one for LEAVESCREEN make 8, so no ignored line was bound to some
    // other command.
    EXPECT_EQ(input.key_bindings.size(), select.size() + 1);
}

TEST_F(bindings_file, buttons_4_and_5_are_the_wheel_only_in_old_files)
{
    // Button 6 is the control: it stays a button under each header, while 4 and 5 turn into wheel
    // values 1 and -1 unless the file states version 1.
    const char *body = "[BIND:SELECT:REPEAT_NOT]\n[BUTTON:0:4]\n[BUTTON:0:5]\n[BUTTON:0:6]\n";
    struct {
        std::string header;
        std::vector<input_matchst> bound;
    } cases[] = {
        {"", {{INPUT_KIND_WHEEL, 0, 1}, {INPUT_KIND_WHEEL, 0, -1}, {INPUT_KIND_BUTTON, 0, 6}}},
        {"[VERSION:0]\n", {{INPUT_KIND_WHEEL, 0, 1}, {INPUT_KIND_WHEEL, 0, -1}, {INPUT_KIND_BUTTON, 0, 6}}},
        {"[VERSION:1]\n", {{INPUT_KIND_BUTTON, 0, 4}, {INPUT_KIND_BUTTON, 0, 5}, {INPUT_KIND_BUTTON, 0, 6}}},
        // A version without digits is ignored, so the file still reads as old.
        {"[VERSION:x]\n", {{INPUT_KIND_WHEEL, 0, 1}, {INPUT_KIND_WHEEL, 0, -1}, {INPUT_KIND_BUTTON, 0, 6}}},
    };
    for (const auto &c : cases) {
        // Each case needs an empty table. With SELECT still bound from the case before, the block
        // would be skipped and the old inputs compared.
        enabler_inputst fresh;
        EXPECT_EQ(read_from(fresh, c.header + body), "");
        std::vector<input_matchst> got = inputs_of(fresh, interface_key::SELECT);
        std::vector<input_matchst> want = c.bound;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.header;
    }
}

// Old files bound the wheel as buttons 4 (up) and 5 (down), each to its own
// command: the scroll commands must keep their direction, whichever block comes
// first and whatever modifiers the line carries.
TEST_F(bindings_file, old_wheel_buttons_keep_their_direction_per_key)
{
    const int32_t up = interface_key::CONTEXT_SCROLL_UP, down = interface_key::CONTEXT_SCROLL_DOWN;
    struct {
        std::string text;
        std::vector<input_matchst> up_bound, down_bound;
    } cases[] = {
        {"[BIND:CONTEXT_SCROLL_UP:REPEAT_NOT]\n[BUTTON:0:4]\n[BIND:CONTEXT_SCROLL_DOWN:REPEAT_NOT]\n[BUTTON:0:5]\n",
         {{INPUT_KIND_WHEEL, 0, 1}}, {{INPUT_KIND_WHEEL, 0, -1}}},
        {"[BIND:CONTEXT_SCROLL_DOWN:REPEAT_NOT]\n[BUTTON:2:5]\n[BIND:CONTEXT_SCROLL_UP:REPEAT_NOT]\n[BUTTON:2:4]\n",
         {{INPUT_KIND_WHEEL, MODIFIER_CTRL, 1}}, {{INPUT_KIND_WHEEL, MODIFIER_CTRL, -1}}},
        // Bound the other way round on purpose: the file is taken as written.
        {"[BIND:CONTEXT_SCROLL_UP:REPEAT_NOT]\n[BUTTON:0:5]\n[BIND:CONTEXT_SCROLL_DOWN:REPEAT_NOT]\n[BUTTON:0:4]\n",
         {{INPUT_KIND_WHEEL, 0, -1}}, {{INPUT_KIND_WHEEL, 0, 1}}},
    };
    // The modifier moves over with the button: [BUTTON:2:5] becomes a wheel input with ctrl and
    // value -1. Each list holds one input, so no sorting is needed before comparing.
    for (const auto &c : cases) {
        enabler_inputst fresh;
        EXPECT_EQ(read_from(fresh, c.text), "");
        EXPECT_EQ(inputs_of(fresh, up), c.up_bound) << c.text;
        EXPECT_EQ(inputs_of(fresh, down), c.down_bound) << c.text;
        // The wheel then reaches the command bound to its direction.
        EXPECT_EQ(fresh.keys_bound_to(c.up_bound[0]), interface_key_set{up}) << c.text;
    }
}

TEST_F(bindings_file, a_key_already_bound_skips_its_later_block)
{
    // The skip also applies within one file. The second block is dropped whole: neither its input
    // 'b' nor its REPEAT_FAST is taken, so a command never ends up with inputs from one block and
    // the mode of another.
    read_from(input, "[BIND:SELECT:REPEAT_NOT]\n[SYM:0:a]\n[BIND:SELECT:REPEAT_FAST]\n[SYM:0:b]\n");
    EXPECT_EQ(inputs_of(input, interface_key::SELECT), std::vector<input_matchst>{key_input('a')});
    EXPECT_EQ(input.get_repeat_mode(interface_key::SELECT), REPEAT_NOT);
}

TEST_F(bindings_file, empty_table_writes_only_the_version)
{
    std::ostringstream out;
    EXPECT_TRUE(input.write_bindings(out));
    // The version line is needed even with nothing bound: a file without it reads as old, and
    // buttons 4 and 5 added to it later would turn into the wheel.
    EXPECT_EQ(out.str(), "\n[VERSION:1]\n");
}

TEST_F(bindings_file, write_lists_keys_by_id_in_every_form)
{
    // The pairs are added out of order on purpose. SELECT still comes out first because commands
    // are written by id, and its inputs follow the table order, those without modifiers before the
    // wheel input with ctrl.
    input.add_binding(key_input('a', MODIFIER_SHIFT), interface_key::LEAVESCREEN);
    input.add_binding({INPUT_KIND_WHEEL, MODIFIER_CTRL, 1}, interface_key::SELECT);
    input.add_binding({INPUT_KIND_BUTTON, 0, 0x105}, interface_key::SELECT);
    // Without a name the keycode is written in decimal after "SDL+": 0x4000006B is 1073741931.
    input.add_binding(key_input(0x4000006B), interface_key::SELECT);  // F16 has no name
    input.repeat_mode_entry(interface_key::LEAVESCREEN) = REPEAT_SLOW;
    std::ostringstream out;
    EXPECT_TRUE(input.write_bindings(out));
    EXPECT_EQ(out.str(), "\n[VERSION:1]\n"
                         "[BIND:SELECT:REPEAT_NOT]\n"
                         "[SYM:0:SDL+1073741931]\n"
                         "[BUTTON:0:5]\n"
                         "[MOUSEWHEEL:2:UP]\n"
                         "[BIND:LEAVESCREEN:REPEAT_SLOW]\n"
                         "[SYM:1:a]\n");

    // The key without a name comes back from the file instead of being lost.
    enabler_inputst reread;
    EXPECT_EQ(read_from(reread, out.str()), "");
    // Button 0x105 was written as 5, its low 8 bits. The tables still match because buttons
    // compare by those bits alone.
    EXPECT_EQ(sorted_pairs(reread), sorted_pairs(input));
}

TEST_F(bindings_file, unnamed_keys_at_either_end_of_the_keycode_range_round_trip)
{
    // The number after "SDL+" is signed, so the lowest keycode gives "+-" in the text. The reader
    // has to accept that sign and take both limits without overflow.
    input.add_binding(key_input(INT32_MIN), interface_key::SELECT);
    input.add_binding(key_input(INT32_MAX), interface_key::LEAVESCREEN);
    std::ostringstream out;
    EXPECT_TRUE(input.write_bindings(out));
    EXPECT_NE(out.str().find("[SYM:0:SDL+-2147483648]\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[SYM:0:SDL+2147483647]\n"), std::string::npos) << out.str();

    enabler_inputst reread;
    EXPECT_EQ(read_from(reread, out.str()), "");
    EXPECT_EQ(sorted_pairs(reread), sorted_pairs(input));
}

TEST_F(bindings_file, shipped_defaults_load_cleanly_and_round_trip)
{
    scratch_roots roots;
    fs::create_directories(roots.install() / "data/init");
    fs::copy_file(fs::path(DV_SOURCE_DIR) / "data/init/interface.txt", roots.install() / "data/init/interface.txt");

    testing::internal::CaptureStdout();
    ASSERT_TRUE(input.load_bindings("data/init/interface.txt", true));
    // The loading line is the whole output, which means the reader found nothing to complain about
    // in the shipped file.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading bindings from data/init/interface.txt\n");
    const std::pair<int32_t, const char *> shown[] = {
        {interface_key::SELECT, "Enter"}, {interface_key::LEAVESCREEN, "ESC"},
        {interface_key::CUSTOM_SHIFT_A, "A"}, {interface_key::CUSTOM_CTRL_SHIFT_UP, "Shift+Ctrl+Up"},
        {interface_key::STRING_A000, "Backspace"}, {interface_key::STRING_A065, "A"},
        {interface_key::CONTEXT_SCROLL_UP, "Mousewheel up"}, {interface_key::CURSOR_UP, "Up"},
    };
    for (const auto &[key, text] : shown)
        EXPECT_EQ(input.key_binding_display(key), text) << key;

    testing::internal::CaptureStdout();
    ASSERT_TRUE(input.save_bindings("prefs/interface.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saving bindings to prefs/interface.txt\n");
    // A finished save must leave no partial file behind.
    EXPECT_FALSE(fs::exists(roots.pref() / "prefs/interface.txt.partial"));
    const std::string saved = read_text_file(roots.pref() / "prefs/interface.txt");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(saved.rfind("\n[VERSION:1]\n[BIND:SELECT:", 0), 0u);

    enabler_inputst reread;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(reread.load_bindings("prefs/interface.txt", false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading bindings from prefs/interface.txt\n");
    EXPECT_EQ(sorted_pairs(reread), sorted_pairs(input));
    // Modes are compared through get_repeat_mode(), so a command without an entry in the reread
    // table still passes if its mode is REPEAT_NOT.
    for (const auto &[key, mode] : input.key_repeat_modes)
        EXPECT_EQ(reread.get_repeat_mode(key), mode) << key;
    EXPECT_EQ(reread.key_displays, input.key_displays);
}

TEST_F(bindings_file, built_in_defaults_match_the_shipped_file)
{
    const std::string shipped = read_text_file(fs::path(DV_SOURCE_DIR) / "data/init/interface.txt");
    // The built-in text starts at the version line, so whatever the file holds before it is left
    // out of the comparison. The check for npos must come first, since substr() would throw on it.
    const std::size_t body = shipped.find("[VERSION:1]");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(shipped.substr(body), SHIPPED_BINDINGS_TEXT) << "rerun tools/gen_interface.py";
}

// A damaged defaults file is named in the error log, and a start with no
// binding at all falls back to the built-in defaults instead of leaving the
// game without keys.
TEST_F(bindings_file, damaged_defaults_file_falls_back_to_the_built_in_bindings)
{
    scratch_roots roots;
    const fs::path file = roots.install() / "data/init/interface.txt";
    struct casest {
        const char *what;
        std::string contents;
        const char *complaint;
    };
    // The length 17 is passed because the contents hold zero bytes; without it the string would
    // end after 7 bytes. The literal is split after \x7f so that the E is not read as another hex
    // digit.
    for (const casest &c : {casest{"empty", "", "The file is empty; its settings are left as they were."},
                            casest{"garbage", std::string("\x7f""ELF\x02\x01\x01\0\0garbage\n", 17),
                                   "The file holds no setting that the game knows; it may be damaged."}}) {
        SCOPED_TRACE(c.what);
        // The log is compared as a whole below, so messages from an earlier case or test must be
        // gone.
        fs::remove("errorlog.txt");
        // The fallback filled the table in the case before, and it acts only while no binding
        // exists.
        input.clear_bindings();
        write_text_file(file, c.contents);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(input.load_bindings("prefs/interface.txt", false));
        // True even for a damaged file: the result does not tell whether a binding was read. That
        // is why the fallback looks at the table instead.
        EXPECT_TRUE(input.load_bindings("data/init/interface.txt", true));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(input.fall_back_to_shipped_bindings());
        EXPECT_EQ(input.key_binding_display(interface_key::LEAVESCREEN), "ESC");
        EXPECT_EQ(read_text_file("errorlog.txt"),
                  "In " + file.string() + ":\n" + c.complaint +
                      "\nNo key binding could be read from the bindings files; the shipped default bindings are "
                      "used.\n");
    }
    // With bindings read, nothing changes.
    EXPECT_FALSE(input.fall_back_to_shipped_bindings());
}

// Sets up a player folder with an older bindings file in it and one binding to save, so a test can
// block the write and then check that the old file survived.
class failed_save : public bindings_file {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the fixture's own setup has to be called
        // before input is used.
        bindings_file::SetUp();
        fs::create_directories(roots.pref() / "prefs");
        write_text_file(target(), "old bindings\n");
        input.add_binding(key_input('a'), interface_key::SELECT);
    }
    fs::path target() const { return roots.pref() / "prefs/interface.txt"; }
    // The save writes here before it touches the target. Blocking this path makes the write fail
    // while the old file stays whole.
    fs::path partial() const { return roots.pref() / "prefs/interface.txt.partial"; }
    // Runs the save with both streams captured and keeps stderr, where the message for the player
    // arrives, in boxes. Both captures are ended before returning, so the next call can start new
    // ones.
    bool save()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = input.save_bindings("prefs/interface.txt");
        testing::internal::GetCapturedStdout();
        boxes = testing::internal::GetCapturedStderr();
        return ok;
    }
    scratch_roots roots;
    std::string boxes;
};

TEST_F(failed_save, unwritable_or_full_folder_writes_the_file_beside_the_program)
{
    struct casest {
        const char *name;
        const char *reason;
    };
    // The two cases fail at different steps: a directory in the way cannot be opened as a file,
    // while the full device opens normally and then refuses the data.
    for (const casest &c : {casest{"folder", "Is a directory"}, casest{"full", "No space left on device"}}) {
        SCOPED_TRACE(c.name);
        // A failed save switches portable mode on, so the second case would otherwise write beside
        // the program from the start and never reach the blocked path.
        set_portable_mode(false);
        // Removes the file saved by the case before, so the one read below must come from this
        // save.
        fs::remove_all(roots.install() / "prefs");
        if (std::string(c.name) == "folder") {
            fs::create_directories(partial());  // a folder where the file should go
        } else {
            // Not every system has this device; where it is absent, the case is left out.
            if (!fs::exists("/dev/full"))
                continue;
            fs::create_symlink("/dev/full", partial());
        }
        // The save counts as successful, because the bindings did reach a file, though not the one
        // asked for.
        EXPECT_TRUE(save());
        // Clears the path for the next case, where create_symlink() would fail if the folder were
        // still there. For a symlink only the link is removed, not the device.
        fs::remove_all(partial());
        EXPECT_EQ(read_text_file(target()), "old bindings\n");
        EXPECT_TRUE(portable_mode());
        EXPECT_NE(read_text_file(roots.install() / "prefs/interface.txt").find("[BIND:SELECT:"), std::string::npos);
        const std::string expected = "Could not write " + target().string() + ": " + c.reason +
                                     "; settings are now kept beside the program in " +
                                     (roots.install() / "prefs").string() + ".";
        EXPECT_NE(boxes.find(expected), std::string::npos) << boxes;
        // The player is told the name of the real file, not of the temporary one where the write
        // failed.
        EXPECT_EQ(boxes.find(".partial"), std::string::npos) << boxes;
        // The failure is kept in the error log too.
        EXPECT_NE(read_text_file("errorlog.txt").find(expected), std::string::npos);
    }
    // The mode is held outside the fixture, so it would carry over into later tests in the same
    // process.
    set_portable_mode(false);
}

} // namespace
