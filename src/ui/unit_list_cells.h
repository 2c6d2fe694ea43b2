#pragma once
// The cells of a unit list row that show the unit's state: the status line of
// the job column, the happiness picture, the specialization toggle, the
// occupation pictures and the best skills. Each takes the row and the unit;
// the picture cells do nothing for a null unit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct unitst;

namespace widgets {

class container;
class text_truncated;

// The "Job" cell of a row (35 columns, an ellipsis when cut) and its line in
// white; null when the row has another child of that name.
std::shared_ptr<text_truncated> add_job_cell(const std::shared_ptr<container> &row);

// Help entries of the button help table the cells show.
enum : int32_t {
  HELP_RECENTER_TASK = 240,
  HELP_TASK_DETAILS = 241,
  HELP_VIEW_ACTIVITY = 242,
  HELP_REPEAT_TASK = 243,
  HELP_REMOVE_WORKER = 244,
  HELP_SUSPEND_TASK = 245,
  HELP_CANCEL_TASK = 246,
  HELP_STRESS_ECSTATIC = 252,  // ... to 258, miserable
  HELP_STRESS_MISERABLE = 258,
  HELP_SPECIALIZED = 259,
  HELP_NOT_SPECIALIZED = 260,
  HELP_ASSIGNED_WORKSHOP = 268,
  HELP_ASSIGNED_WORK_DETAIL = 269,
};

// Shows the help entry (and the key hint) a cell's tooltip names.
void request_cell_help(int32_t index, int32_t hotkey = 0);

// The line that says what a unit without a task is: its state ("Deceased",
// "Visitor (Caged)", a training word, an arena team ...) and its colour.
struct unit_status_linest {
  std::string text;
  int16_t fg = 7;
  int16_t bg = 0;
  bool bright = true;
};
unit_status_linest unit_status_line(const unitst &unit);

class unit_list;

// The "Job" cell (unit_list_job_cell.cpp): a unit's task, in colour 6 when
// the task names the unit's activity and 3 otherwise, with the buttons that
// recentre on its building, set its details, repeat, suspend or cancel it or
// take the worker off; or, without a task, its status line and the button of
// the activity it takes part in (its last one only while `activity_allowed`
// and it has no squad order). Returns the text shown, lower-cased, which the
// list keeps as the unit's job text for its filter and job sort; the list's
// row is queued for a rebuild when a button changes the unit's task. Nothing
// for a null unit.
std::string add_unit_job_str(unit_list *list, const std::shared_ptr<container> &row, const unitst *unit,
                             bool activity_allowed);
// The strip of the activity button, made in the "Job" cell.
void add_activity_button(container &cell, const unitst &unit, bool activity_allowed);

// The picture kind (6 to 12, "BUTTON_STRESS_0" to "_6") and help entry of a
// unit's stress and mood.
struct happiness_lookst {
  int32_t kind;
  int32_t help;
};
happiness_lookst happiness_look(const unitst &unit);

void add_happiness_tex(const std::shared_ptr<container> &row, const unitst *unit);
void add_specialized_tex(const std::shared_ptr<container> &row, const unitst *unit);
// The unit's occupations, then the workshops and furnaces whose workers
// include it, then the work details it is assigned to, one picture each.
void add_details_tex(const std::shared_ptr<container> &row, const unitst *unit);
// One line per skill with a positive weight and rating, best weighted first;
// skill numbers outside the weight table are passed over.
void add_skills_cell(const std::shared_ptr<container> &row, const unitst *unit,
                     const std::array<int32_t, 149> &weights);

}  // namespace widgets
