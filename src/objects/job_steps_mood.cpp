// The strange mood's search for its workshop (job types 53 to 65): until the
// mood has claimed a workshop, the unit looks for a finished, reachable one
// of the kind its job asks for (a glass furnace for glassmaking), walks
// there and claims it; the macabre and fell moods fall back to any craft
// workshop. Once claimed, the general road brings the mood's items.

#include <string>
#include <vector>

#include "core/random.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "world/world.h"

namespace {

constexpr int16_t GOAL_MOOD_ANY_WORKSHOP = 60, GOAL_MOOD_FURNACE = 61, GOAL_MOOD_WORKSHOP = 62;
constexpr int16_t TARGET_KIND_STAND = 3;
constexpr uint32_t ITEM_FLAG_BUILDING_FORBIDDEN = 1u << 19;
constexpr int16_t ANNOUNCEMENT_MOOD_BUILDING_CLAIMED = 91;

bool mood_may_use(const unitst &u, const buildingst &b)
{
    if (!b.is_complete()) return false;
    if (!b.contained_items.empty() && b.contained_items.front()->item &&
        (b.contained_items.front()->item->flags & ITEM_FLAG_BUILDING_FORBIDDEN))
        return false;
    return u.can_reach_tile(int16_t(b.centerx), int16_t(b.centery), int16_t(b.z), true);
}

// `working`: only workshops that can work now (a magma forge over magma).
buildingst *pick(const std::vector<buildingst *> &list, const unitst &u, bool (*fits)(const buildingst &, int16_t),
                 int16_t job_type, bool working)
{
    std::vector<buildingst *> candidates;
    for (buildingst *b : list)
        if (b && fits(*b, job_type) && !(working && b->is_unpowered()) && mood_may_use(u, *b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    return candidates[random_below(uint32_t(candidates.size()))];
}

bool suits(const buildingst &b, int16_t job_type) { return b.suits_mood_job(job_type); }

// The workshops of the other mood crafts: not the farmer's, the mechanic's
// and the like.
bool any_craft_workshop(const buildingst &b, int16_t)
{
    switch (b.get_subtype()) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 7: case 11: case 13: return true;
    default: return false;
    }
}

// The unit has come to the workshop it walked to: the workshop's other jobs
// go, the mood job is attached to it and the claim is announced; the mood's
// deadline starts afresh.
bool claim_workshop(unitst &u, jobst &job)
{
    if (u.path_goal_kind < GOAL_MOOD_ANY_WORKSHOP || u.path_goal_kind > GOAL_MOOD_WORKSHOP) return false;
    if (u.pos.x != u.path_goal.x || u.pos.y != u.path_goal.y || u.pos.z != u.path_goal.z) return false;
    buildingst *b = nullptr;
    for (buildingst *w : world.building_handler.all)
        if (w && w->centerx == u.pos.x && w->centery == u.pos.y && w->z == u.pos.z) b = w;
    if (!b || b->is_unpowered()) return false;
    const bool any_craft = (job.job_type == 57 || job.job_type == 58) && any_craft_workshop(*b, job.job_type);
    if (!b->suits_mood_job(job.job_type) && !any_craft) return false;
    for (int32_t i = int32_t(b->jobs.size()); i-- > 0;) b->delete_job_at(i);
    b->add_job(&job, false);
    std::string text, name;
    u.name.get_native_name(text);
    b->get_name(name);
    announce_about_unit(u, ANNOUNCEMENT_MOOD_BUILDING_CLAIMED, text + " has claimed a " + name + ".", 7, true, 2000);
    u.mood_claimed = 1;
    u.mood_timeout = 50000;
    u.clear_path();
    return true;
}

}  // namespace

void job_strange_mood(unitst &u, unit_situationst *situation)
{
    jobst *job = u.current_job;
    if (!job) return;
    if (job->get_ref_building(GENERAL_REF_BUILDING_HOLDER) || u.mood_claimed) {
        if (u.mood_claimed) run_general_job_step(u, situation);
        return;
    }
    if (claim_workshop(u, *job)) return;
    const int16_t type = job->job_type;
    const bool dark = type == 57 || type == 58;
    const bool searching = u.path_goal.x == u.target_pos.x || u.path_goal.x == -30000 ||
                           (!dark && u.path_goal_kind != GOAL_MOOD_FURNACE && u.path_goal_kind != GOAL_MOOD_WORKSHOP);
    if (!searching) return;

    auto &lists = world.building_handler.lists;
    buildingst *found = nullptr;
    int16_t goal = GOAL_MOOD_WORKSHOP;
    if (type == 64) {
        found = pick(lists[BUILDING_LIST_FURNACE_GLASS], u, suits, type, true);
        goal = GOAL_MOOD_FURNACE;
    } else {
        found = pick(lists[BUILDING_LIST_WORKSHOP_ANY], u, suits, type, true);
        if (dark) {
            goal = GOAL_MOOD_ANY_WORKSHOP;
            if (!found) found = pick(lists[BUILDING_LIST_WORKSHOP_ANY], u, any_craft_workshop, type, false);
        }
    }
    if (!found) return;  // the unit idles until a workshop stands
    u.set_path_goal(int16_t(found->centerx), int16_t(found->centery), int16_t(found->z), goal);
    if (goal == GOAL_MOOD_WORKSHOP) u.set_target_position(u.pos.x, u.pos.y, u.pos.z, TARGET_KIND_STAND, -1);
}
