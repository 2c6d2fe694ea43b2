#include "defs/creature_raw.h"

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature/tissue.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "history/histfig.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "world/world.h"

caste_rawst::caste_rawst()
{
    caste_flags.resize(CASTE_FLAG_BYTES * 8);
    mannerism_flags.resize(CASTE_MANNERISM_FLAG_BYTES * 8);
    speech_flags.resize(CASTE_SPEECH_FLAG_BYTES * 8);
    reset();
}

caste_rawst::~caste_rawst()
{
    clear();
}

namespace {

void clear_bytes(flagarrayst &flags)
{
    for (int32_t i = 0; i < flags.byte_count; ++i)
        flags.bytes[i] = 0;
}

} // namespace

void caste_rawst::clear()
{
    delete graphics;
    graphics = nullptr;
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

void caste_rawst::reset()
{
    clear();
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

void caste_rawst::copy_from(const caste_rawst &source)
{
    if (&source == this)
        return;
    // Finalisation numbers these for each caste on its own.
    const int32_t own_combined_id = combined_id;
    const int32_t own_appearance_slots = appearance_slot_count, own_color_slots = color_slot_count;
    const uint64_t own_unused = unused_value;
    clear();
    *this = source;
    // The graphics record stays the source's alone: the copy has none.
    graphics = nullptr;
    combined_id = own_combined_id;
    appearance_slot_count = own_appearance_slots;
    color_slot_count = own_color_slots;
    unused_value = own_unused;
}

caste_rawst::caste_rawst(int)
{
    for (int i = 0; i < FACET_COUNT; ++i) {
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
    delete graphics;
    for (caste_rawst *c : caste)
        delete c;
    clear_owned_pointer_list(material);
    clear_owned_pointer_list(tissue);
}

creature_handlerst::~creature_handlerst()
{
    clear_creatures();
}

void creature_handlerst::clear_creatures()
{
    clear_owned_pointer_list(creatures);
}

void creature_handlerst::remove_generated_creatures()
{
    for (size_t i = creatures.size(); i-- > 0;) {
        creature_rawst *c = creatures[i];
        if (!c || !c->flags.is_set(CREATURE_RAW_FLAG_GENERATED)) continue;
        creatures.erase(creatures.begin() + (std::ptrdiff_t)i);
        delete c;
    }
    figure_race_cache.clear();
}

creature_rawst *creature_handlerst::find_creature(const std::string &token, int16_t &index) const
{
    const int32_t at = find_definition_index(creatures, token);
    index = int16_t(at);
    return at < 0 ? nullptr : creatures[size_t(at)];
}

namespace {

const creature_rawst *creature_of(const creature_handlerst &creatures, int32_t race)
{
    if (race < 0 || race >= int32_t(creatures.creatures.size()))
        return nullptr;
    return creatures.creatures[size_t(race)];
}

bool valid_index(int32_t index, size_t size)
{
    return index >= 0 && !(index & 0x8000) && size_t(index) < size;
}

} // namespace

bool creature_has_profession_name(const creature_handlerst &creatures, int32_t race,
                                  int32_t profession)
{
    const creature_rawst *c = creature_of(creatures, race);
    return c && profession >= 0 && profession < PROFESSION_COUNT &&
           !c->singular[profession].empty();
}

bool get_creature_profession_name(const creature_handlerst &creatures, std::string &out,
                                  int32_t race, int32_t profession, bool plural, bool capitalize)
{
    const creature_rawst *c = creature_of(creatures, race);
    if (!c || profession < 0 || profession >= PROFESSION_COUNT)
        return false;
    out = plural ? c->plural[profession] : c->singular[profession];
    if (out.empty())
        return false;
    if (capitalize && out[0] >= 'a' && out[0] <= 'z')
        out[0] = char(out[0] - 'a' + 'A');
    return true;
}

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

const caste_rawst *creature_handlerst::get_caste(int32_t race, int32_t caste) const
{
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return nullptr;
    const std::vector<caste_rawst *> &castes = creatures[size_t(race)]->caste;
    if (caste < 0 || size_t(caste) >= castes.size())
        return nullptr;
    return castes[size_t(caste)];
}

uint8_t creature_handlerst::get_tile(int32_t race, int32_t caste, bool alternate, bool soldier) const
{
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return '?';
    const creature_rawst &creature = *creatures[size_t(race)];
    const caste_rawst *c = get_caste(race, caste);
    uint8_t tile = 0, alt = 0;
    if (soldier) {
        const bool own = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_SOLDIER_TILE);
        tile = own ? c->soldier_tile : creature.soldier_tile;
        alt = own ? c->soldier_alttile : creature.soldier_alttile;
    }
    if (tile == 0) {
        const bool own = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_TILE);
        tile = own ? c->tile : creature.tile;
        alt = own ? c->alttile : creature.alttile;
    }
    if (!alternate || alt == 0)
        return tile;
    return get_tick_count() % 666 < 333 ? alt : tile;
}

int16_t creature_handlerst::apply_color(int32_t race, int32_t caste, int16_t default_bg) const
{
    int16_t f = 4, b = 4, br = 1;
    if (race >= 0 && size_t(race) < creatures.size() && creatures[size_t(race)]) {
        const caste_rawst *c = get_caste(race, caste);
        if (c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_COLOR)) {
            f = c->screenf;
            b = c->screenb;
            br = c->screenbright;
        } else {
            const creature_rawst &creature = *creatures[size_t(race)];
            f = creature.color[0];
            b = creature.color[1];
            br = creature.color[2];
        }
        if (b == 0)
            b = default_bg;
        if (f == b)
            br = 1;
    }
    gps.set_color(int8_t(f), int8_t(b), br != 0);
    return br;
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
