#pragma once
// The loaded area: the rectangle of mid-level tiles (48 x 48 tiles, 3 x 3
// blocks a level) that the local map holds, and the one operation that moves
// it. Moving takes out the tiles that left the window, re-origins the map on
// the window's north-west corner, shifts every local coordinate of the game
// by the change, rebuilds the block and column indexes, loads the sites and
// tiles that entered, lets the units now off the map leave play, hands back
// the populations of dropped squares, collects the map features the map
// touches and populates the new places. With its unload flag it empties the
// game instead.
//
// The services of other areas that the move calls (building a tile's blocks,
// loading a site into the map, units leaving play, the game-state reset, the
// populating of new places) are held in `loaded_area_services()`: each has a
// working default, and a caller that owns a fuller form replaces it.

#include <cstdint>
#include <functional>

struct region_detailsst;
struct world_datast;
struct world_sitest;
struct worldst;

struct loaded_area_servicesst {
  // Builds the blocks and columns of mid-level tile (mid_x, mid_y) of the
  // record on every level of the map.
  std::function<void(worldst &, region_detailsst &, int32_t mid_x, int32_t mid_y)> materialize_mid_tile;
  // Loads one site that entered the window into the map: its tiles present,
  // its area settled, its places queued.
  std::function<void(worldst &, world_sitest &)> realize_site;
  // Reads a site's side file into the map; false when it has none to read,
  // and the site is then built fresh. By default there are no site files.
  std::function<bool(worldst &, world_sitest &)> load_site_file;
  // Writes a site that leaves the map to its side file, while the map still
  // holds it; nothing by default.
  std::function<void(worldst &, world_sitest &)> export_site_file;
  // Mode 0: every active unit off the map leaves play; mode 2: every unit.
  // The remains of each may be put on show at the site, when one is named.
  // The game's own form files the map's contents in the world's stores.
  std::function<void(worldst &, int32_t mode, world_sitest *site)> units_leave_play;
  // The game-state reset after a move (mode 1) or an unload (mode 2); it
  // runs the world reset of the same mode.
  std::function<void(worldst &, int32_t mode)> reset_state;
  // Writes the stored units to their chunk files (outside keepstead mode).
  std::function<void(worldst &)> offload_unit_chunks;
  // Populates the places queued in `worldst::pending_populations`.
  std::function<void(worldst &)> populate_pending_places;
  // Brings a site just loaded into the map up to date (`created`: its map was
  // built fresh instead of read from its file); nothing by default.
  std::function<void(worldst &, world_sitest &, bool created)> refresh_site;
};
// The services in use; the defaults are set on first use.
loaded_area_servicesst &loaded_area_services();
// Puts every default back (tests that replace a service restore them).
void reset_loaded_area_services();

// Moves the load window. `window` is null (3 x 3 mid-level tiles around the
// world data's current one) or the world mid-level rectangle x1, x2, y1, y2,
// inclusive; it is clipped to the world. With `unload` every unit leaves
// play, every population goes back to the world and the local map is
// emptied, without re-origining it. Needs world data; nothing without it.
void update_loaded_area(worldst &world, const int32_t *window, bool unload);
// Builds the missing blocks of local tile (x, y) around level z from the
// region details of the tile's square: every level of the band of missing
// blocks around z (to the nearest existing block below and above; a side
// without one is not extended), lowest first, one band build each. Nothing
// outside the map, where the block exists or without cached details.
void fill_missing_block_band(worldst &world, int16_t x, int16_t y, int16_t z);
// The window of the site's mid-level bounds; nothing for a null site.
void load_site_area(worldst &world, world_sitest *site);

// The steps of the move, offered for the arena set-up and the tests.
// Takes out of the map the blocks and columns of every present mid-level
// tile that is no longer wanted; their spoor goes to `stored_spoor`.
void unload_unwanted_mid_tiles(worldst &world);
// Makes an empty block index, column index and per-level flags for the
// current map size, keeping the blocks and columns themselves.
void allocate_loaded_map_index(worldst &world);
// Lists in `map_features` the features of the mid-level tiles of the map,
// and gives each run-time feature the places the map touches.
void collect_map_features(worldst &world);
// Adds dx, dy, dz to the local coordinates of every positioned record of the
// game; -30000 stays -30000. Blocks and columns recompute their world square
// from the map's origin. The weather's waiting tiles move too, and last the
// registered play-state shift runs.
void shift_local_coordinates(worldst &world, int16_t dx, int16_t dy, int16_t dz);
// What moves the positions the play modes keep outside the world (the
// keepstead's and the adventure's records, the view), registered at start-up
// by the area that reaches them. Until one is registered nothing else moves.
using play_state_shift_service = void (*)(int16_t dx, int16_t dy, int16_t dz);
void set_play_state_shift_service(play_state_shift_service service);
