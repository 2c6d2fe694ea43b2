// Key macros: recording around the record key, playback timing, the macro file
// format both ways, and the macro folders of both roots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "input/interface_key_ids.h"
#include "input/macros.h"
#include "support/input_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t SELECT = interface_key::SELECT;
constexpr int32_t UP = interface_key::CURSOR_UP;
constexpr int32_t DOWN = interface_key::CURSOR_DOWN;

class macros : public input_test {
protected:
    fs::path macro_file(const fs::path &root, const std::string &file) const { return root / "prefs/macros" / file; }

    // Loads one file written from `text`; returns what went to standard output.
    std::string load_text(const std::string &text, bool *stored = nullptr)
    {
        // The file lies outside prefs/macros, so it is read through the direct load_macro_file
        // call below and not through a listing.
        const fs::path file = roots.base() / "one.mak";
        write_text_file(file, text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool ok = input.load_macro_file(file.string());
        testing::internal::GetCapturedStderr();
        if (stored)
            *stored = ok;
        return testing::internal::GetCapturedStdout();
    }

    scratch_roots roots;
};

TEST_F(macros, saved_file_has_the_exact_format_and_a_file_safe_name)
{
    // The second group is given as {DOWN, UP} but written with CURSOR_UP first, and it reads back
    // equal: the order inside a group has no meaning, while the order of the groups does.
    input.active_macro = {{SELECT}, {DOWN, UP}};
    input.save_macro("a/b:c?");
    // The file name is sanitized and loses characters, so the true name has to stand on the first
    // line, where the listing gets it.
    EXPECT_EQ(read_text_file(macro_file(roots.pref(), "a_b_c_.mak")),
              "a/b:c?\n\t\tSELECT\n\tEnd of group\n\t\tCURSOR_UP\n\t\tCURSOR_DOWN\n\tEnd of group\nEnd of macro\n");
    EXPECT_EQ(input.macro_store.at("a/b:c?"), input.active_macro);

    // Read back by a fresh run, the file gives the same macro.
    enabler_inputst fresh;
    // list_macros fills the empty store from the files, so it has to come before at(), which
    // throws on a missing name.
    EXPECT_EQ(fresh.list_macros(), std::vector<std::string>{"a/b:c?"});
    EXPECT_EQ(fresh.macro_store.at("a/b:c?"), (key_macro{{SELECT}, {UP, DOWN}}));
}

TEST_F(macros, sanitizing_replaces_reserved_control_and_high_bytes)
{
    EXPECT_EQ(sanitize_macro_file_name("\"*/:<>?\\|"), "_________");
    // The literal is split because a hex escape takes in the hex digits after it: \x1f followed
    // directly by c would read as one longer number. 0x7f is kept, while 0x1f, 0x80 and 0xff are
    // replaced.
    EXPECT_EQ(sanitize_macro_file_name(std::string("a\tb\x1f" "c\x7f" "d\x80\xff", 9)), "a_b_c\x7f" "d__");
    EXPECT_EQ(sanitize_macro_file_name("DIG ROOM-2"), "DIG ROOM-2");
    EXPECT_EQ(sanitize_macro_file_name(""), "_");
}

// A file whose name line is empty loads a macro named ""; saved as ".mak" (a
// name with no extension) the next listing would never find it again.
TEST_F(macros, an_empty_name_is_saved_where_the_listing_finds_it)
{
    // The empty name sanitizes to "_", just as the name "_" does, so the two saves also compete
    // for one file name and the second needs another file.
    input.active_macro = {{SELECT}};
    input.save_macro("");
    input.active_macro = {{UP}};
    input.save_macro("_");
    EXPECT_FALSE(fs::exists(macro_file(roots.pref(), ".mak")));
    enabler_inputst fresh;
    EXPECT_EQ(fresh.list_macros(), (std::vector<std::string>{"", "_"}));
    EXPECT_EQ(fresh.macro_store.at(""), (key_macro{{SELECT}}));
    EXPECT_EQ(fresh.macro_store.at("_"), (key_macro{{UP}}));

    fresh.delete_macro("");
    // Another new object reads the folder again, which shows that the file is gone and not just
    // the entry in memory.
    enabler_inputst after;
    EXPECT_EQ(after.list_macros(), std::vector<std::string>{"_"});
}

TEST_F(macros, names_that_sanitize_alike_keep_files_of_their_own)
{
    input.active_macro = {{SELECT}};
    input.save_macro("a/b");
    input.active_macro = {{UP}};
    input.save_macro("a:b");
    input.active_macro = {{DOWN}};
    input.save_macro("a/b");  // saving again rewrites its own file, not the other's

    EXPECT_TRUE(fs::exists(macro_file(roots.pref(), "a_b.mak")));
    // The second name that sanitizes to a_b gets the suffix _2. Saving a/b once more must find its
    // own a_b.mak and not move on to _3.
    EXPECT_TRUE(fs::exists(macro_file(roots.pref(), "a_b_2.mak")));
    EXPECT_FALSE(fs::exists(macro_file(roots.pref(), "a_b_3.mak")));
    enabler_inputst fresh;
    EXPECT_EQ(fresh.list_macros(), (std::vector<std::string>{"a/b", "a:b"}));
    EXPECT_EQ(fresh.macro_store.at("a/b"), (key_macro{{DOWN}}));
    EXPECT_EQ(fresh.macro_store.at("a:b"), (key_macro{{UP}}));

    // Deleting one name removes its own file only.
    input.delete_macro("a/b");
    EXPECT_FALSE(input.macro_store.count("a/b"));
    EXPECT_FALSE(fs::exists(macro_file(roots.pref(), "a_b.mak")));
    EXPECT_TRUE(fs::exists(macro_file(roots.pref(), "a_b_2.mak")));
    input.delete_macro("a:b");
    EXPECT_FALSE(fs::exists(macro_file(roots.pref(), "a_b_2.mak")));
}

TEST_F(macros, portable_copies_save_into_the_install_folder)
{
    set_portable_mode(true);
    input.save_macro("P");
    // The mode outlasts the save, so it is switched back at once and does not reach later tests.
    set_portable_mode(false);
    EXPECT_TRUE(fs::exists(macro_file(roots.install(), "P.mak")));
    EXPECT_FALSE(fs::exists(macro_file(roots.pref(), "P.mak")));
}

TEST_F(macros, loading_reads_every_form_and_reports_bad_lines)
{
    struct casest {
        const char *body;  // after the name line
        key_macro groups;
        const char *output;
    };
    // One leading tab makes a group of its own, with an optional count: "3\tSELECT" gives three
    // groups of one key. Two leading tabs add a key to the open group, which "End of group" or
    // "End of macro" closes. An unknown token is reported and skipped, once per counted repeat, so
    // a count of 2 prints the line twice. Counts of 0 and -4 add and print nothing, while
    // 2000000000 is refused and the line after it still loads.
    const casest cases[] = {
        {"\t3\tSELECT\nEnd of macro\n", {{SELECT}, {SELECT}, {SELECT}}, ""},
        {"\tSELECT\n\tCURSOR_UP\nEnd of macro\n", {{SELECT}, {UP}}, ""},
        {"\t\tSELECT\n\t\tCURSOR_UP\n\tEnd of group\n\t\tSELECT\nEnd of macro\n", {{SELECT, UP}, {SELECT}}, ""},
        {"\t\tFOO\n\t\tSELECT\n\tEnd of group\nEnd of macro\n", {{SELECT}},
         "Binding name unknown while loading macro: FOO\n"},
        {"\tFOO\nEnd of macro\n", {}, "Binding name unknown while loading macro: FOO\n"},
        {"\t2\tFOO\nEnd of macro\n", {},
         "Binding name unknown while loading macro: 2\tFOO\nBinding name unknown while loading macro: 2\tFOO\n"},
        {"\tx\tSELECT\nEnd of macro\n", {}, "Quantity not numeric or Unexpected tab(s) while loading macro: x\tSELECT\n"},
        {"\t2\t\nEnd of macro\n", {}, "Binding missing while loading macro: 2\t\n"},
        {"\t0\tSELECT\n\t-4\tSELECT\nEnd of macro\n", {}, ""},
        {"\t2000000000\tSELECT\n\tSELECT\nEnd of macro\n", {{SELECT}},
         "Quantity too large while loading macro: 2000000000\tSELECT\n"},
        {"\t\tSELECT\n\n\tEnd of group\nEnd of macro\n", {{SELECT}}, ""},  // a blank line carries nothing
        {"\t\tSELECT\r\n\tEnd of group\r\nEnd of macro\r\n", {{SELECT}}, ""},
        {"\t\tSELECT\n\tEnd of group\nEnd of macro", {{SELECT}}, ""},  // no final line end
    };
    for (const casest &c : cases) {
        // The cases share the name M, and a file does not replace a stored name, so without the
        // clear the second case would not load.
        input.macro_store.clear();
        bool stored = false;
        EXPECT_EQ(load_text(std::string("M\n") + c.body, &stored), c.output) << c.body;
        EXPECT_TRUE(stored) << c.body;
        EXPECT_EQ(input.macro_store["M"], c.groups) << c.body;
    }
}

// A file whose line ends were converted twice ends each line in CR CR LF: its
// name and tokens read as they do with one CR, and the name saved again
// reads back as the same name.
TEST_F(macros, lines_ending_in_several_carriage_returns_read_as_one)
{
    bool stored = false;
    EXPECT_EQ(load_text("M\r\r\n\t\tSELECT\r\r\n\tEnd of group\r\r\nEnd of macro\r\r\n", &stored), "");
    EXPECT_TRUE(stored);
    // Checked before operator[], which would create a missing M. A carriage return left on the
    // name would also make this count 0.
    ASSERT_EQ(input.macro_store.count("M"), 1u);
    EXPECT_EQ(input.macro_store["M"], (key_macro{{SELECT}}));
}

// The CR of a name line at the length limit is still read and dropped.
TEST_F(macros, a_name_of_the_full_length_ending_in_crlf_loads)
{
    // The name alone fills the limit, so its line is one character over it until the carriage
    // return is dropped.
    const std::string name(MACRO_LINE_LIMIT, 'N');
    bool stored = false;
    EXPECT_EQ(load_text(name + "\r\n\t\tSELECT\r\n\tEnd of group\r\nEnd of macro\r\n", &stored), "");
    EXPECT_TRUE(stored);
    ASSERT_EQ(input.macro_store.count(name), 1u);
    EXPECT_EQ(input.macro_store[name], (key_macro{{SELECT}}));
}

TEST_F(macros, a_compact_count_cannot_take_a_macro_past_its_limit)
{
    // The first line fills the macro to MACRO_MAX_GROUPS, the plain line is still taken as one
    // more group, and the second counted line is refused as a whole. The size therefore ends at
    // the limit plus one.
    const std::string line = "\t" + std::to_string(MACRO_MAX_GROUPS) + "\tSELECT\n";
    EXPECT_EQ(load_text("M\n" + line + "\tSELECT\n" + line + "End of macro\n"),
              "Quantity too large while loading macro: " + line.substr(1));
    EXPECT_EQ(input.macro_store["M"].size(), size_t(MACRO_MAX_GROUPS) + 1);
}

TEST_F(macros, broken_files_store_nothing)
{
    const char *broken[] = {
        "",                                           // no name line
        "M\n\t\tSELECT\n\tEnd of group\n",            // ends before "End of macro"
        "M\n\t\tSELECT\n",                            // ends inside a group
    };
    for (const char *text : broken) {
        bool stored = true;
        load_text(text, &stored);
        EXPECT_FALSE(stored) << text;
        EXPECT_TRUE(input.macro_store.empty()) << text;
    }
    bool stored = true;
    // The two tabs count toward the length: 2 + 98 = 100 characters break the file, while 2 + 97 =
    // 99 merely give an unknown token, which does not keep the macro from being stored.
    load_text("M\n\t\t" + std::string(98, 'A') + "\nEnd of macro\n", &stored);
    EXPECT_FALSE(stored);  // a line of 100 characters
    load_text("M\n\t\t" + std::string(97, 'A') + "\nEnd of macro\n", &stored);
    EXPECT_TRUE(stored);  // 99 characters are still read
}

TEST_F(macros, a_damaged_file_is_named_once_as_a_format_error)
{
    const fs::path file = macro_file(roots.pref(), "cut.mak");
    write_text_file(file, "M\n\t\tSELECT\n");
    std::string boxes;
    // The error output of three listings is joined and compared with a single message, so a repeat
    // in the second or third listing fails the test.
    for (int listing = 0; listing < 3; ++listing) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        input.list_macros();
        boxes += testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
    }
    const std::string text = "The macro file " + file.string() +
                             " is not in the macro format (it ends before its \"End of macro\" line or has a line "
                             "over 99 characters); it is skipped.";
    EXPECT_EQ(boxes, ": " + text + "\n");
    EXPECT_EQ(boxes.find("I/O error"), std::string::npos);
    EXPECT_NE(read_text_file("errorlog.txt").find(text), std::string::npos);
}

