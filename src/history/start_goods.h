#pragma once
// What a people offers a new game to take along: the goods choices sorted
// into the goods categories (`kit_optionst`, `kit_optionsst`, filled by
// `historical_entityst::fill_kit_options`), and the one operation that adds
// a choice without repeating one.

#include <cstdint>
#include <vector>

// The option lists are indexed by goods category; 0 to 63 have display
// names, 64 to 106 exist as lists only.
inline constexpr int32_t EQUIPMENT_CATEGORY_COUNT = 107;
inline constexpr int32_t EQUIPMENT_CATEGORY_NAMED = 64;

// One item kind that may be taken along. `offered` above 0 lists it; 0 hides
// it under the typed filter; below 0 it is never listed. A pet choice keeps
// its creature in `mat_type` and its caste in `mat_index`.
struct kit_optionst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int8_t offered = 1;
};

using kit_option_list = std::vector<kit_optionst *>;  // owned options

struct kit_optionsst {
  kit_option_list categories[EQUIPMENT_CATEGORY_COUNT];
  std::vector<int32_t> animal_races;
  std::vector<int16_t> animal_castes;
  std::vector<int16_t> animal_professions;

  kit_optionsst() = default;
  ~kit_optionsst() { destroy(); }
  kit_optionsst(const kit_optionsst &) = delete;
  kit_optionsst &operator=(const kit_optionsst &) = delete;

  // Deletes every option, last first, and empties every list; the storage of
  // the animal lists is kept.
  void clear();
  // clear, and the storage goes too.
  void destroy();
};

// Appends the option unless an equal one (type, subtype and material) is
// listed, searched from the end; then the new option is deleted and `option`
// becomes null.
void add_item_choice_unique(kit_option_list &list, kit_optionst *&option);

// The two modes of `historical_entityst::fill_kit_options`: the embark
// preparation's and the adventurer creation's.
inline constexpr int32_t KIT_OPTIONS_KEEPSTEAD = 0;
inline constexpr int32_t KIT_OPTIONS_ADVENTURER = 1;

