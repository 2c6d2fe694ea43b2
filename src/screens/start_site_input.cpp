// The embark site chooser's input: the world view and the zoomed-in view,
// the finder and civilisation pages, the embark rectangle's size, validity
// and warnings.
#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/grid_mouse.h"
#include "screens/list_scroll.h"
#include "screens/start_site_layers.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Each list entry is three grid rows high and the first starts at row 2, so 11 entries end at row
// 34, 9 at row 28 and 7 at row 22. The scroll bar's click ranges and the length given to
// list_scrollst follow from these counts and must change with them.
constexpr int32_t FINDER_PAGE_ROWS = 11;
constexpr int32_t CIV_PAGE_ROWS = 9;
constexpr int32_t RECLAIM_PAGE_ROWS = 7;
// Entity flag: the entity is gone.
constexpr uint32_t ENTITY_FLAG_DEFUNCT = 16;

// A right click counts as leaving only while the mouse is in the grid. Callers follow a true
// result with take_leave.
bool leaving(const ui_key_set &keys)
{
  return keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click);
}

void take_leave(ui_key_set &keys)
{
  dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
  // The click and the keys are used up here, so one press takes the player back by a single step
  // and is not seen again by the view behind.
  enabler.mouse_right_click = false;
  keys.clear();
  gps.request_redraw(2);
}

// The cursor step of the keys, fast keys by the fast speeds.
void cursor_step(const ui_key_set &keys, int32_t horizontal, int32_t horizontal_fast, int32_t vertical,
                 int32_t vertical_fast, int32_t &dx, int32_t &dy)
{
  // The steps add up, so opposite keys cancel, two directions give a diagonal, and a normal and a
  // fast key held together give the sum of both.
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

// Used by the rectangle test for a new embark. The listed types never block; any other type blocks
// unless one of the two masked flag bits is set.
bool blocks_embark(const world_sitest &site)
{
  switch (site.type) {
  case 2: case 6: case 7: case 9: return false;  // caves, important locations, lairs, camps
  default: return !(site.flags & 0x5u);
  }
}

// The square of the origin civilisation's first site link that holds its
// site.
bool origin_site_square(int32_t &x, int32_t &y)
{
  const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id);
  if (!civ || !world.world_data) return false;
  // Links whose site can't be found are passed over. When none fits, x and y are left as the
  // caller set them and the result is false.
  for (const entity_site_linkst *link : civ->site_links) {
    if (!link || !(link->flags & 0x1)) continue;
    if (const world_sitest *site = world.world_data->find_site(link->site_id)) {
      x = site->pos_x;
      y = site->pos_y;
      return true;
    }
  }
  return false;
}

}  // namespace

// Ids 0 and 1 are the rectangle's size, 2 to 7 have three bands, 19 has four steps and the rest
// are absent or present. Apart from the sizes, -1 below these means the criterion is not used.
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
  // Sizes have no unused state, so they wrap between 1 and 16 and never reach -1.
  if (id == 0 || id == 1) {
    value += step;
    if (value > 16) value = 1;
    if (value < 1) value = 16;
    return value;
  }
  // The step is subtracted here, unlike for sizes. With a step of 1 a band criterion at -1 goes to
  // 2, then 1, 0 and -1 again; a step of -1 goes the other way round.
  value -= step;
  if (value < -1) value = highest;
  if (value > highest) value = -1;
  return value;
}

// Keeps the view square on the map and makes it the embark square as well, which
// compute_embark_warnings and open_embark_preparation read later.
void viewscreen_choose_start_sitest::move_world_view(int32_t dx, int32_t dy)
{
  const world_datast *data = world.world_data;
  // An empty map would give clamp an upper bound below its lower one, which it does not allow.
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
  // The local view is measured in mid-level tiles, 16 to a square, so a world 129 squares wide
  // ends at tile 2063.
  local_view_x = std::clamp(local_view_x + dx, 0, 16 * data->width - 1);
  local_view_y = std::clamp(local_view_y + dy, 0, 16 * data->height - 1);
  gps.request_redraw(2);
}

