/*
 * Owns and looks up the records hanging off a historical figure: its profile, its links to
 * entities and other figures, its positions and its place in the world's history. The ensure
 * methods and get_relationship create missing records on demand, and the destructors here release
 * them. Links are built by the two factories, which pick the concrete class for a kind; searches
 * and removals then compare that kind through get_type. New figures take their id from a shared
 * counter and are inserted into the history's list in id order.
 */
#include "history/histfig.h"

#include <algorithm>
#include <cstddef>

#include "core/id_vector.h"
#include "core/dated_reference.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/figure_inventory_profile.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "world/next_ids.h"
#include "units/physical_form.h"
#include "world/world.h"

histfig_knowledgest::~histfig_knowledgest()
{
    clear_owned_pointer_list(incident_reports);
    clear_owned_pointer_list(known_topics);
    clear_owned_pointer_list(news);
}

history_figure_mppst::history_figure_mppst() = default;
history_figure_mppst::~history_figure_mppst() = default;

histfig_infost::histfig_infost() = default;

// Only records held by raw pointer are deleted here. Profiles created with make_unique, such as
// the personality, release themselves.
histfig_infost::~histfig_infost()
{
    delete body;
    delete curse;
    delete knowledge;
    delete whereabouts;
    clear_owned_pointer_list(relationships);
}

histfig_relationshipst *history_figurest::get_relationship(int32_t figure_id, bool create)
{
    // A question without create never makes a profile. The id -1 gives null even with create, so
    // callers must still check the result.
    if (figure_id == -1 || (!info && !create)) return nullptr;
    if (!info) info = new histfig_infost();
    auto &list = info->relationships;
    // Relationships are kept sorted by figure id, which this search depends on; a new record goes
    // in at the position found.
    auto at = std::lower_bound(list.begin(), list.end(), figure_id,
                               [](const histfig_relationshipst *r, int32_t id) { return r->figure_id < id; });
    if (at != list.end() && (*at)->figure_id == figure_id) return *at;
    if (!create) return nullptr;
    auto *record = new histfig_relationshipst();
    record->figure_id = figure_id;
    list.insert(at, record);
    return record;
}

histfig_knowledgest &history_figurest::ensure_knowledge()
{
    if (!info) info = new histfig_infost();
    if (!info->knowledge) info->knowledge = new histfig_knowledgest();
    return *info->knowledge;
}

history_figurest::~history_figurest()
{
    clear_owned_pointer_list(entity_links);
    clear_owned_pointer_list(histfig_links);
    clear_owned_pointer_list(site_links);
    clear_owned_pointer_list(carried_building_records);
    // Frees the profile and, through its destructor, the knowledge, curse, whereabouts and
    // relationships under it.
    delete info;
    delete close_relations;
}

histfig_curse_infost &history_figurest::ensure_curse_info()
{
    if (!info) info = new histfig_infost();
    if (!info->curse) info->curse = new histfig_curse_infost();
    return *info->curse;
}

namespace {

// Whether one of the interaction's animate effects names a corpse target.
bool animates_corpses(const interactionst *interaction)
{
    if (!interaction) return false;
    for (const interaction_effectst *effect : interaction->effects) {
        if (!effect || effect->get_type() != INTERACTION_EFFECT_KIND_ANIMATE) continue;
        // Target indexes refer to the interaction's own target list and are checked against it, so
        // a bad index is passed over.
        for (int32_t t : effect->target_indexes)
            if (t >= 0 && size_t(t) < interaction->targets.size() && interaction->targets[size_t(t)] &&
                interaction->targets[size_t(t)]->get_type() == INTERACTION_TARGET_CORPSE)
                return true;
    }
    return false;
}

}  // namespace

const interactionst *history_figurest::get_animate_corpse_interaction() const
{
    if (!info) return nullptr;
    const std::vector<interactionst *> &all = world.raws.interactions.definitions;
    // A curse stores interaction ids that serve directly as positions in the definitions list,
    // hence the range check. Curse interactions are tried before the figure's own usable ones, and
    // the first match wins.
    if (info->curse)
        for (int32_t id : info->curse->interactions)
            if (id >= 0 && size_t(id) < all.size() && animates_corpses(all[size_t(id)])) return all[size_t(id)];
    if (info->interaction)
        for (const interactionst *interaction : info->interaction->usable_interactions)
            if (animates_corpses(interaction)) return interaction;
    return nullptr;
}

