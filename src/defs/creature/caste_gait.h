#pragma once
// caste_gaitst: one way a caste moves (a walk, a sprint, a swim), owned by the
// caste body's gait list of its kind.

#include <cstdint>

enum caste_gait_type : int32_t {
  CASTE_GAIT_WALK,
  CASTE_GAIT_FLY,
  CASTE_GAIT_SWIM,
  CASTE_GAIT_CRAWL,
  CASTE_GAIT_CLIMB,
  CASTE_GAIT_TYPE_COUNT
};

// Bits of caste_gaitst::flags.
enum : uint32_t {
  CASTE_GAIT_FLAG_LAYERS_SLOW = 1u << 0,
  CASTE_GAIT_FLAG_STRENGTH = 1u << 1,
  CASTE_GAIT_FLAG_AGILITY = 1u << 2,
};

struct caste_gaitst {
  int32_t name = -1;  // the gait's name in the creature handler's gait names
  int32_t speed = 900;  // ticks per step times 100; lower is faster
  int32_t build_up = 0;
  int32_t build_up_extra_1 = 0;
  int32_t build_up_extra_2 = 0;
  int32_t tail_value = 0;
  uint32_t flags = 0;
  int32_t stealth_slows = 0;  // 0 to 10000
};
