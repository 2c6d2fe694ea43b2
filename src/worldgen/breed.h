#pragma once
// breedst: a line of animals or people of the world bred apart, kept by the
// world data in a list sorted by id; its appearance ranges are what a
// creature of the breed is drawn within when it has no population of its own.

#include <cstdint>

#include "defs/creature_genes.h"

struct breedst {
  int32_t id = -1;
  forced_appearancest appearance;
};
