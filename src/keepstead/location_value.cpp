/*
 * Works out what a location is worth from its zones and turns that into a tier.
 * refresh_site_location_zones walks the site's locations, and refresh_location_contents rebuilds
 * the zone list and value of each from scratch, plus the tier for temples and guildhalls. That
 * stored tier is the ceiling recognize_priesthood checks against.
 */
#include "keepstead/location_value.h"

#include <algorithm>

#include "history/abstract_building.h"
#include "history/world_site.h"
#include "keepstead/difficulty.h"
#include "keepstead/location_panels.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "world/world.h"

namespace {

constexpr int32_t RECOUNT_PERIOD = 100;

}  // namespace

int32_t location_tier_for_value(const difficultyst &difficulty, int32_t kind, int32_t value)
{
  int32_t lower = 0, higher = 0;
  if (kind == ABSTRACT_BUILDING_TEMPLE) {
    lower = difficulty.temple_value;
    higher = difficulty.temple_complex_value;
  } else if (kind == ABSTRACT_BUILDING_GUILDHALL) {
    lower = difficulty.guildhall_value;
    higher = difficulty.grand_guildhall_value;
  } else {
    return 0;
  }
  // The higher bound goes first: with bounds of, say, 2000 and 10000, a value of 10000 gives 2,
  // 2000 gives 1 and 1999 gives 0.
  if (value >= higher) return 2;
  return value >= lower ? 1 : 0;
}

void refresh_location_contents(abstract_buildingst &location)
{
  location_contentsst *contents = location.get_contents();
  if (!contents) return;
  contents->zone_ids.clear();
  // Summed in 64 bits and capped at INT32_MAX when stored, so many rich rooms cannot overflow the
  // field.
  int64_t value = 0;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE]) {
    if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
    auto *zone = static_cast<building_civzonest *>(b);
    if (zone->location_id != location.id || zone->site_id != location.site_id) continue;
    contents->zone_ids.push_back(zone->id);
    value += zone->get_room_value(nullptr);
  }
  std::sort(contents->zone_ids.begin(), contents->zone_ids.end());
  contents->location_value = int32_t(std::min<int64_t>(value, INT32_MAX));
  if (location.get_kind() == ABSTRACT_BUILDING_TEMPLE || location.get_kind() == ABSTRACT_BUILDING_GUILDHALL)
    contents->temple_level = location_tier_for_value(plotinfo.difficulty, location.get_kind(), contents->location_value);
  contents->recount_countdown = RECOUNT_PERIOD;
  contents->recount_counter = 0;
}

void refresh_site_location_zones()
{
  world_sitest *site = location_site();
  if (!site) return;
  for (abstract_buildingst *location : site->buildings)
    if (location && location->get_contents()) refresh_location_contents(*location);
}
