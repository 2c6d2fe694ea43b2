#pragma once
// crimest: a crime the law of a place knows of. punishmentst: what a convict still has to suffer at the
// keepstead, one entry per convict in the keepstead's punishment list.
#include <cstdint>
#include <vector>

class compressed_filest;

// What one witness told a guard member of a crime: the first five values of
// the witness's record, who reported (unit, figure twice, the identity it
// went by or else its figure), the accused (-1 unless the deed was seen),
// three values and an optional fourth of the record, and when.
struct witness_reportst {
    int32_t record_values[5] = {-1, -1, -1, -1, -1};
    int32_t reporter_unit_id = -1;
    int32_t reporter_figure_id = -1, reporter_figure_id2 = -1;
    int32_t identity_id = -1;
    int32_t identity_figure_id = -1;
    int32_t accused_unit_id = -1;
    int32_t values[3] = {-1, -1, -1};
    bool has_extra = false;
    int32_t extra = -1;
    int32_t year = -1, tick = -1;
};

// Crime kinds the justice tab names with what they were done to.
enum : int16_t { CRIME_KIND_MURDER = 4, CRIME_KIND_THEFT = 8, CRIME_KIND_ESPIONAGE = 17 };

enum : uint32_t { CRIME_FLAG_REPORTED = 1u << 1, CRIME_FLAG_TO_INVESTIGATE = 1u << 2 };

// One side of a crime: the unit, its figure, the figure it was known as, its
// true figure (-1 when it went by a false identity) and the identities it
// showed, ascending.
struct crime_partyst {
    int32_t unit_id = -1;
    int32_t figure_id = -1, known_figure_id = -1, true_figure_id = -1;
    std::vector<int32_t> identities;
};

struct crimest {
    int32_t id = -1;
    int16_t kind = -1;  // 8: the theft of an item
    // The accused, the reported mark with its date, and what witnesses
    // told.
    int32_t accused_unit_id = -1;
    uint32_t flags = 0;
    int32_t report_year = -1, report_tick = -1;
    std::vector<witness_reportst> reports;
    // What the law of the place asks for the crime, who did it, the
    // incident it came of and when, where, and what was taken; a save from
    // before these were kept leaves them at their starting values.
    int32_t punishment[3] = {0, 0, 0};
    crime_partyst criminal;
    int32_t incident_id = -1;
    int32_t year = -1, tick = -1;
    int32_t site_id = -1, group_id = -1;
    int32_t item_id = -1;
    // The agreement whose carrying out the crime was (a heist's theft takes
    // it from the heist), -1 none.
    int32_t agreement_id = -1;
    // The persons the keepstead's justice means to question about the
    // crime, and those of them it since has; saved from 3561 on.
    std::vector<crime_partyst> wanted, questioned;
    // Who suffered the crime (-1 none) and who the convict was taken to be
    // when convicted (`accused_unit_id` is the convict's unit); saved from
    // 3562 on.
    int32_t victim_unit_id = -1;
    crime_partyst convicted;
};

// A new crime with the next crime id, listed in the world's crimes by id.
crimest *crimest_create();

struct punishmentst {
    int32_t unit_id = -1;  // the convict
    int32_t officer_unit_id = -1;
    int16_t beating = 0;  // above 0: a beating is due
    int16_t hammerstrikes = 0;
    int32_t prison_ticks = 0;
    int16_t delay = 10080;
    // Where the prison time is served; -1 none, or the building went away.
    int32_t prison_building_id = -1;
    std::vector<int32_t> victim_unit_ids;

    // Saved with the keepstead in this field order.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
