#pragma once
// The building blocks of putting units on a newly built embark tile: points
// inside activity zones, the least-used zone of a list, the search of a tile
// a unit can stand on, and settling a unit on its tile.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

#include <functional>

// Flag bits the steps that put people on a new tile set on their units.
inline constexpr uint32_t EMBARK_UNIT_FLAG2_FROM_ARMY = 1u << 23;
inline constexpr uint32_t EMBARK_UNIT_FLAG2_PLACED_BY_BUILD = 1u << 19;

struct buildingst;
struct nemesis_recordst;
struct population_linkst;
struct unitst;
struct worldst;

// A point inside the zone's border (x, y drawn in that order), on its level.
map_posst zone_interior_point(const buildingst &zone);
// A point of the zone's rectangle, border included, at ground level.
map_posst zone_rectangle_point(const worldst &world, const buildingst &zone);
// The index of the first zone with the smallest use count; -1 for none.
int32_t least_used_zone(const std::vector<int32_t> &use_counts);

// Whether a unit can stand there; `strict` also wants no unit standing there.
bool unit_can_stand(worldst &world, const map_posst &pos, bool strict);

// The last phase of a unit's tile search over the 48 x 48 tile at (x0, y0):
// up to 1000 random tiles at ground level, then the first standable tile in
// row order. False when the tile has none; the unit is then not made.
bool find_open_tile_in_embark_tile(worldst &world, int32_t x0, int32_t y0, bool strict, map_posst &out);

// Puts the unit there with its station; a unit arriving where another stands
// lies down. The occupancy step alone is the second half.
void settle_unit(worldst &world, unitst &unit, const map_posst &pos);
void settle_unit_occupancy(worldst &world, unitst &unit, const map_posst &pos);

// The unit of a living figure loaded and made active; null when the record
// has no unit. A companion record with a unit becomes its linked unit.
// `file_squad_equipment` also files its military equipment in the
// keepstead's squad lists (arriving armies do, site inhabitants do not).
// A ghost's haunting starts afresh on the new map.
unitst *ready_figure_unit(worldst &world, nemesis_recordst &nemesis, bool file_squad_equipment);
// Undoes the readying of a figure's unit that found no standing room: off the
// active list, and without the mark that has its record count as gone, so a
// later build readies it again.
void unready_figure_unit(unitst &unit);

// A new anonymous unit of the race, with its soul; the caller fills its
// identity and then finishes the readying.
unitst *begin_anonymous_unit(int32_t race);
// Appearance, the caller's profession step, soul contents, the active list
// and the link's entity position.
void finish_anonymous_readying(unitst &unit, const population_linkst &link,
                               const std::function<void(unitst &)> &profession_step);

// The lowest temperature of the year where the map position lies (60001
// outside the world).
int32_t min_temperature_at(const worldst &world, const map_posst &pos);
// After settling a new unit: the link's interaction effect, the caller's
// equipment step at temperature T, body temperatures, a name, wound effects
// and worn layers.
// Bit 0 of every body-part status word cleared, as for a unit new to the map.
void clear_body_part_status_bit0(unitst &unit);
void finish_new_unit(worldst &world, unitst &unit, int32_t interaction_id, int32_t effect_index,
                     const std::function<void(unitst &, int32_t)> &equipment_step);
