/*
 * Makes one pass over the world's buildings and then one over the world's job list. The first pass
 * drops unfinished buildings that have no jobs, strips work from unpowered magma buildings, and
 * passes the jobs that remain to offer_jobs. The second handles hauling jobs without a worker,
 * which are either given a slot or deleted. Both passes may delete what they walk over, so each
 * loop is written to survive its list shrinking.
 */
#include "objects/building_job_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/work_switches.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_UNABLE_TO_COMPLETE = 250, ANNOUNCEMENT_JOBS_REMOVED_UNPOWERED = 251;
constexpr int16_t JOB_DESTROY_BUILDING = 88, JOB_STORE_IN_BIN = 44;
constexpr uint32_t JOB_FLAG_SUSPENDED_CHECK = 1u << 1, JOB_FLAG_HAULS_ITEM = 1u << 10;
constexpr int16_t WORKSHOP_MAGMA_FORGE = 6;

bool has_worker(const jobst &job)
{
    return std::any_of(job.general_refs.begin(), job.general_refs.end(), [](general_refst *ref) {
        return ref->get_type() == GENERAL_REF_UNIT_WORKER && ref->get_unit() != nullptr;
    });
}

// Kinds whose jobs are all offered at once; `with_wagons` adds wagons.
bool offers_every_job(int16_t type, bool with_wagons)
{
    switch (type) {
    case 4: case 6: case 7: case 10: case 11: case 12: case 14: case 29: case 30: case 48: case 52: case 53:
    case 54: return true;
    case 32: return with_wagons;
    default: return false;
    }
}

bool is_magma_building(const buildingst &b)
{
    if (b.get_type() == BUILDING_TYPE_WORKSHOP) return b.get_subtype() == WORKSHOP_MAGMA_FORGE;
    if (b.get_type() == BUILDING_TYPE_FURNACE) return b.get_subtype() >= 4 && b.get_subtype() <= 6;
    return false;
}

void announce_at_centre(int16_t type, const std::string &text, int16_t color, const buildingst &b)
{
    announcement_requestst request;
    init_map_pos_spec(request);
    request.type = type;
    request.color = color;
    request.bright = 1;
    request.display_time = 2000;
    request.pos.x = (int16_t)b.centerx;
    request.pos.y = (int16_t)b.centery;
    request.pos.z = (int16_t)b.z;
    add_announcement(world.reports, text, request);
}

// The name and centre are read for the announcement before the building is removed, since it may
// not be usable afterwards.
void give_up_construction(buildingst &b)
{
    const creature_rawst *race = world.raws.creatures.get_creature(plotinfo.race_id);
    std::string name;
    b.get_name(name);
    announce_at_centre(ANNOUNCEMENT_UNABLE_TO_COMPLETE,
                       "The " + (race ? race->name[1] : std::string()) + " were unable to complete the " + name + ".",
                       6, b);
    b.remove_from_world(false, false, false);
}

void strip_magma_jobs(buildingst &b)
{
    bool removed = false;
    for (size_t j = b.jobs.size(); j-- > 0;) {
        // Deleting one job may take others with it, so the index is checked again before use.
        // Demolition jobs stay, so an unpowered building can still be taken down.
        if (j >= b.jobs.size() || b.jobs[j]->job_type == JOB_DESTROY_BUILDING) continue;
        delete_job(b.jobs[j]);
        removed = true;
    }
    if (!removed || option_exceptions < 1) return;
    std::string name;
    b.get_name(name);
    announce_at_centre(ANNOUNCEMENT_JOBS_REMOVED_UNPOWERED, "Jobs removed from unpowered " + name + ".", 4, b);
}

void offer_jobs(buildingst &b)
{
    const int16_t type = b.get_type();
    const bool busy = std::any_of(b.jobs.begin(), b.jobs.end(), [](const jobst *j) { return has_worker(*j); });
    // Type 32 is left out here but included in the test below: with a worker present it offers
    // nothing more, while idle it offers all its jobs.
    if (busy && !offers_every_job(type, false)) return;
    // Walks a copy of the pointers, so a change to b.jobs while slots are assigned cannot upset
    // the loop.
    for (jobst *job : std::vector<jobst *>(b.jobs)) {
        // A suspended job is passed over without ending the loop. For a kind that offers one job,
        // the list suspended, A, B therefore offers A and stops.
        if (job->flags & JOB_FLAG_SUSPENDED_CHECK) continue;
        if (!has_worker(*job) && job->posting_index == -1) assign_job_slot(world.job_handler, job);
        if (!offers_every_job(type, true)) break;
    }
}

// The link role that marks the hauled item is 6 for JOB_STORE_IN_BIN and 2 for other jobs. Null
// means either no such link or a link whose item is gone, and the caller deletes the job in both
// cases.
itemst *hauled_item_of(const jobst &job)
{
    const int32_t role = job.job_type == JOB_STORE_IN_BIN ? 6 : 2;
    for (const job_item_linkst *link : job.items)
        if (link->role == role) return link->item;
    return nullptr;
}

}  // namespace

void check_building_jobs()
{
    // Cleared before the work starts, so a request raised during the passes stays set for the next
    // check.
    assignbuildingjobs = 0;
    std::vector<buildingst *> &all = world.building_handler.all;
    for (size_t i = all.size(); i-- > 0;) {
        // Removing a building can shorten the list by more than one entry, so the index may now
        // lie past the end.
        if (i >= all.size()) continue;
        buildingst &b = *all[i];
        // A building whose first contained item is forbidden is left entirely alone: its
        // construction is not given up and its jobs are not offered.
        if (!b.contained_items.empty() && b.contained_items[0]->item &&
            (b.contained_items[0]->item->flags & ITEM_FLAG_FORBID))
            continue;
        if (b.get_stage() < b.get_stage_count()) {
            if (b.jobs.empty()) {
                give_up_construction(b);
                continue;
            }
        } else if (is_magma_building(b) && b.is_unpowered()) {
            strip_magma_jobs(b);
        }
        if (!b.jobs.empty()) offer_jobs(b);
    }
    job_list_linkst *link = world.job_handler.list.next;
    while (link) {
        // The next link is taken first because delete_job may free the current one.
        job_list_linkst *next = link->next;
        jobst *job = link->item;
        if (job && (job->flags & JOB_FLAG_HAULS_ITEM) && !has_worker(*job)) {
            if (hauled_item_of(*job)) {
                if (job->posting_index == -1) assign_job_slot(world.job_handler, job);
            } else {
                delete_job(job);
            }
        }
        link = next;
    }
}
