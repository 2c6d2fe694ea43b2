// The mid-level map of one world square: the tile rules in their order of
// precedence (constructions, volcano, outside the world, underground layer,
// river, terrain), each tile drawn by the first rule that applies.

#include "worldgen/region_details/region_details_display.h"

#include <algorithm>
#include <cstddef>

#include "defs/d_init.h"
#include "defs/geology_vocab.h"
#include "history/world_site.h"
#include "render/screen.h"
#include "world/material_properties.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_area.h"

// Draws the 16 by 16 tiles of one world square into the screen grid, then the site footprints over
// them. For each cell inside the clip rectangle the drawing loop asks for a look, which comes from
// the first rule that claims the tile; a look not marked drawn leaves the cell as it was. Roads,
// tunnels and rivers gather their links to neighbours as four flags and turn them into a line
// character through one shared table lookup. The details, world data and sites are only read, and
// the output goes through the global screen object.
uint8_t link_box_character(bool north, bool south, bool east, bool west, bool double_line)
{
  // Indexed by the links as bits: north 8, south 4, east 2, west 1.
  static const uint8_t double_set[16] = {7, 7, 7, 205, 7, 187, 201, 203, 7, 188, 200, 202, 186, 185, 204, 206};
  static const uint8_t single_set[16] = {7, 7, 7, 196, 7, 191, 218, 194, 7, 217, 192, 193, 179, 180, 195, 197};
  // Links north and east give 8 + 2 = 10, so entry 10 is taken: 200 in the double set, 192 in the
  // single one.
  const int32_t bits = (north ? 8 : 0) | (south ? 4 : 0) | (east ? 2 : 0) | (west ? 1 : 0);
  return double_line ? double_set[bits] : single_set[bits];
}