// A row index leads through finder_rows to either a criterion or a metal. A metal click ignores
// the step and goes round in one direction: free, required, excluded, free.
void viewscreen_choose_start_sitest::click_finder_row(size_t index, int32_t step)
{
  if (index >= finder_rows.size()) return;
  const int32_t row = finder_rows[index];
  // Rows from the base upwards carry a metal's index added to it, and lower ones are criterion
  // ids.
  if (row >= FINDER_METAL_ROW_BASE) {
    const int16_t metal = int16_t(row - FINDER_METAL_ROW_BASE);
    // Gives both the place where the metal belongs and whether it is there, so insertion at that
    // place keeps the list sorted. The finder saves its failed metals the same way.
    auto in = [metal](std::vector<int16_t> &list) {
      auto it = std::lower_bound(list.begin(), list.end(), metal);
      return std::pair{it, it != list.end() && *it == metal};
    };
    // Both places are looked up before either list changes, and each branch changes a list at most
    // once, so the iterators are still valid when used.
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

// Only sets up the state; the work is done later by run_finder_slice, which runs as long as
// finder_search_row is not negative.
void viewscreen_choose_start_sitest::begin_finder_search()
{
  finder_result = -1;
  finder_best_x = -1;
  finder_search_row = finder_search_col = 0;
  finder_sub_x = finder_sub_y = 0;
  // Scores must beat this, so a result from an earlier search can't survive into the new one.
  finder_best_score = 0;
  if (world_datast *data = world.world_data)
    for (auto &column : data->squares)
      for (world_squarest &square : column) square.finder_value = -1;
}

void viewscreen_choose_start_sitest::choose_origin(size_t index)
{
  if (index >= civ_choices.size()) return;
  const historical_entityst &civ = *civ_choices[index];
  // Must be set before origin_site_square below, which looks up the civilisation by this id.
  plotinfo.civ_id = civ.id;
  plotinfo.site_id = -1;
  plotinfo.group_id = -1;
  plotinfo.race_id = civ.race;
  int32_t sx = 0, sy = 0;
  // Without a known site the view stays where it was.
  if (origin_site_square(sx, sy)) {
    world_view_x = sx;
    world_view_y = sy;
  }
  local_view = false;
  gps.request_redraw(2);
}

void viewscreen_choose_start_sitest::resize_embark(int32_t dwidth, int32_t dheight)
{
  // The limit is raised to at least 2, so a smaller setting can't put clamp's upper bound below
  // its lower one.
  const int32_t most = std::max(2, d_init.max_embark_dim);
  embark_width = std::clamp(embark_width + dwidth, 2, most);
  embark_height = std::clamp(embark_height + dheight, 2, most);
  gps.request_redraw(2);
}

// Elevation from 100 up to but not including 150, and no lake. The finder needs at least one such
// tile in a placement before it may score, while the embark check goes by biome in rectangle_land
// instead.
bool is_ordinary_land(int32_t x, int32_t y)
{
  const world_datast *data = world.world_data;
  if (!data || !data->in_map(x, y)) return false;
  const int32_t e = data->value(x, y, WORLD_SQUARE_ELEVATION);
  return e >= 100 && e < 150 && !data->flag(x, y, WORLD_SQUARE_IS_LAKE);
}

namespace {

// Both rectangles include their end tiles, so sharing one edge tile counts as touching: one ending
// at tile 20 touches a site starting at 20 but not one starting at 21.
bool rectangle_touches_blocking_site(const world_datast &data, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  for (const world_sitest *site : data.sites)
    if (site && blocks_embark(*site) && x1 <= site->global_x2 && x2 >= site->global_x1 && y1 <= site->global_y2 &&
        y2 >= site->global_y1)
      return true;
  return false;
}

// Coordinates are in mid-level tiles over the whole world. Passing this also makes the divisions
// and remainders by 16 further on yield proper squares and tile indices, since negative values are
// excluded.
bool rectangle_on_map(const world_datast &data, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  return x1 >= 0 && y1 >= 0 && x2 < 16 * data.width && y2 < 16 * data.height && x1 <= x2 && y1 <= y2;
}

// The square whose biome and climate tile (x, y) takes, through the region
// details of its own square; false when they cannot be had or the square
// lies off the map.
bool effective_square(world_datast &data, int32_t x, int32_t y, int16_t &sx, int16_t &sy,
                      const region_detailsst **details = nullptr)
{
  const region_detailsst *record = get_region_details(data, x / 16, y / 16, false, false);
  if (!record) return false;
  get_midmap_effective_coords(data, *record, sx, sy, x % 16, y % 16);
  if (details) *details = record;
  return data.in_map(sx, sy);
}

// 0 some tile is land, 1 every tile is mountain or water, 2 the details of a
// tile cannot be had.
int32_t rectangle_land(world_datast &data, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  bool land = false;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      // Asked for every tile even once land is found, because missing details anywhere must give 2
      // rather than 0.
      if (!get_region_details(data, x / 16, y / 16, false, false)) return 2;
      int16_t sx = 0, sy = 0;
      // An effective square off the map is left out like a tile without
      // geology, never read.
      if (land || !effective_square(data, x, y, sx, sy)) continue;
      const int32_t biome = data.get_biome_type(sx, sy);
      // One tile outside these biomes is enough, so a rectangle that is mostly water is still
      // accepted.
      if (biome != 0 && (biome < 27 || biome > 47)) land = true;
    }
  return land ? 0 : 1;
}

// Whether some living historical figure belongs to the entity.
bool has_living_member(const historical_entityst &civ)
{
  for (int32_t id : civ.histfig_ids) {
    const history_figurest *figure = world.history.find_figure(id);
    // A died_year of -1 marks a figure that has not died. Ids without a figure are passed over.
    if (figure && figure->died_year == -1) return true;
  }
  return false;
}

// A necromancer's tower within ten steps of the spread the world data holds.
bool near_necromancer_tower(const world_datast &data)
{
  for (const historical_entityst *entity : world.entities) {
    if (!entity || entity->type != 1 || (entity->flags & ENTITY_FLAG_DEFUNCT)) continue;
    // The tower and the nearest mark are gathered over all of the entity's linked sites, so they
    // may come from different ones. The test after the loop needs both.
    bool tower = false;
    int32_t nearest = -1;
    for (const entity_site_linkst *link : entity->site_links) {
      if (!link || !(link->flags & 0x7)) continue;
      const world_sitest *site = data.find_site(link->site_id);
      if (!site) continue;
      if (site->type == 8)
        for (const abstract_buildingst *building : site->buildings)
          if (building && building->get_type() == ABSTRACT_BUILDING_TOWER) tower = true;
      if (!data.in_map(site->pos_x, site->pos_y)) continue;
      const int32_t mark = data.square(site->pos_x, site->pos_y).spread_mark;
      // The distance is the mark less the base: with a base of 100, a mark of 107 is seven steps
      // away and one of 95 is ignored. The value -1 stands for no distance yet.
      if (mark >= data.spread_base && (nearest < 0 || mark - data.spread_base < nearest))
        nearest = mark - data.spread_base;
    }
    if (tower && nearest >= 0 && nearest <= 10) return true;
  }
  return false;
}

}  // namespace

// Tests a new embark from the cheapest check to the dearest, with rectangle_land, which visits the
// tiles, at the end. It gives only yes or no; embark_verdict words the reason.
bool viewscreen_choose_start_sitest::is_embark_rectangle_valid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
  // A chosen reclaim passes whatever the rectangle, so embark_at clears the choice before it asks.
  if (reclaim_choice != -1) return true;
  world_datast *data = world.world_data;
  if (!data) return false;
  if (rectangle_touches_blocking_site(*data, x1, y1, x2, y2)) return false;
  if (!rectangle_on_map(*data, x1, y1, x2, y2)) return false;
  return rectangle_land(*data, x1, y1, x2, y2) == 0;
}

