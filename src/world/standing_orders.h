#pragma once
// The standing orders the player gives the keepstead that the simulation
// (digging, units dropping what they hold) reads directly; one byte each, set
// means the order is given.

#include <cstdint>

// Digging into warm or damp stone goes on without cancelling the designation.
extern uint8_t standingorder_ignore_warm_stone;
extern uint8_t standingorder_ignore_damp_stone;

// What the keepstead forbids of what falls from a unit that loses hold of it
// or dies: 0 never, 1 always, 2 while a siege is under way.
extern uint8_t standingorder_autoforbid_your_corpse;
extern uint8_t standingorder_autoforbid_other_corpse;
extern uint8_t standingorder_autoforbid_your_items;
extern uint8_t standingorder_autoforbid_other_items;

// The other orders of the keepstead's standing-orders screen.
extern uint8_t standingorder_gatherstone;
extern uint8_t standingorder_gatherwood;
extern uint8_t standingorder_gatherfood;
extern uint8_t standingorder_gatherbodies;
extern uint8_t standingorder_gatherrefuse;
extern uint8_t standingorder_gatheranimals;
extern uint8_t standingorder_gatherfurniture;
extern uint8_t standingorder_collect_web;
extern uint8_t standingorder_slaughter;
extern uint8_t standingorder_butcher;
extern uint8_t standingorder_tan;
extern uint8_t standingorder_fishery;
extern uint8_t standingorder_kitchen;
extern uint8_t standingorder_kiln;
extern uint8_t standingorder_smelter;
extern uint8_t standingorder_other;
extern uint8_t standingorder_allharvest;
extern uint8_t standingorder_autoforbid_projectile;
extern uint8_t standingorder_petition_resident_monster_hunter;
extern uint8_t standingorder_petition_resident_performer;
extern uint8_t standingorder_petition_resident_mercenary;
extern uint8_t standingorder_petition_resident_scholar;
extern uint8_t standingorder_petition_resident_sanctuary;
extern uint8_t standingorder_petition_citizenship;
extern uint8_t standingorder_dyed_clothes;
extern uint8_t standingorder_zone_drinking;
extern uint8_t standingorder_zone_fishing;
extern uint8_t standingorder_gatherrefuse_outside;
extern uint8_t standingorder_gatherrefuse_outside_vermin;
extern uint8_t standingorder_gatherrefuse_chasm_corpses;
extern uint8_t standingorder_gatherrefuse_chasm_skulls;
extern uint8_t standingorder_gatherrefuse_chasm_skins;
extern uint8_t standingorder_gatherrefuse_chasm_bones;
extern uint8_t standingorder_gatherrefuse_chasm_strand_tissue;
extern uint8_t standingorder_gatherrefuse_chasm_shell;
extern uint8_t standingorder_gatherrefuse_chasm_othernonmetal;
extern uint8_t standingorder_loom;
extern uint8_t standingorder_forbid_floor_and_wall_cleaning;
extern uint8_t standingorder_forbid_trap_cleaning;
extern uint8_t standingorder_forbid_rearming_traps;
extern uint8_t standingorder_forbid_cages_from_sprung_traps;
extern uint8_t standingorder_forbid_toppled_building_items;
extern uint8_t standingorder_mixfoods;

// Every order the general variables section saves, in its order (48).
inline constexpr int32_t SAVED_STANDING_ORDER_COUNT = 48;
uint8_t *const *saved_standing_orders();

// The orders' values after a world reset (the reset leaves mixfoods alone).
void reset_standing_orders();
