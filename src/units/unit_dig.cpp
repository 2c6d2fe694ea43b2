// A digger at work: the step of a digging job through the worn stages of a
// natural wall, the dig-speed scaling of each stage, and the change of the
// tile when the work is done.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/difficulty.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_placement.h"
#include "objects/dug_items.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "render/screen.h"
#include "units/unit.h"
#include "units/personality.h"
#include "units/unit_action.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "units/unit_thought.h"
#include "units/wall_wear.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/burrow_masks.h"
#include "world/flood.h"
#include "world/map_event_lists.h"
#include "world/tile_flags.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tile_reshape.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t JOB_CANCEL_LOST_PICK = 64;
// Base length of one stage before scaling. `restart_stage` starts from this value for every stage,
// so speed and tool effects don't build up from one stage to the next.
constexpr int32_t DIG_WORK_TIME = 1200;
constexpr uint32_t OCC_DIG_CLEARED_MARKS = 0x3Fu << 7;  // bits 7-12
constexpr uint32_t OCC_TRACK_CARVING = 0xFu << 18;     // bits 18-21

// The worn stages of a natural wall per material group, stage 1 first.
struct wear_rowst {
    // Indexes count from 0 while `wear_stage` counts from 1, so `stage[s]` for a wall at stage s
    // is the type that comes next. Type 174 is stage 1 and `stage[1]` is 173; type 173 is stage 2
    // and `stage[2]` is 172.
    uint16_t stage[3];
};
constexpr wear_rowst WEAR_LAYER = {{174, 173, 172}};
constexpr wear_rowst WEAR_REGION = {{326, 325, 324}};
constexpr wear_rowst WEAR_FEATURE = {{330, 329, 328}};
constexpr wear_rowst WEAR_VEIN = {{435, 434, 433}};
constexpr wear_rowst WEAR_ICE = {{359, 358, 357}};
constexpr wear_rowst WEAR_ROWS[] = {WEAR_LAYER, WEAR_REGION, WEAR_FEATURE, WEAR_VEIN, WEAR_ICE};

const wear_rowst &wear_row_of(uint16_t t)
{
    // The group is told from the tile type alone. A type that none of the four tests claims falls
    // through to the layer row, so the function gives an answer even for a tile that is no wall,
    // and callers have to check that first.
    if (is_tiletype_family_b(t)) return WEAR_REGION;
    if (is_tiletype_family_c(t)) return WEAR_FEATURE;
    if (is_tiletype_family_d(t)) return WEAR_VEIN;
    if (tiletype_is_ice(t)) return WEAR_ICE;
    return WEAR_LAYER;
}

// The stage (1..3) of a worn wall, 0 for any other tile; row gets its row.
int32_t wear_stage(uint16_t t, const wear_rowst *&row)
{
    // No type stands in two rows, so the first match is the sole one. When nothing matches, `row`
    // keeps what the caller put in it and must not be followed.
    for (const wear_rowst &r : WEAR_ROWS)
        for (int32_t s = 0; s < 3; ++s)
            if (r.stage[s] == t) {
                row = &r;
                return s + 1;
            }
    return 0;
}

// The unit's digging tool: the first item it holds in a hand, else the first
// it carries strapped (a civilian straps its tools away between uses).
itemst *job_tool(const unitst &u)
{
    // Two full passes, so that an item in the hand wins even when a strapped one comes earlier in
    // the inventory.
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_WEAPON) return entry->item;
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_STRAPPED) return entry->item;
    return nullptr;
}

const itemdefst *definition_of(const itemst &item)
{
    const std::vector<itemdefst *> *list = nullptr;
    // Weapons and tools have separate definition lists, and the subtype is an index into the one
    // chosen here. For other item types the list stays null and the answer is null.
    if (item.get_type() == ITEM_TYPE_WEAPON) list = &world.raws.itemdefs.weapons;
    else if (item.get_type() == ITEM_TYPE_TOOL) list = &world.raws.itemdefs.tools;
    const int16_t sub = item.get_subtype();
    // The negative test has to come before the cast: a subtype of -1 turned into `size_t` would be
    // a huge index.
    if (!list || sub < 0 || (size_t)sub >= list->size()) return nullptr;
    return (*list)[(size_t)sub];
}

// The skill a tool works with: a weapon's ranged skill when it has one, else
// its melee skill; -1 for anything else.
int16_t tool_skill(const itemst &item)
{
    const itemdefst *def = definition_of(item);
    if (!def) return -1;
    // The item type decides the cast, matching the list `definition_of` took the entry from. A
    // weapon with a ranged skill answers with that skill even if its melee skill is mining, so
    // such a weapon does not count as a digging tool in `advance_dig_job`.
    if (item.get_type() == ITEM_TYPE_WEAPON) {
        const auto &weapon = static_cast<const itemdef_weaponst &>(*def);
        return weapon.range_skill != -1 ? weapon.range_skill : weapon.melee_skill;
    }
    return static_cast<const itemdef_toolst &>(*def).melee_skill;
}

