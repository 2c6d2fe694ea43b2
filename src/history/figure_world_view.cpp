// A figure's world view and its stances toward groups: what it knows
// gathered once per question, the stance its ties and its culture give, what
// it knows turning a hatred into hostility, the stance it tells others and
// its response to the ethic of killing.
#include "history/figure_world_view.h"

#include <algorithm>
#include <memory>

#include "core/dated_reference.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "defs/entity_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_personality_profile.h"
#include "history/histfig.h"
#include "history/visiting_professions.h"
#include "history/histfig_links.h"
#include "history/incident.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"
#include "world/map_access.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr int32_t VALUE_TRUTH = 5;
// In an incident topic id[1] is the incident. In a group topic id[0] is the subkind and id[1] the
// entity reported on.
constexpr int32_t KNOWLEDGE_KIND_INCIDENT = 2, KNOWLEDGE_KIND_GROUP = 15, GROUP_SUBKIND_DIRECT = 2;

// Entity kinds that wander rather than hold land.
bool is_wandering_band(const historical_entityst &entity)
{
    return entity.type == 3 || entity.type == 4 || entity.type == 7;
}

// A wandering band that keeps a raiding camp (a site link with bit 7).
bool is_raiding_band(const historical_entityst &entity)
{
    if (!is_wandering_band(entity)) return false;
    for (const entity_site_linkst *link : entity.site_links)
        if (link && (link->flags & (1 << 7))) return true;
    return false;
}

// The diplomatic state of one entity toward another; no record is state 2.
int16_t diplomatic_state(const historical_entityst &from, int32_t to)
{
    // Reads only the records of `from`, so the answer is one side's view and the other entity may
    // hold a different state. The first record naming the other entity decides.
    for (const entity_diplomacy_statest *state : from.diplomacy_states)
        if (state && state->other_entity_id == to) return state->state;
    return 2;
}

// The ties strong enough to make an entity count as the figure's own, to share its knowledge and
// to take over its enmities. Plain membership does none of these.
bool office_link(histfig_entity_link_type kind)
{
    return kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_SQUAD;
}

// What one known incident does to a grievance toward the subject.
int32_t incident_adjustment(int32_t incident_id, int32_t subject)
{
    const incidentst *incident = find_in_id_vector(world.incidents, incident_id);
    // An incident that can't be found, or that concerns another entity, leaves the grievance as it
    // is.
    if (!incident || incident->entity != subject) return 0;
    if (incident->type == INCIDENT_TYPE_DEATH) return -5;
    if (incident->type == INCIDENT_TYPE_CONFLICT || incident->type == INCIDENT_TYPE_CONFLICT_LEVEL) return -1;
    return 0;
}

// Null when the figure carries no personality. Nothing is created here, so const callers can ask,
// and each has its own fallback for null.
const personalityst *figure_personality(const history_figurest &figure)
{
    return figure.info && figure.info->personality ? &figure.info->personality->personality : nullptr;
}

const cultural_identityst *culture_of(int32_t id)
{
    return id == -1 ? nullptr : find_in_id_vector(world.cultural_identities, id);
}

// An ethic response as its holder stores it; a negative one answers nothing.
int32_t own_ethic(const personalityst &p, int32_t ethic)
{
    // A negative entry is skipped rather than returned, so a later entry for the same ethic can
    // still answer.
    for (const personality_ethicst *e : p.ethic)
        if (e && e->ethic == ethic && e->response >= 0) return e->response;
    return -1;
}

// Beasts the figure may know of: kept by number, vermin and the wanderers.
bool known_beast_kind(int16_t kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 4; }

// Keeps the list ascending and free of duplicates. The binary search needs a list that is already
// sorted, so ids must not be appended to these lists by other means.
void insert_unique(std::vector<int32_t> &list, int32_t id)
{
    if (id == -1) return;
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
}

