#pragma once
// caste_attackst: one natural attack of a caste (a bite, a kick, a punch),
// made with one or more of the caste's body parts; owned by the caste body's
// `attacks` list. Its special attacks (injecting or drawing a material,
// drinking blood, an interaction) name their material and interaction as
// words until the creature is finished.

#include <cstdint>
#include <string>
#include <vector>

// Bits of caste_attackst::flags.
enum : uint16_t {
  CASTE_ATTACK_FLAG_WITH = 1,
  CASTE_ATTACK_FLAG_CANLATCH = 2,
  CASTE_ATTACK_FLAG_MAIN = 4,
  CASTE_ATTACK_FLAG_EDGE = 8,
  CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK = 16,
  CASTE_ATTACK_FLAG_BAD_MULTIATTACK = 32,
};

// What each special attack entry does.
enum special_attack_type : int32_t {
  SPECIAL_ATTACK_INJECT_EXTRACT = 0,
  SPECIAL_ATTACK_SUCK_BLOOD = 1,
  SPECIAL_ATTACK_INTERACTION = 2,
};

struct caste_attackst {
  std::string name;
  std::string verb_third, verb_second;
  uint16_t flags = 0;
  // One entry per SPECIALATTACK_ tag, in parallel: its kind, its material
  // (resolved from the three words when finished) and matter state, and the
  // amounts.
  std::vector<int32_t> specialattack_type;
  std::vector<int16_t> specialattack_mat_type;
  std::vector<int32_t> specialattack_mat_index;
  std::vector<int16_t> specialattack_mat_state;
  std::vector<std::string> specialattack_mat_1, specialattack_mat_2, specialattack_mat_3;
  std::vector<int32_t> specialattack_min, specialattack_max;
  int32_t contact_perc = 100;      // 1 to 1000
  int32_t penetration_perc = 100;  // 1 to 1000
  int16_t main_part = -1;
  int16_t main_layer = -1;  // -1: the whole part
  // The parts that make the attack, with the layer of each that strikes (-1:
  // the part's best layer for the blow).
  std::vector<int16_t> body_parts;
  std::vector<int16_t> layers;
  int16_t skill = 101;  // GRASP_STRIKE
  int32_t velocity_modifier = 1000;  // in thousandths
  // Per special attack entry: the interaction's token, and its position in
  // the interaction list when finished (-1 none).
  std::vector<std::string> specialattack_interaction_tokens;
  std::vector<int32_t> specialattack_interaction_ids;
  int32_t time_to_strike = 2;
  int32_t time_to_recover = 2;

  // How much the attack adds to its caste's strength against a target (race
  // -1 for none): 1, and something for blood it can drink. At least 1.
  int32_t strength_value(int32_t target_race, int32_t target_caste, int32_t flags) const;
};
