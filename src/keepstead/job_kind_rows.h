#pragma once
// The job kinds the keepstead can order as work orders: one row per job type
// with the detail that makes it concrete (which weapon of which metal, the
// wooden, bone or glass forms, a custom reaction), drawn from the player's
// civilisation and the loaded definitions. The task chooser names, groups and
// filters the rows.

#include <vector>

struct task_record;

// Deletes the rows of `rows` and fills it afresh; leaves it as it is while
// the keepstead's civilisation or its site government is missing.
void build_job_kind_list(std::vector<task_record *> &rows);
