#pragma once
// Vocabularies of the world, its sites and its peoples, each with its token
// table both ways: the flags of an entity position (bit numbers of its flag
// array), the whereabouts states of a historical figure, the site types
// (signed 32-bit, 0 to 10; 6, 7 and 9 have no token), the kinds of world
// construction and the reasons the world generator rejects a map.

#include <cstdint>

#include "defs/token_table.h"

inline constexpr int32_t SITE_TYPE_COUNT = 11;
inline constexpr int16_t WORLD_CONSTRUCTION_TYPE_COUNT = 4;

enum entity_position_flag : int32_t {
#define POSITION_FLAG(token) POSITION_FLAG_##token,
#include "defs/position_flags.def"
#undef POSITION_FLAG
  POSITION_FLAG_COUNT  // 32
};

enum whereabouts_state : int16_t {
  WHEREABOUTS_NONE = -1,
  WHEREABOUTS_WANDERING,
  WHEREABOUTS_SETTLED,
  WHEREABOUTS_REFUGEE,
  WHEREABOUTS_IN_ARMY,
  WHEREABOUTS_IN_ARMY_CAMPING_AT_CZ_ALTERATION,
  WHEREABOUTS_VISITING,
  WHEREABOUTS_STATE_COUNT
};

enum map_rejection : int16_t {
  MAP_REJECTION_NONE = -1,
#define MAP_REJECTION(token) MAP_REJECTION_##token,
#include "defs/map_rejections.def"
#undef MAP_REJECTION
  MAP_REJECTION_COUNT  // 53
};

extern const token_table32 position_flag_table;
extern const token_table16 whereabouts_state_table;
extern const token_table32 site_type_table;
extern const token_table16 world_construction_table;
extern const token_table16 map_rejection_table;
