// Grabs, grips and chokes: making a grip, the moves made through one, and
// letting go of every grip when a unit moves away.

#include "units/combat/wrestling.h"
#include "units/combat/swing_marks.h"

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/announcement.h"
#include "objects/item.h"
#include "units/actions/conflict.h"
#include "units/combat/strike_record.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_death.h"
#include "units/unit_records.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

enum : int16_t {
    ANN_WRESTLE_LOCK = 26,
    ANN_WRESTLE_CHOKEHOLD = 27,
    ANN_WRESTLE_TAKEDOWN = 28,
    ANN_WRESTLE_THROW = 29,
    ANN_WRESTLE_RELEASE_LOCK = 30,
    ANN_WRESTLE_RELEASE_CHOKE = 31,
    ANN_WRESTLE_RELEASE_GRIP = 32,
    ANN_WRESTLE_STRUGGLE = 33,
    ANN_WRESTLE_RELEASE_LATCH = 34,
    ANN_WRESTLE_STRANGLE_KO = 35,
    ANN_WRESTLE_ADJUST_GRIP = 36,
    ANN_GRAB_TEAR = 37,
    ANN_COMBAT_DODGE = 12,
    ANN_BREAK_GRIP = 126,
    ANN_NO_BREAK_GRIP = 127,
};

constexpr uint32_t THROWN_PROJECTILE_FLAGS = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT |
                                             PROJ_FLAG_NOT_PAUSING;


// Outside adventure mode this is false for all units, so the texts below are then in the third
// person.
bool is_adventurer(const unitst &u) { return gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u; }

unitst *find_unit(int32_t id) { return id == -1 ? nullptr : find_unit_by_id(world.units_all, id); }

// Null for -1 as well, the value a grip record carries when that side takes part by an item.
const caste_body_partst *body_part(const unitst &u, int32_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
    return u.body->body_parts[size_t(part)];
}

bool part_has(const unitst &u, int32_t part, int32_t flag)
{
    const caste_body_partst *p = body_part(u, part);
    return p && p->flags.is_set(flag);
}

// A part without a status entry counts as present.
bool part_missing(const unitst &u, int32_t part)
{
    return part >= 0 && size_t(part) < u.body_part_status.size() &&
           (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING);
}

// A part that stands for several, such as a row of teeth, uses its plural name if it has one.
// Without a singular name the general words are used, so a sentence does not end up with a gap.
std::string part_name(const unitst &u, int32_t part)
{
    const caste_body_partst *p = body_part(u, part);
    if (!p || p->name_singular.empty()) return p && p->number > 1 ? "body parts" : "body part";
    return p->number > 1 && !p->name_plural.empty() ? p->name_plural[0] : p->name_singular[0];
}

itemst *find_item(int32_t id) { return id < 0 ? nullptr : find_item_by_id(world.items.all_items, id); }

// The part's name, or the item's when the record takes part by an item.
std::string grip_side_name(const unitst &u, int32_t part, int32_t item_id)
{
    // An item id that no longer leads to an item falls back to the part's name.
    if (itemst *item = find_item(item_id)) {
        std::string name;
        item->get_full_name(name, 0, 0);
        return name;
    }
    return part_name(u, part);
}

std::string name_of(const unitst &u, bool capital)
{
    std::string out;
    u.get_name_for_text(out, true, capital, true);
    return out;
}

// "your" for the adventurer, else the name and "'s".
std::string possessive(const unitst &u, bool capital)
{
    if (is_adventurer(u)) return capital ? "Your" : "your";
    return name_of(u, capital) + "'s";
}

// The forms carry their own leading space, so callers join them straight to the name.
std::string verb(const unitst &subject, const char *bare, const char *third)
{
    return is_adventurer(subject) ? bare : third;
}

void announce(int16_t type, int16_t colour, bool bright, const std::string &text, const unitst &at, unitst *a,
              unitst *d, bool sparring)
{
    // Types that are switched off stop here, before a request is built.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = colour;
    request.bright = bright ? 1 : 0;
    request.pos = {at.pos.x, at.pos.y, at.pos.z};
    request.unit_a = a;
    request.unit_d = d;
    request.display_time = 2000;
    if (sparring) request.flags |= 1;
    add_announcement(world.reports, text, request);
}

// The id is one above the highest either unit has, so it is new to both: highest ids 3 and 7 give
// 8, and two units without grips start at 1. Grips between other units may carry the same number.
int32_t next_hold_id(const unitst &a, const unitst &b)
{
    int32_t id = 0;
    for (const unitst *u : {&a, &b})
        for (const unit_hold_entryst &h : u->holds) id = std::max(id, h.hold_id);
    return id + 1;
}

// State, wound and hold id are left out: two records are the same grip when partner, parts, locked
// parts and items agree.
bool same_grip_side(const unit_hold_entryst &a, const unit_hold_entryst &b)
{
    return a.target_id == b.target_id && a.body_part == b.body_part && a.counterpart_part == b.counterpart_part &&
           a.own_locked_part == b.own_locked_part && a.counterpart_locked_part == b.counterpart_locked_part &&
           a.own_item_id == b.own_item_id && a.counterpart_item_id == b.counterpart_item_id;
}