TEST_F(macros, a_stored_name_is_never_replaced_by_a_file)
{
    input.macro_store["M"] = {{UP}};
    bool stored = true;
    load_text("M\n\t\tSELECT\n\tEnd of group\nEnd of macro\n", &stored);
    EXPECT_FALSE(stored);
    EXPECT_EQ(input.macro_store["M"], (key_macro{{UP}}));
}

TEST_F(macros, listing_walks_both_roots_and_subfolders_per_user_first)
{
    auto body = [](const char *name, const char *token) {
        return std::string(name) + "\n\t\t" + token + "\n\tEnd of group\nEnd of macro\n";
    };
    // The two files named differently both call their macro SHARED, so the clash is in the name
    // line, and the per-user one wins with CURSOR_UP. notes.txt and w.mak.partial hold well-formed
    // macros and are passed over for their endings alone.
    write_text_file(macro_file(roots.pref(), "x.mak"), body("SHARED", "CURSOR_UP"));
    write_text_file(macro_file(roots.install(), "y.mak"), body("SHARED", "CURSOR_DOWN"));
    write_text_file(macro_file(roots.install(), "deep/er/z.mak"), body("DEEP", "SELECT"));
    write_text_file(macro_file(roots.pref(), "notes.txt"), body("TEXT", "SELECT"));
    write_text_file(macro_file(roots.pref(), "w.mak.partial"), body("HALF", "SELECT"));

    EXPECT_EQ(input.list_macros(), (std::vector<std::string>{"DEEP", "SHARED"}));
    EXPECT_EQ(input.macro_store.at("SHARED"), (key_macro{{UP}}));

    input.choose_macro("DEEP");
    EXPECT_EQ(input.active_macro, (key_macro{{SELECT}}));
    // An unknown name leaves the active macro as it was instead of clearing it.
    input.choose_macro("MISSING");
    EXPECT_EQ(input.active_macro, (key_macro{{SELECT}}));
}

