// Relationship evaluation between units: the creature-level checks, kinship,
// culture and civilisation, the groups of the other and the unit's stance
// toward them; the classification of a pair and its cache in the world's pair
// table, and hostility read from the kind.

#include <algorithm>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/figure_match.h"
#include "history/figure_world_view.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_relationship.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Works out how one unit regards another and boils it down to a single relationship kind. States
// that can change from one moment to the next are tested first, then the lasting view is computed
// from creature traits, kinship, culture, remembered incidents, reputation and group stances, or
// handed to the unit's historical figure when it has one. The lasting part may be stored in the
// world's pair table, one cell per direction, and the hostility test reads the kind from there.
// Evidence gathers in a shared result record as counts, and a fixed order of overrides at the end
// turns them into the kind.
constexpr uint32_t UNIT_FLAGS3_BIT9 = 1u << 9;
constexpr int16_t SOLDIER_MOOD_ENRAGED = 1;
// Indexes into the counts of the result record. Incidents, reputation and group stances raise them
// during an evaluation, and its last steps merely ask whether a count is above zero.
constexpr int32_t COUNT_SERVES = 8, COUNT_FRIENDLY = 9, COUNT_HOSTILE = 10, COUNT_KILLED_OUR_LEADER = 11,
                  COUNT_KILLED_THEIR_LEADER = 12, COUNT_STANCE_57 = 14, COUNT_BLOOD = 16, COUNT_KILLED_FRIEND = 7,
                  COUNT_REPUTATION = 29;
// Stance values as the entity stance methods return them; the evaluation maps each of these to one
// of the counts above.
constexpr int16_t STANCE_SERVES = 6, STANCE_FRIENDLY = 7, STANCE_HOSTILE = 9, STANCE_CAPTIVE = 10, STANCE_57 = 57;

// Reads the flag from the raws of the race and caste, whereas has_caste_flag on the unit also
// takes curses into account. Choosing one or the other decides whether a curse can change the
// answer.
bool race_flag(const unitst &u, int32_t flag) { return world.raws.creatures.caste_has_flag(u.race, u.caste, flag); }

bool enemy_of_life(const unitst &u) { return u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE); }
bool night_creature(const unitst &u) { return race_flag(u, CASTE_RAW_FLAG_NIGHT_CREATURE); }
// A removed trait beats an added one: with the bit set in both masks the result is false.
bool cursed_second(const unitst &u) { return (u.curse_added_traits2 & 1u) && !(u.curse_removed_traits2 & 1u); }
bool living(const unitst &u)
{
    if (u.flags3 & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) return false;
    if (u.undead_info) return false;
    return !u.has_caste_flag(CASTE_RAW_FLAG_NOT_LIVING);
}
// Belonging to a civilisation rules this out whatever the race, so a megabeast that has joined one
// is judged like other members.
bool monster(const unitst &u)
{
    if (u.civ_id != -1) return false;
    for (int32_t f : {CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER, CASTE_RAW_FLAG_TITAN, CASTE_RAW_FLAG_MEGABEAST,
                      CASTE_RAW_FLAG_SEMIMEGABEAST, CASTE_RAW_FLAG_FEATURE_BEAST})
        if (race_flag(u, f)) return true;
    return false;
}
bool demon(const unitst &u) { return u.civ_id == -1 && race_flag(u, CASTE_RAW_FLAG_DEMON); }
bool peaceful_to_wildlife(const unitst &u)
{
    return race_flag(u, CASTE_RAW_FLAG_AT_PEACE_WITH_WILDLIFE) || race_flag(u, CASTE_RAW_FLAG_VEGETATION) ||
           race_flag(u, CASTE_RAW_FLAG_MAGICAL);
}
bool natural_animal(const unitst &u) { return race_flag(u, CASTE_RAW_FLAG_NATURAL_ANIMAL); }
// Agitation suspends a benign creature's harmlessness, so the same animal can move from peaceful
// to hostile.
bool benign_calm(const unitst &u) { return race_flag(u, CASTE_RAW_FLAG_BENIGN) && !(u.flags4 & UNIT_FLAGS4_AGITATED); }

