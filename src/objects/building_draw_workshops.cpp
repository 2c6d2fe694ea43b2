// The looks of workshops and furnaces on the map view: in graphics mode the
// composed tile table of the kind, type and material; in text mode each
// type's hand-laid grid per construction stage (shared by the built-in
// furnaces), or a custom definition's own tiles.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/machine.h"
#include "render/sprites/building_sprites.h"
#include "world/world.h"

namespace {

// One type's four construction stages as text. find_grid turns them into cells once, so the
// strings are not read again while drawing.
struct workshop_gridst {
  int32_t type;  // -1: the built-in furnaces
  // Width and height of the square grid; parsed_gridst has room for at most 5.
  int32_t side;
  const char *stages[4];
};

// Per workshop type (-1 the built-in furnaces), four stages of a grid given
// row by row (rows split by '/'), cells split by spaces.
constexpr workshop_gridst WORKSHOP_GRIDS[] = {
    {0, 3, {". 34:700 . / . . 93:001 / 47:m . .",
         "47:600 . . / 35:m 34:700 . / 35:m 93:001 .",
         ". 47:600 . / 176:d . 91:001 / 176:d 34:700 35:m",
         ". 34:700 61:600 / 176:d . . / 176:d 93:001 176:d"}},
    {1, 3, {"45:m 61:m . / . . . / . 45:m 240:601",
         ". 65:m . / 47:m . 240:601 / . 45:m .",
         "240:601 65:m . / . . . / 92:m 210:m 237:301",
         ". 65:m 240:601 / . . . / 79:m 210:m 237:301"}},
    {2, 3, {". 91:001 . / 59:701 . . / . . 111:700",
         ". 59:700 35:m / 111:700 . 35:m / . . 93:001",
         ". 91:001 176:d / 35:m . 176:d / 111:700 . 59:701",
         "59:701 . 176:d / 176:d 91:001 176:d / . 111:700 ."}},
    {3, 3, {"91:001 . 47:m / . . . / . 45:701 .",
         ". . . / 47:m 93:001 . / 35:m 35:m 45:701",
         ". . 35:m / 35:m 93:001 . / 176:d 176:d 45:701",
         ". 45:701 176:d / 176:d 93:001 . / 176:d 176:d ."}},
    {4, 3, {"47:m . . / . 91:001 123:701 / 42:200 42:100 .",
         ". 42:100 35:m / 42:200 91:001 35:m / . . 123:701",
         "42:200 125:701 176:d / . 91:001 176:d / 42:100 . 35:m",
         ". 42:100 176:d / 42:200 91:001 176:d / . 123:701 176:d"}},
    {5, 3, {". . 240:001 / . 31:600 . / . . .",
         ". 240:001 . / 111:700 . 111:700 / . 31:600 .",
         ". . . / 7:071 . 7:071 / 31:600 240:001 .",
         "31:600 . . / 7:471 . 7:170 / . 229:001 240:001"}},
    {6, 3, {"92:000 . . / . 8:001 . / . 47:001 .",
         "8:001 47:001 . / 92:001 . . / . . .",
         ". 8:001 . / 45:001 47:001 . / 47:001 . .",
         "92:001 . . / 8:001 196:001 8:001 / . 229:001 ."}},
    {7, 3, {". 40:600 . / 47:m . . / . 91:001 238:600",
         "40:600 . . / 35:m 93:001 238:600 / 35:m . .",
         "35:m . 238:600 / 176:d 93:001 . / 176:d 40:600 .",
         "176:d 238:600 . / 176:d 93:001 . / 176:d . 40:600"}},
    {8, 3, {"94:301 . 128:001 / . . 93:001 / 47:m 127:701 .",
         ". 127:701 . / 94:301 91:001 47:m / . . 128:001",
         ". . 127:701 / . 91:001 35:m / 94:301 128:001 .",
         "128:001 . . / . 91:001 176:d / . 94:301 127:701"}},
    {10, 3, {". 45:m . / . . 61:m / 47:m . .",
         ". . 61:m / 35:m . . / . 45:m .",
         ". . 35:m / 176:d . 35:m / . . .",
         ". . 178:m4 / 247:4N0 . 236:4N0 / . . ."}},
    {11, 3, {". 177:600 177:600 / 92:m 92:001 61:m / . 47:m .",
         "177:600 92:001 47:m / 35:m . . / . 177:600 61:m",
         ". . 35:m / 176:d . 177:600 / 177:600 92:001 35:m",
         "177:600 177:600 176:d / 176:d . . / 92:001 . 176:d"}},
    {12, 3, {". 92:m . / . . . / 47:m . 61:m",
         "35:m . . / . . 61:m / 35:m . .",
         "8:m . . / . . 35:m / 8:m . .",
         "8:m2 . . / . . 176:d / 8:m2 . ."}},
    {13, 3, {"47:m . . / . 91:300 237:700 / . 93:200 92:m",
         "35:m 91:300 237:700 / . . . / 91:200 47:m .",
         "176:d 237:700 . / 93:300 . . / . 35:m 91:200",
         "176:d . 237:700 / . . 93:200 / 91:300 176:d ."}},
    {14, 3, {"91:m . 35:m / . . . / . 61:m 224:701",
         "178:d 92:m . / . . 224:701 / 35:m . .",
         "178:d 178:d 224:701 / . . 35:m / . 61:m .",
         "178:d 224:7N1 35:m / . . . / . 178:d ."}},
    {15, 3, {". 45:m 43:700 / 47:m . . / . . 45:700",
         "246:0N0 47:m . / . . 45:m / 61:700 . 58:700",
         "246:0N0 205:m 92:m / 45:700 . . / . . 111:700",
         "246:0N0 205:m 184:m / 111:700 . 126:200 / 126:200 . 111:700"}},
    {16, 3, {". 237:501 92:m / 167:401 . . / 92:m 47:m .",
         "237:501 47:m 180:m / 92:m . . / 167:401 . .",
         "92:m 35:m 180:m / . . . / 237:501 167:401 .",
         "195:m 35:m 180:m / 237:501 . . / . . 167:401"}},
    {19, 3, {"40:m . 45:m / . . 61:m / . 59:200 .",
         ". . 176:d / 47:m . 125:m / . 43:m .",
         "61:m 92:m 176:d / . . 176:d / . 59:200 .",
         "246:060 176:d 176:d / . . 176:d / 236:400 . 59:200"}},
    {20, 3, {". . 45:m / 42:m . . / . 61:600 .",
         ". 45:m . / . 61:600 . / 42:m . .",
         ". 88:m . / . 61:600 . / 79:m . .",
         ". 88:m 45:001 / . 246:060 . / 177:m . 247:700"}},
    {21, 3, {". 111:600 150:600 / . . . / 111:600 . 111:600",
         ". 111:600 150:600 / . . . / 7:461 . 111:600",
         ". 7:261 150:600 / . . . / 7:461 . 111:600",
         ". 7:261 150:600 / . . . / 7:461 . 7:161"}},
    {-1, 3, {". . 93:600 / . 61:600 . / . 111:001 .",
         ". 111:700 93:001 / . . 111:001 / . 61:600 .",
         ". 7:071 93:001 / . . . / 61:600 . 111:001",
         ". 7:471 93:001 / 61:600 . . / . . 111:001"}},
    {9, 5, {". . 47:600 . . / 92:m . . 126:601 . / . 111:700 . 61:m 92:m / . 47:600 111:700 . . / 61:m . . 47:m .",
         ". . . . . / . 111:700 92:m 47:m 92:m / . 111:700 . . . / 47:600 35:m 35:m 35:m 126:601 / . 47:m . . .",
         ". 111:700 . . 92:m / 47:600 35:m 35:m 35:m . / . . . . . / . 176:d 176:d 176:d . / . 111:700 126:601 . .",
         ". . 111:700 . . / . 176:d 176:d 176:d 92:600 / 47:600 . . . . / 111:700 176:d 176:d 176:d . / . . . 126:601 ."}},
    {18, 5, {". . 47:m . 235:601 / 92:m . . . . / . . . . . / . . 47:m . 61:m / 92:m 235:601 . . .",
         ". . 47:m 235:601 . / 92:m . . . . / . . . . . / . 35:m 47:m . 61:m / . . 235:601 . .",
         "235:601 . . . . / . 35:m . 35:m . / . 235:601 . . . / . 35:m 47:m . 61:m / . . . . .",
         ". 235:601 . . . / . 35:m . 35:m . / . . . 235:601 . / . 35:m . 35:m . / . . . . ."}},
};

// How a grid cell takes its colour.
enum class cell_colour : uint8_t { fixed, material, material_over, shade, over_material_back };

// The default is a blank cell, a space with all colours 0, so grid positions the text does not
// fill are blank as well.
struct grid_cellst {
  uint8_t ch = ' ';
  cell_colour colour = cell_colour::fixed;
  uint8_t fore = 0, back = 0, bright = 0;
};

// A cell written code:colour, where the colour is three digits (fore, back,
// bright), m (the material colour), mK (it over back K), d (the shade) or fNb
// (fore f over the material back colour, bright b); "." is blank.
grid_cellst parse_cell(const std::string &word)
{
  // This blank cell is returned for "." and for any word without a colon; an unknown colour form
  // keeps the character with all colours 0.
  grid_cellst cell;
  const size_t colon = word.find(':');
  if (word == "." || colon == std::string::npos) return cell;
  cell.ch = uint8_t(std::atoi(word.substr(0, colon).c_str()));
  const std::string c = word.substr(colon + 1);
  if (c == "m") {
    cell.colour = cell_colour::material;
  } else if (c == "d") {
    cell.colour = cell_colour::shade;
  } else if (c.size() == 2 && c[0] == 'm') {
    cell.colour = cell_colour::material_over;
    cell.back = uint8_t(c[1] - '0');
  } else if (c.size() == 3 && c[1] == 'N') {
    cell.colour = cell_colour::over_material_back;
    cell.fore = uint8_t(c[0] - '0');
    cell.bright = uint8_t(c[2] - '0');
  } else if (c.size() == 3) {
    cell.fore = uint8_t(c[0] - '0');
    cell.back = uint8_t(c[1] - '0');
    cell.bright = uint8_t(c[2] - '0');
  }
  return cell;
}

struct parsed_gridst {
  int32_t side = 0;
  // The column comes before the row, as in the drawing grid, although the text is written row by
  // row.
  grid_cellst cells[4][5][5];  // [stage][column][row]
};

const parsed_gridst *find_grid(int32_t type)
{
  // The table is built at the first call and kept for the rest of the run. It is not changed
  // afterwards, so the pointers handed out stay valid.
  static const std::vector<std::pair<int32_t, parsed_gridst>> grids = [] {
    std::vector<std::pair<int32_t, parsed_gridst>> out;
    for (const workshop_gridst &g : WORKSHOP_GRIDS) {
      parsed_gridst parsed;
      parsed.side = g.side;
      for (int32_t s = 0; s < 4; ++s) {
        int32_t column = 0, row = 0;
        std::string word;
        // A word is stored when the space after it is met; the added space makes sure the last
        // word of the text is stored too.
        const std::string text = std::string(g.stages[s]) + " ";
        for (char ch : text) {
          if (ch != ' ') {
            word += ch;
            continue;
          }
          if (word.empty()) continue;
          // A slash starts the next row at column 0. In ". 34:700 . / . . 93:001" the 34 lands in
          // column 1, row 0 and the 93 in column 2, row 1.
          if (word == "/") {
            ++row;
            column = 0;
          } else if (column < 5 && row < 5) {
            // Words beyond five columns or rows are dropped rather than written outside the array.
            parsed.cells[s][column++][row] = parse_cell(word);
          }
          word.clear();
        }
      }
      out.emplace_back(g.type, parsed);
    }
    return out;
  }();
  for (const auto &[type_of, grid] : grids)
    if (type_of == type) return &grid;
  // Types without a grid, such as 17, give null, so callers test the result.
  return nullptr;
}

// Copies one stage into the drawing grid, filling in the building's material colours. The stage
// indexes the array unchecked, so callers first make sure it is 0 to 3.
void write_grid(const parsed_gridst &grid, int32_t stage, const building_actualst &b, building_draw_gridst &out)
{
  const building_cell_lookst m = material_cell_look(b.mat_type, b.mat_index, 0);
  const building_cell_lookst d = material_shade_look(b.mat_type, b.mat_index, 0);
  // As a background a fore colour of 0 is replaced by 7. For a material of fore 6 the cell
  // "224:7N1" becomes character 224, fore 7, back 6, bright.
  const uint8_t material_back = m.fore == 0 ? 7 : m.fore;
  for (int32_t i = 0; i < grid.side; ++i)
    for (int32_t j = 0; j < grid.side; ++j) {
      const grid_cellst &c = grid.cells[stage][i][j];
      building_cell_lookst look{c.ch, c.fore, c.back, c.bright};
      switch (c.colour) {
        case cell_colour::material: look = {c.ch, m.fore, m.back, m.bright}; break;
        case cell_colour::material_over: look = {c.ch, m.fore, c.back, m.bright}; break;
        case cell_colour::shade: look = {c.ch, d.fore, d.back, d.bright}; break;
        case cell_colour::over_material_back: look = {c.ch, c.fore, material_back, c.bright}; break;
        default: break;
      }
      put_building_cell(out, i, j, look);
    }
}

const building_defst *custom_building_def(const std::vector<building_defst *> &defs, int32_t id)
{
  // The id is compared with each definition's own id, not used as an index, and null entries are
  // skipped. With no match the result is null and the caller draws no text.
  for (const building_defst *def : defs)
    if (def && def->id == id) return def;
  return nullptr;
}

void write_custom(const building_defst &def, int32_t stage, const building_cell_lookst &m, building_draw_gridst &out)
{
  // The stage is checked here, so unlike with write_grid the callers pass it on untested.
  if (stage < 0 || stage >= BUILDING_DEF_STAGES) return;
  // The loops stop at the definition's size or at the array's limit, whichever is smaller.
  for (int32_t i = 0; i < def.width && i < BUILDING_DEF_MAX_DIM; ++i)
    for (int32_t j = 0; j < def.height && j < BUILDING_DEF_MAX_DIM; ++j) {
      const uint8_t ch = def.stage_tiles[stage][i][j];
      // A fore of 255 stands for the material's colour; the cell then takes back 0 and the
      // material's bright bit, and the definition's back and bright values are not used.
      if (def.stage_fore[stage][i][j] == 255)
        put_building_cell(out, i, j, {ch, m.fore, 0, m.bright});
      else
        put_building_cell(out, i, j,
                          {ch, def.stage_fore[stage][i][j], def.stage_back[stage][i][j], def.stage_bright[stage][i][j]});
    }
}

bool millstone_turns(const building_workshopst &mill)
{
  const int32_t id = mill.machine.machine_id;
  // An id of -1 means no machine, and the search is skipped.
  if (id == -1) return false;
  for (const machinest *m : world.machine_handler.all)
    if (m && m->id == id) return int8_t(m->flags) % 2 == 1;
  return false;
}

void fill_from_table(const building_actualst &b, int32_t kind, int32_t type, int32_t custom, int32_t flags,
                     building_draw_gridst &grid)
{
  const int32_t stage = b.construction_stage;
  // The stage indexes the table. For any other stage nothing is copied and the zeros
  // draw_workshop_building wrote stay.
  if (stage < 0 || stage > 3) return;
  // The material asked for is that of the representative item, not the building's own; with no
  // such item both parts are -1.
  const itemst *rep = representative_building_item(b);
  const building_texture_tablest *table = building_sprite_caches.get_composed_building_textures(
      kind, type, custom, rep ? rep->get_mat_type() : -1, rep ? rep->get_mat_index() : -1, flags, false);
  // The grid's bounds are inclusive, and the limit of 31 caps columns and rows whatever the
  // building's size.
  for (int32_t c = 0; c <= grid.x2 - grid.x1 && c < 31; ++c) {
    // Row 0 of the table is the row above the building, so building row r is read from table row r
    // + 1: the building's top row comes from table row 1.
    grid.texture_above[c] = table->texture[stage][c][0];
    for (int32_t r = 0; r <= grid.y2 - grid.y1 && r < 31; ++r) {
      grid.texture[c][r] = table->texture[stage][c][r + 1];
      grid.texture_top[c][r] = 0;
    }
  }
}

void draw_workshop_text(building_workshopst &shop, building_draw_gridst &grid)
{
  const int32_t type = shop.workshop_type, stage = shop.construction_stage;
  // These are the types with an entry in WORKSHOP_GRIDS; 17 is left out because it has a single
  // cell, drawn further down. A new grid needs its type let in here too.
  if ((type >= 0 && type <= 16) || (type >= 18 && type <= 21)) {
    const parsed_gridst *g = find_grid(type);
    if (!g || stage < 0 || stage > 3) return;
    write_grid(*g, stage, shop, grid);
    // With power, the two character 8 cells at the ends of the middle row get back 4 instead of 0.
    // This has to follow write_grid, which would overwrite it.
    if (type == 6 && stage == 3 && !shop.is_unpowered()) grid.back[0][1] = grid.back[2][1] = 4;
    return;
  }
  if (type == 17 || type == WORKSHOP_TYPE_MILLSTONE) {
    if (stage == 0) {
      put_building_cell(grid, 0, 0, planned_cell_look(9));
    } else if (stage == 1) {
      // Without a material the colour is fore 7 on back 0. The character is 0 in both cases and is
      // filled in by the next statement.
      building_cell_lookst look = shop.mat_type == -1 ? building_cell_lookst{0, 7, 0, 0}
                                                      : material_cell_look(shop.mat_type, shop.mat_index, 0);
      // Type 17 shares this code but shows 9 at all times; the millstone changes to 111 while its
      // machine turns.
      look.ch = type == WORKSHOP_TYPE_MILLSTONE && millstone_turns(shop) ? 111 : 9;
      put_building_cell(grid, 0, 0, look);
    }
    return;
  }
  if (type == 24) {
    if (stage == 0) {
      put_building_cell(grid, 0, 0, planned_cell_look(9));
    } else if (stage == 1) {
      // Once built, this type takes both character and colours from its first item, and falls back
      // to character 9 in fore 7 without one.
      const itemst *first = building_item_at(shop, 0);
      put_building_cell(grid, 0, 0, first ? item_display_look(*first) : building_cell_lookst{9, 7, 0, 0});
    }
    return;
  }
  // Type 23 is the custom one: its definition is found by custom_type, and if there is none the
  // text cells are not written.
  if (type == 23)
    if (const building_defst *def = custom_building_def(world.raws.building_defs.workshop_defs, shop.custom_type))
      write_custom(*def, stage, material_cell_look(shop.mat_type, shop.mat_index, 0), grid);
}

void draw_furnace_text(building_furnacest &furnace, building_draw_gridst &grid)
{
  const int32_t type = furnace.furnace_type, stage = furnace.construction_stage;
  if (type >= 0 && type <= 6) {
    // Furnace types 0 to 6 share the grid stored under -1, so in text they differ by material
    // alone.
    const parsed_gridst *g = find_grid(-1);
    if (!g || stage < 0 || stage > 3) return;
    write_grid(*g, stage, furnace, grid);
    // The grid's last stage already has this cell as "7:471", the same as the powered look, so the
    // line makes a difference just for an unpowered furnace, whose fore becomes 0.
    if (stage == 3) put_building_cell(grid, 1, 0, {7, uint8_t(furnace.is_unpowered() ? 0 : 4), 7, 1});
    return;
  }
  // Type 7 is the custom furnace, looked up among the furnace definitions, which are a list apart
  // from the workshops'.
  if (type == 7)
    if (const building_defst *def = custom_building_def(world.raws.building_defs.furnace_defs, furnace.custom_type))
      write_custom(*def, stage, material_cell_look(furnace.mat_type, furnace.mat_index, 0), grid);
}

}  // namespace

