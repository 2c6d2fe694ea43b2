// Job steps kept with unit behaviour: seeking an infant and carrying it, and
// the general preparation of a job whose type has no step of its own (so far
// the walk to the spot of a drink, sleep or rest job).

#include <cmath>
#include <cstdlib>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t GOAL_INFANT = 89;
constexpr int16_t GOAL_JOB_POSITION = 65;
constexpr int32_t GENERAL_REF_UNIT_INFANT_KIND = 25;
constexpr int32_t REASON_INFANT_INACCESSIBLE = 13;
constexpr int32_t REASON_NO_INFANT = 20;
constexpr int32_t REASON_AREA_INACCESSIBLE = 81;
constexpr uint32_t UNIT_FLAGS4_CARRIES_UNIT = 1u << 18;

void cancel_for(unitst &u, int32_t kind)
{
    job_cancel_reasonst reason;
    reason.kind = (int16_t)kind;
    u.cancel_job(false, 0, false, &reason);
}

// The infant's real position: its cage's when it is inside one.
bool infant_position(const unitst &infant, int16_t &x, int16_t &y, int16_t &z)
{
    x = infant.pos.x, y = infant.pos.y, z = infant.pos.z;
    if (!(infant.flags1 & UNIT_FLAGS1_CAGED)) return x != -30000;
    for (general_refst *ref : infant.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
            if (itemst *cage = ref->get_item()) {
                cage->get_map_position(x, y, z);
                return x != -30000;
            }
    return false;
}

void take_out_of_cage(unitst &infant)
{
    for (size_t i = infant.general_refs.size(); i-- > 0;) {
        general_refst *ref = infant.general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *cage = ref->get_item()) cage->remove_general_ref(GENERAL_REF_CONTAINS_UNIT, infant.id);
        delete ref;
        infant.general_refs.erase(infant.general_refs.begin() + std::ptrdiff_t(i));
    }
    infant.flags1 &= ~UNIT_FLAGS1_CAGED;
}

}  // namespace

void unitst::seek_infant()
{
    jobst *job = current_job;
    if (!job) return;
    unitst *infant = job->get_ref_unit(GENERAL_REF_UNIT_INFANT_KIND);
    if (!infant) {
        cancel_for(*this, REASON_NO_INFANT);
        return;
    }
    if (infant->bearer_id == id) {
        cancel_job(true, 0, false, nullptr);
        return;
    }
    int16_t x, y, z;
    if (!infant_position(*infant, x, y, z) || !can_reach_tile(x, y, z, false)) {
        cancel_for(*this, REASON_INFANT_INACCESSIBLE);
        return;
    }
    const float dx = float(x - pos.x), dy = float(y - pos.y);
    if ((int32_t)std::sqrt(dx * dx + dy * dy) > 1 || z != pos.z) {
        set_path_goal(x, y, z, GOAL_INFANT);
        return;
    }
    infant->remove_occupancy();
    take_out_of_cage(*infant);
    infant->flags1 &= ~UNIT_FLAGS1_CHAINED;
    infant->drop_hauled_items();
    infant->pos = {pos.x, pos.y, pos.z};
    infant->bearer_id = id;
    infant->flags1 &= ~UNIT_FLAGS1_PRONE;
    infant->flags1 |= UNIT_FLAGS1_RIDING;
    world.units_led.push_back(infant);
    flags4 |= UNIT_FLAGS4_CARRIES_UNIT;
    cancel_job(true, 0, false, nullptr);
}

void unitst::gather_job_items()
{
    jobst *job = current_job;
    if (!job) return;
    const int16_t t = job->job_type;
    if (t == 19 || t == 21 || t == JOB_SLEEP || t == JOB_REST || t == 206) {
        if (path_goal.x == job->pos.x && path_goal.y == job->pos.y && path_goal.z == job->pos.z) return;
        const bool use_burrows = !(t == 19 && thirst_timer >= 50000);
        if (!can_reach_tile(job->pos.x, job->pos.y, job->pos.z, use_burrows)) {
            cancel_for(*this, REASON_AREA_INACCESSIBLE);
            return;
        }
        set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_JOB_POSITION);
    }
}
