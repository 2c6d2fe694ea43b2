#pragma once
// Professions in words: the plain noun ("miner", "craftsmen"), a creature's
// profession title as a viewer sees it (no race word for the viewer's own
// race; a creature of the viewer's race without a profession is a
// "peasant"). Creature and caste definitions may rename any profession and
// name their own babies and children.

#include <cstdint>
#include <string>

// The viewer race that stands for the one looking now: the adventurer's in
// adventure mode, the keepstead's in keepstead mode.
inline constexpr int32_t VIEWER_RACE_CURRENT = -2;

// Writes the noun (replacing `noun`) and, for trained hunting (98) and war
// (99) animals, the prefix word; `omit_race` is set when the noun names the
// creature itself (its own baby or child word). A profession above 134 writes
// nothing and leaves `omit_race` alone.
void get_profession_name(std::string &noun, std::string &prefix, int32_t profession, int32_t race, bool &omit_race,
                         int32_t caste, bool plural, bool capitalise);
// The title with its race word; true when it is only the fallback word for a
// creature of the viewer's race ("peasant").
bool get_profession_title(std::string &out, int32_t profession, int32_t race, int32_t caste, bool plural,
                          bool capitalise, int32_t viewer_race);
// The race the current viewer is of, -1 for none.
int32_t current_viewer_race();
