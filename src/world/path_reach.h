#pragma once
// Reachable tiles around buildings, zones and rectangles, answered with walk
// groups instead of route searches: a tile qualifies when a creature can
// stand on it and it shares the walk group of a target tile (as a rule the
// unit that is to go there). The find operations leave their outputs at no
// position (x = -30000) when nothing qualifies.

#include <cstdint>

#include "world/map_pos.h"

struct buildingst;
struct worldst;

// An inclusive rectangle on one level. Its border ring is the tiles just
// outside its four sides, without the four outer corners; its expanded box
// is the rectangle with that ring and the corners.
struct tile_rectst {
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, z = 0;
};

bool rect_border_has_standable_tile(worldst &world, const tile_rectst &rect);
// `skip_kind_1`: tiles of building occupancy kind 1 do not count.
bool rect_border_has_reachable_tile(worldst &world, const tile_rectst &rect, const map_posst &target,
                                    bool skip_kind_1);
bool rect_area_has_reachable_tile(worldst &world, const tile_rectst &rect, const map_posst &target);
// The reachable tile of the expanded box nearest the target on the plane
// (truncated distance; ties keep the first in scan order).
map_posst find_nearest_reachable_tile_in_box(worldst &world, const tile_rectst &rect, const map_posst &target);
// The same over the border ring; a kind-1 tile counts 1000 farther, so it is
// taken only when no other qualifies (never with `skip_kind_1`).
map_posst find_nearest_reachable_border_tile(worldst &world, const tile_rectst &rect, const map_posst &target,
                                             bool skip_kind_1);

// Whether a tile of the area (its mask where it has one, else its
// rectangle) shares the target's walk group; with `only_empty` a tile with a
// building counts only when there is none. Compares walk groups only.
bool area_has_reachable_tile(worldst &world, const buildingst &area, const map_posst &target, bool only_empty);
// A random tile of the area that fits as above. The caller should know one
// exists (area_has_reachable_tile); after a bounded number of draws without
// one the answer is no position.
map_posst pick_random_reachable_tile(worldst &world, const buildingst &area, const map_posst &target,
                                     bool only_empty);
// Whether a tile of the target's walk group lies beside a marked tile of the
// area's mask; false for an area without mask or a target of group 0.
bool area_mask_touches_walk_group(worldst &world, const buildingst &area, const map_posst &target);
