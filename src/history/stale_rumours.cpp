/*
 * Turns rumours of given incidents into reputation before dropping them. A figure's or an entity's
 * list is walked from its end; for a stale rumour the incident is looked up in the global world,
 * and a short-lived credit object picks the rule for its type and adds fame to those who took
 * part. Figures judge by their own relationships, stances and claims, entities by links and claims
 * that concern them. A moved artifact may also yield a new rumour of its whereabouts, held back
 * until the walk is over.
 */
#include "history/stale_rumours.h"

#include <algorithm>
#include <memory>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/curse_tags.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/artifact_incident_places.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/figure_opinion.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The answers of get_entity_stance that the rules below tell apart. A victim's link to an entity
// for which the knower has some other stance earns the actor nothing.
constexpr int32_t STANCE_OWN = 6, STANCE_RESPECTED = 7, STANCE_HATED = 9, STANCE_HOSTILE = 10,
                  STANCE_OUTLAWS = 57;

bool friendly_stance(int32_t stance) { return stance == STANCE_OWN || stance == STANCE_RESPECTED; }
bool hostile_stance(int32_t stance) { return stance == STANCE_HATED || stance == STANCE_HOSTILE; }

history_figurest *figure_by_id(int32_t id) { return id == -1 ? nullptr : world.history.find_figure(id); }

// A party as its reference names it: -1 or a figure no longer in history is
// absent.
history_figurest *party(const figure_identity_refst &ref) { return figure_by_id(ref.figure); }

// The figure behind the party when it showed no false identity.
history_figurest *true_party(const figure_identity_refst &ref) { return figure_by_id(ref.true_figure); }

// How much a deed against the figure counts, by how dangerous its kind is.
int32_t size_amount(const history_figurest &figure)
{
    // The steps are inclusive from below: a strength of 15000 counts 50 and one of 14999 counts
    // 25.
    const int32_t strength = figure.get_strength_value();
    if (strength >= 25000) return 100;
    if (strength >= 15000) return 50;
    if (strength >= 3000) return 25;
    if (strength >= 300) return 10;
    return 1;
}

// Whether the figure counts as a thinking being rather than a beast: an
// animated corpse never does; otherwise the caste's learning as its curse
// leaves it.
bool is_person(const history_figurest &figure)
{
    constexpr uint32_t LEARNS = 1u << curse_tag_bit(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    const histfig_curse_infost *curse = figure.get_curse_info();
    // A curse with a name of its own settles the matter before the caste is looked at.
    if (curse && !curse->name.empty()) return false;
    if (world.raws.creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS))
        return !(curse && (curse->removed_tags & LEARNS));
    // A caste that does not learn by nature needs the tag added by the curse and not removed
    // again; a removal wins over an addition.
    return curse && (curse->added_tags & LEARNS) && !(curse->removed_tags & LEARNS);
}

// What killing the figure adds to the killer's fame as a hero.
int32_t monster_bonus(const history_figurest &figure)
{
    // The grades do not add up. The highest is tested first, so a caste flagged both megabeast and
    // night creature gives 100, not 110.
    const creature_handlerst &creatures = world.raws.creatures;
    if (creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_MEGABEAST) ||
        creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_TITAN))
        return 100;
    if (creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_SEMIMEGABEAST)) return 25;
    if (creatures.caste_has_flag(figure.race, figure.caste, CASTE_RAW_FLAG_NIGHT_CREATURE)) return 10;
    return 0;
}

bool soldier_link(histfig_entity_link_type kind)
{
    return kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_SQUAD;
}

// Writing can be attached in two ways: as a reference on the item itself or as an improvement on a
// constructed item. An artifact without a record or without an item holds none.
bool holds_writing(int32_t artifact_id)
{
    const artifact_recordst *artifact = find_artifact_record(artifact_id);
    const itemst *item = artifact ? artifact->item : nullptr;
    if (!item) return false;
    for (const general_refst *ref : item->general_refs)
        if (ref && ref->get_type() == GENERAL_REF_WRITTEN_CONTENT) return true;
    if (const auto *made = dynamic_cast<const item_constructedst *>(item))
        for (const itemimprovementst *improvement : made->improvements)
            if (improvement && improvement->get_type() == IMPROVEMENT_WRITING) return true;
    return false;
}

