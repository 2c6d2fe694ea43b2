/*
 * Prepares the choice of a place for a new keepstead and drives it from one pass to the next. The
 * constructor picks an origin civilisation first, because that civilisation's biome support then
 * steers the choice of a starting square. `logic` gives the two countdowns precedence: while one
 * runs, the menu, help popup, dragging and finder search wait, and at its end the embark record
 * goes to the preparation screen. Embark rectangles are held in global mid-level tiles with both
 * ends included, 16 tiles to a world square. The free functions gather civilisations, their counts
 * and the finder rows from the world without touching the screen.
 */
#include "screens/viewscreen_choose_start_site.h"

#include <algorithm>
#include <set>

#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "screens/start_site_recommend.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/viewscreen_title.h"
#include "worldgen/region_details/region_details.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Entity flag: the civilisation has fallen and is not offered first.
constexpr uint32_t ENTITY_FLAG_FALLEN = 16;

bool occurs_as_vein_or_cluster(const inorganic_environmentst &environment)
{
  for (int16_t kind : environment.type)
    if (kind == INCLUSION_TYPE_VEIN || kind == INCLUSION_TYPE_CLUSTER) return true;
  return false;
}

// Says nothing of whether the civilisation has fallen or holds land; `choose_origin_civilisations`
// adds those tests itself.
bool playable(const historical_entityst &entity)
{
  return entity.type == 0 && entity.entity_raw && entity.entity_raw->flags.is_set(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
}

// Whether some site of the world is held by the entity.
bool holds_a_site(const historical_entityst &entity)
{
  if (!world.world_data) return false;
  // Goes by the links stored on the sites, whereas `count_origin_civilisations` walks the ones
  // stored on the entity.
  for (const world_sitest *site : world.world_data->sites) {
    if (!site) continue;
    for (const entity_site_linkst *link : site->entity_links)
      if (link && link->entity_id == entity.id && (link->flags & 1)) return true;
  }
  return false;
}

}  // namespace

std::vector<int32_t> build_finder_rows()
{
  std::vector<int32_t> rows;
  for (int32_t id = 0; id <= 11; ++id) rows.push_back(id);
  // Ids 12 to 18 get no row, so from here on a row's position differs from its id: position 12
  // holds id 19, and the first metal comes at position 15.
  rows.insert(rows.end(), {19, 20, 21});
  // The set drops metals that several ores yield and hands them back in ascending index order.
  std::set<int16_t> metals;
  for (const inorganic_rawst *ore : world.raws.inorganics.inorganics) {
    if (!ore || ore->smelt_inorganic.index.empty()) continue;
    // An ore qualifies if either of its two environment lists names a vein or a cluster.
    if (!occurs_as_vein_or_cluster(ore->environment) && !occurs_as_vein_or_cluster(ore->environment_spec)) continue;
    for (int16_t metal : ore->smelt_inorganic.index)
      if (metal >= 0) metals.insert(metal);
  }
  // The base keeps metals clear of the criterion ids: metal 5 becomes row 30005.
  for (int16_t metal : metals) rows.push_back(FINDER_METAL_ROW_BASE + metal);
  return rows;
}

// Tries the strictest test first and loosens it only while nothing has been found, so the result
// never mixes candidates from two tests. It is empty when the world has no playable civilisation.
// The pointers are those in the world's own entity list.
std::vector<historical_entityst *> choose_origin_civilisations()
{
  std::vector<historical_entityst *> choices;
  auto pass = [&](auto &&takes) {
    for (historical_entityst *entity : world.entities)
      if (entity && takes(*entity)) choices.push_back(entity);
  };
  auto standing = [](const historical_entityst &e) { return playable(e) && !(e.flags & ENTITY_FLAG_FALLEN); };
  auto living = [](const historical_entityst &e) {
    for (int32_t id : e.histfig_ids) {
      // A death year of -1 marks a living figure; ids that find no figure are passed over.
      const history_figurest *figure = world.history.find_figure(id);
      if (figure && figure->died_year == -1) return true;
    }
    return false;
  };
  pass([&](const historical_entityst &e) { return standing(e) && holds_a_site(e) && living(e); });
  if (choices.empty()) pass([&](const historical_entityst &e) { return standing(e) && holds_a_site(e); });
  if (choices.empty()) pass(standing);
  if (choices.empty()) pass(playable);
  return choices;
}

