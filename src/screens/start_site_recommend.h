#pragma once
// The pieces of the recommended embark square search: the terrain score of
// a square from its own and its neighbours' climate, the rating of a 4 x 4
// embark rectangle from what its tiles hold, and the rule that keeps the
// best candidates.

#include <cstdint>
#include <vector>

struct world_datast;

// What the 16 tiles of a candidate embark rectangle hold.
struct embark_rectangle_tallyst {
  int32_t mountain_tiles = 0, tree_tiles = 0, river_tiles = 0;
  int32_t shallow_metal_sources = 0, deep_metal_sources = 0;
  bool flux = false, aquifer = false;
};

// The rectangle's score on top of the square's terrain score, and its class
// (0 to 5: trees, a river and mountains each raise it).
void rate_embark_rectangle(int32_t terrain_score, const embark_rectangle_tallyst &tally, int32_t &score,
                           int32_t &rating_class);

// The climate part of the terrain score: temperature, rain, evil and
// savagery of the 3 x 3 block around (x, y) on the map, less the block's
// elevation spread beyond 4.
int32_t climate_score(const world_datast &data, int32_t x, int32_t y);

// The base of the terrain score before the climate: mountains by a river
// score best.
int32_t base_terrain_score(const world_datast &data, int32_t x, int32_t y);

// The best candidates so far: a better square replaces them, an equal one
// joins them.
struct recommended_squaresst {
  int32_t best_score = 0, best_class = 0;
  std::vector<int32_t> x, y;

  void offer(int32_t square_x, int32_t square_y, int32_t score, int32_t rating_class);
  // An excellent site ends the search.
  bool search_done() const { return !x.empty() && best_score >= 3000 && best_class == 5; }
};

// The tally of the 4 x 4 rectangle whose north-west tile is (x1, y1) in the
// region details of square (x, y): the mountains, trees and rivers of its
// tiles' effective squares and what their layer columns hold.
struct region_detailsst;
embark_rectangle_tallyst tally_embark_rectangle(const world_datast &data, const region_detailsst &details,
                                               int32_t x1, int32_t y1);

// The terrain score of a candidate square before its rectangle: the base,
// ore in the top six layers, nearness to a reclaimable site and the climate.
int32_t candidate_terrain_score(const world_datast &data, int32_t x, int32_t y);

// The search over the map's nine sectors (the centre first) for the best
// squares to embark on, each with a 4 x 4 rectangle placed in its region
// details for the biomes of the mask (indexed by biome, null for any). At
// most 50 region details stay cached while it runs.
recommended_squaresst find_recommended_squares(world_datast &data, const uint8_t *biome_mask);
