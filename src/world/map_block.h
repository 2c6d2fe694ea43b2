#pragma once
// map_blockst: one 16 x 16 x 1 block of the local map, kept in a slot of the
// map-block store. It holds the fixed per-tile arrays (tile type, designation
// and occupancy words, temperatures, flood stamps ...) and the sparse square
// events, and offers the block-level operations on its tiles: liquids and
// their follow-up effects, temperatures, spatter, digging checks and the
// vertical passage test. Per-tile arrays are indexed [local x][local y].
//
// The world-level tile accessors at the bottom take world tile coordinates
// and are total: outside the map or where no block exists they answer a
// neutral value or do nothing.

#include <cstdint>
#include <vector>

#include "world/world.h"

class compressed_filest;
struct block_square_eventst;
struct block_square_event_frozen_liquidst;
struct block_square_event_grassst;
struct block_square_event_item_spatterst;
struct block_square_event_material_spatterst;
struct block_square_event_mineralst;
struct block_square_event_spoorst;
struct block_square_event_designation_priorityst;
struct burrowst;
struct flowst;
struct spoor_makerst;

// ---- Temperatures (10000 is the freezing point of water) ----
inline constexpr uint16_t TEMPERATURE_WATER_FREEZES_BELOW = 10001;
inline constexpr uint16_t TEMPERATURE_WATER_BOILS = 10180;
inline constexpr uint16_t TEMPERATURE_OUTSIDE_MAP = 10050;
inline constexpr uint16_t TEMPERATURE_MAGMA = 12000;
inline constexpr uint16_t TEMPERATURE_BESIDE_MAGMA = 10075;

// ---- Designation word ----
enum : uint32_t {
  DESIG_LIQUID_DEPTH = 0x7,
  DESIG_SEEN = 0x8,  // adventure mode: the adventurer has seen the tile
  DESIG_DIG = 0x70,
  DESIG_WORK_MARKS = 0x180,  // the other work designations, bits 7-8
  DESIG_SMOOTH = 0x80,
  DESIG_ENGRAVE = 0x100,
  DESIG_HIDDEN = 0x200,
  DESIG_LAYER_MASK = 0x3C00,
  DESIG_LIGHT = 0x4000,
  DESIG_SUBTERRANEAN = 0x8000,
  DESIG_OUTSIDE = 0x10000,
  DESIG_BIOME_MASK = 0x1E0000,
  DESIG_MAGMA = 0x200000,
  DESIG_AQUIFER = 0x400000,
  DESIG_DEEP_LIQUID = 0x4000000,
  DESIG_LIQUID_FULL = 0x8000000,
  DESIG_LOCAL_FEATURE = 0x10000000,
  DESIG_GLOBAL_FEATURE = 0x20000000,
  DESIG_WATER_MARK = 0x40000000,
  DESIG_WATER_MARK_FULL = 0x80000000,
};
inline constexpr int DESIG_LAYER_SHIFT = 10;
inline constexpr int DESIG_BIOME_SHIFT = 17;
inline constexpr int DESIG_DIG_SHIFT = 4;

// ---- Occupancy word ----
enum : uint32_t {
  OCC_BUILDING = 0x7,
  OCC_UNIT = 0x8,
  OCC_UNIT_PRONE = 0x10,
  OCC_ITEMS = 0x20,
  OCC_EDGE_FLOW = 0x40,
  OCC_SURFACE_MARKS = 0x1F80,  // bits 7-12
  OCC_BORDERS_HIDDEN = 0x2000,
  OCC_TRACKS = 0x3C0000,  // carved track directions, bits 18-21
  OCC_SPOOR = 0x400000,
  OCC_AQUIFER_DRAIN = 0x4000000,
};

// ---- Block flags ----
enum : uint32_t {
  BLOCK_JOB_SCAN = 0x1,
  BLOCK_TEMPERATURES_PENDING = 0x2,
  BLOCK_LIQUID_PENDING = 0xC,
  BLOCK_FIRST_FREEZE = 0x10,
  BLOCK_FIRST_THAW = 0x20,
  BLOCK_ITEM_SPATTER = 0x100,
  BLOCK_MATERIAL_SPATTER = 0x200,
};

