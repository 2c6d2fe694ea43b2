// Posture behaviours: standing up, lying down, emotional collapse and
// mounting.

#include "units/actions/behaviour_posture.h"

#include <vector>

#include "core/random.h"
#include "defs/creature/caste_gait.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"

namespace {

// Given alike to standing up and to lying down.
constexpr int32_t POSTURE_TIMER = 2;

// Lets a caller avoid queuing a second action of a kind that is already under way.
bool has_action(const unitst &u, int32_t kind)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == kind) return true;
    return false;
}

// The kind decides which member of the action's data is filled. Everything other than standing up
// is filled in as lying down, so only these two kinds may be passed.
void queue_timed(unitst &u, int32_t kind)
{
    unit_actionst *a = u.new_action();
    a->kind = kind;
    if (kind == UNIT_ACTION_STAND_UP)
        a->data.stand_up.timer = POSTURE_TIMER;
    else
        a->data.lie_down.timer = POSTURE_TIMER;
}

// The reason a collapse gives a cancelled job; -1 for any other kind.
int16_t collapse_reason(int32_t kind)
{
    // Maps by offset, so the behaviour kinds in each range must stay consecutive and in the same
    // order as the reasons: the first gives 115, the one after it 116. The second range counts up
    // from 123 in the same way.
    if (kind >= BEHAVIOUR_OVERCOME_MORTALLY_AFRAID && kind <= BEHAVIOUR_OVERCOME_GRIEVING)
        return int16_t(115 + (kind - BEHAVIOUR_OVERCOME_MORTALLY_AFRAID));
    if (kind == BEHAVIOUR_TERRIFIED) return 119;
    if (kind == BEHAVIOUR_OVERCOME_TOO_DEPRESSED) return 121;
    if (kind >= BEHAVIOUR_OVERCOME_CATATONIC && kind <= BEHAVIOUR_OVERCOME_EXISTENTIAL_CRISIS)
        return int16_t(123 + (kind - BEHAVIOUR_OVERCOME_CATATONIC));
    return -1;
}

// Does nothing for a unit without a job, so callers need not check first.
void cancel_job_for(unitst &u, int16_t reason_kind)
{
    if (!u.current_job) return;
    job_cancel_reasonst reason;
    reason.kind = reason_kind;
    u.cancel_job(false, 0, false, &reason);
}

// The timer and exertion of a step onto or off a mount, by the unit's gait.
void mount_timing(unitst &u, bool diagonal, int32_t &timer, int32_t &exertion)
{
    const caste_gaitst *gait = nullptr;
    // Fills in gait as well. The exertion is worked out from the finished timer, so the timer has
    // to come first, and without a gait it is 0.
    const int32_t delay = u.get_move_delay(true, true, &gait);
    timer = action_timer_from_delay(delay, diagonal);
    exertion = gait ? action_exertion_per_tick(gait->tail_value, timer) : 0;
}

void mount(unitst &u, unitst *mount_unit)
{
    if (!mount_unit) return;
    // A step is diagonal only when both x and y differ, which goes into the timer.
    const bool diagonal = mount_unit->pos.x != u.pos.x && mount_unit->pos.y != u.pos.y;
    int32_t timer = 0, exertion = 0;
    mount_timing(u, diagonal, timer, exertion);
    // Cancelling comes before the new action is made; the other way round, the mount action would
    // be cancelled along with the rest.
    u.cancel_all_actions();
    unit_actionst *a = u.new_action();
    a->kind = UNIT_ACTION_MOUNT;
    a->data.mount = {{u.pos.x, u.pos.y, u.pos.z},
                     {mount_unit->pos.x, mount_unit->pos.y, mount_unit->pos.z},
                     mount_unit->id,
                     0,
                     timer,
                     exertion};
}

// Picks at random among the neighbouring tiles on the same level that the unit can step to. With
// none free the destination is its own tile, so the step is not diagonal and the dismount still
// goes ahead.
void dismount(unitst &u)
{
    std::vector<unit_action_posst> tiles;
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
        for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y)
            if ((x != u.pos.x || y != u.pos.y) && u.can_step_to(x, y, u.pos.z, false)) tiles.push_back({x, y, u.pos.z});
    unit_action_posst dest{u.pos.x, u.pos.y, u.pos.z};
    if (!tiles.empty()) dest = tiles[size_t(random_below_int(int32_t(tiles.size())))];
    const bool diagonal = dest.x != u.pos.x && dest.y != u.pos.y;
    int32_t timer = 0, exertion = 0;
    mount_timing(u, diagonal, timer, exertion);
    u.cancel_all_actions();
    unit_actionst *a = u.new_action();
    a->kind = UNIT_ACTION_DISMOUNT;
    a->data.dismount = {{u.pos.x, u.pos.y, u.pos.z}, dest, timer, exertion};
}

}  // namespace

// Answers false, with nothing changed, for kinds outside this family. The collapse kinds have no
// case of their own: they fall out of the switch and are recognised by having a cancel reason.
bool carry_out_posture_behaviour(unitst &u, const unit_behaviour_choicest &choice)
{
    switch (choice.kind) {
    case BEHAVIOUR_STAND_UP: queue_timed(u, UNIT_ACTION_STAND_UP); return true;
    case BEHAVIOUR_LIE_DOWN: queue_timed(u, UNIT_ACTION_LIE_DOWN); return true;
    case BEHAVIOUR_LIE_DOWN_IF_ABLE:
        // A unit already lying down is kept unconscious for at least 2, and a higher count is not
        // cut short. One still standing gets a single lie-down action, however often this is
        // chosen.
        if (u.flags1 & UNIT_FLAGS1_PRONE) {
            if (u.unconscious < 2) u.unconscious = 2;
        } else if (!has_action(u, UNIT_ACTION_LIE_DOWN)) {
            queue_timed(u, UNIT_ACTION_LIE_DOWN);
        }
        return true;
    // Has a collapse reason too, but is handled here so that the unit loses only its job and is
    // not knocked down.
    case BEHAVIOUR_TERRIFIED: cancel_job_for(u, collapse_reason(choice.kind)); return true;
    case BEHAVIOUR_MOUNT: mount(u, choice.target_unit); return true;
    case BEHAVIOUR_DISMOUNT: dismount(u); return true;
    default: break;
    }
    // Looked up before anything is released, so an unknown kind leaves the unit untouched.
    const int16_t reason = collapse_reason(choice.kind);
    if (reason == -1) return false;
    // Overwhelmed: the unit lets go of everything and drops where it is.
    u.release_all_links();
    u.remove_occupancy();
    u.knock_down();
    u.clear_path();
    cancel_job_for(u, reason);
    return true;
}
