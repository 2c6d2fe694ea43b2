#pragma once
// What the health-care jobs (recovering the wounded, diagnosis, surgery,
// sutures, setting bones, traction) lean on: the nearest free hospital table
// or traction bench for a patient. The unit's own operations (a tile beside a
// target, bleeding under the knife, recording treatments and diagnoses) are
// members of unitst; the health record's stored form lives here too.

struct buildingst;
struct unitst;

// The nearest usable table (traction bench) in an active hospital zone that
// the worker can reach, measured from the patient (its cage when caged); null
// when the patient has no position or nothing qualifies.
buildingst *find_hospital_table(const unitst &worker, const unitst &patient);
buildingst *find_hospital_traction_bench(const unitst &worker, const unitst &patient);
