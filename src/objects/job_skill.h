#pragma once
// The skill a job type trains and the number of work steps a job takes a
// given worker: the fixed skill of most types, the material-dependent skill
// of the making jobs, and the work time with the worker's state, burden and
// skill applied.

#include <cstdint>
#include <string>

struct jobst;
struct unitst;

// The skill (-1 none) of a job type with the job's subtype, material,
// material category (its class bits) and reaction token.
int16_t get_job_skill(int16_t job_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                      uint32_t material_category, const std::string &reaction_name);
// The job's skill; Construct building and Destroy building have none for the
// work itself (`for_work`), and otherwise take their holder building's, which
// waits on the buildings' skills (-1 until then).
int16_t get_job_skill(const jobst &job, bool for_work);

// The work steps of the job for the unit, with its inventory burden given:
// the type's base time, lengthened by a long status counter of kind 13 and
// by the burden, and shortened by the worker's skill when `use_skill`.
int32_t get_job_work_time(const jobst &job, unitst &unit, bool use_skill, int32_t burden);
