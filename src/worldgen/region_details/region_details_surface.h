#pragma once
// The point rules of the region details surface fill, offered apart so that
// they can be checked on their own: a point drawn between two ends of an edge
// and a centre drawn from four points, each a (keypad code, elevation) pair,
// under per-code elevation bounds (-30000 no bound). Draws come from the
// current generator.

#include <cstdint>

struct region_pointst {
  int32_t code = 0;  // keypad code 1..9; 0 not yet filled; -1 none
  int32_t elevation = 0;
};

struct region_boundsst {
  int16_t upper[10];
  int16_t lower[10];
  region_boundsst();
  // Raises to the lower bound, then lowers to the upper bound, of the code.
  int32_t clamp_interior(int32_t code, int32_t value) const;
};

region_pointst region_fill_two_point(const region_pointst &a, const region_pointst &b, const region_boundsst &bounds);
// Ends in the order west, east, north, south.
region_pointst region_fill_four_point(const region_pointst &w, const region_pointst &e, const region_pointst &n,
                                      const region_pointst &s, const region_boundsst &bounds);
