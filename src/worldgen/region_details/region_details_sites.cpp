// Placing a site's rectangle among a square's mid-level tiles: a pass for
// sites wanting water or mountains, then a scored scan of every position.
#include <algorithm>
#include <vector>

#include "core/random.h"
#include "history/world_site.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The tile facts and tests shared by the stages of one search. prepare() must run before the tests
// are asked, since they read the tables it fills. The struct keeps references and the caller's
// mask pointer, so it must not outlive the call that made it.
struct site_searchst {
  const world_datast &data;
  const region_detailsst &r;
  // One byte per biome number, nonzero meaning wanted. It may be null, and wanted() does not
  // check, so callers test it first.
  const uint8_t *mask;
  bool avoid_taken, prefer_rivers, centred;

  site_searchst(const world_datast &data, const region_detailsst &r, const uint8_t *mask, bool avoid_taken,
                bool prefer_rivers, bool centred)
      : data(data), r(r), mask(mask), avoid_taken(avoid_taken), prefer_rivers(prefer_rivers), centred(centred)
  {
  }

  // What the scans ask of each tile, worked out once per search: a search
  // asks of every tile for every position that covers it.
  int16_t biome[16][16] = {};  // of the square the tile takes its ground from; -1 off the map
  bool is_land[16][16] = {}, is_taken[16][16] = {};
  // The sites of the square and its neighbours, in the square's own tile
  // coordinates, with their flags.
  struct site_rectst {
    // Both corners are inclusive. Values can be negative or above 15 for sites reaching in from a
    // neighbouring square.
    int32_t x1, y1, x2, y2;
    uint32_t flags;
  };
  std::vector<site_rectst> nearby_sites;

  void prepare()
  {
    point_biomesst biomes(data, r);
    for (int32_t i = 0; i < 16; ++i)
      for (int32_t j = 0; j < 16; ++j) {
        int16_t sx = 0, sy = 0;
        // at() also gives the square the tile takes its ground from, which need not be this
        // record's own. Elevation and lake are then asked of that square.
        const int32_t tile_biome = biomes.at(i, j, sx, sy);
        const bool on_map = data.in_map(sx, sy);
        biome[i][j] = int16_t(on_map ? tile_biome : -1);
        const int32_t e = on_map ? data.value(sx, sy, WORLD_SQUARE_ELEVATION) : 0;
        is_land[i][j] = on_map && e >= 100 && e <= 149 && !data.flag(sx, sy, WORLD_SQUARE_IS_LAKE);
        // A tile is taken if it carries construction or has a feature entry with both
        // global_feature and layer_ref at -1. This is recorded regardless of avoid_taken, which
        // taken() applies later.
        bool taken = r.tile_flags[i][j] & MID_TILE_HAS_CONSTRUCTION;
        for (const feature_layer_entryst *f : r.feature_layers[i][j])
          taken = taken || (f->global_feature == -1 && f->layer_ref == -1);
        is_taken[i][j] = taken;
      }
    // Neighbouring squares are included because a site's rectangle can cross a square's border.
    // The flag test avoids going through the site list for squares without one.
    for (int32_t sx = r.pos_x - 1; sx <= r.pos_x + 1; ++sx)
      for (int32_t sy = r.pos_y - 1; sy <= r.pos_y + 1; ++sy) {
        if (!data.in_map(sx, sy) || !data.flag(sx, sy, WORLD_SQUARE_HAS_SITE)) continue;
        for (size_t k = data.sites.size(); k-- > 0;) {
          const world_sitest *site = data.sites[k];
          if (site->pos_x != sx || site->pos_y != sy) continue;
          // Turns global tile coordinates into this square's, at 16 tiles a square: with pos_x 5,
          // a global_x1 of 78 becomes -2.
          nearby_sites.push_back({site->global_x1 - r.pos_x * 16, site->global_y1 - r.pos_y * 16,
                                  site->global_x2 - r.pos_x * 16, site->global_y2 - r.pos_y * 16, site->flags});
        }
      }
  }

  int32_t biome_of(int32_t i, int32_t j) const { return biome[i][j]; }

  bool wanted(int32_t i, int32_t j) const
  {
    const int32_t b = biome_of(i, j);
    return b >= 0 && mask[b] != 0;
  }

  bool land(int32_t i, int32_t j) const { return is_land[i][j]; }

  // Looks at the entries on both sides of the tile in each direction, so index 16 is read for the
  // last row and column. Any value other than -30000 counts as a river.
  bool river(int32_t i, int32_t j) const
  {
    return r.river_y_start[i][j] != -30000 || r.river_y_start[i][j + 1] != -30000 ||
           r.river_x_start[i][j] != -30000 || r.river_x_start[i + 1][j] != -30000;
  }

  bool frozen_or_water(int32_t i, int32_t j) const
  {
    const int32_t b = biome_of(i, j);
    return b == 1 || b == 2 || (b >= 36 && b <= 41) || (b >= 27 && b <= 29 && r.elevation[i][j] < 99);
  }

  bool taken(int32_t i, int32_t j) const { return avoid_taken && is_taken[i][j]; }

