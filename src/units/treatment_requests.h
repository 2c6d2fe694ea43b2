#pragma once
// A patient's request for one treatment job (units/unit_care_requests.cpp):
// paced, posted once at a time, and for a break turned into a cast when the
// makings of one lie about.

#include <cstdint>

struct unitst;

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
