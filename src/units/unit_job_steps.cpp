// Job steps kept with unit behaviour: seeking an infant and carrying it, and
// the general preparation of a job whose type has no step of its own: the
// walk to the spot of a drink, sleep or rest job, and for a workshop job the
// fetching of the items its requirements ask for, then the walk to the
// working spot.

#include <cmath>
#include <cstdlib>

#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Takes a job one step further per call: looks at what is still lacking, sets a single path goal
// or ends the job, and returns, so that a later call goes on from the state it then finds. Seeking
// an infant walks until it is at most a tile away, then puts it on the unit and finishes the job.
// Preparing a job either walks to its spot or goes through the workshop's requirements in order,
// where the first one short of items decides the goal. Both work on current_job and cancel it with
// a reason when the target is missing or out of reach.
constexpr int16_t GOAL_INFANT = 89;
constexpr int16_t GOAL_JOB_POSITION = 65;
constexpr int16_t GOAL_TO_BUILDING_WITH_ITEM = 66;
constexpr int16_t GOAL_FETCH_REQUIREMENT = 68;
constexpr int16_t GOAL_WORKING_SPOT = 69;
constexpr int16_t REASON_NEEDS_ITEM = 23;
constexpr int32_t GENERAL_REF_UNIT_INFANT_KIND = 25;
constexpr int32_t REASON_INFANT_INACCESSIBLE = 13;
constexpr int32_t REASON_NO_INFANT = 20;
constexpr int32_t REASON_AREA_INACCESSIBLE = 81;
// The same bit of flags4 as UNIT_CARRIES_HELD_UNIT in unit_job_carrying.h.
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
    // An x of -30000 means the unit or cage has no place on the map.
    if (!(infant.flags1 & UNIT_FLAGS1_CAGED)) return x != -30000;
    for (general_refst *ref : infant.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
            if (itemst *cage = ref->get_item()) {
                cage->get_map_position(x, y, z);
                return x != -30000;
            }
    // Marked as caged but with no cage to be found: the position is unknown, and the caller treats
    // the infant as inaccessible.
    return false;
}

void take_out_of_cage(unitst &infant)
{
    // Runs backwards so that erasing an entry does not shift one still to be visited. The cage's
    // reference to the infant goes first, since the cage is found through the reference deleted
    // next.
    for (size_t i = infant.general_refs.size(); i-- > 0;) {
        general_refst *ref = infant.general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *cage = ref->get_item()) cage->remove_general_ref(GENERAL_REF_CONTAINS_UNIT, infant.id);
        delete ref;
        infant.general_refs.erase(infant.general_refs.begin() + std::ptrdiff_t(i));
    }
    infant.flags1 &= ~UNIT_FLAGS1_CAGED;
}

// What an item must be to meet the requirement, searched for from the
// workshop by the worker.
item_match_criteriast criteria_of(const job_item_requirementst &req, const unitst &u, int16_t x, int16_t y, int16_t z)
{
    item_match_criteriast c = requirement_criteria(req);
    c.origin_x = x, c.origin_y = y, c.origin_z = z;
    c.searcher = &u;
    return c;
}

const job_item_linkst *find_link(const jobst &job, const itemst *item)
{
    for (const job_item_linkst *link : job.items)
        if (link->item == item) return link;
    return nullptr;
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
    // Already borne by this unit, so the job ends as done and the infant is not put on units_led a
    // second time.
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
    // The distance is cut to a whole number, so a diagonal neighbour (1.41, cut to 1) is near
    // enough while two tiles straight is not. A different level is never near enough.
    if ((int32_t)std::sqrt(dx * dx + dy * dy) > 1 || z != pos.z) {
        set_path_goal(x, y, z, GOAL_INFANT);
        return;
    }
    // Done while pos still names the tile the infant leaves; it is overwritten below.
    infant->remove_occupancy();
    take_out_of_cage(*infant);
    infant->flags1 &= ~UNIT_FLAGS1_CHAINED;
    infant->drop_hauled_items();
    infant->pos = {pos.x, pos.y, pos.z};
    note_unit_moved(*infant);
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
        // Already on the way there, so the path is not set again.
        if (path_goal.x == job->pos.x && path_goal.y == job->pos.y && path_goal.z == job->pos.z) return;
        // For type 19 a thirst of 50000 or more lifts the burrow limit on where the unit may go.
        const bool use_burrows = !(t == 19 && thirst_timer >= 50000);
        if (!can_reach_tile(job->pos.x, job->pos.y, job->pos.z, use_burrows)) {
            cancel_for(*this, REASON_AREA_INACCESSIBLE);
            return;
        }
        set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_JOB_POSITION);
        return;
    }
    buildingst *building = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (!building || !building->is_actual()) return;
    const int16_t cx = (int16_t)building->centerx, cy = (int16_t)building->centery, cz = (int16_t)building->z;

    for (size_t r = 0; r < job->job_items.size(); ++r) {
        const job_item_requirementst &req = *job->job_items[r];
        const item_match_criteriast criteria = criteria_of(req, *this, cx, cy, cz);
        // Counts items, one per link. With a quantity of 3, one item linked and four free ones in
        // the workshop, two of the free ones are linked and the rest stay unclaimed by this job.
        int32_t have = 0;
        for (const building_itemst *held : building->contained_items) {
            if (!held->item || !job_item_matches_item(criteria, *held->item)) continue;
            // An item linked to another requirement of the job counts for neither branch, so one
            // item can't meet two requirements.
            const job_item_linkst *link = find_link(*job, held->item);
            if (link && link->job_item_idx == (int32_t)r) ++have;
            else if (!link && !(held->item->flags & ITEM_FLAG_CLAIMED) && have < req.quantity) {
                job->add_item(held->item, 1, (int32_t)r, -1);
                ++have;
            }
        }
        // Later requirements wait until this one is met, as each path below returns.
        if (have >= req.quantity) continue;
        // What the worker hauls for the job goes to the workshop first.
        if (itemst *hauled = get_hauled_item(); hauled && job->has_item(hauled)) {
            set_path_goal(cx, cy, cz, GOAL_TO_BUILDING_WITH_ITEM);
            job->flags |= JOB_FLAG_WALKING_MOOD;
            return;
        }
        itemst *found = find_nearest_item(criteria);
        if (!found) {
            job_cancel_reasonst reason;
            reason.kind = REASON_NEEDS_ITEM;
            reason.item_type = req.item_type;
            reason.item_subtype = req.item_subtype;
            reason.mat_type = req.mat_type;
            reason.mat_index = req.mat_index;
            // Only what is still short is reported: 3 wanted and 1 at hand gives 2.
            reason.quantity = (int16_t)(req.quantity - have);
            cancel_job(false, 0, false, &reason);
            return;
        }
        int16_t x, y, z;
        item_search_position(*found, x, y, z);
        // Cleared before the new link is added, so that the flag set below marks the item now
        // being fetched and no earlier one.
        job->clear_item_link_flags();
        job_item_linkst *link = job->add_item(found, 1, (int32_t)r, -1);
        link->flags |= 1u;
        job->flags |= JOB_FLAG_FETCHING_ITEM;
        set_path_goal(x, y, z, GOAL_FETCH_REQUIREMENT);
        return;
    }
    // Everything is at hand: to the working spot.
    job->flags |= JOB_FLAG_WALKING_TO_SITE;
    set_path_goal(cx, cy, cz, GOAL_WORKING_SPOT);
}
