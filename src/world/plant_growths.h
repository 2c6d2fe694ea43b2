#pragma once
// When and where a plant's growths show, and whether one was already picked
// this year: shared by the tile names and by the gatherers.
#include <cstdint>

struct plant_growthst;
struct plantst;
struct midmap_tile_recordst;
struct worldst;

// The offset within the year that staggers the growths of one tile; it
// depends only on the tile's place in the world (whole-world x, y, z).
int32_t tile_time_offset(const worldst &world, int32_t gx, int32_t gy, int32_t gz);
// The time of year the growths of the local tile follow.
int32_t growth_time_at(const worldst &world, int16_t x, int16_t y, int16_t z);
// The growth-host bit a tree tile type offers (cap, roots, trunk, branches,
// twigs, sapling); 0 for any other tile.
uint32_t growth_host_bit(uint16_t tiletype);
// Whether time of year t lies in the growth's window (always without one; a
// window whose start is after its end wraps round the year).
bool growth_in_season(const plant_growthst &growth, int32_t t);
// Whether level z of the tree lies within the growth's share of the trunk
// height (always for a growth without one or a tree without a body).
bool growth_at_trunk_height(const plant_growthst &growth, const plantst &tree, int16_t z);
// The embark tile's record of the local tile, or null.
midmap_tile_recordst *growth_record_at(const worldst &world, int16_t x, int16_t y);
// Whether growth number j was picked at the local tile this year (in full:
// the picked amount reaches its density).
bool growth_picked_this_year(const midmap_tile_recordst *record, const worldst &world, int16_t x, int16_t y,
                             int16_t z, int32_t j, const plant_growthst &growth);
