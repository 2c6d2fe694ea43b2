#include "history/site_refresh.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/game_mode.h"
#include "history/site_item_ageing.h"
#include "history/site_keepstead_takeover.h"
#include "history/site_plans.h"
#include "history/site_strays.h"
#include "history/site_underground_populations.h"
#include "history/site_weathering.h"
#include "history/world_site.h"
#include "persist/site_files.h"
#include "world/calendar.h"
#include "world/world.h"

int32_t map_population_depth = 0;

namespace {

// Site time counts tens of ticks; a year holds 40320 of them.
constexpr int32_t SITE_TIME_PER_YEAR = 40320;
constexpr int32_t TICKS_PER_SITE_TIME = 10;
constexpr int16_t REFRESH_SITE_KEEPSTEAD = 0, REFRESH_SITE_LAIR = 7;
// An unretired keepstead keeps the wildlife it had.
constexpr int32_t REFRESH_GAMETYPE_UNRETIRE = 8;

// The clocks by site record. A site's entry goes with the site, so a new
// world never finds the clocks of an old one.
std::unordered_map<const world_sitest *, site_visit_clocksst> &clock_table()
{
  static std::unordered_map<const world_sitest *, site_visit_clocksst> table;
  return table;
}

int64_t site_time(int32_t at_year, int32_t at_tick)
{
  return int64_t(at_year) * SITE_TIME_PER_YEAR + at_tick / TICKS_PER_SITE_TIME;
}

int32_t saturating_add(int32_t clock, int64_t amount)
{
  const int64_t sum = int64_t(clock) + amount;
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Keeps the refresh depth raised for the refresh's duration, whatever way
// it ends.
struct population_depth_guard {
  population_depth_guard() { ++map_population_depth; }
  ~population_depth_guard() { --map_population_depth; }
};

}  // namespace

site_visit_clocksst &site_visit_clocks(const world_sitest &site) { return clock_table()[&site]; }

void forget_site_visit_clocks(const world_sitest &site) { clock_table().erase(&site); }

void refresh_site_on_load(worldst &world, world_sitest &site, bool created)
{
  population_depth_guard depth_guard;
  site_visit_clocksst &clocks = site_visit_clocks(site);
  const site_local_areast area = site_local_area(world, site);
  // Whole fifties of labour become jobs on the site's plans; the rest waits.
  if (clocks.labour_points >= SITE_LABOUR_PER_JOB) {
    const int32_t jobs = clocks.labour_points / SITE_LABOUR_PER_JOB;
    clocks.labour_points %= SITE_LABOUR_PER_JOB;
    carry_out_site_plans(world, &site, jobs, clocks.labour_race);
  }

  const int64_t then = site_time(clocks.last_visit_year, clocks.last_visit_year_tick);
  const int64_t elapsed = site_time(year, season_count) - then;
  clocks.last_visit_year = year;
  clocks.last_visit_year_tick = season_count;
  clocks.ageing_clock = saturating_add(clocks.ageing_clock, elapsed);
  clocks.erosion_clock = saturating_add(clocks.erosion_clock, elapsed);

  // The record is about 16 kB: kept off the stack frame of the refresh.
  static dungeon_depth_recordst depth;
  depth = dungeon_depth_recordst{};
  fill_site_depth_labels(world, &site, depth);

  const bool shrine = site.type == REFRESH_SITE_LAIR && site.type_details && site.type_details->lair_kind == SITE_LAIR_SHRINE;
  age_site_items(world, area, saturating_add(0, elapsed), shrine);
  if (site.type == REFRESH_SITE_KEEPSTEAD && gametype != REFRESH_GAMETYPE_UNRETIRE && get_site_owner_id(site) == -1)
    settle_underground_populations(world, site, depth.subterranean);

  populate_loaded_site(world, &site, depth);

  if (site.type == REFRESH_SITE_KEEPSTEAD || site.type == REFRESH_SITE_LAIR)
    weather_site_area(world, area, clocks.ageing_clock, clocks.erosion_clock);
  remove_lost_engravings(world);
  place_stray_site_items(world, site, area, depth);
  if (gamemode == GAMEMODE_KEEPSTEAD) prepare_map_for_keepstead(world);
  (void)created;
}
