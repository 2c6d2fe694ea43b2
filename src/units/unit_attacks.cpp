// Which natural attacks a unit can make now, and the parts busy holding.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/converters/body_part_converters.h"
#include "objects/item.h"
#include "units/combat/wrestling.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// The global number of a part's layer, or -1.
int32_t global_layer(const caste_body_infost &body, int16_t part, int16_t layer)
{
    // The two lists run in parallel, one entry per global layer; scanning only to the shorter
    // length keeps a mismatch from reading past either.
    const size_t n = std::min(body.layer_part.size(), body.layer_in_part.size());
    for (size_t g = 0; g < n; ++g)
        if (body.layer_part[g] == part && body.layer_in_part[g] == layer) return (int32_t)g;
    return -1;
}

} // namespace

// Counts only entries of kind 0 whose flags equal exactly 1; an entry with further flag bits set
// does not make the part busy here.
bool unitst::is_part_holding(int32_t part) const
{
    for (const unit_hold_entryst &h : holds)
        if (h.kind == 0 && h.flags == 1 && h.body_part == part) return true;
    return false;
}

// One body part that is usable, not holding and not ruled out by its layer is enough, so a later
// part can still carry the attack when an earlier one fails. An attack without parts is not
// usable.
bool unitst::is_attack_usable(const caste_attackst &attack)
{
    for (size_t i = 0; i < attack.body_parts.size(); ++i) {
        const int16_t part = attack.body_parts[i];
        update_body_capability_flags();
        if (part < 0 || (size_t)part >= body_part_usable.size() || !body_part_usable[(size_t)part]) continue;
        if (is_part_holding(part)) continue;
        // The layer list may be shorter than the part list; a part without an entry gets -1 and
        // skips the layer test.
        const int16_t layer = i < attack.layers.size() ? attack.layers[i] : -1;
        if (layer != -1 && body) {
            const int32_t g = global_layer(*body, part, layer);
            if (g >= 0 && (size_t)g < layer_status.size() && (layer_status[(size_t)g] & 1)) continue;
        }
        return true;
    }
    return false;
}

// Fills out with indices into body->attacks, narrowing as it goes. With usable attacks 0
// independent, 1 dependent, 2 independent and none of them main, 0 is listed, 1 clears it and 2
// joins, giving 1 and 2.
void unitst::list_usable_attacks(std::vector<int32_t> &out)
{
    out.clear();
    if (!body) return;
    bool dependent_taken = false, main_taken = false;
    for (size_t i = 0; i < body->attacks.size(); ++i) {
        const caste_attackst &attack = *body->attacks[i];
        const bool independent = (attack.flags & CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK) != 0;
        const bool main = (attack.flags & CASTE_ATTACK_FLAG_MAIN) != 0;
        if (dependent_taken && !independent) continue;
        if (main_taken && !main) continue;
        // Attacks already queued and not yet aimed keep their parts once the
        // attack actions carry their caste attack.
        if (!is_attack_usable(attack)) continue;
        // Only a usable attack gets this far, so an unusable one never displaces others. The clear
        // also drops a main attack listed earlier, so main_taken starts over and the next block
        // sets it again if this attack is main.
        if (!independent && !dependent_taken) {
            out.clear();
            dependent_taken = true;
            main_taken = false;
        }
        if (main && !main_taken) {
            out.clear();
            main_taken = true;
        }
        out.push_back((int32_t)i);
    }
}

namespace {

constexpr int32_t BODY_PART_FLAG_NOT_GRABBABLE = 31;

// Some STANCE part hangs below the part through a chain of limbs.
bool carries_stance(const caste_body_infost &body, size_t part)
{
    const size_t n = body.body_parts.size();
    for (size_t c = 0; c < n; ++c) {
        if (!body.body_parts[c]->flags.is_set(BODY_PART_FLAG_STANCE)) continue;
        size_t b = c;
        // The step limit ends the climb even if the parent links form a loop.
        for (size_t steps = 0; steps <= n; ++steps) {
            const int16_t parent = body.body_parts[b]->parent;
            if (parent < 0 || (size_t)parent >= n) break;
            if ((size_t)parent == part) return true;
            // Tested after the match, so the part asked about need not be a limb itself, only
            // those between it and the stance part.
            if (!body.body_parts[(size_t)parent]->flags.is_set(BODY_PART_FLAG_LIMB)) break;
            b = (size_t)parent;
        }
    }
    return false;
}

} // namespace

