/*
 * Computes the experience at which a skill level starts, and a site's rectangle in stored or
 * local-map units.
 */
#include "defs/converters/skill_level_site_bounds.h"

#include <algorithm>
#include <limits>

#include "history/world_site.h"
#include "world/world.h"

int32_t skill_level_experience(int32_t level)
{
  if (level <= 0) return 0;
  // Wide, so that a level past 6,000 or so saturates instead of wrapping.
  const int64_t n = level;
  // Each level costs 100 more than the one before (500, 600, 700), so level 3 starts at 1500 + 300
  // = 1800.
  return int32_t(std::min<int64_t>(500 * n + 50 * n * (n - 1), std::numeric_limits<int32_t>::max()));
}

site_rectanglest &get_site_local_bounds(site_rectanglest &out, const world_sitest *site, bool local)
{
  constexpr int32_t LOCAL_TILES_PER_MID_LEVEL_TILE = 48;
  constexpr int32_t NO_LOCAL_POSITION = -30000;
  if (!site) {
    int32_t none = local ? NO_LOCAL_POSITION : -1;
    return out = {none, none, none, none};
  }
  if (!local) return out = {site->global_x1, site->global_x2, site->global_y1, site->global_y2};
  const int32_t n = LOCAL_TILES_PER_MID_LEVEL_TILE;
  out.x1 = n * (site->global_x1 - world.region_x);
  // The last tile of the end square, hence n - 1: two squares past the origin gives 96 + 47 = 143.
  out.x2 = n * (site->global_x2 - world.region_x) + n - 1;
  out.y1 = n * (site->global_y1 - world.region_y);
  out.y2 = n * (site->global_y2 - world.region_y) + n - 1;
  return out;
}
