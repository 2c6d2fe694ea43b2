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

// Modes of a work detail (bits 2-3 of its flags); 0 behaves as nobody.
enum : int32_t {
  WORK_DETAIL_BUILT_IN = 1 << 0,      // one of the default details
  WORK_DETAIL_NO_EVERYBODY = 1 << 1,  // cannot be set to the everybody mode
  WORK_DETAIL_MODE_SHIFT = 2,
  WORK_DETAIL_MODE_MASK = 3 << 2,
  WORK_DETAIL_EVERYBODY = 1,
  WORK_DETAIL_NOBODY = 2,
  WORK_DETAIL_ONLY_SELECTED = 3,
};

inline constexpr int32_t LABOR_OPTION_COUNT = 94;  // the labors every unit and detail keeps

// The keepstead's squad alerts and routines, each list sorted by id with its
// own id counter.
struct military_alertst {
  int32_t id = -1;
  std::string name;
  std::vector<int32_t> entries;
};

struct military_routinest {
  int32_t id = -1;
  std::string name;
};

struct plotinfo_alertsst {
  std::vector<military_alertst *> list;  // owned
  int32_t next_id = 0;

  plotinfo_alertsst() = default;
  ~plotinfo_alertsst();
  plotinfo_alertsst(const plotinfo_alertsst &) = delete;
  plotinfo_alertsst &operator=(const plotinfo_alertsst &) = delete;
  // A nameless alert with the next id, filed at its sorted place; when an
  // alert already holds the id, that alert is answered.
  military_alertst *create_alert();
};

struct plotinfo_routinesst {
  std::vector<military_routinest *> list;  // owned
  int32_t next_id = 0;

  plotinfo_routinesst() = default;
  ~plotinfo_routinesst();
  plotinfo_routinesst(const plotinfo_routinesst &) = delete;
  plotinfo_routinesst &operator=(const plotinfo_routinesst &) = delete;
  // As create_alert, named.
  military_routinest *create_routine(const std::string &name);
};

// What the hunters are to carry: an ammunition kind (material fields -1 for
// any), how much, and the items assigned.
struct ammunition_specst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_class = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int32_t amount = 0;
  int32_t flags = 0;
  std::vector<int32_t> assigned_items;
};

// One work detail: a set of labors given to everybody, to the selected units
// or to nobody.
struct work_detailst {
  std::string name;
  int32_t flags = 0;
  std::vector<int32_t> assigned;  // ascending unit ids
  uint8_t labors[LABOR_OPTION_COUNT] = {};
  int32_t icon = 0;  // 0-9 the default details' symbols, 10-17 custom 1-8, 18 siege operators

  int32_t mode() const { return (flags & WORK_DETAIL_MODE_MASK) >> WORK_DETAIL_MODE_SHIFT; }
};


// The keepstead's labor record.
struct plotinfo_labor_settingsst {
  int32_t mode = 1;  // bit 0: children do chores
  std::vector<work_detailst *> work_details;  // owned, in display order
  uint8_t options[LABOR_OPTION_COUNT] = {};   // the labors a child's chores give
  std::vector<int32_t> extra;                 // ascending ids of children excused from chores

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
void plotinfo_clear_alerts(plotinfo_alertsst &a);
void plotinfo_clear_routines(plotinfo_routinesst &r);
void plotinfo_clear_invasions(plotinfo_invasionsst &i);
void plotinfo_clear_owned_records(plotinfo_owned_recordsst &o);
void plotinfo_clear_plain_records(plotinfo_plain_recordsst &p);
