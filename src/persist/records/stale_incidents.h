#pragma once
// The clean-up run once before a world is written: the dated activity records
// of the sites' structures older than five years fold into running averages,
// incidents older than a week are marked stale, what figures and entities
// heard of them becomes reputations, and the rumours about stale incidents
// (and those marked for discarding) leave every rumour list.
#include <cstdint>
#include <vector>

struct abstract_buildingst;
struct incidentst;

// Ticks after which a structure's dated record folds (five years).
inline constexpr int32_t ACTIVITY_RECORD_FOLD_AGE = 2016000;
// Ticks after which an incident goes stale (a week).
inline constexpr int32_t INCIDENT_STALE_AGE = 8400;

// One count folded into its running average: a first value is taken as it is,
// later ones are averaged in, rounding up; a count of 0 or less changes nothing.
int32_t fold_activity_count(int32_t summary, int32_t count);
// Folds the structure's records older than the fold age at the current date
// (year, tick) into its summary (made on the first fold) and deletes them.
void fold_old_activity_records(abstract_buildingst &building, int32_t year, int32_t tick);
// Whether an incident dated (incident_year, incident_tick) is stale at
// (year, tick); an incident dated in the future never is.
bool incident_is_stale(int32_t incident_year, int32_t incident_tick, int32_t year, int32_t tick);
// Marks the incidents not yet stale that are now, and answers their ids
// (ascending); an incident marked by an earlier clean-up is not listed again.
std::vector<int32_t> mark_stale_incidents(std::vector<incidentst *> &incidents, int32_t year, int32_t tick);

// The whole clean-up over the world at the current date.
void clean_stale_incidents_and_rumors();
