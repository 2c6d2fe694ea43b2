#pragma once
// incidentst: a remembered happening of play (a death, an encounter, a theft
// ...) that units saw or heard of and that justice, conversation and rumour
// code refer to by id; its parties, place and date, the detail block of the
// types that carry one, and its save record; and the report by which a unit
// or figure knows of one.
#include <cstdint>
#include <vector>

class compressed_filest;

enum : uint32_t {
    INCIDENT_FLAG_UNEXPECTED = 1u << 0,  // a death nobody saw coming
    INCIDENT_FLAG_DISCOVERED = 1u << 1,  // the keepstead knows what happened; no death text for the first party
    INCIDENT_FLAG_STALE = 1u << 2,       // older than a week at a save: its rumours became reputations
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
    INCIDENT_TYPE_ARTIFACT_MOVED = 7,
    INCIDENT_TYPE_ARTIFACT_SEEN = 8,
    INCIDENT_TYPE_GATHERING = 9,
    INCIDENT_TYPE_ENCOUNTER = 10,
};

// A figure as someone met it: its id, the id it was known by, its id when it
// showed no false identity (-1 when it did), and the identities it showed.
struct figure_identity_refst {
    int32_t figure = -1;
    int32_t known_figure = -1;
    int32_t true_figure = -1;
    std::vector<int32_t> identities;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// One party to an incident (for a death: the victim first, the doer second):
// the figure reference with the party's unit, race and caste. Only the first
// two parties store the unit, race, caste and value; the third stores its
// figure reference alone.
struct incident_participantst : figure_identity_refst {
    int32_t unit_id = -1;
    int32_t race = -1, caste = -1;
    int32_t value = -1;
};

// Type 6: who performed what.
struct incident_performer_entryst {
    int32_t value1 = -1;
    int32_t value2 = -1;  // the performance kind: 0 story, 1 poem, 2 song, 3 dance, 4-7 sermon
    figure_identity_refst performer;
    int32_t value3 = -1;
    // Saved from 3558, after the block's own fields: what the performer did
    // (-1 none, 3 danced) and which part of the musical form it took (-1 none).
    int32_t role = -1;
    int32_t part = -1;
};
struct incident_performancest {
    int32_t value = -1;
    std::vector<incident_performer_entryst *> performers;  // owned
    int32_t tail[6] = {-1, -1, -1, -1, -1, -1};
    // Saved from 3558: the kind performed (as a performer's value2), what it
    // told (the history event of a story, the poetic, musical or dance form,
    // the figure, sphere or value of a sermon), the written work performed
    // and the abstract building of the incident's site it took place in.
    int32_t performance_kind = -1;
    int32_t topic = -1;
    int32_t written_content = -1;
    int32_t venue = -1;

    incident_performancest() = default;
    ~incident_performancest();
    incident_performancest(const incident_performancest &) = delete;
    incident_performancest &operator=(const incident_performancest &) = delete;
};

// Types 7 and 8: an artifact found, taken or seen: the block kind, the
// artifact (the incident's detail key), who acted and with whom, the place
// (site, structure and two further place ids), the entities concerned and the
// owner entity.
struct incident_artifact_blockst {
    int32_t kind = -1;
    figure_identity_refst first, second;
    int32_t place[4] = {-1, -1, -1, -1};
    std::vector<int32_t> entity_ids;
    int32_t owner_entity = -1;
};

struct incidentst {
    int32_t id = -1;
    int32_t type = -1;
    std::vector<int32_t> witnesses;  // the unit ids concerned, in the order they saw it
    int32_t discovered_year = -1, discovered_tick = -1;  // when a unit last learned of it
    incident_participantst participants[3];
    int32_t value4 = -1;
    int32_t crime_id = -1;  // the crime record of a crime incident
    // Where: site, world region, underground layer (feature).
    int32_t site = -1, region = -1, layer = -1;
    int32_t entity = -1;
    int32_t year = 0, tick = 0;  // when it happened
    uint32_t flags = 0;
    int16_t death_cause = -1;
    // A fight: the level it began at or rose to, and its conflict activity.
    int32_t conflict_level = -1, activity_id = -1;
    // Whole-world tile position; -1000000 until the place is set.
    int32_t x = -1000000, y = -1000000, z = -1000000;
    int32_t value11 = -1;
    int32_t related_incident = -1;

    // The type block: one of these according to the type, owned. The
    // artifact types keep the artifact id in detail_key.
    int32_t detail_key = -1;
    incident_performancest *performance = nullptr;        // type 6
    incident_artifact_blockst *artifact_block = nullptr;  // types 7, 8
    std::vector<figure_identity_refst *> parties;         // types 9, 10
    // A theft: two values of the tied person's slot on the tracked item, taken
    // when those tied to the item learn of it. Saved from 3559, after the
    // type block.
    int32_t item_slot_values[2] = {-1, -1};

    incidentst() = default;
    ~incidentst();
    incidentst(const incidentst &) = delete;
    incidentst &operator=(const incidentst &) = delete;

    // Fields in disk order, then the type block of the type.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
    // Frees the type block; the incident has none afterwards.
    void free_type_block();
};

// A new incident with the next incident id, listed in the world's incidents.
incidentst *incidentst_create();
// Takes the incident out of the world's list and deletes it.
void incidentst_destroy(incidentst *incident);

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
void incident_report_write(compressed_filest &file, const incident_reportst &report);
bool incident_report_read(compressed_filest &file, incident_reportst &report);
// A list of owned reports as a count and the reports; the reader appends.
void incident_reports_write(compressed_filest &file, const std::vector<incident_reportst *> &reports);
bool incident_reports_read(compressed_filest &file, std::vector<incident_reportst *> &reports);
