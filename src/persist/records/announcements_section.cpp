/*
 * Writes and reads one stretch of a save as a bare sequence of fields with no markers between
 * them, so the reader has to take values in the order the writer puts them out. Both work on
 * world.reports. The lengths of the report and popup lists are not stored here, so the reader
 * fills the objects already in them, while interrogation reports come with a count and are created
 * on reading. Parts that are not kept go out as zeros and are read past by the skip helpers.
 * Version tests in the reader decide which parts an older file holds.
 */
#include "persist/records/announcements_section.h"

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/interrogation_report.h"
#include "keepstead/report.h"
#include "ui/markup_text_box.h"
#include "world/world.h"

namespace {

// Versions at which the section's parts appeared.
constexpr int32_t ANNOUNCEMENT_ALERTS_VERSION = 2051;
constexpr int32_t ANNOUNCEMENT_PANEL_IDS_VERSION = 2073;
constexpr int32_t ANNOUNCEMENT_TEXT_BOX_VERSION = 2074;
constexpr int32_t ANNOUNCEMENT_POPUP_ID_VERSION = 3009;
constexpr int32_t ANNOUNCEMENT_ADVENTURE_VALUES = 9;

bool skip_int32(compressed_filest &file, int n)
{
    int32_t v = 0;
    for (int i = 0; i < n; ++i)
        if (!file.read_int32(v)) return false;
    return true;
}

bool skip_int_vectors(compressed_filest &file, int n)
{
    std::vector<int32_t> scratch;
    for (int i = 0; i < n; ++i)
        if (!file.read_int_vector(scratch)) return false;
    return true;
}

bool skip_short_vectors(compressed_filest &file, int n)
{
    std::vector<int16_t> scratch;
    for (int i = 0; i < n; ++i)
        if (!file.read_short_vector(scratch)) return false;
    return true;
}

// A count of 0 logs nothing, so a file made by write_announcements_section, whose dropped lists
// are empty, loads without these lines.
void note_dropped(int32_t count, const char *what)
{
    if (count > 0) errorlog_write_string(std::to_string(count) + " " + what + " not kept by this version: dropped");
}

// A list of records this program does not keep: each is read past.
template <class Skip> bool skip_records(compressed_filest &file, const char *what, Skip skip)
{
    // The callback has to consume exactly one record each time it runs: one value too few or too
    // many shifts everything read after it.
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (!skip()) return false;
    note_dropped(count, what);
    return true;
}

}  // namespace

void write_announcements_section(compressed_filest &file)
{
    report_listsst &lists = world.reports;
    for (const reportst *report : lists.reports) report_write(*report, file);
    for (const mega_announcementst *popup : lists.mega_announcements) {
        file.write_string(popup->text);
        file.write_int16(popup->color);
        file.write_byte(popup->bright);
        file.write_int32(popup->figure_id);
    }
    lists.mega_text->write_file(file);
    file.write_int32(lists.mega_figure_id);
    // A bare 0 is a list of no records: skip_records reads it as the count and does not call its
    // callback.
    file.write_int32(0);  // alerts
    file.write_int32(0);  // report panel ids
    file.write_int32(lists.next_report_id);
    file.write_int32(lists.new_report_flags);
    for (int i = 0; i < ANNOUNCEMENT_ADVENTURE_VALUES; ++i) file.write_int32(0);
    // Has to stay 0 as long as the reader refuses a file whose mission count is above 0.
    file.write_int32(0);  // missions
    file.write_int32(0);  // world-screen reports
    file.write_int32(int32_t(lists.interrogation_reports.size()));
    for (const interrogation_reportst *report : lists.interrogation_reports) interrogation_report_write(file, *report);
}

bool read_announcements_section(compressed_filest &file, int32_t version)
{
    report_listsst &lists = world.reports;
    for (reportst *report : lists.reports)
        if (!report_read(*report, file)) return false;
    for (mega_announcementst *popup : lists.mega_announcements) {
        // Set before the version test because files older than 3009 have no id here; theirs stay
        // at -1.
        popup->figure_id = -1;
        if (!file.read_string(popup->text) || !file.read_int16(popup->color) || !file.read_byte(popup->bright))
            return false;
        if (version >= ANNOUNCEMENT_POPUP_ID_VERSION && !file.read_int32(popup->figure_id)) return false;
    }
    if (version < ANNOUNCEMENT_ALERTS_VERSION) {
        lists.mega_figure_id = -1;
    } else {
        // Version 2060 has the old line list and the alerts, 2073 adds the panel ids, 2074
        // replaces the line list with the text box, and 3009 adds the figure id.
        if (version < ANNOUNCEMENT_TEXT_BOX_VERSION) {
            // The popup's lines as older versions kept them; never shown again.
            std::vector<std::string> lines;
            if (!file.read_string_vector(lines)) return false;
            lists.mega_figure_id = -1;
        } else {
            if (!lists.mega_text->read_file(file)) return false;
            lists.mega_text->wrap(MEGA_ANNOUNCEMENT_WIDTH);
            lists.mega_figure_id = -1;
            if (version >= ANNOUNCEMENT_POPUP_ID_VERSION && !file.read_int32(lists.mega_figure_id)) return false;
        }
        if (!skip_records(file, "announcement alerts",
                          [&] { return skip_int32(file, 1) && skip_int_vectors(file, 2) && skip_short_vectors(file, 1); }))
            return false;
        if (version >= ANNOUNCEMENT_PANEL_IDS_VERSION) {
            std::vector<int32_t> panel;
            if (!file.read_int_vector(panel)) return false;
            note_dropped(int32_t(panel.size()), "report panel ids");
        }
    }
    if (!file.read_int32(lists.next_report_id) || !file.read_int32(lists.new_report_flags) ||
        !skip_int32(file, ANNOUNCEMENT_ADVENTURE_VALUES))
        return false;
    // A mission's layout belongs to records this program does not have: a
    // file that holds one cannot be read further.
    int32_t missions = 0;
    if (!file.read_record_count(missions, "Mission")) return false;
    if (missions > 0) return file.fail_damaged(std::to_string(missions) + " missions cannot be loaded by this version");
    if (!skip_records(file, "world-screen reports", [&] {
            std::string title;
            return file.read_string(title) && skip_int32(file, 3) && skip_short_vectors(file, 3) &&
                   skip_int_vectors(file, 5);
        }))
        return false;
    // The loop below appends, so reports from an earlier game have to go first.
    clear_owned_pointer_list(lists.interrogation_reports);
    int32_t reports = 0;
    if (!file.read_record_count(reports, "interrogation report")) return false;
    for (int32_t i = 0; i < reports; ++i) {
        auto *report = new interrogation_reportst();
        // In the list before it is read, so a report whose read fails still belongs to
        // world.reports.
        lists.interrogation_reports.push_back(report);
        if (!interrogation_report_read(file, *report)) return false;
    }
    return true;
}
