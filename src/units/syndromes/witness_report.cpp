/*
 * Carries a witness's account into the records of the incident and its crime. The entry point at
 * the end resolves the record's ids, announces an undiscovered death, and for a theft follows the
 * watched item through three steps: telling the units tied to it, marking it, announcing it. The
 * marks in the item's status are the shared state that stops a repeat, so the telling has to come
 * before the marking. Last, the crimes are dated as reported and a guard is sought to receive the
 * written report.
 */
#include "units/syndromes/witness_report.h"

#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "history/crime.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "units/syndromes/death_report.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t KNOWLEDGE_KIND_TIED_TO_ITEM = 4;
enum : uint32_t {
    TRACKED_MISSING = 1u << 1,
    TRACKED_MOVED = 1u << 2,
    TRACKED_SEEN_STOLEN = 1u << 3,
    TRACKED_SEEN_HANDED_OFF = 1u << 4,
    TRACKED_ANY = TRACKED_MISSING | TRACKED_MOVED | TRACKED_SEEN_STOLEN | TRACKED_SEEN_HANDED_OFF,
};
// Values of a record's kind; mark_item refuses others, so such a record leaves the item unmarked
// and unannounced.
enum : int32_t { WITNESS_SAW_DEED = 0, WITNESS_FOUND_MISSING = 2, WITNESS_FOUND_MOVED = 3 };
constexpr int16_t ANNOUNCEMENT_CRIME_WITNESS_HANDOFF = 332;
constexpr int16_t ANNOUNCEMENT_CRIME_WITNESS_STOLEN = 333;
constexpr int16_t ANNOUNCEMENT_CRIME_WITNESS_ITEM_MOVED = 334;
constexpr int16_t ANNOUNCEMENT_CRIME_WITNESS_ITEM_MISSING = 335;

template <class T>
T *find_by_id(const std::vector<T *> &list, int32_t id)
{
    const int32_t at = id_vector_search(list, id);
    return at >= 0 ? list[(size_t)at] : nullptr;
}

bool unit_gone(const unitst *u) { return !u || (u->flags1 & UNIT_FLAGS1_INACTIVE); }

// Whether the unit already knows of the incident (or the related one) as a
// witness would.
bool already_knows(const unitst &u, int32_t incident, int32_t related)
{
    // A unit with a historical figure is judged by the figure's knowledge alone, and knows nothing
    // when the figure has none; the unit's own list serves only units without a figure.
    const history_figurest *figure = u.get_historical_figure();
    const std::vector<incident_reportst *> *known = &u.incident_reports;
    if (figure && figure->info && figure->info->knowledge) known = &figure->info->knowledge->incident_reports;
    else if (figure) return false;
    // Only reports of kind 0 count, so the kind 4 report made by tell_those_tied does not make a
    // unit count as knowing.
    for (const incident_reportst *r : *known)
        if (r && r->kind == 0 && (r->incident_id == incident || (related != -1 && r->incident_id == related))) return true;
    return false;
}

// Those tied to the item learn that it was taken.
void tell_those_tied(const unitst &witness, incidentst &incident, const tracked_itemst &tracked)
{
    // A mark already on the item ends the telling. follow_theft therefore calls this before
    // mark_item, which would otherwise set one first.
    if (tracked.status & TRACKED_ANY) return;
    for (const tracked_item_slotst &slot : tracked.slots) {
        if (slot.unit_id == -1) break;
        unitst *u = find_unit_by_id(world.units_all, slot.unit_id);
        if (unit_gone(u) || u == &witness || already_knows(*u, incident.id, incident.related_incident)) continue;
        auto *report = new incident_reportst();
        report->incident_id = incident.id;
        report->second_id = incident.crime_id;
        report->kind = KNOWLEDGE_KIND_TIED_TO_ITEM;
        report->year = year;
        report->tick = season_count;
        for (int32_t i = 0; i < 3; ++i) report->other_ids[i] = slot.values[i];
        // These two go to the incident, not the report, and each unit told overwrites them, so the
        // last one's values remain.
        incident.item_slot_values[0] = slot.values[4];
        incident.item_slot_values[1] = slot.values[5];
        u->add_event_to_knowledge(report);
    }
}

