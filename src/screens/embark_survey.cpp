// What the opening of the preparation screen learns of the embark area: the
// temperature extremes its creatures must bear, which entity is the player's
// civilisation, and which civilisations are its neighbours: of each kind of
// civilisation the one whose government of another race has a site nearest
// by travel, within 30 squares, and any stronghold of strangers within 10.
#include <algorithm>
#include <vector>

#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t ENTITY_IS_NEIGHBOR = 1u << 0;
constexpr uint32_t ENTITY_IS_PLAYER_CIV = 1u << 1;
constexpr uint32_t ENTITY_SKIPPED_BY_SURVEY = 1u << 4;
constexpr int16_t SITE_TYPE_STRONGHOLD = 8;  // castle, tower, monastery or voda
constexpr int32_t NEIGHBOUR_REACH = 30, SPECIAL_NEIGHBOUR_REACH = 10;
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

// Of a site government's sites reached by the last travel survey, the
// nearest one's distance (-1 when none is reached); `special` is set when one
// of its sites is a castle, tower, monastery or voda holding a population
// that came from elsewhere and belongs to no entity.
int32_t nearest_reached_site(const historical_entityst &government, const world_datast &data, bool &special)
{
  int32_t nearest = -1;
  special = false;
  for (const entity_site_linkst *link : government.site_links) {
    if (!link || !(link->flags & 7)) continue;
    const world_sitest *site = data.find_site(link->site_id);
    if (!site) continue;
    if (site->type == SITE_TYPE_STRONGHOLD)
      for (const site_population_entryst &entry : site->population_entries)
        if (entry.link_id == -1 && entry.second_link_id != -1) special = true;
    const int32_t d = region_spread_distance(&data, site->pos_x, site->pos_y);
    if (d != -1 && (nearest == -1 || d < nearest)) nearest = d;
  }
  return nearest;
}

}  // namespace

void survey_embark_area(const embark_locationst &location)
{
  survey_temperatures(location);
  world_datast *data = world.world_data;
  if (data) data->set_region_information(location.region_x, location.region_y, -1);
  // Per entity definition: the civilisation that offers itself as the
  // neighbour of that kind, and how near it is.
  const auto &definitions = world.raws.entity_definitions;
  std::vector<historical_entityst *> chosen(definitions.size(), nullptr);
  std::vector<int32_t> chosen_distance(definitions.size(), -1);
  for (historical_entityst *entity : world.entities) {
    if (!entity) continue;
    entity->flags &= ~ENTITY_SURVEY_CLEARED;
    // A new keepstead has seen no raids or sieges from anyone yet.
    entity->raids_since_siege = entity->siege_count = 0;
    if (entity->flags & ENTITY_SKIPPED_BY_SURVEY) continue;
    if (entity->id == plotinfo.civ_id) entity->flags |= ENTITY_IS_PLAYER_CIV;
    if (entity->type != 1 || !data) continue;
    bool special = false;
    const int32_t nearest = nearest_reached_site(*entity, *data, special);
    if (nearest == -1) continue;
    // A stronghold of strangers close by is a neighbour of its own and
    // speaks for no civilisation.
    if (special) {
      if (nearest <= SPECIAL_NEIGHBOUR_REACH) entity->flags |= ENTITY_IS_NEIGHBOR;
      continue;
    }
    if (nearest > NEIGHBOUR_REACH || entity->race == plotinfo.race_id) continue;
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
