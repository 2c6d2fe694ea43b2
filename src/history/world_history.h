#pragma once
// world_historyst: the history part of the world object. So far the world's
// historical figures, sorted by id.

#include <cstdint>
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
  // The figure with that id, or null. `hint` is the index the caller found it
  // at last time; it is tried first and updated.
  history_figurest *find_figure(int32_t id, int32_t &hint) const;
};
