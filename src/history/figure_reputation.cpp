/*
 * Keeps reputation counters in two places: in one figure's relationship records about another, and
 * in the records a figure or identity holds with an entity. Both paths end in
 * change_reputation_amount, which either adds to a counter or lifts it to a floor. The choice of
 * record depends on whether the person was recognised: a known figure is credited as itself, an
 * unknown one through the identities it showed. Every record list is kept ascending by id, because
 * lookups are binary searches and new records are inserted at the position the search gives.
 */
#include "history/figure_reputation.h"

#include <algorithm>
#include <memory>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Indexed by reputation_kind, so the order must follow the enum: rep_bonded is 1 and gives "animal
// partner". A kind added to the enum without a word here would leave a null pointer at the end of
// the table.
constexpr const char *REPUTATION_WORDS[REPUTATION_KIND_COUNT] = {
    "hero",       "animal partner", "brawler",          "psycho",           "trade partner",
    "friendly",   "killer",         "murderer",         "comrade",          "respected group",
    "hated group", "enemy fighter", "friendly fighter", "bully",            "brigand",
    "loyal soldier", "monster",     "storyteller",      "poet",             "bard",
    "dancer",     "quarreler",      "flatterer",        "hunter",           "protector of weak",
    "treasure hunter", "thief",     "information source", "preserver of knowledge", "intruder",
    "preacher",
};

constexpr int32_t VISUAL_TRUE_SELF_KNOWN = 1;

bool contains_sorted(const std::vector<int32_t> &list, int32_t id)
{
    return std::binary_search(list.begin(), list.end(), id);
}

// Only the known list has to be ascending; the shown identities may come in any order.
bool shares_identity(const std::vector<int32_t> &known, const std::vector<int32_t> &shown)
{
    for (int32_t id : shown)
        if (contains_sorted(known, id)) return true;
    return false;
}

// Records kept by id ascending; the const and the changing lists alike.
template <class Records, class Record>
Record *find_by_id(Records &records, int32_t id, int32_t Record::*key)
{
    auto at = std::lower_bound(records.begin(), records.end(), id,
                               [key](const std::unique_ptr<Record> &r, int32_t v) { return r.get()->*key < v; });
    return at != records.end() && (*at).get()->*key == id ? at->get() : nullptr;
}

// Inserting at the lower bound keeps the ids ascending and unique. The returned pointer stays
// valid when the list later grows, because the list moves its unique_ptr elements and not the
// records themselves.
template <class Record>
Record *find_or_make(std::vector<std::unique_ptr<Record>> &records, int32_t id, int32_t Record::*key)
{
    auto at = std::lower_bound(records.begin(), records.end(), id,
                               [key](const std::unique_ptr<Record> &r, int32_t v) { return r.get()->*key < v; });
    if (at != records.end() && (*at).get()->*key == id) return at->get();
    auto made = std::make_unique<Record>();
    made.get()->*key = id;
    return records.insert(at, std::move(made))->get();
}

// Tries the record of the met figure, then the hearsay record, and stops at the first that may be
// used. A record that exists but that the owner cannot connect with this person is passed over, so
// a disguised figure does not gain or lose standing under its true name.
void credit(history_figurest &owner, const figure_identity_refst &person, int32_t kind, int32_t amount, bool raise)
{
    if (person.figure == -1) return;
    const bool recognised = person.known_figure != -1;
    history_figure_relationship_profilest &profile = ensure_relationship_profile(owner);
    if (relationship_hf_visualst *seen = find_by_id(profile.hf_visual, person.figure, &relationship_hf_visualst::hf_id))
        if ((recognised && (seen->flags & VISUAL_TRUE_SELF_KNOWN)) ||
            shares_identity(seen->known_identity_id, person.identities)) {
            change_reputation_amount(seen->reputation_kinds, seen->reputation_amounts, kind, amount, raise);
            return;
        }
    // Reached also when a met record exists but neither its flag nor a shared identity ties it to
    // the person.
    if (relationship_hf_historicalst *heard =
            find_by_id(profile.hf_historical, person.figure, &relationship_hf_historicalst::hf_id))
        if (recognised || shares_identity(heard->known_identity_id, person.identities)) {
            change_reputation_amount(heard->reputation_kinds, heard->reputation_amounts, kind, amount, raise);
            return;
        }
    // A recognised figure without a usable record gets a new hearsay record, so the credit is not
    // lost.
    if (recognised) {
        relationship_hf_historicalst *heard = get_historical_relationship(owner, person.figure);
        change_reputation_amount(heard->reputation_kinds, heard->reputation_amounts, kind, amount, raise);
        return;
    }
    // Nobody was recognised, so each identity shown is credited with the full amount, not a share
    // of it. An identity of -1 yields no record and is skipped.
    for (int32_t identity : person.identities)
        if (relationship_hf_identityst *record = get_identity_relationship(owner, identity))
            change_reputation_amount(record->reputation_kinds, record->reputation_amounts, kind, amount, raise);
}


