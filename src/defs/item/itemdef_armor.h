#pragma once
// The item definitions that protect: body armour (ITEM_ARMOR), legwear
// (ITEM_PANTS), gloves (ITEM_GLOVES), shoes (ITEM_SHOES), helms (ITEM_HELM)
// and shields (ITEM_SHIELD). All but the shield carry armor_properties, how
// the piece is layered and what material it wants.

#include <cstdint>
#include <string>

#include "core/flagarray.h"
#include "defs/itemdef.h"

struct armor_properties {
  flagarrayst flags;  // armor_property_flag bits
  int32_t layer = 0;  // armor_layer, UNDER
  int16_t layer_size = 10;
  int16_t layer_permit = 10;
  int16_t coverage = 100;

  armor_properties() { flags.resize(16); }
};

// The property tokens (SOFT ... STRUCTURAL_ELASTICITY_CHAIN_ALL, LAYER_SIZE,
// LAYER_PERMIT, LAYER, COVERAGE); false for any other token.
bool parse_armor_properties(armor_properties &props, const std::string &token, tag_cursorst &tag);
// The property keys, into the table on the stack top.
void push_armor_properties(lua_State *state, const armor_properties &props);

// What the six kinds share; the tokens a kind takes and the keys of its
// script table follow from the fields it has. UBSTEP, LBSTEP and UPSTEP store
// 10000 for MAX.
struct itemdef_wearablest : itemdefst {
  std::string name, name_plural, adj;
  int32_t value = -1;  // replaced at finalisation when still -1
  int8_t armorlevel = 0;
  int32_t material_size = 0;
  // The graphics files' tiles: the piece's picture (ARMOR_GRAPHICS and its
  // siblings), and the metal shoes' (SHOES_GRAPHICS_METAL) or the wooden
  // shield's (SHIELD_GRAPHICS_WOODEN) picture; 0 when unset.
  int32_t texture = 0;
  int32_t variant_texture = 0;

  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void finalize() override;
  void push_lua_fields(lua_State *state) const override;

protected:
  // The fields one kind has beyond the shared ones; null where it has none.
  struct own_fieldsst {
    std::string *preplural = nullptr, *material_placeholder = nullptr;
    int16_t *ubstep = nullptr, *lbstep = nullptr, *upstep = nullptr;
    int32_t *blockchance = nullptr;
    armor_properties *props = nullptr;
    flagarrayst *flags = nullptr;  // METAL_ARMOR_LEVELS
  };
  virtual own_fieldsst own_fields() = 0;
  own_fieldsst own_fields() const { return const_cast<itemdef_wearablest *>(this)->own_fields(); }
  // The field count the kind's script table is made with.
  virtual int lua_table_room() const = 0;
  // The value a definition without VALUE gets.
  virtual int32_t default_value() const { return 10; }
};

struct itemdef_armorst final : itemdef_wearablest {
  std::string preplural, material_placeholder;
  int16_t ubstep = 0, lbstep = 0;
  armor_properties props;
  flagarrayst flags;

  itemdef_armorst() { flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_ARMOR; }

protected:
  own_fieldsst own_fields() override;
  int lua_table_room() const override { return 32; }
};

struct itemdef_pantsst final : itemdef_wearablest {
  std::string preplural, material_placeholder;
  flagarrayst flags;
  int16_t lbstep = 0;
  armor_properties props;

  itemdef_pantsst() { flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_PANTS; }

protected:
  own_fieldsst own_fields() override;
  int lua_table_room() const override { return 31; }
};

// Gloves and shoes differ only in their kind.
struct itemdef_handwearst : itemdef_wearablest {
  int16_t upstep = 0;
  flagarrayst flags;
  armor_properties props;

  itemdef_handwearst() { flags.resize(8); }

protected:
  own_fieldsst own_fields() override;
  int lua_table_room() const override { return 29; }
  int32_t default_value() const override { return 5; }
};

struct itemdef_glovesst final : itemdef_handwearst {
  itemdef_type get_type() const override { return ITEMDEF_TYPE_GLOVES; }
};

struct itemdef_shoesst final : itemdef_handwearst {
  itemdef_type get_type() const override { return ITEMDEF_TYPE_SHOES; }
};

struct itemdef_helmst final : itemdef_wearablest {
  flagarrayst flags;
  armor_properties props;

  itemdef_helmst() { flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_HELM; }

protected:
  own_fieldsst own_fields() override;
  int lua_table_room() const override { return 29; }
};

struct itemdef_shieldst final : itemdef_wearablest {
  int32_t blockchance = 10;
  int16_t upstep = 0;

  itemdef_shieldst() { armorlevel = 1; }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_SHIELD; }

protected:
  own_fieldsst own_fields() override;
  int lua_table_room() const override { return 14; }
};
