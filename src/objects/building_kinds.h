#pragma once
// The building kinds declared so far: the branch with a construction stage,
// and the doors, hatches, floodgates, grates, bars and bridges whose state the
// local map's passage and liquid tests read.

#include <cstdint>
#include <vector>

#include "objects/building.h"

enum building_type : int16_t {
  BUILDING_TYPE_CHAIR = 0,
  BUILDING_TYPE_BED = 1,
  BUILDING_TYPE_TABLE = 2,
  BUILDING_TYPE_COFFIN = 3,
  BUILDING_TYPE_FARMPLOT = 4,
  BUILDING_TYPE_FURNACE = 5,
  BUILDING_TYPE_TRADEDEPOT = 6,
  BUILDING_TYPE_SHOP = 7,
  BUILDING_TYPE_DOOR = 8,
  BUILDING_TYPE_FLOODGATE = 9,
  BUILDING_TYPE_BOX = 10,
  BUILDING_TYPE_WEAPONRACK = 11,
  BUILDING_TYPE_ARMORSTAND = 12,
  BUILDING_TYPE_WORKSHOP = 13,
  BUILDING_TYPE_CABINET = 14,
  BUILDING_TYPE_STATUE = 15,
  BUILDING_TYPE_WINDOW_GLASS = 16,
  BUILDING_TYPE_WINDOW_GEM = 17,
  BUILDING_TYPE_WELL = 18,
  BUILDING_TYPE_BRIDGE = 19,
  BUILDING_TYPE_ROAD_DIRT = 20,
  BUILDING_TYPE_ROAD_PAVED = 21,
  BUILDING_TYPE_SIEGEENGINE = 22,
  BUILDING_TYPE_TRAP = 23,
  BUILDING_TYPE_ANIMALTRAP = 24,
  BUILDING_TYPE_SUPPORT = 25,
  BUILDING_TYPE_ARCHERYTARGET = 26,
  BUILDING_TYPE_CHAIN = 27,
  BUILDING_TYPE_CAGE = 28,
  BUILDING_TYPE_STOCKPILE = 29,
  BUILDING_TYPE_CIVZONE = 30,
  BUILDING_TYPE_WEAPON = 31,
  BUILDING_TYPE_WAGON = 32,
  BUILDING_TYPE_SCREW_PUMP = 33,
  BUILDING_TYPE_CONSTRUCTION = 34,
  BUILDING_TYPE_HATCH = 35,
  BUILDING_TYPE_GRATE_WALL = 36,
  BUILDING_TYPE_GRATE_FLOOR = 37,
  BUILDING_TYPE_BARS_VERTICAL = 38,
  BUILDING_TYPE_BARS_FLOOR = 39,
  BUILDING_TYPE_GEAR_ASSEMBLY = 40,
  BUILDING_TYPE_AXLE_HORIZONTAL = 41,
  BUILDING_TYPE_AXLE_VERTICAL = 42,
  BUILDING_TYPE_WATER_WHEEL = 43,
  BUILDING_TYPE_WINDMILL = 44,
  BUILDING_TYPE_TRACTION_BENCH = 45,
  BUILDING_TYPE_SLAB = 46,
  BUILDING_TYPE_NEST = 47,
  BUILDING_TYPE_NEST_BOX = 48,
  BUILDING_TYPE_HIVE = 49,
  BUILDING_TYPE_ROLLERS = 50,
  BUILDING_TYPE_INSTRUMENT = 51,
  BUILDING_TYPE_BOOKCASE = 52,
  BUILDING_TYPE_DISPLAY_FURNITURE = 53,
  BUILDING_TYPE_OFFERING_PLACE = 54,
  BUILDING_TYPE_COUNT = 55,
};

// How a physical building was built: its maker, quality and integrity. Every
// field is saved, in declaration order.
struct building_designst {
  int32_t id1 = -1;  // the historical figure who made it
  int16_t design_value_a = 0;
  int16_t design_value_b = 0;
  int32_t design_id_c = -1;
  int16_t design_count = 0;
  int16_t quality = 0;  // 0 to 5
  int32_t design_flags = 0;  // bit 0 triples the construction work
  int32_t integrity_max = 0;
  int32_t integrity = 0;
  int32_t id4 = -1;  // the history event that recorded it as a masterwork
  int16_t mat_type = 0;
  int32_t mat_index = 0;
};

// Every kind but zones and stockpiles: a construction stage, the items of the
// building and its design record.
struct building_actualst : buildingst {
  int16_t construction_stage = 0;  // complete when it equals the stage count
  building_designst *design = nullptr;  // owned

  using buildingst::buildingst;
  ~building_actualst() override;

