/*
 * Reads an instrument definition's tags, links the names in them once loading is done, and builds
 * its script table. While parsing, pieces are kept as the text the tags gave, and each sound,
 * pitch or tuning entry is spread over parallel vectors that must grow together. Finalisation then
 * fills the matching number vectors from piece_def and looks up each piece's tool among the
 * world's tool definitions, so those must be loaded by then. The script side joins the parallel
 * vectors again into one table per entry, and offers pieces and registers as list views.
 */
#include "defs/item/itemdef_instrument.h"

#include <lua.hpp>

#include "core/errorlog.h"
#include "defs/converters/instrument_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/item/itemdef_parse.h"
#include "defs/itemdef_flags.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/skills.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

enum instrument_token : int32_t {
  IT_NAME,
  IT_MUSIC_SKILL,
  IT_TIMBRE,
  IT_REGISTER,
  IT_DOMINANT_MATERIAL_PIECE,
  IT_INSTRUMENT_PIECE,
  IT_SIZE,
  IT_DESCRIPTION,
  IT_MATERIAL_SIZE,
  IT_VALUE,
  IT_PITCH_RANGE,
  IT_VOLUME,
  IT_SOUND_PRODUCTION,
  IT_PITCH_CHOICE,
  IT_TUNING,
};

// SIZE and WEIGHT lead to the same case and the same field, so when a definition has both, the
// later usable one wins.
const token_table32 instrument_tokens = {
    {"NAME", IT_NAME},
    {"MUSIC_SKILL", IT_MUSIC_SKILL},
    {"TIMBRE", IT_TIMBRE},
    {"REGISTER", IT_REGISTER},
    {"DOMINANT_MATERIAL_PIECE", IT_DOMINANT_MATERIAL_PIECE},
    {"INSTRUMENT_PIECE", IT_INSTRUMENT_PIECE},
    {"SIZE", IT_SIZE},
    {"WEIGHT", IT_SIZE},
    {"DESCRIPTION", IT_DESCRIPTION},
    {"MATERIAL_SIZE", IT_MATERIAL_SIZE},
    {"VALUE", IT_VALUE},
    {"PITCH_RANGE", IT_PITCH_RANGE},
    {"VOLUME_mB", IT_VOLUME},
    {"SOUND_PRODUCTION", IT_SOUND_PRODUCTION},
    {"PITCH_CHOICE", IT_PITCH_CHOICE},
    {"TUNING", IT_TUNING},
};

// The sound production methods in which one piece acts on another.
bool names_actor_piece(int32_t method)
{
  // A method listed here makes parse_sound_production demand two piece names, actor first; any
  // other method takes just a target.
  switch (method) {
  case SOUND_PRODUCTION_PLUCKED:
  case SOUND_PRODUCTION_BOWED:
  case SOUND_PRODUCTION_STRUCK:
  case SOUND_PRODUCTION_SCRAPED:
  case SOUND_PRODUCTION_FRICTION:
  case SOUND_PRODUCTION_BAG_OVER_REED:
  case SOUND_PRODUCTION_AIR_OVER_REED:
  case SOUND_PRODUCTION_AIR_OVER_FREE_REED:
  case SOUND_PRODUCTION_AIR_AGAINST_FIPPLE: return true;
  default: return false;
  }
}

// The message of a stopping method whose second piece is missing; null for
// the methods with one piece.
const char *missing_second_piece_line(int32_t method)
{
  // The result does double duty in parse_pitch_choice: a non-null line is also the sign that a
  // second piece has to be read at all.
  switch (method) {
  case PITCH_CHOICE_STOPPING_FRET: return "PITCH_CHOICE STOPPING_FRET missing second part token";
  case PITCH_CHOICE_STOPPING_AGAINST_BODY: return "PITCH_CHOICE STOPPING_AGAINST_BODY missing second part token";
  case PITCH_CHOICE_FOOT_PEDALS: return "PITCH_CHOICE PITCH_CHOICE_METHOD_FOOT_PEDALS missing second part token";
  default: return nullptr;
  }
}