// Level update flags ORed in whenever a block of the level gets the
// temperatures-pending bit. Bit 2 tells the temperature pass that the level
// holds a pending block; bit 0 is left for the level's other upkeep.
inline constexpr int32_t LEVEL_TEMPERATURE_UPDATE = 5;
inline constexpr int32_t LEVEL_TEMPERATURE_PENDING = 4;

// Liquid kinds as set_liquid takes them: 0 for water or the designation's
// magma bit.
inline constexpr uint32_t LIQUID_WATER = 0;
inline constexpr uint32_t LIQUID_MAGMA = DESIG_MAGMA;

// One burrow's 16 x 16 mask over a block: bit x of rows[y].
struct block_burrowst {
  int32_t id = -1;
  uint16_t rows[16] = {};
};

// The shared spatter colour record that get_spatter_color fills.
struct spatter_colorst {
  uint8_t fore = 0, back = 0, bright = 0, set = 0;
};
extern spatter_colorst spatter_color;

struct map_blockst {
  uint32_t flags = 0;
  std::vector<block_square_eventst *> block_events;  // owned, in insertion order
  // The burrow mask list, head first; owned.
  std::vector<block_burrowst *> block_burrows;
  int32_t local_feature = -1;
  int32_t global_feature = -1;
  int32_t global_feature_layer = -1;  // the underground layer of the global feature
  int32_t unsaved_value = -1;
  int32_t saved_value_2 = 0;  // saved
  // Saved last. While it is 0, liquid that reaches the map edge from a tile
  // with occupancy bit 6 stays on the map.
  int32_t edge_value = 0;
  std::vector<int32_t> items;      // ids of the items lying in the block
  std::vector<flowst *> flows;     // the block's flows, owned by the world's flow list
  int32_t further_value = -1;
  int32_t job_scan_counter = 0;  // ticks to wait before the next job scan; not saved
  struct {
    int16_t x = 0, y = 0, z = 0;
  } map_pos;  // local-map position of the first tile
  struct {
    int16_t x = 0, y = 0;
  } region_pos;  // the block's plain world square

  uint16_t tiletype[16][16] = {};
  uint32_t designation[16][16] = {};
  uint32_t occupancy[16][16] = {};
  // The last room zone that claimed each tile in a room sharing pass, as a
  // mark above that pass's base; older marks are below it.
  int32_t room_sharing_marks[16][16] = {};
  uint8_t fog_of_war[16][16] = {};   // kept by the map view; saved
  uint32_t flood_stamp[16][16] = {}; // scratch of the map floods; never saved
  uint16_t path_mark[16][16] = {};   // scratch of the path search; never saved
  uint16_t short_path[16][16] = {};  // the short-path word; never saved
  uint32_t walk_group[16][16] = {};  // 0: no group; derived, rebuilt when dirty
  uint16_t tile_word[16][16] = {};   // saved with the block
  uint16_t temperature[16][16] = {};
  uint16_t ambient_temperature[16][16] = {};
  uint16_t further_word[16][16] = {};    // saved only in the world form
  uint16_t liquid_current[16][16] = {};  // bits 0-2 countdown, 3-5 direction; world form only
  int8_t biome_offsets[9] = {};

  int64_t pool_slot = 0;

  map_blockst() = default;
  map_blockst(const map_blockst &) = delete;
  map_blockst &operator=(const map_blockst &) = delete;
  ~map_blockst();

  // Frees the square events, burrow records and vectors; run before a slot is
  // reused or the map is freed.
  void release_contents();

  // ---- Tile access (local coordinates 0..15, unchecked) ----
  int32_t get_water_level(int16_t x, int16_t y) const
  {
    uint32_t d = designation[x][y];
    return (d & DESIG_MAGMA) ? 0 : (int32_t)(d & DESIG_LIQUID_DEPTH);
  }
  void get_biome_region_coords(int16_t &out_x, int16_t &out_y, int16_t x, int16_t y) const;
  int32_t get_layer_material(int16_t x, int16_t y) const;
  void mark_temperatures_pending();

