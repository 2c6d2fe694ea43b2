/*
 * Works out which parts of the map hold together and brings down those without support.
 * build_support_columns cuts the tiles of a 16 by 16 column into vertical runs, groups runs with
 * equal bottoms into rectangles and links rectangles that touch sideways, across column borders
 * too. collapse_unsupported_rectangles floods along the links from the rectangles that rest on
 * something and collapses the others. Links name a rectangle by column and list index, not by
 * pointer, so indexes must stay in step with the lists. The rest saves, loads, shifts and frees
 * columns.
 */
#include "world/support_columns.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"

namespace {

// Reads a count-prefixed list of 16-bit values.
bool read_links(compressed_filest &file, std::vector<int16_t> &values) { return file.read_short_vector(values); }

// A column is 16 tiles wide, so map position 48 is column 3.
int16_t column_index_x(const map_block_columnst &column) { return (int16_t)(column.map_pos_x / 16); }
int16_t column_index_y(const map_block_columnst &column) { return (int16_t)(column.map_pos_y / 16); }

// The run of a tile that the rectangle grouped at its bottom level.
cave_columnst *run_at_bottom(const map_block_columnst &column, int x, int y, int16_t bottom, int16_t rectangle)
{
  for (cave_columnst *run : column.cave_columns[x][y])
    if (run->bottom == bottom && run->rectangle == rectangle) return run;
  return nullptr;
}

// The top is not compared, so runs of different heights can share a rectangle as long as bottom
// and flags agree.
cave_columnst *ungrouped_match(const map_block_columnst &column, int x, int y, int16_t bottom, uint8_t flags)
{
  for (cave_columnst *run : column.cave_columns[x][y])
    if (run->rectangle == CAVE_RUN_UNGROUPED && run->bottom == bottom && run->flags == flags) return run;
  return nullptr;
}

// The one way from a link to its rectangle. It gives null for a column outside the map or an index
// outside the list, and the pointer holds only until that rectangle is removed.
cave_column_rectanglest *rectangle_at(int32_t cx, int32_t cy, int32_t index)
{
  map_block_columnst *column = get_block_column(cx, cy);
  if (!column || index < 0 || index >= (int32_t)column->rectangles.size()) return nullptr;
  return column->rectangles[index];
}

bool has_link(const cave_column_rectanglest &r, int16_t cx, int16_t cy, int16_t index)
{
  for (size_t i = 0; i < r.link_index.size(); ++i)
    if (r.link_column_x[i] == cx && r.link_column_y[i] == cy && r.link_index[i] == index) return true;
  return false;
}

// The three lists are read in parallel, so each link has to be pushed to all of them.
void add_link(cave_column_rectanglest &r, int16_t cx, int16_t cy, int16_t index)
{
  r.link_column_x.push_back(cx);
  r.link_column_y.push_back(cy);
  r.link_index.push_back(index);
}

}  // namespace

// ---- Records ----
bool cave_columnst::write(compressed_filest &file) const
{
  // The chain stops at the first failed write. read takes the same fields in the same order, so
  // the two must change together.
  return file.write_int16(bottom) && file.write_int16(top) && file.write_int16(rectangle) && file.write_byte(flags);
}

bool cave_columnst::read(compressed_filest &file)
{
  return file.read_int16(bottom) && file.read_int16(top) && file.read_int16(rectangle) && file.read_byte(flags);
}

bool cave_column_rectanglest::write(compressed_filest &file) const
{
  return file.write_int32(mass) && file.write_int16(x0) && file.write_int16(x1) && file.write_int16(y0) &&
         file.write_int16(y1) && file.write_int16(bottom) && file.write_short_vector(link_column_x) &&
         file.write_short_vector(link_column_y) && file.write_short_vector(link_index);
}

bool cave_column_rectanglest::read(compressed_filest &file)
{
  // The three lists are one list of links: the code that walks them reads
  // the same place in each, so a record whose lengths differ is refused.
  if (!(file.read_int32(mass) && file.read_int16(x0) && file.read_int16(x1) && file.read_int16(y0) &&
        file.read_int16(y1) && file.read_int16(bottom) && read_links(file, link_column_x) &&
        read_links(file, link_column_y) && read_links(file, link_index)))
    return false;
  if (link_column_y.size() != link_column_x.size() || link_index.size() != link_column_x.size())
    return file.fail_damaged("support rectangle link lists of different lengths");
  return true;
}

