// The looks of farm plots, trade depots, shops and wagons on the map view:
// furrows, sprouts and rows of crops, and the goods a depot, shop or wagon
// holds, shown a page at a time as the frame clock turns.

#include <cstdint>
#include <vector>

#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "render/sprites/building_sprites.h"
#include "render/texture_indices.h"
#include "world/world.h"

namespace {

// Gives null for an index outside the list, including the -1 of an item without a plant, so
// callers must test the result.
const plant_rawst *plant_def(int32_t id)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  return id >= 0 && id < int32_t(plants.size()) ? plants[size_t(id)] : nullptr;
}

// i and j count from the plot's corner, not in world coordinates. A plot without an extent map
// fills its whole rectangle.
bool in_plot(const building_actualst &plot, int32_t i, int32_t j)
{
  if (!plot.room.extents) return true;
  const int32_t width = plot.x2 - plot.x1 + 1;
  if (i >= plot.room.width || j >= plot.room.height) return false;
  // The map is stored row by row, and zero means the tile is not part of the plot. In a plot five
  // tiles wide, cell (2, 1) is entry 7.
  return plot.room.extents[j * width + i] != 0;
}

// Finds the first contained item with use mode 2 lying on the tile, in world coordinates. Items
// with another use mode are passed over even when they lie on the same tile.
const itemst *planted_at(const building_actualst &plot, int32_t x, int32_t y)
{
  for (const building_itemst *entry : plot.contained_items)
    if (entry && entry->item && entry->use_mode == 2 && entry->item->pos.x == x && entry->item->pos.y == y &&
        entry->item->pos.z == plot.z)
      return entry->item;
  return nullptr;
}

int32_t seed_plant(const itemst &seed) { return seed.get_plant_index(); }
// An item that is not a seed object counts as not grown at all.
int32_t seed_growth(const itemst &seed)
{
  const auto *s = dynamic_cast<const item_seedsst *>(&seed);
  return s ? s->seed_value_a : 0;
}

// Ripe or nearly ripe crops join into rows along x.
bool crop_neighbour(const building_actualst &plot, int32_t x, int32_t y)
{
  for (const building_itemst *entry : plot.contained_items) {
    const itemst *item = entry ? entry->item : nullptr;
    if (!item || entry->use_mode != 2 || item->pos.x != x || item->pos.y != y || item->pos.z != plot.z) continue;
    // A harvestable plant joins the row whether or not it has rotted.
    if (item->get_type() == ITEM_TYPE_PLANT) return true;
    if (item->get_type() == ITEM_TYPE_SEEDS && seed_plant(*item) != -1) {
      const plant_rawst *def = plant_def(seed_plant(*item));
      const int32_t g = def ? def->growdur : 0;
      // This is the threshold at which draw_planted changes from sprout to crop, and the two must
      // stay equal or rows would join onto sprouts. For a growdur of 500 it is 333, as the
      // division drops the fraction.
      if (seed_growth(*item) >= 2 * g / 3) return true;
    }
  }
  return false;
}

// Picks the piece by which sides have a neighbour: both give the middle, only a western one the
// right end, only an eastern one the left end, none the single crop. A piece whose texture is 0
// falls back to the single crop.
int32_t crop_row_picture(const building_actualst &plot, const plant_rawst &def, int32_t x, int32_t y)
{
  const bool west = crop_neighbour(plot, x - 1, y), east = crop_neighbour(plot, x + 1, y);
  const int32_t picture = west && east ? def.crop_m_texture : west ? def.crop_r_texture : east ? def.crop_l_texture
                                                                                               : def.crop_texture;
  return picture != 0 ? picture : def.crop_texture;
}