viewscreen_choose_start_sitest::viewscreen_choose_start_sitest()
{
  viewscreenst::refresh();
  // The pictured maps fill the window (the adventurer creation narrows them).
  if (gps.world_layer_buffer) gps.world_layer_buffer->width_percent = gps.world_layer_buffer->height_percent = 100;
  // The inner maximum keeps the upper bound from dropping below 2, which `std::clamp` requires. A
  // configured limit of 1 thus gives a size of 2.
  embark_width = std::clamp<int32_t>(d_init.embark_rect_width, 2, std::max(2, d_init.max_embark_dim));
  embark_height = std::clamp<int32_t>(d_init.embark_rect_height, 2, std::max(2, d_init.max_embark_dim));
  // The fill has to come first, since entries 0 and 1 are the embark dimensions and would
  // otherwise be wiped.
  finder_values.fill(-1);
  finder_values[0] = embark_width;
  finder_values[1] = embark_height;
  finder_rows = build_finder_rows();
  gamemode = GAMEMODE_KEEPSTEAD;

  civ_choices = choose_origin_civilisations();
  // The three count lists run parallel to `civ_choices` by index, so they must be rebuilt whenever
  // that list changes.
  count_origin_civilisations(civ_choices, civ_figure_counts, civ_population_counts, civ_site_counts);
  // No random draw from an empty list: with no civilisation the origin stays
  // unset and the embark does nothing.
  if (!civ_choices.empty()) {
    const size_t chosen = civ_choices.size() == 1 ? 0 : size_t(random_below(uint32_t(civ_choices.size())));
    plotinfo.civ_id = civ_choices[chosen]->id;
    plotinfo.race_id = civ_choices[chosen]->race;
  }
  plotinfo.site_id = -1;
  plotinfo.group_id = -1;
  plotinfo.site = nullptr;
  // A new keepstead starts its dealings with every people afresh.
  for (historical_entityst *entity : world.entities)
    if (entity) entity->wealth_tally = entity->second_trade_total = entity->pending_trade_credit = 0;
  if (world.world_data) world.world_data->rebuild_reclaim_sites();
  reclaim_row = 0;

  world_datast *data = world.world_data;
  const int32_t w = data ? std::max(data->width, 0) : 0, h = data ? std::max(data->height, 0) : 0;
  // The middle of the map is the fallback when no square is recommended. Without world data both
  // sizes are 0 and the cursor starts at (0, 0).
  embark_square_x = int16_t(w / 2);
  embark_square_y = int16_t(h / 2);
  world_view_x = w / 2;
  world_view_y = h / 2;
  bool recommended = false;
  if (data) {
    uint8_t wanted[BIOME_TYPE_COUNT] = {};
    // The mask stays null when the civilisation or its definition is absent, rather than pointing
    // at an array of zeros.
    const uint8_t *mask = nullptr;
    const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id);
    if (civ && civ->entity_raw) {
      for (int32_t b = 0; b < BIOME_TYPE_COUNT; ++b) wanted[b] = civ->entity_raw->biome_support[b] > 0;
      mask = wanted;
    }
    const recommended_squaresst kept = find_recommended_squares(*data, mask);
    if (!kept.x.empty()) {
      // One index serves both lists, because x and y of a recommended square sit at the same
      // position.
      const size_t chosen = kept.x.size() == 1 ? 0 : size_t(random_below(uint32_t(kept.x.size())));
      embark_square_x = int16_t(kept.x[chosen]);
      embark_square_y = int16_t(kept.y[chosen]);
      world_view_x = kept.x[chosen];
      world_view_y = kept.y[chosen];
      recommended = true;
    }
    // The search result holds its own coordinates and is finished with by now. `automatic_embark`
    // asks for the details of its square again.
    delete_all_region_details(*data);
  }
  game.main_interface.help_popup.open_topic(recommended ? 1 : 2);
}