namespace {

// The result of a rule. While drawn is false the other fields mean nothing and the cell is not
// touched.
struct cell_lookst {
  bool drawn = false;
  uint8_t character = 0;
  int8_t foreground = 7, background = 0, bright = 0;
};

cell_lookst look_of(uint8_t character, int8_t foreground, int8_t background, int8_t bright)
{
  // Every look built here counts as drawn, so a rule that wants to leave a cell alone must return
  // the default look instead.
  cell_lookst look;
  look.drawn = true;
  look.character = character;
  look.foreground = foreground;
  look.background = background;
  look.bright = bright;
  return look;
}

bool inside_world(const world_datast &data, int32_t x, int32_t y)
{
  return x >= 0 && y >= 0 && x < data.width && y < data.height;
}

// Links a cell toward a neighbouring cell at (nx, ny) from (x, y).
void add_link(int32_t x, int32_t y, int32_t nx, int32_t ny, bool &north, bool &south, bool &east, bool &west)
{
  // Flags are only set, so several calls add up their links. A diagonal neighbour sets two flags
  // and an equal position sets none; only the direction counts, not the distance.
  if (nx < x) west = true;
  if (nx > x) east = true;
  if (ny < y) north = true;
  if (ny > y) south = true;
}

// A road in the display colour of its material; one of another material in
// yellow.
cell_lookst road_look(uint8_t character, const world_construction_squarest &square)
{
  if (square.mat_type != 0) return look_of(character, 6, 0, 0);
  int16_t foreground = 0, bright = 0;
  get_material_display_color(world, square.mat_type, square.mat_index, foreground, bright);
  // The background is 0 as well, so a foreground of 0 needs the bright bit to be visible.
  if (foreground == 0) bright = 1;
  // Plain 6 is the colour given above to roads of other materials, so a material with that colour
  // is shifted to 7 to stay distinct.
  if (foreground == 6 && bright == 0) foreground = 7;
  return look_of(character, int8_t(foreground), 0, int8_t(bright));
}

// Tunnels show on the world map too when both the world's parameters and the
// display settings ask for them always.
bool tunnels_on_world_map()
{
  return world.world_gen_params.show_embark_tunnel == 2 && d_init.embark_tunnel == D_INIT_EMBARK_TUNNEL_ALWAYS;
}

// Rule 1: a road on the surface or a tunnel on the first layer (or on the
// world map when tunnels are shown there).
bool construction_look(const world_datast &data, const region_detailsst &details, int32_t x, int32_t y,
                       int32_t layer, int32_t mode, cell_lookst &look)
{
  // In mode 5 a tunnel can therefore show whatever layer is viewed, the surface included, when
  // both settings agree.
  const bool tunnels = layer == 1 || (mode == 5 && tunnels_on_world_map());
  if (!data.constructions || !data.constructions->has_grid()) return false;
  auto *cell = data.constructions->cell_of(details.pos_x, details.pos_y);
  if (cell == nullptr) return false;
  for (const world_construction_squarest *square : *cell) {
    // The grid cell's list can hold pieces lying in other world squares, so the position is
    // compared for each piece.
    if (square == nullptr || square->x != details.pos_x || square->y != details.pos_y) continue;
    const int16_t kind = square->get_type();
    if (!(kind == WORLD_CONSTRUCTION_ROAD && layer == 0) && !(kind == WORLD_CONSTRUCTION_TUNNEL && tunnels)) continue;
    // The two coordinate lists are read in parallel; the shorter one sets the limit.
    const size_t count = std::min(square->tile_x.size(), square->tile_y.size());
    for (size_t i = 0; i < count; ++i) {
      if (square->tile_x[i] != x || square->tile_y[i] != y) continue;
      bool north = false, south = false, east = false, west = false;
      // List order is path order: a tile links to the entries just before and after it, not to
      // whatever tiles happen to touch it.
      if (i > 0) add_link(x, y, square->tile_x[i - 1], square->tile_y[i - 1], north, south, east, west);
      if (i + 1 < count) add_link(x, y, square->tile_x[i + 1], square->tile_y[i + 1], north, south, east, west);
      // A list with a single tile is both first and last, so it can take links from both ends of
      // the path.
      if (i == 0 || i + 1 == count) {
        // The ends of the list link toward the construction's neighbouring
        // world squares along its path.
        const world_constructionst *construction =
            data.constructions->find_world_construction(square->construction_id);
        if (construction != nullptr) {
          const size_t path = std::min(construction->square_x.size(), construction->square_y.size());
          for (size_t k = 0; k < path; ++k) {
            if (construction->square_x[k] != details.pos_x || construction->square_y[k] != details.pos_y) continue;
            // World square positions serve here instead of tile positions, because only the
            // direction matters. If the path came from square (4, 7) into (5, 7), the first tile
            // gets a west link.
            if (i == 0 && k > 0)
              add_link(details.pos_x, details.pos_y, construction->square_x[k - 1], construction->square_y[k - 1],
                       north, south, east, west);
            if (i + 1 == count && k + 1 < path)
              add_link(details.pos_x, details.pos_y, construction->square_x[k + 1], construction->square_y[k + 1],
                       north, south, east, west);
            // Only the first visit of the path to this square gives links.
            break;
          }
        }
      }
      if (kind == WORLD_CONSTRUCTION_TUNNEL)
        look = look_of(link_box_character(north, south, east, west, true), 0, 0, 1);
      else
        look = road_look(link_box_character(north, south, east, west, false), *square);
      // The first piece in the list that covers the tile decides its look; later ones are not
      // merged in.
      return true;
    }
  }
  return false;
}

const feature_initst *entry_feature(const world_datast &data, const region_detailsst &details,
                                    const feature_layer_entryst &entry)
{
  // The descriptions of a square whose details are drawn were loaded when the
  // details were made; a block let go since draws no local feature.
  if (entry.local_feature < 0) return nullptr;
  // Callers must expect null, both for entries that have no local feature and for features that
  // are not found.
  return data.find_square_feature(details.pos_x, details.pos_y, entry.local_feature);
}

// Rule 4: the tile's features on the viewed layer.
bool layer_look(const world_datast &data, const region_detailsst &details, int32_t x, int32_t y, int32_t layer,
                cell_lookst &look)
{
  // The first entry that matches wins. The layers stage adds local features to a tile before its
  // layer entries, so a pit comes ahead of the layer it opens into.
  for (const feature_layer_entryst *entry : details.feature_layers[x][y]) {
    if (entry == nullptr) continue;
    const feature_initst *local = entry_feature(data, details, *entry);
    if (local != nullptr && local->get_type() == FEATURE_PIT && local->top_layer_depth == layer) {
      look = look_of('#', 0, 0, 1);
      return true;
    }
    // Entries for local features carry no usable global index, and the bounds test skips them
    // before the array is read.
    if (entry->global_feature < 0 || size_t(entry->global_feature) >= data.underground_regions.size()) continue;
    const world_underground_regionst *region = data.underground_regions[size_t(entry->global_feature)];
    if (region == nullptr || region->feature_init == nullptr) continue;
    if (region->feature_init->get_type() != FEATURE_SUBTERRANEAN_FROM_LAYER || entry->layer_ref != layer) continue;
    // range_a was drawn between the region's lowest and highest openness; 50 and above takes the
    // open character.
    const bool open = entry->range_a >= 50;
    // -30000 means the tile has no liquid on this layer. With range_a 60, a dry tile gets
    // character 219 and a wet one 247.
    if (entry->liquid_z == -30000)
      look = look_of(open ? 219 : 197, 0, 0, 1);
    else
      look = look_of(open ? 247 : 197, 1, 0, 1);
    return true;
  }
  return false;
}

bool is_volcano_tile(const world_datast &data, const region_detailsst &details, int32_t x, int32_t y)
{
  for (const feature_layer_entryst *entry : details.feature_layers[x][y]) {
    if (entry == nullptr) continue;
    const feature_initst *local = entry_feature(data, details, *entry);
    // A top_layer_depth of -1 stands for the surface, so a volcano that ends below it is not shown
    // here.
    if (local != nullptr && local->get_type() == FEATURE_VOLCANO && local->top_layer_depth == -1) return true;
  }
  return false;
}

// Rule 5: a river crossing one of the tile's edges.
bool river_look(const world_datast &data, const region_detailsst &details, int32_t x, int32_t y, int32_t mode,
                cell_lookst &look)
{
  // Starts are stored per edge: the south edge of tile y is the north edge of tile y + 1, so index
  // 16 must exist for the last row and column.
  const bool north = details.river_y_start[x][y] >= 0, south = details.river_y_start[x][y + 1] >= 0;
  const bool west = details.river_x_start[x][y] >= 0, east = details.river_x_start[x + 1][y] >= 0;
  if (!north && !south && !west && !east) return false;
  const int32_t sx = details.pos_x, sy = details.pos_y;
  // The biome is that of the record's own square, not of the square that governs this tile, so one
  // answer holds for the whole river in it.
  const int32_t biome = data.get_biome_type(sx, sy);
  // Returning false lets the terrain rule draw the tile. For biomes 27 to 29 that happens only
  // where the elevation is below 99.
  if (biome == BIOME_TYPE_GLACIER || biome == BIOME_TYPE_TUNDRA || (biome >= 36 && biome <= 41) ||
      (biome >= 27 && biome <= 29 && details.elevation[x][y] < 99))
    return false;
  if (mode == 20) {
    // This index needs a square inside the world; the caller has already returned for any other.
    const world_squarest &square = data.squares[size_t(sx)][size_t(sy)];
    const int32_t evil = square.values[WORLD_FIELD_EVIL];
    // The evil bands are 95 and up, 66 to 94, and the rest. They set colours only; the 0 passed as
    // character is replaced further down.
    if (evil > 94)
      look = look_of(0, 4, 0, 0);
    else if (evil > 65)
      look = look_of(0, 6, 0, 0);
    else
      look = look_of(0, square.flags.is_set(WORLD_SQUARE_RIVER_BRANCH) ? 3 : 1, 0, 1);
    int16_t path_index = -1;
    if (data.find_river_of_square(sx, sy, path_index) == nullptr)
      look.character = 247;
    else
      look.character = link_box_character(north, south, east, west, (details.tile_flags[x][y] & 4) != 0);
    return true;
  }
  look = look_of(link_box_character(north, south, east, west, true), 1, 0, 1);
  return true;
}

cell_lookst tile_look(const world_datast &data, const region_detailsst &details, const region_tiles_viewst &view,
                      int32_t x, int32_t y, bool selected, uint32_t tick)
{
  cell_lookst look;
  // On for the first half of each second: tick 1499 gives 499 and shows, tick 1500 gives 500 and
  // hides.
  const bool blink_on = tick % 1000 < 500;
  const bool square_inside = inside_world(data, details.pos_x, details.pos_y);
  // Mode 19 skips constructions, volcanoes and rivers and goes on to the terrain. The world test
  // comes first because the rules below look up data by the square's position.
  if (view.mode != 19 && square_inside) {
    if (construction_look(data, details, x, y, view.layer, view.mode, look)) return look;
    // In the whole square view a selected volcano tile trades its background of 6 for 0, which
    // makes the selection visible.
    if (view.layer == 0 && is_volcano_tile(data, details, x, y))
      return look_of(247, 4, (view.whole_square && selected) ? 0 : 6, 0);
  }
  if (!square_inside) {
    if (view.mode != 19 && blink_on) return look_of('X', 2, 0, 1);
    return look;
  }
  // An underground view ends here whether or not a feature was found, so rivers and terrain never
  // show through it.
  if (view.layer != 0) {
    if (view.mode != 20) layer_look(data, details, x, y, view.layer, look);
    return look;
  }
  if (view.mode != 19 && river_look(data, details, x, y, view.mode, look)) return look;
  // Mode 20 draws rivers but no terrain; its other tiles stay as they were.
  if (view.mode == 20) return look;
  // The terrain of the world square that governs the tile.
  int16_t gx = details.pos_x, gy = details.pos_y;
  // Near the borders this may name a neighbouring square, so the terrain can change within the 16
  // by 16 tiles.
  get_midmap_effective_coords(data, details, gx, gy, x, y);
  if (!inside_world(data, gx, gy)) return look;
  const world_map_cellst cell = world_map_square_cell(data, gx, gy, view.mode, false, false, tick, gx, gy);
  if (cell.drawn) look = look_of(cell.character, cell.foreground, cell.background, cell.bright);
  return look;
}

// The character of a footprint cell: a double-line box around footprints of
// 3 by 3 or more, the type's character inside and over smaller ones.
uint8_t footprint_character(const site_footprint_lookst &look, int32_t x, int32_t y, int32_t x1, int32_t x2,
                            int32_t y1, int32_t y2)
{
  // The limits are inclusive: x1 4 and x2 6 make three tiles, a difference of 2, which is just
  // enough for a box. Corners are tested before sides because a corner cell also meets both side
  // tests.
  if (x2 - x1 < 2 || y2 - y1 < 2) return look.inside;
  const bool west = x == x1, east = x == x2, north = y == y1, south = y == y2;
  if (north && west) return 201;
  if (north && east) return 187;
  if (south && west) return 200;
  if (south && east) return 188;
  if (north || south) return 205;
  if (west || east) return 186;
  return look.inside;
}

bool cell_inside_clip(int32_t column, int32_t row)
{
  // The clip rectangle alone is not relied on; the cell must also lie within the grid's own size.
  return column >= gps.clip_left && column <= gps.clip_right && row >= gps.clip_top && row <= gps.clip_bottom &&
         column >= 0 && row >= 0 && column < gps.columns && row < gps.rows;
}

}  // namespace

