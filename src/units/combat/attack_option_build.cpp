// Building the attack options of an attacker against a target: every usable
// weapon or body attack crossed with every part of the target that can be
// struck, with the part's random opening, its difficulty and what covers it.

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/item/itemdef_attack.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/combat/attack_options.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {


// The list still belongs to the item's definition, and the caller must not free it. Null means the
// item is neither a weapon nor a tool, or has no matching definition; build_attack_options treats
// that like an empty list.
const itemdef_attack_listst *attack_list_of(const itemst *item)
{
    if (const auto *w = dynamic_cast<const item_weaponst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_weaponst *>(w->subtype_def)) return &def->attack;
    if (const auto *t = dynamic_cast<const item_toolst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_toolst *>(t->subtype_def)) return &def->attack;
    return nullptr;
}

// Keeps a weapon that is already committed to a queued attack from being offered for a second one.
bool used_by_pending_attack(const unitst &u, const itemst *item)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_ATTACK && a->data.attack.weapon_item_id == item->id) return true;
    return false;
}

// Compares the body parts used, not the attack index, so a queued attack also blocks a different
// attack made with the same parts. Wrestling moves and weapon attacks in the queue don't count.
bool body_attack_pending(const unitst &u, const caste_attackst &attack)
{
    for (const unit_actionst *a : u.actions) {
        if (a->kind != UNIT_ACTION_ATTACK || a->data.attack.wrestle_move != -1 || a->data.attack.weapon_item_id != -1)
            continue;
        const int32_t i = a->data.attack.attack_index;
        if (!u.body || i < 0 || size_t(i) >= u.body->attacks.size()) continue;
        const caste_attackst &other = *u.body->attacks[size_t(i)];
        if (other.body_parts == attack.body_parts) return true;
    }
    return false;
}

int32_t roll(unitst &u, int16_t kind) { return u.compute_skill_roll(kind, 31, 15, 0, 0, nullptr, nullptr, 3, -1, -1); }

// A mounted unit fights by its riding.
int32_t riding_scale(const unitst &u, int32_t value)
{
    // For a value of 60, riding skill 0 gives 15, skill 1 gives 20 and skill 2 gives 60 * 17 / 30
    // = 34; from skill 15 on the full 60 is kept.
    if (!(u.flags1 & UNIT_FLAGS1_RIDING)) return value;
    const int32_t s = u.get_effective_skill(SKILL_RIDING);
    if (s <= 0) return value / 4;
    if (s == 1) return value / 3;
    return value * std::min(30, s + 15) / 30;
}

bool part_flag(const caste_body_partst &p, int32_t flag) { return p.flags.is_set(flag); }

bool parent_intact(const unitst &u, const caste_body_partst &p)
{
    // A part without a parent counts as not intact here, so a head that is itself the root doesn't
    // get the head treatment below. A parent with no status entry counts as present.
    if (p.parent < 0) return false;
    return !(size_t(p.parent) < u.body_part_status.size() &&
             (u.body_part_status[size_t(p.parent)] & BODY_PART_STATUS_MISSING));
}

// One random opening u (0..19) as the skill sides allow it.
int32_t draw_opening(int32_t l, int32_t h)
{
    // `l` is the attacker's side and `h` the target's. When h is under half of l the draw is 16-19
    // two times in three and otherwise 10-20, so it can't be bad; when h is above l the
    // one-in-three draw is 0-10, which can't be good. In between, that draw is 10-20 and the rest
    // 0-19. Values 4-15 and 20 change nothing in apply_opening.
    const bool third = random_below(3) == 0;
    if (h < l / 2) return third ? 10 + random_below_int(11) : 16 + random_below_int(4);
    if (h > l) return third ? random_below_int(11) : random_below_int(20);
    return third ? 10 + random_below_int(11) : random_below_int(20);
}

void apply_opening(attack_target_partst &e, int32_t u)
{
    // Both numbers are drawn before the switch, whatever `u` is, so each opening uses up the same
    // count of random numbers here. Even cases put the fixed change on accuracy and the random one
    // on contact, odd cases the reverse: 18 gives accuracy +2 and contact +0 to +2.
    const int32_t r3 = random_below_int(3), r2 = random_below_int(2);
    switch (u) {
    case 0: e.accuracy_change -= 2; e.contact_change -= r3; e.flags |= 0x100; break;
    case 1: e.contact_change -= 2; e.accuracy_change -= r3; e.flags |= 0x100; break;
    case 2: e.accuracy_change -= 1; e.contact_change -= r2; e.flags |= 0x80; break;
    case 3: e.contact_change -= 1; e.accuracy_change -= r2; e.flags |= 0x80; break;
    case 16: e.accuracy_change += 1; e.contact_change += r2; e.flags |= 0x40; break;
    case 17: e.contact_change += 1; e.accuracy_change += r2; e.flags |= 0x40; break;
    case 18: e.accuracy_change += 2; e.contact_change += r3; e.flags |= 0x20; break;
    case 19: e.contact_change += 2; e.accuracy_change += r3; e.flags |= 0x20; break;
    default: break;
    }
}

