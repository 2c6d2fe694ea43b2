#pragma once
// vehiclest: a vehicle of the local map, a cart carried by an item (kind 0)
// or a siege vehicle an army brings (kind 1), held in the world's id-sorted
// lists of all and of the active vehicles. Only its plain fields are declared
// so far; its movement comes with the track vehicles.

#include <cstdint>
#include <memory>

class compressed_filest;

// Versions that grew the vehicle record.
inline constexpr int32_t VEHICLE_KIND_AND_ROUTE_VERSION = 3521;
inline constexpr int32_t VEHICLE_TAIL_VERSION = 3522;
inline constexpr int32_t VEHICLE_ROUTE_VALUE10_VERSION = 3524;
inline constexpr int32_t VEHICLE_ROUTE_VALUE11_AFTER = 3526;
inline constexpr int32_t VEHICLE_ROUTE_TAIL_AFTER = 3533;

// Where a vehicle is bound: three (kind, id) pairs, a flag, a position and
// values that later versions added.
struct vehicle_routest {
    int32_t value1 = 0;
    int16_t kinds[3] = {-1, -1, -1};
    int32_t ids[3] = {-1, -1, -1};
    int8_t flag = 0;
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t value10 = 0;
    int32_t value11 = 0;
    int32_t value12 = -1, value13 = -1;
    int32_t value14 = 0;
};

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
  int32_t value12 = 0;  // the twelfth value after the id
  std::unique_ptr<vehicle_routest> route;
  int32_t tail[2] = {-1, -1};

  // Written in full; the reader leaves out what older versions lack.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t file_version);
};

// A new vehicle with the next vehicle id, nowhere yet, entered in the world's
// vehicle list; the caller ties it to its cart item.
vehiclest *new_world_object_record();
