#pragma once
// The keepstead screen's frame: `keepstead_tick` runs a pending autosave one
// stage a frame, or a unit offload batch, or keeps the interface current and
// then, unless an open panel or a mode holds the game, advances the keepstead
// by one simulation step (`keepstead_simulation_step`). The passes of other
// subsystems are reached through `keepstead_hooks` (keepstead/callbacks.h).

#include <cstdint>
#include <set>
#include <string>

class viewscreen_stoutlingmodest;
struct itemst;

void keepstead_tick(viewscreen_stoutlingmodest &screen);
// Draws the frame: the main render, then the box of a running autosave (its
// stage label and bar) or the unit offload's progress line.
void keepstead_render_step(viewscreen_stoutlingmodest &screen, uint32_t tick);
// The screen's input for the keys pressed since the last frame.
void keepstead_feed(viewscreen_stoutlingmodest &screen, std::set<int32_t> &keys);

// Whether an open panel, a queued popup, the material choice or the pause
// holds the keepstead's game time this frame.
bool keepstead_game_held();

// One step of game time: the calendar, the job passes, units, items, the
// end-of-game check and the followed unit or item.
void keepstead_simulation_step(viewscreen_stoutlingmodest &screen);

// The item's periodic check now, then its next turn: the interval grows by a
// random 0-19 and falls back to 80 once above 100.
void run_item_periodic_check(itemst &item);

// The calendar step of every tenth tick: the season, the loaded area, the
// unit offload start and the expiry of dated entries.
void advance_seasons_step(viewscreen_stoutlingmodest &screen);

// Sets `keepstead_lost` when no citizen able to learn is left and no living
// member of the governing entity is still away.
void keepstead_lost_check();

// The traffic cost a slider gives for the mouse's pixel column: 1 at or left
// of its first pixel, 100 at or right of its last. x0 is the options row's
// first column, cell_width the renderer's cell width in pixels.
int32_t traffic_slider_value(int32_t mouse_pixel, int32_t x0, int32_t cell_width);

// Centres the view on the followed unit, then on the followed item (which
// then decides the view); a target gone, off the map or hidden is dropped.
void follow_view_targets();

// "autosave 1" to "autosave 3".
std::string autosave_folder_name(int32_t counter);

// Dated entries older than three years are removed (at a season's start).
inline constexpr int32_t DATED_ENTRY_MAX_AGE = 1209600;