void restart_stage(unitst &u, jobst &job, int16_t x, int16_t y, int16_t z)
{
    // The scaling reads the material of the tile as it is now, so after a stage change this runs
    // once the new wall type is in place.
    int32_t t = DIG_WORK_TIME;
    scale_dig_timer(t, u, x, y, z);
    job.completion_timer = t;
}

// After a stage or a dig: the smoothing marks and the carving of tracks go,
// and so do the smoothing and engraving jobs on the tile.
void tile_upkeep(int16_t x, int16_t y, int16_t z, bool &worked)
{
    map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
    world.clear_occupancy_bits(x, y, z, OCC_TRACK_CARVING);
    delete_jobs_at(x, y, z, {JOB_CARVE_FORTIFICATION, JOB_SMOOTH_WALL, JOB_DETAIL_WALL});
    worked = true;
}

} // namespace

// Decides from plain values whether a dug tile leaves a boulder. The vein flags adjust the roll
// first; then the material can overrule it, soil to no and the deep stones to yes. `r` is expected
// in the range 0 to 2147483646, as `excavate_tile` draws it.
bool excavation_yield_decision(uint32_t vein_flags, bool in_vein, int16_t mat_type, int32_t mat_index, bool ice,
                               uint32_t r)
{
    // 536870912 is a quarter of 2^31, so the plain chance is one in four. In a vein, bit 3 or 4
    // makes it certain and bit 2 raises the limit to a third: a roll of 600000000 fails here but
    // passes under 715827883.
    bool yields = r < 536870912;
    if (in_vein) {
        if (vein_flags & ((1u << 4) | (1u << 3))) yields = true;
        else if (vein_flags & (1u << 2)) yields = r < 715827883;
    }
    // The index names an entry of the inorganic list when the type is 0. Any other material leaves
    // here before that lookup, and gives something only if the tile is ice and the roll succeeded.
    if (mat_type != 0) return yields && ice;
    const auto &list = world.raws.inorganics.inorganics;
    if (mat_index < 0 || (size_t)mat_index >= list.size() || !list[(size_t)mat_index]) return yields;
    const flagarrayst &flags = list[(size_t)mat_index]->flags;
    // Tested after the vein flags, so soil gives nothing even where a vein flag had made the yield
    // certain.
    if (flags.is_set(INORGANIC_SOIL)) return false;
    if (flags.is_set(INORGANIC_DEEP_SURFACE) || flags.is_set(INORGANIC_DEEP_SPECIAL)) return true;
    return yields;
}

bool excavation_yields_stone(int16_t x, int16_t y, int16_t z, uint32_t r)
{
    // Reads the tile as it stands, so it must be asked before `reshape_tile` changes it. Types 369
    // to 376 yield nothing, whatever the roll.
    const uint16_t t = world.get_tiletype(x, y, z);
    if (t >= 369 && t <= 376) return false;
    const block_square_event_mineralst *vein = is_tiletype_family_d(t) ? find_mineral_vein_at(world, x, y, z) : nullptr;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    get_tile_material(world, x, y, z, mat_type, mat_index);
    return excavation_yield_decision(vein ? vein->vein_flags : 0, vein != nullptr, mat_type, mat_index,
                                     tiletype_is_ice(t), r);
}

// Turns a base time into the time this unit needs on this tile. The difficulty's speed works as a
// percentage: 1200 at speed 200 becomes 1200 * 100 / 200 = 600. A mining weapon can then shorten
// it further by comparing its material with the stone's.
void scale_dig_timer(int32_t &timer, unitst &unit, int16_t x, int16_t y, int16_t z)
{
    // Widened to 64 bits because both the factor 100 and the later product with the fracture value
    // can pass the 32-bit range.
    int64_t t = (int64_t)timer * 100;
    const int32_t speed = unit.is_player_civ_member() ? plotinfo.difficulty.resident_dig_speed
                                                      : plotinfo.difficulty.invader_dig_speed;
    if (speed > 0) t /= speed;
    itemst *tool = job_tool(unit);
    if (tool && tool->get_type() == ITEM_TYPE_WEAPON) {
        const itemdefst *def = definition_of(*tool);
        // The material bonus asks for a weapon whose melee skill is mining. A digging implement of
        // the tool item type can still work in `advance_dig_job`, but gets the difficulty scaling
        // alone.
        if (def && static_cast<const itemdef_weaponst &>(*def).melee_skill == SKILL_MINING) {
            int16_t stone_type = -1;
            int32_t stone_index = -1;
            get_tile_material(world, x, y, z, stone_type, stone_index);
            const materialst *stone = decode_material(world, stone_type, stone_index);
            const materialst *metal = decode_material(world, tool->get_actual_mat_type(), tool->get_actual_mat_index());
            if (stone && metal) {
                const int64_t f = stone->fracture[STRAIN_TYPE_SHEAR];
                // The metal's value counts tenfold. With 50000 for the stone and 10000 for the
                // metal, g is 100000 and a time of 1200 becomes 600. When g does not exceed f the
                // time stays as it was, so a weak metal doesn't lengthen the work. The floor of 1
                // keeps the product from reaching 0, which `advance_dig_job` reads as a finished
                // stage.
                const int64_t g = (int64_t)metal->fracture[STRAIN_TYPE_SHEAR] * 10;
                if (g > f) t = std::max<int64_t>(t * f / g, 1);
            }
        }
    }
    timer = (int32_t)std::min<int64_t>(t, INT32_MAX);
}

