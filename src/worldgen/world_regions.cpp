// Biome regions and landmasses grouped from the squares, the per-chunk index
// of rivers and underground regions, and the small lookups of a peak or a
// river on a square.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/id_vector.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_names.h"

namespace {

// Every square's label becomes the smallest own label (x + y * width) of its
// group; same() says whether two neighbours join, sides_only limits joins to
// the four side neighbours.
template <class Same>
void label_groups(const world_datast &data, std::vector<int32_t> &label, bool sides_only, Same same)
{
  // On entry -2 means still to be grouped; a square with any other value keeps it and acts as a
  // wall, which is how water stays out of landmasses. During the fill -3 means already queued. No
  // -2 or -3 is left in a group once its final label is written.
  const int32_t w = data.width, h = data.height;
  std::vector<int32_t> stack, members;
  for (int32_t start = 0; start < w * h; ++start) {
    if (label[size_t(start)] != -2) continue;
    members.clear();
    stack.push_back(start);
    // Squares are marked when pushed, not when popped, so a square reachable from several
    // neighbours enters the stack and members just once.
    label[size_t(start)] = -3;
    int32_t smallest = start;
    while (!stack.empty()) {
      const int32_t at = stack.back();
      stack.pop_back();
      members.push_back(at);
      smallest = std::min(smallest, at);
      // Turns the label back into coordinates: with width 5, index 13 is x 3, y 2.
      const int32_t x = at % w, y = at / w;
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          if ((dx == 0 && dy == 0) || (sides_only && dx != 0 && dy != 0)) continue;
          const int32_t nx = x + dx, ny = y + dy;
          if (!data.in_map(nx, ny)) continue;
          const int32_t n = nx + ny * w;
          if (label[size_t(n)] != -2 || !same(x, y, nx, ny)) continue;
          label[size_t(n)] = -3;
          stack.push_back(n);
        }
    }
    // The label is written after the fill has ended, because smallest is final only when the whole
    // group has been visited.
    for (int32_t m : members) label[size_t(m)] = smallest;
  }
}

}  // namespace

