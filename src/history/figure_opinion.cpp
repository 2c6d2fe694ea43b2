// How one figure regards a person: its records of the person, kinship and
// its love of family, the civilisations both belong to, the incidents its
// world view knows, the reputations the person holds with the figure's
// people and groups, the groups both share and the figure's stance toward
// them, the kinds of creature both are and the ties between them.
#include "history/figure_opinion.h"

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/artifact_incident_places.h"
#include "history/crime.h"
#include "history/agreement.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/figure_relationship_view.h"
#include "history/figure_world_view.h"
#include "history/histfig.h"
#include "history/visiting_professions.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Turns what one figure knows of another into a relationship_evaluationst: tallies for each
// reputation kind, a score, one relation kind, some flags and a set of groups. The full
// evaluate_relationship_with reads the owner's records through get_relationship_view, lets an
// opinion_pass weigh known incidents, adds fame and group stances, then settles the kind and
// lastly derives score changes and flags from it, so later steps rely on finished tallies. Judging
// an incident can require the owner's regard for its victim, which re-enters the same method at a
// greater depth, where incidents are no longer read. One world_view_filterst is shared by these
// nested runs. The other public methods resolve ids or supply a filter and then call that
// evaluation.
constexpr int32_t VALUE_FAMILY = 2;
constexpr int16_t CRIME_KIND_ROBBERY = 9, CRIME_KIND_BLOOD_DRINKING = 10;
constexpr int32_t QUALITY_VOID_BIT = 1 << 30;
constexpr int32_t REFERENCE_IGNORED = 1;

// The id -1 stands for no figure and gives null without a search, so callers need only test the
// pointer.
const history_figurest *figure_by_id(int32_t id) { return id == -1 ? nullptr : world.history.find_figure(id); }

// Null when the figure carries no info or no personality; callers then skip the step that depends
// on it.
const personalityst *personality_of(const history_figurest &f)
{
    return f.info && f.info->personality ? &f.info->personality->personality : nullptr;
}

// Reads the definition of the race and caste alone. Curses do not enter here, which is why
// animated() and undead_like() look at them separately.
bool raw_flag(const history_figurest &f, int32_t flag)
{
    return world.raws.creatures.caste_has_flag(f.race, f.caste, flag);
}

// A curse counts only if it has a name or marks an undead state; a curse record with neither
// leaves the figure as it was.
bool animated(const history_figurest &f)
{
    const histfig_curse_infost *curse = f.get_curse_info();
    return curse && (!curse->name.empty() || curse->undead_state);
}

// A mind that thinks: it can learn and is no animated corpse.
bool thinking_being(const history_figurest &f)
{
    return !animated(f) && f.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
}

// An entity of type 0 is its own civilisation, and any other is asked for the one it belongs to.
// The result is -1 when the entity is not found or has no civilisation.
int32_t civilisation_of(int32_t entity_id)
{
    const historical_entityst *e = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
    const historical_entityst *civ = e ? (e->type == 0 ? e : e->get_civilization()) : nullptr;
    return civ ? civ->id : -1;
}

// Two entities without a civilisation both give -1, so the first result is tested against -1
// before comparing; otherwise they would count as fellows.
bool same_civilisation(int32_t a, int32_t b)
{
    const int32_t ca = civilisation_of(a);
    return ca != -1 && ca == civilisation_of(b);
}

// Gives the entity just as the identity names it, which need not be of type 0. Callers that
// compare civilisations pass it through same_civilisation.
int32_t identity_civ(int32_t identity_id)
{
    const identityst *identity = identity_id == -1 ? nullptr : find_identity(identity_id);
    return identity ? identity->entity_id : -1;
}

// The identity a record knows, when it knows exactly one.
int32_t single_identity(const std::vector<int32_t> *known)
{
    return known && known->size() == 1 ? (*known)[0] : -1;
}

// The two vectors run in parallel, and the shorter one sets the length. Kinds outside the tally
// array are dropped, since they would write past its end. No example incident is noted, because
// these amounts come from records and not from a single incident.
void add_counters(relationship_evaluationst &result, const std::vector<int32_t> &kinds,
                  const std::vector<int32_t> &amounts)
{
    for (size_t i = 0; i < kinds.size() && i < amounts.size(); ++i)
        if (kinds[i] >= 0 && kinds[i] < REPUTATION_KIND_COUNT) result.counts[kinds[i]] += amounts[i];
}

// Adds to a tally and keeps the first incident that raised it as the example; later incidents
// change only the amount.
void raise(relationship_evaluationst &result, int32_t kind, int32_t incident_id, int32_t amount = 1)
{
    result.counts[kind] += amount;
    if (result.count_example[kind] == -1) result.count_example[kind] = incident_id;
}

// Keeps the vector sorted and free of duplicates. The binary search over the person's groups
// depends on that order, and a group reached through two links is still counted once.
void add_group(std::vector<int32_t> &groups, int32_t id)
{
    if (id == -1) return;
    auto at = std::lower_bound(groups.begin(), groups.end(), id);
    if (at == groups.end() || *at != id) groups.insert(at, id);
}

// Positions and squads are the links that count as serving in a group; plain membership does not.
bool office_link(const histfig_entity_linkst &link)
{
    return link.get_type() == HISTFIG_ENTITY_LINK_POSITION || link.get_type() == HISTFIG_ENTITY_LINK_SQUAD;
}

// Steps a victim's strength into the amount a kill is worth: 299 gives 1, 300 gives 10, 3000 gives
// 25, 15000 gives 50 and 25000 or more gives 100.
int32_t victim_weight(const history_figurest &victim)
{
    const int32_t s = victim.get_strength_value();
    if (s < 300) return 1;
    if (s < 3000) return 10;
    if (s < 15000) return 25;
    if (s < 25000) return 50;
    return 100;
}

