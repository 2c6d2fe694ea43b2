/*
 * Reports every workshop as not drawn and leaves the grid untouched.
 */
#include "objects/building_draw_cells.h"
bool draw_workshop_building(building_actualst &, building_draw_gridst &) { return false; }
