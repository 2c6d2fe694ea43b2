#pragma once
// The kitchen page of the labor window (`labor_kitchen_interfacest`): the
// ingredients the keepstead holds, one row per kind of item and material with
// its count and whether it may be cooked or brewed, and the sort, the filters
// and the selection of the list. The rows themselves are built and drawn by the
// page's own operations, which join it with the labor screens.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/sort_widget.h"
#include "ui/widget.h"

struct labor_kitchen_interface_food_key {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;

  bool operator==(const labor_kitchen_interface_food_key &) const = default;
};

// Bits of `labor_kitchen_interface_food_value::flags`.
enum : uint8_t {
  KITCHEN_FOOD_COOKABLE = 1,
  KITCHEN_FOOD_BREWABLE = 2,
};

struct labor_kitchen_interface_food_value {
  int32_t count = 0;  // stack sizes summed over the items of the key
  uint8_t flags = 0;
  std::string name;
};

// FNV-1a over the key's fields folded into one 64-bit value, lowest byte first.
struct labor_kitchen_food_key_hash {
  size_t operator()(const labor_kitchen_interface_food_key &key) const;
};

using labor_kitchen_row =
    std::pair<labor_kitchen_interface_food_key, labor_kitchen_interface_food_value>;

class labor_kitchen_interfacest : public widgets::container {
 public:
  std::unordered_map<labor_kitchen_interface_food_key, labor_kitchen_interface_food_value,
                     labor_kitchen_food_key_hash>
      food_map;
  std::vector<widgets::sort_keyst<labor_kitchen_row>> sort_list;  // the first decides first
  widgets::sort_direction_map sort_directions;
  std::vector<std::function<bool(const labor_kitchen_row &)>> filters;  // true hides the row
  std::string filter_text;       // lower-cased
  uint8_t category_filter = 255;  // 255 all; 0 plants, 1 seeds, 2 drinks, 3 meat, fish and the rest
  uint8_t required_flags = 0;     // food value flags a shown row must have
  uint8_t rebuild_requested = 0;  // bit 0: the next render rebuilds the rows
  int32_t selected_row = 0;
};

template <>
struct widgets::sort_owner<labor_kitchen_interfacest> {
  using entry = labor_kitchen_row;
  static std::vector<widgets::sort_keyst<entry>> &sort_keys(labor_kitchen_interfacest &k) { return k.sort_list; }
  static widgets::sort_direction_map &descending_keys(labor_kitchen_interfacest &k) { return k.sort_directions; }
  static void request_refresh(labor_kitchen_interfacest &k) { k.rebuild_requested |= 1; }
};