// Removes the actor's record and the target's mirror of it, last first.
void end_grip(unitst &actor, int32_t actor_grip, unitst &target)
{
    if (actor_grip < 0 || size_t(actor_grip) >= actor.holds.size()) return;
    // A copy is needed because the removals below shift the entries of the actor's vector. Both
    // loops run backwards for the same reason, and they take out duplicates too.
    const unit_hold_entryst record = actor.holds[size_t(actor_grip)];
    for (size_t i = target.holds.size(); i-- > 0;)
        if (grip_records_mirror(record, actor.id, target.holds[i], target.id)) remove_grip_record(target, int32_t(i));
    for (size_t i = actor.holds.size(); i-- > 0;)
        if (same_grip_side(actor.holds[i], record)) remove_grip_record(actor, int32_t(i));
}

void exert(unitst &u, int32_t amount)
{
    if (u.tires_from_exertion()) u.exhaustion += amount;
}

// The move's force reaches the target's part through the wound code; the
// sentence heads the strike's events. The parts it tears away are left in
// `torn`.
void grip_hit(unitst &actor, unitst &target, unit_hold_entryst &record, int32_t part, int32_t amount,
              int32_t force_kind, const std::string &sentence, std::vector<itemst *> &torn)
{
    target.relationship_ids[4] = actor.id;
    if (target.combat_state) {
        // A move through a grip is made without a weapon, so the weapon and launcher of an earlier
        // blow must not stay on as the last hit.
        target.combat_state->last_hit_weapon = {};
        target.combat_state->last_hit_launcher = {};
    }
    // The event list is shared, so it is emptied first; otherwise the report would tell of earlier
    // events under this move's sentence.
    combat_events.clear();
    combat_eventst event;
    event.kind = COMBAT_EVENT_BLOW;
    event.values[0] = 32;
    event.flags = 0x20;
    event.custom_text = sentence;
    combat_events.add(event);
    // The grip remembers its wound: the id goes in with the force and the id of the returned wound
    // is kept, so the next move through this grip can work on the same wound.
    unit_woundst *wound =
        apply_force_to_body_part(target, int16_t(part), amount, force_kind, record.wound_id, &actor, torn);
    if (wound) record.wound_id = wound->id;
    strike_infost strike;
    strike.target_part = int16_t(part);
    strike.skill = SKILL_WRESTLING;
    // The wound is looked up by the remembered id, so the report still has the grip's earlier
    // wound when this force returned none.
    write_combat_report(combat_events, &actor, &target, nullptr, target.find_wound(record.wound_id), strike,
                        int16_t(part));
    if (target.is_body_destroyed()) target.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The force may have changed what the body can do, so the cached status and capabilities are
    // marked as out of date.
    target.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
}

void throw_unit(unitst &actor, unitst &target, int32_t ra, int32_t f)
{
    int32_t dx = 0, dy = 0, v = 0;
    // The speed is drawn before the flight test, so the same random draws are used up whether or
    // not the throw takes place.
    draw_throw_speed(ra, f, dx, dy, v);
    // A unit already in flight must not be given a second projectile.
    if (target.flags1 & UNIT_FLAGS1_PROJECTILE) return;
    auto *flight = new proj_unitst(false);
    flight->unit = &target;
    flight->firer = nullptr;
    flight->origin_pos = {target.pos.x, target.pos.y, target.pos.z};
    flight->cur_pos = flight->prev_pos = flight->origin_pos;
    flight->flags |= THROWN_PROJECTILE_FLAGS;
    flight->accuracy = 0;
    // The direction is -1, 0 or 1 on each axis, so dx = -1 with v = 12 gives -12000. There is no
    // vertical part.
    flight->speed[0] = dx * v * 1000;
    flight->speed[1] = dy * v * 1000;
    flight->speed[2] = 0;
    flight->last_hit_unit_id = actor.id;
    if (target.is_body_destroyed()) target.pending_death_cause = DEATH_CAUSE_STRUCK_DOWN;
    target.remove_occupancy();
    target.flags1 &= ~UNIT_FLAGS1_PRONE;
    target.flags1 |= UNIT_FLAGS1_PROJECTILE;
    target.release_climb_hold();
    target.release_all_links();
}

}  // namespace

// Both sides of a contest roll with the same arguments, so the results can be compared directly.
// The moves pass 0 for experience because apply_grip_move hands out the practice itself;
// release_all_grips passes 3.
int32_t wrestling_roll(unitst &u, int32_t experience)
{
    return u.compute_skill_roll(6, 31, 15, 50, experience, nullptr, nullptr, 9, -1, -1);
}

// Grows with the ratio of the two rolls: ra = 59 and f = 30 give 60 * 50000 / 30 = 100000. Above a
// ratio of 100 the result is the fixed 6000000, which also keeps the quotient within 32 bits. An f
// below 1 is raised to 1 before the division.
int32_t grip_gouge_amount(int32_t ra, int32_t f)
{
    if (f < 1) f = 1;
    if (int64_t(ra) + 1 > int64_t(100) * f) return 6000000;
    return int32_t((int64_t(ra) + 1) * 50000 / f);
}

