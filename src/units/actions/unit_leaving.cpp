// Whether a unit may leave the map now, with the animal it leads and the
// units it carries; the small questions about the items it holds; the sizes
// of its body parts as the fighting code measures them; and tidying what it
// holds: which items it should put away, its weapon into the main hand, a
// shield off it and loose rounds into the quiver.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/body_size_rules.h"
#include "units/combat/item_skills.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Either bit, on the unit asked or on one reached through its leading and carrying links, makes
// the answer no.
constexpr uint32_t UNIT_FLAGS3_STAYS_A = 1u << 8;
constexpr uint32_t UNIT_FLAGS3_STAYS_B = 1u << 16;
constexpr int32_t RELATION_CARRIER = 8;

// `chain` holds the units already asked on the way here: leading and carrying
// links that come back to one of them form a cycle, and the answer is no.
bool may_leave(const unitst &u, const unitst *asker, std::vector<const unitst *> &chain)
{
    // If A carries B, B carries C and C carries A, the walk comes to A again while A is still on
    // the chain and stops here; without this test the recursion would not end. A link straight
    // back to the asker is skipped before the call, so it does not count as a cycle.
    if (std::find(chain.begin(), chain.end(), &u) != chain.end()) return false;
    if (u.flags3 & (UNIT_FLAGS3_STAYS_A | UNIT_FLAGS3_STAYS_B)) return false;
    if (u.led_by_unit_id != -1) {
        const unitst *leader = find_unit_by_id(world.units_all, u.led_by_unit_id);
        // A led unit passes only when its leader is the one asking; asked by itself it is refused.
        // A leader id that finds no unit does not hold it back.
        if (leader && leader != asker) return false;
    }
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && u.is_item_held_by_other(*entry->item)) return false;
    // Pushed only after the early refusals, so the single pop below matches it. The chain is the
    // current path, not every unit visited, and a unit reached by two separate links is not
    // mistaken for a cycle.
    chain.push_back(&u);
    bool result = true;
    if (u.leading_unit_id != -1) {
        const unitst *animal = find_unit_by_id(world.units_all, u.leading_unit_id);
        if (animal && animal != asker) result = may_leave(*animal, &u, chain);
    }
    // Carrying is recorded on the carried unit, so the list is searched for those whose carrier
    // entry names this one. The first refusal settles the answer.
    for (const unitst *carried : world.units_led) {
        if (!result) break;
        if (carried == asker || carried == &u || carried->relationship_ids[RELATION_CARRIER] != u.id) continue;
        result = may_leave(*carried, &u, chain);
    }
    chain.pop_back();
    return result;
}

}  // namespace

bool unitst::can_leave_map(const unitst *asker) const
{
    std::vector<const unitst *> chain;
    return may_leave(*this, asker, chain);
}

bool unitst::is_item_held_by_other(const itemst &item) const
{
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != id) return true;
    return false;
}

bool unitst::grips_with_item(const itemst *item) const
{
    if (!item) return false;
    for (const unit_hold_entryst &h : holds)
        if (h.own_item_id == item->id) return true;
    return false;
}

unit_inventory_itemst *unitst::find_lodged_item_entry(const itemst &item) const
{
    for (unit_inventory_itemst *entry : inventory)
        if (entry && entry->mode == INVENTORY_STUCK_IN && entry->item == &item) return entry;
    return nullptr;
}

bool unitst::has_no_hauling_part() const { return choose_body_part_for_item(false, nullptr, -1) == -1; }

namespace {

// Strength is clamped to 0..5000 and then divided by 1000, so muscle counts for at most five times
// its thickness.
constexpr int64_t HELD_STRENGTH_CAP = 5000;

bool held_part_has_flag(const caste_body_infost &body, int32_t part, int32_t flag)
{
    return body.body_parts[(size_t)part]->flags.is_set(flag);
}

// Rounds that fit the ranged weapon: its class names theirs.
bool ammo_fits_weapon(const itemst &ammo, const itemst &weapon)
{
    const auto *weapon_kind = dynamic_cast<const item_weaponst *>(&weapon);
    const auto *ammo_kind = dynamic_cast<const item_ammost *>(&ammo);
    // The kind checks come before the static casts, which rely on each definition matching its
    // item's kind. A weapon with an empty ammo token fits no rounds, not even rounds whose class
    // is empty as well.
    if (!weapon_kind || !weapon_kind->subtype_def || !ammo_kind || !ammo_kind->subtype_def) return false;
    const std::string &shoots = static_cast<const itemdef_weaponst *>(weapon_kind->subtype_def)->ammo_token;
    return !shoots.empty() && shoots == static_cast<const itemdef_ammost *>(ammo_kind->subtype_def)->iclass;
}

}  // namespace