// Every caste of the creature gains the flags and, in the list of that
// kind of place (0 sites, 1 regions, 2 cavern layers), the place.
void know_creature(history_figure_knowledge_profilest &profile, int32_t race, uint32_t flags, int32_t list,
                   int32_t place)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    if (!creature) return;
    for (const caste_rawst *caste : creature->caste) {
        if (!caste) continue;
        std::vector<creature_knowledge_entryst> &known = profile.creature_knowledge;
        // Knowledge entries are sorted by the caste's combined id, and the learning code below
        // searches them the same way. Inserting at the lower bound keeps that order; the iterator
        // is taken anew from insert because the old one is no longer valid.
        auto at = std::lower_bound(known.begin(), known.end(), caste->combined_id,
                                   [](const creature_knowledge_entryst &e, int32_t id) { return e.creature < id; });
        if (at == known.end() || at->creature != caste->combined_id) {
            at = known.insert(at, creature_knowledge_entryst{});
            at->creature = caste->combined_id;
        }
        // Flags are only added, so hearing of a creature from a nearby region doesn't take away
        // the mark of having met it at the site.
        at->flags |= flags;
        if (list >= 0) insert_unique(at->lists[list], place);
    }
}

} // namespace

// A facet outside the table reads as 0. Since the sum isn't clamped, callers should compare it
// against bands that are open at both ends, as the bravery test does.
int32_t facet_with_change(const personalityst &personality, int32_t facet)
{
    if (facet < 0 || facet >= PERSONALITY_FACET_COUNT) return 0;
    int32_t value = personality.facets[facet];
    if (personality.uwss_pers_change) value += (*personality.uwss_pers_change)[size_t(facet)];
    return value;
}

// An ethic outside the table gives -1, the same value the killing response uses for no answer.
int32_t entity_ethic_response(const historical_entityst &entity, int32_t ethic)
{
    if (ethic < 0 || ethic >= ENTITY_ETHIC_COUNT) return -1;
    return entity.entity_raw ? entity.entity_raw->base_ethic[ethic] : entity.ethics[ethic];
}

int32_t draw_culture_stance(const cultural_identity_entity_linkst &link)
{
    const size_t n = std::min(link.opinions.size(), link.opinion_weights.size());
    if (n == 0) return ENTITY_STANCE_NONE;
    // Scales the draw to 0..9999: the largest remainder, 2147483646, divided by 214749 gives 9999.
    // Weights are therefore shares of ten thousand.
    int32_t r = int32_t((random_draw() % 2147483647u) / 214749u);
    int32_t chosen = link.opinions[0];
    for (size_t i = 0; i < n; ++i) {
        // With weights 3000 and 7000, a draw of 4000 leaves 1000 after the first opinion and -6000
        // after the second, so the second is chosen. A draw of exactly 3000 reaches 0 and stays
        // with the first.
        r -= link.opinion_weights[i];
        if (r <= 0) {
            // A blank opinion still ends the walk, leaving the first opinion chosen. If the first
            // is itself blank, the switch below turns it into no stance.
            if (link.opinions[i] != -1) chosen = link.opinions[i];
            break;
        }
    }
    switch (chosen) {
    case 0: case 4: return ENTITY_STANCE_RESPECTED;
    case 1: case 5: return ENTITY_STANCE_NEUTRAL;
    case 2: case 6: return ENTITY_STANCE_HATED;
    case 3: return ENTITY_STANCE_OWN;
    default: return ENTITY_STANCE_NONE;
    }
}