void draw_planted(const building_actualst &plot, const itemst &p, int32_t i, int32_t j, building_draw_gridst &grid)
{
  const int32_t x = plot.x1 + i, y = plot.y1 + j;
  // The ground goes into the base layer and the crop into the upper one, so both are visible
  // together.
  grid.texture[i][j] = texture_slot_texture(TS_FARMPLOT_PLANTED);
  if (p.get_type() == ITEM_TYPE_PLANT) {
    const plant_rawst *def = plant_def(p.get_mat_index());
    const bool rotten = p.flags & ITEM_FLAG_ROTTEN;
    if (!def)
      grid.texture_upper[i][j] = 0;
    else if (rotten && def->dead_shrub_texture != 0)
      grid.texture_upper[i][j] = def->dead_shrub_texture;
    else
      grid.texture_upper[i][j] = crop_row_picture(plot, *def, x, y);
    if (rotten) {
      // Fore and back are both 0 here, so the bright flag is what makes the character visible.
      put_building_cell(grid, i, j, {169, 0, 0, 1});
    } else {
      building_cell_lookst look = item_display_look(p);
      look.back = 0;
      look.ch = 169;
      // In this range the material index names a plant, whose own tile replaces 169. An index
      // outside the list falls back to plant 0, and 169 stays only if there are no plants at all.
      if (p.get_mat_type() >= 419 && p.get_mat_type() <= 618) {
        const plant_rawst *picked = plant_def(p.get_mat_index());
        if (!picked) picked = plant_def(0);
        if (picked) look.ch = picked->picked_tile;
      }
      put_building_cell(grid, i, j, look);
    }
    return;
  }
  // Anything planted that is not a grown plant gets this text look, whatever its growth; only the
  // picture below changes with age.
  put_building_cell(grid, i, j, {205, 6, 0, 0});
  if (p.get_type() != ITEM_TYPE_SEEDS) return;
  const plant_rawst *def = plant_def(seed_plant(p));
  if (!def) return;
  const int32_t g = def->growdur, c = seed_growth(p);
  // With a growdur of 300, growth below 100 shows bare planted soil, 100 to 199 the sprout, and
  // 200 or more the crop row. The first case writes nothing because draw_farm_plot has already
  // emptied the upper layer.
  if (c < 2 * g / 3) {
    if (c >= g / 3) grid.texture_upper[i][j] = def->crop_sprout_texture;
  } else {
    grid.texture_upper[i][j] = crop_row_picture(plot, *def, x, y);
  }
}

void draw_farm_plot(building_actualst &plot, uint32_t clock, building_draw_gridst &grid)
{
  const int32_t stored = plot.construction_stage;
  int32_t s = stored;
  // A plot flagged complete but still at stage 0 is drawn like stage 1. The stored stage is kept
  // apart because the tests further down ask for the real one.
  if (s == 0 && (plot.flags & BUILDING_FLAG_COMPLETE)) s = 1;
  const int32_t farm = texture_slot_texture(TS_FARMPLOT), planned = texture_slot_texture(TS_FARMPLOT_TRANSLUCENT);
  // Furrows stand at every fourth tile in stage 1 and every second in stage 2, so the plot fills
  // up as work goes on. A six by six plot has 4 furrows, then 9.
  const int32_t d = s == 1 ? 4 : 2;
  // A side of one or two tiles uses a step of 1, so that narrow plots are not left nearly without
  // furrows.
  const int32_t dx = plot.x2 - plot.x1 <= 1 ? 1 : d, dy = plot.y2 - plot.y1 <= 1 ? 1 : d;
  for (int32_t i = 0; i <= grid.x2 - grid.x1; ++i)
    for (int32_t j = 0; j <= grid.y2 - grid.y1; ++j) {
      grid.texture_upper[i][j] = 0;
      if (!in_plot(plot, i, j)) {
        // Tiles outside an irregular plot are emptied in every layer, so the rectangle around it
        // does not show.
        grid.texture[i][j] = grid.texture_top[i][j] = 0;
        grid.ch[i][j] = ' ';
        continue;
      }
      if (s == 1 || s == 2) {
        const bool furrow = i % dx == 0 && j % dy == 0;
        grid.texture[i][j] = furrow ? farm : planned;
        grid.texture_top[i][j] = 0;
        put_building_cell(grid, i, j, {uint8_t(furrow ? 247 : 126), 6, 0, 0});
      } else if (s == 0 || s == 3) {
        grid.texture[i][j] = stored != 0 ? farm : planned;
        grid.texture_top[i][j] = 0;
        // An untouched plan blinks in text mode: its character is blank in the second half of each
        // 1000 clock units.
        const bool blank = stored == 0 && clock % 1000 >= 500;
        put_building_cell(grid, i, j, {uint8_t(blank ? ' ' : 247), 6, 0, 0});
        // Planting is drawn last because it overwrites the ground picture and character just set
        // for the tile.
        if (stored == 3)
          if (const itemst *p = planted_at(plot, plot.x1 + i, plot.y1 + j)) draw_planted(plot, *p, i, j, grid);
      }
    }
}

// The depot's text-mode grids by stage, row by row; 32 is not drawn. The shop
// draws them with 'x' for 'o' and 'X' for 'O'.
constexpr uint8_t DEPOT_GRIDS[4][5][5] = {
    {{32, 47, 32, 32, 32}, {32, 32, 32, 47, 32}, {32, 32, 32, 32, 32}, {92, 32, 61, 32, 92}, {32, 32, 32, 61, 32}},
    {{32, 32, 61, 32, 79}, {32, 32, 92, 92, 219}, {47, 32, 111, 32, 47}, {32, 32, 32, 32, 32}, {61, 32, 32, 32, 32}},
    {{111, 219, 219, 219, 79}, {32, 219, 61, 219, 219}, {61, 219, 79, 219, 219}, {32, 219, 32, 92, 219},
     {32, 32, 32, 32, 92}},
    {{79, 219, 219, 219, 79}, {219, 219, 219, 219, 219}, {219, 219, 79, 219, 219}, {219, 219, 219, 219, 219},
     {79, 219, 219, 219, 79}}};

