#pragma once
// Whether a work order offers a details setting: its requirements (built
// from the order's fields once and kept with it) leave a detail open, or its
// job type is one whose details are chosen on their own.

#include "objects/job.h"

struct work_orderst;

// The job fields of the order, as the job-name and requirement routines take
// them (no building).
job_fieldsst work_order_job_fields(const work_orderst &order);
bool work_order_has_details(work_orderst &order);