bool draw_workshop_building(building_actualst &building, building_draw_gridst &grid)
{
  auto *shop = dynamic_cast<building_workshopst *>(&building);
  // The second cast is tried when the first fails, so at most one of the two pointers is set; with
  // neither, the function returns before it changes the grid.
  auto *furnace = shop ? nullptr : dynamic_cast<building_furnacest *>(&building);
  if (!shop && !furnace) return false;
  // All picture layers are emptied first, since fill_from_table writes neither the upper layer nor
  // anything at all for a stage outside 0 to 3.
  for (int32_t c = 0; c < 5; ++c) {
    grid.texture_above[c] = 0;
    for (int32_t r = 0; r < 5; ++r) grid.texture[c][r] = grid.texture_upper[c][r] = grid.texture_top[c][r] = 0;
  }
  // Both looks are written; the drawing core uses the one of the mode.
  if (shop) {
    // A turning millstone asks the cache with bit 27 set and a still one with 0, so the graphics
    // follow the same test as the text character.
    const int32_t flags = shop->workshop_type == WORKSHOP_TYPE_MILLSTONE && millstone_turns(*shop) ? 1 << 27 : 0;
    fill_from_table(*shop, BUILDING_TYPE_WORKSHOP, shop->workshop_type, shop->custom_type, flags, grid);
    draw_workshop_text(*shop, grid);
  } else {
    fill_from_table(*furnace, BUILDING_TYPE_FURNACE, furnace->furnace_type, furnace->custom_type, 0, grid);
    draw_furnace_text(*furnace, grid);
  }
  return true;
}