// A standing claim (one not ended) on the artifact.
bool entity_claims(const historical_entityst &entity, int32_t artifact_id)
{
    for (const entity_artifact_claimst *claim : entity.artifact_claims)
        if (claim && claim->artifact_id == artifact_id && claim->end == -1) return true;
    return false;
}

// The rumour entry by which someone learns where the artifact of a moved or
// seen artifact incident went; false when the block tells nothing of it.
bool artifact_whereabouts(const incidentst &incident, const dated_referencest &heard, dated_referencest &out)
{
    const incident_artifact_blockst *block = incident.artifact_block;
    if (!block) return false;
    const int32_t artifact = incident.detail_key;
    int32_t kind = -1, a = -1, b = -1;
    switch (block->kind) {
    // The first place that is set wins, in the order tested. A block with places 12, 3, -1, -1
    // becomes a rumour of kind 25 with the ids artifact, 12 and 3.
    case 1:
        if (block->place[0] != -1) kind = 25, a = block->place[0], b = block->place[1];
        else if (block->place[2] != -1) kind = 26, a = block->place[2];
        else if (block->place[3] != -1) kind = 27, a = block->place[3];
        break;
    case 3:
        if (block->second.true_figure != -1) kind = 28, a = block->second.true_figure;
        break;
    case 5: kind = 33; break;
    case 0: case 2: case 4:
        // These kinds point to the first party, kind 3 to the second. Both use the true figure, so
        // a false identity does not hide who has the artifact.
        if (block->first.true_figure != -1) kind = 28, a = block->first.true_figure;
        break;
    default: break;
    }
    if (kind == -1) return false;
    dated_ref_init(out, kind);
    out.id[0] = artifact;
    out.id[1] = a;
    out.id[2] = b;
    // The new rumour is dated by when the old one was heard, while the qualifiers keep when the
    // incident was discovered.
    out.year = heard.year;
    out.tick = heard.tick;
    out.qualifier1 = incident.discovered_year;
    out.qualifier2 = incident.discovered_tick;
    return true;
}

int32_t performance_reputation(int32_t performance_kind)
{
    switch (performance_kind) {
    case 0: return rep_storyteller;
    case 1: return rep_poet;
    case 2: return rep_bard;
    case 3: return rep_dancer;
    default: return rep_preacher;
    }
}

int32_t performance_amount(const incident_performer_entryst &entry)
{
    // Doubled in 64 bits so that a large value cannot overflow before it is clamped: 30 gives 60,
    // 80 gives 100 and -5 gives 0.
    const int64_t doubled = int64_t(entry.value1) * 2;
    return int32_t(std::clamp<int64_t>(doubled, 0, 100));
}

// ---- a figure that heard of the incident (K) ----

struct figure_credit {
    // Lives for the settling of one rumour and owns nothing. The knower's relationships are
    // changed directly, while new rumours go into the caller's list, because the knower's own list
    // is being walked.
    history_figurest &knower;
    const incidentst &incident;
    std::vector<dated_referencest> &learned;

    void add(const figure_identity_refst &person, int32_t kind, int32_t amount)
    {
        add_relationship_reputation(knower, person, kind, amount);
    }

    // Without a figure the evaluation stays as it was constructed, which lets callers pass a party
    // that may be absent.
    relationship_evaluationst evaluate(const history_figurest *figure) const
    {
        relationship_evaluationst result;
        if (figure) knower.evaluate_relationship_with(result, figure, -1, figure, 0);
        return result;
    }

    // Compares the identity the party showed, not the true figure behind it, so a knower who acted
    // under another figure's identity is not recognised here.
    bool is_knower(const figure_identity_refst &ref) const { return ref.figure == knower.global_id; }

