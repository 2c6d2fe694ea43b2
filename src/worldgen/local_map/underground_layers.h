#pragma once
// The underground layers of a new embark tile: where a cavern layer, the
// magma sea or the underworld continues into the four neighbouring mid-level
// tiles, the outline drawn between those openings, the interior grown from
// the outline with its rock pillars, and the tiles written from the finished
// floor and ceiling grids.

#include <cstdint>

struct embark_buildst;
struct embark_layer_gridsst;
struct embark_tile_requestst;
struct feature_layer_entryst;
struct world_datast;
struct worldst;

enum layer_edge : int32_t { LAYER_EDGE_NORTH, LAYER_EDGE_SOUTH, LAYER_EDGE_WEST, LAYER_EDGE_EAST };

// What one layer entry meets at each edge of its tile: the neighbour tile's
// overlapping layer entry (null for none), the opening's low and high z
// (absolute) and whether the layer keeps a dry connection there.
struct layer_openingsst {
  const feature_layer_entryst *neighbour[4] = {};
  int16_t low[4] = {}, high[4] = {};
  bool dry[4] = {};
  bool any_neighbour() const { return neighbour[0] || neighbour[1] || neighbour[2] || neighbour[3]; }
};

// The entry of each neighbouring mid-level tile (in the same square, or the
// adjacent square's cached details) that is a global layer overlapping the
// entry's z range, searched from the end of its list; none past the world's
// edge or where the neighbour square is not cached.
void find_layer_neighbours(const world_datast &data, const embark_tile_requestst &request,
                           const feature_layer_entryst &entry, layer_openingsst &openings);
// The openings' z ranges from the two entries' ranges and the entry's depth
// percentages, widened down to a liquid that crosses the edge, and the dry
// edges: every edge of the layer just above a deep surface portal's upper
// layer, and an edge whose liquid the neighbour's surface would spill.
void compute_layer_openings(const feature_layer_entryst &entry, int16_t kind, int32_t layer, int32_t portal_layer,
                            layer_openingsst &openings);

// The outline of layer `layer` into the frame's grids and the dry mask: the
// walls between openings, the dry zone behind its shore line, and the edge
// openings themselves.
void draw_layer_outline(worldst &world, embark_layer_gridsst &grids, int32_t layer, uint8_t (&dry_mask)[48][48],
                        const feature_layer_entryst &entry, const layer_openingsst &openings);
// The interior grown from the outline, then the rock pillars when the entry's
// first range allows them.
void fill_layer_interior(worldst &world, embark_layer_gridsst &grids, int32_t layer,
                         const feature_layer_entryst &entry);
// Each column's ceiling raised while a neighbour's floor lies one above it.
void raise_layer_ceilings(embark_layer_gridsst &grids, int32_t layer);

// The layer's tiles from its grids: the open cavity, its floors and ramps by
// the rock that was there and the layer's vegetation, its liquid outside the
// dry zone, mud on plain caverns' wet floors, the underworld's solid fill and
// the rock under the magma sea; a plain cavern's pillar mound on its floor.
void write_underground_layer(embark_buildst &build, const feature_layer_entryst &entry, int32_t layer, int16_t kind,
                             const uint8_t (&dry_mask)[48][48], int16_t vegetation);
