// Bringing a figure's unit into memory: out of the unit chunk file where it was
// stored when it last left the map, or made anew from the figure, with the
// place in a unit chunk that it keeps for life.

#include <string>

#include "core/crash_context.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_inventory_profile.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "persist/current_save.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "world/map_access.h"
#include "world/world_records.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t MADE_UNIT_KEPT = 1u << 6;           // flags2: the unit has a link record

// Takes the unit out of its chunk slot; every slot of the chunk is freed and
// the chunk dropped again (the file stays for the other units in it).
unitst *take_unit_from_chunk(int32_t chunk_id, int16_t slot_number)
{
    unit_chunkst *chunk = read_unit_chunk_file(world, chunk_id, true, world.current_save.save_folder_path.string());
    if (!chunk) return nullptr;
    unit_chunkst::slotst &slot = chunk->slots[slot_number];
    unitst *stored = slot.unit;
    slot.unit = nullptr;
    unitst *unit = stored ? find_unit_by_id(world.units_all, stored->id) : nullptr;
    if (unit) nemesis_drop_duplicate_inventory(*unit, slot.items);
    // What stayed in the slot now belongs to the unit.
    slot.items.clear();
    for (int16_t i = 0; i < UNIT_CHUNK_SLOTS; ++i) discard_unit_chunk_slot(world, *chunk, i);
    for (size_t i = world.unit_chunks.size(); i-- > 0;)
        if (world.unit_chunks[i] == chunk) {
            world.delete_unit_chunk(world.unit_chunks, (int32_t)i);
            break;
        }
    return unit;
}

}  // namespace

// Inventory entries the unit's own record names but that were not stored with
// it in its slot are left over from an older copy: they go, except artifacts,
// which are never lost.
void nemesis_drop_duplicate_inventory(unitst &unit, const std::vector<itemst *> &slot_items)
{
    for (int32_t i = (int32_t)unit.inventory.size() - 1; i >= 0; --i) {
        itemst *item = unit.inventory[(size_t)i]->item;
        if (item && (item->flags & ITEM_FLAG_ARTIFACT)) continue;
        bool stored = false;
        for (const itemst *kept : slot_items)
            if (kept == item) {
                stored = true;
                break;
            }
        if (stored) continue;
        std::string item_name, unit_name;
        if (item) item->get_full_name(item_name, 0, -1);
        unit.get_name_with_training(unit_name, false);
        errorlog_write_string("Duplicate inventory removed: " + item_name + " from " + unit_name);
        unit.remove_inventory_item(i);
    }
}

void nemesis_take_chunk_place(int32_t &chunk_id, int16_t &counter, nemesis_recordst &record)
{
    if (chunk_id == -1 || counter >= UNIT_CHUNK_SLOTS) {
        chunk_id = next_unitchunk_global_id++;
        counter = 0;
    }
    record.unit_chunk_id = chunk_id;
    record.unit_chunk_slot = counter++;
    if (counter >= UNIT_CHUNK_SLOTS) {
        chunk_id = next_unitchunk_global_id++;
        counter = 0;
    }
}

void nemesis_recordst::load_unit()
{
    crash_context_guard phase(crash_phase::loading_nemesis_unit);
    crash_context_guard context(crash_phase::nemesis, this);
    if (!unit) {
        if (unit_chunk_id != -1 && (uint16_t)unit_chunk_slot < UNIT_CHUNK_SLOTS)
            unit = take_unit_from_chunk(unit_chunk_id, unit_chunk_slot);
        if (!unit) {
            unit_id = -1;
            make_unit(true);
        }
    }
    if (!unit || !figure) return;
    figure->update_unit(*unit);
    // What the figure carried while off the map goes into the unit's hands
    // quietly: the unit is not on the map yet.
    if (figure->info && figure->info->inventory) {
        std::vector<artifact_recordst *> &held = figure->info->inventory->held_artifacts;
        for (artifact_recordst *artifact : held)
            if (artifact && artifact->item) unit->add_inventory_item(artifact->item, INVENTORY_WEAPON, -1, -1, false);
        held.clear();
    }
}

void nemesis_recordst::make_unit(bool with_equipment)
{
    if (!figure) return;
    nemesis_unit_specst spec;
    spec.profession = figure->u_type;
    spec.race = figure->race;
    spec.caste = figure->caste;
    spec.orientation_flags = figure->sexual_orientation_flag;
    spec.birth_year = figure->birth_year;
    spec.birth_tick = figure->birth_season_count;
    spec.frozen_age_year = figure->frozen_age_year;
    spec.frozen_age_tick = figure->frozen_age_season_count;
    spec.credit_age_year = figure->credit_age_year;
    spec.credit_age_tick = figure->credit_age_season_count;
    spec.age_death_year = figure->age_death_year;
    spec.age_death_tick = figure->age_death_season_count;
    spec.death_year = figure->died_year;
    spec.death_tick = figure->died_season_count;
    spec.name = figure->name;
    spec.civ_id = figure->quick_entity_id;
    create_unit(spec, with_equipment);
}

