#pragma once
// A patient's request for one treatment job (units/unit_care_requests.cpp):
// paced, posted once at a time, and for a break turned into a cast when the
// makings of one lie about; and the patient's own step around it
// (units/unit_treatment_tending.cpp): lying down, resting, and finding a
// hospital bed.

#include <cstdint>

struct unitst;
struct unit_behaviour_choicest;

// Posts one treatment job (types 165-172, 207 or 208) naming the unit as its
// patient, when the unit has a health record and a place, the shared pause
// (status counter 3) has run out, no care job names it yet, its tile is safe
// and the treatment's own counter is not running.
void request_treatment(unitst &unit, int16_t job_type);

// The health upkeep of a patient's step: re-evaluates the health record when
// the unit's wounds changed (flags3 bit 3, cleared here), lets a unit that
// needs nothing more stop resting, and while it rests at its Rest job's place
// asks for the most pressing treatment its record lists. Nothing for a caged
// unit or one webbed 10 or more or paralysed 100 or more.
void request_patient_treatments(unitst &unit);

// Where the unit is for those who come to care for it: its own tile, or its
// container's while it is inside an item; false when it has no place.
bool get_care_place(const unitst &unit, int16_t &x, int16_t &y, int16_t &z);

// Sends the unit to the best free bed of a hospital it can reach (behaviour
// 75, the nearer of equal beds) or, when there is none, to the nearest tile
// of a hospital it may stand on (76), at the priority; the current job is
// given up for it ("Resting injury"). Nothing when the choice already has
// the priority or the unit is fighting.
void choose_hospital_bed(unitst &unit, unit_behaviour_choicest &choice, int32_t priority);

// The patient's step: the treatment requests above; then a citizen that
// cares for itself lies down where it must rest (behaviour 13, priority 85),
// goes to a hospital bed when it needs one, and asks for water or food while
// it rests. True when resting or getting to a bed takes up the unit's step.
bool tend_as_patient(unitst &unit, unit_behaviour_choicest &choice);