// One step of the current digging job. A negative timer starts a stage, a positive one counts down
// by one per call, and zero acts on the tile. An untouched natural wall takes four timers: the
// first three bring it to worn stages 1, 2 and 3, and the fourth digs it out. `worked` reports
// that the step was used, `ended` that this job is over.
void unitst::advance_dig_job(int16_t x, int16_t y, int16_t z, bool &worked, bool &ended)
{
    jobst *job = current_job;
    if (!job) return;
    itemst *tool = job_tool(*this);
    // Checked on every step, so a digger that loses its tool halfway stops at once. The worn stage
    // remains in the tile type, and a later job carries on from there.
    if (!tool || tool_skill(*tool) != SKILL_MINING) {
        job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_LOST_PICK;
        cancel_job(false, 0, false, &reason);
        worked = ended = true;
        return;
    }
    if (job->completion_timer < 0) {
        restart_stage(*this, *job, x, y, z);
        worked = true;
        return;
    }
    if (job->completion_timer > 0) {
        --job->completion_timer;
        worked = true;
        return;
    }

    const uint16_t t = world.get_tiletype(x, y, z);
    // `level` is the level the job was placed on, which can differ from `z`, the level of the tile
    // being worked. Both values are copied so that the helpers below need not read the job again.
    const int16_t type = job->job_type, level = job->pos.z;
    const wear_rowst *row = nullptr;
    const int32_t stage = wear_stage(t, row);
    auto end_job = [&] {
        clear_path();
        cancel_job(true, 0, false, nullptr);
        ended = true;
    };
    // Digs first and closes the job afterwards, so the unit still has its job while the tile
    // changes. `dig_level` says where the dig happens, while the upkeep is done on the worked tile
    // at `z`.
    auto complete = [&](int16_t dig_level) {
        dig_tile(x, y, dig_level, type, level);
        cancel_job(true, 10, false, nullptr);
        ended = true;
        // The path goes only when `cancel_job` left the unit without a job. If `current_job` is
        // set at this point, its path must survive.
        if (!current_job) clear_path();
        tile_upkeep(x, y, z, worked);
    };
    const bool stair_or_ramp = tiletype_is_material_ramp(t) || tiletype_is_up_down_stair(t) || tiletype_is_up_stair(t);
    // These cases are finished after the running timer. The three listed types have no worn stages
    // and go straight to the dig, as do ramps and stairs under a removal job.
    if (stage == 3 || t == 92 || t == 132 || t == 261 || (stair_or_ramp && type == JOB_REMOVE_STAIRS)) {
        complete(z);
        return;
    }
    if (stage == 1 || stage == 2) {
        // `stage` is the 1-based number of the present wear, so used as an index it picks the
        // following type: stage 1 of the vein row, 435, becomes 434. The timer then starts over
        // for the new stage.
        map_set_tiletype(world, x, y, z, row->stage[stage]);
        restart_stage(*this, *job, x, y, z);
        tile_upkeep(x, y, z, worked);
        return;
    }
    // Nothing wall-like is left at the worked tile. Stairs, channels and ramps can still be made
    // from an open or floored tile, so they go on; any other job type has nothing to do and ends.
    if (!tile_is_wall_like(world, x, y, z, false, false)) {
        switch (type) {
        case JOB_CARVE_DOWNWARD_STAIRCASE: {
            // A downward stair that already exists on the job's level means the work is done.
            // Otherwise the case falls through to the same obstruction test as the others.
            const uint16_t at_level = world.get_tiletype(x, y, level);
            if (tiletype_is_up_down_stair(at_level) || tiletype_is_down_stair(at_level)) {
                end_job();
                return;
            }
        }
            [[fallthrough]];
        case JOB_CARVE_UPWARD_STAIRCASE:
        case JOB_DIG_CHANNEL:
        case JOB_CARVE_UP_DOWN_STAIRCASE:
        case JOB_CARVE_RAMP:
            if (get_tile_work_block_reason(world, x, y, level, 0) != 0) {
                end_job();
                return;
            }
            // `dig_tile` carves the ramp at the level it is given and opens the one above. A ramp
            // job placed on level 10 is therefore dug as level 9, which opens level 10.
            complete(type == JOB_CARVE_RAMP ? (int16_t)(level - 1) : level);
            return;
        default:
            end_job();
            return;
        }
    }
    // A wall with no wear yet gets the first stage of its material group. This is the sole place
    // where wear begins.
    map_set_tiletype(world, x, y, z, wear_row_of(t).stage[0]);
    restart_stage(*this, *job, x, y, z);
    tile_upkeep(x, y, z, worked);
}

