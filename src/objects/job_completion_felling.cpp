// Fell tree (11): the axe the woodcutter needs, the work time that a strong
// axe against soft wood shortens, and the fall of the tree when the work is
// done.

#include <algorithm>

#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_completion.h"
#include "objects/job_skill.h"
#include "units/job_cancel.h"
#include "units/tree_felling.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/plant.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// The axe is checked again on each call, so losing it halfway cancels the job. The first call
// turns the job's base work time into a timer scaled by axe and wood, later calls count it down,
// and the call that finds it at zero fells the tree if one still stands there.
constexpr int16_t FELL_SKILL_AXE = 37;
constexpr int16_t FELL_SKILL_WOODCUTTING = 1;
constexpr int32_t FELL_REASON_LOST_AXE = 75;
constexpr int32_t FELL_TIME_UNKNOWN_MATERIAL = 40;

// Null when no plant stands there or its index lies outside the plant raws; compute_fell_time then
// uses its fixed time.
const materialst *wood_of_tree_at(int16_t x, int16_t y, int16_t z)
{
    const plantst *plant = find_plant_at(world, x, y, z);
    if (!plant) return nullptr;
    const auto &defs = world.raws.plants.plants;
    if (plant->material < 0 || size_t(plant->material) >= defs.size()) return nullptr;
    const plant_rawst *def = defs[size_t(plant->material)];
    return decode_material(world, def->material_types[PLANT_MAT_TREE], def->material_indexes[PLANT_MAT_TREE]);
}

bool is_usable_axe(const itemst *tool)
{
    return tool && tool->get_type() == ITEM_TYPE_WEAPON && item_work_skill(*tool) == FELL_SKILL_AXE &&
           tool->get_edge() >= 1;
}

}  // namespace

void compute_fell_time(int32_t &timer, const unitst &unit, const itemst *axe, int16_t x, int16_t y, int16_t z)
{
    (void)unit;
    const materialst *metal = axe ? decode_material(world, axe->get_actual_mat_type(), axe->get_actual_mat_index())
                                  : nullptr;
    const materialst *wood = wood_of_tree_at(x, y, z);
    if (!metal || !wood) {
        timer = FELL_TIME_UNKNOWN_MATERIAL;
        return;
    }
    // With an axe value of 1000 this gives 10000, and quality 3 makes it 16000. Against wood of
    // 4000 a timer of 100 becomes 100 * 4000 / 16000 = 25. An axe no stronger than the wood leaves
    // the timer as it was, and the result is at least 1. The 64-bit type leaves room for the
    // products.
    int64_t g = int64_t(metal->fracture[STRAIN_TYPE_SHEAR]) * 10;
    const int16_t quality = axe->get_quality();
    if (quality > 0) g = g * (quality + 5) / 5;
    const int64_t e = wood->fracture[STRAIN_TYPE_SHEAR];
    if (g > e) timer = int32_t(std::max<int64_t>(int64_t(timer) * e / g, 1));
}

bool complete_fell_tree_job(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    const itemst *axe = unit_work_tool(u);
    if (!is_usable_axe(axe)) {
        cancel_job_with_reason(u, FELL_REASON_LOST_AXE, false);
        return true;
    }
    const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
    if (job.completion_timer < 0) {
        int32_t timer = get_job_work_time(job, u, true, 0);
        compute_fell_time(timer, u, axe, x, y, z);
        job.completion_timer = timer;
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        u.exercise_skill_attributes(FELL_SKILL_WOODCUTTING, 1);
        return false;
    }
    experience = 0;
    // The tile is tested again because the tree may have gone while the work ran; the job then
    // simply ends.
    if (tiletype_is_tree_subclass(world.get_tiletype(x, y, z))) {
        choptree(u, x, y, z);
        // If the worker still has a job after the felling, it is left unfinished and its path is
        // kept.
        if (u.current_job) {
            finished = false;
        } else {
            u.clear_path();
            finished = true;
        }
    } else {
        u.clear_path();
        finished = true;
    }
    world.map_changed = true;
    return false;
}