site_footprint_lookst site_footprint_look(int16_t type, bool selected)
{
  site_footprint_lookst look;
  if (type < 0 || type > 10) return look;
  look.drawn = true;
  // The first three values are the selected colours, the last three the dimmed ones. Type 4 gives
  // 2, 0, 1 when selected and 6, 0, 1 when not.
  auto colour = [&](int8_t fg, int8_t bg, int8_t br, int8_t dim_fg, int8_t dim_bg, int8_t dim_br) {
    look.foreground = selected ? fg : dim_fg;
    look.background = selected ? bg : dim_bg;
    look.bright = selected ? br : dim_br;
  };
  // Sites keep no kind detail record yet, so lairs and tombs take the plain
  // marker and colours, and castles those of the mountain halls.
  switch (type) {
    case 1: colour(5, 0, 1, 0, 0, 1); look.inside = 227; break;
    case 4: colour(2, 0, 1, 6, 0, 1); look.inside = 140; break;
    case 6: colour(4, 0, 1, 4, 0, 0); look.inside = 88; break;
    case 9: colour(6, 0, 1, 6, 0, 0); look.inside = 15; break;
    case 2: colour(7, 0, 0, 0, 0, 1); look.inside = 7; break;
    case 7: colour(7, 0, 0, 0, 0, 1); look.inside = 7; break;
    case 10: colour(7, 0, 0, 0, 0, 1); look.inside = 48; break;
    case 8: colour(7, 0, 1, 7, 0, 0); look.inside = 9; break;
    case 5: colour(7, 0, 1, 7, 0, 0); look.inside = 35; break;
    default: colour(7, 0, 1, 7, 0, 0); look.inside = 234; break;  // 0 and 3
  }
  return look;
}