// The creature-level kind of the pair, 0 when the creatures alone do not decide.
int32_t creature_kind(const unitst &a, const unitst &b)
{
    // Holds whichever of the two is the arrival, and precedes all creature traits, so even an
    // arrival of the player's own race is covered.
    if (gamemode == GAMEMODE_KEEPSTEAD &&
        (((a.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL) && b.is_player_civ_member()) ||
         ((b.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL) && a.is_player_civ_member())))
        return RELATIONSHIP_KILLED_OUR_LEADER;
    if (enemy_of_life(a)) {
        // Enemies of life leave each other alone, and also those who are not truly alive, night
        // creatures and bearers of the curse trait.
        if (enemy_of_life(b) || !living(b) || night_creature(b) || cursed_second(b)) return RELATIONSHIP_UNLIFE;
        return RELATIONSHIP_UNLIFE_AGAINST_LIFE;
    }
    if (enemy_of_life(b)) {
        if (a.undead_info || (a.flags3 & UNIT_FLAGS3_GHOST) || cursed_second(a) || !living(a) || night_creature(a))
            return RELATIONSHIP_UNLIFE;
        return RELATIONSHIP_LIFE_AGAINST_UNLIFE;
    }
    // Demons form one band whatever their race; the monsters below stand together just when the
    // race is the same.
    if (demon(a)) return demon(b) ? RELATIONSHIP_SAME_WILD_RACE : RELATIONSHIP_MONSTER;
    if (demon(b)) return RELATIONSHIP_MONSTER;
    if (monster(a) || monster(b)) return a.race == b.race ? RELATIONSHIP_SAME_WILD_RACE : RELATIONSHIP_MONSTER;
    if (a.has_wild_mark()) {
        if (a.race == b.race) return RELATIONSHIP_SAME_WILD_RACE;
        if (peaceful_to_wildlife(b) && natural_animal(a)) return RELATIONSHIP_WILD_PEACEFUL;
        // Between two wild creatures both must be benign and calm. Below, where the looker is not
        // wild, a calm benign animal is enough by itself.
        if (benign_calm(a) && b.has_wild_mark() && benign_calm(b)) return RELATIONSHIP_WILD_PEACEFUL;
        return RELATIONSHIP_WILD_HOSTILE;
    }
    if (b.has_wild_mark()) {
        if (a.race == b.race) return RELATIONSHIP_SAME_WILD_RACE;
        if ((peaceful_to_wildlife(a) && natural_animal(b)) || benign_calm(b)) return RELATIONSHIP_WILD_PEACEFUL;
        return RELATIONSHIP_MONSTER;
    }
    return RELATIONSHIP_UNDECIDED;
}

// The civilisation an entity belongs to: itself, or the civilisation that
// lists it among its children; -1 when none.
int32_t civilization_of(int32_t entity_id)
{
    const historical_entityst *e = entity_id == -1 ? nullptr : get_from_global_id_vector(entity_id, world.entities);
    if (!e) return -1;
    if (e->type == 0) return e->id;
    // The children must be sorted for the binary search. This walks the whole entity list for a
    // group that is not itself a civilisation, and the first one listing it wins.
    for (const historical_entityst *civ : world.entities)
        if (civ->type == 0 && std::binary_search(civ->children.begin(), civ->children.end(), entity_id)) return civ->id;
    return -1;
}

// Keeps the list sorted and free of duplicates, so a group reached through several links, say
// membership and a position, has its stance counted once.
void add_group(std::vector<int32_t> &groups, int32_t id)
{
    auto at = std::lower_bound(groups.begin(), groups.end(), id);
    if (at == groups.end() || *at != id) groups.insert(at, id);
}

// Kinds whose meaning depends on who the two are now, not on what they know:
// they are never taken from the cache, so that a death, a cage, madness or
// rage counts at once.
int32_t present_state_kind(const unitst &a, const unitst &b)
{
    // The order matters when several states hold: a caged unit gone berserk gives 5, not madness.
    // The first tests look at the other unit alone, so a caged looker is still judged by what
    // follows. An undecided result is 0, which lets callers test it as a condition.
    if (&a == &b) return RELATIONSHIP_SELF;
    if (b.flags3 & (UNIT_FLAGS3_BIT9 | UNIT_FLAGS3_GHOST)) return 4;
    // A unit waiting at the map's edge carries the inactive mark too, but is
    // no corpse: what threatens it decides whether it may come in.
    const bool dead = (b.flags1 & UNIT_FLAGS1_INACTIVE) && !(b.flags1 & UNIT_FLAGS1_WAITING);
    if (dead || (b.flags1 & (UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED))) return 5;
    if (b.flags3 & UNIT_FLAGS3_EQUIPMENT) return 6;
    if (a.flags3 & UNIT_FLAGS3_GHOST) return 7;
    // Team 0 means no team, so two units that both have 0 are foes; team 2 against team 2 gives
    // the shared team.
    if (gametype == 4 || gametype == 5 || gametype == 6)
        return a.arena_team != 0 && a.arena_team == b.arena_team ? RELATIONSHIP_ARENA_TEAM : RELATIONSHIP_ARENA_FOE;
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        // An id of -1, or one that no unit carries, counts as not a citizen.
        auto citizen = [](int32_t id) {
            const unitst *u = id == -1 ? nullptr : find_unit_by_id(world.units_all, id);
            return u && u->is_player_civ_member();
        };
        if ((a.flags1 & UNIT_FLAGS1_CHAINED) && b.is_player_civ_member()) return 10;
        if (citizen(a.relationship_ids[7]) && b.is_player_civ_member()) return 11;
        if (a.is_player_civ_member() && (b.flags1 & UNIT_FLAGS1_CHAINED)) return 12;
        if (a.is_player_civ_member() && citizen(b.relationship_ids[7])) return 13;
    }
    // Both give madness, so the mood, cheaper than two caste flag tests
    // through the curses, goes first.
    if (a.mood == UNIT_MOOD_BERSERK || b.mood == UNIT_MOOD_BERSERK) return RELATIONSHIP_MADNESS;
    // Members of one race are spared by the crazed trait, unlike the berserk mood above, which
    // turns on anyone.
    if (a.race != b.race && (a.has_caste_flag(CASTE_RAW_FLAG_CRAZED) || b.has_caste_flag(CASTE_RAW_FLAG_CRAZED)))
        return RELATIONSHIP_MADNESS;
    if (a.soldier_mood == SOLDIER_MOOD_ENRAGED && a.is_enraged_at(b)) return RELATIONSHIP_MADNESS;
    return RELATIONSHIP_UNDECIDED;
}

} // namespace

