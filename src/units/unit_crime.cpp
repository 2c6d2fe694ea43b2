// A crime recorded with its witnesses, and what a unit feels about the
// buildings it stands by.

#include <algorithm>
#include <cmath>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/syndromes/death_report.h"
#include "units/unit_knowledge.h"
#include "units/unit_lookup.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

constexpr int32_t CRIME_MURDER = 4;
constexpr int32_t MAX_WITNESSES = 100;
constexpr int32_t WITNESS_RANGE = 10;
constexpr int32_t BUILDING_VALUE_CAP = 20000;

void fill_party(incident_participantst &party, const unitst &u)
{
    party.unit_id = u.id;
    party.figure = u.hist_figure_id;
    party.known_figure = u.hist_figure_id;
}

} // namespace

bool unitst::may_witness(const unitst &perpetrator) const
{
    if ((flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED)) || this == &perpetrator) return false;
    if (unconscious > 0) return false;
    // The cast is there because get_sight_level is not a const method.
    if (const_cast<unitst *>(this)->get_sight_level() == 0) return false;
    if (!is_member_or_guest()) return false;
    if (pos.z != perpetrator.pos.z) return false;
    const double dx = pos.x - perpetrator.pos.x, dy = pos.y - perpetrator.pos.y;
    // The distance is truncated before the test, so 9 across and 4 down, about 9.85, still counts
    // as 9, while 6 and 8 make exactly 10 and fail.
    if ((int32_t)std::sqrt(dx * dx + dy * dy) >= WITNESS_RANGE) return false;
    // The line of sight between them joins with the sight code; until then
    // an open view is assumed.
    return !undead_info && can_learn();
}

// This unit is the perpetrator. The result is null outside keepstead mode, for a unit neither
// member nor guest, and for murder. Otherwise the incident returned also stands in
// world.incidents, which keeps the pointer, so a caller may read it but must not delete it.
incidentst *unitst::report_crime(int16_t kind, unitst *victim)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || !is_member_or_guest()) return nullptr;
    // Whether the law of the keepstead's group punishes the kind is read from
    // its ethics once groups keep them; until then every crime is recorded.
    if (kind == CRIME_MURDER) return nullptr;
    std::vector<unitst *> witnesses;
    for (unitst *w : world.units_active) {
        // Tested before each unit, so the list stops at 100 and holds the first ones in the order
        // of units_active.
        if ((int32_t)witnesses.size() >= MAX_WITNESSES) break;
        if (w->may_witness(*this)) witnesses.push_back(w);
    }
    auto *incident = new incidentst();
    incident->id = next_incident_global_id++;
    incident->type = INCIDENT_TYPE_CRIME;
    // Slot 0 is the victim and slot 1 the perpetrator, the same layout come_upon_displayed_corpse
    // reads when it leaves out the killer. Without a victim slot 0 keeps its defaults.
    if (victim) fill_party(incident->participants[0], *victim);
    fill_party(incident->participants[1], *this);
    for (const unitst *w : witnesses) incident->witnesses.push_back(w->id);
    incident->year = year;
    incident->tick = season_count;
    // The incidents stay sorted by id, which this binary search depends on.
    auto at = std::lower_bound(world.incidents.begin(), world.incidents.end(), incident->id,
                               [](const incidentst *i, int32_t id) { return i->id < id; });
    world.incidents.insert(at, incident);
    // The reports come after the insertion, so that the incident they name can already be found by
    // its id.
    for (unitst *w : witnesses) {
        auto *report = new incident_reportst();
        report->incident_id = incident->id;
        report->second_id = incident->crime_id;
        report->kind = 0;
        report->year = year;
        report->tick = season_count;
        w->add_event_to_knowledge(report);
    }
    return incident;
}

