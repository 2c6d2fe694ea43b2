/*
 * Recounts hauling work and the units able to do it into one array of the world's stock record,
 * where words 0 to 9 count jobs and the words from 10 on count haulers. The job list is walked
 * first, which also ages jobs without a worker and deletes those left too long; then the active
 * units are walked. Because idle jobs age by recounts, calling the recount more often makes them
 * expire sooner.
 */
#include "objects/hauling_counts.h"

#include <algorithm>

#include "defs/professions.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

enum : int16_t {
    JOB_PLACE_IN_TOMB = 37,
    JOB_STORE_IN_STOCKPILE = 38,
    JOB_STORE_IN_BAG = 39,
    JOB_STORE_WEAPON = 41,
    JOB_STORE_ARMOR = 42,
    JOB_STORE_IN_BARREL = 43,
    JOB_STORE_IN_BIN = 44,
    JOB_DUMP_ITEM = 52,
    JOB_STORE_IN_VEHICLE = 228,
};
enum : int32_t { WORD_ALL = 0, WORD_TOMB = 3, WORD_ITEM = 4, WORD_FOOD = 6, WORD_REFUSE = 7, WORD_HAULERS = 10 };
constexpr int32_t IDLE_RECOUNTS_TO_EXPIRE = 20;
constexpr int32_t FIRST_HAUL_LABOR = 1, LAST_HAUL_LABOR = 8, LABOR_HAUL_BODY_NUMBER = 3;
constexpr uint32_t NOT_A_HAULER_FLAGS1 = (1u << 1) | (1u << 25) | (1u << 27);
constexpr int16_t FIRST_MILITARY_PROFESSION = 75, LAST_MILITARY_PROFESSION = 97;

// The job word of each hauling labor (1 to 8); its haulers are counted ten
// words on. Items and bodies stand apart: tomb placements (word 3) share the
// body haulers, so the bodies' haulers are counted in words 13 and 15.
constexpr int32_t WORD_OF_LABOR[LAST_HAUL_LABOR + 1] = {0, 1, 2, 5, 6, 7, 4, 8, 9};

// Guards both counting and expiry: a job type missing here is not counted, aged or deleted by the
// recount.
bool is_hauling_job(int16_t type)
{
    switch (type) {
    case JOB_PLACE_IN_TOMB:
    case JOB_STORE_IN_STOCKPILE:
    case JOB_STORE_IN_BAG:
    case JOB_STORE_WEAPON:
    case JOB_STORE_ARMOR:
    case JOB_STORE_IN_BARREL:
    case JOB_STORE_IN_BIN:
    case JOB_DUMP_ITEM:
    case JOB_STORE_IN_VEHICLE: return true;
    default: return false;
    }
}

// A worker reference whose unit cannot be found counts as no worker, so such a job goes on ageing.
bool has_worker(const jobst &job)
{
    return std::any_of(job.general_refs.begin(), job.general_refs.end(), [](general_refst *ref) {
        return ref->get_type() == GENERAL_REF_UNIT_WORKER && ref->get_unit() != nullptr;
    });
}

// Tomb placements raise only their own word and stay out of the total in word 0; the other hauling
// jobs raise the total and usually one category.
void count_job(const jobst &job, int32_t *words)
{
    switch (job.job_type) {
    case JOB_PLACE_IN_TOMB: ++words[WORD_TOMB]; return;
    case JOB_STORE_IN_STOCKPILE:
        ++words[WORD_ALL];
        // The range test protects the table index. Labor 6 raises word 4; a job with a labor
        // outside 1 to 8 counts in the total only.
        if (job.haul_labor >= FIRST_HAUL_LABOR && job.haul_labor <= LAST_HAUL_LABOR) {
            ++words[WORD_OF_LABOR[job.haul_labor]];
        }
        return;
    case JOB_STORE_IN_BAG:
    case JOB_STORE_IN_BARREL: ++words[WORD_ALL], ++words[WORD_FOOD]; return;
    case JOB_STORE_WEAPON:
    case JOB_STORE_ARMOR:
    case JOB_STORE_IN_BIN:
    case JOB_STORE_IN_VEHICLE: ++words[WORD_ALL], ++words[WORD_ITEM]; return;
    case JOB_DUMP_ITEM: ++words[WORD_ALL], ++words[WORD_REFUSE]; return;
    default: return;
    }
}

// Holding a position is looked up as a link from the unit's historical figure to the keepstead's
// group, so a unit without a figure is not a noble here.
bool noble_of_keepstead(const unitst &unit)
{
    if (unit.hist_figure_id == -1 || plotinfo.group_id == -1) return false;
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    return figure && figure->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, plotinfo.group_id);
}

}  // namespace

bool counts_as_hauler(unitst &unit)
{
    if (unit.flags1 & NOT_A_HAULER_FLAGS1) return false;
    if (unit.relationship_ids[7] != -1 || unit.meeting_counter > 0 || unit.mood != -1) return false;
    if (unit.profession >= FIRST_MILITARY_PROFESSION && unit.profession <= LAST_MILITARY_PROFESSION) return false;
    if (!unit.is_player_civ_member() || unit.has_special_state_bit10() || !unit.can_learn()) return false;
    // This refresh changes the unit, which is why the function takes it by non-const reference. It
    // runs only for units that passed the tests above.
    unit.update_body_capability_flags();
    if (noble_of_keepstead(unit)) return false;
    return unit.profession != PROFESSION_CHILD && unit.profession != PROFESSION_BABY;
}

void count_hauling_jobs_and_haulers()
{
    int32_t *words = world.stock_tracking.hauling_counts;
    std::fill(words, words + WORD_HAULERS, 0);
    job_list_linkst *link = world.job_handler.list.next;
    while (link) {
        // Read before the job can be deleted, so the walk does not depend on the current link
        // afterwards.
        job_list_linkst *next = link->next;
        jobst *job = link->item;
        if (job && is_hauling_job(job->job_type)) {
            // The counter moves only while no worker is found, and is not reset here once one is.
            // The recount that brings it to 20 deletes the job and leaves it out of the counts.
            if (!has_worker(*job) && ++job->wait_counter >= IDLE_RECOUNTS_TO_EXPIRE)
                delete_job(job);
            else
                count_job(*job, words);
        }
        link = next;
    }
    std::fill(words + WORD_HAULERS, words + HAULING_COUNT_WORDS, 0);
    for (unitst *unit : world.units_active) {
        if (!counts_as_hauler(*unit)) continue;
        // Counts the unit even if it has no hauling labor switched on. A unit with labors 3 and 6
        // raises word 10, then words 15 and 14, and word 13 for tombs.
        ++words[WORD_HAULERS];
        for (int32_t labor = FIRST_HAUL_LABOR; labor <= LAST_HAUL_LABOR; ++labor)
            if (unit->labors[labor]) ++words[WORD_HAULERS + WORD_OF_LABOR[labor]];
        if (unit->labors[LABOR_HAUL_BODY_NUMBER]) ++words[WORD_HAULERS + WORD_TOMB];
    }
}

void reset_hauling_stock_record()
{
    std::fill(std::begin(world.stock_tracking.hauling_counts), std::end(world.stock_tracking.hauling_counts), 0);
}