    // Participant 0 is the victim and 1 the killer. The killer is credited under the identity
    // shown, but the victim is judged by the true figure. A knower gains no opinion of himself
    // from his own deed.
    void death()
    {
        const figure_identity_refst &killer = incident.participants[1];
        if (!party(killer) || is_knower(killer)) return;
        const history_figurest *victim = true_party(incident.participants[0]);
        const int32_t victim_unit = incident.witnesses.empty() ? -1 : incident.witnesses[0];
        if (!victim && victim_unit == -1) return;
        int32_t amount = 1;
        if (victim) {
            // A megabeast of strength 16000 that cannot learn earns its killer 50 as a hunter and
            // 100 as a hero; a learning victim earns 1 as a killer whatever its strength.
            amount = size_amount(*victim);
            if (is_person(*victim)) add(killer, rep_killer, 1);
            else add(killer, rep_hunter, amount);
            if (const int32_t bonus = monster_bonus(*victim)) add(killer, rep_hero, bonus);
        }
        const relationship_evaluationst relation = evaluate(victim);
        if (relation.score > 0) add(killer, rep_murderer, 1);
        if (relation.counts[rep_brigand] > 0) add(killer, rep_protector_of_weak, 1);
        if (!victim) return;
        // Each link is weighed by itself, so a victim who was the enemy of two entities the knower
        // is friendly to earns the hero amount twice.
        for (const histfig_entity_linkst *link : victim->entity_links) {
            if (!link) continue;
            const int32_t stance = knower.get_entity_stance(link->entity_id);
            const histfig_entity_link_type kind = link->get_type();
            if (kind == HISTFIG_ENTITY_LINK_ENEMY && friendly_stance(stance)) add(killer, rep_hero, amount);
            else if (kind == HISTFIG_ENTITY_LINK_CRIMINAL && friendly_stance(stance))
                add(killer, rep_protector_of_weak, amount);
            else if (soldier_link(kind) && friendly_stance(stance)) add(killer, rep_enemy_fighter, 1);
            else if (soldier_link(kind) && hostile_stance(stance)) add(killer, rep_friendly_fighter, 1);
        }
    }

    void crime()
    {
        const figure_identity_refst &actor = incident.participants[1];
        if (!party(actor) || is_knower(actor)) return;
        const crimest *record = find_entity_by_id(world.crimes, incident.crime_id);
        if (!record) return;
        // A crime of kind 10 counts for whoever heard of it. Kind 9 counts only when the victim is
        // the knower or someone he has a relationship score above 0 with.
        if (record->kind == 10) {
            add(actor, rep_monster, 1);
        } else if (record->kind == 9 && incident.participants[0].figure != -1) {
            if (is_knower(incident.participants[0])) {
                add(actor, rep_brigand, 1);
                return;
            }
            if (evaluate(true_party(incident.participants[0])).score > 0) add(actor, rep_brigand, 1);
        }
    }

    // The victim's soldier links are weighed first, by the knower's stance toward the entity
    // served. The level of the conflict matters only if none of them earned the actor anything.
    void violence()
    {
        const figure_identity_refst &actor = incident.participants[1];
        const history_figurest *victim = party(incident.participants[0]);
        if (!party(actor) || is_knower(actor) || !victim) return;
        bool credited = false;
        for (const histfig_entity_linkst *link : victim->entity_links) {
            if (!link || !soldier_link(link->get_type())) continue;
            const int32_t stance = knower.get_entity_stance(link->entity_id);
            if (friendly_stance(stance)) add(actor, rep_enemy_fighter, 1), credited = true;
            else if (hostile_stance(stance)) add(actor, rep_friendly_fighter, 1), credited = true;
            else if (stance == STANCE_OUTLAWS) add(actor, rep_protector_of_weak, 1), credited = true;
        }
        // Reached for a victim who served nobody the knower takes a side on. Beasts are left out,
        // and levels other than 3 to 6 earn nothing.
        if (credited || !is_person(*victim)) return;
        if (incident.conflict_level == 3 || incident.conflict_level == 4) add(actor, rep_violent, 1);
        else if (incident.conflict_level == 5 || incident.conflict_level == 6) add(actor, rep_psychopath, 1);
    }

