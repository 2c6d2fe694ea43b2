/*
 * Builds the syndrome effects in layers: the common base, then a struct holding the fields a kind
 * needs, then a final type that adds the kind number, the clone and the action on a unit.
 * DV_EFFECT_KIND writes that last layer for kinds that need nothing more, and the others spell it
 * out. The field structs leave clone pure, so they cannot be created by themselves. Effects are
 * made by number through make_creature_interaction_effect, filled through the base's virtual
 * setters or their own fields, and copied with clone.
 */
#pragma once
// The 49 syndrome effect kinds. Each copies whole when a syndrome is cloned
// for another owner; the part kinds name body parts and tissues to act on,
// the severity kinds only how strongly they act.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/creature/can_do_interaction.h"
#include "units/creature_interaction_effect.h"

// CE_BODY_TRANSFORMATION: the body the affected creature is turned into,
// named outright (creature and caste words, resolved to target races and
// castes) or described by creature and caste flags and effortless gait
// speeds, chosen by the same rule as a summoned creature.
struct creature_interaction_effect_body_transformationst : creature_interaction_effectst {
  std::string creature_token, caste_token;
  // Starts empty, and setting the creature and caste words does not fill it. An entry added or
  // removed here needs the same change in target_castes.
  std::vector<int32_t> target_races;
  std::vector<int16_t> target_castes;  // parallel to target_races
  // Flag numbers in the order given, repeats kept.
  std::vector<int32_t> creature_flags, forbidden_creature_flags;
  // These numbers come from the caste flag lookup, not the creature one, so equal numbers in the
  // two pairs of lists are unrelated.
  std::vector<int32_t> caste_flags, forbidden_caste_flags;
  // 0 is a real speed, which is why "none" has to be -1.
  int32_t fast_gait_speed = -1;  // 0 to 10000; -1 none
  int32_t slow_gait_speed = -1;

  // Must agree with this type's place in the factory table, so that an effect made from number 24
  // also answers 24.
  int32_t get_type() const override { return CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION; }
  creature_interaction_effectst *clone() const override;
  void apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome, int32_t strength,
                       int16_t body_part, int16_t layer, unit_woundst *&wound) override;

  // This and the setters below replace base versions that do nothing, which lets tag reading call
  // them on an effect without knowing its kind.
  void set_transform_creature(const std::string &creature, const std::string &caste) override;
  int32_t add_creature_flag(const std::string &word) override;
  int32_t add_forbidden_creature_flag(const std::string &word) override;
  int32_t add_caste_flag(const std::string &word) override;
  int32_t add_forbidden_caste_flag(const std::string &word) override;
  // Stored without a check. It depends on the caller's clamp to keep a negative speed from being
  // taken for the unset value.
  void set_fast_gait_speed(int32_t speed) override { fast_gait_speed = speed; }
  void set_slow_gait_speed(int32_t speed) override { slow_gait_speed = speed; }
};

// Kinds that act on body parts: a target is a selector (0 by type, 1 by
// token, 2 by category), a part word and a tissue word, parallel.
struct creature_interaction_effect_partst : creature_interaction_effectst {
  // Declared separately from the sev of the severity kinds, as neither struct derives from the
  // other. Code holding a base pointer has to know the kind before it can read a severity.
  int32_t sev = 1;
  // Entry i of this list and of the two below make up one target, so a target must be added to the
  // three together or the later words shift onto the wrong selector.
  std::vector<int16_t> target_selectors;
  std::vector<std::string> target_parts, target_tissues;

  // With no targets and no flags this is true. Setting CIE_LOCALIZED (0x20) or adding a single
  // target makes it false.
  bool affects_whole_body() const override { return target_selectors.empty() && !(flags & CIE_LOCALIZED); }
  // Points at the member itself, so it is non-null even for an empty list; null from the base
  // means the kind has no target lists. The pointer lasts only as long as the effect.
  const std::vector<int16_t> *get_target_selectors() const override { return &target_selectors; }
  const std::vector<std::string> *get_target_parts() const override { return &target_parts; }
  const std::vector<std::string> *get_target_tissues() const override { return &target_tissues; }
};

