#pragma once
// Whether a task leaves a choice to the player: a requirement that leaves a
// detail (a material or kind of item still open), or a job type whose
// details are chosen on their own (images, gem cuts, decorations, ...).

#include <cstdint>

struct jobst;
struct job_item_requirementst;

bool requirement_leaves_detail(const job_item_requirementst &requirement);
// The job types that always offer details; `for_order` adds the dye types,
// which count for work orders and not for jobs.
bool job_type_offers_details(int16_t job_type, bool for_order);
// A job offers details while it has not started, holds no item and belongs
// to a building that exists.
bool job_has_details(const jobst &job);