// Rebuilds regions and landmasses from the squares. Squares are labelled by group, one object is
// made per label, the lists are sorted by label, and only then do ids become list positions that
// are written back to the squares. Pointers into the four cleared lists are dead after the call,
// even when the map has no size and nothing is built.
void world_datast::build_regions()
{
  clear_owned_pointer_list(landmasses);
  clear_owned_pointer_list(geo_biomes);
  clear_owned_pointer_list(regions);
  clear_owned_pointer_list(underground_regions);
  if (width <= 0 || height <= 0) return;
  // Collected after the old lists are emptied and then handed to each naming call below, so the
  // regions and landmasses made here share one set of taken names.
  place_name_texts taken = names_in_use(*this);

  const size_t n = size_t(width) * size_t(height);
  std::vector<int32_t> grouping(n);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) grouping[size_t(x + y * width)] = get_region_type_for_grouping(x, y);

  // -2 marks a square still to be grouped; water squares have no landmass.
  std::vector<int32_t> region_label(n, -2), land_label(n, -2);
  // Ocean squares get -1 before the grouping, so the landmass fill skips them and needs no type
  // test of its own.
  for (size_t i = 0; i < n; ++i)
    if (grouping[i] == REGION_TYPE_OCEAN) land_label[i] = -1;
  // Regions join through sides only: two forests touching at a corner stay two regions, while land
  // touching at a corner is one landmass.
  label_groups(*this, region_label, true, [&](int32_t x, int32_t y, int32_t nx, int32_t ny) {
    return grouping[size_t(x + y * width)] == grouping[size_t(nx + ny * width)];
  });
  label_groups(*this, land_label, false, [](int32_t, int32_t, int32_t, int32_t) { return true; });

  // Regions and landmasses are met column by column but listed by label.
  std::vector<world_regionst *> region_of_label(n, nullptr);
  std::vector<landmassst *> land_of_label(n, nullptr);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      const size_t at = size_t(x + y * width);
      world_squarest &sq = squares[size_t(x)][size_t(y)];
      // A label is itself a square index below n, so it can index this table directly; null means
      // the group has not been met yet.
      world_regionst *region = region_of_label[size_t(region_label[at])];
      if (!region) {
        region = new world_regionst();
        region->id = region_label[at];
        // The type comes from the first square met, the one with the lowest x and then the lowest
        // y. The grouping used get_region_type_for_grouping instead, so the two calls need not
        // agree on each square.
        region->type = int16_t(get_region_type(x, y));
        name_generated_region(region->name, region->type, taken);
        region_of_label[size_t(region_label[at])] = region;
        regions.push_back(region);
      }
      region->square_x.push_back(int16_t(x));
      region->square_y.push_back(int16_t(y));
      ++region->biome_count[get_biome_type(x, y)];
      ++region->totalnum;
      const int32_t savagery = sq.values[WORLD_SQUARE_SAVAGERY];
      if (has_lowland_neighbour(x, y)) {
        ++region->totalboundnum;
        if (savagery > 65) ++region->savageboundnum;
      }
      if (savagery > 65) ++region->origsavagenum;

      // Ocean squares belong to a region but to no landmass, so the rest of the loop is for land.
      if (land_label[at] < 0) continue;
      landmassst *land = land_of_label[size_t(land_label[at])];
      if (!land) {
        land = new landmassst();
        land->id = land_label[at];
        land->min_x = land->max_x = x;
        land->min_y = land->max_y = y;
        land_of_label[size_t(land_label[at])] = land;
        landmasses.push_back(land);
      } else {
        land->min_x = std::min(land->min_x, x);
        land->max_x = std::max(land->max_x, x);
        land->min_y = std::min(land->min_y, y);
        land->max_y = std::max(land->max_y, y);
      }
      land->square_x.push_back(int16_t(x));
      land->square_y.push_back(int16_t(y));
      ++land->area;
    }
  // With width 5, a region whose smallest square is (3,0) has label 3 and sorts before one
  // starting at (0,1) with label 5, although the column walk meets the second one first.
  std::sort(regions.begin(), regions.end(),
            [](const world_regionst *a, const world_regionst *b) { return a->id < b->id; });
  std::sort(landmasses.begin(), landmasses.end(),
            [](const landmassst *a, const landmassst *b) { return a->id < b->id; });

  for (size_t i = 0; i < regions.size(); ++i) {
    world_regionst &region = *regions[i];
    // The label has served its purpose as sort key; from here on id, list position and
    // region_index of the squares are the same number.
    region.id = int32_t(i);
    int64_t sum_x = 0, sum_y = 0;
    region.min_x = region.min_y = 1 << 30;
    region.max_x = region.max_y = -1;
    for (size_t k = 0; k < region.square_x.size(); ++k) {
      const int32_t x = region.square_x[k], y = region.square_y[k];
      world_squarest &sq = squares[size_t(x)][size_t(y)];
      sq.region_index = int32_t(i);
      // Sums the savagery values, not the squares: 70 and 80 add 150. A square at 66 counts in
      // origsavagenum but adds nothing here.
      if (sq.values[WORLD_SQUARE_SAVAGERY] > 66) region.orig_savage_total_only_high += sq.values[WORLD_SQUARE_SAVAGERY];
      sum_x += x;
      sum_y += y;
      region.min_x = std::min(region.min_x, x);
      region.max_x = std::max(region.max_x, x);
      region.min_y = std::min(region.min_y, y);
      region.max_y = std::max(region.max_y, y);
    }
    // A region is created together with its first square, so totalnum is at least 1. The mean is
    // cut to a whole number: columns 2, 3 and 3 give 8 / 3 = 2. The centre of a bent region may
    // lie outside it.
    region.center_x = int32_t(sum_x / region.totalnum);
    region.center_y = int32_t(sum_y / region.totalnum);
  }
  for (size_t i = 0; i < landmasses.size(); ++i) {
    landmassst &land = *landmasses[i];
    // Naming waits until here because it takes the final area, which is known only after the walk
    // over the map.
    name_generated_landmass(land.name, land.area, taken);
    land.id = int32_t(i);
    for (size_t k = 0; k < land.square_x.size(); ++k)
      squares[size_t(land.square_x[k])][size_t(land.square_y[k])].landmass_index = int32_t(i);
    // The square lists were needed only to reach the squares; area and bounds remain.
    land.square_x.clear();
    land.square_y.clear();
  }
  // Overwrites any index left from an earlier build on squares that are water now.
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y)
      if (land_label[size_t(x + y * width)] < 0) squares[size_t(x)][size_t(y)].landmass_index = -1;
}

// Leaves the outer vector empty as well, which rebuild_square_index and find_river_of_square take
// as the sign that no index exists.
void world_datast::free_chunk_index()
{
  for (std::vector<chunk_index_entryst *> &column : chunk_index) clear_owned_pointer_list(column);
  chunk_index.clear();
}