// A value of 5000 gives 15 for a building neither owned nor arranged, 30 for one that is either,
// and 75 for one that is both. Values stop at 20000, so the first three cases end at 30, 60 and
// 60, and only the last can reach the limit of 100, from 7500 on.
void admiration_thought(int32_t value, bool owned, bool arranged, int32_t &kind, int32_t &strength)
{
    const int32_t v = std::min(value, BUILDING_VALUE_CAP);
    if (!owned && !arranged) {
        kind = 27;
        strength = std::min(v / 1000 + 10, 100);
    } else if (owned && !arranged) {
        kind = 28;
        strength = std::min(v / 500 + 20, 100);
    } else if (!owned) {
        kind = 29;
        strength = std::min(v / 500 + 20, 100);
    } else {
        kind = 30;
        strength = std::min(v / 100 + 25, 100);
    }
}

namespace {

// Building types that only a design makes worth admiring: workplaces, works
// of the ground and machinery.
bool admired_only_with_design(int16_t type)
{
    // Every type above 53 needs a design as well; the lower ones not listed, 53 among them, are
    // admired without.
    switch (type) {
    case 4: case 5: case 6: case 7: case 13: case 18: case 19: case 20: case 21: case 25: case 29: case 30:
    case 32: case 34: case 40: case 41: case 42: case 47: case 48: case 49: case 50: case 52: return true;
    default: return type > 53;
    }
}

bool in_meeting_hall(const buildingst &b)
{
    constexpr int32_t ZONE_FLAG_HALL_ACTIVE = 1 << 3;
    for (const building_civzonest *zone : b.relations)
        if (zone && zone->type == CIVZONE_TYPE_MEETING_HALL && (zone->zone_flags & ZONE_FLAG_HALL_ACTIVE)) return true;
    return false;
}

constexpr int32_t THOUGHT_VIEWED_OWN_DISPLAY = 234, THOUGHT_VIEWED_DISPLAY = 235;
constexpr int32_t TOPIC_KIND_ARTIFACT_SEEN = 25;
// The 0 matches the kind that report_crime gives its witnesses, so one who saw the deed counts
// here as informed already.
constexpr int32_t INCIDENT_REPORT_WITNESSED = 0, INCIDENT_REPORT_FOUND_RESULT = 1;

// A displayed corpse makes its death known to the one who looks at it.
void come_upon_displayed_corpse(unitst &viewer, itemst &item)
{
    const int16_t type = item.get_type();
    if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE) return;
    const auto *body = dynamic_cast<const item_body_componentst *>(&item);
    unitst *dead = body && body->unit_id != -1 ? find_unit_by_id(world.units_all, body->unit_id) : nullptr;
    incidentst *incident = dead ? find_in_id_vector(world.incidents, dead->incident_id) : nullptr;
    if (!incident) return;
    // Told before the viewer's own knowledge is weighed, so even the killer walking by can set off
    // the news. Incidents already discovered or tied to a crime are passed over.
    if (gamemode == GAMEMODE_KEEPSTEAD && !(incident->flags & INCIDENT_FLAG_DISCOVERED) && incident->crime_id == -1 &&
        (dead->is_player_civ_member() || (dead->civ_id != -1 && dead->civ_id == plotinfo.civ_id)))
        announce_death(*dead, false, incident->death_cause);
    if (incident->participants[1].unit_id == viewer.id) return;
    // One report of either kind ends the matter, so standing by the same corpse again and again
    // files nothing new and moves nobody twice.
    for (const incident_reportst *report : viewer.incident_reports)
        if (report && report->incident_id == incident->id &&
            (report->kind == INCIDENT_REPORT_WITNESSED || report->kind == INCIDENT_REPORT_FOUND_RESULT))
            return;
    auto *report = new incident_reportst();
    report->incident_id = incident->id;
    report->second_id = incident->crime_id;
    report->kind = INCIDENT_REPORT_FOUND_RESULT;
    report->year = year;
    report->tick = season_count;
    incident->discovered_year = year;
    incident->discovered_tick = season_count;
    viewer.add_event_to_knowledge(report);
    // One who already knew of the death is not shocked again.
    auto knows = [&](const std::vector<dated_referencest *> &topics) {
        for (const dated_referencest *topic : topics)
            if (topic && topic->kind == 2 && topic->id[1] == incident->id && dated_ref_is_before(*topic, year, season_count))
                return true;
        return false;
    };
    // The report has been filed by now. Knowing already, by one's own topics, by the figure's or
    // by the culture's, only spares the viewer the reaction.
    if (knows(viewer.known_topics)) return;
    if (const history_figurest *figure = viewer.get_historical_figure();
        figure && figure->info && figure->info->knowledge && knows(figure->info->knowledge->known_topics))
        return;
    if (viewer.culture_knows_of_incident(incident->id)) return;
    viewer.react_to_event_record(*incident, 1);
}

