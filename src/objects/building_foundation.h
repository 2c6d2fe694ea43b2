#pragma once
// Whether a building stands on firm ground: every tile of its footprint on
// its level is a floor-like tile type. A machine network with no member so
// founded is taken down by the world's machine sweep, and a machine's sheet
// shows whether it hangs.

struct buildingst;

// True when every tile of the footprint (x1..x2, y1..y2 on z) has a tile
// type of the founded set; a tile outside the map makes it false.
bool footprint_all_floor_types(const buildingst &building);
