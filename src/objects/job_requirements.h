#pragma once
// What a job needs and what it makes: the item requirements a job type asks
// for from its fields (item, material, category, colours) and its holder
// building, and the product descriptions (the same record) that workshop
// buttons and work orders show.

#include <cstdint>
#include <string>
#include <vector>

struct buildingst;
struct jobst;
struct job_item_requirementst;

// The job fields the tables read.
struct job_requirement_argsst {
  int16_t job_type = -1;
  int16_t item_type = -1, item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  std::string reaction_name;
  uint32_t material_category = 0;
  uint32_t item_category = 0;
  int32_t spec_id = -1;
  const buildingst *building = nullptr;  // may be none
  int32_t art_spec_kind = -1, art_spec_id = -1, art_spec_subid = -1;
};

// Deletes every requirement of the list and appends the type's.
void make_job_item_requirements(std::vector<job_item_requirementst *> &list, const job_requirement_argsst &args);
// Refills the job's own list from its fields and holder building; a strange
// mood job keeps its list unless `including_moods`.
void make_item_requirements(jobst &job, bool including_moods = false);
// Appends the products of the type.
void make_job_products(std::vector<job_item_requirementst *> &list, const job_requirement_argsst &args);
// Whether the building works with magma instead of fuel.
bool building_is_magma_powered(const buildingst *building);
