// The info window's Tasks page: the keepstead's jobs as taken when the tab
// was chosen, each with its worker and the building that holds it, and the
// buttons that centre on them, open the worker's sheet, set the details or
// repeat, take the worker off, suspend or cancel the job.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "defs/world_raws.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace {

constexpr int16_t CONSTRUCT_BUILDING_JOB = 66;

// Help entries of the page's buttons.
enum : int32_t {
    TASK_HELP_RECENTER_WORKER = 234,
    TASK_HELP_WORKER_SHEET = 235,
    TASK_HELP_RECENTER_BUILDING = 240,
    TASK_HELP_SET_DETAILS = 241,
    TASK_HELP_REPEAT = 243,
    TASK_HELP_REMOVE_WORKER = 244,
    TASK_HELP_SUSPEND = 245,
    TASK_HELP_CANCEL = 246,
};

// A narrow window starts the list two rows lower. Drawing, clicks and dragging all take their top
// from here; a different value in one of them would make clicks land on the wrong row.
int32_t tasks_list_top(int32_t left, int32_t right) { return info_window_narrow(left, right) ? 10 : 8; }

// One row as it stands this frame.
struct task_entryst {
    // These pointers are looked up anew for each draw or input step and must not be kept; the page
    // itself stores only ids.
    jobst *job = nullptr;
    unitst *worker = nullptr;
    buildingst *building = nullptr;
    // Each flag both draws its button in render() and lets feed() accept a click on it. A set flag
    // implies that `building` is not null, and remove_worker also implies a worker.
    bool remove_worker = false, suspend = false, cancel = false, repeat = false;
};

task_entryst classify_task(jobst &job, int32_t worker_id)
{
    task_entryst e;
    e.job = &job;
    e.worker = worker_id == -1 ? nullptr : find_in_id_vector(world.units_all, worker_id);
    e.building = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    // Without a holder building all four flags stay false, which is what lets feed() use
    // e.building unchecked after testing one of them.
    if (!e.building) return e;
    const buildingst &b = *e.building;
    // Either of the two remove-on-end flags keeps the worker from being taken off here.
    e.remove_worker = e.worker && !(job.flags & (JOB_FLAG_REMOVE_ON_END | JOB_FLAG_REMOVE_ON_END_2));
    if (b.is_busy()) {
        // In a busy building only its construction or destruction can be acted on: a construction
        // job can be suspended or cancelled, a destroy job only cancelled, and neither repeated.
        e.suspend = job.job_type == CONSTRUCT_BUILDING_JOB;
        e.cancel = job.job_type == CONSTRUCT_BUILDING_JOB || job.job_type == JOB_TYPE_DESTROY_BUILDING;
    } else {
        const int16_t type = b.get_type();
        const bool runs = type == BUILDING_TYPE_FURNACE || type == BUILDING_TYPE_WORKSHOP || type > 54 ||
                          (type == BUILDING_TYPE_TRAP && (b.get_subtype() == 0 || b.get_subtype() == 1));
        // In a building that is not busy the three buttons come together, by building type; a trap
        // has them only with subtype 0 or 1.
        e.suspend = e.cancel = e.repeat = runs;
    }
    // A job made by a work order can still be suspended or cancelled, but not set to repeat.
    if (job.flags & JOB_FLAG_BY_WORK_ORDER) e.repeat = false;
    return e;
}

// Drops the rows whose job has ended and forgets workers that left play;
// answers the live jobs by id.
std::unordered_map<int32_t, jobst *> live_task_rows(tasks_pagest &page)
{
    // The walk starts at list.next, so the list's head is not read as a job, and nodes without an
    // item are passed over.
    std::unordered_map<int32_t, jobst *> jobs;
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
        if (node->item) jobs.emplace(node->item->id, node->item);
    // This has to come before the worker loop, which follows every row's pointer without a check.
    // It also guarantees that each remaining row has its job in the map, so the callers' jobs.at()
    // does not throw.
    std::erase_if(page.rows, [&](const std::unique_ptr<task_rowst> &row) { return !row || !jobs.count(row->job_id); });
    for (auto &row : page.rows)
        if (row->worker_id != -1 && !find_in_id_vector(world.units_all, row->worker_id)) row->worker_id = -1;
    return jobs;
}

