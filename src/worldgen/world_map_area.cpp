#include "worldgen/world_map_area.h"

#include <algorithm>
#include <cstdlib>

#include "history/army.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"
#include "worldgen/world_appearance.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// The box-drawing character joining the sides named (north, south, east,
// west), single or double lines; a single side is a dot.
uint8_t joining_character(bool n, bool s, bool e, bool w, bool double_line)
{
  static constexpr uint8_t SINGLE[16] = {0,   196, 196, 196, 179, 218, 191, 194,
                                         179, 192, 217, 193, 179, 195, 180, 197};
  static constexpr uint8_t DOUBLE[16] = {0,   205, 205, 205, 186, 201, 187, 203,
                                         186, 200, 188, 202, 186, 204, 185, 206};
  const int32_t k = (n ? 8 : 0) + (s ? 4 : 0) + (e ? 2 : 0) + (w ? 1 : 0);
  if (k == 0) return 0;
  if (k == 1 || k == 2 || k == 4 || k == 8) return 7;
  return double_line ? DOUBLE[k] : SINGLE[k];
}

world_map_cellst cell(uint8_t character, int8_t fg, int8_t bg, int8_t bright)
{
  world_map_cellst c;
  c.drawn = true;
  c.character = character;
  c.foreground = fg;
  c.background = bg;
  c.bright = bright;
  return c;
}

bool road_cell(const world_datast &data, int32_t x, int32_t y, bool parchment, world_map_cellst &out)
{
  if (!data.constructions || !data.constructions->has_grid()) return false;
  world_constructionsst &holder = *data.constructions;
  const std::vector<world_construction_squarest *> *list = holder.cell_of(x, y);
  if (!list) return false;
  bool n = false, s = false, e = false, w = false, material = false;
  for (size_t i = list->size(); i-- > 0;) {
    const world_construction_squarest *sq = (*list)[i];
    if (!sq || sq->x != x || sq->y != y || sq->get_type() != WORLD_CONSTRUCTION_ROAD) continue;
    const world_constructionst *c = holder.find_world_construction(sq->construction_id);
    if (!c) continue;
    for (size_t k = 0; k < c->square_x.size(); ++k) {
      if (c->square_x[k] != x || c->square_y[k] != y) continue;
      for (size_t j : {k - 1, k + 1}) {
        if (j >= c->square_x.size()) continue;
        if (c->square_x[j] < x) w = true;
        if (c->square_x[j] > x) e = true;
        if (c->square_y[j] < y) n = true;
        if (c->square_y[j] > y) s = true;
      }
      break;
    }
    if (sq->mat_type == 0) material = true;
  }
  const uint8_t ch = joining_character(n, s, e, w, false);
  if (!ch) return false;
  // The material's own colour waits for the material display colours.
  if (!material) out = parchment ? cell(ch, 0, 6, 0) : cell(ch, 6, 0, 0);
  else out = parchment ? cell(ch, 7, 6, 0) : cell(ch, 7, 0, 0);
  return true;
}

