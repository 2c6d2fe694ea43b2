// The action runner's combat kinds: an attack counts down to its strike and
// then through its recovery; a readied parry or block stands while the attack
// it answers is still to come.

#include "units/actions/action_runner_combat.h"

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/item/itemdef_weapon.h"
#include "keepstead/announcement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/activity.h"
#include "units/combat/attack_options.h"
#include "units/unit_death.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/combat/strike_resolution.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/world.h"

namespace {

// Bit of `attack_flags`: the attacker is off balance after its blow.
constexpr uint32_t ATTACK_FLAG_OFF_BALANCE = 0x80;

// Turns a stored unit id into a pointer for this pass. An id of -1 means no unit and skips the
// search; an id that is no longer listed also gives null, so each caller must allow for a unit
// that has gone since the action was queued.
unitst *find_unit(int32_t id)
{
    if (id == -1) return nullptr;
    const int32_t at = id_vector_search(world.units_all, id);
    return at < 0 ? nullptr : world.units_all[size_t(at)];
}

// Webbing and paralysis count only from their thresholds: a unit at webbed 9 or paralysis 99 still
// passes as able, one at 10 or 100 does not.
bool incapacitated(const unitst &u) { return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100; }

}  // namespace

// The two timers run one after the other, one count per pass. With strike_timer 3 and
// recover_timer 2 the blow falls on the third pass, and the action ends on the fifth. A
// strike_timer of 0 therefore means the blow has already fallen, which is also how
// advance_defence_action reads it.
void advance_attack_action(unitst &u, unit_actionst &a)
{
    unit_action_attackst &at = a.data.attack;
    if (at.strike_timer >= 1) {
        if (--at.strike_timer > 0) return;
        unitst *target = find_unit(at.target_unit_id);
        if (target) resolve_strike(&u, target, nullptr, &a);
        // Runs even when the target was not found, since the attacker itself may carry the mark.
        finish_strike_deaths(u, target);
        // The strike may have ended the action itself (a catch).
        if (a.kind != UNIT_ACTION_ATTACK) return;
        // With no recovery to serve, the action ends on the pass of the strike, and the
        // off-balance step below is not reached.
        if (at.recover_timer == 0) {
            a.kind = UNIT_ACTION_NONE;
            return;
        }
        if (at.attack_flags & ATTACK_FLAG_OFF_BALANCE) u.ensure_regain_footing(3);
        return;
    }
    // Reached only after the strike. A recover_timer of 1 drops to 0 and ends the action on this
    // pass.
    if (at.recover_timer <= 0 || --at.recover_timer <= 0) a.kind = UNIT_ACTION_NONE;
}