int32_t adjust_by_world_view(int32_t value, int32_t subject_entity, const world_view_filterst &view)
{
    if (!view.built) {
        errorlog_write("world view filter not set (adjust ci ps)");
        return value;
    }
    // Summed in 64 bits because each direct group report adds ten million, and enough of them
    // would overflow 32 bits before the clamp is reached. A standing of 60 with two known deaths
    // and one known fight comes to 60 - 10 - 1 = 49; one direct report on top of that clamps to
    // 100.
    int64_t v = value;
    for (int32_t l = 0; l < view.knowledge_list_count; ++l)
        for (const dated_referencest *entry : *view.knowledge_lists[l]) {
            // A topic counts only when its date lies before the current year and season count.
            if (!entry || !dated_ref_is_before(*entry, year, season_count)) continue;
            if (entry->kind == KNOWLEDGE_KIND_INCIDENT) v += incident_adjustment(entry->id[1], subject_entity);
            else if (entry->kind == KNOWLEDGE_KIND_GROUP && entry->id[0] == GROUP_SUBKIND_DIRECT &&
                     entry->id[1] == subject_entity)
                v += 10000000;
        }
    // Incident reports are weighed like incident topics but without a date test.
    for (int32_t l = 0; l < view.incident_list_count; ++l)
        for (const incident_reportst *report : *view.incident_lists[l])
            if (report) v += incident_adjustment(report->incident_id, subject_entity);
    return int32_t(std::clamp<int64_t>(v, 0, 100));
}

int32_t moderate_private_opinion(int32_t stance, int32_t cultural_identity_id, int32_t entity_id,
                                 const world_view_filterst &view)
{
    if (!view.built) {
        errorlog_write("world view filter not set (moderate private opinion)");
        return stance;
    }
    // Only a hatred can turn into hostility. Other stances pass through unchanged, and so does a
    // hatred that has no culture, or no culture link to the entity, to supply a grievance.
    if (stance != ENTITY_STANCE_HATED || cultural_identity_id == -1) return stance;
    const cultural_identityst *culture = culture_of(cultural_identity_id);
    const cultural_identity_entity_linkst *link = culture ? culture->find_entity_link(entity_id) : nullptr;
    if (!link) return stance;
    // The culture's standing toward the entity is the starting grievance, which the view's
    // knowledge then raises or lowers.
    const int32_t v = adjust_by_world_view(link->standing, entity_id, view);
    bool turns;
    if (!view.personality) {
        turns = v >= 50;
    } else {
        // The bands are tested from the extremes inward, and each test relies on the ones before
        // it: above 90 must be caught before the 76 band. Lower bravery needs less grievance. With
        // bravery 55 the need is 50, so a standing of 60 and two known deaths (50) still turns,
        // while one more known fight (49) leaves it at hatred.
        const int32_t b = facet_with_change(*view.personality, FACET_BRAVERY);
        if (b < 10) turns = v > 0;
        else if (b > 90) turns = false;
        else if (b >= 76) turns = v >= 90;
        else if (b >= 61) turns = v >= 75;
        else if (b >= 40) turns = v >= 50;
        else if (b >= 25) turns = v >= 25;
        else turns = v >= 10;
    }
    return turns ? ENTITY_STANCE_HOSTILE : stance;
}

void history_figurest::fill_world_view(world_view_filterst &view) const
{
    // A view is filled once and belongs to one figure. The early return keeps lists from being
    // added twice, but it also means that a view already filled for someone else would be used as
    // it stands.
    if (view.built) return;
    // Assigned only when the figure has a personality, so one the caller has already put in the
    // view isn't overwritten with null.
    if (const personalityst *p = figure_personality(*this)) view.personality = p;
    if (info && info->knowledge) {
        view.add_knowledge(info->knowledge->known_topics);
        view.add_incidents(info->knowledge->incident_reports);
    }
    // The figure's unit, when it can be found, holds topics and reports of its own, which are
    // added to those of the profile.
    if (unit_id != -1)
        if (const unitst *unit = find_unit_by_id(world.units_all, unit_id)) {
            view.add_knowledge(unit->known_topics);
            view.add_incidents(unit->incident_reports);
        }
    if (const cultural_identityst *culture = culture_of(inherited_group_id)) view.add_knowledge(culture->knowledge);
    for (const histfig_entity_linkst *link : entity_links) {
        // Only seats and squads bring in an entity's knowledge; a mere member doesn't know what
        // its group knows.
        if (!link || !office_link(link->get_type())) continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
        if (!entity) continue;
        view.add_knowledge(entity->knowledge);
        // Past the limit an entity's id is no longer recorded, although its knowledge has already
        // been handed to the view.
        if (view.entity_count < VALUE_CONTEXT_MAX_ENTITIES) view.entities[view.entity_count++] = entity->id;
    }
    // Set last, since the adjusting and moderating functions refuse a view without it.
    view.built = true;
}

