#pragma once
// flowst: a cloud on the local map (steam, smoke, mist, miasma ...) at one
// tile, listed by the world (which owns it) and by its block. Only the fields
// and operations used so far are declared.

#include <cstdint>

struct worldst;

enum flow_type : int16_t {
  FLOW_MIASMA = 0,
  FLOW_STEAM = 1,
  FLOW_MATERIAL_DUST = 3,
  FLOW_SMOKE = 5,
  FLOW_DRAGONFIRE = 6,
  FLOW_FIRE = 7,
  FLOW_WEB = 8,
  FLOW_MATERIAL_GAS = 9,
  FLOW_MATERIAL_VAPOR = 10,
  FLOW_OCEAN_WAVE = 11,
  FLOW_ITEM_CLOUD = 13,
};

// Flow flag bit 0: the flow has been marked and has touched its tile.
inline constexpr uint16_t FLOW_MARKED = 0x1;

struct flowst {
  int16_t type = FLOW_MIASMA;
  int16_t density = 0;  // 0..100
  int16_t x = -30000, y = -30000, z = -30000;
  uint16_t flags = 0;
  int16_t mat_type = -1;  // the material of a material flow
  int32_t mat_index = -1;
  // Where a directed flow (a jet of fire, a spray of webbing) heads.
  int16_t dest_x = -30000, dest_y = -30000, dest_z = -30000;
  int32_t guide_id = -1;  // the flow guide that steers it, -1 none
};

// A new flow of the kind at the tile (never merged with one already there);
// null outside the map.
flowst *create_flow(worldst &world, int16_t type, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                    int32_t mat_index, int16_t density);

// Adds density (the flow capped at 100) to the steam at the tile, making the
// flow when there is none; `mark` marks it.
void add_steam(worldst &world, int16_t x, int16_t y, int16_t z, int16_t density, bool mark);
// Add density (capped at 100) to the gas, dust or vapor of the material at
// the tile, making the flow when there is none; the flow, or null outside
// the map or for no density.
flowst *add_material_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                          int32_t density);
flowst *add_material_dust_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                               int32_t mat_index, int32_t density);
flowst *add_material_vapor_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                                int32_t mat_index, int32_t density);
// Adds density (capped at 100) to the smoke at the tile, making the flow when
// there is none.
void add_smoke_at(worldst &world, int16_t x, int16_t y, int16_t z, int16_t density);
// The steam flow at the tile, or null.
flowst *find_flow_at(const worldst &world, int16_t x, int16_t y, int16_t z, int16_t type);
