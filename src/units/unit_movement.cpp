// A unit stepping onto a tile: its place and the occupancy marks that tell
// the map where units stand and lie.

#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS3_CLIMBING_DOWN = 1u << 15;
constexpr uint32_t UNIT_FLAGS3_RIDING_ITEM = (1u << 19) | (1u << 20);

uint32_t occupancy_mark(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_PRONE) ? OCC_UNIT_PRONE : OCC_UNIT; }

// Takes the unit's mark off its tile unless another unit on the tile keeps it.
void remove_occupancy(const unitst &unit)
{
    map_blockst *b = world.get_map_block(unit.pos.x, unit.pos.y, unit.pos.z);
    if (!b) return;
    const uint32_t mark = occupancy_mark(unit);
    for (const unitst *other : world.units_active)
        if (other != &unit && !(other->flags1 & UNIT_FLAGS1_INACTIVE) && other->pos.x == unit.pos.x &&
            other->pos.y == unit.pos.y && other->pos.z == unit.pos.z && occupancy_mark(*other) == mark)
            return;
    b->occupancy[unit.pos.x & 15][unit.pos.y & 15] &= ~mark;
}

}  // namespace

void unitst::move_to_tile(int16_t x, int16_t y, int16_t z, bool leave_old_tile)
{
    if ((flags3 & UNIT_FLAGS3_CLIMBING_DOWN) && z >= pos.z) flags3 &= ~UNIT_FLAGS3_CLIMBING_DOWN;
    update_body_capability_flags();
    if (leave_old_tile && !(flags1 & UNIT_FLAGS1_PROJECTILE)) remove_occupancy(*this);
    pos.x = x;
    pos.y = y;
    pos.z = z;
    // Facing, doors passed on the way, chains, holds and the pulled unit join
    // with the movement and wrestling of units.
    if ((flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE)) || (flags3 & UNIT_FLAGS3_RIDING_ITEM)) return;
    if (map_blockst *b = world.get_map_block(x, y, z)) b->occupancy[x & 15][y & 15] |= occupancy_mark(*this);
}