personalityst &history_figurest::ensure_personality()
{
    if (!info) info = new histfig_infost();
    if (!info->personality) {
        info->personality = std::make_unique<history_figure_personality_profilest>();
        // Rolled once, when the personality is first asked for, so race and caste must be set
        // before then. Later calls return the existing personality unchanged.
        info->personality->personality.roll_from_caste(race, caste);
    }
    return info->personality->personality;
}

// Deletes the links of every kind, so pointers obtained earlier from find_entity_link become
// invalid.
void history_figurest::remove_entity_links() { clear_owned_pointer_list(entity_links); }

// An entity of -1 matches any. The result 0 stands both for no link and for a link of zero
// strength; find_entity_link tells the two apart.
int32_t history_figurest::get_entity_link_strength(histfig_entity_link_type kind, int32_t entity) const
{
    for (const histfig_entity_linkst *l : entity_links)
        if (l->get_type() == kind && (entity == -1 || l->entity_id == entity))
            return l->link_strength;
    return 0;
}

int32_t history_figurest::get_hf_link_strength(histfig_hf_link_type kind, int32_t figure) const
{
    for (const histfig_hf_linkst *l : histfig_links)
        if (l->get_type() == kind && (figure == -1 || l->target_hf == figure))
            return l->link_strength;
    return 0;
}

const entity_positionst *history_figurest::get_highest_position(
    int32_t entity, historical_entityst **entity_out, entity_position_assignmentst **assignment_out) const
{
    const entity_positionst *best = nullptr;
    for (historical_entityst *e : world.entities) {
        if (entity != -1 && e->id != entity)
            continue;
        for (entity_position_assignmentst *a : e->positions.assignments) {
            // A figure without an id must not match assignments whose holder is also -1, so -1 is
            // ruled out explicitly.
            if (a->histfig != global_id || global_id == -1)
                continue;
            const entity_positionst *p = find_in_id_vector_or_null(e->positions.own, a->position_id);
            // A lower precedence number is the more senior position, and a tie keeps the one found
            // first. With 30, 10 and 10 in that order, the first 10 is returned.
            if (!p || (best && best->precedence <= p->precedence))
                continue;
            best = p;
            // The out values are written only on a match and keep their old contents when null is
            // returned, so callers should initialise them.
            if (entity_out)
                *entity_out = e;
            if (assignment_out)
                *assignment_out = a;
        }
    }
    return best;
}

// Records each event once, in the order noted, so calling it again for the same event does no
// harm.
void history_figurest::note_masterpiece(int32_t event_id)
{
    if (std::find(masterpieces.begin(), masterpieces.end(), event_id) == masterpieces.end())
        masterpieces.push_back(event_id);
}

void history_figurest::note_lost_masterpiece(int32_t event_id)
{
    for (int32_t id : lost_masterpieces)
        if (id == event_id)
            return;
    lost_masterpieces.push_back(event_id);
}

// The caller owns the new link. A kind not listed gives null, so a new link class has to be added
// here as well.
histfig_entity_linkst *make_histfig_entity_link(histfig_entity_link_type kind)
{
  switch (kind) {
// Pastes the name into the class name, so each entry must pair a class with the kind its get_type
// reports, or later searches by kind will miss the link.
#define LINK(name, k) \
  case k: return new histfig_entity_link_##name##st();
    LINK(member, HISTFIG_ENTITY_LINK_MEMBER)
    LINK(former_member, HISTFIG_ENTITY_LINK_FORMER_MEMBER)
    LINK(mercenary, HISTFIG_ENTITY_LINK_MERCENARY)
    LINK(former_mercenary, HISTFIG_ENTITY_LINK_FORMER_MERCENARY)
    LINK(slave, HISTFIG_ENTITY_LINK_SLAVE)
    LINK(former_slave, HISTFIG_ENTITY_LINK_FORMER_SLAVE)
    LINK(prisoner, HISTFIG_ENTITY_LINK_PRISONER)
    LINK(former_prisoner, HISTFIG_ENTITY_LINK_FORMER_PRISONER)
    LINK(enemy, HISTFIG_ENTITY_LINK_ENEMY)
    LINK(criminal, HISTFIG_ENTITY_LINK_CRIMINAL)
    LINK(position, HISTFIG_ENTITY_LINK_POSITION)
    LINK(former_position, HISTFIG_ENTITY_LINK_FORMER_POSITION)
    LINK(position_claim, HISTFIG_ENTITY_LINK_POSITION_CLAIM)
    LINK(squad, HISTFIG_ENTITY_LINK_SQUAD)
    LINK(former_squad, HISTFIG_ENTITY_LINK_FORMER_SQUAD)
    LINK(occupation, HISTFIG_ENTITY_LINK_OCCUPATION)
    LINK(former_occupation, HISTFIG_ENTITY_LINK_FORMER_OCCUPATION)
#undef LINK
  default: return nullptr;
  }
}

