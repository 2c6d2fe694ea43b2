#pragma once
// The item definitions that strike or are shot: weapons (ITEM_WEAPON), trap
// components (ITEM_TRAPCOMP), ammunition (ITEM_AMMO) and siege ammunition
// (ITEM_SIEGEAMMO). Sizes are kept in tenths of the numbers the files write.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_attack.h"
#include "defs/itemdef.h"

// Bits of itemdef_weaponst::weapon_flags.
enum itemdef_weapon_flag : int32_t {
  ITEMDEF_WEAPON_FLAG_CAN_STONE = 0,
  ITEMDEF_WEAPON_FLAG_HAS_EDGE = 1,
  ITEMDEF_WEAPON_FLAG_TRAINING = 2,
};

// How a ranged weapon holds its ammunition before the shot.
enum itemdef_ammo_hold : int32_t {
  ITEMDEF_AMMO_HOLD_NONE = -1,
  ITEMDEF_AMMO_HOLD_NOCKED = 0,
  ITEMDEF_AMMO_HOLD_LOADED = 1,
};

// What weapons, trap components and ammunition share: names, a size, a value
// that finalisation defaults, and attacks, whose edged kind sets the kind's
// own edge flag.
struct itemdef_strikerst : itemdefst {
  std::string name, name_plural, adj;
  int32_t size = 10;
  int32_t value = -1;  // no token sets it: the kind's default once finalised
  itemdef_attack_listst attack;

  void finalize() override;
  int32_t get_size() const override { return size; }

protected:
  // NAME, ADJECTIVE, SIZE and WEIGHT, ATTACK; false for any other token.
  bool parse_shared_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag);
  virtual void set_edge_flag() = 0;
  virtual int32_t default_value() const { return 10; }
  // A new table of `room` fields with the base fields, name, name_plural, adj,
  // size, value and attack.
  void push_shared_lua_fields(lua_State *state, int room) const;
};

struct itemdef_weaponst final : itemdef_strikerst {
  int16_t melee_skill = 40;  // MACE
  int16_t range_skill = -1;
  std::string ammo_token;  // the ammunition class it shoots (itemdef_ammost::iclass)
  int32_t twohandsize = 5000;
  int32_t size_lim = 4000;
  int32_t material_size = 0;
  flagarrayst weapon_flags;
  int32_t shoot_force = 0;
  // SHOT_FORCE_REQUIRES, parallel pairs per kind of identifier.
  std::vector<int32_t> shot_force_physical_attributes, shot_force_physical_values;
  std::vector<int32_t> shot_force_mental_attributes, shot_force_mental_values;
  std::vector<int16_t> shot_force_skills;
  std::vector<int32_t> shot_force_skill_values;
  int32_t shoot_maxvel = 0;
  int32_t ammo_hold = ITEMDEF_AMMO_HOLD_NONE;
  int32_t aim_difficulty = 5;
  int32_t ammo_hold_a = 7, ammo_hold_b = 3;
  int32_t initiate_shot_time = 1;
  int32_t shot_recovery_time = 0;
  // The graphics files' tiles (weapon_texture order) and trap parts.
  int32_t textures[WEAPON_TEXTURE_COUNT] = {};
  trap_position_texturesst trap_textures;

  itemdef_weaponst() { weapon_flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_WEAPON; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;

protected:
  void set_edge_flag() override { weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_HAS_EDGE); }
};

struct itemdef_trapcompst final : itemdef_strikerst {
  int32_t hits = 1;
  int32_t material_size = 0;
  flagarrayst trapcomp_flags;  // itemdef_trapcomp_flag bits
  // The graphics files' tiles: the item's picture and its trap parts.
  int32_t texture = 0;
  trap_position_texturesst trap_textures;

  itemdef_trapcompst() { trapcomp_flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_TRAPCOMP; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;

protected:
  void set_edge_flag() override;
};

struct itemdef_ammost final : itemdef_strikerst {
  std::string iclass = "BOLT";  // matched against a weapon's ammo_token
  flagarrayst ammo_flags;       // ITEMDEF_AMMO_FLAG_HAS_EDGE
  // Pictures in flight by direction, plain [0] and wooden [1].
  int32_t flight_textures[2][MISSILE_DIRECTIONS] = {};

  itemdef_ammost() { ammo_flags.resize(8); }
  itemdef_type get_type() const override { return ITEMDEF_TYPE_AMMO; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;

protected:
  void set_edge_flag() override;
  int32_t default_value() const override { return 1; }
};

struct itemdef_siegeammost final : itemdefst {
  std::string name, name_plural;
  std::string iclass;
  // Pictures in flight by direction: the body, plain [0] and wooden [1], and
  // the head of plain ammunition.
  int32_t body_textures[2][MISSILE_DIRECTIONS] = {};
  int32_t head_textures[MISSILE_DIRECTIONS] = {};

  itemdef_type get_type() const override { return ITEMDEF_TYPE_SIEGEAMMO; }
  bool parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag) override;
  void push_lua_fields(lua_State *state) const override;
};
