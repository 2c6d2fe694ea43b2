// Roads and tunnels through an embark tile.
#include "worldgen/local_map/embark_roads.h"

#include <algorithm>

#include "worldgen/world_constructions.h"

// Works out where the roads and tunnels of the world map run through one embark tile of 48 by 48.
// The two init functions put the records in a state where -1 means nothing is laid.
// lay_out_tile_constructions then finds, for each construction crossing the tile, the sides facing
// its previous and next steps, and writes them as tunnel exits or hands them to write_road_arms.
// Results of several constructions pile up in the same two records, which are not cleared in
// between, so both must be fresh before the call.
road_layout_recordst &init_road_layout_record(road_layout_recordst &r)
{
  std::fill(std::begin(r.column_low_y), std::end(r.column_low_y), -1);
  std::fill(std::begin(r.column_high_y), std::end(r.column_high_y), -1);
  std::fill(std::begin(r.row_low_x), std::end(r.row_low_x), -1);
  std::fill(std::begin(r.row_high_x), std::end(r.row_high_x), -1);
  r.area_width = r.area_height = 48;
  std::fill(std::begin(r.further_a), std::end(r.further_a), -1);
  std::fill(std::begin(r.further_block), std::end(r.further_block), 0);
  r.further_flags[0] = r.further_flags[1] = 1;
  r.further_b = -1, r.further_c = 0;
  r.paving[0] = r.paving[1] = 0;
  r.further_d = -1;
  for (auto &list : r.further_lists) std::fill(std::begin(list), std::end(list), int16_t(-30000));
  return r;
}

// Also releases any subrecords still held, so a used record can be reset without leaking them; the
// record must already be constructed, because its vector is read.
construction_layout_recordst &init_construction_layout_record(construction_layout_recordst &r)
{
  std::fill(std::begin(r.further_a), std::end(r.further_a), -30000);
  std::fill(std::begin(r.further_block), std::end(r.further_block), 0);
  r.further_b[0] = r.further_b[1] = -30000;
  r.further_c = 0;
  std::fill(std::begin(r.further_d), std::end(r.further_d), -1);
  r.further_e = -1;
  free_construction_layout_record(r);
  r.further_f[0] = r.further_f[1] = -1;
  r.tunnel_exit_w = r.tunnel_exit_e = r.tunnel_exit_n = r.tunnel_exit_s = -1;
  return r;
}

// Must be complete before free_construction_layout_record, since the header only declares it and
// delete needs the full type.
struct construction_layout_subrecordst {};

// Clearing the list after the deletes leaves no dangling pointers, so a second call finds nothing
// to delete.
void free_construction_layout_record(construction_layout_recordst &record)
{
  for (construction_layout_subrecordst *sub : record.subrecords) delete sub;
  record.subrecords.clear();
}

namespace {

// Returns the first match. The search stops at the end of the shorter list, so a found index is
// valid in both.
int32_t find_xy_index(const std::vector<int16_t> &xs, const std::vector<int16_t> &ys, int32_t x, int32_t y)
{
  for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    if (xs[i] == x && ys[i] == y) return int32_t(i);
  return -1;
}

// The sides gathered from the previous and the next step of one construction. A step that differs
// in both x and y sets two sides, and one at the same position sets none.
struct sidesst {
  bool w = false, e = false, n = false, s = false;
  bool any() const { return w || e || n || s; }
  void toward(int32_t gx, int32_t gy, int32_t px, int32_t py)
  {
    w = w || px < gx;
    e = e || gx < px;
    n = n || py < gy;
    s = s || gy < py;
  }
};

// Each bound is a straight line, base + sign * y, with both end rows included. A sign of 0 gives a
// vertical edge, 1 or -1 a diagonal one.
void set_rows(road_layout_recordst &road, int32_t y_from, int32_t y_to, int32_t low_base, int32_t low_sign,
              int32_t high_base, int32_t high_sign)
{
  for (int32_t y = y_from; y <= y_to; ++y) {
    road.row_low_x[y] = low_base + low_sign * y;
    road.row_high_x[y] = high_base + high_sign * y;
  }
}

void write_road_arms(road_layout_recordst &road, const sidesst &f, bool filled)
{
  // Each of these four cases cuts the corner with a diagonal band seven tiles wide. For west and
  // north, row 0 covers columns 21 to 27 and row 21 covers 0 to 6; rows 22 to 27 then clip the low
  // side at 0 while the high side shrinks from 5 to 0.
  if (!filled && f.w && f.n && !f.e && !f.s) {
    set_rows(road, 0, 21, 21, -1, 27, -1);
    set_rows(road, 22, 27, 0, 0, 27, -1);
  } else if (!filled && f.w && f.s && !f.e && !f.n) {
    set_rows(road, 27, 47, -27, 1, -21, 1);
    set_rows(road, 21, 26, 0, 0, -21, 1);
  } else if (!filled && f.n && f.e && !f.w && !f.s) {
    set_rows(road, 0, 20, 21, 1, 27, 1);
    set_rows(road, 21, 26, 21, 1, 47, 0);
  } else if (!filled && f.e && f.s && !f.w && !f.n) {
    set_rows(road, 28, 47, 69, -1, 75, -1);
    set_rows(road, 22, 27, 69, -1, 47, 0);
  } else {
    // Each straight arm runs from its edge through the middle, tiles 21 to 27, so opposite arms
    // meet and a single arm stops there. East-west arms go into the column arrays and north-south
    // arms into the row arrays, so a crossing keeps both.
    auto columns = [&](int32_t from, int32_t to) {
      for (int32_t x = from; x <= to; ++x) road.column_low_y[x] = 21, road.column_high_y[x] = 27;
    };
    if (f.w) columns(0, 27);
    if (f.e) columns(21, 47);
    if (f.n) set_rows(road, 0, 27, 21, 0, 27, 0);
    if (f.s) set_rows(road, 21, 47, 21, 0, 27, 0);
  }
}

}  // namespace

