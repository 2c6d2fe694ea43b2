// The lasting part of a syndrome effect on a historical figure off the map
// (its curse record), and the resolution of the names an effect read with
// the definitions once they are all loaded.

#include <algorithm>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/material_reference.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/figure_personality_profile.h"
#include "history/figure_plots.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/syndromes/figure_effects.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {


void insert_sorted_unique(std::vector<int32_t> &list, int32_t value)
{
    auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value) list.insert(at, value);
}

// Tags that make a figure deathless or tireless enough to think of ruling
// the world: OPPOSED_TO_LIFE, NOBREATHE and NOSTUN of the first word, NO_AGING
// of the second.
constexpr uint32_t SCHEMING_TAGS1 = 0x2 | 0x20 | 0x80;
constexpr uint32_t SCHEMING_TAGS2 = 0x1;

// A thinking figure (not an animated corpse) that the added tags leave free
// of death comes into intrigue: with the history's plot steps, among their
// figures; in play, its record among those the politics step walks.
void bring_into_intrigue(history_figurest &figure, const histfig_curse_infost &curse, bool history_simulation)
{
    if (!world.raws.creatures.get_caste(figure.race, figure.caste)) return;
    if (!world.raws.creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ||
        world.raws.creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_SLOW_LEARNER))
        return;
    if (!curse.name.empty()) return;
    if (history_simulation) {
        add_unique_to_binary_vector(figure.global_id, world.history.intrigue_figures);
    } else if (figure.nemesis_id != -1) {
        if (nemesis_recordst *record = get_from_global_id_vector(figure.nemesis_id, world.nemesis.all)) {
            id_vector_insert(record, world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE]);
            if (record->flags.byte_count > 1) record->flags.set_flag(NEMESIS_FLAG_INTRIGUE);
        }
    }
    update_figure_plots(figure, 1, history_simulation);
}

// The figure takes the first target body; its old-age death may come later
// or never, but never sooner, unless the figure was ageless.
void transform_figure(history_figurest &figure, const creature_interaction_effect_body_transformationst &effect)
{
    if (effect.flags & CIE_MOON_PHASE_WINDOW) {
        insert_sorted_unique(figure.ensure_curse_info().periodic_transformations, effect.id);
        return;
    }
    if (effect.target_races.empty() || effect.target_castes.empty()) return;
    const int32_t race = effect.target_races.front();
    const int16_t caste = effect.target_castes.front();
    if (figure.race == race && figure.caste == caste) return;
    figure.race = int16_t(race);
    figure.caste = caste;
    if (figure.info) {
        delete figure.info->body;
        figure.info->body = nullptr;
        // The old body's temper goes with it: a new one of the new kind.
        figure.info->personality.reset();
    }
    figure.ensure_personality();
    int32_t year = -1, count = -1;
    const caste_rawst *definition = world.raws.creatures.get_caste(race, caste);
    if (!definition || definition->maxage_min != -1) {
        year = world.raws.creatures.roll_max_age(race, caste) + figure.birth_year;
        count = int32_t((mt_genrand() % 2147483647u) / 5327u);
        if (figure.birth_season_count != -1) count += figure.birth_season_count;
        if (count >= TICKS_PER_YEAR) {
            ++year;
            count -= TICKS_PER_YEAR;
        }
    }
    const bool later = year > figure.age_death_year ||
                       (year == figure.age_death_year && count > figure.age_death_season_count);
    if (year == -1 || later) {
        figure.age_death_year = year;
        figure.age_death_season_count = count;
    }
}

// The creature named last with the token; every caste matching the caste word
// (or all of them for ALL, ANY and DEFAULT) becomes a target, in caste order.
void resolve_transformation(creature_interaction_effect_body_transformationst &effect)
{
    if (effect.creature_token.empty()) return;
    const auto &creatures = world.raws.creatures.creatures;
    bool added = false;
    for (size_t i = creatures.size(); i-- > 0;) {
        const creature_rawst *creature = creatures[i];
        if (!creature || creature->token != effect.creature_token) continue;
        const bool any = effect.caste_token == "ALL" || effect.caste_token == "ANY" || effect.caste_token == "DEFAULT";
        for (size_t c = 0; c < creature->caste.size(); ++c) {
            if (!creature->caste[c] || (!any && creature->caste[c]->token != effect.caste_token)) continue;
            effect.target_races.push_back(int32_t(i));
            effect.target_castes.push_back(int16_t(c));
            added = true;
        }
        break;
    }
    if (added) return;
    errorlog_write_string("Unrecognized Creature/Caste Token in Body Transformation Effect: " + effect.creature_token + ":" +
                          effect.caste_token);
    effect.target_races.push_back(0);
    effect.target_castes.push_back(0);
}

}  // namespace