// Keeps the base answers about targets: these kinds affect the whole body and return null target
// lists.
struct creature_interaction_effect_severityst : creature_interaction_effectst {
  int32_t sev = 1;
};

// Writes a final type over the given field struct. KIND is pasted onto the enum prefix, so PAIN
// becomes CREATURE_INTERACTION_EFFECT_PAIN, and clone copies the whole object, including the
// base's counter triggers. apply_to_unit is merely declared, so each type made this way needs a
// definition of its own.
#define DV_EFFECT_KIND(cls, base, KIND)                                                 \
  struct cls final : base {                                                           \
    int32_t get_type() const override { return CREATURE_INTERACTION_EFFECT_##KIND; }    \
    creature_interaction_effectst *clone() const override { return new cls(*this); }  \
    void apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome, int32_t strength, \
                       int16_t body_part, int16_t layer, unit_woundst *&wound) override;            \
  };
// The second argument decides whether a kind can be aimed at body parts or has just a severity.
// The order of these lines is free, because the number comes from the enum: REGROW_PARTS follows
// DIZZINESS here but is 37, not 17.
DV_EFFECT_KIND(creature_interaction_effect_painst, creature_interaction_effect_partst, PAIN)
DV_EFFECT_KIND(creature_interaction_effect_swellingst, creature_interaction_effect_partst, SWELLING)
DV_EFFECT_KIND(creature_interaction_effect_oozingst, creature_interaction_effect_partst, OOZING)
DV_EFFECT_KIND(creature_interaction_effect_bruisingst, creature_interaction_effect_partst, BRUISING)
DV_EFFECT_KIND(creature_interaction_effect_blistersst, creature_interaction_effect_partst, BLISTERS)
DV_EFFECT_KIND(creature_interaction_effect_numbnessst, creature_interaction_effect_partst, NUMBNESS)
DV_EFFECT_KIND(creature_interaction_effect_paralysisst, creature_interaction_effect_partst, PARALYSIS)
DV_EFFECT_KIND(creature_interaction_effect_feverst, creature_interaction_effect_severityst, FEVER)
DV_EFFECT_KIND(creature_interaction_effect_bleedingst, creature_interaction_effect_partst, BLEEDING)
DV_EFFECT_KIND(creature_interaction_effect_cough_bloodst, creature_interaction_effect_severityst, COUGH_BLOOD)
DV_EFFECT_KIND(creature_interaction_effect_vomit_bloodst, creature_interaction_effect_severityst, VOMIT_BLOOD)
DV_EFFECT_KIND(creature_interaction_effect_nauseast, creature_interaction_effect_severityst, NAUSEA)
DV_EFFECT_KIND(creature_interaction_effect_unconsciousnessst, creature_interaction_effect_severityst, UNCONSCIOUSNESS)
DV_EFFECT_KIND(creature_interaction_effect_necrosisst, creature_interaction_effect_partst, NECROSIS)
DV_EFFECT_KIND(creature_interaction_effect_impair_functionst, creature_interaction_effect_partst, IMPAIR_FUNCTION)
DV_EFFECT_KIND(creature_interaction_effect_drowsinessst, creature_interaction_effect_severityst, DROWSINESS)
DV_EFFECT_KIND(creature_interaction_effect_dizzinessst, creature_interaction_effect_severityst, DIZZINESS)
DV_EFFECT_KIND(creature_interaction_effect_regrow_partsst, creature_interaction_effect_partst, REGROW_PARTS)
DV_EFFECT_KIND(creature_interaction_effect_close_open_woundsst, creature_interaction_effect_partst, CLOSE_OPEN_WOUNDS)
DV_EFFECT_KIND(creature_interaction_effect_heal_tissuesst, creature_interaction_effect_partst, HEAL_TISSUES)
DV_EFFECT_KIND(creature_interaction_effect_heal_nervesst, creature_interaction_effect_partst, HEAL_NERVES)
DV_EFFECT_KIND(creature_interaction_effect_stop_bleedingst, creature_interaction_effect_partst, STOP_BLEEDING)
DV_EFFECT_KIND(creature_interaction_effect_reduce_painst, creature_interaction_effect_partst, REDUCE_PAIN)
DV_EFFECT_KIND(creature_interaction_effect_reduce_dizzinessst, creature_interaction_effect_severityst, REDUCE_DIZZINESS)
DV_EFFECT_KIND(creature_interaction_effect_reduce_nauseast, creature_interaction_effect_severityst, REDUCE_NAUSEA)
DV_EFFECT_KIND(creature_interaction_effect_reduce_swellingst, creature_interaction_effect_partst, REDUCE_SWELLING)
DV_EFFECT_KIND(creature_interaction_effect_cure_infectionst, creature_interaction_effect_partst, CURE_INFECTION)
DV_EFFECT_KIND(creature_interaction_effect_reduce_paralysisst, creature_interaction_effect_partst, REDUCE_PARALYSIS)
DV_EFFECT_KIND(creature_interaction_effect_reduce_feverst, creature_interaction_effect_severityst, REDUCE_FEVER)

