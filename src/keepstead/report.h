#pragma once
// Report records (`reportst`): every announcement and report line shown to the
// player, made from a block pool, with their saved body format; and the popup
// boxes waiting for display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/record_pool.h"

class compressed_filest;
struct markup_text_boxst;
struct interrogation_reportst;

inline constexpr int64_t REPORT_POOL_SMALLEST_BLOCK = 10250;

// Report flag bits.
inline constexpr uint8_t REPORT_FLAG_UNIT_MARK = 1 << 1;
inline constexpr uint8_t REPORT_FLAG_ANNOUNCEMENT = 1 << 2;
inline constexpr uint8_t REPORT_FLAG_UNIT_LOG = 1 << 3;

struct reportst {
    int16_t type = 0;  // announcement type
    std::string text;
    int16_t color = 0;
    uint8_t bright = 0;
    int32_t duration = 0;
    uint8_t flags = 0;
    int32_t repeat_count = 0;
    int32_t first_id = 0;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    int32_t second_id = 0;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos2;
    int32_t id = -1;  // not part of the saved body: the save writes ids ahead of bodies
    int32_t year = 0;
    int32_t tick = 0;
    int32_t value[3] = {-1, -1, 0};
    int64_t pool_slot = 0;  // not saved
};

// Popup boxes waiting at most; a new one past it pushes out the oldest.
inline constexpr size_t MEGA_ANNOUNCEMENT_QUEUE_CAP = 10000;
// The width the popup box lays its text out for.
inline constexpr int32_t MEGA_ANNOUNCEMENT_WIDTH = 50;

// One queued popup box (a mega announcement).
struct mega_announcementst {
    std::string text;
    int16_t color = 7;
    uint8_t bright = 0;
    int32_t figure_id = -1;  // whose portrait the box shows, -1 none
};

// A current alert: one per alert kind with something to report, gathering its
// reports and the units concerned with what each is doing (0 fighting, 1
// sparring, 2 hunting). The id tells alerts apart across frames.
struct report_alertst {
    int32_t id = -1;
    int32_t kind = 0;
    std::vector<int32_t> report_ids;
    std::vector<int32_t> unit_ids;
    std::vector<int16_t> unit_activities;
};

// The lists of the world that report creation keeps: every report in creation
// order, the announcements sorted by id, the popup boxes waiting, the next
// report id and the announcement display time.
struct report_listsst {
    std::vector<reportst *> reports;
    std::vector<reportst *> announcements;
    // The front box is the one shown; owned.
    std::vector<mega_announcementst *> mega_announcements;
    // The front box's text laid out for the popup; derived, never saved.
    std::unique_ptr<markup_text_boxst> mega_text;
    int32_t mega_figure_id = -1;  // the front box's figure
    int32_t next_report_id = 0;
    // The keepstead's interrogation reports in creation order (owned);
    // saved in the announcements section's interrogation-report list.
    std::vector<interrogation_reportst *> interrogation_reports;
    // The keepstead's new-report flag word (64: a new interrogation report);
    // saved where the announcements section writes its flag word.
    int32_t new_report_flags = 0;
    // How long the latest announcement stays on the announcement lines; 0 once
    // a screen opens over them, -1 after the store is cleared.
    int32_t display_time = -1;
    // The alert value of the announcement state; saved with the general
    // variables.
    int32_t alert_value = 0;
    // The current alerts, oldest first (owned), and the next alert id.
    std::vector<report_alertst *> alerts;
    int32_t next_alert_id = 0;

    report_listsst();
    ~report_listsst();
    report_listsst(const report_listsst &) = delete;
    report_listsst &operator=(const report_listsst &) = delete;

    // Deletes every waiting popup box, the last first.
    void clear_mega_announcements();
    // Lays the front box's text out for the popup (an empty box when none
    // waits) and takes its figure.
    void show_front_mega_announcement();
};

record_poolst<reportst> &report_pool();

// The report of the id in the report list (listed by ascending id), or null.
const reportst *find_report_by_id(const report_listsst &lists, int32_t id);

// For play: creation values, the next id (the counter grows) and a place at the
// end of the report list. For loading: only an empty text; the loader sets the
// id and must list the record before it makes the next one.
reportst *report_new(bool for_load, report_listsst &lists, record_poolst<reportst> &pool = report_pool());

bool report_write(const reportst &report, compressed_filest &file);
bool report_read(reportst &report, compressed_filest &file);

// Rebuilds the announcement list from saved ids; an id that names no report is
// dropped with "NULL displayed announcement" in the error log.
void report_resolve_announcement_ids(const std::vector<int32_t> &ids, report_listsst &lists);

// A text popup waiting for display.
struct popup_messagest {
    std::string text;
    int16_t color = 0;
    int32_t value = -1;
};
popup_messagest *popup_new(std::vector<popup_messagest *> &popups, const std::string &text, int16_t color);
// Removes the last equal entry and frees it.
void popup_delete(std::vector<popup_messagest *> &popups, popup_messagest *popup);