// Draws the stance from the figure's culture the first time an entity is asked about and remembers
// it, so later questions get the same answer and use no random number. An answer of no stance is
// stored too, so a culture link gained afterwards doesn't change it.
int32_t history_figurest::get_default_entity_stance(int32_t entity_id)
{
    if (entity_id == -1) return ENTITY_STANCE_NONE;
    if (!info) info = new histfig_infost();
    if (!info->knowledge_profile) info->knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    history_figure_knowledge_profilest &profile = *info->knowledge_profile;
    auto at = std::lower_bound(profile.entity_stance_ids.begin(), profile.entity_stance_ids.end(), entity_id);
    // Taken before the insertions, because inserting into the id list invalidates the iterator
    // while the offset is still needed for the second list.
    const std::ptrdiff_t index = at - profile.entity_stance_ids.begin();
    if (at != profile.entity_stance_ids.end() && *at == entity_id) return profile.entity_stances[size_t(index)];
    int32_t stance = ENTITY_STANCE_NONE;
    if (const cultural_identityst *culture = culture_of(inherited_group_id))
        if (const cultural_identity_entity_linkst *link = culture->find_entity_link(entity_id))
            stance = draw_culture_stance(*link);
    // Ids and stances are parallel lists sorted by id, so both insertions must happen at the same
    // offset.
    profile.entity_stance_ids.insert(at, entity_id);
    profile.entity_stances.insert(profile.entity_stances.begin() + index, int16_t(stance));
    return stance;
}

int32_t history_figurest::get_entity_stance(int32_t entity_id, world_view_filterst &view)
{
    if (entity_id == -1) return ENTITY_STANCE_NONE;
    // Asked before the ties are looked at, so the first question about an entity draws and stores
    // a stance even when a tie then decides the answer. Moving this below the loop would change
    // which random numbers later code receives.
    const int32_t stance = get_default_entity_stance(entity_id);
    bool settled = false, outlaw = false;
    // Links are judged in list order and the first decisive one returns. An office in an entity
    // hostile to the subject can therefore settle the matter before a direct tie further down the
    // list is reached.
    for (const histfig_entity_linkst *link : entity_links) {
        if (!link) continue;
        const histfig_entity_link_type kind = link->get_type();
        if (link->entity_id == entity_id) {
            switch (kind) {
            case HISTFIG_ENTITY_LINK_SLAVE: case HISTFIG_ENTITY_LINK_PRISONER: return ENTITY_STANCE_HOSTILE;
            case HISTFIG_ENTITY_LINK_ENEMY: case HISTFIG_ENTITY_LINK_CRIMINAL: return ENTITY_STANCE_HATED;
            case HISTFIG_ENTITY_LINK_POSITION: case HISTFIG_ENTITY_LINK_SQUAD: return ENTITY_STANCE_OWN;
            // Moves on to the next link, not just out of the switch, so membership of the subject
            // entity itself never sets settled or outlaw.
            default: continue;
            }
        }
        const historical_entityst *other = find_entity_by_id(world.entities, link->entity_id);
        if (!other) continue;
        if (kind == HISTFIG_ENTITY_LINK_MEMBER) {
            if (other->type == 0 || other->type == 1) settled = true;
            if (is_raiding_band(*other)) outlaw = true;
        } else if (office_link(kind)) {
            // An office holder takes over the enmity of the entity it serves, as that entity
            // records it.
            const int16_t state = diplomatic_state(*other, entity_id);
            if (state == 1 || state == 5) return ENTITY_STANCE_HATED;
        }
    }
    const historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
    // Members of a settled entity see a raiding band as outlaws, unless they also belong to a
    // raiding band. This comes before the culture's stance is weighed, so the remembered draw has
    // no say here.
    if (settled && !outlaw && entity && is_raiding_band(*entity)) return ENTITY_STANCE_OUTLAWS;
    // Left until no tie has given an answer, as filling the view searches for the unit, the
    // culture and the entities.
    fill_world_view(view);
    return moderate_private_opinion(stance, inherited_group_id, entity_id, view);
}

