// The bodily needs of a unit in keepstead mode, proposed at priority 85:
// drinking, eating and going to sleep, in a bed or where it stands.

#include <cmath>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Weighs thirst, then hunger, then sleepiness, and writes at most one of them into the shared
// choice. Once the choice has reached PRIORITY_NEEDS, the needs after it are passed over, so the
// order of the checks is their rank. Sleep first looks for a bed, for those who search for one,
// and otherwise settles for the unit's own tile; either way the current job must be given up
// before the sleep is offered.
constexpr int32_t REASON_GOING_TO_BED = 49;
constexpr int16_t STATUS_NOTHING_TO_DRINK = 4;
constexpr int16_t STATUS_NOTHING_TO_EAT = 5;

// One chance in 120.
bool one_in_120() { return random_draw() < 17895698u; }

// A mood or one of these job types holds back drinking, eating and sleeping alike.
bool needs_busy(const unitst &u)
{
    if (u.mood != -1) return true;
    const jobst *job = u.current_job;
    if (!job) return false;
    const int16_t t = job->job_type;
    return t == 17 || t == 19 || t == 20 || t == 23 || t == 45 || t == 46;
}

// Gives up the current job for bed; false when the job stays.
bool leave_job_for_bed(unitst &u)
{
    if (u.current_job) {
        job_cancel_reasonst reason;
        reason.kind = REASON_GOING_TO_BED;
        u.cancel_job(false, 0, false, &reason);
        // The cancelling may leave the job in place, so it is looked at again; hauled items are
        // dropped only once the job is gone.
        if (u.current_job) return false;
    }
    u.drop_hauled_items();
    return true;
}

void write_sleep(unitst &u, unit_behaviour_choicest &choice, int32_t kind, int16_t x, int16_t y, int16_t z,
                 int32_t param)
{
    if (!choice.offer(kind, PRIORITY_NEEDS)) return;
    choice.x = x, choice.y = y, choice.z = z;
    choice.target_param = param;
    (void)u;
}

bool try_bed(unitst &u, unit_behaviour_choicest &choice)
{
    // Filled in step with beds, so an index into one is valid for the other.
    std::vector<bed_candidatest> candidates;
    std::vector<buildingst *> beds;
    for (buildingst *bed : world.building_handler.lists[BUILDING_LIST_BED]) {
        if (!bed || bed->get_stage() < bed->get_stage_count()) continue;
        if (!u.can_reach_tile((int16_t)bed->centerx, (int16_t)bed->centery, (int16_t)bed->z, true)) continue;
        // Only x and y count; a bed on another level is as near as its column.
        const float dx = float(bed->centerx - u.pos.x), dy = float(bed->centery - u.pos.y);
        // Until beds rate themselves for a sleeper, an unowned bed serves.
        candidates.push_back({1, (int32_t)std::sqrt(dx * dx + dy * dy)});
        beds.push_back(bed);
    }
    const int32_t best = choose_best_bed(candidates);
    if (best < 0) return false;
    // True although nothing was offered: a bed was found, so the caller must not fall back to the
    // floor.
    if (!leave_job_for_bed(u)) return true;
    buildingst *bed = beds[(size_t)best];
    write_sleep(u, choice, BEHAVIOUR_SLEEP_IN_BED, (int16_t)bed->centerx, (int16_t)bed->centery, (int16_t)bed->z,
                bed->id);
    return true;
}

void try_sleep_where_it_stands(unitst &u, unit_behaviour_choicest &choice, bool busy)
{
    if (busy || !u.can_reach_tile(u.pos.x, u.pos.y, u.pos.z, true)) return;
    // A unit already lying down skips this test, as the prone mark on the tile may be its own.
    if (!(u.flags1 & UNIT_FLAGS1_PRONE) && (world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_UNIT_PRONE)) return;
    if (!leave_job_for_bed(u)) return;
    write_sleep(u, choice, BEHAVIOUR_SLEEP_HERE, u.pos.x, u.pos.y, u.pos.z, -1);
}

}  // namespace

int32_t choose_best_bed(const std::vector<bed_candidatest> &beds)
{
    // The starting values are the bar to beat: a score of 1 needs a distance under 3120, a higher
    // score wins at any distance, a lower one never does. Distances 10, 4, 4 at score 1 give index
    // 1, since a tie keeps the earlier bed. An empty list gives -1.
    int32_t best = -1, best_score = 1, best_distance = 3120;
    for (size_t i = 0; i < beds.size(); ++i) {
        const bed_candidatest &b = beds[i];
        if (b.score > best_score || (b.score == best_score && b.distance < best_distance)) {
            best = (int32_t)i;
            best_score = b.score;
            best_distance = b.distance;
        }
    }
    return best;
}

void unitst::propose_keepstead_needs(unit_behaviour_choicest &choice, unit_situationst &)
{
    if (flags3 & UNIT_FLAGS3_ITEM_LINKED) return;
    if (choice.priority > 84) return;
    bool busy = needs_busy(*this);
    if (gamemode == GAMEMODE_ADVENTURE) return;

    // Certain from 22000, by chance from 20000, never below. The draw is made only inside that
    // band, so reordering the tests would change how many random numbers are used.
    if (!busy && mood == -1 && (thirst_timer >= 22000 || (thirst_timer >= 20000 && one_in_120())) &&
        !get_status_counter(STATUS_NOTHING_TO_DRINK)) {
        bool handled = false;
        propose_drink(choice, handled, false, 2, PRIORITY_NEEDS);
    }
    if (choice.priority >= PRIORITY_NEEDS) busy = true;
    else if (!busy && mood == -1 && !has_caste_flag(CASTE_RAW_FLAG_HUNTS_VERMIN) &&
             !has_caste_flag(CASTE_RAW_FLAG_DIVE_HUNTS_VERMIN) && !has_caste_flag(CASTE_RAW_FLAG_GRAZER) &&
             (hunger_timer >= 45000 || (hunger_timer >= 40000 && one_in_120())) &&
             !get_status_counter(STATUS_NOTHING_TO_EAT)) {
        bool handled = false;
        propose_eat(choice, handled, false, PRIORITY_NEEDS);
    }
    // Type 27 is looked at only here, so it holds back sleep but not drinking or eating.
    if (choice.priority >= PRIORITY_NEEDS || (current_job && current_job->job_type == 27)) busy = true;

    if (sleepiness_timer < 50000) return;
    const bool occupied = current_job || action_countdown > 0;
    if (busy || mood != -1) return;
    // With a job or an action under way only 80000 is enough. An idle unit sleeps for certain from
    // 54000 and by chance from 50000, the floor set by the return above.
    const bool sleeps = occupied ? sleepiness_timer >= 80000
                                 : sleepiness_timer >= 54000 || one_in_120();
    if (!sleeps) return;
    const bool searches = is_player_civ_member() && can_learn();
    if (searches && try_bed(*this, choice)) return;
    try_sleep_where_it_stands(*this, choice, busy);
}
