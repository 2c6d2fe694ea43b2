// Where an item goes on a unit's body (inventory mode, body part and place in
// the inventory, so that clothing stays layered from the inside out), the
// layering room a part has left, and the tidy-up of what a unit carries.
#include "units/unit_equipment.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/combat/item_skills.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/worn_item_planning.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_REORGANIZE_POSSESSIONS = 172;
// The cached insulation and coverage that follow what is worn.
constexpr uint32_t WORN_CACHES = (1u << 21) | (1u << 24);

using layeringst = item_wear_datast;

layeringst layering_of(int16_t type, int16_t subtype) { return get_item_wear_data(type, subtype); }

layeringst layering_of(const itemst &item) { return layering_of(item.get_type(), item.get_subtype()); }

// Whatever is not listed is held in the hand, so INVENTORY_WEAPON also covers shields, crutches
// and tools.
int16_t mode_for_type(int16_t type)
{
  switch (type) {
  case ITEM_TYPE_FLASK: return INVENTORY_FLASK;
  case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_AMULET:
  case ITEM_TYPE_CROWN: case ITEM_TYPE_RING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_PANTS: case ITEM_TYPE_BACKPACK:
  case ITEM_TYPE_QUIVER: case ITEM_TYPE_SPLINT:
    return INVENTORY_WORN;
  case ITEM_TYPE_EARRING: return INVENTORY_PIERCING;
  case ITEM_TYPE_PET: return INVENTORY_PET;
  case ITEM_TYPE_CLOTH: case ITEM_TYPE_ORTHOPEDIC_CAST: return INVENTORY_WRAPPED;
  default: return INVENTORY_WEAPON;
  }
}

// Bit 1 fits a right hand and bit 2 a left one, as list_body_parts_for_item reads them; anything
// but gloves gives 0.
int32_t handedness_of(const itemst &item)
{
  if (auto *gloves = dynamic_cast<const item_glovesst *>(&item)) return gloves->handedness;
  return 0;
}

// One body part weighed by choose_equip_slot. A score of 0 rules the part out, and only then does
// blocker matter: it names a piece whose removal might help, or -1 when dropping nothing would.
// insert_at stays -1 when no piece of a higher layer was met.
struct candidatest {
  int16_t part = -1;
  int32_t score = 100;
  int32_t blocker = -1;  // inventory index of the piece in the way
  int32_t insert_at = -1;
};

bool eligible(const unitst &u, const itemst &item)
{
  // Artifacts in hand are thereby left out of held_of, so the tidy-up neither drops them nor moves
  // them to the body.
  if (item.flags & ITEM_FLAG_ARTIFACT) return false;
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != u.id) return false;
  for (const unit_hold_entryst &hold : u.holds)
    if (hold.own_item_id == item.id) return false;
  return true;
}

// A weapon or tool in the hand of someone who knows its skill is worth more
// than any other: 100 a rating, twice its value, and 5000.
int32_t hand_weapon_score(const unitst &u, const itemst &item)
{
  const int32_t value = item.get_value(nullptr);
  if (!u.current_soul) return value;
  const int16_t type = item.get_type();
  // The melee skill is tried first and the ranged one only when there is none. A weapon worth 50
  // in the hands of someone rated 3 scores 300 + 100 + 5000 = 5400; without the skill it scores
  // 50.
  int16_t skill = (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_TOOL) ? item_melee_skill(item) : int16_t(-1);
  if (skill < 0) skill = item_ranged_skill(item);
  if (skill < 0) return value;
  for (const unit_skill *s : u.current_soul->skills)
    if (s && s->skill == skill && s->rating > 0) return 100 * s->rating + 2 * value + 5000;
  return value;
}

// The items step 8 may send to storage: an artifact counts, as long as no
// other unit holds it and no hold uses it.
bool storable_possession(const unitst &u, const itemst &item)
{
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != u.id) return false;
  for (const unit_hold_entryst &hold : u.holds)
    if (hold.own_item_id == item.id) return false;
  return true;
}

bool is_clothing(int16_t type)
{
  return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_PANTS || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
         type == ITEM_TYPE_SHOES;
}