// Gathers the figure's knowledge anew for a single question. To ask about several entities in a
// row, pass one view to the other overload.
int32_t history_figurest::get_entity_stance(int32_t entity_id)
{
    world_view_filterst view;
    return get_entity_stance(entity_id, view);
}

int32_t history_figurest::get_stated_entity_stance(int32_t entity_id, unitst *asker)
{
    const int32_t s = get_entity_stance(entity_id);
    // Without an asker nothing is concealed, and only hatred and hostility are worth concealing;
    // any other stance is told as it is.
    if (!asker || (s != ENTITY_STANCE_HATED && s != ENTITY_STANCE_HOSTILE)) return s;
    // A visitor keeps its hostility toward its hosts to itself.
    if (is_visiting_profession(u_type) && info && info->whereabouts && world.world_data)
        if (const world_sitest *site = world.world_data->find_site(info->whereabouts->site_id))
            if (get_site_owner_id(*site) == entity_id) return ENTITY_STANCE_RESPECTED;
    // Closeness is judged through the figure's own unit. When that can't be found, the asker
    // counts as a stranger.
    bool close = false;
    if (unitst *own = unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit_id)) {
        relationship_resultst regard;
        value_contextst context;
        own->evaluate_relationship_with(regard, -1, -1, asker->hist_figure_id, asker->id, 0, context);
        close = (regard.flags & 1) != 0;
    }
    // Someone close hears the truth unless they serve the very entity in question; then they are
    // treated like a stranger.
    if (close && !asker->serves_entity(entity_id)) return s;
    const personalityst *p = figure_personality(*this);
    if (!p) return ENTITY_STANCE_RESPECTED;
    const int32_t thoughtless = facet_with_change(*p, FACET_THOUGHTLESSNESS);
    // A stranger hears the real stance only from a figure too thoughtless to hide it or one that
    // values truth enough. Thoughtlessness 91 is sufficient alone, as is a truth value of 41; with
    // 90 and 40 the figure claims respect.
    if (thoughtless <= 90 && p->get_value_strength(VALUE_TRUTH) <= 40) return ENTITY_STANCE_RESPECTED;
    return s;
}