// Gives the text for the rectangle and whether it is to be red. When several problems apply, the
// map comes first, then another site, then the lack of land. Empty text with red false means there
// is nothing to say.
const char *embark_verdict(const viewscreen_choose_start_sitest &screen, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2, bool &red)
{
  red = true;
  world_datast *data = world.world_data;
  if (!data || !rectangle_on_map(*data, x1, y1, x2, y2)) return "Must embark on map.";
  // Worked out before the site test because its result 2 shares the message for being off the map,
  // while its result 1 is reported only after the site test.
  const int32_t land = rectangle_land(*data, x1, y1, x2, y2);
  if (land == 2) return "Must embark on map.";
  if (rectangle_touches_blocking_site(*data, x1, y1, x2, y2)) return "Cannot embark on another site.";
  if (land == 1) return "Cannot embark entirely on water or mountains.";
  red = false;
  // The size comes from the screen's chosen width and height, not from the rectangle passed in.
  if (screen.embark_width == 4 && screen.embark_height == 4) return "Recommended size.";
  return "";
}

// Gathers the warning bits and keeps the rectangle as pending for confirm_embark. It expects a
// rectangle that is_embark_rectangle_valid has accepted. A result of 0 lets embark_at go on at
// once.
int16_t viewscreen_choose_start_sitest::compute_embark_warnings(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  int16_t bits = 0;
  const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
  // Kept at 1 or more, so a default size of zero doesn't make a single tile count as large.
  const int32_t default_area = std::max(1, d_init.embark_rect_width * d_init.embark_rect_height);
  if (d_init.play_flag(D_INIT_PLAY_EMBARK_WARNING_ALWAYS)) bits |= EMBARK_WARNING_ALWAYS;
  if (w * h > default_area) bits |= EMBARK_WARNING_LARGE;
  // The ends are inclusive, so equal ends mean a rectangle one tile wide or high.
  if (x1 >= x2 || y1 >= y2) bits |= EMBARK_WARNING_NARROW;
  // Large takes the place of narrow. With a default area of 16, a strip of 1 by 40 is reported as
  // large only.
  if (bits & EMBARK_WARNING_LARGE) bits &= ~EMBARK_WARNING_NARROW;
  pending_x1 = x1;
  pending_y1 = y1;
  pending_x2 = x2;
  pending_y2 = y2;
  world_datast *data = world.world_data;
  if (!data) return bits;
  if (data->in_map(embark_square_x, embark_square_y)) {
    data->set_region_information(embark_square_x, embark_square_y, -1);
    if (near_necromancer_tower(*data)) bits |= EMBARK_WARNING_NECROMANCER;
  }
  historical_entityst *origin = nullptr;
  for (historical_entityst *entity : world.entities)
    if (entity && entity->id == plotinfo.civ_id) origin = entity;
  for (int32_t x = x1; x <= x2; ++x) {
    for (int32_t y = y1; y <= y2; ++y) {
      int16_t sx = 0, sy = 0;
      const region_detailsst *details = nullptr;
      // A tile without details or with its effective square off the map adds no warnings. When
      // this succeeds, details has been set and can be read below.
      if (!effective_square(*data, x, y, sx, sy, &details)) continue;
      if (data->value(sx, sy, WORLD_SQUARE_SALINITY) >= 66) bits |= EMBARK_WARNING_SALT_WATER;
      embark_ground_marksst ground;
      walk_embark_layers(*data, sx, sy, details->elevation[x % 16][y % 16], glacier_rule::ice_is_soil, ground);
      // Within one tile heavy hides light, but both bits can be set when different tiles have
      // different aquifers.
      if (ground.heavy_aquifer) bits |= EMBARK_WARNING_HEAVY_AQUIFER;
      else if (ground.light_aquifer) bits |= EMBARK_WARNING_LIGHT_AQUIFER;
      if (data->value(sx, sy, WORLD_SQUARE_SAVAGERY) >= 66) bits |= EMBARK_WARNING_SAVAGE;
      if (data->value(sx, sy, WORLD_SQUARE_EVILNESS) >= 66) bits |= EMBARK_WARNING_EVIL;
    }
    if (origin && !has_living_member(*origin)) bits |= EMBARK_WARNING_DYING_CIV;
    // The bounds x1 to y2 are passed by value, so writing the members inside the loop doesn't move
    // its ends, even though the caller passes these same members.
    embark_x1 = int16_t(x1);
    embark_y1 = int16_t(y1);
    embark_x2 = int16_t(x2);
    embark_y2 = int16_t(y2);
    if (bits) break;
  }
  return bits;
}

