/*
 * Works through a visitor's list of goals and credits the places it visits. Goals are worked off
 * one call at a time, and the visitor becomes due to leave when the last is done or its departure
 * date comes, whichever is first. Separately, a visit to a location is noted in the knowledge
 * profile of the unit's historical figure, which is created on demand.
 */
#include "units/activity_visit_agenda.h"

#include <algorithm>

#include "core/random.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t SITTINGS_BASE = 10, SITTINGS_SPREAD = 11;
constexpr int32_t BAND_PER_TIER = 15, VISIT_TALLY = 10;

bool pending(const unit_visit_goalst &step, std::initializer_list<int32_t> kinds)
{
    return !(step.flags & VISIT_GOAL_DONE) && std::find(kinds.begin(), kinds.end(), step.kind) != kinds.end();
}

}  // namespace

void expire_visit_agenda(unit_visit_recordst &agenda)
{
    // A departure year of -1 means no deadline, so such an agenda ends only through its goals.
    if ((agenda.flags & VISIT_DEPARTURE_DUE) || agenda.departure_year == -1) return;
    // The tick matters only within the departure year; reaching the exact tick already counts as
    // expired.
    if (year < agenda.departure_year || (year == agenda.departure_year && season_count < agenda.departure_tick)) return;
    for (unit_visit_goalst &step : agenda.goals) step.flags |= VISIT_GOAL_DONE;
    agenda.flags |= VISIT_DEPARTURE_DUE;
}

bool visit_agenda_wants(const unit_visit_recordst &agenda, std::initializer_list<int32_t> kinds)
{
    return std::any_of(agenda.goals.begin(), agenda.goals.end(),
                       [&](const unit_visit_goalst &step) { return pending(step, kinds); });
}

bool advance_visit_agenda_step(unit_visit_recordst &agenda, std::initializer_list<int32_t> kinds)
{
    auto step = std::find_if(agenda.goals.begin(), agenda.goals.end(),
                             [&](const unit_visit_goalst &s) { return pending(s, kinds); });
    if (step == agenda.goals.end()) return false;
    // A countdown of -1 marks a goal not yet begun. The call that begins it only draws the length,
    // so a draw of 10 takes eleven calls: one to start, ten to count down to 0.
    if (step->countdown == -1) {
        step->countdown = SITTINGS_BASE + int32_t(random_below(SITTINGS_SPREAD));
        step->begun_year = year;
        step->begun_tick = season_count;
        return true;
    }
    if (--step->countdown > 0) return true;
    step->flags |= VISIT_GOAL_DONE;
    if (std::all_of(agenda.goals.begin(), agenda.goals.end(),
                    [](const unit_visit_goalst &s) { return s.flags & VISIT_GOAL_DONE; }))
        agenda.flags |= VISIT_DEPARTURE_DUE;
    return true;
}

located_fact_entryst *get_location_record(unitst &unit, int32_t site_id, int32_t location_id)
{
    if (site_id == -1 || location_id == -1) return nullptr;
    history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    if (!figure) return nullptr;
    if (!figure->info) figure->info = new histfig_infost();
    auto &profile = figure->info->knowledge_profile;
    if (!profile) profile = std::make_unique<history_figure_knowledge_profilest>();
    for (located_fact_entryst &entry : profile->located_facts)
        if (entry.words[0] == site_id && entry.words[1] == location_id) return &entry;
    // First visit: only the two key words are set here, the rest keep their defaults.
    located_fact_entryst entry;
    entry.words[0] = site_id;
    entry.words[1] = location_id;
    profile->located_facts.push_back(entry);
    return &profile->located_facts.back();
}

void credit_location_visit(unitst &unit, building_civzonest &zone)
{
    located_fact_entryst *record = get_location_record(unit, zone.site_id, zone.location_id);
    if (!record) return;
    const int32_t band = BAND_PER_TIER * value_tier_of(zone.get_room_value(&unit));
    // The band keeps the best value seen while the tally grows per call: tier 3 and then tier 2
    // leave at least 45 and add 20.
    record->words[LOCATION_RECORD_BAND] = std::max(record->words[LOCATION_RECORD_BAND], band);
    record->words[LOCATION_RECORD_TALLY] += VISIT_TALLY;
}