void creature_interaction_effectst::apply_to_figure(history_figurest &figure, bool history_simulation)
{
    switch (get_type()) {
    case CREATURE_INTERACTION_EFFECT_ADD_TAG: {
        const auto &effect = static_cast<const creature_interaction_effect_simple_flagsst &>(*this);
        histfig_curse_infost &curse = figure.ensure_curse_info();
        curse.added_tags |= effect.tags1;
        curse.added_life |= effect.tags2;
        if ((effect.tags1 & SCHEMING_TAGS1) || (effect.tags2 & SCHEMING_TAGS2))
            bring_into_intrigue(figure, curse, history_simulation);
        return;
    }
    case CREATURE_INTERACTION_EFFECT_REMOVE_TAG: {
        const auto &effect = static_cast<const creature_interaction_effect_simple_flagsst &>(*this);
        histfig_curse_infost &curse = figure.ensure_curse_info();
        curse.removed_tags |= effect.tags1;
        curse.removed_life |= effect.tags2;
        return;
    }
    case CREATURE_INTERACTION_EFFECT_DISPLAY_NAME: {
        const auto &effect = static_cast<const creature_interaction_effect_name_fieldsst &>(*this);
        histfig_curse_infost &curse = figure.ensure_curse_info();
        curse.name_set = 1;
        curse.display_name = effect.name_singular;
        curse.name_plural = effect.name_plural;
        curse.name_adjective = effect.name_adjective;
        return;
    }
    case CREATURE_INTERACTION_EFFECT_BODY_MAT_INTERACTION:
        insert_sorted_unique(figure.ensure_curse_info().material_interaction_effects, id);
        return;
    case CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION: {
        histfig_curse_infost &curse = figure.ensure_curse_info();
        const auto &effect = static_cast<const creature_interaction_effect_can_do_interactionst &>(*this);
        const int32_t index = find_interaction_index(effect.usable_interaction.interaction_token);
        if (index >= 0) insert_sorted_unique(curse.interactions, index);
        return;
    }
    case CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION:
        figure.ensure_curse_info();
        transform_figure(figure, static_cast<const creature_interaction_effect_body_transformationst &>(*this));
        return;
    default: return;
    }
}

void creature_interaction_effectst::finalize()
{
    switch (get_type()) {
    case CREATURE_INTERACTION_EFFECT_MATERIAL_FORCE_MULTIPLIER: {
        auto &effect = static_cast<creature_interaction_effect_force_fieldsst &>(*this);
        if (effect.mat_token.empty()) return;
        parse_material_reference(effect.mat_type, effect.mat_index, -1, effect.mat_token, effect.mat_subtoken1,
                                 effect.mat_subtoken2, "CE_MATERIAL_FORCE_MULTIPLIER: ", true);
        // Emptied so that a second pass resolves nothing again.
        effect.mat_token.clear();
        effect.mat_subtoken1.clear();
        effect.mat_subtoken2.clear();
        return;
    }
    case CREATURE_INTERACTION_EFFECT_BODY_TRANSFORMATION:
        resolve_transformation(static_cast<creature_interaction_effect_body_transformationst &>(*this));
        return;
    case CREATURE_INTERACTION_EFFECT_BODY_MAT_INTERACTION: {
        auto &effect = static_cast<creature_interaction_effect_body_mat_fieldsst &>(*this);
        effect.interaction_id = find_interaction_index(effect.interaction_token);
        return;
    }
    case CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION:
        static_cast<creature_interaction_effect_can_do_interactionst &>(*this).usable_interaction.link();
        return;
    default: return;
    }
}

void finalize_syndrome_effects(const std::vector<syndromest *> &syndromes)
{
    for (syndromest *syndrome : syndromes) {
        if (!syndrome) continue;
        for (size_t e = 0; e < syndrome->effects.size(); ++e) {
            if (!syndrome->effects[e]) continue;
            syndrome->effects[e]->syndrome_index = int32_t(e);
            syndrome->effects[e]->finalize();
        }
    }
}
