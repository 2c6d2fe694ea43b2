#pragma once
// The parts of a saved world section that belong to the world object: the
// local map (its dimensions, block columns and blocks), the settings values
// around it, the stored spoor, and the local map around a site as a site
// file keeps it. The section's order is assembled by the save code; each
// part here writes and reads its own piece.

#include <cstdint>

class compressed_filest;
struct worldst;

// Nine dimensions (blocks, tiles and the region origin), then the column
// index and the block index, each behind a presence byte and position by
// position (x outer, then y, then level). Reading replaces the local map:
// columns and blocks get their tile position and the world square
// ((16 * i) / 48 + origin) / 16, and the per-level array has one entry per
// level with bit 0 set.
void write_local_map(const worldst &world, compressed_filest &file);
bool read_local_map(worldst &world, compressed_filest &file, int32_t version);

// The settings after the map: a flag byte, two value lists, the population
// links and the fixed values.
void write_world_settings(const worldst &world, compressed_filest &file);
bool read_world_settings(worldst &world, compressed_filest &file);

// The spoor lifted out of the map, then the three lists of their blocks.
void write_stored_spoor(const worldst &world, compressed_filest &file);
bool read_stored_spoor(worldst &world, compressed_filest &file, int32_t version);

// The closing values of the section.
void write_world_closing_values(const worldst &world, compressed_filest &file);
bool read_world_closing_values(worldst &world, compressed_filest &file);

// The rectangle of a site in embark tiles and levels (world coordinates).
struct site_map_rectst {
  int16_t x1 = 0, x2 = -1, y1 = 0, y2 = -1;
  int32_t z1 = 0, z2 = -1;
};

// The columns and blocks of the current local map inside the site's
// rectangle. Both sides cover the site's levels clipped to the map, so a map
// that spans more or fewer levels than the site still reads back in step;
// positions outside the map are written absent and skipped on reading.
void write_site_map_columns(const worldst &world, compressed_filest &file, const site_map_rectst &site);
bool read_site_map_columns(worldst &world, compressed_filest &file, int32_t version, const site_map_rectst &site);
