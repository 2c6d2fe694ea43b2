#pragma once
// The syndrome effect kinds with fields of their own. Each copies whole when
// a syndrome is cloned for another owner.

#include <cstdint>
#include <string>
#include <vector>

#include "units/creature_interaction_effect.h"

// CE_BODY_TRANSFORMATION: the body the affected creature is turned into,
// named outright (creature and caste words, resolved to target races and
// castes) or described by creature and caste flags and effortless gait
// speeds, chosen by the same rule as a summoned creature.
struct creature_interaction_effect_body_transformationst : creature_interaction_effectst {
  std::string creature_token, caste_token;
  std::vector<int32_t> target_races;
  std::vector<int16_t> target_castes;  // parallel to target_races
  // Flag numbers in the order given, repeats kept.
  std::vector<int32_t> creature_flags, forbidden_creature_flags;
  std::vector<int32_t> caste_flags, forbidden_caste_flags;
  int32_t fast_gait_speed = -1;  // 0 to 10000; -1 none
  int32_t slow_gait_speed = -1;

  int32_t get_type() const override { return CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION; }
  creature_interaction_effectst *clone() const override;

  void set_transform_creature(const std::string &creature, const std::string &caste) override;
  int32_t add_creature_flag(const std::string &word) override;
  int32_t add_forbidden_creature_flag(const std::string &word) override;
  int32_t add_caste_flag(const std::string &word) override;
  int32_t add_forbidden_caste_flag(const std::string &word) override;
  void set_fast_gait_speed(int32_t speed) override { fast_gait_speed = speed; }
  void set_slow_gait_speed(int32_t speed) override { slow_gait_speed = speed; }
};
