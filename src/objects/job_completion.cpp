// The end of a unit's work action: the fetch step that picks up an item the
// job needs, the job's work timer, and the completion of the job by its type
// (tile work and digging so far), with the conventions every completion
// shares: pay, the job-done thought, and the next job for the worker.

#include <algorithm>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_lookups.h"
#include "objects/job_skill.h"
#include "objects/animal_training.h"
#include "objects/job_completion.h"
#include "objects/mood_artifact.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/constructions.h"
#include "world/engravings.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace {

constexpr int32_t THOUGHT_JOB_DONE = 112;
constexpr int16_t SKILL_ENGRAVING = 3;
constexpr int16_t SKILL_STONECUTTING = 135;
constexpr int16_t JOB_BRING_TO_DEPOT = 15;
constexpr int16_t JOB_TYPE_REMOVE_CONSTRUCTION = 13;

// The item must lie on the tile the unit was walking to. An item that has moved elsewhere since
// fails the test and is not picked up.
bool stands_at_goal_item(const unitst &u, const itemst &item)
{
    int16_t x, y, z;
    item.get_map_position(x, y, z);
    return x == u.path_goal.x && y == u.path_goal.y && z == u.path_goal.z;
}

// The unit reached an item its job waits for: it takes it up.
bool fetch_step(unitst &u, jobst &job)
{
    // Cleared before the search, so even when nothing is picked up the next call goes on to the
    // job type's own work instead of fetching again.
    job.flags &= ~JOB_FLAG_FETCHING_ITEM;
    if (itemst *hauled = u.get_hauled_item()) u.drop_inventory_item(hauled);
    // Searches from the last link back and stops at the first one with bit 1 set, so one call
    // handles one item. The break also keeps the index valid after detach_item_at changes the
    // list.
    for (size_t i = job.items.size(); i-- > 0;) {
        job_item_linkst *link = job.items[i];
        if (!(link->flags & 1u)) continue;
        link->flags &= ~1u;
        itemst *item = link->item;
        if (item && stands_at_goal_item(u, *item)) {
            // Remembers whether the job already had an item marked lost. Detaching and adding the
            // same item again must not leave that flag newly set, but an earlier loss has to stay
            // recorded.
            const uint32_t missing_before = job.flags & JOB_FLAG_ITEM_LOST;
            // Copied out before the detach, because the link is not to be relied on afterwards and
            // the item must return with the same role and requirement.
            const int32_t role = link->role, requirement = link->job_item_idx;
            job.detach_item_at(i);
            item->remove_all_refs(2);
            job.add_item(item, role, requirement, -1);
            if (!missing_before) job.flags &= ~JOB_FLAG_ITEM_LOST;
            u.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
            (void)JOB_BRING_TO_DEPOT;
        }
        break;
    }
    u.clear_path();
    return true;
}

// The work timer; true when the job is ready to complete.
bool work_timer_done(unitst &u, jobst &job, int16_t practice_skill)
{
    // A negative timer means work has not started, and that call only sets the duration. With a
    // work time of 3, the first call sets 3, the next three count down to 0, and the fifth returns
    // true.
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, u, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        if (practice_skill >= 0) u.exercise_skill_attributes(practice_skill, 1);
        return false;
    }
    return true;
}

void job_done_thought(unitst &u, int16_t job_type)
{
    thought_circumstancest thought;
    thought.kind = THOUGHT_JOB_DONE;
    thought.subject = job_type;
    thought.strength = 50;
    u.add_emotion(thought);
}

// Picks one of seven values by the tile's family or material; the first test that matches wins,
// and other covers tiles that match none.
int16_t family_pick(uint16_t t, int16_t a, int16_t b, int16_t c, int16_t d, int16_t ice, int16_t constructed,
                    int16_t other)
{
    if (is_tiletype_family_a(t)) return a;
    if (is_tiletype_family_b(t)) return b;
    if (is_tiletype_family_c(t)) return c;
    if (is_tiletype_family_d(t)) return d;
    if (tiletype_is_ice(t)) return ice;
    if (tiletype_is_construction(t)) return constructed;
    return other;
}

bool is_rough_wall(uint16_t t) { return t == 215 || t == 327 || t == 331 || t == 360 || t == 436; }
// Tiles 473 to 476 count as smooth too, so the smoothing job leaves them alone instead of swapping
// them for a value from smoothed_tiletype.
bool is_smooth_floor(uint16_t t) { return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489; }

