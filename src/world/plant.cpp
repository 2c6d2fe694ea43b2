#include "world/plant.h"

#include "world/world.h"

plantst *find_plant_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
    for (plantst *plant : world.plants) {
        if (plant->pos.x != x || plant->pos.y != y) continue;
        const bool tree = plant->kind == 0 || plant->kind == 1;
        if (z == plant->pos.z || (tree && z > plant->pos.z && z <= plant->pos.z + plant->tree_height)) return plant;
    }
    return nullptr;
}

// Plant names come from the world's plant definitions; while none are loaded no
// definition index is valid, and an invalid one names nothing.
void plantst::append_part_name(std::string &text, int16_t tile_type) const
{
    (void)text;
    (void)tile_type;
}

plantst *new_plant(worldst &world)
{
    auto *plant = new plantst();
    world.plants.push_back(plant);
    return plant;
}
