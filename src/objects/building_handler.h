#pragma once
// building_handlerst: the world's buildings: every building sorted by id and
// the per-kind lists (each sorted by id, owning nothing) that let a query walk
// one kind instead of every building. Only the list ids used so far are named.

#include <cstdint>
#include <vector>

class compressed_filest;
struct buildingst;

enum building_list : int32_t {
  BUILDING_LIST_IN_PLAY = 0,
  BUILDING_LIST_DOOR = 112,
  BUILDING_LIST_FLOODGATE = 113,
  BUILDING_LIST_HATCH = 114,
  BUILDING_LIST_GRATE_WALL = 115,
  BUILDING_LIST_GRATE_FLOOR = 116,
  BUILDING_LIST_BARS_VERTICAL = 117,
  BUILDING_LIST_BARS_FLOOR = 118,
  BUILDING_LIST_WINDOW = 119,          // glass and gem windows
  BUILDING_LIST_ARCHERY_TARGET = 120,
  BUILDING_LIST_BRIDGE = 122,
  BUILDING_LIST_COUNT = 190,
};

struct building_handlerst {
  std::vector<buildingst *> all;  // owned, sorted by id
  std::vector<buildingst *> lists[BUILDING_LIST_COUNT];
  bool check_bridges = true;
  bool check_machines = true;

  building_handlerst() = default;
  ~building_handlerst();
  building_handlerst(const building_handlerst &) = delete;
  building_handlerst &operator=(const building_handlerst &) = delete;

  // Deletes every building, last first.
  void clear();
  // Puts a building into the list of all and into one kind list, by id.
  void add(buildingst *building, building_list kind);

  // Whether a closed hatch, closed floor bars or a closed floor grate has its
  // centre on the tile (each list searched from the last).
  bool closed_hatch_at(int32_t x, int32_t y, int32_t z) const;
  bool closed_floor_bars_at(int32_t x, int32_t y, int32_t z) const;
  bool closed_floor_grate_at(int32_t x, int32_t y, int32_t z) const;
  // Whether a complete window has its centre on the tile.
  bool window_at(int32_t x, int32_t y, int32_t z) const;
};

// The closed building of the list whose centre is the tile, searched from the
// last entry; null when there is none.
buildingst *closed_building_centred_on(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z);

// Takes a building out of play: marks it removed (flag bit 4), takes it out
// of the world's building lists and frees it.
void remove_building_from_world(buildingst *building);

// A new building of the type (0..54), made for play: it has the next building
// id and is in the world's list of all buildings. Null for any other type.
buildingst *building_handlerst_create_building(int16_t type);
// Reads an int32 type and answers a new, unregistered building of it (no id,
// in no list); null for a type outside 0..54, the stream then failed with a
// line naming the number.
buildingst *create_building_for_load(compressed_filest &file);
// The class name of the type ("building_bedst"); empty outside 0..54.
const char *building_class_name(int16_t type);
// The building with the id; null for -1, an empty list or an absent id.
buildingst *find_building(int32_t id);
