// A material taken in by mouth: the syndromes it carries that reach the
// eater's caste by ingestion, and, when it is the body of a cursed figure,
// the interactions that curse ties to the material (how a vampire's blood
// passes its curse to the one who drinks it).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/history_event_interaction.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/creature_interaction_effect.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/syndromes/interaction_event.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "worldgen/world_geography.h"

namespace {

// Material types 219 to 418 are the body materials of one figure, whose id
// is the index.
constexpr int16_t FIGURE_MATERIAL_FIRST = 219, FIGURE_MATERIAL_LAST = 418;
constexpr int16_t FIGURE_MATERIAL_TO_CREATURE = 200;
constexpr uint32_t BODY_MAT_BY_INGESTION = 0x10;

// Whether the body-material effect passes its interaction to whoever eats
// the material: lasting, marked for ingestion, and naming the eaten material
// (or, as RESERVED_BLOOD, the figure's own blood).
bool passes_on_by_eating(const creature_interaction_effectst *effect, const std::string &mat_token, int16_t mat_type,
                         const caste_rawst *figure_caste, int16_t figure_race)
{
    if (!effect || effect->end != -1 || effect->get_type() != CREATURE_INTERACTION_EFFECT_BODY_MAT_INTERACTION)
        return false;
    const auto *body_mat = static_cast<const creature_interaction_effect_body_mat_fieldsst *>(effect);
    if (!(body_mat->syndrome_tags & BODY_MAT_BY_INGESTION)) return false;
    if (body_mat->mat_token == mat_token) return true;
    return body_mat->mat_token == "RESERVED_BLOOD" && figure_caste &&
           figure_caste->blood_mat_type == mat_type - FIGURE_MATERIAL_TO_CREATURE &&
           figure_caste->blood_mat_index == figure_race;
}

// The figure's record of having done the interaction to the eater.
void record_interaction(unitst &eater, const history_figurest &doer, const interactionst &interaction,
                        const interaction_sourcest &source)
{
    if (eater.hist_figure_id == -1 || !world.history.find_figure(eater.hist_figure_id)) return;
    if (source.hist_string_1.empty()) return;
    record_figure_interaction(eater.hist_figure_id, doer.global_id, interaction, source, eater);
}

// Acts the interaction on the eater once for each of its effects that has a
// creature target in the creature context accepting the eater; the first
// one to act records the event.
void act_interaction(unitst &eater, const history_figurest &doer, const interactionst &interaction)
{
    const interaction_sourcest *source = nullptr;
    for (const interaction_sourcest *s : interaction.sources)
        if (s && s->get_type() == INTERACTION_SOURCE_INGESTION) {
            source = s;
            break;
        }
    if (!source) return;
    bool recorded = false;
    for (interaction_effectst *effect : interaction.effects) {
        if (!effect) continue;
        bool accepted = false;
        for (int32_t t : effect->target_indexes) {
            if (t < 0 || size_t(t) >= interaction.targets.size()) continue;
            const interaction_targetst *target = interaction.targets[size_t(t)];
            if (target && target->get_type() == INTERACTION_TARGET_CREATURE &&
                target->location_context == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE &&
                target->can_target_unit(&eater, &interaction)) {
                accepted = true;
                break;
            }
        }
        if (!accepted) continue;
        if (!recorded) {
            record_interaction(eater, doer, interaction, *source);
            recorded = true;
        }
        effect->apply_to_unit(&eater, nullptr, false, std::nullopt, std::nullopt);
    }
}

}  // namespace

void unitst::ingest_material(int16_t mat_type, int32_t mat_index, int32_t amount)
{
    const materialst *material = decode_material(world, mat_type, mat_index);
    const caste_rawst *eater_caste = world.raws.creatures.get_caste(race, caste);
    if (!material || !eater_caste) return;

    for (const syndromest *syndrome : material->syndrome) {
        if (!syndrome || !binary_vector_find(eater_caste->syndromes_ingested, syndrome->id).found) continue;
        add_syndrome(syndrome, -1, -1, amount, false, std::nullopt, std::nullopt);
    }

    if (mat_type < FIGURE_MATERIAL_FIRST || mat_type > FIGURE_MATERIAL_LAST || mat_index == -1) return;
    if (world.history.figures.empty()) return;
    const history_figurest *figure = world.history.find_figure(mat_index);
    if (!figure) return;
    const histfig_curse_infost *curse = figure->get_curse_info();
    if (!curse) return;
    const caste_rawst *figure_caste = world.raws.creatures.get_caste(figure->race, figure->caste);

    // Chosen first, acted after: an effect that changes the figure's record
    // must not disturb the walk.
    std::vector<int32_t> chosen;
    const std::vector<interactionst *> &interactions = world.raws.interactions.definitions;
    const size_t entries = std::min(curse->interaction_ids.size(), curse->effect_numbers.size());
    for (size_t e = 0; e < entries; ++e) {
        const int32_t at = curse->interaction_ids[e], number = curse->effect_numbers[e];
        if (at < 0 || size_t(at) >= interactions.size() || !interactions[size_t(at)]) continue;
        const interactionst &holder = *interactions[size_t(at)];
        if (number < 0 || size_t(number) >= holder.effects.size() || !holder.effects[size_t(number)]) continue;
        interaction_effectst &effect = *holder.effects[size_t(number)];
        if (effect.get_type() != INTERACTION_EFFECT_KIND_ADD_SYNDROME) continue;
        const std::vector<syndromest *> *syndromes = interaction_effect_syndrome_list(effect);
        if (!syndromes) continue;
        for (const syndromest *syndrome : *syndromes) {
            if (!syndrome) continue;
            for (const creature_interaction_effectst *ce : syndrome->effects) {
                if (!passes_on_by_eating(ce, material->token, mat_type, figure_caste, figure->race)) continue;
                chosen.push_back(static_cast<const creature_interaction_effect_body_mat_fieldsst *>(ce)->interaction_id);
            }
        }
    }
    for (int32_t interaction_id : chosen) {
        if (interaction_id < 0 || size_t(interaction_id) >= interactions.size() || !interactions[size_t(interaction_id)])
            continue;
        act_interaction(*this, *figure, *interactions[size_t(interaction_id)]);
    }
}

void unitst::ingest_item_materials(const itemst &item, int32_t amount)
{
    if (item.get_mat_type() != -1) ingest_material(item.get_mat_type(), item.get_mat_index(), amount);
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    if (!actual) return;
    // Copied: a syndrome's effect may wash the item.
    std::vector<std::pair<int16_t, int32_t>> contaminants;
    for (const contaminantst *c : actual->contaminants)
        if (c) contaminants.emplace_back(c->mat_type, c->mat_index);
    for (const auto &[type, index] : contaminants) ingest_material(type, index, 0);
}
