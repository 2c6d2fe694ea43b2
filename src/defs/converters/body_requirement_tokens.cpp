/*
 * Looks a requirement word up in one fixed table and turns its bit number into a one-bit mask, so
 * that the results of several words can be joined with OR.
 */
#include "defs/converters/body_requirement_tokens.h"

const token_table16 body_requirement_bit_tokens = {
    {"MUST_HAVE_ANTENNAE", 0},
    {"MUST_HAVE_INSECT_WINGS", 1},
    {"MUST_HAVE_MANTIS_ARMS", 2},
    {"MUST_HAVE_INSECT_STINGER", 3},
    {"MUST_HAVE_GIANT_MANDIBLES", 4},
    {"MUST_HAVE_ONE_HEAD_HORN", 5},
    {"MUST_SUCK_BLOOD_THROUGH_PROBOSCIS", 6},
    {"MUST_SUCK_BLOOD_THROUGH_MOUTH", 7},
    {"MUST_HAVE_PINCERS", 8},
    {"MUST_HAVE_GRABBING_CLAWS", 9},
    {"MUST_HAVE_TAIL", 10},
    {"MUST_HAVE_SHELL", 11},
    {"MUST_HAVE_SKIN_WINGS", 12},
    {"MUST_HAVE_FEATHER_WINGS", 13},
    {"MUST_HAVE_FEATHER_TAIL", 14},
    {"MUST_HAVE_WALRUS_FLIPPERS", 15},
    {"MUST_HAVE_ELEPHANT_TRUNK", 16},
    {"CANNOT_HAVE_SHELL", 17},
    {"CANNOT_HAVE_TAIL", 18},
    {"ALWAYS_FLIGHTLESS", 19},
    {"REQUIRES_FLEXIBLE_MATERIAL", 20},
    {"DEFAULT_CLAWS", 21},
    {"DEFAULT_TALONS", 22},
    {"DEFAULT_NAILS", 23},
    {"DEFAULT_HOOF_GLOSS", 24},
    {"DEFAULT_PAW_GLOSS", 25},
    {"HUMANOIDABLE", 26},
    {"CANNOT_HAVE_COLOR", 27},
    {"MUST_HAVE_SCORPION_TAIL", 28},
    {"MUST_HAVE_POISON_BITE", 29},
    {"MUST_HAVE_WEBS", 30},
    {"CANNOT_HAVE_GET_MORE_LEGS", 31},
    {"SLINKY_QUADRUPED", 32},
};

// The lookup result itself is tested, not the number in it, so MUST_HAVE_ANTENNAE with bit 0 gives
// 1 while an unknown word gives 0.
uint64_t body_requirement_from_token(std::string_view token)
{
  auto bit = body_requirement_bit_tokens.get_value(token);
  // The one is widened to 64 bits before the shift because SLINKY_QUADRUPED is bit 32, which a
  // 32-bit one could not reach.
  return bit ? uint64_t(1) << *bit : 0;
}
