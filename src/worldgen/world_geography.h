#pragma once
// The records the world squares index: biome regions, landmasses, geology
// biomes with their stone layers, and the region details of a refined square
// (so far only the stone that cooled magma turns into there).

#include <cstdint>
#include <memory>
#include <vector>

#include "history/name.h"
#include "worldgen/world_features.h"

struct site_wild_populationst;

struct world_regionst {
  int32_t id = -1;
  namest name;
  int16_t type = -1;  // region type 0..9
  // The creatures living in the region without names; owned.
  std::vector<site_wild_populationst *> population;

  world_regionst() = default;
  ~world_regionst();
  world_regionst(const world_regionst &) = delete;
  world_regionst &operator=(const world_regionst &) = delete;
};

// A region of the underground: a cavern layer, the magma sea or the
// underworld. A region of kind 0, 1 or 2 without a name is called "the depths
// of the world", "the magma sea" or "the Underworld".
enum underground_region_kind : int16_t {
  UNDERGROUND_CAVERN = 0,
  UNDERGROUND_MAGMA_SEA = 1,
  UNDERGROUND_UNDERWORLD = 2,
};

struct world_underground_regionst {
  int32_t id = -1;  // also its place in the world's list
  int16_t type = UNDERGROUND_CAVERN;
  int16_t depth = 0;  // layer slot: 0 to 2 the cavern layers, 3 the magma sea, 4 the underworld
  namest name;
  std::unique_ptr<feature_initst> feature_init;  // the layer's description
};

struct landmassst {
  int32_t id = -1;
};

struct world_geo_layerst {
  int16_t type = 0;
  int32_t material = -1;  // inorganic index; -1 when no inorganic allows the type
  int16_t top = 0, bottom = 0;  // levels relative to the surface
};

struct world_geo_biomest {
  int16_t kind = 0;
  int16_t id = 0;
  std::vector<world_geo_layerst *> layers;  // owned, from the top down

  world_geo_biomest() = default;
  ~world_geo_biomest();
  world_geo_biomest(const world_geo_biomest &) = delete;
  world_geo_biomest &operator=(const world_geo_biomest &) = delete;
};

struct region_detailsst {
  int16_t pos_x = -1, pos_y = -1;  // the world square
  int32_t lava_stone = -1;         // inorganic index of cooled magma
  // The absolute surface elevation of each of the square's 16 x 16 embark
  // tiles, [x][y], with one row and column to spare.
  int16_t elevation[17][17] = {};
};