// Creatures at the site are marked as met, those of the surrounding regions only as heard of.
// Since entries are merged by caste, calling this again for another site adds to what is known.
void history_figurest::learn_local_creatures(const world_sitest *site)
{
    constexpr uint32_t MET = CREATURE_KNOWLEDGE_HEARD_OF | CREATURE_KNOWLEDGE_OLD_LOCAL |
                             CREATURE_KNOWLEDGE_RECENT_ENCOUNTER;
    constexpr uint32_t HEARD = CREATURE_KNOWLEDGE_HEARD_OF | CREATURE_KNOWLEDGE_OLD_LOCAL;
    if (!info) info = new histfig_infost();
    if (!info->knowledge_profile) info->knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    history_figure_knowledge_profilest &profile = *info->knowledge_profile;
    if (const caste_rawst *own = world.raws.creatures.get_caste(race, caste)) {
        // Its own kind it knows by caste alone.
        auto &known = profile.creature_knowledge;
        auto at = std::lower_bound(known.begin(), known.end(), own->combined_id,
                                   [](const creature_knowledge_entryst &e, int32_t id) { return e.creature < id; });
        if (at == known.end() || at->creature != own->combined_id) {
            at = known.insert(at, creature_knowledge_entryst{});
            at->creature = own->combined_id;
        }
        at->flags |= MET;
    }
    // Without a site the figure still learns its own caste.
    if (!site) return;
    for (const site_population_entryst &people : site->population_entries)
        if (people.count > 0) know_creature(profile, people.race, MET, 0, site->id);
    // Wild populations count at any number other than zero, so a negative count also passes, while
    // the peoples above need a positive one.
    for (const population_entryst *beasts : site->wild_populations)
        if (beasts && known_beast_kind(beasts->kind) && beasts->count != 0)
            know_creature(profile, beasts->race, MET, 0, site->id);
    // The regions of the squares about the site, each once.
    const world_datast *data = world.world_data;
    if (!data) return;
    std::vector<const world_regionst *> regions;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            // Covers the site's own square and its eight neighbours, leaving out those beyond the
            // edge of the map.
            const int32_t x = site->pos_x + dx, y = site->pos_y + dy;
            if (x < 0 || y < 0 || x >= data->width || y >= data->height) continue;
            const world_regionst *region = world_get_region_at(data, x, y);
            if (region && std::find(regions.begin(), regions.end(), region) == regions.end()) regions.push_back(region);
        }
    // These creatures go into list 1 under the region's id, without the recent encounter flag.
    for (const world_regionst *region : regions)
        for (const population_entryst *beasts : region->populations)
            if (beasts && known_beast_kind(beasts->kind) && beasts->count != 0)
                know_creature(profile, beasts->race, HEARD, 1, region->id);
}

// True through a seat or squad, or when the figure's culture counts the entity's people as its
// own. Membership alone isn't enough.
bool history_figurest::counts_entity_as_own(int32_t entity_id) const
{
    if (entity_id == -1) return false;
    for (const histfig_entity_linkst *link : entity_links)
        if (link && link->entity_id == entity_id && office_link(link->get_type())) return true;
    const cultural_identityst *culture = culture_of(inherited_group_id);
    return culture && culture->counts_as_people_of(entity_id);
}

// Looks from the most personal source to the most general and returns the first answer: the
// figure's own response, its personality's default culture, then its default entity. When none of
// these can be found, the group it serves and finally its inherited culture are asked.
int32_t history_figurest::get_killing_ethic_response() const
{
    constexpr int32_t ETHIC_KILLING = 0;
    if (const personalityst *p = figure_personality(*this)) {
        if (const int32_t own = own_ethic(*p, ETHIC_KILLING); own != -1) return own;
        // A default culture that exists ends the search with whatever it holds, so the default
        // entity is asked only when no such culture is found.
        if (const cultural_identityst *culture = culture_of(p->ethic_value_default_cultural_identity_id))
            return culture->ethics[ETHIC_KILLING];
        if (const historical_entityst *civ = find_entity_by_id(world.entities, p->ethic_value_default_enid))
            return entity_ethic_response(*civ, ETHIC_KILLING);
    }
    // The group the figure serves: its most senior seat, else a squad; the
    // group its culture counts as its own overrides it.
    int32_t served = -1;
    historical_entityst *seat_entity = nullptr;
    if (get_highest_position(-1, &seat_entity, nullptr) && seat_entity) served = seat_entity->id;
    if (served == -1)
        for (const histfig_entity_linkst *link : entity_links)
            if (link && link->get_type() == HISTFIG_ENTITY_LINK_SQUAD) {
                served = link->entity_id;
                break;
            }
    const cultural_identityst *culture = culture_of(inherited_group_id);
    if (culture)
        for (const cultural_identity_entity_linkst &link : culture->entity_links)
            if (link.flags & CULTURE_ENTITY_FLAG_OWN_PEOPLE) {
                served = link.entity_id;
                break;
            }
    if (const historical_entityst *entity = find_entity_by_id(world.entities, served))
        return entity_ethic_response(*entity, ETHIC_KILLING);
    // Reached when no served entity could be found; -1 then means there was no culture to ask
    // either.
    if (culture) return culture->ethics[ETHIC_KILLING];
    return -1;
}
