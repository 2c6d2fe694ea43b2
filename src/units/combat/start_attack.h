#pragma once
// Starting an attack (unitst::start_attack and unitst::start_wrestling_attack
// live in start_attack.cpp): the call flags, and the steps the starter is
// made of that the engagement code and the tests use on their own.

#include <cstdint>

struct attack_optionst;
struct itemst;
struct unit_action_attackst;
struct unit_situationst;
struct unitst;

// Call flags of unitst::start_attack.
enum : uint32_t {
    START_ATTACK_CHARGE = 0x1,     // charge even when the unit would not choose to
    START_ATTACK_QUICK = 0x4,      // styles, used with an attack option
    START_ATTACK_HEAVY = 0x8,
    START_ATTACK_WILD = 0x10,
    START_ATTACK_PRECISE = 0x20,
    START_ATTACK_UNOPPOSED = 0x40, // no defensive reaction; the attack is unopposed
    START_ATTACK_SPARRING = 0x80,
};

// A unit that can learn, has an owner or counts as tame.
bool is_reasoning(const unitst &u);

// The held item the unit fights with: a weapon before a tool before
// anything else, never one a grip of its uses, and one another unit holds
// only when it is stuck in the target.
itemst *choose_own_weapon(unitst &u, unitst &t);

// The degree of a light blow by the hit roll: 1 a tap without force, 2 a
// blow of velocity 1, 3 and 4 weakened blows.
int32_t light_blow_degree(int32_t hit_roll);

// A light blow of the degree: 1 a tap of velocity 1, 2 velocity 1, 3 a
// fifth (plus 1), 4 a third (plus 1); 0 leaves the blow alone.
void apply_light_blow(unit_action_attackst &attack, int32_t degree);

// Applies one style (quick, heavy, wild or precise) to a new attack.
void apply_attack_style(unit_action_attackst &attack, uint32_t style);

// The ordinary blow (step of start_attack): from the option, or from the
// best of the attack options, or a plain attack on a random part; body
// attacks that may be combined repeat.
void start_ordinary_attack(unitst &u, unitst &t, const attack_optionst *option, itemst *weapon, uint32_t call_flags,
                           unit_situationst *situation);