// The offset of a track direction set within its run of fifteen.
int32_t track_offset(uint32_t dirs)
{
    const bool n = dirs & TRACK_N, s = dirs & TRACK_S, e = dirs & TRACK_E, w = dirs & TRACK_W;
    const int32_t count = n + s + e + w;
    if (count == 4) return 14;
    // With three directions the missing one decides: no west gives 10, no east 11, no south 12, no
    // north 13.
    if (count == 3) return !w ? 10 : !e ? 11 : !s ? 12 : 13;
    if (count == 2) {
        if (n && s) return 4;
        if (n && e) return 5;
        if (n && w) return 6;
        if (s && e) return 7;
        if (s && w) return 8;
        return 9;
    }
    // An empty set would also land on 3 here, so callers must rule it out first, as
    // carved_track_tiletype does.
    return n ? 0 : s ? 1 : e ? 2 : 3;
}

}  // namespace

uint16_t smoothed_tiletype(uint16_t t)
{
    // Tiles 515 to 604 are six runs of fifteen track shapes, one run per floor. Tile 537 gives
    // (537 - 515) / 15 = 1, so it goes back to floor 44.
    if (t >= 515 && t <= 604) {
        static constexpr uint16_t FLOORS[] = {43, 44, 45, 46, 47, 489};
        return FLOORS[(t - 515) / 15];
    }
    if (t >= 605 && t <= 694) {
        static constexpr uint16_t RAMPS[] = {233, 234, 235, 236, 241, 514};
        return RAMPS[(t - 605) / 15];
    }
    return (uint16_t)family_pick(t, 43, 44, 45, 46, 47, 489, 43);
}

// New directions are added to those the tile already has, so carving extends a track. A family b
// floor with north carved, given east, becomes 530 + 5 = 535.
uint16_t carved_track_tiletype(uint16_t t, uint32_t directions)
{
    const uint32_t dirs = (directions | tiletype_track_directions(t)) & TRACK_MASK;
    if (!dirs) return t;
    const int32_t base = is_tiletype_family_e(t) ? family_pick(t, 605, 620, 635, 650, 665, 680, 605)
                                                 : family_pick(t, 515, 530, 545, 560, 575, 590, 515);
    return (uint16_t)(base + track_offset(dirs));
}

namespace {

// Carving, smoothing, engraving and track work on the job's tile.
bool complete_tile_work(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    const int16_t type = job.job_type;
    const int16_t skill = (type == 3 || type == 4) ? SKILL_ENGRAVING : SKILL_STONECUTTING;
    if (!work_timer_done(u, job, skill)) return false;
    const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
    const uint16_t t = world.get_tiletype(x, y, z);
    switch (type) {
    case 0: {
        // The -1 marks a tile with no matching result. It then stays unchanged, but the job still
        // ends with pay and the thought.
        const int16_t fort = family_pick(t, 65, 322, 323, 432, 356, 490, -1);
        if (fort != -1) map_set_tiletype(world, x, y, z, (uint16_t)fort);
        break;
    }
    case 1:
        if (is_rough_wall(t)) map_set_tiletype(world, x, y, z, (uint16_t)family_pick(t, 79, 80, 81, 82, 83, 79, 79));
        break;
    case 2:
        if (!is_smooth_floor(t)) map_set_tiletype(world, x, y, z, smoothed_tiletype(t));
        break;
    case 225:
        // For this job type item_category holds the track directions to carve.
        map_set_tiletype(world, x, y, z, carved_track_tiletype(t, job.item_category));
        break;
    // Detailing keeps the tile and leaves an engraving on it, while the job
    // still tells which image was asked for.
    case 3:
    case 4:
        make_engraving(world, x, y, z, &u);
        break;
    default:
        break;
    }
    if (type == 0 || type == 1) {
        // Wall shapes are fixed on the job's level only, first one tile around and then two: for x
        // = 10 that is 9 to 11, then 8 to 12.
        fix_wall_shapes_in_box(world, int16_t(x - 1), int16_t(x + 1), int16_t(y - 1), int16_t(y + 1), z, z);
        fix_wall_shapes_in_box(world, int16_t(x - 2), int16_t(x + 2), int16_t(y - 2), int16_t(y + 2), z, z);
    }
    if (type != 0) {
        // The low four bits are the position inside a block of 16 by 16 tiles, so x = 35 is column
        // 3.
        if (map_blockst *block = world.get_map_block(x, y, z)) block->clean_tile_spatter(x & 15, y & 15);
        world.clear_occupancy_bits(x, y, z, 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x80);
    }
    if (type == 0 || type == 1 || type == 3) make_work_noise(x, y, z, type);
    u.clear_path();
    u.receive_job_pay();
    job_done_thought(u, type);
    u.cancel_job(true, type == 225 ? 5 : 10, false, nullptr);
    finished = true;
    experience = 0;
    // A new job is looked for only after cancel_job has left the unit without one. If one is
    // found, finished goes back to false and the path is kept, since it may already lead to the
    // new job.
    if (u.urgent_needs_met() && !u.current_job) u.seek_job(true, true, false);
    if (u.current_job) finished = false;
    else u.clear_path();
    return false;
}

// Taking a construction down to what the tile was before it was built.
bool complete_remove_construction(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    // Checked on every call, also while the timer runs, so a worker who loses the pick halfway
    // stops at once. This is the one exit here that returns true.
    const itemst *tool = unit_work_tool(u);
    if (!tool || item_work_skill(*tool) != 0) {
        cancel_job_with_reason(u, 64, false);  // "Lost pick"
        return true;
    }
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, u, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        // Attributes are trained directly, once per counted tick, in place of the skill practice
        // in work_timer_done.
        for (int32_t attribute : {0, 2, 3}) u.gain_physical_attribute_exp(attribute, 1);
        u.gain_mental_attribute_exp(10, 1);
        return false;
    }
    const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
    experience = 0;
    finished = true;
    constructionst *record = get_construction(world, x, y, z);
    // The construction may have gone while the unit worked. The job then ends as finished, but
    // without pay or the thought.
    if (!record || !tiletype_is_construction(world.get_tiletype(x, y, z))) {
        u.clear_path();
        u.cancel_job(true, 0, false, nullptr);
        return false;
    }
    // Tested only once the work time is spent. The construction stays, and cancel_job gets false
    // as its first argument where the other endings pass true.
    if (!tile_clear_of_citizens(world, x, y, z, u.id)) {
        u.clear_path();
        u.cancel_job(false, 0, false, nullptr);
        return false;
    }
    // The earlier tile type is read from the record, so this must come before remove_construction,
    // which takes the record away.
    map_set_tiletype(world, x, y, z, (uint16_t)record->previous_tiletype);
    remove_construction(world, x, y, z);
    world.walk_groups_dirty = true;
    make_work_noise(x, y, z, job.job_type);
    u.clear_path();
    u.receive_job_pay();
    u.cancel_job(true, 0, false, nullptr);
    // Uses the constant because the job has already been given up and must not be read any more.
    job_done_thought(u, JOB_TYPE_REMOVE_CONSTRUCTION);
    if (u.urgent_needs_met() && !u.current_job) u.seek_job(true, true, false);
    if (u.current_job) finished = false;
    // Items on the tile and those that rested on top of the construction, one level up, may have
    // lost their support.
    settle_items_at_tile(x, y, z);
    settle_items_at_tile(x, y, int16_t(z + 1));
    fix_wall_shapes_in_box(world, int16_t(x - 2), int16_t(x + 2), int16_t(y - 2), int16_t(y + 2), z, z);
    return false;
}

}  // namespace

