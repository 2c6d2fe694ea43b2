// What a unit makes of the fights it sees: each conflict a seen unit is in is
// judged once, and the unit either takes the side it likes best (when that
// side means it and the unit dares) or leaves the fight to others.

#include <algorithm>
#include <string>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/agreement.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/incident.h"
#include "history/history_event_figure_reunion.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "core/dated_reference.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/unit_links.h"
#include "units/combat/engagement.h"
#include "defs/personality_vocab.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/activity_reunion_event.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_knowledge.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_relationship.h"
#include "units/unit_soul.h"
#include "units/unit_action.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "world/next_ids.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

constexpr int32_t THOUGHT_JOINED_CONFLICT = 8;
constexpr int32_t THOUGHT_WATCHED_FIGHT = 14;
constexpr uint32_t FLAGS4_TAKES_SIDES = 1u << 12;
constexpr int32_t SIDE_NONE = 1000000;
constexpr int32_t JOIN_SPREAD = 10;
constexpr int16_t ANN_LET_ITEM_DROP = 7;
// A part that spits out what it holds rather than letting it fall.
constexpr int32_t BODY_PART_FLAG_SPITS = 24;

activity_entryst *conflict_activity(int32_t id)
{
    const int32_t at = id_vector_search(world.activities, id);
    if (at < 0) return nullptr;
    activity_entryst *a = world.activities[size_t(at)];
    return a->type == ACTIVITY_KIND_CONFLICT ? a : nullptr;
}

bool listed(const std::vector<int32_t> &sorted, int32_t id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// A side fights in earnest when it holds any opponent beyond Training.
bool serious(const conflict_sidest &side)
{
    for (const conflict_opponentst *o : side.opponents)
        if (o && o->level > 2) return true;
    return false;
}

struct side_viewst {
    bool counts = false;
    int32_t value = 0;
    int32_t preference = 0;  // a pet's owner or the unit's party leader stands there
};

constexpr int32_t RELATED_PET_OWNER = 0, RELATED_PARTY_LEADER = 5;  // slots of relationship_ids
constexpr int32_t OWNER_PREFERENCE = 1000, LEADER_PREFERENCE = 10;

// How the unit regards the side: its most extreme regard for any living
// member, the fonder one when they are as strong.
side_viewst view_side(unitst &u, const conflict_sidest &side)
{
    int32_t lo = SIDE_NONE, hi = -SIDE_NONE;
    side_viewst view;
    for (int32_t id : side.unit_ids) {
        unitst *member = find_unit_by_id(world.units_all, id);
        if (!member || (member->flags1 & UNIT_FLAGS1_INACTIVE) || member == &u) continue;
        view.counts = true;
        if (member->id == u.relationship_ids[RELATED_PET_OWNER]) {
            lo = std::min(lo, SIDE_NONE);
            hi = std::max(hi, SIDE_NONE);
            view.preference = OWNER_PREFERENCE;
            continue;
        }
        if (u.is_hostile_to(*member)) {
            lo = std::min(lo, -SIDE_NONE);
            continue;
        }
        relationship_resultst r;
        value_contextst context;
        u.evaluate_relationship_with(r, -1, -1, member->hist_figure_id, member->id, 0, context);
        lo = std::min(lo, r.score);
        hi = std::max(hi, r.score);
        if (member->id == u.relationship_ids[RELATED_PARTY_LEADER]) view.preference += LEADER_PREFERENCE;
    }
    view.value = std::abs(hi) >= std::abs(lo) ? hi : lo;
    return view;
}

// Judges one conflict; true when the unit is done with it (joined, or it
// decided to keep out), false when only half-hearted sides were met.
bool judge_conflict(unitst &u, activity_entryst &activity)
{
    bool mild = false, other = false;
    for (activity_eventst *e : activity.events) {
        if (!e || e->get_type() != ACTIVITY_EVENT_CONFLICT || (e->flags & ACTIVITY_EVENT_FINISHED)) continue;
        auto &conflict = *static_cast<activity_event_conflictst *>(e);
        conflict_sidest *best = nullptr;
        int32_t best_value = 0, best_preference = 0, lowest = 0, counted = 0, earnest = 0;
        for (conflict_sidest *side : conflict.sides) {
            if (!side) continue;
            const side_viewst view = view_side(u, *side);
            if (!view.counts) continue;
            ++counted;
            if (serious(*side)) ++earnest;
            if (!best || view.value > best_value) {
                best = side;
                best_value = view.value;
                best_preference = view.preference;
            }
            if (counted == 1 || view.value < lowest) lowest = view.value;
        }
        if (best && int64_t(best_value) - lowest >= JOIN_SPREAD) {
            if (!serious(*best)) {
                mild = true;
                continue;
            }
            other = true;
            const bool dares = best_preference > 0 ||
                               (u.current_soul && u.current_soul->personality.roll_facet_above(FACET_BRAVERY, 10));
            if (!dares) continue;
            const int32_t strength = best_value >= 1 && best_value <= 99 ? best_value : 100;
            give_thought(u, THOUGHT_JOINED_CONFLICT, activity.id, strength);
            add_unique_to_binary_vector(activity.id, u.activities);
            if (u.hist_figure_id != -1) add_unique_to_binary_vector(u.hist_figure_id, best->figure_ids);
            add_unique_to_binary_vector(u.id, best->unit_ids);
            // Somebody new in the fight: it is no longer a quiet one.
            conflict.quiet_step_count = 0;
            return true;
        }
        if (gamemode == GAMEMODE_ADVENTURE && counted >= 2 && earnest >= 2)
            give_thought(u, THOUGHT_WATCHED_FIGHT, activity.id, 100);
        other = true;
    }
    return !mild || other;
}

}  // namespace

