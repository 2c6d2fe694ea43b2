#pragma once
// Tool definitions (ITEM_TOOL): the open-ended item kind that the rest of the
// game finds by what a tool is for. Finalisation files each tool under its
// uses in the handler's per-use lists and turns its shape categories into
// shape descriptor indexes; every new item of the subtype gets one decoration
// per default improvement.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_attack.h"
#include "defs/itemdef.h"

struct tool_default_improvementst {
  int32_t improvement_type = -1;  // improvement_type
  int32_t spectype = -1;          // specific_improvement_type, for ITEMSPECIFIC
  std::string part_token;         // the instrument piece, for INSTRUMENT_PIECE
  int32_t mat_flag = -1;          // the material class, as its tool flag bit
};

struct itemdef_toolst final : itemdefst {
  std::string name, name_plural;
  flagarrayst flags;  // itemdef_tool_flag bits
  int32_t value = -1;
  uint8_t tile = 0;
  std::vector<int16_t> tool_use;  // ascending, each once
  std::string adj;
  int32_t size = 10;
  int16_t melee_skill = 40;  // MACE
  int16_t range_skill = -1;
  std::string ammo_token;
  int32_t twohandsize = 5000;
  int32_t size_lim = 4000;
  int32_t material_size = 0;
  itemdef_attack_listst attack;
  int32_t shoot_force = 0;
  int32_t shoot_maxvel = 0;
  int32_t container_capacity = 0;
  std::vector<std::string> shape_category;  // each once, in order of first mention
  std::vector<int32_t> shape_index;         // descriptor shapes, ascending, each once
  std::string description;
  std::vector<std::unique_ptr<tool_default_improvementst>> default_improvement;
  tool_texturesst textures;  // the graphics files' tiles

  itemdef_toolst() { flags.resize(24); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_TOOL; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void finalize() override;
  int32_t get_size() const override { return size; }
  void push_lua_fields(lua_State *state) const override;
};

// Inserts the tool into the handler's list of that use at its place by `id`,
// unless a tool with its `id` is there.
void file_tool_under_use(itemdef_handlerst &handler, itemdef_toolst &tool, int16_t use);
// Takes the tool out of the lists of each of its uses.
void remove_tool_from_use_lists(itemdef_handlerst &handler, const itemdef_toolst &tool);
