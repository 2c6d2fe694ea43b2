// The needs steps of the status tick: the sleep or rest job that holds its
// sleeper, hunger, thirst and sleepiness with their thoughts, the stomach and
// the body's fat, and death from want.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/military_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "units/combat/health_care.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/unit.h"
#include "units/unit_put_away.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/world.h"

namespace status_need_parts {

// Holds a sleeper to its sleep or rest job, and moves hunger, thirst, sleepiness, the stomach and
// the fat on by one tick. advance_sleep_job works as a pair with advance_unconsciousness: the
// first keeps the sleeper's unconscious counter at 2 or more, the second never takes a sleeper
// below 2, so the sleep lasts until the job ends it. settle_need_exemptions must run before
// advance_needs, which reads both exemptions from the shared tick state. An exempt unit's timers
// stand still, while a unit that lacks the need altogether has its timer set to zero.
constexpr uint32_t FLAGS1_CARRIED = 1u << 9;
constexpr uint32_t FLAGS3_ITEM_LINKS = (1u << 19) | (1u << 20);
constexpr uint32_t FLAGS4_NURSING = 1u << 18;
constexpr uint32_t JOB_SLEEP_QUALITY_A = 1u << 7;
constexpr uint32_t JOB_SLEEP_QUALITY_B = 1u << 8;
constexpr int16_t PATH_GOAL_SLEEP_HERE = 152;
constexpr int32_t THOUGHT_DREAM_FIRST = 147, THOUGHT_DREAM_LAST = 156;
constexpr int16_t SCHEDULE_ACTIVITY_SLEEP = 1;
constexpr int32_t ATTRIBUTE_RECUPERATION = 4;
constexpr int32_t MAX_STORED_FAT = 999999;
constexpr int16_t MOOD_BABY = 8;

// Besides the undead, ghosts and castes that do not eat, a unit in mood 8 is spared while it rides
// the very unit that its relationship slot 2 names; riding anyone else, it goes hungry as usual.
bool needs_food(const unitst &u)
{
    if (u.undead_info || (u.flags3 & UNIT_FLAGS3_GHOST)) return false;
    if (u.mood == MOOD_BABY && (u.flags1 & UNIT_FLAGS1_RIDING) && u.mount_link_id != -1 &&
        u.relationship_ids[2] == u.mount_link_id)
        return false;
    return !u.has_caste_flag(CASTE_RAW_FLAG_NO_EAT);
}

bool needs_sleep(const unitst &u)
{
    if (u.undead_info || (u.flags3 & UNIT_FLAGS3_GHOST)) return false;
    if (u.mood == 7 || u.mood == MOOD_BABY) return false;
    return !u.has_caste_flag(CASTE_RAW_FLAG_NO_SLEEP);
}

// Every change of fat in these steps goes through this clamp, so a burn larger than what is left
// ends at zero and not below.
void add_stored_fat(unitst &u, int32_t delta) { u.stored_fat = std::clamp(u.stored_fat + delta, 0, MAX_STORED_FAT); }

// The young this unit carries and mothers.
int32_t count_nursing_babies(const unitst &u)
{
    // Without the flag the walk over all babies is skipped.
    if (!(u.flags4 & FLAGS4_NURSING)) return 0;
    int32_t n = 0;
    for (const unitst *baby : world.units_babies)
        if (baby && baby->carried_by_id == u.id && baby->relationship_ids[2] == u.id) ++n;
    return n;
}

// A thought once, on the tick the timer reaches the threshold.
void threshold_thought(unitst &u, int32_t old_value, int32_t value, int32_t threshold, int32_t kind)
{
    // Tests the crossing and not equality, since a nursing unit's timer can jump by more than one:
    // with two babies 64998 becomes 65001, and the thought still comes once.
    if (old_value < threshold && value >= threshold) give_thought(u, kind, -1, 0, 100);
}

void end_sleep(unitst &u)
{
    u.clear_path();
    u.cancel_job(true, 0, false, nullptr);
    put_away_hauled_item(u, nullptr);
}

constexpr int32_t THOUGHT_RESTED_IN_BED = 55;

bool lies_on_resting_furniture(const unitst &u)
{
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_BED_OR_TRACTION_BENCH])
        if (b && b->z == u.pos.z && u.pos.x >= b->x1 && u.pos.x <= b->x2 && u.pos.y >= b->y1 && u.pos.y <= b->y2)
            return true;
    return false;
}

// A rest is kept up only in a hospital or in traction, and only while the
// unit's care still calls for it; then a bed or bench under it is a comfort.
void advance_rest(unitst &u, int32_t &stage)
{
    const bool cared_for = position_in_hospital(u.pos.x, u.pos.y, u.pos.z) || is_in_traction(u);
    if (cared_for && u.get_health_care_state() != -1) {
        stage = 1;
    } else {
        stage = 0;
        // Only a count of 2 or less, the value a sleeper is held at, becomes the awake mark -1. A
        // higher count is a real knock-out and goes on running after the job has ended.
        if (u.unconscious <= 2) u.unconscious = -1;
    }
    if (cared_for && lies_on_resting_furniture(u)) give_thought(u, THOUGHT_RESTED_IN_BED, -1, 0, 100);
    // This comes last because stage is a reference into the job that end_sleep cancels, so it must
    // not be touched afterwards.
    if (stage == 0) end_sleep(u);
}

}  // namespace status_need_parts