// Timbres up to the tag's end or an empty argument; unknown ones are reported
// and skipped.
void read_timbres(tag_cursorst &tag, std::vector<int32_t> &out)
{
  // Values are appended to `out`, so several TIMBRE tags add up, and a timbre written twice is
  // stored twice.
  std::string word;
  while (tag.arg(word)) {
    const int32_t timbre = timbre_from_token(word);
    if (timbre != -1) out.push_back(timbre);
  }
}

// A piece needs all five arguments; a shorter tag adds nothing and writes no error line here. An
// unknown number word, by contrast, is reported but the piece is still kept with no flag set, just
// as for STANDARD. Position in piece_def is the number that other entries resolve to, so the order
// of the tags matters.
void parse_piece(itemdef_instrumentst &instrument, tag_cursorst &tag)
{
  std::string args[5];
  for (std::string &arg : args)
    if (!tag.arg(arg)) return;
  auto piece = std::make_unique<instrument_piece_defst>();
  piece->token = args[0];
  piece->tool_token = args[1];
  piece->name = args[2];
  piece->name_plural = args[3];
  if (args[4] == "ALWAYS_PLURAL") piece->number_flags |= INSTRUMENT_PIECE_ALWAYS_PLURAL;
  else if (args[4] == "ALWAYS_SINGULAR") piece->number_flags |= INSTRUMENT_PIECE_ALWAYS_SINGULAR;
  else if (args[4] != "STANDARD")
    errorlog_write_string(instrument.token + ": unrecognized INSTRUMENT PIECE tag " + args[4]);
  instrument.piece_def.push_back(std::move(piece));
}

// Nothing is stored until the method and its pieces have been read, so a faulty tag leaves the
// three vectors at equal length. For a method with one piece `actor` stays empty, which
// finalisation turns into -1.
void parse_sound_production(itemdef_instrumentst &instrument, tag_cursorst &tag)
{
  std::string word, actor, target;
  if (!tag.arg(word)) return;
  const int32_t method = sound_production_from_token(word);
  if (method == -1) return;
  if (names_actor_piece(method)) {
    if (!tag.arg(actor)) {
      errorlog_write_string("SOUND_PRODUCTION missing first part token");
      return;
    }
    if (!tag.arg(target)) {
      errorlog_write_string("SOUND_PRODUCTION missing second part token");
      return;
    }
  } else if (!tag.arg(target)) {
    errorlog_write_string("SOUND_PRODUCTION missing part token");
    return;
  }
  instrument.sound_production.push_back(method);
  instrument.sound_production_actor_piece.push_back(actor);
  instrument.sound_production_target_piece.push_back(target);
}

// Unlike a sound production, a stopping method without its second piece is reported and still
// stored; the empty name later resolves to -1. The first piece is read before the method word is
// converted, so its absence is reported even when that word is unknown.
void parse_pitch_choice(itemdef_instrumentst &instrument, tag_cursorst &tag)
{
  std::string word, first, second;
  if (!tag.arg(word)) return;
  if (!tag.arg(first)) {
    errorlog_write_string("PITCH_CHOICE missing first part token");
    return;
  }
  const int32_t method = pitch_choice_from_token(word);
  if (method == -1) return;
  if (const char *missing = missing_second_piece_line(method))
    if (!tag.arg(second)) errorlog_write_string(missing);
  instrument.pitch_choice.push_back(method);
  instrument.pitch_choice_piece1.push_back(first);
  instrument.pitch_choice_piece2.push_back(second);
}

// An incomplete tag or unknown method is dropped before either vector is touched, which keeps a
// tuning and its piece at the same index.
void parse_tuning(itemdef_instrumentst &instrument, tag_cursorst &tag)
{
  std::string word, piece;
  if (!tag.arg(word) || !tag.arg(piece)) return;
  const int32_t method = tuning_from_token(word);
  if (method == -1) return;
  instrument.tuning.push_back(method);
  instrument.tuning_piece.push_back(piece);
}

