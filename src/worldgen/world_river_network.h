#pragma once
// The river network pass under way: what it keeps between the calls that
// slice its walks (the possible heads, the walk, the walks' marks and which
// river holds each square).

#include <cstddef>
#include <cstdint>
#include <vector>

struct world_datast;
struct world_riverst;

struct network_posst {
  int16_t x, y;
};

// Which river's path holds each square, and where: every square lies on one
// path at most while the walks place rivers.
struct river_ownersst {
  int32_t height = 0;
  std::vector<world_riverst *> river;
  std::vector<int32_t> index;

  river_ownersst(int32_t w, int32_t h) : height(h), river(size_t(w) * size_t(h), nullptr), index(river.size(), -1) {}
  size_t at(int32_t x, int32_t y) const { return size_t(x) * size_t(height) + size_t(y); }
  // The path squares of r from position `from` on.
  void claim(world_riverst *r, size_t from);
  world_riverst *holding(const world_datast &data, int32_t x, int32_t y, int32_t &j) const;
};

// The river network pass under way, kept between the calls that slice it.
struct river_network_buildst {
  std::vector<network_posst> heads, walk, exits;
  std::vector<int32_t> walk_place;  // each square's place on the walk, -1 off it
  std::vector<uint8_t> marked;      // the walks' trace marks, [x * height + y]
  std::vector<uint8_t> walk_ends;   // 1 where a walk ends: edge, water or beside it
  river_ownersst owners;
  // Per kind of head (single-linked, then the others) the highest column
  // that may still hold a walk start: every column above it was searched in
  // vain, and whatever could make a start again raises it.
  int32_t start_bound[2] = {};
  // The walk under way when a call ran out of time: where it stands and its
  // steps so far; then whether the walks are over.
  bool walking = false;
  int32_t walk_x = 0, walk_y = 0, walk_steps = 0;
  bool walks_done = false;
  bool records_settled = false;

  // A change at column x can make a start of its own square or a neighbour's.
  void reopen_column(int32_t x)
  {
    for (int32_t &bound : start_bound) bound = bound > x + 1 ? bound : x + 1;
  }

  river_network_buildst(int32_t w, int32_t h)
      : walk_place(size_t(w) * size_t(h), -1), marked(size_t(w) * size_t(h), 0), owners(w, h), start_bound{w, w}
  {
  }
};

