#pragma once
// What the invader proposers share: the roles the invasion record's kept
// fields play for them (its member counts, routes, occupied points, caged
// members, vehicles and buildings dealt with), the reach an invasion role
// allows and the straight distance they compare.

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "objects/job.h"

struct invasionst;
struct invasion_entryst;
struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

// The invader proposers of the behaviour ladder, each asked with its
// threshold (the situation is not read): the advance on the keepstead by
// role, formation and route; the freeing of caged fellows (no candidate);
// the siege engineers' and ram crews' works; the walls and buildings in the
// way; and the acts of hostile intruders (spotted while hidden, leaving,
// stealing, kidnapping, sneaking, retreating, keeping to their leader).
void propose_invader_advance(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                             int32_t threshold);
void release_held_group_members(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                                int32_t threshold);
void propose_siege_works(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                         int32_t threshold);
void propose_building_attack(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                             int32_t threshold);
void propose_intruder_action(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                             int32_t threshold);

// A draw of the random stack, reduced below 2147483647, that falls below n.
inline bool draw_below(uint32_t n) { return random_draw() < n; }
// The job of a unit out to cause trouble.

// Bits of the invasion's flag word.
inline constexpr uint16_t INVASION_UNDER_WAY = 1u << 0;
inline constexpr uint16_t INVASION_VEHICLES_DONE = 1u << 4;
inline constexpr uint16_t INVASION_ROUTES_FAILED = 1u << 12;
// Bit of a route's flag word: the route may be walked.
inline constexpr int32_t INVASION_ROUTE_USABLE = 1 << 4;

// The keepstead's invasion settings: a set bit forbids the work.
inline constexpr uint32_t INVADERS_NO_DIGGING = 16, INVADERS_NO_WALL_BREAKING = 32,
                          INVADERS_NO_FLOOR_BUILDING = 64, INVADERS_NO_CAGE_FREEING = 128;

// The counts of active invaders and of those that came as the invasion's
// second wave (first flag word bit 19).
int32_t &invasion_active_count(invasionst &invasion);
int32_t &invasion_second_wave_count(invasionst &invasion);
// How many of the second wave came at its arrival, and the state of its
// sneaking (0 while the sneaking routes are not walked yet).
int32_t invasion_arrival_count(const invasionst &invasion);
int16_t invasion_sneak_state(const invasionst &invasion);
// The route of the id among the invasion's routes, or null; its points.
invasion_entryst *find_invasion_route(invasionst &invasion, int32_t route_id);
int32_t route_length(const invasion_entryst &route);
int16_t route_x(const invasion_entryst &route, int32_t i);
int16_t route_y(const invasion_entryst &route, int32_t i);
int16_t route_z(const invasion_entryst &route, int32_t i);
int32_t &route_flags(invasion_entryst &route);
// Whether one of the invasion's occupied points (where its members are at
// work) lies within 3 tiles in x and y of the point on its level.
bool invasion_point_taken(const invasionst &invasion, int16_t x, int16_t y, int16_t z);
// The 100 slots of members held in the keepstead: unit id (-1 free) and
// where it is held.
inline constexpr int32_t INVASION_HELD_SLOTS = 100;
int32_t &held_member_id(invasionst &invasion, int32_t slot);
void held_member_place(const invasionst &invasion, int32_t slot, int16_t &x, int16_t &y, int16_t &z);
// The ids of the invasion's siege vehicles and of the buildings its
// members have done with.
const std::vector<int32_t> &invasion_vehicle_ids(const invasionst &invasion);
const std::vector<int32_t> &invasion_buildings_done(const invasionst &invasion);

// The reach an invasion role allows, or -1 without limit: roles 0 and 2
// 25, 3, 6 and 14 9, 10, 12 and 13 none, every other role 0-14 3.
int32_t invasion_role_reach(int32_t role);
// The straight distance in three dimensions, truncated.
int32_t straight_distance_3d(int32_t dx, int32_t dy, int32_t dz);
// A tile on the map a unit can stand on, in the walk group.
bool standable_in_group(int32_t x, int32_t y, int32_t z, uint32_t group);
// The unit holds (mode 1) a digging weapon.
bool wields_mining_tool(const unitst &unit);