bool worker_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
    get_unit_position(unit, x, y, z);
    // An x of -30000 stands for no position; the worker's recentre and sheet buttons are then
    // neither drawn nor clickable.
    return x != -30000;
}

// The worker gives up the job; the row forgets a worker that no longer
// holds it.
void drop_worker(task_rowst &row, unitst &worker, const jobst &job)
{
    // The job is given up first and the result checked after, so the row loses its worker only if
    // the cancel really ended the hold. The row itself stays listed.
    worker.cancel_job(false, 0, false, nullptr);
    if (!worker.current_job || worker.current_job != &job) row.worker_id = -1;
}

} // namespace

void tasks_pagest::open()
{
    // clear() only frees the rows, so the scroll position and drag are reset here.
    clear();
    scroll = 0;
    scroll_dragging = false;
    std::vector<jobst *> jobs;
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
        if (node->item) jobs.push_back(node->item);
    // The sort must be stable to keep list order within a type: jobs 10, 11, 12 of types 5, 2, 5
    // become 11, 10, 12.
    std::stable_sort(jobs.begin(), jobs.end(), [](const jobst *a, const jobst *b) { return a->job_type < b->job_type; });
    for (jobst *job : jobs) {
        // Activities named as jobs and worker-bound jobs without a worker
        // are not tasks of the keepstead; nor is an outsider's work.
        if (job->flags & JOB_FLAG_NAME_AS_ACTIVITY) continue;
        const unitst *worker = job->get_ref_unit(GENERAL_REF_UNIT_WORKER);
        if (!job->has_kind19_reference() && (job->flags & JOB_FLAG_REMOVE_ON_END_2)) continue;
        // A job nobody has taken passes this test; only a worker from outside the player's
        // civilization rules a job out.
        if (worker && !worker->is_player_civ_member()) continue;
        auto row = std::make_unique<task_rowst>();
        row->job_id = job->id;
        row->worker_id = worker ? worker->id : -1;
        rows.push_back(std::move(row));
    }
}

void tasks_pagest::clear() { rows.clear(); }