void take_sides_in_seen_fights(unitst &u, const unit_situationst &situation)
{
    if (situation.seen_count <= 0) return;
    if (u.is_wild_creature() && !(u.flags4 & FLAGS4_TAKES_SIDES)) return;
    if (!u.can_learn() && u.relationship_ids[RELATED_PET_OWNER] == -1) return;
    std::vector<int32_t> handled;
    const int32_t seen = std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN);
    for (int32_t i = 0; i < seen; ++i) {
        const unitst *x = situation.seen_units[i];
        if (!x) continue;
        for (int32_t id : x->activities) {
            if (listed(u.activities, id) || listed(u.ignored_conflicts, id) || listed(handled, id)) continue;
            add_unique_to_binary_vector(id, handled);
            activity_entryst *activity = conflict_activity(id);
            if (!activity) continue;
            if (judge_conflict(u, *activity) && !listed(u.activities, id))
                add_unique_to_binary_vector(id, u.ignored_conflicts);
        }
    }
}

void drop_mouth_items(unitst &u)
{
    if (random_below(200) != 0) return;
    bool dressed_up = false;
    unit_inventory_itemst *mouth = nullptr;
    for (unit_inventory_itemst *entry : u.inventory) {
        if (!entry || !entry->item) continue;
        const int16_t mode = entry->mode;
        if ((mode == INVENTORY_WORN || mode == INVENTORY_PIERCING || mode == INVENTORY_WRAPPED) &&
            entry->item->get_quality() > 0)
            dressed_up = true;
        if (mode == INVENTORY_IN_MOUTH && !mouth) mouth = entry;
    }
    if (mouth) {
        itemst *item = mouth->item;
        if (gamemode == GAMEMODE_ADVENTURE) {
            const caste_body_partst *part =
                u.body && mouth->body_part_id >= 0 && (size_t)mouth->body_part_id < u.body->body_parts.size()
                    ? u.body->body_parts[(size_t)mouth->body_part_id]
                    : nullptr;
            std::string text, name;
            u.get_name_for_text(text, true, true, false);
            text += part && part->flags.is_set(BODY_PART_FLAG_SPITS) ? " spits out " : " drops ";
            item->get_full_name(name, 0, 1);
            int16_t x, y, z;
            get_unit_position(u, x, y, z);
            report_unit_message(u, ANN_LET_ITEM_DROP, text + name + ".", 6, 1, x, y, z);
        }
        u.move_inventory_item(item);
    }
    if (dressed_up && u.current_soul && u.not_child_or_baby())
        satisfy_needs(u.current_soul->personality, NEED_BE_EXTRAVAGANT);
}

