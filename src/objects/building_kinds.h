#pragma once
// The physical building kinds: the branch with a construction stage, items and
// a design record, and every leaf class with its own fields and record. Zones
// and stockpiles are in objects/building_civzone.h and
// objects/building_stockpile.h.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/building.h"
#include "objects/building_stockpile_links.h"

struct reactionst;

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
  // The tiles the area mask marks; 0 without a mask.
  int32_t count_extent_tiles() const;
  // The value of the structural items, scaled by the design's quality once
  // the building is complete (quality 5 by 12, 1 to 4 by quality + 1).
  int32_t get_value() const override;
  int32_t get_value_for(unitst *unit) const override;
  // The given name, or one from the kind, the material and the contents.
  void get_name(std::string &out) const override;
  building_itemst *add_contained_item(itemst *item) override;
  void release_item_record(const itemst *item) override;
  // Whether losing a structural item takes the building down (not a farm plot).
  virtual bool removed_with_structure() const { return true; }
  void release_links(bool destroy_contents, bool announce_loss) override;
  void scatter_contents(bool destroy_contents, bool announce_loss, bool toppled) override;
  void rain_on_items() override;
  void update_item_contaminants() override;
  void update_temperatures() override;
  void tally_supplies(building_supply_tallyst &tally) override;
  bool has_only_hidden_parts() const override;
  bool is_shown() const override;
  // The look of each kind on the map view (objects/building_draw_*.cpp),
  // and the drawn area of the chain and the bridge, which draw beyond or
  // within their own tiles.
  void draw(uint32_t clock, building_draw_gridst &grid, int16_t view_z) override;
  void get_drawn_extents(building_draw_gridst &grid) const override;
  void return_to_tile_record() override;
  // Whether the first item is forbidden: the building is then worth nothing
  // and stores nothing.
  bool first_item_has_flag19() const;
  // Takes the item of the entry out of the building by stripping its links.
  void release_contained_item(int32_t index);
  // Whether the reaction may be run here: its last binding naming this
  // building's type, subtype and custom type gives `key`.
  bool find_reaction_building_entry(const reactionst &reaction, int32_t &key) const;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  // Whether attacks wear the building's parts one by one (furniture, doors,
  // bridges, bars...) rather than its structure points.
  bool breaks_part_by_part() const;
  // A blow by the unit (null: none): true when the building was destroyed
  // (it is then out of play).
  bool take_attack(unitst *attacker);
  // The entry of the item (searched from the last), or null.
  building_itemst *find_contained_item(const itemst *item) const;
  // Whether a mechanism of the trigger sits in the building, or a pending
  // linking job of the trigger names it.
  bool is_linked_to_trigger(const buildingst &trigger) const;
  // For a design record from a file that did not carry them: the integrity
  // from the structural bars, blocks and boulders and the design count, and
  // the material of the structural item hardest to break by impact.
  void derive_design_integrity();
};

// The free rack units of a weapon rack (`needed` 0), or whether at least
// `needed` are free (1 or 0).
int32_t weapon_rack_free_units(const building_actualst &rack, int32_t needed, bool count_pending);
// Whether the armour slot (0 to 5) of the stand is free.
bool armor_stand_slot_free(const building_actualst &stand, int32_t slot, bool count_pending);
// The armour stand slot of an item by its type: armour 0, helm 1, shoes 2,
// gloves 3, pants 4, shield 5; -1 for the others.
int32_t item_armor_slot(const itemst &item);

// Doors and hatches: door_flags bit 4 set while closed.
inline constexpr uint16_t DOOR_FLAG_CLOSED = 0x10;
// Further door and hatch flags: locked, taken by invaders, used by an
// intruder, worked by a mechanism.
inline constexpr uint16_t DOOR_FLAG_FORBIDDEN = 0x1, DOOR_FLAG_TAKEN_BY_INVADERS = 0x4,
                          DOOR_FLAG_USED_BY_INTRUDER = 0x8, DOOR_FLAG_MECHANISM = 0x20;
// Floodgates, grates and bars: gate_flags bit 0 set while closed.
inline constexpr uint16_t GATE_FLAG_CLOSED = 0x1;
inline constexpr uint16_t GATE_FLAG_CLOSE_REQUESTED = 0x2, GATE_FLAG_OPEN_REQUESTED = 0x4;
// Bridges: raised, raise and lower requested, to be removed.
inline constexpr uint16_t BRIDGE_FLAG_RAISED = 0x1, BRIDGE_FLAG_RAISE_REQUESTED = 0x2,
                          BRIDGE_FLAG_LOWER_REQUESTED = 0x4, BRIDGE_FLAG_REMOVE = 0x8;