map_block_columnst::~map_block_columnst() { clear(); }

namespace {

constexpr int32_t VERSION_COLUMN_FURTHER_LEVEL = 3006;
// Files before this version keep no river bed, lake, sea or surface level:
// such a column reads them as unknown (-30000, sea value 0).
constexpr int32_t VERSION_COLUMN_TILE_LEVELS = 3553;

}  // namespace

// Nothing in the file tells whether the caves section is there. The reader must be given the same
// with_caves, or it takes the scatter mark count for a run count.
bool map_block_columnst::write_file(compressed_filest &file, bool with_caves) const
{
  file.write_int16(map_pos_x);
  file.write_int16(map_pos_y);
  file.write_int16(map_pos_z);
  file.write_byte_array(flags.bytes, flags.byte_count);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) file.write_int16((int16_t)ground_level[x][y]);
  if (with_caves) {
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        file.write_int32((int32_t)cave_columns[x][y].size());
        for (const cave_columnst *run : cave_columns[x][y]) run->write(file);
      }
    }
    file.write_int32((int32_t)rectangles.size());
    for (const cave_column_rectanglest *r : rectangles) r->write(file);
    file.write_int16(cave_value);
  }
  file.write_int32((int32_t)scatter_marks.size());
  for (const scatter_markst *m : scatter_marks)
    for (int j = 0; j < 4; ++j) {
      file.write_int16(m->x[j]);
      file.write_int16(m->y[j]);
      file.write_byte(m->glyph[j]);
    }
  file.write_int16(scatter_first_level);
  file.write_int16(further_level);
  for (int16_t v : {river_bed_z, lake_level, sea_value}) file.write_int16(v);
  return file.write_int16(surface_z);
}

bool map_block_columnst::read_file(compressed_filest &file, int32_t version, bool with_caves)
{
  file.read_int16(map_pos_x);
  file.read_int16(map_pos_y);
  file.read_int16(map_pos_z);
  uint8_t *bytes = nullptr;
  int32_t byte_count = 0;
  // The byte array is handed over allocated; assign_bytes takes the contents and the array is
  // freed here.
  if (file.read_byte_array(bytes, byte_count)) {
    flags.assign_bytes(bytes, byte_count);
    free_owned_array(bytes, byte_count);
  }
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) file.read_int16(ground_level[x][y]);
  if (with_caves) {
    int32_t count = 0;
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        // The count is checked before the old list is cleared, so a refused count leaves that list
        // as it was.
        if (!file.read_record_count(count, "map column record")) return false;
        clear_owned_pointer_list(cave_columns[x][y]);
        for (int32_t i = 0; i < count && !file.failed(); ++i) {
          auto *run = new cave_columnst();
          run->bottom = CAVE_RUN_UNGROUPED;
          // Added to the list before it is read, so the column owns the run and frees it even when
          // the read fails. The rectangles and scatter marks below follow the same order.
          cave_columns[x][y].push_back(run);
          run->read(file);
        }
      }
    }
    if (!file.read_record_count(count, "map column record")) return false;
    clear_owned_pointer_list(rectangles);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      auto *r = new cave_column_rectanglest();
      rectangles.push_back(r);
      r->read(file);
    }
    file.read_int16(cave_value);
  } else if (flags.byte_count > 0) {
    // Without a caves section flag 0 is taken out of the flags just read. The byte count test
    // keeps this away from an empty flag array.
    flags.clear_flag(0);
  }
  int32_t marks = 0;
  if (!file.read_record_count(marks, "map column scatter mark")) return false;
  clear_owned_pointer_list(scatter_marks);
  for (int32_t i = 0; i < marks && !file.failed(); ++i) {
    auto *m = new scatter_markst();
    scatter_marks.push_back(m);
    for (int j = 0; j < 4; ++j) {
      file.read_int16(m->x[j]);
      file.read_int16(m->y[j]);
      file.read_byte(m->glyph[j]);
    }
  }
  file.read_int16(scatter_first_level);
  // Older files lack these fields, and the members then keep the values they had. Version 3005
  // reads neither group, 3006 to 3552 only further_level, and 3553 onward all five.
  if (version >= VERSION_COLUMN_FURTHER_LEVEL) file.read_int16(further_level);
  if (version >= VERSION_COLUMN_TILE_LEVELS)
    for (int16_t *v : {&river_bed_z, &lake_level, &sea_value, &surface_z}) file.read_int16(*v);
  return !file.failed();
}