    void reunion()
    {
        const figure_identity_refst &rescuer = incident.participants[2];
        if (!party(rescuer) || is_knower(rescuer)) return;
        // Being one of the two reunited is worth 100. For others it is 25, given once even when
        // the knower has a good relationship with both.
        if (is_knower(incident.participants[1]) || is_knower(incident.participants[0])) {
            add(rescuer, rep_hero, 100);
            return;
        }
        const history_figurest *first = party(incident.participants[0]);
        const history_figurest *second = party(incident.participants[1]);
        if (!first && !second) return;
        if (evaluate(first).score > 0 || evaluate(second).score > 0) add(rescuer, rep_hero, 25);
    }

    // Works like the kind 9 crime: the bully gains the same amount whether the knower was the one
    // threatened or merely has a relationship score above 0 with him.
    void demand()
    {
        const figure_identity_refst &bully = incident.participants[1];
        if (!party(bully) || is_knower(bully) || incident.participants[0].figure == -1) return;
        if (is_knower(incident.participants[0])) {
            add(bully, rep_bully, 1);
            return;
        }
        if (evaluate(true_party(incident.participants[0])).score > 0) add(bully, rep_bully, 1);
    }

    void performance()
    {
        if (!incident.performance) return;
        for (const incident_performer_entryst *entry : incident.performance->performers)
            if (entry && entry->performer.figure != knower.global_id)
                raise_relationship_reputation(knower, entry->performer, performance_reputation(entry->value2),
                                              performance_amount(*entry));
    }

    // Claims are weighed in a fixed order: the knower's own, then his civilization's, then the
    // interest of his library. The first that applies returns, so one move never earns reputation
    // under two of them.
    void artifact_moved(const dated_referencest &heard)
    {
        dated_referencest whereabouts;
        // Done before the checks that return early, since the knower learns where the artifact
        // went even when nobody earns anything by it.
        if (artifact_whereabouts(incident, heard, whereabouts)) learned.push_back(whereabouts);
        const incident_artifact_blockst *block = incident.artifact_block;
        if (!block || !party(block->first)) return;
        const int32_t artifact = incident.detail_key;
        const bool second_is_knower = block->second.figure == knower.global_id;
        const abstract_buildingst *library = knower.find_scholar_library();
        const int32_t library_site = scholar_library_site(knower);
        const bool reading_room = library && holds_writing(artifact);

        bool own_claim = figure_claims_artifact(knower, artifact);
        bool civ_claim = false;
        const historical_entityst *civ = find_entity_by_id(world.entities, knower.quick_entity_id);
        if (!own_claim && civ) {
            const history_figurest *taker = party(block->first);
            // A taker from the knower's own civilization ends the matter here, before the library
            // is considered. The test is skipped when the knower has a claim of his own, so a
            // fellow member can still be held a thief.
            if (taker && taker->quick_entity_id == civ->id) return;
            civ_claim = entity_claims(*civ, artifact);
        }
        // An artifact handed to the knower (kind 3) counts as treasure hunting unless it is a
        // writing and he has a library; that case goes on to the rules below. Kind 4 can earn
        // something here only through his own claim.
        if (own_claim || (block->kind == 3 && second_is_knower && !reading_room)) {
            if (second_is_knower && block->kind == 3) add(block->first, rep_treasure_hunter, 50);
            if (second_is_knower && block->kind == 4) add(block->first, rep_thief, 50);
            return;
        }
        if (civ_claim) {
            const history_figurest *owner = party(block->second);
            const bool owner_of_civ = owner && owner->quick_entity_id == civ->id;
            if (block->kind == 3 && owner_of_civ) add(block->first, rep_treasure_hunter, 50);
            if (block->kind == 4 && owner_of_civ) add(block->first, rep_thief, 50);
            return;
        }
        if (!reading_room) return;
        const history_figurest *second = party(block->second);
        // The library is known to exist at this point, so two figures without one cannot be
        // matched by comparing null with null.
        const bool second_in_library = second && second->find_scholar_library() == library;
        if ((block->kind == 1 && incident_at_library(*block, library, library_site)) ||
            (block->kind == 3 && (second_is_knower || incident_at_library(*block, library, library_site) || second_in_library)))
            add(block->first, rep_knowledge_preserver, 50);
    }

