/*
 * Reads the definition tags of wearable items and shields, and writes the finished definitions out
 * as Lua tables. The kinds share one parser and one writer; each kind's own_fields hands over
 * pointers to the fields it has, and a null pointer means it has no such field. parse_token uses
 * those pointers to accept or refuse a token, passing what it does not handle to the shared armor
 * properties. finalize then fills in a value that was not set, and push_lua_fields follows the
 * same pointers, so a table shows just the fields of its kind.
 */
#include "defs/item/itemdef_armor.h"

#include <lua.hpp>

#include "core/text_helpers.h"
#include "defs/item/itemdef_parse.h"
#include "defs/itemdef_flags.h"
#include "defs/scripting/lua_tables.h"

namespace {

enum wearable_token : int32_t {
  WT_NAME,
  WT_ADJECTIVE,
  WT_PREPLURAL,
  WT_MATERIAL_PLACEHOLDER,
  WT_VALUE,
  WT_ARMORLEVEL,
  WT_UBSTEP,
  WT_LBSTEP,
  WT_UPSTEP,
  WT_BLOCKCHANCE,
  WT_METAL_ARMOR_LEVELS,
  WT_MATERIAL_SIZE,
};

const token_table32 wearable_tokens = {
    {"NAME", WT_NAME},
    {"ADJECTIVE", WT_ADJECTIVE},
    {"PREPLURAL", WT_PREPLURAL},
    {"MATERIAL_PLACEHOLDER", WT_MATERIAL_PLACEHOLDER},
    {"VALUE", WT_VALUE},
    {"ARMORLEVEL", WT_ARMORLEVEL},
    {"UBSTEP", WT_UBSTEP},
    {"LBSTEP", WT_LBSTEP},
    {"UPSTEP", WT_UPSTEP},
    {"BLOCKCHANCE", WT_BLOCKCHANCE},
    {"METAL_ARMOR_LEVELS", WT_METAL_ARMOR_LEVELS},
    {"MATERIAL_SIZE", WT_MATERIAL_SIZE},
};

// The material flag tokens of the files, which name the flags without the
// MAT_ of their names.
const token_table32 property_flag_words = {
    {"SOFT", ARMOR_PROPERTY_FLAG_MAT_SOFT},
    {"HARD", ARMOR_PROPERTY_FLAG_MAT_HARD},
    {"METAL", ARMOR_PROPERTY_FLAG_MAT_METAL},
    {"BARRED", ARMOR_PROPERTY_FLAG_MAT_BARRED},
    {"SCALED", ARMOR_PROPERTY_FLAG_MAT_SCALED},
    {"LEATHER", ARMOR_PROPERTY_FLAG_MAT_LEATHER},
    {"SHAPED", ARMOR_PROPERTY_FLAG_SHAPED},
    {"CHAIN_METAL_TEXT", ARMOR_PROPERTY_FLAG_CHAIN_METAL_TEXT},
    {"STRUCTURAL_ELASTICITY_WOVEN_THREAD", ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_WOVEN_THREAD},
    {"STRUCTURAL_ELASTICITY_CHAIN_METAL", ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_METAL},
    {"STRUCTURAL_ELASTICITY_CHAIN_ALL", ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_ALL},
};

// UBSTEP, LBSTEP, UPSTEP: MAX (exactly) or a number in 16 bits.
void read_step(tag_cursorst &tag, int16_t &field)
{
  std::string text;
  // Without an argument the field keeps its earlier value.
  if (!tag.arg(text)) return;
  // MAX is stored as 10000, so a written 10000 means the same.
  field = text == "MAX" ? int16_t(10000) : int16_t(string_to_int(text));
}

void read_int16(tag_cursorst &tag, int16_t &field)
{
  int32_t n;
  // Only the low 16 bits are kept: 40000 would be stored as -25536. A failed read leaves the field
  // alone.
  if (tag.int_arg(n)) field = int16_t(n);
}

void read_int(tag_cursorst &tag, int32_t &field)
{
  int32_t n;
  if (tag.int_arg(n)) field = n;
}

}  // namespace

// Tries the plain flag words first, then the tokens that take an argument. The result says whether
// the token is known, not whether its argument could be read, so a known token with a missing
// argument still returns true.
bool parse_armor_properties(armor_properties &props, const std::string &token, tag_cursorst &tag)
{
  if (auto flag = property_flag_words.get_value(token)) {
    props.flags.set_flag(*flag);
  } else if (token == "LAYER_SIZE") {
    read_int16(tag, props.layer_size);
  } else if (token == "LAYER_PERMIT") {
    read_int16(tag, props.layer_permit);
  } else if (token == "LAYER") {
    std::string word;
    // An unknown layer word leaves the layer as it was, and the token still counts as handled.
    if (tag.arg(word))
      if (auto layer = armor_layer_tokens.get_value(word)) props.layer = *layer;
  } else if (token == "COVERAGE") {
    read_int16(tag, props.coverage);
  } else {
    return false;
  }
  return true;
}

// Uses the same layer tokens as the parser, so scripts see a layer by its word rather than its
// number.
void push_armor_properties(lua_State *state, const armor_properties &props)
{
  set_lua_flag_fields(state, armor_property_flag_tokens, props.flags);
  set_lua_field(state, "layer", lua_token_or_none(armor_layer_tokens, props.layer));
  set_lua_field(state, "layer_size", props.layer_size);
  set_lua_field(state, "layer_permit", props.layer_permit);
  set_lua_field(state, "coverage", props.coverage);
}

