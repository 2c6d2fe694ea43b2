#pragma once
// The sub-records of the keepstead play state that live beside the world
// object: squad map points and routes, burrows, schedule name lists, the
// item-kind lists, labor settings, invasions, owned and plain records. Each
// has a clear operation that deletes what it owns, empties its lists (keeping
// their storage) and puts its scalars back to their starting values; each
// destructor runs the clear.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "units/actions/behaviour_ram.h"

class compressed_filest;

// The saved forms of the records below are in keepstead/plotinfo_records_file.cpp;
// readers that take the file's save version apply its gates there. Values the
// keepstead's screens use without naming them are kept as read, so a game
// saved again writes the same bytes.

// A point of a patrol route (and a plain map point: the same list holds
// both). Points drawn for a route show as a grey 'X'.
struct patrol_pointst {
  int32_t id = -1;
  uint8_t character = 0;
  int16_t fore = 0;
  int16_t back = 0;
  std::string name;
  std::string comment;
  int16_t x = -30000, y = -30000, z = -30000;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A 20-byte entry of the waypoint record: three ids and a position.
struct waypoint_markst {
  int32_t first = -1, second = 0, third = -1;
  int16_t x = -30000, y = -30000, z = -30000;
};

// A patrol route: its points by id, walked in order and back from the last
// to the first.
struct patrol_routest {
  int32_t id = -1;
  std::string name;
  std::vector<int32_t> point_ids;
};

struct plotinfo_plain_recordst {
  int32_t id = -1;
  int32_t value = 0;
};

struct plotinfo_waypointsst {
  std::vector<patrol_pointst *> points;  // sorted by id
  std::vector<patrol_routest *> routes;  // sorted by id
  // Ids for the next point and route made. They are not saved: after a load
  // they are set past the largest id read, so a new record never takes the
  // id of one already listed.
  int32_t next_point_id = 0;
  int32_t next_route_id = 0;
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
  // Saved as they stand after the points and routes.
  std::vector<waypoint_markst> marks;
  uint8_t tail_byte = 0;
  int16_t tail_shorts[2] = {};
  int32_t tail_ints[4] = {};
  uint8_t tail_flag = 0;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);

  plotinfo_waypointsst() = default;
  ~plotinfo_waypointsst();
  plotinfo_waypointsst(const plotinfo_waypointsst &) = delete;
  plotinfo_waypointsst &operator=(const plotinfo_waypointsst &) = delete;
};

struct unitst;

// Bits of `burrowst::burrow_flags`.
inline constexpr int32_t BURROW_WORKSHOPS_INSIDE = 0x1;
inline constexpr int32_t BURROW_SUSPENDED = 0x2;

struct burrowst {
  int32_t id = -1;
  std::string name;
  std::vector<int32_t> block_x, block_y, block_z;
  std::vector<int32_t> units;
  uint8_t symbol = 43;  // '+', set with the colours by the symbol chooser
  int16_t colour_fore = 11;
  int16_t colour_back = 3;
  // Bit 0: workshops take materials only from inside the burrow; bit 1:
  // suspended (its citizens ignore its limits).
  int32_t burrow_flags = 0;
  int32_t symbol_picture = -1;  // the chosen symbol picture, -1 none
  // The picture's colour where it is drawn and the colour around it (red,
  // green, blue).
  uint8_t symbol_color_a[3] = {};
  uint8_t symbol_color_b[3] = {};
  // The picture recoloured, fully opaque and faint (alpha 160), each 0 until
  // made; not saved, they are made again from the fields above.
  int32_t symbol_texture[2] = {};

  // A tile of the burrow the unit can reach and step to, tried ten times at
  // random (keepstead/burrow_tiles.cpp); false when none was found.
  bool pick_random_tile(unitst &unit, int16_t &x, int16_t &y, int16_t &z) const;
  // A random symbol picture and two clearly different colours from the
  // symbol chooser's table, then both textures made (keepstead/burrow_symbol.cpp).
  // Without any symbol picture the burrow keeps none and no textures.
  void choose_random_symbol();
  // Paints both textures from the picture and colours, making them first
  // when they are 0; a picture that is not in the list is dropped (-1).
  void make_symbol_texture();
};

struct plotinfo_burrowsst {
  std::vector<burrowst *> list;
  int32_t next_id = 0;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);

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
  uint32_t flags = 0;
  // Item ids and the ids of the units they go with, entry by entry.
  std::vector<int32_t> pair_item_ids;
  std::vector<int32_t> pair_unit_ids;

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
  int32_t tail_value = 0;  // saved after the routines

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

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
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
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
  plotinfo_labor_settingsst(const plotinfo_labor_settingsst &) = delete;
  plotinfo_labor_settingsst &operator=(const plotinfo_labor_settingsst &) = delete;
};

