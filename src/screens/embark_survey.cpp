// What the opening of the preparation screen learns of the embark area: the
// temperature extremes its creatures must bear, which entity is the player's
// civilisation, and which civilisations are its neighbours: of each kind of
// civilisation the one whose government of another race has a site nearest
// by travel, within 30 squares.
#include <algorithm>
#include <utility>
#include <vector>

#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t ENTITY_IS_NEIGHBOR = 1u << 0;
constexpr uint32_t ENTITY_IS_PLAYER_CIV = 1u << 1;
constexpr uint32_t ENTITY_SKIPPED_BY_SURVEY = 1u << 4;
constexpr uint32_t ENTITY_SURVEY_CLEARED = ENTITY_IS_NEIGHBOR | ENTITY_IS_PLAYER_CIV | (1u << 23) | (1u << 27);

// The smaller of two temperatures, where "none" always gives way.
void keep_lower(uint16_t &kept, uint16_t value)
{
  if (kept == EMBARK_MINIMUM_NONE || value < kept) kept = value;
}

void survey_temperatures(const embark_locationst &location)
{
  plotinfo.embark_minima[0] = plotinfo.embark_minima[1] = EMBARK_MINIMUM_NONE;
  world_datast *data = world.world_data;
  if (!data) return;
  int16_t counts[5][5] = {};
  for (int32_t x = location.rect_x1; x <= location.rect_x2; ++x)
    for (int32_t y = location.rect_y1; y <= location.rect_y2; ++y) {
      if (x < 0 || y < 0) continue;
      region_detailsst *details = get_region_details(*data, x / 16, y / 16, false, false);
      if (!details) continue;
      int16_t sx = 0, sy = 0;
      get_midmap_effective_coords(*data, *details, sx, sy, x % 16, y % 16);
      const int32_t dx = sx - location.region_x + 2, dy = sy - location.region_y + 2;
      if (dx >= 0 && dx < 5 && dy >= 0 && dy < 5) ++counts[dx][dy];
    }
  for (int32_t dx = 0; dx < 5; ++dx)
    for (int32_t dy = 0; dy < 5; ++dy) {
      if (counts[dx][dy] <= 0) continue;
      const int32_t sx = location.region_x + dx - 2, sy = location.region_y + dy - 2;
      if (!data->is_world_square_passable(sx, sy, 0)) continue;
      uint16_t low = 0, high = 0;
      data->get_temperature_range(sx, sy, low, high);
      keep_lower(plotinfo.embark_minima[0], high);
      keep_lower(plotinfo.embark_minima[1], low);
    }
}

// Travel distances in world squares from the embark square over passable
// squares, -1 where travel does not reach; indexed [x * height + y].
std::vector<int32_t> survey_travel_distances(const world_datast &data, int32_t from_x, int32_t from_y)
{
  const int32_t w = std::max(data.width, 0), h = std::max(data.height, 0);
  std::vector<int32_t> distance(size_t(w) * size_t(h), -1);
  if (!data.in_map(from_x, from_y)) return distance;
  std::vector<std::pair<int32_t, int32_t>> queue{{from_x, from_y}};
  distance[size_t(from_x) * size_t(h) + size_t(from_y)] = 0;
  for (size_t next = 0; next < queue.size(); ++next) {
    const auto [x, y] = queue[next];
    const int32_t d = distance[size_t(x) * size_t(h) + size_t(y)];
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t nx = x + dx, ny = y + dy;
        if ((!dx && !dy) || !data.in_map(nx, ny)) continue;
        int32_t &seen = distance[size_t(nx) * size_t(h) + size_t(ny)];
        if (seen != -1 || !data.is_world_square_passable(nx, ny, 0)) continue;
        seen = d + 1;
        queue.emplace_back(nx, ny);
      }
  }
  return distance;
}

// The nearest reached site of a site government; -1 when none is reached.
int32_t nearest_reached_site(const historical_entityst &government, const world_datast &data,
                             const std::vector<int32_t> &distance)
{
  int32_t nearest = -1;
  for (const entity_site_linkst *link : government.site_links) {
    if (!link || !(link->flags & 7)) continue;
    const world_sitest *site = data.find_site(link->site_id);
    if (!site || !data.in_map(site->pos_x, site->pos_y)) continue;
    const int32_t d = distance[size_t(site->pos_x) * size_t(std::max(data.height, 0)) + size_t(site->pos_y)];
    if (d != -1 && (nearest == -1 || d < nearest)) nearest = d;
  }
  return nearest;
}

}  // namespace

void survey_embark_area(const embark_locationst &location)
{
  survey_temperatures(location);
  const world_datast *data = world.world_data;
  const std::vector<int32_t> distance =
      data ? survey_travel_distances(*data, location.region_x, location.region_y) : std::vector<int32_t>{};
  // Per entity definition: the civilisation that offers itself as the
  // neighbour of that kind, and how near it is.
  const auto &definitions = world.raws.entity_definitions;
  std::vector<historical_entityst *> chosen(definitions.size(), nullptr);
  std::vector<int32_t> chosen_distance(definitions.size(), -1);
  for (historical_entityst *entity : world.entities) {
    if (!entity) continue;
    entity->flags &= ~ENTITY_SURVEY_CLEARED;
    if (entity->flags & ENTITY_SKIPPED_BY_SURVEY) continue;
    if (entity->id == plotinfo.civ_id) entity->flags |= ENTITY_IS_PLAYER_CIV;
    if (entity->type != 1 || !data) continue;
    const int32_t nearest = nearest_reached_site(*entity, *data, distance);
    if (nearest == -1 || nearest > 30 || entity->race == plotinfo.race_id) continue;
    historical_entityst *civ = entity->get_parent_civilization();
    if (!civ) continue;
    const auto slot = std::find(definitions.begin(), definitions.end(), civ->entity_raw);
    if (slot == definitions.end()) continue;
    const size_t at = size_t(slot - definitions.begin());
    if (!chosen[at] || chosen_distance[at] > nearest) {
      chosen[at] = civ;
      chosen_distance[at] = nearest;
    }
  }
  // No civilisation of the player's own kind is a neighbour.
  if (const historical_entityst *player = find_player_civilisation()) {
    const auto slot = std::find(definitions.begin(), definitions.end(), player->entity_raw);
    if (slot != definitions.end()) chosen[size_t(slot - definitions.begin())] = nullptr;
  }
  for (historical_entityst *civ : chosen)
    if (civ) civ->flags |= ENTITY_IS_NEIGHBOR;
}