void tasks_pagest::render(uint32_t, int32_t left, int32_t right)
{
    // Ended jobs are dropped before the layout is made, since the layout is computed from the
    // number of rows.
    const std::unordered_map<int32_t, jobst *> jobs = live_task_rows(*this);
    const info_listst list = info_list_layout(tasks_list_top(left, right), int32_t(rows.size()), right, scroll, gps.rows);
    for (int32_t k = 0; k < list.shown(); ++k) {
        const task_rowst &row = *rows[size_t(list.first + k)];
        const int32_t y = list.row_of(k);
        task_entryst e = classify_task(*jobs.at(row.job_id), row.worker_id);
        draw_info_entry_frame(left, list.right, y);
        if (e.worker) {
            const unitst &w = *e.worker;
            draw_info_picture_box(left + 50, y);
            if (screenst::graphics_mode()) {
                // The race indexes the creature raws, so it is checked at both ends first; a
                // worker whose race fails the check gets the box without a picture.
                if (w.race >= 0 && size_t(w.race) < world.raws.creatures.creatures.size())
                    draw_info_picture(get_creature_sprite(world.raws.creatures, "", w.race, w.caste, -1, -1,
                                                          w.profession, 0x400, &w),
                                      left + 50, y);
            } else {
                w.select_display_colors(0);
                gps.set_cursor(y + 1, left + 52);
                gps.put_char(w.get_display_char(), 1);
            }
            std::string name;
            w.get_name_with_training(name, false);
            // The colors are chosen here again because the graphics branch above does not set
            // them.
            w.select_display_colors(0);
            gps.set_cursor(y + 1, left + 57);
            gps.print_string(info_cut_text(name, 31));
            int16_t x = 0, wy = 0, z = 0;
            if (worker_position(w, x, wy, z)) {
                draw_info_button(TS_STOCKS_RECENTER, left + 87, y, TASK_HELP_RECENTER_WORKER);
                draw_info_button(TS_STOCKS_VIEW_ITEM, left + 90, y, TASK_HELP_WORKER_SHEET);
            }
        }
        std::string job_name;
        e.job->get_name(job_name);
        // 24 characters from left + 6 end at left + 29, just before the button at left + 30.
        info_print(left + 6, y + 1, info_cut_text(job_name, 24), 3, true);
        if (e.building) draw_info_button(TS_STOCKS_RECENTER, left + 30, y, TASK_HELP_RECENTER_BUILDING);
        // This button depends on the job alone, so it can appear on a row without a building.
        if (e.job->can_set_details()) draw_info_button(TS_STOCKS_VIEW_ITEM, left + 33, y, TASK_HELP_SET_DETAILS);
        if (e.repeat)
            draw_info_button((e.job->flags & JOB_FLAG_REPEAT) ? TS_BUILDING_JOBS_REPEAT_ACTIVE : TS_BUILDING_JOBS_REPEAT,
                             left + 36, y, TASK_HELP_REPEAT);
        if (e.remove_worker) draw_info_button(TS_BUILDING_JOBS_REMOVE_WORKER, left + 39, y, TASK_HELP_REMOVE_WORKER);
        if (e.suspend)
            draw_info_button((e.job->flags & JOB_FLAG_SUSPENDED) ? TS_BUILDING_JOBS_SUSPENDED_ACTIVE
                                                                 : TS_BUILDING_JOBS_SUSPENDED,
                             left + 42, y, TASK_HELP_SUSPEND);
        if (e.cancel) draw_info_button(TS_BUILDING_JOBS_REMOVE, left + 45, y, TASK_HELP_CANCEL);
        if (e.building) {
            draw_info_picture_box(left + 95, y);
            draw_info_picture(building_icon(*e.building), left + 95, y);
            std::string name;
            e.building->get_name(name);
            // The name starts at left + 102. With left 0 and list.right 133 there is room for 30
            // characters: a name of 31 is cut to 30, of which the last three become dots. The test
            // for room >= 0 keeps a negative number from reaching resize(), and with 3 or less the
            // name is cut without dots.
            const int32_t room = list.right - left - 103;
            if (room >= 0 && int32_t(name.size()) >= room + 1) {
                name.resize(size_t(room));
                if (room > 3) name.replace(name.size() - 3, 3, "...");
            }
            info_print(left + 102, y + 1, name, 7, true);
        }
    }
    draw_info_list_bar(list, scroll, scroll_dragging);
}

void tasks_pagest::follow_drag(int32_t mouse_row, int32_t left, int32_t right)
{
    // Runs each frame, so it leaves before computing a layout unless the bar is held.
    if (!scroll_dragging) return;
    const int32_t top = tasks_list_top(left, right);
    info_list_drag(info_list_layout(top, int32_t(rows.size()), right, scroll, gps.rows), mouse_row, scroll,
                   scroll_dragging);
}

