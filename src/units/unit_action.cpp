/*
 * Hands out a unit's action records, works out their timers and exertion, and carries the action
 * list to and from a save. Records are reused once their kind is back to none, but each handing
 * out takes a new id from the unit's counter. Saving and loading go through one field visitor,
 * which gets either a writer or a reader, so the field order exists in a single place. A change to
 * that order therefore changes the save format in both directions, and a new field needs a version
 * test like the two already there.
 */
#include "units/unit_action.h"

#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/random.h"
#include "core/version.h"
#include "units/unit.h"

unit_actionst *unitst::new_action()
{
    // The record comes back still marked free, and a reused one still holds its old data. The
    // caller must set the kind and every field it needs before the next call, or that call hands
    // out the same record again.
    unit_actionst *action = nullptr;
    for (unit_actionst *a : actions) {
        if (a->kind == UNIT_ACTION_NONE) {
            action = a;
            break;
        }
    }
    if (!action) {
        action = new unit_actionst();
        actions.push_back(action);
    }
    // A reused record also gets a new id, so an id remembered from its earlier action no longer
    // matches it.
    action->id = next_action_id++;
    return action;
}

void unitst::ensure_regain_footing(int32_t n)
{
    for (unit_actionst *a : actions) {
        if (a->kind != UNIT_ACTION_REGAIN_FOOTING) continue;
        // The timer is only ever raised: with 5 left, a request for 3 changes nothing and one for
        // 8 makes it 8. One record thus serves repeated calls.
        if (a->data.regain_footing.timer < n) a->data.regain_footing.timer = n;
        return;
    }
    unit_actionst *a = new_action();
    a->kind = UNIT_ACTION_REGAIN_FOOTING;
    a->data.regain_footing.timer = n;
}

int32_t action_timer_from_delay(int32_t delay, bool diagonal)
{
    // The product is taken in 64 bits because a large delay times 362 could overflow 32. A
    // diagonal delay of 250 becomes 90500 / 256 = 353.
    if (diagonal) delay = int32_t(int64_t(delay) * 362 / 256);
    int32_t timer = delay / 100;
    // The remainder becomes a chance, so timers average out to the exact delay: 353 gives 3 ticks,
    // or 4 in 53 of 100 draws. A delay that is a multiple of 100 never gains a tick.
    if (int32_t(random_below(100)) < delay % 100) ++timer;
    return timer;
}

int32_t action_exertion_per_tick(int32_t exertion, int32_t timer)
{
    // The test on the timer also keeps a zero out of the division below. Exertion 100 over 10
    // ticks gives 10 each, while 30 over 10 would give 3 and is raised to 5.
    if (exertion <= 5 || timer < 2) return exertion;
    const int32_t per = exertion / timer;
    return per < 5 ? 5 : per;
}