// The defence has no timer of its own. It looks up the attacker and then the attack by id on every
// pass, and stands only while that attack is found with its strike still pending.
void advance_defence_action(unitst &, unit_actionst &a)
{
    const unit_action_defendst &d = a.kind == UNIT_ACTION_PARRY ? a.data.parry : a.data.block;
    unitst *attacker = find_unit(d.attacker_id);
    if (!attacker || (attacker->flags1 & UNIT_FLAGS1_INACTIVE) || incapacitated(*attacker)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    // Once the id matches, the answer is final: either the attack is still counting down and the
    // defence stays, or it is over and the defence ends. Falling out of the loop means the
    // attacker no longer has that action.
    for (const unit_actionst *other : attacker->actions) {
        if (other->id != d.attack_action_id) continue;
        if (other->kind != UNIT_ACTION_ATTACK || other->data.attack.strike_timer < 1) a.kind = UNIT_ACTION_NONE;
        return;
    }
    a.kind = UNIT_ACTION_NONE;
}

// ---- speech, feeding and ranged kinds ---------------------------------------

namespace {

constexpr int16_t COUNTER_BLOOD_THIRST = 46, COUNTER_FEEDING_COOLDOWN = 47;
constexpr uint32_t UNIT_FLAGS2_SPARRING_MARK = 1u << 1;
constexpr uint32_t UNIT_FLAGS1_HIDING = 1u << 18;

conversation_speaker_fn conversation_speaker = nullptr;

itemst *find_item(int32_t id) { return id < 0 ? nullptr : find_item_by_id(world.items.all_items, id); }

// Accepts a null item, because dynamic_cast of a null pointer gives null. Callers can pass the
// result of find_item straight in and test only the outcome.
const itemdef_weaponst *ranged_definition(const itemst *item)
{
    const auto *weapon = dynamic_cast<const item_weaponst *>(item);
    return weapon ? dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
}

// A round fits when its definition's class equals the weapon's ammo_token. A null item, or one
// that is not ammunition, is simply no match.
bool is_round_for(const itemst *item, const itemdef_weaponst &def)
{
    const auto *ammo = dynamic_cast<const item_ammost *>(item);
    const auto *ammo_def = ammo ? dynamic_cast<const itemdef_ammost *>(ammo->subtype_def) : nullptr;
    return ammo_def && ammo_def->iclass == def.ammo_token;
}

// The ammunition already nocked on or loaded into the weapon, or null.
itemst *readied_ammo(const unitst &u, const itemst &weapon, const itemdef_weaponst &def)
{
    // A nocked round is an inventory entry of the unit whose wound_id holds the weapon's id; a
    // loaded round is an item contained in the weapon. The contents are searched from the back, so
    // the matching reference added last wins. Any other kind of hold gives null.
    if (def.ammo_hold == ITEMDEF_AMMO_HOLD_NOCKED) {
        for (const unit_inventory_itemst *e : u.inventory)
            if (e && e->mode == INVENTORY_NOCKED && e->wound_id == weapon.id && is_round_for(e->item, def)) return e->item;
    } else if (def.ammo_hold == ITEMDEF_AMMO_HOLD_LOADED && (weapon.flags & ITEM_FLAG_HAS_CONTENTS)) {
        for (size_t i = weapon.general_refs.size(); i-- > 0;) {
            general_refst *ref = weapon.general_refs[i];
            if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM && is_round_for(ref->get_item(), def))
                return ref->get_item();
        }
    }
    return nullptr;
}

// True on the call that brings the timer to 0 and on every call after it. A timer of 2 gives
// false, then true; one that starts at 0 is due at once. Callers must end or change the action
// when it is true, or they would act again on the next pass.
bool tick_down(int32_t &timer)
{
    if (timer > 0) --timer;
    return timer <= 0;
}

// Turns the finished readying into a shot in the same action slot, keeping its weapon, ammunition
// and target. Aiming at a chosen body part costs 10 more: a fire delay of 30 becomes a timer of
// 40.
void become_shot(unit_actionst &a, itemst &weapon)
{
    // Copied out first, so that writing the shot's data cannot disturb what is still to be read
    // from the readying.
    const unit_action_rangedst ready = a.data.ready_ammo;
    a.kind = UNIT_ACTION_SHOOT;
    unit_action_rangedst &shot = a.data.shoot;
    shot = ready;
    shot.timer = get_weapon_fire_delay(&weapon) + (ready.target_body_part != -1 ? 10 : 0);
    // The bits mean different things in the two kinds. Bit 1 of the readying asks for a shot to
    // follow, while bit 1 of the shot marks practice, so only bit 2 is carried over: flags 3
    // become 1, and flags 1 become 0.
    shot.flags = (ready.flags & 2) ? 1 : 0;
}

// Silent for everyone but the player's adventurer, so callers can report any unit without testing
// first.
void report_ready(unitst &u, const std::string &text)
{
    if (gamemode != GAMEMODE_ADVENTURE || world.adventurer != &u) return;
    constexpr int16_t ANN_YOU_ITEM_INTERACTION = 234;
    if (!is_announcement_shown(d_init.announcement_flags, ANN_YOU_ITEM_INTERACTION)) return;
    announcement_requestst request;
    request.type = ANN_YOU_ITEM_INTERACTION;
    request.color = 6;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    request.display_time = 2000;
    add_announcement(world.reports, text, request);
}

std::string item_name(const itemst &item, bool capital)
{
    std::string out;
    item.get_full_name(out, 0, 0);
    // The cast keeps a character above 127 from reaching toupper as a negative value, which the
    // library does not allow.
    if (capital && !out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

// One speaker serves all talks, and a later call replaces the earlier one. While it is null, talks
// still count down and end, but nothing is said.
void set_conversation_speaker(conversation_speaker_fn speaker) { conversation_speaker = speaker; }

void finish_strike_deaths(unitst &u, unitst *target)
{
    for (unitst *x : {&u, target})
        if (x && (x->flags1 & UNIT_FLAGS1_INACTIVE)) x->die(false, DEATH_CAUSE_STRUCK_DOWN, 0);
}

// The talk's second word is its timer. The action ends when it runs out even if the activity or
// event has gone, and its kind is cleared only after the speaker has run, so the speaker still
// sees a talk.
void advance_talk_action(unitst &u, unit_actionst &a)
{
    if (!tick_down(a.data.talk.words[1])) return;
    const int32_t at = id_vector_search(world.activities, a.data.talk.activity_id);
    if (at >= 0 && conversation_speaker)
        for (activity_eventst *e : world.activities[size_t(at)]->events)
            if (e->event_id == a.data.talk.event_id && e->get_type() == ACTIVITY_EVENT_CONVERSATION)
                conversation_speaker(u, a, *world.activities[size_t(at)], *e);
    a.kind = UNIT_ACTION_NONE;
}

void advance_suck_blood_action(unitst &u, unit_actionst &a)
{
    if (!tick_down(a.data.suck_blood.timer)) return;
    // Cleared before any effect, so that every early return below leaves the feeding finished.
    a.kind = UNIT_ACTION_NONE;
    unitst *victim = find_unit(a.data.suck_blood.victim_id);
    if (!victim) return;
    constexpr int16_t ANN_YOU_FEED_ON_SUCKEE = 259;
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u &&
        is_announcement_shown(d_init.announcement_flags, ANN_YOU_FEED_ON_SUCKEE)) {
        std::string name;
        victim->get_name_for_text(name, true, false, false);
        announcement_requestst request;
        request.type = ANN_YOU_FEED_ON_SUCKEE;
        request.color = 4;
        request.bright = 1;
        request.pos = {u.pos.x, u.pos.y, u.pos.z};
        request.unit_a = &u;
        request.unit_d = victim;
        request.display_time = 2000;
        add_announcement(world.reports, "You feed on " + name + ".", request);
    }
    // Raises the victim's timer to at least 6000, and leaves a higher one as it is.
    victim->sleepiness_timer = std::max(victim->sleepiness_timer, 6000);
    const int32_t *thirst = u.get_status_counter(COUNTER_BLOOD_THIRST);
    const int32_t v = thirst ? *thirst : 0;
    // One unit of blood quenches 90 of thirst. Thirst 9000 asks for 100: a victim with 500 loses
    // 100 and the thirst falls to 0, while a victim with 60 loses all of it and 3600 thirst
    // remains. Thirst under 90, or no thirst counter, takes nothing.
    const int32_t taken = std::min(victim->blood, v / 90);
    victim->blood -= taken;
    if (thirst) u.set_status_counter(COUNTER_BLOOD_THIRST, std::clamp(v - 90 * taken, 0, 403200));
    u.set_status_counter(COUNTER_FEEDING_COOLDOWN, 2880);
    // What flows in the victim's veins reaches the feeder, syndromes and all.
    int16_t blood_type = -1, blood_state = -1;
    int32_t blood_index = -1;
    victim->get_blood_material(blood_type, blood_index, blood_state);
    u.ingest_material(blood_type, blood_index, 100);
    // Walks backwards because an ended syndrome is removed from the list. The size is tested again
    // in case a step shortened the list by more than one.
    for (size_t i = u.syndromes.size(); i-- > 0;)
        if (i < u.syndromes.size() && u.advance_syndrome(*u.syndromes[i])) u.remove_syndrome(u.syndromes[i]);
    u.apply_wound_effects(true, true);
    if (victim->blood > 0) return;
    victim->blood = 0;
    if (!victim->is_body_destroyed()) return;
    // Set before die, so the feeder is already on record when the death is handled.
    victim->relationship_ids[4] = u.id;
    // Dead at once, or on landing when the victim is in flight.
    victim->die(false, DEATH_CAUSE_DRAINED, 0);
}

// Readying ends in one of three ways: a fitting round is already in place, a fresh one is put
// there, or a missing piece cancels the action without a message. In the first two, bit 1 of the
// flags turns the action into the shot instead of ending it.
void advance_ready_ammo_action(unitst &u, unit_actionst &a)
{
    unit_action_rangedst &r = a.data.ready_ammo;
    if (!tick_down(r.timer)) return;
    itemst *weapon = find_item(r.weapon_id);
    const itemdef_weaponst *def = ranged_definition(weapon);
    if (!weapon || !def) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    const bool nocked = def->ammo_hold == ITEMDEF_AMMO_HOLD_NOCKED;
    const char *how = nocked ? "nocked" : "loaded";
    if (itemst *ready = readied_ammo(u, *weapon, *def)) {
        const std::string text = item_name(*weapon, true) + " is already " + how + " with " + item_name(*ready, false);
        if (r.flags & 1) {
            become_shot(a, *weapon);
            report_ready(u, text + " and you prepared to shoot.");
        } else {
            a.kind = UNIT_ACTION_NONE;
            report_ready(u, text + ".");
        }
        return;
    }
    // The body part is settled before the ammunition is touched, so a unit with no part free for
    // the round keeps its stack whole.
    int16_t part = -1;
    if (nocked) {
        int16_t weapon_part = -1;
        for (const unit_inventory_itemst *e : u.inventory)
            if (e && e->item == weapon) weapon_part = e->body_part_id;
        part = u.choose_body_part_for_item(true, nullptr, weapon_part);
        if (part < 0) {
            a.kind = UNIT_ACTION_NONE;
            return;
        }
    }
    itemst *ammo = find_item(r.ammo_id);
    if (!ammo || !is_round_for(ammo, *def)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    // Only one round is used. From a stack one is split off and the rest stays where it is; a lone
    // round is itself the piece and must first leave the inventory, or it would be held in two
    // places.
    itemst *piece = ammo;
    if (ammo->get_stack_size() > 1) {
        piece = ammo->split_off(1, true);
        if (!piece) {
            a.kind = UNIT_ACTION_NONE;
            return;
        }
    } else {
        for (size_t i = u.inventory.size(); i-- > 0;)
            if (u.inventory[i] && u.inventory[i]->item == ammo) u.remove_inventory_item(int32_t(i));
    }
    if (nocked) {
        // The link to the weapon is what readied_ammo looks for. Without it, the shot would find
        // no round.
        if (unit_inventory_itemst *entry = u.add_inventory_item(piece, INVENTORY_NOCKED, part, -1, false))
            entry->wound_id = weapon->id;
    } else {
        move_item_into_container(*piece, *weapon);
    }
    std::string text = "You finish ";
    text += nocked ? "nocking " : "loading ";
    text += item_name(*piece, false);
    text += nocked ? " in " : " into ";
    text += item_name(*weapon, false);
    if (r.flags & 1) {
        // A piece split from a stack is a different item from the stack the action named, so the
        // id is updated before become_shot copies it.
        r.ammo_id = piece->id;
        become_shot(a, *weapon);
        report_ready(u, text + " and prepare to shoot.");
    } else {
        a.kind = UNIT_ACTION_NONE;
        report_ready(u, text + ".");
    }
}

// Weapon, definition and round are looked up afresh when the timer runs out, because any of them
// may have gone in the meantime; then the action ends with no shot. A missing target does not stop
// it, as the stored position is passed along too.
void advance_shoot_action(unitst &u, unit_actionst &a)
{
    unit_action_rangedst &r = a.data.shoot;
    if (!tick_down(r.timer)) return;
    a.kind = UNIT_ACTION_NONE;
    itemst *weapon = find_item(r.weapon_id);
    const itemdef_weaponst *def = ranged_definition(weapon);
    itemst *ammo = weapon && def ? readied_ammo(u, *weapon, *def) : nullptr;
    if (!ammo) return;
    unitst *target = find_unit(r.target_unit_id);
    if (u.flags1 & UNIT_FLAGS1_HIDING) u.flags1 &= ~UNIT_FLAGS1_HIDING;
    const bool practice = (r.flags & 1) != 0;
    // Practice sets the sparring mark for the length of the shot. A mark that was there before is
    // remembered and left in place.
    const uint32_t had_mark = u.flags2 & UNIT_FLAGS2_SPARRING_MARK;
    if (practice) u.flags2 |= UNIT_FLAGS2_SPARRING_MARK;
    u.fire_ranged_weapon(weapon, ammo, target, r.target.x, r.target.y, r.target.z, r.target_body_part, r.shot_value);
    if (practice && !had_mark) u.flags2 &= ~UNIT_FLAGS2_SPARRING_MARK;
}

// Depends on the order of the inventory modes: everything from worn to stuck-in is refused as one
// range, so a mode added between those two would be refused as well.
bool may_throw_from_mode(int16_t mode)
{
    return !((mode >= INVENTORY_WORN && mode <= INVENTORY_STUCK_IN) || mode == INVENTORY_SEWN_INTO ||
             mode == INVENTORY_STRAPPED);
}

// The item must still be with the unit when the timer runs out: either an inventory entry in a
// mode that allows throwing, or held loose by one of the carried items.
void advance_throw_action(unitst &u, unit_actionst &a)
{
    unit_action_throw_itemst &t = a.data.throw_item;
    if (!tick_down(t.timer)) return;
    a.kind = UNIT_ACTION_NONE;
    itemst *item = find_item(t.item_id);
    if (!item) return;
    bool throws = false;
    for (const unit_inventory_itemst *e : u.inventory) {
        if (!e || !e->item) continue;
        // An entry that is the item itself decides the matter, and the search stops even when its
        // mode forbids the throw.
        if (e->item == item) {
            throws = may_throw_from_mode(e->mode);
            break;
        }
        if (holds_item_loose(u, *item, e->item)) {
            throws = true;
            break;
        }
    }
    if (!throws) return;
    u.throw_item_at(item, find_unit(t.target_unit_id), t.target.x, t.target.y, t.target.z, t.target_body_part,
                    t.throw_value, t.throw_flags);
}
