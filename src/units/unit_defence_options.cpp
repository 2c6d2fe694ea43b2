// The defences a unit has at hand against the attacks under way against it.
#include "units/unit_defence_options.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "objects/item.h"
#include "defs/item_types.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/constructions.h"
#include "world/map_pos.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/world.h"

namespace {

constexpr int16_t SOLDIER_MOOD_ENRAGED = 1, SOLDIER_MOOD_TANTRUM = 2;
// Attack flags that keep an attack from being blocked (bit 3) or parried
// (bit 2).
constexpr uint32_t ATTACK_UNBLOCKABLE = 1u << 3, ATTACK_UNPARRIABLE = 1u << 2;
constexpr int8_t WALKING = 0;
constexpr int16_t ROLL_CLIMBING = 35;
constexpr int32_t CLIMB_FLYING_DIFFICULTY = 50, CLIMB_BLOCKS_DIFFICULTY = 50;

// A web below 10 or a paralysis below 100 leaves the unit able to defend itself, but being
// unconscious by as little as 1 does not.
bool out_of_senses(const unitst &u)
{
  return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100 || u.soldier_mood == SOLDIER_MOOD_ENRAGED ||
         u.soldier_mood == SOLDIER_MOOD_TANTRUM || u.mood == MOOD_BERSERK;
}

// One reason is enough to rule a dodge out, and a dodge or a regaining of footing already under
// way is such a reason. The tiles around the unit play no part here; get_defence_options looks at
// them later and may still withdraw the answer.
bool may_dodge(const unitst &u)
{
  if ((u.flags1 & (UNIT_FLAGS1_CHAINED | UNIT_FLAGS1_PROJECTILE)) || !u.holds.empty()) return false;
  if (u.has_caste_flag(CASTE_RAW_FLAG_IMMOBILE)) return false;
  for (const unit_actionst *a : u.actions)
    if (a && (a->kind == UNIT_ACTION_REGAIN_FOOTING || a->kind == UNIT_ACTION_DODGE)) return false;
  // Something it carries is gripped by someone else as well.
  for (const unit_inventory_itemst *e : u.inventory)
    if (e && e->item && u.is_item_held_by_other(*e->item)) return false;
  return true;
}

bool used_by_own_hold(const unitst &u, int32_t item_id)
{
  return std::any_of(u.holds.begin(), u.holds.end(), [&](const unit_hold_entryst &h) { return h.own_item_id == item_id; });
}

}  // namespace

// The ids go in through add_unique_to_binary_vector, which keeps the list sorted, and the binary
// search in add_defence_options_against depends on that order. The list is not cleared first, so
// ids already in it must be ascending.
void collect_own_action_items(const unitst &unit, std::vector<int32_t> &ids)
{
  for (const unit_actionst *a : unit.actions) {
    if (!a) continue;
    // An action that names no item, such as an attack with no weapon, leaves -1 here and adds
    // nothing.
    int32_t id = -1;
    switch (a->kind) {
    case UNIT_ACTION_ATTACK: id = a->data.attack.weapon_item_id; break;
    case UNIT_ACTION_PARRY: id = a->data.parry.item_id; break;
    case UNIT_ACTION_BLOCK: id = a->data.block.item_id; break;
    case UNIT_ACTION_PARRY_RECOVERY: id = a->data.parry_recovery.item_id; break;
    default: break;
    }
    if (id != -1) add_unique_to_binary_vector(id, ids);
  }
}

