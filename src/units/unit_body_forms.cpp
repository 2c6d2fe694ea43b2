// The bodies a unit keeps beside the one it wears: a saved form for every
// caste it has taken, and the body a corpse kept when a unit is made of it.

#include <memory>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "units/creature_body.h"
#include "units/physical_form.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

void unitst::save_body_form(physical_form_recordst &record) const
{
    const caste_rawst *own = world.raws.creatures.get_caste(race, caste);
    if (!own) return;
    // The key first; the rest of the record is the body as it is now.
    record = physical_form_recordst{};
    record.name_a = own->combined_id;
    record.name_b = race;
    record.name_c = caste;
    for (int32_t i = 0; i < 6; ++i) record.physical_attrs[i] = physical_attrs[i];
    record.value = stored_fat;
    record.list_a = body_modifiers;
    record.list_b = part_modifiers;
    record.value_b = size_modifier;
    record.short_list = tissue_styles.kinds;
    record.list_c = tissue_styles.civs;
    record.list_d = tissue_styles.preference_ids;
    record.list_e = tissue_styles.slot_ids;
    record.list_f = tissue_styles.lengths;
    record.appearance.bytes = std::make_unique<std::vector<uint8_t>>(genes.app_mod_selection);
    record.appearance.shorts = std::make_unique<std::vector<int16_t>>(genes.color_selection);
    record.list_g = appearance_colors;
}

void unitst::keep_current_body_form()
{
    const caste_rawst *own = world.raws.creatures.get_caste(race, caste);
    if (!own) return;
    for (const std::unique_ptr<physical_form_recordst> &form : body_forms)
        if (form->name_a == own->combined_id) {
            save_body_form(*form);
            return;
        }
    auto form = std::make_unique<physical_form_recordst>();
    save_body_form(*form);
    body_forms.push_back(std::move(form));
}

void unitst::take_body_from_corpse(item_body_componentst &corpse)
{
    race = corpse.race;
    caste = corpse.caste;
    sex = corpse.sex;
    secondary_hist_figure_id = corpse.hist_figure_id;
    // Remains from before the body kept its creature's own race leave the
    // unit's.
    if (corpse.normal_race != -1 && corpse.normal_caste != -1) {
        natural_race = corpse.normal_race;
        natural_caste = corpse.normal_caste;
    }
    const caste_rawst *own = world.raws.creatures.get_caste(race, caste);
    if (own) {
        caste_flags = own->caste_flags;
    } else {
        caste_flags = flagarrayst();
        caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    }
    if (flags2 & UNIT_FLAGS2_OWNS_BODY) delete body;
    flags2 &= ~UNIT_FLAGS2_OWNS_BODY;
    body = own ? &own->body_info : nullptr;

    // The wounds move over: the corpse keeps none.
    for (unit_woundst *w : wounds) delete w;
    wounds = std::move(corpse.wounds);
    corpse.wounds.clear();
    next_wound_id = corpse.next_wound_id;
    decay_wound_id = corpse.body_ids[8];

    body_part_status.assign(corpse.part_status.begin(), corpse.part_status.end());
    layer_status = corpse.layer_status;
    layer_fluid_amounts = corpse.modifier_percent;
    body_modifiers = corpse.appearance_values;
    part_modifiers = corpse.body_vector_10;
    appearance_colors = corpse.body_vector_12;
    // Groomed tissues keep their style but not its length, which grows back
    // from nothing; the genes are the unit's own and stay.
    tissue_styles.kinds = corpse.body_vector_13;
    tissue_styles.civs = corpse.body_vector_14;
    tissue_styles.preference_ids = corpse.body_vector_15;
    tissue_styles.slot_ids = corpse.body_vector_16;
    tissue_styles.lengths.assign(tissue_styles.slot_ids.size(), TISSUE_STYLE_LENGTH_NONE);
    for (int32_t i = 0; i < 6; ++i) {
        physical_attrs[i].value = physical_attrs[i].max_value = corpse.attribute_value[i];
        physical_attrs[i].rust = corpse.attribute_loss[i];
        physical_attrs[i].improve_counter = physical_attrs[i].unused_counter = 0;
        physical_attrs[i].rust_counter = physical_attrs[i].demotion_counter = 0;
    }
    size = corpse.size_info[0];
    size_base = corpse.size_info[1];
    stored_fat = corpse.stored_energy;

    // The body lists follow the body's plan; whatever the corpse did not
    // keep starts whole.
    const size_t parts = body ? body->body_parts.size() : body_part_status.size();
    body_part_status.resize(parts, 0);
    body_part_motor.assign(parts, 0);
    body_part_sensation.assign(parts, 0);
    const size_t layers = body ? body->layer_part.size() : layer_status.size();
    layer_status.resize(layers, 0);
    for (std::vector<int32_t> *list : {&layer_damage_a, &layer_damage_b, &layer_effect_damage}) list->assign(layers, 0);
    if (layer_hole_area.size() > layers) layer_hole_area.resize(layers);
    recount_layer_damage();
    flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT | (1u << 21));
    flags3 &= ~((1u << 0) | (1u << 1) | UNIT_FLAGS3_WEIGHT_VALID);
}
