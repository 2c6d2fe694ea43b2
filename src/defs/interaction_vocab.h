#pragma once
// The thirteen kinds of effect an interaction definition can carry (the
// words of its I_EFFECT tags) and the icons an interaction can show by
// default, with their token tables both ways.

#include <cstdint>

#include "defs/token_table.h"

enum interaction_effect_type : int16_t {
  INTERACTION_EFFECT_NONE = -1,
  INTERACTION_EFFECT_ANIMATE,
  INTERACTION_EFFECT_ADD_SYNDROME,
  INTERACTION_EFFECT_RESURRECT,
  INTERACTION_EFFECT_CLEAN,
  INTERACTION_EFFECT_CONTACT,
  INTERACTION_EFFECT_MATERIAL_EMISSION,
  INTERACTION_EFFECT_HIDE,
  INTERACTION_EFFECT_PROPEL_UNIT,
  INTERACTION_EFFECT_SUMMON_UNIT,
  INTERACTION_EFFECT_CHANGE_WEATHER,
  INTERACTION_EFFECT_RAISE_GHOST,
  INTERACTION_EFFECT_CREATE_ITEM,
  INTERACTION_EFFECT_CHANGE_ITEM_QUALITY,
  INTERACTION_EFFECT_TYPE_COUNT
};

extern const token_table16 interaction_effect_type_tokens;

// ADVENTURE_INTERACTION_ICON_LAUNCH_ICE_BOLT 672 ... _LUCK_CURSE 704: the
// interface icon an interaction shows unless the graphics choose another.
extern const token_table32 interaction_default_icon_tokens;
