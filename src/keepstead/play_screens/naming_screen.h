#pragma once
// naming_screenst: the popup in which the player composes a name from the
// words of a language (a settlement, a group, the adventurer, a pet ...): the
// native and translated forms, the seven word slots with their candidate
// lists, a filter, the given name and whole-name regeneration. The hosting
// screen draws and feeds it over its own content while `open` is set.

#include <cstdint>
#include <string>
#include <vector>

#include "history/language.h"
#include "ui/abstract_interface.h"

struct historical_entityst;
struct namest;

// What is being named.
enum naming_kind : int32_t {
  NAMING_SETTLEMENT = 0,
  NAMING_GROUP = 1,
  NAMING_IMAGE = 2,
  NAMING_LOCATION = 3,
  NAMING_SQUAD = 4,
  NAMING_SYMBOL = 5,
  NAMING_ITEM = 6,
  NAMING_CREATURE = 7,
  NAMING_TROUPE = 8,
  NAMING_TALK_GROUP = 9,
  NAMING_ADVENTURER = 10,
  NAMING_PET = 11,
  NAMING_IDENTITY = 12,
};

inline constexpr int32_t NAMING_FILTER_MAX_LENGTH = 10;
inline constexpr int32_t NAMING_GIVEN_NAME_MAX_LENGTH = 39;

struct naming_rectst {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool framed = true;
};

struct naming_screenst {
  uint8_t open = 0;
  int32_t kind = NAMING_SETTLEMENT;
  historical_entityst *entity = nullptr;  // its language and name generator; may be null
  namest *name = nullptr;                 // owned by the caller
  int32_t name_type = 0;                  // 0: a personal name with a given name
  int32_t selected_part = 0;              // word slot 0 to 6
  int32_t word_list = 0;                  // candidate row serving the slot
  name_word_setst word_choices;
  std::vector<int32_t> shown_words, shown_forms;
  int32_t list_scroll = 0;
  uint8_t list_scroll_drag = 0;
  uint8_t editing_given_name = 0;
  uint8_t editing_filter = 0;
  std::string filter;

  // The candidate row of each word slot.
  static int32_t slot_word_list(int32_t slot);
  // Fills `shown_words` from the selected slot's candidates that hold the filter.
  void refresh_list();
  // The window for the kind, inside the host's interface columns.
  naming_rectst get_rect(int32_t left, int32_t right) const;
  void render(uint32_t tick, int32_t left, int32_t right) const;
  // True when the input was used or the popup closed.
  bool feed(ui_key_set &keys, int32_t mouse_x, int32_t mouse_y, int32_t left, int32_t right);
  // Drags the list's scroll bar while its slider is held.
  void logic(int32_t left, int32_t right);
};

// Opens the popup on `name`. A name without a language takes the entity's;
// with neither, nothing opens.
void open_naming_screen(naming_screenst &screen, int32_t kind, namest &name, int32_t name_type,
                        historical_entityst *entity);