bool itemdef_wearablest::parse_token(itemdef_parse_statest &, const std::string &token, tag_cursorst &tag)
{
  // Fetched afresh on each call; the pointers lead into this object, so writing through them sets
  // the definition's own fields.
  const own_fieldsst own = own_fields();
  auto value_of = wearable_tokens.get_value(token);
  // -1 matches no case, so a word outside the table goes to the property tokens after the switch.
  switch (value_of ? *value_of : -1) {
  case WT_NAME: parse_itemdef_name(tag, name, name_plural); return true;
  case WT_ADJECTIVE: tag.arg(adj); return true;
  case WT_VALUE: read_int(tag, value); return true;
  case WT_ARMORLEVEL: {
    int32_t n;
    // Read as a full integer first and then narrowed, since the field is only 8 bits wide.
    if (tag.int_arg(n)) armorlevel = int8_t(n);
    return true;
  }
  case WT_MATERIAL_SIZE: read_int(tag, material_size); return true;
  case WT_PREPLURAL:
    // Breaking rather than returning sends the token on to the property parser. That one knows
    // none of the words in wearable_tokens, so the token ends up refused: UPSTEP on a helm returns
    // false.
    if (!own.preplural) break;
    tag.arg(*own.preplural);
    return true;
  case WT_MATERIAL_PLACEHOLDER:
    if (!own.material_placeholder) break;
    tag.arg(*own.material_placeholder);
    return true;
  case WT_UBSTEP:
    if (!own.ubstep) break;
    read_step(tag, *own.ubstep);
    return true;
  case WT_LBSTEP:
    if (!own.lbstep) break;
    read_step(tag, *own.lbstep);
    return true;
  case WT_UPSTEP:
    if (!own.upstep) break;
    read_step(tag, *own.upstep);
    return true;
  case WT_BLOCKCHANCE:
    if (!own.blockchance) break;
    read_int(tag, *own.blockchance);
    return true;
  case WT_METAL_ARMOR_LEVELS:
    if (!own.flags) break;
    own.flags->set_flag(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
    return true;
  default: break;
  }
  // The pointer test comes first because shields have no armor properties; for them LAYER or
  // COVERAGE is an unknown token.
  return own.props && parse_armor_properties(*own.props, token, tag);
}

void itemdef_wearablest::finalize()
{
  // -1 stands for a value not set, so a written 0 is kept while a written -1 is replaced by the
  // default. This has to wait until all tags are read, as VALUE may come at any point.
  if (value == -1) value = default_value();
}

// Members not named in the initializer stay null, which is how a kind declares that it lacks a
// field. Adding a name here opens both the token and the Lua field to the kind.
itemdef_wearablest::own_fieldsst itemdef_armorst::own_fields()
{
  return {.preplural = &preplural, .material_placeholder = &material_placeholder, .ubstep = &ubstep,
          .lbstep = &lbstep, .props = &props, .flags = &flags};
}

// Has LBSTEP but no UBSTEP, so that token is refused for this kind.
itemdef_wearablest::own_fieldsst itemdef_pantsst::own_fields()
{
  return {.preplural = &preplural, .material_placeholder = &material_placeholder, .lbstep = &lbstep,
          .props = &props, .flags = &flags};
}

itemdef_wearablest::own_fieldsst itemdef_handwearst::own_fields()
{
  return {.upstep = &upstep, .props = &props, .flags = &flags};
}

itemdef_wearablest::own_fieldsst itemdef_helmst::own_fields() { return {.props = &props, .flags = &flags}; }

// Without a flags pointer METAL_ARMOR_LEVELS is refused too, and the Lua table gets no such field.
itemdef_wearablest::own_fieldsst itemdef_shieldst::own_fields()
{
  return {.upstep = &upstep, .blockchance = &blockchance};
}

void itemdef_wearablest::push_lua_fields(lua_State *state) const
{
  const own_fieldsst own = own_fields();
  // The new table goes on the Lua stack before any field is set. It has no array part, as the
  // entries are named; the second count only reserves room and does not limit the fields.
  lua_createtable(state, 0, lua_table_room());
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  if (own.preplural) set_lua_field(state, "preplural", *own.preplural);
  if (own.material_placeholder) set_lua_field(state, "material_placeholder", *own.material_placeholder);
  set_lua_field(state, "adj", adj);
  set_lua_field(state, "value", value);
  if (own.blockchance) set_lua_field(state, "blockchance", *own.blockchance);
  set_lua_field(state, "armorlevel", armorlevel);
  if (own.ubstep) set_lua_field(state, "ubstep", *own.ubstep);
  if (own.lbstep) set_lua_field(state, "lbstep", *own.lbstep);
  if (own.upstep) set_lua_field(state, "upstep", *own.upstep);
  // Kinds with flags get true or false here; for the others the field is absent and reads as nil
  // in a script.
  if (own.flags)
    set_lua_bool_field(state, "metal_armor_levels", own.flags->is_set(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS));
  set_lua_field(state, "material_size", material_size);
  if (own.props) push_armor_properties(state, *own.props);
}