bool unitst::is_enraged_at(const unitst &other) const
{
    constexpr int32_t THOUGHT_KILLED = 5;
    if (!current_soul) return false;
    // Rage is aimed at whoever the incident behind it names.
    for (const emotion_entryst *e : current_soul->personality.emotions) {
        // Just a rage at strength exactly 100, caused by a killing and with the lowest flag bit
        // set, qualifies. Its subject is then the id of the incident to look up.
        if (e->emotion != EMOTION_RAGE || e->strength != 100 || e->kind != THOUGHT_KILLED || !(e->flags & 1)) continue;
        const incidentst *incident = find_in_id_vector(world.incidents, e->subject);
        if (!incident) continue;
        for (const incident_participantst &party : incident->participants)
            if (party.unit_id == other.id) return true;
    }
    return false;
}

// Two parallel lists hold the opinions: the ids, sorted, and the stances at the same index. Both
// must grow together at the same place, or every later lookup reads another entity's stance. An id
// of -1 gives 5 and is not stored.
int16_t unitst::get_base_entity_stance(int32_t entity)
{
    if (entity == -1) return 5;
    auto at = std::lower_bound(entity_stance_ids.begin(), entity_stance_ids.end(), entity);
    // Taken before the insertion, which invalidates the iterator; the number still fits the second
    // list afterwards.
    const size_t index = (size_t)(at - entity_stance_ids.begin());
    if (at != entity_stance_ids.end() && *at == entity) return entity_stances[index];
    // The opinion the unit takes from its culture, drawn once.
    int16_t stance = ENTITY_STANCE_NONE;
    if (const cultural_identityst *culture =
            cultural_identity == -1 ? nullptr : find_in_id_vector(world.cultural_identities, cultural_identity))
        if (const cultural_identity_entity_linkst *link = culture->find_entity_link(entity))
            stance = int16_t(draw_culture_stance(*link));
    entity_stance_ids.insert(at, entity);
    entity_stances.insert(entity_stances.begin() + (std::ptrdiff_t)index, stance);
    return stance;
}

// The private opinion. A figure's own view replaces the unit's entirely; without a figure the
// stored base stance is adjusted by knowledge, which is why the context is built before it is
// used. The adjustment is not written back.
int16_t unitst::get_entity_stance(int32_t entity, value_contextst &context)
{
    if (entity == -1) return 5;
    if (history_figurest *figure = get_historical_figure()) return int16_t(figure->get_entity_stance(entity, context));
    const int16_t stance = get_base_entity_stance(entity);
    build_value_context(context);
    // What the unit knows of the entity may turn its culture's hatred into
    // open hostility.
    return int16_t(moderate_private_opinion(stance, cultural_identity, entity, context));
}

