/*
 * Walks the flagged map blocks, copies each tile's words into one reused work area and hands it to
 * the makers that fit the tile. A maker checks the designation, gathers the places a worker could
 * stand and, if there is at least one, creates the job and clears the marks on the map. A maker
 * that finds no place returns false and leaves the marks, so a later pass can try again. The
 * block's scan flag and countdown decide whether a pass looks at it at all. The makers read the
 * caller's copy of the tile's words, so it must be filled in before they are called.
 */
#include "world/designation_jobs.h"

#include <initializer_list>

#include "core/random.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// The dig values of a tile's designation word (bits 4-6).
enum : uint32_t {
    DESIGNATED_DIG = 1,
    DESIGNATED_UP_DOWN_STAIR = 2,
    DESIGNATED_CHANNEL = 3,
    DESIGNATED_RAMP = 4,
    DESIGNATED_DOWN_STAIR = 5,
    DESIGNATED_UP_STAIR = 6,
};
constexpr uint32_t OCC_SKIP_JOB_SCAN = 1u << 24;
constexpr uint16_t TILETYPE_SKIPPED_BY_DIG = 389;
// The gathering job's second flag word: which plants it takes.
constexpr uint32_t GATHER_PLANT_BITS = (1u << 2) | (1u << 3) | (1u << 6);
// A block whose tiles are all hidden waits this long, plus up to as much
// again, before its next scan.
constexpr uint32_t HIDDEN_BLOCK_WAIT = 50;

// Paired by index: the first four are the orthogonal steps, the last four the diagonals.
constexpr int NEIGHBOUR_DX[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr int NEIGHBOUR_DY[8] = {0, 0, -1, 1, -1, 1, -1, 1};

bool in_set(uint16_t t, std::initializer_list<uint16_t> set)
{
    for (uint16_t v : set)
        if (t == v) return true;
    return false;
}

// Tiles of these types are worked from a neighbouring tile, as walls are, not from the tile
// itself.
bool smoothed_as_wall(uint16_t t) { return in_set(t, {215, 327, 331, 360, 436}); }
// The same ten types as is_floor_engraving_tile in engravings.cpp, where they decide whether an
// engraving is flagged as a floor one; keep the two lists in step.
bool detailed_as_floor(uint16_t t) { return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489; }
// Walls, fortifications and columns.
bool wall_like(uint16_t t)
{
    return tiletype_is_wall(t) || in_set(t, {65, 322, 323, 356, 432, 490}) || (t >= 79 && t <= 83) || t == 491;
}

// With bits 4 and 5 set and bit 6 clear the result is 3, a channel; 0 means no dig designation.
uint32_t dig_value(uint32_t designation) { return (designation & DESIG_DIG) >> DESIG_DIG_SHIFT; }

bool standable(worldst &world, int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

// Does not test the tile itself: callers must already know that it is standable, or go through
// try_access.
void add_access(worldst &world, designation_work_areast &area, int16_t x, int16_t y, int16_t z)
{
    area.access.push_back({get_walk_group(world, x, y, z), x, y, z});
    area.found = true;
}

void try_access(worldst &world, designation_work_areast &area, int16_t x, int16_t y, int16_t z)
{
    if (standable(world, x, y, z)) add_access(world, area, x, y, z);
}

// Each standable neighbour of (x, y) at level z.
void add_standable_neighbours(worldst &world, designation_work_areast &area, int16_t x, int16_t y, int16_t z)
{
    for (int i = 0; i < 8; ++i) try_access(world, area, int16_t(x + NEIGHBOUR_DX[i]), int16_t(y + NEIGHBOUR_DY[i]), z);
}

// The area is reused from tile to tile, so results of the previous search have to go before
// `found` is consulted; otherwise a job could be made for a tile nobody can reach.
void start_search(designation_work_areast &area)
{
    area.found = false;
    area.access.clear();
}

// Callers other than gathering and track carving pass 0 as second_flags, which leaves the material
// category as it was.
void make_designation_job(worldst &world, int16_t type, int16_t x, int16_t y, int16_t z, uint32_t second_flags)
{
    jobst *job = new_job();
    job->job_type = type;
    job->pos = {x, y, z};
    job->flags |= JOB_FLAG_FROM_DESIGNATION;
    // Gathering and track carving keep their bits in the job's specifics word
    // (its item category), where their steps and markers read them.
    if (type == JOB_GATHER_PLANTS || type == JOB_CARVE_TRACK)
        job->item_category |= second_flags;
    else
        job->material_category |= second_flags;
    make_item_requirements(*job);
    assign_job_slot(world.job_handler, job);
}

// Changes the map's word only. The caller's copy in the work area keeps the old bits, so the rest
// of the scan of that tile still sees the designation as it was read.
void clear_designation_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t bits)
{
    if (map_blockst *block = world.get_map_block(x, y, z)) block->designation[x & 15][y & 15] &= ~bits;
}

}  // namespace

