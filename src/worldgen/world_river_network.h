#pragma once
// The river network pass under way: what it keeps between the calls that
// slice its walks (the possible heads, the walk, the walks' marks and which
// river holds each square).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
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

// The candidates in list order with removal that keeps the order: a count
// tree finds the k-th entry still listed.
struct river_branch_pickst {
  std::vector<int32_t> tree;
  int32_t alive = 0;

  explicit river_branch_pickst(int32_t n = 0);
  // The position of the k-th (0-based) entry still listed.
  int32_t find(int32_t k) const;
  void remove(int32_t position);
};

// The branching of the rivers under way, kept between the calls that slice
// it: the names in use, the river squares to grow from (in list order, each
// river's from its mouth up) and, without a chunk index, which river first
// holds each square.
struct river_branch_buildst {
  std::unordered_set<std::string> taken;
  std::vector<int16_t> cx, cy;
  river_branch_pickst listed;
  bool scan = false;
  // The first river in list order holding each square and the square's first
  // place on it, as a scan of the paths would find them: a branch only adds
  // squares that held no river, at the front of a river or as a new one at
  // the end of the list, so a place moves only by what its river gained in
  // front since it was noted.
  std::vector<int32_t> first_river, first_place, gained_then, gained;
  std::vector<int16_t> branch_x, branch_y;

  // The tables for the world's rivers as they stand.
  explicit river_branch_buildst(const world_datast &data);
  void note(int32_t river, int32_t height, const std::vector<int16_t> &px, const std::vector<int16_t> &py);
  world_riverst *river_of_square(const world_datast &data, int32_t x, int32_t y, int16_t &place) const;
};

// Grows branches from the listed squares while the call has time (slice_ms
// 0: no limit), then cuts back the dry heads; true when the branching is
// over.
bool continue_river_branches(world_datast &data, river_branch_buildst &work, int32_t slice_ms);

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
  std::unique_ptr<river_branch_buildst> branches;  // made once the records are settled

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