// The most valuable item on display moves the viewer; visitors learn of the
// artifacts shown.
void admire_display(unitst &viewer, buildingst &display, bool member, bool owned)
{
    itemst *best = nullptr;
    int32_t best_value = 0;
    for (const building_itemst *entry : display.contained_items) {
        if (!entry || !entry->item || entry->use_mode != 0) continue;
        itemst &item = *entry->item;
        // A visitor carries word of the artifacts it saw away with it.
        if (!member && (item.flags & ITEM_FLAG_ARTIFACT))
            if (const artifact_recordst *record = artifact_record_of(item)) {
                // Every artifact on show is noted for a visitor, not only the item that wins the
                // appraisal below.
                dated_referencest topic;
                dated_ref_init(topic, TOPIC_KIND_ARTIFACT_SEEN);
                topic.id[0] = record->id;
                topic.id[1] = plotinfo.site_id;
                topic.id[2] = -1;
                topic.year = year;
                topic.tick = season_count;
                topic.flags = 0;
                knowledge_list_add_or_update(viewer.known_topics, topic, year, season_count);
            }
        const int32_t appraisal = viewer.appraise_item_by_preferences(item, 0, true);
        // The first item is taken whatever its appraisal, even 0 or less. After that only a higher
        // one replaces it, so the earlier wins a tie.
        if (!best || appraisal > best_value) {
            best = &item;
            best_value = appraisal;
        }
    }
    if (!best) return;
    // Unlike a building's value this one is not capped at 20000: an owner's 5000 gives 75, and a
    // display of others reaches 100 at 40000.
    if (owned) give_thought(viewer, THOUGHT_VIEWED_OWN_DISPLAY, best->id, best_value, std::min(best_value / 100 + 25, 100));
    else give_thought(viewer, THOUGHT_VIEWED_DISPLAY, best->id, best_value, std::min(best_value / 500 + 20, 100));
    come_upon_displayed_corpse(viewer, *best);
}

}  // namespace

void unitst::admire_surroundings()
{
    if (undead_info || !can_learn()) return;
    const bool member = is_player_civ_member();
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTUAL]) {
        if (!b || !b->is_complete()) continue;
        const auto *actual = dynamic_cast<const building_actualst *>(b);
        if (!actual) continue;
        if (!actual->design && admired_only_with_design(b->get_type())) continue;
        if (!b->covers_tile_or_neighbour(pos.x, pos.y, pos.z, true)) continue;
        const int32_t value = b->get_value_for(this);
        int32_t zone_kind = -1;
        // Access 2 is read as ownership; zone_kind only serves the call and is not used further.
        const bool owned = b->get_unit_access(this, zone_kind) == 2;
        if (value > 0) {
            const bool arranged = in_meeting_hall(*b);
            if (b->get_custom_type() != -1) continue;
            int32_t kind = 0, strength = 0;
            admiration_thought(value, owned, arranged, kind, strength);
            give_thought(*this, kind, b->get_type(), std::min(value, BUILDING_VALUE_CAP), strength);
        }
        // Reached even when the building itself is worth nothing, since what is shown on it is
        // appraised by itself.
        if (b->get_type() == BUILDING_TYPE_DISPLAY_FURNITURE) admire_display(*this, *b, member, owned);
    }
}