void viewscreen_choose_start_sitest::logic()
{
  leave_start_screen_for_title(*this);
  enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  update_screen_music(MUSIC_SCREEN_MENUS);
  enabler.flags |= ENABLER_FLAG_RENDER;
  if (prepare_countdown > 0) {
    const int32_t was = prepare_countdown--;
    // From a start of 500 this is reached on the 250th pass, so the world map shows for the first
    // half and the view then zooms to the middle of the rectangle.
    if (was == 251) {
      local_view = true;
      local_view_x = (embark_x1 + embark_x2) / 2;
      local_view_y = (embark_y1 + embark_y2) / 2;
    }
    if (was <= 5) gps.request_redraw(2);
    // The screen has to exist before it can be asked to start. The reclaim countdown below opens
    // the same screen without that request.
    if (prepare_countdown == 0) {
      auto *preparation = open_embark_preparation();
      preparation->request_start(true);
    }
    return;
  }
  if (reclaim_countdown > 0) {
    gps.request_redraw(2);
    if (--reclaim_countdown == 0) open_embark_preparation();
    return;
  }
  if (game.game_menu.open) game.game_menu.logic();
  help_popupst &help = game.main_interface.help_popup;
  if (help.open && (help.flags & 0x1)) {
    // The request bit is cleared before it is acted on, so one request starts one automatic
    // embark.
    help.flags &= ~0x1u;
    help.open = 0;
    gps.request_redraw(2);
    automatic_embark();
    return;
  }
  // A rectangle already pending stays where it is; the mouse moves it only while `pending_x1` is
  // -1.
  if (placing_embark && pending_x1 == -1 && enabler.mouse_in_grid) follow_mouse_with_rectangle();
  if (finder_page) list_scrollst{finder_scroll, finder_scroll_drag, int32_t(finder_rows.size()), 11, 3, 33}.continue_drag();
  if (civ_page) list_scrollst{civ_scroll, civ_scroll_drag, int32_t(civ_choices.size()), 9, 3, 27}.continue_drag();
  if (reclaim_page && data_reclaim_count() >= 0)
    list_scrollst{reclaim_scroll, reclaim_scroll_drag, data_reclaim_count(), 7, 3, 21}.continue_drag();
  // The button is judged only while the mouse is in the grid, so a drag is not ended by leaving
  // the window.
  if (enabler.mouse_in_grid && !enabler.mouse_middle_held) drag_active = false;
  // A search row of -1 means no search is running. One slice is done per pass, which lets input
  // and drawing go on in between.
  if (finder_search_row >= 0) run_finder_slice();
}

void viewscreen_choose_start_sitest::follow_mouse_with_rectangle()
{
  if (!enabler.mouse_in_grid || gps.mouse_column < 0) return;
  // The tile at the local view position lies at the middle of the grid. With 120 columns, a view
  // at 400 and the mouse in column 65, x is 405.
  const int32_t x = local_view_x + gps.mouse_column - gps.columns / 2;
  const int32_t y = local_view_y + gps.mouse_row - gps.rows / 2;
  // -1 is the value of an unplaced rectangle, so a corner there is not accepted.
  if (x == -1 || y == -1) return;
  const int32_t x2 = x + embark_width - 1, y2 = y + embark_height - 1;
  // An unmoved rectangle returns here and spares the redraw.
  if (x == embark_x1 && y == embark_y1 && x2 == embark_x2 && y2 == embark_y2) return;
  embark_x1 = int16_t(x);
  embark_y1 = int16_t(y);
  embark_x2 = int16_t(x2);
  embark_y2 = int16_t(y2);
  // Halves the sum for the middle tile and divides by 16 for its square, in one step: 405 and 408
  // give 813 / 32 = 25, the square of tiles 400 to 415.
  embark_square_x = int16_t((x + x2) / 32);
  embark_square_y = int16_t((y + y2) / 32);
  gps.request_redraw(2);
}