  bool is_actual() const override { return true; }
  int16_t get_stage() const override { return construction_stage; }
  void set_stage(int16_t stage) override { construction_stage = stage; }
  bool is_built() const { return construction_stage >= get_stage_count(); }
  // The value of the structural items, scaled by the design's quality once
  // the building is complete (quality 5 by 12, 1 to 4 by quality + 1).
  int32_t get_value() const override;
  building_itemst *add_contained_item(itemst *item) override;
  void release_item_record(const itemst *item) override;
  // Whether losing a structural item takes the building down (not a farm plot).
  virtual bool removed_with_structure() const { return true; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// Doors and hatches: door_flags bit 4 set while closed.
inline constexpr uint16_t DOOR_FLAG_CLOSED = 0x10;
// Floodgates, grates and bars: gate_flags bit 0 set while closed.
inline constexpr uint16_t GATE_FLAG_CLOSED = 0x1;

struct building_doorst : building_actualst {
  using building_actualst::building_actualst;
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;
  int16_t get_type() const override { return BUILDING_TYPE_DOOR; }
};

struct building_hatchst : building_actualst {
  using building_actualst::building_actualst;
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;
  int16_t get_type() const override { return BUILDING_TYPE_HATCH; }
};

struct building_gatest : building_actualst {
  using building_actualst::building_actualst;
  uint16_t gate_flags = GATE_FLAG_CLOSED;
  int8_t gate_value = 0;

  // Floodgates, grates and bars: the solid kind on every tile while closed.
  void set_tile_occupancy(int32_t x, int32_t y) override;
};

struct building_floodgatest : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return BUILDING_TYPE_FLOODGATE; }
};
struct building_grate_wallst : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return BUILDING_TYPE_GRATE_WALL; }
};
struct building_grate_floorst : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return BUILDING_TYPE_GRATE_FLOOR; }
};
struct building_bars_verticalst : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return BUILDING_TYPE_BARS_VERTICAL; }
};
struct building_bars_floorst : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return BUILDING_TYPE_BARS_FLOOR; }
};

struct building_bridgest : building_actualst {
  using building_actualst::building_actualst;
  int16_t get_type() const override { return BUILDING_TYPE_BRIDGE; }
  int16_t get_stage_count() const override { return 3; }
};

// The kinds whose own fields are not held yet: their type and stage count.
template <int16_t Type, int16_t Stages = 1>
struct building_plainst : building_actualst {
  using building_actualst::building_actualst;
  int16_t get_type() const override { return Type; }
  int16_t get_stage_count() const override { return Stages; }
};

#define DV_BUILDING_PLAIN(cls, type, stages) \
  struct cls : building_plainst<type, stages> { using building_plainst<type, stages>::building_plainst; };
DV_BUILDING_PLAIN(building_chairst, BUILDING_TYPE_CHAIR, 1)
DV_BUILDING_PLAIN(building_bedst, BUILDING_TYPE_BED, 1)
DV_BUILDING_PLAIN(building_tablest, BUILDING_TYPE_TABLE, 1)
DV_BUILDING_PLAIN(building_coffinst, BUILDING_TYPE_COFFIN, 1)
DV_BUILDING_PLAIN(building_tradedepotst, BUILDING_TYPE_TRADEDEPOT, 3)
DV_BUILDING_PLAIN(building_shopst, BUILDING_TYPE_SHOP, 3)
DV_BUILDING_PLAIN(building_boxst, BUILDING_TYPE_BOX, 1)
DV_BUILDING_PLAIN(building_weaponrackst, BUILDING_TYPE_WEAPONRACK, 1)
DV_BUILDING_PLAIN(building_armorstandst, BUILDING_TYPE_ARMORSTAND, 1)
DV_BUILDING_PLAIN(building_cabinetst, BUILDING_TYPE_CABINET, 1)
DV_BUILDING_PLAIN(building_statuest, BUILDING_TYPE_STATUE, 1)
DV_BUILDING_PLAIN(building_window_glassst, BUILDING_TYPE_WINDOW_GLASS, 1)
DV_BUILDING_PLAIN(building_window_gemst, BUILDING_TYPE_WINDOW_GEM, 1)
DV_BUILDING_PLAIN(building_wellst, BUILDING_TYPE_WELL, 1)
DV_BUILDING_PLAIN(building_road_dirtst, BUILDING_TYPE_ROAD_DIRT, 3)
DV_BUILDING_PLAIN(building_road_pavedst, BUILDING_TYPE_ROAD_PAVED, 3)
DV_BUILDING_PLAIN(building_siegeenginest, BUILDING_TYPE_SIEGEENGINE, 3)
DV_BUILDING_PLAIN(building_trapst, BUILDING_TYPE_TRAP, 1)
DV_BUILDING_PLAIN(building_animaltrapst, BUILDING_TYPE_ANIMALTRAP, 1)
DV_BUILDING_PLAIN(building_supportst, BUILDING_TYPE_SUPPORT, 1)
DV_BUILDING_PLAIN(building_archerytargetst, BUILDING_TYPE_ARCHERYTARGET, 1)
DV_BUILDING_PLAIN(building_chainst, BUILDING_TYPE_CHAIN, 1)
DV_BUILDING_PLAIN(building_cagest, BUILDING_TYPE_CAGE, 1)
DV_BUILDING_PLAIN(building_wagonst, BUILDING_TYPE_WAGON, 3)
DV_BUILDING_PLAIN(building_screw_pumpst, BUILDING_TYPE_SCREW_PUMP, 1)
DV_BUILDING_PLAIN(building_constructionst, BUILDING_TYPE_CONSTRUCTION, 1)
DV_BUILDING_PLAIN(building_axle_horizontalst, BUILDING_TYPE_AXLE_HORIZONTAL, 1)
DV_BUILDING_PLAIN(building_axle_verticalst, BUILDING_TYPE_AXLE_VERTICAL, 1)
DV_BUILDING_PLAIN(building_water_wheelst, BUILDING_TYPE_WATER_WHEEL, 1)
DV_BUILDING_PLAIN(building_traction_benchst, BUILDING_TYPE_TRACTION_BENCH, 1)
DV_BUILDING_PLAIN(building_slabst, BUILDING_TYPE_SLAB, 1)
DV_BUILDING_PLAIN(building_nestst, BUILDING_TYPE_NEST, 1)
DV_BUILDING_PLAIN(building_nest_boxst, BUILDING_TYPE_NEST_BOX, 1)
DV_BUILDING_PLAIN(building_hivest, BUILDING_TYPE_HIVE, 1)
DV_BUILDING_PLAIN(building_rollersst, BUILDING_TYPE_ROLLERS, 1)
DV_BUILDING_PLAIN(building_instrumentst, BUILDING_TYPE_INSTRUMENT, 1)
DV_BUILDING_PLAIN(building_bookcasest, BUILDING_TYPE_BOOKCASE, 1)
DV_BUILDING_PLAIN(building_display_furniturest, BUILDING_TYPE_DISPLAY_FURNITURE, 1)
DV_BUILDING_PLAIN(building_offering_placest, BUILDING_TYPE_OFFERING_PLACE, 1)
#undef DV_BUILDING_PLAIN