namespace unit_sightings_parts {

constexpr int32_t THOUGHT_ALARMED = 22;
constexpr int16_t ITEM_WEAPON = 24;
constexpr int16_t CRIME_BLOOD_FEEDING = 10;
constexpr int32_t FEEDING_INCIDENT_AGE = 100;

bool alarming(int32_t regard) { return regard == 0 || regard == 2 || regard == 28; }

int32_t distance(const unitst &u, int32_t x, int32_t y, int32_t z)
{
    const double dx = x - u.pos.x, dy = y - u.pos.y, dz = z - u.pos.z;
    return int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The adventurer coming closer with a weapon in hand.
bool closes_in_armed(const unitst &u, const unitst &x)
{
    bool moving = false;
    for (const unit_actionst *a : x.actions) moving |= a && a->kind == UNIT_ACTION_MOVE;
    if (!moving || x.path_x.empty()) return false;
    const int32_t next = distance(u, x.path_x.front(), x.path_y.front(), x.path_z.front());
    if (next >= distance(u, x.pos.x, x.pos.y, x.pos.z) || next > 3) return false;
    for (const unit_inventory_itemst *e : x.inventory)
        if (e && e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == ITEM_WEAPON) return true;
    return false;
}

int32_t feeding_victim(const unitst &x)
{
    for (const unit_actionst *a : x.actions)
        if (a && a->kind == UNIT_ACTION_SUCK_BLOOD) return a->data.suck_blood.victim_id;
    return -1;
}

const crimest *find_crime(int32_t id)
{
    for (const crimest *c : world.crimes)
        if (c && c->id == id) return c;
    return nullptr;
}

void learn_of(unitst &u, const incidentst &incident)
{
    auto *report = new incident_reportst();
    report->incident_id = incident.id;
    report->second_id = incident.crime_id;
    report->kind = 0;
    report->year = year;
    report->tick = season_count;
    u.add_event_to_knowledge(report);
}

void fill_party(incident_participantst &party, const unitst &who)
{
    party.unit_id = who.id;
    party.figure = who.hist_figure_id;
    party.known_figure = who.hist_figure_id;
    party.race = who.race;
    party.caste = who.caste;
}

// The unit sees X drink the blood of V: it witnesses the feeding that is
// going on, or the crime is recorded with it as the first witness.
void witness_feeding(unitst &u, unitst &x, int32_t victim_id)
{
    unitst *v = find_unit_by_id(world.units_all, victim_id);
    for (incidentst *incident : world.incidents) {
        if (!incident || incident->type != INCIDENT_TYPE_CRIME || incident->participants[1].unit_id != x.id ||
            incident->participants[0].unit_id != victim_id)
            continue;
        const crimest *crime = find_crime(incident->crime_id);
        if (!crime || crime->kind != CRIME_BLOOD_FEEDING) continue;
        const int64_t age = int64_t(year - incident->year) * TICKS_PER_YEAR + season_count - incident->tick;
        if (age >= FEEDING_INCIDENT_AGE) continue;
        if (std::find(incident->witnesses.begin(), incident->witnesses.end(), u.id) == incident->witnesses.end()) {
            incident->witnesses.push_back(u.id);
            learn_of(u, *incident);
        }
        return;
    }
    auto *crime = new crimest();
    crime->id = next_crime_global_id++;
    crime->kind = CRIME_BLOOD_FEEDING;
    world.crimes.push_back(crime);
    auto *incident = new incidentst();
    incident->id = next_incident_global_id++;
    incident->type = INCIDENT_TYPE_CRIME;
    const unitst &place = v ? *v : u;
    incident->x = world.region_x * 48 + place.pos.x;
    incident->y = world.region_y * 48 + place.pos.y;
    incident->z = world.region_z + place.pos.z;
    incident->site = find_site_at(world, place.pos.x, place.pos.y, place.pos.z);
    if (v) fill_party(incident->participants[0], *v);
    fill_party(incident->participants[1], x);
    incident->year = year;
    incident->tick = season_count;
    incident->crime_id = crime->id;
    incident->witnesses.push_back(u.id);
    auto at = std::lower_bound(world.incidents.begin(), world.incidents.end(), incident->id,
                               [](const incidentst *i, int32_t id) { return i->id < id; });
    world.incidents.insert(at, incident);
    learn_of(u, *incident);
}

constexpr int32_t KNOWLEDGE_LEARNED = 3;

bool incident_known(const unitst &u, int32_t incident_id)
{
    const auto names_it = [incident_id](const std::vector<incident_reportst *> &reports) {
        return std::any_of(reports.begin(), reports.end(),
                           [incident_id](const incident_reportst *r) { return r && r->incident_id == incident_id; });
    };
    const history_figurest *figure = u.get_historical_figure();
    return names_it(u.incident_reports) ||
           (figure && figure->info && figure->info->knowledge && names_it(figure->info->knowledge->incident_reports));
}

// The adventurer carries the dead about: the unit learns of each death it
// had no part in, and is moved by it.
void notice_carried_dead(unitst &u, const unitst &carrier)
{
    for (const unit_inventory_itemst *e : carrier.inventory) {
        const auto *body = e ? dynamic_cast<const item_body_componentst *>(e->item) : nullptr;
        if (!body || body->unit_id == -1) continue;
        const unitst *dead = find_unit_by_id(world.units_all, body->unit_id);
        const int32_t at = dead ? id_vector_search(world.incidents, dead->incident_id) : -1;
        if (at < 0) continue;
        incidentst &incident = *world.incidents[size_t(at)];
        if (incident.participants[1].unit_id == u.id || incident_known(u, incident.id)) continue;
        learn_incident(u, incident, KNOWLEDGE_LEARNED, 1);
    }
}

constexpr int32_t TOPIC_ARTIFACT_HELD = 28;  // ids: the artifact, its holder's figure
constexpr size_t KNOWN_TOPICS_KEPT = 200;

// The artifacts a unit shows in the open: those it carries, wears, wields or
// has strapped on or nocked, not those in its pack or stuck in it.
template <typename F> void for_each_shown_artifact(const unitst &x, F &&f)
{
    if (!(x.flags4 & UNIT_FLAGS4_TOOK_ARTIFACT) || x.hist_figure_id == -1) return;
    for (const unit_inventory_itemst *e : x.inventory) {
        if (!e || !e->item || !(e->item->flags & ITEM_FLAG_ARTIFACT)) continue;
        switch (e->mode) {
        case 0: case 1: case 2: case 4: case 10: case 11: break;
        default: continue;
        }
        if (artifact_record_of(*e->item) == nullptr) continue;
        f(*artifact_record_of(*e->item));
    }
}

// The unit remembers who it saw with the artifact, and when; the oldest
// topics make way so that the list never holds more than it keeps.
void note_holder_with_artifact(unitst &u, const unitst &holder, const artifact_recordst &artifact)
{
    std::vector<dated_referencest *> &topics = u.known_topics;
    while (topics.size() >= KNOWN_TOPICS_KEPT) {
        auto oldest = std::min_element(topics.begin(), topics.end(), [](const dated_referencest *a, const dated_referencest *b) {
            const int32_t ay = a ? a->year : -1, by = b ? b->year : -1;
            return ay != by ? ay < by : (a ? a->tick : -1) < (b ? b->tick : -1);
        });
        delete *oldest;
        topics.erase(oldest);
    }
    dated_referencest topic;
    dated_ref_init(topic, TOPIC_ARTIFACT_HELD);
    topic.id[0] = artifact.id;
    topic.id[1] = holder.hist_figure_id;
    topic.qualifier1 = year;
    topic.qualifier2 = season_count;
    u.add_known_topic(topic, year, season_count);
}

// A visitor to the keepstead takes note now and then of the artifacts it
// sees carried about; the keepstead's own people do not.
void note_keepstead_artifacts(unitst &u, const unit_situationst &situation)
{
    if (u.civ_id == -1 || !u.get_player_civ_status() || random_below(100) != 0 || u.is_player_civ_member()) return;
    const int32_t seen = std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN);
    for (int32_t i = 0; i < seen; ++i)
        if (const unitst *x = situation.seen_units[i]; x && x != &u)
            for_each_shown_artifact(*x, [&](const artifact_recordst &a) { note_holder_with_artifact(u, *x, a); });
}

}  // namespace unit_sightings_parts

