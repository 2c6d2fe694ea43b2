#pragma once
// The graphics-mode world map: one 16-pixel tile of the world layer buffer
// per world square around a centre square, rebuilt whole on every frame the
// calling screen draws (the renderer repaints only the tiles that changed).
// Terrain with its big mountain and forest sprites, site markers, roads,
// rivers and lakes, then the blended edges between terrain kinds, and last
// what the screen asks for on top (graphic_world_map_overlays.h). The
// drawn (parchment) style picks one drawn-style variant per square instead.

#include <cstdint>

struct map_draw_paramst;
struct world_datast;
struct world_layer_bufferst;
struct world_sitest;

// Drawn-style kinds used by name: the terrain, the first road and river
// shapes (fifteen each, from four ways to one way) and the plain site.
enum map_drawn_kind : int32_t {
  MAP_DRAWN_KIND_BACKGROUND = 0,
  MAP_DRAWN_KIND_GRASSLAND = 1,
  MAP_DRAWN_KIND_OCEAN = 2,
  MAP_DRAWN_KIND_FOREST_CONIFER = 3,
  MAP_DRAWN_KIND_FOREST_BROADLEAF = 4,
  MAP_DRAWN_KIND_HILLS = 5,
  MAP_DRAWN_KIND_MOUNTAINS = 6,
  MAP_DRAWN_KIND_MARSH = 7,
  MAP_DRAWN_KIND_GLACIER = 8,
  MAP_DRAWN_KIND_SITE = 9,
  MAP_DRAWN_KIND_DESERT_ROCK = 10,
  MAP_DRAWN_KIND_DESERT_BADLANDS = 11,
  MAP_DRAWN_KIND_DESERT_SAND = 12,
  MAP_DRAWN_KIND_ROAD_FIRST = 13,
  MAP_DRAWN_KIND_RIVER_FIRST = 28,
  MAP_DRAWN_KIND_COUNT = 73,
};

// Writes one loaded variant of drawn-style kind `kind` (0 the background,
// into the base layer; other kinds into the drawn layer) at the cursor; x and
// y only seed the pick. A kind with no loaded variant leaves everything as it
// was.
void set_drawn_variant(world_layer_bufferst &buffer, int32_t kind, int32_t x, int32_t y);

// The terrain of world square (x, y) at the buffer's cursor, its vegetation
// standing for moisture: the background, a big sprite over the 3 x 3 cells
// around a mountain or forest, and the terrain class; in the drawn style one
// drawn-style variant. The cursor is back on the square's cell on return.
void draw_world_square_terrain(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y,
                               bool drawn_style, bool early_phase);

// A mountain peak's big sprite (a volcano's when the square's peak is one)
// over the 3 x 3 cells around the cursor; in the drawn style the drawn
// mountains.
void draw_world_peak(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style);

// The site's texture at the cursor by its kind, population and owner, the
// civilisation mark for the viewer's sites and the blinking cursor on the
// view's pointed-at site. view may be null.
void draw_site_marker(const world_sitest &site, world_layer_bufferst &buffer, bool drawn_style, int32_t viewer_civ,
                      int32_t mode, const map_draw_paramst *view);
// The same with the tick count the blinking follows given.
void draw_site_marker_at_tick(const world_sitest &site, world_layer_bufferst &buffer, bool drawn_style,
                              int32_t viewer_civ, int32_t mode, const map_draw_paramst *view, uint32_t tick);

// The first site of square (x, y) that maps show, or null.
const world_sitest *find_shown_site(const world_datast &data, int32_t x, int32_t y);

// Fills the buffer around (centre_x, centre_y), the window moved shift_x
// squares west so the centre is drawn shift_x cells right of the middle.
// mode is the caller's view mode (world_map_view_mode); early_phase leaves out
// rivers while the generator has none yet. view may be null. A null buffer
// draws nothing.
void draw_world_map(const world_datast &data, world_layer_bufferst *buffer, int32_t centre_x, int32_t centre_y,
                    int32_t mode, int32_t viewer_civ, bool early_phase, const map_draw_paramst *view,
                    int32_t shift_x);