// Scales the part's layers by strength and stored fat, then takes its share of the unit's size.
// With strength 1250, muscle 40 becomes 50; with base 50, no fat, a thickness total of 90 and
// relsize 300, the volume is 100 * 300 / 90 = 333. At size 7000 and a body total of 6000 the
// result is 388.
int32_t unitst::get_body_part_size(int32_t part)
{
    if (!body || part < 0 || (size_t)part >= body->body_parts.size()) return 0;
    update_body_part_sizes();
    const caste_body_partst &bp = *body->body_parts[(size_t)part];
    // A body without a total size or a part without a thickness has no
    // share to measure.
    if (body->total_relsize == 0 || bp.thickness_total == 0) return 0;
    int64_t muscle = bp.thickness_strength, fat = bp.thickness_energy;
    if (world.raws.creatures.get_caste(race, caste)) {
        const int64_t strength = std::clamp<int64_t>(get_physical_attribute(PHYSICAL_ATTRIBUTE_STRENGTH), 0, HELD_STRENGTH_CAP);
        // Only positive thicknesses are scaled; negative ones are doubled and zero stays zero.
        // Stored fat is divided by its step first, so it counts in whole steps.
        muscle = muscle <= 0 ? muscle * 2 : muscle * strength / 1000;
        fat = fat <= 0 ? fat * 2 : fat * (std::min(stored_fat, BODY_STORED_FAT_MAX) / BODY_FAT_STEP) / 100;
    }
    const int64_t relsize = (size_t)part < body_part_sizes.size() ? body_part_sizes[(size_t)part] : bp.relsize;
    const int64_t volume = (muscle + bp.thickness_base + fat) * relsize / bp.thickness_total;
    // Multiplying before dividing keeps small shares from vanishing early, and 64 bits give the
    // product room.
    const int64_t result = (int64_t)size * volume / body->total_relsize;
    // A real part of a small unit can round down to nothing: size 10 with volume 50 of 6000 gives
    // 0, which is reported as 1.
    if (result <= 0 && volume > 0 && size > 0) return 1;
    return (int32_t)std::clamp<int64_t>(result, INT32_MIN, INT32_MAX);
}

int32_t unitst::get_part_attack_size(int32_t part)
{
    update_body_part_sizes();
    // Without a matching body part there are no flags to read, so the stored size is returned
    // unadjusted if there is one, otherwise 0.
    if (!body || part < 0 || (size_t)part >= body->body_parts.size() || (size_t)part >= body_part_sizes.size())
        return part >= 0 && (size_t)part < body_part_sizes.size() ? body_part_sizes[(size_t)part] : 0;
    const int32_t relsize = body_part_sizes[(size_t)part];
    // Grasp is tested first, so a part with both flags counts as a grasp. A relsize of 25 gives 50
    // for a grasp and 13 for a stance part.
    if (held_part_has_flag(*body, part, BODY_PART_FLAG_GRASP)) return relsize * 2;
    if (held_part_has_flag(*body, part, BODY_PART_FLAG_STANCE)) return relsize / 2 + 1;
    return relsize;
}

// Rounds that do not fit the weapon are put away before the other tests, even if they are owned or
// in the current set. Any other item goes only if it passes the civilization check and is in
// neither the current set nor the owned list.
bool unitst::should_put_away_item(itemst &item)
{
    if (item.get_type() == ITEM_TYPE_AMMO) {
        if (const itemst *weapon = get_weapon_item(*this, true); weapon && !ammo_fits_weapon(item, *weapon))
            return true;
    }
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    if (actual && !actual->is_usable_by_current_civ()) return false;
    // The mask keeps the index within 0..3. The set must be sorted by id for the binary search to
    // work.
    const std::vector<int32_t> &set = item_sets[item_set_index & 3];
    if (std::binary_search(set.begin(), set.end(), item.id)) return false;
    return std::find(owned_item_ids.begin(), owned_item_ids.end(), item.id) == owned_item_ids.end();
}

