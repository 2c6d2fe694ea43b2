#pragma once
// incidentst: a recorded happening that may concern the law (a death, a
// theft ...). Declared so far: the id and the flag word the unit lists read,
// its type and date, and the key of its detail record; and the report by
// which a unit or figure knows of one.
#include <cstdint>

enum : uint32_t {
    INCIDENT_FLAG_DISCOVERED = 1u << 1,  // the keepstead knows what happened
};

struct incidentst {
    int32_t id = -1;
    uint32_t flags = 0;
    int32_t type = -1;
    int32_t year = -1, tick = -1;  // when it happened
    int32_t subject = -1;          // what a topic about it is about
    int32_t detail_key = -1;       // the second value of its detail record
};

// What one unit or figure knows of an incident: kind 0 a witness, 3 an
// artifact's whereabouts ...; learned at (year, tick).
struct incident_reportst {
    int32_t incident_id = -1;
    int32_t second_id = -1;
    int32_t kind = 0;
    int32_t year = -1, tick = -1;
    uint32_t flags = 0;
    int32_t other_ids[3] = {-1, -1, -1};
    int16_t x = -30000, y = -30000, z = -30000;
};
