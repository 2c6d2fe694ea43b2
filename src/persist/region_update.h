#pragma once
// The region update, "Passing a few weeks to get things ready...": when a new
// keepstead or adventure begins in an existing world it advances the world's
// time by fourteen days, 1200 ticks a frame, while a calendar of the coming
// year shows, and then hands over to the embark site chooser (keepstead) or
// the adventurer set-up (adventure). Reaching a tenth year on the way writes
// the region snapshot.

#include <cstdint>

#include "ui/viewscreen.h"

// Ticks the update advances the world: fourteen days.
inline constexpr int32_t REGION_UPDATE_TICKS = 16800;
// Ticks one frame runs at most.
inline constexpr int32_t REGION_UPDATE_TICKS_PER_FRAME = 1200;

// Set while an update screen exists.
extern bool region_update_in_progress;

class viewscreen_update_regionst : public viewscreenst {
 public:
  viewscreen_update_regionst();
  ~viewscreen_update_regionst() override;
  void logic() override;
  void render(uint32_t tick) override;

  int32_t target_year = 0;
  int32_t target_tick = 0;  // 0..403199
};

// Sets the target from the current time (an adventure starts at the start of
// the day fourteen days on, plus 450 ticks; a keepstead fourteen days on,
// after forgetting its site and civilisation), starts a world that never ran
// at tick 0 of season 0, and adds the screen at the bottom of the stack.
viewscreen_update_regionst *create_update_region_screen();

// One world tick of the update's clock: the phase, the tick of the year, and
// every tenth tick the season step, which ends the season after 10080 steps
// and the year after four seasons. True when a new year began.
bool advance_region_update_tick();

// Whether the clock has reached (target year, target tick).
bool region_update_reached(int32_t target_year, int32_t target_tick);