void note_artifact_holder_seen(unitst &unit, const unitst &holder, const artifact_recordst &artifact)
{
    unit_sightings_parts::note_holder_with_artifact(unit, holder, artifact);
}

void watch_seen_units(unitst &u, const unit_situationst &situation)
{
    using namespace unit_sightings_parts;
    if (gamemode == GAMEMODE_KEEPSTEAD) note_keepstead_artifacts(u, situation);
    if (gamemode != GAMEMODE_ADVENTURE) return;
    const bool drinks_blood = u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE) || u.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER);
    const int32_t seen = std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN);
    for (int32_t i = 0; i < seen; ++i) {
        unitst *x = situation.seen_units[i];
        if (!x || x == &u) continue;
        if (x == world.adventurer && alarming(u.get_cached_relationship_value(*x)) &&
            (closes_in_armed(u, *x) || (x->flags1 & UNIT_FLAGS1_HIDDEN)))
            give_thought(u, THOUGHT_ALARMED, x->id, 100);
        if (const int32_t victim = feeding_victim(*x); victim != -1 && !drinks_blood) witness_feeding(u, *x, victim);
        for_each_shown_artifact(*x, [&](const artifact_recordst &a) { note_artifact_holder_seen(u, *x, a); });
        if (x == world.adventurer) notice_carried_dead(u, *x);
    }
}

