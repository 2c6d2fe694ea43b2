#include "keepstead/designate_box.h"

#include <algorithm>

#include "core/game_mode.h"
#include "keepstead/designate_box_rules.h"
#include "keepstead/designation_tools.h"
#include "keepstead/game.h"
#include "keepstead/work_switches.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "render/screen.h"
#include "world/burrow_masks.h"
#include "world/designation_jobs.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/tile_flags.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"

namespace designate_rules {

void make_blocks_around(int16_t x, int16_t y, int16_t z)
{
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy) {
            const int16_t tx = int16_t(x + dx), ty = int16_t(y + dy);
            if (world.tile_in_map(tx, ty, z) && !world.get_map_block(tx, ty, z)) ensure_map_block(world, tx, ty, z);
        }
}

uint32_t dig_code(int16_t x, int16_t y, int16_t z)
{
    return (get_tile_designation(world, x, y, z) & DESIG_DIG) >> DESIG_DIG_SHIFT;
}

void set_dig_code(int16_t x, int16_t y, int16_t z, uint32_t code)
{
    replace_dig_designation(world, x, y, z, code << DESIG_DIG_SHIFT);
}

void mark_and_prioritise(int16_t x, int16_t y, int16_t z)
{
    const game_interfacest &gi = game.main_interface;
    if (gi.blueprint_mode) {
        if (map_blockst *block = world.get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] |= OCC_ORDER_BLUEPRINT;
    } else {
        world.clear_occupancy_bits(x, y, z, OCC_ORDER_BLUEPRINT);
    }
    set_designation_priority(world, x, y, z, gi.designation_priority);
}

void clear_auto_mine(int16_t x, int16_t y, int16_t z) { world.clear_occupancy_bits(x, y, z, OCC_AUTO_MINE); }

bool solid(int16_t x, int16_t y, int16_t z, bool hidden_counts, bool alternate)
{
    return tile_is_wall_like(world, x, y, z, hidden_counts, alternate);
}

bool workable(int16_t x, int16_t y, int16_t z) { return get_tile_work_block_reason(world, x, y, z, 1) == 0; }

bool hidden(int16_t x, int16_t y, int16_t z) { return (get_tile_designation(world, x, y, z) & DESIG_HIDDEN) != 0; }

int16_t map_top() { return int16_t(world.map_size_z - 1); }

void mark_block(int16_t x, int16_t y, int16_t z)
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    if (map_blockst *block = world.get_map_block(x, y, z)) block->flags |= BLOCK_JOB_SCAN;
}

bool down_stair_fits(int16_t x, int16_t y, int16_t z)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    return workable(x, y, z) && z >= 1 && !tiletype_is_up_down_stair(t) && !tiletype_is_down_stair(t);
}

bool removable_construction(int16_t x, int16_t y, int16_t z)
{
    return has_removable_construction_at(world, x, y, z);
}

}  // namespace designate_rules

