/*
 * Measures how many steps each walkable tile lies from open sky, as a breadth-first flood over the
 * local map. A depth_fill first seeds the standable tiles under the sky with label 1, then spreads
 * from them wave by wave; both stages find their moves through for_each_move. The labels stay in
 * one static grid that get_depth_label reads afterwards, while counts and bounding boxes go to the
 * caller's record. Depth here is walking distance, not height: a level tunnel gets deeper along
 * its length.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "history/site_refresh.h"
#include "history/world_site.h"
#include "persist/site_files.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t DEPTH_BOX_NONE = -30000;
constexpr uint16_t TILETYPE_RAMP_TOP = 1;

// The stair tile types: up, down, and up/down.
constexpr uint16_t STAIRS_UP[] = {4, 27, 38, 41, 51, 54, 57, 60, 63, 479, 513};
constexpr uint16_t STAIRS_DOWN[] = {5, 26, 37, 40, 50, 53, 56, 59, 62, 478, 512};
constexpr uint16_t STAIRS_UP_DOWN[] = {6, 25, 36, 39, 49, 52, 55, 58, 61, 477, 511};

template <size_t N>
bool tile_in(uint16_t tile, const uint16_t (&set)[N])
{
  return std::find(std::begin(set), std::end(set), tile) != std::end(set);
}
bool leads_down(uint16_t t) { return tile_in(t, STAIRS_DOWN) || tile_in(t, STAIRS_UP_DOWN); }
bool leads_up(uint16_t t) { return tile_in(t, STAIRS_UP) || tile_in(t, STAIRS_UP_DOWN); }

// The labels of the map's tiles, [x][y][z] flattened; refilled with zeros
// when the map's size changes.
struct depth_label_gridst {
  int32_t size_x = 0, size_y = 0, size_z = 0;
  std::vector<int16_t> labels;

  int16_t *at(const worldst &world, int16_t x, int16_t y, int16_t z)
  {
    if (!world.tile_in_map(x, y, z)) return nullptr;
    // The index depends on the map's size, so after a change the old labels would sit at the wrong
    // tiles. The whole grid restarts at 0, even when the caller only wanted to read.
    if (size_x != world.map_size_x || size_y != world.map_size_y || size_z != world.map_size_z) {
      size_x = world.map_size_x, size_y = world.map_size_y, size_z = world.map_size_z;
      labels.assign(size_t(size_x) * size_t(size_y) * size_t(size_z), 0);
    }
    // In a map of 144 by 144 by 50, tile (2, 3, 4) lands at (2 * 144 + 3) * 50 + 4 = 14554.
    return &labels[(size_t(x) * size_t(size_y) + size_t(y)) * size_t(size_z) + size_t(z)];
  }
};
depth_label_gridst &depth_labels()
{
  static depth_label_gridst grid;
  return grid;
}

struct frontier_entryst {
  int16_t x, y, z;
};

// Which overflow line a full frontier writes, by the move that filled it.
enum depth_move_kind { DEPTH_MOVE_LEVEL, DEPTH_MOVE_DOWN, DEPTH_MOVE_UP };

// One fill, made for a single run. The two frontiers are static and shared by all instances, so
// making a second depth_fill during a run would empty the lists being walked.
class depth_fill {
public:
  depth_fill(worldst &world, dungeon_depth_recordst &record) : world_(world), record_(record)
  {
    // Reserved once for the whole run, so a fill allocates nothing.
    static std::vector<frontier_entryst> a, b;
    a.reserve(DEPTH_FRONTIER_LIMIT);
    b.reserve(DEPTH_FRONTIER_LIMIT);
    a.clear();
    b.clear();
    current_ = &a;
    next_ = &b;
  }

  void run(const site_local_areast &area)
  {
    // 0 is a real coordinate, so an empty box needs a marker of its own. The counts are only added
    // to, which is why the record must arrive zeroed.
    std::fill(std::begin(record_.min_x), std::end(record_.min_x), DEPTH_BOX_NONE);
    std::fill(std::begin(record_.max_x), std::end(record_.max_x), DEPTH_BOX_NONE);
    std::fill(std::begin(record_.min_y), std::end(record_.min_y), DEPTH_BOX_NONE);
    std::fill(std::begin(record_.max_y), std::end(record_.max_y), DEPTH_BOX_NONE);
    std::fill(std::begin(record_.min_z), std::end(record_.min_z), DEPTH_BOX_NONE);
    std::fill(std::begin(record_.max_z), std::end(record_.max_z), DEPTH_BOX_NONE);
    seed(area);
    spread();
    // Dropping the sky tiles' count makes the total cover bands 2 and above; their bounding box
    // stays.
    record_.count[1] = 0;
    int64_t total = 0;
    for (int32_t i = 1; i < DEPTH_LABEL_LIMIT; ++i) total += record_.count[i];
    record_.total = int32_t(total);
  }

private:
  int16_t *label_at(int16_t x, int16_t y, int16_t z) const
  {
    // Tiles of missing blocks are never labelled.
    if (!world_.get_map_block(x, y, z)) return nullptr;
    return depth_labels().at(world_, x, y, z);
  }
  bool stands(int16_t x, int16_t y, int16_t z) const
  {
    return world_.get_map_block(x, y, z) && can_stand_at(world_, x, y, z, false, 0);
  }
  bool sky_open(int16_t x, int16_t y, int16_t z) const
  {
    const uint32_t d = get_tile_designation(world_, x, y, z);
    return (d & DESIG_OUTSIDE) && (d & DESIG_LIGHT);
  }
  uint16_t tile(int16_t x, int16_t y, int16_t z) const { return world_.get_tiletype(x, y, z); }

  void extend_box(int32_t label, int16_t x, int16_t y, int16_t z)
  {
    // The marker lies below every coordinate, so without the explicit test a minimum would never
    // leave -30000. For x values 12, 9 and 15 the bounds go 12..12, 9..12, 9..15.
    auto low = [](int16_t &bound, int16_t v) {
      if (bound == DEPTH_BOX_NONE || v < bound) bound = v;
    };
    auto high = [](int16_t &bound, int16_t v) {
      if (bound == DEPTH_BOX_NONE || v > bound) bound = v;
    };
    low(record_.min_x[label], x), high(record_.max_x[label], x);
    low(record_.min_y[label], y), high(record_.max_y[label], y);
    low(record_.min_z[label], z), high(record_.max_z[label], z);
  }

  // Calls `visit(x, y, z, kind)` for every move out of the tile whose target
  // is still unlabelled, in the fill's fixed order.
  template <class Visit>
  void for_each_move(int16_t x, int16_t y, int16_t z, Visit &&visit) const
  {
    const uint16_t here = tile(x, y, z);
    auto offer = [&](int16_t tx, int16_t ty, int16_t tz, depth_move_kind kind) {
      // A null label means there is no tile to fill, a nonzero one that it is already taken. Both
      // answer true, so the walk goes on; only a visitor's false ends it.
      const int16_t *label = label_at(tx, ty, tz);
      if (label && *label == 0) return visit(tx, ty, tz, kind);
      return true;
    };
    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    for (int16_t dx = -1; dx <= 1; ++dx)
      for (int16_t dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) {
          const int16_t below = int16_t(z - 1), above = int16_t(z + 1);
          // A stair joins two levels only when both ends agree: this tile must lead down and the
          // one below must lead up.
          if (leads_down(here) && leads_up(tile(x, y, below)) && stands(x, y, below))
            if (!offer(x, y, below, DEPTH_MOVE_DOWN)) return;
          if (leads_up(here) && leads_down(tile(x, y, above)) && stands(x, y, above))
            if (!offer(x, y, above, DEPTH_MOVE_UP)) return;
          continue;
        }
        if (keepstead && dx != 0 && dy != 0) continue;
        const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
        if (stands(nx, ny, z) && !tiletype_is_tree_class(tile(nx, ny, z)))
          if (!offer(nx, ny, z, DEPTH_MOVE_LEVEL)) return;
        const int16_t up = int16_t(z + 1), down = int16_t(z - 1);
        // The way up needs the ramp top over this tile, a solid tile beside it to climb onto, and
        // standing room above that one.
        if (is_tiletype_family_e(here) && tile(x, y, up) == TILETYPE_RAMP_TOP &&
            tiletype_is_solid(tile(nx, ny, z)) && stands(nx, ny, up) && !tiletype_is_tree_class(tile(nx, ny, up)))
          if (!offer(nx, ny, up, DEPTH_MOVE_DOWN)) return;
        // The way down: the neighbour on this level is the ramp top, and the target lies directly
        // under it.
        if (tile(nx, ny, z) == TILETYPE_RAMP_TOP && is_tiletype_family_e(tile(nx, ny, down)) &&
            stands(nx, ny, down) && !tiletype_is_tree_class(tile(nx, ny, down)))
          if (!offer(nx, ny, down, DEPTH_MOVE_DOWN)) return;
      }
  }

  void seed(const site_local_areast &area)
  {
    // The whole area forgets its old labels first: a seed asks whether a
    // neighbour is still unlabelled, and one not yet reached by this loop
    // would otherwise answer with the last fill's label.
    for (int32_t x = area.x1; x <= area.x2; ++x)
      for (int32_t y = area.y1; y <= area.y2; ++y)
        for (int32_t z = 0; z < world_.map_size_z; ++z)
          if (int16_t *label = label_at(int16_t(x), int16_t(y), int16_t(z))) *label = 0;
    bool full = false;
    for (int32_t x = area.x1; x <= area.x2; ++x)
      for (int32_t y = area.y1; y <= area.y2; ++y)
        for (int32_t z = 0; z < world_.map_size_z; ++z) {
          const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(z);
          int16_t *label = label_at(tx, ty, tz);
          if (!label) continue;
          if (!sky_open(tx, ty, tz) || !stands(tx, ty, tz) || tiletype_is_tree_class(tile(tx, ty, tz))) continue;
          *label = 1;
          ++record_.count[1];
          extend_box(1, tx, ty, tz);
          // Once the frontier is full, further sky tiles are still labelled and counted but no
          // longer start any spreading.
          if (full) continue;
          // A seed with somewhere left to go starts the spreading. Asking only
          // for a neighbour open to the sky would strand a lone sky tile at
          // the bottom of a shaft, and with it the whole dungeon below.
          bool opens = false;
          // Sky tiles later in the loop still read 0 here, so open ground often passes this test.
          // By the time spread runs they hold 1, and a seed with no other way out yields no moves.
          for_each_move(tx, ty, tz, [&](int16_t, int16_t, int16_t, depth_move_kind) {
            opens = true;
            return false;
          });
          if (!opens) continue;
          current_->push_back({tx, ty, tz});
          if ((int32_t)current_->size() >= DEPTH_FRONTIER_LIMIT) {
            errorlog_write_string("Dungeon Floodfill Overflow");
            full = true;
          }
        }
  }

  void spread()
  {
    // Label 2 covers the first ten steps from the sky and 3 the next ten, so a tile first reached
    // in the 25th wave gets 2 + 24 / 10 = 4.
    int32_t label = 2, wave = 0;
    while (!current_->empty()) {
      bool reported = false;
      for (const frontier_entryst &entry : *current_)
        for_each_move(entry.x, entry.y, entry.z, [&](int16_t x, int16_t y, int16_t z, depth_move_kind kind) {
          // A tile refused here keeps label 0, so a frontier tile of a later wave that borders it
          // can still take it.
          if ((int32_t)next_->size() >= DEPTH_FRONTIER_LIMIT) return true;
          // The tile is labelled as soon as it is listed, not when it is walked; otherwise two
          // neighbours could list it twice and count it twice.
          next_->push_back({x, y, z});
          *label_at(x, y, z) = int16_t(label);
          ++record_.count[label];
          extend_box(label, x, y, z);
          if (get_tile_designation(world_, x, y, z) & DESIG_SUBTERRANEAN) ++record_.subterranean;
          if ((int32_t)next_->size() >= DEPTH_FRONTIER_LIMIT && !reported) {
            reported = true;
            errorlog_write_string(kind == DEPTH_MOVE_LEVEL  ? "Dungeon Flood Fill Overflow 2"
                                  : kind == DEPTH_MOVE_UP ? "Dungeon Floodfill Overflow 4"
                                                          : "Dungeon Floodfill Overflow 3");
          }
          return true;
        });
      // The tenth wave closes a band. The label stops at 999, the last index of the record's
      // arrays, so everything farther shares that band.
      if (wave == 9 && label < DEPTH_LABEL_LIMIT - 1) ++label;
      wave = (wave + 1) % 10;
      current_->clear();
      std::swap(current_, next_);
    }
  }

  worldst &world_;
  dungeon_depth_recordst &record_;
  std::vector<frontier_entryst> *current_ = nullptr;
  std::vector<frontier_entryst> *next_ = nullptr;
};

}  // namespace

int16_t get_depth_label(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  const int16_t *label = depth_labels().at(world, x, y, z);
  return label ? *label : 0;
}

void fill_site_depth_labels(worldst &world, const world_sitest *site, dungeon_depth_recordst &record)
{
  if (!site) return;
  // The area bounds the reset and the seeds but not the spread, which can follow a tunnel out of
  // the site.
  depth_fill(world, record).run(site_local_area(world, *site));
}
