// A digger at work: the step of a digging job through the worn stages of a
// natural wall, the dig-speed scaling of each stage, and the change of the
// tile when the work is done.

#include <algorithm>
#include <cstdint>
#include <vector>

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
#include "keepstead/difficulty.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t JOB_CANCEL_LOST_PICK = 64;
constexpr int32_t DIG_WORK_TIME = 1200;
constexpr uint32_t OCC_DIG_CLEARED_MARKS = 0x3Fu << 7;  // bits 7-12
constexpr uint32_t OCC_TRACK_CARVING = 0xFu << 18;     // bits 18-21

// The worn stages of a natural wall per material group, stage 1 first.
struct wear_rowst {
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
    if (is_tiletype_family_b(t)) return WEAR_REGION;
    if (is_tiletype_family_c(t)) return WEAR_FEATURE;
    if (is_tiletype_family_d(t)) return WEAR_VEIN;
    if (tiletype_is_ice(t)) return WEAR_ICE;
    return WEAR_LAYER;
}

// The stage (1..3) of a worn wall, 0 for any other tile; row gets its row.
int32_t wear_stage(uint16_t t, const wear_rowst *&row)
{
    for (const wear_rowst &r : WEAR_ROWS)
        for (int32_t s = 0; s < 3; ++s)
            if (r.stage[s] == t) {
                row = &r;
                return s + 1;
            }
    return 0;
}

// The natural floor a dug wall leaves, by the wall's material group.
uint16_t floor_for(worldst &w, int16_t x, int16_t y, int16_t z, uint16_t t)
{
    if (tiletype_is_ice(t)) return 255;
    const uint16_t variant = (uint16_t)(random_draw() >> 29);
    if (is_tiletype_family_b(t)) return (uint16_t)(336 + variant);
    if (is_tiletype_family_c(t)) return (uint16_t)(340 + variant);
    if (is_tiletype_family_d(t)) return (uint16_t)(437 + variant);
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    get_tile_material(w, x, y, z, mat_type, mat_index);
    return (uint16_t)((mat_type == 0 && inorganic_is_soil(w, mat_index) ? 348 : 332) + variant);
}

// The unit's digging tool: the first item it holds in a hand.
itemst *job_tool(const unitst &u)
{
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_WEAPON) return entry->item;
    return nullptr;
}

const itemdefst *definition_of(const itemst &item)
{
    const std::vector<itemdefst *> *list = nullptr;
    if (item.get_type() == ITEM_TYPE_WEAPON) list = &world.raws.itemdefs.weapons;
    else if (item.get_type() == ITEM_TYPE_TOOL) list = &world.raws.itemdefs.tools;
    const int16_t sub = item.get_subtype();
    if (!list || sub < 0 || (size_t)sub >= list->size()) return nullptr;
    return (*list)[(size_t)sub];
}

// The skill a tool works with: a weapon's ranged skill when it has one, else
// its melee skill; -1 for anything else.
int16_t tool_skill(const itemst &item)
{
    const itemdefst *def = definition_of(item);
    if (!def) return -1;
    if (item.get_type() == ITEM_TYPE_WEAPON) {
        const auto &weapon = static_cast<const itemdef_weaponst &>(*def);
        return weapon.range_skill != -1 ? weapon.range_skill : weapon.melee_skill;
    }
    return static_cast<const itemdef_toolst &>(*def).melee_skill;
}

void restart_stage(unitst &u, jobst &job, int16_t x, int16_t y, int16_t z)
{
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

bool excavation_yield_decision(uint32_t vein_flags, bool in_vein, int16_t mat_type, int32_t mat_index, bool ice,
                               uint32_t r)
{
    bool yields = r < 536870912;
    if (in_vein) {
        if (vein_flags & ((1u << 4) | (1u << 3))) yields = true;
        else if (vein_flags & (1u << 2)) yields = r < 715827883;
    }
    if (mat_type != 0) return yields && ice;
    const auto &list = world.raws.inorganics.inorganics;
    if (mat_index < 0 || (size_t)mat_index >= list.size() || !list[(size_t)mat_index]) return yields;
    const flagarrayst &flags = list[(size_t)mat_index]->flags;
    if (flags.is_set(INORGANIC_SOIL)) return false;
    if (flags.is_set(INORGANIC_DEEP_SURFACE) || flags.is_set(INORGANIC_DEEP_SPECIAL)) return true;
    return yields;
}

bool excavation_yields_stone(int16_t x, int16_t y, int16_t z, uint32_t r)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    if (t >= 369 && t <= 376) return false;
    const block_square_event_mineralst *vein = is_tiletype_family_d(t) ? find_mineral_vein_at(world, x, y, z) : nullptr;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    get_tile_material(world, x, y, z, mat_type, mat_index);
    return excavation_yield_decision(vein ? vein->vein_flags : 0, vein != nullptr, mat_type, mat_index,
                                     tiletype_is_ice(t), r);
}