namespace {

using namespace designate_rules;

// The two vein tile groups of the vein and gem filters.
bool vein_tile(uint16_t t)
{
    return tiletype_in_ranges(t, {{45, 45},   {61, 63},   {81, 81},   {235, 235}, {284, 302}, {323, 323}, {328, 331},
                         {340, 343}, {400, 400}, {409, 412}, {545, 559}, {635, 649}, {46, 46},   {58, 60},
                         {82, 82},   {236, 236}, {413, 445}, {560, 574}, {650, 664}});
}

// A gem, or an inorganic worth following as a vein: an ore, a thread metal,
// a threadable stone or one of an edge no blade keeps.
bool vein_material(int16_t x, int16_t y, int16_t z, bool gems_only)
{
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    get_tile_material(world, x, y, z, mat_type, mat_index);
    const materialst *material = decode_material(world, mat_type, mat_index);
    if (!material) return false;
    if (material->flags.is_set(MATERIAL_FLAG_IS_GEM)) return true;
    if (gems_only || mat_type != 0) return false;
    const auto &inorganics = world.raws.inorganics.inorganics;
    if (mat_index < 0 || size_t(mat_index) >= inorganics.size() || !inorganics[size_t(mat_index)]) return false;
    const inorganic_rawst &stone = *inorganics[size_t(mat_index)];
    return !stone.smelt_inorganic.index.empty() || !stone.thread_inorganic.index.empty() ||
           stone.flags.is_set(INORGANIC_THREADABLE) || material->max_edge > 9999;
}

void mine(int16_t x, int16_t y, int16_t z)
{
    make_blocks_around(x, y, z);
    if (!solid(x, y, z)) return;
    const int32_t filter = game.main_interface.dig_filter_mode;
    switch (filter) {
    case 0: break;
    case 1:
    case 2:
        if (hidden(x, y, z) || !vein_tile(world.get_tiletype(x, y, z)) || !vein_material(x, y, z, false)) return;
        break;
    case 3:
        if (hidden(x, y, z) || !vein_material(x, y, z, true)) return;
        break;
    default: return;
    }
    set_dig_code(x, y, z, DIG_CODE_DIG);
    mark_and_prioritise(x, y, z);
    if (filter == 1) {
        if (map_blockst *block = world.get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] |= OCC_AUTO_MINE;
    } else {
        clear_auto_mine(x, y, z);
    }
}

void remove_stairs_and_constructions(int16_t x, int16_t y, int16_t z)
{
    if (hidden(x, y, z)) return;
    make_blocks_around(x, y, z);
    // A planned construction centred here is taken away before its tile is
    // looked at; the walk runs from the end since removal shortens the list.
    auto &buildings = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    for (size_t i = buildings.size(); i-- > 0;) {
        if (i >= buildings.size()) continue;
        buildingst *b = buildings[i];
        if (!b || b->get_type() != BUILDING_TYPE_CONSTRUCTION || b->get_stage() != 0) continue;
        if (b->centerx == x && b->centery == y && b->z == z) b->remove_from_world(false, false, false);
    }
    const bool accepted = removable_construction(x, y, z) || solid(x, y, z, false, true);
    if (!accepted) return;
    set_dig_code(x, y, z, DIG_CODE_DIG);
    mark_and_prioritise(x, y, z);
}

void dig_with_code(int16_t x, int16_t y, int16_t z, uint32_t code)
{
    set_dig_code(x, y, z, code);
    mark_and_prioritise(x, y, z);
    clear_auto_mine(x, y, z);
}

// Kind 3: down stairs on the top level, up stairs on the bottom, both
// between, joining what was already ordered.
void stairwell(const designation_boxst &box, int16_t x, int16_t y, int16_t z)
{
    make_blocks_around(x, y, z);
    const uint32_t had = dig_code(x, y, z);
    uint32_t code = 0;
    if (z == box.z2) {
        if (!down_stair_fits(x, y, z)) return;
        code = had == DIG_CODE_UP_STAIR || had == DIG_CODE_UP_DOWN_STAIR ? DIG_CODE_UP_DOWN_STAIR : DIG_CODE_DOWN_STAIR;
    } else if (z == box.z1) {
        if (!solid(x, y, z) || z >= map_top()) return;
        code = had == DIG_CODE_DOWN_STAIR || had == DIG_CODE_UP_DOWN_STAIR ? DIG_CODE_UP_DOWN_STAIR : DIG_CODE_UP_STAIR;
    } else if ((solid(x, y, z) || tiletype_is_up_stair(world.get_tiletype(x, y, z))) && z >= 1 &&
               z <= map_top() - 1) {
        code = DIG_CODE_UP_DOWN_STAIR;
    } else if (down_stair_fits(x, y, z) && z > box.z1) {
        code = DIG_CODE_DOWN_STAIR;
    } else {
        return;
    }
    dig_with_code(x, y, z, code);
    if (z == box.z2 && box.kind == 3) stairs_tutorial_step();
}

void convert_blueprint(int16_t x, int16_t y, int16_t z, bool to_blueprint)
{
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return;
    uint32_t &occupancy = block->occupancy[x & 15][y & 15];
    if (to_blueprint) {
        occupancy |= OCC_ORDER_BLUEPRINT;
    } else if (occupancy & OCC_ORDER_BLUEPRINT) {
        occupancy &= ~OCC_ORDER_BLUEPRINT;
        mark_block(x, y, z);
    }
}

void erase_orders(int16_t x, int16_t y, int16_t z)
{
    map_clear_designation_bits(world, x, y, z, DESIG_DIG | DESIG_WORK_MARKS);
    world.clear_occupancy_bits(x, y, z, OCC_TRACKS | OCC_ORDER_BLUEPRINT);
    set_designation_priority(world, x, y, z, 0);
}

void apply_tile_rule(const designation_boxst &box, int16_t x, int16_t y, int16_t z)
{
    if (!world.tile_in_map(x, y, z)) return;
    switch (box.kind) {
    case 0: mine(x, y, z); break;
    case 1: remove_stairs_and_constructions(x, y, z); break;
    case 2:
        make_blocks_around(x, y, z);
        if (solid(x, y, z) && z < map_top()) dig_with_code(x, y, z, DIG_CODE_UP_STAIR);
        break;
    case 3: stairwell(box, x, y, z); break;
    case 4:
        make_blocks_around(x, y, z);
        if (down_stair_fits(x, y, z)) dig_with_code(x, y, z, DIG_CODE_DOWN_STAIR);
        break;
    case 5:
        make_blocks_around(x, y, z);
        if (solid(x, y, z) && z < map_top()) dig_with_code(x, y, z, DIG_CODE_RAMP);
        break;
    case 6:
        make_blocks_around(x, y, z);
        if (z >= 1) make_blocks_around(x, y, int16_t(z - 1));
        if (!workable(x, y, z) || z < 1) break;
        set_dig_code(x, y, z, DIG_CODE_CHANNEL);
        mark_and_prioritise(x, y, z);
        break;
    case 13:
        if (hidden(x, y, z) || !removable_construction(x, y, z)) break;
        set_dig_code(x, y, z, DIG_CODE_DIG);
        mark_and_prioritise(x, y, z);
        break;
    case 23: case 25: case 27: case 29: convert_blueprint(x, y, z, false); break;
    case 24: case 26: case 28: case 30: convert_blueprint(x, y, z, true); break;
    case 31: replace_designation_bits_24_25(world, x, y, z, 2u << 24); break;
    case 32: replace_designation_bits_24_25(world, x, y, z, 0); break;
    case 33: replace_designation_bits_24_25(world, x, y, z, 1u << 24); break;
    case 34: replace_designation_bits_24_25(world, x, y, z, 3u << 24); break;
    case 35: erase_orders(x, y, z); break;
    default: apply_work_rule(box, x, y, z); break;
    }
}

}  // namespace

void designate_box(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2)
{
    designation_boxst box;
    box.kind = game.main_interface.designation_tool;
    box.x1 = int16_t(std::min(x1, x2));
    box.x2 = int16_t(std::max(x1, x2));
    box.y1 = int16_t(std::min(y1, y2));
    box.y2 = int16_t(std::max(y1, y2));
    box.z1 = int16_t(std::min(z1, z2));
    box.z2 = int16_t(std::max(z1, z2));
    if (box.kind == 10) {
        // A refused shape carves nothing but still brings the jobs in line.
        carve_track_line(box);
    } else if (box.kind >= 14 && box.kind <= 21) {
        apply_item_orders(box);
    } else if (box.kind >= 0 && box.kind <= 35) {
        for (int16_t z = box.z1; z <= box.z2; ++z)
            for (int16_t x = box.x1; x <= box.x2; ++x)
                for (int16_t y = box.y1; y <= box.y2; ++y) apply_tile_rule(box, x, y, z);
    }
    reconcile_jobs(box);
    assigndesjobs = 1;
    gps.request_redraw(2);
}