// What the unit tells the other about an entity, which may differ from what it thinks. A stance
// other than hostile or captive is stated as it is; those two may be hidden behind a friendly
// answer.
int16_t unitst::get_entity_stance_toward(int32_t entity, unitst *other)
{
    constexpr int32_t VALUE_TRUTH = 5;
    if (entity == -1) return 5;
    if (history_figurest *figure = get_historical_figure())
        return int16_t(figure->get_stated_entity_stance(entity, other));
    const int16_t s = get_base_entity_stance(entity);
    if (!other || (s != STANCE_HOSTILE && s != STANCE_CAPTIVE)) return s;
    relationship_resultst r;
    value_contextst context;
    // A fresh result record is needed, since the evaluation adds to what it finds there. Only the
    // closeness bit is read from it.
    evaluate_relationship_with(r, -1, -1, other->hist_figure_id, other->id, 0, context);
    // An intimate hears the truth, unless that intimate serves the entity in question.
    if ((r.flags & 1) && !other->serves_entity(entity)) return s;
    if (!current_soul) return s;
    const int32_t thoughtless = facet_with_change(current_soul->personality, FACET_THOUGHTLESSNESS);
    if (thoughtless > 100) return s;
    // Hiding hatred takes some thought and a low regard for truth. With thoughtlessness 50 and
    // truth 10 a stance of 9 is stated as 7; with truth 41, or thoughtlessness 91, it stays 9.
    if (std::max(thoughtless, 0) <= 90 && get_value_strength(VALUE_TRUTH) <= 40) return STANCE_FRIENDLY;
    return s;
}

int32_t unitst::get_value_strength(int32_t value) const
{
    return current_soul ? current_soul->personality.get_value_strength(value) : 0;
}

// Gathers the knowledge lists open to the unit, then searches them for a topic about the incident
// dated before the current season count. With a figure these are its inherited group and the
// entities it is a member of; otherwise the unit's own culture and civilisation.
bool unitst::culture_knows_of_incident(int32_t incident_id) const
{
    std::vector<const std::vector<dated_referencest *> *> lists;
    if (const history_figurest *figure = get_historical_figure()) {
        if (figure->inherited_group_id != -1)
            if (const cultural_identityst *c = find_in_id_vector(world.cultural_identities, figure->inherited_group_id))
                lists.push_back(&c->knowledge);
        for (const histfig_entity_linkst *link : figure->entity_links)
            if (link && link->get_type() == HISTFIG_ENTITY_LINK_MEMBER)
                if (const historical_entityst *e = find_entity_by_id(world.entities, link->entity_id))
                    lists.push_back(&e->knowledge);
    } else {
        if (cultural_identity != -1)
            if (const cultural_identityst *c = find_in_id_vector(world.cultural_identities, cultural_identity))
                lists.push_back(&c->knowledge);
        if (civ_id != -1)
            if (const historical_entityst *e = find_entity_by_id(world.entities, civ_id))
                lists.push_back(&e->knowledge);
    }
    // Lists beyond the limit are dropped from the end, so the inherited group, added first,
    // survives and the last memberships go.
    if (lists.size() > (size_t)VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS) lists.resize(VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS);
    for (const std::vector<dated_referencest *> *list : lists)
        for (const dated_referencest *topic : *list)
            if (topic && topic->kind == 2 && topic->id[1] == incident_id &&
                dated_ref_is_before(*topic, year, season_count))
                return true;
    return false;
}

// Falls through from the most personal source to the most general and returns at the first that
// answers. 65535 stands for no answer, which a caller testing a range of responses rejects without
// a special case.
uint16_t unitst::get_ethic_stance(int32_t ethic) const
{
    if (ethic < 0 || ethic >= CULTURE_ETHIC_COUNT) return 65535;
    auto culture_of = [](int32_t id) {
        return id == -1 ? nullptr : find_in_id_vector(world.cultural_identities, id);
    };
    // The unit's own conviction first, then what it was brought up to hold.
    if (current_soul) {
        const personalityst &p = current_soul->personality;
        // A negative response means the unit has no conviction of its own here, so the search goes
        // on to the defaults.
        for (const personality_ethicst *e : p.ethic)
            if (e && e->ethic == ethic && e->response >= 0) return uint16_t(e->response);
        if (const cultural_identityst *culture = culture_of(p.ethic_value_default_cultural_identity_id))
            return uint16_t(culture->ethics[ethic]);
        if (const historical_entityst *civ = find_entity_by_id(world.entities, p.ethic_value_default_enid))
            return uint16_t(entity_ethic_response(*civ, ethic));
    }
    // Then the group it serves, then its culture's own group.
    int32_t served = -1;
    if (const history_figurest *f = get_historical_figure()) {
        historical_entityst *entity = nullptr;
        if (f->get_highest_position(-1, &entity, nullptr) && entity) served = entity->id;
        // Runs from the back and stops at the first hit, so the last squad link in the list
        // decides, and only if no position did.
        for (size_t i = f->entity_links.size(); served == -1 && i-- > 0;)
            if (f->entity_links[i]->get_type() == HISTFIG_ENTITY_LINK_SQUAD) served = f->entity_links[i]->entity_id;
    }
    if (const historical_entityst *entity = find_entity_by_id(world.entities, served))
        return uint16_t(entity_ethic_response(*entity, ethic));
    const cultural_identityst *culture = culture_of(cultural_identity);
    if (!culture) return 65535;
    for (const cultural_identity_entity_linkst &link : culture->entity_links)
        if (link.flags & CULTURE_ENTITY_FLAG_OWN_PEOPLE)
            if (const historical_entityst *entity = find_entity_by_id(world.entities, link.entity_id))
                return uint16_t(entity_ethic_response(*entity, ethic));
    return uint16_t(culture->ethics[ethic]);
}

