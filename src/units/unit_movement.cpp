// A unit stepping onto a tile: its place and the occupancy marks that tell
// the map where units stand and lie.

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_CLIMBING_DOWN = 1u << 15;
constexpr uint32_t UNIT_FLAGS3_RIDING_ITEM = (1u << 19) | (1u << 20);

uint32_t occupancy_mark(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_PRONE) ? OCC_UNIT_PRONE : OCC_UNIT; }

}  // namespace

void unitst::move_to_tile(int16_t x, int16_t y, int16_t z, bool leave_old_tile)
{
    if ((flags3 & UNIT_FLAGS3_CLIMBING_DOWN) && z >= pos.z) flags3 &= ~UNIT_FLAGS3_CLIMBING_DOWN;
    update_body_capability_flags();
    if (leave_old_tile && !(flags1 & UNIT_FLAGS1_PROJECTILE)) remove_occupancy();
    pos.x = x;
    pos.y = y;
    pos.z = z;
    // Facing, doors passed on the way, chains, holds and the pulled unit join
    // with the movement and wrestling of units.
    if ((flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE)) || (flags3 & UNIT_FLAGS3_RIDING_ITEM)) return;
    if (map_blockst *b = world.get_map_block(x, y, z)) b->occupancy[x & 15][y & 15] |= occupancy_mark(*this);
}

void unitst::remove_occupancy()
{
    map_blockst *b = world.get_map_block(pos.x, pos.y, pos.z);
    if (!b) return;
    const uint32_t mark = occupancy_mark(*this);
    for (const unitst *other : world.units_active)
        if (other != this && !(other->flags1 & UNIT_FLAGS1_INACTIVE) && other->pos.x == pos.x &&
            other->pos.y == pos.y && other->pos.z == pos.z && occupancy_mark(*other) == mark)
            return;
    b->occupancy[pos.x & 15][pos.y & 15] &= ~mark;
}

void unitst::add_occupancy()
{
    if (map_blockst *b = world.get_map_block(pos.x, pos.y, pos.z))
        b->occupancy[pos.x & 15][pos.y & 15] |= occupancy_mark(*this);
}

void unitst::release_climb_hold()
{
    if (climb_hold.item_id != -1)
        if (itemst *item = find_item_by_id(world.items.all_items, climb_hold.item_id))
            item->remove_general_ref(GENERAL_REF_UNIT_CLIMBER, id);
    climb_hold.pos.x = climb_hold.pos.y = climb_hold.pos.z = -30000;
    climb_hold.item_id = -1;
}

void unitst::knock_down()
{
    // Whatever holds or carries the unit keeps it as it is.
    if ((flags1 & (UNIT_FLAGS1_CAGED | UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE)) ||
        (flags3 & UNIT_FLAGS3_RIDING_ITEM))
        return;
    release_climb_hold();
    flags1 |= UNIT_FLAGS1_PRONE;
    add_occupancy();
}