TEST_F(macros, playback_spaces_groups_by_their_keys_and_follows_what_is_pending)
{
    const int32_t W = interface_key::D_PAUSE;
    input.active_macro = {{SELECT}, {UP, DOWN}, {W}};
    input.play_active_macro(1, 1000, 75);
    std::vector<std::pair<int32_t, uint64_t>> due;
    for (const pending_key_eventst &e : input.pending_key_events) {
        EXPECT_TRUE(e.from_macro);
        due.emplace_back(e.key, e.due);
    }
    // The gap after a group is 75 ms per key in it: 1000 + 75 = 1075, then 1075 + 2 * 75 = 1225,
    // and the end time is 1225 + 75 = 1300.
    EXPECT_EQ(due, (std::vector<std::pair<int32_t, uint64_t>>{{SELECT, 1000}, {UP, 1075}, {DOWN, 1075}, {W, 1225}}));
    EXPECT_EQ(input.macro_play_end_time, 1300u);

    // Three copies back to back: each starts at the due time of the last group
    // already scheduled.
    input.pending_key_events.clear();
    input.play_active_macro(3, 1000, 75);
    std::vector<uint64_t> starts;
    for (const pending_key_eventst &e : input.pending_key_events)
        if (e.key == SELECT)
            starts.push_back(e.due);
    // The last group of the first copy is due at 1225, and the second copy starts there, not at
    // 1300. The two groups then fall due together, and their different serials keep them apart.
    EXPECT_EQ(starts, (std::vector<uint64_t>{1000, 1225, 1450}));
    // The keys of a group share one serial, so they arrive as one batch.
    std::set<int32_t> serials;
    for (const pending_key_eventst &e : input.pending_key_events)
        serials.insert(e.serial);
    EXPECT_EQ(serials.size(), 9u);
}