  // The candidate covers x to x + w - 1, while the site's far corner is inclusive, hence the mix
  // of < and <=. With x = 4 and w = 3, a site starting at 7 is clear and one ending at 4 overlaps.
  // skip_flagged ignores sites with bit 0 or bit 2 set.
  bool overlaps(int32_t x, int32_t y, int32_t w, int32_t h, bool skip_flagged) const
  {
    for (const site_rectst &site : nearby_sites) {
      if (skip_flagged && (site.flags & 0x5u)) continue;
      if (site.x1 < x + w && site.y1 < y + h && x <= site.x2 && y <= site.y2) return true;
    }
    return false;
  }

  // Keeps every position that shares the highest score so far. Starting at -1 lets a score of 0 be
  // accepted.
  struct tiest {
    int32_t best = -1;
    std::vector<std::pair<int16_t, int16_t>> list;
    void offer(int32_t score, int16_t x, int16_t y)
    {
      if (score > best) best = score, list.clear();
      if (score == best) list.emplace_back(x, y);
    }
  };

  // The list must not be empty. A centred search takes the middle entry and a single entry is
  // returned directly, so neither draws a random number.
  std::pair<int16_t, int16_t> pick(const tiest &ties) const
  {
    if (centred) return ties.list[ties.list.size() / 2];
    return ties.list.size() == 1 ? ties.list[0] : ties.list[random_below(uint32_t(ties.list.size()))];
  }
};

}  // namespace