// Where the twenty goods of a text-mode page stand: every cell but the
// corners and the middle.
constexpr int8_t GOODS_SLOTS[20][2] = {{2, 1}, {3, 3}, {0, 2}, {1, 3}, {2, 3}, {3, 2}, {0, 1},
                                       {3, 0}, {1, 0}, {4, 1}, {4, 3}, {2, 0}, {0, 3}, {3, 4},
                                       {1, 4}, {4, 2}, {1, 2}, {2, 4}, {1, 1}, {3, 1}};

// Puts one good on a fixed background. A good of the same colour as that background is forced
// bright so that it does not disappear.
void show_good(const itemst &item, uint8_t back, int32_t i, int32_t j, building_draw_gridst &grid)
{
  building_cell_lookst look = item_display_look(item, int8_t(back));
  look.back = back;
  if (look.fore == back) look.bright = 1;
  put_building_cell(grid, i, j, look);
}

// The goods stand on the building material's foreground colour; black is replaced by 1.
uint8_t goods_back(const building_actualst &b)
{
  const building_cell_lookst m = material_cell_look(b.mat_type, b.mat_index, 0);
  return m.fore == 0 ? 1 : m.fore;
}

void draw_depot_or_shop(building_actualst &b, uint32_t clock, building_draw_gridst &grid, bool shop)
{
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t j = 0; j < 5; ++j) grid.texture[i][j] = grid.texture_upper[i][j] = grid.texture_top[i][j] = 0;
  const int32_t s = b.construction_stage;
  if (shop) {
    for (int32_t i = 0; i < 5; ++i)
      for (int32_t j = 0; j < 5; ++j) grid.texture[i][j] = texture_slot_texture(TS_MISSING_BUILDING);
  } else if (s >= 0 && s < 4) {
    // The picture follows the material of a representative item, or -1 for both values when there
    // is none.
    const itemst *rep = representative_building_item(b);
    const building_texture_tablest *table = building_sprite_caches.get_composed_building_textures(
        BUILDING_TYPE_TRADEDEPOT, -1, -1, rep ? rep->get_mat_type() : -1, rep ? rep->get_mat_index() : -1, 0, false);
    for (int32_t i = 0; i <= grid.x2 - grid.x1 && i < 31; ++i) {
      grid.texture_above[i] = table->texture[s][i][0];
      for (int32_t j = 0; j <= grid.y2 - grid.y1 && j < 31; ++j) {
        // Row 0 of the table is the strip above the building, so the building's rows are read one
        // further down. The limit of 31 keeps that shifted index at 31 or less.
        grid.texture[i][j] = table->texture[s][i][j + 1];
        grid.texture_top[i][j] = 0;
      }
    }
  }
  if (s >= 0 && s < 4) {
    const building_cell_lookst m = material_cell_look(b.mat_type, b.mat_index, 0);
    for (int32_t i = 0; i < 5; ++i)
      for (int32_t j = 0; j < 5; ++j) {
        building_cell_lookst look = m;
        // The grids are written row by row while the drawing grid is addressed by column first,
        // hence the swapped indices.
        look.ch = DEPOT_GRIDS[s][j][i];
        if (shop && look.ch == 111) look.ch = 'x';
        if (shop && look.ch == 79) look.ch = 'X';
        put_building_cell(grid, i, j, look);
      }
  }
  const int32_t n = int32_t(b.contained_items.size());
  // The first three contained items are passed over as not being goods. A depot or shop shows
  // goods only at stage 3.
  if (s != 3 || n <= 3) return;
  const uint8_t back = goods_back(b);
  // Each page of twenty lasts 1000 clock units. With n = 45 there are 42 goods and (41 / 20) + 1 =
  // 3 pages; a clock of 7200 leaves 1200, which is page 1, starting at item 23.
  const int32_t page = int32_t(clock % uint32_t(((n - 4) / 20 + 1) * 1000)) / 1000;
  for (int32_t k = 0; k < 20; ++k) {
    const int32_t at = 3 + 20 * page + k;
    if (at >= n) break;
    if (const itemst *item = building_item_at(b, size_t(at))) show_good(*item, back, GOODS_SLOTS[k][0], GOODS_SLOTS[k][1], grid);
  }
  if (shop) return;
  // Graphics: the traders' goods down the west column, the keepstead's own
  // down the east one, four to a page, a page every two seconds.
  int32_t traders = 0, own = 0;
  // The totals are needed before drawing, because each side turns its pages by its own count.
  for (int32_t at = 3; at < n; ++at)
    if (const itemst *item = building_item_at(b, size_t(at))) ++((item->flags & ITEM_FLAG_TRADER) ? traders : own);
  // With no goods on a side, -1 / 4 is cut to 0, which still gives one page and a modulus of 2000
  // rather than zero. Nine goods make three pages and a cycle of 6000.
  const int32_t trader_page = int32_t(clock % uint32_t(((traders - 1) / 4 + 1) * 2000)) / 2000;
  const int32_t own_page = int32_t(clock % uint32_t(((own - 1) / 4 + 1) * 2000)) / 2000;
  int32_t trader_seen = 0, own_seen = 0, west = 0, east = 0;
  for (int32_t at = 3; at < n && (west < 4 || east < 4); ++at) {
    const itemst *item = building_item_at(b, size_t(at));
    if (!item) continue;
    if (item->flags & ITEM_FLAG_TRADER) {
      // The counter must go up for each trader item, shown or not, so its increment stands first
      // in the condition.
      if (trader_seen++ / 4 == trader_page && west < 4) grid.texture_upper[0][west++] = item->get_texture(clock);
    } else if (own_seen++ / 4 == own_page && east < 4) {
      grid.texture_upper[4][east++] = item->get_texture(clock);
    }
  }
}