// Frees the rectangles without removing the links other columns hold to them;
// clear_support_rectangles is the one that unlinks. The destructor relies on this to free
// everything the column owns.
void map_block_columnst::clear()
{
  for (auto &row : cave_columns)
    for (auto &runs : row) clear_owned_pointer_list(runs);
  clear_owned_pointer_list(rectangles);
  clear_owned_pointer_list(scatter_marks);
  scatter_first_level = -30000;
}

map_block_columnst *get_block_column(int32_t column_x, int32_t column_y)
{
  if (column_x < 0 || column_y < 0 || column_x >= world.block_count_x || column_y >= world.block_count_y ||
      world.column_index.empty())
    return nullptr;
  // The index runs through y first: with 12 columns in y, column (2, 5) is entry 2 * 12 + 5 = 29.
  return world.column_index[(size_t)column_x * world.block_count_y + column_y];
}

// ---- Building the runs and rectangles ----
void build_support_columns(map_block_columnst &column)
{
  int32_t depth = world.map_size_z;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      clear_owned_pointer_list(column.cave_columns[x][y]);
      int16_t wx = (int16_t)(column.map_pos_x + x), wy = (int16_t)(column.map_pos_y + y);
      bool open = false;
      int16_t start = 0;
      uint8_t start_flags = 0;
      // Leaves the run's rectangle at its default; the grouping below takes up only runs still
      // marked CAVE_RUN_UNGROUPED.
      auto add_run = [&](int16_t bottom, int16_t top, uint8_t flags) {
        auto *run = new cave_columnst();
        run->bottom = bottom;
        run->top = top;
        run->flags = flags;
        column.cave_columns[x][y].push_back(run);
      };
      // The flags describe the bottom tile alone, so they are taken where a run starts and kept
      // until it closes.
      auto flags_at = [&](int16_t z) {
        uint8_t f = 0;
        if (!tile_is_solid_ground(world, wx, wy, z)) f |= CAVE_RUN_BOTTOM_NOT_GROUND;
        if (world.get_tiletype(wx, wy, z) == TILETYPE_SEMI_MOLTEN_ROCK) f |= CAVE_RUN_BOTTOM_SEMI_MOLTEN;
        return f;
      };
      // A run starts at a class 0 tile and ends on the first tile of another class, which it
      // includes. Classes 0, 0, 1, 1, -1 from level 3 up give the runs 3 to 5 and 6 to 6, and
      // nothing at level 7.
      for (int16_t z = 0; z < depth; ++z) {
        int32_t cls = get_support_class(world, wx, wy, z);
        if (cls == 0) {
          if (!open) {
            open = true;
            start = z;
            start_flags = flags_at(z);
          }
          // At the top of the map no further tile can close the run, so it ends on its own last
          // level.
          if (z == depth - 1) {
            add_run(start, z, start_flags);
            open = false;
          }
        } else if (!open) {
          // A class 1 tile outside a run becomes a run one level high. Its semi-molten flag is
          // dropped, so such a run never makes its rectangle a starting point by that flag.
          if (cls == 1) add_run(z, z, flags_at(z) & CAVE_RUN_BOTTOM_NOT_GROUND);
        } else {
          add_run(start, z, start_flags);
          open = false;
        }
      }
    }
  }

  // Comes after the runs are replaced, since unlinking uses only the rectangles' link lists, and
  // before the grouping, which numbers rectangles from 0 again.
  clear_support_rectangles(column);

  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      // Runs are grouped one at a time; a tile may hold several.
      for (size_t r = 0; r < column.cave_columns[x][y].size(); ++r) {
        cave_columnst *seed = column.cave_columns[x][y][r];
        if (seed->rectangle != CAVE_RUN_UNGROUPED) continue;
        // The number is handed out before the rectangle exists and matches its place only because
        // exactly one push_back follows in this pass.
        int16_t index = (int16_t)column.rectangles.size();
        int16_t bottom = seed->bottom;
        uint8_t flags = seed->flags;
        int32_t mass = 0;
        seed->rectangle = index;
        // Ten for each level between bottom and top plus 2 for the run: levels 3 to 5 weigh 2 * 10
        // + 2 = 22, a run of one level weighs 2.
        mass += (seed->top - seed->bottom) * 10 + 2;
        int y_end = y;
        // Grows along y first and then along x, one whole strip at a time, so the result depends
        // on this order. Four matching runs in y followed by two more full strips give a 3 by 4
        // rectangle.
        for (int yy = y + 1; yy < 16; ++yy) {
          cave_columnst *run = ungrouped_match(column, x, yy, bottom, flags);
          if (!run) break;
          run->rectangle = index;
          mass += (run->top - run->bottom) * 10 + 2;
          y_end = yy;
        }
        int x_end = x;
        for (int xx = x + 1; xx < 16; ++xx) {
          bool all = true;
          // The whole strip is tested before any of it is marked. Marking while testing would
          // leave runs of a failed strip assigned to a rectangle that does not cover them.
          for (int yy = y; yy <= y_end && all; ++yy) all = ungrouped_match(column, xx, yy, bottom, flags) != nullptr;
          if (!all) break;
          for (int yy = y; yy <= y_end; ++yy) {
            cave_columnst *run = ungrouped_match(column, xx, yy, bottom, flags);
            run->rectangle = index;
            mass += (run->top - run->bottom) * 10 + 2;
          }
          x_end = xx;
        }
        auto *rect = new cave_column_rectanglest();
        rect->mass = mass;
        rect->x0 = (int16_t)x;
        rect->y0 = (int16_t)y;
        rect->x1 = (int16_t)x_end;
        rect->y1 = (int16_t)y_end;
        rect->bottom = bottom;
        if (flags & CAVE_RUN_BOTTOM_NOT_GROUND) rect->flags |= CAVE_RECT_NOT_GROUND;
        if (flags & CAVE_RUN_BOTTOM_SEMI_MOLTEN) rect->flags |= CAVE_RECT_SEMI_MOLTEN;
        column.rectangles.push_back(rect);
      }
    }
  }

  int16_t cx = column_index_x(column), cy = column_index_y(column);
  // Linking waits until all rectangles of the column are in the list, because targets are looked
  // up there by the number stored in each run.
  for (size_t i = column.rectangles.size(); i-- > 0;) column.rectangles[i]->link_neighbours(cx, cy, (int16_t)i);

  // The lowest level with a block, or the map height when there is none. The collapse search
  // compares rectangle bottoms with it.
  column.first_block_level = (int16_t)depth;
  for (int16_t z = 0; z < depth; ++z)
    if (world.get_map_block(column.map_pos_x, column.map_pos_y, z)) {
      column.first_block_level = z;
      break;
    }
}

