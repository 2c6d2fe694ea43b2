#pragma once
// Support columns and cave collapse: each 16 x 16 block column of the local
// map keeps, per tile, the vertical runs of supporting material
// (`cave_columnst`); runs with the same bottom level and flags on adjacent
// tiles are merged into rectangles (`cave_column_rectanglest`) linked to the
// overlapping rectangles around them, across column borders too. The map-block
// step floods this graph from the rectangles standing on the map's bottom and
// collapses every rectangle the flood does not reach. The column also keeps
// the per-level scatter marks that the map view draws.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"

class compressed_filest;
struct map_block_columnst;
struct plantst;

// Run flags.
enum : uint8_t {
  CAVE_RUN_BOTTOM_NOT_GROUND = 0x1,  // chasm, lava flow or glowing floor at the bottom
  CAVE_RUN_BOTTOM_SEMI_MOLTEN = 0x2,
};

inline constexpr int16_t CAVE_RUN_UNGROUPED = 30000;

struct cave_columnst {
  int16_t bottom = 0, top = 0;
  int16_t rectangle = CAVE_RUN_UNGROUPED;
  uint8_t flags = 0;

  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// Rectangle flags (not saved).
enum : uint32_t {
  CAVE_RECT_REACHED = 0x1,
  CAVE_RECT_NOT_GROUND = 0x2,
  CAVE_RECT_SEMI_MOLTEN = 0x4,
};

struct cave_column_rectanglest {
  int32_t mass = 0;
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // column-local, inclusive
  int16_t bottom = 0;
  // Links: neighbour column x and y index and the rectangle's index there.
  std::vector<int16_t> link_column_x, link_column_y, link_index;
  uint32_t flags = 0;

  void link_neighbours(int16_t column_x, int16_t column_y, int16_t own_index);
  void unlink_all(int16_t column_x, int16_t column_y, int16_t own_index);
  void collapse(int16_t column_x, int16_t column_y);
  bool write(compressed_filest &file) const;
  bool read(compressed_filest &file);
};

// Four marks of one level: positions 0..15 and glyphs.
struct scatter_markst {
  int16_t x[4] = {}, y[4] = {};
  uint8_t glyph[4] = {};
};

struct map_block_columnst {
  int16_t map_pos_x = 0, map_pos_y = 0;  // the column's first tile
  int16_t map_pos_z = 0;
  flagarrayst flags;  // bit 0: the cave records are current
  // The absolute ground elevation of each tile column, on the scale of the
  // world's region_z.
  uint16_t ground_level[16][16] = {};
  std::vector<scatter_markst *> scatter_marks;  // owned, one per level from the first
  int16_t scatter_first_level = -30000;
  std::vector<cave_columnst *> cave_columns[16][16];  // owned runs per tile
  std::vector<cave_column_rectanglest *> rectangles;  // owned; index = identity
  int16_t cave_value = 0;  // kept and saved with the cave records
  int16_t first_block_level = 0;  // derived: the lowest level with a block
  int16_t further_level = -30000;
  int16_t region_x = 0, region_y = 0;    // its plain world square; derived
  // The level of the river bed through the column, -30000 for none; set when
  // the column's tile is built, moved with the map.
  int16_t river_bed_z = -30000;
  // Written by the tile builder for every column of a tile it builds: the
  // highest lake surface around the tile (-30000 until one of 100 or more),
  // the sea value of the tile's neighbourhood, and, by a full build, the
  // ground surface at the column's first tile, the level that tells a
  // missing block above it (sky) from one below (buried). The levels move
  // with the map.
  int16_t lake_level = -30000;
  int16_t sea_value = 0;
  int16_t surface_z = -30000;
  // On the first column of each 48x48 area: the plants standing in the area,
  // in registration order (world/plant.h); not owned, rebuilt after loading.
  std::vector<plantst *> plants;

  map_block_columnst() = default;
  ~map_block_columnst();
  map_block_columnst(const map_block_columnst &) = delete;
  map_block_columnst &operator=(const map_block_columnst &) = delete;

  // Frees everything the column owns.
  void clear();
  // Makes the column hold its per-level record (the scatter marks) for every
  // absolute level from first to last, adding records below and above as
  // needed (one draw set each); nothing when last < first.
  void ensure_levels(int16_t first, int16_t last);

  // The column's save record: position, flags and ground levels, the cave
  // records when asked for, the scatter marks and the two closing levels,
  // then the river bed, lake, sea and surface values. The further level is
  // in files from version 3006 on and the four values from 3553 on (older
  // columns keep the unknown marks); a column read without its caves has
  // them out of date (flag bit 0 cleared).
  bool write_file(compressed_filest &file, bool with_caves) const;
  bool read_file(compressed_filest &file, int32_t version, bool with_caves);
};

// The column at block indices (cx, cy), or null.
map_block_columnst *get_block_column(int32_t column_x, int32_t column_y);

void build_support_columns(map_block_columnst &column);
void clear_support_rectangles(map_block_columnst &column);
void shift_block_column(map_block_columnst &column, int16_t dx, int16_t dy, int16_t dz);
void random_scatter_mark(scatter_markst &record);

// Floods the support graph of every column from its roots and collapses
// every rectangle the flood does not reach; the number collapsed.
int32_t collapse_unsupported_rectangles();