    // Needs no writing in the artifact, only that the knower has a library, and earns 10 where a
    // move earns 50. Kinds 0 and 1 here correspond to kinds 1 and 3 of a move.
    void artifact_seen()
    {
        const incident_artifact_blockst *block = incident.artifact_block;
        const abstract_buildingst *library = knower.find_scholar_library();
        if (!block || !party(block->first) || !library) return;
        const int32_t library_site = scholar_library_site(knower);
        const history_figurest *second = party(block->second);
        const bool second_in_library = second && second->find_scholar_library() == library;
        if ((block->kind == 0 && incident_at_library(*block, library, library_site)) ||
            (block->kind == 1 && (block->second.figure == knower.global_id ||
                                  incident_at_library(*block, library, library_site) || second_in_library)))
            add(block->first, rep_knowledge_preserver, 10);
    }

    // The type of the incident picks the rule, and types not listed leave no mark. The heard
    // rumour is passed on only where its date is needed for a new one.
    void settle(const dated_referencest &heard)
    {
        switch (incident.type) {
        case INCIDENT_TYPE_DEATH: death(); break;
        case INCIDENT_TYPE_CRIME: crime(); break;
        case INCIDENT_TYPE_CONFLICT: case INCIDENT_TYPE_CONFLICT_LEVEL: violence(); break;
        case INCIDENT_TYPE_REUNION: reunion(); break;
        case INCIDENT_TYPE_DEMAND_YIELD: demand(); break;
        case INCIDENT_TYPE_PERFORMANCE: performance(); break;
        case INCIDENT_TYPE_ARTIFACT_MOVED: artifact_moved(heard); break;
        case INCIDENT_TYPE_ARTIFACT_SEEN: artifact_seen(); break;
        default: break;
        }
    }
};

// ---- an entity that heard of the incident (E) ----

// Whether the entity holds a seat in a wandering band given to protecting
// the weak (a position assignment with flag bit 7).
bool band_of_protectors(const historical_entityst &band)
{
    if (band.type != 3 && band.type != 4 && band.type != 7) return false;
    for (const entity_position_assignmentst *seat : band.positions.assignments)
        if (seat && seat->flags.is_set(7)) return true;
    return false;
}

// Follows links of type 1 one step only; an entity further down the chain is not found.
bool has_child_link(const historical_entityst &entity, int32_t other)
{
    for (const entity_entity_linkst *link : entity.entity_links)
        if (link && link->type == 1 && link->target == other) return true;
    return false;
}

// The counterpart of figure_credit for an entity. It does not ask for stances: what counts is
// mostly whether the victim or owner was linked to this very entity, so there is no test for the
// knower's own deeds either.
struct entity_credit {
    historical_entityst &entity;
    const incidentst &incident;
    std::vector<dated_referencest> &learned;

    void add(const figure_identity_refst &person, int32_t kind, int32_t amount)
    {
        entity.add_reputation(person, kind, amount);
    }

    // Callers add once for each link counted: a victim with both a position and a squad in the
    // entity gives 2, and so two additions to the actor's record.
    int32_t serving_links(const history_figurest &figure) const
    {
        int32_t count = 0;
        for (const histfig_entity_linkst *link : figure.entity_links)
            if (link && link->entity_id == entity.id && soldier_link(link->get_type())) ++count;
        return count;
    }

    void death()
    {
        const figure_identity_refst &killer = incident.participants[1];
        const history_figurest *victim = party(incident.participants[0]);
        if (!party(killer) || !victim) return;
        const int32_t amount = size_amount(*victim);
        if (is_person(*victim)) add(killer, rep_killer, 1);
        else add(killer, rep_hunter, amount);
        if (const int32_t bonus = monster_bonus(*victim)) add(killer, rep_hero, bonus);
        for (const histfig_entity_linkst *link : victim->entity_links) {
            if (!link) continue;
            const histfig_entity_link_type kind = link->get_type();
            // A membership is judged by the band it leads to, not by this entity's id, so it has
            // to be handled before the id test below. Only entities of type 0 or 1 care about it.
            if (kind == HISTFIG_ENTITY_LINK_MEMBER) {
                const historical_entityst *band = find_entity_by_id(world.entities, link->entity_id);
                if ((entity.type == 0 || entity.type == 1) && band && band_of_protectors(*band))
                    add(killer, rep_protector_of_weak, 1);
                continue;
            }
            if (link->entity_id != entity.id) continue;
            if (kind == HISTFIG_ENTITY_LINK_ENEMY) add(killer, rep_hero, amount);
            else if (kind == HISTFIG_ENTITY_LINK_CRIMINAL) add(killer, rep_protector_of_weak, amount);
            else if (soldier_link(kind)) add(killer, rep_enemy_fighter, 1);
        }
    }