// Set while something other than open space lies under or beside the span.
inline constexpr uint16_t BRIDGE_FLAG_ANCHORED = 0x10;

// The users kept by chairs, beds, tables and traction benches.
struct building_use_listsst {
  std::vector<int32_t> ids;
  std::vector<int16_t> values;
};

inline constexpr int32_t WORKSHOP_PROFILE_FLAGS = 94;

// Who may work at a workshop, furnace or track stop, its stockpile links and
// its work settings.
struct workshop_profilest {
  std::vector<int32_t> permitted_workers;  // unit ids
  int32_t profile_value1 = 0;
  int32_t profile_value2 = 3000;
  building_stockpile_linksst links;
  int32_t profile_value3 = 5;
  int32_t profile_value4 = 0;
  uint8_t profile_flags[WORKSHOP_PROFILE_FLAGS] = {};

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A physical kind with its type and stage count, and the own record each
// leaf writes after the common parts.
template <int16_t Type, int16_t Stages = 1>
struct building_kindst : building_actualst {
  using building_actualst::building_actualst;
  int16_t get_type() const override { return Type; }
  int16_t get_stage_count() const override { return Stages; }
};

#define DV_BUILDING_RECORD                                              \
  void write_file(compressed_filest &file) const override;              \
  bool read_file(compressed_filest &file, int32_t version) override;

struct building_doorst : building_kindst<BUILDING_TYPE_DOOR> {
  using building_kindst::building_kindst;
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;  // the close timer
  void finish_footprint_release() override;
  void queue_destruction() override;
  // Opening (with `update_tile` false the tile's kind is left alone) and
  // closing; the per-tick update and a trigger's signal call them.
  void open(bool update_tile);
  void close();
  void update_tick() override;
  void receive_trigger_signal(int32_t state) override;
  DV_BUILDING_RECORD
};

struct building_hatchst : building_kindst<BUILDING_TYPE_HATCH> {
  using building_kindst::building_kindst;
  uint16_t door_flags = DOOR_FLAG_CLOSED;
  int16_t door_value = 0;  // the close timer
  void finish_footprint_release() override;
  void queue_destruction() override;
  // Opening (with `update_tile` false the tile's kind is left alone) and
  // closing; the per-tick update and a trigger's signal call them.
  void open(bool update_tile);
  void close();
  void update_tick() override;
  void receive_trigger_signal(int32_t state) override;
  DV_BUILDING_RECORD
};

struct building_gatest : building_actualst {
  using building_actualst::building_actualst;
  uint16_t gate_flags = GATE_FLAG_CLOSED;
  int8_t gate_value = 0;