// Leaves finished untouched: the digging reports through its own flags, and a new job is sought
// only once the dig has ended and no job is held.
void unitst::complete_dig_job(int16_t x, int16_t y, int16_t z, bool &finished)
{
    (void)finished;
    bool worked = false, ended = false;
    advance_dig_job(x, y, z, worked, ended);
    if (ended && !current_job) seek_job(true, true, false);
}

// Sends the current job to the completion for its type. A pending fetch comes first, whatever the
// type, because work cannot start until the item is dealt with.
bool unitst::complete_work_action(bool &finished, int32_t &experience)
{
    jobst *job = current_job;
    if (!job) return false;
    if (job->flags & JOB_FLAG_FETCHING_ITEM) return fetch_step(*this, *job);
    const int16_t type = job->job_type;
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 225:
        return complete_tile_work(*this, *job, finished, experience);
    case JOB_FELL_TREE:
        return complete_fell_tree_job(*this, *job, finished, experience);
    case JOB_TYPE_REMOVE_CONSTRUCTION:
        return complete_remove_construction(*this, *job, finished, experience);
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 200: {
        int16_t level = job->pos.z;
        // A channel dug from its own level or above opens the tile below: with the job at z 10 and
        // the path goal at z 10, level 9 is dug. With the goal at z 9, it stays 10.
        if (type == JOB_DIG_CHANNEL && path_goal.z >= job->pos.z) level = int16_t(job->pos.z - 1);
        complete_dig_job(job->pos.x, job->pos.y, level, finished);
        return false;
    }
    case JOB_CONSTRUCT_BUILDING:
    case 88:
        return complete_building_job(*this, *job, finished, experience);
    case 49:
        return complete_cleaning_job(*this, *job, finished, experience);
    case 147:
        return complete_lever_pull(*this, *job, finished, experience);
    case 53: case 54: case 55: case 56: case 57: case 58: case 59:
    case 60: case 61: case 62: case 63: case 64: case 65:
        return complete_mood_job(*this, *job, finished);
    case 94:
    case 95:
    case 224:
        return complete_training_job(*this, *job, finished, experience);
    default:
        // Types without a case above are split by whether a table lists a product for them; the
        // rest count as services.
        if (job_type_has_table_product(type)) return complete_workshop_job(*this, *job, finished, experience);
        return complete_service_job(*this, *job, finished, experience);
    }
}