void unitst::put_away_container_items(itemst &container)
{
    std::vector<itemst *> inside;
    // The contents are copied to a list first, because the loop takes items out of the container
    // as it goes.
    list_contained_items(container, inside);  // last first
    for (itemst *item : inside) {
        if (!item || !should_put_away_item(*item)) continue;
        item->remove_from_container();
        add_inventory_item(item, INVENTORY_WEAPON, -1, -1, true);
    }
}

void unitst::arrange_held_items()
{
    if (!body) return;
    update_body_capability_flags();
    const int32_t parts = (int32_t)body->body_parts.size();
    const int16_t main_hand = preferred_grasp_part;
    auto usable = [&](int32_t p) {
        return p >= 0 && p < parts && (size_t)p < body_part_usable.size() && body_part_usable[(size_t)p];
    };
    // Usable grasps other than the main hand; the pass below strikes out those that already hold
    // something.
    std::vector<int16_t> free_parts;
    for (int32_t p = 0; p < parts; ++p)
        if (p != main_hand && held_part_has_flag(*body, p, BODY_PART_FLAG_GRASP) && usable(p)) free_parts.push_back((int16_t)p);

    itemst *quiver = nullptr;
    bool main_busy = false;
    for (const unit_inventory_itemst *entry : inventory) {
        if (!entry || !entry->item) continue;
        // With several worn quivers, the last one in the inventory receives the rounds.
        if (entry->mode == INVENTORY_WORN && entry->item->get_type() == ITEM_TYPE_QUIVER) quiver = entry->item;
        if (entry->mode != INVENTORY_WEAPON) continue;
        if (entry->body_part_id == main_hand) main_busy = true;
        else free_parts.erase(std::remove(free_parts.begin(), free_parts.end(), entry->body_part_id), free_parts.end());
    }

    for (int32_t i = (int32_t)inventory.size(); i-- > 0;) {
        // One step can remove several entries, so the index is checked against the present size.
        if (i >= (int32_t)inventory.size()) continue;
        unit_inventory_itemst *entry = inventory[(size_t)i];
        if (!entry || !entry->item) continue;
        const int16_t type = entry->item->get_type();
        const bool held = entry->mode == INVENTORY_WEAPON;
        // A unit with no main hand keeps its weapon where it is: a held
        // weapon always names the part that holds it.
        if (held && type == ITEM_TYPE_WEAPON && entry->body_part_id != main_hand && !main_busy && main_hand != -1 &&
            usable(main_hand)) {
            entry->body_part_id = main_hand;
            main_busy = true;
        } else if (held && type == ITEM_TYPE_SHIELD && entry->body_part_id == main_hand && free_parts.size() > 1) {
            // At least two free grasps are needed before a shield moves. With parts 3 and 5 free
            // and pick 1, it goes to part 5, and only 3 remains, so another shield in the main
            // hand would stay there.
            const size_t pick = random_below((uint32_t)free_parts.size());
            entry->body_part_id = free_parts[pick];
            free_parts.erase(free_parts.begin() + (ptrdiff_t)pick);
        } else if (type == ITEM_TYPE_AMMO && quiver) {
            // The item pointer is kept apart because the entry is removed before the item goes
            // into the quiver. Every entry naming the same item goes, not just this one.
            itemst *ammo = entry->item;
            for (int32_t j = (int32_t)inventory.size(); j-- > 0;)
                if (inventory[(size_t)j] && inventory[(size_t)j]->item == ammo) remove_inventory_item(j);
            move_item_into_container(*ammo, *quiver);
            // If the inventory shrank below the index, the walk resumes at its new last entry:
            // index 5 with 3 entries left continues at 2.
            i = std::min(i, (int32_t)inventory.size());
        }
    }
}
