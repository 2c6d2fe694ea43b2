#pragma once
// creature_interaction_effectst: the base of the syndrome effects a syndrome
// carries. The kinds themselves (pain, fever, body transformation ...) derive
// from it; the definitions only clone, number, finalise and delete them.

#include <cstdint>

struct history_figurest;

struct creature_interaction_effectst {
  // Derived when the definitions are registered: the owning syndrome's id and
  // the effect's own place in the world's effect list.
  int32_t syndrome_id = -1;
  int32_t id = -1;
  int32_t syndrome_index = -1;  // position in its syndrome's effect list, set at finalisation
  int32_t end = -1;  // when the effect ends; -1: it is permanent

  creature_interaction_effectst() = default;
  creature_interaction_effectst(const creature_interaction_effectst &) = default;
  creature_interaction_effectst &operator=(const creature_interaction_effectst &) = default;

  // A new effect equal to this one.
  virtual creature_interaction_effectst *clone() const = 0;
  // Runs once when the owning material or template is finalised, after
  // `syndrome_index` has been set.
  virtual void finalize() {}
  // Works the effect on a historical figure off the map (a permanent curse).
  virtual void apply_to_figure(history_figurest &figure, bool flag) {}
  virtual ~creature_interaction_effectst() = default;
};
