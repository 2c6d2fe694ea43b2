#include "defs/creature_raw.h"

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature/tissue.h"
#include "defs/material.h"
#include "history/histfig.h"
#include "world/world.h"

caste_rawst::caste_rawst()
{
    caste_flags.resize(CASTE_FLAG_BYTES * 8);
    mannerism_flags.resize(CASTE_MANNERISM_FLAG_BYTES * 8);
    speech_flags.resize(CASTE_SPEECH_FLAG_BYTES * 8);
    reset();
}

namespace {

void clear_bytes(flagarrayst &flags)
{
    for (int32_t i = 0; i < flags.byte_count; ++i)
        flags.bytes[i] = 0;
}

} // namespace

void caste_rawst::reset()
{
    // A fresh caste carries every start value; the flag arrays keep their
    // lengths, so the parse state's default caste is reused without being
    // rebuilt.
    flagarrayst flags = std::move(caste_flags);
    flagarrayst mannerisms = std::move(mannerism_flags);
    flagarrayst speech = std::move(speech_flags);
    *this = caste_rawst(0);
    clear_bytes(flags);
    clear_bytes(mannerisms);
    clear_bytes(speech);
    caste_flags = std::move(flags);
    mannerism_flags = std::move(mannerisms);
    speech_flags = std::move(speech);
}

void caste_rawst::clear()
{
    graphics.reset();
    body_info.clear();
    creature_class.clear();
    syndrome_dilution_identifier.clear();
    syndrome_dilution_factor.clear();
    gobble_vermin_class.clear();
    gobble_vermin_creature.clear();
    gobble_vermin_caste.clear();
    specific_food_creature.clear();
    specific_food_plant.clear();
    specific_food_creature_ids.clear();
    specific_food_plant_ids.clear();
    for (std::vector<int32_t> &list : sound_index_by_type)
        list.clear();
}

void caste_rawst::copy_from(const caste_rawst &source)
{
    if (&source == this)
        return;
    // Finalisation numbers these for each caste on its own.
    const int32_t own_combined_id = combined_id;
    const int32_t own_appearance_slots = appearance_slot_count, own_color_slots = color_slot_count;
    const uint64_t own_unused = unused_value;
    *this = source;
    combined_id = own_combined_id;
    appearance_slot_count = own_appearance_slots;
    color_slot_count = own_color_slots;
    unused_value = own_unused;
}

caste_rawst::caste_rawst(int)
{
    for (int i = 0; i < PERSONALITY_FACET_SLOTS; ++i) {
        personality_min[i] = 0;
        personality_med[i] = 50;
        personality_max[i] = 100;
    }
    for (int i = 0; i < CASTE_SKILL_RATES; ++i) {
        skill_rate_improve[i] = 100;
        skill_rate_last_used[i] = 8;
        skill_rate_rust[i] = 16;
        skill_rate_demotion[i] = 16;
    }
    static const int32_t PHYS_RANGE[7] = {200, 700, 900, 1000, 1100, 1300, 2000};
    static const int32_t MENT_RANGE[7] = {200, 800, 900, 1000, 1100, 1300, 2000};
    for (int a = 0; a < 6; ++a) {
        for (int k = 0; k < 7; ++k)
            phys_att_range[a][k] = PHYS_RANGE[k];
        // RECUPERATION and DISEASE_RESISTANCE neither rust nor are used up.
        bool lasting = a >= 4;
        phys_att_rates[a][0] = 500;
        phys_att_rates[a][1] = lasting ? -1 : 3;
        phys_att_rates[a][2] = lasting ? -1 : 4;
        phys_att_rates[a][3] = lasting ? -1 : 3;
        phys_att_cap_perc[a] = 200;
    }
    for (int a = 0; a < 13; ++a) {
        for (int k = 0; k < 7; ++k)
            ment_att_range[a][k] = MENT_RANGE[k];
        ment_att_rates[a][0] = 500;
        ment_att_rates[a][1] = 4;
        ment_att_rates[a][2] = 5;
        ment_att_rates[a][3] = 4;
        ment_att_cap_perc[a] = 200;
    }
}

creature_rawst::creature_rawst()
{
    flags.resize(CREATURE_FLAG_BYTES * 8);
}

creature_rawst::~creature_rawst()
{
    for (caste_rawst *c : caste)
        delete c;
    for (materialst *m : material)
        delete m;
    for (tissuest *t : tissue)
        delete t;
}

creature_handlerst::~creature_handlerst()
{
    clear_creatures();
}

void creature_handlerst::clear_creatures()
{
    clear_owned_pointer_list(creatures);
}

int32_t creature_handlerst::find_creature_index(const std::string &token) const
{
    for (size_t i = creatures.size(); i-- > 0;)
        if (creatures[i] && creatures[i]->token == token)
            return int32_t(i);
    return -1;
}

creature_rawst *creature_handlerst::find_creature(const std::string &token, int16_t &index) const
{
    const int32_t at = find_creature_index(token);
    index = int16_t(at);
    return at < 0 ? nullptr : creatures[size_t(at)];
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