// A gear assembly: bit 0 of `gear_value` set while disengaged (it then gives
// no power points and takes none).
struct building_gear_assemblyst : building_plainst<BUILDING_TYPE_GEAR_ASSEMBLY, 1> {
  using building_plainst::building_plainst;
  machine_infost machine;
  int32_t gear_value = 0;

  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 0;
    consumed = 5;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
};

struct building_windmillst : building_plainst<BUILDING_TYPE_WINDMILL, 1> {
  using building_plainst::building_plainst;
  machine_infost machine;
  int16_t wind_value1 = -1;
  int16_t wind_value2 = 0;
  int16_t wind_strength = 0;
  int8_t wind_flag = 0;
  int16_t wind_value3 = 0;
  int16_t wind_value4 = 0;

  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 20 * wind_strength;
    consumed = 0;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
};

struct building_farmplotst : building_plainst<BUILDING_TYPE_FARMPLOT, 3> {
  using building_plainst::building_plainst;
  bool removed_with_structure() const override { return false; }
};

// A furnace: its kind (1 a smelter when made; 7 a custom furnace, whose
// definition is `custom_type`).
struct building_furnacest : building_plainst<BUILDING_TYPE_FURNACE, 3> {
  using building_plainst::building_plainst;
  int16_t furnace_type = 1;
  int32_t custom_type = -1;

  int16_t get_subtype() const override { return furnace_type; }
  void set_subtype(int16_t subtype) override { furnace_type = subtype; }
  int32_t get_custom_type() const override { return custom_type; }
  void set_custom_type(int32_t type) override { custom_type = type; }
};

// A workshop: its kind, set by the creator (23 a custom workshop, whose
// definition is `custom_type`).
struct building_workshopst : building_plainst<BUILDING_TYPE_WORKSHOP, 1> {
  using building_plainst::building_plainst;
  int16_t workshop_type = -1;
  int32_t custom_type = -1;

  int16_t get_subtype() const override { return workshop_type; }
  void set_subtype(int16_t subtype) override { workshop_type = subtype; }
  int32_t get_custom_type() const override { return custom_type; }
  void set_custom_type(int32_t type) override { custom_type = type; }
};

// The weapon trap part: a gate that starts open.
struct building_weaponst : building_gatest {
  using building_gatest::building_gatest;
  building_weaponst() { gate_flags = 0; }
  explicit building_weaponst(bool loading) : building_gatest(loading) { gate_flags = 0; }
  int16_t get_type() const override { return BUILDING_TYPE_WEAPON; }
  void set_tile_occupancy(int32_t x, int32_t y) override { buildingst::set_tile_occupancy(x, y); }
};

// Zones and stockpiles have no construction stage and hold no items; they are
// in objects/building_civzone.h and objects/building_stockpile.h.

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
