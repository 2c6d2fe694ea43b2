// The "Job" cell of a unit list row: what the unit is doing, with the buttons
// that act on its task or open the activity it takes part in, or, without a
// task, what the unit is.
#include <string>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/creatures_window.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/markup_text_box.h"
#include "ui/record_buttons.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "ui/unit_list_cells.h"
#include "units/activity.h"
#include "units/activity_description.h"
#include "units/unit.h"
#include "world/world.h"

namespace widgets {

namespace {

constexpr int16_t JOB_TYPE_CONSTRUCT_BUILDING = 66;

// The building that holds the task: its first holder reference.
buildingst *holder_of(const jobst &job) {
  for (general_refst *ref : job.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER) return ref->get_building();
  return nullptr;
}

// Furnaces, workshops, levers and pressure plates (traps other than cage,
// stone-fall and weapon traps and track stops) and the later kinds keep a
// task list the player runs.
bool runs_tasks(const buildingst &b) {
  const int16_t type = b.get_type();
  if (type == BUILDING_TYPE_FURNACE || type == BUILDING_TYPE_WORKSHOP || type > 54) return true;
  if (type != BUILDING_TYPE_TRAP) return false;
  const int16_t trap = b.get_subtype();
  return trap < 2 || trap > 5;
}

// The unit, the task and its building as they are when a button is used,
// looked up by id: the row may outlive all three.
struct task_targetst {
  int32_t unit_id;
  int32_t job_id;
  int32_t building_id;

  unitst *unit() const { return find_in_id_vector(world.units_all, unit_id); }
  jobst *job() const { return world.job_handler.find_job(job_id); }
  buildingst *building() const { return building_id == -1 ? nullptr : find_building(building_id); }
};

// A 3 x 3 picture button of the strip.
std::shared_ptr<widget> add_icon_button(columns_container &strip, int32_t help, std::function<int32_t()> icon,
                                        widget::activation_callback act) {
  auto button = strip.add_child<widget>();
  button->min_width = 3;
  button->min_height = 3;
  button->tooltip = widget::tooltip_callback([help] { request_cell_help(help); });
  button->set_custom_render([icon = std::move(icon)](widget &w) {
    draw_record_button_icon(w, interface_graphic(icon()));
  });
  button->add_activation_callback(std::move(act));
  return button;
}

// Whether the unit still works at the task: the flag bits are read when the
// button is drawn.
uint32_t flags_of(const task_targetst &t) {
  const jobst *j = t.job();
  return j ? j->flags : 0;
}

// A button that turns one flag of the task on and off, its picture showing
// which.
void add_flag_toggle(columns_container &strip, int32_t help, const task_targetst &target, uint32_t flag,
                     int32_t on_slot, int32_t off_slot) {
  add_icon_button(
      strip, help, [target, flag, on_slot, off_slot] { return (flags_of(target) & flag) ? on_slot : off_slot; },
      [target, flag](widget &) {
        if (jobst *j = target.job()) j->flags ^= flag;
        return true;
      });
}

void task_branch(unit_list *list, const std::weak_ptr<container> &row_ref, container &cell, text_truncated &line,
                 const unitst &unit) {
  jobst &job = *unit.current_job;
  auto strip = cell.add_child<columns_container>();
  strip->set_alignment(1);
  std::string name;
  job.get_name(name);
  line.set_text(name);
  line.fg = (job.flags & JOB_FLAG_NAME_AS_ACTIVITY) ? 6 : 3;

  buildingst *b = holder_of(job);
  const task_targetst target{unit.id, job.id, b ? b->id : -1};
  const bool remove_worker = b && !(job.flags & (JOB_FLAG_REMOVE_ON_END | JOB_FLAG_REMOVE_ON_END_2));
  bool repeat = false, suspend = false, cancel = false;
  if (b) {
    if (b->is_busy()) {
      suspend = job.job_type == JOB_TYPE_CONSTRUCT_BUILDING;
      cancel = job.job_type == JOB_TYPE_CONSTRUCT_BUILDING || job.job_type == JOB_TYPE_DESTROY_BUILDING;
    } else if (runs_tasks(*b)) {
      suspend = cancel = true;
      repeat = !(job.flags & JOB_FLAG_BY_WORK_ORDER);
    }
    auto recenter = strip->add_child<recenter_button>(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z));
    recenter->bound_keys.insert(interface_key::UNITLIST_RECENTER_JOB);
    recenter->tooltip =
        widget::tooltip_callback([] { request_cell_help(HELP_RECENTER_TASK, interface_key::UNITLIST_RECENTER_JOB); });
  }
  if (job.can_set_details()) {
    auto details = strip->add_child<job_details_button>(job.id, 1);
    details->bound_keys.insert(interface_key::UNITLIST_JOB_DETAILS);
    details->tooltip =
        widget::tooltip_callback([] { request_cell_help(HELP_TASK_DETAILS, interface_key::UNITLIST_JOB_DETAILS); });
  }
  auto queue_row = [list, row_ref](const unitst &u) {
    if (auto row = row_ref.lock(); row && list) list->queue_unit_row(row, u);
  };
  if (repeat)
    add_flag_toggle(*strip, HELP_REPEAT_TASK, target, JOB_FLAG_REPEAT, TS_BUILDING_JOBS_REPEAT_ACTIVE,
                    TS_BUILDING_JOBS_REPEAT);
  if (remove_worker)
    add_icon_button(*strip, HELP_REMOVE_WORKER, [] { return TS_BUILDING_JOBS_REMOVE_WORKER; },
                    [target, queue_row](widget &) {
                      unitst *u = target.unit();
                      buildingst *holder = target.building();
                      if (!u || !holder) return false;
                      holder->add_timed_unit_entry(u->id);
                      u->cancel_job(false, 0, false, nullptr);
                      queue_row(*u);
                      return true;
                    });
  if (suspend)
    add_flag_toggle(*strip, HELP_SUSPEND_TASK, target, JOB_FLAG_SUSPENDED, TS_BUILDING_JOBS_SUSPENDED_ACTIVE,
                    TS_BUILDING_JOBS_SUSPENDED);
  if (cancel)
    add_icon_button(*strip, HELP_CANCEL_TASK, [] { return TS_BUILDING_JOBS_REMOVE; },
                    [target, queue_row](widget &) {
                      jobst *j = target.job();
                      buildingst *holder = target.building();
                      if (!j || !holder) return true;
                      if (j->job_type == JOB_TYPE_DESTROY_BUILDING) {
                        // Dropping the jobs gives a finished building its tiles back.
                        holder->apply_footprint_occupancy();
                      } else if (j->job_type == JOB_TYPE_CONSTRUCT_BUILDING) {
                        if (holder->get_stage() != 0)
                          holder->queue_destruction();
                        else
                          holder->remove_from_world(false, false, false);
                      } else {
                        for (size_t i = holder->jobs.size(); i-- > 0;)
                          if (holder->jobs[i] == j) {
                            holder->delete_job_at(int32_t(i));
                            break;
                          }
                      }
                      unitst *u = target.unit();
                      if (u && (!u->current_job || u->current_job->id != target.job_id)) queue_row(*u);
                      return true;
                    });
}

// The order the unit follows as a soldier: its squad position's first order,
// else its squad's.
const squad_orderst *current_squad_order(const unitst &unit) {
  if (unit.hist_figure_id == -1) return nullptr;
  for (const squadst *squad : world.squads) {
    if (!squad) continue;
    for (const squad_positionst *position : squad->positions) {
      if (!position || position->occupant != unit.hist_figure_id) continue;
      if (!position->orders.empty()) return position->orders.front();
      return squad->orders.empty() ? nullptr : squad->orders.front();
    }
  }
  return nullptr;
}

// The activation of the activity button: the event's description for the
// unit, shown on a page of the creatures window. A current event shows on the
// page being looked at when it is one of the three creature lists; a past one
// on the residents' page.
bool show_activity_description(int32_t unit_id, int32_t activity_id, int32_t event_id, bool current) {
  const unitst *u = find_in_id_vector(world.units_all, unit_id);
  const activity_entryst *entry = find_in_id_vector(world.activities, activity_id);
  const activity_eventst *event = nullptr;
  if (entry)
    for (const activity_eventst *e : entry->events)
      if (e && e->event_id == event_id) event = e;
  markup_text_boxst &text = activity_description_text();
  text_list_clear(text);
  if (u && event) describe_activity_event(*event, u->id, [&text](const std::string &piece) { text.parse(piece); });
  if (text.words.empty()) return true;
  widgets::tabs *strip = creatures_window_tabs();
  if (!strip) return false;
  std::string label = "Residents";
  if (current) {
    if (strip->current_tab >= strip->labels.size()) return false;
    label = strip->labels[size_t(strip->current_tab)];
    if (label != "Other" && label != "Residents" && label != "Pets/Livestock") return false;
  }
  const std::shared_ptr<widgets::creatures_page> page = creatures_window_page(*strip, label);
  if (!page) return false;
  show_description_panel(page);
  return true;
}

}  // namespace

