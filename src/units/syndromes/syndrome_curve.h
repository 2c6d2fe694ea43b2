#pragma once
// The arithmetic of one syndrome step: how much of an exposure is added, how
// often a size-delayed effect is processed, how much the unit resists, the
// moon window and the rise-and-fall curve of an effect's strength. The step
// itself and the records it keeps on the unit build on these.

#include <cstdint>

struct creature_interaction_effectst;
struct syndromest;

// The amount one exposure of `dose` adds: with a concentration (maximum above
// 0) dose x added percent / 100, raised to 1 when that rounds away a positive
// dose and percent; without one the dose itself. Computed in 64 bits and
// clamped to the 32-bit range.
int32_t syndrome_added_amount(const syndromest &syndrome, int32_t dose);

// The stretch of the effect's times: its `kps_stretch` in keepstead mode
// (`gamemode` 0), else 1.
int32_t syndrome_effect_stretch(const creature_interaction_effectst &effect);

// How much a SIZE_DELAYS effect accumulates per step toward the 1000 that
// let it act, by the unit's body size; 1000 for every other effect.
int32_t syndrome_delay_rate(const creature_interaction_effectst &effect, int32_t body_size);

// The resistance X (0..5000) of a unit to the effect: `resistance` is the
// unit's effective disease resistance after any dilution factor of its caste,
// `earlier_exposures` how often it had this syndrome before.
int32_t syndrome_resistance(const creature_interaction_effectst &effect, int32_t resistance, int32_t body_size,
                            int32_t earlier_exposures);

// The strength S after resistance X: twice S at X 0, about a hundredth of S
// at X 5000; at least 1. Computed in 64 bits and clamped.
int32_t syndrome_resisted_strength(int32_t strength, int32_t resistance);

// Whether the moon phase lies in the effect's window; a window whose minimum
// is above its maximum runs across the end of the cycle.
bool syndrome_moon_window_passes(const creature_interaction_effectst &effect, int32_t phase);

// The strength on the effect's curve after `timer` processings, for adjusted
// strength `adjusted` (at least 1): rising to full at the peak, falling to the
// end; never 0.
int32_t syndrome_curve_strength(const creature_interaction_effectst &effect, int32_t adjusted, int32_t timer,
                                int32_t stretch);
