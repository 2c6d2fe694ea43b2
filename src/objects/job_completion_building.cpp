// The completions that work on a building over many work periods: raising a
// building one construction stage at a time, with the bookkeeping of its best
// builder, and taking it down stage by stage.

#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_completion.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Both jobs run on the job's completion_timer, which is negative before the first call, drops by
// one per call and at zero moves the building's stage by one. Construction first checks that the
// item, the site and the worker's place allow work, then counts down, and when the last stage is
// reached it completes the building, pays and ends the job itself. Demolition walks the stages
// down to -1 and then removes the building. A true answer means the job was cancelled or the
// worker is not yet at its path goal.
constexpr uint32_t BUILDING_FLAG_SITE_CLUTTERED = 1u << 1;
// The worker must find its way again before it works on.
constexpr uint32_t JOB_FLAG_REPATH = 1u << 5;
constexpr int16_t REASON_JOB_ITEM_LOST = 52;
constexpr int16_t SKILL_MINING_WELL = 0;
constexpr int16_t SKILL_CARPENTRY = 2;
constexpr int16_t SKILL_MASONRY = 4;
constexpr int16_t SKILL_METALSMITHING = 28;
constexpr uint32_t DESIGN_TRIPLE_WORK = 1u << 0;
constexpr uint32_t DESIGN_NO_BOOKKEEPING = 1u << 1;
constexpr int16_t BUILDING_TYPE_WELL_KIND = 18;

int32_t stage_build_time(const buildingst &b) { return b.get_stage_weight(); }

// The material range is tested first, then metal inorganics (type 0); whatever is left, including
// an inorganic index with no raw, counts as masonry.
int16_t builder_skill(const buildingst &b)
{
    if (b.mat_type >= 419 && b.mat_type <= 618) return SKILL_CARPENTRY;
    const auto &inorganics = world.raws.inorganics.inorganics;
    if (b.mat_type == 0 && b.mat_index >= 0 && (size_t)b.mat_index < inorganics.size() && inorganics[(size_t)b.mat_index] &&
        inorganics[(size_t)b.mat_index]->material.flags.is_set(MATERIAL_FLAG_IS_METAL))
        return SKILL_METALSMITHING;
    return SKILL_MASONRY;
}

// The work count of the unit's figure on the building, and the best builder.
void keep_builder_record(unitst &u, buildingst &b, int16_t skill)
{
    if (!b.is_actual()) return;
    building_designst *d = static_cast<building_actualst &>(b).design;
    if (!d || (d->design_flags & DESIGN_NO_BOOKKEEPING)) return;
    // Only unbroken runs count. If one figure works 12 calls and another then works 8, the count
    // restarts at the change and reaches 8, so the record of 12 and its holder in id1 stay. The
    // first figure would also start from zero on its return.
    if (d->design_id_c != u.hist_figure_id) d->design_value_b = 0;
    d->design_id_c = u.hist_figure_id;
    ++d->design_value_b;
    if (d->design_value_b > d->design_count) {
        // The skill is stored again on each call that lengthens the record, so it is the holder's
        // level at the end of its longest run.
        d->design_value_a = (int16_t)u.get_effective_skill(skill);
        d->id1 = u.hist_figure_id;
        d->design_count = d->design_value_b;
    }
}

void pay_best_builder(const buildingst &b)
{
    // The cast below is valid only for an actual building, so this test must come first.
    if (!b.is_actual()) return;
    const building_designst *d = static_cast<const building_actualst &>(b).design;
    if (!d || d->id1 == -1 || (d->design_flags & DESIGN_NO_BOOKKEEPING)) return;
    if (unitst *best = get_unit_by_figure_id(world.units_all, d->id1)) best->receive_job_pay();
}

void put_down_hauled(unitst &u, jobst &job, buildingst &b)
{
    itemst *item = u.get_hauled_item();
    if (!item) return;
    if (job.has_item(item)) {
        // Walks from the back so that removing an entry does not shift those still to be checked.
        for (size_t i = u.inventory.size(); i-- > 0;)
            if (u.inventory[i]->item == item) u.remove_inventory_item((int32_t)i);
        b.add_contained_item(item);
        item->flags &= ~(1u << 24);
    } else {
        u.drop_inventory_item(item);
    }
}

