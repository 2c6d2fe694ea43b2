/*
 * Defines the token tables that turn tool and instrument tokens into enum values and back. The
 * tool use, sound production and timbre tables expand the same .def lists as their enums, so a
 * token added to a list reaches both. The other two are written out by hand.
 */
#include "defs/tool_instrument_vocab.h"

// TOOL_USE_NONE is -1, so the first use is 0 and 26 uses end at 25; an entry added to or dropped
// from a list stops the build here.
static_assert(TOOL_USE_COUNT == 26 && TOOL_USE_GAMES_OF_CHANCE == 25);
static_assert(SOUND_PRODUCTION_COUNT == 21 && PITCH_CHOICE_COUNT == 12 && TUNING_METHOD_COUNT == 5);
static_assert(TIMBRE_COUNT == 63 && TIMBRE_SPARKLING == 62);

const token_table16 tool_use_table = {
#define TOOL_USE(token) {#token, TOOL_USE_##token},
#include "defs/tool_uses.def"
#undef TOOL_USE
};

const token_table32 sound_production_table = {
#define SOUND_PRODUCTION(token) {#token, SOUND_PRODUCTION_##token},
#include "defs/sound_productions.def"
#undef SOUND_PRODUCTION
};

// A new enumerator needs its own row here: the asserts above count enumerators, not rows, and
// find_token answers null for a value without one.
const token_table32 pitch_choice_table = {
    {"MEMBRANE_POSITION", PITCH_CHOICE_MEMBRANE_POSITION},
    {"SUBPART_CHOICE", PITCH_CHOICE_SUBPART_CHOICE},
    {"KEYBOARD", PITCH_CHOICE_KEYBOARD},
    {"STOPPING_FRET", PITCH_CHOICE_STOPPING_FRET},
    {"STOPPING_AGAINST_BODY", PITCH_CHOICE_STOPPING_AGAINST_BODY},
    {"STOPPING_HOLE", PITCH_CHOICE_STOPPING_HOLE},
    {"STOPPING_HOLE_KEY", PITCH_CHOICE_STOPPING_HOLE_KEY},
    {"SLIDE", PITCH_CHOICE_SLIDE},
    {"HARMONIC_SERIES", PITCH_CHOICE_HARMONIC_SERIES},
    {"VALVE_ROUTES_AIR", PITCH_CHOICE_VALVE_ROUTES_AIR},
    {"BP_IN_BELL", PITCH_CHOICE_BP_IN_BELL},
    {"FOOT_PEDALS", PITCH_CHOICE_FOOT_PEDALS},
};

const token_table32 tuning_method_table = {
    {"PEGS", TUNING_METHOD_PEGS},
    {"ADJUSTABLE_BRIDGES", TUNING_METHOD_ADJUSTABLE_BRIDGES},
    {"CROOKS", TUNING_METHOD_CROOKS},
    {"TIGHTENING", TUNING_METHOD_TIGHTENING},
    {"LEVERS", TUNING_METHOD_LEVERS},
};

const token_table32 timbre_table = {
#define TIMBRE(token) {#token, TIMBRE_##token},
#include "defs/timbres.def"
#undef TIMBRE
};
