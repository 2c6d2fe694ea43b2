#pragma once
// Army tracking records: the trail of one travelling army, up to 200 dated
// steps with positions and directions and the trail's bounding box, kept in the
// world's tracking list sorted by id and saved with the world.

#include <cstdint>
#include <vector>

class compressed_filest;

inline constexpr int32_t ARMY_TRACKING_MAX_STEPS = 200;

// Step flag bits: bit 0 set on every new step, until building the ground it
// crosses lays its footprints; bits 1 to 4 the direction code, bit 5 when the
// army's flag 0 is set. Read by the footprints as bit 1 "leaves tracks" (set
// for every step that moves) and bits 2 to 4 an edge of its block, 0 to 7
// (north, south, east, north-east, west, north-west, south-east, south-west),
// the one toward the step's previous position.
inline constexpr uint8_t TRACK_STEP_PRESENT = 1;
inline constexpr uint8_t TRACK_STEP_NOT_LAID = TRACK_STEP_PRESENT;
inline constexpr uint8_t TRACK_STEP_LEAVES_TRACKS = 1 << 1;
inline constexpr uint8_t TRACK_STEP_ARMY_FLAG0 = 1 << 5;
inline constexpr int32_t track_step_edge(uint8_t flags) { return (flags >> 2) & 7; }

struct army_tracking_infost {
    int32_t id = -1;
    std::vector<int32_t> army_ids;
    std::vector<int32_t> member_second_ids;
    std::vector<int32_t> member_spare_ids;
    std::vector<int32_t> member_first_ids;
    uint8_t step_flags[ARMY_TRACKING_MAX_STEPS] = {};
    int16_t step_x[ARMY_TRACKING_MAX_STEPS] = {};
    int16_t step_y[ARMY_TRACKING_MAX_STEPS] = {};
    int32_t step_time[ARMY_TRACKING_MAX_STEPS] = {};
    int32_t start_year = -1;
    int32_t start_tick = -1;
    int32_t step_count = 0;
    int32_t spare = 0;
    int32_t controller_id = -1;
    int32_t min_x = -1, max_x = -1, min_y = -1, max_y = -1;
};

// The direction code of a one-tile step, already shifted into bits 1 to 4 (the
// same code marks creature tracks).
uint8_t step_direction_code(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

struct armyst;

// A record for the army with the next id, inserted into the world's tracking
// list: the army's member ids copied, one entry per population group in the
// three group lists (its kind, -1, its count), dated now, and the army's
// controller.
army_tracking_infost *army_tracking_new(const armyst &army, int32_t year, int32_t season_count);

// Appends the army's step from one travel position to the next, starting a new
// record (which becomes the army's) when it has none or its record is full.
// The step's time counts from the record's start in 1/144 ticks, with the
// adventure clock's sub-tick.
void army_tracking_append_step(armyst &army, int16_t from_x, int16_t from_y, int16_t x, int16_t y,
                               int32_t year, int32_t season_count, int32_t sub_tick);

// Appends one step and widens the box; false (and nothing changes) when the
// record already holds 200 steps, so the caller starts a new record.
bool army_tracking_add_step(army_tracking_infost &record, uint8_t flags, int16_t x, int16_t y, int32_t time);

bool army_tracking_write(const army_tracking_infost &record, compressed_filest &file);
// A step count outside 0 .. 200 is a damaged file: the read fails.
bool army_tracking_read(army_tracking_infost &record, compressed_filest &file);
