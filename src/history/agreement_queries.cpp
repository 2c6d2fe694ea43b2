// What an agreement names: the figures and entities of its parties and the
// ids its details keep, by detail kind.
#include <algorithm>

#include "history/agreement.h"

namespace {

// Selects both the party list and the column of detail places to look in, so one pair of functions
// serves all four kinds of id.
enum id_sort { SORT_FIGURE, SORT_SITE, SORT_ARTIFACT, SORT_ENTITY };

// At most two places (counting from 1) of a detail's values; 0 ends the list.
struct placesst {
    int at[2] = {0, 0};
    const int *begin() const { return at; }
    // Lets a range-for visit just the used places: {4, 0} yields 4, {3, 4} yields both, and an
    // empty set yields nothing.
    const int *end() const { return at + (at[0] == 0 ? 0 : at[1] == 0 ? 1 : 2); }
};

// The places of the detail's values that hold an id of the sort, by detail
// kind.
placesst detail_places(int32_t kind, id_sort sort)
{
    // A place counts the 'v' fields of the kind's layout, without lists or the int16, so it must
    // be kept in step with the layout table. The artifact of kind 1 at place 5, for example, is
    // values[4]. A kind not listed under a sort contributes no ids of that sort.
    switch (sort) {
    case SORT_FIGURE:
        switch (kind) {
        case 8: case 9: case 10: return {{4, 0}};
        case 14: return {{3, 4}};
        default: return {};
        }
    case SORT_SITE:
        switch (kind) {
        case 0: case 1: case 2: case 4: case 17: return {{4, 0}};
        case 3: case 12: return {{3, 0}};
        case 10: return {{6, 0}};
        default: return {};
        }
    case SORT_ARTIFACT:
        switch (kind) {
        case 1: return {{5, 0}};
        case 6: return {{4, 0}};
        case 17: return {{3, 0}};
        default: return {};
        }
    case SORT_ENTITY:
        switch (kind) {
        case 0: case 5: case 10: case 17: return {{5, 0}};
        case 7: return {{11, 0}};
        case 13: case 16: return {{3, 0}};
        case 15: return {{3, 4}};
        default: return {};
        }
    }
    return {};
}

int32_t detail_value(const agreement_detailst &detail, int place)
{
    // A detail with no payload, or a place beyond its values, reads as -1, the same as a field
    // that names nothing.
    if (!detail.payload || place < 1 || place > (int)detail.payload->values.size()) return -1;
    return detail.payload->values[size_t(place - 1)];
}

void add_sorted(std::vector<int32_t> &ids, int32_t id)
{
    if (id == -1) return;
    // The binary search needs the list to be ascending on entry, and inserting at the found
    // position keeps it so: adding 5 to 3, 8 gives 3, 5, 8, and adding it again changes nothing.
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

const std::vector<int32_t> *party_list(const agreement_partyst &party, id_sort sort)
{
    // Parties hold only figures and entities; for sites and artifacts the null makes the callers
    // go straight to the details.
    if (sort == SORT_FIGURE) return &party.figure_ids;
    if (sort == SORT_ENTITY) return &party.entity_ids;
    return nullptr;
}

void collect(const agreementst &agreement, id_sort sort, std::vector<int32_t> &ids)
{
    // Ids already in the caller's list stay, so several agreements can be gathered into one list.
    for (const agreement_partyst *party : agreement.parties)
        if (const std::vector<int32_t> *list = party_list(*party, sort))
            for (int32_t id : *list) add_sorted(ids, id);
    for (const agreement_detailst *detail : agreement.details)
        for (int place : detail_places(detail->type, sort)) add_sorted(ids, detail_value(*detail, place));
}

bool involves(const agreementst &agreement, id_sort sort, int32_t id)
{
    // Without this test an unset detail field, which reads as -1, would count as a match.
    if (id == -1) return false;
    // The party lists are searched by halves, so they must be kept ascending; collecting from them
    // has no such need.
    for (const agreement_partyst *party : agreement.parties)
        if (const std::vector<int32_t> *list = party_list(*party, sort))
            if (std::binary_search(list->begin(), list->end(), id)) return true;
    for (const agreement_detailst *detail : agreement.details)
        for (int place : detail_places(detail->type, sort))
            if (detail_value(*detail, place) == id) return true;
    return false;
}

} // namespace

void agreement_collect_figures(const agreementst &a, std::vector<int32_t> &ids) { collect(a, SORT_FIGURE, ids); }
void agreement_collect_sites(const agreementst &a, std::vector<int32_t> &ids) { collect(a, SORT_SITE, ids); }
void agreement_collect_artifacts(const agreementst &a, std::vector<int32_t> &ids) { collect(a, SORT_ARTIFACT, ids); }
void agreement_collect_entities(const agreementst &a, std::vector<int32_t> &ids) { collect(a, SORT_ENTITY, ids); }
bool agreement_involves_figure(const agreementst &a, int32_t id) { return involves(a, SORT_FIGURE, id); }
bool agreement_involves_site(const agreementst &a, int32_t id) { return involves(a, SORT_SITE, id); }
bool agreement_involves_artifact(const agreementst &a, int32_t id) { return involves(a, SORT_ARTIFACT, id); }
bool agreement_involves_entity(const agreementst &a, int32_t id) { return involves(a, SORT_ENTITY, id); }

int32_t agreement_detail_target(const agreement_detailst &detail)
{
    const id_sort sort = detail.type == AGREEMENT_DETAIL_THEFT       ? SORT_ARTIFACT
                         : detail.type == AGREEMENT_DETAIL_ESPIONAGE ? SORT_ENTITY
                                                                     : SORT_FIGURE;
    // The figure sort only marks a kind that has no target here; no figure is ever returned.
    if (sort == SORT_FIGURE) return -1;
    // Returns on the first pass, so just the first place counts: values[3] for a theft, values[2]
    // for espionage.
    for (int place : detail_places(detail.type, sort)) return detail_value(detail, place);
    return -1;
}
