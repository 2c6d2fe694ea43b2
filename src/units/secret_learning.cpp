/*
 * Applies what a figure gains from a secret or a slab. Recording a secret gives back the
 * interaction's definition, which can then be handed to the effect walk; the walk takes a
 * reference, so a null result has to be ruled out in between. The walk only picks the effects and
 * leaves their application to the caller's function, while true names and the plot of conquest are
 * written straight into the records and lists concerned.
 */
#include "units/secret_learning.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "history/figure_plots.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/intrigue_plot.h"
#include "history/nemesis.h"
#include "units/personality.h"
#include "world/world.h"

namespace {

constexpr int32_t IDENTITY_TRUE_NAME = 2;

}  // namespace

const interactionst *record_learned_secret(const history_figurest &figure, const artifact_recordst *artifact,
                                           int32_t secret)
{
    // The event is registered before the number is checked, so a secret that names no definition
    // still enters the history and only the result is null.
    auto *event = new history_event_hf_learns_secretst();
    event->student_hfid = figure.global_id;
    event->artifact_id = artifact ? artifact->id : -1;
    event->interaction = secret;
    world.history.register_event(event);
    const std::vector<interactionst *> &all = world.raws.interactions.definitions;
    return secret >= 0 && size_t(secret) < all.size() ? all[size_t(secret)] : nullptr;
}

void learn_true_names(history_figurest &reader, int32_t named_figure)
{
    if (named_figure == -1) return;
    relationship_hf_historicalst *known = nullptr;
    for (const identityst *identity : world.identities) {
        if (!identity || identity->user_hfid != named_figure || identity->kind != IDENTITY_TRUE_NAME) continue;
        // The relationship is fetched at the first matching identity, so a figure without true
        // names causes no lookup. Ids are added only when absent, so reading the same names again
        // leaves the list as it was.
        if (!known) known = get_historical_relationship(reader, named_figure);
        if (known) add_unique_to_binary_vector(identity->id, known->known_identity_id);
    }
}

void for_each_secret_effect(const history_figurest &figure, const interactionst &interaction,
                            const std::function<void(interaction_effectst &)> &apply)
{
    for (const interaction_sourcest *source : interaction.sources) {
        if (!source || source->get_type() != INTERACTION_SOURCE_SECRET) continue;
        if (!(static_cast<const interaction_source_secretst *>(source)->secret_flags &
              INTERACTION_SECRET_SUPERNATURAL_LEARNING))
            continue;
        for (const interaction_targetst *target : interaction.targets) {
            if (!target || target->get_type() != INTERACTION_TARGET_CREATURE ||
                target->location_context != INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE ||
                !target->can_target_figure(&figure, &interaction))
                continue;
            for (interaction_effectst *effect : interaction.effects)
                if (effect && std::find(effect->target_indexes.begin(), effect->target_indexes.end(),
                                        target->target_number) != effect->target_indexes.end())
                    apply(*effect);
            // Later targets are not tried, so an effect aimed at two accepting targets is applied
            // once for this source. A second qualifying source starts the walk over and applies it
            // again.
            break;
        }
    }
}

void take_up_the_dead(nemesis_recordst *record, history_figurest &figure)
{
    if (!figure.get_animate_corpse_interaction()) return;
    const personalityst &personality = figure.ensure_personality();
    if (std::none_of(personality.goal.begin(), personality.goal.end(),
                     [](const auto *goal) { return goal && goal->type == GOAL_RULE_THE_WORLD; }))
        return;
    if (record) id_vector_insert(record, world.nemesis.role_lists[NEMESIS_ROLE_CORPSE_RAISERS]);
    intrigue_recordst &plots = update_figure_plots(figure, 1, false);
    // The plot is looked up first so that a repeated call does not add a second one of this kind.
    if (!find_figure_plot(plots, INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST))
        add_figure_plot(plots, INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST);
}
