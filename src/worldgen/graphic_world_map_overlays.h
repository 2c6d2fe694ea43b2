#pragma once
// What the graphics-mode world map lays over the terrain for particular
// screens: the player's relation to each site on the keepstead's world
// screen, sight, clouds, fog and armies on the adventurer's travel map, and
// the caller's overlays (mission paths, a planned attack, the embark
// rectangle and the adventure log's marks).

#include <cstdint>

struct map_draw_paramst;
struct world_datast;
struct world_layer_bufferst;
struct world_sitest;

// The marker token of the player's relation to the site ("MAP_YOUR_KEEP",
// "MAP_TRIBUTARY", "MAP_HOSTILE" ...), null for a site nobody holds.
const char *site_relation_marker(const world_sitest &site);
// Writes that marker for the site shown on square (x, y), if any, to the
// buffer's cursor.
void draw_site_relation_marker(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y);

// How the travel map goes on with a square after its sight and weather.
enum travel_sight_result : int32_t {
  TRAVEL_SIGHT_END = 0,       // nothing more of the square is drawn
  TRAVEL_SIGHT_TEXTURED = 1,
  TRAVEL_SIGHT_DRAWN = 2,     // the drawn (parchment) style
};

// The travel map's sight and weather step for square (x, y) at the
// buffer's cursor, (centre_x, centre_y) the adventurer's square: clouds
// while the cloud view is on, fog and mist blinking with the tick count.
travel_sight_result travel_sight_step(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y,
                                      int32_t centre_x, int32_t centre_y, uint32_t tick);

// The travelling armies in sight and the adventurer's mark over the window
// whose top-left square is (x0, y0).
void draw_travel_armies(const world_datast &data, world_layer_bufferst &buffer, int32_t x0, int32_t y0,
                        int32_t centre_x, int32_t centre_y);

// The view's overlays in their order, a later mark replacing an earlier one.
void draw_world_map_overlays(const map_draw_paramst &view, world_layer_bufferst &buffer, int32_t mode, int32_t x0,
                             int32_t y0, uint32_t tick);
