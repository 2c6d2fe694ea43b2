#pragma once
// Burrows on the keepstead's map: a click in the burrows list is swallowed;
// painting adds or removes tiles of the burrow being painted by a box over
// levels or by the brush, and painting with none starts a new burrow.

#include <cstdint>

struct burrowst;
struct plotinfo_burrowsst;

// A new burrow with the list's next id, listed in id order.
burrowst *create_burrow(plotinfo_burrowsst &burrows);
// Makes `burrow` the one painted (null for none), remembering its id.
void paint_burrow(burrowst *burrow);
// Drops the painted burrow when it left the keepstead's list; every frame.
void check_burrow_painting();
// Adds (or removes) every map tile of the box to the burrow; tiles off the
// map are left out.
void paint_burrow_box(burrowst &burrow, bool erase, int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2,
                      int32_t z2);
// The map input of main modes 7 and 8; true when the chain ends here.
bool burrow_map_input();
