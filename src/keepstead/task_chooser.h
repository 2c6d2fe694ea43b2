#pragma once
// The work-order task chooser: the tasks the keepstead can order, grouped
// into one category per kind of workshop or furnace, with the rule that
// places a task in the workshop where it is done; and the panel in which the
// player picks a task (by category and filter) to make a new work order for
// one workshop or for the keepstead as a whole.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct main_input_framest;
struct work_orderst;
enum main_input_result : int32_t;

// Building types of the task categories.
inline constexpr int32_t TASK_BUILDING_FURNACE = 5;
inline constexpr int32_t TASK_BUILDING_WORKSHOP = 13;

struct task_record {
  int16_t job_type = -1;
  std::string reaction_name;  // job type 209: the reaction
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  // A flag word, an id (-1 none) and the material-category word.
  int32_t detail_words[3] = {0, -1, 0};
  // Handed to the job-name routine with the fields above.
  int32_t name_words[4] = {-1, -1, -1, -1};
  std::string display_name;
  std::string search_text;  // the display name in lower case
  bool shown = true;        // passes the chooser's filter
};

struct task_category {
  int32_t building_type = -1;
  int32_t building_subtype = -1;
  int32_t custom_building = -1;
  std::vector<task_record *> tasks;  // owned copies
  std::string name;
};

struct task_chooser_panelst : interface_panelst {
  int32_t workshop_id = -1;  // -1: orders for the whole keepstead
  std::vector<task_record *> all_tasks;          // owned, before grouping
  std::vector<task_category *> task_categories;  // owned
  int32_t category_scroll = 0;
  bool category_drag = false;
  int32_t selected_category = -1;
  int32_t task_scroll = 0;  // over the shown tasks
  bool task_drag = false;
  std::string filter;
  bool filter_entry = false;

  task_chooser_panelst() = default;
  ~task_chooser_panelst();
  task_chooser_panelst(const task_chooser_panelst &) = delete;
  task_chooser_panelst &operator=(const task_chooser_panelst &) = delete;
};

void copy_task_record(task_record &destination, const task_record &source);
void delete_task_record(task_record *task);
void delete_task_category(task_category *category);
// Closes the chooser and drops its tasks and categories; the workshop stays.
void task_chooser_reset(task_chooser_panelst &chooser);

// The workshop (building type 13) or furnace (5) kind in which a task is
// done, from its job type, item subtype, material and material-category
// word; -1 and -1 when it belongs to none.
void get_task_workshop(int16_t job_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                       uint32_t material_category, int32_t &building_type, int32_t &building_subtype);

// Marks the selected category's tasks that contain the filter (lower case;
// all when it is empty) and starts the list from its top.
void filter_task_list(task_chooser_panelst &chooser);
// A new work order for the task, asking for 10, for the chooser's workshop,
// validated at once while the keepstead has fewer than 20 people; appended
// to the world's list under the next id.
work_orderst *new_work_order(const task_chooser_panelst &chooser, const task_record &task);

// Opens the chooser for one workshop (its id) or for every workshop (-1) on
// the task rows it takes over: each row named and made searchable, grouped by
// the workshop or furnace kind it is done in ("All tasks" first when for
// every workshop; for one workshop only its own kind), empty kinds left out,
// and the first category chosen.
void open_task_chooser(task_chooser_panelst &chooser, int32_t building_id, std::vector<task_record *> &&tasks);

// Opens the chooser on every job kind the keepstead can order
// (keepstead/job_kind_rows.h), for one workshop (its id) or for every
// workshop (-1).
void open_task_chooser_for(task_chooser_panelst &chooser, int32_t building_id);

// The chooser's input of a frame (the keepstead's chain).
main_input_result task_chooser_input(main_input_framest &frame, ui_key_set &keys);
