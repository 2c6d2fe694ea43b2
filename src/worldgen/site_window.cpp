// Fitting the load window to the world sites it touches.

#include "worldgen/site_window.h"

#include <algorithm>

#include "history/world_site.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The record of the square holding world mid-level tile (gx, gy), made when
// asked to; null outside the world.
region_detailsst *details_of_tile(world_datast &data, int32_t gx, int32_t gy, bool make)
{
  // A world square is 16 tiles wide, so tile 35 lies in square 2 as its tile 3.
  if (gx < 0 || gy < 0 || gx >= data.width * 16 || gy >= data.height * 16) return nullptr;
  return make ? get_region_details(data, gx / 16, gy / 16, true, true) : find_region_details(data, gx / 16, gy / 16);
}

// Looks without making any details: a square that has none yet cannot hold a tile already marked.
bool has_wanted_tile(world_datast &data, const world_sitest &site)
{
  for (int32_t gx = site.global_x1; gx <= site.global_x2; ++gx)
    for (int32_t gy = site.global_y1; gy <= site.global_y2; ++gy) {
      const region_detailsst *details = details_of_tile(data, gx, gy, false);
      if (details && (details->biome_source[gx % 16][gy % 16] & MID_TILE_IN_LOADED_AREA)) return true;
    }
  return false;
}

}  // namespace

bool site_loads_with_window(const world_sitest &site)
{
  switch (site.type) {
  case 1: case 3: case 4: case 5: case 8: case 10: return false;
  case 2: return !(site.flags & WORLD_SITE_KEPT_OUT);
  default: return true;
  }
}

void fit_window_to_sites(world_datast &data, int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2, int32_t &z_low,
                         int32_t &z_high)
{
  for (world_sitest *site : data.sites) {
    // An x1 of -1 means there is no window, so no site can enter it. Tiles marked for one site
    // count for the sites after it, so the order of the list matters where sites share tiles.
    if (site_loads_with_window(*site) && x1 != -1 && has_wanted_tile(data, *site)) {
      site->flags |= WORLD_SITE_IN_WINDOW;
      x1 = std::min(x1, site->global_x1);
      x2 = std::max(x2, site->global_x2);
      y1 = std::min(y1, site->global_y1);
      y2 = std::max(y2, site->global_y2);
      // Here missing details are made, so that the whole site can be marked. The mark is a bit in
      // biome_source beside the stored code, hence the or.
      for (int32_t gx = site->global_x1; gx <= site->global_x2; ++gx)
        for (int32_t gy = site->global_y1; gy <= site->global_y2; ++gy)
          if (region_detailsst *details = details_of_tile(data, gx, gy, true))
            details->biome_source[gx % 16][gy % 16] |= MID_TILE_IN_LOADED_AREA;
      continue;
    }
    // Leaving the map (and writing the site file) is the loaded area's step.
    site->flags &= ~WORLD_SITE_IN_WINDOW;
    // Measured against the window as widened so far: with x1 at 100, a site ending at 54 is
    // dropped and one ending at 55 is kept.
    if (x1 != -1 && (site->global_x2 < x1 - 45 || site->global_x1 > x2 + 45 || site->global_y2 < y1 - 45 ||
                     site->global_y1 > y2 + 45))
      site->realization.reset();
  }
}
