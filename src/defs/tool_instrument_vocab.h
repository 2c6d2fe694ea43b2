#pragma once
// The vocabularies of tool and instrument definitions, each with its token
// table both ways: the uses a tool serves (a tool definition accepts 0 to 25),
// and an instrument's sound production methods, pitch choice methods, tuning
// methods and timbre words.

#include <cstdint>

#include "defs/token_table.h"

enum tool_use : int16_t {
  TOOL_USE_NONE = -1,
#define TOOL_USE(token) TOOL_USE_##token,
#include "defs/tool_uses.def"
#undef TOOL_USE
  TOOL_USE_COUNT  // 26
};

enum sound_production : int32_t {
#define SOUND_PRODUCTION(token) SOUND_PRODUCTION_##token,
#include "defs/sound_productions.def"
#undef SOUND_PRODUCTION
  SOUND_PRODUCTION_COUNT  // 21
};

enum pitch_choice : int32_t {
  PITCH_CHOICE_MEMBRANE_POSITION,
  PITCH_CHOICE_SUBPART_CHOICE,
  PITCH_CHOICE_KEYBOARD,
  PITCH_CHOICE_STOPPING_FRET,
  PITCH_CHOICE_STOPPING_AGAINST_BODY,
  PITCH_CHOICE_STOPPING_HOLE,
  PITCH_CHOICE_STOPPING_HOLE_KEY,
  PITCH_CHOICE_SLIDE,
  PITCH_CHOICE_HARMONIC_SERIES,
  PITCH_CHOICE_VALVE_ROUTES_AIR,
  PITCH_CHOICE_BP_IN_BELL,
  PITCH_CHOICE_FOOT_PEDALS,
  PITCH_CHOICE_COUNT
};

enum tuning_method : int32_t {
  TUNING_METHOD_PEGS,
  TUNING_METHOD_ADJUSTABLE_BRIDGES,
  TUNING_METHOD_CROOKS,
  TUNING_METHOD_TIGHTENING,
  TUNING_METHOD_LEVERS,
  TUNING_METHOD_COUNT
};

enum timbre : int32_t {
#define TIMBRE(token) TIMBRE_##token,
#include "defs/timbres.def"
#undef TIMBRE
  TIMBRE_COUNT  // 63
};

extern const token_table16 tool_use_table;
extern const token_table32 sound_production_table;
extern const token_table32 pitch_choice_table;
extern const token_table32 tuning_method_table;
extern const token_table32 timbre_table;