histfig_hf_linkst *make_histfig_hf_link(histfig_hf_link_type kind)
{
  switch (kind) {
#define LINK(name, k) \
  case k: return new histfig_hf_link_##name##st();
    LINK(mother, HISTFIG_HF_LINK_MOTHER)
    LINK(father, HISTFIG_HF_LINK_FATHER)
    LINK(spouse, HISTFIG_HF_LINK_SPOUSE)
    LINK(child, HISTFIG_HF_LINK_CHILD)
    LINK(deity, HISTFIG_HF_LINK_DEITY)
    LINK(lover, HISTFIG_HF_LINK_LOVER)
    LINK(prisoner, HISTFIG_HF_LINK_PRISONER)
    LINK(imprisoner, HISTFIG_HF_LINK_IMPRISONER)
    LINK(master, HISTFIG_HF_LINK_MASTER)
    LINK(apprentice, HISTFIG_HF_LINK_APPRENTICE)
    LINK(companion, HISTFIG_HF_LINK_COMPANION)
    LINK(former_master, HISTFIG_HF_LINK_FORMER_MASTER)
    LINK(former_apprentice, HISTFIG_HF_LINK_FORMER_APPRENTICE)
    LINK(pet_owner, HISTFIG_HF_LINK_PET_OWNER)
    LINK(former_spouse, HISTFIG_HF_LINK_FORMER_SPOUSE)
    LINK(deceased_spouse, HISTFIG_HF_LINK_DECEASED_SPOUSE)
#undef LINK
  default: return nullptr;
  }
}


// Adds one direction only and doesn't look for an existing link, so the other figure's matching
// link and any check for duplicates are up to the caller. An unknown kind adds nothing and gives
// null.
histfig_hf_linkst *history_figurest::add_hf_link(histfig_hf_link_type kind, int32_t figure, int16_t strength)
{
  histfig_hf_linkst *link = make_histfig_hf_link(kind);
  if (!link) return nullptr;
  link->target_hf = figure;
  link->link_strength = strength;
  histfig_links.push_back(link);
  return link;
}

histfig_entity_linkst *history_figurest::find_entity_link(histfig_entity_link_type kind, int32_t entity) const
{
  for (histfig_entity_linkst *l : entity_links)
    if (l->get_type() == kind && (entity == -1 || l->entity_id == entity)) return l;
  return nullptr;
}

// Returns the first match, with -1 for any figure. The list keeps ownership, so the pointer lasts
// only until the link is removed.
histfig_hf_linkst *history_figurest::find_hf_link(histfig_hf_link_type kind, int32_t figure) const
{
  for (histfig_hf_linkst *l : histfig_links)
    if (l->get_type() == kind && (figure == -1 || l->target_hf == figure)) return l;
  return nullptr;
}

// Here -1 is a wildcard for either argument; passing it for both removes every link to another
// figure.
void history_figurest::remove_hf_links(int16_t kind, int32_t figure)
{
  // Runs from the back so that erasing an entry shifts only links already visited.
  for (size_t i = histfig_links.size(); i-- > 0;) {
    histfig_hf_linkst *l = histfig_links[i];
    if ((kind != -1 && l->get_type() != kind) || (figure != -1 && l->target_hf != figure)) continue;
    delete l;
    histfig_links.erase(histfig_links.begin() + (std::ptrdiff_t)i);
  }
}

history_figurest *history_figurest_create(world_historyst &history)
{
  auto *figure = new history_figurest();
  figure->global_id = next_histfig_global_id++;
  // The list must stay sorted by id for searches like this one. As the counter rises, a new figure
  // normally lands at the end: after ids 3 and 7, id 8 is appended.
  auto at = std::lower_bound(history.figures.begin(), history.figures.end(), figure->global_id,
                             [](const history_figurest *f, int32_t id) { return f->global_id < id; });
  history.figures.insert(at, figure);
  return figure;
}