// The ranges cover codes 0 to 71 without a gap, and anything outside gives 0, so an unknown code
// adds no score. Code 58 stands apart with 25 between neighbours worth 75 and 50.
int32_t kin_base_value(int32_t code)
{
    if (code >= 0 && code <= 2) return 100;
    if (code >= 3 && code <= 5) return 150;
    if (code >= 6 && code <= 44) return 200;
    if ((code >= 45 && code <= 51) || (code >= 64 && code <= 71)) return 60;
    if ((code >= 52 && code <= 57) || code == 63) return 75;
    if (code == 58) return 25;
    if (code >= 59 && code <= 62) return 50;
    return 0;
}

// The killing ethic condemns a murderer unless killing is no concern, is
// acceptable or is a personal matter.
bool condemns_killing(const history_figurest &owner)
{
    const int32_t response = owner.get_killing_ethic_response();
    return response > 2;
}

// The entity that governs the visitor's current site, -1 for none or for a
// figure that is no visitor.
int32_t hosting_government(const history_figurest &f)
{
    if (!is_visiting_profession(f.u_type)) return -1;
    const histfig_state_profilest *where = f.get_whereabouts();
    const world_sitest *site = where && world.world_data ? world.world_data->find_site(where->site_id) : nullptr;
    return site ? get_site_owner_id(*site) : -1;
}

// Membership of an entity outweighs the caste flags: a titan with a quick_entity_id is not treated
// as a lone monster.
bool lone_monster(const history_figurest &f)
{
    if (f.quick_entity_id != -1) return false;
    for (int32_t flag : {CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER, CASTE_RAW_FLAG_TITAN, CASTE_RAW_FLAG_MEGABEAST,
                         CASTE_RAW_FLAG_SEMIMEGABEAST, CASTE_RAW_FLAG_FEATURE_BEAST})
        if (raw_flag(f, flag)) return true;
    return false;
}

// Kept apart from lone_monster because creature_relation takes any two lone demons as alike,
// whatever their race, while lone monsters must share a race.
bool lone_demon(const history_figurest &f) { return f.quick_entity_id == -1 && raw_flag(f, CASTE_RAW_FLAG_DEMON); }

// An animated corpse is not a thinking being, so one of a learning race can still be wild if it is
// not benign and has no entity. A pet owner link shields a creature only while its strength is not
// 0.
bool wild(const history_figurest &f)
{
    if (raw_flag(f, CASTE_RAW_FLAG_BENIGN) || thinking_being(f) || f.quick_entity_id != -1) return false;
    const histfig_hf_linkst *owner = f.find_hf_link(HISTFIG_HF_LINK_PET_OWNER, -1);
    return !owner || owner->link_strength == 0;
}

bool undead_like(const history_figurest &f)
{
    if (f.flags.is_set(HISTFIG_FLAG_GHOST) || animated(f)) return true;
    if (raw_flag(f, CASTE_RAW_FLAG_NOT_LIVING) || raw_flag(f, CASTE_RAW_FLAG_NIGHT_CREATURE)) return true;
    // A curse that stops its ageing (the first life property).
    const histfig_curse_infost *curse = f.get_curse_info();
    // The removal wins when a curse both adds and removes the property: the bit set in both masks
    // gives false.
    return curse && (curse->added_life & 1u) && !(curse->removed_life & 1u);
}

// Either the caste or the entity the figure belongs to can grant this peace, so a member may have
// it through its people without any flag of its own.
bool peaceful_with_wildlife(const history_figurest &f)
{
    if (raw_flag(f, CASTE_RAW_FLAG_AT_PEACE_WITH_WILDLIFE) || raw_flag(f, CASTE_RAW_FLAG_VEGETATION) ||
        raw_flag(f, CASTE_RAW_FLAG_MAGICAL))
        return true;
    const historical_entityst *civ = find_entity_by_id(world.entities, f.quick_entity_id);
    return civ && civ->entity_raw && civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_AT_PEACE_WITH_WILDLIFE);
}

// A companion link whose agreement binds the owner in service: the
// agreement's first entry is of kind 39 with its second field 0.
bool binds_servant(const histfig_hf_linkst &link)
{
    // The value -1 means that the link names no agreement, so the list is not searched.
    const int32_t id = link.companion_values[0];
    if (id == -1) return false;
    for (const agreementst *agreement : world.agreements) {
        if (!agreement || agreement->id != id) continue;
        // The first agreement with this id settles the answer. If it has no first party or no
        // first entry, the search ends with false and does not go on to later agreements.
        if (agreement->parties.empty() || !agreement->parties[0] || agreement->parties[0]->entries.empty()) return false;
        const agreement_party_entryst *entry = agreement->parties[0]->entries[0];
        return entry && entry->value[0] == 39 && entry->value[1] == 0;
    }
    return false;
}