// The occupancy bits are a cheap first test that spares most calls the walk over the active units.
// If they are set but no counting unit is found at the position, the tile is free after all.
bool tile_free_of_creatures(worldst &world, int16_t x, int16_t y, int16_t z, int32_t excluded_unit_id)
{
    if (!(world.get_occupancy(x, y, z) & (OCC_UNIT | OCC_UNIT_PRONE))) return true;
    bool way_around = false;
    // One neighbour with a walk group other than 0 is enough. With none, a creature there has
    // nowhere to go, and waiting for it would hold the work up for good, so the tile counts as
    // free.
    for (int i = 0; i < 8 && !way_around; ++i)
        way_around = get_walk_group(world, int16_t(x + NEIGHBOUR_DX[i]), int16_t(y + NEIGHBOUR_DY[i]), z) != 0;
    if (!way_around) return true;
    // Units with any of these flags do not hold up the work, even if their stored position is this
    // tile.
    constexpr uint32_t AWAY = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
    for (const unitst *unit : world.units_active)
        if (!(unit->flags1 & AWAY) && unit->id != excluded_unit_id && unit->pos.x == x && unit->pos.y == y &&
            unit->pos.z == z)
            return false;
    return true;
}

bool has_removable_construction_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
    if (!tiletype_is_construction(world.get_tiletype(x, y, z))) return false;
    const constructionst *construction = get_construction(world, x, y, z);
    return !construction || !(construction->flags & 0x2);
}

// Gathers access tiles kind by kind, then picks the job type. The order of the steps matters: the
// last-resort places are tried only while `found` is still false, so moving them up would offer
// them even when better ones exist.
bool make_dig_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area)
{
    const uint32_t d = dig_value(area.designation);
    if (d == 0) return false;
    // A creature above a future ramp, or on the tile to be channelled, holds the job back. The
    // designation stays in place for another try.
    if (d == DESIGNATED_RAMP && !tile_free_of_creatures(world, x, y, int16_t(z + 1), -1)) return false;
    if (d == DESIGNATED_CHANNEL && !tile_free_of_creatures(world, x, y, z, -1)) return false;
    start_search(area);
    const int16_t up = int16_t(z + 1), down = int16_t(z - 1);
    const bool stairs = d == DESIGNATED_UP_DOWN_STAIR || d == DESIGNATED_DOWN_STAIR || d == DESIGNATED_UP_STAIR;
    // A channel's neighbours are added further down, after the tile below, so its access list
    // starts with the place underneath.
    if (d != DESIGNATED_CHANNEL) add_standable_neighbours(world, area, x, y, z);
    // Stairs can also be worked from the level above, but only where that tile is open downward;
    // then its neighbours and the tile itself all count.
    if (stairs && tile_is_open_downward(world, x, y, up, true, false, false, true, 0)) {
        add_standable_neighbours(world, area, x, y, up);
        try_access(world, area, x, y, up);
    }
    // For kinds that lead downward a worker may stand directly underneath, provided the tile there
    // is one of these types; merely being standable is not enough.
    if (d == DESIGNATED_UP_DOWN_STAIR || d == DESIGNATED_CHANNEL || d == DESIGNATED_DOWN_STAIR) {
        const uint16_t below = world.get_tiletype(x, y, down);
        if (standable(world, x, y, down) &&
            (is_tiletype_family_e(below) || tiletype_is_up_stair(below) || tiletype_is_up_down_stair(below)))
            add_access(world, area, x, y, down);
    }
    if (d == DESIGNATED_CHANNEL) add_standable_neighbours(world, area, x, y, z);
    if (d == DESIGNATED_RAMP) {
        // A reason of 0 means nothing blocks work on the tile above. Its neighbours join those on
        // the ramp's own level, and the spot right over the ramp is taken only when neither level
        // gave any.
        const bool workable = get_tile_work_block_reason(world, x, y, up, 1) == 0;
        if (workable) add_standable_neighbours(world, area, x, y, up);
        if (workable && !area.found) try_access(world, area, x, y, up);
    }
    // Standing on the very tile to be dug out is the last resort for these two kinds.
    if ((d == DESIGNATED_CHANNEL || d == DESIGNATED_DOWN_STAIR) && !area.found) try_access(world, area, x, y, z);
    // A worker one level down beside the tile, reaching up over the edge.
    if (tiletype_is_solid(world.get_tiletype(x, y, down)))
        for (int i = 0; i < 8; ++i) {
            const int16_t nx = int16_t(x + NEIGHBOUR_DX[i]), ny = int16_t(y + NEIGHBOUR_DY[i]);
            // Both parts are needed: footing on the lower level, and open space above it through
            // which the worker reaches the edge.
            if (standable(world, nx, ny, down) && is_tiletype_family_e(world.get_tiletype(nx, ny, down)) &&
                tiletype_is_open_space(world.get_tiletype(nx, ny, z)))
                add_access(world, area, nx, ny, down);
        }
    if (!area.found) return false;
    int16_t type = JOB_DIG;
    switch (d) {
    case DESIGNATED_DIG:
        // A plain dig mark on such a tile means taking stairs away, so it gets a different job
        // from ordinary digging.
        if (tile_is_wall_like(world, x, y, z, false, true)) type = JOB_REMOVE_STAIRS;
        break;
    case DESIGNATED_UP_DOWN_STAIR: type = JOB_CARVE_UP_DOWN_STAIRCASE; break;
    case DESIGNATED_CHANNEL: type = JOB_DIG_CHANNEL; break;
    case DESIGNATED_RAMP: type = JOB_CARVE_RAMP; break;
    case DESIGNATED_DOWN_STAIR: type = JOB_CARVE_DOWNWARD_STAIRCASE; break;
    // Stands for value 6, the upward stair; the scan passes only values 1 to 6 to this maker.
    default: type = JOB_CARVE_UPWARD_STAIRCASE; break;
    }
    make_designation_job(world, type, x, y, z, 0);
    // Only the dig bits go, so smoothing or engraving marks on the same tile survive and still get
    // their own job.
    clear_designation_bits(world, x, y, z, DESIG_DIG);
    return true;
}

