// Item projectiles coming to rest: a launched item lays itself down where it
// stops; debris is laid down by its flight, and a boulder among it shatters
// into rocks that fly on in the same pass.

#include "core/random.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "units/projectile.h"

namespace {

constexpr int32_t SHATTER_ROCKS = 10;
constexpr int32_t SHATTER_SPREAD = 7;

void throw_shard(const proj_itemst &boulder, itemst &rock)
{
    proj_itemst *p = new_item_projectile();
    p->origin_pos = p->prev_pos = p->cur_pos = boulder.cur_pos;
    int16_t dx = 0, dy = 0;
    while (dx == 0 && dy == 0) {
        dx = int16_t(random_below_int(2 * SHATTER_SPREAD + 1) - SHATTER_SPREAD);
        dy = int16_t(random_below_int(2 * SHATTER_SPREAD + 1) - SHATTER_SPREAD);
    }
    p->target_pos = {int16_t(boulder.cur_pos.x + dx), int16_t(boulder.cur_pos.y + dy), boulder.cur_pos.z};
    p->distance_flown = 0;
    p->hit_min_distance = 0;
    p->low_hit_distance = -1;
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