bool construct(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    buildingst *b = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if ((job.flags & JOB_FLAG_ITEM_LOST) || !b) {
        cancel_job_with_reason(u, REASON_JOB_ITEM_LOST);
        return true;
    }
    if (b->flags & BUILDING_FLAG_SITE_CLUTTERED) {
        finished = true;
        experience = 0;
        return false;
    }
    // This comes before the position test, so an item of the job reaches the building even if the
    // worker still has to walk to its goal.
    put_down_hauled(u, job, *b);
    if (job.flags & JOB_FLAG_REPATH) {
        job.flags &= ~JOB_FLAG_REPATH;
        u.clear_path();
    }
    if (u.pos.x != u.path_goal.x || u.pos.y != u.path_goal.y || u.pos.z != u.path_goal.z) return true;
    // -1 means nothing stands in the way; any other value is itself the reason given for the
    // cancellation.
    if (const int32_t reason_kind = b->check_site_submerged(); reason_kind != -1) {
        cancel_job_with_reason(u, reason_kind, false);
        return true;
    }
    if (job.completion_timer < 0) {
        job.completion_timer = stage_build_time(*b);
        return false;
    }
    const int16_t skill = builder_skill(*b);
    if (job.completion_timer > 0) {
        --job.completion_timer;
        keep_builder_record(u, *b, skill);
        // The timer has already been lowered, so a stage of 10 trains at 5 and at 0, twice in all,
        // and a stage of 30 trains six times.
        if (job.completion_timer % 5 == 0) {
            u.add_skill_experience(skill, 1);
            u.exercise_skill_attributes(skill, 5);
            if (b->get_type() == BUILDING_TYPE_WELL_KIND) {
                u.add_skill_experience(SKILL_MINING_WELL, 1);
                u.exercise_skill_attributes(SKILL_MINING_WELL, 5);
            }
        }
        return false;
    }
    // The stage is raised and then compared again, so the last stage completes in the same call.
    // With a count of 3 and a start at 0, two periods end in a new timer and the third falls
    // through to completion.
    if (b->get_stage() < b->get_stage_count()) b->set_stage(int16_t(b->get_stage() + 1));
    if (b->get_stage() < b->get_stage_count()) {
        job.completion_timer = stage_build_time(*b);
        return false;
    }
    b->complete_construction(true);
    u.receive_job_pay();
    pay_best_builder(*b);
    u.clear_path();
    // The job is ended here and not by the caller, which is why finished is false; nothing after
    // this line reads the job.
    u.cancel_job(true, 30, false, nullptr);
    finished = false;
    if (!u.current_job && u.urgent_needs_met()) u.seek_job(true, false, true);
    return false;
}

bool take_down(unitst &u, jobst &job, bool &finished)
{
    buildingst *b = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (!b) return false;
    if (job.completion_timer > 0) {
        --job.completion_timer;
        for (int32_t attribute : {0, 2, 3}) u.gain_physical_attribute_exp(attribute, 1);
        u.gain_mental_attribute_exp(10, 1);
        return false;
    }
    // A negative timer skips this block, so the first call only starts a period. A building at
    // stage 2 goes through 1 and 0 to -1, three periods, and is removed in the call that reaches
    // -1.
    if (job.completion_timer == 0) {
        if (b->get_stage() >= 0) b->set_stage(int16_t(b->get_stage() - 1));
        if (b->get_stage() == -1) {
            u.receive_job_pay();
            finished = true;
            b->remove_from_world(false, false, false);
            return false;
        }
    }
    job.completion_timer = 10;
    return false;
}

}  // namespace

// The number of countdown calls one construction stage takes: 30 when the design carries the flag,
// else 10, also for a building without a design.
int32_t buildingst::get_stage_weight() const
{
    const auto *actual = is_actual() ? static_cast<const building_actualst *>(this) : nullptr;
    return actual && actual->design && (actual->design->design_flags & DESIGN_TRIPLE_WORK) ? 30 : 10;
}

bool complete_building_job(unitst &unit, jobst &job, bool &finished, int32_t &experience)
{
    // Every type other than construction is taken down, so the caller must pass only these two
    // jobs.
    if (job.job_type == JOB_CONSTRUCT_BUILDING) return construct(unit, job, finished, experience);
    return take_down(unit, job, finished);
}
