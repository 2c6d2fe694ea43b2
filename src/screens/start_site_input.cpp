// The embark site chooser's input: the world view and the zoomed-in view,
// the finder and civilisation pages, the embark rectangle's size, validity
// and warnings.
#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/d_init.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/grid_mouse.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t FINDER_PAGE_ROWS = 11;
constexpr int32_t CIV_PAGE_ROWS = 9;

bool leaving(const ui_key_set &keys)
{
  return keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click);
}

void take_leave(ui_key_set &keys)
{
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  enabler.mouse_right_click = false;
  keys.clear();
  gps.request_redraw(2);
}

// The cursor step of the keys, fast keys by the fast speeds.
void cursor_step(const ui_key_set &keys, int32_t horizontal, int32_t horizontal_fast, int32_t vertical,
                 int32_t vertical_fast, int32_t &dx, int32_t &dy)
{
  dx = dy = 0;
  if (keys.count(interface_key::CURSOR_UP)) dy -= vertical;
  if (keys.count(interface_key::CURSOR_DOWN)) dy += vertical;
  if (keys.count(interface_key::CURSOR_LEFT)) dx -= horizontal;
  if (keys.count(interface_key::CURSOR_RIGHT)) dx += horizontal;
  if (keys.count(interface_key::CURSOR_UP_FAST)) dy -= vertical_fast;
  if (keys.count(interface_key::CURSOR_DOWN_FAST)) dy += vertical_fast;
  if (keys.count(interface_key::CURSOR_LEFT_FAST)) dx -= horizontal_fast;
  if (keys.count(interface_key::CURSOR_RIGHT_FAST)) dx += horizontal_fast;
}

bool blocks_embark(const world_sitest &site)
{
  switch (site.type) {
  case 2: case 6: case 7: case 9: return false;  // caves, important locations, lairs, camps
  default: return !(site.flags & 0x5u);
  }
}

}  // namespace

int32_t finder_criterion_highest(int32_t id)
{
  if (id == 0 || id == 1) return 16;
  if (id >= 2 && id <= 7) return 2;
  if (id == 19) return 3;
  return 1;
}

int32_t step_finder_criterion(int32_t id, int32_t value, int32_t step)
{
  const int32_t highest = finder_criterion_highest(id);
  if (id == 0 || id == 1) {
    value += step;
    if (value > 16) value = 1;
    if (value < 1) value = 16;
    return value;
  }
  value -= step;
  if (value < -1) value = highest;
  if (value > highest) value = -1;
  return value;
}

void viewscreen_choose_start_sitest::move_world_view(int32_t dx, int32_t dy)
{
  const world_datast *data = world.world_data;
  if (!data || data->width <= 0 || data->height <= 0) return;
  world_view_x = std::clamp(world_view_x + dx, 0, data->width - 1);
  world_view_y = std::clamp(world_view_y + dy, 0, data->height - 1);
  embark_square_x = int16_t(world_view_x);
  embark_square_y = int16_t(world_view_y);
  gps.request_redraw(2);
}

void viewscreen_choose_start_sitest::move_local_view(int32_t dx, int32_t dy)
{
  const world_datast *data = world.world_data;
  if (!data || data->width <= 0 || data->height <= 0) return;
  local_view_x = std::clamp(local_view_x + dx, 0, 16 * data->width - 1);
  local_view_y = std::clamp(local_view_y + dy, 0, 16 * data->height - 1);
  gps.request_redraw(2);
}

void viewscreen_choose_start_sitest::click_finder_row(size_t index, int32_t step)
{
  if (index >= finder_rows.size()) return;
  const int32_t row = finder_rows[index];
  if (row >= FINDER_METAL_ROW_BASE) {
    const int16_t metal = int16_t(row - FINDER_METAL_ROW_BASE);
    auto in = [metal](std::vector<int16_t> &list) {
      auto it = std::lower_bound(list.begin(), list.end(), metal);
      return std::pair{it, it != list.end() && *it == metal};
    };
    auto [yes_at, required] = in(finder_inorganics_yes);
    auto [no_at, excluded] = in(finder_inorganics_no);
    if (required) {
      finder_inorganics_yes.erase(yes_at);
      finder_inorganics_no.insert(no_at, metal);
    } else if (excluded) {
      finder_inorganics_no.erase(no_at);
    } else {
      finder_inorganics_yes.insert(yes_at, metal);
    }
  } else if (row >= 0 && row < FINDER_CRITERION_COUNT) {
    finder_values[size_t(row)] = step_finder_criterion(row, finder_values[size_t(row)], step);
  }
  gps.request_redraw(2);
}

