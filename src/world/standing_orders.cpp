/*
 * Holds the standing orders as single global bytes that other code reads directly.
 * saved_standing_orders gives the addresses of the saved bytes in file order, so that one loop can
 * go through them all, and reset_standing_orders puts the same 48 bytes at their starting values.
 * standingorder_mixfoods stands outside both. The zeroes given at definition are not the starting
 * values: 31 of the orders leave the reset as 1 or 2.
 */
#include "world/standing_orders.h"

uint8_t standingorder_ignore_warm_stone = 0;
uint8_t standingorder_ignore_damp_stone = 0;
// This and the three other corpse and item orders have three settings, so a reader has to compare
// values: a plain nonzero test would treat 2, which holds only during a siege, like 1.
uint8_t standingorder_autoforbid_your_corpse = 0;
uint8_t standingorder_autoforbid_other_corpse = 0;
uint8_t standingorder_autoforbid_your_items = 0;
uint8_t standingorder_autoforbid_other_items = 0;
uint8_t standingorder_gatherstone = 0;
uint8_t standingorder_gatherwood = 0;
uint8_t standingorder_gatherfood = 0;
uint8_t standingorder_gatherbodies = 0;
uint8_t standingorder_gatherrefuse = 0;
uint8_t standingorder_gatheranimals = 0;
uint8_t standingorder_gatherfurniture = 0;
uint8_t standingorder_collect_web = 0;
uint8_t standingorder_slaughter = 0;
uint8_t standingorder_butcher = 0;
uint8_t standingorder_tan = 0;
uint8_t standingorder_fishery = 0;
uint8_t standingorder_kitchen = 0;
uint8_t standingorder_kiln = 0;
uint8_t standingorder_smelter = 0;
uint8_t standingorder_other = 0;
uint8_t standingorder_allharvest = 0;
uint8_t standingorder_autoforbid_projectile = 0;
uint8_t standingorder_petition_resident_monster_hunter = 0;
uint8_t standingorder_petition_resident_performer = 0;
uint8_t standingorder_petition_resident_mercenary = 0;
uint8_t standingorder_petition_resident_scholar = 0;
uint8_t standingorder_petition_resident_sanctuary = 0;
uint8_t standingorder_petition_citizenship = 0;
uint8_t standingorder_dyed_clothes = 0;
uint8_t standingorder_zone_drinking = 0;
uint8_t standingorder_zone_fishing = 0;
uint8_t standingorder_gatherrefuse_outside = 0;
uint8_t standingorder_gatherrefuse_outside_vermin = 0;
uint8_t standingorder_gatherrefuse_chasm_corpses = 0;
uint8_t standingorder_gatherrefuse_chasm_skulls = 0;
uint8_t standingorder_gatherrefuse_chasm_skins = 0;
uint8_t standingorder_gatherrefuse_chasm_bones = 0;
uint8_t standingorder_gatherrefuse_chasm_strand_tissue = 0;
uint8_t standingorder_gatherrefuse_chasm_shell = 0;
uint8_t standingorder_gatherrefuse_chasm_othernonmetal = 0;
// The reset gives this byte and the five forbid orders below it the value 2, so they hold more
// than on and off and must be stored whole.
uint8_t standingorder_loom = 0;
uint8_t standingorder_forbid_floor_and_wall_cleaning = 0;
uint8_t standingorder_forbid_trap_cleaning = 0;
uint8_t standingorder_forbid_rearming_traps = 0;
uint8_t standingorder_forbid_cages_from_sprung_traps = 0;
uint8_t standingorder_forbid_toppled_building_items = 0;
// Has no entry in the saved table, so a loop over that table neither stores nor restores it.
uint8_t standingorder_mixfoods = 0;