// A sparse grid of 16 x 16 byte blocks over three sizes: the blocks by
// position (first size outermost; null where absent) and every block made,
// in the order made. Owns its blocks.
struct tile_mask_gridst {
  using blockst = std::array<uint8_t, 256>;
  int32_t sizes[3] = {0, 0, 0};
  bool has_array = false;
  std::vector<blockst *> cells;
  std::vector<blockst *> blocks;

  tile_mask_gridst() = default;
  ~tile_mask_gridst() { clear(); }
  tile_mask_gridst(const tile_mask_gridst &) = delete;
  tile_mask_gridst &operator=(const tile_mask_gridst &) = delete;

  void clear();
  // Makes the position array for the sizes, every position empty.
  void allocate(int32_t a, int32_t b, int32_t c);
  blockst *&cell(int32_t i, int32_t j, int32_t k) { return cells[(size_t(i) * sizes[1] + j) * sizes[2] + k]; }
  void write_file(compressed_filest &file) const;
  // Sizes that are negative or whose product passes `max_cells` fail the
  // read as damaged instead of allocating a huge array.
  bool read_file(compressed_filest &file, int64_t max_cells);
};

struct invasion_entryst {
  int32_t value = 0;
  std::vector<int16_t> lists[3];
  int32_t values[6] = {0, 0, 0, 0, -1, -1};
  int32_t value2 = -1;
  int32_t value3 = 0;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};

struct invasionst {
  int32_t id = -1;
  int32_t civ_id = -1;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t value5 = 0;
  uint16_t flags = 0;  // bits 0 and 1 both set: the invasion is under way
  int32_t value7 = -1;
  int16_t value8 = -1;
  int32_t value9 = 0;
  int32_t value10 = -1;
  int32_t values11[5] = {0, -1, 0, -1, 0};
  std::vector<invasion_entryst *> entries;  // owned
  int32_t value13 = 0;
  int16_t x = -30000, y = -30000, z = -30000;
  tile_mask_gridst grid;
  int32_t values18[2] = {-1, 0};
  int32_t value19 = 0;
  // Three tables kept by column, saved entry by entry.
  static constexpr int32_t TABLE20 = 300, TABLE22 = 100, TABLE26 = 50;
  std::array<int32_t, TABLE20> t20_value{};
  std::array<int16_t, TABLE20> t20_x{}, t20_y{}, t20_z{};
  int32_t value21 = 0;
  std::array<int32_t, TABLE22> t22_id{};
  std::array<int16_t, TABLE22> t22_x{}, t22_y{}, t22_z{};
  int32_t value23 = 0;
  std::vector<int32_t> ids24, ids25;
  std::array<int16_t, TABLE26> t26_x{}, t26_y{}, t26_z{};
  std::array<int32_t, TABLE26> t26_first{}, t26_second{};
  int32_t values27[2] = {0, 0};
  int32_t values28[2] = {-1, -1};
  int32_t values29[2] = {-1, -1};
  int32_t values30[4] = {-1, -1, -1, -1};
  // Not saved.
  std::vector<int32_t> races, units, figures;

  invasionst();
  ~invasionst();
  invasionst(const invasionst &) = delete;
  invasionst &operator=(const invasionst &) = delete;
  // Default bound of the grid: the blocks of a map of 16 x 16 embark tiles
  // and 256 levels.
  static constexpr int64_t DEFAULT_GRID_LIMIT = int64_t(48) * 48 * 256;
  void write_file(compressed_filest &file) const;
  // `grid_limit`: the most blocks the grid may cover (the map's block count).
  bool read_file(compressed_filest &file, int32_t version, int64_t grid_limit = DEFAULT_GRID_LIMIT);
};

struct plotinfo_invasionsst {
  std::vector<invasionst *> list;
  int32_t next_id = 0;
  // The battering rams the invasions' crews work, one per siege vehicle,
  // made when a crew first takes its ram up; saved with the keepstead.
  std::vector<std::unique_ptr<ram_crewst>> ram_crews;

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

// The alerts with their next id, then (from files of 2044) the routines with
// theirs, then the alert list's last value.
void write_alert_lists(compressed_filest &file, const plotinfo_alertsst &alerts, const plotinfo_routinesst &routines);
bool read_alert_lists(compressed_filest &file, int32_t version, plotinfo_alertsst &alerts,
                      plotinfo_routinesst &routines);
// The keepstead's item index: per category its three lists together, the
// flag word, the item and unit id pairs, the equipment requests and the two
// trailing lists.
void write_item_index(compressed_filest &file, const plotinfo_item_kind_listsst &index,
                      const std::vector<ammunition_specst *> &requests);
bool read_item_index(compressed_filest &file, plotinfo_item_kind_listsst &index,
                     std::vector<ammunition_specst *> &requests);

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