// Starts at row 4 and adds two rows for each kind of warning set. The mask 0x06 joins two bits
// into one entry, so 0x16 gives 8, the same as 0x12. feed_local_view derives the place of the
// buttons from this.
int32_t embark_warning_box_last_row(int32_t warnings)
{
  int32_t last = 4;
  for (int32_t mask : {0x10, 0x20, 0x08, 0x06, 0x40, 0x100, 0x80, 0x200})
    if (warnings & mask) last += 2;
  return last;
}

// Takes the rectangle that was warned about, held in the pending fields since
// compute_embark_warnings, rather than whatever the embark fields hold by now.
void viewscreen_choose_start_sitest::confirm_embark()
{
  embark_x1 = int16_t(pending_x1);
  embark_y1 = int16_t(pending_y1);
  embark_x2 = int16_t(pending_x2);
  embark_y2 = int16_t(pending_y2);
  open_embark_preparation();
}

// Clearing the warnings returns feed_local_view to placing the rectangle, since placing_embark is
// left as it is. The same call clears old state when placement begins.
void viewscreen_choose_start_sitest::abort_embark()
{
  embark_warnings = 0;
  pending_x1 = pending_x2 = pending_y1 = pending_y2 = -1;
  gps.request_redraw(2);
}

// Selects a site to reclaim and gathers what the page tells about it, without starting anything;
// start_reclaim does that. A row that is out of range or whose site is gone changes nothing.
void viewscreen_choose_start_sitest::choose_reclaim_row(int32_t row)
{
  world_datast *data = world.world_data;
  if (!data || row < 0 || size_t(row) >= data->reclaim_site_ids.size()) return;
  world_sitest *site = data->find_site(data->reclaim_site_ids[size_t(row)]);
  if (!site) return;
  // reclaim_choice puts the screen in reclaim mode until embark_at resets it to -1, while
  // reclaim_row remembers the row for the next time the page is opened.
  reclaim_row = reclaim_choice = int16_t(row);
  reclaim_site_id = site->id;
  embark_square_x = site->pos_x;
  embark_square_y = site->pos_y;
  embark_x1 = int16_t(site->global_x1);
  embark_y1 = int16_t(site->global_y1);
  embark_x2 = int16_t(site->global_x2);
  embark_y2 = int16_t(site->global_y2);
  reclaim_last_event = reclaim_first_event = nullptr;
  const std::vector<history_eventst *> &events = world.history.events;
  // Runs from the newest event to the oldest. The first hit becomes the last event, and each
  // further hit overwrites the first event, so the oldest one remains at the end.
  for (size_t i = events.size(); i-- > 0;) {
    history_eventst *event = events[i];
    if (!event) continue;
    const int32_t kind = event->get_type();
    const bool told = kind == 1 || kind == 2 || (kind >= 23 && kind <= 26) || (kind >= 47 && kind <= 50) ||
                      kind == 110;
    if (!told) continue;
    std::vector<int32_t> sites;
    event->get_related_sites(sites);
    if (std::find(sites.begin(), sites.end(), site->id) == sites.end()) continue;
    if (!reclaim_last_event) reclaim_last_event = event;
    reclaim_first_event = event;
  }
  // With a single event both pointers would be the same, so only the last one is kept. With none,
  // both stay null.
  if (reclaim_first_event == reclaim_last_event) reclaim_first_event = nullptr;
  reclaim_text_width = -1;
  world_view_x = site->pos_x;
  world_view_y = site->pos_y;
  local_view = false;
  gps.request_redraw(2);
}

