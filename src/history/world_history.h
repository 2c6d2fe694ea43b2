#pragma once
// world_historyst: the history part of the world object. So far the world's
// historical figures, sorted by id.

#include <vector>

struct history_figurest;

struct world_historyst {
  std::vector<history_figurest *> figures;  // owned; ascending global_id

  world_historyst() = default;
  ~world_historyst();
  world_historyst(const world_historyst &) = delete;
  world_historyst &operator=(const world_historyst &) = delete;

  // Deletes every figure.
  void clear();
};
