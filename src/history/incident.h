#pragma once
// incidentst: a recorded happening that may concern the law (a death, a
// theft ...). Declared so far: the id and the flag word the unit lists read,
// its type and date, and the key of its detail record; and the report by
// which a unit or figure knows of one.
#include <cstdint>
#include <vector>

enum : uint32_t {
    INCIDENT_FLAG_UNEXPECTED = 1u << 0,  // a death nobody saw coming
    INCIDENT_FLAG_DISCOVERED = 1u << 1,  // the keepstead knows what happened
};

// Incident types the units react to.
enum : int32_t {
    INCIDENT_TYPE_DEATH = 0,
    INCIDENT_TYPE_CRIME = 1,
    INCIDENT_TYPE_CONFLICT = 2,
    INCIDENT_TYPE_CONFLICT_LEVEL = 3,
    INCIDENT_TYPE_REUNION = 4,
    INCIDENT_TYPE_DEMAND_YIELD = 5,
    INCIDENT_TYPE_PERFORMANCE = 6,
};

// One party to an incident (for a death: the victim first, the doer second):
// its figure, the figure it was known as, the figure when its true identity is
// known, its unit, and the identities it was seen under (ascending).
struct incident_participantst {
    int32_t figure = -1;
    int32_t known_figure = -1;
    int32_t true_figure = -1;
    int32_t unit_id = -1;
    std::vector<int32_t> identities;
};

struct incidentst {
    int32_t id = -1;
    uint32_t flags = 0;
    int32_t type = -1;
    int32_t year = -1, tick = -1;  // when it happened
    int32_t subject = -1;          // what a topic about it is about
    int32_t detail_key = -1;       // the second value of its detail record
    incident_participantst participants[3];
    std::vector<int32_t> witnesses;  // unit ids, in the order they saw it
    int32_t crime_id = -1;           // the crime record of a crime incident
    // A fight: its conflict activity and the level it began at or rose to,
    // the world site and the place (world tiles) of the unit acted on.
    int32_t activity_id = -1;
    int32_t conflict_level = -1;
    int32_t site_id = -1;
    int32_t pos_x = -30000, pos_y = -30000, pos_z = -30000;
    int32_t feature_id = -1, region_id = -1;
    int32_t discovered_year = -1, discovered_tick = -1;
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