// Item and attack are pushed in step, so the same index in both lists of a pair belongs together.
// An item is listed once for each attack it can answer, and one that can both block and parry goes
// into both pairs.
void add_defence_options_against(unitst &unit, defence_optionsst &options, unitst &attacker,
                                 const std::vector<int32_t> &own_action_items, bool &seen)
{
  if (&attacker == &unit || attacker.id == unit.id || unit.can_see_unit(attacker) <= 0) return;
  const map_posst from{attacker.pos.x, attacker.pos.y, attacker.pos.z}, to{unit.pos.x, unit.pos.y, unit.pos.z};
  for (unit_actionst *a : attacker.actions) {
    if (!a || a->kind != UNIT_ACTION_ATTACK || a->data.attack.target_unit_id != unit.id ||
        a->data.attack.strike_timer < 1)
      continue;
    if (!is_step_possible(world, from, to)) continue;
    // Set before the items are looked at, so an attack that nothing in hand can stop still makes
    // get_defence_options search for dodge tiles.
    seen = true;
    const uint32_t flags = a->data.attack.attack_flags;
    for (const unit_inventory_itemst *e : unit.inventory) {
      if (!e || !e->item || e->mode != INVENTORY_WEAPON) continue;
      itemst *item = e->item;
      if (std::binary_search(own_action_items.begin(), own_action_items.end(), item->id)) continue;
      if (unit.is_item_held_by_other(*item) || used_by_own_hold(unit, item->id)) continue;
      // With attack_flags 8 only the parry test below can pass, with 4 only this one, with 12
      // neither.
      if (!(flags & ATTACK_UNBLOCKABLE) && item->get_block_value() > 0) {
        options.block_items.push_back(item);
        options.block_attacks.push_back(a);
      }
      if (!(flags & ATTACK_UNPARRIABLE) && item->get_parry_value() > 0) {
        options.parry_items.push_back(item);
        options.parry_attacks.push_back(a);
      }
    }
  }
}

void get_defence_options(unitst &unit, defence_optionsst &options, unitst *attacker, bool force_dodge)
{
  if (out_of_senses(unit)) return;
  options = defence_optionsst();
  options.can_dodge = may_dodge(unit);
  // Gathered once, because the items tied up in the unit's own actions are the same whichever
  // attacker is considered.
  std::vector<int32_t> own_items;
  collect_own_action_items(unit, own_items);
  bool seen = false;
  auto consider = [&](unitst &other) {
    if (other.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) return;
    add_defence_options_against(unit, options, other, own_items, seen);
  };
  if (attacker) {
    consider(*attacker);
  } else {
    // Walks a copy of the active list, so the loop stays valid even if the list itself changes
    // meanwhile.
    for (unitst *other : std::vector<unitst *>(world.units_active))
      if (other) consider(*other);
  }
  // can_dodge may stay true with empty tile lists: the unit could dodge, but no attack was seen
  // and none was forced, so no tile was looked for.
  if (!options.can_dodge || (!force_dodge && !seen)) return;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const int16_t x = int16_t(unit.pos.x + dx), y = int16_t(unit.pos.y + dy), z = unit.pos.z;
      if (!tile_is_passable(world, x, y, z, WALKING, false) || (world.get_occupancy(x, y, z) & OCC_UNIT)) continue;
      options.dodge_x.push_back(x);
      options.dodge_y.push_back(y);
    }
  // Hemmed in on its own level, the unit cannot dodge after all.
  if (options.dodge_x.empty()) options.can_dodge = false;
}

void drop_dead_layer_entries(const unitst &unit, strike_infost &strike)
{
  if (!unit.undead_info) return;
  strike.remove_empty_specials();
}

bool roll_climb_at(unitst &unit, int16_t x, int16_t y, int16_t z)
{
  int32_t difficulty = 0;
  if (unit.flags1 & UNIT_FLAGS1_PROJECTILE) difficulty += CLIMB_FLYING_DIFFICULTY;
  if (const constructionst *c = get_construction(world, x, y, z); c && c->item_type == ITEM_TYPE_BLOCKS)
    difficulty += CLIMB_BLOCKS_DIFFICULTY;
  if (difficulty == 0) return true;
  // A tenth of the difficulty, rounded up: 50 gives 59 / 10 = 5, and a flying unit at a
  // construction of blocks, 100, gives 109 / 10 = 10.
  const int32_t experience = (difficulty + 9) / 10;
  return unit.compute_skill_roll(ROLL_CLIMBING, 11, 15, experience, experience, nullptr, nullptr, 3, -1, -1) >=
         difficulty;
}
