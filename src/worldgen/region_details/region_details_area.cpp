// Where a region details point takes its biome from, and the refresh of the
// region details kept around the loaded area of the local map.
#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// Maps points of a square's detail grid to the world square whose biome they take, and keeps the
// list of detail records in step with the loaded rectangle. The lookup reads a keypad code from
// the record and steps from the record's square by it; the biome cache and the mid tile lookup
// both build on that. The refresh first asks for the records around the rectangle, then marks the
// tiles of the listed ones and drops those neither needed nor close by. Along the way the caller's
// z range is only ever widened.
constexpr int32_t UNSET_Z = -30000;

void widen_low(int32_t &z_low, int32_t value)
{
  // An unset bound takes the first value whatever it is; after that the bound can only move
  // outward.
  if (z_low == UNSET_Z || value < z_low) z_low = value;
}

void widen_high(int32_t &z_high, int32_t value)
{
  if (z_high == UNSET_Z || value > z_high) z_high = value;
}

}  // namespace

void get_midmap_effective_coords(const world_datast &data, const region_detailsst &record, int16_t &out_x,
                                 int16_t &out_y, int32_t px, int32_t py)
{
  // Points run from 0 to 16 inclusive because the grid has both borders of the square. Any other
  // point is logged and answered with the record's own square, so the outputs are set on every
  // path.
  if (px < 0 || px > 16 || py < 0 || py > 16) {
    out_x = record.pos_x;
    out_y = record.pos_y;
    errorlog_write_string("Midmap effective coordinate check out of bounds: " + std::to_string(px) + " " +
                          std::to_string(py));
    return;
  }
  const int32_t code = record.source_code(px, py);
  // The inner max keeps the upper limit from dropping below 0, since std::clamp needs its low
  // limit not above its high one. At pos_x 0 a step of -1 stays at 0.
  out_x = int16_t(std::clamp(record.pos_x + keypad_dx(code), 0, std::max(0, data.width - 1)));
  out_y = int16_t(std::clamp(record.pos_y + keypad_dy(code), 0, std::max(0, data.height - 1)));
}

int32_t point_biomesst::at(int32_t px, int32_t py, int16_t &sx, int16_t &sy)
{
  get_midmap_effective_coords(data_, record_, sx, sy, px, py);
  // Adding 1 turns offsets -1 to 1 into cache indexes 0 to 2.
  const int32_t ox = sx - record_.pos_x + 1, oy = sy - record_.pos_y + 1;
  // Clamping at the world's edge keeps every effective square beside the
  // record's own; anything else is asked directly.
  if (ox < 0 || ox > 2 || oy < 0 || oy > 2) return data_.get_biome_type(sx, sy);
  int16_t &known = known_[ox][oy];
  // -2 marks a neighbour not asked yet; any other value is a stored answer and is reused.
  if (known == -2) known = int16_t(data_.get_biome_type(sx, sy));
  return known;
}

bool mark_loaded_tiles(region_detailsst &record, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t &z_low,
                       int32_t &z_high, const loaded_area_depthst &depth)
{
  // The rectangle is in world-wide tiles, 16 to a square: with pos_x 3, an x0 of 50 becomes local
  // tile 2. Values below 0 or above 15 mean it reaches past this record.
  const int32_t tx0 = x0 - record.pos_x * 16, tx1 = x1 - record.pos_x * 16;
  const int32_t ty0 = y0 - record.pos_y * 16, ty1 = y1 - record.pos_y * 16;
  bool needed = false;
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      uint8_t &status = record.biome_source[x][y];
      const bool inside = x >= tx0 && x <= tx1 && y >= ty0 && y <= ty1;
      if (inside) {
        status |= MID_TILE_IN_LOADED_AREA;
        needed = true;
      } else {
        status &= uint8_t(~MID_TILE_IN_LOADED_AREA);
        // A tile outside the rectangle whose blocks are made still keeps the whole record needed.
        if (status & MID_TILE_BLOCKS_MADE) needed = true;
      }
      // The ring one tile wide around the rectangle counts for heights but not for need, so the z
      // range can widen even when the result is false.
      const bool near = x >= tx0 - 1 && x <= tx1 + 1 && y >= ty0 - 1 && y <= ty1 + 1;
      if (inside || near || (status & MID_TILE_BLOCKS_MADE)) {
        const int32_t elevation = record.elevation[x][y];
        widen_low(z_low, elevation - depth.below);
        widen_high(z_high, elevation + depth.above);
        widen_high(z_high, depth.above + 100);
      }
    }
  if (!needed) return false;
  auto widen_by_level = [&](int32_t level) {
    widen_low(z_low, level - 1);
    widen_high(z_high, level + 1);
  };
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y <= 16; ++y)
      if (record.river_y_start[x][y] != -30000) widen_by_level(record.river_y_level[x][y]);
  for (int32_t x = 0; x <= 16; ++x)
    for (int32_t y = 0; y < 16; ++y)
      if (record.river_x_start[x][y] != -30000) widen_by_level(record.river_x_level[x][y]);
  // Local features read the square's feature group, which the chunk index
  // already holds for a world in memory.
  for (auto &column : record.feature_layers)
    for (const std::vector<feature_layer_entryst *> &entries : column)
      for (const feature_layer_entryst *entry : entries) {
        if (entry->global_feature == -1) continue;
        if (entry->z_bottom != -30000) widen_low(z_low, entry->z_bottom);
        if (entry->z_top != -30000) widen_high(z_high, entry->z_top);
      }
  return true;
}

