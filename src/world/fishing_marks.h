#pragma once
// Fishing's marks on the waters of a game: how often waters outside any local
// feature were fished (at most 100000; a feature's own count is kept by its
// run-time record), and the places where fishing found nothing, four lists in
// step (world square x and y, local feature index, layer id) that the
// environment reads. Saved with the general variables; emptied by the world
// reset.

#include <cstdint>
#include <vector>

struct fishing_marksst {
  int32_t count = 0;
  std::vector<int16_t> square_x, square_y, feature;
  std::vector<int32_t> layer;

  void clear() { *this = fishing_marksst{}; }
};

// The marks of the game in play, kept beside the world object.
fishing_marksst &fishing_marks();
