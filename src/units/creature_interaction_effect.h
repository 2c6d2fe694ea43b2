#pragma once
// creature_interaction_effectst: the base of the syndrome effects a syndrome
// carries. The kinds themselves (pain, fever, body transformation ...) derive
// from it and answer their kind number; the definitions only clone, number,
// finalise and delete them. The syndrome tags that shape one kind call the
// operations below on every current effect, and every kind that does not use
// one leaves it empty.

#include <cstdint>
#include <string>
#include <vector>

struct can_do_interactionst;
struct history_figurest;
struct syndromest;
struct unit_syndromest;
struct unit_woundst;
struct unitst;

// The kind numbers `get_type` answers, in the order of the CE_ tags.
enum creature_interaction_effect_type : int32_t {
  CREATURE_INTERACTION_EFFECT_NONE = -1,
  CREATURE_INTERACTION_EFFECT_PAIN = 0,
  CREATURE_INTERACTION_EFFECT_SWELLING,
  CREATURE_INTERACTION_EFFECT_OOZING,
  CREATURE_INTERACTION_EFFECT_BRUISING,
  CREATURE_INTERACTION_EFFECT_BLISTERS,
  CREATURE_INTERACTION_EFFECT_NUMBNESS,
  CREATURE_INTERACTION_EFFECT_PARALYSIS,
  CREATURE_INTERACTION_EFFECT_FEVER,
  CREATURE_INTERACTION_EFFECT_BLEEDING,
  CREATURE_INTERACTION_EFFECT_COUGH_BLOOD,
  CREATURE_INTERACTION_EFFECT_VOMIT_BLOOD,
  CREATURE_INTERACTION_EFFECT_NAUSEA,
  CREATURE_INTERACTION_EFFECT_UNCONSCIOUSNESS,
  CREATURE_INTERACTION_EFFECT_NECROSIS,
  CREATURE_INTERACTION_EFFECT_IMPAIR_FUNCTION,
  CREATURE_INTERACTION_EFFECT_DROWSINESS,
  CREATURE_INTERACTION_EFFECT_DIZZINESS,
  CREATURE_INTERACTION_EFFECT_ADD_TAG,
  CREATURE_INTERACTION_EFFECT_REMOVE_TAG,
  CREATURE_INTERACTION_EFFECT_DISPLAY_TILE,
  CREATURE_INTERACTION_EFFECT_FLASH_TILE,
  CREATURE_INTERACTION_EFFECT_SPEED_CHANGE,
  CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION,
  CREATURE_INTERACTION_EFFECT_SKILL_ROLL_ADJUST,
  CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION,
  CREATURE_INTERACTION_EFFECT_PHYS_ATT_CHANGE,
  CREATURE_INTERACTION_EFFECT_MENT_ATT_CHANGE,
  CREATURE_INTERACTION_EFFECT_MATERIAL_FORCE_MULTIPLIER,
  CREATURE_INTERACTION_EFFECT_BODY_MAT_INTERACTION,
  CREATURE_INTERACTION_EFFECT_BODY_APPEARANCE_MODIFIER,
  CREATURE_INTERACTION_EFFECT_BP_APPEARANCE_MODIFIER,
  CREATURE_INTERACTION_EFFECT_DISPLAY_NAME,
  CREATURE_INTERACTION_EFFECT_SENSE_CREATURE_CLASS,
  CREATURE_INTERACTION_EFFECT_FEEL_EMOTION,
  CREATURE_INTERACTION_EFFECT_CHANGE_PERSONALITY,
  CREATURE_INTERACTION_EFFECT_ERRATIC_BEHAVIOR,
  CREATURE_INTERACTION_EFFECT_SPECIAL_ATTACK_INTERACTION,
  CREATURE_INTERACTION_EFFECT_REGROW_PARTS,
  CREATURE_INTERACTION_EFFECT_CLOSE_OPEN_WOUNDS,
  CREATURE_INTERACTION_EFFECT_HEAL_TISSUES,
  CREATURE_INTERACTION_EFFECT_HEAL_NERVES,
  CREATURE_INTERACTION_EFFECT_STOP_BLEEDING,
  CREATURE_INTERACTION_EFFECT_REDUCE_PAIN,
  CREATURE_INTERACTION_EFFECT_REDUCE_DIZZINESS,
  CREATURE_INTERACTION_EFFECT_REDUCE_NAUSEA,
  CREATURE_INTERACTION_EFFECT_REDUCE_SWELLING,
  CREATURE_INTERACTION_EFFECT_CURE_INFECTION,
  CREATURE_INTERACTION_EFFECT_REDUCE_PARALYSIS,
  CREATURE_INTERACTION_EFFECT_REDUCE_FEVER,
  CREATURE_INTERACTION_EFFECT_KIND_COUNT,
};

