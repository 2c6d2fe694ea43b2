/*
 * Draws random numbers, picks pan zones, looks up low-pass gains and throttles wing and footstep
 * sounds. The generator, clocks and pan history are function-local statics built on first use, so
 * the constants initialised at start-up can already use them. Pans and the reverb level share one
 * generator; reseeding it leaves the reverb level already drawn unchanged.
 */
#include "audio/sound_variety.h"

#include <random>

namespace {

std::mt19937 &audio_random() {
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

struct throttle_clocksst {
  std::chrono::steady_clock::time_point wing = std::chrono::steady_clock::now();
  // Copies wing, so it must stay declared after it.
  std::chrono::steady_clock::time_point footstep = wing;
};

throttle_clocksst &throttle_clocks() {
  static throttle_clocksst clocks;
  return clocks;
}

// A dropped sound leaves the stamp alone: after one accepted at 0 ms, 100 ms is dropped but 160 ms
// passes.
bool accept(std::chrono::steady_clock::time_point &stamp, std::chrono::steady_clock::time_point now) {
  if (now - stamp < SOUND_THROTTLE_GAP) return false;
  stamp = now;
  return true;
}

// Drawn while the program starts, as the clocks are started.
const float startup_reverb = static_cast<float>(randomIntInRange(0, 10));
const bool clocks_started = (throttle_clocks(), true);

}  // namespace

int32_t randomIntInRange(int32_t lo, int32_t hi) {
  // The distribution requires lo <= hi.
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int32_t>(lo, hi)(audio_random());
}

void seed_audio_random(uint32_t seed) { audio_random().seed(seed); }

std::deque<int32_t> &recent_pan_zones() {
  static std::deque<int32_t> zones;
  return zones;
}

int32_t pick_pan_percent() {
  std::deque<int32_t> &recent = recent_pan_zones();
  int32_t zone = 0;
  // After zones 2, 2 another 2 is redrawn; 0 or 1 ends the loop.
  do {
    zone = randomIntInRange(0, 2);
  } while (recent.size() >= 2 && recent[recent.size() - 1] == zone && recent[recent.size() - 2] == zone);
  const int32_t percent = randomIntInRange(pan_zones[zone].first, pan_zones[zone].second);
  while (recent.size() > 1) recent.pop_front();
  // The trim leaves at most one older zone, so two remain at most.
  recent.push_back(zone);
  return percent;
}

float startup_reverb_level() {
  (void)clocks_started;
  return startup_reverb;
}

int32_t &current_low_pass_environment() {
  static int32_t environment = LOW_PASS_ENVIRONMENT_UNFILTERED;
  return environment;
}

// An unknown code leaves gain untouched; code 2 gives 0.42.
bool low_pass_gain(int32_t environment, float &gain) {
  for (const auto &[code, percent] : low_pass_gains) {
    if (code == environment) {
      gain = static_cast<float>(percent) / 100.0f;
      return true;
    }
  }
  return false;
}

bool accept_wing_sound(std::chrono::steady_clock::time_point now) { return accept(throttle_clocks().wing, now); }

bool accept_footstep_sound(std::chrono::steady_clock::time_point now) {
  return accept(throttle_clocks().footstep, now);
}

void reset_sound_throttles(std::chrono::steady_clock::time_point start) {
  throttle_clocks().wing = start;
  throttle_clocks().footstep = start;
}
