#pragma once
// What the health-care jobs (recovering the wounded, diagnosis, surgery,
// sutures, setting bones, traction) lean on: the nearest free hospital table
// or traction bench for a patient. The unit's own operations (a tile beside a
// target, bleeding under the knife, recording treatments and diagnoses) are
// members of unitst; the health record's stored form lives here too.

#include <cstdint>

struct buildingst;
struct building_civzonest;
struct unit_health_recordst;
struct unitst;

// An active zone whose location is a hospital.
bool zone_is_hospital(const building_civzonest &zone);
// Whether the tile lies in an active hospital zone.
bool position_in_hospital(int16_t x, int16_t y, int16_t z);
// The unit rests (Rest job) on a building that lists it as a patient in
// traction (user role 6).
bool is_in_traction(const unitst &unit);
// The unit's health record, made on first use.
unit_health_recordst &ensure_health_record(unitst &unit);

// The nearest usable table (traction bench) in an active hospital zone that
// the worker can reach, measured from the patient (its cage when caged); null
// when the patient has no position or nothing qualifies.
buildingst *find_hospital_table(const unitst &worker, const unitst &patient);
buildingst *find_hospital_traction_bench(const unitst &worker, const unitst &patient);