namespace unit_sightings_parts {

constexpr int32_t THOUGHT_LONGING = 6;  // missing a loved one, whose figure is its subject
constexpr int32_t KNOWLEDGE_OWN_REUNION = 2;

incidentst *find_reunion(int32_t actor_figure, int32_t victim_figure)
{
    for (incidentst *i : world.incidents)
        if (i && i->type == INCIDENT_TYPE_REUNION && i->participants[1].figure == actor_figure &&
            i->participants[0].figure == victim_figure)
            return i;
    return nullptr;
}

// The figure through whose efforts the two found each other: in adventure
// play the adventurer, when one of them travels in its party; helping them
// meets its need to help.
int32_t reunion_assistant(const unitst &u, const unitst &x)
{
    if (gamemode != GAMEMODE_ADVENTURE) return -1;
    int32_t leader_id = u.relationship_ids[RELATED_PARTY_LEADER];
    if (leader_id == -1) leader_id = x.relationship_ids[RELATED_PARTY_LEADER];
    unitst *leader = leader_id == -1 ? nullptr : find_unit_by_id(world.units_all, leader_id);
    const nemesis_recordst *record = leader ? leader->get_nemesis_record() : nullptr;
    if (!record || !record->flags.is_set(NEMESIS_FLAG_ACTIVE_ADVENTURER) || !record->figure) return -1;
    if (leader->current_soul) satisfy_needs(leader->current_soul->personality, NEED_HELP_SOMEBODY);
    return record->figure->global_id;
}

// The history keeps the reunion where the unit stands: its site, else the
// world region there.
void record_reunion_event(const unitst &u, const unitst &x, int32_t assistant)
{
    auto *event = history_event_hist_figure_reunionst::create(world.history);
    if (u.hist_figure_id != -1) event->group_1_hfid.push_back(u.hist_figure_id);
    if (x.hist_figure_id != -1) event->group_2_hfid.push_back(x.hist_figure_id);
    event->assistant_hfid = assistant;
    if (const world_sitest *site = u.get_current_site()) {
        event->site_id = site->id;
    } else if (world.world_data && u.pos.x >= 0) {
        int16_t rx = -1, ry = -1;
        get_region_square_of_tile(world, rx, ry, u.pos.x, u.pos.y, u.pos.z);
        if (const world_regionst *region = world_get_region_at(world.world_data, rx, ry))
            event->subregion_id = region->id;
    }
}

// The two walk up to each other and embrace: a reunion activity both take
// part in.
void open_reunion_activity(unitst &u, unitst &x)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = ACTIVITY_KIND_REUNION;
    id_vector_insert(activity, world.activities);
    add_unique_to_binary_vector(activity->id, u.activities);
    add_unique_to_binary_vector(activity->id, x.activities);
    auto *event = new activity_event_reunionst();
    event->event_id = activity->next_event_id++;
    event->activity_id = activity->id;
    for (int32_t figure : {u.hist_figure_id, x.hist_figure_id})
        if (figure != -1) add_unique_to_binary_vector(figure, event->participants);
    add_unique_to_binary_vector(u.id, event->participant_units);
    add_unique_to_binary_vector(x.id, event->participant_units);
    event->start_year = year;
    event->start_tick = season_count;
    activity->events.push_back(event);
}

