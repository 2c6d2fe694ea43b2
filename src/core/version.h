#pragma once
// The program's version numbers, set by the start-up preparation and read by
// the save code, and the debug switches that outside tools may clear.

#include <cstdint>

inline constexpr int32_t CURRENT_SAVE_VERSION = 3565;
inline constexpr int32_t OLDEST_LOADABLE_VERSION = 2047;
inline constexpr int32_t CURRENT_MOVIE_VERSION = 10001;

extern int32_t version;
extern int32_t min_load_version;
extern int32_t movie_version;

// The game log gets its start line while set.
extern bool debug_gamelog;
// Units in ambush show as though seen.
extern bool debug_visible_ambushers;
// Every step takes no time.
extern bool debug_megafast;