void draw_region_details_tiles(const world_datast &data, const region_detailsst &details,
                               const region_tiles_viewst &view, const std::vector<world_sitest *> *sites,
                               uint32_t tick)
{
  // With whole_square the from and to fields are only a selection and do not limit the loop;
  // otherwise they are the range drawn, cut to 0 to 15.
  const int32_t x_from = view.whole_square ? 0 : std::max(view.x_from, 0);
  const int32_t x_to = view.whole_square ? 15 : std::min(view.x_to, 15);
  const int32_t y_from = view.whole_square ? 0 : std::max(view.y_from, 0);
  const int32_t y_to = view.whole_square ? 15 : std::min(view.y_to, 15);
  for (int32_t x = x_from; x <= x_to; ++x) {
    for (int32_t y = y_from; y <= y_to; ++y) {
      // With screen_x 10, x_from 4 and tile 6, the whole view uses column 16, while a partial view
      // starts at its own first tile and uses column 12.
      const int32_t column = view.whole_square ? view.screen_x + x : view.screen_x + x - view.x_from;
      const int32_t row = view.whole_square ? view.screen_y + y : view.screen_y + y - view.y_from;
      if (!cell_inside_clip(column, row)) continue;
      const bool selected = x >= view.x_from && x <= view.x_to && y >= view.y_from && y <= view.y_to;
      const cell_lookst look = tile_look(data, details, view, x, y, selected, tick);
      if (!look.drawn) continue;
      // The cursor takes the row first, then the column.
      gps.set_cursor(row, column);
      gps.set_color(look.foreground, look.background, look.bright != 0);
      gps.put_char(look.character, 1);
    }
  }
  if (sites == nullptr) return;
  // Going backward, sites earlier in the list are written last and so end up on top where
  // footprints overlap.
  for (auto it = sites->rbegin(); it != sites->rend(); ++it) {
    const world_sitest *site = *it;
    if (site == nullptr) continue;
    // Global tiles become tiles of this square: with pos_x 3, global 50 is 2. The limits may fall
    // outside 0 to 15, and the loops below cut them to the range drawn.
    const int32_t x1 = site->global_x1 - details.pos_x * 16, x2 = site->global_x2 - details.pos_x * 16;
    const int32_t y1 = site->global_y1 - details.pos_y * 16, y2 = site->global_y2 - details.pos_y * 16;
    for (int32_t x = std::max(x1, x_from); x <= std::min(x2, x_to); ++x) {
      for (int32_t y = std::max(y1, y_from); y <= std::min(y2, y_to); ++y) {
        const int32_t column = view.whole_square ? view.screen_x + x : view.screen_x + x - view.x_from;
        const int32_t row = view.whole_square ? view.screen_y + y : view.screen_y + y - view.y_from;
        if (!cell_inside_clip(column, row)) continue;
        // Outside the whole square view footprints always take the dimmed colours.
        const bool selected =
            view.whole_square && x >= view.x_from && x <= view.x_to && y >= view.y_from && y <= view.y_to;
        const site_footprint_lookst look = site_footprint_look(site->type, selected);
        if (!look.drawn) continue;
        gps.set_cursor(row, column);
        gps.set_color(look.foreground, look.background, look.bright != 0);
        // The uncut limits are passed on, so a footprint that runs into the next square gets no
        // false side at the border.
        gps.put_char(footprint_character(look, x, y, x1, x2, y1, y2), 1);
      }
    }
  }
}
