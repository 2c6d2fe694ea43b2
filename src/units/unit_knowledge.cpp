/*
 * Keeps lists of learned topics free of what newer knowledge has made obsolete, and records
 * incidents a unit learns of. Filing a topic compares it with the entries both ways through
 * topic_is_superseded_by: entries it outdates are marked and their slots reused, and it is dropped
 * if an entry outdates it. Units file topics through add_known_topic, while learn_incident goes
 * through add_event_to_knowledge. Both clear the unit's pair cache when something was added or
 * changed.
 */
#include "units/unit_knowledge.h"

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t INCIDENT_TYPE_RUMOURED = 7;

// Strictly before: equal dates give false, so callers that negate it accept the same tick.
bool date_before(int32_t y1, int32_t t1, int32_t y2, int32_t t2) { return y1 < y2 || (y1 == y2 && t1 < t2); }

const incidentst *incident(int32_t id) { return id == -1 ? nullptr : find_in_id_vector(world.incidents, id); }

// Which id holds the subject depends on the kind; -1 stands for none.
int32_t topic_subject(const dated_referencest &r)
{
    switch (r.kind) {
    case 2: {
        const incidentst *i = incident(r.id[1]);
        // The incident's first value, which its discovery year fills.
        return i ? i->discovered_year : -1;
    }
    case 3:
    case 14:
    case 15: return r.id[0];
    case 12:
    case 16: return -1;
    default: return r.kind > 17 ? -1 : r.id[1];
    }
}

bool in(int32_t kind, int32_t lo, int32_t hi) { return kind >= lo && kind <= hi; }
bool subject_kind(int32_t k) { return k == 0 || k == 3 || in(k, 11, 15); }
bool rumour_kind(int32_t k) { return in(k, 25, 28) || k == 33; }

// A rumour about the detail key is answered by an incident of the rumoured
// kind about it that is not older.
bool incident_answers_rumour(const incidentst *i, int32_t key, int32_t year, int32_t tick)
{
    return i && i->type == INCIDENT_TYPE_RUMOURED && i->detail_key == key && !date_before(i->year, i->tick, year, tick);
}

} // namespace

// Not symmetric: a is the topic that may fall, b the one that may replace it. A b dated before a
// is turned down at once, except when both are of kind 2, where the dates of their incidents are
// compared instead.
bool topic_is_superseded_by(const dated_referencest &a, const dated_referencest &b)
{
    // The topic's own date is held in the two qualifiers.
    if (!(a.kind == 2 && b.kind == 2) && date_before(b.qualifier1, b.qualifier2, a.qualifier1, a.qualifier2))
        return false;
    const int32_t ak = a.kind, bk = b.kind;
    if (subject_kind(ak)) return subject_kind(bk) && topic_subject(a) == topic_subject(b);
    if (ak == 1) return bk == 1 && a.id[0] == b.id[0];
    if (ak == 2) {
        const incidentst *ia = incident(a.id[1]);
        if (bk == 2) {
            const incidentst *ib = incident(b.id[1]);
            // An incident that can't be found on either side leaves the topic standing.
            return ia && ib && ia->type == INCIDENT_TYPE_RUMOURED && ib->type == INCIDENT_TYPE_RUMOURED &&
                   ia->detail_key == ib->detail_key && !date_before(ib->year, ib->tick, ia->year, ia->tick);
        }
        if (in(bk, 25, 33))
            return ia && ia->type == INCIDENT_TYPE_RUMOURED && ia->detail_key == b.id[0] &&
                   !date_before(b.qualifier1, b.qualifier2, ia->year, ia->tick);
        return false;
    }
    if (ak == 4 || ak == 5) return (bk == 4 || bk == 5) && topic_subject(a) == topic_subject(b);
    // Kinds 9 and 17 replace each other but not their own kind. They share id[1], and id[2] of a 9
    // matches id[0] of a 17; the test for 17 below is the mirror of this one.
    if (ak == 9) return bk == 17 && b.id[1] == a.id[1] && b.id[0] == a.id[2];
    if (ak == 16) return bk == 16 && b.id[2] == a.id[2] && b.id[3] == a.id[3];
    if (ak == 17) return bk == 9 && b.id[1] == a.id[1] && b.id[2] == a.id[0];
    if (in(ak, 18, 24)) {
        if (!in(bk, 18, 24) || a.id[0] == -1 || b.id[0] == -1) return false;
        // The pair counts in either order: ids 3 and 8 are matched by 3 and 8 or by 8 and 3.
        return (a.id[0] == b.id[0] && a.id[2] == b.id[2]) || (a.id[0] == b.id[2] && a.id[2] == b.id[0]);
    }
    if (rumour_kind(ak) || in(ak, 29, 32)) {
        if (bk == 2 && incident_answers_rumour(incident(b.id[1]), a.id[0], a.qualifier1, a.qualifier2)) return true;
        if (rumour_kind(bk) && a.id[0] == b.id[0]) return true;
        // Kinds 29 to 32 also give way to an equal reference, but only to one of a strictly later
        // date.
        return in(ak, 29, 32) && dated_ref_equal(a, b) && date_before(a.qualifier1, a.qualifier2, b.qualifier1, b.qualifier2);
    }
    return false;
}

