#pragma once
// world_datast: the world's map data, owned by the world object through a
// pointer while a world is loaded: the grid of world squares with their climate
// values, the biome regions, landmasses and geology biomes built on it, the
// region details made so far, the sites and the persistent embark-tile
// records. The generator's own lists join it with the generator's code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/flagarray.h"

struct landmassst;
struct midmap_tile_recordst;
struct region_detailsst;
struct world_geo_biomest;
struct world_regionst;
struct world_sitest;

// Indices of world_squarest::values.
enum world_square_value : int32_t {
  SQUARE_ELEVATION = 0,
  SQUARE_RAINFALL = 1,
  SQUARE_VEGETATION = 2,
  SQUARE_TEMPERATURE = 3,
  SQUARE_EVILNESS = 4,
  SQUARE_DRAINAGE = 5,
  SQUARE_VOLCANISM = 6,
  SQUARE_SAVAGERY = 7,
  SQUARE_SALINITY = 14,
  SQUARE_VALUE_COUNT = 24,
};

// Bits of world_squarest::flags.
enum world_square_flag : int32_t {
  SQUARE_FLAG_HAS_SITE = 3,
  SQUARE_FLAG_IS_LAKE = 14,
};

struct world_squarest {
  flagarrayst flags;  // three bytes
  int16_t values[SQUARE_VALUE_COUNT] = {};
  int32_t region_index = 0;
  int32_t landmass_index = -1;
  int16_t geo_biome_index = 0;

  world_squarest() { flags.resize(24); }
};

struct world_datast {
  int32_t width = -1;  // in world squares; -1 before the first allocation
  int32_t height = 0;
  // -1 no pole, 0 the north edge is polar, 1 the south edge, 2 both.
  int16_t pole = -1;

  // The square grid, column by column: square (x, y) is squares[x * height + y].
  std::vector<world_squarest> squares;

  std::vector<world_regionst *> regions;        // owned; position = region index
  std::vector<landmassst *> landmasses;         // owned; position = landmass index
  std::vector<world_geo_biomest *> geo_biomes;  // owned; position = geology index
  std::vector<region_detailsst *> region_details;  // owned, squares refined so far
  std::vector<world_sitest *> sites;            // owned, sorted by id

  // One record per embark tile that has something to remember, sorted by key.
  std::vector<midmap_tile_recordst *> midmap_tile_records;  // owned

  world_datast() = default;
  world_datast(const world_datast &) = delete;
  world_datast &operator=(const world_datast &) = delete;
  ~world_datast();

  // Frees the current contents, then makes an empty grid of the given size.
  void allocate(int32_t new_width, int32_t new_height);
  // Frees everything; the record can be allocated again.
  void free_contents();

  bool square_in_world(int32_t x, int32_t y) const
  {
    return x >= 0 && y >= 0 && x < width && y < height && !squares.empty();
  }
  world_squarest &square(int32_t x, int32_t y) { return squares[(size_t)x * (size_t)height + (size_t)y]; }
  const world_squarest &square(int32_t x, int32_t y) const
  {
    return squares[(size_t)x * (size_t)height + (size_t)y];
  }

  // The site with this id, or null (also for -1 and an empty list).
  world_sitest *find_site(int32_t id) const;
};
