/*
 * Looks up a figure's stored records about another person and condenses them into one view, which
 * later tests read instead of the records. get_relationship_view fills the caller's
 * relationship_viewst in stages: records and scores, then whichever figure is still missing, then
 * kinship or shared people. refers_to reads that state and changes nothing, so it has to run after
 * the view is resolved; before that it has only the caller's own fields to go by.
 */
#include "history/figure_relationship_view.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/id_vector.h"
#include "history/cultural_identity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

constexpr int32_t VIEW_TRUE_SELF_KNOWN = 1;

// Binary search, so the records must be ascending by the given key.
template <class Record>
const Record *find_view_record(const std::vector<std::unique_ptr<Record>> &records, int32_t id, int32_t Record::*key)
{
    if (id == -1) return nullptr;
    auto at = std::lower_bound(records.begin(), records.end(), id,
                               [key](const std::unique_ptr<Record> &r, int32_t v) { return r.get()->*key < v; });
    return at != records.end() && (*at).get()->*key == id ? at->get() : nullptr;
}

bool among(const std::vector<int32_t> &ids, int32_t id)
{
    // An id of -1 means nobody, so it never matches, even if the list holds a -1.
    return id != -1 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool any_among(const std::vector<int32_t> &ids, const std::vector<int32_t> &within)
{
    for (int32_t id : ids)
        if (among(within, id)) return true;
    return false;
}

int32_t site_of_culture(int32_t cultural_identity_id)
{
    const cultural_identityst *c =
        cultural_identity_id == -1 ? nullptr : find_in_id_vector(world.cultural_identities, cultural_identity_id);
    return c ? c->site_id : -1;
}

} // namespace

const attitude_recordst *history_figurest::get_relationship_view(relationship_viewst &view) const
{
    const history_figure_relationship_profilest *profile = info ? info->relationship.get() : nullptr;
    // The records are searched only on the first call for a view. Kinship and relation below are
    // worked out again on every call.
    if (!(view.flags & RELATIONSHIP_VIEW_RESOLVED)) {
        if (profile) {
            const history_figurest *met = view.seen_figure ? view.seen_figure : view.known_figure;
            if (const relationship_hf_visualst *visual =
                    find_view_record(profile->hf_visual, met ? met->global_id : -1, &relationship_hf_visualst::hf_id))
                if (view.seen_figure || (visual->flags & VIEW_TRUE_SELF_KNOWN)) view.visual = visual;
            view.historical = find_view_record(profile->hf_historical, view.known_figure ? view.known_figure->global_id : -1,
                                          &relationship_hf_historicalst::hf_id);
            view.identity_record = find_view_record(profile->hf_identity, view.identity_id, &relationship_hf_identityst::id);
        }
        // Sight outranks hearsay, and hearsay outranks a bare identity.
        view.scores = view.visual       ? &view.visual->attitude
                      : view.historical ? &view.historical->attitude
                      : view.identity_record ? &view.identity_record->attitude
                                             : nullptr;
        view.flags |= RELATIONSHIP_VIEW_RESOLVED;
    }
    // Once the true self is known, the seen and the known figure are one person, so either fills
    // in for the other.
    if (view.visual && (view.visual->flags & VIEW_TRUE_SELF_KNOWN)) {
        if (!view.known_figure) view.known_figure = view.seen_figure;
        if (!view.seen_figure) view.seen_figure = world.history.find_figure(view.visual->hf_id);
        view.flags |= RELATIONSHIP_VIEW_KNOWN_AS_ITSELF;
    }
    const history_figurest *other = view.seen_figure ? view.seen_figure : view.known_figure;
    view.kinship = other ? get_kinship_code(other->global_id) : -1;
    if (view.kinship != -1) {
        view.relation = 1;
        view.flags |= RELATIONSHIP_VIEW_KNOWN_AS_ITSELF;
    } else if (other && inherited_group_id != -1 && other->inherited_group_id != -1) {
        // Two cultures match when they are equal, belong to the same site, or the other's is
        // listed in the owner's profile. The -1 check keeps two cultures without a site from
        // matching each other.
        const int32_t site = site_of_culture(inherited_group_id);
        if (other->inherited_group_id == inherited_group_id ||
            (site != -1 && site == site_of_culture(other->inherited_group_id)) ||
            (profile && among(profile->group_ids, other->inherited_group_id))) {
            view.relation = 22;
            view.flags |= RELATIONSHIP_VIEW_KNOWN_AS_ITSELF;
        }
    }
    // Kin keep relation 1 however much they are loved, since only a relation of 0 is replaced.
    if (view.scores && view.scores->love > 0 && view.relation == 0) view.relation = 22;
    return view.scores;
}

bool relationship_viewst::refers_to(const figure_identity_refst &reference) const
{
    if (current_reference) {
        if (seen_figure && (reference.figure == seen_figure->global_id || reference.true_figure == seen_figure->global_id))
            return true;
        // Under the strict flag the recognised figure and the identities below are not consulted.
        if (flags & RELATIONSHIP_VIEW_STRICT) return false;
    }
    if (const int32_t recognised = reference.known_figure; recognised != -1) {
        if (known_figure && recognised == known_figure->global_id) return true;
        if (visual && (visual->flags & VIEW_TRUE_SELF_KNOWN) && recognised == visual->hf_id) return true;
        // Needs the flag set by get_relationship_view for kin, shared people or a known true self.
        if (seen_figure && (flags & RELATIONSHIP_VIEW_KNOWN_AS_ITSELF) && recognised == seen_figure->global_id)
            return true;
        if (historical && recognised == historical->hf_id) return true;
    }
    if (!reference.identities.empty()) {
        if (among(reference.identities, identity_id)) return true;
        if (visual && any_among(visual->known_identity_id, reference.identities)) return true;
        if (historical && any_among(historical->known_identity_id, reference.identities)) return true;
    }
    return false;
}