bool worn_like(int16_t mode)
{
  // The range test relies on the modes from INVENTORY_WORN to INVENTORY_WRAPPED having
  // neighbouring values.
  return (mode >= INVENTORY_WORN && mode <= INVENTORY_WRAPPED) || mode == INVENTORY_STRAPPED;
}

}  // namespace

std::vector<int16_t> unitst::list_body_parts_for_item(int16_t item_type, int32_t handedness) const
{
  std::vector<int16_t> parts;
  if (!body) return parts;
  auto has = [&](size_t p, int32_t flag) { return body->body_parts[p]->flags.is_set(flag); };
  // Runs from the highest part index to the lowest; choose_equip_slot depends on this order when
  // it settles ties.
  for (size_t p = body->body_parts.size(); p-- > 0;) {
    if (p < body_part_status.size() && (body_part_status[p] & 0x2)) continue;
    bool ok = false;
    switch (item_type) {
    case ITEM_TYPE_FLASK:
      // A flask needs something to hang on: a torso part counts only if a worn or wrapped piece is
      // already there.
      if (has(p, BODY_PART_FLAG_UPPERBODY) || has(p, BODY_PART_FLAG_LOWERBODY))
        for (const unit_inventory_itemst *e : inventory)
          ok |= e && e->body_part_id == int16_t(p) && (e->mode == INVENTORY_WORN || e->mode == INVENTORY_WRAPPED);
      break;
    case ITEM_TYPE_ARMOR: case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER: ok = has(p, BODY_PART_FLAG_UPPERBODY); break;
    case ITEM_TYPE_SHOES: ok = has(p, BODY_PART_FLAG_STANCE); break;
    case ITEM_TYPE_HELM: case ITEM_TYPE_AMULET: case ITEM_TYPE_CROWN: ok = has(p, BODY_PART_FLAG_HEAD); break;
    case ITEM_TYPE_GLOVES:
      if (has(p, BODY_PART_FLAG_GRASP)) {
        const bool right = has(p, BODY_PART_FLAG_RIGHT), left = has(p, BODY_PART_FLAG_LEFT);
        // Handedness 0 fits only a hand that is neither right nor left, 1 a right hand, 2 a left
        // hand and 3 either of them.
        if (handedness == 0) ok = !right && !left;
        else ok = ((handedness & 2) && left) || ((handedness & 1) && right);
      }
      break;
    case ITEM_TYPE_RING: ok = has(p, BODY_PART_FLAG_DIGIT); break;
    case ITEM_TYPE_EARRING:
      // A hearing part is refused only when it is both internal and small; one of the two alone
      // does not rule it out.
      ok = has(p, BODY_PART_FLAG_HEAR) && !(has(p, BODY_PART_FLAG_INTERNAL) && has(p, BODY_PART_FLAG_SMALL));
      break;
    case ITEM_TYPE_PANTS: ok = has(p, BODY_PART_FLAG_LOWERBODY); break;
    // No part is ever offered for these, so choose_equip_slot fails for them and equip_item
    // carries them without a part.
    case ITEM_TYPE_SPLINT: case ITEM_TYPE_ORTHOPEDIC_CAST: ok = false; break;
    default: ok = has(p, BODY_PART_FLAG_GRASP); break;
    }
    if (ok) parts.push_back(int16_t(p));
  }
  return parts;
}