constexpr int32_t JOURNEY_SETTLE_WITH_KIN = 23, JOURNEY_ESCORT_TO_KIN = 24;
// An escort's journey keeps the identity of the one it seeks where other
// journeys keep an entity.
constexpr int JOURNEY_IDENTITY_ID = JOURNEY_ENTITY_ID;
constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;

bool has_journey(const agreementst &agreement, int32_t sub_kind)
{
    return std::any_of(agreement.details.begin(), agreement.details.end(), [&](const agreement_detailst *d) {
        return d && d->type == 0 && d->payload && !d->payload->values.empty() &&
               d->payload->values[JOURNEY_SUB_KIND] == sub_kind;
    });
}

// The professions a figure keeps when it settles down: crafts of the road,
// the learned and the trades of a town.
bool keeps_profession_when_settling(int16_t p)
{
    return p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || p == PROFESSION_MERCHANT || p == PROFESSION_THIEF ||
           (p >= PROFESSION_MONSTER_SLAYER && p <= PROFESSION_MERCENARY) ||
           (p >= PROFESSION_PERFORMER && p <= PROFESSION_SCRIBE) ||
           (p >= PROFESSION_TAVERN_KEEPER && p <= PROFESSION_MESSENGER);
}

bool is_site_government(int32_t entity_id)
{
    const historical_entityst *e = get_entity_by_id(world.entities, entity_id);
    return e && e->type == ENTITY_TYPE_SITE_GOVERNMENT;
}

// The figure stays with the one it found: it leaves the places and the
// governments it belonged to and takes up the other's, and where the other
// lives.
void settle_with(history_figurest &figure, const history_figurest &other)
{
    while (!figure.site_links.empty()) figure.remove_site_link(figure.site_links.size() - 1);
    if (!keeps_profession_when_settling(figure.u_type)) figure.u_type = PROFESSION_STANDARD;
    for (size_t i = figure.entity_links.size(); i-- > 0;) {
        if (i >= figure.entity_links.size()) continue;
        const histfig_entity_linkst *link = figure.entity_links[i];
        const int16_t kind = link ? int16_t(link->get_type()) : -1;
        if ((kind == HISTFIG_ENTITY_LINK_MEMBER || kind == HISTFIG_ENTITY_LINK_SLAVE ||
             kind == HISTFIG_ENTITY_LINK_PRISONER || kind == HISTFIG_ENTITY_LINK_POSITION) &&
            is_site_government(link->entity_id))
            figure.remove_entity_links(kind, link->entity_id);
    }
    for (const histfig_entity_linkst *link : other.entity_links)
        if (link && link->get_type() == HISTFIG_ENTITY_LINK_MEMBER)
            figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, link->entity_id, link->link_strength);
    for (const histfig_site_linkst *link : other.site_links) {
        const histfig_site_link_type kind = link ? link->get_type() : HISTFIG_SITE_LINK_NONE;
        if (kind < HISTFIG_SITE_LINK_HANGOUT || kind > HISTFIG_SITE_LINK_PRISON_SITE_BUILDING_PROFILE) continue;
        histfig_site_linkst *copy = make_histfig_site_link(kind);
        if (!copy) continue;
        copy->site_id = link->site_id;
        copy->sub_id = link->sub_id;
        copy->entity_id = link->entity_id;
        copy->occupation_id = link->occupation_id;
        figure.site_links.push_back(copy);
    }
    const histfig_state_profilest *where = other.get_whereabouts();
    if (where && where->state == 1) {
        if (!figure.info) figure.info = new histfig_infost();
        if (!figure.info->whereabouts) figure.info->whereabouts = new histfig_state_profilest();
        *figure.info->whereabouts = *where;
    }
}

// A unit leaves the party it travels with; a leader no longer on the map
// is only forgotten.
void leave_party(unitst &member)
{
    int32_t leader_id = member.relationship_ids[RELATED_PARTY_LEADER];
    if (leader_id == -1) leader_id = member.group_leader_id;
    member.relationship_ids[RELATED_PARTY_LEADER] = -1;
    if (unitst *leader = leader_id == -1 ? nullptr : find_unit_by_id(world.units_all, leader_id))
        member.leave_party_of(*leader);
}

