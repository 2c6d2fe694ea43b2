/*
 * Keeps creature assignments exclusive by searching the world's cage, zone and chain lists and
 * removing old entries before a new one is made. Cages and zones hold ids, while a chain holds a
 * pointer to its unit and may have jobs that depend on it. Chaining a unit releases it elsewhere
 * first, then settles the chain's own jobs.
 */
#include "keepstead/creature_assignments.h"

#include <algorithm>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

void drop_building_jobs(buildingst &b, int16_t type)
{
    // Walking backwards keeps the indexes still to be visited valid after an erase, and the job
    // leaves the list before it is deleted.
    for (size_t i = b.jobs.size(); i-- > 0;)
        if (jobst *job = b.jobs[i]; job && job->job_type == type) {
            b.jobs.erase(b.jobs.begin() + std::ptrdiff_t(i));
            delete_job(job);
        }
}

void release_unit_assignments(const unitst &unit, const building_chainst *except)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_CAGE])
        if (auto *cage = dynamic_cast<building_cagest *>(b)) {
            auto &ids = cage->assigned_units;
            ids.erase(std::remove(ids.begin(), ids.end(), unit.id), ids.end());
        }
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(b)) {
            auto &ids = zone->assigned_units;
            ids.erase(std::remove(ids.begin(), ids.end(), unit.id), ids.end());
        }
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_CHAIN]) {
        auto *chain = dynamic_cast<building_chainst *>(b);
        if (!chain || chain == except || chain->assigned_unit != &unit) continue;
        // The chained_unit is left alone; only the assignment and the job that would carry it out
        // go.
        chain->assigned_unit = nullptr;
        drop_building_jobs(*chain, CHAIN_UNIT_JOB);
    }
}

void release_item_assignments(itemst &item)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_CAGE])
        if (auto *cage = dynamic_cast<building_cagest *>(b)) {
            auto &ids = cage->assigned_items;
            // Only a cage that lists the item goes on to remove the caged reference, so list and
            // reference go together.
            if (std::find(ids.begin(), ids.end(), item.id) == ids.end()) continue;
            ids.erase(std::remove(ids.begin(), ids.end(), item.id), ids.end());
            item.remove_general_ref(GENERAL_REF_BUILDING_CAGED, cage->id);
        }
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
        if (auto *zone = dynamic_cast<building_civzonest *>(b)) {
            auto &ids = zone->assigned_items;
            ids.erase(std::remove(ids.begin(), ids.end(), item.id), ids.end());
        }
}

void assign_unit_to_chain(building_chainst &chain, unitst &unit)
{
    release_unit_assignments(unit, &chain);
    // This test needs the chain's old assignment, which is why the release above skips this chain
    // and the new unit is set last.
    if (chain.chained_unit == &unit && chain.assigned_unit != &unit) drop_building_jobs(chain, UNCHAIN_UNIT_JOB);
    chain.assigned_unit = &unit;
}