// Both numbers go through locals, so a tag with just one usable number changes neither bound.
// Callers that ignore the result rely on this to keep the defaults.
bool read_pair(tag_cursorst &tag, int32_t &low, int32_t &high)
{
  int32_t a, b;
  if (!tag.int_arg(a) || !tag.int_arg(b)) return false;
  low = a;
  high = b;
  return true;
}

// The field is written only after a successful read, so a bad argument keeps the earlier value.
void read_int(tag_cursorst &tag, int32_t &field)
{
  int32_t n;
  if (tag.int_arg(n)) field = n;
}

// ---- script view ----

using piece_listst = std::vector<std::unique_ptr<instrument_piece_defst>>;
using register_listst = std::vector<std::unique_ptr<instrument_registerst>>;

void push_piece(lua_State *state, const instrument_piece_defst &piece)
{
  lua_createtable(state, 0, 6);
  set_lua_field(state, "token", piece.token);
  set_lua_field(state, "tool_token", piece.tool_token);
  set_lua_field(state, "name", piece.name);
  set_lua_field(state, "name_plural", piece.name_plural);
  set_lua_bool_field(state, "always_singular", (piece.number_flags & INSTRUMENT_PIECE_ALWAYS_SINGULAR) != 0);
  set_lua_bool_field(state, "always_plural", (piece.number_flags & INSTRUMENT_PIECE_ALWAYS_PLURAL) != 0);
}

// The lookup gives the position from 0 of the first piece with the token, or -1. For duplicate
// tokens this is the same piece that resolve_instrument_pieces picks.
const record_list_kindst PIECE_LIST_VIEW = {
    [](const void *list) { return static_cast<const piece_listst *>(list)->size(); },
    [](lua_State *state, const void *list, size_t index) {
      push_piece(state, *(*static_cast<const piece_listst *>(list))[index]);
    },
    [](const void *list, std::string_view token) -> int64_t {
      const piece_listst &pieces = *static_cast<const piece_listst *>(list);
      for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]->token == token) return int64_t(i);
      return -1;
    },
};

// Registers are reached by number only: they carry no token, hence the null lookup.
const record_list_kindst REGISTER_LIST_VIEW = {
    [](const void *list) { return static_cast<const register_listst *>(list)->size(); },
    [](lua_State *state, const void *list, size_t index) {
      const instrument_registerst &r = *(*static_cast<const register_listst *>(list))[index];
      lua_createtable(state, 0, 3);
      set_lua_field(state, "minimum_pitch", r.minimum_pitch);
      set_lua_field(state, "maximum_pitch", r.maximum_pitch);
      push_lua_token_set(state, timbre_table, r.timbre);
      lua_setfield(state, -2, "timbre");
    },
    nullptr,
};

// An array (from 1) of one table per entry.
template <class F>
void push_entries(lua_State *state, size_t count, F &&fill)
{
  // `fill` runs with the new entry table on the stack top and must leave the stack as it found it,
  // since lua_rawseti then pops that table into the array. Entry i = 0 lands at Lua index 1. The
  // counts given to lua_createtable are just size hints.
  lua_createtable(state, int(count), 0);
  for (size_t i = 0; i < count; ++i) {
    lua_createtable(state, 0, 5);
    fill(i);
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
}

// The number vectors stay empty until finalisation, so a definition shown to scripts before then
// reports -1 here instead of reading past the end.
int32_t number_at(const std::vector<int32_t> &numbers, size_t i) { return i < numbers.size() ? numbers[i] : -1; }

}  // namespace