// The relation the kinds of creature give; 0 when they decide nothing, and
// for a figure whose kind the definitions do not hold.
int32_t creature_relation(const history_figurest &o, const history_figurest &x)
{
    if (!world.raws.creatures.get_caste(o.race, o.caste) || !world.raws.creatures.get_caste(x.race, x.caste))
        return RELATIONSHIP_UNDECIDED;
    // The tests below run from strongest to weakest and the first match returns, so their order
    // matters. Opposition to life comes before demons, lone monsters and wild animals; a demon
    // that is opposed to life is therefore judged as unlife.
    const bool o_enemy = raw_flag(o, CASTE_RAW_FLAG_OPPOSED_TO_LIFE), x_enemy = raw_flag(x, CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
    // The relation has a direction: an owner opposed to life gets RELATIONSHIP_UNLIFE_AGAINST_LIFE
    // toward a living person, while the reverse case on the next line gives
    // RELATIONSHIP_LIFE_AGAINST_UNLIFE.
    if (o_enemy) return x_enemy || undead_like(x) ? RELATIONSHIP_UNLIFE : RELATIONSHIP_UNLIFE_AGAINST_LIFE;
    if (x_enemy) return undead_like(o) ? RELATIONSHIP_UNLIFE : RELATIONSHIP_LIFE_AGAINST_UNLIFE;
    if (lone_demon(o)) return lone_demon(x) ? RELATIONSHIP_SAME_WILD_RACE : RELATIONSHIP_MONSTER;
    if (lone_demon(x)) return RELATIONSHIP_MONSTER;
    // One lone monster on either side is enough. Only a shared race softens the result, so a titan
    // facing a settled figure of another race gives RELATIONSHIP_MONSTER from both sides.
    if (lone_monster(o) || lone_monster(x)) return o.race == x.race ? RELATIONSHIP_SAME_WILD_RACE : RELATIONSHIP_MONSTER;
    // Peace with a wild owner needs both halves: the person must be at peace with wildlife and the
    // owner a natural animal. Either one alone still gives RELATIONSHIP_WILD_HOSTILE.
    if (wild(o)) {
        if (o.race == x.race) return RELATIONSHIP_SAME_WILD_RACE;
        if (peaceful_with_wildlife(x))
            return raw_flag(o, CASTE_RAW_FLAG_NATURAL_ANIMAL) ? RELATIONSHIP_WILD_PEACEFUL : RELATIONSHIP_WILD_HOSTILE;
        return RELATIONSHIP_WILD_HOSTILE;
    }
    // The owner is not wild here, so an unpeaceful meeting gives RELATIONSHIP_MONSTER where a wild
    // owner would get RELATIONSHIP_WILD_HOSTILE.
    if (wild(x)) {
        if (o.race == x.race) return RELATIONSHIP_SAME_WILD_RACE;
        if (peaceful_with_wildlife(o) && raw_flag(x, CASTE_RAW_FLAG_NATURAL_ANIMAL)) return RELATIONSHIP_WILD_PEACEFUL;
        return RELATIONSHIP_MONSTER;
    }
    return RELATIONSHIP_UNDECIDED;
}

// One evaluation in progress: the owner, the view of the person and the
// result, with the weighing of the incidents the owner knows of.
struct opinion_pass {
    // All four members are references into the running evaluation, so a pass must not outlive that
    // call. What weigh() adds lands directly in the caller's result.
    history_figurest &owner;
    relationship_viewst &view;
    relationship_evaluationst &result;
    // Handed on to nested evaluations and to the stance lookups, so they all work with the same
    // filter.
    world_view_filterst &world_view;

    // Compares only the block's own figure; the block's known_figure and true_figure do not make
    // it the owner.
    bool is_owner(const figure_identity_refst &ref) const { return ref.figure == owner.global_id; }

    // The owner's regard for another figure, weighed one level deeper.
    relationship_evaluationst nested(const history_figurest *figure, int32_t depth)
    {
        // A null figure returns this untouched evaluation, so callers need no separate case for
        // someone who cannot be found.
        relationship_evaluationst r;
        if (figure) owner.evaluate_relationship_with(r, figure, -1, nullptr, depth, world_view);
        return r;
    }

    // The owner counts as liked without being evaluated. For others the score must be above 0, so
    // a figure the owner is indifferent to is not liked.
    bool liked(const figure_identity_refst &ref, int32_t depth)
    {
        return is_owner(ref) || nested(figure_by_id(ref.figure), depth).score > 0;
    }

    // The figure an artifact incident took from or shared with: the owner
    // itself or one of the owner's family line.
    bool owner_or_family(const figure_identity_refst &ref) const
    {
        // Below, the test against -1 matters: without it, two figures that both lack a family line
        // would pass as relatives.
        if (is_owner(ref)) return true;
        const history_figurest *other = figure_by_id(ref.figure);
        return other && owner.family_source_hfid != -1 && other->family_source_hfid == owner.family_source_hfid;
    }

    // Whether the incident happened in the library the other figure works in.
    static bool at_figures_library(const incident_artifact_blockst &block, const figure_identity_refst &ref)
    {
        const history_figurest *other = figure_by_id(ref.figure);
        return other && incident_at_library(block, other->find_scholar_library(), scholar_library_site(*other));
    }

    // Written knowledge carried off: a theft from what the owner (or its
    // library) holds makes a treasure hunter or a thief; a work brought to
    // a library makes a keeper of knowledge.
    void taken_from_place(const incidentst &incident)
    {
        const incident_artifact_blockst *block = incident.artifact_block;
        // In these incidents the first figure of the artifact block is the one who acted, so the
        // person is looked for there and not among the participants.
        if (!block || !view.refers_to(block->first)) return;
        const abstract_buildingst *library = owner.find_scholar_library();
        const bool at_own_library = incident_at_library(*block, library, scholar_library_site(owner));
        // A loss from the owner's own holdings ends here even when neither kind matches. The same
        // kind 3 incident thus makes a treasure hunter when it struck the owner or its family, and
        // can make a keeper of knowledge only when the owner's holdings were not touched.
        if (figure_claims_artifact(owner, incident.detail_key) || at_own_library) {
            if (block->kind == 3 && owner_or_family(block->second)) raise(result, rep_treasure_hunter, incident.id, 50);
            if (block->kind == 4 && owner_or_family(block->second)) raise(result, rep_thief, incident.id, 50);
            return;
        }
        if ((block->kind == 1 || block->kind == 3) && at_figures_library(*block, block->second))
            raise(result, rep_knowledge_preserver, incident.id, 50);
    }

    // Knowledge shared in the owner's library, or with the owner.
    void shared_at_place(const incidentst &incident)
    {
        const incident_artifact_blockst *block = incident.artifact_block;
        if (!block || !view.refers_to(block->first)) return;
        const abstract_buildingst *library = owner.find_scholar_library();
        // An owner that works in no library gives no credit here, even when the knowledge was
        // shared with the owner itself.
        if (!library) return;
        const bool at_own_library = incident_at_library(*block, library, scholar_library_site(owner));
        // Kind 0 counts only in the owner's own library. Kind 1 also counts when the other figure
        // is the owner, or when it took place in that other figure's library.
        if ((block->kind == 0 && at_own_library) ||
            (block->kind == 1 && (is_owner(block->second) || at_own_library || at_figures_library(*block, block->second))))
            raise(result, rep_knowledge_preserver, incident.id, 10);
    }

    // Adds what one incident says about the person to the tallies, or nothing if the person had no
    // matching part in it. The value d is already one above the depth of the evaluation, and
    // nested judgements get d + 1. An evaluation at depth 0 thus weighs with d as 1 and judges
    // victims at depth 2, where incidents are not read.
    void weigh(const incidentst &incident, int32_t d)
    {
        const int32_t id = incident.id;
        // Searches for the owner's own report of this incident only when the caller set none and
        // the view's flags allow it. The first report not marked as ignored is taken, and both
        // loops then stop.
        if (!view.current_reference && !(view.flags & RELATIONSHIP_VIEW_NO_REFERENCE_LOOKUP)) {
            owner.fill_world_view(world_view);
            for (int32_t l = 0; l < world_view.incident_list_count && !view.current_reference; ++l)
                for (const incident_reportst *report : *world_view.incident_lists[l])
                    if (report && !(report->flags & REFERENCE_IGNORED) && report->incident_id == id) {
                        view.current_reference = report;
                        break;
                    }
        }
        // For deaths, crimes, demands and conflicts, participant 0 is the one who suffered and
        // participant 1 the one who acted. A reunion uses participant 2 for the person being
        // judged.
        const figure_identity_refst &victim_ref = incident.participants[0];
        const figure_identity_refst &actor = incident.participants[1];
        switch (incident.type) {
        case INCIDENT_TYPE_DEATH: {
            if (!view.refers_to(actor)) return;
            const history_figurest *victim = figure_by_id(victim_ref.figure);
            if (!victim) return;
            // The nested run does not read incidents, so the brigand tally tested below comes from
            // the owner's records of the victim, its fame and its groups.
            const relationship_evaluationst r = nested(victim, d + 1);
            const int32_t g = victim_weight(*victim);
            // Killing a thinking being adds 1 whatever its strength, while game counts by
            // strength: a beast of strength 5000 adds 25 to rep_hunter.
            if (thinking_being(*victim)) raise(result, rep_killer, id);
            else raise(result, rep_hunter, id, g);
            // Tested from the greatest kind down and only the first match counts, so a titan that
            // is also a night creature adds 100 and not 110.
            if (raw_flag(*victim, CASTE_RAW_FLAG_MEGABEAST) || raw_flag(*victim, CASTE_RAW_FLAG_TITAN))
                raise(result, rep_hero, id, 100);
            else if (raw_flag(*victim, CASTE_RAW_FLAG_SEMIMEGABEAST)) raise(result, rep_hero, id, 25);
            else if (raw_flag(*victim, CASTE_RAW_FLAG_NIGHT_CREATURE)) raise(result, rep_hero, id, 10);
            // Only the death of someone the owner regards above 0 counts as murder; killing a
            // stranger with a score of 0 raises rep_killer alone.
            if (r.score > 0) raise(result, rep_murderer, id);
            if (r.counts[rep_brigand] > 0) raise(result, rep_protector_of_weak, id);
            // Every link of the victim is judged by the owner's stance toward that entity, so one
            // death can raise several tallies. Take a victim of strength 1000 that is an enemy of
            // the owner's own group and holds a position in a hated one: rep_hero gains 10 and
            // rep_friendly_fighter gains 1.
            for (const histfig_entity_linkst *link : victim->entity_links) {
                if (!link) continue;
                const int32_t s = owner.get_entity_stance(link->entity_id, world_view);
                const bool friendly = s == ENTITY_STANCE_OWN || s == ENTITY_STANCE_RESPECTED;
                const bool hostile = s == ENTITY_STANCE_HATED || s == ENTITY_STANCE_HOSTILE;
                switch (link->get_type()) {
                case HISTFIG_ENTITY_LINK_ENEMY: if (friendly) raise(result, rep_hero, id, g); break;
                case HISTFIG_ENTITY_LINK_CRIMINAL: if (friendly) raise(result, rep_protector_of_weak, id, g); break;
                case HISTFIG_ENTITY_LINK_POSITION:
                case HISTFIG_ENTITY_LINK_SQUAD:
                    if (friendly) raise(result, rep_enemy_fighter, id);
                    else if (hostile) raise(result, rep_friendly_fighter, id);
                    break;
                default: break;
                }
            }
            return;
        }
        case INCIDENT_TYPE_CRIME: {
            if (!view.refers_to(actor)) return;
            const crimest *crime = incident.crime_id == -1 ? nullptr : find_in_id_vector_bisect(world.crimes, incident.crime_id);
            if (!crime) return;
            // Blood drinking marks a monster whoever the victim was. Robbery matters only if the
            // victim is known and liked, and the cheap test for -1 comes before the nested
            // evaluation.
            if (crime->kind == CRIME_KIND_BLOOD_DRINKING) raise(result, rep_monster, id);
            else if (crime->kind == CRIME_KIND_ROBBERY && victim_ref.figure != -1 && liked(victim_ref, d + 1))
                raise(result, rep_brigand, id);
            return;
        }
        case INCIDENT_TYPE_REUNION: {
            if (!view.refers_to(incident.participants[2])) return;
            // Bringing the owner itself back together with someone is worth 100, doing so for a
            // liked figure 25. A single liked side is enough, and the second side is then not
            // evaluated.
            if (is_owner(victim_ref) || is_owner(actor)) raise(result, rep_hero, id, 100);
            else if ((victim_ref.figure != -1 && liked(victim_ref, d + 1)) || (actor.figure != -1 && liked(actor, d + 1)))
                raise(result, rep_hero, id, 25);
            return;
        }
        case INCIDENT_TYPE_DEMAND_YIELD:
            if (view.refers_to(actor) && victim_ref.figure != -1 && liked(victim_ref, d + 1))
                raise(result, rep_bully, id);
            return;
        case INCIDENT_TYPE_PERFORMANCE: {
            if (!incident.performance) return;
            for (const incident_performer_entryst *entry : incident.performance->performers) {
                if (!entry || !view.refers_to(entry->performer)) continue;
                static constexpr int32_t KINDS[4] = {rep_storyteller, rep_poet, rep_bard, rep_dancer};
                // Values 0 to 3 pick from the table in order, and anything else, negative values
                // included, counts as preaching.
                const int32_t kind = entry->value2 >= 0 && entry->value2 < 4 ? KINDS[entry->value2] : rep_preacher;
                // Quality is doubled and capped at 100, so 30 gives 60 and 70 gives 100. The
                // product is taken in 64 bits because doubling a large 32-bit value could overflow
                // before the cap applies. A set void bit gives 0.
                const int32_t q = (entry->value3 & QUALITY_VOID_BIT) ? 0
                                                                      : int32_t(std::min<int64_t>(int64_t(entry->value3) * 2, 100));
                // Performances keep the best mark and do not add up: after a 60, a later 40
                // changes nothing and an 80 replaces it. An amount already taken from the records
                // counts as the mark to beat.
                if (q > result.counts[kind]) {
                    result.counts[kind] = q;
                    if (result.count_example[kind] == -1) result.count_example[kind] = id;
                }
                // Only the first performer entry that names the person is used.
                return;
            }
            return;
        }
        case INCIDENT_TYPE_ARTIFACT_MOVED: taken_from_place(incident); return;
        case INCIDENT_TYPE_ARTIFACT_SEEN: shared_at_place(incident); return;
        case INCIDENT_TYPE_GATHERING: {
            const int32_t civ = owner.quick_entity_id;
            // Gatherings of other entities say nothing to this owner, and an owner without an
            // entity has nobody to intrude on.
            if (civ == -1 || incident.entity != civ) return;
            bool named = false;
            for (const figure_identity_refst *party : incident.parties) named = named || (party && view.refers_to(*party));
            if (!named) return;
            // Those who belong are no intruders: by the identity they show,
            // or by a tie of the figure to the civilisation.
            const int32_t shown = identity_civ(view.identity_id);
            // The binary search on the children relies on their being sorted by id. An identity of
            // a child entity belongs just as one of the civilisation itself does.
            const historical_entityst *own = find_entity_by_id(world.entities, civ);
            bool belongs = shown != -1 && (shown == civ || (own && std::binary_search(own->children.begin(),
                                                                                      own->children.end(), shown)));
            // The figure actually seen is preferred to the one it is taken for. Any type of link
            // to the civilisation is enough to belong.
            const history_figurest *person = view.seen_figure ? view.seen_figure : view.known_figure;
            if (person)
                for (const histfig_entity_linkst *link : person->entity_links) belongs = belongs || (link && link->entity_id == civ);
            if (!belongs) raise(result, rep_intruder, id, 25);
            return;
        }
        case INCIDENT_TYPE_ENCOUNTER: {
            if (owner.quick_entity_id == -1 || incident.entity != owner.quick_entity_id) return;
            // Unlike a gathering, an encounter has no test for belonging, and each party that
            // names the person adds 25.
            for (const figure_identity_refst *party : incident.parties)
                if (party && view.refers_to(*party)) raise(result, rep_intruder, id, 25);
            return;
        }
        case INCIDENT_TYPE_CONFLICT:
        case INCIDENT_TYPE_CONFLICT_LEVEL: {
            if (!view.refers_to(actor)) return;
            const history_figurest *victim = figure_by_id(victim_ref.figure);
            if (!victim) return;
            bool credited = false;
            // Fighting an office holder is judged by the owner's stance toward the office's
            // entity. An entity with none of the listed stances is passed over and leaves credited
            // unset, so the fight can still be judged by its level.
            for (const histfig_entity_linkst *link : victim->entity_links) {
                if (!link || !office_link(*link)) continue;
                const int32_t s = owner.get_entity_stance(link->entity_id, world_view);
                if (s == ENTITY_STANCE_OWN || s == ENTITY_STANCE_RESPECTED) raise(result, rep_enemy_fighter, id);
                else if (s == ENTITY_STANCE_HATED || s == ENTITY_STANCE_HOSTILE) raise(result, rep_friendly_fighter, id);
                else if (s == ENTITY_STANCE_OUTLAWS) raise(result, rep_protector_of_weak, id);
                else continue;
                credited = true;
            }
            // Once a fight counts for or against a group, it is not also held against the person
            // as violence. Fights with beings that do not think end here too.
            if (credited || !thinking_being(*victim)) return;
            // Levels 3 and 4 mark a violent person and 5 and 6 a psychopath; other levels leave no
            // mark.
            if (incident.conflict_level == 3 || incident.conflict_level == 4) raise(result, rep_violent, id);
            else if (incident.conflict_level == 5 || incident.conflict_level == 6) raise(result, rep_psychopath, id);
            return;
        }
        default: return;
        }
    }
};

} // namespace

