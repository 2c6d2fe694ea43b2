// A launching trap: everything on its tile leaves it in free flight.

#include <cstddef>

#include "core/random.h"
#include "objects/item.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Throws what is on one tile into flight. launch_from_tile first starts a fall for the items lying
// there, then passes the units to launch_unit, which gives each a projectile and takes away its
// occupancy, climbing hold and links. Both draw two sideways speeds centred on zero and a third
// speed that is always positive, with wider ranges for a strong launch.
void launch_unit(unitst &u, bool strong)
{
    const int32_t m = strong ? 2500 : 1000;
    const int32_t k = random_below_int(21), k2 = random_below_int(21), j = random_below_int(11);
    auto *p = new proj_unitst(false);
    p->unit = &u;
    p->origin_pos = p->prev_pos = p->cur_pos = {u.pos.x, u.pos.y, u.pos.z};
    p->flags |= PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING;
    p->accuracy = 0;
    // Equal to (k - 10) * m: in a strong launch k = 0 gives -25000, k = 10 gives 0 and k = 20
    // gives 25000.
    p->speed[0] = k * m - (strong ? 25000 : 10000);
    p->speed[1] = (k2 - 10) * m;
    p->speed[2] = strong ? j * 10000 + 50000 : j * 1000 + 10000;
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    u.release_climb_hold();
    u.release_all_links();
}

}  // namespace

void launch_from_tile(int16_t x, int16_t y, int16_t z, bool strong, int16_t, int16_t, int16_t, int16_t)
{
    for (size_t i = world.items.play_items.size(); i-- > 0;) {
        // Tested again on each pass in case start_item_fall has shortened the list; walking
        // backwards, removing the current entry does not make the loop skip another.
        if (i >= world.items.play_items.size()) continue;
        itemst *item = world.items.play_items[i];
        if (!item || !(item->flags & ITEM_FLAG_ON_GROUND) || item->pos.x != x || item->pos.y != y || item->pos.z != z)
            continue;
        const int32_t m = strong ? 2500 : 1000;
        const int32_t k = random_below_int(21), k2 = random_below_int(21), j = random_below_int(11);
        proj_itemst *p = start_item_fall(*item, x, y, z);
        p->speed[0] = (k - 10) * m;
        p->speed[1] = k2 * m - (strong ? 25000 : 10000);
        p->speed[2] = strong ? j * 10000 + 50000 : j * 1000 + 10000;
        p->accuracy = random_below_int(11);
    }
    // Without a unit bit on the tile, the walk over the active units is spared.
    if (!(world.get_occupancy(x, y, z) & (OCC_UNIT | OCC_UNIT_PRONE))) return;
    // Units launched here leave the active list's order untouched.
    for (unitst *u : world.units_active) {
        if (!u || u->pos.x != x || u->pos.y != y || u->pos.z != z) continue;
        if (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) continue;
        if (u->flags3 & UNIT_FLAGS3_GHOST) continue;
        launch_unit(*u, strong);
    }
}