void draw_throw_speed(int32_t ra, int32_t f, int32_t &dx, int32_t &dy, int32_t &v)
{
    if (f < 1) f = 1;
    // A random 0 to 14 is added to the ratio of the rolls: ra = 59 and f = 20 give 3 to 17. The
    // cap of 50 keeps a lopsided contest within bounds.
    v = std::min<int32_t>(50, random_below_int(15) + (ra + 1) / f);
    // Drawing again on (0, 0) leaves the eight directions equally likely and makes sure the thrown
    // unit moves.
    do {
        dx = random_below_int(3) - 1;
        dy = random_below_int(3) - 1;
    } while (dx == 0 && dy == 0);
}

// Two records are halves of one grip when each names the other's owner and what is own in one is
// the counterpart in the other. Because the locked parts are compared too, a change to them must
// be made in both records, or the halves no longer find each other.
bool grip_records_mirror(const unit_hold_entryst &a, int32_t a_owner, const unit_hold_entryst &b, int32_t b_owner)
{
    return a.target_id == b_owner && b.target_id == a_owner && a.body_part == b.counterpart_part &&
           a.counterpart_part == b.body_part && a.own_locked_part == b.counterpart_locked_part &&
           a.counterpart_locked_part == b.own_locked_part && a.own_item_id == b.counterpart_item_id &&
           a.counterpart_item_id == b.own_item_id;
}

void remove_grip_record(unitst &u, int32_t index) { u.remove_wrestle_hold(index); }

void make_wrestle_grip(unitst *holder, int16_t holder_part, itemst *holder_item, unitst *held, int16_t held_part,
                       itemst *held_item, int16_t state)
{
    if (!holder || !held) return;
    unit_hold_entryst mine;
    // The id is taken before either record is added, and both halves share it.
    mine.hold_id = next_hold_id(*holder, *held);
    mine.target_id = held->id;
    mine.body_part = holder_part;
    mine.counterpart_part = held_part;
    mine.own_item_id = holder_item ? holder_item->id : -1;
    mine.counterpart_item_id = held_item ? held_item->id : -1;
    mine.state = state;
    mine.side = 1;
    mine.kind = 0;
    mine.flags = holder_part != -1 ? 1 : 0;
    // The second half starts as a copy and has owner, parts and items turned round. The locked
    // parts stay at their defaults in both, since a fresh grip locks nothing.
    unit_hold_entryst theirs = mine;
    theirs.target_id = holder->id;
    std::swap(theirs.body_part, theirs.counterpart_part);
    std::swap(theirs.own_item_id, theirs.counterpart_item_id);
    theirs.side = -1;
    theirs.kind = 1;
    theirs.flags = 0;
    holder->holds.push_back(mine);
    held->holds.push_back(theirs);

    // A plain grip disturbs attacks the held unit has prepared; a grip made in another state, such
    // as a latch, leaves them alone.
    if (state != WRESTLE_GRIP_HELD) return;
    bool cancelled = false;
    for (unit_actionst *a : held->actions) {
        // Wrestling moves are left standing, so a held unit can still carry out its own grab or
        // attempt to break free.
        if (a->kind != UNIT_ACTION_ATTACK || a->data.attack.wrestle_move != WRESTLE_CHOICE_NONE) continue;
        const unit_action_attackst &at = a->data.attack;
        bool uses_part = false;
        // An armed attack is stopped when its weapon is wielded in the gripped part, an unarmed
        // one when it strikes with that part. An attack with the other hand goes on.
        if (at.weapon_item_id != -1) {
            for (const unit_inventory_itemst *e : held->inventory)
                if (e && e->item && e->item->id == at.weapon_item_id && e->mode == INVENTORY_WEAPON &&
                    e->body_part_id == held_part)
                    uses_part = true;
        } else {
            uses_part = at.attacking_body_part == held_part;
        }
        if (!uses_part) continue;
        // The action is emptied in place and not erased, so the loop over the actions stays valid.
        a->kind = UNIT_ACTION_NONE;
        cancelled = true;
    }
    // One event is written however many attacks were stopped.
    if (cancelled) {
        combat_eventst event;
        event.kind = COMBAT_EVENT_INTERRUPTED;
        combat_events.add(event);
    }
}

