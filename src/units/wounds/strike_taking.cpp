// A unit taking one blow on one body part: the covering part that takes it
// instead, the worn armour in the way, the share of depth its armour skill
// lets through, the tissue layers, and the coatings traded afterwards.

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/combat/material_contact.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/wounds/body_contaminant_exchange.h"
#include "units/wounds/strike_wounds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace strike_taking {

// Both bits are cleared together in the last step of a strike that got as far as the tissue
// layers.
constexpr uint32_t FLAGS2_STRIKE_MARKS = (1u << 4) | (1u << 5);
constexpr uint32_t ITEM_BROKE = 1u << 17;
constexpr uint32_t ITEM_MASTERWORK_MARK = 1u << 27;

// The sign test comes before the cast to size_t, which would turn -1 into a huge index. Callers
// index body_parts straight after a true answer, so the null body test belongs here too.
bool valid_part(const unitst &u, int32_t part)
{
    return u.body && part >= 0 && size_t(part) < u.body->body_parts.size();
}

// A part beyond the end of the status list counts as present. The cast makes a negative part fail
// the size test, so it is never used as an index.
bool missing(const unitst &u, int32_t part)
{
    return size_t(part) < u.body_part_status.size() && (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING);
}

// The event carries the item's id, or -1 when there is no item.
void post_item(int16_t kind, const itemst *item)
{
    combat_eventst e;
    e.kind = kind;
    e.values[0] = item ? item->id : -1;
    combat_events.add(e);
}

// Reads the flag as it stands now, so it has to be called after the wear of the contact has been
// added.
void broke_events(const itemst *striking, const itemst *armour)
{
    if (striking && (striking->flags & ITEM_BROKE)) post_item(37, striking);
    if (armour && (armour->flags & ITEM_BROKE)) post_item(37, armour);
}

// Wear of zero or less is dropped, and larger amounts are capped at INT32_MAX before narrowing so
// that they can't wrap to a negative. An item that isn't an item_actualst takes no wear.
void wear_item(itemst *item, int64_t amount)
{
    if (amount <= 0) return;
    if (auto *actual = dynamic_cast<item_actualst *>(item))
        actual->add_wear_and_check(int32_t(std::min<int64_t>(amount, INT32_MAX)), true, false);
}

// The definition's coverage of a body-armour piece over the part (through
// the parent for a small part).
int32_t definition_coverage(const unitst &u, const unit_inventory_itemst &entry, int16_t part)
{
    int32_t c = u.get_item_coverage(entry, part);
    // The fallback goes one step up only. A small part whose parent index is invalid keeps its own
    // coverage, which may be 0 or less.
    if (c <= 0 && valid_part(u, part)) {
        const caste_body_partst &bp = *u.body->body_parts[size_t(part)];
        if (bp.flags.is_set(BODY_PART_FLAG_SMALL) && valid_part(u, bp.parent)) c = u.get_item_coverage(entry, bp.parent);
    }
    return c;
}

// Takes the first tally entry for the item. Without one, both the count and time_held are 0, so a
// new item enters the armour roll with no practice behind it.
int32_t use_count_of(const unitst &u, int32_t item_id, int32_t &time_held)
{
    time_held = 0;
    for (const unit_item_use_tallyst *t : u.item_use_tally) {
        if (!t || t->item_id != item_id) continue;
        time_held = t->time_held;
        return t->count;
    }
    return 0;
}

