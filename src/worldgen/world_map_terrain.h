#pragma once
// The textured world map's terrain of one world square: the background
// texture of the square's biome family in the member of its flavour (plain,
// evil and savage, evil, good and savage, good), chosen among five variants
// by the square's coordinates, and the terrain class the edge blending reads.

#include <cstdint>

struct world_datast;
struct world_layer_bufferst;

// Flavour members, in the order of each texture family.
enum terrain_flavour : int32_t {
  TERRAIN_PLAIN = 0,
  TERRAIN_EVILSAV = 1,
  TERRAIN_EVIL = 2,
  TERRAIN_GOODSAV = 3,
  TERRAIN_GOOD = 4,
};

// From evilness and savagery: evil from 66, good below 33; savagery (from
// 66) only marks evil and good squares.
int32_t terrain_flavour_of(int32_t evilness, int32_t savagery);

// Mountain heights of the big sprites.
enum mountain_height : int32_t {
  MOUNTAIN_HEIGHT_PEAK = 0,
  MOUNTAIN_HEIGHT_VOLCANO = 1,
  MOUNTAIN_HEIGHT_HIGH = 2,
  MOUNTAIN_HEIGHT_MID = 3,
  MOUNTAIN_HEIGHT_LOW = 4,
};

struct square_terrain_pickst {
  int32_t texture_slot = -1;   // the texture-index slot of the background; -1 draws nothing
  int32_t terrain_class = 0;   // 1..36; 0 none
  int32_t mountain = -1;       // mountain_height of a mountain square, else -1
  int32_t forest = -1;         // forest kind 0..5 of a forest square, else -1
  int32_t flavour = TERRAIN_PLAIN;
};

// moisture stands in for rainfall in the biome; elevation_override -1 takes
// the square's own elevation; seed_x, seed_y pick the variant.
square_terrain_pickst pick_square_terrain(const world_datast &data, int32_t x, int32_t y, int32_t moisture,
                                          int32_t seed_x, int32_t seed_y, bool early_phase,
                                          int32_t elevation_override);

// Writes the background texture and the terrain class at the buffer's cursor.
void draw_square_terrain_tiles(world_layer_bufferst &buffer, const world_datast &data, int32_t x, int32_t y,
                               int32_t moisture, int32_t seed_x, int32_t seed_y, bool early_phase,
                               int32_t elevation_override);