// Walks the four sides and pairs each border tile with the tile just outside it, so diagonal
// contact makes no link. The rectangle does not know its own place, so the caller passes column
// and index, and these must match the runs' numbers.
void cave_column_rectanglest::link_neighbours(int16_t column_x, int16_t column_y, int16_t own_index)
{
  map_block_columnst *own = get_block_column(column_x, column_y);
  if (!own) return;
  auto link_pair = [&](int ox, int oy, int nx, int ny) {
    int32_t ncx = column_x, ncy = column_y;
    // A step over the edge lands in the neighbouring column: x -1 becomes x 15 one column lower, x
    // 16 becomes x 0 one column higher.
    if (nx < 0) {
      --ncx;
      nx = 15;
    } else if (nx > 15) {
      ++ncx;
      nx = 0;
    }
    if (ny < 0) {
      --ncy;
      ny = 15;
    } else if (ny > 15) {
      ++ncy;
      ny = 0;
    }
    map_block_columnst *other = get_block_column(ncx, ncy);
    if (!other) return;
    cave_columnst *mine = run_at_bottom(*own, ox, oy, bottom, own_index);
    if (!mine) return;
    for (cave_columnst *run : other->cave_columns[nx][ny]) {
      // Two runs touch when their level ranges share a level, ends included: 3 to 5 touches 5 to 8
      // but not 6 to 8.
      if (!(mine->bottom <= run->top && run->bottom <= mine->top)) continue;
      cave_column_rectanglest *target = rectangle_at(ncx, ncy, run->rectangle);
      // Long borders meet the same neighbour many times, and it is linked once. Checking this side
      // is enough, because links are always added to both rectangles together.
      if (!target || target == this || has_link(*this, (int16_t)ncx, (int16_t)ncy, run->rectangle)) continue;
      add_link(*this, (int16_t)ncx, (int16_t)ncy, run->rectangle);
      add_link(*target, column_x, column_y, own_index);
    }
  };
  for (int y = y0; y <= y1; ++y) {
    link_pair(x0, y, x0 - 1, y);
    link_pair(x1, y, x1 + 1, y);
  }
  for (int x = x0; x <= x1; ++x) {
    link_pair(x, y0, x, y0 - 1);
    link_pair(x, y1, x, y1 + 1);
  }
}