namespace {

// Whether a ramp lies among the nine tiles around (x, y) on the level.
bool ramp_around(int16_t x, int16_t y, int16_t z)
{
    // The centre tile is tested as well as its eight neighbours. Tiles outside any map block are
    // passed over before their type is read.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int16_t tx = (int16_t)(x + dx), ty = (int16_t)(y + dy);
            if (world.get_map_block(tx, ty, z) && is_tiletype_family_e(world.get_tiletype(tx, ty, z))) return true;
        }
    return false;
}

bool solid_at(int16_t x, int16_t y, int16_t z)
{
    return world.get_map_block(x, y, z) && tiletype_is_solid(world.get_tiletype(x, y, z));
}

// A ramp on a level noted when the tile there is solid.
bool ramp_noted(int16_t x, int16_t y, int16_t z) { return solid_at(x, y, z) && ramp_around(x, y, z); }

constexpr uint16_t FORTIFICATION_TYPES[] = {65, 322, 323, 356, 432, 490};

bool is_fortification_type(uint16_t t)
{
    for (uint16_t f : FORTIFICATION_TYPES)
        if (f == t) return true;
    return false;
}

// The opened tile above a new ramp lets what lay on it, and the digger
// standing on it, down onto the ramp.
void drop_onto_ramp(unitst &digger, int16_t x, int16_t y, int16_t above, int16_t ramp_z)
{
    // The fall is called off for items and digger alike if the ramp tile is off the map, solid, a
    // fortification, or holds building kind 6 or 7.
    if (!world.tile_in_map(x, y, ramp_z) || !world.get_map_block(x, y, ramp_z)) return;
    const uint16_t t = world.get_tiletype(x, y, ramp_z);
    if (tiletype_is_solid(t) || is_fortification_type(t)) return;
    const int32_t building = (int32_t)(world.get_occupancy(x, y, ramp_z) & OCC_BUILDING);
    if (building == 6) return;
    // A closed door, wall grate or bars would also hold things back; those
    // stand on building kind 7.
    if (building == 7) return;
    if (map_blockst *b = world.get_map_block(x, y, above)) {
        // The items are gathered before any is moved, because moving them changes the block's item
        // list that the loop walks. Items that are listed in the block but not lying on this very
        // tile stay where they are.
        std::vector<itemst *> fallen;
        for (int32_t id : b->items) {
            itemst *item = find_item_by_id(world.items.all_items, id);
            if (item && (item->flags & ITEM_FLAG_ON_GROUND) && item->pos.x == x && item->pos.y == y &&
                item->pos.z == above)
                fallen.push_back(item);
        }
        for (itemst *item : fallen) {
            item->remove_all_refs(2);
            item->leave_ground(false, false);
            item->move_to_ground(x, y, ramp_z);
        }
    }
    // A digger working from a neighbouring tile stays put; only one standing on the opened tile
    // goes down with it.
    if (digger.pos.x != x || digger.pos.y != y || digger.pos.z != above) return;
    // If another unit already occupies the ramp tile, a digger on its feet is knocked down before
    // it arrives.
    if ((world.get_occupancy(x, y, ramp_z) & OCC_UNIT) && !(digger.flags1 & UNIT_FLAGS1_PRONE)) {
        digger.add_occupancy();
        digger.knock_down();
    }
    digger.move_to_tile(x, y, ramp_z, true);
    for (unit_actionst *action : digger.actions) action->kind = -1;
    digger.climb_hold.pos.x = digger.climb_hold.pos.y = digger.climb_hold.pos.z = -30000;
    digger.climb_hold.item_id = -1;
    // The stored path began on the level above and no longer fits the new position, so all three
    // coordinate lists are emptied together.
    digger.path_x.clear();
    digger.path_y.clear();
    digger.path_z.clear();
    digger.flags1 &= ~((1u << 0) | (1u << 14));
    digger.roll_move_delay();
}

} // namespace