// Answers true only when a row's button was acted on; scrolling, dragging and clicks on the bar
// end the step early with false.
bool tasks_pagest::feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
    // Jobs may have ended since the page was last drawn, so the rows are checked again before a
    // click is matched to one.
    const std::unordered_map<int32_t, jobst *> jobs = live_task_rows(*this);
    const int32_t top = tasks_list_top(left, right);
    const info_listst list = info_list_layout(top, int32_t(rows.size()), right, scroll, gps.rows);
    if (info_list_scroll_keys(list, keys, mouse_col, mouse_row, left, right, top - 1, gps.rows - 4, scroll,
                              scroll_dragging))
        return false;
    if (info_list_drag(list, mouse_row, scroll, scroll_dragging)) return false;
    if (mouse_col < 0 || !enabler.mouse_left_click) return false;
    // A click within the window's frame is used up even if it hits no button, so that later
    // readers of the flag do not see it. The rest of this method goes by the mouse position and no
    // longer needs the flag.
    if (mouse_col >= left + 4 && mouse_col <= right - 28 && mouse_row >= 4 && mouse_row <= gps.rows - 4)
        enabler.mouse_left_click = false;
    if (info_list_bar_click(list, mouse_col, mouse_row, scroll, scroll_dragging)) return false;
    for (int32_t k = 0; k < list.shown(); ++k) {
        const size_t index = size_t(list.first + k);
        task_rowst &row = *rows[index];
        const int32_t y = list.row_of(k);
        // An entry is three rows high, y to y + 2.
        if (mouse_row < y || mouse_row > y + 2) continue;
        jobst &job = *jobs.at(row.job_id);
        task_entryst e = classify_task(job, row.worker_id);
        const auto on = [&](int32_t column) { return info_button_at(mouse_col, mouse_row, column, y); };
        int16_t wx = 0, wy = 0, wz = 0;
        // `placed` implies a worker, which the two worker buttons below rely on.
        const bool placed = e.worker && worker_position(*e.worker, wx, wy, wz);
        if (placed && on(left + 87)) {
            info_center_view(wx, wy, wz, false);
            return true;
        }
        if (placed && on(left + 90)) {
            const int32_t id = e.worker->id;
            info_center_view(wx, wy, wz, true);
            open_unit_sheet(game.main_interface.view_sheet, id);
            return true;
        }
        if (e.building && on(left + 30)) {
            info_center_view(e.building->centerx, e.building->centery, e.building->z, false);
            return true;
        }
        if (on(left + 33) && job.can_set_details()) {
            open_job_details(job, 2);
            return true;
        }
        if (e.repeat && on(left + 36)) {
            job.flags ^= JOB_FLAG_REPEAT;
            return true;
        }
        if (e.remove_worker && on(left + 39)) {
            // The building is given the worker's id before the worker gives up the job.
            e.building->add_timed_unit_entry(e.worker->id);
            drop_worker(row, *e.worker, job);
            return true;
        }
        if (e.suspend && on(left + 42)) {
            if (job.flags & JOB_FLAG_SUSPENDED) {
                // Resuming only clears the flag; suspending also makes the worker, if there is
                // one, give up the job.
                job.flags &= ~JOB_FLAG_SUSPENDED;
                return true;
            }
            job.flags |= JOB_FLAG_SUSPENDED;
            if (e.worker) drop_worker(row, *e.worker, job);
            return true;
        }
        if (e.cancel && on(left + 45)) {
            buildingst &b = *e.building;
            if (job.job_type == JOB_TYPE_DESTROY_BUILDING) {
                // Dropping the destroy job gives a finished building its tiles back.
                b.apply_footprint_occupancy();
            } else if (job.job_type == CONSTRUCT_BUILDING_JOB) {
                // A building at stage 0 is removed at once, one further along is queued for
                // destruction.
                if (b.get_stage() == 0) b.remove_from_world(false, false, false);
                else b.queue_destruction();
            } else {
                // delete_job_at() takes an index, so the job is first found by its address. The
                // loop stops right after the deletion, when the list has changed and `job` should
                // no longer be used.
                for (size_t i = b.jobs.size(); i-- > 0;)
                    if (b.jobs[i] == &job) {
                        b.delete_job_at(int32_t(i));
                        break;
                    }
            }
            const int32_t before = int32_t(rows.size());
            // Erasing invalidates `row` and makes the layout in `list` out of date, so the method
            // returns without going on through the rows.
            rows.erase(rows.begin() + std::ptrdiff_t(index));
            if (before < list.page + scroll) scroll = std::max(0, before - list.page);
            return true;
        }
    }
    return false;
}
