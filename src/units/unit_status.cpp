// The status picture of a unit, its hurt check and its soul's hardening.
#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "keepstead/plotinfo.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "history/identity.h"
#include "objects/job.h"
#include "platform/tick.h"
#include "core/game_mode.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Unit status pictures (the graphics definitions' unit status words).
enum status_icon : int32_t {
    // Zero is a real picture here, so "no picture" is -1 and results are tested with >= 0, not for
    // being non-zero.
    STATUS_MIGRANT = 0, STATUS_NO_JOB = 1, STATUS_NO_DESTINATION = 2, STATUS_HUNGRY = 3,
    STATUS_THIRSTY = 4, STATUS_DROWSY = 5, STATUS_STRESSED = 6, STATUS_DISTRACTED = 7,
    STATUS_SLEEPING = 8, STATUS_FEY_MOOD = 9, STATUS_POSSESSED = 10, STATUS_SECRETIVE_MOOD = 11,
    STATUS_FELL_MOOD = 12, STATUS_MACABRE_MOOD = 13, STATUS_TANTRUM = 14, STATUS_OBLIVIOUS = 15,
    STATUS_DEPRESSION = 16, STATUS_MADNESS = 17, STATUS_MELANCHOLY = 18, STATUS_BERSERK = 19,
    STATUS_ENRAGED = 20, STATUS_MARTIAL_TRANCE = 21, STATUS_TERRIFIED = 22, STATUS_WRESTLING = 23,
    STATUS_MINOR_INJURY = 24, STATUS_MAJOR_INJURY = 25, STATUS_PARALYZED = 26, STATUS_STUNNED = 27,
    STATUS_NAUSEA = 28, STATUS_WINDED = 29, STATUS_UNCONSCIOUS = 30, STATUS_FEVERED = 31,
    STATUS_YIELDING = 32, STATUS_PLAYING_MAKE_BELIEVE = 33, STATUS_TELLING_A_STORY = 34,
    STATUS_RECITING_POETRY = 35, STATUS_PERFORMING = 36, STATUS_PROJECTILE = 37,
    STATUS_GROUNDED = 38, STATUS_WEBBED = 39, STATUS_CLIMBING = 40,
};

// The index n must lie in 0 to 31, as shifting a 32-bit word by more is undefined.
bool bit(uint32_t word, int32_t n) { return (word >> n) & 1; }

// The picture of an activity the unit takes part in, or -1.
int32_t activity_icon(const unitst &u)
{
    // Activities and their events are taken in stored order and the first match decides. Ids of -1
    // and ids whose entry is not found are passed over.
    for (int32_t id : u.activities) {
        if (id == -1)
            continue;
        activity_entryst *a = find_in_id_vector_bisect(world.activities, id);
        if (!a)
            continue;
        for (activity_eventst *e : a->events) {
            if (e->get_type() == ACTIVITY_EVENT_PERFORMANCE) {
                auto *p = static_cast<activity_event_performancest *>(e);
                // A performance that is finished, over or without a type gives no picture, even if
                // the unit is still listed in its roles.
                if ((p->flags & ACTIVITY_EVENT_FINISHED) || p->is_over() || p->performance_type == -1)
                    continue;
                for (const performance_participantst *r : p->roles) {
                    if (r->unit_id != u.id)
                        continue;
                    // A role number outside 0 to 4 gives no picture, and the search goes on with
                    // the next role.
                    if (r->role == 0 || r->role == 4)
                        return STATUS_TELLING_A_STORY;
                    if (r->role == 1)
                        return STATUS_RECITING_POETRY;
                    if (r->role == 2 || r->role == 3)
                        return STATUS_PERFORMING;
                }
            } else if (e->get_type() == ACTIVITY_EVENT_MAKE_BELIEVE) {
                const std::vector<int32_t> &ids = e->get_participants()->unit_ids;
                if (std::find(ids.begin(), ids.end(), u.id) != ids.end())
                    return STATUS_PLAYING_MAKE_BELIEVE;
            }
        }
    }
    return -1;
}

// True for a player civilisation member in keepstead mode that has a goal, at most one path entry
// left, and a position well away from both its stored position and that goal. A unit being carried
// or led does not count, since it is not walking by itself.
bool heading_far(const unitst &u)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || !u.is_player_civ_member() || u.carrier_link ||
        u.led_link)
        return false;
    // Bit 25 of flags4 rules the picture out in both cases; without flag 58 the unit needs bit 25
    // of flags3 as well.
    const bool shown = u.flags.is_set(58) ? !bit(u.flags4, 25)
                                          : !bit(u.flags4, 25) && bit(u.flags3, 25);
    if (!shown || u.path_x.size() >= 2 || u.path_goal.x == -30000)
        return false;
    // Each axis is compared by itself and height is ignored: 3 tiles off in x and 3 in y still
    // counts as near, while 4 in x alone does not.
    if (std::abs(u.pos.x - u.stored_pos.x) <= 3 && std::abs(u.pos.y - u.stored_pos.y) <= 3)
        return false;
    if (std::abs(u.pos.x - u.path_goal.x) <= 1 && std::abs(u.pos.y - u.path_goal.y) <= 1)
        return false;
    return !bit(u.flags2, 19) && !bit(u.flags2, 20);
}

