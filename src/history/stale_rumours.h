#pragma once
// What the save's clean-up does with rumours of incidents that have gone
// stale: the people who learned of them credit those involved with lasting
// reputations (history_figurest::settle_stale_rumors and
// historical_entityst::settle_stale_rumors), then the rumours are forgotten.
#include <cstdint>
#include <vector>

#include "core/dated_reference.h"

// Rumour entries of this kind refer to an incident.
inline constexpr int32_t RUMOUR_KIND_INCIDENT = 2;
// Flag bit of a rumour entry to be discarded at the next clean-up.
inline constexpr int32_t RUMOUR_FLAG_DISCARD = 1;

// The incident a rumour of the incident kind is about.
inline int32_t rumour_incident_id(const dated_referencest &rumour) { return rumour.id[1]; }

// Deletes the rumours of the list that are about a stale incident (ids
// ascending) or marked for discarding, last first.
void prune_stale_rumours(std::vector<dated_referencest *> &rumours, const std::vector<int32_t> &stale_ids);