// Parts come out as indices into body->body_parts. With own_use the lists shrink to free, usable
// parts and to items in weapon mode that no hold claims. Items are gathered even when there is no
// body.
void unitst::list_grab_options(std::vector<itemst *> &items, std::vector<int16_t> &parts, bool own_use)
{
    items.clear();
    parts.clear();
    if (body) {
        if (own_use) update_body_capability_flags();
        for (size_t i = 0; i < body->body_parts.size(); ++i) {
            const caste_body_partst &part = *body->body_parts[i];
            const uint32_t s = i < body_part_status.size() ? body_part_status[i] : 0;
            if (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_EXCLUDED_TARGET)) continue;
            if (part.flags.is_set(BODY_PART_FLAG_NOT_GRABBABLE)) continue;
            if (part.flags.is_set(BODY_PART_FLAG_INTERNAL) && !(s & BODY_PART_STATUS_SPILLED)) continue;
            if (part.flags.is_set(BODY_PART_FLAG_EMBEDDED) && !part.flags.is_set(BODY_PART_FLAG_THROAT)) continue;
            if (own_use) {
                bool busy = false;
                // Any hold entry blocks the part here, whatever its kind or flags, unlike in
                // is_part_holding.
                for (const unit_hold_entryst &h : holds)
                    if (h.body_part == (int32_t)i) busy = true;
                for (const unit_inventory_itemst *e : inventory)
                    if (e && e->mode == INVENTORY_WEAPON && e->body_part_id == (int16_t)i) busy = true;
                if (busy || i >= body_part_usable.size() || !body_part_usable[i]) continue;
                if (part.flags.is_set(BODY_PART_FLAG_LIMB)) {
                    // A limb leading to a stance part is offered only while the unit is prone,
                    // since a standing unit needs it to stand on.
                    if (!(flags1 & UNIT_FLAGS1_PRONE) && carries_stance(*body, i)) continue;
                } else if (!part.flags.is_set(BODY_PART_FLAG_GRASP)) {
                    continue;
                }
            }
            parts.push_back((int16_t)i);
        }
    }
    for (const unit_inventory_itemst *e : inventory) {
        if (!e || !e->item) continue;
        if (own_use) {
            if (e->mode != INVENTORY_WEAPON) continue;
            bool in_hold = false;
            for (const unit_hold_entryst &h : holds)
                if (h.own_item_id == e->item->id) in_hold = true;
            if (in_hold) continue;
        }
        items.push_back(e->item);
    }
}

void unitst::release_hold(unitst &unit, int32_t index)
{
    unit.remove_wrestle_hold(index);
}

void unitst::release_holds_of_lost_parts()
{
    // Walks backwards so that removing entry i does not shift the entries still to be visited.
    for (size_t i = holds.size(); i-- > 0;) {
        // A copy, because the entry is still compared with the partner's records while holds are
        // being removed.
        const unit_hold_entryst hold = holds[i];
        if (hold.body_part < 0 || (size_t)hold.body_part >= body_part_status.size() ||
            !(body_part_status[(size_t)hold.body_part] & BODY_PART_STATUS_MISSING))
            continue;
        // The partner's matching record goes first; if the partner cannot be found, this unit's
        // own entry is still dropped below.
        if (unitst *other = find_unit_by_id(world.units_all, hold.target_id); other && other != this)
            for (size_t j = other->holds.size(); j-- > 0;)
                if (grip_records_mirror(hold, id, other->holds[j], other->id)) release_hold(*other, (int32_t)j);
        release_hold(*this, (int32_t)i);
    }
}

void unitst::apply_multiple_attack_penalty()
{
    int32_t attacks = 0;
    bool bad = false;
    for (const unit_actionst *a : actions) {
        if (!a || a->kind != UNIT_ACTION_ATTACK) continue;
        if (a->data.attack.attack_flags & ATTACK_FLAG_BAD_MULTIATTACK) bad = true;
        // Two attacks settle the matter, so only the flags of the first two choose the divisor.
        if (++attacks == 2) break;
    }
    if (attacks < 2) return;
    const int32_t divisor = bad ? 4 : 2;
    auto shorten = [divisor](int32_t &delay) {
        // A positive delay stays at least 1: with divisor 4, 10 becomes 2 and 1 stays 1. Zero and
        // negative delays are left alone.
        if (delay > 0) delay = std::max(1, delay / divisor);
    };
    for (unit_actionst *a : actions) {
        if (!a || a->kind != UNIT_ACTION_ATTACK || a->data.attack.hit_roll <= 0) continue;
        shorten(a->data.attack.strike_timer);
        shorten(a->data.attack.recover_timer);
    }
}
