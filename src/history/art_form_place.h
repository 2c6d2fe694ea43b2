#pragma once
// The wild creatures an art form may take from its creator's place (an
// animal voice of a poem, a creature a dance imitates): the wild populations
// of the world region at the place's world square whose creature lives in the
// square's biome, stands its lowest and highest temperature and suits its
// savagery and evil; or the wild populations of the underground region under
// the place at one of its layers.

#include <cstdint>
#include <vector>

struct art_form_contextst;

struct wild_candidatest {
  int16_t race = -1;
  bool aligned = false;  // a savage, evil or good creature
};

// Empty for a context without a place, outside the map or in a region of
// type 4 or 5.
std::vector<wild_candidatest> surface_wild_creatures(const art_form_contextst &context);
// The populations of the underground region that the place's entry names
// for a layer slot drawn at random (one draw, made whenever the place's group
// of squares has its layer table): kinds 0, 1, 3 and 4 with a count and no
// owner. Empty when the slot has no region, the place is off the map or the
// square index is not built.
std::vector<wild_candidatest> underground_wild_creatures(const art_form_contextst &context);
bool any_aligned(const std::vector<wild_candidatest> &candidates);
void keep_only_aligned(std::vector<wild_candidatest> &candidates);