// Looks the chosen site up again, since the list is read by row and the row is checked against its
// present size. The rectangle is the site's own, so no validity check or warning is involved.
void viewscreen_choose_start_sitest::start_reclaim()
{
  if (reclaim_choice == -1) return;
  world_datast *data = world.world_data;
  if (!data || size_t(reclaim_choice) >= data->reclaim_site_ids.size()) return;
  const world_sitest *site = data->find_site(data->reclaim_site_ids[size_t(reclaim_choice)]);
  if (!site) return;
  embark_square_x = site->pos_x;
  embark_square_y = site->pos_y;
  embark_x1 = int16_t(site->global_x1);
  embark_y1 = int16_t(site->global_y1);
  embark_x2 = int16_t(site->global_x2);
  embark_y2 = int16_t(site->global_y2);
  const historical_entityst *owner = get_site_owner(*site);
  const historical_entityst *civ = owner ? owner->get_civilization() : nullptr;
  // A missing owner, civilisation or raw definition makes this false, which leads to a reclaim
  // rather than an unretire.
  const bool playable = civ && civ->type == 0 && civ->entity_raw &&
                        civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
  gametype = playable ? START_UNRETIRE : START_RECLAIM;
  // While this is above zero, feed ignores the pages and both views, so the choice can't change
  // before the countdown ends.
  reclaim_countdown = 5;
}

// The way in for a new embark: validity first, then the warnings, then the preparation screen. A
// rectangle that isn't valid is dropped here without a message.
void viewscreen_choose_start_sitest::embark_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  // Must come before the validity check, which accepts anything while a reclaim is chosen, and it
  // also makes open_embark_preparation treat this as a new site.
  reclaim_choice = -1;
  if (!is_embark_rectangle_valid(x1, y1, x2, y2)) return;
  embark_warnings = compute_embark_warnings(x1, y1, x2, y2);
  gps.request_redraw(2);
  // A rectangle that warns (with EMBARK_WARNING_ALWAYS, every one) stays
  // chosen until the player confirms it.
  if (embark_warnings) return;
  open_embark_preparation();
}

// Reached from embark_at and confirm_embark for a new site. It bundles the square, the rectangle
// and any reclaim into one record for the next screen, then retires this one.
viewscreen_setupstoutlinggamest *viewscreen_choose_start_sitest::open_embark_preparation()
{
  embark_locationst where;
  where.init();
  if (reclaim_choice != -1) {
    where.site_id = reclaim_site_id;
    where.reclaim_index = reclaim_choice;
  } else {
    // Set only for a new site. For a reclaim the game type was already decided by start_reclaim
    // and must be kept.
    gametype = START_NEW_KEEPSTEAD;
  }
  where.region_x = embark_square_x;
  where.region_y = embark_square_y;
  where.rect_x1 = embark_x1;
  where.rect_y1 = embark_y1;
  where.rect_x2 = embark_x2;
  where.rect_y2 = embark_y2;
  auto *preparation = new viewscreen_setupstoutlinggamest(where);
  add_viewscreen(preparation, VIEWSCREEN_ON_TOP, nullptr);
  // The chooser asks for its own removal once the preparation screen has been added on top.
  state = VIEWSCREEN_REMOVE;
  return preparation;
}

namespace {

// The list's scroll bar state for a page.
list_scrollst finder_scroll_of(viewscreen_choose_start_sitest &s)
{
  // The last number is the height of the list, 11 entries of three rows, and must follow
  // FINDER_PAGE_ROWS.
  return list_scrollst{s.finder_scroll, s.finder_scroll_drag, int32_t(s.finder_rows.size()), FINDER_PAGE_ROWS, 3, 33};
}
list_scrollst civ_scroll_of(viewscreen_choose_start_sitest &s)
{
  return list_scrollst{s.civ_scroll, s.civ_scroll_drag, int32_t(s.civ_choices.size()), CIV_PAGE_ROWS, 3, 27};
}
list_scrollst reclaim_scroll_of(viewscreen_choose_start_sitest &s)
{
  const int32_t n = world.world_data ? int32_t(world.world_data->reclaim_site_ids.size()) : 0;
  return list_scrollst{s.reclaim_scroll, s.reclaim_scroll_drag, n, RECLAIM_PAGE_ROWS, 3, 21};
}

// Zero without a world, which also makes the reclaim button of the world view do nothing.
int32_t reclaim_count()
{
  return world.world_data ? int32_t(world.world_data->reclaim_site_ids.size()) : 0;
}

}  // namespace