// Removes the back link from each linked rectangle, then empties the own lists. A rectangle never
// links to itself, so the lists walked here do not change during the loop.
void cave_column_rectanglest::unlink_all(int16_t column_x, int16_t column_y, int16_t own_index)
{
  for (size_t i = link_index.size(); i-- > 0;) {
    cave_column_rectanglest *other = rectangle_at(link_column_x[i], link_column_y[i], link_index[i]);
    if (!other) continue;
    for (size_t k = other->link_index.size(); k-- > 0;) {
      if (other->link_column_x[k] == column_x && other->link_column_y[k] == column_y &&
          other->link_index[k] == own_index) {
        // The same position goes from all three lists, or the remaining links would mix fields of
        // different rectangles. One erase is enough, as a pair is linked only once.
        other->link_column_x.erase(other->link_column_x.begin() + (ptrdiff_t)k);
        other->link_column_y.erase(other->link_column_y.begin() + (ptrdiff_t)k);
        other->link_index.erase(other->link_index.begin() + (ptrdiff_t)k);
        break;
      }
    }
  }
  link_column_x.clear();
  link_column_y.clear();
  link_index.clear();
}

void clear_support_rectangles(map_block_columnst &column)
{
  int16_t cx = column_index_x(column), cy = column_index_y(column);
  // Works from the back so that the remaining rectangles keep their indexes, which links from
  // other columns still use. Each one is unlinked while it is still in the list. The runs keep
  // their old rectangle numbers.
  while (!column.rectangles.empty()) {
    int16_t index = (int16_t)(column.rectangles.size() - 1);
    cave_column_rectanglest *rect = column.rectangles.back();
    rect->unlink_all(cx, cy, index);
    column.rectangles.pop_back();
    delete rect;
  }
}