  // Floodgates, grates and bars: the solid kind on every tile while closed.
  void set_tile_occupancy(int32_t x, int32_t y) override;
  void finish_footprint_release() override;
  // Closing and opening a floodgate, grate or bars (a floodgate refuses to
  // close onto a creature or an item); the update waits out `gate_value`.
  void close();
  void open(bool update_tile);
  void update_tick() override;
  void receive_trigger_signal(int32_t state) override;
  DV_BUILDING_RECORD
};

template <int16_t Type>
struct building_gate_kindst : building_gatest {
  using building_gatest::building_gatest;
  int16_t get_type() const override { return Type; }
};
struct building_floodgatest : building_gate_kindst<BUILDING_TYPE_FLOODGATE> {
  using building_gate_kindst::building_gate_kindst;
};
struct building_grate_wallst : building_gate_kindst<BUILDING_TYPE_GRATE_WALL> {
  using building_gate_kindst::building_gate_kindst;
};
struct building_grate_floorst : building_gate_kindst<BUILDING_TYPE_GRATE_FLOOR> {
  using building_gate_kindst::building_gate_kindst;
};
struct building_bars_verticalst : building_gate_kindst<BUILDING_TYPE_BARS_VERTICAL> {
  using building_gate_kindst::building_gate_kindst;
};
struct building_bars_floorst : building_gate_kindst<BUILDING_TYPE_BARS_FLOOR> {
  using building_gate_kindst::building_gate_kindst;
};

// The weapon trap part: a gate that starts open.
struct building_weaponst : building_gatest {
  using building_gatest::building_gatest;
  building_weaponst() { gate_flags = 0; }
  explicit building_weaponst(bool loading) : building_gatest(loading) { gate_flags = 0; }
  int16_t get_type() const override { return BUILDING_TYPE_WEAPON; }
  void set_tile_occupancy(int32_t x, int32_t y) override { buildingst::set_tile_occupancy(x, y); }
  void finish_footprint_release() override { buildingst::finish_footprint_release(); }
};

struct building_bridgest : building_kindst<BUILDING_TYPE_BRIDGE, 3> {
  using building_kindst::building_kindst;
  uint16_t bridge_flags = 0;
  int8_t bridge_value = 0;
  int8_t direction = -1;
  int32_t size_units = 0;
  void set_size_units(int32_t units) override { size_units = units; }
  bool is_solid_tile(int32_t dx, int32_t dy) const override;
  void set_occupancy_at(int32_t x, int32_t y) override;
  // Raising (refused under a large creature) and lowering (a large creature
  // on the span marks the bridge for removal); `bridge_value` is the timer.
  void raise();
  void lower();
  void update_tick() override;
  void receive_trigger_signal(int32_t state) override;
  // Recomputes BRIDGE_FLAG_ANCHORED from the footprint and the tiles that
  // share an edge with it (building_bridge_anchoring.cpp).
  void update_anchored_flag();
  DV_BUILDING_RECORD
};

// Kinds with no fields of their own.
#define DV_BUILDING_BARE(cls, type, stages) \
  struct cls : building_kindst<type, stages> { using building_kindst::building_kindst; };
DV_BUILDING_BARE(building_coffinst, BUILDING_TYPE_COFFIN, 1)
DV_BUILDING_BARE(building_archerytargetst, BUILDING_TYPE_ARCHERYTARGET, 1)
DV_BUILDING_BARE(building_wagonst, BUILDING_TYPE_WAGON, 3)
DV_BUILDING_BARE(building_nestst, BUILDING_TYPE_NEST, 1)
DV_BUILDING_BARE(building_offering_placest, BUILDING_TYPE_OFFERING_PLACE, 1)
#undef DV_BUILDING_BARE

struct building_bookcasest : building_kindst<BUILDING_TYPE_BOOKCASE> {
  using building_kindst::building_kindst;
  int32_t get_free_volume(bool count_pending) const override;
  bool can_store_item(const itemst &item, bool count_pending) const override;
};

// Chairs, tables and traction benches: a flag word and their users.
template <int16_t Type>
struct building_seatst : building_kindst<Type> {
  using building_kindst<Type>::building_kindst;
  int16_t specific_flags = 0;
  building_use_listsst use_lists;
  building_use_listsst *get_use_lists() override { return &use_lists; }
  DV_BUILDING_RECORD
};
struct building_chairst : building_seatst<BUILDING_TYPE_CHAIR> {
  using building_seatst::building_seatst;
};
struct building_tablest : building_seatst<BUILDING_TYPE_TABLE> {
  using building_seatst::building_seatst;
};
struct building_traction_benchst : building_seatst<BUILDING_TYPE_TRACTION_BENCH> {
  using building_seatst::building_seatst;
};

struct building_bedst : building_kindst<BUILDING_TYPE_BED> {
  using building_kindst::building_kindst;
  int32_t squad_id = -1;
  int32_t squad_position = -1;
  building_use_listsst use_lists;
  building_use_listsst *get_use_lists() override { return &use_lists; }
  int32_t get_squad_id() const override { return squad_id; }
  int32_t get_squad_position() const override { return squad_position; }
  void set_squad(int32_t id, int32_t position) override { squad_id = id; squad_position = position; }
  void clear_squad() override { squad_id = squad_position = -1; }
  DV_BUILDING_RECORD
};

// Boxes, armour stands and cabinets: a flag word and the squad whose
// equipment they hold.
template <int16_t Type>
struct building_squad_storagest : building_kindst<Type> {
  using building_kindst<Type>::building_kindst;
  int16_t specific_flags = 0;
  int32_t squad_id = -1;
  int32_t squad_position = -1;
  int32_t get_squad_id() const override { return squad_id; }
  int32_t get_squad_position() const override { return squad_position; }
  void set_squad(int32_t id, int32_t position) override { squad_id = id; squad_position = position; }
  void clear_squad() override { squad_id = squad_position = -1; }
  DV_BUILDING_RECORD
};
struct building_boxst : building_squad_storagest<BUILDING_TYPE_BOX> {
  using building_squad_storagest::building_squad_storagest;
  int32_t get_free_volume(bool count_pending) const override;
  bool can_store_item(const itemst &item, bool count_pending) const override;
};
struct building_armorstandst : building_squad_storagest<BUILDING_TYPE_ARMORSTAND> {
  using building_squad_storagest::building_squad_storagest;
  bool can_store_item(const itemst &item, bool count_pending) const override;
};
struct building_cabinetst : building_squad_storagest<BUILDING_TYPE_CABINET> {
  using building_squad_storagest::building_squad_storagest;
  int32_t get_free_volume(bool count_pending) const override;
  bool can_store_item(const itemst &item, bool count_pending) const override;
};

struct building_weaponrackst : building_kindst<BUILDING_TYPE_WEAPONRACK> {
  using building_kindst::building_kindst;
  int16_t specific_flags = 0;
  int32_t squad_id = -1;
  int32_t get_squad_id() const override { return squad_id; }
  void set_squad(int32_t id, int32_t) override { squad_id = id; }
  void clear_squad() override { squad_id = -1; }
  bool can_store_item(const itemst &item, bool count_pending) const override;
  DV_BUILDING_RECORD
};

// Statues, windows, supports and slabs: one flag word.
template <int16_t Type>
struct building_flaggedst : building_kindst<Type> {
  using building_kindst<Type>::building_kindst;
  int16_t specific_flags = 0;
  DV_BUILDING_RECORD
};
struct building_statuest : building_flaggedst<BUILDING_TYPE_STATUE> {
  using building_flaggedst::building_flaggedst;
};
struct building_window_glassst : building_flaggedst<BUILDING_TYPE_WINDOW_GLASS> {
  using building_flaggedst::building_flaggedst;
};
struct building_window_gemst : building_flaggedst<BUILDING_TYPE_WINDOW_GEM> {
  using building_flaggedst::building_flaggedst;
};
struct building_supportst : building_flaggedst<BUILDING_TYPE_SUPPORT> {
  using building_flaggedst::building_flaggedst;
  // Any signal marks the support (flag bit 0); its next update removes it.
  void update_tick() override;
  void receive_trigger_signal(int32_t state) override;
};
struct building_slabst : building_flaggedst<BUILDING_TYPE_SLAB> {
  using building_flaggedst::building_flaggedst;
};

struct building_constructionst : building_kindst<BUILDING_TYPE_CONSTRUCTION> {
  using building_kindst::building_kindst;
  int16_t construction_type = -1;
  int16_t get_subtype() const override { return construction_type; }
  void set_subtype(int16_t subtype) override { construction_type = subtype; }
  // A finished construction leaves: its tiles stay.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_farmplotst : building_kindst<BUILDING_TYPE_FARMPLOT, 3> {
  using building_kindst::building_kindst;
  int16_t plant_id[4] = {-1, -1, -1, -1};  // one per season
  int32_t size_units = 0;
  int32_t farm_value1 = 0;
  uint8_t farm_flags = 255;
  int32_t farm_value2 = 0;
  int32_t farm_value3 = 0;
  int16_t farm_value4 = 500;
  bool removed_with_structure() const override { return false; }
  void set_size_units(int32_t units) override { size_units = units; }
  // The fertilizations wanted: a quarter of the fertilizable tiles, plus
  // one; the jobs that bring them, and their removal.
  void update_fertilize_target();
  void add_fertilize_jobs();
  void remove_fertilize_jobs();
  // The first tile that takes the plant with no crop on it and no Plant
  // seeds job for it; out_x -30000 (out_y untouched) when none.
  void find_planting_tile(int16_t &out_x, int16_t &out_y, int32_t plant) const;
  // Every 100 ticks: grows, ripens, kills and rots what is planted, keeps the
  // season's planting jobs and starts the fertilizer over as the season
  // number rises; `farm_flags` is the season last seen, `farm_value4` the
  // surface countdown.
  void update_tick() override;
  DV_BUILDING_RECORD
};

// A furnace: its kind (1 a smelter when made; 7 a custom furnace, whose
// definition is `custom_type`).
struct building_furnacest : building_kindst<BUILDING_TYPE_FURNACE, 3> {
  using building_kindst::building_kindst;
  std::vector<int32_t> furnace_ids;
  int16_t furnace_value = 0;
  int16_t furnace_type = 1;
  workshop_profilest profile;
  int32_t custom_type = -1;
  int32_t furnace_aux = 0;