bool river_cell(const world_datast &data, int32_t x, int32_t y, bool parchment, world_map_cellst &out)
{
  // Without the chunk index a river is found only by walking every path,
  // far too slow for a frame: until the index is made the rivers wait.
  if (data.chunk_index.empty()) return false;
  int16_t at = -1;
  const world_riverst *river = data.find_river_of_square(x, y, at);
  if (!river || at < 0 || size_t(at) >= river->flow.size()) return false;
  const int32_t flow = river->flow[size_t(at)];
  if (flow < 1000) return false;
  const int32_t evil = data.value(x, y, WORLD_SQUARE_EVILNESS);
  auto colours = [&](int8_t &fg, int8_t &bg, int8_t &br) {
    bg = 0;
    br = 0;
    if (evil >= 95) fg = 4;
    else if (evil >= 66) fg = 6;
    else if (flow >= 10000) fg = 1;
    else if (flow >= 5000) fg = 1, br = 1;
    else fg = 3, br = 1;
    if (parchment) fg = 1, bg = 6, br = 0;
  };
  // A mouth into a lake below the coast, for a large river.
  if (size_t(at) + 1 == river->path_x.size() && flow >= 10000) {
    bool lake = false;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && data.in_map(x + dx, y + dy) && data.flag(x + dx, y + dy, WORLD_SQUARE_IS_LAKE) &&
            data.value(x + dx, y + dy, WORLD_SQUARE_ELEVATION) < 100)
          lake = true;
    if (lake) {
      int8_t fg = evil >= 95 ? 4 : evil >= 66 ? 6 : 1, bg = 0;
      if (parchment && evil < 66) bg = 6;
      // The triangle toward the end point; of two, the first keeps the cell.
      uint8_t ch = 0;
      if (river->end_x < x) ch = 16;
      else if (river->end_x > x) ch = 17;
      else if (river->end_y > y) ch = 30;
      else if (river->end_y < y) ch = 31;
      if (ch) {
        out = cell(ch, fg, bg, 0);
        return true;
      }
    }
  }
  auto arm = [&](int32_t bit, int32_t dx, int32_t dy) {
    if (!data.flag(x, y, bit)) return false;
    const int32_t nx = x + dx, ny = y + dy;
    return !(data.in_map(nx, ny) && data.flag(nx, ny, WORLD_SQUARE_HAS_RIVER) &&
             data.flag(nx, ny, WORLD_SQUARE_RIVER_BRANCH));
  };
  const uint8_t ch = joining_character(arm(WORLD_SQUARE_RIVER_NORTH, 0, -1), arm(WORLD_SQUARE_RIVER_SOUTH, 0, 1),
                                       arm(WORLD_SQUARE_RIVER_EAST, 1, 0), arm(WORLD_SQUARE_RIVER_WEST, -1, 0),
                                       flow >= 20000);
  if (!ch) return false;
  int8_t fg = 0, bg = 0, br = 0;
  colours(fg, bg, br);
  out = cell(ch, fg, bg, br);
  return true;
}

bool mode_shows_snow(int32_t mode) { return mode != WORLD_MAP_VIEW_EXPORT && (mode < 1 || mode > 5); }

void draw_travel_paths(const world_map_draw_optionsst &options, int32_t left, int32_t top, int32_t cw, int32_t ch,
                       int32_t x0, int32_t y0, int32_t width, int32_t height);

// The overview's sign of a site by its type; 0 for none.
uint8_t overview_site_character(const world_sitest &site)
{
  switch (site.type) {
  case 0:
  case 3: return 234;
  case 1: return 227;
  case 2: return 7;
  case 4: return 140;
  case 5: return 35;
  case 6: return 88;
  case 7: return 7;    // labyrinths and shrines are not told apart yet
  case 8: return 9;    // nor towers and vodas among the castles
  case 9: return 15;
  case 10: return site.detail_kind == 2 ? 254 : 48;
  default: return 0;
  }
}

// The first site in the overview cell's block of squares held by one of the
// chosen civilisations, drawn by its type.
bool overview_site_cell(const world_datast &data, int32_t x, int32_t y, int32_t cw, int32_t ch, bool parchment,
                        const std::vector<int32_t> &civilisations, world_map_cellst &out)
{
  const int32_t x1 = std::max(x - cw / 2, 0), y1 = std::max(y - ch / 2, 0);
  const int32_t x2 = std::min(x - cw / 2 + cw, data.width), y2 = std::min(y - ch / 2 + ch, data.height);
  for (int32_t bx = x1; bx < x2; ++bx)
    for (int32_t by = y1; by < y2; ++by) {
      if (!data.flag(bx, by, WORLD_SQUARE_HAS_SITE)) continue;
      const world_sitest *site = data.get_square_display_site(bx, by);
      const historical_entityst *civilisation = site ? get_site_civilization(*site) : nullptr;
      if (!civilisation || !std::binary_search(civilisations.begin(), civilisations.end(), civilisation->id)) continue;
      const uint8_t character = overview_site_character(*site);
      if (!character) return false;
      out = cell(character, 1, parchment ? 6 : 0, 1);
      return true;
    }
  return false;
}

}  // namespace

world_map_cellst draw_site_map_character(const world_sitest &site, bool parchment, int32_t mode)
{
  (void)mode;
  const uint8_t character = overview_site_character(site);
  if (!character) return {};
  if (parchment) return cell(character, 0, 6, 0);
  // The player's own site stands out in yellow.
  if (site.id == plotinfo.site_id && site.id != -1) return cell(character, 6, 0, 1);
  return cell(character, 7, 0, 1);
}