// The caller sets list.target first; with null nothing is listed. Moves through existing grips are
// gathered first, then the possible new grabs. The vectors of each group run in parallel, so an
// index from find_choice reads the same option in all of them.
void list_wrestling_options(unitst &actor, wrestle_option_listst &list)
{
    unitst *target = list.target;
    if (!target) return;
    for (size_t i = 0; i < actor.holds.size(); ++i) {
        const unit_hold_entryst &mine = actor.holds[i];
        if (mine.target_id != target->id) continue;
        int32_t mirror = -1;
        for (size_t j = 0; j < target->holds.size() && mirror < 0; ++j)
            if (grip_records_mirror(mine, actor.id, target->holds[j], target->id)) mirror = int32_t(j);
        // A record without its other half is passed over, because apply_grip_move needs an index
        // on both sides.
        if (mirror < 0) continue;
        // This numbers the pair within actor_grips and target_grips; it is not an index into the
        // holds.
        const int32_t g = int32_t(list.actor_grips.size());
        list.actor_grips.push_back(int32_t(i));
        list.target_grips.push_back(mirror);
        auto offer = [&](int32_t move, int32_t part) {
            list.move_grip.push_back(g);
            list.move_kind.push_back(move);
            list.move_part.push_back(int16_t(part));
        };
        const int32_t gripped = mine.counterpart_part;
        // Attacking moves belong to the gripping side. The held side of the same grip is offered
        // nothing but the release below.
        if (mine.side == 1) {
            switch (mine.state) {
            case WRESTLE_GRIP_HELD: {
                const bool prone = (target->flags1 & UNIT_FLAGS1_PRONE) != 0;
                if (target->body)
                    for (size_t p = 0; p < target->body->body_parts.size(); ++p) {
                        const caste_body_partst &bp = *target->body->body_parts[p];
                        // A joint can be locked when it is the gripped part itself or hangs
                        // directly from it; parts further along are out of reach of this grip.
                        const bool attached = int32_t(p) == gripped || bp.parent == gripped;
                        if (!attached || part_missing(*target, int32_t(p))) continue;
                        if (bp.flags.is_set(BODY_PART_FLAG_JOINT)) offer(WRESTLE_MOVE_LOCK, int32_t(p));
                    }
                if (part_has(*target, gripped, BODY_PART_FLAG_THROAT)) offer(WRESTLE_MOVE_CHOKE, gripped);
                // A target that already lies on the ground cannot be taken down or thrown.
                if (!prone) offer(WRESTLE_MOVE_TAKEDOWN, gripped);
                if (!prone) offer(WRESTLE_MOVE_THROW, gripped);
                // This test is on the actor's part, unlike the others: a bite or a grip by an item
                // cannot pinch.
                if (part_has(actor, mine.body_part, BODY_PART_FLAG_GRASP)) offer(WRESTLE_MOVE_PINCH, gripped);
                if (target->body)
                    for (size_t p = 0; p < target->body->body_parts.size(); ++p) {
                        // Eyes are found as the joints are: the gripped part or its direct
                        // children, so a grip on the head reaches eyes attached to it.
                        const caste_body_partst &bp = *target->body->body_parts[p];
                        if ((int32_t(p) == gripped || bp.parent == gripped) && !part_missing(*target, int32_t(p)) &&
                            bp.flags.is_set(BODY_PART_FLAG_SIGHT))
                            offer(WRESTLE_MOVE_GOUGE, int32_t(p));
                    }
                break;
            }
            // In these three states the grip offers one attacking move. The first two act on the
            // part stored when the lock or hold was made, the shake on the gripped part.
            case WRESTLE_GRIP_JOINT_LOCK: offer(WRESTLE_MOVE_BEND, mine.counterpart_locked_part); break;
            case WRESTLE_GRIP_CHOKE_HOLD: offer(WRESTLE_MOVE_STRANGLE, mine.counterpart_locked_part); break;
            case WRESTLE_GRIP_LATCHED: offer(WRESTLE_MOVE_SHAKE, gripped); break;
            default: break;
            }
        }
        // Offered in every state and to both sides, so a paired grip leaves its owner at least one
        // move.
        offer(WRESTLE_MOVE_RELEASE, gripped);
    }

    std::vector<itemst *> own_items, their_items;
    std::vector<int16_t> own_parts, their_parts;
    actor.list_grab_options(own_items, own_parts, true);
    target->list_grab_options(their_items, their_parts, false);
    auto add_grab = [&](int16_t ap, itemst *ai, int16_t tp, itemst *ti) {
        list.grab_actor_part.push_back(ap);
        list.grab_actor_item.push_back(ai);
        list.grab_target_part.push_back(tp);
        list.grab_target_item.push_back(ti);
    };
    // Every own part or item is paired with every part or item of the target: 2 parts and 1 item
    // against 3 parts and 1 item make 12 grabs. Part -1 means that this side of the grab is the
    // item.
    for (int16_t ap : own_parts) {
        for (int16_t tp : their_parts) add_grab(ap, nullptr, tp, nullptr);
        for (itemst *ti : their_items) add_grab(ap, nullptr, -1, ti);
    }
    for (itemst *ai : own_items) {
        for (int16_t tp : their_parts) add_grab(-1, ai, tp, nullptr);
        for (itemst *ti : their_items) add_grab(-1, ai, -1, ti);
    }
}

// The action stores parts, item ids and the kind of move, not an index, because the options are
// listed anew when it is carried out. Without a match kind and index stay as the caller set them.
void wrestle_option_listst::find_choice(int32_t &kind, int32_t &index, const unit_actionst &choice,
                                        const wrestle_option_listst &list, const unitst &actor)
{
    const unit_action_attackst &c = choice.data.attack;
    if (c.wrestle_move == WRESTLE_CHOICE_GRAB) {
        for (size_t i = 0; i < list.grab_actor_part.size(); ++i) {
            const int32_t ai = list.grab_actor_item[i] ? list.grab_actor_item[i]->id : -1;
            const int32_t ti = list.grab_target_item[i] ? list.grab_target_item[i]->id : -1;
            if (list.grab_actor_part[i] == c.own_grasp_part && list.grab_target_part[i] == c.target_grasp_part &&
                ai == c.wrestle_item_id[0] && ti == c.wrestle_item_id[1]) {
                kind = 1;
                index = int32_t(i);
                return;
            }
        }
    } else if (c.wrestle_move == WRESTLE_CHOICE_MOVE) {
        for (size_t i = 0; i < list.move_kind.size(); ++i) {
            if (list.move_kind[i] != c.wrestle_detail || list.move_part[i] != c.wrestle_detail_short) continue;
            // Two steps lead to the grip: the move names a pair, and the pair names the entry in
            // the actor's holds. The holds must not have changed since the list was made.
            const unit_hold_entryst &g = actor.holds[size_t(list.actor_grips[size_t(list.move_grip[i])])];
            if (g.body_part == c.own_grasp_part && g.counterpart_part == c.target_grasp_part &&
                g.own_item_id == c.wrestle_item_id[0] && g.counterpart_item_id == c.wrestle_item_id[1]) {
                kind = 0;
                index = int32_t(i);
                return;
            }
        }
    }
}

