#pragma once
// The in-play use of interactions by units: the context a caller gives a use
// (why the unit acts and toward whom), the codes of the usability check, the
// list of chosen targets of one use, the effect flags that steer the target
// choice, and the two target choosers. The operations on the unit itself
// (the periodic try, the usability check, carrying out a use, the use in a
// caller's situation) are members of unitst, in units/syndromes/
// in_play_interactions.cpp, interaction_use.cpp and context_interactions.cpp.

#include <algorithm>
#include <cstdint>
#include <vector>

struct can_do_interactionst;
struct interaction_targetst;
struct interactionst;
struct unitst;

// Why the unit acts.
enum interaction_usage : int32_t {
    INTERACTION_USAGE_COMBAT = 0,          // attack or defence
    INTERACTION_USAGE_IDLE = 1,            // the periodic try
    INTERACTION_USAGE_CHOSEN = 2,          // a caller that decides itself (the player's menus)
    INTERACTION_USAGE_FLEEING = 3,
    INTERACTION_USAGE_NEGATIVE_SOCIAL = 4, // a bad answer in conversation
    INTERACTION_USAGE_TORMENT = 5,
};

// The usage hints of a usable interaction (USAGE_HINT).
enum interaction_usage_hint : int32_t {
    USAGE_HINT_MAJOR_CURSE = 0,
    USAGE_HINT_GREETING,
    USAGE_HINT_CLEAN_SELF,
    USAGE_HINT_CLEAN_FRIEND,
    USAGE_HINT_ATTACK,
    USAGE_HINT_FLEEING,
    USAGE_HINT_NEGATIVE_SOCIAL_RESPONSE,
    USAGE_HINT_TORMENT,
    USAGE_HINT_DEFEND,
    USAGE_HINT_MEDIUM_CURSE,
    USAGE_HINT_MINOR_CURSE,
    USAGE_HINT_MEDIUM_BLESSING,
    USAGE_HINT_MINOR_BLESSING,
};

// The location hints (LOCATION_HINT, and IE_LOCATION of effects).
enum interaction_location_hint : int32_t {
    LOCATION_HINT_IN_WATER = 0,
    LOCATION_HINT_IN_MAGMA,
    LOCATION_HINT_NO_WATER,
    LOCATION_HINT_NO_MAGMA,
    LOCATION_HINT_NO_THICK_FOG,
    LOCATION_HINT_OUTSIDE,
};

// Bits of can_do_interactionst::flags and of its per-target flags.
enum : int32_t {
    USABLE_INTERACTION_CAN_BE_MUTUAL = 0x1,
    USABLE_INTERACTION_VERBAL = 0x2,
    USABLE_INTERACTION_FREE_ACTION = 0x4,
    USABLE_TARGET_LINE_OF_SIGHT = 0x1,
    USABLE_TARGET_TOUCHABLE = 0x2,
    USABLE_TARGET_DISTURBER_ONLY = 0x4,
    USABLE_TARGET_SELF_ALLOWED = 0x8,
    USABLE_TARGET_SELF_ONLY = 0x10,
};

// Whether a usage or location hint list holds the hint.
inline bool has_interaction_hint(const std::vector<int32_t> &hints, int32_t hint)
{
    return std::find(hints.begin(), hints.end(), hint) != hints.end();
}

// What the caller of a use says about it.
struct interaction_usage_contextst {
    int32_t usage = INTERACTION_USAGE_COMBAT;
    unitst *given_unit = nullptr;  // when set, the only unit creature and location targets may choose
    int32_t relation = -1;         // the user's pair value toward given_unit; -1 none
};

// The answers of unitst::check_usable_interaction.
enum interaction_usability : int32_t {
    INTERACTION_MISSING_BODY_PART = 0,
    INTERACTION_USABLE = 1,
    INTERACTION_CANNOT_SPEAK = 2,
    INTERACTION_LIQUID_HINT_FAILS = 3,
    INTERACTION_WRONG_USAGE = 4,
    INTERACTION_THICK_FOG = 5,
    INTERACTION_NOT_OUTSIDE = 6,
};

// The targets chosen for one use, on the caller's stack.
inline constexpr int32_t INTERACTION_TARGET_LIST_SIZE = 200;
enum interaction_chosen_kind : int32_t {
    CHOSEN_UNIT = 1,
    CHOSEN_CORPSE = 4,
    CHOSEN_CONSUMED_CORPSE = 12,  // a corpse the use has raised and used up
};
struct interaction_target_listst {
    struct entryst {
        int32_t kind = 0;
        void *object = nullptr;
    };
    entryst entries[INTERACTION_TARGET_LIST_SIZE];
    const interaction_targetst *choosers[INTERACTION_TARGET_LIST_SIZE] = {};
    int32_t count = 0;
};

// The effect-flag word a use builds from its interaction's effects for the
// choosers.
enum : uint16_t {
    TARGET_EFFECT_NOT_SELF = 0x1,
    TARGET_EFFECT_CLEAN_GRIME_0 = 0x2,
    TARGET_EFFECT_CLEAN_GRIME_1 = 0x4,
    TARGET_EFFECT_CLEAN_GRIME_2 = 0x8,
    TARGET_EFFECT_CLEAN_SURFACE = 0x10,
    TARGET_EFFECT_SELF_ONLY = 0x20,
    TARGET_EFFECT_IN_WATER = 0x40,
    TARGET_EFFECT_IN_MAGMA = 0x80,
    TARGET_EFFECT_NO_WATER = 0x100,
    TARGET_EFFECT_NO_MAGMA = 0x200,
};

// Adds the corpses the corpse target selects, nearest first; false when none
// was added (so also when the list is full).
bool choose_corpse_targets(unitst &user, const can_do_interactionst &usable, const interactionst &interaction,
                           const interaction_targetst &target, int32_t posture, interaction_target_listst &list,
                           uint16_t effect_flags);
// The same for the units a creature or location target selects: the given
// unit alone when the context names one.
bool choose_unit_targets(unitst &user, const can_do_interactionst &usable, const interactionst &interaction,
                         const interaction_targetst &target, int32_t posture, interaction_target_listst &list,
                         uint16_t effect_flags, const interaction_usage_contextst &context);

struct unit_situationst;
// The syndrome-granted entries, then the innate ones, each from a random
// start: the first use that acts sets that entry's wait. True when one acted.
bool try_granted_and_innate_interactions(unitst &unit, int32_t posture, const interaction_usage_contextst &context,
                                         unit_situationst *situation);
