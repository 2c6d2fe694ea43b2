// Kinds that do not simply lie where they are put: water and magma in
// quantity pour into the tile.

#include <algorithm>

#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "objects/item_kinds.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int32_t POUR_MIN_UNITS = 100;
constexpr int32_t POUR_UNITS_PER_LEVEL = 350;

}  // namespace

bool item_liquipowderst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
    const bool magma = mat_type == 0 && mat_index == -1;
    const bool water = mat_type == MATERIAL_TYPE_WATER;
    if (get_type() != ITEM_TYPE_LIQUID_MISC || stack_size < POUR_MIN_UNITS || (!magma && !water))
        return itemst::move_to_ground(x, y, z);
    const int32_t rise = stack_size / POUR_UNITS_PER_LEVEL;
    map_blockst *block = world.get_map_block(x, y, z);
    if (block) {
        const int16_t lx = x & 15, ly = y & 15;
        const uint32_t d = block->designation[lx][ly];
        const bool tile_magma = d & DESIG_MAGMA;
        const int32_t depth = (int32_t)(d & DESIG_LIQUID_DEPTH);
        if (magma) {
            block->set_liquid(lx, ly, (int8_t)std::min(7, (tile_magma ? depth : 0) + rise), LIQUID_MAGMA);
        } else if (tile_magma) {
            block->quench_magma(lx, ly);
        } else {
            block->set_liquid(lx, ly, (int8_t)std::min(7, depth + rise), LIQUID_WATER);
        }
    }
    remove_from_play(true, -30000, -30000, -30000, true);
    return true;
}
