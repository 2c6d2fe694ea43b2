#pragma once
// The vocabularies of historical figures: the first sixteen bits of a figure's
// flag array and where a figure's body lies, each with its token table.

#include <cstdint>

#include "defs/token_table.h"

enum histfig_flag : int32_t {
  HISTFIG_FLAG_ART_REVEALED = 0,
  HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED = 1,
  HISTFIG_FLAG_DEITY = 2,
  HISTFIG_FLAG_FORCE = 3,
  HISTFIG_FLAG_DEITY_SKELETON = 4,
  HISTFIG_FLAG_DEITY_ZOMBIE = 5,
  HISTFIG_FLAG_ALREADY_MOVED = 6,
  HISTFIG_FLAG_GHOST = 7,
  HISTFIG_FLAG_SKIN_DESTROYED = 8,
  HISTFIG_FLAG_MEAT_DESTROYED = 9,
  HISTFIG_FLAG_BONES_DESTROYED = 10,
  HISTFIG_FLAG_BRAG_ON_KILL = 11,
  HISTFIG_FLAG_KILL_QUEST = 12,
  HISTFIG_FLAG_CHAT_WORTHY = 13,
  HISTFIG_FLAG_FLASHES = 14,
  HISTFIG_FLAG_DO_NOT_CULL = 15,
};

enum hf_body_state : uint8_t {
  HF_BODY_STATE_ACTIVE = 0,  // not at rest: living, or risen
  HF_BODY_STATE_BURIED_AT_SITE = 1,
  HF_BODY_STATE_UNBURIED_AT_BATTLEFIELD = 2,
  HF_BODY_STATE_UNBURIED_AT_SUBREGION = 3,
  HF_BODY_STATE_UNBURIED_AT_FEATURE_LAYER = 4,
  HF_BODY_STATE_ENTOMBED_AT_SITE = 5,
  HF_BODY_STATE_UNBURIED_AT_SITE = 6,
};

extern const token_table32 histfig_flag_tokens;
extern const token_table8 hf_body_state_tokens;
