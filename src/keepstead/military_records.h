#pragma once
// The military's world-level records beside the squads: the daily schedules
// and the formations. Declared so far: what the schedule records keep and the
// formation's id.
#include <cstdint>
#include <vector>

// One span of a schedule: an activity from a start to an end time of day
// (0 to 2399, inclusive).
struct schedule_entryst {
    int16_t activity = -1;
    int16_t start = 0, end = 0;
    int16_t priority = 0;
    uint8_t off = 0;  // non-zero: not in force
};

struct schedulest {
    int32_t id = -1;
    int16_t world_x = -1;  // the world column whose local time it follows
    std::vector<schedule_entryst *> entries;  // owned

    schedulest() = default;
    ~schedulest();
    schedulest(const schedulest &) = delete;
    schedulest &operator=(const schedulest &) = delete;
};

struct formationst {
    int32_t id = -1;
};