// Moves the world view when squares is true and the local view otherwise. The first call with the
// button held only records the anchor; later ones measure from it until the button is let go.
void viewscreen_choose_start_sitest::feed_drag(bool squares)
{
  const world_datast *data = world.world_data;
  if (!enabler.mouse_middle_held || !data || data->width <= 0) {
    drag_active = false;
    return;
  }
  // A mouse without a position leaves the view as it is and keeps the drag alive, so it goes on
  // when the position returns.
  if (gps.mouse_pixel_x < 0 || gps.mouse_pixel_y < 0) return;
  int32_t &vx = squares ? world_view_x : local_view_x, &vy = squares ? world_view_y : local_view_y;
  if (!drag_active) {
    drag_active = true;
    drag_origin_x = vx;
    drag_origin_y = vy;
    drag_mouse_x = gps.mouse_pixel_x;
    drag_mouse_y = gps.mouse_pixel_y;
    return;
  }
  const int32_t scale = squares ? 1 : 16;
  // Measured from the anchor each time, so rounding does not build up. With the view at 40 and the
  // mouse dragged left from pixel 320 to 272, the shift is 48 / 16 = 3 and the view goes to 43.
  vx = std::clamp(drag_origin_x + (drag_mouse_x - gps.mouse_pixel_x) / 16, 0, scale * data->width - 1);
  vy = std::clamp(drag_origin_y + (drag_mouse_y - gps.mouse_pixel_y) / 16, 0, scale * data->height - 1);
  gps.request_redraw(2);
}

// Returns true when the page has used the input. On false, feed offers it to the next open page
// and then to the view, so a click beside the page still reaches the map.
bool viewscreen_choose_start_sitest::feed_finder_page(ui_key_set &keys, int32_t R)
{
  const int32_t rows = int32_t(finder_rows.size());
  const bool bar = rows > FINDER_PAGE_ROWS;
  // The scroll bar takes two columns at the right, which moves the entries' edge. With R at 120
  // and a bar, E is 116 and the bar stands on 117 and 118; without one, E is 118.
  const int32_t E = bar ? R - 4 : R - 2;
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (bar && mouse_on_grid() && cell_in_box(x, y, R - 43, R, 0, 40) && finder_scroll_of(*this).feed_keys(keys))
    return true;
  if (leaving(keys)) {
    take_leave(keys);
    finder_page = false;
    return true;
  }
  if (!grid_left_click()) return false;
  if (x < R - 43 || x > R || y > 40) return false;
  // From here the click belongs to the page even if it hits no control, which keeps it from the
  // map underneath.
  consume_grid_click();
  if (bar && (x == E + 1 || x == E + 2) && y >= 2 && y <= 34) {
    finder_scroll_of(*this).click(y);
    return true;
  }
  // While a search runs only the stop button answers. Other clicks are swallowed, so the criteria
  // can't change halfway through the scoring.
  if (finder_search_row >= 0) {
    if (cell_in_box(x, y, R - 14, R - 9, 36, 38)) finish_finder_search();
    return true;
  }
  if (cell_in_box(x, y, R - 8, R - 2, 36, 38)) {
    begin_finder_search();
    return true;
  }
  const int32_t first = finder_scroll_of(*this).clamped();
  for (int32_t k = 0; k < FINDER_PAGE_ROWS && first + k < rows; ++k) {
    // Entry k covers rows 2 + 3k to 4 + 3k, so a click on row 9 falls to k = 2, which covers 8 to
    // 10. The left of the two buttons steps by 1 and the right one by -1.
    const int32_t top = 2 + 3 * k;
    if (y < top || y > top + 2) continue;
    if (x >= E - 5 && x <= E - 3) click_finder_row(size_t(first + k), 1);
    else if (x >= E - 2 && x <= E) click_finder_row(size_t(first + k), -1);
  }
  return true;
}

// Works like the finder page. A click on an entry only selects the site; the button below the list
// starts the reclaim.
bool viewscreen_choose_start_sitest::feed_reclaim_page(ui_key_set &keys, int32_t R)
{
  const int32_t rows = reclaim_count();
  const bool bar = rows > RECLAIM_PAGE_ROWS;
  const int32_t E = bar ? R - 4 : R - 2;
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (bar && mouse_on_grid() && cell_in_box(x, y, R - 37, R, 0, 23) && reclaim_scroll_of(*this).feed_keys(keys))
    return true;
  // Closing the page leaves reclaim_choice and reclaim_row set, so the selected site is kept.
  if (leaving(keys)) {
    take_leave(keys);
    reclaim_page = false;
    return true;
  }
  if (!grid_left_click()) return false;
  if (x < R - 37 || x > R || y > 40) return false;
  consume_grid_click();
  if (bar && (x == E + 1 || x == E + 2) && y >= 2 && y <= 22) {
    reclaim_scroll_of(*this).click(y);
    return true;
  }
  if (cell_in_box(x, y, R - 10, R - 1, 37, 39)) {
    start_reclaim();
    return true;
  }
  const int32_t first = reclaim_scroll_of(*this).clamped();
  for (int32_t k = 0; k < RECLAIM_PAGE_ROWS && first + k < rows; ++k) {
    const int32_t top = 2 + 3 * k;
    // The whole width of an entry is the target, up to E so that the scroll bar's columns are left
    // out.
    if (y >= top && y <= top + 2 && x >= R - 35 && x <= E) choose_reclaim_row(first + k);
  }
  return true;
}

