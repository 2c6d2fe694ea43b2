#pragma once
// Invaders breaking in: the shared work table of an invading group (tile by
// tile progress toward a finished stage), the gain of a tunnelling unit, the
// marks that show the work on the keepstead map, the break-obstacle
// behaviour that tunnels through a natural wall or digs a channel down, and
// the route step that builds the stairs and floors the group's way needs.

#include <cstdint>
#include <vector>

struct invasionst;
struct unitst;
struct unit_behaviour_choicest;

// Bits of plotinfost::keepstead_flags that hold invaders back.
enum : uint32_t {
    KEEPSTEAD_NO_INVADER_DIGGING = 1u << 4,       // pick tunnelling and channels
    KEEPSTEAD_NO_INVADER_DECONSTRUCTION = 1u << 5,  // tearing down, ram crews
    KEEPSTEAD_NO_INVADER_ROUTE_BUILDING = 1u << 6,
};

// A mark of siege work shown on the keepstead map for a while.
struct siege_markst {
    int32_t kind = 4;  // 4 digging
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t direction = 1;  // where the worker stands, see dig_mark_direction
    int32_t timer = 256;
    int32_t counter = 0;
};
inline constexpr size_t SIEGE_MARK_LIMIT = 10;
// The keepstead's marks of digging by invaders (at most SIEGE_MARK_LIMIT).
extern std::vector<siege_markst> keepstead_dig_marks;

// The direction code of a worker standing (dx, dy) from the tile it works
// (y grows southward): 0 north, 4 north-west, 5 north-east, 2 west, 3 east,
// 6 south-west, 7 south-east, 1 for every other place.
int32_t dig_mark_direction(int32_t dx, int32_t dy);

// Slots of an invading group's work table.
inline constexpr int32_t SIEGE_WORK_SLOTS = 300;
// The progress that finishes one stage of work on a tile.
inline constexpr int32_t SIEGE_STAGE_PROGRESS = 806400;

// The invading group of the id in the keepstead's list, or null.
invasionst *find_invasion(int32_t id);

// What one tunnelling tick of the unit adds to a tile's progress: from its
// effective mining skill, scaled by the dig speed and the pick against the
// tile, a tenth when prone, at least 1.
int32_t siege_dig_gain(unitst &unit, int16_t x, int16_t y, int16_t z);

enum siege_progress_result : int32_t {
    SIEGE_PROGRESS_NO_GROUP = -1,  // the unit forgot its target
    SIEGE_PROGRESS_WORKING = 0,
    SIEGE_PROGRESS_COMPLETE = 1,  // the tile's progress was reset
};
// One step of work on the tile for the unit's group: finds or takes the
// tile's slot, adds the gain, notes the place, queues a work pause of 10 and
// adds a dig mark at each 100000 passed.
siege_progress_result advance_siege_progress(unitst &unit, int16_t x, int16_t y, int16_t z, int32_t gain);

// A floor a unit may stand on that is no top of a construction below.
bool is_clear_floor_at(int16_t x, int16_t y, int16_t z);

// The tile types a pick can tunnel through.
bool tiletype_is_diggable_wall(int32_t t);

// Kind 87: the unit works at the tile of the choice (approaching it first):
// tunnels through a diggable wall through its wear stages, or digs a channel
// through what is not clear floor.
void break_obstacle(unitst &unit, const unit_behaviour_choicest &choice);

// Kind 120: the unit builds at the tile of the choice, with a block it
// hauls, the stair or floor its group's route needs there.
void build_route_step(unitst &unit, const unit_behaviour_choicest &choice);