// Fills r in stages: creature traits, then the figure's view if there is one, then the unit's own
// evidence. The other may be given as a known figure m, an identity o, a figure t and a unit u,
// with -1 for what does not apply. Apart from the kind nothing in r is reset, so callers pass a
// fresh one.
void unitst::evaluate_relationship_with(relationship_resultst &r, int32_t m, int32_t o, int32_t t, int32_t u,
                                        int32_t depth, value_contextst &context)
{
    r.kind = RELATIONSHIP_UNDECIDED;
    unitst *b = u == -1 ? nullptr : find_unit_by_id(world.units_all, u);
    if (b) {
        const int32_t kind = creature_kind(*this, *b);
        // Traits that decide end the evaluation here, leaving score, counts and flags untouched.
        if (kind != RELATIONSHIP_UNDECIDED) {
            r.kind = kind;
            return;
        }
    }
    // A unit with a figure weighs what its figure knows of the other.
    if (history_figurest *own = get_historical_figure(); own && (m != -1 || o != -1 || t != -1)) {
        own->evaluate_relationship(r, m, o, t, depth, context);
        return;
    }
    if (!b) return;

    // A disguise that names an entity replaces the real civilisation here, and further down it
    // also keeps the figure's true links from being read.
    int32_t other_civ = b->civ_id;
    bool disguised = false;
    if (const identityst *identity = b->get_current_identity(); identity && identity->entity_id != -1) {
        other_civ = identity->entity_id;
        disguised = true;
    }

    // Later matches overwrite earlier ones, and the last test looks from the other side: if the
    // other names this unit in slot 2 or 3, kinship becomes 42 with a score of 200. Otherwise 5
    // scores 150 and the values 0 and 1 score 100. A kinship of -1 means no tie was found.
    if (relationship_ids[1] == b->id) r.kinship = 5;
    if (relationship_ids[2] == b->id) r.kinship = 0;
    if (relationship_ids[3] == b->id) r.kinship = 1;
    if (b->relationship_ids[2] == id || b->relationship_ids[3] == id) {
        r.kinship = 42;
        r.score = 200;
        r.kind = RELATIONSHIP_KIN;
    } else if (r.kinship != -1) {
        r.score = r.kinship == 5 ? 150 : 100;
        r.kind = RELATIONSHIP_KIN;
    }
    // Relatives skip this, so shared culture cannot replace the kin kind. Different cultures still
    // count as one people when both name the same civilisation.
    if (r.kinship == -1 && cultural_identity != -1 && b->cultural_identity != -1) {
        if (cultural_identity == b->cultural_identity) {
            r.kind = RELATIONSHIP_FRIENDLY_GROUP;
        } else {
            const cultural_identityst *mine = find_in_id_vector(world.cultural_identities, cultural_identity);
            const cultural_identityst *theirs = find_in_id_vector(world.cultural_identities, b->cultural_identity);
            if (mine && theirs && mine->civ_id != -1 && mine->civ_id == theirs->civ_id)
                r.kind = RELATIONSHIP_FRIENDLY_GROUP;
            // Or the figure the other is taken for counts the other's
            // people among its own.
            const history_figurest *taken_for = m == -1 ? nullptr : world.history.find_figure(m);
            const history_figure_relationship_profilest *known =
                taken_for && taken_for->info ? taken_for->info->relationship.get() : nullptr;
            if (known && std::find(known->group_ids.begin(), known->group_ids.end(), b->cultural_identity) !=
                             known->group_ids.end())
                r.kind = RELATIONSHIP_FRIENDLY_GROUP;
        }
    }
    // The weakest bond, used when neither kinship nor culture has settled the kind. Both sides are
    // raised to their civilisation first, so two groups under one parent match.
    if (r.kind == RELATIONSHIP_UNDECIDED && civ_id != -1 && other_civ != -1) {
        const int32_t mine = civilization_of(civ_id);
        if (mine != -1 && mine == civilization_of(other_civ)) r.kind = RELATIONSHIP_SAME_CIVILISATION;
    }

    // What the unit knows of the other's deeds; nested evaluations deeper
    // than one level, and others described by nothing but a unit, skip it.
    const history_figurest *known = m == -1 ? nullptr : world.history.find_figure(m);
    const history_figurest *seen = t == -1 ? nullptr : world.history.find_figure(t);
    if (depth <= 1 && (known || seen || o != -1)) {
        build_value_context(context);
        figure_match_recordst match;
        match.figure_id = t;
        match.known_figure_id = m;
        match.identity_id = o;
        for (int32_t l = 0; l < context.knowledge_list_count; ++l)
            for (const dated_referencest *topic : *context.knowledge_lists[l]) {
                // A topic of kind 2 carries its incident in the second id. Knowledge dated for
                // later does not count yet.
                if (!topic || topic->kind != 2 || !dated_ref_is_before(*topic, year, season_count)) continue;
                if (const incidentst *incident = find_in_id_vector_bisect(world.incidents, topic->id[1]))
                    judge_incident(*incident, r, depth, context, match);
            }
        for (int32_t l = 0; l < context.incident_list_count; ++l)
            for (const incident_reportst *report : *context.incident_lists[l]) {
                if (!report || report->kind != 0) continue;
                if (const incidentst *incident = find_in_id_vector_bisect(world.incidents, report->incident_id))
                    judge_incident(*incident, r, depth, context, match);
            }
    }

    // What the figure is known for among the unit's people: pairs of a count
    // and the amount to add to it.
    if (known && known->info && known->info->reputation && cultural_identity != -1)
        for (const auto &rep : known->info->reputation->identity_reputations) {
            if (!rep || rep->cultural_identity_id != cultural_identity) continue;
            const std::vector<int32_t> &counts = rep->record.kinds, &amounts = rep->record.amounts;
            for (size_t i = 0; i < counts.size() && i < amounts.size(); ++i)
                if (counts[i] >= 0 && counts[i] < RELATIONSHIP_COUNT_SLOTS) r.counts[counts[i]] += amounts[i];
            break;
        }

    // An undisguised known figure brings the groups it is linked to; otherwise the apparent
    // civilisation stands in as the one group. Members count only for entities of a type above 1,
    // while positions and squads are taken without that test.
    if (known && !disguised) {
        for (const histfig_entity_linkst *link : known->entity_links) {
            if (!link) continue;
            switch (link->get_type()) {
            case HISTFIG_ENTITY_LINK_MEMBER:
                if (const historical_entityst *e = find_entity_by_id(world.entities, link->entity_id); e && e->type > 1)
                    add_group(r.groups, e->id);
                break;
            case HISTFIG_ENTITY_LINK_POSITION:
            case HISTFIG_ENTITY_LINK_SQUAD: add_group(r.groups, link->entity_id); break;
            default: break;
            }
        }
    } else {
        const historical_entityst *civ =
            other_civ == -1 ? nullptr : get_from_global_id_vector(other_civ, world.entities);
        if (civ && civ->type > 1) add_group(r.groups, civ->id);
    }
    bool captor = false;
    for (int32_t group : r.groups) {
        // Stances come from this unit toward each group of the other, so one hated group among
        // several friendly ones is enough to raise the hostile count.
        switch (get_entity_stance(group, context)) {
        case STANCE_SERVES: ++r.counts[COUNT_SERVES]; break;
        case STANCE_FRIENDLY: ++r.counts[COUNT_FRIENDLY]; break;
        case STANCE_HOSTILE: ++r.counts[COUNT_HOSTILE]; break;
        case STANCE_CAPTIVE:
            ++r.counts[COUNT_HOSTILE];
            // The captive stance raises the hostile count like open hostility, but it also blocks
            // the next three hostile kinds for the whole evaluation, even those earned through
            // another group.
            captor = true;
            break;
        case STANCE_57: ++r.counts[COUNT_STANCE_57]; break;
        default: break;
        }
    }

    // From here later assignments overrule earlier ones, so the order of these tests is the
    // ranking. Kin is not turned into a friendly group, yet the hostile tests replace it: kin with
    // a score of 100 and one hostile count becomes a hostile group at -50.
    if ((r.kind == RELATIONSHIP_UNDECIDED || r.kind == RELATIONSHIP_SAME_CIVILISATION) &&
        (r.counts[COUNT_SERVES] > 0 || r.counts[COUNT_FRIENDLY] > 0 || r.counts[COUNT_KILLED_THEIR_LEADER] > 0))
        r.kind = RELATIONSHIP_FRIENDLY_GROUP;
    if (!captor) {
        if (r.counts[COUNT_HOSTILE] > 0) r.kind = RELATIONSHIP_HOSTILE_GROUP;
        if (r.counts[COUNT_KILLED_OUR_LEADER] > 0) r.kind = RELATIONSHIP_KILLED_OUR_LEADER;
        // A killed friend matters only if the unit's ethics on such killings lie between 8 and 15;
        // the answer 65535 for no known ethics fails the test.
        if (const uint16_t s = get_ethic_stance(ETHIC_KILL_ENTITY_MEMBER);
            s >= 8 && s <= 15 && r.counts[COUNT_KILLED_FRIEND] > 0)
            r.kind = RELATIONSHIP_KILLED_A_FRIEND;
    }
    // These two stand outside the captor test and so apply to captives as well, with blood
    // drinking ranking above everything else.
    if (r.counts[COUNT_REPUTATION] > 0) r.kind = RELATIONSHIP_BAD_REPUTATION;
    if (r.counts[COUNT_BLOOD] > 0) r.kind = RELATIONSHIP_BLOOD_DRINKER;
    switch (r.kind) {
    case RELATIONSHIP_KILLED_A_FRIEND:
    case RELATIONSHIP_HOSTILE_GROUP:
    case RELATIONSHIP_KILLED_OUR_LEADER:
    case RELATIONSHIP_BLOOD_DRINKER:
    case RELATIONSHIP_BAD_REPUTATION: r.score = std::min(r.score, -50); break;
    default: break;
    }
    // Set from the final kind, so kin turned hostile loses the closeness. The bit is what
    // get_entity_stance_toward reads to decide whether to speak openly.
    if (r.kind == RELATIONSHIP_KIN) r.flags |= 1;
    if (r.kind == RELATIONSHIP_FRIENDLY_GROUP && current_soul) {
        // A trusting mind counts its own people among its intimates.
        const int32_t trust = facet_with_change(current_soul->personality, FACET_TRUST);
        if (trust > 60) r.flags |= 1;
    }
}

