#pragma once
// The one walk down a world square's layer column that the embark site
// chooser asks about the ground: how many soil layers lie over the rock a
// tile's surface allows, whether an aquifer lies three or more levels down,
// and the sand, clay, flux stone and metal ores above and around it. The
// finder's analysis, the tile panel, the aquifer warning and the recommended
// square's rating all read it.

#include <cstdint>
#include <vector>

struct world_datast;

// What the walks of one or more tiles found; a walk adds to it, so that the
// tiles of one placement share their marks.
struct embark_ground_marksst {
  bool light_aquifer = false, heavy_aquifer = false;
  bool sand = false, clay = false, flux = false;
  std::vector<int16_t> metals;  // the ores' metals, ascending, once each
  // Layers and veins with a metal ore, by the layer's place in the column:
  // the first six are shallow.
  int32_t shallow_metal_sources = 0, deep_metal_sources = 0;

  bool aquifer() const { return light_aquifer || heavy_aquifer; }
};

// How a glacier's ice counts: the finder counts the ice as soil (the soil
// count starts at the allowance), the recommended square search gives a
// glacier no allowance at all.
enum class glacier_rule { ice_is_soil, no_allowance };

// Walks the layer column of square (x, y) for a surface at `elevation` and
// adds what it finds to `marks`; the tile's count of soil layers is the
// result. A square off the map or without a column adds nothing and counts 0.
int32_t walk_embark_layers(const world_datast &data, int32_t x, int32_t y, int32_t elevation, glacier_rule glacier,
                           embark_ground_marksst &marks);
// Whether square (x, y) has a layer column.
bool square_has_layers(const world_datast &data, int32_t x, int32_t y);
