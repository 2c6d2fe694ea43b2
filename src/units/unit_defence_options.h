#pragma once
// What a unit can do right now against the blows coming at it
// (units/unit_defence_options.cpp): the held items that can block or parry
// each attack it sees, and the tiles it could dodge to; what an animated
// dead body's strike cannot carry, and the roll to hold on while climbing.

#include <cstdint>
#include <vector>

struct itemst;
struct strike_infost;
struct unit_actionst;
struct unitst;

// Parallel lists: each parry (block) item with the attack action it answers.
struct defence_optionsst {
  std::vector<itemst *> parry_items;
  std::vector<unit_actionst *> parry_attacks;
  std::vector<itemst *> block_items;
  std::vector<unit_actionst *> block_attacks;
  bool can_dodge = false;
  std::vector<int16_t> dodge_x, dodge_y;
};

// Fills the options against the one attacker, or against every active unit
// when there is none. A unit out of its senses (unconscious, webbed 10 or
// more, paralysed 100 or more, enraged, in a tantrum or berserk) gets
// nothing and the lists keep what they held. Dodge destinations are looked
// for only when the unit may dodge and sees an attack coming, or when
// `force_dodge` asks for them.
void get_defence_options(unitst &unit, defence_optionsst &options, unitst *attacker, bool force_dodge);

// The ids of the items the unit's own queued actions use (the weapon of an
// attack, the item of a parry, block or parry recovery), ascending, each once.
void collect_own_action_items(const unitst &unit, std::vector<int32_t> &ids);

// The block and parry entries against the attacks of one unit the defender
// can see that are under way against it and can reach it; `seen` is set when
// there is such an attack. Items the unit's own actions or holds use, and
// items another unit holds too, never defend.
void add_defence_options_against(unitst &unit, defence_optionsst &options, unitst &attacker,
                                 const std::vector<int32_t> &own_action_items, bool &seen);

// An animated dead body injects and extracts nothing: its strike's material
// specials go, the others stay in order. Nothing for a living unit.
void drop_dead_layer_entries(const unitst &unit, strike_infost &strike);

// Whether the unit keeps its hold on the tile: a flying unit and a
// construction of blocks are each 50 harder, and only a difficulty above 0
// takes a CLIMBING roll.
bool roll_climb_at(unitst &unit, int16_t x, int16_t y, int16_t z);