// Computes the kind afresh on each call, without reading or filling the pair table.
int32_t unitst::classify_relationship(unitst &other)
{
    if (const int32_t now = present_state_kind(*this, other)) return now;
    return classify_lasting_relationship(other);
}

int32_t unitst::classify_lasting_relationship(unitst &other)
{
    relationship_resultst r;
    value_contextst context;
    const identityst *identity = other.get_current_identity();
    const int32_t shown = identity ? identity->id : -1;
    history_figurest *mine = get_historical_figure();
    if (!mine || !other.get_historical_figure()) {
        // Passing -1 for the known figure means no figure's reputation or links are consulted; the
        // shown identity and the real figure id are handed over instead.
        evaluate_relationship_with(r, -1, shown, other.hist_figure_id, other.id, 0, context);
        return r.kind;
    }
    // Two figures regard each other as figures do; only the enemies of life
    // are told apart by the creatures themselves, as no figure's view
    // changes that.
    const bool a_unlife = enemy_of_life(*this), b_unlife = enemy_of_life(other);
    if (!a_unlife && !b_unlife) {
        mine->evaluate_relationship(r, -1, shown, other.hist_figure_id, 0, context);
        return r.kind;
    }
    // The other must be the enemy of life here, as the case of neither has returned above. Being
    // undead, cursed, not living or a night creature puts this unit on the same side.
    if (!a_unlife) {
        if (undead_info || cursed_second(*this) || !living(*this) || night_creature(*this)) return RELATIONSHIP_UNLIFE;
        return RELATIONSHIP_LIFE_AGAINST_UNLIFE;
    }
    // Now this unit is the enemy of life. Only a living other that is neither a night creature nor
    // cursed becomes its prey; the rest share its side.
    if (!b_unlife && living(other)) {
        if (night_creature(other)) return RELATIONSHIP_UNLIFE;
        if (!other.undead_info && !(other.flags3 & UNIT_FLAGS3_GHOST) && !cursed_second(other))
            return RELATIONSHIP_UNLIFE_AGAINST_LIFE;
    }
    return RELATIONSHIP_UNLIFE;
}