// One contact object runs through the whole strike: it is filled from the weapon or the bare
// striking part, loses momentum to each armour piece in turn, and what remains goes into the
// tissue layers. The answer is the wound made, or null when the blow was stopped, had no force or
// left no wound.
unit_woundst *strike_body_impl(unitst &u, int16_t part, strike_infost &strike, unitst *attacker, int32_t &result,
                               int32_t &depth_mark, int64_t &momentum_out, int32_t min_armour_tenth,
                               int32_t &depth_share_out, int32_t depth_modifier)
{
    // The outputs are set before the first return, so a caller can read them after an early end as
    // well.
    result = STRIKE_RESULT_NOTHING_STRUCK;
    depth_mark = 0;
    momentum_out = 0;
    depth_share_out = 0;
    if (!valid_part(u, part) || missing(u, part)) return nullptr;
    // The assignment replaces the nothing-struck bit, so a blow without force is reported by its
    // own bit alone.
    if (strike.force < 1 || strike.has_flag(STRIKE_FLAG_LIGHT_TAP)) {
        result = STRIKE_RESULT_NO_FORCE;
        return nullptr;
    }

    material_contactst contact;
    itemst *weapon = strike.weapon;
    int64_t base = 0;
    if (weapon) {
        contact.striking_material = decode_material(world, weapon->get_actual_mat_type(), weapon->get_actual_mat_index());
        if (!contact.striking_material) return nullptr;
        contact.striking_volume = contact.striking_volume_copy = get_item_stack_volume(*weapon);
        contact.striking_density = contact.striking_material->solid_density;
        contact.striking_mass = int64_t(weapon->get_total_weight()) * 1000;
        // Integer weights can come to 0. Anything with density keeps a mass of at least 1.
        if (contact.striking_mass < 1 && contact.striking_density > 0) contact.striking_mass = 1;
    } else {
        contact.striking_material = decode_material(world, strike.striking_mat_type, strike.striking_mat_index);
        if (!contact.striking_material) return nullptr;
        const materialst &m = *contact.striking_material;
        contact.striking_volume = contact.striking_volume_copy = strike.striking_size;
        switch (strike.striking_mat_state) {
        case MATERIAL_STATE_LIQUID: contact.striking_density = m.liquid_density; break;
        // The division is integer and the 1 keeps a light gas above zero: a molar mass of 18000
        // gives 19, one of 900 gives 1.
        case MATERIAL_STATE_GAS: contact.striking_density = m.molar_mass / 1000 + 1; break;
        default:
            contact.striking_density = strike.striking_mat_state >= 0 && strike.striking_mat_state <= 5 ? m.solid_density : 0;
        }
        // Size 50 at density 1000 gives a mass of 500. Size 3 at density 20 gives 60 / 100 = 0,
        // which the next line raises to 1.
        contact.striking_mass = int64_t(strike.striking_size) * contact.striking_density / 100;
        if (contact.striking_mass < 1 && strike.striking_size > 0 && contact.striking_density > 0) contact.striking_mass = 1;
    }
    base = contact.striking_mass * strike.force;
    contact.edge_area = strike.edge;
    contact.contact_area = strike.contact_area;
    contact.penetration = strike.penetration;
    // Mass 2000 with force 300 gives 600000 / 1000 + 1 = 601. The added 1 means that even a
    // massless blow starts with some momentum.
    contact.momentum = base / 1000 + 1;
    // Taken before the doubling for a prone target, so the caller sees 601 where the contact goes
    // on with 1202.
    momentum_out = contact.momentum;
    if ((u.flags1 & UNIT_FLAGS1_PRONE) && !strike.has_flag(STRIKE_FLAG_LATCHING)) contact.momentum *= 2;

    // A part inside another is struck through what surrounds it.
    std::vector<int16_t> covering;
    // A list of one entry leaves the part alone. Otherwise the first entry replaces it for
    // everything below: armour coverage, layers and coatings.
    u.find_covering_parts(part, covering);
    if (covering.size() > 1) part = covering.front();

    // Rolled once per strike. The same roll sets the depth share and feeds the roll of every
    // armour piece, and the share is handed out before the armour loop, so a deflected blow
    // reports it too.
    const int32_t armour_roll = u.compute_skill_roll(2, 101, 5, 50, 3, nullptr, nullptr, 3, -1, -1);
    const int32_t share = compute_strike_depth_share(armour_roll, min_armour_tenth, strike.hit_roll, depth_modifier);
    depth_share_out = share;

    // Armour, from the last item taken to the first.
    itemst *most_taken_item = nullptr;
    // Starts below zero so that the first piece struck is remembered even if it took no momentum
    // at all.
    int64_t most_taken = -1;
    for (size_t k = u.inventory.size(); k-- > 0;) {
        // The size is tested again because the list may have become shorter during the pass
        // before.
        if (k >= u.inventory.size()) continue;
        unit_inventory_itemst *entry = u.inventory[k];
        if (!entry || !entry->item) continue;
        itemst *item = entry->item;
        const int16_t type = item->get_type();
        const bool takes_part = entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED ||
                                (entry->mode == INVENTORY_WEAPON && type == ITEM_TYPE_SHIELD);
        if (!takes_part || !u.does_item_cover_part(*entry, part)) continue;
        const bool body_armour = type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM ||
                                 type == ITEM_TYPE_GLOVES || type == ITEM_TYPE_PANTS;
        const int32_t coverage = armour_item_coverage(type, !body_armour || item->get_subtype() >= 0,
                                                      body_armour ? definition_coverage(u, *entry, part) : 0);
        // With a coverage of 60 the piece is in the way for rolls 0 to 59. A piece that is missed
        // gets no wear and no use counted.
        if (int32_t(random_below(100)) >= coverage) continue;
        const materialst *m = decode_material(world, item->get_actual_mat_type(), item->get_actual_mat_index());
        if (!m) continue;
        int32_t quality = item->get_quality();
        if (item->flags & ITEM_MASTERWORK_MARK) quality += 5;
        int32_t time_held = 0;
        // Read before the use is counted below, so this blow doesn't improve its own roll.
        const int32_t uses = use_count_of(u, item->id, time_held);
        const int64_t roll = armour_item_roll(armour_roll, quality, uses, time_held);
        item->add_use_count();
        u.count_item_use(item);
        contact.strength_roll = roll / 100;
        // The contact is reused from piece to piece, so these fields must be reset each time.
        // Momentum is left alone on purpose: what one piece takes is lost to the next.
        contact.force_divisor = contact.force_multiplier = 1;
        contact.work = 0;
        contact.struck_area = std::min<int64_t>(get_item_stack_volume(*item), contact.contact_area);
        contact.target_material = m;
        contact.target_volume = item->clamp_contact_area(u.race, u.caste, get_item_stack_volume(*item));
        contact.target_thickness = 5;
        contact.target_density = m->solid_density;
        // Volume 20 at density 2700 gives 54. Thin, light pieces that would round to 0 count as 1.
        contact.target_mass = std::max<int64_t>(contact.target_volume * m->solid_density / 1000, 1);
        contact.flexible_target = item->has_structural_elasticity() ? 1 : 0;
        contact.yield_capped = item->has_woven_elasticity() ? 1 : 0;
        const int64_t before = contact.momentum;
        contact.resolve();
        // Cleared for a piece that stops the blow too, since something was struck.
        result &= ~STRIKE_RESULT_NOTHING_STRUCK;
        if (before - contact.momentum > most_taken) {
            most_taken = before - contact.momentum;
            most_taken_item = item;
        }
        // Both wear amounts come from the contact just resolved, so they are taken before the next
        // piece overwrites it.
        if (weapon) wear_item(weapon, contact.striking_wear(weapon->get_type() == ITEM_TYPE_WEAPON));
        wear_item(item, contact.target_wear());
        // Damage to the striking material ends the blow only when no weapon is used; a weapon goes
        // on while momentum is left. The deflection names the piece that took most: if one took 30
        // and the last took 20, the first is named.
        if ((contact.striking_material_damaged() && !weapon) || contact.momentum < 1) {
            contact.momentum = 0;
            post_item(COMBAT_EVENT_DEFLECTED, most_taken_item ? most_taken_item : item);
            broke_events(weapon, item);
            return nullptr;
        }
        post_item(0, item);
        broke_events(weapon, item);
    }

    // The tissue layers.
    contact.strength_roll = u.compute_skill_roll(1, 101, 5, 50, 3, nullptr, nullptr, 3, -1, -1);
    contact.force_divisor = contact.force_multiplier = 1;
    strike_layer_sharedst shared;
    resolve_strike_layers(u, part, strike, attacker, contact, true, shared, share);
    // The bit is only ever cleared here, so a blow that met armour still counts as having struck
    // something.
    if (!(shared.result & STRIKE_RESULT_NOTHING_STRUCK)) result &= ~STRIKE_RESULT_NOTHING_STRUCK;
    result |= shared.result & STRIKE_RESULT_WOUND_PART_MADE;
    depth_mark = shared.depth_mark;
    // The blow's shock and its pain.
    u.add_injury_shock(shared.severity);
    // Widened before multiplying: a severity of 300000000 would give 3000000000, past the int32_t
    // range, and is capped.
    if (u.current_soul) u.add_pain_feeling(int32_t(std::min<int64_t>(int64_t(shared.severity) * 10, INT32_MAX)));

    // The coatings of weapon and striking parts.
    unit_woundst *wound = shared.wound;
    // Only the pointer is compared, so a wound no longer in the unit's list is not read. It is
    // then treated as no wound, both for the coatings and in the answer.
    if (wound && std::find(u.wounds.begin(), u.wounds.end(), wound) == u.wounds.end()) wound = nullptr;
    const int32_t shift = depth_mark < STRIKE_DEPTH_MARK_THROUGH ? 2 : 1;
    if (wound) {
        if (auto *actual = dynamic_cast<item_actualst *>(weapon)) {
            std::vector<contaminant_strike_partst> struck;
            // Every part of the wound is listed, not only the one aimed at, each with its own
            // depth.
            for (const unit_wound_partst *wp : wound->parts) {
                if (!wp || wp->body_part < 0) continue;
                contaminant_strike_partst s;
                s.body_part_id = int16_t(wp->body_part);
                s.cut_depth = wp->penetration_percent;
                struck.push_back(s);
            }
            actual->transfer_contaminants_on_strike(u, struck, shift, part);
        }
        if (attacker)
            for (int16_t sp : strike.striking_parts)
                if (valid_part(*attacker, sp)) exchange_contaminants_on_wound(*attacker, sp, u, *wound, shift, part);
    } else {
        if (auto *actual = dynamic_cast<item_actualst *>(weapon)) actual->exchange_contaminants_with_body_part(u, part);
        if (attacker)
            for (int16_t sp : strike.striking_parts)
                if (valid_part(*attacker, sp)) exchange_contaminants_on_contact(*attacker, sp, u, part);
    }
    u.flags2 &= ~FLAGS2_STRIKE_MARKS;
    return wound;
}

