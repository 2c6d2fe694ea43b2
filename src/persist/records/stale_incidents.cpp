/*
 * Folds old structure records into averages, then marks old incidents and hands the ids of the
 * newly marked ones to cultures, figures, units and entities to settle or prune their rumours. The
 * whole run takes its date from the world's calendar. Marking has to come before the four rumour
 * loops, and all four must run in the same call, because an id is listed only in the run that
 * marks it.
 */
#include "persist/records/stale_incidents.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "history/abstract_building.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/stale_rumours.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Fields of a structure's dated record: year, tick, then the counts last.
constexpr int ACTIVITY_YEAR_FIELD = 4;
constexpr int ACTIVITY_TICK_FIELD = 5;
constexpr int ACTIVITY_FIRST_COUNT_FIELD = 14 - ABSTRACT_BUILDING_ACTIVITY_COUNTS;

} // namespace

int32_t fold_activity_count(int32_t summary, int32_t count)
{
    if (count <= 0) return summary;
    if (summary == 0) return count;
    // Adding 1 before halving rounds up: an average of 4 and a new count of 7 give 12 / 2 = 6. A
    // summary of 0 stands for no value yet, hence the separate case above.
    return (summary + count + 1) / 2;
}

void fold_old_activity_records(abstract_buildingst &building, int32_t year, int32_t tick)
{
    std::vector<int14_recordst *> &records = building.activity_records;
    // Walking from the back means erase shifts only entries already visited. It also sets the
    // folding order, and a record folded later weighs more in the average.
    for (size_t i = records.size(); i-- > 0;) {
        int14_recordst *record = records[i];
        const int64_t age = (int64_t)(year - record->field[ACTIVITY_YEAR_FIELD]) * TICKS_PER_YEAR -
                            record->field[ACTIVITY_TICK_FIELD] + tick;
        if (age < ACTIVITY_RECORD_FOLD_AGE) continue;
        if (building.activity_summary.empty()) building.activity_summary.assign(ABSTRACT_BUILDING_ACTIVITY_COUNTS, 0);
        for (int c = 0; c < ABSTRACT_BUILDING_ACTIVITY_COUNTS; ++c)
            building.activity_summary[c] =
                fold_activity_count(building.activity_summary[c], record->field[ACTIVITY_FIRST_COUNT_FIELD + c]);
        delete record;
        records.erase(records.begin() + (ptrdiff_t)i);
    }
}

bool incident_is_stale(int32_t incident_year, int32_t incident_tick, int32_t year, int32_t tick)
{
    const int32_t years = year - incident_year;
    if (years < 0) return false;
    int32_t ticks = tick - incident_tick;
    // Across one year end the plain tick difference is short by a year. An incident 100 ticks
    // before the year's end, seen at tick 8300 of the next, is 8300 + 100 = 8400 ticks old and so
    // stale.
    if (years == 1) ticks += TICKS_PER_YEAR;
    return years >= 2 || ticks >= INCIDENT_STALE_AGE;
}

std::vector<int32_t> mark_stale_incidents(std::vector<incidentst *> &incidents, int32_t year, int32_t tick)
{
    std::vector<int32_t> stale;
    for (incidentst *incident : incidents) {
        if (incident->flags & INCIDENT_FLAG_STALE) continue;
        if (!incident_is_stale(incident->year, incident->tick, year, tick)) continue;
        incident->flags |= INCIDENT_FLAG_STALE;
        auto at = std::lower_bound(stale.begin(), stale.end(), incident->id);
        if (at == stale.end() || *at != incident->id) stale.insert(at, incident->id);
    }
    return stale;
}

void clean_stale_incidents_and_rumors()
{
    if (world.world_data)
        for (world_sitest *site : world.world_data->sites)
            for (abstract_buildingst *building : site->buildings)
                if (building) fold_old_activity_records(*building, year, season_count);

    const std::vector<int32_t> stale = mark_stale_incidents(world.incidents, year, season_count);

    for (cultural_identityst *culture : world.cultural_identities) prune_stale_rumours(culture->knowledge, stale);
    for (history_figurest *figure : world.history.figures) figure->settle_stale_rumors(stale);
    for (unitst *unit : world.units_all) prune_stale_rumours(unit->known_topics, stale);
    for (historical_entityst *entity : world.entities) entity->settle_stale_rumors(stale);
}