// Turns a finished job into one or two `excavate_tile` calls. The shape passed is 0 for a plain
// dig or removed stairs, 1 for a downward stair, 2 upward, 3 for both, 4 for a ramp and 5 for the
// opened tile above a ramp. A channel takes its level from `job_level`, the other jobs from `z`.
void unitst::dig_tile(int16_t x, int16_t y, int16_t z, int16_t job_type, int16_t job_level)
{
    std::vector<itemst *> items, lower_items;
    const int16_t up = (int16_t)(z + 1);
    // Must be noted before the switch: `ramp_noted` asks for a solid tile, and after the dig this
    // one no longer is. The level above counts too for ramps and channels, and the level below for
    // channels.
    bool ramp_near = ramp_noted(x, y, z);
    if (job_type == JOB_CARVE_RAMP || job_type == JOB_DIG_CHANNEL) ramp_near = ramp_near || ramp_noted(x, y, up);
    if (job_type == JOB_DIG_CHANNEL) ramp_near = ramp_near || ramp_noted(x, y, (int16_t)(z - 1));
    int16_t drop_x = x, drop_y = y, drop_z = z;
    // -30000 stands for no level. Both values have to be set before anything drops at the end, so
    // a ramp whose upper tile could not be opened drops nothing.
    int16_t ramp_z = -30000, opened_z = -30000;
    switch (job_type) {
    case JOB_DIG:
        if (tile_is_wall_like(world, x, y, z, false, false)) excavate_tile(x, y, z, 0, items, job_type);
        break;
    case JOB_CARVE_UPWARD_STAIRCASE:
        if (tile_is_wall_like(world, x, y, z, false, false)) excavate_tile(x, y, z, 2, items, job_type);
        break;
    case JOB_CARVE_DOWNWARD_STAIRCASE: {
        // Level 0 has nothing beneath it, so no downward stair is cut there.
        if (get_tile_work_block_reason(world, x, y, z, 0) != 0 || z < 1) break;
        const uint16_t t = world.get_tiletype(x, y, z);
        if (tiletype_is_up_down_stair(t) || tiletype_is_down_stair(t)) break;
        excavate_tile(x, y, z, 1, items, job_type);
        break;
    }
    case JOB_CARVE_UP_DOWN_STAIRCASE:
        // An upward stair is accepted besides a wall, so an existing one can be extended into an
        // up/down stair.
        if (!tile_is_wall_like(world, x, y, z, false, false) && !tiletype_is_up_stair(world.get_tiletype(x, y, z)))
            break;
        excavate_tile(x, y, z, 3, items, job_type);
        break;
    case JOB_CARVE_RAMP:
        // The two halves are independent. An obstructed tile above stays closed, yet the wall at
        // `z` still becomes a ramp.
        if (get_tile_work_block_reason(world, x, y, up, 0) == 0 && world.get_map_block(x, y, up)) {
            excavate_tile(x, y, up, 5, lower_items, job_type);
            opened_z = up;
        }
        if (tile_is_wall_like(world, x, y, z, false, false)) excavate_tile(x, y, z, 4, items, job_type);
        ramp_z = z;
        break;
    case JOB_DIG_CHANNEL: {
        // A channel placed on level 10 opens level 10 and carves the ramp on level 9. The stone
        // from both tiles lands on level 9, because the tile above no longer has a floor to hold
        // it.
        const int16_t below = (int16_t)(job_level - 1);
        if (get_tile_work_block_reason(world, x, y, job_level, 0) == 0 && world.get_map_block(x, y, job_level)) {
            excavate_tile(x, y, job_level, 5, items, job_type);
            opened_z = job_level;
        }
        if (tile_is_wall_like(world, x, y, below, false, false)) excavate_tile(x, y, below, 4, lower_items, job_type);
        drop_z = below;
        ramp_z = below;
        break;
    }
    case JOB_REMOVE_STAIRS:
        if (tile_is_wall_like(world, x, y, z, false, true)) excavate_tile(x, y, z, 0, items, job_type);
        break;
    default:
        return;
    }
    // A ramp nearby or a change of passage can join or split walk groups.
    if (ramp_near || job_type == JOB_REMOVE_STAIRS) world.walk_groups_dirty = true;
    // `excavate_tile` only collects the boulders. They are put down here, when every tile of the
    // job has its final shape.
    for (std::vector<itemst *> *list : {&items, &lower_items})
        for (itemst *item : *list) item->move_to_ground(drop_x, drop_y, drop_z);
    if (ramp_z != -30000 && opened_z != -30000) drop_onto_ramp(*this, x, y, opened_z, ramp_z);
}