// Of two found again, one travelling in a party that meant to bring it home
// leaves it and settles where the other lives.
void end_journey_home(unitst &u, unitst &x)
{
    const bool u_in_party = u.relationship_ids[RELATED_PARTY_LEADER] != -1;
    if (u_in_party == (x.relationship_ids[RELATED_PARTY_LEADER] != -1)) return;
    unitst &member = u_in_party ? u : x;
    const unitst &other = u_in_party ? x : u;
    history_figurest *figure = member.get_historical_figure();
    const agreementst *agreement = membership_agreement(figure);
    if (!agreement || !has_journey(*agreement, JOURNEY_SETTLE_WITH_KIN)) return;
    leave_party(member);
    if (const history_figurest *theirs = other.get_historical_figure()) settle_with(*figure, *theirs);
}

// The identity a unit goes by: its figure's assumed one, else the one the
// unit itself wears; -1 when it goes by its own name.
int32_t current_identity_of(const unitst &u)
{
    const history_figurest *figure = u.get_historical_figure();
    if (figure && figure->info && figure->info->current_identity_id != -1) return figure->info->current_identity_id;
    return u.identity_id;
}

// Whether an escort's journey was to find one of the two: by figure, or, when
// it was sent after someone known only by an assumed name, by that identity.
bool names_either(const std::vector<int32_t> &journey, const unitst &u, const unitst &x)
{
    const int32_t named = journey[JOURNEY_FIGURE_ID];
    if (named != -1) return named == u.hist_figure_id || named == x.hist_figure_id;
    const int32_t identity = journey.size() > size_t(JOURNEY_IDENTITY_ID) ? journey[JOURNEY_IDENTITY_ID] : -1;
    if (identity == -1) return false;
    return identity == current_identity_of(u) || identity == current_identity_of(x);
}

// The helper's companions who came along only to bring one of the two to
// the other have done what they came for.
void release_escorts(const unitst &u, const unitst &x, int32_t helper_id)
{
    history_figurest *helper = helper_id == -1 ? nullptr : world.history.find_figure(helper_id);
    if (!helper) return;
    std::vector<int32_t> released;
    for (const histfig_hf_linkst *link : helper->histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_COMPANION) continue;
        const agreementst *agreement = nullptr;
        for (const agreementst *a : world.agreements)
            if (a && a->id == link->companion_values[0]) agreement = a;
        if (!agreement || agreement->details.empty()) continue;
        const agreement_detailst *first = agreement->details.front();
        if (!first || first->type != 0 || !first->payload || first->payload->values.size() <= JOURNEY_FIGURE_ID ||
            first->payload->values[JOURNEY_SUB_KIND] != JOURNEY_ESCORT_TO_KIN)
            continue;
        if (names_either(first->payload->values, u, x)) released.push_back(link->target_hf);
    }
    for (int32_t companion_id : released) {
        if (const history_figurest *companion = world.history.find_figure(companion_id))
            if (unitst *unit = companion->unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, companion->unit_id))
                leave_party(*unit);
        helper->remove_hf_links(HISTFIG_HF_LINK_COMPANION, companion_id);
    }
}

// The unit finds the loved one it missed among those it sees: the longing
// is over, the history keeps the reunion, the meeting is an incident both
// may tell of, and the two go to embrace.
void reunite(unitst &u, unitst &x)
{
    if (incidentst *known = find_reunion(x.hist_figure_id, u.hist_figure_id)) {
        learn_incident(u, *known, KNOWLEDGE_LEARNED, 0);
        return;
    }
    const int32_t assistant = reunion_assistant(u, x);
    record_reunion_event(u, x, assistant);
    auto *incident = new incidentst();
    incident->id = next_incident_global_id++;
    incident->type = INCIDENT_TYPE_REUNION;
    incident->x = world.region_x * 48 + u.pos.x;
    incident->y = world.region_y * 48 + u.pos.y;
    incident->z = world.region_z + u.pos.z;
    incident->site = find_site_at(world, u.pos.x, u.pos.y, u.pos.z);
    if (world.world_data && u.pos.x >= 0) {
        int16_t rx = -1, ry = -1;
        get_region_square_of_tile(world, rx, ry, u.pos.x, u.pos.y, u.pos.z);
        if (const world_regionst *region = world_get_region_at(world.world_data, rx, ry)) incident->region = region->id;
    }
    // The helper is the third party: those who think well of it owe it
    // the reunion.
    incident->participants[2].figure = incident->participants[2].known_figure = assistant;
    fill_party(incident->participants[1], u);
    fill_party(incident->participants[0], x);
    incident->year = year;
    incident->tick = season_count;
    auto at = std::lower_bound(world.incidents.begin(), world.incidents.end(), incident->id,
                               [](const incidentst *i, int32_t id) { return i->id < id; });
    world.incidents.insert(at, incident);
    learn_incident(u, *incident, KNOWLEDGE_OWN_REUNION, 0);
    open_reunion_activity(u, x);
    end_journey_home(u, x);
    release_escorts(u, x, assistant);
}

