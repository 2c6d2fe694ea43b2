// The announcements section: report bodies and popups come back, and files of
// older versions leave out the parts they did not have.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "history/interrogation_report.h"
#include "keepstead/report.h"
#include "persist/records/announcements_section.h"
#include "ui/markup_text_box.h"
#include "world/world.h"

namespace {

// The tests put records into world.reports, or write a file body by hand, then empty the lists,
// set up blank records and read the file back into them. The lists are global and shared by all
// the tests, so clear() runs between writing and reading, which keeps a leftover value from
// passing as one that was read, and again in the destructor. Both directions go through the
// sentinel helpers, and read() takes the version from the caller, so a test can have the same
// bytes read as an older file.
struct announcements_section : ::testing::Test {
    scratch_working_folder cwd;
    scratch_folder dir;
    // Must stay below dir: members are initialised in declaration order, and this initialiser
    // calls dir.file().
    std::string path = dir.file("announcements.dat");

    ~announcements_section() override { clear(); }
    static void clear()
    {
        report_listsst &lists = world.reports;
        lists.reports.clear();
        lists.announcements.clear();
        lists.clear_mega_announcements();
        lists.next_report_id = 0;
        lists.mega_figure_id = -1;
        // The list holds raw pointers, so the objects are deleted before the vector is emptied;
        // clearing alone would lose them.
        for (interrogation_reportst *report : lists.interrogation_reports) delete report;
        lists.interrogation_reports.clear();
        lists.new_report_flags = 0;
    }
    // Lists with one report and two popups, as a load makes them empty.
    static void make_empty_records()
    {
        // The body of the section carries no count of reports or popups, so the records must exist
        // before the read and match the file in number: one report, then two popups. With another
        // number the reader would take the following fields from the wrong place.
        world.reports.reports.push_back(report_new(true, world.reports));
        for (int i = 0; i < 2; ++i) world.reports.mega_announcements.push_back(new mega_announcementst());
    }
    void write(const std::function<void(compressed_filest &)> &body) { write_with_sentinel(path, body); }
    bool read(int32_t version)
    {
        return read_to_sentinel(path, [version](compressed_filest &f) { return read_announcements_section(f, version); });
    }
};

TEST_F(announcements_section, ReportsAndPopupsComeBack)
{
    // Not pushed by hand, unlike the record made with true in make_empty_records(); the text can
    // come back only if report_new has put the report into the lists itself.
    reportst *report = report_new(false, world.reports);
    report->text = "The dwarves have struck gold!";
    report->pos2.y = 44;
    report->year = 251;
    for (const char *text : {"A caravan arrives.", "Autumn has come."}) {
        world.reports.mega_announcements.push_back(new mega_announcementst());
        world.reports.mega_announcements.back()->text = text;
        world.reports.mega_announcements.back()->figure_id = 12;
    }
    // Sets the shown popup's state, mega_text and mega_figure_id, from the popups queued above.
    // clear() puts mega_figure_id back to -1, so the 12 expected below has to come from the read.
    world.reports.show_front_mega_announcement();
    world.reports.next_report_id = 77;
    write([](compressed_filest &f) { write_announcements_section(f); });
    clear();
    make_empty_records();
    // The file was just written in the current layout, so this holds only while version 3547 is
    // read with that same layout.
    ASSERT_TRUE(read(3547));
    EXPECT_EQ(world.reports.reports[0]->text, "The dwarves have struck gold!");
    EXPECT_EQ(world.reports.reports[0]->pos2.y, 44);
    EXPECT_EQ(world.reports.reports[0]->year, 251);
    EXPECT_EQ(world.reports.mega_announcements[1]->text, "Autumn has come.");
    EXPECT_EQ(world.reports.mega_announcements[1]->figure_id, 12);
    EXPECT_EQ(world.reports.mega_figure_id, 12);
    EXPECT_FALSE(world.reports.mega_text->words.empty());
    EXPECT_EQ(world.reports.next_report_id, 77);
}

TEST_F(announcements_section, InterrogationReportsAndTheNewReportFlagComeBack)
{
    // The written world needs the same one report and two popups as the one read into, or the
    // interrogation report would be looked for at the wrong place.
    make_empty_records();
    auto *report = new interrogation_reportst();
    report->title = "Interrogation Report: Urist, Spring 3";
    report->roll.approach = INTERROGATION_FLATTER;
    report->lines = {"Met with subject."};
    world.reports.interrogation_reports.push_back(report);
    world.reports.new_report_flags = 64;
    write([](compressed_filest &f) { write_announcements_section(f); });
    clear();
    make_empty_records();
    ASSERT_TRUE(read(CURRENT_SAVE_VERSION));
    // Unlike reports and popups, these objects are made by the reader, since make_empty_records()
    // adds none. The assertion also stops the test before an empty list is indexed.
    ASSERT_EQ(world.reports.interrogation_reports.size(), 1u);
    EXPECT_EQ(world.reports.interrogation_reports[0]->title, "Interrogation Report: Urist, Spring 3");
    EXPECT_EQ(world.reports.interrogation_reports[0]->roll.approach, INTERROGATION_FLATTER);
    EXPECT_EQ(world.reports.interrogation_reports[0]->lines, std::vector<std::string>{"Met with subject."});
    EXPECT_EQ(world.reports.new_report_flags, 64);
}

// The tail every version shares: next id, flags, nine values, and three empty
// lists.
void write_tail(compressed_filest &f, int32_t next_id)
{
    f.write_int32(next_id);
    // Ten zeros, which are the flags and the nine values.
    for (int i = 0; i < 10; ++i) f.write_int32(0);
    // Each zero is the length of one empty list.
    for (int i = 0; i < 3; ++i) f.write_int32(0);
}

// Writes one report and two popups, the number make_empty_records() prepares. A popup is its text,
// a 16-bit value, one byte and, only with popup_ids, a 32-bit id.
void write_bodies(compressed_filest &f, bool popup_ids)
{
    reportst report;
    report.text = "old";
    report_write(report, f);
    for (const char *text : {"one", "two"}) {
        f.write_string(text);
        f.write_int16(7);
        f.write_byte(1);
        if (popup_ids) f.write_int32(5);
    }
}

TEST_F(announcements_section, OlderFilesLeaveOutWhatTheyDidNotHave)
{
    struct version_case {
        int32_t version;
        std::function<void(compressed_filest &)> middle;  // between the popups and the tail
    };
    const version_case cases[] = {
        {2050, [](compressed_filest &) {}},
        {2060,
         [](compressed_filest &f) {
             f.write_string_vector({"a line", "another"});
             f.write_int32(0);  // alerts
         }},
        {2072,
         [](compressed_filest &f) {
             f.write_string_vector({});
             f.write_int32(0);  // alerts, and no panel list
         }},
        {3008,
         [](compressed_filest &f) {
             // Here a markup text box takes the place of the plain string vector that the 2060 and
             // 2072 cases write.
             markup_text_boxst box;
             box.write_file(f);
             f.write_int32(0);
             f.write_int32(0);  // panel ids
         }},
    };
    for (const version_case &c : cases) {
        SCOPED_TRACE(c.version);
        write([&](compressed_filest &f) {
            write_bodies(f, false);
            c.middle(f);
            // 31 is the first value of the tail, straight after the middle part. A reader that
            // takes too many or too few fields for its version does not find it there.
            write_tail(f, 31);
        });
        clear();
        make_empty_records();
        // clear() has already left -1 here, so 99 is set to show that the reader itself resets the
        // id when the file has none.
        world.reports.mega_figure_id = 99;
        ASSERT_TRUE(read(c.version));
        EXPECT_EQ(world.reports.reports[0]->text, "old");
        EXPECT_EQ(world.reports.mega_announcements[0]->text, "one");
        EXPECT_EQ(world.reports.mega_announcements[1]->figure_id, -1);
        EXPECT_EQ(world.reports.mega_figure_id, -1);
        EXPECT_EQ(world.reports.next_report_id, 31);
    }
}

TEST_F(announcements_section, AnEmptyWorldEndsWithThreeEmptyLists)
{
    write([](compressed_filest &f) { write_announcements_section(f); });
    std::vector<uint8_t> bytes;
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    for (uint8_t byte; f.read_byte(byte);) bytes.push_back(byte);
    // ... then the sentinel.
    ASSERT_GE(bytes.size(), 16u);
    // Three 32-bit lengths make 12 bytes and the sentinel 4, so the zeros start 16 bytes before
    // the end and stop 4 before it. The size check above keeps the unsigned subtraction from
    // wrapping round.
    for (size_t i = bytes.size() - 16; i < bytes.size() - 4; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

}  // namespace
