#pragma once
// The texture-index table held by the screen object: one signed texture
// index per graphics token (and per derived picture), arrays and rectangles
// of them, and growable lists; 0 means no texture. Drawing code reads the
// slots directly (`gps.texture_indices.slot[TS_FIRE + n]`); the graphics
// reader finds a token's place with `find_texture_token`.

#include <cstdint>
#include <string_view>
#include <vector>

enum texture_slot : int32_t {
#define TI_SLOT(name) TS_##name,
#define TI_BLOCK(name, count) TS_##name, TS_##name##_LAST_ = TS_##name + (count)-1,
#define TI_LIST(name)
#include "render/texture_index_slots.def"
#undef TI_SLOT
#undef TI_BLOCK
#undef TI_LIST
  TEXTURE_SLOT_COUNT
};

enum texture_list : int32_t {
#define TI_SLOT(name)
#define TI_BLOCK(name, count)
#define TI_LIST(name) TL_##name,
#include "render/texture_index_slots.def"
#undef TI_SLOT
#undef TI_BLOCK
#undef TI_LIST
  TEXTURE_LIST_COUNT
};

struct texture_index_tablest {
  int32_t slot[TEXTURE_SLOT_COUNT] = {};
  std::vector<int32_t> list[TEXTURE_LIST_COUNT];

  // Every slot back to 0 and every list emptied; the textures themselves
  // stay in the texture table.
  void reset();
};

// The interface slots that also exist as classic character cells: the
// graphics definitions fill the live slots with texture indices and this set
// with character cells, and the two are exchanged whenever the display mode
// changes, so that the live slots always hold the form being drawn.
inline constexpr int32_t INTERFACE_TILE_SET_SIZE = 11584;
struct interface_tile_setst {
  int32_t slot[INTERFACE_TILE_SET_SIZE] = {};

  // Exchanges every slot with its live twin; calling it twice restores both.
  void swap_with_live(texture_index_tablest &table);
};

// How a graphics token addresses its place in the table.
enum class texture_token_kind : uint8_t {
  plain,        // one slot, no extra field
  one_based,    // one field 1..count, element field - 1
  two_fields,   // fields a (0..dim_a-1) then b (0..dim_b-1), element a * dim_b + b
  cloud,        // fields a then b, each 0-2; element (2 - b) * 3 + (2 - a)
  list,         // appends to list `first`
};

struct texture_tokenst {
  std::string_view name;
  texture_token_kind kind;
  int32_t first;      // slot (or list) number
  int32_t dim_a;      // element count for one_based; first dimension for two_fields
  int32_t dim_b;
};

// The table entry of a token name (exact, case-sensitive); null when the
// name is not a token of the table.
const texture_tokenst *find_texture_token(std::string_view name);
// Every token, for checks that walk the whole table.
const std::vector<texture_tokenst> &texture_tokens();

// The slot a token with its fields selects, or -1 when a field is out of
// range. Plain tokens ignore the fields; list tokens give -1.
int32_t texture_token_slot(const texture_tokenst &token, int32_t a = 0, int32_t b = 0);
