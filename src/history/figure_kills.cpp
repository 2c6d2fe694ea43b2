// What a figure killed: the deaths of figures it caused, which name it and
// give it an epithet, and the tallies of the creatures it killed that were
// no figures, each counted by the honours it holds with its own entities.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/language.h"
#include "history/name.h"
#include "history/sphere_names.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

constexpr int32_t KILLS_FOR_EPITHET = 5;

// Both levels are made on demand, so recording a kill works for a figure that has no info yet.
history_figure_kill_profilest &kill_profile(history_figurest &figure)
{
    if (!figure.info) figure.info = new histfig_infost();
    if (!figure.info->kills) figure.info->kills = std::make_unique<history_figure_kill_profilest>();
    return *figure.info->kills;
}

bool slot_free(const namest &name, int32_t slot) { return name.words[slot] == -1; }

// A name of the kind made into the figure's name: from the spheres of its
// race, else as its main entity names its people, else from the world's
// words, in the name's language.
void make_kill_name(history_figurest &figure, int32_t language, int16_t kind)
{
    namest &name = figure.name;
    // An unnamed figure's leftover words are wiped first. A figure with a name keeps its words,
    // and the new kind is added to them.
    if (!name.has_name) namest_clear(name);
    // The given language is only a fallback: a name that already has one keeps it, and all but the
    // entity's naming below use it explicitly.
    if (name.language == -1) name.language = language;
    const creature_rawst *creature = world.raws.creatures.get_creature(figure.race);
    if (creature && !creature->sphere.empty()) {
        build_name_from_spheres(world.language, name, kind, name.language, creature->sphere);
        return;
    }
    if (const historical_entityst *entity = figure.get_main_entity(); entity && entity->entity_raw) {
        entity->make_name(name, kind);
        return;
    }
    make_name_from_word_set(world.language, name, name.language, kind, NAMING_CONTEXT_FIGURE);
}

// Night creatures the world made up count as one kind in the tallies.
bool generated_night_creature(int16_t race, int16_t caste)
{
    const creature_handlerst &creatures = world.raws.creatures;
    const creature_rawst *creature = creatures.get_creature(race);
    if (!creature || !creature->flags.is_set(CREATURE_RAW_FLAG_GENERATED)) return false;
    return creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN) ||
           creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE);
}

// Race and caste must both match, so two castes of one race are tallied apart, unless both sides
// are generated night creatures.
bool same_kind(int16_t race_a, int16_t caste_a, int16_t race_b, int16_t caste_b)
{
    if (race_a == race_b && caste_a == caste_b) return true;
    return generated_night_creature(race_a, caste_a) && generated_night_creature(race_b, caste_b);
}

// Unlike kill_profile this makes nothing: a figure without skills or honours gets null and the
// callers skip the counting.
history_figure_honorsst *honours_of(history_figurest &figure)
{
    return figure.info && figure.info->skills ? figure.info->skills->honors.get() : nullptr;
}

// The first member link to the entity (any member link for -1).
const histfig_entity_linkst *first_member_link(const history_figurest &figure, int32_t entity_id)
{
    for (const histfig_entity_linkst *link : figure.entity_links)
        if (link && link->get_type() == HISTFIG_ENTITY_LINK_MEMBER && (entity_id == -1 || link->entity_id == entity_id))
            return link;
    return nullptr;
}

} // namespace

// Picks the entity of the strongest member, mercenary, slave or prisoner link. Strengths 40, 70
// and 70 leave the two 70s, and one is drawn at random, so repeated calls can give different
// answers and each such call uses up a random number.
historical_entityst *history_figurest::get_main_entity() const
{
    // Starting at 0 lets links of strength 0 tie as candidates when nothing stronger exists, while
    // negative ones never qualify.
    int32_t best = 0;
    std::vector<int32_t> candidates;
    for (size_t i = entity_links.size(); i-- > 0;) {
        const histfig_entity_linkst *link = entity_links[i];
        if (!link) continue;
        switch (link->get_type()) {
        case HISTFIG_ENTITY_LINK_MEMBER: case HISTFIG_ENTITY_LINK_MERCENARY:
        case HISTFIG_ENTITY_LINK_SLAVE: case HISTFIG_ENTITY_LINK_PRISONER:
            break;
        default: continue;
        }
        if (link->link_strength > best) {
            best = link->link_strength;
            candidates.assign(1, link->entity_id);
        } else if (link->link_strength == best) {
            candidates.push_back(link->entity_id);
        }
    }
    if (candidates.empty()) return nullptr;
    const size_t chosen = candidates.size() == 1 ? 0 : random_below(uint32_t(candidates.size()));
    return find_entity_by_id(world.entities, candidates[chosen]);
}