// The same layout as the reclaim page, with taller contents. Choosing an entry goes through
// choose_origin and leaves the page open.
bool viewscreen_choose_start_sitest::feed_civ_page(ui_key_set &keys, int32_t R)
{
  const int32_t rows = int32_t(civ_choices.size());
  const bool bar = rows > CIV_PAGE_ROWS;
  const int32_t E = bar ? R - 4 : R - 2;
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (bar && mouse_on_grid() && cell_in_box(x, y, R - 37, R, 0, 29) && civ_scroll_of(*this).feed_keys(keys))
    return true;
  if (leaving(keys)) {
    take_leave(keys);
    civ_page = false;
    return true;
  }
  if (!grid_left_click()) return false;
  if (x < R - 37 || x > R || y > 40) return false;
  consume_grid_click();
  if (bar && (x == E + 1 || x == E + 2) && y >= 2 && y <= 28) {
    civ_scroll_of(*this).click(y);
    return true;
  }
  const int32_t first = civ_scroll_of(*this).clamped();
  for (int32_t k = 0; k < CIV_PAGE_ROWS && first + k < rows; ++k) {
    const int32_t top = 2 + 3 * k;
    if (y >= top && y <= top + 2 && x >= R - 35 && x <= E) choose_origin(size_t(first + k));
  }
  return true;
}

// Leaving goes back one stage at a time: from the warning box to placing the rectangle, from
// placing to the plain local view, and from there to the world view. Each stage returns before the
// next can see the same input.
void viewscreen_choose_start_sitest::feed_local_view(ui_key_set &keys, int32_t L, int32_t R)
{
  const int32_t *s = d_init.scroll_speed;
  int32_t dx = 0, dy = 0;
  cursor_step(keys, s[D_INIT_SCROLL_WORLD_HORIZONTAL], s[D_INIT_SCROLL_WORLD_HORIZONTAL_FAST],
              s[D_INIT_SCROLL_WORLD_VERTICAL], s[D_INIT_SCROLL_WORLD_VERTICAL_FAST], dx, dy);
  // Done before the warning box is handled, so the keys still scroll the map behind it.
  if (dx || dy) move_local_view(dx, dy);
  const int32_t H = gps.rows;
  const bool click = grid_left_click();
  const int32_t x = gps.mouse_column, y = gps.mouse_row;
  if (placing_embark) {
    if (embark_warnings) {
      if (leaving(keys)) {
        take_leave(keys);
        abort_embark();
        return;
      }
      // The buttons stand on the box's last three rows but one.
      const int32_t k = (embark_warning_box_last_row(embark_warnings) - 4) / 2;
      if (click && y >= 2 * k + 1 && y <= 2 * k + 3) {
        if (x >= L + 2 && x <= L + 12) {
          consume_grid_click();
          confirm_embark();
        } else if (x >= L + 50 && x <= L + 58) {
          consume_grid_click();
          abort_embark();
        }
      }
      // With the box open, no other click or drag gets through, so the rectangle can't be chosen
      // anew before the player answers.
      return;
    }
    if (leaving(keys)) {
      take_leave(keys);
      placing_embark = false;
      return;
    }
    // A click on the size panel ends here even between its buttons. Otherwise it would fall
    // through and embark at the rectangle.
    if (click && cell_in_box(x, y, L, L + 60, 0, 10)) {
      consume_grid_click();
      if (cell_in_box(x, y, L + 10, L + 11, 3, 5)) resize_embark(0, 1);
      else if (cell_in_box(x, y, L + 12, L + 13, 3, 5)) resize_embark(0, -1);
      else if (cell_in_box(x, y, L + 3, L + 6, 6, 6)) resize_embark(1, 0);
      else if (cell_in_box(x, y, L + 3, L + 6, 7, 7)) resize_embark(-1, 0);
      return;
    }
  }
  feed_drag(false);
  // The button rows come before the embark click below, so pressing a button while placing never
  // embarks. Gaps between the buttons use up the click too.
  if (click && y >= H - 4 && y <= H - 2) {
    consume_grid_click();
    if (x >= R - 50 && x <= R - 41) {
      placing_embark = !placing_embark;
      if (placing_embark) {
        // Clears warnings and pending ends from an earlier attempt before the rectangle is set to
        // the mouse.
        abort_embark();
        follow_mouse_with_rectangle();
      }
    } else if (x >= R - 39 && x <= R - 22) {
      // Elevation and cliffs exclude each other: switching either one switches the other off.
      show_elevation = !show_elevation;
      show_cliffs = false;
    } else if (x >= R - 20 && x <= R) {
      show_cliffs = !show_cliffs;
      show_elevation = false;
    }
    gps.request_redraw(2);
    return;
  }
  if (placing_embark && click) {
    consume_grid_click();
    // Uses the rectangle last stored in the embark fields, not one computed from this click.
    embark_at(embark_x1, embark_y1, embark_x2, embark_y2);
    return;
  }
  // Reached only when no rectangle is being placed, as the placing branch above has already dealt
  // with leaving.
  if (leaving(keys)) {
    take_leave(keys);
    local_view = false;
    // The drag's anchor is in local tiles. If it stayed active, the world view would read it as
    // squares and jump.
    drag_active = false;
  }
}

