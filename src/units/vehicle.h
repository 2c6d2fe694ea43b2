#pragma once
// vehiclest: a vehicle of the local map, a cart carried by an item (kind 0)
// or a siege vehicle an army brings (kind 1), held in the world's id-sorted
// lists of all and of the active vehicles. A cart rolls along carved tracks
// by its speed, slowed by friction and liquid, turned by corners, pushed by
// ramps, and thrown off or crashed into a flying item (units/vehicle_step.cpp).

#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;

// Versions that grew the vehicle record.
inline constexpr int32_t VEHICLE_KIND_AND_ROUTE_VERSION = 3521;
inline constexpr int32_t VEHICLE_TAIL_VERSION = 3522;
inline constexpr int32_t VEHICLE_ROUTE_VALUE10_VERSION = 3524;
inline constexpr int32_t VEHICLE_ROUTE_VALUE11_AFTER = 3526;
inline constexpr int32_t VEHICLE_ROUTE_TAIL_AFTER = 3533;
inline constexpr int32_t VEHICLE_HAULING_ROUTE_VERSION = 3561;

// Where a vehicle is bound: three (kind, id) pairs, a flag, a position and
// values that later versions added.
struct vehicle_routest {
    int32_t value1 = 0;
    int16_t kinds[3] = {-1, -1, -1};
    int32_t ids[3] = {-1, -1, -1};
    int8_t flag = 0;
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t value10 = 0;
    int32_t value11 = 0;
    int32_t value12 = -1, value13 = -1;
    int32_t value14 = 0;
};

struct vehiclest {
  int32_t kind = 0;
  int32_t id = -1;
  int32_t item_id = -1;  // the cart item
  // Position inside the tile (x, y in 1/100000 of a tile, z in 1/150000 of a
  // level), speed per tick and the speed changes gathered during a pass.
  int32_t offset_x = 0, offset_y = 0, offset_z = 0;
  int32_t speed_x = 0, speed_y = 0, speed_z = 0;
  int32_t pending_x = 0, pending_y = 0, pending_z = 0;
  uint32_t flags = 0;  // bit 0: on a track
  int16_t dump_x = -30000, dump_y = -30000, dump_z = -30000;  // where it last tipped out
  int32_t idle_ticks = 0;
  int32_t value12 = 0;  // the twelfth value after the id
  std::unique_ptr<vehicle_routest> route;
  int32_t tail[2] = {-1, -1};
  // The hauling route the cart serves, -1 none; a site taken back into play
  // has its routes emptied, so its carts serve none.
  int32_t route_id = -1;

  // One tick of the vehicle; true when it is to be removed.
  bool step();

  // Written in full; the reader leaves out what older versions lack.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t file_version);
};

// A new vehicle with the next vehicle id, nowhere yet, entered in the world's
// vehicle list; the caller ties it to its cart item.
vehiclest *new_world_object_record();

// The vehicle with that id in an id-sorted list, or null.
vehiclest *find_vehicle_by_id(const std::vector<vehiclest *> &list, int32_t id);
// Once a simulation tick: every vehicle steps, those done with are removed
// and deleted after the walk, and the speed changes gathered in the pass
// take effect.
void advance_vehicles();
// A uniform value 0 to 10.
int32_t random_tenth();

// Rolling physics in their own terms (units/vehicle_step.cpp).
// Friction per tick: 200 off a track, 10 on one (a track stop gives its own),
// and more in liquid two deep or more: 100 a level of water, 500 of magma.
int32_t cart_friction(bool on_track, int32_t stop_friction, int32_t liquid_depth, bool magma);
// The speed limit: 270000, and at depth 7 10000 in water, 5000 in magma.
int32_t cart_speed_limit(int32_t liquid_depth, bool magma);
// One tick of friction and of the speed limit on one axis: friction takes
// the speed toward 0 without passing it, and a speed past the limit loses
// 10000 a tick down to the limit.
int32_t cart_slow_axis(int32_t speed, int32_t friction, int32_t limit);
// The speed a body of mass `m` moving at `s` passes to one of mass `n`
// moving at `t` when they close in: M x S / N when M x S <= N x (S - T),
// else S; 0 change (t kept) when they do not close in. Products are wide.
int32_t cart_momentum_transfer(int32_t m, int32_t s, int32_t n, int32_t t);
// Whether a creature whose dodge roll is `roll` jumps aside from a cart of
// that speed (the larger of its x and y speeds): s squared / 100000000 + 1
// must stay below the roll; the square is wide.
bool cart_dodge_succeeds(int32_t cart_speed, int32_t roll);
// Whether a cart leaving a corner tile (its track bits) by (dx, dy), a side
// without track, turns; the direction it turns into (one of turn_x, turn_y
// is -1 or 1). False for a tile that is no corner or a side with track.
bool corner_turn(uint32_t track_directions, int32_t dx, int32_t dy, int32_t &turn_x, int32_t &turn_y);