// The first figure the figure's link of the kind names, -1 none.
int32_t linked_figure(const history_figurest &f, histfig_hf_link_type kind)
{
    const histfig_hf_linkst *link = f.find_hf_link(kind, -1);
    return link ? link->target_hf : -1;
}

// Kin and partners start close: the same mother or father, one the other's
// parent, the owner the other's spouse by the other's own link, or the
// owner's lover.
bool starts_close(const history_figurest &owner, const history_figurest &other)
{
    // The -1 checks below matter: without them two figures with no recorded mother or father would
    // pass as siblings.
    const int32_t mother = linked_figure(owner, HISTFIG_HF_LINK_MOTHER), father = linked_figure(owner, HISTFIG_HF_LINK_FATHER);
    if (mother != -1 && mother == linked_figure(other, HISTFIG_HF_LINK_MOTHER)) return true;
    if (father != -1 && father == linked_figure(other, HISTFIG_HF_LINK_FATHER)) return true;
    if (linked_figure(other, HISTFIG_HF_LINK_MOTHER) == owner.global_id ||
        linked_figure(other, HISTFIG_HF_LINK_FATHER) == owner.global_id)
        return true;
    if (mother == other.global_id || father == other.global_id) return true;
    // The spouse link is read from the other figure and the lover link from the owner, so a link
    // held only on the opposite side does not count.
    if (other.find_hf_link(HISTFIG_HF_LINK_SPOUSE, owner.global_id)) return true;
    return owner.find_hf_link(HISTFIG_HF_LINK_LOVER, other.global_id) != nullptr;
}

} // namespace

const char *reputation_kind_word(int32_t kind)
{
    // The range check also turns away REPUTATION_KIND_COUNT itself, which is one past the last
    // word.
    return kind >= 0 && kind < REPUTATION_KIND_COUNT ? REPUTATION_WORDS[kind] : "";
}

int32_t get_reputation_amount(const std::vector<int32_t> &kinds, const std::vector<int32_t> &amounts, int32_t kind)
{
    auto at = std::lower_bound(kinds.begin(), kinds.end(), kind);
    if (at == kinds.end() || *at != kind) return 0;
    const size_t index = size_t(at - kinds.begin());
    // The amounts list may be shorter than the kinds list; a kind without an amount counts as 0.
    return index < amounts.size() ? amounts[index] : 0;
}

void change_reputation_amount(std::vector<int32_t> &kinds, std::vector<int32_t> &amounts, int32_t kind,
                              int32_t amount, bool raise)
{
    // A record read from a damaged or foreign file may have lists of two
    // lengths; the amounts follow the kinds.
    amounts.resize(kinds.size(), 0);
    auto at = std::lower_bound(kinds.begin(), kinds.end(), kind);
    // The position is kept as a number because inserting into kinds invalidates the iterator, and
    // the amount must go in at the same place.
    const ptrdiff_t index = at - kinds.begin();
    if (at != kinds.end() && *at == kind) {
        // With a counter at 5, adding 3 gives 8, while raising to 3 leaves 5 and raising to 9
        // gives 9.
        int32_t &value = amounts[size_t(index)];
        if (!raise)
            value += amount;
        else if (value < amount)
            value = amount;
        return;
    }
    // With kinds 0 and 6 holding 4 and 2, a change of 5 to kind 3 gives kinds 0, 3, 6 with amounts
    // 4, 5, 2. A missing kind takes the amount as it is, whether adding or raising.
    kinds.insert(at, kind);
    amounts.insert(amounts.begin() + index, amount);
}

history_figure_relationship_profilest &ensure_relationship_profile(history_figurest &owner)
{
    if (!owner.info) owner.info = new histfig_infost();
    std::unique_ptr<history_figure_relationship_profilest> &profile = owner.info->relationship;
    if (!profile) profile = std::make_unique<history_figure_relationship_profilest>();
    // Done on each call, not just at creation, so a cultural identity the owner gains later is
    // entered the next time. The lower bound keeps the list ascending and prevents repeats.
    if (owner.inherited_group_id != -1) {
        std::vector<int32_t> &own = profile->group_ids;
        auto at = std::lower_bound(own.begin(), own.end(), owner.inherited_group_id);
        if (at == own.end() || *at != owner.inherited_group_id) own.insert(at, owner.inherited_group_id);
    }
    return *profile;
}