void add_activity_button(container &cell, const unitst &unit, bool activity_allowed) {
  auto strip = cell.add_child<columns_container>();
  strip->set_alignment(1);
  const activity_eventst *event = get_current_activity_event(unit);
  const bool current = event != nullptr;
  if (!event && !current_squad_order(unit) && activity_allowed) event = get_last_activity_event(unit);
  if (!event) return;
  const int32_t unit_id = unit.id, activity_id = event->activity_id, event_id = event->event_id;
  add_icon_button(*strip, HELP_VIEW_ACTIVITY, [] { return TS_STOCKS_VIEW_ITEM; },
                  [unit_id, activity_id, event_id, current](widget &) {
                    return show_activity_description(unit_id, activity_id, event_id, current);
                  });
}

std::string add_unit_job_str(unit_list *list, const std::shared_ptr<container> &row, const unitst *unit,
                             bool activity_allowed) {
  if (!unit) return {};
  auto line = add_job_cell(row);
  if (!line) return {};
  auto cell = std::dynamic_pointer_cast<container>(row->get_child("Job"));
  if (unit->current_job) {
    task_branch(list, row, *cell, *line, *unit);
  } else {
    const unit_status_linest status = unit_status_line(*unit);
    line->set_text(status.text);
    line->fg = status.fg;
    line->bg = status.bg;
    line->bright = status.bright ? 1 : 0;
    add_activity_button(*cell, *unit, activity_allowed);
  }
  std::string shown = line->full_text;
  string_to_lower(shown);
  return shown;
}

}  // namespace widgets