void lay_out_tile_constructions(world_constructionsst &constructions, int32_t sx, int32_t sy, int32_t mx, int32_t my,
                                bool site_layout_filled, road_layout_recordst &road,
                                construction_layout_recordst &tunnel, bool &road_laid, bool &tunnel_exits)
{
  road_laid = tunnel_exits = false;
  // Positions are compared in mid-level tiles counted over the whole world, 16 to a square, so a
  // step across a square border compares correctly: square 5, tile 15 is 95 and square 6, tile 0
  // is 96.
  const int32_t gx = sx * 16 + mx, gy = sy * 16 + my;
  const std::vector<world_construction_squarest *> *cell = constructions.cell_of(sx, sy);
  if (!cell) return;
  for (const world_construction_squarest *e : *cell) {
    if (e->x != sx || e->y != sy) continue;
    const int32_t i = find_xy_index(e->tile_x, e->tile_y, mx, my);
    if (i == -1) continue;
    const world_constructionst *c = constructions.find_world_construction(e->construction_id);
    if (!c || c->get_type() == WORLD_CONSTRUCTION_BRIDGE) continue;
    const int32_t q = find_xy_index(c->square_x, c->square_y, sx, sy);
    if (q == -1) continue;
    sidesst f;
    // The previous step is the tile before in this square, or else the last tile the same
    // construction has in its previous square. At the very start of the construction there is
    // neither, and no side is set.
    if (i >= 1) {
      f.toward(gx, gy, sx * 16 + e->tile_x[size_t(i - 1)], sy * 16 + e->tile_y[size_t(i - 1)]);
    } else if (q >= 1) {
      const int32_t px = c->square_x[size_t(q - 1)], py = c->square_y[size_t(q - 1)];
      if (const std::vector<world_construction_squarest *> *before = constructions.cell_of(px, py))
        for (const world_construction_squarest *o : *before)
          if (o->x == px && o->y == py && o->construction_id == e->construction_id) {
            if (!o->tile_x.empty() && !o->tile_y.empty())
              f.toward(gx, gy, px * 16 + o->tile_x.back(), py * 16 + o->tile_y.back());
            break;
          }
    }
    // On leaving the square only the direction of the next square counts, because the same mx and
    // my are used for it: from square 5 to 6 at mx 15, 95 is compared with 111, which sets east
    // alone.
    if (size_t(i) + 1 == e->tile_x.size()) {
      if (size_t(q) + 1 < c->square_x.size() && size_t(q) + 1 < c->square_y.size())
        f.toward(gx, gy, c->square_x[size_t(q + 1)] * 16 + mx, c->square_y[size_t(q + 1)] * 16 + my);
    } else if (size_t(i) + 1 < e->tile_y.size()) {
      f.toward(gx, gy, sx * 16 + e->tile_x[size_t(i + 1)], sy * 16 + e->tile_y[size_t(i + 1)]);
    }
    if (e->get_type() == WORLD_CONSTRUCTION_ROAD && e->item_type != -1) road.paving[1] = 1;
    if (c->get_type() == WORLD_CONSTRUCTION_TUNNEL && f.any()) {
      tunnel_exits = true;
      if (f.w) tunnel.tunnel_exit_w = 24;
      if (f.e) tunnel.tunnel_exit_e = 24;
      if (f.n) tunnel.tunnel_exit_n = 24;
      if (f.s) tunnel.tunnel_exit_s = 24;
    }
    // Roads are written in list order, so where two set the same row or column the later one wins,
    // while entries only the earlier one set remain.
    if (c->get_type() == WORLD_CONSTRUCTION_ROAD && f.any()) {
      road_laid = true;
      write_road_arms(road, f, site_layout_filled);
    }
  }
}

void place_road_in_tile(worldst &, const road_layout_recordst &, const river_outline_recordst *, int32_t, int32_t,
                        const embark_tile_requestst &)
{
}

void dig_tunnel_in_tile(worldst &, const construction_layout_recordst &, int32_t, int32_t,
                        const embark_tile_requestst &)
{
}
