/*
 * Compares a figure's own highest office with those of its spouses and returns the one of lowest
 * precedence value. The figure's office is the starting best, and each spouse link may replace it
 * together with its entity and assignment, so the three results belong to the same holder.
 */
#include "history/figure_highest_position.h"

#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "world/world.h"

const entity_positionst *get_highest_position_or_spouse(const history_figurest &figure, int32_t entity,
                                                        bool &is_spouse, historical_entityst **entity_out,
                                                        entity_position_assignmentst **assignment_out)
{
    is_spouse = false;
    historical_entityst *best_entity = nullptr;
    entity_position_assignmentst *best_assignment = nullptr;
    const entity_positionst *best = figure.get_highest_position(entity, &best_entity, &best_assignment);
    for (const histfig_hf_linkst *link : figure.histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_SPOUSE) continue;
        const history_figurest *spouse = world.history.find_figure(link->target_hf);
        if (!spouse || spouse == &figure) continue;
        historical_entityst *e = nullptr;
        entity_position_assignmentst *a = nullptr;
        const entity_positionst *p = spouse->get_highest_position(entity, &e, &a);
        // Only a strictly lower value replaces the best: against an own office of 10, a spouse's
        // 10 loses and a 5 wins. Between equal spouses the earlier link stays.
        if (!p || (best && best->precedence <= p->precedence)) continue;
        best = p;
        best_entity = e;
        best_assignment = a;
        is_spouse = true;
    }
    if (entity_out) *entity_out = best ? best_entity : nullptr;
    if (assignment_out) *assignment_out = best ? best_assignment : nullptr;
    return best;
}