// Scores each part the item could go on and takes the best. When none will do and make_room is
// set, it drops one piece in the way and starts over, since the drop shifts the inventory indices
// that the candidates hold. Callers must go by the answer: without make_room a failure leaves mode
// at the item type's value while body_part is -1.
bool unitst::choose_equip_slot(int16_t item_type, int16_t item_subtype, int32_t handedness, int16_t armor_level,
                               int32_t wear, int16_t &mode, int16_t &body_part, int32_t &insert_at, bool make_room)
{
  mode = -1;
  body_part = -1;
  insert_at = -1;
  // Each dropped blocker leaves less to drop, so the retries end.
  for (;;) {
    mode = mode_for_type(item_type);
    // A pet needs no part, so this succeeds with body_part and insert_at still -1.
    if (mode == INVENTORY_PET) return true;
    const std::vector<int16_t> parts = list_body_parts_for_item(item_type, handedness);
    const layeringst mine = layering_of(item_type, item_subtype);
    std::vector<candidatest> candidates;
    for (int16_t part : parts) {
      candidatest c;
      c.part = part;
      if (mode == INVENTORY_WEAPON) {
        // An unusable part names no blocker, so make_room does not help it.
        if (size_t(part) < body_part_usable.size() && body_part_usable[size_t(part)] == 0) {
          c.score = 0;
        } else {
          int32_t held = 0;
          for (const unit_inventory_itemst *e : inventory)
            if (e && e->mode == INVENTORY_WEAPON && e->body_part_id == part) ++held;
          // Each thing already held costs a point, so two in the hand give 98 and the emptier hand
          // wins.
          c.score = std::max(1, 100 - held);
          const bool preferred = part == preferred_grasp_part;
          // An empty hand that suits the item beats the rest: the preferred grasp for a weapon,
          // any other hand for a shield or tool.
          if (held == 0 && ((item_type == ITEM_TYPE_WEAPON) == preferred)) c.score = 125;
        }
      } else if (mode == INVENTORY_WORN || mode == INVENTORY_PIERCING || mode == INVENTORY_WRAPPED) {
        // The pieces on the part are walked from the inside out. sum is the bulk passed so far,
        // sum_below the bulk that would lie under the new piece, and least_permit the tightest
        // room left by the pieces that would lie over it.
        int32_t sum = 0, sum_below = 0, least_permit = 10000;
        bool found_insert = false, shaped_conflict = false;
        int32_t shaped_blocker = -1, full_blocker = -1, room_blocker = -1;
        for (size_t i = 0; i < inventory.size(); ++i) {
          const unit_inventory_itemst *e = inventory[i];
          if (!e || !e->item || e->mode != mode || e->body_part_id != part) continue;
          const layeringst theirs = layering_of(*e->item);
          const int16_t their_level = e->item->get_armor_level();
          // A worn piece may be made to give way if its armor level differs or if it is more worn
          // than the new one: at equal levels, wear 0 displaces wear 2 but not another 0.
          const bool displaceable = their_level != armor_level || wear < int32_t(e->item->get_wear());
          if (theirs.shaped) {
            shaped_conflict = true;
            if (displaceable) shaped_blocker = int32_t(i);
          }
          // Makes pairs spread out: with a shoe on one foot, the other foot scores a point higher.
          // The floor of 1 keeps the part usable, since 0 would rule it out.
          if (theirs.layer == mine.layer) c.score = std::max(1, c.score - 1);
          if (!found_insert) {
            // An equal layer counts as below, so the new piece goes outside those of its own
            // layer. The first piece of a higher layer ends this phase, and its index becomes the
            // insertion place.
            if (mine.layer >= theirs.layer) {
              sum += theirs.size;
              sum_below = sum;
              if (!(their_level == armor_level && int32_t(e->item->get_wear()) <= wear)) full_blocker = int32_t(i);
              continue;
            }
            found_insert = true;
            c.insert_at = int32_t(i);
            if (displaceable) room_blocker = int32_t(i);
          }
          // What this outer piece permits, less all that already lies under it. With 20 beneath
          // and a permit of 30 there is room for 10, so a new piece of size 15 does not fit.
          least_permit = std::min(least_permit, theirs.permit - sum);
          sum += theirs.size;
        }
        if (least_permit < mine.size) {
          c.score = 0;
          c.blocker = room_blocker;
        }
        // The other direction: the new piece must itself go over all that lies beneath it.
        if (mine.permit < sum_below) {
          c.score = 0;
          c.blocker = full_blocker;
        }
        // Two shaped pieces cannot share a part, whatever the room. Checked last, so its blocker
        // replaces the one found by the size tests, even with -1.
        if (mine.shaped && shaped_conflict) {
          c.score = 0;
          c.blocker = shaped_blocker;
        }
      }
      candidates.push_back(c);
    }
    const candidatest *best = nullptr;
    // Going backwards with a strict comparison gives ties to the last candidate, which is the part
    // with the lowest index.
    for (size_t i = candidates.size(); i-- > 0;)
      if (candidates[i].score > 0 && (!best || candidates[i].score > best->score)) best = &candidates[i];
    if (best) {
      body_part = best->part;
      insert_at = best->insert_at;
      return true;
    }
    if (!make_room) return false;
    // Only candidates that name a piece in the way can be helped; with none
    // there is nothing to drop and the choice fails.
    int16_t lowest = INT16_MAX;
    // Only the least protective of the blocking pieces are put up for dropping, and chance picks
    // among equals.
    for (const candidatest &c : candidates)
      if (c.blocker >= 0 && size_t(c.blocker) < inventory.size() && inventory[size_t(c.blocker)]->item)
        lowest = std::min(lowest, inventory[size_t(c.blocker)]->item->get_armor_level());
    std::vector<int32_t> blockers;
    for (const candidatest &c : candidates)
      if (c.blocker >= 0 && size_t(c.blocker) < inventory.size() && inventory[size_t(c.blocker)]->item &&
          inventory[size_t(c.blocker)]->item->get_armor_level() == lowest)
        blockers.push_back(c.blocker);
    if (blockers.empty()) {
      mode = -1;
      return false;
    }
    drop_inventory_entry(blockers[size_t(random_below_int(int32_t(blockers.size())))], true);
  }
}

