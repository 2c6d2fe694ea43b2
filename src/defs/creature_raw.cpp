/*
 * Manages the lifetime of creature definitions: the start values of a caste, how it is emptied,
 * reset and copied, and how the handler frees, removes and finds creatures. A creature owns its
 * castes, materials and tissues, and the handler owns the creatures. Caste graphics are held by a
 * raw pointer, so a caste must be cleared before another is assigned over it.
 */
#include "defs/creature_raw.h"

#include "core/id_vector.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "world/world.h"

// The flag arrays get their lengths here because reset only zeroes the bytes they already have.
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

// The graphics pointer is set to null because clear can run again on the same caste, at the latest
// from the destructor.
void caste_rawst::clear()
{
    delete graphics;
    graphics = nullptr;
    body_info.clear();
    body_appearance_modifiers.clear();
    bp_appearance_modifiers.clear();
    color_modifiers.clear();
    tissue_style_units.clear();
    shearable_tissue_layers.clear();
    secretions.clear();
    sounds.clear();
    material_force_multipliers.clear();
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
    // Frees the graphics record first; the assignment below would overwrite its pointer and leak
    // it.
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
    // Without this test, clear would empty the source before it is copied.
    if (&source == this)
        return;
    // Finalisation numbers these for each caste on its own.
    const int32_t own_combined_id = combined_id;
    const int32_t own_appearance_slots = appearance_slot_count, own_color_slots = color_slot_count;
    const uint64_t own_unused = unused_value;
    // Releases what the caste owned before the assignment replaces it. The copied graphics pointer
    // must then be dropped, or both destructors would delete the same record.
    clear();
    *this = source;
    // The graphics record stays the source's alone: the copy has none.
    graphics = nullptr;
    combined_id = own_combined_id;
    appearance_slot_count = own_appearance_slots;
    color_slot_count = own_color_slots;
    unused_value = own_unused;
    // Colour genes get their slots when the copy is finished, as its own.
    for (caste_color_modifierst *modifier : color_modifiers)
        modifier->gene_slot = -1;
}

// The unused int only tells this constructor from the public one. Reset needs it for its
// temporary: the public constructor calls reset and would recurse without end. It fills the arrays
// that have no initialiser in the class and leaves the flag arrays unsized.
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
    // Seven ascending values per attribute; the middle one, at position 3, is 1000 in both tables.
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
    // 17 bytes make 136 bits, exactly one for each creature flag.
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

// The name list and the race cache refer to the creatures just freed, so they are emptied along
// with them. The gait names stay, since gaits store positions in that list.
void creature_handlerst::clear_creatures()
{
    clear_owned_pointer_list(creatures);
    creatures_by_name.clear();
    caste_count = 0;
    caste_creature.clear();
    caste_index.clear();
    figure_race_cache.clear();
}

// Compares names exactly, by linear search. With two names stored, a new one is appended and gets
// position 2.
int32_t creature_handlerst::gait_name_index(const std::string &name)
{
    for (size_t i = 0; i < gait_names.size(); ++i)
        if (gait_names[i] == name)
            return int32_t(i);
    gait_names.push_back(name);
    return int32_t(gait_names.size() - 1);
}

void creature_handlerst::remove_generated_creatures()
{
    // Walking backwards means an erase shifts only entries already visited. Any creature that
    // stood after an erased one moves down an index.
    for (size_t i = creatures.size(); i-- > 0;) {
        creature_rawst *c = creatures[i];
        if (!c || !c->flags.is_set(CREATURE_RAW_FLAG_GENERATED)) continue;
        creatures.erase(creatures.begin() + (std::ptrdiff_t)i);
        delete c;
    }
    // The cache holds creature indexes, which the erasures may have shifted.
    figure_race_cache.clear();
}

creature_rawst *creature_handlerst::find_creature(const std::string &token, int16_t &index) const
{
    const int32_t at = find_definition_index(creatures, token);
    // Written before the test, so a miss also overwrites what the caller had in `index`.
    index = int16_t(at);
    return at < 0 ? nullptr : creatures[size_t(at)];
}