// The table is static, so the pointer stays valid for the whole run. The entries are const but the
// bytes they point to are not, which lets a loader write through them. There is no end marker;
// callers stop at SAVED_STANDING_ORDER_COUNT.
uint8_t *const *saved_standing_orders()
{
  // The position of an entry is its place in the file: [0] is gatherstone, [10] loom, [47]
  // petition_citizenship. Moving one would load existing saves into the wrong orders. An entry
  // beyond the count does not compile, but a removed one leaves a null pointer at the end, so the
  // count must change with the list.
  static uint8_t *const orders[SAVED_STANDING_ORDER_COUNT] = {
      &standingorder_gatherstone,
      &standingorder_gatherwood,
      &standingorder_gatherfood,
      &standingorder_gatherbodies,
      &standingorder_gatherrefuse,
      &standingorder_gatheranimals,
      &standingorder_gatherfurniture,
      &standingorder_allharvest,
      &standingorder_ignore_damp_stone,
      &standingorder_ignore_warm_stone,
      &standingorder_loom,
      &standingorder_dyed_clothes,
      &standingorder_collect_web,
      &standingorder_zone_drinking,
      &standingorder_zone_fishing,
      &standingorder_slaughter,
      &standingorder_butcher,
      &standingorder_tan,
      &standingorder_fishery,
      &standingorder_kitchen,
      &standingorder_kiln,
      &standingorder_smelter,
      &standingorder_other,
      &standingorder_gatherrefuse_outside,
      &standingorder_gatherrefuse_outside_vermin,
      &standingorder_gatherrefuse_chasm_corpses,
      &standingorder_gatherrefuse_chasm_skulls,
      &standingorder_gatherrefuse_chasm_skins,
      &standingorder_gatherrefuse_chasm_bones,
      &standingorder_gatherrefuse_chasm_strand_tissue,
      &standingorder_gatherrefuse_chasm_shell,
      &standingorder_gatherrefuse_chasm_othernonmetal,
      &standingorder_autoforbid_projectile,
      &standingorder_autoforbid_your_corpse,
      &standingorder_autoforbid_other_corpse,
      &standingorder_autoforbid_your_items,
      &standingorder_autoforbid_other_items,
      &standingorder_forbid_floor_and_wall_cleaning,
      &standingorder_forbid_trap_cleaning,
      &standingorder_forbid_rearming_traps,
      &standingorder_forbid_cages_from_sprung_traps,
      &standingorder_forbid_toppled_building_items,
      &standingorder_petition_resident_monster_hunter,
      &standingorder_petition_resident_performer,
      &standingorder_petition_resident_mercenary,
      &standingorder_petition_resident_scholar,
      &standingorder_petition_resident_sanctuary,
      &standingorder_petition_citizenship,
  };
  return orders;
}

// Assigns every order of the saved table, so that nothing carries over from an earlier world. An
// order added to the table needs a line here too.
void reset_standing_orders()
{
  standingorder_gatherstone = 1;
  standingorder_gatherwood = 1;
  standingorder_gatherfood = 1;
  standingorder_gatherbodies = 1;
  standingorder_gatherrefuse = 1;
  standingorder_gatheranimals = 1;
  standingorder_gatherfurniture = 1;
  standingorder_collect_web = 1;
  standingorder_slaughter = 1;
  standingorder_butcher = 1;
  standingorder_tan = 1;
  standingorder_fishery = 1;
  standingorder_kitchen = 1;
  standingorder_kiln = 1;
  standingorder_smelter = 1;
  standingorder_other = 1;
  standingorder_allharvest = 1;
  standingorder_autoforbid_projectile = 1;
  // Of the four corpse and item orders this one starts at 1, always; the other three start at 0,
  // never.
  standingorder_autoforbid_other_items = 1;
  standingorder_petition_resident_monster_hunter = 1;
  standingorder_petition_resident_performer = 1;
  standingorder_petition_resident_mercenary = 1;
  standingorder_petition_resident_scholar = 1;
  standingorder_petition_resident_sanctuary = 1;
  standingorder_petition_citizenship = 1;
  // These zeroes are needed although the bytes are defined as 0, because an earlier world may have
  // changed them.
  standingorder_dyed_clothes = 0;
  standingorder_zone_drinking = 0;
  standingorder_zone_fishing = 0;
  standingorder_gatherrefuse_outside = 0;
  standingorder_gatherrefuse_outside_vermin = 0;
  standingorder_gatherrefuse_chasm_corpses = 0;
  standingorder_gatherrefuse_chasm_skulls = 0;
  standingorder_gatherrefuse_chasm_skins = 0;
  standingorder_gatherrefuse_chasm_bones = 0;
  standingorder_gatherrefuse_chasm_strand_tissue = 0;
  standingorder_gatherrefuse_chasm_shell = 0;
  standingorder_gatherrefuse_chasm_othernonmetal = 0;
  standingorder_ignore_damp_stone = 0;
  standingorder_ignore_warm_stone = 0;
  standingorder_autoforbid_your_corpse = 0;
  standingorder_autoforbid_other_corpse = 0;
  standingorder_autoforbid_your_items = 0;
  // These six start at 2, a value of its own and not a stronger 1.
  standingorder_loom = 2;
  standingorder_forbid_floor_and_wall_cleaning = 2;
  standingorder_forbid_trap_cleaning = 2;
  standingorder_forbid_rearming_traps = 2;
  standingorder_forbid_cages_from_sprung_traps = 2;
  standingorder_forbid_toppled_building_items = 2;
}
