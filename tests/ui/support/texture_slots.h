#pragma once
// Gives the texture-index slots of the graphics definitions chosen values for
// one test and puts the loaded ones back after.

#include <algorithm>
#include <vector>

#include "render/screen.h"
#include "render/texture_indices.h"

class scoped_texture_slots {
 public:
  scoped_texture_slots() : saved_(gps.texture_indices.slot, gps.texture_indices.slot + TEXTURE_SLOT_COUNT) {}
  ~scoped_texture_slots() { std::copy(saved_.begin(), saved_.end(), gps.texture_indices.slot); }

 private:
  std::vector<int32_t> saved_;
};
