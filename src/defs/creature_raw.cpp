#include "defs/creature_raw.h"

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/material.h"
#include "history/histfig.h"
#include "world/world.h"

creature_rawst::creature_rawst()
{
    flags.resize(CREATURE_RAW_FLAG_COUNT);
}

creature_rawst::~creature_rawst()
{
    for (caste_rawst *c : caste)
        delete c;
    for (materialst *m : material)
        delete m;
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
}

int32_t creature_handlerst::creature_index_of_material(int16_t mat_type, int32_t mat_index)
{
    if (mat_type >= 19 && mat_type <= 218)
        return mat_index;
    if (mat_type < 219 || mat_type > 418 || mat_index == -1)
        return -1;
    const auto &figures = world.history.figures;
    int32_t at = id_vector_search(figures, mat_index, [](const history_figurest *hf) { return hf->global_id; });
    return at < 0 ? -1 : figures[size_t(at)]->race;
}

materialst *creature_handlerst::get_creature_material(int16_t mat_type, int32_t mat_index) const
{
    int32_t race = creature_index_of_material(mat_type, mat_index);
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return nullptr;
    const std::vector<materialst *> &materials = creatures[size_t(race)]->material;
    size_t slot = size_t(mat_type >= 219 ? mat_type - 219 : mat_type - 19);
    return slot < materials.size() ? materials[slot] : nullptr;
}

bool creature_handlerst::creature_has_flag(int32_t race, int32_t flag) const
{
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return false;
    if (flag < 0 || flag >= CREATURE_RAW_FLAG_COUNT)
        return false;
    return creatures[size_t(race)]->flags.is_set(flag);
}

// The creature flags list the surface biomes in biome order, then the three
// subterranean ones, then the pools, lakes and rivers.
int32_t biome_to_creature_flag(int32_t biome)
{
    if (biome >= 0 && biome <= 29)
        return CREATURE_RAW_FLAG_BIOME_MOUNTAIN + biome;
    if (biome >= 30 && biome <= 47)
        return CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_FRESHWATER + (biome - 30);
    if (biome >= 48 && biome <= 50)
        return CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_WATER + (biome - 48);
    return -1;
}

namespace {

bool valid_index(int32_t index, size_t size)
{
    return index >= 0 && !(index & 0x8000) && size_t(index) < size;
}

} // namespace

std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste)
{
    std::string line;
    const creature_rawst *creature = nullptr;
    if (creatures && valid_index(race, creatures->creatures.size()))
        creature = creatures->creatures[size_t(race)];
    if (creature)
        line = creature->token;
    line += ':';
    if (creature && valid_index(caste, creature->caste.size()) && creature->caste[size_t(caste)])
        line += creature->caste[size_t(caste)]->token;
    return line;
}