void nemesis_recordst::create_unit(const nemesis_unit_specst &spec, bool with_equipment)
{
    if (unit || unit_id != -1) return;
    crash_context_guard phase(crash_phase::creating_unit_for_nemesis);
    unitst *made = unit_pool_take_slot();
    made->id = next_unit_global_id++;
    id_vector_insert(made, world.units_all);
    unit = made;
    crash_context_guard context(crash_phase::unit, made);

    unit_id = made->id;
    if (figure) {
        figure->unit_id = made->id;
        made->hist_figure_id = figure->global_id;
        made->first_hist_figure_id = figure->global_id;
    }
    general_refst *ref = make_general_ref(GENERAL_REF_IS_NEMESIS);
    ref->set_id(id);
    made->general_refs.push_back(ref);
    made->flags2 |= MADE_UNIT_KEPT | UNIT_FLAGS2_QUIET_SETUP;

    made->civ_id = spec.civ_id;
    if (figure) {
        made->population_id = figure->entity_population_id;
        // The figure keeps its cultural identity id in inherited_group_id.
        made->cultural_identity = figure->inherited_group_id;
    }
    made->profession = spec.profession;
    made->profession2 = spec.profession;
    if (figure && figure->flags.is_set(HISTFIG_FLAG_GHOST)) made->flags3 |= UNIT_FLAGS3_GHOST;

    // A figure the curse holds undead walks without a civilisation.
    const histfig_curse_infost *curse = figure ? figure->get_curse_info() : nullptr;
    if (curse && curse->undead_state) {
        bool kind_zero = false;
        for (int16_t kind : curse->entry_kinds) kind_zero = kind_zero || kind == 0;
        if (!kind_zero) {
            // Its own record: kind 1, no interaction, one count, the
            // curse's value and name; everything else zero.
            auto *undead = new unit_undead_infost();
            undead->marker = 1;
            undead->effect_word = 0;
            undead->decay_choice = 1;
            undead->root_part = curse->undead_value;
            undead->name = curse->name;
            made->undead_info = undead;
            made->civ_id = -1;
        }
    }

    historical_entityst *civ = get_from_global_id_vector(made->civ_id, world.entities);
    if (civ) nemesis_take_chunk_place(civ->unit_chunk_id, civ->unit_chunk_counter, *this);
    else nemesis_take_chunk_place(world.nemesis.unit_chunk_id, world.nemesis.unit_chunk_counter, *this);

    if (made->set_race_and_caste(spec.race, spec.caste, false)) {
        if (unit_soulst *soul = made->create_soul()) soul->orientation = spec.orientation_flags;
    }
    made->birth_year = spec.birth_year;
    made->birth_time = spec.birth_tick;
    made->old_year = spec.age_death_year;
    made->old_time = spec.age_death_tick;

    // Outfitted in the abstract, for no climate: soldiers (HAMMERMAN to
    // RECRUIT) armoured, everyone else dressed.
    if (with_equipment) {
        const bool soldier = made->profession >= PROFESSION_HAMMERMAN && made->profession <= PROFESSION_RECRUIT;
        made->equip_from_civilization(false, true, TEMPERATURE_NONE, soldier ? 2 : 0);
    }

    made->name = spec.name;
    if (made->current_soul) made->current_soul->name = spec.name;
    made->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    if (figure && figure->died_year != -1) made->flags1 |= UNIT_FLAGS1_INACTIVE;
}

void nemesis_recordst::equip_for_climate(int16_t x, int16_t y, int16_t z)
{
    if (!unit) return;
    const auto &creatures = world.raws.creatures.creatures;
    if (unit->race < 0 || size_t(unit->race) >= creatures.size() || !creatures[size_t(unit->race)]) return;
    const auto &castes = creatures[size_t(unit->race)]->caste;
    if (unit->caste < 0 || size_t(unit->caste) >= castes.size() || !castes[size_t(unit->caste)]) return;
    if (!castes[size_t(unit->caste)]->caste_flags.is_set(CASTE_RAW_FLAG_EQUIPS)) return;
    const int32_t min_temperature = lowest_temperature_of_tile(x, y, z);
    if (figure && !figure->flags.is_set(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED)) {
        unit->equip_from_figure(min_temperature);
        figure->flags.set_flag_growing(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED);
        return;
    }
    historical_entityst *civ = unit->civ_id == -1 ? nullptr : find_entity_by_id(world.entities, unit->civ_id);
    // Later visits only change the clothing for the climate.
    if (civ) unit->replace_outfit(*civ, true, false, min_temperature, true, 0);
}