  // ---- Save record ----
  bool write(compressed_filest &file, bool world_form) const;
  // Reads into a block taken from the store and placed; false (with the
  // stream's failure set) for a damaged record.
  bool read(compressed_filest &file, int32_t version, bool world_form);
  void add_tile_to_burrow(std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y);
  void remove_tile_from_burrow(std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y);
  // Whether the burrow's mask over the block marks the tile (x, y within it).
  bool tile_in_burrow(int32_t burrow_id, int16_t x, int16_t y) const;

  // ---- Square events ----
  void set_grass_amount(int16_t x, int16_t y, int32_t plant, uint8_t amount);
  int32_t add_material_spatter(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index, int16_t mat_state,
                               int32_t amount, bool surface_check);
  void add_material_spatter_wrapping(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index,
                                     int16_t mat_state, int32_t amount, bool surface_check);
  int32_t add_item_spatter(int16_t x, int16_t y, int16_t item_type, int16_t item_subtype, int16_t mat_type,
                           int32_t mat_index, int32_t further_key, int32_t amount);
  void freeze_tile(int16_t x, int16_t y, uint32_t liquid_designation, uint16_t new_tiletype);
  void clean_tile_spatter(int16_t x, int16_t y);
  void drop_unsupported_spatter(int16_t x, int16_t y);
  // A work mark, fortification, pillar or wall: no mud rests on the tile.
  bool tile_is_hard(int16_t x, int16_t y) const;
  int32_t get_material_spatter_amount(int16_t x, int16_t y, int16_t mat_type, int32_t mat_index,
                                      int16_t mat_state) const;
  int32_t get_spatter_glyph(int16_t x, int16_t y) const;
  void wipe_tracks(int16_t x, int16_t y);

  block_square_event_mineralst *find_mineral_at(int16_t x, int16_t y) const;
  block_square_event_grassst *find_grass_at(int16_t x, int16_t y) const;
  block_square_event_frozen_liquidst *find_frozen_liquid() const;
  block_square_event_spoorst *find_spoor_at(int16_t x, int16_t y) const;
  block_square_event_material_spatterst *find_material_spatter(int16_t mat_type, int32_t mat_index,
                                                              int16_t mat_state) const;
  block_square_event_designation_priorityst *find_designation_priority() const;
  block_square_event_item_spatterst *find_item_spatter(int16_t item_type, int16_t item_subtype, int16_t mat_type,
                                                      int32_t mat_index, int32_t further_key) const;
  void add_spoor(int16_t x, int16_t y, const spoor_makerst &entry);
  void add_architecture_value(int32_t &value, int32_t &count) const;

  // ---- Tile queries ----
  bool tile_is_walkable(int16_t x, int16_t y) const;
  // No building of occupancy 6 and no closed door of occupancy 7 stands in
  // the way of what flows or is carried in.
  bool building_lets_through(int16_t x, int16_t y) const;
  bool tile_admits_liquid(int16_t x, int16_t y) const;
  bool tile_borders_hidden(int16_t x, int16_t y) const;
  bool tile_has_no_ground_item(int16_t x, int16_t y) const;
  bool get_spatter_color(int16_t x, int16_t y, bool strong_only, int32_t liquid_kind, bool plain_floors) const;
  // True when liquids, light or falling things can pass through the tile's
  // floor to the level below.
  bool tile_blocked_by_building(int16_t x, int16_t y, bool stairs_open, bool brook_open, bool ignore_grates,
                                bool detailed_hatches, uint32_t flags) const;
  bool tiletype_lets_through(int16_t x, int16_t y, bool stairs_open, bool brook_open, bool detailed_hatches,
                             uint32_t flags) const;

  // ---- Liquids ----
  void set_liquid(int16_t x, int16_t y, int8_t depth, uint32_t kind);
  void heat_from_magma(int16_t x, int16_t y, bool direct);
  int32_t wake_liquid_body(int16_t x, int16_t y);
  int8_t push_water(int16_t x, int16_t y, int8_t amount, bool second_pass);
  int8_t push_magma(int16_t x, int16_t y, int8_t amount, bool second_pass);
  void mark_liquid_body_full(int16_t x, int16_t y);
  // Counts the tile's current down and, while it runs, carries the light
  // items and small creatures of the tile one step along it, a third of them
  // sideways (world/liquid_current.cpp).
  void apply_current(int16_t x, int16_t y);
  void on_water_arrival(int16_t x, int16_t y);
  void on_magma_arrival(int16_t x, int16_t y);
  void quench_magma(int16_t x, int16_t y);