// Prefers a staircase directly below and the eight neighbours. The construction's own tile is used
// only when none of them can be stood on, since the worker would be standing on what is being
// removed.
bool make_remove_construction_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area)
{
    if (dig_value(area.designation) != DESIGNATED_DIG || !has_removable_construction_at(world, x, y, z) ||
        !tile_free_of_creatures(world, x, y, z, -1))
        return false;
    start_search(area);
    const int16_t down = int16_t(z - 1);
    const uint16_t below = world.get_tiletype(x, y, down);
    if (standable(world, x, y, down) && (tiletype_is_up_stair(below) || tiletype_is_up_down_stair(below)))
        add_access(world, area, x, y, down);
    add_standable_neighbours(world, area, x, y, z);
    if (!area.found) try_access(world, area, x, y, z);
    if (!area.found) return false;
    make_designation_job(world, JOB_REMOVE_CONSTRUCTION, x, y, z, 0);
    clear_designation_bits(world, x, y, z, DESIG_DIG);
    return true;
}

// A feller stands beside the tree, or one level down next to it where the space above is open.
// Unlike digging, this does not ask for solid ground under the tree, and the tree's own tile is
// never offered.
bool make_fell_tree_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area)
{
    if (dig_value(area.designation) != DESIGNATED_DIG || !tiletype_is_tree_subclass(world.get_tiletype(x, y, z)))
        return false;
    start_search(area);
    const int16_t down = int16_t(z - 1);
    for (int i = 0; i < 8; ++i) {
        const int16_t nx = int16_t(x + NEIGHBOUR_DX[i]), ny = int16_t(y + NEIGHBOUR_DY[i]);
        try_access(world, area, nx, ny, z);
        if (standable(world, nx, ny, down) && is_tiletype_family_e(world.get_tiletype(nx, ny, down)) &&
            tiletype_is_open_space(world.get_tiletype(nx, ny, z)))
            add_access(world, area, nx, ny, down);
    }
    if (!area.found) return false;
    make_designation_job(world, JOB_FELL_TREE, x, y, z, 0);
    clear_designation_bits(world, x, y, z, DESIG_DIG);
    return true;
}

// Wall-type tiles are worked from beside, all others from the tile itself. The tile type comes
// from the work area, not from the map.
bool make_smoothing_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area)
{
    const uint32_t marks = area.designation & DESIG_WORK_MARKS;
    if (!marks) return false;
    start_search(area);
    const uint16_t t = area.tiletype;
    const bool walled = wall_like(t);
    if (walled || smoothed_as_wall(t))
        add_standable_neighbours(world, area, x, y, z);
    else
        try_access(world, area, x, y, z);
    if (!area.found) return false;
    int16_t type = JOB_SMOOTH_FLOOR;
    // The order settles overlaps: type 79 with the smooth mark becomes a fortification even if it
    // is also marked for engraving, and with the engrave mark alone it gets JOB_DETAIL_WALL.
    // Whatever matches no case is smoothed as floor.
    if (walled && (marks & DESIG_SMOOTH))
        type = JOB_CARVE_FORTIFICATION;
    else if (smoothed_as_wall(t))
        type = JOB_SMOOTH_WALL;
    else if (walled && (marks & DESIG_ENGRAVE))
        type = JOB_DETAIL_WALL;
    else if (detailed_as_floor(t))
        type = JOB_DETAIL_FLOOR;
    make_designation_job(world, type, x, y, z, 0);
    // All work marks are cleared together, so a tile carrying both kinds still yields one job.
    clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
    return true;
}

