#pragma once
// The danger map an invasion keeps of the places where its members came to
// grief (a byte per tile, 0 to 100, in 16 x 16 blocks made on first use),
// with the danger points that ask the invasion to re-plan at every tenth.

#include <cstdint>

struct invasionst;
struct tile_mask_gridst;

// Bit 7 of invasionst::flags: the invasion's plans are to be made afresh.
inline constexpr uint16_t INVASION_REPLAN_REQUEST = 0x80;

// Each tile of the rectangle x1..x2, y1..y2 at level z that lies on the map
// gains min(amount, 10), at most up to 100; when any did and the amount is
// positive the danger points grow by it, one at a time, setting the
// re-plan request at each multiple of 10. The grid takes the map's size
// when it is first made.
void invasion_add_danger(invasionst &invasion, int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t z,
                         int32_t amount);
// The danger points of the invasion record.
int32_t &invasion_danger_points(invasionst &invasion);
// The tile's danger; 0 off the grid or in a block never made.
uint8_t danger_map_get(const tile_mask_gridst &map, int32_t x, int32_t y, int32_t z);
