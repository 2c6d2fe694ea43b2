#pragma once
// The keepstead's meetings under way, saved right after the keepstead record:
// the pairs of requesters and the officials they meet, the units waiting for
// a holder already met, the countdowns of pairs whose meeting runs out, what
// units must hand over and the stays of visitors. Files before
// MEETING_STATE_SECTION_VERSION hold none of it; they load with no meetings
// under way.
#include <cstdint>

#include "core/version.h"

class compressed_filest;
struct meeting_statest;

inline constexpr int32_t MEETING_STATE_SECTION_VERSION = 3555;
// First version whose visit goals keep their sittings (countdown and the
// date the first ended); older goals load not begun.
inline constexpr int32_t VISIT_GOAL_SITTINGS_VERSION = 3559;
// First version whose visit records keep the party they came with; older
// records load as guests on their own.
inline constexpr int32_t VISIT_RECORD_LINK_VERSION = 3560;

void write_meeting_state(compressed_filest &file, const meeting_statest &state);
// Empties `state` first. A countdown naming no saved pair is dropped with one
// errorlog line; a count beyond what a keepstead can hold damages the file.
bool read_meeting_state(compressed_filest &file, meeting_statest &state, int32_t version = CURRENT_SAVE_VERSION);
