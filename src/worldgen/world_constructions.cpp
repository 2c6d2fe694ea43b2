// World constructions and their holder: records, lookups, tile marks and
// the save layout.

#include "worldgen/world_constructions.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"

namespace {

// The count goes first because read_shorts needs it to size the list; an empty list is stored as a
// bare 0, so the fields after it keep their places.
void write_shorts(compressed_filest &file, const std::vector<int16_t> &values)
{
  file.write_int32(int32_t(values.size()));
  for (int16_t v : values) file.write_int16(v);
}

bool read_shorts(compressed_filest &file, std::vector<int16_t> &values)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "construction list")) return false;
  // The limit is tested before the resize, so a damaged count never decides how much memory is
  // taken. A count of 65536 still passes.
  if (count > 65536) return file.fail_damaged("construction list of " + std::to_string(count));
  values.resize(size_t(count));
  for (int16_t &v : values)
    if (!file.read_int16(v)) return false;
  return true;
}

// Road and bridge squares store these four fields last, and wall squares inherit the road layout.
// Tunnel squares use the base layout and store no material. The order must match read_material.
void write_material(compressed_filest &file, const world_construction_squarest &sq)
{
  file.write_int16(sq.item_type);
  file.write_int16(sq.item_subtype);
  file.write_int16(sq.mat_type);
  file.write_int32(sq.mat_index);
}

// Only the last read decides the result; the three before it are not tested here.
bool read_material(compressed_filest &file, world_construction_squarest &sq)
{
  file.read_int16(sq.item_type);
  file.read_int16(sq.item_subtype);
  file.read_int16(sq.mat_type);
  return file.read_int32(sq.mat_index);
}

// The kind comes before the record because it selects the class whose read_file knows the rest of
// the layout. A kind such as 4 yields no object and marks the stream as damaged. Until it is
// returned, the square belongs to the unique_ptr, so a half-read one is freed.
std::unique_ptr<world_construction_squarest> read_square(compressed_filest &file)
{
  int16_t kind = -1;
  if (!file.read_int16(kind)) return nullptr;
  std::unique_ptr<world_construction_squarest> square = make_world_construction_square(kind);
  if (!square) {
    file.fail_damaged("construction square of kind " + std::to_string(kind));
    return nullptr;
  }
  if (!square->read_file(file)) return nullptr;
  return square;
}

}  // namespace

// The kind is not written here: the caller puts it in front, where read_square looks for it. All
// four lists are written for every kind, even when empty.
void world_construction_squarest::write_file(compressed_filest &file) const
{
  file.write_int16(x);
  file.write_int16(y);
  file.write_int32(construction_id);
  write_shorts(file, tile_x);
  write_shorts(file, tile_y);
  write_shorts(file, tile_value);
  write_shorts(file, tile_z);
}

bool world_construction_squarest::read_file(compressed_filest &file)
{
  file.read_int16(x);
  file.read_int16(y);
  file.read_int32(construction_id);
  if (!read_shorts(file, tile_x) || !read_shorts(file, tile_y) || !read_shorts(file, tile_value) ||
      !read_shorts(file, tile_z))
    return false;
  // mark_construction_tiles walks these lists with one index taken from tile_x, so a shorter
  // tile_y would be read past its end. tile_z is not compared, since only tunnels fill it.
  if (tile_y.size() != tile_x.size() || tile_value.size() != tile_x.size())
    return file.fail_damaged("construction square tile lists of different lengths");
  // These values later index a 16 x 16 array directly; a 16 let through here would write outside
  // it.
  for (size_t i = 0; i < tile_x.size(); ++i)
    if (tile_x[i] < 0 || tile_x[i] > 15 || tile_y[i] < 0 || tile_y[i] > 15)
      return file.fail_damaged("construction square tile outside its square");
  return true;
}

void world_construction_square_roadst::write_file(compressed_filest &file) const
{
  world_construction_squarest::write_file(file);
  write_material(file, *this);
}

// The base part must be read first, as the material follows it in the stream; when the base part
// fails, the material is not attempted.
bool world_construction_square_roadst::read_file(compressed_filest &file)
{
  return world_construction_squarest::read_file(file) && read_material(file, *this);
}

// The carried construction's id sits between the base part and the material, which is why bridges
// cannot share the road layout.
void world_construction_square_bridgest::write_file(compressed_filest &file) const
{
  world_construction_squarest::write_file(file);
  file.write_int32(carried_construction_id);
  write_material(file, *this);
}

bool world_construction_square_bridgest::read_file(compressed_filest &file)
{
  return world_construction_squarest::read_file(file) && file.read_int32(carried_construction_id) &&
         read_material(file, *this);
}

