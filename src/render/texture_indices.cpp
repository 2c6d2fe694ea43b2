#include "render/texture_indices.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

void texture_index_tablest::reset() {
  std::fill(std::begin(slot), std::end(slot), 0);
  for (std::vector<int32_t> &l : list) l.clear();
}

void interface_tile_setst::swap_with_live(texture_index_tablest &table) {
  // The interface graphics of the widget toolkit stand together in the table.
  constexpr int32_t first = TS_GRID_CELL_ACTIVE;
  constexpr int32_t count = TS_PETS_LIVESTOCK_LAST_ - TS_GRID_CELL_ACTIVE + 1;
  static_assert(count <= INTERFACE_TILE_SET_SIZE, "the interface slots fit the set");
  std::swap_ranges(table.slot + first, table.slot + first + count, slot);
}

namespace {

using kind = texture_token_kind;

// Names made from a stem and a suffix need storage that outlives the table.
struct token_builder {
  std::deque<std::string> owned_names;  // a deque never moves its elements
  std::vector<texture_tokenst> tokens;

  void add(const std::string &name, kind k, int32_t first, int32_t a = 0, int32_t b = 0) {
    owned_names.push_back(name);
    tokens.push_back({std::string_view(owned_names.back()), k, first, a, b});
  }
};

void add_edge_floor(token_builder &t, const std::string &stem, int32_t base) {
  for (int n = 1; n <= 9; ++n) t.add(stem + "_" + std::to_string(n), kind::plain, base + n - 1);
  const char variants[3] = {'B', 'C', 'D'};
  for (int r = 1; r <= 3; ++r)
    t.add(stem + "_5" + variants[r - 1], kind::plain, base + r * 9 + 4);
}

void add_liquid(token_builder &t, const std::string &stem, int32_t depth, int32_t label,
                int32_t edge) {
  for (int n = 1; n <= 7; ++n) {
    t.add(stem + "_" + std::to_string(n), kind::plain, depth + n);
    t.add(stem + "_" + std::to_string(n) + "_LABEL", kind::plain, label + n);
  }
  // [column west-east][row north-south]; the middle has no name.
  static const struct { const char *side; int32_t element; } edges[] = {
      {"NW", 0}, {"W", 1}, {"SW", 2}, {"N", 3}, {"S", 5}, {"NE", 6}, {"E", 7}, {"SE", 8}};
  for (const auto &e : edges) t.add(stem + "_EDGE_" + e.side, kind::plain, edge + e.element);
}

void build_tokens(token_builder &t) {
#define TI_SLOT(name) t.add(#name, kind::plain, TS_##name);
#define TI_BLOCK(name, count)
#define TI_LIST(name) t.add(#name, kind::list, TL_##name);
#include "render/texture_index_slots.def"
#undef TI_SLOT
#undef TI_BLOCK
#undef TI_LIST

  t.add("HOVER_RECTANGLE", kind::two_fields, TS_HOVER_RECTANGLE, 3, 3);
  t.add("DESIGNATION_PRIORITY", kind::one_based, TS_DESIGNATION_PRIORITY, 7);
  t.add("WORKSHOP_QUERN", kind::two_fields, TS_WORKSHOP_QUERN, 2, 2);
  t.add("WORKSHOP_MILLSTONE", kind::two_fields, TS_WORKSHOP_MILLSTONE, 2, 2);
  t.add("DEBRIS_1", kind::plain, TS_DEBRIS + 15 * 2 + 0);
  t.add("DEBRIS_2", kind::plain, TS_DEBRIS + 15 * 2 + 1);

  add_edge_floor(t, "GRASS", TS_GRASS);
  add_edge_floor(t, "STONE_FLOOR", TS_STONE_FLOOR);
  add_edge_floor(t, "DIRT_FLOOR", TS_DIRT_FLOOR);
  add_edge_floor(t, "SAND_FLOOR", TS_SAND_FLOOR);
  add_edge_floor(t, "SAND_YELLOW_FLOOR", TS_SAND_YELLOW_FLOOR);
  add_edge_floor(t, "SAND_WHITE_FLOOR", TS_SAND_WHITE_FLOOR);
  add_edge_floor(t, "SAND_BLACK_FLOOR", TS_SAND_BLACK_FLOOR);
  add_edge_floor(t, "SAND_RED_FLOOR", TS_SAND_RED_FLOOR);
  add_edge_floor(t, "PEBBLES_FLOOR", TS_PEBBLES_FLOOR);
  for (int n = 1; n <= 4; ++n)
    t.add("FURROWED_SOIL_" + std::to_string(n), kind::plain, TS_FURROWED_SOIL + n - 1);
  t.add("FLOOR_ASHES", kind::one_based, TS_FLOOR_ASHES, 4);

  t.add("SCAFFOLD_FLOOR_WOOD", kind::one_based, TS_SCAFFOLD_FLOOR_WOOD, 4);
  t.add("SCAFFOLD_FLOOR_STONE", kind::one_based, TS_SCAFFOLD_FLOOR_STONE, 4);

  add_liquid(t, "UNDERWATER", TS_UNDERWATER, TS_UNDERWATER_LABEL, TS_UNDERWATER_EDGE);
  add_liquid(t, "UNDERMAGMA", TS_UNDERMAGMA, TS_UNDERMAGMA_LABEL, TS_UNDERMAGMA_EDGE);
  t.add("FIRE", kind::one_based, TS_FIRE, 4);

  // Interface graphics set one cell at a time: column, then row.
  t.add("SHORT_TAB", kind::two_fields, TS_SHORT_TAB, 5, 2);
  t.add("SHORT_TAB_SELECTED", kind::two_fields, TS_SHORT_TAB_SELECTED, 5, 2);
  t.add("SHORT_SUBTAB", kind::two_fields, TS_SHORT_SUBTAB, 5, 2);
  t.add("SHORT_SUBTAB_SELECTED", kind::two_fields, TS_SHORT_SUBTAB_SELECTED, 5, 2);
  t.add("SHORT_SUBSUBTAB", kind::two_fields, TS_SHORT_SUBSUBTAB, 5, 2);
  t.add("SHORT_SUBSUBTAB_SELECTED", kind::two_fields, TS_SHORT_SUBSUBTAB_SELECTED, 5, 2);
  t.add("BUTTON_PICTURE_BOX", kind::two_fields, TS_BUTTON_PICTURE_BOX, 3, 3);
  t.add("BUTTON_RECTANGLE", kind::two_fields, TS_BUTTON_RECTANGLE, 3, 3);
  t.add("BUTTON_PICTURE_BOX_SELECTED", kind::two_fields, TS_BUTTON_PICTURE_BOX_SELECTED, 3, 3);
  t.add("BUTTON_PICTURE_BOX_HIGHLIGHTED", kind::two_fields, TS_BUTTON_PICTURE_BOX_HIGHLIGHTED, 3, 3);
  t.add("BUTTON_PICTURE_BOX_SEL_HIGHLIGHTED", kind::two_fields, TS_BUTTON_PICTURE_BOX_SEL_HIGHLIGHTED, 3, 3);
  t.add("BUTTON_RECTANGLE_SELECTED", kind::two_fields, TS_BUTTON_RECTANGLE_SELECTED, 3, 3);
  t.add("HORIZONTAL_OPTION_ACTIVE", kind::two_fields, TS_HORIZONTAL_OPTION_ACTIVE, 3, 3);
  t.add("HORIZONTAL_OPTION_INACTIVE", kind::two_fields, TS_HORIZONTAL_OPTION_INACTIVE, 3, 3);
  static const char *const small_buttons[13] = {
      "BUTTON_SETTINGS",     "BUTTON_HELP",     "BUTTON_PAUSE_ACTIVE", "BUTTON_PAUSE_INACTIVE",
      "BUTTON_PLAY_ACTIVE",  "BUTTON_PLAY_INACTIVE", "BUTTON_STRESS_0", "BUTTON_STRESS_1",
      "BUTTON_STRESS_2",     "BUTTON_STRESS_3", "BUTTON_STRESS_4",     "BUTTON_STRESS_5",
      "BUTTON_STRESS_6"};
  for (int k = 0; k < 13; ++k) t.add(small_buttons[k], kind::two_fields, TS_SMALL_BUTTON + 4 * k, 2, 2);

  t.add("MAP_STRATUS_NIMBUS", kind::cloud, TS_MAP_STRATUS_NIMBUS);
  t.add("MAP_STRATUS_PROPER", kind::cloud, TS_MAP_STRATUS_PROPER);
  t.add("MAP_STRATUS_ALTO", kind::cloud, TS_MAP_STRATUS_ALTO);
  t.add("MAP_CUMULUS_NIMBUS", kind::cloud, TS_MAP_CUMULUS_NIMBUS);
  t.add("MAP_CIRRUS", kind::cloud, TS_MAP_CIRRUS);
}

const token_builder &token_table() {
  // Built in place: the name views point into its deque.
  static token_builder table;
  static const bool built = (build_tokens(table), true);
  (void)built;
  return table;
}

}  // namespace

const std::vector<texture_tokenst> &texture_tokens() { return token_table().tokens; }

const texture_tokenst *find_texture_token(std::string_view name) {
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> m;
    const std::vector<texture_tokenst> &tokens = texture_tokens();
    for (size_t i = 0; i < tokens.size(); ++i) m.emplace(tokens[i].name, i);
    return m;
  }();
  auto it = index.find(name);
  return it == index.end() ? nullptr : &texture_tokens()[it->second];
}

int32_t texture_token_slot(const texture_tokenst &token, int32_t a, int32_t b) {
  switch (token.kind) {
    case kind::plain:
      return token.first;
    case kind::one_based:
      return a >= 1 && a <= token.dim_a ? token.first + a - 1 : -1;
    case kind::two_fields:
      if (a < 0 || a >= token.dim_a || b < 0 || b >= token.dim_b) return -1;
      return token.first + a * token.dim_b + b;
    case kind::cloud:
      if (a < 0 || a > 2 || b < 0 || b > 2) return -1;
      return token.first + (2 - b) * 3 + (2 - a);
    case kind::list:
      return -1;
  }
  return -1;
}