void scale_dig_timer(int32_t &timer, unitst &unit, int16_t x, int16_t y, int16_t z)
{
    int64_t t = (int64_t)timer * 100;
    const int32_t speed = unit.is_player_civ_member() ? plotinfo.difficulty.resident_dig_speed
                                                      : plotinfo.difficulty.invader_dig_speed;
    if (speed > 0) t /= speed;
    itemst *tool = job_tool(unit);
    if (tool && tool->get_type() == ITEM_TYPE_WEAPON) {
        const itemdefst *def = definition_of(*tool);
        if (def && static_cast<const itemdef_weaponst &>(*def).melee_skill == SKILL_MINING) {
            int16_t stone_type = -1;
            int32_t stone_index = -1;
            get_tile_material(world, x, y, z, stone_type, stone_index);
            const materialst *stone = decode_material(world, stone_type, stone_index);
            const materialst *metal = decode_material(world, tool->get_actual_mat_type(), tool->get_actual_mat_index());
            if (stone && metal) {
                const int64_t f = stone->fracture[STRAIN_TYPE_SHEAR];
                const int64_t g = (int64_t)metal->fracture[STRAIN_TYPE_SHEAR] * 10;
                if (g > f) t = std::max<int64_t>(t * f / g, 1);
            }
        }
    }
    timer = (int32_t)std::min<int64_t>(t, INT32_MAX);
}

void unitst::advance_dig_job(int16_t x, int16_t y, int16_t z, bool &worked, bool &ended)
{
    jobst *job = current_job;
    if (!job) return;
    itemst *tool = job_tool(*this);
    if (!tool || tool_skill(*tool) != SKILL_MINING) {
        unit_job_cancel_reasonst reason;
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
    const int16_t type = job->job_type, level = job->pos.z;
    const wear_rowst *row = nullptr;
    const int32_t stage = wear_stage(t, row);
    auto end_job = [&] {
        clear_path();
        cancel_job(true, 0, false, nullptr);
        ended = true;
    };
    auto complete = [&](int16_t dig_level) {
        dig_tile(x, y, dig_level, type, level);
        cancel_job(true, 10, false, nullptr);
        ended = true;
        if (!current_job) clear_path();
        tile_upkeep(x, y, z, worked);
    };
    const bool stair_or_ramp = tiletype_is_material_ramp(t) || tiletype_is_up_down_stair(t) || tiletype_is_up_stair(t);
    if (stage == 3 || t == 92 || t == 132 || t == 261 || (stair_or_ramp && type == JOB_REMOVE_STAIRS)) {
        complete(z);
        return;
    }
    if (stage == 1 || stage == 2) {
        map_set_tiletype(world, x, y, z, row->stage[stage]);
        restart_stage(*this, *job, x, y, z);
        tile_upkeep(x, y, z, worked);
        return;
    }
    if (!tile_is_wall_like(world, x, y, z, false, false)) {
        switch (type) {
        case JOB_CARVE_DOWNWARD_STAIRCASE: {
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
            complete(type == JOB_CARVE_RAMP ? (int16_t)(level - 1) : level);
            return;
        default:
            end_job();
            return;
        }
    }
    map_set_tiletype(world, x, y, z, wear_row_of(t).stage[0]);
    restart_stage(*this, *job, x, y, z);
    tile_upkeep(x, y, z, worked);
}

void unitst::dig_tile(int16_t x, int16_t y, int16_t z, int16_t job_type, int16_t job_level)
{
    std::vector<itemst *> items;
    switch (job_type) {
    case JOB_DIG:
        if (tile_is_wall_like(world, x, y, z, false, false)) excavate_tile(x, y, z, 0, items, job_type);
        break;
    case JOB_REMOVE_STAIRS:
        if (tile_is_wall_like(world, x, y, z, false, true)) excavate_tile(x, y, z, 0, items, job_type);
        break;
    case JOB_DIG_CHANNEL:
        if (get_tile_work_block_reason(world, x, y, job_level, 0) == 0) excavate_tile(x, y, job_level, 5, items, job_type);
        break;
    default:
        // The stair and ramp shapes come with the tile reshaping of the map.
        break;
    }
    for (itemst *item : items) {
        item->flags |= ITEM_FLAG_ON_GROUND;
        item->pos = {x, y, z};
    }
}

void unitst::excavate_tile(int16_t x, int16_t y, int16_t z, int16_t shape, std::vector<itemst *> &items,
                           int16_t job_type)
{
    (void)items;
    (void)job_type;
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return;
    const uint16_t t = world.get_tiletype(x, y, z);
    const bool was_walkable = block->tile_is_walkable(x & 15, y & 15);
    // The stone falls out as a boulder once items of every kind can be made
    // here; the draw is taken either way so that a seeded game stays the same.
    if (tile_is_wall_like(world, x, y, z, false, false)) (void)excavation_yields_stone(x, y, z, random_draw());
    if (shape == 0) map_set_tiletype(world, x, y, z, floor_for(world, x, y, z, t));
    else if (shape == 5) map_set_tiletype(world, x, y, z, TILETYPE_OPEN_SPACE);
    world.clear_occupancy_bits(x, y, z, OCC_DIG_CLEARED_MARKS);
    map_clear_designation_bits(world, x, y, z, DESIG_DIG);
    if (world.get_map_block(x, y, (int16_t)(z + 1)) && world.get_tiletype(x, y, (int16_t)(z + 1)) == TILETYPE_RAMP_TOP &&
        !tiletype_is_material_ramp(world.get_tiletype(x, y, z)))
        map_set_tiletype(world, x, y, (int16_t)(z + 1), TILETYPE_OPEN_SPACE);
    walk_groups_on_walkability_change(world, x, y, z, was_walkable);
}
