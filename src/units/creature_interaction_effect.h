#pragma once
// creature_interaction_effectst: the base of the syndrome effects a syndrome
// carries. The kinds themselves (pain, fever, body transformation ...) derive
// from it and answer their kind number; the definitions only clone, number,
// finalise and delete them. The syndrome tags that shape one kind call the
// operations below on every current effect, and every kind that does not use
// one leaves it empty.

#include <cstdint>
#include <string>

struct can_do_interactionst;
struct history_figurest;

// The kind numbers `get_type` answers, in the order of the CE_ tags.
enum creature_interaction_effect_type : int32_t {
  CREATURE_INTERACTION_EFFECT_NONE = -1,
  CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION = 24,
};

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

  virtual int32_t get_type() const { return CREATURE_INTERACTION_EFFECT_NONE; }
  // A new effect equal to this one.
  virtual creature_interaction_effectst *clone() const = 0;

  // ---- What the shaping syndrome tags set (body transformation only) ----
  virtual void set_transform_creature(const std::string &creature, const std::string &caste) {}
  // The four flag lists take a flag word; each answers the flag number it
  // added, -1 when it added nothing (an unknown word, or a kind without the
  // list).
  virtual int32_t add_creature_flag(const std::string &word) { return -1; }
  virtual int32_t add_forbidden_creature_flag(const std::string &word) { return -1; }
  virtual int32_t add_caste_flag(const std::string &word) { return -1; }
  virtual int32_t add_forbidden_caste_flag(const std::string &word) { return -1; }
  // The caller has clamped the value to 0-10000.
  virtual void set_fast_gait_speed(int32_t speed) {}
  virtual void set_slow_gait_speed(int32_t speed) {}

  // The interaction the effect lets the creature use; null for every kind
  // but the one that grants interactions.
  virtual can_do_interactionst *get_usable_interaction() { return nullptr; }

  // Works the effect on a historical figure off the map (a permanent curse).
  virtual void apply_to_figure(history_figurest &figure, bool flag) {}
  // Runs once when the owning material or template is finalised, after
  // `syndrome_index` has been set.
  virtual void finalize() {}
  virtual ~creature_interaction_effectst() = default;
};
