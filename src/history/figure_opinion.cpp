#include "history/figure_opinion.h"

#include <algorithm>
#include <memory>

#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"

namespace {

template <class Record>
const Record *find_record(const std::vector<std::unique_ptr<Record>> &records, int32_t id, int32_t Record::*key)
{
    if (id == -1) return nullptr;
    auto at = std::lower_bound(records.begin(), records.end(), id,
                               [key](const std::unique_ptr<Record> &r, int32_t v) { return r.get()->*key < v; });
    return at != records.end() && (*at).get()->*key == id ? at->get() : nullptr;
}

void add_counters(relationship_evaluationst &result, const std::vector<int32_t> &kinds,
                  const std::vector<int32_t> &amounts)
{
    for (size_t i = 0; i < kinds.size() && i < amounts.size(); ++i)
        if (kinds[i] >= 0 && kinds[i] < REPUTATION_KIND_COUNT) result.reputation[kinds[i]] += amounts[i];
}

void take_record(relationship_evaluationst &result, const attitude_recordst &scores)
{
    if (!result.scores) result.scores = &scores;
    if (scores.love > 0) result.affinity += scores.love;
}

} // namespace

void history_figurest::evaluate_relationship_with(relationship_evaluationst &result, const history_figurest *known,
                                                  int32_t identity_id, const history_figurest *seen,
                                                  int32_t /*depth*/) const
{
    result.relation = RELATION_NOTHING;
    const history_figure_relationship_profilest *profile = info ? info->relationship.get() : nullptr;
    // The records that apply: the owner's memory of the figure it sees (or,
    // seeing none, of whom it believes it deals with), what it heard of the
    // believed figure, and what it heard of the identity shown.
    const history_figurest *met = seen ? seen : known;
    if (profile) {
        if (const relationship_hf_visualst *visual =
                find_record(profile->hf_visual, met ? met->global_id : -1, &relationship_hf_visualst::hf_id)) {
            take_record(result, visual->attitude);
            add_counters(result, visual->reputation_kinds, visual->reputation_amounts);
        }
        if (const relationship_hf_historicalst *heard = find_record(
                profile->hf_historical, known ? known->global_id : -1, &relationship_hf_historicalst::hf_id)) {
            take_record(result, heard->attitude);
            add_counters(result, heard->reputation_kinds, heard->reputation_amounts);
        }
        if (const relationship_hf_identityst *identity =
                find_record(profile->hf_identity, identity_id, &relationship_hf_identityst::id)) {
            take_record(result, identity->attitude);
            add_counters(result, identity->reputation_kinds, identity->reputation_amounts);
        }
    }

    // The relation the tallies give, each later rule overriding.
    const int32_t *rep = result.reputation;
    if (rep[rep_comrade] > 0 || rep[rep_respected_group] > 0 || rep[rep_friendly_fighter] > 0)
        result.relation = RELATION_FRIENDLY;
    if (rep[rep_hated_group] > 0) result.relation = RELATION_HATED_GROUP;
    if (rep[rep_enemy_fighter] > 0) result.relation = RELATION_ENEMY_FIGHTER;
    if (rep[rep_intruder] > 0) result.relation = RELATION_INTRUDER;
    if (rep[rep_monster] > 0) result.relation = RELATION_MONSTER;

    // Ties between the two override the tallies.
    if (met)
        for (const histfig_hf_linkst *link : histfig_links) {
            if (!link || link->target_hf != met->global_id) continue;
            const bool open = result.relation == RELATION_NOTHING || result.relation == RELATION_FRIENDLY ||
                              result.relation == RELATION_SAME_CIVILISATION;
            switch (link->get_type()) {
            case HISTFIG_HF_LINK_LOVER: result.relation = RELATION_LOVER; break;
            case HISTFIG_HF_LINK_PRISONER: result.relation = RELATION_PRISONER; break;
            case HISTFIG_HF_LINK_COMPANION: if (open) result.relation = RELATION_COMPANION; break;
            case HISTFIG_HF_LINK_MASTER: if (open) result.relation = RELATION_MASTER; break;
            case HISTFIG_HF_LINK_APPRENTICE: if (open) result.relation = RELATION_APPRENTICE; break;
            case HISTFIG_HF_LINK_FORMER_MASTER: if (open) result.relation = RELATION_FORMER_MASTER; break;
            case HISTFIG_HF_LINK_FORMER_APPRENTICE: if (open) result.relation = RELATION_FORMER_APPRENTICE; break;
            default: break;
            }
        }

    switch (result.relation) {
    case RELATION_MASTER: case RELATION_APPRENTICE: case RELATION_FORMER_MASTER: case RELATION_FORMER_APPRENTICE:
        result.affinity += 50;
        break;
    case RELATION_COMPANION: result.affinity += 25; break;
    case RELATION_LOVER: result.affinity += 150; break;
    default: break;
    }
    if (rep[rep_brigand] > 0) result.affinity -= 5;
    if (rep[rep_thief] > 0) result.affinity -= 5;
    switch (result.relation) {
    case RELATION_CONDEMNED_MURDERER: case RELATION_HATED_GROUP: case RELATION_ENEMY_FIGHTER:
    case RELATION_MONSTER: case RELATION_INTRUDER:
        result.affinity = std::min(result.affinity, -50);
        break;
    default: break;
    }
    switch (result.relation) {
    case RELATION_KIN: case RELATION_MASTER: case RELATION_APPRENTICE: case RELATION_COMPANION:
    case RELATION_LOVER: case RELATION_FORMER_MASTER: case RELATION_FORMER_APPRENTICE:
        result.flags |= RELATION_FLAG_CLOSE;
        break;
    default: break;
    }
}
