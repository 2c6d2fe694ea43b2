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
  HELP_STRESS_ECSTATIC = 252,  // ... to 258, miserable
  HELP_STRESS_MISERABLE = 258,
  HELP_SPECIALIZED = 259,
  HELP_NOT_SPECIALIZED = 260,
};

// The line that says what a unit without a task is: its state ("Deceased",
// "Visitor (Caged)", a training word, an arena team ...) and its colour.
struct unit_status_linest {
  std::string text;
  int16_t fg = 7;
  int16_t bg = 0;
  bool bright = true;
};
unit_status_linest unit_status_line(const unitst &unit);

// The "Job" cell: the status line of a unit without a task (a task's own line
// and buttons come with the tasks). Returns the text shown, lower-cased, which
// the list keeps as the unit's job text.
std::string add_unit_status_cell(const std::shared_ptr<container> &row, const unitst &unit, bool activity_allowed);

// The picture kind (6 to 12, "BUTTON_STRESS_0" to "_6") and help entry of a
// unit's stress and mood.
struct happiness_lookst {
  int32_t kind;
  int32_t help;
};
happiness_lookst happiness_look(const unitst &unit);

void add_happiness_tex(const std::shared_ptr<container> &row, const unitst *unit);
void add_specialized_tex(const std::shared_ptr<container> &row, const unitst *unit);
void add_details_tex(const std::shared_ptr<container> &row, const unitst *unit);
// One line per skill with a positive weight and rating, best weighted first;
// skill numbers outside the weight table are passed over.
void add_skills_cell(const std::shared_ptr<container> &row, const unitst *unit,
                     const std::array<int32_t, 149> &weights);

}  // namespace widgets
