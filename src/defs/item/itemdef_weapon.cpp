/*
 * Reads the definitions of weapons, trap components, ammunition and siege ammunition and shows
 * them to scripts. The first three share a base: their parse_token tries parse_shared_token first
 * and then the tags of its own kind, and their push_lua_fields adds to the table that
 * push_shared_lua_fields leaves on the stack. A parsed ATTACK reaches from the base into the kind
 * through set_edge_flag, since the flags are kept in a field of the kind. Siege ammunition uses
 * none of this and reads just a name and a class.
 */
#include "defs/item/itemdef_weapon.h"

#include <lua.hpp>

#include "core/errorlog.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/item/itemdef_parse.h"
#include "defs/itemdef_flags.h"
#include "defs/scripting/lua_tables.h"
#include "defs/skills.h"

namespace {

// Both tables below draw on this one list. ST_NONE matches no case in either switch, so a tag
// absent from a table falls to the default.
enum striker_token : int32_t {
  ST_NONE = -1,
  ST_SKILL,
  ST_RANGED,
  ST_TWO_HANDED,
  ST_MINIMUM_SIZE,
  ST_MATERIAL_SIZE,
  ST_CAN_STONE,
  ST_TRAINING,
  ST_SHOOT_FORCE,
  ST_SHOOT_MAXVEL,
  ST_SHOT_FORCE_REQUIRES,
  ST_INITIATE_SHOT_TIME,
  ST_SHOT_RECOVERY_TIME,
  ST_AIM_DIFFICULTY,
  ST_NOCKED,
  ST_LOADED,
  ST_HITS,
  ST_IS_SCREW,
  ST_IS_SPIKE,
  ST_WOOD,
  ST_METAL,
};

const token_table32 weapon_tokens = {
    {"SKILL", ST_SKILL},
    {"RANGED", ST_RANGED},
    {"TWO_HANDED", ST_TWO_HANDED},
    {"MINIMUM_SIZE", ST_MINIMUM_SIZE},
    {"MATERIAL_SIZE", ST_MATERIAL_SIZE},
    {"CAN_STONE", ST_CAN_STONE},
    {"TRAINING", ST_TRAINING},
    {"SHOOT_FORCE", ST_SHOOT_FORCE},
    {"SHOOT_MAXVEL", ST_SHOOT_MAXVEL},
    {"SHOT_FORCE_REQUIRES", ST_SHOT_FORCE_REQUIRES},
    {"INITIATE_SHOT_TIME", ST_INITIATE_SHOT_TIME},
    {"SHOT_RECOVERY_TIME", ST_SHOT_RECOVERY_TIME},
    {"AIM_DIFFICULTY", ST_AIM_DIFFICULTY},
    {"NOCKED", ST_NOCKED},
    {"LOADED", ST_LOADED},
};

// Separate tables keep the kinds apart: HITS is refused for a weapon and SKILL for a trap
// component.
const token_table32 trapcomp_tokens = {
    {"HITS", ST_HITS},         {"MATERIAL_SIZE", ST_MATERIAL_SIZE}, {"IS_SCREW", ST_IS_SCREW},
    {"IS_SPIKE", ST_IS_SPIKE}, {"WOOD", ST_WOOD},                   {"METAL", ST_METAL},
};

int32_t token_of(const token_table32 &table, const std::string &token)
{
  auto value = table.get_value(token);
  return value ? *value : ST_NONE;
}

// A tag without a readable number leaves the field as it was.
void read_int(tag_cursorst &tag, int32_t &field)
{
  int32_t n;
  if (tag.int_arg(n)) field = n;
}

void read_tenth(tag_cursorst &tag, int32_t &field)
{
  int32_t n;
  // Whole division: 425 gives 42 and 9 gives 0.
  if (tag.int_arg(n)) field = n / 10;
}

// Each requirement goes into two lists at once, the identifier's number and its value at the same
// index, so the two must grow together. Repeats are added again, not merged.
void parse_shot_force_requirement(itemdef_weaponst &w, tag_cursorst &tag)
{
  std::string identifier, number;
  if (!tag.arg(identifier) || !tag.arg(number)) return;
  const int32_t n = string_to_int(number);
  // The kinds of identifier are tried in turn, so none of them reports.
  if (const int16_t physical = physical_attribute_from_token(identifier, false); physical >= 0) {
    // The order decides for a word known to more than one kind: a physical attribute wins over a
    // mental one, and both over a skill.
    w.shot_force_physical_attributes.push_back(physical);
    w.shot_force_physical_values.push_back(n);
  } else if (const int16_t mental = mental_attribute_from_token(identifier, false); mental >= 0) {
    w.shot_force_mental_attributes.push_back(mental);
    w.shot_force_mental_values.push_back(n);
  } else if (const int32_t skill = skill_from_token(identifier, false); skill >= 0) {
    w.shot_force_skills.push_back(int16_t(skill));
    w.shot_force_skill_values.push_back(n);
  } else {
    // The tag still counts as taken by parse_token, so it is not reported as unrecognized a second
    // time.
    errorlog_write_string(w.token + ": SHOT_FORCE_REQUIRES used unrecognized identifier " + identifier);
  }
}

void parse_ammo_hold(itemdef_weaponst &w, tag_cursorst &tag, int32_t hold)
{
  int32_t a, b;
  // Both numbers are read before anything is written, so an incomplete tag leaves an earlier hold
  // whole. A complete one replaces it, be it NOCKED or LOADED.
  if (!tag.int_arg(a) || !tag.int_arg(b)) return;
  w.ammo_hold = hold;
  w.ammo_hold_a = a;
  w.ammo_hold_b = b;
}

}  // namespace

