#pragma once
// Painting an area building (zone or stockpile) on the map: its mask grows to
// take new tiles, keeping what it already covers.

#include <cstdint>

struct buildingst;

// Widens the building's extents to hold the rectangle of candidate tiles
// (cx1..cx2, cy1..cy2). When a side moves, the mask is made anew over the new
// extents with every tile the old one covered; otherwise it stays as it is.
// A building without extents yet takes the candidates' rectangle.
void grow_building_area(buildingst &b, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2);
// A new area building's extents, centre, level and mask (owned from here),
// the mask laid over the whole rectangle.
void set_building_area(buildingst &b, uint8_t *mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z);
// The two-click rectangle: without a first corner the tile becomes it (true);
// otherwise false, the first corner still in `point` for the caller.
bool store_first_corner(int32_t x, int32_t y, int32_t z);
// Grows the rectangle of painted tiles to take every tile of x1..x2, y1..y2
// the test accepts; false when it accepts none, and then the rectangle says
// nothing.
template <typename Eligible>
bool eligible_tile_bounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Eligible eligible, int32_t &cx1,
                          int32_t &cy1, int32_t &cx2, int32_t &cy2)
{
  cx1 = x2 + 1, cy1 = y2 + 1, cx2 = x1 - 1, cy2 = y1 - 1;
  for (int32_t y = y1; y <= y2; ++y)
    for (int32_t x = x1; x <= x2; ++x)
      if (eligible(x, y)) {
        cx1 = cx1 < x ? cx1 : x;
        cy1 = cy1 < y ? cy1 : y;
        cx2 = cx2 > x ? cx2 : x;
        cy2 = cy2 > y ? cy2 : y;
      }
  return cx1 <= cx2;
}

// The building's mask byte of a tile; null outside the mask.
uint8_t *building_area_byte(buildingst &b, int32_t x, int32_t y);