  int16_t get_subtype() const override { return furnace_type; }
  void set_subtype(int16_t subtype) override { furnace_type = subtype; }
  int32_t get_custom_type() const override { return custom_type; }
  void set_custom_type(int32_t type) override { custom_type = type; }
  workshop_profilest *get_profile() override { return &profile; }
  building_stockpile_linksst *get_stockpile_links() override { return &profile.links; }
  bool is_unpowered() const override;
  bool needs_magma() const override;
  int32_t get_work_multiplier() const override;
  // Smelters (on tick 20 of every hundred), kilns (10) and custom furnaces
  // (30) start their automatic reactions under their standing orders.
  void update_tick() override;
  DV_BUILDING_RECORD
};

inline constexpr int16_t WORKSHOP_TYPE_MILLSTONE = 22;

// A workshop: its kind, set by the creator (23 a custom workshop, whose
// definition is `custom_type`).
struct building_workshopst : building_kindst<BUILDING_TYPE_WORKSHOP> {
  using building_kindst::building_kindst;
  int16_t workshop_type = -1;
  workshop_profilest profile;
  machine_infost machine;  // only the id is kept; a millstone's network
  int32_t workshop_aux = 0;
  int32_t custom_type = -1;
  int32_t workshop_aux2 = 0;

  int16_t get_subtype() const override { return workshop_type; }
  void set_subtype(int16_t subtype) override { workshop_type = subtype; }
  int32_t get_custom_type() const override { return custom_type; }
  void set_custom_type(int32_t type) override { custom_type = type; }
  workshop_profilest *get_profile() override { return &profile; }
  building_stockpile_linksst *get_stockpile_links() override { return &profile.links; }
  // A millstone takes power; no other workshop is a machine part.
  machine_infost *get_machine_info() override { return workshop_type == WORKSHOP_TYPE_MILLSTONE ? &machine : nullptr; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 0;
    consumed = workshop_type == WORKSHOP_TYPE_MILLSTONE ? 10 : 0;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  bool is_unpowered() const override;
  bool needs_magma() const override;
  // A fishery (on tick 50 of every hundred) asks for a raw fish to be
  // prepared and a butcher's shop (on tick 20) for a corpse to be butchered,
  // under their standing orders, while no shop of the kind has such a job; a
  // loom (on tick 40) collects webs and weaves silk, plant thread and yarn;
  // tanner's shops (80), kitchens (70) and custom workshops (90) start their
  // automatic reactions.
  void update_tick() override;
  // 1 for the quern, millstone and tool workshop, a custom workshop's own
  // stages (3 without its definition), 3 for the others.
  int16_t get_stage_count() const override;
  int32_t get_work_multiplier() const override;
  DV_BUILDING_RECORD
};

struct building_tradedepotst : building_kindst<BUILDING_TYPE_TRADEDEPOT, 3> {
  using building_kindst::building_kindst;
  int32_t depot_value1 = 0, depot_value2 = 0, depot_value3 = 0;
  // The worker of the first trade job whose worker stands in the depot.
  unitst *find_present_trader() const;
  // Once no caravan trades, its "Bring item to depot" jobs go.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_shopst : building_kindst<BUILDING_TYPE_SHOP, 3> {
  using building_kindst::building_kindst;
  unitst *owner = nullptr;
  int32_t shop_count = 0;
  int16_t shop_flags = 1;
  int16_t shop_type = 0;
  int16_t get_subtype() const override { return shop_type; }
  void set_subtype(int16_t subtype) override { shop_type = subtype; }
  // The owner lets the shop go: its stock stops being building-bound and
  // its "Bring item to shop" jobs go.
  void release_owner();
  // Counts the ticks with an owner (`shop_count`).
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_wellst : building_kindst<BUILDING_TYPE_WELL> {
  using building_kindst::building_kindst;
  uint16_t well_flags = 0;
  int8_t well_value1 = 0;
  int16_t well_value2 = 0;
  int8_t well_value3 = 0;
  int16_t well_value4 = 0;
  // Why water cannot be drawn (84 no bucket, 85 the bucket is full, 86 dry),
  // or -1.
  int32_t get_status() const;
  void scatter_contents(bool destroy_contents, bool announce_loss, bool toppled) override;
  // A well whose shaft tile is not open, or that has nothing solid beside
  // it, falls; otherwise its bucket (`well_value2` its level) goes down a
  // level every ten ticks while lowering (`well_value3` the delay) and fills
  // from the water it reaches; `well_value4` counts down to the next water
  // check.
  void update_tick() override;
  DV_BUILDING_RECORD
};

// Roads: the area they pave; a paved road has a value of its own.
template <int16_t Type>
struct building_roadst : building_kindst<Type, 3> {
  using building_kindst<Type, 3>::building_kindst;
  int32_t size_units = 0;
  void set_size_units(int32_t units) override { size_units = units; }
};
struct building_road_dirtst : building_roadst<BUILDING_TYPE_ROAD_DIRT> {
  using building_roadst::building_roadst;
  void update_tick() override;
  DV_BUILDING_RECORD
};
struct building_road_pavedst : building_roadst<BUILDING_TYPE_ROAD_PAVED> {
  using building_roadst::building_roadst;
  int16_t road_value = 500;  // updates until the surface is cleared again
  void update_tick() override;
  DV_BUILDING_RECORD
};

// Siege engine setting keys.
inline constexpr int32_t SIEGE_SETTING_KEY_A = 135, SIEGE_SETTING_KEY_B = 136;

struct building_siegeenginest : building_kindst<BUILDING_TYPE_SIEGEENGINE, 3> {
  using building_kindst::building_kindst;
  int16_t engine_type = -1;
  int8_t engine_bytes[4] = {};
  int16_t engine_setting = 0;
  int8_t engine_flag = 0;
  int16_t get_subtype() const override { return engine_type; }
  void set_subtype(int16_t subtype) override { engine_type = subtype; }
  void set_setting(int32_t key, int32_t value) override;
  // Posts the load or fire job the crew setting (`engine_bytes[2]`) asks
  // for; `engine_bytes[0]` is the facing, `engine_bytes[3]` the rest after a
  // shot, `engine_setting` the job delay and `engine_flag` the bolt countdown.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_trapst : building_kindst<BUILDING_TYPE_TRAP> {
  using building_kindst::building_kindst;
  int16_t trap_type = -1;
  int8_t trap_byte = 0;
  int16_t trap_value1 = 0;
  int16_t trap_keyed_value = 0;
  uint16_t trap_flags = 0;
  std::vector<itemst *> linked_items;  // not owned; null for an id that named no item
  std::vector<int32_t> trap_ids;
  workshop_profilest profile;
  int32_t trap_setting1 = 5000;
  int32_t trap_setting2 = 200000;
  int8_t trap_setting_bytes[4] = {1, 7, 1, 7};
  int32_t trap_setting3 = 1;
  int32_t trap_setting4 = 2000;
  int32_t trap_setting_flags = 16;
  int32_t trap_setting5 = 50000;
  int32_t trap_setting6 = 0;
  int32_t trap_setting7 = 0;
  int32_t trap_setting8 = 0;
  int8_t trap_setting_byte = 0;