// The kinds with fields of their own, each with its defaults.
struct creature_interaction_effect_simple_flagsst : creature_interaction_effectst {
  // Kept apart from the base's flags, which hold the CIE_ bits that govern the effect itself.
  uint32_t tags1 = 0, tags2 = 0;  // creature tag bits added or removed
};
// Written out instead of using the macro because it also overrides adds_tags, which the removing
// kind leaves at the base's false.
struct creature_interaction_effect_add_simple_flagst final : creature_interaction_effect_simple_flagsst {
  int32_t get_type() const override { return CREATURE_INTERACTION_EFFECT_ADD_TAG; }
  creature_interaction_effectst *clone() const override { return new creature_interaction_effect_add_simple_flagst(*this); }
  // Wants the whole mask present: with tags1 at 0x5, a mask of 0x4 is true and 0x6 is false. An
  // empty mask is true. tags2 plays no part in the answer.
  bool adds_tags(uint32_t mask) const override { return (tags1 & mask) == mask; }
  void apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome, int32_t strength,
                       int16_t body_part, int16_t layer, unit_woundst *&wound) override;
};
struct creature_interaction_effect_display_fieldsst : creature_interaction_effectst {
  // Shared by the steady and the flashing display, so a default changed here changes both.
  uint8_t tile = 0, fg = 7, bg = 0, bright = 1;
};
struct creature_interaction_effect_flash_fieldsst : creature_interaction_effect_display_fieldsst {
  // Both times start at 0, so code that divides by the period has to allow for that.
  int32_t flash_period = 0, flash_time = 0;
};
struct creature_interaction_effect_hideable_displayst : creature_interaction_effect_display_fieldsst {
  // A separate word from the inherited flags, where bit 0x1 is CIE_SIZE_DELAYS; testing the wrong
  // one compiles without complaint.
  uint32_t display_flags = 0;  // bit 0x1 CAN_BE_HIDDEN
};
struct creature_interaction_effect_hideable_flashst : creature_interaction_effect_flash_fieldsst {
  // Declared again because this struct derives from the flash fields and not from the hideable
  // display, so a cast between the two hideable structs is not valid.
  uint32_t display_flags = 0;
};
struct creature_interaction_effect_speed_fieldsst : creature_interaction_effectst {
  // The defaults are neutral: adding 0 and taking 100 percent leaves a speed as it was.
  int32_t speed_add = 0, speed_percent = 100;
};
struct creature_interaction_effect_roll_fieldsst : creature_interaction_effectst {
  int32_t roll_percent = 100, roll_chance = 100;
};
struct creature_interaction_effect_phys_att_fieldsst : creature_interaction_effectst {
  // The entries are spelled out because a shorter initialiser such as {100} would set the first
  // and leave the other five at 0 percent.
  int32_t phys_att_percent[6] = {100, 100, 100, 100, 100, 100};
  // Empty braces zero the array, which is the neutral value for an addition.
  int32_t phys_att_add[6] = {};
};
struct creature_interaction_effect_ment_att_fieldsst : creature_interaction_effectst {
  // Thirteen written values for the same reason: an entry left out would become 0, not 100. A
  // change of size has to be made here and in ment_att_add.
  int32_t ment_att_percent[13] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
  int32_t ment_att_add[13] = {};
};
struct creature_interaction_effect_force_fieldsst : creature_interaction_effectst {
  std::string mat_token, mat_subtoken1, mat_subtoken2;  // a material reference's words
  // The type and index start at -1, apart from the words above, so a filled-in word does not by
  // itself mean the material has been found.
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  // A fraction in whole numbers, neutral at 1/1; 1 over 2 stands for half. The denominator must
  // not be 0.
  int32_t force_numerator = 1, force_denominator = 1;
};
struct creature_interaction_effect_body_mat_fieldsst : creature_interaction_effectst {
  std::string interaction_token;
  // Stays at -1 when the token is set, since set_interaction_token stores the word alone.
  int32_t interaction_id = -1;
  uint32_t syndrome_tags = 0;  // the syndrome route bits that pass it on
  std::string mat_token;       // a material name
  // A later call replaces the name, whereas set_syndrome_tag adds to the bits already there.
  void set_interaction_token(const std::string &name) override { interaction_token = name; }
  void set_syndrome_tag(const std::string &word) override;
};
struct creature_interaction_effect_appearance_fieldsst : creature_interaction_effectst {
  int16_t appearance_modifier = 2;  // LENGTH
  int32_t appearance_value = 100;
};
// Built on the part kinds to gain the target lists, so the two appearance fields are repeated here
// and their defaults must be kept in step with the struct above.
struct creature_interaction_effect_bp_appearance_fieldsst : creature_interaction_effect_partst {
  int16_t appearance_modifier = 2;
  int32_t appearance_value = 100;
};
struct creature_interaction_effect_name_fieldsst : creature_interaction_effectst {
  std::string name_singular, name_plural, name_adjective;
  // Not the inherited flags, although the bit values overlap.
  uint32_t display_flags = 0;  // bit 0x1 CAN_BE_HIDDEN
};
struct creature_interaction_effect_sense_fieldsst : creature_interaction_effectst {
  std::string creature_class;
  // A plain char may be signed, so a tile above 127 can read as negative; convert it to uint8_t
  // before using it as an index.
  char tile = 0;
  int16_t fg = 0, bg = 0, bright = 0;
};
struct creature_interaction_effect_emotion_fieldsst : creature_interaction_effectst {
  // -1 means no emotion has been set, so it must be checked before use as an index.
  int32_t emotion = -1;
  int32_t sev = 100;
};
struct creature_interaction_effect_personality_fieldsst : creature_interaction_effectst {
  // Signed changes that start at 0, meaning no change. Valid indices run from 0 to 49.
  int16_t facet_changes[50] = {};
};
struct creature_interaction_effect_erratic_fieldsst : creature_interaction_effectst {
  // Has its own sev instead of deriving from the severity struct, whose default is 1 and not 100.
  int32_t sev = 100;
};
struct creature_interaction_effect_attack_fieldsst : creature_interaction_effectst {
  // These lists are not returned by the base's target queries, so the effect still counts as
  // affecting the whole body.
  std::vector<int16_t> attack_selectors;
  std::vector<std::string> attack_parts;
  // Filled directly: this struct does not override set_interaction_token, so calling that on it
  // reaches the base version and does nothing.
  std::string interaction_token;
};
// These lines come after the field structs because a base class must be complete before a type can
// derive from it.
DV_EFFECT_KIND(creature_interaction_effect_remove_simple_flagst, creature_interaction_effect_simple_flagsst, REMOVE_TAG)
DV_EFFECT_KIND(creature_interaction_effect_display_symbolst, creature_interaction_effect_hideable_displayst, DISPLAY_TILE)
DV_EFFECT_KIND(creature_interaction_effect_flash_symbolst, creature_interaction_effect_hideable_flashst, FLASH_TILE)
DV_EFFECT_KIND(creature_interaction_effect_speed_changest, creature_interaction_effect_speed_fieldsst, SPEED_CHANGE)
DV_EFFECT_KIND(creature_interaction_effect_skill_roll_adjustst, creature_interaction_effect_roll_fieldsst, SKILL_ROLL_ADJUST)
DV_EFFECT_KIND(creature_interaction_effect_phys_att_changest, creature_interaction_effect_phys_att_fieldsst, PHYS_ATT_CHANGE)
DV_EFFECT_KIND(creature_interaction_effect_ment_att_changest, creature_interaction_effect_ment_att_fieldsst, MENT_ATT_CHANGE)
DV_EFFECT_KIND(creature_interaction_effect_material_force_adjustst, creature_interaction_effect_force_fieldsst,
               MATERIAL_FORCE_MULTIPLIER)
