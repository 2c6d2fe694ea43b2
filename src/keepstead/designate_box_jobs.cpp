// The box designation's closing pass over the job list: a tile whose work is
// already a job drops its order again, erased orders take their jobs with
// them, and the jobs of tiles now under a blueprint are cancelled, their
// orders written back to the tiles that still take them.
#include <vector>

#include "keepstead/designate_box_rules.h"
#include "objects/job.h"
#include "objects/plant_gathering_zone.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

using namespace designate_rules;

// A gathering job of a zone (bit 0 of its specifics word) belongs to the
// zone, not to the tile's order.
bool zone_gathering(const jobst &job) { return job.job_type == JOB_GATHER_PLANTS && (job.item_category & 0x1); }

// Jobs whose order sits in the tile's dig code, so reconcile_jobs clears DESIG_DIG for them. A
// zone's gathering job is left out, because the tile's own gathering order is not its to take.
bool dig_job(const jobst &job)
{
    const int16_t t = job.job_type;
    if (t == JOB_GATHER_PLANTS) return !zone_gathering(job);
    return (t >= JOB_DIG && t <= JOB_DIG_CHANNEL) || t == 13 || t == JOB_REMOVE_STAIRS;
}

// The job types an order of the box makes.
bool order_job(const jobst &job)
{
    const int16_t t = job.job_type;
    if (zone_gathering(job)) return false;
    return (t >= 0 && t <= 13) || t == JOB_REMOVE_STAIRS || t == JOB_CARVE_TRACK;
}

// A cancelled stone or track order does not return to a tile with building occupancy 3, 4 or 6.
// Dig orders are written back without this test.
bool building_blocks_write_back(int16_t x, int16_t y, int16_t z)
{
    const int32_t kind = world.get_building_occupancy(x, y, z);
    return kind == 3 || kind == 4 || kind == 6;
}

// The job type picks the mark to set and the rival mark to drop, if the tile still passes the test
// for that work. Smoothing and fortifying both use DESIG_SMOOTH. A tile that fits no case keeps
// its bits.
void write_back_stone_work(const jobst &job, int16_t x, int16_t y, int16_t z)
{
    if (building_blocks_write_back(x, y, z)) return;
    const int16_t t = job.job_type;
    uint32_t order = 0, dropped = 0;
    if ((t == JOB_DETAIL_WALL || t == JOB_DETAIL_FLOOR) && engravable(x, y, z)) {
        order = DESIG_ENGRAVE, dropped = DESIG_SMOOTH;
    } else if ((t == JOB_SMOOTH_WALL || t == JOB_SMOOTH_FLOOR) && smoothable(x, y, z)) {
        order = DESIG_SMOOTH, dropped = DESIG_ENGRAVE;
    } else if (t == JOB_CARVE_FORTIFICATION && fortifiable(x, y, z)) {
        order = DESIG_SMOOTH, dropped = DESIG_ENGRAVE;
    } else {
        return;
    }
    map_clear_designation_bits(world, x, y, z, dropped);
    if (map_blockst *block = world.get_map_block(x, y, z)) block->designation[x & 15][y & 15] |= order;
    mark_block(x, y, z);
    // Waiting track directions go too, so the tile ends with one kind of stone order.
    world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
}

// The directions come from the job's item_category, into which reconcile_jobs has already merged
// the bits that were waiting on the tile.
void write_back_track(const jobst &job, int16_t x, int16_t y, int16_t z)
{
    if (building_blocks_write_back(x, y, z)) return;
    const uint16_t t = world.get_tiletype(x, y, z);
    if (tiletype_is_construction(t) || !track_tiletype_fits(t)) return;
    set_occupancy_flags(world, x, y, z, job.item_category & OCC_TRACKS);
    map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
}

// A cancelled job's order back on its tile, when the tile still takes it.
void write_back(const jobst &job)
{
    const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
    uint32_t code = 0;
    switch (job.job_type) {
    case JOB_DIG: code = solid(x, y, z) ? DIG_CODE_DIG : 0; break;
    case JOB_FELL_TREE: code = tree_trunk_tile(world.get_tiletype(x, y, z)) ? DIG_CODE_DIG : 0; break;
    case JOB_GATHER_PLANTS: code = shrub_has_gatherables(x, y, z) ? DIG_CODE_DIG : 0; break;
    case 13: code = removable_construction(x, y, z) ? DIG_CODE_DIG : 0; break;
    case JOB_REMOVE_STAIRS: code = solid(x, y, z, false, true) ? DIG_CODE_DIG : 0; break;
    case JOB_CARVE_UPWARD_STAIRCASE: code = solid(x, y, z) ? DIG_CODE_UP_STAIR : 0; break;
    case JOB_CARVE_RAMP: code = solid(x, y, z) ? DIG_CODE_RAMP : 0; break;
    case JOB_CARVE_DOWNWARD_STAIRCASE: code = down_stair_fits(x, y, z) ? DIG_CODE_DOWN_STAIR : 0; break;
    case JOB_CARVE_UP_DOWN_STAIRCASE:
        // The || binds tighter than the ?:, so a solid tile or an existing up stair is enough on
        // its own.
        code = solid(x, y, z) || tiletype_is_up_stair(world.get_tiletype(x, y, z)) ? DIG_CODE_UP_DOWN_STAIR : 0;
        break;
    case JOB_DIG_CHANNEL: code = workable(x, y, z) && z >= 1 ? DIG_CODE_CHANNEL : 0; break;
    case JOB_CARVE_TRACK: write_back_track(job, x, y, z); return;
    default:
        if (job.job_type >= 0 && job.job_type <= JOB_DETAIL_FLOOR) write_back_stone_work(job, x, y, z);
        return;
    }
    // Code 0 means the tile no longer takes the order; reconcile_jobs still deletes the job, and
    // no order is left behind.
    if (code) set_dig_code(x, y, z, code);
}

}  // namespace

namespace designate_rules {

// Walks the whole job list once. Orders already covered by a job are cleared wherever the job
// lies, while cancelling is limited to the box. delete_job runs after the walk, so that no link is
// followed from a job just deleted.
void reconcile_jobs(const designation_boxst &box)
{
    std::vector<jobst *> cancelled;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
        jobst *job = link->item;
        if (!job) continue;
        const int16_t x = job->pos.x, y = job->pos.y, z = job->pos.z;
        // The felling order may lie on another trunk tile than the job's, so the whole body is
        // cleared.
        if (job->job_type == JOB_FELL_TREE) {
            const plantst *plant = find_plant_at(world, x, y, z);
            if (plant && plant->tree) clear_tree_body_orders(*plant);
        }
        if (dig_job(*job)) {
            map_clear_designation_bits(world, x, y, z, DESIG_DIG);
        } else if (job->job_type >= 0 && job->job_type <= JOB_DETAIL_FLOOR) {
            map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
        } else if (job->job_type == JOB_CARVE_TRACK) {
            // The waiting directions are saved in the job before the tile loses them: a job for
            // TRACK_N on a tile ordered TRACK_E goes on with both.
            job->item_category |= world.get_occupancy(x, y, z) & OCC_TRACKS;
            world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
        }
        if (!order_job(*job) || !box.contains(x, y, z)) continue;
        if (box.kind == 35) {
            cancelled.push_back(job);
        } else if (world.get_occupancy(x, y, z) & OCC_ORDER_BLUEPRINT) {
            // This has to follow the clearing above, which would wipe the restored order, and come
            // before delete_job, since it reads the job's position, type and directions.
            write_back(*job);
            cancelled.push_back(job);
        }
    }
    for (jobst *job : cancelled) delete_job(job);
}

}  // namespace designate_rules
