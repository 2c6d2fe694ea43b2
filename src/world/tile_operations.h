#pragma once
// World-level tile operations: the block operations taken to local-map
// coordinates (each does nothing, or answers its neutral value, outside the
// map or where the block is missing), the test whether two levels connect,
// and the writers of grass, frozen liquid, spatter and mineral veins. Also the
// pass that rebuilds the links between records after a load, the list of
// loaded sites, and the region details record of a tile.

#include <cstdint>

struct region_detailsst;
struct world_datast;
struct worldst;

void set_grass_amount(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant, uint8_t amount);
// Every grass of the tile that is not gone grows by 25, to at most 100.
void regrow_grass(worldst &world, int16_t x, int16_t y, int16_t z);
void freeze_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t liquid_bits, uint16_t new_tiletype);
// Spatter that wraps a full tile around; nothing for material type -1.
void add_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                 int16_t mat_state, int32_t amount, bool check_tile);
// Spatter up to the tile's limit; the part that did not fit (all of it for
// material type -1, none outside the map).
int32_t add_spatter_capped(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                           int16_t mat_state, int32_t amount, bool check_tile);
int32_t add_item_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t item_type, int16_t item_subtype,
                         int16_t mat_type, int32_t mat_index, int32_t variant, int32_t amount);
// Puts the tile in the vein of that inorganic and flags, and out of every
// other vein of its block.
void set_mineral_vein(worldst &world, int16_t x, int16_t y, int16_t z, int32_t inorganic, uint32_t flags);
// A vein wall (tile type 436) of the inorganic.
void place_vein_wall(worldst &world, int16_t x, int16_t y, int16_t z, int32_t inorganic, uint32_t flags);
// Whether things pass between two tiles one level apart (or on one level).
bool can_pass_between_levels(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2,
                             int16_t z2);

// Rebuilds the derived links between records after a load: entity members,
// figure links, family ids, a civilisation's presence cells and territory
// border, resource allotments and site links, army and controller pointers.
// The derived lists are appended to, so they start empty as a load leaves
// them.
void link_records_after_load(worldst &world);
// The sites whose flag bit 5 (loaded into the map window) is set, in order.
void collect_loaded_sites(world_datast &data);
// The region details record of the tile's plain world square, or null.
region_detailsst *find_region_details_at(const worldst &world, int16_t x, int16_t y);
// The ground level, relative to the region's z origin, of the mid-level tile
// that owns local tile (x, y): the owner index in the designation of the
// topmost block there steps the tile's mid-level coordinates (clamped to the
// world), whose region details give the elevation. Without a block there, or
// without details for the stepped square, the tile's own mid-level elevation;
// without details for the tile's own square, half the map's level count.
int16_t get_regional_surface_z(const worldst &world, int16_t x, int16_t y);