// Handles scrolling, the three page buttons and the step into the local view. Only the leave key
// opens the game menu here; a right click does not.
void viewscreen_choose_start_sitest::feed_world_view(ui_key_set &keys, int32_t R)
{
  const int32_t *s = d_init.scroll_speed;
  int32_t dx = 0, dy = 0;
  cursor_step(keys, s[D_INIT_SCROLL_WORLD_HORIZONTAL], s[D_INIT_SCROLL_WORLD_HORIZONTAL_FAST],
              s[D_INIT_SCROLL_WORLD_VERTICAL], s[D_INIT_SCROLL_WORLD_VERTICAL_FAST], dx, dy);
  if (dx || dy) move_world_view(dx, dy);
  // Called before the checks for keys and clicks, so that a released middle button ends the drag
  // on each pass.
  feed_drag(true);
  if (keys.count(interface_key::LEAVESCREEN)) {
    take_leave(keys);
    open_game_menu(game.game_menu, GAME_MENU_MODE_LEAVE_OR_CONTINUE);
    return;
  }
  if (!grid_left_click()) return;
  const int32_t x = gps.mouse_column, y = gps.mouse_row, H = gps.rows;
  if (y >= H - 4 && y <= H - 2) {
    if (x >= R - 69 && x <= R - 48) {
      consume_grid_click();
      // While a result is shown the button dismisses it, and only a further click opens the page.
      if (finder_result > 0) {
        finder_result = -1;
      } else {
        finder_page = !finder_page;
        if (finder_page) {
          // One page is open at a time, since they share the right side of the screen, and opening
          // one also ends the placing of a rectangle.
          civ_page = reclaim_page = placing_embark = false;
          finder_scroll = 0;
          finder_scroll_drag = false;
          finder_result = -1;
        }
      }
      return;
    }
    if (x >= R - 46 && x <= R - 29 && reclaim_count() > 0) {
      consume_grid_click();
      reclaim_page = !reclaim_page;
      if (reclaim_page) {
        civ_page = civ_scroll_drag = placing_embark = finder_page = false;
        reclaim_scroll = 0;
        // Selects the former row again, which refreshes the site's details and moves the view to
        // it. The bounds are checked because the remembered row may be -1 or past the end of the
        // list.
        if (reclaim_row >= 0 && reclaim_row < reclaim_count()) choose_reclaim_row(reclaim_row);
      }
      return;
    }
    if (x >= R - 27 && x <= R) {
      consume_grid_click();
      civ_page = !civ_page;
      if (civ_page) {
        civ_scroll_drag = reclaim_page = placing_embark = finder_page = false;
        civ_scroll = 0;
        int32_t sx = 0, sy = 0;
        // Opening the page shows where the present origin lives; if no site is found the view
        // stays put.
        if (origin_site_square(sx, sy)) {
          world_view_x = sx;
          world_view_y = sy;
        }
        local_view = false;
      }
      return;
    }
  }
  // Text display: the map is centred on the grid around the view square.
  const world_datast *data = world.world_data;
  // The middle cell of the grid stands for the view square. With 120 columns and the view at 50, a
  // click on column 70 gives square 60. Clicks that land off the map are ignored.
  const int32_t sx = world_view_x + x - gps.columns / 2, sy = world_view_y + y - H / 2;
  if (data && data->in_map(sx, sy)) {
    consume_grid_click();
    local_view = true;
    // Adding 8 aims at the middle of the square's 16 tiles: square 3 covers tiles 48 to 63 and the
    // view goes to 56.
    local_view_x = 16 * sx + 8;
    local_view_y = 16 * sy + 8;
    // Ends a drag whose anchor is in squares, which the local view would take for tiles.
    drag_active = false;
  }
}

// Offers the input in turn to the game menu, the help popup, the open page and one of the two
// views. The menu takes everything while open; the others pass on what they don't use.
void viewscreen_choose_start_sitest::feed(ui_key_set &keys)
{
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  game_menust &menu = game.game_menu;
  if (menu.open) {
    int32_t column = -1, row = -1;
    gps.get_mouse_pos(column, row);
    // The menu's way back to the title is taken up by the next logic step.
    if (menu.feed(keys, column, row, L, R) && menu.play_ended) state = VIEWSCREEN_REMOVE;
    return;
  }
  help_popupst &help = game.main_interface.help_popup;
  if (help.open && help.handle_mouse(keys)) return;
  // The start topics and the tutorial's reading steps hold the whole screen
  // until the player answers them.
  if (help.blocks_interface() || prepare_countdown > 0 || reclaim_countdown > 0) return;
  if (finder_page && feed_finder_page(keys, R)) return;
  if (reclaim_page && feed_reclaim_page(keys, R)) return;
  if (civ_page && feed_civ_page(keys, R)) return;
  // The view flag is read after the pages have had their turn, so the input goes to whichever view
  // is then current.
  if (local_view) feed_local_view(keys, L, R);
  else feed_world_view(keys, R);
}
