/*
 * Copies the globals a test disturbs, hands out new records linked into the world, and puts the
 * copies back when it is destroyed. The world's lists hold plain pointers while the unique_ptr
 * vectors here own the records, so a reference from an add call stays valid until the fixture
 * dies, even after its record was unlinked. Units and reports start from emptied lists, whereas
 * jobs join whatever the job handler already holds.
 */
#pragma once
// Units, items, jobs and reports placed in the world's lists for one test, and
// every list and play global they touch put back afterwards.

#include <memory>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "keepstead/report.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/item_actual.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

class world_records {
 public:
  world_records()
      : saved_units_(world.units_all),
        saved_reports_(world.reports.reports),
        saved_next_item_(next_item_global_id),
        saved_scroll_{scrollx, scrolly, scrollz},
        saved_cursor_(cursor),
        saved_point_(point),
        saved_paused_(paused),
        saved_sheet_(game.main_interface.view_sheet),
        saved_help_index_(game.main_interface.hover_help_index),
        saved_help_hotkey_(game.main_interface.hover_help_hotkey) {
    // The saved copy holds the same pointers, so emptying the list deletes no unit and the old
    // ones can come back as they were.
    world.units_all.clear();
    world.reports.reports.clear();
    // A fixed start keeps the ids drawn from this counter independent of the tests that ran
    // before.
    next_item_global_id = 5000;
  }

  ~world_records() {
    // This has to happen in the destructor's body: the members that own the jobs are freed right
    // after it, and the handler would be left with dangling pointers.
    for (jobst *job : jobs_) world.job_handler.unlink_job(job);
    items_.clear();  // each leaves the world's item list itself
    world.units_all = saved_units_;
    world.reports.reports = saved_reports_;
    next_item_global_id = saved_next_item_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    cursor = saved_cursor_;
    point = saved_point_;
    paused = saved_paused_;
    game.main_interface.view_sheet = saved_sheet_;
    // Opening a task's details opens the decoration screen (and perhaps the
    // image designer) on records this fixture owns.
    game.main_interface.decoration_spec = decoration_specificationst{};
    game.main_interface.image_designer.open = 0;
    game.main_interface.hover_help_index = saved_help_index_;
    game.main_interface.hover_help_hotkey = saved_help_hotkey_;
  }

  world_records(const world_records &) = delete;
  world_records &operator=(const world_records &) = delete;

  unitst &add_unit(int32_t id, int16_t x = 10, int16_t y = 20, int16_t z = 3) {
    units_.push_back(std::make_unique<unitst>());
    unitst &u = *units_.back();
    u.id = id;
    u.pos = {x, y, z};
    // The id is set before this call because the insert gets only the record and the list, and has
    // to read the key from the record.
    id_vector_insert(&u, world.units_all);
    return u;
  }

  // The unit leaves the world's list, as a dead unit that was cleaned up.
  void remove_unit(int32_t id) { remove_from_id_vector(id, world.units_all); }

  item_skin_tannedst &add_item(int16_t x = 40, int16_t y = 41, int16_t z = 4) {
    items_.push_back(std::make_unique<item_skin_tannedst>(false));
    item_skin_tannedst &item = *items_.back();
    item.pos = {x, y, z};
    return item;
  }

  jobst &add_job(int32_t id) {
    jobs_storage_.push_back(std::make_unique<jobst>());
    jobst &job = *jobs_storage_.back();
    job.id = id;
    world.job_handler.link_job(&job);
    jobs_.push_back(&job);
    return job;
  }

  void end_job(jobst &job) {
    world.job_handler.unlink_job(&job);
    // Keeps the destructor from unlinking the same job twice. The record stays in jobs_storage_,
    // so the caller's reference remains usable.
    std::erase(jobs_, &job);
  }

  reportst &add_report(int32_t id, const std::string &text) {
    reports_.push_back(std::make_unique<reportst>());
    reportst &r = *reports_.back();
    r.id = id;
    r.text = text;
    r.color = 7;
    r.value[2] = -1;
    id_vector_insert(&r, world.reports.reports);
    return r;
  }

  void remove_report(int32_t id) { remove_from_id_vector(id, world.reports.reports); }

 private:
  std::vector<unitst *> saved_units_;
  std::vector<reportst *> saved_reports_;
  int32_t saved_next_item_;
  int32_t saved_scroll_[3];
  map_cursorst saved_cursor_, saved_point_;
  uint8_t saved_paused_;
  view_sheetst saved_sheet_;
  int32_t saved_help_index_, saved_help_hotkey_;
  std::vector<std::unique_ptr<unitst>> units_;
  std::vector<std::unique_ptr<item_skin_tannedst>> items_;
  std::vector<std::unique_ptr<jobst>> jobs_storage_;
  // Jobs still linked to the world, not owned. jobs_storage_ keeps each job made, ended or not.
  std::vector<jobst *> jobs_;
  std::vector<std::unique_ptr<reportst>> reports_;
};