// Fills the result in a fixed order: records, incidents, fame, groups, kind, score, flags. It adds
// to the score, tallies and groups without clearing them, so callers should pass a fresh result.
// Either figure may be null.
void history_figurest::evaluate_relationship_with(relationship_evaluationst &result, const history_figurest *known,
                                                  int32_t identity_id, const history_figurest *seen, int32_t depth,
                                                  world_view_filterst &world_view)
{
    relationship_viewst view;
    view.seen_figure = seen;
    view.known_figure = known;
    view.identity_id = identity_id;
    // These flags must be set before the call that fills the view. The flags are read again
    // afterwards to learn whether the person is known as itself.
    view.flags = RELATIONSHIP_VIEW_NO_REFERENCE_LOOKUP | RELATIONSHIP_VIEW_STRICT;
    get_relationship_view(view);
    result.kinship = view.kinship;
    result.kind = RELATION_NOTHING;

    // Kin are loved as much as the figure loves its family.
    if (result.kinship != -1)
        if (const personalityst *p = personality_of(*this)) {
            // A family value of 41 or more multiplies the base by 5, 26 to 40 by 2 and 11 to 25 by
            // 1, while lower values add nothing. Kin code 10 with a strength of 30 gives 2 * 200 =
            // 400. Without a personality, kinship adds no score.
            const int32_t base = kin_base_value(result.kinship), s = p->get_value_strength(VALUE_FAMILY);
            if (s >= 41) result.score += 5 * base;
            else if (s >= 26) result.score += 2 * base;
            else if (s >= 11) result.score += base;
        }

    result.kind = view.relation;
    result.subject = view.scores;
    if (view.visual) {
        // Only positive love is added, here and for the two records below; a negative value does
        // not lower the score.
        if (view.visual->attitude.love > 0) result.score += view.visual->attitude.love;
        add_counters(result, view.visual->reputation_kinds, view.visual->reputation_amounts);
    }
    if (view.historical) {
        if (view.historical->attitude.love > 0) result.score += view.historical->attitude.love;
        add_counters(result, view.historical->reputation_kinds, view.historical->reputation_amounts);
    }
    if (view.identity_record) {
        if (view.identity_record->attitude.love > 0) result.score += view.identity_record->attitude.love;
        add_counters(result, view.identity_record->reputation_kinds, view.identity_record->reputation_amounts);
    }

    // This is the person as the owner understands it: the seen figure if it is known as itself,
    // otherwise the one it is taken for, or null. Personal ties are later matched against this
    // figure, so being seen is not enough to bring them in.
    const history_figurest *f = (view.flags & RELATIONSHIP_VIEW_KNOWN_AS_ITSELF) ? view.seen_figure : view.known_figure;
    const identityst *shown = identity_id == -1 ? nullptr : find_identity(identity_id);
    const int32_t visual_identity = single_identity(view.visual ? &view.visual->known_identity_id : nullptr);
    const int32_t heard_identity = single_identity(view.historical ? &view.historical->known_identity_id : nullptr);
    const int32_t record_identity = view.identity_record ? view.identity_record->id : -1;
    if (result.kind == RELATION_NOTHING) {
        // The person's own entity comes first, then the seen, heard and recorded identities in
        // that order; the first value other than -1 is kept. The shown identity is tried only if
        // this one does not match.
        int32_t civ = f ? f->quick_entity_id : -1;
        for (const int32_t i : {visual_identity, heard_identity, record_identity})
            if (civ == -1) civ = identity_civ(i);
        if (quick_entity_id != -1 && civ != -1 && same_civilisation(quick_entity_id, civ))
            result.kind = RELATION_SAME_CIVILISATION;
        else if (quick_entity_id != -1 && shown && same_civilisation(quick_entity_id, shown->entity_id))
            result.kind = RELATION_SAME_CIVILISATION;
    }

    // Created only now because the pass reads the filled view and writes to the same result.
    opinion_pass pass{*this, view, result, world_view};
    // This limit ends the recursion: judging a victim from depth 0 starts an evaluation at depth
    // 2, which skips both loops. Raising it would let each victim's own incidents be weighed in
    // turn.
    if (depth <= 1) {
        fill_world_view(world_view);
        for (int32_t l = 0; l < world_view.knowledge_list_count; ++l)
            for (const dated_referencest *entry : *world_view.knowledge_lists[l]) {
                // Only entries of kind 2 lead to an incident, by their second id, and only those
                // dated before the current moment are used.
                if (!entry || entry->kind != 2 || !dated_ref_is_before(*entry, year, season_count)) continue;
                const incidentst *incident = find_in_id_vector_bisect(world.incidents, entry->id[1]);
                if (!incident) continue;
                pass.weigh(*incident, depth + 1);
                // Having taken part in a gathering of the owner's entity suggests a fellow member,
                // but only while no other relation has been found.
                if (incident->type == INCIDENT_TYPE_GATHERING && incident->entity == quick_entity_id &&
                    quick_entity_id != -1 && result.kind == RELATION_NOTHING)
                    for (const figure_identity_refst *party : incident->parties)
                        if (party && view.refers_to(*party)) result.kind = RELATION_SAME_CIVILISATION;
            }
        for (int32_t l = 0; l < world_view.incident_list_count; ++l)
            for (const incident_reportst *report : *world_view.incident_lists[l]) {
                if (!report || (report->flags & REFERENCE_IGNORED)) continue;
                const incidentst *incident = find_in_id_vector_bisect(world.incidents, report->incident_id);
                if (!incident) continue;
                // The report is set for this one incident, so the person is matched against what
                // it states, and cleared right after so that it cannot colour the next incident.
                view.current_reference = report;
                pass.weigh(*incident, depth + 1);
                view.current_reference = nullptr;
            }
    }

    // What the person is known for among the figure's people and groups.
    const history_figure_reputation_profilest *fame =
        known && known->info ? known->info->reputation.get() : nullptr;
    if (fame && inherited_group_id != -1)
        for (const auto &rep : fame->identity_reputations)
            if (rep && rep->cultural_identity_id == inherited_group_id)
                add_counters(result, rep->record.kinds, rep->record.amounts);
    // Only the entities where the owner holds a position or squad place pass on what they think of
    // the person. They do so for the known figure and for the shown identity separately.
    for (const histfig_entity_linkst *link : entity_links) {
        if (!link || !office_link(*link)) continue;
        if (fame)
            for (const auto &rep : fame->entity_reputations)
                if (rep && rep->entity_id == link->entity_id) add_counters(result, rep->record.kinds, rep->record.amounts);
        if (shown)
            for (const auto &rep : shown->entity_reputations)
                if (rep && rep->entity_id == link->entity_id) add_counters(result, rep->record.kinds, rep->record.amounts);
    }

    // The person's groups that the figure serves in too.
    const history_figurest *p = gamemode == GAMEMODE_ADVENTURE ? (seen ? seen : known) : f;
    // Without a figure there are no links to compare, and the groups can then come only from the
    // identities below.
    if (p) {
        std::vector<int32_t> theirs;
        for (const histfig_entity_linkst *link : p->entity_links) {
            if (!link) continue;
            // Plain membership counts only for entities of types other than 0 and 1, whereas a
            // position or squad counts in an entity of any type.
            if (link->get_type() == HISTFIG_ENTITY_LINK_MEMBER) {
                const historical_entityst *e = find_entity_by_id(world.entities, link->entity_id);
                if (e && e->type != 0 && e->type != 1) add_group(theirs, e->id);
            } else if (office_link(*link)) {
                add_group(theirs, link->entity_id);
            }
        }
        // The owner must itself hold an office in the group. Plain membership on the owner's side
        // does not make the group shared.
        for (const histfig_entity_linkst *link : entity_links)
            if (link && office_link(*link) && std::binary_search(theirs.begin(), theirs.end(), link->entity_id))
                add_group(result.groups, link->entity_id);
        // A present unit of the owner's civilisation replaces whatever kind was set so far; the
        // steps below may still override it.
        if (p->unit_id != -1 && quick_entity_id != -1)
            if (const unitst *unit = find_unit_by_id(world.units_all, p->unit_id); unit && unit->civ_id == quick_entity_id)
                result.kind = RELATION_SAME_CIVILISATION;
    }
    // Without a shared group, the people of the identities known stand in,
    // each only while none has been found.
    for (const int32_t civ : {identity_civ(visual_identity), identity_civ(heard_identity),
                              identity_civ(record_identity), shown ? shown->entity_id : -1})
        if (result.groups.empty()) add_group(result.groups, civ);

    bool open_conflict = false;
    // Each group adds 1 to one tally according to the owner's stance, so two hated groups give a
    // rep_hated_group of 2. An openly hostile group is also remembered separately in
    // open_conflict.
    for (const int32_t group : result.groups) {
        switch (get_entity_stance(group, world_view)) {
        case ENTITY_STANCE_OWN: ++result.counts[rep_comrade]; break;
        case ENTITY_STANCE_RESPECTED: ++result.counts[rep_respected_group]; break;
        case ENTITY_STANCE_HATED: ++result.counts[rep_hated_group]; break;
        case ENTITY_STANCE_HOSTILE:
            ++result.counts[rep_hated_group];
            open_conflict = true;
            break;
        case ENTITY_STANCE_OUTLAWS: ++result.counts[rep_brigand]; break;
        default: break;
        }
    }

    // Visitors tolerate their hosts.
    if ((view.flags & RELATIONSHIP_VIEW_KNOWN_AS_ITSELF) && f)
        if (const int32_t host = hosting_government(*this); host != -1 && f->counts_entity_as_own(host))
            result.counts[rep_hated_group] = 0;

    // Points into the result itself, so the tests below see the tallies as they stand after the
    // groups and hosts have been dealt with.
    const int32_t *rep = result.counts;
    // Shared or respected groups improve only a relation that is still undecided or merely that of
    // a fellow citizen; kinship, for one, is kept.
    if ((result.kind == RELATION_NOTHING || result.kind == RELATION_SAME_CIVILISATION) &&
        (rep[rep_comrade] > 0 || rep[rep_respected_group] > 0 || rep[rep_friendly_fighter] > 0))
        result.kind = RELATION_FRIENDLY;
    // Later lines win over earlier ones: a person who is in a hated group and is also a condemned
    // murderer ends as the murderer. With an open conflict none of the three is set.
    if (!open_conflict) {
        if (rep[rep_hated_group] > 0) result.kind = RELATION_HATED_GROUP;
        if (rep[rep_enemy_fighter] > 0) result.kind = RELATION_ENEMY_FIGHTER;
        if (rep[rep_murderer] > 0 && condemns_killing(*this)) result.kind = RELATION_CONDEMNED_MURDERER;
    }
    if (rep[rep_intruder] > 0) result.kind = RELATION_INTRUDER;

    // The kinds of creature decide only when nothing more personal has. The figure seen is
    // preferred because its race and caste are what the owner faces, and a result of 0 leaves the
    // kind alone.
    if (result.kind == RELATION_NOTHING || result.kind == RELATION_SAME_CIVILISATION)
        if (const history_figurest *x = seen ? seen : f)
            if (const int32_t creature = creature_relation(*this, *x)) result.kind = creature;
    if (rep[rep_monster] > 0) result.kind = RELATION_MONSTER;

    // Ties between the two override the tallies.
    if (f)
        for (const histfig_hf_linkst *link : histfig_links) {
            // Links are taken in order and open is worked out anew for each, so the first master
            // or apprentice tie closes the way for later ones of that sort. Lover, prisoner and
            // service ties replace any kind; an intruder who is the owner's lover ends as
            // RELATION_LOVER and escapes the cap of -50 below.
            if (!link || link->target_hf != f->global_id) continue;
            const bool open = result.kind == RELATION_NOTHING || result.kind == RELATION_FRIENDLY ||
                              result.kind == RELATION_SAME_CIVILISATION;
            switch (link->get_type()) {
            case HISTFIG_HF_LINK_LOVER: result.kind = RELATION_LOVER; break;
            case HISTFIG_HF_LINK_PRISONER: result.kind = RELATION_PRISONER; break;
            case HISTFIG_HF_LINK_COMPANION:
                // A companion bound by an agreement of service is the owner's master.
                if (binds_servant(*link)) {
                    result.kind = RELATION_MASTER;
                    result.score += 15000;
                } else if (open) {
                    result.kind = RELATION_COMPANION;
                }
                break;
            case HISTFIG_HF_LINK_MASTER: if (open) result.kind = RELATION_MASTER; break;
            case HISTFIG_HF_LINK_APPRENTICE: if (open) result.kind = RELATION_APPRENTICE; break;
            case HISTFIG_HF_LINK_FORMER_MASTER: if (open) result.kind = RELATION_FORMER_MASTER; break;
            case HISTFIG_HF_LINK_FORMER_APPRENTICE: if (open) result.kind = RELATION_FORMER_APPRENTICE; break;
            default: break;
            }
        }

    // These amounts depend on the final kind, so they must come after the ties. A friendly person
    // gains 5 only if the owner condemns killing.
    switch (result.kind) {
    case RELATION_FRIENDLY: if (condemns_killing(*this)) result.score += 5; break;
    case RELATION_MASTER: case RELATION_APPRENTICE: case RELATION_FORMER_MASTER: case RELATION_FORMER_APPRENTICE:
        result.score += 50;
        break;
    case RELATION_COMPANION: result.score += 25; break;
    case RELATION_LOVER: result.score += 150; break;
    default: break;
    }
    // The deduction is a flat 5 for each of the two reputations, however high the tally.
    if (rep[rep_brigand] > 0) result.score -= 5;
    if (rep[rep_thief] > 0) result.score -= 5;
    switch (result.kind) {
    case RELATION_CONDEMNED_MURDERER: case RELATION_HATED_GROUP: case RELATION_ENEMY_FIGHTER:
    case RELATION_MONSTER: case RELATION_INTRUDER:
        // Applied after every addition so that earlier affection cannot outweigh it: 400 from
        // kinship becomes -50, while a score already at -80 stays.
        result.score = std::min(result.score, -50);
        break;
    default: break;
    }
    switch (result.kind) {
    case RELATION_KIN: case RELATION_MASTER: case RELATION_APPRENTICE: case RELATION_COMPANION:
    case RELATION_LOVER: case RELATION_FORMER_MASTER: case RELATION_FORMER_APPRENTICE:
        result.flags |= RELATION_FLAG_CLOSE;
        break;
    case RELATION_FRIENDLY:
        // A friendly person counts as close only to a trusting owner, with a facet above 60; at
        // exactly 60, or without a personality, the flag is not set.
        if (const personalityst *own = personality_of(*this); own && facet_with_change(*own, FACET_TRUST) > 60)
            result.flags |= RELATION_FLAG_CLOSE;
        break;
    default: break;
    }
}

