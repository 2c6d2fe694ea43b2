#pragma once
// The short flashes the keepstead's fights leave on the graphics map: blows
// (a hit, miss, block, parry or a pick's swing at rock) and battering-ram
// strikes, each with its place, its facing and how far it has played. The
// fight code files them; the map overlay draws them. Not saved, and kept
// beside the keepstead's play state: nothing of them outlives a frame's
// worth of play.

#include <cstdint>

inline constexpr int32_t COMBAT_ANIMATION_CAPACITY = 10;
// The result of a blow that is a pick's swing at rock.
inline constexpr int32_t COMBAT_ANIMATION_MINING = 4;

struct combat_animationst {
  int16_t x = -30000, y = -30000, z = -30000;
  int32_t result = 0;     // 0 hit, 1 miss, 2 block, 3 parry, 4 mining
  int32_t direction = 0;  // 0-7: N, S, W, E, NW, NE, SW, SE
  int32_t colour = 0;     // the colour selector of the flash
  int32_t progress = 0;   // 0-9 the first frame, 10-19 the second, ...
};

struct ram_animationst {
  int16_t x = -30000, y = -30000, z = -30000;
  int32_t direction = 0;  // 0 N, 1 E, 2 S, 3 W
  int32_t progress = 0;
};

struct combat_animation_listst {
  int32_t count = 0;
  combat_animationst entries[COMBAT_ANIMATION_CAPACITY];
};

struct ram_animation_listst {
  int32_t count = 0;
  ram_animationst entries[COMBAT_ANIMATION_CAPACITY];
};

extern combat_animation_listst keepstead_combat_animations;
extern ram_animation_listst keepstead_ram_animations;
