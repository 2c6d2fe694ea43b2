#pragma once
// The track vehicle jobs: pushing a minecart on from a hauling route's stop
// (226: pushed off, ridden or guided along track), and putting a vehicle in
// its place (227). Also the pieces they share: a stop's departure test, the
// track move rule and the blocking test of a tile.

#include <cstdint>

struct hauling_stopst;
struct hauling_stop_rulest;
struct itemst;
struct unitst;
struct unit_situationst;
struct vehiclest;

void job_push_track_vehicle(unitst &worker, unit_situationst *situation);
void job_place_track_vehicle(unitst &worker, unit_situationst *situation);
// Store item in vehicle (228): job item 0 carried to the vehicle (item 1)
// and put into it; the job ends without pay.
void job_store_in_vehicle(unitst &worker, unit_situationst *situation);

// The fields of a departure condition, by their place in its values.
enum haul_condition_field : int32_t {
  HAUL_CONDITION_MIN_WAIT = 0,
  HAUL_CONDITION_DIRECTION = 1,  // 0 north, 1 south, 2 east, 3 west
  HAUL_CONDITION_MODE = 2,       // 0 push off, 1 ride, 2 guide
  HAUL_CONDITION_FILL = 3,       // percent, 0 to 100
  HAUL_CONDITION_FLAGS = 4,      // bit 0 at most (else at least); bit 1 desired items only
};
inline constexpr int32_t HAUL_MODE_PUSH = 0, HAUL_MODE_RIDE = 1, HAUL_MODE_GUIDE = 2;
inline constexpr int32_t HAUL_CONDITION_AT_MOST = 0x1, HAUL_CONDITION_DESIRED_ONLY = 0x2;

// The fill percent of a volume in a capacity, any remainder a whole percent.
int32_t vehicle_fill_percent(int32_t volume, int32_t capacity);
// Whether a fill meets the threshold (`at_most`, else at least): at least
// 100 is met from 90 on, at most 0 only when empty.
bool haul_fill_condition_holds(int32_t fill, int32_t threshold, bool at_most);
// The first departure condition of the stop that holds for the vehicle's
// item (its contents weighed against the stop's settings), or -1.
int32_t first_departure_condition(const hauling_stopst &stop, const itemst &vehicle_item);

// Whether a vehicle may roll from one tile to the next along the track: the
// pieces connect and let it pass (a finished bridge counts as any track).
bool track_move_allowed(int16_t kx, int16_t ky, int16_t kz, int16_t nx, int16_t ny, int16_t nz);
// Whether another vehicle's cart lies on the tile, or a flying object
// passes it (the vehicle's own cart in flight excepted).
bool vehicle_tile_blocked(const vehiclest &vehicle, int16_t x, int16_t y, int16_t z);

inline constexpr int16_t PATH_GOAL_TO_VEHICLE = 38;
inline constexpr int32_t VEHICLE_DEPARTURE_SPEED = 20000;
