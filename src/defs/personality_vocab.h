#pragma once
// The personality vocabularies, each with its token table both ways: the 33
// values a culture or a person holds (signed 32-bit, 0 to 32), the 50
// personality facets, the 15 life goals, the 10 habits of a caste or a person,
// the 10 strange-mood types, the types and situations of mannerisms, and the
// types of needs, and the emotions. PERSEVERANCE is both a value (26) and a facet (12); each
// table answers in its own enumeration.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t VALUE_TYPE_COUNT = 33;

enum personality_facet : int32_t {
  FACET_NONE = -1,
#define FACET(token) FACET_##token,
#include "defs/facets.def"
#undef FACET
  FACET_COUNT  // 50
};

enum goal_type : int32_t {
  GOAL_NONE = -1,
  GOAL_STAY_ALIVE,
  GOAL_MAINTAIN_ENTITY_STATUS,
  GOAL_START_A_FAMILY,
  GOAL_RULE_THE_WORLD,
  GOAL_CREATE_A_GREAT_WORK_OF_ART,
  GOAL_CRAFT_A_MASTERWORK,
  GOAL_BRING_PEACE_TO_THE_WORLD,
  GOAL_BECOME_A_LEGENDARY_WARRIOR,
  GOAL_MASTER_A_SKILL,
  GOAL_FALL_IN_LOVE,
  GOAL_SEE_THE_GREAT_NATURAL_SITES,
  GOAL_IMMORTALITY,
  GOAL_MAKE_A_GREAT_DISCOVERY,
  GOAL_ATTAIN_RANK_IN_SOCIETY,
  GOAL_BATHE_WORLD_IN_CHAOS,
  GOAL_COUNT
};

enum habit_type : int16_t {
  HABIT_NONE = -1,
  HABIT_GRIND_BONE_MEAL,
  HABIT_COOK_BLOOD,
  HABIT_GRIND_VERMIN,
  HABIT_COOK_VERMIN,
  HABIT_COOK_PEOPLE,
  HABIT_COLLECT_TROPHIES,
  HABIT_EAT_BONE_PORRIDGE,
  HABIT_USE_ANY_MELEE_WEAPON,
  HABIT_COLLECT_WEALTH,
  HABIT_GIANT_NEST,
  HABIT_COUNT
};

enum mood_type : int16_t {
  MOOD_NONE = -1,
  MOOD_FEY,
  MOOD_SECRETIVE,
  MOOD_POSSESSED,
  MOOD_MACABRE,
  MOOD_FELL,
  MOOD_MELANCHOLY,
  MOOD_INSANE,
  MOOD_BERSERK,
  MOOD_BABY,
  MOOD_CATATONIC,
  MOOD_TYPE_COUNT
};

enum mannerism_type : int16_t {
  MANNERISM_NONE = -1,
#define MANNERISM(token) MANNERISM_##token,
#include "defs/mannerism_types.def"
#undef MANNERISM
  MANNERISM_TYPE_COUNT  // 65
};

enum mannerism_situation : int16_t {
  MANNERISM_SITUATION_NONE = -1,
#define MANNERISM_SITUATION(token) MANNERISM_SITUATION_##token,
#include "defs/mannerism_situations.def"
#undef MANNERISM_SITUATION
  MANNERISM_SITUATION_COUNT  // 15
};

enum need_type : int32_t {
  NEED_NONE = -1,
#define NEED(token) NEED_##token,
#include "defs/need_types.def"
#undef NEED
  NEED_TYPE_COUNT  // 30
};

extern const token_table32 value_type_table;
extern const token_table32 facet_table;
extern const token_table32 goal_table;
extern const token_table16 habit_table;
extern const token_table16 mood_type_table;
extern const token_table16 mannerism_type_tokens;
extern const token_table16 mannerism_situation_tokens;
extern const token_table32 need_type_tokens;
// Emotion types 0 (ACCEPTANCE) to 168 (ADMIRATION); 40 numbers between have
// no token.
inline constexpr int32_t EMOTION_TYPE_LAST = 168;
extern const token_table32 emotion_type_tokens;
