#pragma once
// The workshop and furnace jobs whose products are not a plain table entry:
// each type's maker decides what it makes and which of the job's items it
// uses up.

#include <cstdint>

struct buildingst;
struct jobst;
struct unitst;

// Whether a maker here finishes jobs of the type.
bool job_type_has_product_maker(int16_t job_type);
// Runs the type's maker at the building; the items it used are gone, the
// others stay attached for the caller to release. False for a type without
// a maker (nothing done).
bool run_product_maker(unitst &worker, jobst &job, buildingst &building);