void advance_sleep_job(unitst &u)
{
    using namespace status_need_parts;
    jobst *job = u.current_job;
    // A unit that is awake has 0 or -1 here and is left alone: the job holds a sleep that has
    // begun but does not start one.
    if (!job || (job->job_type != JOB_SLEEP && job->job_type != JOB_REST) || u.unconscious <= 0) return;
    // Such a sleeper can be moved by others, so the job and the path goal follow it; otherwise the
    // place test below would fail and the sleep would no longer be held.
    if ((u.flags1 & FLAGS1_CARRIED) || (u.flags3 & FLAGS3_ITEM_LINKS)) {
        u.set_path_goal(u.pos.x, u.pos.y, u.pos.z, PATH_GOAL_SLEEP_HERE);
        job->pos.x = u.pos.x, job->pos.y = u.pos.y, job->pos.z = u.pos.z;
    }
    if (job->pos.x != u.pos.x || job->pos.y != u.pos.y || job->pos.z != u.pos.z) return;
    u.unconscious = std::max<int16_t>(u.unconscious, 2);
    // Sleep wins back 20 a tick, and advance_needs may add 1 again later in the same tick. At a
    // net 19, a sleeper at 65000 needs about 3400 ticks to come down to 300.
    u.sleepiness_timer = std::max(0, u.sleepiness_timer - 20);
    // The sleeper is laid down here, before check_falling_over looks for unconscious units that
    // are still upright and reports a fall.
    if (!(u.flags1 & UNIT_FLAGS1_PRONE)) {
        u.remove_occupancy();
        u.knock_down();
    }
    int32_t &stage = job->completion_timer;  // the job's sleep stage
    if (job->job_type == JOB_REST) {
        advance_rest(u, stage);
        return;
    }
    // Stage 0 means the sleep is over and a positive stage that it goes on; a negative one takes
    // neither branch. A unit still above 2 at stage 0 is knocked out and keeps the job until its
    // count has come down.
    if (stage == 0) {
        const bool a = (job->flags & JOB_SLEEP_QUALITY_A) != 0, b = (job->flags & JOB_SLEEP_QUALITY_B) != 0;
        // The two bits make a grade: A alone is 1, B alone 2, both 3. The thought then has
        // strength 10, 20 or 30, and grade 0 gives none.
        const int32_t q = a && b ? 3 : b ? 2 : a ? 1 : 0;
        if (q > 0) give_thought(u, 54, q, 0, 10 * q);
        if (u.unconscious <= 2) {
            u.unconscious = q > 0 ? -1 : 0;
            end_sleep(u);
        }
    } else if (stage > 0) {
        // A drop to 0 does not wake the unit on this tick: the branch above ends the sleep on the
        // next one, unless the schedule below sets the stage back to 1.
        stage = u.sleepiness_timer > 300 ? 1 : 0;
        // What the sleeper dreams stays fresh for as long as the sleep goes on.
        if (stage == 1 && u.current_soul)
            for (emotion_entryst *e : u.current_soul->personality.emotions)
                if (e && e->kind >= THOUGHT_DREAM_FIRST && e->kind <= THOUGHT_DREAM_LAST && e->magnitude != 0) {
                    e->year = year;
                    e->tick = season_count;
                }
        // A sleeper whose day is set sleeps through its hours of rest.
        if (u.schedule_id != -1)
            if (const schedulest *s = find_entity_by_id(world.schedules, u.schedule_id);
                s && s->get_current_activity() == SCHEDULE_ACTIVITY_SLEEP)
                stage = 1;
    }
}

void settle_need_exemptions(unitst &u, status_tick_statest &state)
{
    // Everyone starts out exempt and the cases below take that away. In the keepstead a player's
    // unit that can learn has all the needs, one that cannot has hunger alone and only if it
    // grazes, and the rest have none unless a mood brings them.
    bool h = true, s = true;
    if (gamemode == GAMEMODE_ADVENTURE) {
        if (&u == world.adventurer) h = s = false;
    } else {
        if (u.is_player_civ_member()) {
            if (u.can_learn()) {
                h = s = false;
            } else {
                h = !u.has_caste_flag(CASTE_RAW_FLAG_GRAZER);
            }
        }
        if (u.mood == 5 || u.mood == 6 || u.mood == 7 || u.mood == 9) h = s = false;
    }
    // This must stay last, as it overrules the cases above: these states suspend the needs even of
    // a citizen or the adventurer.
    if ((u.mood >= 0 && u.mood <= 4) || u.soldier_mood == 0) h = s = true;
    state.exempt_hunger = h;
    state.exempt_thirst_sleep = s;
}