bool unitst::get_equip_slot_for_item(itemst *item, int16_t &mode, int16_t &body_part, int32_t &insert_at,
                                     bool make_room)
{
  mode = body_part = -1;
  insert_at = -1;
  // An item whose size does not fit the unit's race is refused before any part is looked at, so
  // make_room drops nothing for it.
  if (!item || item->get_size_fit(race) != 0) return false;
  return choose_equip_slot(item->get_type(), item->get_subtype(), handedness_of(*item), item->get_armor_level(),
                           int32_t(item->get_wear()), mode, body_part, insert_at, make_room);
}

// Does not refuse an item: one without a fitting place is still added to the inventory as held,
// with no body part.
void unitst::equip_item(itemst *item, bool make_room, bool notify)
{
  if (!item) return;
  int16_t mode = -1, part = -1;
  int32_t insert_at = -1;
  if (get_equip_slot_for_item(item, mode, part, insert_at, make_room))
    add_inventory_item(item, mode, part, insert_at, notify);
  else
    add_inventory_item(item, INVENTORY_WEAPON, -1, -1, notify);
}

// size becomes the bulk of the pieces up to the given layer and permit the least room the pieces
// beyond it leave, or 10000 with none beyond. Sizes 10 and 15 below an outer piece with permit 40
// give size 25 and permit 15. Worn and wrapped pieces are counted together here, while
// choose_equip_slot compares only pieces of one mode.
void unitst::get_layer_room(int16_t part, int32_t layer, int32_t &size, int32_t &permit, bool &shaped) const
{
  size = 0;
  permit = 10000;
  shaped = false;
  int32_t running = 0;
  bool above = false;
  for (const unit_inventory_itemst *e : inventory) {
    if (!e || !e->item || e->body_part_id != part) continue;
    if (e->mode != INVENTORY_WORN && e->mode != INVENTORY_WRAPPED) continue;
    const layeringst l = layering_of(*e->item);
    if (l.shaped) shaped = true;
    if (!above && l.layer > layer) above = true;
    if (!above) {
      running += l.size;
      size = running;
    } else {
      permit = std::min(permit, l.permit - running);
      running += l.size;
    }
  }
}