// Flag tokens are tried first, then the table of tokens with arguments. The result tells whether
// the token is known, not whether its arguments were good: a malformed tag still answers true.
bool itemdef_instrumentst::parse_token(itemdef_parse_statest &, const std::string &token, tag_cursorst &tag)
{
  if (auto flag = itemdef_instrument_flag_tokens.get_value(token)) {
    flags.set_flag(*flag);
    return true;
  }
  auto which = instrument_tokens.get_value(token);
  if (!which) return false;
  std::string text;
  int32_t n;
  switch (*which) {
  case IT_NAME: parse_itemdef_name(tag, name, name_plural); break;
  case IT_MUSIC_SKILL:
    if (tag.arg(text)) music_skill = int16_t(skill_from_token(text, true));
    break;
  case IT_TIMBRE: read_timbres(tag, timbre_info.global_timbre); break;
  case IT_REGISTER: {
    int32_t low, high;
    // The two pitches are required and whatever follows them is read as timbres. A register
    // without timbres is still stored.
    if (!read_pair(tag, low, high)) break;
    auto reg = std::make_unique<instrument_registerst>();
    reg->minimum_pitch = low;
    reg->maximum_pitch = high;
    read_timbres(tag, reg->timbre);
    timbre_info.instrument_register.push_back(std::move(reg));
    break;
  }
  case IT_DOMINANT_MATERIAL_PIECE:
    if (tag.arg(text)) dominant_material_piece_token = text;
    break;
  case IT_INSTRUMENT_PIECE: parse_piece(*this, tag); break;
  case IT_SIZE:
    // The division drops the remainder: 125 is stored as 12, and 5 would give 0 but is raised to
    // 1.
    if (tag.int_arg(n)) size = itemdef_size_from_number(n);
    break;
  case IT_DESCRIPTION: tag.arg(description); break;
  case IT_MATERIAL_SIZE: read_int(tag, material_size); break;
  case IT_VALUE:
    if (!tag.int_arg(value)) errorlog_write_string(this->token + ": Did not find token following VALUE");
    break;
  case IT_PITCH_RANGE: read_pair(tag, minimum_pitch, maximum_pitch); break;
  case IT_VOLUME: read_pair(tag, minimum_volume, maximum_volume); break;
  case IT_SOUND_PRODUCTION: parse_sound_production(*this, tag); break;
  case IT_PITCH_CHOICE: parse_pitch_choice(*this, tag); break;
  case IT_TUNING: parse_tuning(*this, tag); break;
  default: return false;
  }
  return true;
}

void resolve_instrument_pieces(const itemdef_instrumentst &instrument, const std::vector<std::string> &names,
                               std::vector<int32_t> &numbers)
{
  // Starting over from -1 makes the result independent of earlier contents, so resolving twice
  // gives the same numbers. With pieces A and B, the names SELF, B and X give -1, 1 and 0.
  numbers.assign(names.size(), -1);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &name = names[i];
    if (name.empty() || name == "SELF") continue;
    // The 0 is set before the search and simply remains when nothing matches. A stored 0 can
    // therefore mean either the first piece or an unknown name; the error line alone tells them
    // apart.
    numbers[i] = 0;
    bool found = false;
    for (size_t p = 0; p < instrument.piece_def.size(); ++p) {
      if (instrument.piece_def[p]->token == name) {
        numbers[i] = int32_t(p);
        found = true;
        break;
      }
    }
    if (!found) errorlog_write_string("did not find instrument piece " + name + ", setting index to zero");
  }
}

// Has to run after the whole definition is parsed, because a tag may name a piece that is declared
// further down. The tool definitions must also have their final `id` values by now, since these
// are copied.
void itemdef_instrumentst::finalize()
{
  const std::vector<itemdefst *> &tools = world.raws.itemdefs.tools;
  for (const auto &piece : piece_def) {
    piece->tool_index = 0;
    // A separate flag is needed because 0 is the fallback and could also be a real tool's `id`.
    bool found = false;
    for (const itemdefst *tool : tools) {
      if (tool->token == piece->tool_token) {
        // This stores the tool's `id`, not its position in the `tools` list, so it must not be
        // used to index that list.
        piece->tool_index = tool->id;
        found = true;
        break;
      }
    }
    if (!found)
      errorlog_write_string("did not find tool with index " + piece->tool_token + " for instrument piece " +
                            piece->token + ", setting index to zero");
  }
  resolve_instrument_pieces(*this, sound_production_actor_piece, sound_production_actor_id);
  resolve_instrument_pieces(*this, sound_production_target_piece, sound_production_target_id);
  resolve_instrument_pieces(*this, pitch_choice_piece1, pitch_choice_piece_id1);
  resolve_instrument_pieces(*this, pitch_choice_piece2, pitch_choice_piece_id2);
  resolve_instrument_pieces(*this, tuning_piece, tuning_piece_id);
}

