/*
 * Adds marks, clouds and fog to world map cells whose terrain is handled elsewhere. The site
 * relation and sight steps work on one square and write at the cursor the caller has set, while
 * the army and overlay passes turn world squares into window cells and move the cursor themselves.
 * Marker textures are mostly found by token name. Lines are computed into the world's shared path
 * state, so the points of one must be used before the next is computed.
 */
#include "worldgen/graphic_world_map_overlays.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/id_vector.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"

namespace {

// A name with no token gives texture 0 instead of failing.
int32_t overlay_texture(const char *name)
{
  const texture_tokenst *token = find_texture_token(name);
  return token ? gps.texture_indices.slot[token->first] : 0;
}

// Binary search, so the diplomacy list must be sorted by other_entity_id and hold no null entries.
// A null entity on either side simply means no relation.
const entity_diplomacy_statest *relation_toward(const historical_entityst *from, const historical_entityst *to)
{
  if (!from || !to) return nullptr;
  const std::vector<entity_diplomacy_statest *> &list = from->diplomacy_states;
  auto it = std::lower_bound(list.begin(), list.end(), to->id, [](const entity_diplomacy_statest *d, int32_t id) {
    return d->other_entity_id < id;
  });
  return it != list.end() && (*it)->other_entity_id == to->id ? *it : nullptr;
}

// The site of the entity's first link marked as its market (flag 3).
int32_t first_market_linked_site(const historical_entityst &entity)
{
  for (const entity_site_linkst *link : entity.site_links)
    if (link && (link->flags & 8)) return link->site_id;
  return -1;
}

}  // namespace

// The first matching test wins, so the order is the ranking: own site, tributary, market
// dependence, own civilisation, then diplomacy. The own site is tested before the owner is looked
// up and so needs none.
const char *site_relation_marker(const world_sitest &site)
{
  if (site.id == plotinfo.site_id && plotinfo.site_id != -1) return "MAP_YOUR_KEEP";
  const historical_entityst *owner = get_site_owner(site);
  if (!owner) return nullptr;
  const historical_entityst *civ = owner->get_civilization();
  const historical_entityst *pc = find_entity_by_id(world.entities, plotinfo.civ_id);
  const historical_entityst *government = plotinfo.site_government;
  const bool occupied = (owner->flags & 2u) != 0;
  if (const entity_diplomacy_statest *rel = relation_toward(government, owner); rel && rel->state == 3)
    return civ && civ == pc && occupied ? "MAP_OCCUPIED_TRIBUTARY" : "MAP_TRIBUTARY";
  // first_market_linked_site returns -1 when there is no such link. Without the check on site_id,
  // a player with no site would match every owner that lacks a market link.
  if (plotinfo.site_id != -1 && first_market_linked_site(*owner) == plotinfo.site_id) return "MAP_MARKET_DEPENDENCE";
  if (civ && civ->id == plotinfo.civ_id) return "MAP_YOUR_CIV";
  // The last lookup is dropped when the civilisation and the government are the same entity, as it
  // would repeat the third.
  const entity_diplomacy_statest *relations[4] = {relation_toward(pc, civ), relation_toward(government, civ),
                                                  relation_toward(government, owner),
                                                  pc != government ? relation_toward(pc, owner) : nullptr};
  bool hostile = false, allied = false;
  for (const entity_diplomacy_statest *rel : relations) {
    if (!rel) continue;
    hostile = hostile || rel->state == 1 || rel->state == 5;
    allied = allied || (rel->flags & 4) != 0;
  }
  // Hostility in any one relation outweighs an alliance in another, and having no relation at all
  // counts as neutral.
  return hostile ? "MAP_HOSTILE" : allied ? "MAP_ALLY" : "MAP_NEUTRAL";
}

void draw_site_relation_marker(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y)
{
  const world_sitest *site = find_shown_site(data, x, y);
  if (!site) return;
  if (const char *token = site_relation_marker(*site)) buffer.set_marker(overlay_texture(token));
}

