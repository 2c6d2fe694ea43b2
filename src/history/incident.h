#pragma once
// incidentst: a recorded happening that may concern the law (a death, a
// theft ...). Declared so far: the id and the flag word the unit lists read.
#include <cstdint>

enum : uint32_t {
    INCIDENT_FLAG_DISCOVERED = 1u << 1,  // the keepstead knows what happened
};

struct incidentst {
    int32_t id = -1;
    uint32_t flags = 0;
};