  int16_t get_subtype() const override { return trap_type; }
  void set_subtype(int16_t subtype) override { trap_type = subtype; }
  void set_setting(int32_t key, int32_t value) override;
  workshop_profilest *get_profile() override { return &profile; }
  building_stockpile_linksst *get_stockpile_links() override { return &profile.links; }
  void release_links(bool destroy_contents, bool announce_loss) override;
  bool is_shown() const override;
  // Whether the unit (null: none) does not set the trap off; a friendly,
  // able unit learns the trap on the way.
  bool unit_avoids(unitst *unit) const;
  // Sends the trigger state (`trap_byte`) to every fully built building that
  // holds one of the trigger's mechanisms. A lever pull calls it and then
  // flips the state, so pulls send 0, then 1.
  void signal_linked_buildings();
  // Pressure plates watch their tile; cage and stone-fall traps ask to be
  // loaded, stone-fall and weapon traps strike what sets them off, weapon
  // traps ask for ammunition and cleaning (`trap_keyed_value` the delay of a
  // cancelled job, `trap_byte` the reload countdown); track stops follow their
  // switching.
  void update_tick() override;
  // Only track stops react: they start switching on (0) or off (1).
  void receive_trigger_signal(int32_t state) override;
  DV_BUILDING_RECORD
};

struct building_animaltrapst : building_kindst<BUILDING_TYPE_ANIMALTRAP> {
  using building_kindst::building_kindst;
  uint16_t trap_flags = 65535;
  int16_t trap_keyed_value = 0;
  void set_setting(int32_t key, int32_t value) override;
  void release_links(bool destroy_contents, bool announce_loss) override;
  // Asks for its bait (`trap_flags`: the bait's item type, -1 none; the
  // wait before the next bait job in `trap_keyed_value`), tries now and then
  // to catch a small creature, and asks to be carried off with a catch.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_chainst : building_kindst<BUILDING_TYPE_CHAIN> {
  using building_kindst::building_kindst;
  unitst *chained_unit = nullptr;
  unitst *assigned_unit = nullptr;
  int16_t chain_value = 0;
  void unassign_unit(unitst *unit) override;
  void release_links(bool destroy_contents, bool announce_loss) override;
  // Any signal sets the release bit (bit 0 of `chain_value`).
  void receive_trigger_signal(int32_t state) override;
  // Keeps the jobs that chain the assigned creature and unchain another;
  // a release (bit 0 of `chain_value`) removes the chain.
  void update_tick() override;
  DV_BUILDING_RECORD
};

// Bit of `cage_flags`, set whenever a unit is taken off the cage's list.
inline constexpr uint16_t CAGE_FLAG_UNIT_TAKEN = 0x4;

struct building_cagest : building_kindst<BUILDING_TYPE_CAGE> {
  using building_kindst::building_kindst;
  std::vector<int32_t> assigned_units;
  std::vector<int32_t> assigned_items;
  uint16_t cage_flags = 0;
  int16_t cage_setting = 0;
  // The name with the creatures the cage holds.
  void get_cage_name(std::string &out) const;
  void set_setting(int32_t key, int32_t value) override;
  void unassign_unit(unitst *unit) override;
  void release_links(bool destroy_contents, bool announce_loss) override;
  // Whether the unit (null: none) may be assigned to the cage, and whether
  // a small creature of the race and caste may.
  bool can_hold_unit(const unitst *unit) const;
  bool can_hold_creature(int16_t race, int16_t caste) const;
  // Any signal sets the release bit (bit 0 of `cage_flags`).
  void receive_trigger_signal(int32_t state) override;
  // Keeps the jobs that cage the assigned and release the others, and a
  // glass cage's water as set; `cage_setting` counts down to the next
  // aquarium job. A release (bit 0 of `cage_flags`) removes the cage.
  void update_tick() override;
  DV_BUILDING_RECORD
};

// The machine kinds keep their network membership in `machine`.
struct building_screw_pumpst : building_kindst<BUILDING_TYPE_SCREW_PUMP> {
  using building_kindst::building_kindst;
  machine_infost machine;
  int8_t pump_value = 0;
  int8_t direction = 0;  // 0 to 3
  int8_t pump_flag = 0;
  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override { produced = 0; consumed = 10; }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  bool is_solid_tile(int32_t dx, int32_t dy) const override;
  void set_occupancy_at(int32_t x, int32_t y) override { set_tile_occupancy(x, y); }
  // Pumps liquid one level up, from behind it to before it in its
  // `direction`, for 50 ticks (`pump_value`) after its machine last ran;
  // one to be worked by hand (`pump_flag`) asks for its operator.
  void update_tick() override;
  DV_BUILDING_RECORD
};

// A gear assembly: bit 0 of `gear_value` set while disengaged (it then gives
// no power points and takes none).
struct building_gear_assemblyst : building_kindst<BUILDING_TYPE_GEAR_ASSEMBLY> {
  using building_kindst::building_kindst;
  machine_infost machine;
  int32_t gear_value = 0;  // bit 0: disengaged

  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 0;
    consumed = 5;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  // Every signal toggles engagement: out of its machine, or back into the
  // machines it touches.
  void receive_trigger_signal(int32_t state) override;
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_axle_horizontalst : building_kindst<BUILDING_TYPE_AXLE_HORIZONTAL> {
  using building_kindst::building_kindst;
  machine_infost machine;
  bool along_y = false;  // the axle runs from y1 to y2
  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 0;
    consumed = along_y ? y2 - y1 + 1 : x2 - x1 + 1;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  // Jams while frozen into ice.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_axle_verticalst : building_kindst<BUILDING_TYPE_AXLE_VERTICAL> {
  using building_kindst::building_kindst;
  machine_infost machine;
  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override { produced = 0; consumed = 1; }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_water_wheelst : building_kindst<BUILDING_TYPE_WATER_WHEEL> {
  using building_kindst::building_kindst;
  machine_infost machine;
  int8_t wheel_value = 0;
  bool producing = false;
  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = producing ? 100 : 0;
    consumed = 10;
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  // Turns (`producing`, 100 power) while water moves under it across its
  // axis (`wheel_value` 0: the wheel lies along x) or falls through it, and
  // jams while frozen.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_windmillst : building_kindst<BUILDING_TYPE_WINDMILL> {
  using building_kindst::building_kindst;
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
  // Faces the wind (`wind_value1`, `wind_value2`), turns its sails
  // (`wind_flag`, counted in `wind_value3`) and makes 20 power per level
  // (`wind_strength`); facing away it turns a step each time `wind_value4`
  // reaches 51 and makes nothing.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_rollersst : building_kindst<BUILDING_TYPE_ROLLERS> {
  using building_kindst::building_kindst;
  machine_infost machine;
  int32_t direction = 0;  // bit 0: the length runs along x
  int32_t speed = 50000;
  machine_infost *get_machine_info() override { return &machine; }
  void get_power(int32_t &produced, int32_t &consumed) const override
  {
    produced = 0;
    consumed = 2 * ((direction & 1) ? x2 - x1 + 1 : y2 - y1 + 1);
  }
  void get_connection_points(std::vector<machine_connection_pointst> &points) const override;
  bool connect_power(const std::vector<machine_connection_pointst> &points) const override;
  // Jams while frozen; while its machine runs it pushes the carts on it
  // toward `speed` in its direction (0 south, 1 west, 2 north, 3 east).
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_nest_boxst : building_kindst<BUILDING_TYPE_NEST_BOX> {
  using building_kindst::building_kindst;
  int32_t nest_box_id = -1;    // the unit that claimed the box, -1 none
  int32_t nest_box_count = 0;  // ticks the claim has stood without an egg
  // While the box is usable: a claim lapses after 8400 ticks without an egg,
  // and each fertile egg (its incubation in `egg_value_a`) hatches its clutch
  // beside the box after 100,800 ticks and is destroyed.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_hivest : building_kindst<BUILDING_TYPE_HIVE> {
  using building_kindst::building_kindst;
  int32_t hive_values[5] = {3, 0, 0, 0, 0};
  // Whether a tile around it is open to the outside.
  bool has_outdoor_access() const;
  // The colony ages (`hive_values[1]`) and, lit, makes its products on the
  // production counter (`hive_values[2]`); `hive_values[0]` holds the flags
  // (install when ready, gather products, ready to split),
  // `hive_values[3]` the install delay and `hive_values[4]` the delay before
  // it asks again for its products to be collected.
  void update_tick() override;
  DV_BUILDING_RECORD
};

struct building_instrumentst : building_kindst<BUILDING_TYPE_INSTRUMENT> {
  using building_kindst::building_kindst;
  int32_t instrument_value = 0;
  DV_BUILDING_RECORD
};

struct building_display_furniturest : building_kindst<BUILDING_TYPE_DISPLAY_FURNITURE> {
  using building_kindst::building_kindst;
  std::vector<int32_t> displayed_items;
  void release_links(bool destroy_contents, bool announce_loss) override;
  // Every 30 ticks: drops fetching jobs whose item went to another display,
  // marks the assigned items it holds, and asks for the first reachable one
  // it lacks.
  void update_tick() override;
  DV_BUILDING_RECORD
};

#undef DV_BUILDING_RECORD

// The shared leaf templates are made once, beside their records.
extern template struct building_seatst<BUILDING_TYPE_CHAIR>;
extern template struct building_seatst<BUILDING_TYPE_TABLE>;
extern template struct building_seatst<BUILDING_TYPE_TRACTION_BENCH>;
extern template struct building_squad_storagest<BUILDING_TYPE_BOX>;
extern template struct building_squad_storagest<BUILDING_TYPE_ARMORSTAND>;
extern template struct building_squad_storagest<BUILDING_TYPE_CABINET>;
extern template struct building_flaggedst<BUILDING_TYPE_STATUE>;
extern template struct building_flaggedst<BUILDING_TYPE_WINDOW_GLASS>;
extern template struct building_flaggedst<BUILDING_TYPE_WINDOW_GEM>;
extern template struct building_flaggedst<BUILDING_TYPE_SUPPORT>;
extern template struct building_flaggedst<BUILDING_TYPE_SLAB>;

// Zones and stockpiles have no construction stage and hold no items; they are
// in objects/building_civzone.h and objects/building_stockpile.h.

// Whether light reaches a tile in or around the hive.
bool hive_has_light(const buildingst &hive);
// Whether one more product may be made where that many hives keep the
// species, given a roll of 0 to 99: always up to 40 hives, 5 in 100 fewer for
// each hive beyond, never from 60.
bool hive_species_allows(int32_t hives_of_species, int32_t roll);

// The chance in 100 that an animal trap of the quality catches rather than
// is robbed: 50 at quality 0 up to 100 from quality 5.
int32_t animal_trap_catch_chance(int32_t quality);
// Draws the creature a trap catches among candidates of the frequencies (0
// to 100): a pick stands when a roll below 100 falls under its frequency.
// Candidates never met (frequency 0 or less) are not drawn; -1 when none is
// left.
int32_t pick_catch_candidate(const std::vector<int32_t> &frequencies);

// The yield of a crop grown on poor underground soil: a quarter plus one,
// and one for three or less.
int32_t farm_underground_yield(int32_t n);

// The wind a windmill at the tile meets: none unless the tile is outside.
struct windmill_windst {
  int32_t x = 0, y = 0;
  int32_t strength = 0;  // |x| + |y|
};
windmill_windst windmill_wind_at(int32_t x, int32_t y, int32_t z);
// The power level (0 to 3) a wind of that strength gives a windmill.
int16_t windmill_power_level(int32_t strength);
// 0 when a well may stand on the tile (open, beside a tile that is not),
// 16 when the tile is not open, 17 when it and its four neighbours are.
int32_t well_support_check(int32_t x, int32_t y, int32_t z);

// Whether the four side neighbours of the tile are all open space (a tile
// off the map counts as support).
bool all_orthogonal_neighbours_open_space(int32_t x, int32_t y, int32_t z);
// A mechanism worked the building: in adventure mode the adventurer sees it
// ("The " name verb) or hears it ("You hear ... grinding.") within 26 tiles.
void announce_mechanism_sound(const buildingst &building, const char *verb);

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