world_map_cellst world_map_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                                       bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y)
{
  world_map_cellst out;
  if (!data.in_map(x, y)) return out;
  const world_squarest &sq = data.square(x, y);
  const int16_t *v = sq.values;
  const int32_t evil = v[WORLD_SQUARE_EVILNESS];

  // Fog over the squares in sight on the travel map.
  if (mode == WORLD_MAP_VIEW_TRAVEL && sq.flags.is_set(WORLD_SQUARE_IN_VIEW)) {
    const uint32_t t = tick % 500;
    const int32_t dx = std::abs(x - focus_x), dy = std::abs(y - focus_y);
    const bool discovered = sq.flags.is_set(WORLD_SQUARE_DISCOVERED);
    const int32_t fog = data.get_fog_level(x, y);
    if (!(dx <= 1 && dy <= 1 && t >= 250) && fog > 0) {
      const bool spared = fog == 1 && dx <= 2 && dy <= 2 && t >= 250;
      if (!spared) {
        if (t < 250 || !discovered) return cell(uint8_t(175 + fog), 7, 0, 1);
        parchment = true;
      }
    }
  }

  // An army in sight on the travel map, by its number of members.
  if (mode == WORLD_MAP_VIEW_TRAVEL && sq.flags.is_set(WORLD_SQUARE_ARMIES_SHOWN) &&
      sq.flags.is_set(WORLD_SQUARE_IN_VIEW))
    for (const armyst *army : world.armies) {
      if (!army || army->pos_x / 48 != x || army->pos_y / 48 != y || army->members.empty()) continue;
      if (army->flags.is_set(0) || army->flags.is_set(1)) continue;
      const size_t members = army->members.size();
      return cell(members < 25 ? 45 : members < 100 ? 61 : 240, 7, 0, 0);
    }

  // A site draws itself; the overview marks only the chosen civilisations'
  // sites, by blocks of squares (the caller's step).
  if (sq.flags.is_set(WORLD_SQUARE_HAS_SITE) && mode != WORLD_MAP_VIEW_OVERVIEW)
    if (const world_sitest *site = data.get_square_display_site(x, y)) {
      out = draw_site_map_character(*site, parchment, mode);
      if (out.drawn) return out;
    }

  if (sq.flags.is_set(WORLD_SQUARE_HAS_CONSTRUCTION) && mode != WORLD_MAP_VIEW_OVERVIEW &&
      road_cell(data, x, y, parchment, out))
    return out;

  if (sq.flags.is_set(WORLD_SQUARE_IS_PEAK)) {
    const bool snow = v[WORLD_SQUARE_SNOW_COVER] > 0 && mode_shows_snow(mode);
    const int32_t top = early_generation ? 400 : 250;
    int8_t fg = 7, br = 0, bg = 0;
    if (evil >= 95) fg = 5, br = 1;
    else if (evil >= 66) fg = 5;
    else if (evil < 33) fg = 6, br = 1;
    else if (snow) fg = v[WORLD_SQUARE_ELEVATION] == top ? 3 : 7, br = 1;
    if (parchment) fg = 0, bg = 6, br = 0;
    const mountain_peakst *peak = data.find_peak_at(x, y);
    if (peak && peak->flags.is_set(0)) {
      if (parchment) fg = 4, bg = 6, br = 0;
      else if (snow) fg = 4, br = 0;
      else fg = 4, br = 1;
    }
    return cell(94, fg, bg, br);
  }

  if (sq.flags.is_set(WORLD_SQUARE_IS_LAKE)) {
    if (parchment) return cell(126, 1, 6, 0);
    if (evil >= 95) return cell(126, 4, 0, 0);
    if (evil >= 66) return cell(126, 6, 0, 0);
    if (evil < 33) return cell(126, 3, 0, 1);
    return cell(126, 1, 0, 1);
  }

  if (sq.flags.is_set(WORLD_SQUARE_HAS_RIVER) && !sq.flags.is_set(WORLD_SQUARE_RIVER_BRANCH) &&
      v[WORLD_SQUARE_TEMPERATURE] > -5 && mode != WORLD_MAP_VIEW_OVERVIEW && !early_generation &&
      river_cell(data, x, y, parchment, out))
    return out;

  square_appearance_argsst args;
  args.moisture = v[WORLD_SQUARE_VEGETATION];
  args.parchment = parchment;
  args.early_generation = early_generation;
  args.view_mode = mode;
  const square_appearancest look = get_square_terrain_appearance(data, x, y, args);
  if (look.drawn) out = cell(look.character, look.foreground, look.background, look.bright);
  return out;
}

