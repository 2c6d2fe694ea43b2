#pragma once
// The button help table of the play screens: for each button that has help,
// the lines of the small box shown while the mouse rests on it, wrapped to 24
// columns. Filled once at start-up and constant afterwards.

#include <cstdint>
#include <string>

#include "core/id_vector.h"

struct game_interfacest;

inline constexpr int32_t BUTTON_HELP_COUNT = 622;
inline constexpr int32_t BUTTON_HELP_WIDTH = 24;
// The custom building entry: its lines come from the building's definition.
inline constexpr int32_t BUTTON_HELP_CUSTOM_BUILDING = 387;

// The source text of each entry; null where the entry has none.
extern const char *const button_help_texts[BUTTON_HELP_COUNT];

// One entry per button; each entry owns its lines.
struct button_help_tablest {
  owned_string_list entries[BUTTON_HELP_COUNT];

  owned_string_list &operator[](int32_t index) { return entries[index]; }
  const owned_string_list &operator[](int32_t index) const { return entries[index]; }
};

// Fills each entry of the interface's table with its text's wrapped lines,
// replacing what the entry held.
void fill_button_help(game_interfacest &gi);