// Each early return comes before the rectangle and the countdown are written, so a failed attempt
// leaves the embark record as it was.
void viewscreen_choose_start_sitest::automatic_embark()
{
  world_datast *data = world.world_data;
  const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id);
  if (!data || !civ || !data->in_map(embark_square_x, embark_square_y)) return;
  const region_detailsst *details = get_region_details(*data, embark_square_x, embark_square_y, false, false);
  // Without details there is no place to look in.
  if (!details) return;
  uint8_t wanted[BIOME_TYPE_COUNT] = {};
  const uint8_t *mask = nullptr;
  if (civ->entity_raw) {
    for (int32_t b = 0; b < BIOME_TYPE_COUNT; ++b) wanted[b] = civ->entity_raw->biome_support[b] > 0;
    mask = wanted;
  }
  int16_t cx = 0, cy = 0;
  bool found = false;
  // Asks for a 4 x 4 place whatever `embark_width` and `embark_height` say.
  find_site_location_in_square(*data, *details, cx, cy, 4, 4, mask, found, false, false, false);
  if (!found) return;
  // The place found is an offset within the square: square 25 with cx 6 gives tiles 406 to 409,
  // the added 3 making four tiles with both ends counted.
  embark_x1 = int16_t(16 * embark_square_x + cx);
  embark_y1 = int16_t(16 * embark_square_y + cy);
  embark_x2 = int16_t(embark_x1 + 3);
  embark_y2 = int16_t(embark_y1 + 3);
  // `logic` begins counting on its next pass, as it returns straight after this call.
  prepare_countdown = 500;
}

int32_t viewscreen_choose_start_sitest::data_reclaim_count()
{
  return world.world_data ? int32_t(world.world_data->reclaim_site_ids.size()) : 0;
}

// The entries of `civs` must not be null, as they are dereferenced unchecked;
// `choose_origin_civilisations` adds no null ones. Earlier contents of the three result lists are
// replaced.
void count_origin_civilisations(const std::vector<historical_entityst *> &civs, std::vector<int32_t> &figures,
                                std::vector<int32_t> &populations, std::vector<int32_t> &sites)
{
  figures.assign(civs.size(), 0);
  populations.assign(civs.size(), 0);
  sites.assign(civs.size(), 0);
  const world_datast *data = world.world_data;
  for (size_t i = 0; i < civs.size(); ++i) {
    const historical_entityst &civ = *civs[i];
    std::vector<const world_sitest *> gathered;
    // Takes a link that has at least one of the given bits. A site reached twice, say through the
    // civilisation and through a linked entity, is kept once, so neither it nor its people are
    // counted double.
    auto gather = [&](const historical_entityst &holder, int32_t bits) {
      for (const entity_site_linkst *link : holder.site_links) {
        if (!link || !(link->flags & bits) || !data) continue;
        const world_sitest *site = data->find_site(link->site_id);
        if (site && std::find(gathered.begin(), gathered.end(), site) == gathered.end()) gathered.push_back(site);
      }
    };
    gather(civ, 0x1 | 0x4 | 0x20);
    // Adds the sites of type 1 entities the civilisation is linked to, under a narrower set of
    // bits than its own. Their figures are not added to the count below.
    for (const entity_entity_linkst *link : civ.entity_links) {
      if (!link || link->type != 1) continue;
      const historical_entityst *child = find_entity_by_id(world.entities, link->target);
      if (child && child->type == 1) gather(*child, 0x1);
    }
    for (int32_t id : civ.histfig_ids) {
      const history_figurest *figure = world.history.find_figure(id);
      if (figure && figure->died_year == -1) ++figures[i];
    }
    // Counts people tied to no entity or to this civilisation, and leaves out entries with a
    // second link. Entries of 40 unlinked, 25 linked here and 10 linked elsewhere add 65.
    for (const world_sitest *site : gathered)
      for (const site_population_entryst &entry : site->population_entries)
        if (entry.count > 0 && (entry.link_id == -1 || entry.link_id == civ.id) &&
            entry.second_link_id == -1)
          populations[i] += entry.count;
    sites[i] = int32_t(gathered.size());
  }
}
