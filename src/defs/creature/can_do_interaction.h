#pragma once
// can_do_interactionst: an interaction a creature can use (a caste's body
// interaction, a syndrome effect's granted power, an item's power), as the CDI
// tags fill it. A plain value: copying copies every field.

#include <cstdint>
#include <string>
#include <vector>

struct can_do_interactionst {
  std::string token;
  std::vector<std::string> bp_required_type;  // parallel to bp_required_name
  std::vector<std::string> bp_required_name;
  // The breath material: item type and subtype words (for breaths that carry
  // items) and the three material words.
  std::string material_item_token, material_item_subtype_token;
  std::string material_str[3];
  int16_t breath_kind = 21;
  std::string verb[3];  // for the actor, the target and observers
  std::string verb_reverse[2];
  std::string target_verb[2];
  std::string interaction_token;
  int32_t interaction_index = -1;  // resolved from interaction_token
  std::vector<int32_t> usage_hint;
  std::vector<int32_t> location_hint;
  int32_t flags = 0;  // 1 CAN_BE_MUTUAL, 2 VERBAL, 4 FREE_ACTION
  std::vector<std::string> target;  // parallel to target_location and target_range
  std::vector<int32_t> target_location;
  std::vector<int32_t> target_range;
  std::vector<std::string> max_target_name;  // parallel to max_target_count
  std::vector<int32_t> max_target_count;     // 0 to 500000
  std::vector<int32_t> target_extra;
  std::vector<std::string> verbal_speech;
  std::string adv_name;
  int32_t wait_period = 20;  // 0 to 500000
  int32_t timers[4][3] = {};
  int32_t default_icon = -1;
};
