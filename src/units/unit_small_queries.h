#pragma once
// Small numeric rules the unit code shares: a temperature stepping toward a
// target through a heat capacity and insulation, and a roll of a base with a
// spread.

#include <cstdint>

// A temperature with the remainder of its last step; 60001 is no
// temperature, and temperatures stay within 0 to 60000.
struct temperature_pairst {
  uint16_t temperature = 60001;
  uint16_t remainder = 0;
};

// One step toward the target at the rate, less a quarter of the insulation
// (at least 1). A heat capacity of 60001 reports the step but keeps the
// temperature; one above 1 spreads the step over the capacity. False when
// the temperature is already within 1 of the target.
bool step_temperature_toward(temperature_pairst &pair, uint16_t target, int32_t heat_capacity, int32_t insulation,
                             int32_t rate);
// A draw below a, plus two draws of 0 to (b x c) / 2 each when b x c is
// outside -2 to 1.
int32_t roll_base_plus_spread(int32_t a, int32_t b, int32_t c);