world_constructionst::~world_constructionst()
{
  // Squares shared with the holder's grid are deleted by world_constructionsst::clear, so deleting
  // them here as well would free them twice.
  if (owns_squares)
    for (world_construction_squarest *square : construction_squares) delete square;
}

// Squares are written out in full, not as references to the grid. A square listed in both places
// is therefore stored twice and comes back from a save as two separate objects. The construction's
// own kind is written by the holder.
void world_constructionst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_int32(int32_t(construction_squares.size()));
  for (const world_construction_squarest *square : construction_squares) {
    file.write_int16(square->get_type());
    square->write_file(file);
  }
  write_shorts(file, square_x);
  write_shorts(file, square_y);
  name.write_file(file);
}

// Expects a fresh record: squares are appended to whatever the list already holds.
bool world_constructionst::read_file(compressed_filest &file)
{
  file.read_int32(id);
  int32_t count = 0;
  if (!file.read_record_count(count, "construction square")) return false;
  // Set before the first square is read, so that when a later one fails the destructor still frees
  // those already in the list.
  owns_squares = true;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<world_construction_squarest> square = read_square(file);
    if (!square) return false;
    construction_squares.push_back(square.release());
  }
  if (!read_shorts(file, square_x) || !read_shorts(file, square_y)) return false;
  name.read_file(file);
  // The results of reading the id and the name are not tested on their own; the stream's failure
  // state covers them.
  return !file.failed();
}

// The kind numbers are also the tags in the save, so renumbering them would change what existing
// saves mean.
std::unique_ptr<world_constructionst> make_world_construction(int16_t kind)
{
  switch (kind) {
  case WORLD_CONSTRUCTION_ROAD: return std::make_unique<world_construction_roadst>();
  case WORLD_CONSTRUCTION_TUNNEL: return std::make_unique<world_construction_tunnelst>();
  case WORLD_CONSTRUCTION_BRIDGE: return std::make_unique<world_construction_bridgest>();
  case WORLD_CONSTRUCTION_WALL: return std::make_unique<world_construction_wallst>();
  default: return nullptr;
  }
}

// Uses the same numbering as make_world_construction.
std::unique_ptr<world_construction_squarest> make_world_construction_square(int16_t kind)
{
  switch (kind) {
  case WORLD_CONSTRUCTION_ROAD: return std::make_unique<world_construction_square_roadst>();
  case WORLD_CONSTRUCTION_TUNNEL: return std::make_unique<world_construction_square_tunnelst>();
  case WORLD_CONSTRUCTION_BRIDGE: return std::make_unique<world_construction_square_bridgest>();
  case WORLD_CONSTRUCTION_WALL: return std::make_unique<world_construction_square_wallst>();
  default: return nullptr;
  }
}

world_constructionsst::~world_constructionsst() { clear(); }

// Constructions that share the grid's squares hold dangling pointers once the first loop is done.
// That does no harm, because their destructor touches squares only when owns_squares is set. The
// chunk counts are left as they were.
void world_constructionsst::clear()
{
  for (auto &cell : square_grid)
    for (world_construction_squarest *square : cell) delete square;
  square_grid.clear();
  for (world_constructionst *construction : construction_list) delete construction;
  construction_list.clear();
  next_construction_id = 1;
}

void world_constructionsst::make_construction_grid(int32_t width, int32_t height)
{
  clear();
  // Rounds up, so a partly filled last chunk gets a cell too: a width of 129 gives 144 / 16 = 9
  // columns, and 128 gives 8.
  chunk_columns = int16_t((width + 15) / 16);
  chunk_rows = int16_t((height + 15) / 16);
  square_grid.resize(size_t(chunk_columns) * size_t(chunk_rows));
}

// With 9 chunk rows, square (35, 20) lies in chunk (2, 1) and so in cell 2 * 9 + 1 = 19. The
// bounds are those of the chunks, so a square beyond the map's edge but inside the last chunk
// still gets a cell.
std::vector<world_construction_squarest *> *world_constructionsst::cell_of(int32_t x, int32_t y)
{
  const int32_t cx = x >> 4, cy = y >> 4;
  if (!has_grid() || x < 0 || y < 0 || cx >= chunk_columns || cy >= chunk_rows) return nullptr;
  return &square_grid[size_t(cx) * size_t(chunk_rows) + size_t(cy)];
}

world_constructionst *world_constructionsst::find_world_construction(int32_t id) const
{
  if (id == -1 || construction_list.empty()) return nullptr;
  auto at = std::lower_bound(construction_list.begin(), construction_list.end(), id,
                             [](const world_constructionst *c, int32_t v) { return c->id < v; });
  // The search stops at the first id not below the wanted one, which may be a larger one: among 2,
  // 5 and 9, looking for 6 lands on 9 and must give null.
  return at != construction_list.end() && (*at)->id == id ? *at : nullptr;
}