// The needs go unmet a little more now and then; one long unmet weighs on
// the unit, the more so the longer it goes unmet.
void feel_unmet_needs(unitst &u)
{
    constexpr int32_t THOUGHT_UNMET_NEED = 180;
    if (!u.current_soul || precise_phase % 144 != 0 || season_count % 10 != 0 || !u.not_child_or_baby()) return;
    if (gamemode == GAMEMODE_ADVENTURE) {
        u.current_soul->personality.update_needs();
        return;
    }
    if (season_timer % 7 != 0) return;
    u.current_soul->personality.update_needs();
    if (season_timer % 840 != 0) return;
    const std::vector<need_entryst *> &needs = u.current_soul->personality.need;
    // The more needs a unit has, the weaker each one speaks: 8 needs give 20 / 8 = 2, or 6 for one
    // below -99999, while 25 give 0, raised to 1. The inner bound keeps an empty list from
    // dividing by zero.
    const int32_t strength = std::max<int32_t>(20 / std::max<int32_t>(int32_t(needs.size()), 1), 1);
    for (const need_entryst *n : needs)
        if (n && n->level < -9999)
            give_thought(u, THOUGHT_UNMET_NEED, n->type, n->spec_id, n->level < -99999 ? 3 * strength : strength);
}

bool advance_needs(unitst &u, const status_tick_statest &state)
{
    using namespace status_need_parts;
    feel_unmet_needs(u);
    const bool eats = needs_food(u), drinks = u.needs_drink(), sleeps = needs_sleep(u);
    if (!eats) u.hunger_timer = 0;
    if (!drinks) u.thirst_timer = 0;
    if (!sleeps) u.sleepiness_timer = 0;

    if (u.stomach_content > 0) u.stomach_content = std::max(0, u.stomach_content - 5);
    if (u.stomach_food > 0) {
        if (!state.exempt_hunger) add_stored_fat(u, 5);
        u.stomach_food = std::max(0, u.stomach_food - 5);
    }
    if (u.vomit_timeout > 0) --u.vomit_timeout;

    const bool keepstead = gamemode != GAMEMODE_ADVENTURE;
    const bool nursing_tick = precise_phase % 1440 == 0;
    if (!state.exempt_hunger) {
        if (u.stored_fat > 0) {
            const int32_t m = std::min(u.get_physical_attribute(ATTRIBUTE_RECUPERATION), 2000);
            // A higher attribute lowers both limits and so burns fat faster. With m = 1500, l is
            // 250000: fat above 500000 loses 0 to 18 a tick, above 250000 it loses 0 to 9, and
            // below that 1 on about one tick in ten.
            const int32_t l = (2000 - m) * 500;
            if (u.stored_fat > 2 * l)
                add_stored_fat(u, -(fast_random_below(m + 400) / 100));
            else if (u.stored_fat > l)
                add_stored_fat(u, -(fast_random_below(m + 400) / 200));
            else if (fast_random_below(10) == 0)
                add_stored_fat(u, -1);
        }
        if (eats) {
            const int32_t old = u.hunger_timer;
            u.hunger_timer += 1 + (nursing_tick ? count_nursing_babies(u) : 0);
            if (keepstead) {
                threshold_thought(u, old, u.hunger_timer, 65000, 50);
                threshold_thought(u, old, u.hunger_timer, 85000, 51);
            }
        }
    }
    if (!state.exempt_thirst_sleep) {
        if (drinks) {
            const int32_t old = u.thirst_timer;
            u.thirst_timer += 1 + (nursing_tick ? count_nursing_babies(u) : 0);
            if (keepstead) {
                threshold_thought(u, old, u.thirst_timer, 35000, 48);
                threshold_thought(u, old, u.thirst_timer, 60000, 49);
            }
        }
        if (sleeps) {
            ++u.sleepiness_timer;
            if (keepstead) {
                // Equality is enough here, because this timer rises by exactly one at a time.
                if (u.sleepiness_timer == 65000) give_thought(u, 46, -1, 0, 100);
                if (u.sleepiness_timer == 160000) give_thought(u, 47, -1, 0, 100);
            } else {
                u.sleepiness_timer = std::min(u.sleepiness_timer, 5184000);
            }
        }
    }

    const int32_t starve_at = keepstead ? 100000 : 5184000;
    const int32_t thirst_at = keepstead ? 75000 : 864000;
    if (u.hunger_timer >= starve_at) {
        // Fat buys time past the limit at 10 a tick on top of the usual burn: with an empty
        // stomach, 50000 lasts at most 5000 ticks. Thirst has no such reserve.
        if (u.stored_fat > 0)
            add_stored_fat(u, -10);
        else if (kill_unit_in_tick(u, DEATH_CAUSE_STARVATION))
            return true;
    }
    if (u.thirst_timer >= thirst_at && kill_unit_in_tick(u, DEATH_CAUSE_THIRST)) return true;
    return false;
}
