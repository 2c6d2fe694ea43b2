// Opening the work-order task chooser: every task row named and given its
// search text, then grouped into the categories of the left column ("All
// tasks" first when the chooser serves every workshop, then one category per
// workshop or furnace kind in the order its first task comes), and the first
// category's tasks shown.
#include <string>
#include <utility>
#include <vector>

#include "core/text_helpers.h"
#include "keepstead/job_kind_rows.h"
#include "keepstead/task_chooser.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_names.h"
#include "objects/job.h"

namespace {

void name_task(task_record &task) {
  job_fieldsst fields;
  fields.job_type = task.job_type;
  fields.item_type = task.item_type;
  fields.item_subtype = task.item_subtype;
  fields.mat_type = task.mat_type;
  fields.mat_index = task.mat_index;
  fields.reaction_name = task.reaction_name;
  fields.item_category = uint32_t(task.detail_words[0]);
  fields.spec_id = task.detail_words[1];
  fields.material_category = uint32_t(task.detail_words[2]);
  task.display_name.clear();
  make_job_name(task.display_name, fields, nullptr);
  task.search_text = task.display_name;
  string_to_lower(task.search_text);
}

task_record *copy_of(const task_record &task) {
  auto *copy = new task_record();
  copy_task_record(*copy, task);
  return copy;
}

}  // namespace

void open_task_chooser(task_chooser_panelst &chooser, int32_t building_id, std::vector<task_record *> &&tasks) {
  task_chooser_reset(chooser);
  chooser.open = 1;
  chooser.workshop_id = building_id;
  chooser.all_tasks = std::move(tasks);
  int32_t only_type = -1, only_subtype = -1;
  if (building_id != -1) {
    if (const buildingst *building = find_building(building_id)) {
      only_type = building->get_type();
      only_subtype = building->get_subtype();
    }
  } else {
    auto *all = new task_category();
    all->name = "All tasks";
    chooser.task_categories.push_back(all);
  }
  for (task_record *task : chooser.all_tasks) {
    if (!task) continue;
    name_task(*task);
    int32_t type = -1, subtype = -1;
    get_task_workshop(task->job_type, task->item_subtype, task->mat_type, task->mat_index,
                      uint32_t(task->detail_words[2]), type, subtype);
    if (building_id == -1) chooser.task_categories.front()->tasks.push_back(copy_of(*task));
    if (type == -1) continue;
    if (building_id != -1 && (type != only_type || subtype != only_subtype)) continue;
    task_category *home = nullptr;
    for (task_category *category : chooser.task_categories)
      if (category->building_type == type && category->building_subtype == subtype) home = category;
    if (!home) {
      home = new task_category();
      home->building_type = type;
      home->building_subtype = subtype;
      get_building_type_name(home->name, int16_t(type), int16_t(subtype), -1, -1);
      chooser.task_categories.push_back(home);
    }
    home->tasks.push_back(copy_of(*task));
  }
  // A kind without tasks takes no place in the column.
  for (size_t i = chooser.task_categories.size(); i-- > 0;)
    if (chooser.task_categories[i]->tasks.empty()) {
      delete_task_category(chooser.task_categories[i]);
      chooser.task_categories.erase(chooser.task_categories.begin() + std::ptrdiff_t(i));
    }
  chooser.selected_category = 0;
  filter_task_list(chooser);
}

void open_task_chooser_for(task_chooser_panelst &chooser, int32_t building_id) {
  std::vector<task_record *> rows;
  build_job_kind_list(rows);
  open_task_chooser(chooser, building_id, std::move(rows));
}