    void violence()
    {
        const history_figurest *victim = party(incident.participants[0]);
        if (!party(incident.participants[1]) || !victim) return;
        for (int32_t i = serving_links(*victim); i > 0; --i) add(incident.participants[1], rep_enemy_fighter, 1);
    }

    // The two reunited are booked in different places. Links of the second add to the entity's
    // record of the rescuer; links of the first add to the record the rescuer's own figure keeps
    // for this entity. Either way it is 25 a link.
    void reunion()
    {
        const figure_identity_refst &rescuer = incident.participants[2];
        history_figurest *rescuer_figure = party(rescuer);
        if (!rescuer_figure) return;
        if (const history_figurest *second = party(incident.participants[1]))
            for (int32_t i = serving_links(*second); i > 0; --i) add(rescuer, rep_hero, 25);
        if (const history_figurest *first = party(incident.participants[0]))
            for (int32_t i = serving_links(*first); i > 0; --i) {
                reputation_recordst &fame = rescuer_figure->add_entity_reputation(entity.id);
                change_reputation_amount(fame.kinds, fame.amounts, rep_hero, 25, false);
            }
    }

    void performance()
    {
        if (!incident.performance) return;
        // A performer whose figure is no longer in history is passed over.
        for (const incident_performer_entryst *entry : incident.performance->performers)
            if (entry && party(entry->performer))
                entity.raise_reputation(entry->performer, performance_reputation(entry->value2),
                                        performance_amount(*entry));
    }

    void artifact_moved(const dated_referencest &heard)
    {
        dated_referencest whereabouts;
        if (artifact_whereabouts(incident, heard, whereabouts)) learned.push_back(whereabouts);
        const incident_artifact_blockst *block = incident.artifact_block;
        // The whereabouts have been learned by now, claim or no claim. Reputation is given only if
        // the entity still has a standing claim on the artifact.
        if (!block || !party(block->first) || !entity_claims(entity, incident.detail_key)) return;
        const history_figurest *taker = party(block->first);
        switch (block->kind) {
        case 1: case 2: {
            const bool site_exists = world.world_data && world.world_data->find_site(block->place[0]);
            const int32_t owner = block->owner_entity;
            if (!site_exists || owner == -1) break;
            // For an entity of type 0 the loss by an entity it is linked to by type 1 counts as
            // its own.
            const bool owned = owner == entity.id || (entity.type == 0 && has_child_link(entity, owner));
            const histfig_entity_linkst *membership = taker->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity.id);
            // A member with a link strength other than 0 earns nothing by taking from the entity
            // he belongs to; one whose strength is 0 is treated like an outsider.
            if (!owned || (membership && membership->link_strength != 0)) break;
            add(block->first, block->kind == 1 ? rep_treasure_hunter : rep_thief, 50);
            break;
        }
        case 3: {
            const history_figurest *second = party(block->second);
            const histfig_entity_linkst *membership =
                second ? second->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity.id) : nullptr;
            // The receiver must be a member with a strength above 0, so handing the artifact to a
            // member of strength 0 does not count as bringing it home.
            if (membership && membership->link_strength > 0) add(block->first, rep_treasure_hunter, 50);
            break;
        }
        case 4:
            // The block itself lists the entities wronged by this kind of taking; a claim alone is
            // not enough.
            if (std::find(block->entity_ids.begin(), block->entity_ids.end(), entity.id) != block->entity_ids.end())
                add(block->first, rep_thief, 50);
            break;
        default: break;
        }
    }

    void settle(const dated_referencest &heard)
    {
        switch (incident.type) {
        case INCIDENT_TYPE_DEATH: death(); break;
        case INCIDENT_TYPE_CONFLICT: case INCIDENT_TYPE_CONFLICT_LEVEL: violence(); break;
        case INCIDENT_TYPE_REUNION: reunion(); break;
        case INCIDENT_TYPE_PERFORMANCE: performance(); break;
        case INCIDENT_TYPE_ARTIFACT_MOVED: artifact_moved(heard); break;
        default: break;
        }
    }
};

