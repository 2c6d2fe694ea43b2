#include "objects/building_draw_cells.h"
bool draw_goods_building(building_actualst &, uint32_t, building_draw_gridst &) { return false; }
bool draw_siege_or_trap(building_actualst &, uint32_t, building_draw_gridst &) { return false; }
bool draw_workshop_building(building_actualst &, building_draw_gridst &) { return false; }
