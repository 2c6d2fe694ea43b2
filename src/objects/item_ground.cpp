// Kinds that do not simply lie where they are put: water and magma in
// quantity pour into the tile, a shaped tool rolls the face it shows, and a
// live small creature that can walk is let loose instead of lying there.

#include <algorithm>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "objects/item_improvement_options.h"
#include "objects/item_kinds.h"
#include "persist/specific_ref.h"
#include "world/map_event_lists.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int32_t POUR_MIN_UNITS = 100;
constexpr int32_t POUR_UNITS_PER_LEVEL = 350;

// A creature let loose from an item: how it came to the map, and how long a
// released vermin keeps to itself (a pet's never runs out).
constexpr int16_t RELEASED_CREATURE_ORIGIN = 6;
constexpr int16_t RELEASED_VERMIN_COUNTDOWN = 9000;
constexpr int16_t RELEASED_PET_COUNTDOWN = -1;

// A creature let loose must be one the definitions know; an item of an
// unknown creature or caste simply lies where it is put.
bool walks_free(int16_t race, int16_t caste)
{
    const auto &creatures = world.raws.creatures.creatures;
    if (race < 0 || (size_t)race >= creatures.size() || !creatures[(size_t)race]) return false;
    if (caste < 0 || (size_t)caste >= creatures[(size_t)race]->caste.size()) return false;
    return caste_is_mobile(race, caste);
}

verminst *release_small_creature(int16_t race, int16_t caste, int16_t x, int16_t y, int16_t z, int16_t countdown,
                                 itemst *item)
{
    auto *v = new verminst();
    v->race = race;
    v->caste = caste;
    v->x = x;
    v->y = y;
    v->z = z;
    v->count = 1;
    v->countdown = countdown;
    v->item = item;
    v->origin = RELEASED_CREATURE_ORIGIN;
    world.vermin.push_back(v);
    return v;
}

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

bool item_toolst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
    const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
    if (shape >= 0 && (size_t)shape < shapes.size() && shapes[(size_t)shape]) {
        const int32_t faces = shapes[(size_t)shape]->face_count;
        if (faces > 1) up_face = (int32_t)random_below((uint32_t)faces);
        else if (faces == 1) up_face = 0;
    }
    return itemst::move_to_ground(x, y, z);
}

bool item_verminst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
    if (tile_reaction_to_arriving_item(*this, x, y, z)) return true;
    if (!walks_free(race, caste)) {
        lay_on_ground(x, y, z);
        return false;
    }
    release_small_creature(race, caste, x, y, z, RELEASED_VERMIN_COUNTDOWN, nullptr);
    remove_from_play(true, -30000, -30000, -30000, true);
    return true;
}

bool item_petst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
    if (tile_reaction_to_arriving_item(*this, x, y, z)) return true;
    if (!walks_free(race, caste)) {
        lay_on_ground(x, y, z);
        return false;
    }
    verminst *roaming = release_small_creature(race, caste, x, y, z, RELEASED_PET_COUNTDOWN, this);
    auto *link = new specific_refst();
    link->kind = SPECIFIC_REF_VERMIN_ESCAPED_PET;
    link->object = roaming;
    specific_refs.push_back(link);
    flags |= ITEM_FLAG_IN_CONTAINER;
    pos.x = x;
    pos.y = y;
    pos.z = z;
    return true;
}
