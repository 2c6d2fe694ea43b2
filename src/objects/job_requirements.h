#pragma once
// What a job needs and what it makes: the item requirements a job type asks
// for from its fields (item, material, category, colours) and its holder
// building, and the product descriptions (the same record) that workshop
// buttons and work orders show.

#include <cstdint>
#include <vector>

#include "objects/job.h"

struct buildingst;
struct jobst;
struct job_item_requirementst;

// Deletes every requirement of the list and appends the type's.
void make_job_item_requirements(std::vector<job_item_requirementst *> &list, const job_fieldsst &args);
// Refills the job's own list from its fields and holder building; a strange
// mood job keeps its list unless `including_moods`.
void make_item_requirements(jobst &job, bool including_moods = false);
// Appends the products of the type.
void make_job_products(std::vector<job_item_requirementst *> &list, const job_fieldsst &args);
// Whether the building works with magma instead of fuel.
bool building_is_magma_powered(const buildingst *building);