// Answers true for a tag it knows, even when the argument is missing, and the kind then does not
// look at it. The state is needed for ATTACK, whose modifiers follow as tags of their own.
bool itemdef_strikerst::parse_shared_token(itemdef_parse_statest &state, const std::string &token,
                                           tag_cursorst &tag)
{
  int32_t n;
  if (token == "NAME") {
    parse_itemdef_name(tag, name, name_plural);
  } else if (token == "ADJECTIVE") {
    tag.arg(adj);
  } else if (token == "SIZE" || token == "WEIGHT") {
    if (tag.int_arg(n)) size = itemdef_size_from_number(n);
  } else if (token == "ATTACK") {
    if (parse_itemdef_attack(state, tag, attack)) set_edge_flag();
  } else {
    return false;
  }
  return true;
}

void itemdef_strikerst::finalize()
{
  // A value of -1 stands for none given. Any other value, zero included, is kept.
  if (value == -1) value = default_value();
}

// The room is the number of fields to reserve for, those the kind adds included; more would still
// fit. The table is left on top of the stack, so this call has to come before the kind's own
// fields.
void itemdef_strikerst::push_shared_lua_fields(lua_State *state, int room) const
{
  lua_createtable(state, 0, room);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  set_lua_field(state, "adj", adj);
  set_lua_field(state, "size", size);
  set_lua_field(state, "value", value);
  push_itemdef_attack_list(state, attack);
  lua_setfield(state, -2, "attack");
}

bool itemdef_weaponst::parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  if (parse_shared_token(state, token, tag)) return true;
  std::string text;
  switch (token_of(weapon_tokens, token)) {
  case ST_SKILL:
    if (tag.arg(text)) melee_skill = int16_t(skill_from_token(text, true));
    break;
  case ST_RANGED:
    // The class is taken even without a skill; the skill only with a class.
    tag.arg(text);
    tag.arg(ammo_token);
    if (!text.empty() && !ammo_token.empty()) range_skill = int16_t(skill_from_token(text, true));
    break;
  case ST_TWO_HANDED: read_tenth(tag, twohandsize); break;
  case ST_MINIMUM_SIZE: read_tenth(tag, size_lim); break;
  case ST_MATERIAL_SIZE: read_int(tag, material_size); break;
  case ST_CAN_STONE: weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_CAN_STONE); break;
  case ST_TRAINING: weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_TRAINING); break;
  case ST_SHOOT_FORCE: read_int(tag, shoot_force); break;
  case ST_SHOOT_MAXVEL: read_int(tag, shoot_maxvel); break;
  case ST_SHOT_FORCE_REQUIRES: parse_shot_force_requirement(*this, tag); break;
  case ST_INITIATE_SHOT_TIME: read_int(tag, initiate_shot_time); break;
  case ST_SHOT_RECOVERY_TIME: read_int(tag, shot_recovery_time); break;
  case ST_AIM_DIFFICULTY: read_int(tag, aim_difficulty); break;
  case ST_NOCKED: parse_ammo_hold(*this, tag, ITEMDEF_AMMO_HOLD_NOCKED); break;
  case ST_LOADED: parse_ammo_hold(*this, tag, ITEMDEF_AMMO_HOLD_LOADED); break;
  default: return false;
  }
  return true;
}

