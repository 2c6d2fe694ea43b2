#pragma once
// What keeps repeated sounds from sounding the same, set up before the first
// screen: the random whole numbers the audio engine draws, the stereo zone of
// each new one-shot (never the same zone three times running), the reverb level
// chosen once per run, the low-pass gain of each listening environment, and the
// two clocks that drop wing and footstep sounds that follow too closely.
//
// Only the simulation thread (through sound events) uses these; nothing locks.
#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>

// Environment codes of the low-pass filter: 1 (open air) is unfiltered.
inline constexpr int32_t LOW_PASS_ENVIRONMENT_UNFILTERED = 1;

// Pan zones in hundredths of full pan: 0 left, 1 centre, 2 right.
inline constexpr std::pair<int32_t, int32_t> pan_zones[3] = {{-70, -50}, {-10, 10}, {50, 70}};

// {environment code, gain in percent}, searched in this order.
inline constexpr std::pair<int32_t, int32_t> low_pass_gains[3] = {{0, 20}, {1, 100}, {2, 42}};

// A sound of a throttled kind that comes sooner than this after the last
// accepted one of its kind is dropped.
inline constexpr std::chrono::milliseconds SOUND_THROTTLE_GAP{150};

// A whole number from lo to hi, both included. Drawn from a generator of the
// audio engine's own, so that sound never disturbs the simulation's
// reproducible generator stack.
int32_t randomIntInRange(int32_t lo, int32_t hi);
// Restarts the audio generator from a seed (tests).
void seed_audio_random(uint32_t seed);

// The zones of the last two pans, oldest first.
std::deque<int32_t> &recent_pan_zones();
// The pan of a new one-shot in hundredths (-100 full left, 100 full right):
// a zone other than the one the last two pans shared, then a number within it.
// The zone is remembered.
int32_t pick_pan_percent();

// The reverb level of every sound of an ordinary kind for this run, 0 to 10,
// drawn once at start-up.
float startup_reverb_level();

// The listener's surroundings (1 at start-up).
int32_t &current_low_pass_environment();
// The gain (0 to 1) of an environment; false for a code not in the table.
bool low_pass_gain(int32_t environment, float &gain);

// Whether a wing sound (or a footstep, plain or sweetened: they share one
// clock) may play at `now`; an accepted one restarts its clock. Both clocks
// start at start-up, so the first 150 ms are quiet too.
bool accept_wing_sound(std::chrono::steady_clock::time_point now);
bool accept_footstep_sound(std::chrono::steady_clock::time_point now);
// Both clocks as at start-up, from `start` (tests).
void reset_sound_throttles(std::chrono::steady_clock::time_point start);
