// Item projectiles coming to rest: a launched item lays itself down where it
// stops; debris is laid down by its flight, and a boulder among it shatters
// into rocks that fly on in the same pass.

#include "core/random.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Ends a projectile's flight. An item that was launched moves to the ground where it stopped; one
// that was not only makes land report true, a boulder among them first spawning rocks that become
// projectiles themselves. A unit is put on its landing tile, standing or knocked down, then dies
// of a waiting cause or, if still active, gets time to regain its footing. The landing-done flag
// makes either land call return false with nothing changed.
constexpr int32_t SHATTER_ROCKS = 10;
constexpr int32_t SHATTER_SPREAD = 7;

void throw_shard(const proj_itemst &boulder, itemst &rock)
{
    proj_itemst *p = new_item_projectile();
    p->origin_pos = p->prev_pos = p->cur_pos = boulder.cur_pos;
    int16_t dx = 0, dy = 0;
    // Each offset runs from -7 to 7. A 0, 0 pair is drawn again, since a target on the boulder's
    // own tile would give the rock no direction.
    while (dx == 0 && dy == 0) {
        dx = int16_t(random_below_int(2 * SHATTER_SPREAD + 1) - SHATTER_SPREAD);
        dy = int16_t(random_below_int(2 * SHATTER_SPREAD + 1) - SHATTER_SPREAD);
    }
    p->target_pos = {int16_t(boulder.cur_pos.x + dx), int16_t(boulder.cur_pos.y + dy), boulder.cur_pos.z};
    p->distance_flown = 0;
    p->hit_min_distance = 0;
    p->low_hit_distance = -1;
    // Drawn apart from the target, from 2 to 11, so a rock aimed 7 tiles off may still get a
    // max_range of 2.
    p->max_range = 2 + random_below_int(10);
    p->step_wait = p->step_delay = 0;
    p->velocity = 300;
    p->accuracy = 500;
    p->item = &rock;
    rock.pos.x = boulder.cur_pos.x;
    rock.pos.y = boulder.cur_pos.y;
    rock.pos.z = boulder.cur_pos.z;
    rock.add_general_ref(GENERAL_REF_PROJECTILE, p->id);
    rock.flags |= ITEM_FLAG_CLAIMED;
}

void shatter(const proj_itemst &p)
{
    const itemst &boulder = *p.item;
    for (int32_t i = 0; i < SHATTER_ROCKS; ++i) {
        itemst *rock = item_handlerst_create_item(ITEM_TYPE_ROCK, -1, boulder.get_mat_type(), boulder.get_mat_index(),
                                                  -1, false);
        if (!rock) continue;
        rock->set_stack_size(1);
        rock->set_temperature(boulder.get_temperature(), true, false);
        rock->add_to_world_lists(true);
        throw_shard(p, *rock);
    }
}

}  // namespace

bool proj_itemst::land(bool)
{
    if (flags & PROJ_FLAG_LANDING_DONE) return false;
    if (!(flags & PROJ_FLAG_LAUNCHED)) {
        if (item && item->get_type() == ITEM_TYPE_BOULDER) shatter(*this);
        return true;
    }
    if (item) item->move_to_ground(cur_pos.x, cur_pos.y, cur_pos.z);
    return false;
}

bool proj_unitst::land(bool)
{
    if ((flags & PROJ_FLAG_LANDING_DONE) || !unit) return false;
    unitst &u = *unit;
    u.pos.x = cur_pos.x;
    u.pos.y = cur_pos.y;
    u.pos.z = cur_pos.z;
    u.path_x.clear();
    u.path_y.clear();
    u.path_z.clear();
    u.flags1 &= ~UNIT_FLAGS1_PROJECTILE;
    // Read before add_occupancy below, or the unit could find its own mark and take the tile for
    // occupied.
    const bool occupied = (world.get_occupancy(cur_pos.x, cur_pos.y, cur_pos.z) & OCC_UNIT) != 0;
    const bool own_jump = (flags & PROJ_FLAG_OWN_JUMP) != 0;
    if (!own_jump || occupied) {
        u.knock_down();
    } else {
        u.flags1 &= ~UNIT_FLAGS1_PRONE;
        u.add_occupancy();
    }
    // A unit that died in the air dies now, of the first cause it was given.
    if (u.pending_death_cause != -1 && !(u.flags2 & (1u << 7))) {  // bit 7: dead
        u.die(false, u.pending_death_cause, 0);
        return false;
    }
    if (u.flags1 & UNIT_FLAGS1_INACTIVE) return false;
    if (own_jump) {
        u.ensure_regain_footing(3);
    } else {
        // The stun is 50 to 99; a unit already unconscious keeps the value it had.
        if (u.unconscious <= 0) u.stunned = int16_t(50 + random_below_int(50));
        u.ensure_regain_footing(3 + random_below_int(11));
    }
    return false;
}

bool proj_unitst::flight_step()
{
    land(false);
    return true;
}
