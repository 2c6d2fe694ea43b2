#pragma once
// can_do_interactionst: an interaction a creature can use (a caste's body
// interaction, a syndrome effect's granted power, an item's power), as the CDI
// tags fill it, and the parser of those tags. A plain value: copying copies
// every field.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/graphics/list_icon_graphics.h"

class compressed_filest;
class tag_cursorst;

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
  // The text sets of verbal_speech, when linked (-1 for a name that is none).
  std::vector<int32_t> verbal_speech_index;
  std::vector<std::string> verbal_speech;  // emptied when linked
  std::string adv_name;
  int32_t wait_period = 20;  // 0 to 500000
  list_icon_graphicsst icon_graphics;  // filled by the graphics files; not saved
  int32_t default_icon = -1;

  // Once every definition is read: the interaction token becomes the
  // position of the first interaction with that token (-1 and "Interaction
  // Token not recognized : " + token when there is none), and the speech
  // names become text set positions.
  void link();
  // The record in a save (inside an item power source's record): every field
  // in declaration order but the timers.
  void write_file(compressed_filest &file) const;
  void read_file(compressed_filest &file);
};

// Applies one CDI token (the word after CDI) to every record of `records`,
// reading its arguments from `tag`; false when the token is none of them
// (nothing read). A token whose arguments are missing still answers true.
bool parse_cdi_token(const std::string &token, tag_cursorst &tag, const std::vector<can_do_interactionst *> &records);