constexpr int32_t THOUGHT_HATED_VERMIN = 124, THOUGHT_LIKED_VERMIN = 125, THOUGHT_MICROBES = 126;
constexpr int16_t PREFERENCE_HATED_CREATURE = 3, PREFERENCE_LIKED_CREATURE = 1;
constexpr int32_t CASTE_FLAG_AIRBORNE = 19;
constexpr int32_t CREATURE_FLAG_SWARM_A = 6, CREATURE_FLAG_SWARM_B = 7, CREATURE_FLAG_HARMLESS = 63;

bool prefers(const unitst &u, int16_t type, int32_t race)
{
    if (!u.current_soul) return false;
    for (const unit_preference *p : u.current_soul->preferences)
        if (p && p->type == type && p->ids[0] == race) return true;
    return false;
}

}  // namespace unit_sightings_parts

void notice_vermin(unitst &u)
{
    using namespace unit_sightings_parts;
    if (random_below(300) != 0) return;
    std::vector<std::pair<int16_t, int16_t>> kinds;
    for (const verminst *v : world.vermin_colonies) {
        if (!v || v->z != u.pos.z || std::abs(v->x - u.pos.x) >= 2 || std::abs(v->y - u.pos.y) >= 2) continue;
        const caste_rawst *caste = world.raws.creatures.get_caste(v->race, v->caste);
        const creature_rawst *creature = world.raws.creatures.get_creature(v->race);
        const bool tiny = (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_VERMIN_MICRO)) ||
                          (creature && (creature->flags.is_set(CREATURE_FLAG_SWARM_A) ||
                                        creature->flags.is_set(CREATURE_FLAG_SWARM_B)));
        // The smallest are noticed only where the unit stands.
        if (tiny && (v->x != u.pos.x || v->y != u.pos.y)) continue;
        const std::pair<int16_t, int16_t> kind{v->race, v->caste};
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    for (const auto &[race, caste_id] : kinds) {
        const caste_rawst *caste = world.raws.creatures.get_caste(race, caste_id);
        const creature_rawst *creature = world.raws.creatures.get_creature(race);
        if (prefers(u, PREFERENCE_HATED_CREATURE, race))
            give_thought(u, THOUGHT_HATED_VERMIN, race, 100);
        else if (prefers(u, PREFERENCE_LIKED_CREATURE, race))
            give_thought(u, THOUGHT_LIKED_VERMIN, race, 100);
        else if (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_VERMIN_MICRO) &&
                 caste->caste_flags.is_set(CASTE_FLAG_AIRBORNE) &&
                 !(creature && creature->flags.is_set(CREATURE_FLAG_HARMLESS)))
            give_thought(u, THOUGHT_MICROBES, race, 100);
    }
}

void hold_reunions(unitst &u, const unit_situationst &situation)
{
    using namespace unit_sightings_parts;
    if (!u.current_soul || situation.seen_count <= 0) return;
    std::vector<emotion_entryst *> &emotions = u.current_soul->personality.emotions;
    if (std::none_of(emotions.begin(), emotions.end(),
                     [](const emotion_entryst *e) { return e && e->kind == THOUGHT_LONGING; }))
        return;
    std::vector<unitst *> found;
    const int32_t seen = std::min<int32_t>(situation.seen_count, SITUATION_MAX_SEEN);
    for (int32_t i = 0; i < seen; ++i) {
        unitst *x = situation.seen_units[i];
        if (!x || x->hist_figure_id == -1) continue;
        for (emotion_entryst *e : emotions) {
            if (!e || e->kind != THOUGHT_LONGING || e->subject != x->hist_figure_id) continue;
            *e = emotion_entryst();
            found.push_back(x);
        }
    }
    for (unitst *x : found) reunite(u, *x);
}