// False when the item already carries the mark this kind of witness would give.
bool mark_item(tracked_itemst &tracked, int32_t kind, bool related)
{
    uint32_t &s = tracked.status;
    switch (kind) {
    case WITNESS_SAW_DEED:
        if (related) {
            // A handoff can still be added to an item marked as seen stolen, but not the other way
            // round.
            if (s & TRACKED_SEEN_HANDED_OFF) return false;
            s |= TRACKED_SEEN_HANDED_OFF;
        } else {
            if (s & (TRACKED_SEEN_STOLEN | TRACKED_SEEN_HANDED_OFF)) return false;
            s |= TRACKED_SEEN_STOLEN;
        }
        return true;
    case WITNESS_FOUND_MISSING:
        if (s & TRACKED_ANY) return false;
        s |= TRACKED_MISSING;
        return true;
    case WITNESS_FOUND_MOVED:
        // A missing item may later be found moved: status 2 becomes 2 | 4 = 6, after which a
        // second find of either sort is refused.
        if (s & (TRACKED_MOVED | TRACKED_SEEN_STOLEN | TRACKED_SEEN_HANDED_OFF)) return false;
        s |= TRACKED_MOVED;
        return true;
    default: return false;
    }
}

void announce_theft(const itemst &item, int32_t kind, bool related, const witness_recordst &record)
{
    // Thefts of ordinary items are marked and reported but not announced.
    if (!(item.flags & ITEM_FLAG_ARTIFACT)) return;
    const char *words = nullptr;
    int16_t type = -1;
    if (kind == WITNESS_SAW_DEED && related) {
        words = " was seen being passed to a thief!";
        type = ANNOUNCEMENT_CRIME_WITNESS_HANDOFF;
    } else if (kind == WITNESS_SAW_DEED) {
        words = " was seen being stolen!";
        type = ANNOUNCEMENT_CRIME_WITNESS_STOLEN;
    } else if (kind == WITNESS_FOUND_MISSING) {
        words = " is missing from its proper place!";
        type = ANNOUNCEMENT_CRIME_WITNESS_ITEM_MISSING;
    } else {
        // Only the moved kind gets here, since mark_item has turned unknown kinds away.
        words = " has been moved from its proper place!";
        type = ANNOUNCEMENT_CRIME_WITNESS_ITEM_MOVED;
    }
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text;
    item.get_full_name(text, 0, 0);
    announcement_requestst request;
    request.type = type;
    request.color = 4;
    request.bright = 1;
    request.display_time = 2000;
    request.pos = {record.x, record.y, record.z};
    add_announcement(world.reports, text + words, request);
}

// The theft of a watched item: the item's marks, those tied to it, and the
// announcement of an artifact.
void follow_theft(const unitst &witness, incidentst &incident, const crimest &crime, bool related,
                  const witness_recordst &record)
{
    for (tracked_itemst &tracked : plotinfo.tracked_items) {
        // Either of the item's two crime ids may match; the first item that does is handled and
        // the search ends there.
        if (tracked.crime_ids[0] != crime.id && tracked.crime_ids[1] != crime.id) continue;
        itemst *item = find_item_by_id(world.items.all_items, tracked.item_id);
        if (!item) return;
        if (tracked.slots[0].unit_id != -1) tell_those_tied(witness, incident, tracked);
        // Without a new mark there is no announcement, so a second witness of the same sort stays
        // silent.
        if (!mark_item(tracked, record.kind, related)) return;
        announce_theft(*item, record.kind, related, record);
        return;
    }
}