void viewscreen_choose_start_sitest::begin_finder_search()
{
  finder_result = -1;
  finder_best_x = -1;
  finder_search_row = finder_search_col = 0;
  finder_sub_x = finder_sub_y = 0;
  finder_best_score = 0;
  if (world_datast *data = world.world_data)
    for (auto &column : data->squares)
      for (world_squarest &square : column) square.finder_value = -1;
}

void viewscreen_choose_start_sitest::choose_origin(size_t index)
{
  if (index >= civ_choices.size()) return;
  const historical_entityst &civ = *civ_choices[index];
  plotinfo.civ_id = civ.id;
  plotinfo.site_id = -1;
  plotinfo.group_id = -1;
  plotinfo.race_id = civ.race;
  local_view = false;
  gps.request_redraw(2);
}

void viewscreen_choose_start_sitest::resize_embark(int32_t dwidth, int32_t dheight)
{
  const int32_t most = std::max(2, d_init.max_embark_dim);
  embark_width = std::clamp(embark_width + dwidth, 2, most);
  embark_height = std::clamp(embark_height + dheight, 2, most);
  gps.request_redraw(2);
}

bool viewscreen_choose_start_sitest::is_embark_rectangle_valid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
  if (reclaim_choice != -1) return true;
  const world_datast *data = world.world_data;
  if (!data) return false;
  for (const world_sitest *site : data->sites)
    if (site && blocks_embark(*site) && x1 <= site->global_x2 && x2 >= site->global_x1 && y1 <= site->global_y2 &&
        y2 >= site->global_y1)
      return false;
  if (x1 < 0 || y1 < 0 || x2 >= 16 * data->width || y2 >= 16 * data->height || x1 > x2) return false;
  // Until region details are made here every tile lies in its own square.
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      const int32_t biome = data->get_biome_type(x / 16, y / 16);
      if (biome != 0 && (biome < 27 || biome > 47)) return true;
    }
  return false;
}

int16_t viewscreen_choose_start_sitest::compute_embark_warnings(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  int16_t bits = 0;
  const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
  const int32_t default_area = std::max(1, d_init.embark_rect_width * d_init.embark_rect_height);
  if (d_init.play_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS)) bits |= EMBARK_WARNING_ALWAYS;
  if (w * h > default_area) bits |= EMBARK_WARNING_LARGE;
  if (x1 >= x2 || y1 >= y2) bits |= EMBARK_WARNING_NARROW;
  if (bits & EMBARK_WARNING_LARGE) bits &= ~EMBARK_WARNING_NARROW;
  pending_x1 = x1;
  pending_y1 = y1;
  pending_x2 = x2;
  pending_y2 = y2;
  embark_x1 = int16_t(x1);
  embark_y1 = int16_t(y1);
  embark_x2 = int16_t(x2);
  embark_y2 = int16_t(y2);
  const world_datast *data = world.world_data;
  if (!data) return bits;
  for (int32_t x = x1; x <= x2 && !bits; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      const int32_t sx = x / 16, sy = y / 16;
      if (!data->in_map(sx, sy)) continue;
      if (data->value(sx, sy, WORLD_SQUARE_SALINITY) >= 66) bits |= EMBARK_WARNING_SALT_WATER;
      if (data->value(sx, sy, WORLD_SQUARE_SAVAGERY) >= 66) bits |= EMBARK_WARNING_SAVAGE;
      if (data->value(sx, sy, WORLD_SQUARE_EVILNESS) >= 66) bits |= EMBARK_WARNING_EVIL;
    }
  return bits;
}