void itemdef_weaponst::push_lua_fields(lua_State *state) const
{
  // The shot requirements, shot times, aim difficulty and ammo hold are not among the fields set
  // here.
  push_shared_lua_fields(state, 17);
  set_lua_field(state, "melee_skill", lua_token_or_none(skill_table, melee_skill));
  set_lua_field(state, "range_skill", lua_token_or_none(skill_table, range_skill));
  set_lua_field(state, "ammo_token", ammo_token);
  set_lua_field(state, "twohandsize", twohandsize);
  set_lua_field(state, "size_lim", size_lim);
  set_lua_field(state, "material_size", material_size);
  set_lua_bool_field(state, "can_stone", weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_CAN_STONE));
  set_lua_bool_field(state, "has_edge", weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_HAS_EDGE));
  set_lua_bool_field(state, "training", weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_TRAINING));
  set_lua_field(state, "shoot_force", shoot_force);
  set_lua_field(state, "shoot_maxvel", shoot_maxvel);
}

bool itemdef_trapcompst::parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  if (parse_shared_token(state, token, tag)) return true;
  switch (token_of(trapcomp_tokens, token)) {
  case ST_HITS: read_int(tag, hits); break;
  case ST_MATERIAL_SIZE: read_int(tag, material_size); break;
  // The four flags are independent bits, and one tag does not clear another.
  case ST_IS_SCREW: trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_IS_SCREW); break;
  case ST_IS_SPIKE: trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE); break;
  case ST_WOOD: trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_WOOD); break;
  case ST_METAL: trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_METAL); break;
  default: return false;
  }
  return true;
}

// Called by parse_shared_token once an ATTACK has been parsed.
void itemdef_trapcompst::set_edge_flag() { trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_HAS_EDGE); }

void itemdef_trapcompst::push_lua_fields(lua_State *state) const
{
  push_shared_lua_fields(state, 17);
  set_lua_field(state, "hits", hits);
  set_lua_field(state, "material_size", material_size);
  set_lua_flag_fields(state, itemdef_trapcomp_flag_tokens, trapcomp_flags);
}

bool itemdef_ammost::parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  if (parse_shared_token(state, token, tag)) return true;
  if (token != "CLASS") return false;
  // A CLASS with no argument is still answered as taken.
  tag.arg(iclass);
  return true;
}

void itemdef_ammost::set_edge_flag() { ammo_flags.set_flag(ITEMDEF_AMMO_FLAG_HAS_EDGE); }

void itemdef_ammost::push_lua_fields(lua_State *state) const
{
  push_shared_lua_fields(state, 21);
  set_lua_field(state, "iclass", iclass);
  set_lua_flag_fields(state, itemdef_ammo_flag_tokens, ammo_flags);
}

// No shared tags here: SIZE, ADJECTIVE and ATTACK are refused, and the parse state is therefore
// not needed.
bool itemdef_siegeammost::parse_token(itemdef_parse_statest &, const std::string &token, tag_cursorst &tag)
{
  if (token == "NAME") parse_itemdef_name(tag, name, name_plural);
  else if (token == "CLASS") tag.arg(iclass);
  else return false;
  return true;
}

void itemdef_siegeammost::push_lua_fields(lua_State *state) const
{
  // The table has no adj, size, value or attack, so it is made here rather than by
  // push_shared_lua_fields.
  lua_createtable(state, 0, 9);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  set_lua_field(state, "iclass", iclass);
}