// ---- Collapse ----
void cave_column_rectanglest::collapse(int16_t column_x, int16_t column_y)
{
  int32_t depth = world.map_size_z;
  int32_t lowest = bottom, highest = -1;
  for (int16_t lx = x0; lx <= x1; ++lx) {
    for (int16_t ly = y0; ly <= y1; ++ly) {
      int16_t X = (int16_t)(column_x * 16 + lx), Y = (int16_t)(column_y * 16 + ly);
      for (int16_t z = bottom; z < depth; ++z) {
        int32_t cls = get_support_class(world, X, Y, z);
        // Class -1 ends the climb, so anything above such a gap is left to its own rectangle.
        if (cls == -1) break;
        map_clear_designation_bits(world, X, Y, z, DESIG_DIG);
        if (cls == 0) {
          dislodge_tile(world, X, Y, z);
          highest = std::max<int32_t>(highest, z);
          lowest = std::min<int32_t>(lowest, z);
        } else if (world.get_building_occupancy(X, Y, z)) {
          remove_buildings_covering(world, X, Y, z, true);
        }
        map_blockst *block = world.get_map_block(X, Y, z);
        // Ice and constructions on the lowest level that has a block need handling of their own,
        // as there is no tile below to move them into.
        bool nothing_below = z == 0 || !world.get_map_block(X, Y, z - 1);
        if (block && nothing_below && !tile_is_solid_ground(world, X, Y, z)) {
          uint16_t t = block->tiletype[X & 15][Y & 15];
          if (tiletype_is_ice(t)) {
            if (block_square_event_frozen_liquidst *frozen = block->find_frozen_liquid()) {
              // The tile type stored when the liquid froze comes back, and the stored entry
              // becomes open space. Temperatures here and on the level above are then marked for
              // updating.
              block->tiletype[X & 15][Y & 15] = frozen->stored_tiletype[X & 15][Y & 15];
              frozen->stored_tiletype[X & 15][Y & 15] = TILETYPE_OPEN_SPACE;
              block->mark_temperatures_pending();
              if (map_blockst *above = world.get_map_block(X, Y, z + 1)) above->mark_temperatures_pending();
            }
          } else if (tiletype_is_construction(t)) {
            constructionst *record = get_construction(world, X, Y, z);
            // A construction marked as the top of the one below is left alone here; one without a
            // record is taken apart.
            if (!record || !(record->flags & CONSTRUCTION_TOP_OF_BELOW)) {
              deconstruct_tile(world, X, Y, z, X, Y, z);
              block->clean_tile_spatter(X & 15, Y & 15);
              block->occupancy[X & 15][Y & 15] &= ~OCC_SURFACE_MARKS;
              remove_vermin_colony_at(world, X, Y, z);
            }
          }
        }
        // Contents sink one level at a time until a missing block or a class 0 tile stops them.
        // From level 10 with class 0 at 7 they pass 9 and rest at 8.
        for (int16_t k = z - 1; k >= 0; --k) {
          if (!world.get_map_block(X, Y, k) || get_support_class(world, X, Y, k) == 0) break;
          move_tile_contents_down(world, X, Y, k + 1, X, Y, k);
          if (k < lowest) {
            dislodge_tile(world, X, Y, k);
            lowest = k;
          }
        }
      }
      // Debris is dropped on the dislodged levels from the lowest up. The building check goes one
      // level further, since a building above the highest one may have lost its support.
      for (int32_t k = lowest; k <= highest + 1 && k < depth; ++k) {
        if (k <= highest) drop_debris(world, X, Y, (int16_t)k, 0);
        recheck_buildings_around(world, X, Y, (int16_t)k);
      }
    }
  }
  update_block_column_at(world, (int16_t)(column_x * 16 + x0), (int16_t)(column_y * 16 + y0));
  world.map_changed = true;
  for (int16_t lx = x0; lx <= x1; ++lx)
    for (int16_t ly = y0; ly <= y1; ++ly)
      update_column_outside_flags(world, (int16_t)(column_x * 16 + lx), (int16_t)(column_y * 16 + ly), false);
}

// A flood fill with its own stack instead of recursion, so large maps do not deepen the call
// stack. The result is the number of rectangles found without support, counted before the first
// collapse.
int32_t collapse_unsupported_rectangles()
{
  struct ref {
    int16_t cx, cy, index;
  };
  std::vector<ref> frontier;
  for (map_block_columnst *column : world.block_columns) {
    int16_t cx = column_index_x(*column), cy = column_index_y(*column);
    for (size_t i = 0; i < column->rectangles.size(); ++i) {
      cave_column_rectanglest *r = column->rectangles[i];
      // Marks from an earlier call must go first, or rectangles that have since lost their support
      // would count as reached.
      r->flags &= ~CAVE_RECT_REACHED;
      // A rectangle supports itself when it starts at the column's lowest block on solid ground,
      // or when its bottom is semi-molten rock at whatever level.
      bool root = (r->bottom == column->first_block_level && !(r->flags & CAVE_RECT_NOT_GROUND)) ||
                  (r->flags & CAVE_RECT_SEMI_MOLTEN);
      if (root) frontier.push_back({cx, cy, (int16_t)i});
    }
  }
  for (const ref &r : frontier) rectangle_at(r.cx, r.cy, r.index)->flags |= CAVE_RECT_REACHED;
  while (!frontier.empty()) {
    ref r = frontier.back();
    frontier.pop_back();
    cave_column_rectanglest *rect = rectangle_at(r.cx, r.cy, r.index);
    for (size_t i = 0; i < rect->link_index.size(); ++i) {
      cave_column_rectanglest *next = rectangle_at(rect->link_column_x[i], rect->link_column_y[i], rect->link_index[i]);
      if (!next || (next->flags & CAVE_RECT_REACHED)) continue;
      // Marked when pushed, not when popped, so a rectangle linked from several sides enters the
      // stack only once.
      next->flags |= CAVE_RECT_REACHED;
      frontier.push_back({rect->link_column_x[i], rect->link_column_y[i], rect->link_index[i]});
    }
  }
  // The whole list is gathered before anything falls, so the choice rests on the map as it was
  // before the first collapse.
  std::vector<ref> falling;
  for (map_block_columnst *column : world.block_columns)
    for (size_t i = 0; i < column->rectangles.size(); ++i)
      if (!(column->rectangles[i]->flags & CAVE_RECT_REACHED))
        falling.push_back({column_index_x(*column), column_index_y(*column), (int16_t)i});
  // Looked up again by column and index; an entry that no longer leads to a rectangle is passed
  // over.
  for (const ref &r : falling)
    if (cave_column_rectanglest *rect = rectangle_at(r.cx, r.cy, r.index)) rect->collapse(r.cx, r.cy);
  return (int32_t)falling.size();
}