// True means the action is finished here. False means a grab was chosen: no grip exists yet, and
// the strike has been filled in for the caller to carry on with.
bool resolve_wrestling_move(unitst &actor, unitst &target, unit_actionst &attack, strike_infost &strike)
{
    wrestle_option_listst list;
    list.target = &target;
    list_wrestling_options(actor, list);
    int32_t kind = -1, index = -1;
    wrestle_option_listst::find_choice(kind, index, attack, list, actor);
    unit_action_attackst &at = attack.data.attack;
    const bool sparring = (at.attack_flags & ATTACK_FLAG_SPARRING) != 0;
    // The chosen grab or move is no longer possible, for instance because the grip has gone. Only
    // the adventurer is told of the miss; for others the action just ends.
    if (kind == -1) {
        if (is_adventurer(actor)) {
            announce(ANN_COMBAT_DODGE, 3, true, "You miss " + name_of(target, false) + "!", target, &actor, &target,
                     sparring);
            swing_mark_with_sound(&actor, target, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR, 5512);
        }
        at.recover_timer = 0;
        return true;
    }
    if (kind == 1) {
        strike.hit_roll = at.hit_roll;
        const int16_t ap = list.grab_actor_part[size_t(index)];
        // Part -1 means the grab is made with an item, so no striking part is entered and the item
        // gives the text its name. Parts and layers are added together, with layer -1 for the part
        // as a whole.
        if (ap != -1) {
            strike.striking_parts.push_back(ap);
            strike.striking_layers.push_back(-1);
        }
        strike.weapon = list.grab_actor_item[size_t(index)];
        strike.target_part = list.grab_target_part[size_t(index)];
        strike.grabbed_item = list.grab_target_item[size_t(index)];
        strike.verb = is_adventurer(actor) ? "grab" : "grabs";
        for (int32_t bit : {0, 2, 3, 8}) strike.set_flag(bit);
        std::string means;
        if (ap != -1) {
            means = part_name(actor, ap);
        } else if (strike.weapon) {
            strike.weapon->get_full_name(means, 0, 0);
        }
        const char *pronoun = is_adventurer(actor) ? "your" : actor.sex == 0 ? "her" : actor.sex == 1 ? "his" : "its";
        strike.means_text = std::string(pronoun) + " " + means;
        return false;
    }
    // One roll for each side is made here and used for the whole move: its success, its force and
    // the practice gained.
    const int32_t ra = wrestling_roll(actor, 0);
    const int32_t rt = wrestling_roll(target, 0);
    const int32_t g = list.move_grip[size_t(index)];
    apply_grip_move(actor, target, attack, list.actor_grips[size_t(g)], list.target_grips[size_t(g)],
                    list.move_kind[size_t(index)], list.move_part[size_t(index)], ra, rt);
    return true;
}

