#pragma once
// caste_attackst: one natural attack of a caste (a bite, a kick, a punch),
// made with one or more of the caste's body parts; owned by the caste body's
// `attacks` list. Only what the strikes read is declared so far.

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

struct caste_attackst {
  std::string name;
  std::string verb_third, verb_second;
  uint16_t flags = 0;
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
  int32_t time_to_strike = 2;
  int32_t time_to_recover = 2;
};
