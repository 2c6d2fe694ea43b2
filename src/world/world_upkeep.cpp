#include "world/world_upkeep.h"

#include "world/walk_groups.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

constexpr int16_t EFFECT_KIND_TIMED = 2;

}  // namespace

bool tiles_unconnected(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
    if (x2 == -30000) return false;
    return get_walk_group(world, x1, y1, z1) != get_walk_group(world, x2, y2, z2);
}

void tick_timed_effects(worldst &world)
{
    for (size_t i = world.effects.size(); i-- > 0;) {
        effect_recordst *effect = world.effects[i];
        if (!effect || effect->kind != EFFECT_KIND_TIMED) continue;
        if (--effect->timer <= 0) world.remove_effect(effect);
    }
}