relationship_hf_historicalst *get_historical_relationship(history_figurest &owner, int32_t other_id)
{
    if (other_id == -1) return nullptr;
    auto &records = ensure_relationship_profile(owner).hf_historical;
    // Returning early leaves an existing record's scores alone; starting values and tempering
    // apply once, when the record is made.
    if (relationship_hf_historicalst *known = find_by_id(records, other_id, &relationship_hf_historicalst::hf_id))
        return known;
    relationship_hf_historicalst *made = find_or_make(records, other_id, &relationship_hf_historicalst::hf_id);
    // Of a figure the world does not hold nothing more is known.
    if (const history_figurest *other = world.history.find_figure(other_id)) {
        // Set before tempering, so that the owner's character adjusts the close starting scores
        // instead of being overwritten by them.
        if (starts_close(owner, *other)) made->attitude = {100, 100, 0, 100, 100};
        temper_relationship_scores(owner, made->attitude, nullptr);
    }
    return made;
}

relationship_hf_identityst *get_identity_relationship(history_figurest &owner, int32_t identity_id)
{
    if (identity_id == -1) return nullptr;
    auto &records = ensure_relationship_profile(owner).hf_identity;
    if (relationship_hf_identityst *known = find_by_id(records, identity_id, &relationship_hf_identityst::id))
        return known;
    relationship_hf_identityst *made = find_or_make(records, identity_id, &relationship_hf_identityst::id);
    // No figure is looked up for an identity, so kin and partners get no head start here even if
    // one of them stands behind it.
    temper_relationship_scores(owner, made->attitude, nullptr);
    return made;
}

relationship_hf_visualst *get_visual_relationship(history_figurest &owner, int32_t other_id, bool create)
{
    if (other_id == -1) return nullptr;
    // Without create the owner is left untouched: neither the info block nor the profile is made,
    // and a missing one simply gives null.
    if (!create) {
        history_figure_relationship_profilest *profile = owner.info ? owner.info->relationship.get() : nullptr;
        return profile ? find_by_id(profile->hf_visual, other_id, &relationship_hf_visualst::hf_id) : nullptr;
    }
    auto &records = ensure_relationship_profile(owner).hf_visual;
    if (relationship_hf_visualst *known = find_by_id(records, other_id, &relationship_hf_visualst::hf_id))
        return known;
    relationship_hf_visualst *made = find_or_make(records, other_id, &relationship_hf_visualst::hf_id);
    // Unlike a hearsay record, a new met record does not start close for kin; it is only tempered.
    temper_relationship_scores(owner, made->attitude, nullptr);
    return made;
}

void add_relationship_reputation(history_figurest &owner, const figure_identity_refst &person, int32_t kind,
                                 int32_t amount)
{
    credit(owner, person, kind, amount, false);
}

void raise_relationship_reputation(history_figurest &owner, const figure_identity_refst &person, int32_t kind,
                                   int32_t amount)
{
    credit(owner, person, kind, amount, true);
}

namespace {

reputation_recordst &entity_record(std::vector<std::unique_ptr<entity_reputationst>> &records, int32_t entity_id)
{
    return find_or_make(records, entity_id, &entity_reputationst::entity_id)->record;
}

// The figure must exist in the world even when only its identities are credited. An unrecognised
// actor's reputation goes to each identity that can be found, and the figure's own record with the
// entity stays as it was.
void credit_entity(int32_t entity_id, const figure_identity_refst &actor, int32_t kind, int32_t amount, bool raise)
{
    history_figurest *figure = world.history.find_figure(actor.figure);
    if (!figure) return;
    if (actor.known_figure == -1) {
        for (int32_t id : actor.identities) {
            identityst *identity = find_entity_by_id(world.identities, id);
            // An identity that no longer resolves is skipped, and the remaining ones are still
            // credited.
            if (!identity) continue;
            reputation_recordst &record = entity_record(identity->entity_reputations, entity_id);
            change_reputation_amount(record.kinds, record.amounts, kind, amount, raise);
        }
        return;
    }
    reputation_recordst &record = figure->add_entity_reputation(entity_id);
    change_reputation_amount(record.kinds, record.amounts, kind, amount, raise);
}

} // namespace

// Makes whatever is missing on the way, down to the entity's record. The reference stays valid
// when records for other entities are added, since each record has its own allocation.
reputation_recordst &history_figurest::add_entity_reputation(int32_t entity_id)
{
    if (!info) info = new histfig_infost();
    if (!info->reputation) info->reputation = std::make_unique<history_figure_reputation_profilest>();
    return entity_record(info->reputation->entity_reputations, entity_id);
}

// Creates nothing, so a figure without a profile, record or hero counter gives 0.
int32_t history_figurest::get_hero_reputation(int32_t entity_id) const
{
    if (!info || !info->reputation) return 0;
    const entity_reputationst *held =
        find_by_id(info->reputation->entity_reputations, entity_id, &entity_reputationst::entity_id);
    return held ? get_reputation_amount(held->record.kinds, held->record.amounts, rep_hero) : 0;
}

void historical_entityst::add_reputation(const figure_identity_refst &actor, int32_t kind, int32_t amount)
{
    credit_entity(id, actor, kind, amount, false);
}

void historical_entityst::raise_reputation(const figure_identity_refst &actor, int32_t kind, int32_t amount)
{
    credit_entity(id, actor, kind, amount, true);
}
