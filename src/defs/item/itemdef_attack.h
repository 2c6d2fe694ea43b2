#pragma once
// itemdef_attackst: one way a weapon, trap component, ammunition or tool
// strikes, made by an ATTACK tag of its definition and refined by the
// modifier tags after it; and the reading and script view of attacks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tag_cursorst;
struct itemdef_parse_statest;
struct lua_State;

// Bits of itemdef_attackst::attack_flags.
enum : uint32_t {
  ITEMDEF_ATTACK_FLAG_INDEPENDENT_MULTIATTACK = 1u << 0,
  ITEMDEF_ATTACK_FLAG_BAD_MULTIATTACK = 1u << 1,
};

struct itemdef_attackst {
  uint8_t edge = 0;  // 1 for an EDGE attack
  int32_t contact_area = 10;
  int32_t penetration_size = 2000;
  int32_t velocity_modifier = 1000;  // in thousandths
  std::string verb_second = "strike";
  std::string verb_third = "strikes";
  std::string sub_noun = "NO_SUB";  // NO_SUB: no striking part named
  int32_t time_to_strike = 2;
  int32_t time_to_recover = 2;
  uint32_t attack_flags = 0;
};

using itemdef_attack_listst = std::vector<std::unique_ptr<itemdef_attackst>>;

// ATTACK with its seven arguments (type, contact area, penetration, the two
// verbs, the striking part, velocity): appends an attack and makes it the
// state's current one. Missing arguments make none. Answers whether the new
// attack is edged, for the kind's own edge flag.
bool parse_itemdef_attack(itemdef_parse_statest &state, tag_cursorst &tag, itemdef_attack_listst &attacks);

// The modifiers of the current attack (ATTACK_PREPARE_AND_RECOVER and the two
// multi-attack flags); false for any other token.
bool parse_itemdef_attack_modifier(itemdef_attackst &attack, const std::string &token, tag_cursorst &tag);

// Pushes the read-only list view of the attacks (indexed by number).
void push_itemdef_attack_list(lua_State *state, const itemdef_attack_listst &attacks);