void apply_grip_move(unitst &actor, unitst &target, const unit_actionst &attack, int32_t actor_grip,
                     int32_t target_grip, int32_t move, int16_t move_part, int32_t ra, int32_t rt)
{
    const uint32_t flags = attack.data.attack.attack_flags;
    const bool sparring = (flags & ATTACK_FLAG_SPARRING) != 0;
    const bool unopposed = (flags & ATTACK_FLAG_UNOPPOSED) != 0;
    // The added 1 keeps the divisor above zero for a roll of 0, and the formulas add 1 to ra to
    // match.
    const int32_t f = rt + 1;
    // A tie goes to the actor.
    const bool success = ra >= rt;
    auto clear_bits = [&] {
        for (unitst *u : {&actor, &target})
            u->flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
    };
    // Both indices must still point at a grip, since references to the two records are taken
    // below.
    if (actor_grip < 0 || size_t(actor_grip) >= actor.holds.size() || target_grip < 0 ||
        size_t(target_grip) >= target.holds.size()) {
        clear_bits();
        return;
    }
    // Practice from the contest, for sparring only now and then.
    for (unitst *u : {&actor, &target}) {
        // An unconscious unit learns nothing. In sparring about one contest in twenty counts.
        if (u->unconscious >= 1) continue;
        if (sparring && random_below(20) != 0) continue;
        const int32_t other = u == &actor ? rt : ra;
        // Practice depends on the opponent's roll: a roll of 60 gives 15 + 10 = 25, and from 80 on
        // it stays at 30.
        const int32_t xp = std::min(20, other >> 2) + 10;
        u->add_skill_experience(SKILL_WRESTLING, xp);
        u->add_skill_experience(SKILL_MELEE_COMBAT, xp);
    }
    std::vector<itemst *> torn;
    // These pointers reach into the two holds vectors, so they must not be used after end_grip has
    // removed an entry. The cases below therefore build their text or copy what they need first.
    unit_hold_entryst *mine = &actor.holds[size_t(actor_grip)];
    unit_hold_entryst *theirs = &target.holds[size_t(target_grip)];

    // Names are taken before the move takes effect, so the sentences speak of parts and items as
    // they were in the grip.
    const std::string A = name_of(actor, true), t = name_of(target, false), T = name_of(target, true);
    const std::string As = possessive(actor, false), ts = possessive(target, false);
    const std::string ap = grip_side_name(actor, mine->body_part, mine->own_item_id);
    const std::string tp = grip_side_name(target, theirs->body_part, theirs->own_item_id);
    const std::string j = part_name(target, move_part);
    auto say = [&](int16_t type, const std::string &text) { announce(type, 5, true, text, target, &actor, &target, sparring); };
    auto adjust = [&] {
        say(ANN_WRESTLE_ADJUST_GRIP, A + verb(actor, " adjust", " adjusts") + " the grip of " + As + " " + ap +
                                          " on " + ts + " " + tp + ".");
    };
    auto both = [&](int32_t a, int32_t b) {
        exert(actor, a);
        exert(target, b);
    };

    switch (move) {
    case WRESTLE_MOVE_LOCK:
    case WRESTLE_MOVE_CHOKE:
    case WRESTLE_MOVE_TAKEDOWN:
    case WRESTLE_MOVE_THROW:
    case 6:
    case 7:
    case 8:
    case 9:
        both(40, 40);
        if (!success) {
            adjust();
            break;
        }
        // A lock or choke turns the existing grip into a stronger one. State and locked part are
        // written to both records so that they still mirror each other, and the wound id is reset
        // so that the new hold does not go on with an earlier wound.
        if (move == WRESTLE_MOVE_LOCK || move == WRESTLE_MOVE_CHOKE) {
            const int16_t state = move == WRESTLE_MOVE_LOCK ? WRESTLE_GRIP_JOINT_LOCK : WRESTLE_GRIP_CHOKE_HOLD;
            mine->state = theirs->state = state;
            mine->counterpart_locked_part = move_part;
            theirs->own_locked_part = move_part;
            mine->wound_id = -1;
            if (move == WRESTLE_MOVE_LOCK)
                say(ANN_WRESTLE_LOCK, A + verb(actor, " lock", " locks") + " " + ts + " " + j + " with " + As + " " +
                                          ap + "!");
            else
                say(ANN_WRESTLE_CHOKEHOLD, A + verb(actor, " place", " places") + " a chokehold on " + ts + " " + tp +
                                               " with " + As + " " + ap + "!");
        } else if (move == WRESTLE_MOVE_TAKEDOWN) {
            say(ANN_WRESTLE_TAKEDOWN, A + verb(actor, " take", " takes") + " " + t + " down by the " + tp + " with " +
                                          As + " " + ap + "!");
            // The target gives up its place and its links before it is knocked down.
            target.remove_occupancy();
            target.clear_target_link();
            target.release_item_link_a();
            target.release_item_link_b();
            target.knock_down();
        } else if (move == WRESTLE_MOVE_THROW) {
            say(ANN_WRESTLE_THROW, A + verb(actor, " throw", " throws") + " " + t + " by the " + tp + " with " + As +
                                       " " + ap + "!");
            throw_unit(actor, target, ra, f);
        }
        break;
    case WRESTLE_MOVE_PINCH:
    case WRESTLE_MOVE_GOUGE: {
        both(40, 40);
        if (!success) {
            adjust();
            break;
        }
        // The two moves share their course but not their force: with ra = 59 and rt = 29 a pinch
        // gives 60 * 100 / 30 = 200 and a gouge 100000.
        const bool pinch = move == WRESTLE_MOVE_PINCH;
        const int32_t amount = pinch ? int32_t((int64_t(ra) + 1) * 100 / f) : grip_gouge_amount(ra, f);
        grip_hit(actor, target, *mine, move_part, amount, 5,
                 A + verb(actor, pinch ? " pinch" : " gouge", pinch ? " pinches" : " gouges") + " " + ts + " " + j +
                     " with " + As + " " + ap,
                 torn);
        break;
    }
    // There is no test of success: a poor roll just makes the force small. With ra = 9 and rt = 99
    // it is 10 * 50000 / 100 = 5000. The actor spends half the effort of the target here.
    case WRESTLE_MOVE_BEND:
        both(20, 40);
        grip_hit(actor, target, *mine, mine->counterpart_locked_part, grip_gouge_amount(ra, f), 0,
                 A + verb(actor, " bend", " bends") + " " + ts + " " + tp + " with " + As + " " + ap, torn);
        break;
    case WRESTLE_MOVE_STRANGLE: {
        both(40, 40);
        // The strength is a percentage: ra = 24 against rt = 49 gives 25 * 100 / 50 = 50. It
        // reaches 100 exactly when the actor's roll is at least the target's.
        const int32_t p = int32_t(std::min<int64_t>(100, (int64_t(ra) + 1) * 100 / f));
        grip_hit(actor, target, *mine, mine->counterpart_locked_part, p, 5,
                 A + " strangle" + (is_adventurer(actor) ? "" : "s") + " " + ts + " " +
                     part_name(target, mine->counterpart_locked_part),
                 torn);
        actor.add_hardening(1);
        target.add_hardening(1);
        // Each squeeze costs a breathing target its breath, even one too weak to make it pass out.
        if (target.needs_to_breathe()) {
            target.winded = int16_t(target.winded + 50);
            target.breathless_ticks = int16_t(target.breathless_ticks + 200);
        }
        // Passing out needs the full 100 and a target that is still awake and can be stunned, so
        // further squeezes do not lengthen the state.
        if (p == 100 && target.unconscious <= 0 && target.can_be_stunned()) {
            // From 0 the result is 350 to 499; from -1 it is 549 to 698, since the random part
            // adds 0 to 149.
            const int32_t base = target.unconscious == -1 ? 550 : 350;
            target.unconscious = int16_t(target.unconscious + random_below_int(150) + base);
            // An unconscious unit can neither go on with its actions nor hold on to a climb.
            target.cancel_all_actions();
            target.release_climb_hold();
            announce(ANN_WRESTLE_STRANGLE_KO, 6, is_adventurer(target),
                     T + verb(target, " pass", " passes") + " out.", target, &actor, &target, sparring);
        }
        break;
    }
    case WRESTLE_MOVE_RELEASE: {
        // Side -1 is the held unit: it has to win the contest and both sides tire. The holder lets
        // go at will and without effort.
        const bool held_side = mine->side == -1;
        if (held_side) both(40, 40);
        if (held_side && ra < rt) {
            // A failed attempt leaves both records as they are.
            say(ANN_WRESTLE_STRUGGLE, A + verb(actor, " struggle", " struggles") + " in vain against the grip of " +
                                          ts + " " + tp + " on " + As + " " + ap + ".");
            break;
        }
        const int16_t state = mine->state;
        const char *what = state == WRESTLE_GRIP_JOINT_LOCK   ? " the joint lock of "
                           : state == WRESTLE_GRIP_CHOKE_HOLD ? " the choke hold of "
                                                              : " the grip of ";
        // The sentence is put together while the records still exist, because the last branch
        // removes them.
        const std::string text =
            held_side ? A + (state == WRESTLE_GRIP_JOINT_LOCK || state == WRESTLE_GRIP_CHOKE_HOLD
                                 ? verb(actor, " loosen", " loosens")
                                 : verb(actor, " break", " breaks")) +
                            what + ts + " " + tp + " on " + As + " " + ap + "."
                      : A + verb(actor, " release", " releases") + what + As + " " + ap + " on " + ts + " " + tp + ".";
        // A lock or choke falls back to a plain grip, so a held unit needs a second success to get
        // free. The locked part is cleared on both sides together, which keeps the records
        // mirrored.
        if (state == WRESTLE_GRIP_JOINT_LOCK) {
            say(ANN_WRESTLE_RELEASE_LOCK, text);
            mine->state = theirs->state = WRESTLE_GRIP_HELD;
            mine->counterpart_locked_part = -1;
            theirs->own_locked_part = -1;
            mine->wound_id = theirs->wound_id = -1;
        } else if (state == WRESTLE_GRIP_CHOKE_HOLD) {
            say(ANN_WRESTLE_RELEASE_CHOKE, text);
            mine->state = theirs->state = WRESTLE_GRIP_HELD;
            mine->wound_id = theirs->wound_id = -1;
        } else {
            say(ANN_WRESTLE_RELEASE_GRIP, text);
            end_grip(actor, actor_grip, target);
        }
        break;
    }
    case WRESTLE_MOVE_SHAKE: {
        const std::string broke =
            T + verb(target, " break", " breaks") + " the grip of " + As + " " + ap + " on " + ts + " " + tp + ".";
        // Losing the contest costs the actor its hold: the target breaks loose. This and the
        // gentle release below come before the effort is charged.
        if (!success) {
            say(ANN_WRESTLE_RELEASE_LATCH, broke);
            end_grip(actor, actor_grip, target);
            break;
        }
        // In practice, or against a target that does not resist, the actor lets go and no force is
        // applied.
        if (sparring || unopposed) {
            say(ANN_WRESTLE_RELEASE_LATCH, A + verb(actor, " release", " releases") + " the grip of " + As + " " +
                                               ap + " on " + ts + " " + tp + ".");
            end_grip(actor, actor_grip, target);
            break;
        }
        both(20, 40);
        // The force is roll times body size times velocity over the target's roll. The actor's
        // roll counts for at most twice the target's plus 2: with ra = 100, rt = 30, size 6000 and
        // v = 1000 it is 62 * 31 * 1000 / 31 = 62000. The product is formed in 64 bits and cut to
        // the 32-bit limit when it is handed over.
        const int32_t v = actor.get_blow_velocity(nullptr, ra, false, 1000);
        const int64_t amount =
            int64_t(std::min(2 * rt + 2, ra)) * (actor.size / 200 + 1) * v / std::max(1, f);
        // Both part numbers are copied out, as they are still needed after the force has been
        // applied.
        const int32_t gripped = mine->counterpart_part;
        const int16_t gripping = int16_t(mine->body_part);
        grip_hit(actor, target, *mine, gripped, int32_t(std::min<int64_t>(amount, INT32_MAX)),
                 random_below(2) ? 4 : 2,
                 A + verb(actor, " shake", " shakes") + " " + t + " around by the " + part_name(target, gripped), torn);
        if (torn.empty()) {
            // Two times in three the grip holds; else the hold is lost.
            if (random_below(3) == 0) end_grip(actor, actor_grip, target);
            break;
        }
        const char *where = part_has(actor, gripping, BODY_PART_FLAG_HEAD) ? " mouth" : " grip";
        // What was torn off passes into the actor's inventory at the part that held it. Remains
        // are taken too but not announced.
        for (size_t i = torn.size(); i-- > 0;) {
            itemst *piece = torn[i];
            if (!piece) continue;
            actor.add_inventory_item(piece, INVENTORY_IN_MOUTH, gripping, -1, false);
            actor.add_hardening(2);
            target.add_hardening(2);
            if (piece->get_type() != ITEM_TYPE_REMAINS)
                announce(ANN_GRAB_TEAR, 5, true,
                         "The " + part_name(target, gripped) + " is ripped away and remains in " +
                             possessive(actor, false) + where + "!",
                         target, &actor, &target, sparring);
        }
        // The gripped part has come away, so the grip on the target has nothing left to hold and
        // both records go.
        end_grip(actor, actor_grip, target);
        break;
    }
    default: break;
    }
    // The moves that end without grip_hit need this as well, and grip_hit refreshes just the
    // target, not the actor.
    clear_bits();
}

