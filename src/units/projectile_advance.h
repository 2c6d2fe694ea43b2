#pragma once
// Advancing the world's projectiles: one step for every projectile per tick,
// and the adventure pause that holds the world still while a projectile that
// matters to the player is in the air, paced so a visible one can be watched.

#include <cstdint>

// One step for every projectile in list order; a projectile marked
// `remove_now` or finished by its step is deleted. Projectiles appended during
// the pass are stepped in it. Afterwards every free-flying projectile adds
// the change collected during the pass to its speed.
void proj_advance_all();
// The same pass over the projectiles that pause adventure play; the others are
// left untouched, even when marked for removal.
void proj_advance_pausing();
// Whether a projectile that pauses adventure play is in the list.
bool proj_any_pausing();

// The adventure play state's share of the pause.
enum proj_phase_kind : uint8_t {
    PROJ_PHASE_NORMAL = 0,
    PROJ_PHASE_FLYING = 1,
    PROJ_PHASE_DONE = 2,
};
struct proj_pause_statest {
    uint8_t proj_phase = PROJ_PHASE_NORMAL;
    uint32_t proj_last_step_ms = 0;  // clock of the last paced step
    uint8_t proj_shown_flag = 0;     // a projectile was drawn since the last render
};

// Milliseconds between two steps while a pausing projectile is on screen.
inline constexpr uint32_t PROJ_PAUSE_STEP_MS = 80;

// The end of the world's part of an adventure tick: when a pausing projectile
// is in the air the phase starts and the tick ends there (true: the units are
// not advanced this tick); otherwise every projectile steps once.
bool proj_begin_adventure_pause(proj_pause_statest &state, uint32_t now_ms);
// One logic frame while the phase runs: waits while a projectile was shown
// and fewer than 80 ms went by since the last step (a clock below the stored
// one counts as elapsed); else asks for a display (bit 2 of display_request)
// when none was shown, marks the view for update (bit 1 of view_update),
// steps the pausing projectiles and ends the phase when none is left. True
// when a step was taken.
bool proj_pause_frame(proj_pause_statest &state, uint32_t now_ms, uint32_t &display_request,
                      uint32_t &view_update);