void refresh_loaded_region_details(world_datast &data, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                   int32_t &z_low, int32_t &z_high, bool reset, const loaded_area_depthst &depth,
                                   std::vector<int16_t> &out_x, std::vector<int16_t> &out_y)
{
  // A reset reports every record and clears both marks, but deletes nothing and leaves the z range
  // alone.
  if (reset) {
    for (size_t i = data.region_details.size(); i-- > 0;) {
      region_detailsst *record = data.region_details[i];
      out_x.push_back(record->pos_x);
      out_y.push_back(record->pos_y);
      for (auto &column : record->biome_source)
        for (uint8_t &status : column) status &= uint8_t(~(MID_TILE_IN_LOADED_AREA | MID_TILE_BLOCKS_MADE));
    }
    return;
  }
  // One more square is taken on each side: x0 48 and x1 95 lie in squares 3 to 5 and give sx0 2
  // and sx1 6.
  const int32_t sx0 = std::clamp(x0 / 16 - 1, 0, std::max(0, data.width - 1)), sx1 = x1 / 16 + 1;
  const int32_t sy0 = std::clamp(y0 / 16 - 1, 0, std::max(0, data.height - 1)), sy1 = y1 / 16 + 1;
  for (int32_t sx = sx0; sx <= sx1; ++sx)
    for (int32_t sy = sy0; sy <= sy1; ++sy) get_region_details(data, sx, sy, true, true);
  // Walking down the list means an erase shifts only records already visited.
  for (size_t i = data.region_details.size(); i-- > 0;) {
    region_detailsst *record = data.region_details[i];
    if (mark_loaded_tiles(*record, x0, x1, y0, y1, z_low, z_high, depth)) continue;
    // An unneeded record is still kept up to one square beyond the range asked for above.
    if (record->pos_x >= sx0 - 1 && record->pos_x <= sx1 + 1 && record->pos_y >= sy0 - 1 &&
        record->pos_y <= sy1 + 1)
      continue;
    out_x.push_back(record->pos_x);
    out_y.push_back(record->pos_y);
    data.region_details.erase(data.region_details.begin() + std::ptrdiff_t(i));
    delete_region_details(&data, record);
  }
}

void get_biome_square_of_mid_tile(const world_datast &data, int16_t &out_x, int16_t &out_y, int32_t square_x,
                                  int32_t square_y, int32_t mid_x, int32_t mid_y)
{
  // These values stand when the tile's square has no details.
  out_x = int16_t(square_x);
  out_y = int16_t(square_y);
  auto step = [](int32_t square, int32_t mid, int32_t count, int32_t &out_square, int32_t &out_mid) {
    // The mid tile may lie outside 0 to 15: square 3 with mid -1 is global 47, which is square 2,
    // tile 15. Past the world's edge the outermost tile is used.
    const int32_t global = square * 16 + mid;
    if (global < 0) {
      out_square = 0, out_mid = 0;
    } else if (global >= count * 16) {
      out_square = count - 1, out_mid = 15;
    } else {
      out_square = global / 16, out_mid = global % 16;
    }
  };
  int32_t sx = 0, sy = 0, mx = 0, my = 0;
  step(square_x, mid_x, data.width, sx, mx);
  step(square_y, mid_y, data.height, sy, my);
  const region_detailsst *details = find_region_details(data, sx, sy);
  if (!details) return;
  get_midmap_effective_coords(data, *details, out_x, out_y, mx, my);
}
