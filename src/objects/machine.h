#pragma once
// machinest: one machine of the power network (the buildings that make,
// carry or use power share one), and machine_handlerst, the world's holder of
// every machine. Only the identity of a machine is declared so far.

#include <cstdint>
#include <vector>

struct machinest {
  int32_t id = -1;

  machinest() = default;
  machinest(const machinest &) = delete;
  machinest &operator=(const machinest &) = delete;
  virtual ~machinest() = default;
};

struct machine_handlerst {
  std::vector<machinest *> all;  // owned, sorted by id
  std::vector<machinest *> other;

  machine_handlerst() = default;
  ~machine_handlerst() { clear(); }
  machine_handlerst(const machine_handlerst &) = delete;
  machine_handlerst &operator=(const machine_handlerst &) = delete;

  // Deletes every machine, last first.
  void clear()
  {
    while (!all.empty()) {
      machinest *machine = all.back();
      all.pop_back();
      delete machine;
    }
    other.clear();
  }
};