// Tries a small patch of wanted ground first, then walks in from the edges, then scans every
// position. Callers must look at found, because out_x and out_y can be set while it stays false.
void find_site_location_in_square(const world_datast &data, const region_detailsst &details, int16_t &out_x,
                                  int16_t &out_y, int16_t w, int16_t h, const uint8_t *biome_mask, bool &found,
                                  bool avoid_taken, bool prefer_rivers, bool centred)
{
  site_searchst s(data, details, biome_mask, avoid_taken, prefer_rivers, centred);
  s.prepare();
  out_x = out_y = 3;
  found = false;
  bool water_pass = false;
  if (biome_mask) {
    water_pass = biome_mask[0] != 0;
    for (int32_t b = 27; b <= 29; ++b) water_pass = water_pass || biome_mask[b] != 0;
    for (int32_t b = 36; b <= 41; ++b) water_pass = water_pass || biome_mask[b] != 0;
  }
  if (water_pass) {
    // The box starts inside out, so x1 is still -1 if no tile was wanted.
    int32_t x0 = 16, y0 = 16, x1 = -1, y1 = -1;
    bool any_land = false;
    for (int32_t i = 0; i < 16; ++i)
      for (int32_t j = 0; j < 16; ++j) {
        if (s.wanted(i, j)) x0 = std::min(x0, i), x1 = std::max(x1, i), y0 = std::min(y0, j), y1 = std::max(y1, j);
        any_land = any_land || s.land(i, j);
      }
    const bool any_wanted = x1 >= 0;
    if (any_wanted) {
      const int32_t bw = x1 - x0 + 1, bh = y1 - y0 + 1;
      // Applies only when the wanted tiles' bounding box is smaller than the site both ways, so
      // that the site can cover all of it.
      if (bw - 1 < w - 1 && bh - 1 < h - 1) {
        // Centres the site on the box: x0 = 6, bw = 3 and w = 6 give x = 5, covering 5 to 10
        // around 6 to 8. The random step to 4 is the other near-centred choice.
        int32_t x = x0 - (w - bw) / 2, y = y0 - (h - bh) / 2;
        if (!centred && (bw & 1) && (random_draw() >> 30)) --x;
        if (!centred && (bh & 1) && (random_draw() >> 30)) --y;
        x = std::clamp(x, 0, 16 - w);
        y = std::clamp(y, 0, 16 - h);
        if (!s.overlaps(x, y, w, h, true)) {
          out_x = int16_t(x), out_y = int16_t(y), found = true;
          return;
        }
      }
      // The middles of the four sides, then the corners. Each walk heads inward from its start,
      // diagonally from a corner.
      static const int32_t starts[8][2] = {{8, 0}, {0, 8}, {8, 15}, {15, 8}, {0, 0}, {15, 0}, {0, 15}, {15, 15}};
      site_searchst::tiest ties;
      auto in = [](int32_t v) { return v >= 0 && v <= 15; };
      for (const auto &st : starts) {
        int32_t x = st[0], y = st[1];
        if (!s.land(x, y)) continue;
        const int32_t dx = x == 0 ? 1 : x == 15 ? -1 : 0, dy = y == 0 ? 1 : y == 15 ? -1 : 0;
        for (int32_t guard = 0; guard < 32; ++guard) {
          const int32_t px = x, py = y;
          x += dx, y += dy;
          bool ok = true;
          // A straight walk needs seven land tiles across its path. A diagonal one needs its own
          // tile and the three ahead along each axis.
          if (dx == 0) {
            for (int32_t k = -3; k <= 3 && ok; ++k) ok = in(x + k) && in(y) && s.land(x + k, y);
          } else if (dy == 0) {
            for (int32_t k = -3; k <= 3 && ok; ++k) ok = in(x) && in(y + k) && s.land(x, y + k);
          } else {
            ok = in(x) && in(y) && s.land(x, y);
            for (int32_t k = 1; k <= 3 && ok; ++k)
              ok = in(x + k * dx) && in(y) && s.land(x + k * dx, y) && in(x) && in(y + k * dy) && s.land(x, y + k * dy);
          }
          if (!ok) {
            // Returns to the last tile that passed, which is the start itself if the first step
            // failed.
            x = px, y = py;
            break;
          }
          if ((dx == 1 && x == 15 - w) || (dx == -1 && x == w) || (dy == 1 && y == 15 - h) || (dy == -1 && y == h))
            break;
        }
        // Turns the walk's end into the rectangle's low corner. Going right, x is the left edge;
        // going left, it is the right edge. Otherwise the site is centred: w = 5 gives x - 2, and
        // w = 4 gives x - 1.
        const int32_t rx = dx == 1 ? x : dx == -1 ? x - w + 1 : x - (w % 2) - (w / 2) + 1;
        const int32_t ry = dy == 1 ? y : dy == -1 ? y - h + 1 : y - (h % 2) - (h / 2) + 1;
        out_x = int16_t(rx), out_y = int16_t(ry);
        int32_t score = 0;
        bool usable = true;
        for (int32_t i = rx; i < rx + w; ++i)
          for (int32_t j = ry; j < ry + h; ++j) {
            // The rectangle may hang over the grid. Skipping such tiles also keeps the tests below
            // from indexing outside their tables.
            if (!in(i) || !in(j)) {
              usable = false;
              continue;
            }
            if (s.wanted(i, j)) ++score;
            if (s.river(i, j) && !s.frozen_or_water(i, j)) {
              // With at most 256 tiles wanted, 501 makes one more river tile outweigh any number
              // of wanted ones.
              score += prefer_rivers ? 501 : 1;
              if (avoid_taken) usable = false;
            }
            if (s.taken(i, j)) usable = false;
          }
        if (usable) ties.offer(score, int16_t(rx), int16_t(ry));
      }
      if (!ties.list.empty()) {
        const auto chosen = s.pick(ties);
        // Only the chosen position is tested against other sites. If it overlaps one, the full
        // scan takes over instead of another tie.
        if (!s.overlaps(chosen.first, chosen.second, w, h, false)) {
          out_x = chosen.first, out_y = chosen.second, found = true;
          return;
        }
      }
    }
    // The scan below demands at least one land tile, so without land it could find nothing.
    if (!any_land) return;
  }
  if (w < 1 || h < 1) return;
  // Each tile's part in a position's score, and whether it spoils the
  // position, summed over the grid once so that each of the positions reads
  // its rectangle's totals in four steps.
  int32_t land_sum[17][17] = {}, score_sum[17][17] = {}, spoil_sum[17][17] = {};
  // Sums are shifted by one, so row and column 0 stay zero and rectangles at the grid's edge need
  // no special case.
  for (int32_t i = 0; i < 16; ++i)
    for (int32_t j = 0; j < 16; ++j) {
      int32_t score = 0;
      bool spoils = s.taken(i, j);
      if (!biome_mask || s.wanted(i, j)) {
        if (s.river(i, j) && !s.frozen_or_water(i, j)) {
          score = prefer_rivers ? 6 : 4;
          spoils = spoils || avoid_taken;
        } else {
          score = 2;
        }
      }
      land_sum[i + 1][j + 1] = land_sum[i][j + 1] + land_sum[i + 1][j] - land_sum[i][j] + (s.land(i, j) ? 1 : 0);
      score_sum[i + 1][j + 1] = score_sum[i][j + 1] + score_sum[i + 1][j] - score_sum[i][j] + score;
      spoil_sum[i + 1][j + 1] = spoil_sum[i][j + 1] + spoil_sum[i + 1][j] - spoil_sum[i][j] + (spoils ? 1 : 0);
    }
  // Adds and subtracts four corners to total a rectangle. For x = 2 and w = 3, the columns up to 5
  // less those up to 2 leave tiles 2 to 4.
  auto total = [w, h](const int32_t (&sum)[17][17], int32_t x, int32_t y) {
    return sum[x + w][y + h] - sum[x][y + h] - sum[x + w][y] + sum[x][y];
  };
  site_searchst::tiest ties;
  for (int32_t x = 0; x <= 16 - w; ++x)
    for (int32_t y = 0; y <= 16 - h; ++y) {
      const int32_t land = total(land_sum, x, y);
      // The site list is walked last, only for positions that pass the table lookups.
      if (land > 0 && total(spoil_sum, x, y) == 0 && !s.overlaps(x, y, w, h, false))
        ties.offer(land + total(score_sum, x, y), int16_t(x), int16_t(y));
    }
  if (ties.list.empty()) return;
  const auto chosen = s.pick(ties);
  out_x = chosen.first, out_y = chosen.second;
  // The best position is handed back either way, but counts as found only with an average of one
  // point a tile. A 3 by 4 site needs 12, which four wanted land tiles without a river reach at 3
  // points each.
  found = ties.best >= w * h;
}