void viewscreen_choose_start_sitest::embark_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  reclaim_choice = -1;
  if (!is_embark_rectangle_valid(x1, y1, x2, y2)) return;
  embark_warnings = compute_embark_warnings(x1, y1, x2, y2);
  gps.request_redraw(2);
  // A rectangle that warns stays chosen until the player confirms it.
  if (embark_warnings & ~EMBARK_WARNING_ALWAYS) return;
  open_embark_preparation();
}

void viewscreen_choose_start_sitest::open_embark_preparation()
{
  embark_locationst where;
  where.region_x = embark_square_x;
  where.region_y = embark_square_y;
  where.rect_x1 = embark_x1;
  where.rect_y1 = embark_y1;
  where.rect_x2 = embark_x2;
  where.rect_y2 = embark_y2;
  gametype = START_NEW_KEEPSTEAD;
  add_viewscreen(new viewscreen_setupstoutlinggamest(where), VIEWSCREEN_ON_TOP, nullptr);
}

bool viewscreen_choose_start_sitest::feed_finder_page(ui_key_set &keys, int32_t R)
{
  if (leaving(keys)) {
    take_leave(keys);
    finder_page = false;
    return true;
  }
  if (!grid_left_click()) return false;
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (x < R - 43 || x > R || y > 40) return false;
  consume_grid_click();
  const int32_t rows = int32_t(finder_rows.size());
  const int32_t E = rows > FINDER_PAGE_ROWS ? R - 4 : R - 2;
  if (finder_search_row >= 0) {
    if (cell_in_box(x, y, R - 14, R - 9, 36, 38)) finder_search_row = finder_search_col = -1;
    return true;
  }
  if (cell_in_box(x, y, R - 8, R - 2, 36, 38)) {
    begin_finder_search();
    return true;
  }
  const int32_t first = std::clamp(finder_scroll, 0, std::max(0, rows - FINDER_PAGE_ROWS));
  for (int32_t k = 0; k < FINDER_PAGE_ROWS && first + k < rows; ++k) {
    const int32_t top = 2 + 3 * k;
    if (y < top || y > top + 2) continue;
    if (x >= E - 5 && x <= E - 3) click_finder_row(size_t(first + k), 1);
    else if (x >= E - 2 && x <= E) click_finder_row(size_t(first + k), -1);
  }
  return true;
}

bool viewscreen_choose_start_sitest::feed_civ_page(ui_key_set &keys, int32_t R)
{
  if (leaving(keys)) {
    take_leave(keys);
    civ_page = false;
    return true;
  }
  if (!grid_left_click()) return false;
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (x < R - 37 || x > R || y > 40) return false;
  consume_grid_click();
  const int32_t rows = int32_t(civ_choices.size());
  const int32_t E = rows > CIV_PAGE_ROWS ? R - 4 : R - 2;
  const int32_t first = std::clamp(civ_scroll, 0, std::max(0, rows - CIV_PAGE_ROWS));
  for (int32_t k = 0; k < CIV_PAGE_ROWS && first + k < rows; ++k) {
    const int32_t top = 2 + 3 * k;
    if (y >= top && y <= top + 2 && x >= R - 35 && x <= E) choose_origin(size_t(first + k));
  }
  return true;
}

