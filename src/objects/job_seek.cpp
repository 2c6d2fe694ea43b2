// The next job of a unit that has just finished one: the best posting it may
// take right now, by designation priority, distance and skill, taken at once
// so that a miner goes on to the next tile without waiting for the next
// assignment pass.

#include <vector>

#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_assignment.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t SEEK_SKILL_MINING = 0;
constexpr int16_t SEEK_SKILL_AXE = 37;
constexpr int32_t SEEK_MAX_DISTANCE = 10000;

bool seek_is_designation(int16_t t) { return (t >= 0 && t <= 13) || t == 200 || t == 225; }
bool seek_never_taken(int16_t t)
{
    return (t >= 164 && t <= 172) || t == 176 || t == 177 || t == 207 || t == 208 || t == 226 || t == 227;
}
bool needs_pick(int16_t t) { return (t >= 5 && t <= 10) || t == 13 || t == 200; }

// What keeps the unit from looking for work now.
bool refuses_work(unitst &u, bool seek_designations)
{
    if (u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED))
        return true;
    if (u.current_job || !u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return true;
    if (u.carried_by_id != -1 || u.meeting_counter >= 1 || u.mood != -1 || u.soldier_mood != -1) return true;
    if (is_special_profession(u.profession) || u.counters_over_limits()) return true;
    if ((u.flags3 & UNIT_FLAGS3_BUSY_ELSEWHERE) || !u.is_player_civ_member()) return true;
    if (seek_designations && u.get_hauled_item()) return true;
    u.update_body_capability_flags();
    if (u.usable_grasp_count == 0) return true;
    if (u.get_status_counter(55) || u.get_status_counter(7)) return true;
    if (u.has_committed_activity()) return true;
    return !u.urgent_needs_met();
}

// The tool a designation job asks for is in the worker's hand.
bool has_tool_for(const unitst &u, int16_t t)
{
    if (!needs_pick(t) && t != JOB_FELL_TREE) return true;
    const itemst *tool = unit_work_tool(u);
    if (!tool) return false;
    return item_work_skill(*tool) == (t == JOB_FELL_TREE ? SEEK_SKILL_AXE : SEEK_SKILL_MINING);
}

int32_t distance_to(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    return compute_distance_3d(int16_t(u.pos.x - x), int16_t(u.pos.y - y), int16_t(u.pos.z - z));
}

itemst *hauled_item_of(const jobst &job)
{
    const job_item_linkst *link = job.find_item_link(job.job_type == 44 ? 6 : 2);
    return link ? link->item : nullptr;
}

struct seek_statest {
    unitst &unit;
    uint32_t group;
    // Kept from search to search (the search runs on the simulation thread
    // only), so that collecting work spots allocates nothing once it has grown.
    std::vector<job_work_spotst> &spots;
};

std::vector<job_work_spotst> &kept_spots()
{
    static std::vector<job_work_spotst> spots;
    return spots;
}

// The score of a designation job, 0 when the unit may not take it. The
// score is known from the distance and the priority alone, so a job that
// could not beat `to_beat` is passed over before its permission and its work
// spots are looked at: those only ever turn a score into 0, and only a
// strictly greater score replaces the best.
int32_t designation_score(seek_statest &s, const jobst &job, bool seek_designations, bool construction_only,
                          int32_t to_beat)
{
    const int16_t t = job.job_type;
    if (construction_only || (!seek_designations && t != JOB_GATHER_PLANTS)) return 0;
    unitst &u = s.unit;
    if (!has_tool_for(u, t)) return 0;
    const int32_t d = distance_to(u, job.pos.x, job.pos.y, job.pos.z);
    if (d > SEEK_MAX_DISTANCE) return 0;
    const int32_t score = designation_priority_bonus(world, job.pos.x, job.pos.y, job.pos.z) + SEEK_MAX_DISTANCE - d;
    if (score <= to_beat) return 0;
    if (!u.is_within_area_limits(job.pos.x, job.pos.y, job.pos.z, true)) return 0;
    bool passed_over = false;
    collect_job_work_spots(world, job, true, passed_over, s.spots);
    bool in_group = false;
    for (const job_work_spotst &spot : s.spots) in_group |= spot.group == s.group;
    if (passed_over || !in_group) return 0;
    return score;
}

// The score of an item job; -1 when its item is gone and the job must go.
int32_t item_job_score(const unitst &u, const jobst &job)
{
    const itemst *item = hauled_item_of(job);
    int16_t x = -30000, y = -30000, z = -30000;
    if (item) item->get_map_position(x, y, z);
    if (x == -30000) return -1;
    if (!u.can_reach_tile(x, y, z, false)) return 0;
    const int32_t score = SEEK_MAX_DISTANCE - distance_to(u, x, y, z);
    return score >= 0 ? score : 0;
}

