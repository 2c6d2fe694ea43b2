#pragma once
// attack_option_listst: the scratch record the combat code fills with the
// attacks a unit could make against a target. Its pools only grow: entries are
// kept on the heap and reused from one filling to the next, with a count of
// those in use, so that choosing an attack every tick allocates nothing once
// the pools are large enough. The world keeps one as `worldst::attack_choices`.

#include <cstdint>
#include <vector>

struct itemst;
struct unitst;

// Bits of an option's flags.
enum : int32_t {
  ATTACK_OPTION_HEAD = 0x1,
  ATTACK_OPTION_BODY = 0x2,  // upper or lower body, or a part whose parent is gone
  ATTACK_OPTION_LIMB = 0x4,
  ATTACK_OPTION_NAMED_WEAPON = 0x8,
  ATTACK_OPTION_PREFERRED = 0x10,
  ATTACK_OPTION_WIDE_OPENING = 0x20,
  ATTACK_OPTION_OPENING = 0x40,
  ATTACK_OPTION_GUARDED = 0x80,
  ATTACK_OPTION_WELL_GUARDED = 0x100,
  ATTACK_OPTION_BONUS_OPENING = 0x200,
  ATTACK_OPTION_GRASP = 0x400,
  ATTACK_OPTION_STANCE = 0x800,
  ATTACK_OPTION_ARMOR_3 = 0x1000,
  ATTACK_OPTION_ARMOR_2 = 0x2000,
  ATTACK_OPTION_ARMOR_1 = 0x4000,
  ATTACK_OPTION_AIMED = 0x8000,  // a small part: the blow is aimed
  ATTACK_OPTION_LETHAL = 0x10000,
};

// One attack crossed with one target part, as the attack starter weighs it.
struct attack_optionst {
  itemst *weapon = nullptr;
  int32_t attack_index = -1;  // -1 for a ranged option
  int32_t target_part = -1;
  int32_t accuracy_level = 0;
  int32_t contact_level = 0;
  int32_t flags = 0;
};

// A usable weapon or body attack of the attacker.
struct attack_entryst {
  itemst *weapon = nullptr;
  int32_t attack_index = -1;
  int32_t flags = 0;
};

// A body part of the target that can be struck.
struct attack_target_partst {
  int16_t body_part = 0;
  int32_t accuracy_change = 0;
  int32_t contact_change = 0;
  int32_t flags = 0;
};

struct attack_option_listst {
  std::vector<attack_optionst *> options;  // owned; the first `option_count` in use
  std::vector<attack_entryst *> attacks;   // owned; the first `attack_count` in use
  std::vector<attack_target_partst *> parts;  // owned; the first `part_count` in use
  int32_t option_count = 0;
  int32_t attack_count = 0;
  int32_t part_count = 0;

  attack_option_listst() = default;
  ~attack_option_listst();
  attack_option_listst(const attack_option_listst &) = delete;
  attack_option_listst &operator=(const attack_option_listst &) = delete;

  // The next free entry, made when the pool is used up, reset to its
  // starting values and counted.
  attack_optionst *next_option();
  attack_entryst *next_attack();
  attack_target_partst *next_part();
  // Forgets the entries in use; the pools are kept.
  void reset_counts();
  // Frees every entry and the pools' storage and sets the counts to 0.
  void destroy();
};

// Fills the list with the attacks the attacker could make on the target
// (mode 0 melee, 1 ranged with the named weapon): every usable attack crossed
// with every strikeable part, with its accuracy and contact levels and flags
// (ATTACK_OPTION_* bits). The adventurer's options are drawn from a
// generator seeded by the moment, so a menu opened twice shows the same.
void build_attack_options(attack_option_listst &list, unitst &attacker, unitst &target, itemst *weapon,
                          uint8_t mode);

// The time a weapon takes to start a shot (its INITIATE_SHOT_TIME); 0 for
// anything that is not a weapon.
int32_t get_weapon_fire_delay(const itemst *item);
// The time a unit takes to nock or load the weapon, by its level in the
// weapon's ranged skill; 0 for anything that is not a ranged weapon.
int32_t get_weapon_ready_time(const unitst &unit, const itemst *item);
// The same from the times at skill 0 (slow) and at skill 15 (fast): a level
// between them is interpolated and, short of 15, always beats the fast time.
int32_t weapon_ready_time_at_skill(int32_t slow, int32_t fast, int32_t skill);