void mark_reported(crimest &crime)
{
    // Set again on each report, so the date is that of the latest one.
    crime.flags |= CRIME_FLAG_REPORTED;
    crime.report_year = year;
    crime.report_tick = season_count;
}

witness_reportst make_report(const unitst &witness, const witness_recordst &record, int32_t accused,
                             const int32_t values[3], bool has_extra, int32_t extra)
{
    witness_reportst r;
    const int32_t front[5] = {record.incident_id, record.crime_id, record.kind, record.value3, record.value4};
    for (int32_t i = 0; i < 5; ++i) r.record_values[i] = front[i];
    r.reporter_unit_id = witness.id;
    r.reporter_figure_id = r.reporter_figure_id2 = witness.hist_figure_id;
    // The reporter goes by its identity when it has one and by its figure otherwise; only one of
    // the two fields is filled in here.
    if (witness.identity_id != -1)
        r.identity_id = witness.identity_id;
    else
        r.identity_figure_id = witness.hist_figure_id;
    r.accused_unit_id = accused;
    for (int32_t i = 0; i < 3; ++i) r.values[i] = values[i];
    r.has_extra = has_extra;
    r.extra = extra;
    r.year = year;
    r.tick = season_count;
    return r;
}

// The first guard member with a living unit of the keepstead takes the report.
void file_with_guard(const unitst &witness, const witness_recordst &record, crimest &crime, crimest *related)
{
    for (const guard_memberst &member : plotinfo.guard_members) {
        unitst *guard = get_unit_by_figure_id(world.units_all, member.figure_id);
        if (unit_gone(guard) || !guard->is_player_civ_member()) continue;
        // Only a witness of the deed itself names a culprit; for an item found missing or moved
        // the accused stays -1.
        int32_t accused = -1;
        if (record.kind == WITNESS_SAW_DEED) {
            accused = crime.accused_unit_id;
            // When the accused is the witness or this guard, nothing is filed for either crime and
            // no further guard is tried.
            if (accused == witness.id || accused == guard->id) return;
        }
        crime.reports.push_back(
            make_report(witness, record, accused, record.report_values, record.has_report_extra, record.report_extra));
        // This report names the related crime's own accused whatever the witness kind, and carries
        // the record's second set of values.
        if (related && related->accused_unit_id != witness.id && related->accused_unit_id != guard->id)
            related->reports.push_back(make_report(witness, record, related->accused_unit_id, record.related_values,
                                                   record.has_related_extra, record.related_extra));
        return;
    }
}

}  // namespace

void report_witnessed_crime(unitst &witness, const witness_recordst *record)
{
    if (!record) return;
    incidentst *incident = find_by_id(world.incidents, record->incident_id);
    crimest *crime = find_by_id(world.crimes, record->crime_id);
    if (!incident || !crime) return;
    crimest *related_crime = nullptr;
    // An id of -1 stands for no related incident. The related crime is reached through that
    // incident and may still be null.
    incidentst *related = incident->related_incident != -1 ? find_by_id(world.incidents, incident->related_incident) : nullptr;
    if (related) related_crime = find_by_id(world.crimes, related->crime_id);

    if (!(incident->flags & INCIDENT_FLAG_DISCOVERED) && incident->type == INCIDENT_TYPE_DEATH) {
        unitst *victim = find_unit_by_id(world.units_all, incident->participants[0].unit_id);
        if (victim) announce_death(*victim, false, incident->death_cause);
    }
    // The mere presence of a related incident makes a seen theft count as a handoff in the marking
    // and the wording.
    if (incident->type == INCIDENT_TYPE_CRIME && crime->kind == CRIME_KIND_THEFT)
        follow_theft(witness, *incident, *crime, related != nullptr, *record);
    // Done before a guard is sought, so the crimes count as reported even when no guard takes the
    // report.
    mark_reported(*crime);
    if (related_crime) mark_reported(*related_crime);
    file_with_guard(witness, *record, *crime, related_crime);
}