travel_sight_result travel_sight_step(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y,
                                      int32_t centre_x, int32_t centre_y, uint32_t tick)
{
  const world_squarest &square = data.square(x, y);
  const bool known = square.flags.is_set(WORLD_SQUARE_DISCOVERED);
  const bool in_sight = square.flags.is_set(WORLD_SQUARE_IN_VIEW);
  const bool sky_in_sight = square.flags.is_set(WORLD_SQUARE_IN_FAR_VIEW);
  if (sky_in_sight && adventure.travel_show_clouds) {
    // Repacks the sky bits: bits 5 and 6 move to 0 and 1, while bits 2 to 4 keep their places. A
    // sky of 0x5C gives 2, 16 and 12, together 30. This comes before the sight test, so squares
    // only in far view get clouds too.
    const uint64_t stratus = (square.sky >> 5) & 3, cirrus = square.sky & 0x10, cumulus = (square.sky >> 2) & 3;
    buffer.add_cloud_flags(stratus | cirrus | (cumulus << 2));
  }
  if (!in_sight) return known || sky_in_sight ? TRAVEL_SIGHT_DRAWN : TRAVEL_SIGHT_END;
  // Each blink lasts 500 ticks: tick 620 falls in the first half (120) and tick 760 in the second
  // (260).
  const bool second_half = tick % 500 >= 250;
  const int32_t dx = std::abs(x - centre_x), dy = std::abs(y - centre_y);
  const bool near = dx <= 1 && dy <= 1, close = dx <= 2 && dy <= 2;
  const int32_t fog = data.get_fog_level(x, y);
  // The adventurer's square and its eight neighbours show their terrain for half of each blink,
  // however thick the fog.
  if (near && second_half) return TRAVEL_SIGHT_TEXTURED;
  // Thick fog hides the terrain. A discovered square alternates between fog and the drawn style,
  // but an undiscovered one outside the near squares stays fogged in both halves, since there is
  // nothing known to show.
  if (fog >= 2) {
    if (second_half && known) return TRAVEL_SIGHT_DRAWN;
    // The level goes in from bit 21 up, so level 1 sets bit 21 and level 2 sets bit 22.
    buffer.add_cloud_flags(uint64_t(fog) << 21);
    return TRAVEL_SIGHT_END;
  }
  // Thin mist leaves the terrain visible. Within two squares only the mist blinks; farther off a
  // discovered square swaps to the drawn style in the second half, and otherwise mist is added and
  // the terrain still follows.
  if (fog == 1) {
    if (close) {
      if (!second_half) buffer.add_cloud_flags(uint64_t(1) << 21);
      return TRAVEL_SIGHT_TEXTURED;
    }
    if (second_half && known) return TRAVEL_SIGHT_DRAWN;
    buffer.add_cloud_flags(uint64_t(1) << 21);
  }
  return TRAVEL_SIGHT_TEXTURED;
}

namespace {

// On the surface, inside the world, its square in sight and clear of fog
// and mist.
bool army_shown_on_travel_map(const world_datast &data, const armyst &army)
{
  // Army positions count 48 to a world square, so 100 lies in square 2. Negatives are refused
  // before the division, which rounds toward zero and would put -5 in square 0.
  if (army.pos_layer != 0 || army.pos_x < 0 || army.pos_y < 0) return false;
  const int32_t x = army.pos_x / 48, y = army.pos_y / 48;
  if (!data.in_map(x, y) || !data.square(x, y).flags.is_set(WORLD_SQUARE_IN_VIEW)) return false;
  return data.get_fog_level(x, y) == 0;
}

// The group sign by the army's size; 0 for an army of no one.
int32_t army_icon(const armyst &army)
{
  const size_t members = army.members.size();
  if (members == 0) return 0;
  // The limits belong to the larger group: 24 members are small, 25 medium, 99 medium and 100
  // large.
  return overlay_texture(members < 25 ? "ARMY_GROUP_SMALL" : members < 100 ? "ARMY_GROUP_MEDIUM" : "ARMY_GROUP_LARGE");
}

bool overlay_in_window(const world_layer_bufferst &buffer, int32_t x0, int32_t y0, int32_t x, int32_t y)
{
  return x >= x0 && x < x0 + buffer.columns && y >= y0 && y < y0 + buffer.rows;
}

void overlay_mark(world_layer_bufferst &buffer, int32_t x0, int32_t y0, int32_t x, int32_t y, int32_t texture)
{
  // A square outside the window is dropped without moving the cursor, so callers may pass whole
  // paths and lines unclipped.
  if (!overlay_in_window(buffer, x0, y0, x, y)) return;
  buffer.set_cursor(y - y0, x - x0);
  buffer.set_marker(texture);
}

}  // namespace

void draw_travel_armies(const world_datast &data, world_layer_bufferst &buffer, int32_t x0, int32_t y0,
                        int32_t centre_x, int32_t centre_y)
{
  for (const armyst *army : world.armies) {
    if (!army || army->flags.is_set(0) || army->flags.is_set(1) || !army_shown_on_travel_map(data, *army)) continue;
    buffer.set_cursor(army->pos_y / 48 - y0, army->pos_x / 48 - x0);
    if (const int32_t icon = army_icon(*army)) buffer.set_army(icon);
  }
  // Comes after the armies so that the adventurer's mark replaces an army drawn on the same
  // square.
  buffer.set_cursor(centre_y - y0, centre_x - x0);
  buffer.set_army(overlay_texture("MAP_ADV_YOU_TRAVEL"));
}