// Refreshes the chunk index from rivers and underground_regions, and has to run again after either
// list changes. With free_details the region details and the old index are deleted first; without
// it the existing entries and their cell arrays are reused.
void world_datast::rebuild_square_index(bool free_details)
{
  if (free_details) {
    clear_owned_pointer_list(region_details);
    free_chunk_index();
  }
  if (width <= 0) return;
  if (chunk_index.empty()) {
    chunk_index.resize(size_t(chunk_columns()));
    for (int32_t cx = 0; cx < chunk_columns(); ++cx) {
      chunk_index[size_t(cx)].resize(size_t(chunk_rows()));
      for (int32_t cy = 0; cy < chunk_rows(); ++cy) {
        auto *entry = new chunk_index_entryst();
        entry->chunk_x = int16_t(cx);
        entry->chunk_y = int16_t(cy);
        chunk_index[size_t(cx)][size_t(cy)] = entry;
      }
    }
  } else {
    // The cells are written again from the current lists.
    for (auto &column : chunk_index)
      for (chunk_index_entryst *entry : column) {
        if (!entry) continue;
        // One cell per square of a 16 by 16 chunk, and five per square underground, hence 256 and
        // 1280. Without the reset, squares a river has left would still point to it.
        if (entry->river_cells) std::fill_n(entry->river_cells.get(), 256, chunk_index_entryst::river_cellst{});
        if (entry->underground_cells)
          std::fill_n(entry->underground_cells.get(), 1280, chunk_index_entryst::underground_cellst{});
      }
  }
  auto entry_of = [this](int32_t x, int32_t y) -> chunk_index_entryst * {
    if (!in_map(x, y)) return nullptr;
    return chunk_index[size_t(x >> 4)][size_t(y >> 4)];
  };
  // Both loops run backwards so that the lowest river, and its lowest path position, is written
  // last and wins on a shared square. The plain search in find_river_of_square finds the same one.
  for (int32_t i = int32_t(rivers.size()) - 1; i >= 0; --i) {
    const world_riverst &river = *rivers[size_t(i)];
    for (int32_t j = int32_t(river.path_x.size()) - 1; j >= 0; --j) {
      const int32_t x = river.path_x[size_t(j)], y = river.path_y[size_t(j)];
      chunk_index_entryst *entry = entry_of(x, y);
      if (!entry) continue;
      if (!entry->river_cells) entry->river_cells = std::make_unique<chunk_index_entryst::river_cellst[]>(256);
      // The high bits pick the chunk and the low four the cell: square (37,20) is in chunk (2,1)
      // at cell 16 * 5 + 4 = 84.
      entry->river_cells[size_t(16 * (x & 15) + (y & 15))] = {int16_t(i), int16_t(j)};
    }
  }
  for (int32_t i = int32_t(underground_regions.size()) - 1; i >= 0; --i) {
    const world_underground_regionst &region = *underground_regions[size_t(i)];
    // Each square has five slots, one per depth from 0 to 4; another depth would land in a
    // neighbouring square's slots.
    if (region.depth < 0 || region.depth > 4) continue;
    for (int32_t j = int32_t(region.square_x.size()) - 1; j >= 0; --j) {
      const int32_t x = region.square_x[size_t(j)], y = region.square_y[size_t(j)];
      chunk_index_entryst *entry = entry_of(x, y);
      if (!entry) continue;
      if (!entry->underground_cells)
        entry->underground_cells = std::make_unique<chunk_index_entryst::underground_cellst[]>(1280);
      // Square (37,20) at depth 2 uses slot 80 * 5 + 5 * 4 + 2 = 422; the highest slot is 1279. As
      // with rivers, the lowest region index wins.
      entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + region.depth)] = {i, j};
    }
  }
}

// Looks the square up in the chunk index if there is one, else searches the river paths.
// path_index is set only when a river is returned, so callers must not read it after null.
world_riverst *world_datast::find_river_of_square(int32_t x, int32_t y, int16_t &path_index) const
{
  if (!in_map(x, y)) return nullptr;
  if (!chunk_index.empty()) {
    const chunk_index_entryst *entry = chunk_index[size_t(x >> 4)][size_t(y >> 4)];
    if (!entry || !entry->river_cells) return nullptr;
    const chunk_index_entryst::river_cellst &cell = entry->river_cells[size_t(16 * (x & 15) + (y & 15))];
    // A negative river means an empty cell; the size test covers a river list that became shorter
    // after the index was built.
    if (cell.river < 0 || size_t(cell.river) >= rivers.size()) return nullptr;
    path_index = cell.path_index;
    return rivers[size_t(cell.river)];
  }
  for (world_riverst *river : rivers)
    for (size_t j = 0; j < river->path_x.size(); ++j)
      if (river->path_x[j] == x && river->path_y[j] == y) {
        path_index = int16_t(j);
        return river;
      }
  return nullptr;
}

// A plain search in list order: if two peaks share a square, the earlier one is returned.
mountain_peakst *world_datast::find_peak_at(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return nullptr;
  for (mountain_peakst *peak : mountain_peaks)
    if (peak->x == x && peak->y == y) return peak;
  return nullptr;
}