// Momentary states are answered first and not stored. Past that, a cell holding -1 is computed
// once and then reused, so a change in the lasting evidence shows up only after the cell has been
// set back to -1.
int32_t unitst::get_cached_relationship_value(unitst &other)
{
    if (const int32_t now = present_state_kind(*this, other)) return now;
    unit_pair_cachest &cache = world.unit_pair_cache;
    if (pair_cache_slot == -1) pair_cache_slot = cache.take_slot();
    if (other.pair_cache_slot == -1) other.pair_cache_slot = cache.take_slot();
    // Without a slot for both units the kind is computed directly and not kept; a unit left at -1
    // asks for a slot again next time.
    if (pair_cache_slot < 0 || other.pair_cache_slot < 0) return classify_lasting_relationship(other);
    // The other unit picks the row and this one the column, so the opposite view has its own cell.
    // The reference is held while the kind is computed, so that work must not move the table.
    int32_t &cell = cache.cells[other.pair_cache_slot][pair_cache_slot];
    if (cell == -1) cell = classify_lasting_relationship(other);
    return cell;
}

// Speaks for this unit's view only; the other may answer differently.
bool unitst::is_hostile_to(unitst &other)
{
    switch (get_cached_relationship_value(other)) {
    case RELATIONSHIP_ARENA_FOE:
    case RELATIONSHIP_MADNESS:
    case RELATIONSHIP_UNLIFE_AGAINST_LIFE:
    case RELATIONSHIP_LIFE_AGAINST_UNLIFE:
    case RELATIONSHIP_WILD_HOSTILE:
    case RELATIONSHIP_MONSTER:
    case RELATIONSHIP_BLOOD_DRINKER: return true;
    case RELATIONSHIP_KILLED_A_FRIEND:
    case RELATIONSHIP_HOSTILE_GROUP:
    case RELATIONSHIP_KILLED_OUR_LEADER:
    // In keepstead mode the player's own civilisation members do not turn hostile over groups,
    // killings or reputation, while the kinds above still count for them.
    case RELATIONSHIP_BAD_REPUTATION: return gamemode != GAMEMODE_KEEPSTEAD || !is_player_civ_member();
    default: return false;
    }
}