void draw_world_map_area(const world_datast &data, int16_t cx, int16_t cy, int32_t x0, int32_t y0, int32_t width,
                         int32_t height, bool no_cursor, int32_t mode, bool early_generation,
                         const world_map_draw_optionsst *options)
{
  if (data.width <= 0 || data.height <= 0 || width < 1 || height < 1) return;
  int32_t cw = 1, ch = 1;
  if (mode == WORLD_MAP_VIEW_OVERVIEW) {
    cw = width < 2 ? data.width / width : (data.width - 2 + width) / width;
    ch = width < 2 ? data.height / height : (data.height - 2 + height) / height;
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
  }
  int32_t left = 0, top = 0;
  if (mode == WORLD_MAP_VIEW_OVERVIEW) {
    left = cw / 2;
    top = ch / 2;
  } else if (mode == WORLD_MAP_VIEW_EXPORT || mode == WORLD_MAP_VIEW_KEEPSTEAD) {
    left = cx;
    top = cy;
  } else {
    left = cx - width / 2;
    top = cy - height / 2;
  }
  static constexpr int32_t PLAIN_MODES[] = {1, 2, 3, 4, 5, 7, 18, 23};
  bool parchment = std::find(std::begin(PLAIN_MODES), std::end(PLAIN_MODES), mode) == std::end(PLAIN_MODES);
  if (options && (options->flags & WORLD_MAP_OPTION_PARCHMENT)) parchment = true;
  const uint32_t tick = get_tick_count();
  const bool cursor_shown = !no_cursor && tick % 500 < 250;
  int32_t cursor_column = -1, cursor_row = -1;

  for (int32_t x = left; x < left + width * cw && x < data.width; x += cw) {
    if (x < 0) continue;
    for (int32_t y = top; y < top + height * ch && y < data.height; y += ch) {
      if (y < 0) continue;
      const int32_t column = (x - left) / cw + x0, row = (y - top) / ch + y0;
      const world_squarest &sq = data.square(x, y);
      bool square_parchment = parchment;
      if (mode == WORLD_MAP_VIEW_TRAVEL) {
        if (!sq.flags.is_set(WORLD_SQUARE_DISCOVERED) && !sq.flags.is_set(WORLD_SQUARE_IN_VIEW) &&
            !sq.flags.is_set(WORLD_SQUARE_IN_FAR_VIEW))
          continue;
        square_parchment = !sq.flags.is_set(WORLD_SQUARE_IN_VIEW);
      }
      if (mode == WORLD_MAP_VIEW_ADVENTURE_LOG && !sq.flags.is_set(WORLD_SQUARE_DISCOVERED)) continue;
      world_map_cellst look;
      if (mode != WORLD_MAP_VIEW_OVERVIEW || !options || !options->civilisation_ids ||
          !overview_site_cell(data, x, y, cw, ch, square_parchment, *options->civilisation_ids, look))
        look = world_map_square_cell(data, x, y, mode, square_parchment, early_generation, tick, cx, cy);
      if (look.drawn) {
        gps.set_cursor(row, column);
        gps.set_color(look.foreground, look.background, look.bright != 0);
        gps.put_char(look.character, 1);
      }
      // The travel map shows nothing more of a square neither seen nor in sight.
      if (mode == WORLD_MAP_VIEW_TRAVEL && !sq.flags.is_set(WORLD_SQUARE_DISCOVERED) &&
          !sq.flags.is_set(WORLD_SQUARE_IN_VIEW))
        continue;
      if (!cursor_shown) continue;
      const bool focus = mode == WORLD_MAP_VIEW_OVERVIEW
                             ? cx >= x - cw / 2 && cx < x - cw / 2 + cw && cy >= y - ch / 2 && cy < y - ch / 2 + ch
                             : x == cx && y == cy;
      if (!focus) continue;
      static constexpr int32_t X_MODES[] = {1, 2, 3, 4, 5, 8, 23, 24};
      const bool x_mark = std::find(std::begin(X_MODES), std::end(X_MODES), mode) != std::end(X_MODES);
      gps.set_cursor(row, column);
      gps.set_color(x_mark ? 6 : 7, 0, x_mark);
      gps.put_char(x_mark ? 88 : 64, 1);
      cursor_column = column;
      cursor_row = row;
    }
  }
  if (!options) return;

  // A square's cell, false outside the view.
  auto cell_of = [&](int32_t sx, int32_t sy, int32_t &column, int32_t &row) {
    if (sx < left || sy < top) return false;
    column = (sx - left) / cw + x0;
    row = (sy - top) / ch + y0;
    return column < x0 + width && row < y0 + height;
  };
  auto put = [&](int32_t column, int32_t row, uint8_t character, int32_t fg, int32_t bg, int32_t bright) {
    gps.set_cursor(row, column);
    gps.set_color(int8_t(fg), int8_t(bg), bright != 0);
    gps.put_char(character, 1);
  };
  auto on_cursor = [&](int32_t column, int32_t row) { return column == cursor_column && row == cursor_row; };

  if ((options->flags & WORLD_MAP_OPTION_MAP_MARKS) && tick % 1000 < 500)
    for (const world_map_markst &mark : data.map_marks) {
      int32_t column = 0, row = 0;
      if (!cell_of(mark.x, mark.y, column, row) || on_cursor(column, row)) continue;
      put(column, row, mark.character, mark.colour % 8, mark.background, mark.colour / 8);
    }

  // The travel paths up to the one being followed.
  if (options->paths) draw_travel_paths(*options, left, top, cw, ch, x0, y0, width, height);

  if (const world_map_linesst *lines = options->travel_lines) {
    const uint32_t pulse = tick / 300;
    const int32_t right = left + width * cw - 1, bottom = top + height * ch - 1;
    for (const world_map_linesst::linest &line : lines->lines) {
      if (std::max(line.x1, line.x2) < left || std::min(line.x1, line.x2) > right ||
          std::max(line.y1, line.y2) < top || std::min(line.y1, line.y2) > bottom)
        continue;
      compute_line_2d(world, int16_t(line.x1), int16_t(line.y1), int16_t(line.x2), int16_t(line.y2));
      const point_bufferst &buffer = world.path_state.points();
      const int32_t n = buffer.count[0];
      for (int32_t k = 0; k < n; ++k) {
        int32_t column = 0, row = 0;
        if (!cell_of(buffer.entries[0][k].x, buffer.entries[0][k].y, column, row) || on_cursor(column, row)) continue;
        if (k == n - 1) put(column, row, line.end_character, line.foreground, line.background, line.bright);
        else if (std::abs(k - int32_t(pulse % uint32_t(n))) <= 1)
          put(column, row, 250, line.foreground, line.background, line.bright);
      }
    }
    for (const world_map_linesst::pointst &point : lines->points) {
      int32_t column = 0, row = 0;
      if (!cell_of(point.x, point.y, column, row) || on_cursor(column, row)) continue;
      put(column, row, point.character, point.foreground, point.background, point.bright);
    }
  }
}