// Tidies in a fixed order: crutch, weapons, shield, packs, clothing, then the announcement and
// storage. The order matters, as the crutch decides about weapons and shields, and the clothing
// swaps put pieces in hand that the later loop must wear or drop.
void unitst::reorganize_possessions()
{
  int16_t x = pos.x, y = pos.y, z = pos.z;
  // A caged unit is placed by its cage. The position is only tested for being on the map; a unit
  // that is nowhere is left alone.
  if (flags1 & UNIT_FLAGS1_CAGED)
    for (general_refst *ref : general_refs)
      if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
        if (itemst *cage = ref->get_item()) cage->get_map_position(x, y, z);
  if (x == -30000) return;
  update_body_capability_flags();
  // Some stance parts must be out of use, but no more than half, and a grasp must be usable. With
  // two legs, one good leg calls for a crutch and none does not; with four, two or three good ones
  // do.
  const bool needs_crutch = usable_grasp_count > 0 && stance_part_count >= 2 &&
                            usable_stance_count < stance_part_count && stance_part_count / 2 <= usable_stance_count;
  bool changed = false;
  auto drop = [&](itemst *item) {
    drop_inventory_item(item);
    changed = true;
  };
  // Returns a separate list, so the callers can drop or move items without disturbing a walk over
  // the inventory.
  auto held_of = [&](auto &&test) {
    std::vector<itemst *> out;
    for (unit_inventory_itemst *e : inventory)
      if (e && e->item && e->mode == INVENTORY_WEAPON && eligible(*this, *e->item) && test(*e)) out.push_back(e->item);
    return out;
  };
  auto value_of = [](const itemst *item) { return item->get_value(nullptr); };

  // One crutch for a unit that needs one, none otherwise.
  std::vector<itemst *> crutches =
      held_of([](const unit_inventory_itemst &e) { return e.item->get_type() == ITEM_TYPE_CRUTCH; });
  for (size_t i = 0; i < crutches.size(); ++i)
    if (!(needs_crutch && i == 0)) drop(crutches[i]);
  const bool holds_crutch = needs_crutch && !crutches.empty();

  // One weapon a hand, the best.
  std::vector<int16_t> weapon_hands;
  // Only hands that hold a weapon are listed; a hand with nothing but tools keeps them all.
  for (unit_inventory_itemst *e : inventory)
    if (e && e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == ITEM_TYPE_WEAPON &&
        eligible(*this, *e->item) && std::find(weapon_hands.begin(), weapon_hands.end(), e->body_part_id) == weapon_hands.end())
      weapon_hands.push_back(e->body_part_id);
  for (int16_t hand : weapon_hands) {
    std::vector<itemst *> tools = held_of([hand](const unit_inventory_itemst &e) {
      return e.body_part_id == hand && (e.item->get_type() == ITEM_TYPE_WEAPON || e.item->get_type() == ITEM_TYPE_TOOL);
    });
    if (holds_crutch) {
      for (itemst *t : tools) drop(t);
      continue;
    }
    itemst *best = nullptr;
    // Weapons and tools in the hand compete together, so a tool can win over the weapon. On a tie
    // the earlier one stays.
    for (itemst *t : tools)
      if (!best || hand_weapon_score(*this, *t) > hand_weapon_score(*this, *best)) best = t;
    for (itemst *t : tools)
      if (t != best) drop(t);
  }

  // One shield, unless a crutch takes the hand.
  std::vector<itemst *> shields =
      held_of([](const unit_inventory_itemst &e) { return e.item->get_type() == ITEM_TYPE_SHIELD; });
  itemst *best_shield = nullptr;
  // The need alone decides here, so shields are put down even when no crutch is held, while
  // weapons go only for a crutch actually in hand.
  if (!needs_crutch)
    for (itemst *s : shields)
      if (!best_shield || value_of(s) > value_of(best_shield)) best_shield = s;
  for (itemst *s : shields)
    if (s != best_shield) drop(s);

  // Packs and clothing in hand go on the body where they fit, else down.
  auto wear_or_drop = [&](itemst *item) {
    int16_t mode = -1, part = -1;
    int32_t insert_at = -1;
    // Asked without making room, so nothing already worn is dropped to fit a pack or a spare
    // garment.
    if (get_equip_slot_for_item(item, mode, part, insert_at, false) && worn_like(mode)) {
      // The held entry must go before equip_item adds the item again, or it would be listed twice.
      // Walking backwards keeps the removals from skipping entries. The slot found above is not
      // reused, because removal shifts the indices; equip_item looks it up afresh.
      for (size_t i = inventory.size(); i-- > 0;)
        if (inventory[i] && inventory[i]->item == item) remove_inventory_item(int32_t(i));
      item->remove_all_refs(2);
      equip_item(item, true, true);
      changed = true;
    } else {
      drop(item);
    }
  };
  for (itemst *pack : held_of([](const unit_inventory_itemst &e) {
         return e.item->get_type() == ITEM_TYPE_BACKPACK || e.item->get_type() == ITEM_TYPE_QUIVER;
       }))
    wear_or_drop(pack);

  // Better clothing in hand takes the place of the worst worn piece of its
  // kind and layer.
  for (itemst *held : held_of([](const unit_inventory_itemst &e) { return is_clothing(e.item->get_type()); })) {
    unit_inventory_itemst *held_entry = nullptr, *worst = nullptr;
    for (unit_inventory_itemst *e : inventory) {
      if (!e || !e->item) continue;
      if (e->item == held && e->mode == INVENTORY_WEAPON) held_entry = e;
      // Only a worn piece worth less than the held one counts, and the cheapest is taken: a held
      // piece worth 30 replaces the one worth 10 rather than the one worth 20.
      if (e->mode == INVENTORY_WORN && e->item->get_type() == held->get_type() &&
          layering_of(*e->item).layer == layering_of(*held).layer && value_of(e->item) < value_of(held) &&
          (!worst || value_of(e->item) < value_of(worst->item)))
        worst = e;
    }
    if (!held_entry || !worst) continue;
    // Only the items change places; each entry keeps its mode, part and position, so the new piece
    // takes over the old one's place in the layering. The old piece is now in hand and falls to
    // the loop below.
    std::swap(held_entry->item, worst->item);
    // The swap goes around the calls that add and remove entries, so the cached insulation and
    // coverage are cleared by hand.
    flags2 &= ~WORN_CACHES;
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
    changed = true;
  }

  // The rest of the clothing in hand, the most valuable first.
  for (;;) {
    // Gathered anew each time, because wearing or dropping a piece changes what is held. Each pass
    // must take one piece out of the hand, or the loop would not end.
    std::vector<itemst *> rest =
        held_of([](const unit_inventory_itemst &e) { return is_clothing(e.item->get_type()); });
    if (rest.empty()) break;
    // The most valuable piece gets first claim on the room left on the body; cheaper ones that no
    // longer fit are dropped.
    itemst *best = *std::max_element(rest.begin(), rest.end(),
                                     [&](const itemst *a, const itemst *b) { return value_of(a) < value_of(b); });
    wear_or_drop(best);
  }

  // One announcement covers the whole tidy-up, however many items moved, and none is made when
  // everything was already in order.
  if (changed) announce_about_unit(*this, ANNOUNCEMENT_REORGANIZE_POSSESSIONS, reorganize_possessions_text(*this), 6,
                                   true, 2000);

  // Artifacts it carries go to the place of its groups that wants them.
  if ((flags4 & UNIT_FLAGS4_STORES_ARTIFACTS) && activity_ids_b.empty() && activity_ids_c.empty() && mood == -1) {
    std::vector<itemst *> carried;
    // Looks at everything carried, whatever its mode, and not just at what is in hand.
    for (unit_inventory_itemst *e : inventory)
      if (e && e->item && storable_possession(*this, *e->item)) carried.push_back(e->item);
    for (itemst *item : carried) {
      start_storing_artifact(*item);
      // Stops as soon as an activity has been taken on, so the remaining items wait for a later
      // call.
      if (!activity_ids_b.empty()) break;
    }
  }
}

std::string reorganize_possessions_text(const unitst &unit)
{
  // The player's own adventurer is addressed directly; any other unit is named, with its for a sex
  // that is neither 1 nor 0.
  if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &unit) return "You reorganize your possessions.";
  std::string text;
  unit.get_name_for_text(text, true, true, false);
  text += " reorganizes ";
  text += unit.sex == 1 ? "his" : unit.sex == 0 ? "her" : "its";
  return text + " possessions.";
}