namespace {

constexpr uint32_t OCC_DIG_HELD_BACK = 1u << 24;
constexpr uint32_t OCC_AUTO_DIG = 1u << 25;
constexpr uint16_t AUTO_DIG_WARMTH_LIMIT = 10074;
constexpr int32_t DEFAULT_DESIGNATION_PRIORITY = 4000;

// The tutorial's mining page waits for the player's miners: first a way down
// (an up/down stairway, or an up and a down stairway one over the other),
// then twenty tiles of natural floor dug out for a room.
constexpr int32_t TUTORIAL_MINING_TOPIC = 4;
constexpr uint32_t TUTORIAL_STAIRWAY_DONE = 0x10, TUTORIAL_ROOM_DONE = 0x20;
constexpr int32_t TUTORIAL_ROOM_TILES = 20;

bool tiletype_is_natural_floor(uint16_t t)
{
    return tiletype_is_cavern_floor(t) || (t >= 254 && t <= 256) || t == 258 || (t >= 348 && t <= 355);
}

// Runs after the tile has been reshaped, so the type read is the new one. It does nothing unless
// the help window is open on the mining topic.
void note_tutorial_dig(int16_t x, int16_t y, int16_t z)
{
    help_popupst &help = game.main_interface.help_popup;
    if (!help.open || help.topic != TUTORIAL_MINING_TOPIC) return;
    const uint16_t t = world.get_tiletype(x, y, z);
    // The counter stands last in the condition, so it rises only for floor dug after the stairway
    // step and before the room step is done. The twentieth such tile sets the flag.
    if (tiletype_is_natural_floor(t) && (help.flags & TUTORIAL_STAIRWAY_DONE) && !(help.flags & TUTORIAL_ROOM_DONE) &&
        ++help.dug_tile_count >= TUTORIAL_ROOM_TILES) {
        help.flags |= TUTORIAL_ROOM_DONE;
        gps.request_redraw(2);
    }
    // An upward stair needs its downward partner one level higher, and a downward stair needs the
    // upward one a level lower. The pair is recognised whichever half is dug last.
    const bool way_down = tiletype_is_up_down_stair(t) ||
                          (tiletype_is_up_stair(t) && tiletype_is_down_stair(world.get_tiletype(x, y, int16_t(z + 1)))) ||
                          (tiletype_is_down_stair(t) && tiletype_is_up_stair(world.get_tiletype(x, y, int16_t(z - 1))));
    if (way_down && !(help.flags & TUTORIAL_STAIRWAY_DONE)) {
        help.flags |= TUTORIAL_STAIRWAY_DONE;
        gps.request_redraw(2);
    }
}

// Masterworks engraved on the tile are lost with it: the artist's people hear
// of it, history records the loss and the artist, when in play, grieves.
void deface_engravings(const unitst &digger, int16_t x, int16_t y, int16_t z)
{
    // Walked from the end because `delete_engraving` takes entries out during the loop. Every
    // engraving on the tile goes, whatever its quality; the announcement and the history entry
    // need quality 5 and a known artist.
    for (size_t i = world.engravings.size(); i-- > 0;) {
        engravingst *engraving = world.engravings[i];
        if (!engraving || engraving->x != x || engraving->y != y || engraving->z != z) continue;
        history_figurest *artist = engraving->artist == -1 ? nullptr : world.history.find_figure(engraving->artist);
        if (engraving->quality == 5 && artist) {
            // The message belongs to the keepstead mode alone, while the loss below is recorded in
            // any mode.
            if (gamemode == GAMEMODE_KEEPSTEAD) {
                std::string name;
                figure_shown_name(*artist).get_native_name(name);
                announcement_requestst request;
                request.type = ANNOUNCEMENT_ARTWORK_DEFACED;
                request.color = 4;
                request.bright = 0;
                request.pos.x = x;
                request.pos.y = y;
                request.pos.z = z;
                request.display_time = 2000;
                add_announcement(world.reports, "Your miners have defaced a " + name + "!", request);
            }
            if (engraving->masterpiece_event != -1) {
                auto *lost = new history_event_masterpiece_lostst();
                lost->creation_event = engraving->masterpiece_event;
                lost->destroyer_hfid = digger.hist_figure_id;
                lost->method = MASTERPIECE_LOST_DURING_MINING;
                lost->site = find_site_at(world, x, y, z);
                world.history.register_event(lost);
                artist->note_lost_masterpiece(engraving->masterpiece_event);
            }
        }
        if (engraving->artist != -1)
            if (unitst *mourner = get_unit_by_figure_id(world.units_all, engraving->artist)) {
                thought_circumstancest grief;
                grief.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
                grief.strength = 100;
                mourner->add_emotion(grief);
            }
        delete_engraving(world, engraving);
    }
}

// Doors beside the dug tile that lost their last wall fall.
void drop_unsupported_doors(int16_t x, int16_t y, int16_t z)
{
    // Gathered first and removed afterwards, since taking a door out of the world changes the list
    // being walked. A door counts as beside the tile at a distance of one, diagonals included, and
    // falls if its spot would no longer pass the placement check.
    std::vector<buildingst *> fallen;
    for (buildingst *door : world.building_handler.lists[BUILDING_LIST_DOOR]) {
        if (!door || door->z != z || std::abs(door->x1 - x) > 1 || std::abs(door->y1 - y) > 1) continue;
        if (check_door_placement_tile((int16_t)door->x1, (int16_t)door->y1, (int16_t)door->z) != PLACEMENT_OK)
            fallen.push_back(door);
    }
    for (buildingst *door : fallen) door->remove_from_world(false, true, false);
}

// Water or an aquifer beside the tile.
bool tile_is_damp(int16_t x, int16_t y, int16_t z)
{
    // The tile itself is tested along with its eight neighbours. An aquifer counts without any
    // standing liquid; liquid counts at any depth unless it is magma.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int16_t tx = (int16_t)(x + dx), ty = (int16_t)(y + dy);
            const map_blockst *b = world.get_map_block(tx, ty, z);
            if (!b) continue;
            const uint32_t d = b->designation[tx & 15][ty & 15];
            if ((d & DESIG_AQUIFER) || ((d & DESIG_LIQUID_DEPTH) && !(d & DESIG_MAGMA))) return true;
        }
    return false;
}

bool digging_job_at(int16_t x, int16_t y, int16_t z)
{
    // Walks the whole job list, which is why `auto_designate` asks this after its cheaper tests.
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) {
        const jobst *job = node->item;
        if (!job || job->pos.x != x || job->pos.y != y || job->pos.z != z) continue;
        if ((job->job_type >= 0 && job->job_type <= 10) || job->job_type == 200 || job->job_type == 225) return true;
    }
    return false;
}

