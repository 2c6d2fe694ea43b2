#pragma once
// The sub-records of the keepstead play state that live beside the world
// object: squad map points and routes, burrows, schedule name lists, the
// item-kind lists, labor settings, invasions, owned and plain records. Each
// has a clear operation that deletes what it owns, empties its lists (keeping
// their storage) and puts its scalars back to their starting values; each
// destructor runs the clear.

#include <cstdint>
#include <string>
#include <vector>

struct waypoint_pointst {
  int32_t id = -1;
  int16_t x = -30000, y = -30000, z = -30000;
  std::string name;
  std::string comment;
};

struct waypoint_routest {
  int32_t id = -1;
  std::string name;
  std::vector<int32_t> points;  // point ids, in route order
};

struct plotinfo_plain_recordst {
  int32_t id = -1;
  int32_t value = 0;
};

struct plotinfo_waypointsst {
  std::vector<waypoint_pointst *> points;  // sorted by id
  std::vector<waypoint_routest *> routes;
  int64_t cursor_value = 0;
  int16_t selected = 0;
  uint8_t mode = 0;
  uint8_t symbol_tile = 33;
  uint8_t symbol_spare = 0;
  uint8_t symbol_attributes[4] = {11, 0, 1, 0};
  int64_t second_value = 0;
  uint8_t second_flag = 0;
  std::vector<std::vector<int32_t>> point_lists;
  std::vector<plotinfo_plain_recordst *> records;

  plotinfo_waypointsst() = default;
  ~plotinfo_waypointsst();
  plotinfo_waypointsst(const plotinfo_waypointsst &) = delete;
  plotinfo_waypointsst &operator=(const plotinfo_waypointsst &) = delete;
};

struct unitst;

struct burrowst {
  int32_t id = -1;
  std::string name;
  std::vector<int32_t> block_x, block_y, block_z;
  std::vector<int32_t> units;

  // A tile of the burrow the unit can reach and step to, tried ten times at
  // random (keepstead/burrow_tiles.cpp); false when none was found.
  bool pick_random_tile(unitst &unit, int16_t &x, int16_t &y, int16_t &z) const;
};

struct plotinfo_burrowsst {
  std::vector<burrowst *> list;
  int32_t next_id = 0;

  plotinfo_burrowsst() = default;
  ~plotinfo_burrowsst();
  plotinfo_burrowsst(const plotinfo_burrowsst &) = delete;
  plotinfo_burrowsst &operator=(const plotinfo_burrowsst &) = delete;
};

struct named_listst {
  std::string name;
  std::vector<int32_t> values;
};

struct named_entryst {
  std::string name;
};

struct plotinfo_name_listsst {
  std::vector<named_listst *> lists;
  int32_t next_list_id = 0;
  std::vector<named_entryst *> entries;
  int32_t next_entry_id = 0;

  plotinfo_name_listsst() = default;
  ~plotinfo_name_listsst();
  plotinfo_name_listsst(const plotinfo_name_listsst &) = delete;
  plotinfo_name_listsst &operator=(const plotinfo_name_listsst &) = delete;
};

inline constexpr int32_t ITEM_KIND_LIST_COUNT = 113;

struct item_kind_recordst {
  std::vector<int32_t> values;
};

struct plotinfo_item_kind_listsst {
  std::vector<int32_t> first[ITEM_KIND_LIST_COUNT];
  std::vector<int32_t> second[ITEM_KIND_LIST_COUNT];
  std::vector<int32_t> third[ITEM_KIND_LIST_COUNT];
  std::vector<int32_t> extra_a;
  std::vector<int32_t> extra_b;
  std::vector<item_kind_recordst *> records;

  plotinfo_item_kind_listsst() = default;
  ~plotinfo_item_kind_listsst();
  plotinfo_item_kind_listsst(const plotinfo_item_kind_listsst &) = delete;
  plotinfo_item_kind_listsst &operator=(const plotinfo_item_kind_listsst &) = delete;
};

struct work_detailst {
  std::string name;
  std::vector<int32_t> units;
};

inline constexpr int32_t LABOR_OPTION_COUNT = 94;

struct plotinfo_labor_settingsst {
  int32_t mode = 1;
  std::vector<work_detailst *> work_details;
  uint8_t options[LABOR_OPTION_COUNT] = {};
  std::vector<int32_t> extra;

  plotinfo_labor_settingsst();
  ~plotinfo_labor_settingsst();
  plotinfo_labor_settingsst(const plotinfo_labor_settingsst &) = delete;
  plotinfo_labor_settingsst &operator=(const plotinfo_labor_settingsst &) = delete;
};

struct invasionst {
  int32_t id = -1;
  int32_t civ_id = -1;
  uint16_t flags = 0;
  std::vector<int32_t> races, units, figures;
};

struct plotinfo_invasionsst {
  std::vector<invasionst *> list;
  int32_t next_id = 0;

  plotinfo_invasionsst() = default;
  ~plotinfo_invasionsst();
  plotinfo_invasionsst(const plotinfo_invasionsst &) = delete;
  plotinfo_invasionsst &operator=(const plotinfo_invasionsst &) = delete;
};

// Records the keepstead screen code makes and deletes through their own
// deleting destructor (hauling routes among them).
struct plotinfo_owned_recordst {
  int32_t id = -1;
  virtual ~plotinfo_owned_recordst() = default;
};

struct plotinfo_owned_recordsst {
  std::vector<plotinfo_owned_recordst *> list;
  int32_t next_id = 1;

  plotinfo_owned_recordsst() = default;
  ~plotinfo_owned_recordsst();
  plotinfo_owned_recordsst(const plotinfo_owned_recordsst &) = delete;
  plotinfo_owned_recordsst &operator=(const plotinfo_owned_recordsst &) = delete;
};

struct plotinfo_plain_recordsst {
  std::vector<plotinfo_plain_recordst *> list;

  plotinfo_plain_recordsst() = default;
  ~plotinfo_plain_recordsst();
  plotinfo_plain_recordsst(const plotinfo_plain_recordsst &) = delete;
  plotinfo_plain_recordsst &operator=(const plotinfo_plain_recordsst &) = delete;
};

void plotinfo_clear_waypoints(plotinfo_waypointsst &w);
void plotinfo_clear_burrows(plotinfo_burrowsst &b);
void plotinfo_clear_name_lists(plotinfo_name_listsst &n);
void plotinfo_clear_item_kind_lists(plotinfo_item_kind_listsst &l);
void plotinfo_clear_labor_settings(plotinfo_labor_settingsst &l);
void plotinfo_clear_invasions(plotinfo_invasionsst &i);
void plotinfo_clear_owned_records(plotinfo_owned_recordsst &o);
void plotinfo_clear_plain_records(plotinfo_plain_recordsst &p);
