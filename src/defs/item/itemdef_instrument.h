#pragma once
// Instrument definitions (ITEM_INSTRUMENT): an instrument is an assembly of
// named pieces, each made as a tool definition, with how it sounds (which
// piece acts on which), how pitch is chosen, how it is tuned, its pitch and
// volume ranges and its timbres. Tags name pieces by token, in any order;
// finalisation turns the names into piece numbers (-1 for none, 0 for a name
// it cannot find) and each piece's tool token into a tool's `id`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/itemdef.h"

// Bits of instrument_piece_defst::number_flags.
enum : int32_t {
  INSTRUMENT_PIECE_ALWAYS_SINGULAR = 1 << 0,
  INSTRUMENT_PIECE_ALWAYS_PLURAL = 1 << 1,
};

struct instrument_piece_defst {
  std::string token;
  std::string tool_token;
  int32_t tool_index = -1;  // the tool definition's `id`, once finalised
  std::string name, name_plural;
  int32_t number_flags = 0;
};

struct instrument_registerst {
  int32_t minimum_pitch = 0, maximum_pitch = 0;
  std::vector<int32_t> timbre;  // timbre values
};

struct instrument_timbre_infost {
  std::vector<std::unique_ptr<instrument_registerst>> instrument_register;
  std::vector<int32_t> global_timbre;
};

struct itemdef_instrumentst final : itemdefst {
  std::string name, name_plural;
  flagarrayst flags;  // itemdef_instrument_flag bits
  int16_t music_skill = -1;
  int32_t size = 1000;
  int32_t value = 10;
  int32_t material_size = 3;
  std::vector<std::unique_ptr<instrument_piece_defst>> piece_def;
  std::string dominant_material_piece_token;
  int32_t minimum_pitch = 0, maximum_pitch = 0;
  int32_t minimum_volume = 9000, maximum_volume = 9000;
  // SOUND_PRODUCTION entries, parallel; an empty actor for the methods that
  // name one piece.
  std::vector<int32_t> sound_production;
  std::vector<std::string> sound_production_actor_piece, sound_production_target_piece;
  std::vector<int32_t> sound_production_actor_id, sound_production_target_id;
  // PITCH_CHOICE entries, parallel; the second piece only for the methods
  // that stop against something.
  std::vector<int32_t> pitch_choice;
  std::vector<std::string> pitch_choice_piece1, pitch_choice_piece2;
  std::vector<int32_t> pitch_choice_piece_id1, pitch_choice_piece_id2;
  // TUNING entries, parallel.
  std::vector<int32_t> tuning;
  std::vector<std::string> tuning_piece;
  std::vector<int32_t> tuning_piece_id;
  instrument_timbre_infost timbre_info;
  std::string description;

  itemdef_instrumentst() { flags.resize(16); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_INSTRUMENT; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void finalize() override;
  void push_lua_fields(lua_State *state) const override;
};

// Makes `numbers` as long as `names`: SELF and an empty name give -1, a
// piece's token its position in piece_def, any other name 0 and an error line.
void resolve_instrument_pieces(const itemdef_instrumentst &instrument, const std::vector<std::string> &names,
                               std::vector<int32_t> &numbers);