// The dug tile's vein or feature goes on in the neighbour: it is designated
// for digging with the same priority and carries the mark on.
void auto_designate(int16_t tx, int16_t ty, int16_t z, int16_t mat_type, int32_t mat_index, int32_t priority)
{
    map_blockst *b = world.get_map_block(tx, ty, z);
    if (!b) return;
    const uint32_t d = b->designation[tx & 15][ty & 15];
    // A neighbour that is already designated, marked for other work or still hidden is left alone,
    // so the spread neither overrides the player's orders nor gives away unseen tiles.
    if (d & (DESIG_DIG | DESIG_WORK_MARKS | DESIG_HIDDEN)) return;
    if (!tile_is_wall_like(world, tx, ty, z, false, false) || tile_is_damp(tx, ty, z)) return;
    if (world.get_tile_temperature(tx, ty, z) > AUTO_DIG_WARMTH_LIMIT) return;
    const uint16_t t = world.get_tiletype(tx, ty, z);
    if (!is_tiletype_family_c(t) && !is_tiletype_family_d(t)) return;
    int16_t nt = -1;
    int32_t ni = -1;
    get_tile_material(world, tx, ty, z, nt, ni);
    // Type and index must both match the dug material, so a vein does not spread its designation
    // into a different one that touches it.
    if (nt != mat_type || ni != mat_index || digging_job_at(tx, ty, z)) return;
    map_clear_designation_bits(world, tx, ty, z, DESIG_DIG);
    set_designation_flags(world, tx, ty, z, 1u << DESIG_DIG_SHIFT);
    b->occupancy[tx & 15][ty & 15] &= ~OCC_DIG_HELD_BACK;
    set_designation_priority(world, tx, ty, z, priority);
    // This mark makes the spread continue: when the neighbour is dug in turn, `excavate_tile`
    // finds the bit and designates that tile's own neighbours.
    b->occupancy[tx & 15][ty & 15] |= OCC_AUTO_DIG;
}

}  // namespace

namespace {

// Items held in the dug-out solid (frozen in ice) come free and fall to the
// ground of the tile.
void release_encased_items(int16_t x, int16_t y, int16_t z)
{
    // A copy is walked because freeing an item takes it out of the world's list of encased items.
    const std::vector<itemst *> encased = world.items.encased_items;
    for (itemst *item : encased) {
        if (!item || !(item->flags & ITEM_FLAG_ENCASED) || item->pos.x != x || item->pos.y != y || item->pos.z != z)
            continue;
        // The item leaves its lists while the encased flag is still set and enters them again once
        // it is cleared, so both calls see the flag that fits them.
        item->remove_from_world_lists();
        item->flags &= ~ITEM_FLAG_ENCASED;
        item->add_to_world_lists(true);
        item->move_to_ground(x, y, z);
    }
}

}  // namespace

