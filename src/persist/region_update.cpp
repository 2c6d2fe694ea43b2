/*
 * Runs the world's clock forward before a new game starts. create_update_region_screen works out a
 * target year and tick and adds the screen; each logic() call then advances the global clock by a
 * batch of ticks until region_update_reached holds, adds the next screen and removes itself. The
 * clock is shared global state (year, season, season_count, season_timer, precise_phase), so the
 * time passed here stays in the world.
 */
#include "persist/region_update.h"

#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "persist/records/region_snapshot.h"
#include "persist/region_update_calendar.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/calendar.h"
#include "world/world.h"

bool region_update_in_progress = false;

namespace {

constexpr int32_t PRECISE_STEP = 144;
constexpr int32_t PRECISE_CYCLE = 14515200;
// An adventure arrives at this tick of its day.
constexpr int32_t ADVENTURE_ARRIVAL_TICK = 450;

} // namespace

viewscreen_update_regionst::viewscreen_update_regionst() { region_update_in_progress = true; }

viewscreen_update_regionst::~viewscreen_update_regionst() { region_update_in_progress = false; }

bool advance_region_update_tick()
{
  // The cycle holds 100800 steps of 144, so the phase goes round once per season of 100800 ticks.
  precise_phase = (precise_phase + PRECISE_STEP) % PRECISE_CYCLE;
  season_count = (season_count + 1) % TICKS_PER_YEAR;
  if (season_count % 10 != 0) return false;
  // The world's own steps on this schedule (deaths, births, populations,
  // appointments) belong to the history simulation and run when it does.
  const int32_t step = season_timer;
  ++season_timer;
  if (step != SEASON_TIMER_STEPS - 1) return false;
  season_timer = 0;
  season = int8_t((season + 1) % 4);
  if (season != 0) return false;
  // With both counters in step, the fourth season ends on the very tick season_count wraps to 0,
  // so year and tick roll over together.
  ++::year;
  if (region_snapshot_due(::year)) write_region_snapshot(world.world_data);
  return true;
}

bool region_update_reached(int32_t target_year, int32_t target_tick)
{
  return ::year > target_year || (::year == target_year && season_count >= target_tick);
}

void viewscreen_update_regionst::logic()
{
  enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY | ENABLER_FLAG_RENDER;
  for (int32_t i = 0; i < REGION_UPDATE_TICKS_PER_FRAME; ++i) {
    // Tested before each tick, so the clock stops exactly on the target even in mid-batch.
    if (region_update_reached(target_year, target_tick)) break;
    advance_region_update_tick();
  }
  if (!region_update_reached(target_year, target_tick)) return;
  // Stepping keeps any remainder the phase started with, because the cycle is itself a multiple of
  // the step; it is dropped here.
  precise_phase -= precise_phase % PRECISE_STEP;
  if (gametype == 0) {
    add_viewscreen(new viewscreen_choose_start_sitest(), VIEWSCREEN_AT_BOTTOM, nullptr);
  } else if (gametype == 1) {
    add_viewscreen(new viewscreen_setupadventurest(), VIEWSCREEN_AT_BOTTOM, nullptr);
  }
  state = VIEWSCREEN_REMOVE;
}

void viewscreen_update_regionst::render(uint32_t tick)
{
  (void)tick;
  draw_region_update_calendar(target_year, target_tick);
}

viewscreen_update_regionst *create_update_region_screen()
{
  if (season == -1) {
    season_count = 0;
    season_timer = 0;
  }
  auto *screen = new viewscreen_update_regionst();
  screen->target_year = ::year;
  if (gamemode != GAMEMODE_KEEPSTEAD) {
    screen->target_tick = ((season_count + REGION_UPDATE_TICKS) / TICKS_PER_DAY) * TICKS_PER_DAY + ADVENTURE_ARRIVAL_TICK;
  } else {
    // The embark chooses the keepstead's site and civilisation again.
    plotinfo.site_id = -1;
    plotinfo.civ_id = -1;
    plotinfo.site_government = nullptr;
    plotinfo.site = nullptr;
    plotinfo.race_id = -1;
    screen->target_tick = season_count + REGION_UPDATE_TICKS;
  }
  // Carries into the next year: tick 400000 plus 16800 gives 416800, which becomes tick 13600 of
  // the following year.
  while (screen->target_tick >= TICKS_PER_YEAR) {
    screen->target_tick -= TICKS_PER_YEAR;
    ++screen->target_year;
  }
  // Left at -1, the first season's end would step it to 0 and count as a new year.
  if (season == -1) season = 0;
  enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
  add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
  return screen;
}