void history_figurest::add_killed_figure(int32_t death_event_id, int32_t language)
{
    std::vector<int32_t> &killed = kill_profile(*this).killed_figures;
    // The list holds death event ids in ascending order, each once, which the binary search relies
    // on and which makes its size a count of distinct deaths.
    if (auto at = std::lower_bound(killed.begin(), killed.end(), death_event_id); at == killed.end() || *at != death_event_id)
        killed.insert(at, death_event_id);

    bool renamed = false;
    // The rear compound is given at the first kill that finds its slot empty, so a figure that
    // already has one keeps it.
    if (slot_free(name, NAME_WORD_SLOT_REAR_COMPOUND)) {
        make_kill_name(*this, language, NAME_TYPE_UNIT_REAR);
        renamed = true;
    }
    // The size includes the death just added, so the fifth distinct one can bring the epithet. All
    // four slots must be empty, which protects an epithet the figure already bears, even a partial
    // one.
    if (killed.size() >= size_t(KILLS_FOR_EPITHET) && slot_free(name, NAME_WORD_SLOT_THE_ADJ1) &&
        slot_free(name, NAME_WORD_SLOT_THE_ADJ2) && slot_free(name, NAME_WORD_SLOT_THE) &&
        slot_free(name, NAME_WORD_SLOT_OF)) {
        make_kill_name(*this, language, NAME_TYPE_UNIT_OFTHE);
        renamed = true;
    }
    // The figure's unit carries its own copy of the name, which would go on showing the old one
    // without this. A figure with no unit needs nothing more.
    if (renamed && unit_id != -1)
        if (unitst *unit = find_unit_by_id(world.units_all, unit_id)) namest_copy(unit->name, name);

    // An honours entry counts the kill only while the figure has a member link of nonzero strength
    // to that entity.
    if (history_figure_honorsst *honours = honours_of(*this))
        for (const auto &entry : honours->entries)
            if (entry && get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, entry->entity_id) != 0) ++entry->kills;
}

// Each tally is one row across seven parallel lists. Three kills and then two more of the same
// kind, region, site and undead flags make one row of 5; the same creature at another site opens a
// second row.
void history_figurest::add_kill_tally(int16_t race, int16_t caste, int32_t region, int32_t activity, int32_t site,
                                      int16_t undead_flags, int32_t count)
{
    (void)activity;
    history_figure_kill_profilest &kills = kill_profile(*this);
    // Only rows present in all seven lists are compared, so the shortest list sets the limit.
    const size_t n = std::min({kills.tally_races.size(), kills.tally_castes.size(), kills.tally_counts.size(),
                               kills.tally_underground_regions.size(), kills.tally_regions.size(),
                               kills.tally_sites.size(), kills.tally_undead_flags.size()});
    bool counted = false;
    for (size_t i = n; i-- > 0 && !counted;) {
        // Rows with an underground region are passed over, because this method records its own
        // rows with -1 there. The search runs from the newest row back and stops at the first
        // match.
        if (kills.tally_underground_regions[i] != -1 || kills.tally_regions[i] != region || kills.tally_sites[i] != site ||
            kills.tally_undead_flags[i] != undead_flags || !same_kind(kills.tally_races[i], kills.tally_castes[i], race, caste))
            continue;
        // The row keeps the race and caste it was opened with, so a different generated night
        // creature is counted under the first one's.
        kills.tally_counts[i] += count;
        counted = true;
    }
    if (!counted) {
        // A damaged profile whose lists disagree is evened out before it grows.
        for (auto *list : {&kills.tally_counts, &kills.tally_underground_regions, &kills.tally_regions, &kills.tally_sites})
            list->resize(n);
        // All seven lists must be cut to the same length, or the values pushed below would land at
        // different indices and no longer form one row.
        kills.tally_races.resize(n);
        kills.tally_castes.resize(n);
        kills.tally_undead_flags.resize(n);
        kills.tally_races.push_back(race);
        kills.tally_castes.push_back(caste);
        kills.tally_underground_regions.push_back(-1);
        kills.tally_regions.push_back(region);
        kills.tally_sites.push_back(site);
        kills.tally_undead_flags.push_back(undead_flags);
        kills.tally_counts.push_back(count);
    }
    // Honours rise by the whole count, whether the kills joined an old row or opened a new one.
    if (history_figure_honorsst *honours = honours_of(*this))
        for (const auto &entry : honours->entries) {
            if (!entry) continue;
            // Only the first member link to the entity is judged: if its strength is 0, the entry
            // gains nothing. An entry with entity -1 is judged by the figure's first membership of
            // any entity.
            const histfig_entity_linkst *link = first_member_link(*this, entry->entity_id);
            if (link && link->link_strength != 0) entry->kills += count;
        }
}