// The score of a building job; -1 when its building is gone.
int32_t building_job_score(unitst &u, jobst &job)
{
    buildingst *building = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (!building) return -1;
    const int16_t cx = (int16_t)building->centerx, cy = (int16_t)building->centery, cz = (int16_t)building->z;
    if (!u.is_within_area_limits(cx, cy, cz, true)) return 0;
    if (job.job_type == JOB_CONSTRUCT_BUILDING) {
        for (const job_item_linkst *link : job.items) {
            int16_t x, y, z;
            if (!link->item) continue;
            link->item->get_map_position(x, y, z);
            if (x == -30000 || (x == cx && y == cy && z == cz)) continue;
            if (!u.can_reach_tile(x, y, z, false)) return 0;
        }
    }
    if (!u.can_reach_tile(cx, cy, cz, false)) return 0;
    // A pump wants a worker who can stand and is not worn out.
    if (job.job_type == 194 && (!u.can_stand_up() || u.exhaustion >= 2000)) return 0;
    const int32_t d = distance_to(u, cx, cy, cz);
    if (d > SEEK_MAX_DISTANCE) return 0;
    int32_t score = SEEK_MAX_DISTANCE - d;
    const int16_t skill = get_job_skill(job, true);
    if (skill >= 0) score += (u.get_effective_skill(skill) + 1) * 20000;
    return score;
}

void take_designation_job(seek_statest &s, jobst &job)
{
    unitst &u = s.unit;
    bool passed_over = false;
    collect_job_work_spots(world, job, false, passed_over, s.spots);
    u.leave_all_activities();
    u.assign_job(&job);
    u.clear_path();
    const job_work_spotst *best = nullptr;
    int32_t best_distance = 0;
    for (const job_work_spotst &spot : s.spots) {
        if (spot.group != s.group) continue;
        const int32_t d = distance_to(u, spot.pos.x, spot.pos.y, spot.pos.z);
        if (!best || d < best_distance) best = &spot, best_distance = d;
    }
    if (best) u.set_path_goal(best->pos.x, best->pos.y, best->pos.z, designation_goal_kind(job.job_type));
}

void take_building_job(unitst &u, jobst &job)
{
    u.leave_all_activities();
    u.assign_job(&job);
    const int16_t t = job.job_type;
    if (t == 175 || t == 181 || t == 182) {
        u.clear_path();
        return;
    }
    if (buildingst *building = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER)) {
        const map_posst d = building_job_goal(world, u, job, *building);
        if (d.x != -30000) u.set_path_goal(d.x, d.y, d.z, PATH_GOAL_ASSIGNED_BUILDING_JOB);
    }
}

}  // namespace

void unitst::seek_job(bool seek_designations, bool skip_building_and_item_jobs, bool construction_only)
{
    if (refuses_work(*this, seek_designations)) return;
    seek_statest s{*this, get_walk_group(world, pos.x, pos.y, pos.z), kept_spots()};
    std::vector<job_postingst> &postings = world.job_handler.postings;
    int32_t best_score = 0;
    int32_t best = -1;
    for (size_t i = 0; i < postings.size(); ++i) {
        job_postingst &posting = postings[i];
        if ((posting.flags & JOB_POSTING_FREE) || !posting.job || (posting.job->flags & JOB_FLAG_SUSPENDED)) continue;
        jobst &job = *posting.job;
        const int16_t t = job.job_type;
        int32_t score = 0;
        if (seek_is_designation(t)) {
            score = designation_score(s, job, seek_designations, construction_only, best_score);
        } else if (seek_never_taken(t)) {
            continue;
        } else {
            if (skip_building_and_item_jobs || !seek_designations) continue;
            if (construction_only && t != JOB_CONSTRUCT_BUILDING) continue;
            score = (job.flags & JOB_FLAG_OPEN_HAUL) ? item_job_score(*this, job) : building_job_score(*this, job);
            if (score < 0) {
                delete_job(&job);
                continue;
            }
        }
        if (score > best_score) best_score = score, best = (int32_t)i;
    }
    if (best == -1) return;
    job_postingst &posting = postings[(size_t)best];
    jobst *job = posting.job;
    if (!job) return;
    job->posting_index = -1;
    if (seek_is_designation(job->job_type)) {
        take_designation_job(s, *job);
    } else if (job->flags & JOB_FLAG_OPEN_HAUL) {
        leave_all_activities();
        assign_job(job);
        clear_path();
    } else {
        take_building_job(*this, *job);
    }
    posting.flags |= JOB_POSTING_FREE;
    posting.job = nullptr;
}
