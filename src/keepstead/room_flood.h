#pragma once
// Rooms from furniture: every suitable piece of furniture in a rectangle seeds
// a flood over the floor around it, and each room the flood finds closed by
// walls and doors within 20 steps becomes a new zone of the room kind, walls
// included. Tile stamps mark the floods, so that a run clears nothing.

#include <cstdint>

// The furniture a room kind is made from (-1 for other kinds).
int32_t room_kind_furniture(int32_t zone_kind);
// Makes the rooms of kind `zone_kind` for the furniture whose centre lies in
// the rectangle on level z: the zones go to the interface's list of flooded
// zones, furniture already in a room is counted as skipped and rooms left open
// as failed.
void make_rooms_from_furniture(int32_t zone_kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z);
// The map input of the furniture mode of main mode 4: the two corners of the
// rectangle; true when a click was used.
bool room_flood_map_input();