// An occupation for the entity settles it at once. After that a figure's ties are final, even when
// they say no; the culture is asked only when there is no figure.
bool unitst::serves_entity(int32_t entity) const
{
    for (const occupationst *o : occupations)
        if (o && o->group_id == entity) return true;
    if (const history_figurest *f = get_historical_figure()) return f->is_tied_to_entity(entity);
    // Without a figure, the unit's culture says whose people it is.
    const cultural_identityst *culture =
        cultural_identity == -1 ? nullptr : find_in_id_vector(world.cultural_identities, cultural_identity);
    return culture && culture->counts_as_people_of(entity);
}

// Tries the entity of the figure's highest position, then the last squad link, then the culture. A
// figure with neither position nor squad still falls through to the culture, and -1 means nothing
// was found.
int32_t unitst::get_main_entity() const
{
    if (const history_figurest *f = get_historical_figure()) {
        historical_entityst *entity = nullptr;
        if (f->get_highest_position(-1, &entity, nullptr) && entity) return entity->id;
        for (size_t i = f->entity_links.size(); i-- > 0;)
            if (f->entity_links[i]->get_type() == HISTFIG_ENTITY_LINK_SQUAD) return f->entity_links[i]->entity_id;
    }
    // The first group the unit's culture counts as its own.
    if (const cultural_identityst *culture =
            cultural_identity == -1 ? nullptr : find_in_id_vector(world.cultural_identities, cultural_identity))
        for (const cultural_identity_entity_linkst &link : culture->entity_links)
            if (link.flags & CULTURE_ENTITY_FLAG_OWN_PEOPLE) return link.entity_id;
    return -1;
}

bool unitst::figure_belongs_to_entity(int32_t entity) const
{
    const history_figurest *f = get_historical_figure();
    if (!f || entity == -1) return false;
    const historical_entityst *e = get_from_global_id_vector(entity, world.entities);
    // The family is the entity and its direct children, which must be sorted for the search. An
    // unknown entity still matches itself by id.
    auto in_family = [&](int32_t id) {
        return id == entity || (e && std::binary_search(e->children.begin(), e->children.end(), id));
    };
    bool belongs = false;
    for (const histfig_entity_linkst *l : f->entity_links) {
        if (!in_family(l->entity_id)) continue;
        switch (l->get_type()) {
        case HISTFIG_ENTITY_LINK_ENEMY:
        case HISTFIG_ENTITY_LINK_CRIMINAL:
            // An enemy or criminal link to the entity itself overrules any membership, wherever it
            // stands in the list, so the loop cannot stop at the first membership. Such a link to
            // a child is ignored: for entity 7 with child 12, a member of 12 who is also an enemy
            // of 12 still belongs to 7.
            if (l->entity_id == entity) return false;
            break;
        case HISTFIG_ENTITY_LINK_MEMBER:
        case HISTFIG_ENTITY_LINK_MERCENARY:
        case HISTFIG_ENTITY_LINK_SLAVE: belongs = true; break;
        default: break;
        }
    }
    return belongs;
}