bool make_track_job(worldst &world, int16_t x, int16_t y, int16_t z, designation_work_areast &area)
{
    // Track marks live in the occupancy word, not the designation word. They travel into the job
    // before being cleared from the map, because the job is then the only place that still holds
    // the directions.
    const uint32_t tracks = area.occupancy & OCC_TRACKS;
    if (!tracks || !standable(world, x, y, z)) return false;
    start_search(area);
    add_access(world, area, x, y, z);
    make_designation_job(world, JOB_CARVE_TRACK, x, y, z, tracks);
    world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
    return true;
}

// `work` records that a tile carries something to do, even if it is hidden or no worker can reach
// it yet; `visible` records that at least one tile is revealed. Together they decide after the
// tile loop whether the block stays flagged and how long it waits.
void scan_designations_for_jobs(worldst &world)
{
    designation_work_areast area;
    for (map_blockst *block : world.map_blocks) {
        if (!block || !(block->flags & BLOCK_JOB_SCAN)) continue;
        // A counter of 3 skips three passes and the block is scanned on the fourth.
        if (block->job_scan_counter > 0) {
            --block->job_scan_counter;
            continue;
        }
        block->job_scan_counter = 0;
        bool work = false, visible = false;
        const int16_t z = block->map_pos.z;
        for (int16_t bx = 0; bx < 16; ++bx)
            for (int16_t by = 0; by < 16; ++by) {
                const int16_t x = int16_t(block->map_pos.x + bx), y = int16_t(block->map_pos.y + by);
                area.tiletype = block->tiletype[bx][by];
                area.designation = block->designation[bx][by];
                area.occupancy = block->occupancy[bx][by];
                // Skipped tiles count neither as work nor as visible, so a block with nothing else
                // of interest loses its scan flag.
                if (area.occupancy & OCC_SKIP_JOB_SCAN) continue;
                const uint16_t t = area.tiletype;
                const bool hidden = (area.designation & DESIG_HIDDEN) != 0;
                const uint32_t d = dig_value(area.designation);
                const bool tree = tiletype_is_tree_subclass(t), constructed = tiletype_is_construction(t);
                // The plain dig value also stands for felling, gathering and removing
                // constructions. Those tiles are kept out here and picked up below, so one
                // designation does not produce two jobs.
                if ((d == DESIGNATED_DIG && !tree && t != TILETYPE_SHRUB && t != TILETYPE_SKIPPED_BY_DIG &&
                     !constructed) ||
                    (d >= DESIGNATED_UP_DOWN_STAIR && d <= DESIGNATED_UP_STAIR)) {
                    work = true;
                    if (!hidden) make_dig_job(world, x, y, z, area);
                }
                if (d == DESIGNATED_DIG) {
                    if (has_removable_construction_at(world, x, y, z)) {
                        work = true;
                        if (!hidden) make_remove_construction_job(world, x, y, z, area);
                    }
                    if (tree) {
                        work = true;
                        if (!hidden) make_fell_tree_job(world, x, y, z, area);
                    }
                    if (t == TILETYPE_SHRUB) {
                        work = true;
                        // Gathering needs no search for access: the gatherer has to stand on the
                        // shrub's own tile.
                        if (!hidden && standable(world, x, y, z)) {
                            make_designation_job(world, JOB_GATHER_PLANTS, x, y, z, GATHER_PLANT_BITS);
                            block->designation[bx][by] &= ~DESIG_DIG;
                        }
                    }
                }
                if (area.designation & DESIG_WORK_MARKS) {
                    work = true;
                    if (!hidden) make_smoothing_job(world, x, y, z, area);
                }
                if (!hidden) visible = true;
                if (area.occupancy & OCC_TRACKS) {
                    work = true;
                    if (!hidden) make_track_job(world, x, y, z, area);
                }
            }
        // The wait is 50 to 100 passes; the random part keeps hidden blocks from all coming due in
        // the same pass.
        if (!visible) block->job_scan_counter = int32_t(HIDDEN_BLOCK_WAIT + random_below(HIDDEN_BLOCK_WAIT + 1));
        // Hidden or unreachable designations keep the flag set. Once it is cleared the scan passes
        // the block by, so code that adds a designation must set it again.
        if (!work) block->flags &= ~BLOCK_JOB_SCAN;
    }
}