DV_EFFECT_KIND(creature_interaction_effect_body_mat_interactionst, creature_interaction_effect_body_mat_fieldsst,
               BODY_MAT_INTERACTION)
DV_EFFECT_KIND(creature_interaction_effect_body_appearance_modifierst, creature_interaction_effect_appearance_fieldsst,
               BODY_APPEARANCE_MODIFIER)
DV_EFFECT_KIND(creature_interaction_effect_bp_appearance_modifierst, creature_interaction_effect_bp_appearance_fieldsst,
               BP_APPEARANCE_MODIFIER)
DV_EFFECT_KIND(creature_interaction_effect_display_namest, creature_interaction_effect_name_fieldsst, DISPLAY_NAME)
DV_EFFECT_KIND(creature_interaction_effect_sense_creature_classst, creature_interaction_effect_sense_fieldsst,
               SENSE_CREATURE_CLASS)
DV_EFFECT_KIND(creature_interaction_effect_feel_emotionst, creature_interaction_effect_emotion_fieldsst, FEEL_EMOTION)
DV_EFFECT_KIND(creature_interaction_effect_change_personalityst, creature_interaction_effect_personality_fieldsst,
               CHANGE_PERSONALITY)
DV_EFFECT_KIND(creature_interaction_effect_erratic_behaviorst, creature_interaction_effect_erratic_fieldsst,
               ERRATIC_BEHAVIOR)
DV_EFFECT_KIND(creature_interaction_effect_special_attack_interactionst, creature_interaction_effect_attack_fieldsst,
               SPECIAL_ATTACK_INTERACTION)
#undef DV_EFFECT_KIND

// CE_CAN_DO_INTERACTION: an interaction the affected creature may use, filled
// by the CDI tags that follow it.
struct creature_interaction_effect_can_do_interactionst final : creature_interaction_effectst {
  // Held by value, so clone gives the copy its own interaction and deleting the effect ends this
  // one.
  can_do_interactionst usable_interaction;
  int32_t get_type() const override { return CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION; }
  creature_interaction_effectst *clone() const override
  {
    return new creature_interaction_effect_can_do_interactionst(*this);
  }
  // Returns a pointer into this effect, which the caller may fill in but must not delete or keep
  // after the effect is gone.
  can_do_interactionst *get_usable_interaction() override { return &usable_interaction; }
  void apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome, int32_t strength,
                       int16_t body_part, int16_t layer, unit_woundst *&wound) override;
};

// A new effect of the kind at its defaults; null for a number outside 0 to 48.
creature_interaction_effectst *make_creature_interaction_effect(int32_t kind);
