#pragma once
// vehiclest: a vehicle of the local map, a cart carried by an item (kind 0)
// or a siege vehicle an army brings (kind 1), held in the world's id-sorted
// lists of all and of the active vehicles. Only its plain fields are declared
// so far; its movement comes with the track vehicles.

#include <cstdint>

struct vehiclest {
  int32_t kind = 0;
  int32_t id = -1;
  int32_t item_id = -1;  // the cart item
  // Position inside the tile (x, y in 1/100000 of a tile, z in 1/150000 of a
  // level), speed per tick and the speed changes gathered during a pass.
  int32_t offset_x = 0, offset_y = 0, offset_z = 0;
  int32_t speed_x = 0, speed_y = 0, speed_z = 0;
  int32_t pending_x = 0, pending_y = 0, pending_z = 0;
  uint32_t flags = 0;  // bit 0: on a track
  int16_t dump_x = -30000, dump_y = -30000, dump_z = -30000;  // where it last tipped out
  int32_t idle_ticks = 0;
};

// A new vehicle with the next vehicle id, nowhere yet, entered in the world's
// vehicle list; the caller ties it to its cart item.
vehiclest *new_world_object_record();