namespace {

// Calls f on every saved field of the kind, in the save order; false for a
// kind without a field list.
template <class F> bool visit_action_fields(unit_actionst &a, int32_t version, F &&f)
{
    auto &d = a.data;
    auto pos = [&](unit_action_posst &p) {
        f(p.x);
        f(p.y);
        f(p.z);
    };
    switch (a.kind) {
    // A free record has no fields but still counts as known, so it passes through a save with just
    // its kind and id.
    case UNIT_ACTION_NONE: return true;
    case UNIT_ACTION_MOVE:
        pos(d.move.start);
        f(d.move.timer), f(d.move.full_delay), f(d.move.exertion), f(d.move.flags);
        return true;
    case UNIT_ACTION_ATTACK: {
        auto &t = d.attack;
        f(t.target_unit_id), f(t.wrestle_move), f(t.own_grasp_part), f(t.target_grasp_part);
        f(t.wrestle_item_id[0]), f(t.wrestle_item_id[1]), f(t.wrestle_detail), f(t.wrestle_detail_short);
        f(t.weapon_item_id), f(t.target_body_part), f(t.attacking_body_part), f(t.attack_index);
        f(t.accuracy_level), f(t.contact_level), f(t.velocity), f(t.attack_flags), f(t.attack_skill);
        f(t.hit_roll), f(t.strike_timer), f(t.recover_timer);
        return true;
    }
    case UNIT_ACTION_JUMP: pos(d.jump.start), pos(d.jump.dest); return true;
    case UNIT_ACTION_HOLD_TILE:
        pos(d.hold_tile.start), pos(d.hold_tile.dest), pos(d.hold_tile.hold);
        f(d.hold_tile.timer), f(d.hold_tile.exertion);
        return true;
    case UNIT_ACTION_RELEASE_HOLD_TILE: pos(d.release_hold_tile.pos); return true;
    case UNIT_ACTION_CLIMB:
        pos(d.climb.start), pos(d.climb.dest), pos(d.climb.hold);
        f(d.climb.timer), f(d.climb.full_delay), f(d.climb.exertion);
        return true;
    case UNIT_ACTION_JOB: pos(d.job.pos), f(d.job.timer); return true;
    case UNIT_ACTION_TALK: {
        auto &t = d.talk;
        f(t.speech_kind), f(t.activity_id), f(t.event_id);
        f(t.speech.kind), f(t.speech.value_a), f(t.speech.value_b), f(t.speech.value_c);
        for (int32_t &w : t.words) f(w);
        // The fifth value follows the words in the stream, apart from the rest of its speech
        // record, so it cannot be moved up beside the other four.
        if (version >= UNIT_ACTION_SPEECH_FIFTH_VALUE_VERSION)
            f(t.speech.value_d);
        else
            t.speech.value_d = -1;
        return true;
    }
    case UNIT_ACTION_REGAIN_FOOTING:
    case UNIT_ACTION_STAND_UP:
    case UNIT_ACTION_LIE_DOWN:
    case UNIT_ACTION_WORK_PAUSE:
    // These five kinds all store the same one-timer struct, so going through regain_footing
    // reaches the timer of each.
    case UNIT_ACTION_RANGED_RECOVERY: f(d.regain_footing.timer); return true;
    case UNIT_ACTION_PARRY:
    case UNIT_ACTION_BLOCK: f(d.parry.attacker_id), f(d.parry.attack_action_id), f(d.parry.item_id); return true;
    // The timer lies between the two positions in the stream, unlike in the other kinds with a
    // start and a destination.
    case UNIT_ACTION_DODGE: pos(d.dodge.start), f(d.dodge.timer), pos(d.dodge.dest); return true;
    case UNIT_ACTION_PARRY_RECOVERY: f(d.parry_recovery.timer), f(d.parry_recovery.item_id); return true;
    case UNIT_ACTION_PUSH_ITEM:
        pos(d.push_item.start), pos(d.push_item.item_pos), pos(d.push_item.dest);
        f(d.push_item.timer), f(d.push_item.item_id);
        return true;
    case UNIT_ACTION_SUCK_BLOOD: f(d.suck_blood.victim_id), f(d.suck_blood.timer); return true;
    case UNIT_ACTION_HOLD_ITEM:
        pos(d.hold_item.start), pos(d.hold_item.second);
        f(d.hold_item.item_id), f(d.hold_item.timer), f(d.hold_item.exertion);
        return true;
    case UNIT_ACTION_RELEASE_HOLD_ITEM: f(d.release_hold_item.item_id); return true;
    case UNIT_ACTION_MOUNT:
        pos(d.mount.start), pos(d.mount.dest);
        f(d.mount.mount_id), f(d.mount.seat), f(d.mount.timer), f(d.mount.exertion);
        return true;
    case UNIT_ACTION_DISMOUNT:
        pos(d.dismount.start), pos(d.dismount.dest), f(d.dismount.timer), f(d.dismount.exertion);
        return true;
    case UNIT_ACTION_LEAD_ANIMAL:
    case UNIT_ACTION_STOP_LEAD_ANIMAL: f(d.lead_animal.animal_id); return true;
    case UNIT_ACTION_READY_AMMO:
    case UNIT_ACTION_SHOOT: {
        auto &r = d.ready_ammo;
        f(r.timer), f(r.weapon_id), f(r.ammo_id), f(r.flags), f(r.target_unit_id);
        pos(r.target);
        f(r.target_body_part), f(r.shot_value);
        return true;
    }
    case UNIT_ACTION_THROW_ITEM: {
        auto &t = d.throw_item;
        f(t.timer), f(t.item_id), f(t.target_unit_id);
        pos(t.target);
        f(t.target_body_part), f(t.throw_value);
        // Nothing is read for an older save, as the stream has no such value there; reading one
        // would shift everything after it.
        if (version >= UNIT_ACTION_THROW_FLAGS_VERSION)
            f(t.throw_flags);
        else
            t.throw_flags = 0;
        return true;
    }
    default: return false;
    }
}

// The overloads choose the stored width from the field's type. Because they take non-const
// references, a field of another integer type fails to compile instead of being silently widened.
struct field_writerst {
    compressed_filest &f;
    void operator()(int16_t &v) const { f.write_int16(v); }
    void operator()(int32_t &v) const { f.write_int32(v); }
    void operator()(uint32_t &v) const { f.write_uint32(v); }
};

// The results of the reads are dropped here, so the caller has to ask the stream whether it failed
// once the fields are done.
struct field_readerst {
    compressed_filest &f;
    void operator()(int16_t &v) const { f.read_int16(v); }
    void operator()(int32_t &v) const { f.read_int32(v); }
    void operator()(uint32_t &v) const { f.read_int32(v); }
};

}  // namespace

void write_unit_actions(compressed_filest &f, const std::vector<unit_actionst *> &actions, int32_t next_action_id)
{
    // Free records are counted and written too, so the list keeps its length and order.
    f.write_int32(int32_t(actions.size()));
    for (unit_actionst *a : actions) {
        f.write_int32(a->kind);
        f.write_int32(a->id);
        visit_action_fields(*a, CURRENT_SAVE_VERSION, field_writerst{f});
    }
    f.write_int32(next_action_id);
}

bool read_unit_actions(compressed_filest &f, int32_t version, std::vector<unit_actionst *> &actions,
                       int32_t &next_action_id)
{
    int32_t count;
    if (!f.read_record_count(count, "Unit action")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *a = new unit_actionst();
        // The record joins the list before it is read, so on a failure the caller already owns it
        // and can free it with the others.
        actions.push_back(a);
        if (!f.read_int32(a->kind) || !f.read_int32(a->id)) return false;
        if (!visit_action_fields(*a, version, field_readerst{f})) {
            const std::string what = "Unit action of unknown kind " + std::to_string(a->kind);
            errorlog_write_string(what);
            // The record stays in the list after the failure, so it is turned into a free one
            // rather than left with a kind that nothing knows.
            a->kind = UNIT_ACTION_NONE;
            return f.fail_damaged(what);
        }
        if (f.failed()) return false;
    }
    // This is reached only when all records were read; after an earlier failure next_action_id
    // keeps the value the caller gave it.
    return f.read_int32(next_action_id);
}
