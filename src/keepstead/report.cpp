/*
 * Creates, saves, loads and finds report records, and looks after the popup boxes. report_new
 * takes a record from a pool that may hand back one used before; for play it also gives the record
 * the next id and appends it to the report list. That keeps the list sorted by id, which the
 * binary search in find_report_by_id depends on. The list destructor frees popup boxes,
 * interrogation reports and alerts, but not the report records, which come from the pool.
 */
#include "keepstead/report.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/interrogation_report.h"
#include "ui/markup_text_box.h"

report_listsst::report_listsst() : mega_text(std::make_unique<markup_text_boxst>()) {}

report_listsst::~report_listsst()
{
    // Has to run while mega_text still exists, because emptying the boxes also resets the laid-out
    // text.
    clear_mega_announcements();
    clear_owned_pointer_list(interrogation_reports);
    for (report_alertst *alert : alerts)
        delete alert;
}

void report_listsst::clear_mega_announcements()
{
    while (!mega_announcements.empty()) {
        delete mega_announcements.back();
        mega_announcements.pop_back();
    }
    // With no box left this blanks the laid-out text and sets the figure to -1, so neither
    // outlasts the deleted box.
    show_front_mega_announcement();
}

void report_listsst::show_front_mega_announcement()
{
    text_list_clear(*mega_text);
    mega_figure_id = -1;
    if (mega_announcements.empty()) return;
    mega_text->parse(mega_announcements.front()->text);
    mega_text->wrap(MEGA_ANNOUNCEMENT_WIDTH);
    mega_figure_id = mega_announcements.front()->figure_id;
}

record_poolst<reportst> &report_pool()
{
    static record_poolst<reportst> pool(REPORT_POOL_SMALLEST_BLOCK);
    return pool;
}

reportst *report_new(bool for_load, report_listsst &lists, record_poolst<reportst> &pool)
{
    uint64_t slot;
    bool reused;
    reportst *report = pool_take_slot(pool, slot, reused);
    // A reused record may still stand in the announcement list under its old id, so it must come
    // out before flags and id are overwritten.
    if (reused && (report->flags & REPORT_FLAG_ANNOUNCEMENT)) remove_from_id_vector(report->id, lists.announcements);
    report->text.clear();
    report->text.shrink_to_fit();
    report->pool_slot = (int64_t)slot;
    if (for_load) return report;

    report->flags = 0;
    report->repeat_count = 0;
    report->first_id = 0;
    report->pos.x = report->pos.y = report->pos.z = -30000;
    report->second_id = 0;
    report->pos2.x = report->pos2.y = report->pos2.z = -30000;
    report->value[0] = -1;
    report->value[1] = -1;
    report->id = lists.next_report_id++;
    lists.reports.push_back(report);
    return report;
}

bool report_write(const reportst &r, compressed_filest &file)
{
    // Each call stands before "&& ok", so fields after a failed write are still attempted, and one
    // failure makes the result false.
    bool ok = file.write_int16(r.type);
    ok = file.write_string(r.text) && ok;
    ok = file.write_int16(r.color) && ok;
    ok = file.write_byte(r.bright) && ok;
    ok = file.write_int32(r.duration) && ok;
    ok = file.write_byte(r.flags) && ok;
    ok = file.write_int32(r.repeat_count) && ok;
    ok = file.write_int16(r.pos.x) && ok;
    ok = file.write_int16(r.pos.y) && ok;
    ok = file.write_int16(r.pos.z) && ok;
    ok = file.write_int32(r.first_id) && ok;
    ok = file.write_int16(r.pos2.x) && ok;
    ok = file.write_int16(r.pos2.y) && ok;
    ok = file.write_int16(r.pos2.z) && ok;
    ok = file.write_int32(r.second_id) && ok;
    ok = file.write_int32(r.year) && ok;
    ok = file.write_int32(r.tick) && ok;
    for (int32_t v : r.value) ok = file.write_int32(v) && ok;
    return ok;
}

bool report_read(reportst &r, compressed_filest &file)
{
    // The order must match report_write. The first failed read ends the chain and leaves the later
    // fields as they were.
    return file.read_int16(r.type) && file.read_string(r.text) && file.read_int16(r.color) &&
           file.read_byte(r.bright) && file.read_int32(r.duration) && file.read_byte(r.flags) &&
           file.read_int32(r.repeat_count) && file.read_int16(r.pos.x) && file.read_int16(r.pos.y) &&
           file.read_int16(r.pos.z) && file.read_int32(r.first_id) && file.read_int16(r.pos2.x) &&
           file.read_int16(r.pos2.y) && file.read_int16(r.pos2.z) && file.read_int32(r.second_id) &&
           file.read_int32(r.year) && file.read_int32(r.tick) && file.read_int32(r.value[0]) &&
           file.read_int32(r.value[1]) && file.read_int32(r.value[2]);
}

void report_resolve_announcement_ids(const std::vector<int32_t> &ids, report_listsst &lists)
{
    // The report list is in creation order, which is id order as well.
    lists.announcements.clear();
    for (int32_t id : ids) {
        reportst *report = get_from_global_id_vector(id, lists.reports);
        if (!report) {
            errorlog_write("NULL displayed announcement");
            continue;
        }
        add_to_global_id_vector(report, lists.announcements);
    }
}

popup_messagest *popup_new(std::vector<popup_messagest *> &popups, const std::string &text, int16_t color)
{
    auto *popup = new popup_messagest{text, color, -1};
    popups.push_back(popup);
    return popup;
}

void popup_delete(std::vector<popup_messagest *> &popups, popup_messagest *popup)
{
    // The test comes before the decrement, so an empty list runs no pass. The popup is freed below
    // whether or not it was found.
    for (size_t i = popups.size(); i-- > 0;) {
        if (popups[i] == popup) {
            popups.erase(popups.begin() + (ptrdiff_t)i);
            break;
        }
    }
    delete popup;
}

const reportst *find_report_by_id(const report_listsst &lists, int32_t id)
{
    // Lands on the first id not below the wanted one: with ids 3, 5 and 9, asking for 6 reaches 9,
    // and the equality test turns that into null.
    const auto at = std::lower_bound(lists.reports.begin(), lists.reports.end(), id,
                                     [](const reportst *r, int32_t want) { return r->id < want; });
    return at != lists.reports.end() && (*at)->id == id ? *at : nullptr;
}
