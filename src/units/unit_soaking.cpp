// What a unit does with its whole inventory at once: straps its weapons when
// it has no reason to fight and draws them when it has, pulls out a stuck
// item, and is soaked by water or a flow.
#include <string>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t ANNOUNCEMENT_PULL_OUT_DROP = 131;
constexpr uint32_t FLAGS4_RECOMPUTE_MARKS = (1u << 9) | (1u << 14);
constexpr int16_t FIRST_FIGHTING_PROFESSION = 75, LAST_FIGHTING_PROFESSION = 97;
constexpr int LABOR_MINE = 0, LABOR_CUTWOOD = 10, LABOR_HUNT = 44;

bool is_weapon_like(const itemst &item)
{
  const int16_t type = item.get_type();
  return type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_SHIELD;
}

bool held_by_another(const itemst &item, const unitst &u)
{
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != u.id) return true;
  return false;
}

// What soaking washes off the unit: drinks, powders, loose liquids and webs.
bool washed_away(const itemst &item)
{
  const int16_t type = item.get_type();
  return type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_LIQUID_MISC ||
         (type == ITEM_TYPE_THREAD && (item.flags & ITEM_FLAG_WEB));
}

}  // namespace

void unitst::strap_or_draw_weapons()
{
  const bool fights = (profession >= FIRST_FIGHTING_PROFESSION && profession <= LAST_FIGHTING_PROFESSION) ||
                      (gamemode == GAMEMODE_KEEPSTEAD && is_player_civ_member() &&
                       (labors[LABOR_MINE] || labors[LABOR_CUTWOOD] || labors[LABOR_HUNT]));
  for (unit_inventory_itemst *entry : inventory) {
    if (!entry || !entry->item || !is_weapon_like(*entry->item)) continue;
    if (fights && entry->mode == INVENTORY_STRAPPED) {
      const int16_t hand = choose_body_part_for_item(false, entry->item, -1);
      if (hand == -1) continue;
      entry->mode = INVENTORY_WEAPON;
      entry->body_part_id = hand;
      flags4 |= FLAGS4_RECOMPUTE_MARKS;
    } else if (!fights && entry->mode == INVENTORY_WEAPON && !held_by_another(*entry->item, *this)) {
      bool gripped = false;
      for (const unit_hold_entryst &hold : holds) gripped |= hold.own_item_id == entry->item->id;
      if (gripped) continue;
      entry->mode = INVENTORY_STRAPPED;
      entry->body_part_id = 0;
      if (entry->item->get_type() == ITEM_TYPE_WEAPON)
        for (unit_inventory_itemst *ammo : inventory)
          if (ammo && ammo->mode == INVENTORY_NOCKED && ammo->wound_id == entry->item->id) ammo->mode = INVENTORY_WEAPON;
      flags4 |= FLAGS4_RECOMPUTE_MARKS;
    }
  }
}

void unitst::pull_out_stuck_item()
{
  if (!has_caste_flag(CASTE_RAW_FLAG_EQUIPS)) return;
  for (size_t i = inventory.size(); i-- > 0;) {
    unit_inventory_itemst *entry = inventory[i];
    if (!entry || entry->mode != INVENTORY_STUCK_IN || !entry->item) continue;
    if (opponent) return;
    itemst *item = entry->item;
    std::string text, item_name;
    get_name_for_text(text, true, true, true);
    item->get_full_name(item_name, 0, 1);
    text += " pulls out and ";
    text += held_by_another(*item, *this) ? "releases" : "drops";
    text += " " + item_name + ".";
    announce_about_unit(*this, ANNOUNCEMENT_PULL_OUT_DROP, text, 6, true, 100);
    aggravate_wound(*entry);
    drop_inventory_item(item);
    roll_move_delay();
    return;
  }
}

void unitst::soak_body_and_items(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature)
{
  douse_body(mat_type, mat_index, mat_state, temperature);
  for (size_t i = inventory.size(); i-- > 0;) {
    if (i >= inventory.size()) continue;
    unit_inventory_itemst *entry = inventory[i];
    if (!entry || !entry->item) continue;
    itemst *item = entry->item;
    if (washed_away(*item)) {
      // Taken off the unit with no place to go: the item leaves the world's
      // lists and is freed with the pending deletions, rather than left in no
      // list at all.
      remove_inventory_item(int32_t(i));
      item_list_remove_and_destroy(item, false);
      continue;
    }
    item->extinguish();
    if (mat_type != -1) item->douse(mat_type, mat_index, mat_state, temperature);
  }
}