// Changes one tile and settles what follows from it. Facts about the old tile are read first, the
// boulder is decided while the wall still stands, and the tile is then reshaped. Everything after
// that, from revealing to doors and leaning ramps, works on the new shape. New boulders are handed
// back in `items` for the caller to place.
void unitst::excavate_tile(int16_t x, int16_t y, int16_t z, int16_t shape, std::vector<itemst *> &items,
                           int16_t job_type)
{
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return;
    const uint16_t t = world.get_tiletype(x, y, z);
    // Walkability and material are taken before the reshape: the walk groups need the old state
    // for comparison, and the automatic designation needs the old material to match neighbours
    // against.
    const bool was_walkable = block->tile_is_walkable(x & 15, y & 15);
    const bool citizen = is_player_civ_member();
    int16_t dug_mat_type = -1;
    int32_t dug_mat_index = -1;
    get_tile_material(world, x, y, z, dug_mat_type, dug_mat_index);
    // Stone comes from wall-like tiles alone. Opening a floor above a ramp leaves nothing, nor do
    // types 369 to 376.
    if (tile_is_wall_like(world, x, y, z, false, false) && !(t >= 369 && t <= 376)) {
        // The remainder puts the roll in 0 to 2147483646, the scale the limits in
        // `excavation_yield_decision` are written for.
        const uint32_t r = random_draw() % 2147483647u;
        if (excavation_yields_stone(x, y, z, r)) {
            int16_t mat_type = -1;
            int32_t mat_index = -1;
            get_tile_material(world, x, y, z, mat_type, mat_index);
            // Ice falls out as a boulder of water.
            if (mat_type != 0 && tiletype_is_ice(t)) {
                mat_type = 6;
                mat_index = -1;
            }
            if (itemst *boulder = create_dug_item(x, y, z, ITEM_TYPE_BOULDER, mat_type, mat_index))
                items.push_back(boulder);
        }
    }
    reshape_tile(world, x, y, z, shape);
    if (citizen) note_tutorial_dig(x, y, z);
    deface_engravings(*this, x, y, z);
    block->clean_tile_spatter(x & 15, y & 15);
    remove_vermin_colony_at(world, x, y, z);
    world.clear_occupancy_bits(x, y, z, OCC_DIG_CLEARED_MARKS);
    map_clear_designation_bits(world, x, y, z, DESIG_DIG);
    // The column may now open to the sky or let light down.
    update_column_outside_flags(world, x, y, false);
    make_work_noise(x, y, z, job_type);
    // Digging by units outside the player's civilisation reveals nothing to the player.
    if (citizen) {
        // What the dig opens up comes into view.
        flood_queue.reset("Reveal Flood Overflow");
        flood_queue.push_current(x, y, z);
        reveal_flood(world, true, 60);
    }
    drop_unsupported_doors(x, y, z);
    mark_block_update_around(world, x, y, z);
    wake_liquid_around(world, x, y, z);
    release_encased_items(x, y, z);
    // A ramp top needs a ramp beneath it. If the dug tile is no ramp now, the leftover top above
    // it becomes open space.
    if (world.get_map_block(x, y, (int16_t)(z + 1)) && world.get_tiletype(x, y, (int16_t)(z + 1)) == TILETYPE_RAMP_TOP &&
        !tiletype_is_material_ramp(world.get_tiletype(x, y, z)))
        map_set_tiletype(world, x, y, (int16_t)(z + 1), TILETYPE_OPEN_SPACE);
    walk_groups_on_walkability_change(world, x, y, z, was_walkable);
    // The mark is read and cleared after the earlier cleanup, which touches bits 7 to 12 and so
    // leaves bit 25 standing. Clearing it keeps a later dig of the same tile from spreading again.
    const bool auto_dig = (block->occupancy[x & 15][y & 15] & OCC_AUTO_DIG) != 0;
    block->occupancy[x & 15][y & 15] &= ~OCC_AUTO_DIG;
    int32_t priority = DEFAULT_DESIGNATION_PRIORITY;
    if (const block_square_event_designation_priorityst *p = get_designation_priority_event(world, x, y, z))
        priority = p->priority[x & 15][y & 15];
    // The blocks on the dug level and the levels directly above and below get their job scan
    // counter set back to 0.
    for (int16_t level = (int16_t)(z - 1); level <= z + 1; ++level)
        if (map_blockst *b = world.get_map_block(x, y, level)) b->job_scan_counter = 0;
    // A natural ramp around the tile that no longer leans on any wall levels
    // out into a floor of its own material, and its top opens.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int16_t tx = (int16_t)(x + dx), ty = (int16_t)(y + dy);
            if ((!dx && !dy) || !world.get_map_block(tx, ty, z)) continue;
            const uint16_t rt = world.get_tiletype(tx, ty, z);
            // Constructed ramps are left out and keep their shape even without a wall beside them.
            if (!is_tiletype_family_e(rt) || tiletype_is_construction(rt)) continue;
            bool leans = false;
            // One solid tile among the ramp's eight neighbours on its own level is enough to keep
            // it. The dug tile has been reshaped by now, so it no longer counts as support if it
            // was opened.
            for (int32_t ex = -1; ex <= 1 && !leans; ++ex)
                for (int32_t ey = -1; ey <= 1 && !leans; ++ey)
                    if ((ex || ey) && solid_at((int16_t)(tx + ex), (int16_t)(ty + ey), z)) leans = true;
            if (leans) continue;
            const int32_t family = reshape_family(world, tx, ty, z, rt);
            map_set_tiletype(world, tx, ty, z, reshape_shape_tiletype(family, RESHAPE_FLOOR, random_draw() >> 29));
            if (world.get_map_block(tx, ty, (int16_t)(z + 1)) && world.get_tiletype(tx, ty, (int16_t)(z + 1)) == TILETYPE_RAMP_TOP)
                map_set_tiletype(world, tx, ty, (int16_t)(z + 1), TILETYPE_OPEN_SPACE);
            // A ramp that becomes a floor no longer links two levels, so the walk groups have to
            // be worked out anew.
            world.walk_groups_dirty = true;
        }
    // Comes last and passes on the material and priority saved earlier, so the spread follows what
    // the tile was made of before the dig.
    if (auto_dig)
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    auto_designate((int16_t)(x + dx), (int16_t)(y + dy), z, dug_mat_type, dug_mat_index, priority);
}

// Gives code outside this file the same choice of tool that `advance_dig_job` makes, since
// `job_tool` itself is local to the file.
itemst *unit_work_tool(const unitst &unit) { return job_tool(unit); }

int16_t item_work_skill(const itemst &item) { return tool_skill(item); }

// Tells which type a wall takes when its current stage runs out, with 0 meaning it is dug out: 435
// gives 434, and 433 gives 0. It follows the same stage rules as `advance_dig_job`, so the two
// must change together. It doesn't check for a wall: any other tile also gets the first stage of
// its group.
uint16_t next_wall_wear_type(uint16_t t)
{
    const wear_rowst *row = nullptr;
    const int32_t stage = wear_stage(t, row);
    if (stage == 3 || t == 92 || t == 132 || t == 261) return 0;
    if (stage == 1 || stage == 2) return row->stage[stage];
    return wear_row_of(t).stage[0];
}
