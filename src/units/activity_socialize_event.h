#pragma once
// The drink orders of a gathering at a tavern or guildhall: a unit in the
// zone who wants a drink places an order with each worker of the location
// who stands there with a goblet and a drink on offer.

#include <cstdint>
#include <vector>

struct abstract_buildingst;
struct building_civzonest;
struct occupationst;
struct unitst;

// A unit chooses among at most this many drink materials on offer.
inline constexpr int32_t SOCIALIZE_MAX_DRINK_KINDS = 20;

// The location's zones (any kind but a bedroom), in the world's zone order.
std::vector<building_civzonest *> location_activity_zones(int32_t site_id, int32_t location_id);
// The occupations of the location, in the world's order.
std::vector<occupationst *> location_occupations(int32_t site_id, int32_t location_id);

// Whether the unit wants a drink now: an unmet need for alcohol, thirst, or
// now and then an immoderate temper without a syndrome.
bool wants_a_drink(const unitst &unit);

// The drink-order step of a unit standing in `zone` of the location: at most
// one order with each worker present, none while an order of the unit's is
// still open with any of them or while it holds a goblet. Returns how many
// orders were placed.
int32_t place_drink_orders(unitst &unit, const building_civzonest &zone, int32_t site_id, int32_t location_id);