void draw_world_map_overlays(const map_draw_paramst &view, world_layer_bufferst &buffer, int32_t mode, int32_t x0,
                             int32_t y0, uint32_t tick)
{
  if (view.paths && view.path_index != -1) {
    const int32_t path_texture = overlay_texture("MAP_MISSION_PATH");
    const int32_t marker_texture = overlay_texture("MAP_MISSION_MARKER");
    const std::vector<world_map_pathst> &paths = *view.paths;
    for (int32_t l = 0; l < int32_t(paths.size()) && l <= view.path_index; ++l) {
      const world_map_pathst &path = paths[size_t(l)];
      // The final point is left out, and at most 64 are considered. A path of 10 points draws
      // indexes 0 to 8; if it is the current one with progress 4, it draws 0 to 3 with the marker
      // on 3. Progress 0 or an empty path draws nothing.
      int32_t n = std::min(path.count, 64) - 1;
      if (l == view.path_index) n = std::min(view.path_progress, n);
      for (int32_t k = 0; k < n; ++k)
        overlay_mark(buffer, x0, y0, path.x[k], path.y[k],
             l == view.path_index && k == n - 1 ? marker_texture : path_texture);
    }
  }
  if (const world_map_attack_planst *plan = view.attack_plan) {
    const uint32_t t = tick / 300;
    const int32_t attack = overlay_texture("MAP_ATTACK");
    const int32_t right = x0 + buffer.columns, bottom = y0 + buffer.rows;
    const size_t lines = std::min(plan->lines.size(), world_map_attack_planst::LINE_CAPACITY);
    for (size_t i = 0; i < lines; ++i) {
      const world_map_attack_planst::linest &line = plan->lines[i];
      // Skips a line only when both ends lie beyond the same edge of the window. A line that
      // passes and still misses the window costs a computation but leaves no marks.
      if (!((line.x1 >= x0 || line.x2 >= x0) && (line.x1 < right || line.x2 < right) &&
            (line.y1 >= y0 || line.y2 >= y0) && (line.y1 < bottom || line.y2 < bottom)))
        continue;
      compute_line_2d(world, int16_t(line.x1), int16_t(line.y1), int16_t(line.x2), int16_t(line.y2));
      const point_bufferst &points = world.path_state.points();
      const int32_t n = points.count[0];
      if (n <= 0) continue;
      // A group of up to three marks moves one point every 300 ticks and wraps at the end, while
      // the last point stays lit. With 10 points at tick 1500, k is 5 and points 4, 5, 6 and 9 are
      // drawn.
      const int32_t k = int32_t(t % uint32_t(n));
      for (int32_t m = 0; m < n; ++m)
        if (m == n - 1 || (m >= k - 1 && m <= k + 1))
          overlay_mark(buffer, x0, y0, points.entries[0][m].x, points.entries[0][m].y, attack);
    }
    const int32_t cursor = overlay_texture("MAP_CURSOR");
    const size_t targets = std::min(plan->targets.size(), world_map_attack_planst::TARGET_CAPACITY);
    for (size_t i = 0; i < targets; ++i) overlay_mark(buffer, x0, y0, plan->targets[i].first, plan->targets[i].second, cursor);
  }
  if (view.has_embark_rectangle()) {
    const int32_t good = gps.texture_indices.slot[TS_EMBARK_OVERLAY_GOOD];
    // Both ends are inclusive, hence the - 1 on the window side. Clamping first keeps the loops to
    // squares on screen, however large the rectangle is.
    for (int32_t x = std::max(view.embark_x_min, x0); x <= std::min(view.embark_x_max, x0 + buffer.columns - 1); ++x)
      for (int32_t y = std::max(view.embark_y_min, y0); y <= std::min(view.embark_y_max, y0 + buffer.rows - 1); ++y)
        overlay_mark(buffer, x0, y0, x, y, good);
  }
  // The log's marks show for the first half of every 1000 ticks, and a traveller_x of -1 means
  // there is no traveller to mark.
  if (mode == WORLD_MAP_VIEW_ADVENTURE_LOG && view.traveller_x != -1 && tick % 1000 < 500) {
    if (view.show_route) {
      compute_line_3d(world, int16_t(view.target_x), int16_t(view.target_y), 0, int16_t(view.traveller_x),
                      int16_t(view.traveller_y), 0);
      const point_bufferst &points = world.path_state.points();
      const int32_t route = overlay_texture("MAP_MISSION_PATH");
      // Starts at 1 to leave out the line's first point. The traveller and target marks follow the
      // route so that they replace its marks, and the target wins if both share a square.
      for (int32_t m = 1; m < points.count[0]; ++m)
        overlay_mark(buffer, x0, y0, points.entries[0][m].x, points.entries[0][m].y, route);
    }
    overlay_mark(buffer, x0, y0, view.traveller_x, view.traveller_y, overlay_texture("MAP_ADV_YOU_TRAVEL"));
    overlay_mark(buffer, x0, y0, view.target_x, view.target_y, overlay_texture("MAP_CURSOR"));
  }
}
