#pragma once
// The military's world-level records beside the squads: the daily schedules
// and the formations. Declared so far: what the schedule records keep and the
// formation's id.
#include <cstdint>
#include <vector>

class compressed_filest;

// One span of a schedule: an activity from a start to an end time of day
// (0 to 2399, inclusive).
struct schedule_entryst {
    int16_t activity = -1;
    int16_t start = 0, end = 0;
    int16_t priority = 0;
    uint8_t off = 0;  // non-zero: not in force
};

// What a unit does when its schedule asks for nothing.
inline constexpr int16_t SCHEDULE_ACTIVITY_DEFAULT = 2;

// The local time of day (0 to 2398, even) in world column `world_x` of a world
// `world_width` squares wide, at the calendar position given.
int16_t schedule_time_of_day(int32_t world_x, int32_t world_width, int32_t season_count, int32_t season_timer);

struct schedulest {
    int32_t id = -1;
    int16_t world_x = -1;  // the world column whose local time it follows
    std::vector<schedule_entryst *> entries;  // owned

    schedulest() = default;
    ~schedulest();

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
    // The activity the schedule asks for now: of the entries in force at the
    // local time of day, the first with the highest priority of 0 or more;
    // SCHEDULE_ACTIVITY_DEFAULT when none is.
    int16_t get_current_activity() const;
    schedulest(const schedulest &) = delete;
    schedulest &operator=(const schedulest &) = delete;
};

struct formationst {
    int32_t id = -1;

    // The id alone.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