// Fits the strike to the service's signature, whose names differ: lodge_chance receives the depth
// mark, severity the depth share, and contact_level is passed as the depth modifier. Momentum is
// capped at INT32_MAX to fit the narrower output.
unit_woundst *strike_wound_service(unitst &defender, int16_t part, strike_infost &strike, unitst *attacker,
                                   uint32_t &outcome, int32_t &lodge_chance, int32_t &momentum,
                                   int32_t defence_threshold, int32_t &severity, int32_t contact_level)
{
    int32_t result = 0;
    int64_t wide_momentum = 0;
    unit_woundst *wound = strike_body_impl(defender, part, strike, attacker, result, lodge_chance, wide_momentum,
                                           defence_threshold, severity, contact_level);
    outcome = uint32_t(result);
    momentum = int32_t(std::min<int64_t>(wide_momentum, INT32_MAX));
    return wound;
}

}  // namespace strike_taking

unit_woundst *strike_body_part(unitst &u, int16_t part, strike_infost &strike, unitst *attacker, int32_t &result,
                               int32_t &depth_mark, int64_t &momentum, int32_t min_armour_tenth,
                               int32_t &depth_share, int32_t depth_modifier)
{
    return strike_taking::strike_body_impl(u, part, strike, attacker, result, depth_mark, momentum, min_armour_tenth,
                                           depth_share, depth_modifier);
}

void register_strike_wound_service() { set_strike_wound_service(strike_taking::strike_wound_service); }