// The definition's table stays on the stack top between statements. Each nested value is pushed
// above it and then popped into it by lua_setfield, so every push needs its matching set before
// the next field.
void itemdef_instrumentst::push_lua_fields(lua_State *state) const
{
  lua_createtable(state, 0, 44);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  set_lua_flag_fields(state, itemdef_instrument_flag_tokens, flags);
  set_lua_field(state, "music_skill", lua_token_or_none(skill_table, music_skill));
  set_lua_field(state, "size", size);
  set_lua_field(state, "value", value);
  set_lua_field(state, "material_size", material_size);
  push_record_list_view(state, &piece_def, PIECE_LIST_VIEW);
  lua_setfield(state, -2, "piece_def");
  set_lua_field(state, "dominant_material_piece_token", dominant_material_piece_token);
  set_lua_field(state, "minimum_pitch", minimum_pitch);
  set_lua_field(state, "maximum_pitch", maximum_pitch);
  set_lua_field(state, "minimum_volume", minimum_volume);
  set_lua_field(state, "maximum_volume", maximum_volume);
  // The method vector sets the entry count and the name vectors are indexed without a check, which
  // holds as long as the parser appends to all of them together. The number vectors go through
  // number_at because they may still be empty.
  push_entries(state, sound_production.size(), [&](size_t i) {
    set_lua_field(state, "method", lua_token_or_none(sound_production_table, sound_production[i]));
    set_lua_field(state, "actor_piece", sound_production_actor_piece[i]);
    set_lua_field(state, "target_piece", sound_production_target_piece[i]);
    set_lua_field(state, "actor_id", number_at(sound_production_actor_id, i));
    set_lua_field(state, "target_id", number_at(sound_production_target_id, i));
  });
  lua_setfield(state, -2, "sound_production");
  push_entries(state, pitch_choice.size(), [&](size_t i) {
    set_lua_field(state, "method", lua_token_or_none(pitch_choice_table, pitch_choice[i]));
    set_lua_field(state, "piece1", pitch_choice_piece1[i]);
    set_lua_field(state, "piece2", pitch_choice_piece2[i]);
    set_lua_field(state, "piece_id1", number_at(pitch_choice_piece_id1, i));
    set_lua_field(state, "piece_id2", number_at(pitch_choice_piece_id2, i));
  });
  lua_setfield(state, -2, "pitch_choice");
  push_entries(state, tuning.size(), [&](size_t i) {
    set_lua_field(state, "method", lua_token_or_none(tuning_method_table, tuning[i]));
    set_lua_field(state, "piece", tuning_piece[i]);
    set_lua_field(state, "piece_id", number_at(tuning_piece_id, i));
  });
  lua_setfield(state, -2, "tuning");
  // This table is nested one level deeper: the next two fields go into it, and the last
  // lua_setfield hangs it on the definition.
  lua_createtable(state, 0, 2);
  push_record_list_view(state, &timbre_info.instrument_register, REGISTER_LIST_VIEW);
  lua_setfield(state, -2, "instrument_register");
  push_lua_token_set(state, timbre_table, timbre_info.global_timbre);
  lua_setfield(state, -2, "global_timbre");
  lua_setfield(state, -2, "timbre_info");
  set_lua_field(state, "description", description);
}