// For callers without a filter to share: this one lives only for the call, though the nested
// evaluations inside still share it.
void history_figurest::evaluate_relationship_with(relationship_evaluationst &result, const history_figurest *known,
                                                  int32_t identity_id, const history_figurest *seen, int32_t depth)
{
    world_view_filterst view;
    evaluate_relationship_with(result, known, identity_id, seen, depth, view);
}

void history_figurest::evaluate_relationship_by_ids(relationship_evaluationst &result, int32_t known_id,
                                                    int32_t identity_id, int32_t seen_id, int32_t depth,
                                                    world_view_filterst &view)
{
    const history_figurest *known = figure_by_id(known_id), *seen = figure_by_id(seen_id);
    // When neither id leads to a figure the result is left untouched, so the caller sees what it
    // passed in.
    if (!known && !seen) return;
    evaluate_relationship_with(result, known, identity_id, seen, depth, view);
}

// Unlike evaluate_relationship_by_ids, this goes on even if neither figure is found, so a shown
// identity alone can still be judged.
void history_figurest::evaluate_relationship(relationship_resultst &result, int32_t m, int32_t o, int32_t t,
                                             int32_t depth, value_contextst &context)
{
    const history_figurest *known = figure_by_id(m), *seen = figure_by_id(t);
    // The unit knows the other by its own figure when nothing else names it.
    if (!known && o == -1) known = seen;
    evaluate_relationship_with(result, known, o, seen, depth, context);
}

int32_t history_figurest::get_relation_code(const history_figurest &other)
{
    relationship_evaluationst result;
    const int32_t identity = other.info ? other.info->current_identity_id : -1;
    // The identity is passed only if it can be found, otherwise -1. The other is given as seen
    // with no known figure, so its own fame adds nothing, and personal ties count only if the view
    // finds it known as itself. Depth 0 lets incidents be weighed.
    evaluate_relationship_with(result, nullptr, identity != -1 && find_identity(identity) ? identity : -1, &other, 0);
    return result.kind;
}