  // ---- Temperatures ----
  void update_temperatures();
  void freeze_water(int16_t x, int16_t y);
  void melt_ice(int16_t x, int16_t y, block_square_event_frozen_liquidst *event);

  // ---- Digging ----
  void check_dig_designation(int16_t x, int16_t y, bool check_warm_damp);
};

// ---- World-level tile accessors (world tile coordinates) ----

// Negative coordinates wrap high in the unsigned tests.
inline bool worldst::tile_in_map(int16_t x, int16_t y, int16_t z) const
{
  return (uint32_t)x < (uint32_t)map_size_x && (uint32_t)y < (uint32_t)map_size_y &&
         (uint32_t)z < (uint32_t)map_size_z && !map.empty();
}

inline map_blockst *worldst::get_map_block(int16_t x, int16_t y, int16_t z) const
{
  if (!tile_in_map(x, y, z)) return nullptr;
  return map[((size_t)(x >> 4) * (size_t)block_count_y + (size_t)(y >> 4)) * (size_t)block_count_z + (size_t)z];
}

inline uint16_t worldst::get_tiletype(int16_t x, int16_t y, int16_t z) const
{
  map_blockst *block = get_map_block(x, y, z);
  return block ? block->tiletype[x & 15][y & 15] : 0;
}

inline bool map_block_exists_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return world.get_map_block(x, y, z) != nullptr;
}

inline void map_set_tiletype(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t tiletype)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) block->tiletype[x & 15][y & 15] = tiletype;
}

inline uint32_t get_tile_designation(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  return block ? block->designation[x & 15][y & 15] : 0;
}

inline void map_clear_designation_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t mask)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) block->designation[x & 15][y & 15] &= ~mask;
}

inline int32_t map_get_liquid_depth(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return (int32_t)(get_tile_designation(world, x, y, z) & DESIG_LIQUID_DEPTH);
}

inline int32_t worldst::get_water_level(int16_t x, int16_t y, int16_t z) const
{
  uint32_t d = get_tile_designation(*this, x, y, z);
  return (d & DESIG_MAGMA) ? 0 : (int32_t)(d & DESIG_LIQUID_DEPTH);
}

inline int32_t worldst::get_magma_level(int16_t x, int16_t y, int16_t z) const
{
  uint32_t d = get_tile_designation(*this, x, y, z);
  return (d & DESIG_MAGMA) ? (int32_t)(d & DESIG_LIQUID_DEPTH) : 0;
}

inline uint32_t worldst::get_occupancy(int16_t x, int16_t y, int16_t z) const
{
  map_blockst *block = get_map_block(x, y, z);
  return block ? block->occupancy[x & 15][y & 15] : 0;
}

inline void worldst::clear_occupancy_bits(int16_t x, int16_t y, int16_t z, uint32_t mask)
{
  if (map_blockst *block = get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] &= ~mask;
}

inline int32_t worldst::get_building_occupancy(int16_t x, int16_t y, int16_t z) const
{
  return (int32_t)(get_occupancy(x, y, z) & OCC_BUILDING);
}

inline uint16_t worldst::get_tile_temperature(int16_t x, int16_t y, int16_t z) const
{
  map_blockst *block = get_map_block(x, y, z);
  return block ? block->temperature[x & 15][y & 15] : TEMPERATURE_OUTSIDE_MAP;
}

inline uint32_t map_get_tile_stamp(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  return block ? block->flood_stamp[x & 15][y & 15] : 0;
}

inline void map_set_tile_stamp(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t value)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) block->flood_stamp[x & 15][y & 15] = value;
}

// Forwards a liquid change to the tile's block.
void map_block_update_tile(worldst &world, int16_t x, int16_t y, int16_t z, int8_t level, uint32_t kind);