bool world_map_linesst::add_line(const linest &line)
{
  if (lines.size() >= CAPACITY) return false;
  lines.push_back(line);
  return true;
}

bool world_map_linesst::add_point(const pointst &point)
{
  if (points.size() >= CAPACITY) return false;
  points.push_back(point);
  return true;
}

namespace {

void draw_travel_paths(const world_map_draw_optionsst &options, int32_t left, int32_t top, int32_t cw, int32_t ch,
                       int32_t x0, int32_t y0, int32_t width, int32_t height)
{
  const std::vector<world_map_pathst> &paths = *options.paths;
  for (int32_t p = 0; p < int32_t(paths.size()) && p <= options.current_path; ++p) {
    const world_map_pathst &path = paths[size_t(p)];
    int32_t n = std::min(path.count, 64) - 1;
    if (p == options.current_path) n = std::min(n, options.current_point);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t column = (path.x[k] - left) / cw + x0, row = (path.y[k] - top) / ch + y0;
      if (path.x[k] < left || path.y[k] < top || column >= x0 + width || row >= y0 + height) continue;
      const bool last = p == options.current_path && k == n - 1;
      gps.set_cursor(row, column);
      gps.set_color(4, 0, last);
      gps.put_char(19, 1);
    }
  }
}

}  // namespace