void viewscreen_choose_start_sitest::feed_local_view(ui_key_set &keys, int32_t L, int32_t R)
{
  const int32_t *s = d_init.scroll_speed;
  int32_t dx = 0, dy = 0;
  cursor_step(keys, s[D_INIT_SCROLL_WORLD_HORIZONTAL], s[D_INIT_SCROLL_WORLD_HORIZONTAL_FAST],
              s[D_INIT_SCROLL_WORLD_VERTICAL], s[D_INIT_SCROLL_WORLD_VERTICAL_FAST], dx, dy);
  if (dx || dy) move_local_view(dx, dy);
  const int32_t H = gps.rows;
  const bool click = grid_left_click();
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (placing_embark) {
    if (embark_warnings) {
      if (leaving(keys)) {
        take_leave(keys);
        embark_warnings = 0;
        pending_x1 = pending_x2 = pending_y1 = pending_y2 = -1;
      }
      return;
    }
    if (leaving(keys)) {
      take_leave(keys);
      placing_embark = false;
      return;
    }
    if (click && cell_in_box(x, y, L, L + 60, 0, 10)) {
      consume_grid_click();
      if (cell_in_box(x, y, L + 10, L + 11, 3, 5)) resize_embark(0, 1);
      else if (cell_in_box(x, y, L + 12, L + 13, 3, 5)) resize_embark(0, -1);
      else if (cell_in_box(x, y, L + 3, L + 6, 6, 6)) resize_embark(1, 0);
      else if (cell_in_box(x, y, L + 3, L + 6, 7, 7)) resize_embark(-1, 0);
      return;
    }
  }
  if (click && y >= H - 4 && y <= H - 2) {
    consume_grid_click();
    if (x >= R - 50 && x <= R - 41) {
      placing_embark = !placing_embark;
      embark_warnings = 0;
      pending_x1 = pending_x2 = pending_y1 = pending_y2 = -1;
    } else if (x >= R - 39 && x <= R - 22) {
      show_elevation = !show_elevation;
      show_cliffs = false;
    } else if (x >= R - 20 && x <= R) {
      show_cliffs = !show_cliffs;
      show_elevation = false;
    }
    return;
  }
  if (placing_embark && click) {
    consume_grid_click();
    const int32_t x1 = local_view_x - embark_width / 2, y1 = local_view_y - embark_height / 2;
    embark_at(x1, y1, x1 + embark_width - 1, y1 + embark_height - 1);
    return;
  }
  if (leaving(keys)) {
    take_leave(keys);
    local_view = false;
  }
}

void viewscreen_choose_start_sitest::feed_world_view(ui_key_set &keys, int32_t R)
{
  const int32_t *s = d_init.scroll_speed;
  int32_t dx = 0, dy = 0;
  cursor_step(keys, s[D_INIT_SCROLL_WORLD_HORIZONTAL], s[D_INIT_SCROLL_WORLD_HORIZONTAL_FAST],
              s[D_INIT_SCROLL_WORLD_VERTICAL], s[D_INIT_SCROLL_WORLD_VERTICAL_FAST], dx, dy);
  if (dx || dy) move_world_view(dx, dy);
  if (keys.count(interface_key::LEAVESCREEN)) {
    take_leave(keys);
    // The in-game menu is not there yet: leaving goes back to the choice of
    // the kind of play.
    open_game_type_choice();
    state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
    return;
  }
  if (!grid_left_click()) return;
  const int32_t x = gps.mouse_column, y = gps.mouse_row, H = gps.rows;
  consume_grid_click();
  if (y >= H - 4 && y <= H - 2) {
    if (x >= R - 69 && x <= R - 48) {
      if (finder_result > 0) {
        finder_result = -1;
      } else {
        finder_page = !finder_page;
        if (finder_page) {
          civ_page = reclaim_page = placing_embark = false;
          finder_scroll = 0;
          finder_result = -1;
        }
      }
    } else if (x >= R - 27 && x <= R) {
      civ_page = !civ_page;
      if (civ_page) {
        reclaim_page = placing_embark = finder_page = false;
        civ_scroll = 0;
      }
    }
    return;
  }
  // Text display: the map is centred on the grid around the view square.
  const world_datast *data = world.world_data;
  const int32_t sx = world_view_x + x - gps.columns / 2, sy = world_view_y + y - H / 2;
  if (data && data->in_map(sx, sy)) {
    local_view = true;
    local_view_x = 16 * sx + 8;
    local_view_y = 16 * sy + 8;
  }
}

void viewscreen_choose_start_sitest::feed(ui_key_set &keys)
{
  if (prepare_countdown > 0 || reclaim_countdown > 0) return;
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  if (finder_page && feed_finder_page(keys, R)) return;
  if (civ_page && feed_civ_page(keys, R)) return;
  if (local_view) feed_local_view(keys, L, R);
  else feed_world_view(keys, R);
}
