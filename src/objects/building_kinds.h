#pragma once
// The building kinds declared so far: the branch with a construction stage,
// and the doors, hatches, floodgates, grates, bars and bridges whose state the
// local map's passage and liquid tests read.

#include <cstdint>

#include "objects/building.h"

enum building_type : int16_t {
  BUILDING_TYPE_DOOR = 8,
  BUILDING_TYPE_FLOODGATE = 9,
  BUILDING_TYPE_BRIDGE = 19,
  BUILDING_TYPE_HATCH = 35,
  BUILDING_TYPE_GRATE_WALL = 36,
  BUILDING_TYPE_GRATE_FLOOR = 37,
  BUILDING_TYPE_BARS_VERTICAL = 38,
  BUILDING_TYPE_BARS_FLOOR = 39,
};

struct building_actualst : buildingst {
  int16_t construction_stage = 0;  // complete when it equals the stage count

  virtual int16_t get_stage_count() const { return 1; }
  bool is_built() const { return construction_stage >= get_stage_count(); }
};

// Doors and hatches: door_flags bit 4 set while closed.
inline constexpr uint16_t DOOR_FLAG_CLOSED = 0x10;
// Floodgates, grates and bars: gate_flags bit 0 set while closed.
inline constexpr uint16_t GATE_FLAG_CLOSED = 0x1;

struct building_doorst : building_actualst {
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;
  int16_t get_type() const override { return BUILDING_TYPE_DOOR; }
};

struct building_hatchst : building_actualst {
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;
  int16_t get_type() const override { return BUILDING_TYPE_HATCH; }
};

struct building_gatest : building_actualst {
  uint16_t gate_flags = GATE_FLAG_CLOSED;
  int8_t gate_value = 0;
};

struct building_floodgatest : building_gatest {
  int16_t get_type() const override { return BUILDING_TYPE_FLOODGATE; }
};
struct building_grate_wallst : building_gatest {
  int16_t get_type() const override { return BUILDING_TYPE_GRATE_WALL; }
};
struct building_grate_floorst : building_gatest {
  int16_t get_type() const override { return BUILDING_TYPE_GRATE_FLOOR; }
};
struct building_bars_verticalst : building_gatest {
  int16_t get_type() const override { return BUILDING_TYPE_BARS_VERTICAL; }
};
struct building_bars_floorst : building_gatest {
  int16_t get_type() const override { return BUILDING_TYPE_BARS_FLOOR; }
};

struct building_bridgest : building_actualst {
  int16_t get_type() const override { return BUILDING_TYPE_BRIDGE; }
};

// Whether a door, hatch, floodgate, grate or set of bars is closed; false for
// every other kind.
inline bool building_is_closed(const buildingst &building)
{
  switch (building.get_type()) {
    case BUILDING_TYPE_DOOR:
      return (static_cast<const building_doorst &>(building).door_flags & DOOR_FLAG_CLOSED) != 0;
    case BUILDING_TYPE_HATCH:
      return (static_cast<const building_hatchst &>(building).door_flags & DOOR_FLAG_CLOSED) != 0;
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
      return (static_cast<const building_gatest &>(building).gate_flags & GATE_FLAG_CLOSED) != 0;
    default:
      return false;
  }
}