// Bits of `creature_interaction_effectst::flags`.
enum : uint32_t {
  CIE_SIZE_DELAYS = 0x1,
  CIE_SIZE_DILUTES = 0x2,
  CIE_VASCULAR_ONLY = 0x4,
  CIE_MUSCULAR_ONLY = 0x8,
  CIE_RESISTABLE = 0x10,
  CIE_LOCALIZED = 0x20,
  CIE_MOON_PHASE_WINDOW = 0x40,  // active only inside the moon window
  CIE_COUNTER_TRIGGERED = 0x80,  // active only while its counter triggers hold
  CIE_ABRUPT_START = 0x100,
  CIE_ABRUPT_END = 0x200,
};

struct creature_interaction_effectst {
  uint32_t flags = 0;
  int32_t prob = 100;  // percent chance to take hold on contracting the syndrome
  // Times from exposure, 0 to 1,000,000; end -1: it never ends.
  int32_t start = 0;
  int32_t peak = 0;
  int32_t end = -1;
  // Multiplies the three times in keepstead mode only; 1 to 1000.
  int32_t kps_stretch = 1;
  // Derived when the definitions are registered: the owning syndrome's id and
  // the effect's own place in the world's effect list.
  int32_t syndrome_id = -1;
  int32_t id = -1;
  int32_t syndrome_index = -1;  // position in its syndrome's effect list, set at finalisation
  int32_t moon_phase_min = 0, moon_phase_max = 0;  // 0 to 27
  // Counter triggers, parallel: the unit status counter kind, its lowest and
  // highest value and whether the trigger is required (1).
  std::vector<int32_t> counter_kinds, counter_minimums, counter_maximums, counter_required;

  creature_interaction_effectst() = default;
  creature_interaction_effectst(const creature_interaction_effectst &) = default;
  creature_interaction_effectst &operator=(const creature_interaction_effectst &) = default;

  // Takes over the shared part of `source`: flags, timing, ids, the moon
  // window and copies of the counter triggers.
  void copy_base(const creature_interaction_effectst &source)
  {
    if (&source != this) *this = source;
  }

  virtual int32_t get_type() const { return CREATURE_INTERACTION_EFFECT_NONE; }
  // A new effect equal to this one and independent of it.
  virtual creature_interaction_effectst *clone() const = 0;
  // Works the effect on a unit at `strength`, on the part and layer or the
  // whole body (-1, -1). A kind that needs the syndrome's wound and is handed
  // null makes it and hands it back.
  virtual void apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome, int32_t strength,
                             int16_t body_part, int16_t layer, unit_woundst *&wound)
  {
  }

  // The body-part targets: a part kind affects the whole body only without
  // targets and without LOCALIZED; the other kinds always do and have none.
  virtual bool affects_whole_body() const { return true; }
  virtual const std::vector<int16_t> *get_target_selectors() const { return nullptr; }
  virtual const std::vector<std::string> *get_target_parts() const { return nullptr; }
  virtual const std::vector<std::string> *get_target_tissues() const { return nullptr; }
  // Whether the effect adds every creature tag bit of the mask (CE_ADD_TAG).
  virtual bool adds_tags(uint32_t mask) const { return false; }
  // CE_BODY_MAT_INTERACTION: the interaction and the routes that pass it on.
  virtual void set_interaction_token(const std::string &name) {}
  virtual void set_syndrome_tag(const std::string &word) {}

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

  // Works the effect on a historical figure off the map (a permanent curse),
  // and turns the names read with the effect into indices once every
  // definition is loaded, after `syndrome_index` has been set
  // (units/syndromes/figure_effects.cpp).
  virtual void apply_to_figure(history_figurest &figure, bool history_simulation);
  virtual void finalize();
  virtual ~creature_interaction_effectst() = default;
};
