#pragma once
// A unit that witnessed an incident tells of it: a death makes the body
// found, a theft of a watched item marks the item, tells those tied to it and
// is announced; the crime is marked reported and the first fit guard member
// receives the witness's report.

#include <cstdint>

struct unitst;

// What the witness saw: the incident and crime, the witness kind (0 the deed
// was seen, 2 the item was found missing, 3 found moved) and two further
// values, then the values (and an optional fourth) for the crime's report and
// for the related crime's report, and where it was witnessed.
struct witness_recordst {
    int32_t incident_id = -1;
    int32_t crime_id = -1;
    int32_t kind = -1;
    int32_t value3 = -1, value4 = -1;
    int32_t report_values[3] = {-1, -1, -1};
    bool has_report_extra = false;
    int32_t report_extra = -1;
    int32_t related_values[3] = {-1, -1, -1};
    bool has_related_extra = false;
    int32_t related_extra = -1;
    int16_t x = -30000, y = -30000, z = -30000;
};

// Nothing for a null record or one whose incident or crime is gone.
void report_witnessed_crime(unitst &witness, const witness_recordst *record);