void draw_wagon(building_actualst &wagon, uint32_t clock, building_draw_gridst &grid)
{
  for (int32_t i = 0; i <= grid.x2 - grid.x1; ++i)
    for (int32_t j = 0; j <= grid.y2 - grid.y1; ++j) grid.texture_upper[i][j] = 0;
  const int32_t n = int32_t(wagon.contained_items.size());
  // The load has five levels by the full item count, including the three that are not goods: 4 to
  // 12 items are level 1, and 33 or more are level 4.
  const int32_t g = n <= 3 ? 0 : n <= 12 ? 1 : n <= 22 ? 2 : n <= 32 ? 3 : 4;
  // The key holds the colour in the low byte, the column in steps of 0x800, the row in steps of
  // 0x2000 and the load in steps of 0x8000. Column 2, row 1 and load 3 give 0x1D000 plus the
  // colour.
  const int32_t base = (material_palette_code(wagon.mat_type, wagon.mat_index) & 0xff) | g * 0x8000;
  for (int32_t c = 0; c < 3 && c <= grid.x2 - grid.x1; ++c)
    for (int32_t r = -1; r < 3; ++r) {
      const int32_t texture = building_sprite_caches.get_composed_wagon_texture(base | c * 0x800 | (r + 1) * 0x2000);
      if (r < 0) {
        grid.texture_above[c] = texture;
      } else if (r <= grid.y2 - grid.y1) {
        grid.texture[c][r] = texture;
        grid.texture_top[c][r] = 0;
      }
    }
  static constexpr uint8_t rows[3][3] = {{178, 178, 178}, {178, 176, 178}, {178, 176, 178}};
  const building_cell_lookst m = material_cell_look(wagon.mat_type, wagon.mat_index, 0);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      building_cell_lookst look = m;
      look.ch = rows[j][i];
      put_building_cell(grid, i, j, look);
    }
  if (wagon.construction_stage != 3 || n <= 3) return;
  const uint8_t back = goods_back(wagon);
  // Two goods make a page, so n = 8 gives five goods on three pages. With an odd number the last
  // page asks for index n, and building_item_at has to give null there.
  const int32_t page = int32_t(clock % uint32_t(((n - 4) / 2 + 1) * 1000)) / 1000;
  // The goods cover the two lower cells of the middle column, the ones marked 176 above.
  for (int32_t k = 0; k < 2; ++k)
    if (const itemst *item = building_item_at(wagon, size_t(3 + 2 * page + k))) show_good(*item, back, 1, 1 + k, grid);
}

}  // namespace

// Other kinds are turned away before the grid is touched, so building_actualst::draw can offer
// them to the next painter.
bool draw_goods_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  const int16_t type = building.get_type();
  if (type != BUILDING_TYPE_FARMPLOT && type != BUILDING_TYPE_TRADEDEPOT && type != BUILDING_TYPE_SHOP &&
      type != BUILDING_TYPE_WAGON)
    return false;
  clear_drawn_columns(building, grid);
  switch (type) {
    case BUILDING_TYPE_FARMPLOT: draw_farm_plot(building, clock, grid); break;
    case BUILDING_TYPE_TRADEDEPOT: draw_depot_or_shop(building, clock, grid, false); break;
    case BUILDING_TYPE_SHOP: draw_depot_or_shop(building, clock, grid, true); break;
    // The wagon is reached by default, so a type added to the test above also needs its own case
    // here, or it would be drawn as a wagon.
    default: draw_wagon(building, clock, grid); break;
  }
  return true;
}
