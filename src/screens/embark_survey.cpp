// What the opening of the preparation screen learns of the embark area: the
// temperature extremes its creatures must bear, and which entity is the
// player's civilisation.
#include <algorithm>

#include "history/entity.h"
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

}  // namespace

void survey_embark_area(const embark_locationst &location)
{
  survey_temperatures(location);
  for (historical_entityst *entity : world.entities) {
    if (!entity) continue;
    entity->flags &= ~ENTITY_SURVEY_CLEARED;
    if (entity->flags & ENTITY_SKIPPED_BY_SURVEY) continue;
    if (entity->id == plotinfo.civ_id) entity->flags |= ENTITY_IS_PLAYER_CIV;
  }
}