// On success the holder takes ownership and clear will delete the record. next_construction_id is
// not advanced here.
bool world_constructionsst::insert_world_construction(world_constructionst *construction)
{
  auto at = std::lower_bound(construction_list.begin(), construction_list.end(), construction->id,
                             [](const world_constructionst *c, int32_t v) { return c->id < v; });
  if (at != construction_list.end() && (*at)->id == construction->id) return false;
  construction_list.insert(at, construction);
  return true;
}

void world_constructionsst::mark_construction_tiles(int32_t x, int32_t y, bool tunnels, int16_t tiles[16][16])
{
  std::vector<world_construction_squarest *> *cell = cell_of(x, y);
  if (!cell) return;
  // Walks the cell backwards so that the earliest listed square writes last and wins on shared
  // tiles: a road listed before a bridge leaves 1 there, not 2.
  for (auto it = cell->rbegin(); it != cell->rend(); ++it) {
    const world_construction_squarest &square = **it;
    // A cell covers up to 256 world squares, so those of the neighbours have to be skipped.
    if (square.x != x || square.y != y) continue;
    const world_constructionst *construction = find_world_construction(square.construction_id);
    if (!construction) continue;
    // The kind is that of the construction found by id, not of the square itself, so a square
    // whose construction is not in the list leaves no mark.
    const int16_t kind = construction->get_type();
    int16_t mark = 0;
    // Bridges count in both modes, while walls match neither test and leave the tiles untouched.
    if (kind == WORLD_CONSTRUCTION_BRIDGE) mark = 2;
    else if (kind == (tunnels ? WORLD_CONSTRUCTION_TUNNEL : WORLD_CONSTRUCTION_ROAD)) mark = 1;
    if (mark == 0) continue;
    for (size_t i = square.tile_x.size(); i-- > 0;) tiles[square.tile_x[i]][square.tile_y[i]] = mark;
  }
}

// The number of cells is not stored: the reader derives it from the two chunk counts. Cells follow
// column by column, the order of square_grid.
void world_constructionsst::write_file(compressed_filest &file) const
{
  file.write_int16(chunk_columns);
  file.write_int16(chunk_rows);
  file.write_byte(has_grid() ? 1 : 0);
  for (const auto &cell : square_grid) {
    file.write_int32(int32_t(cell.size()));
    for (const world_construction_squarest *square : cell) {
      file.write_int16(square->get_type());
      square->write_file(file);
    }
  }
  file.write_int32(int32_t(construction_list.size()));
  for (const world_constructionst *construction : construction_list) {
    file.write_int16(construction->get_type());
    construction->write_file(file);
  }
  file.write_int32(next_construction_id);
}

bool world_constructionsst::read_file(compressed_filest &file)
{
  clear();
  int16_t columns = 0, rows = 0;
  uint8_t grid = 0;
  file.read_int16(columns);
  file.read_int16(rows);
  if (!file.read_byte(grid)) return false;
  // Checked before the counts size the grid; 256 chunks are 4096 squares a side.
  if (columns < 0 || rows < 0 || columns > 256 || rows > 256)
    return file.fail_damaged("construction grid of " + std::to_string(columns) + " x " + std::to_string(rows));
  chunk_columns = columns;
  chunk_rows = rows;
  if (grid) {
    // Multiplying by 16 survives the rounding up: 9 columns become 144 squares and again 9
    // columns. The call also clears the holder, so it has to come before the constructions and the
    // next id are read.
    make_construction_grid(columns * 16, rows * 16);
    for (auto &cell : square_grid) {
      int32_t count = 0;
      if (!file.read_record_count(count, "construction grid cell")) return false;
      for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<world_construction_squarest> square = read_square(file);
        if (!square) return false;
        // Each square joins the grid at once, so after a later failure clear can still free it.
        cell.push_back(square.release());
      }
    }
  }
  int32_t count = 0;
  if (!file.read_record_count(count, "world construction")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int16_t kind = -1;
    if (!file.read_int16(kind)) return false;
    std::unique_ptr<world_constructionst> construction = make_world_construction(kind);
    if (!construction) return file.fail_damaged("world construction of kind " + std::to_string(kind));
    if (!construction->read_file(file)) return false;
    construction_list.push_back(construction.release());
  }
  // The lookups search by id.
  std::stable_sort(construction_list.begin(), construction_list.end(),
                   [](const world_constructionst *a, const world_constructionst *b) { return a->id < b->id; });
  // Read last, after the calls to clear that put the counter back to 1.
  return file.read_int32(next_construction_id);
}