TEST_F(macros, the_record_key_is_never_recorded_and_starting_keeps_nothing_of_its_batch)
{
    // This older group must be gone once recording starts.
    input.active_macro = {{DOWN}};
    // The frame step takes the batch (recording it when on) before toggling.
    auto deliver = [&](std::initializer_list<int32_t> keys) {
        // Being static, the serial goes on from call to call, so two deliver() calls do not share
        // one and their keys stay in separate batches.
        static int32_t serial = 100;
        ++serial;
        for (int32_t key : keys) {
            pending_key_eventst e;
            e.key = key;
            e.serial = serial;
            input.pending_key_events.insert(e);
        }
        // The order matters at both ends. The batch that starts recording is taken while recording
        // is off, so its SELECT is not kept. The batch that stops it is taken while recording is
        // still on, so its DOWN is kept.
        interface_key_set got = input.take_due_keys(0);
        if (got.count(interface_key::RECORD_MACRO))
            input.toggle_macro_recording();
    };
    deliver({interface_key::RECORD_MACRO, SELECT});
    EXPECT_TRUE(input.macro_recording);
    EXPECT_TRUE(input.active_macro.empty());
    deliver({UP});
    deliver({interface_key::RECORD_MACRO, DOWN});
    EXPECT_FALSE(input.macro_recording);
    EXPECT_EQ(input.active_macro, (key_macro{{UP}, {DOWN}}));
}

} // namespace