// The ids must be sorted in ascending order, or the binary search may miss some. The kind is
// tested first, as the other kinds of rumour name no incident.
bool is_stale(const dated_referencest &rumour, const std::vector<int32_t> &stale_ids)
{
    return rumour.kind == RUMOUR_KIND_INCIDENT &&
           std::binary_search(stale_ids.begin(), stale_ids.end(), rumour_incident_id(rumour));
}

// The list owns its entries, so the entry is freed along with its place. References to it are dead
// afterwards, and a caller walking the list must go from the end.
void forget(std::vector<dated_referencest *> &rumours, size_t index)
{
    delete rumours[index];
    rumours.erase(rumours.begin() + ptrdiff_t(index));
}

// What was learned while the list was walked joins it afterwards, so that
// the walk never meets an entry it has just put in.
void learn(std::vector<dated_referencest *> &rumours, const std::vector<dated_referencest> &learned)
{
    for (const dated_referencest &entry : learned) knowledge_list_add_or_update(rumours, entry, entry.year, entry.tick);
}

} // namespace

// Drops the same entries as the two functions below but credits nobody.
void prune_stale_rumours(std::vector<dated_referencest *> &rumours, const std::vector<int32_t> &stale_ids)
{
    for (size_t i = rumours.size(); i-- > 0;)
        if (is_stale(*rumours[i], stale_ids) || (rumours[i]->flags & RUMOUR_FLAG_DISCARD)) forget(rumours, i);
}

// A figure without a knowledge record has nothing to settle. The walk runs backwards because
// entries are erased on the way, and a discarded rumour that is not stale goes without giving
// credit.
void history_figurest::settle_stale_rumors(const std::vector<int32_t> &stale_incident_ids)
{
    if (!info || !info->knowledge) return;
    std::vector<dated_referencest *> &rumours = info->knowledge->known_topics;
    std::vector<dated_referencest> learned;
    for (size_t i = rumours.size(); i-- > 0;) {
        dated_referencest &rumour = *rumours[i];
        if (is_stale(rumour, stale_incident_ids)) {
            const incidentst *incident = find_entity_by_id(world.incidents, rumour_incident_id(rumour));
            // Types outside the range are not credited, and neither is an incident that can no
            // longer be found; the rumour is forgotten all the same.
            if (incident && incident->type >= 0 && incident->type <= INCIDENT_TYPE_ARTIFACT_SEEN)
                figure_credit{*this, *incident, learned}.settle(rumour);
            // Must come after the settling, which still reads the date of the rumour.
            forget(rumours, i);
        } else if (rumour.flags & RUMOUR_FLAG_DISCARD) {
            forget(rumours, i);
        }
    }
    learn(rumours, learned);
}

void historical_entityst::settle_stale_rumors(const std::vector<int32_t> &stale_incident_ids)
{
    std::vector<dated_referencest> learned;
    for (size_t i = knowledge.size(); i-- > 0;) {
        dated_referencest &rumour = *knowledge[i];
        if (is_stale(rumour, stale_incident_ids)) {
            // Marking the rumour lets the one test at the end of the loop forget both stale and
            // already discarded entries, whether or not the incident was found.
            rumour.flags |= RUMOUR_FLAG_DISCARD;
            if (const incidentst *incident = find_entity_by_id(world.incidents, rumour_incident_id(rumour)))
                entity_credit{*this, *incident, learned}.settle(rumour);
        }
        if (rumour.flags & RUMOUR_FLAG_DISCARD) forget(knowledge, i);
    }
    learn(knowledge, learned);
}
