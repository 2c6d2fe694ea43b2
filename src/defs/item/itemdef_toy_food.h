#pragma once
// Toy definitions (ITEM_TOY) and prepared food definitions (ITEM_FOOD), each
// with a level. Neither has a finalisation step.

#include <cstdint>
#include <string>

#include "core/flagarray.h"
#include "defs/itemdef.h"

// Bits of itemdef_toyst::toy_flags.
enum : int32_t { ITEMDEF_TOY_FLAG_HARD_MAT = 0 };

struct itemdef_toyst final : itemdefst {
  std::string name, name_plural;
  flagarrayst toy_flags;
  // The toy's pictures, set by the graphics definitions: default, then for
  // wood, stone, metal and glass.
  int32_t toy_textures[5] = {};

  itemdef_toyst() { toy_flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_TOY; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;
};

struct itemdef_foodst final : itemdefst {
  std::string name;  // food has no plural
  int16_t level = 2;
  int32_t texture = 0;  // FOOD_GRAPHICS, 0 when unset

  itemdef_type get_type() const override { return ITEMDEF_TYPE_FOOD; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;
};