// ---- Shifting and scatter marks ----
void shift_block_column(map_block_columnst &column, int16_t dx, int16_t dy, int16_t dz)
{
  column.map_pos_x += dx;
  column.map_pos_y += dy;
  plain_region_square(world, column.region_x, column.region_y, column.map_pos_x, column.map_pos_y);
  column.first_block_level += dz;
  column.further_level += dz;
  for (int16_t *level : {&column.river_bed_z, &column.lake_level, &column.surface_z})
    if (*level != -30000) *level = int16_t(*level + dz);
  for (auto &row : column.cave_columns)
    for (auto &runs : row)
      for (cave_columnst *run : runs) {
        run->bottom += dz;
        run->top += dz;
      }
  for (cave_column_rectanglest *rect : column.rectangles) {
    rect->bottom += dz;
    for (int16_t &v : rect->link_column_x) v += dx / 16;
    for (int16_t &v : rect->link_column_y) v += dy / 16;
  }
}

void random_scatter_mark(scatter_markst &record)
{
  static const uint8_t GLYPHS[5] = {39, 96, 44, 46, 37};
  for (int i = 0; i < 4; ++i) {
    // With a 32-bit draw the shift keeps the top five bits, giving 0 to 31. The draws go x, y,
    // glyph for each mark, twelve in all, and another order would change what a given random
    // sequence produces.
    record.x[i] = (int16_t)(random_draw() >> 27);
    record.y[i] = (int16_t)(random_draw() >> 27);
    // The division turns a 32-bit draw into 0 to 9, and whatever exceeds 4 becomes 4. The first
    // four glyphs thus get about a tenth of the draws each and the last about six tenths; a draw
    // of 1000000000 gives index 2.
    record.glyph[i] = GLYPHS[std::min<uint32_t>(random_draw() / 429496730u, 4)];
  }
}

// Keeps one mark record per level without gaps, entry i belonging to level scatter_first_level +
// i. Levels are only added, so existing marks survive: with levels 10 to 14 present, asking for 8
// to 16 puts two in front and two at the end. An empty range changes nothing.
void map_block_columnst::ensure_levels(int16_t first, int16_t last)
{
  if (last < first) return;
  auto make = [] {
    auto *mark = new scatter_markst();
    random_scatter_mark(*mark);
    return mark;
  };
  if (scatter_marks.empty()) {
    scatter_first_level = first;
    for (int32_t z = first; z <= last; ++z) scatter_marks.push_back(make());
    return;
  }
  while (scatter_first_level > first) {
    // The insertion and the lowered first level belong together; either alone would move every
    // existing mark to another level.
    scatter_marks.insert(scatter_marks.begin(), make());
    --scatter_first_level;
  }
  while (scatter_first_level + (int32_t)scatter_marks.size() - 1 < last)
    scatter_marks.push_back(make());
}