// Tries to end the unit's grips one by one, whichever side it is on. A grip the unit itself holds
// is let go without a contest; one it is held by takes a roll, and on failure both records stay,
// so the unit can still be held afterwards.
void unitst::release_all_grips()
{
    for (size_t r = holds.size(); r-- > 0;) {
        // The walk runs backwards and tests the index again, in case a removal has taken out more
        // than the entry in hand.
        if (r >= holds.size()) continue;
        // Copied because the record is compared and named after entries may have been removed.
        const unit_hold_entryst record = holds[r];
        unitst *other = find_unit(record.target_id);
        if (!other || other == this) {
            // Nobody left on the other side: the unit is free of this grip.
            remove_grip_record(*this, int32_t(r));
            continue;
        }
        bool found = false, last_ok = false;
        for (size_t k = other->holds.size(); k-- > 0;) {
            if (!grip_records_mirror(record, id, other->holds[k], other->id)) continue;
            found = true;
            // The side test comes first, so no dice are rolled when the unit is the holder. A tie
            // frees a held unit.
            last_ok = record.side == 1 || wrestling_roll(*this, 3) >= wrestling_roll(*other, 3);
            const int16_t type = last_ok ? ANN_BREAK_GRIP : ANN_NO_BREAK_GRIP;
            const std::string U = name_of(*this, true), Us = possessive(*this, false), Ks = possessive(*other, false);
            const std::string up = part_name(*this, record.body_part), kp = part_name(*other, record.counterpart_part);
            std::string text;
            if (!last_ok)
                text = U + (is_adventurer(*this) ? " are unable to break" : " is unable to break") + " the grip of " +
                       Ks + " " + kp + " on " + Us + " " + up + "!";
            else if (record.side == 1)
                text = U + verb(*this, " release", " releases") + " the grip of " + Us + " " + up + " from " + Ks +
                       " " + kp + ".";
            else
                text = U + verb(*this, " break", " breaks") + " the grip of " + Ks + " " + kp + " from " + Us + " " +
                       up + "!";
            announce(type, 5, true, text, *this, this, other, false);
            if (last_ok) remove_grip_record(*other, int32_t(k));
        }
        // Without a matching record on the other side nobody holds the unit, so the leftover entry
        // goes as well. After a failed roll it stays, in step with the other unit's record.
        if (!found || last_ok) remove_grip_record(*this, int32_t(r));
    }
}

// Lets go of the grips the unit holds on others with whom it has no opposing conflict, with no
// roll and no announcement. Records on the held side are passed over; they go when the holder is
// handled.
void release_grips_outside_conflicts(unitst &u)
{
    for (size_t i = u.holds.size(); i-- > 0;) {
        if (i >= u.holds.size() || u.holds[i].side < 0) continue;
        unitst *other = find_unit(u.holds[i].target_id);
        if (!other) {
            // The other unit cannot be found, so there is no second record to remove.
            remove_grip_record(u, int32_t(i));
            continue;
        }
        if (find_opposing_conflict_activity(u, *other) != -1) continue;
        // One record on the other side goes for each grip removed here, so the search stops at the
        // first that names this unit.
        for (size_t j = other->holds.size(); j-- > 0;)
            if (other->holds[j].target_id == u.id) {
                remove_grip_record(*other, int32_t(j));
                break;
            }
        remove_grip_record(u, int32_t(i));
    }
}