int32_t knowledge_list_add_or_update(std::vector<dated_referencest *> &list, const dated_referencest &reference,
                                     int32_t year, int32_t tick)
{
    if (reference.kind == -1) return 2;
    dated_referencest *free_slot = nullptr;
    for (dated_referencest *entry : list) {
        if (dated_ref_equal(*entry, reference) && entry->qualifier1 == reference.qualifier1 &&
            entry->qualifier2 == reference.qualifier2) {
            // A known topic that was superseded is not brought back by hearing it again.
            if (entry->flags & DATED_REF_FLAG_SUPERSEDED) return 2;
            // Learned in year 100 and now reported as learned in year 99: the entry takes the
            // earlier date.
            if (date_before(year, tick, entry->year, entry->tick)) {
                entry->year = year;
                entry->tick = tick;
                return 1;
            }
            return 2;
        }
        // The walk goes on after a hit, so several entries can be marked in one call. The last
        // marked one met becomes the slot, and the others stay for later topics.
        if (topic_is_superseded_by(*entry, reference)) {
            entry->flags |= DATED_REF_FLAG_SUPERSEDED;
            free_slot = entry;
        } else if (topic_is_superseded_by(reference, *entry)) {
            return 2;
        } else if (entry->flags & DATED_REF_FLAG_SUPERSEDED) {
            free_slot = entry;
        }
    }
    if (!free_slot) {
        free_slot = new dated_referencest();
        list.push_back(free_slot);
    }
    *free_slot = reference;
    // The copy above also brought the reference's own flags and learned date, so these are set
    // after it.
    free_slot->flags = 0;
    free_slot->year = year;
    free_slot->tick = tick;
    return 0;
}

void unitst::add_event_to_knowledge(incident_reportst *report)
{
    nemesis_recordst *record = nullptr;
    for (general_refst *ref : general_refs)
        if (ref->get_type() == GENERAL_REF_IS_NEMESIS) {
            record = ref->get_nemesis();
            break;
        }
    // In adventure mode a unit whose nemesis record has a figure and flag 0 set keeps its reports
    // with the figure; otherwise they stay with the unit. Only the first nemesis reference is
    // looked at.
    if (gamemode == GAMEMODE_ADVENTURE && record && record->figure && record->flags.is_set(0))
        record->figure->ensure_knowledge().incident_reports.push_back(report);
    else
        incident_reports.push_back(report);
    clear_pair_cache_entries();
}

int32_t unitst::add_known_topic(const dated_referencest &topic, int32_t learned_year, int32_t learned_tick)
{
    const int32_t result = knowledge_list_add_or_update(known_topics, topic, learned_year, learned_tick);
    // A result of 2 means the list is as it was, so the cache still holds.
    if (result != 2) clear_pair_cache_entries();
    return result;
}

void learn_incident(unitst &unit, incidentst &incident, int32_t kind, int32_t involvement)
{
    auto *report = new incident_reportst();
    report->incident_id = incident.id;
    // The incident must have at least one participant, as the first is read here.
    report->second_id = incident.participants[0].figure;
    report->kind = kind;
    report->year = year;
    report->tick = season_count;
    incident.discovered_year = year;
    incident.discovered_tick = season_count;
    // Hands the report over to the list that keeps it, before the unit reacts to the incident.
    unit.add_event_to_knowledge(report);
    unit.react_to_event_record(incident, involvement);
}