int32_t bonus_count(int32_t l, int32_t h)
{
    // Starts at 1 and adds one for each hit in n tries, so draws(4, 3) gives 1 to 5 and draws(2,
    // 5) gives 1 to 3.
    auto draws = [](int32_t n, uint32_t odds) {
        int32_t c = 1;
        for (int32_t i = 0; i < n; ++i) c += random_below(odds) == 0;
        return c;
    };
    if (h < l / 2) return random_below(3) < 2 ? draws(4, 3) : 0;
    if (h > l) return random_below(5) == 0 ? draws(2, 5) : 0;
    return random_below(3) == 0 ? draws(2, 3) : 0;
}

}  // namespace

void build_attack_options(attack_option_listst &list, unitst &attacker, unitst &target, itemst *weapon,
                          uint8_t mode)
{
    list.reset_counts();
    // For the adventurer the random numbers come from a seed made of the date, both ids, the mode
    // and the stored attack seed, so the same situation yields the same options again. The pushed
    // generator must be popped on each way out of the function.
    const bool seeded = gamemode == GAMEMODE_ADVENTURE && world.adventurer == &attacker;
    if (seeded) {
        const int32_t seed_value = attacker.combat_state ? attacker.combat_state->attack_seed : 0;
        push_random_seed(uint32_t(year * 555 + attacker.id * 999 + mode * 13121 + target.id * 11 +
                                  seed_value + precise_phase));
    }

    // Attacks are gathered for mode 0 alone. Mode 1 builds its options from the target's parts,
    // and for higher modes the attack list stays empty, so just the part list is filled.
    if (mode == 0 && !(attacker.flags1 & (1u << 30))) {
        for (const unit_inventory_itemst *e : attacker.inventory) {
            if (!e || !e->item) continue;
            // A hauled item counts as wielded while the unit's job is to execute a criminal.
            const bool wielded = e->mode == INVENTORY_WEAPON ||
                                 (e->mode == INVENTORY_HAULED && attacker.current_job &&
                                  attacker.current_job->job_type == JOB_EXECUTE_CRIMINAL);
            if (!wielded || attacker.is_item_held_by_other(*e->item) || used_by_pending_attack(attacker, e->item))
                continue;
            const int32_t named = e->item == weapon ? 0x8 : 0;
            const itemdef_attack_listst *attacks = attack_list_of(e->item);
            // An item without attacks of its own still gives one entry, with index 0. It gets bit
            // 0x10 only if it is the weapon the caller named.
            if (!attacks || attacks->empty()) {
                attack_entryst &a = *list.next_attack();
                a.weapon = e->item;
                a.attack_index = 0;
                a.flags = 0x10000 | (named ? 0x18 : 0);
                continue;
            }
            const bool edged_item = e->item->get_edge() >= 1;
            for (size_t i = 0; i < attacks->size(); ++i) {
                attack_entryst &a = *list.next_attack();
                a.weapon = e->item;
                a.attack_index = int32_t(i);
                a.flags = 0x10000 | named;
                // Bit 0x10 is withheld from the blunt attacks of an edged item; an item without an
                // edge gets it on each attack.
                if (!edged_item || (*attacks)[i]->edge) a.flags |= 0x10;
            }
        }
        if (attacker.body)
            for (size_t i = 0; i < attacker.body->attacks.size(); ++i) {
                const caste_attackst &at = *attacker.body->attacks[i];
                // Skipped attacks leave gaps, so the entry stores the index into the body's own
                // attack list and not its position among the entries.
                if (!attacker.is_attack_usable(at) || body_attack_pending(attacker, at)) continue;
                attack_entryst &a = *list.next_attack();
                a.attack_index = int32_t(i);
                a.flags = (at.flags & CASTE_ATTACK_FLAG_MAIN) ? 0x10 : 0;
                if (at.skill != SKILL_GRASP_STRIKE && at.skill != SKILL_STANCE_STRIKE) a.flags |= 0x10000;
            }
    }
    // With no attack to cross with the parts there is nothing to build. This leaves before the
    // parts are listed, so the part list stays empty too, and the seeded generator has to be
    // popped here as well.
    if (mode == 0 && list.attack_count == 0) {
        if (seeded) pop_random_generator();
        return;
    }

    if (target.body)
        for (size_t i = 0; i < target.body->body_parts.size(); ++i) {
            const caste_body_partst &p = *target.body->body_parts[i];
            const uint32_t s = i < target.body_part_status.size() ? target.body_part_status[i] : 0;
            if (part_flag(p, BODY_PART_FLAG_INTERNAL) && !(s & (1u << 11))) continue;
            if (s & (BODY_PART_STATUS_MISSING | (1u << 19))) continue;
            list.next_part()->body_part = int16_t(i);
        }

    const int32_t m = mode;
    // Two rolls for the attacker stand against three for the target, whose sum is then cut to two
    // thirds to bring both to one scale: rolls of 30 each make 60 against 90 * 2 / 3 = 60.
    int32_t l = riding_scale(attacker, roll(attacker, int16_t(26 + 2 * m)) + roll(attacker, 30));
    int32_t t_sum = riding_scale(target, roll(target, int16_t(27 + 2 * m)) + roll(target, 32) + roll(target, 31));
    if ((attacker.flags1 & UNIT_FLAGS1_RIDING) && !(target.flags1 & UNIT_FLAGS1_RIDING)) l *= 2;
    // Comes after the doubling for a mounted attacker and overrides it. With l at 0, h can't be
    // under l / 2, so the branch that favours the attacker is out of reach in draw_opening and
    // bonus_count.
    if (attacker.undead_info) l = 0;
    const int32_t h = target.undead_info ? 0 : 2 * t_sum / 3;

    for (int32_t k = 0; k < list.part_count; ++k) {
        attack_target_partst &e = *list.parts[size_t(k)];
        const caste_body_partst &p = *target.body->body_parts[size_t(e.body_part)];
        bool copied = false;
        // A small part shares the opening of its parent, so that a finger is as exposed as its
        // hand. This works if the parent stands earlier in the list; otherwise the part draws its
        // own. The mask 0x1e0 takes over the four opening bits and leaves the parent's other flags
        // behind.
        if (part_flag(p, BODY_PART_FLAG_SMALL) && p.parent >= 0)
            for (int32_t j = 0; j < k && !copied; ++j)
                if (list.parts[size_t(j)]->body_part == p.parent) {
                    e.accuracy_change = list.parts[size_t(j)]->accuracy_change;
                    e.contact_change = list.parts[size_t(j)]->contact_change;
                    e.flags |= list.parts[size_t(j)]->flags & 0x1e0;
                    copied = true;
                }
        if (!copied) {
            int32_t u = draw_opening(l, h);
            // In mode 1 the odd openings become their even partners, 19 turning into 18 for
            // example, so the fixed change falls on accuracy instead of contact.
            if (mode == 1 && (u == 1 || u == 3 || u == 17 || u == 19)) --u;
            apply_opening(e, u);
        }
        const bool intact = parent_intact(target, p);
        // The first match wins, so the order matters: a head whose parent is gone falls through to
        // 0x2, the bit for the trunk, and a part flagged both LIMB and GRASP counts as a limb.
        if (part_flag(p, BODY_PART_FLAG_HEAD) && intact) e.flags |= 0x1;
        else if (part_flag(p, BODY_PART_FLAG_UPPERBODY) || part_flag(p, BODY_PART_FLAG_LOWERBODY)) e.flags |= 0x2;
        else if (p.parent >= 0 && !intact) e.flags |= 0x2;
        else if (part_flag(p, BODY_PART_FLAG_LIMB)) e.flags |= 0x4;
        else if (part_flag(p, BODY_PART_FLAG_GRASP)) e.flags |= 0x400;
        else if (part_flag(p, BODY_PART_FLAG_STANCE)) e.flags |= 0x800;
        if (part_flag(p, BODY_PART_FLAG_SMALL)) e.flags |= 0x18000;
        for (int32_t f : {BODY_PART_FLAG_SIGHT, BODY_PART_FLAG_CIRCULATION, BODY_PART_FLAG_GUTS, BODY_PART_FLAG_BREATHE,
                          BODY_PART_FLAG_THROAT, BODY_PART_FLAG_JOINT, BODY_PART_FLAG_THOUGHT, BODY_PART_FLAG_NERVOUS,
                          BODY_PART_FLAG_HEAR, BODY_PART_FLAG_SMELL, BODY_PART_FLAG_FLIER, BODY_PART_FLAG_DIGIT})
            if (part_flag(p, f)) e.flags |= 0x10000;
        // Looks at pieces placed on this very part, not at those reaching it from a neighbour.
        // Each piece sets the bit for its own armour level, so layered pieces can set several
        // bits.
        for (const unit_inventory_itemst *w : target.inventory) {
            if (!w || !w->item || w->body_part_id != e.body_part) continue;
            const bool worn = w->mode == INVENTORY_WORN || w->mode == INVENTORY_WRAPPED ||
                              (w->mode == INVENTORY_WEAPON && w->item->get_type() == ITEM_TYPE_SHIELD);
            const int32_t o = worn ? w->item->get_armor_level() : 0;
            if (o >= 3) e.flags |= 0x1000;
            else if (o == 2) e.flags |= 0x2000;
            else if (o == 1) e.flags |= 0x4000;
        }
        if (!target.undead_info) {
            // A small part is judged by its parent's place on the body. The difficulty is added to
            // the opening: a head with opening 18 ends at accuracy +2 - 2 = 0.
            const caste_body_partst &mp = (part_flag(p, BODY_PART_FLAG_SMALL) && p.parent >= 0)
                                              ? *target.body->body_parts[size_t(p.parent)]
                                              : p;
            const bool m_intact = parent_intact(target, mp);
            if (part_flag(mp, BODY_PART_FLAG_HEAD) && m_intact) e.accuracy_change -= 2;
            else if (part_flag(mp, BODY_PART_FLAG_UPPERBODY) || part_flag(mp, BODY_PART_FLAG_LOWERBODY)) e.accuracy_change -= 1;
            else if (!m_intact) e.accuracy_change -= 1;
            else if (part_flag(mp, BODY_PART_FLAG_HAS_HEAD_CHILD)) e.accuracy_change -= 2;
            else e.contact_change -= 2;
        }
    }

    if (mode == 1) {
        for (int32_t k = 0; k < list.part_count; ++k) {
            const attack_target_partst &e = *list.parts[size_t(k)];
            attack_optionst &o = *list.next_option();
            o.weapon = weapon;
            o.target_part = e.body_part;
            o.accuracy_level = e.accuracy_change;
            o.contact_level = e.contact_change;
            o.flags = e.flags;
        }
    } else {
        // Each attack meets each part, so 3 attacks on 12 parts make 36 options. The flags of both
        // sides are merged, and 0x10000 is set if either side has it.
        for (int32_t a = 0; a < list.attack_count; ++a)
            for (int32_t k = 0; k < list.part_count; ++k) {
                const attack_entryst &at = *list.attacks[size_t(a)];
                const attack_target_partst &e = *list.parts[size_t(k)];
                attack_optionst &o = *list.next_option();
                o.weapon = at.weapon;
                o.attack_index = at.attack_index;
                o.target_part = e.body_part;
                o.accuracy_level = e.accuracy_change;
                o.contact_level = e.contact_change;
                o.flags = at.flags | e.flags;
            }
    }

    if (target.counters_over_limits()) {
        // Replaces whatever opening was drawn with the best one and a flat 3 for both levels.
        // Options hold copies of the part values, so both lists need the change.
        auto helpless = [](int32_t &acc, int32_t &con, int32_t &flags) {
            acc = 3;
            con = 3;
            flags = (flags & ~(0x40 | 0x80 | 0x100 | 0x8000)) | 0x20;
        };
        for (int32_t i = 0; i < list.option_count; ++i) {
            attack_optionst &o = *list.options[size_t(i)];
            helpless(o.accuracy_level, o.contact_level, o.flags);
        }
        for (int32_t i = 0; i < list.part_count; ++i) {
            attack_target_partst &e = *list.parts[size_t(i)];
            helpless(e.accuracy_change, e.contact_change, e.flags);
        }
    } else if (list.option_count > 0) {
        // An option may be picked more than once and then adds up: each pick is worth 2 to 5 on
        // both levels, two picks 4 to 10. The part entries get the 0x200 mark but keep their own
        // levels. The count tested above keeps the draw from running over an empty list.
        for (int32_t n = bonus_count(l, h); n > 0; --n) {
            attack_optionst &o = *list.options[size_t(random_below_int(list.option_count))];
            o.accuracy_level += 2 + random_below_int(4);
            o.contact_level += 2 + random_below_int(4);
            o.flags |= 0x200;
            for (int32_t i = 0; i < list.part_count; ++i)
                if (list.parts[size_t(i)]->body_part == o.target_part) list.parts[size_t(i)]->flags |= 0x200;
        }
    }
    // Gives the random numbers back to the generator that was in use before the seeded one.
    if (seeded) pop_random_generator();
}
