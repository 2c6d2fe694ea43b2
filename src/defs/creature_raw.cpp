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
    clear_owned_pointer_list(material);
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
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

int32_t creature_handlerst::creature_index_of_material(int16_t mat_type, int32_t mat_index)
{
    if (mat_type >= 19 && mat_type <= 218)
        return mat_index;
    if (mat_type < 219 || mat_type > 418 || mat_index == -1)
        return -1;
    const history_figurest *figure = world.history.find_figure(mat_index);
    return figure ? figure->race : -1;
}

materialst *creature_handlerst::get_creature_material(int16_t mat_type, int32_t mat_index) const
{
    int32_t race;
    size_t slot;
    if (mat_type >= 19 && mat_type <= 218) {
        race = mat_index;
        slot = size_t(mat_type - 19);
    } else if (mat_type >= 219 && mat_type <= 418) {
        if (mat_index == -1)
            return nullptr;
        slot = size_t(mat_type - 219);
        auto cached = figure_race_cache.find(mat_index);
        if (cached != figure_race_cache.end()) {
            race = cached->second;
        } else {
            race = creature_index_of_material(mat_type, mat_index);
            if (race < 0)
                return nullptr;
            figure_race_cache.emplace(mat_index, int16_t(race));
        }
    } else {
        return nullptr;
    }
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return nullptr;
    const std::vector<materialst *> &materials = creatures[size_t(race)]->material;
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
