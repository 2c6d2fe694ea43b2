#pragma once
// The sound character of a generated instrument: global timbres that hold at
// every pitch and, for a wide enough range, two to four registers with
// timbres of their own. The character is drawn as a point in five two-pole
// qualities (clear/noisy, full/thin, round/sharp, smooth/choppy,
// steady/evolving) and the timbres are picked to express that point without
// contradiction or repetition. Every draw comes from the current generator.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "defs/tool_instrument_vocab.h"

using timbre_axes = std::array<int8_t, 5>;  // each -1, 0 or +1
using timbre_set = std::array<bool, TIMBRE_COUNT>;

struct register_planst {
  int32_t low_pitch = 0, high_pitch = 0;  // cents
  std::vector<int32_t> timbres;           // ascending
};

// Made empty for each instrument and dropped once its description is written.
struct instrument_sound_planst {
  std::vector<int32_t> timbres;  // the global timbres, ascending
  std::vector<register_planst> registers;  // low to high
};

// Five zeros for a value outside 0 to 62.
timbre_axes get_timbre_axes(int32_t timbre);
// True when every quality the timbre speaks of has the same pole in `axes`.
bool timbre_fits(int32_t timbre, const timbre_axes &axes);

// Timbres that together cover every quality `target` names, none saying more
// than it, none implied by another; `air` admits the breathy ones, a low
// pitch below 600 cents keeps out the shrill one.
std::vector<int32_t> choose_timbres(const timbre_axes &target, bool air, int32_t low_pitch, const timbre_set &excluded);
void generate_registers_and_timbres(instrument_sound_planst &plan, int32_t low_pitch, int32_t high_pitch, bool air);
// One TIMBRE line for the global timbres (none when there are none), then one
// REGISTER line per register.
void append_timbre_and_register_lines(std::vector<std::string> &text, const instrument_sound_planst &plan);