// The default case is needed: condition_icon also calls this with mood -1 or 8 when bit 25 of
// flags2 is set.
int32_t mood_icon(int16_t mood)
{
    switch (mood) {
    case 0: return STATUS_FEY_MOOD;
    case 1: return STATUS_SECRETIVE_MOOD;
    case 2: return STATUS_POSSESSED;
    case 3: return STATUS_MACABRE_MOOD;
    case 4: return STATUS_FELL_MOOD;
    case 5:
    case 9: return STATUS_MELANCHOLY;
    case 6: return STATUS_MADNESS;
    case 7: return STATUS_BERSERK;
    default: return STATUS_TERRIFIED;
    }
}

// The order of the tests is the order of importance, as the first one that holds hides the rest. A
// unit that is both nauseous and hungry shows nausea until that wears off.
int32_t condition_icon(const unitst &u)
{
    const bool resting = u.current_job && (u.current_job->job_type == JOB_SLEEP ||
                                           u.current_job->job_type == JOB_REST);
    const bool in_rest = u.linked_record && u.linked_record->kind == 4 &&
                         !(u.linked_record->status & 1);
    // This must come before the plain unconscious test, or a sleeper in bed would show as knocked
    // out.
    if (u.unconscious > 0 && (resting || in_rest))
        return STATUS_SLEEPING;
    if (bit(u.flags2, 22))
        return STATUS_YIELDING;
    if (u.unconscious > 0)
        return STATUS_UNCONSCIOUS;
    if (u.paralysis >= 100)
        return STATUS_PARALYZED;
    if (const int32_t a = activity_icon(u); a >= 0)
        return a;
    if (!u.holds.empty())
        return STATUS_WRESTLING;
    if (u.nausea > 0)
        return STATUS_NAUSEA;
    if (u.stunned > 0 || u.dizziness > 0)
        return STATUS_STUNNED;
    if (u.winded > 0 && !bit(u.flags1, 5))
        return STATUS_WINDED;
    // check_hurt sets at most one of the two, so these tests cannot compete.
    bool badly = false, hurt = false;
    u.check_hurt(badly, hurt);
    if (badly)
        return STATUS_MAJOR_INJURY;
    if (hurt)
        return STATUS_MINOR_INJURY;
    if (u.fever > 0)
        return STATUS_FEVERED;
    // Needs are shown for the player's own people only. With thirst at 30000 and hunger at 60000
    // the unit shows thirst, because it is tested first.
    if (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member()) {
        if (u.thirst_timer >= 25000)
            return STATUS_THIRSTY;
        if (u.hunger_timer >= 50000)
            return STATUS_HUNGRY;
        if (u.sleepiness_timer >= 57600)
            return STATUS_DROWSY;
        // Units in a mood skip stress and focus, so that the mood pictures further down can be
        // reached.
        if (u.current_soul && u.mood == -1 && u.soldier_mood == -1) {
            personalityst &p = u.current_soul->personality;
            if (p.stress >= 10000)
                return STATUS_STRESSED;
            if (p.get_focus_percent() <= 80)
                return STATUS_DISTRACTED;
        }
    }
    switch (u.soldier_mood) {
    case 0: return STATUS_MARTIAL_TRANCE;
    case 1: return STATUS_ENRAGED;
    case 2: return STATUS_TANTRUM;
    case 3: return STATUS_DEPRESSION;
    case 4: return STATUS_OBLIVIOUS;
    default: break;
    }
    if (heading_far(u))
        return u.current_job ? STATUS_NO_DESTINATION : STATUS_NO_JOB;
    // Moods -1 and 8 give no mood picture by themselves; bit 25 of flags2 forces one.
    if ((u.mood != -1 && u.mood != 8) || bit(u.flags2, 25))
        return mood_icon(u.mood);
    for (const unit_status_counterst *c : u.status_counters)
        if (c->kind == 7)
            return STATUS_MIGRANT;
    return -1;
}

} // namespace

// Both results are reset first, so callers need not clear them. With blood_max 100, blood 49 is
// badly hurt, 50 to 99 is hurt, and 100 is neither.
void unitst::check_hurt(bool &badly_hurt, bool &hurt) const
{
    badly_hurt = hurt = false;
    if (bit(flags2, 12) || blood_max <= 0)
        return;
    // Until wounds are kept, the unit's blood tells how hurt it is.
    if (blood * 2 < blood_max)
        badly_hurt = true;
    else if (blood < blood_max)
        hurt = true;
}

// A negative n lowers the value. The result stays within 0 to 100, so 95 plus 10 gives 100.
void unitst::add_hardening(int32_t n)
{
    if (!current_soul || !can_learn())
        return;
    current_soul->hardening = std::clamp(current_soul->hardening + n, 0, 100);
}

int32_t unitst::get_status_icon() const { return get_status_icon(get_tick_count()); }

int32_t unitst::get_status_icon(uint32_t now) const
{
    if (bit(flags1, 1))
        return -1;
    // Conditions show for two seconds out of every seven, each unit at its own time.
    const uint32_t phase = (now + uint32_t(id) * 34536u) % 7000u;
    // For id 1 at time 0 the phase is 34536 % 7000 = 6536, so its condition shows; id 0 at that
    // time has phase 0 and does not. With no condition to show, the steady pictures below are
    // used.
    if (phase > 5000) {
        const int32_t icon = condition_icon(*this);
        if (icon >= 0)
            return icon;
    }
    if (bit(flags1, 16))
        return STATUS_PROJECTILE;
    if (webbed >= 10)
        return STATUS_WEBBED;
    if (bit(flags1, 15))
        return STATUS_GROUNDED;
    if (watch_x == -30000 && watch_target_id == -1)
        return -1;
    return STATUS_CLIMBING;
}

const identityst *unitst::get_current_identity() const
{
    return find_in_id_vector_or_null(world.identities, identity_id);
}
