// Beliefs about where an artifact is, from its record, news and incidents.
#include "history/artifact_whereabouts.h"

#include <algorithm>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/incident.h"
#include "objects/artifact_record.h"
#include "world/world.h"

namespace {

constexpr int32_t INCIDENT_TYPE_ARTIFACT = 7;

// Equal dates pass, so several items of one tick can all apply. Against a belief of year 100, tick
// 500, news of 100/500 passes and 100/499 does not.
bool not_older(const artifact_whereaboutsst &belief, int32_t year, int32_t tick)
{
    return year > belief.year || (year == belief.year && tick >= belief.tick);
}

// The artifact id and the date stay as they are; the update functions set the date once a change
// has been applied.
void lose(artifact_whereaboutsst &belief)
{
    belief.site_id = belief.structure_id = belief.subregion_id = belief.feature_layer_id = -1;
    belief.holder_hfid = -1;
}

// Moves the belief by what the incident's block says; false when the
// incident is about something else.
bool apply_incident(artifact_whereaboutsst &belief, const incidentst &incident)
{
    const incident_artifact_blockst *block = incident.artifact_block;
    if (incident.type != INCIDENT_TYPE_ARTIFACT || !block || incident.detail_key != belief.artifact_id) return false;
    switch (block->kind) {
    case 0:
    case 2:
    case 4: belief.holder_hfid = block->first.figure; break;
    case 3: belief.holder_hfid = block->second.figure; break;
    // All four place fields are overwritten together, so no old region lingers beside a new site.
    // The holder is left alone here, just as the holder cases leave the place alone.
    case 1:
        belief.site_id = block->place[0];
        belief.structure_id = block->place[1];
        belief.subregion_id = block->place[2];
        belief.feature_layer_id = block->place[3];
        break;
    case 5: lose(belief); break;
    default: return false;
    }
    return true;
}

// Whether the news names the belief's artifact, and applies it.
bool apply_news(artifact_whereaboutsst &belief, const dated_referencest &news)
{
    // An incident item carries the incident's id in id[1], so it has to be handled before id[0] is
    // compared with the artifact's id.
    if (news.kind == 2) {
        const incidentst *incident = find_in_id_vector_or_null(world.incidents, news.id[1]);
        return incident && apply_incident(belief, *incident);
    }
    if (news.id[0] != belief.artifact_id) return false;
    switch (news.kind) {
    case 25:
        // Clearing first leaves the belief with a single place and no holder.
        lose(belief);
        belief.site_id = news.id[1];
        belief.structure_id = news.id[2];
        return true;
    case 26:
        lose(belief);
        belief.subregion_id = news.id[1];
        return true;
    case 27:
        lose(belief);
        belief.feature_layer_id = news.id[1];
        return true;
    case 28: belief.holder_hfid = news.id[1]; return true;
    case 29:
        // A belief in site 12 survives news that the artifact is missing from site 9, yet the news
        // still counts as applied and moves the date.
        if (belief.site_id == news.id[1]) belief.site_id = belief.structure_id = -1;
        return true;
    case 33: lose(belief); return true;
    default: return false;
    }
}

}  // namespace

artifact_whereaboutsst artifact_whereabouts_from_record(const artifact_recordst &artifact)
{
    artifact_whereaboutsst belief;
    belief.artifact_id = artifact.id;
    belief.site_id = artifact.site_id;
    belief.structure_id = artifact.structure_local_id;
    belief.subregion_id = artifact.subregion_id;
    belief.feature_layer_id = artifact.feature_layer_id;
    belief.holder_hfid = artifact.holder_hfid;
    return belief;
}

void update_known_whereabouts(artifact_whereaboutsst &belief, const std::vector<dated_referencest *> &news)
{
    std::vector<const dated_referencest *> usable;
    for (const dated_referencest *item : news)
        if (item && not_older(belief, item->year, item->tick)) usable.push_back(item);
    // The sort is stable, so among items of the same tick the one later in the list is applied
    // last and wins.
    std::stable_sort(usable.begin(), usable.end(), [](const dated_referencest *a, const dated_referencest *b) {
        return a->year != b->year ? a->year < b->year : a->tick < b->tick;
    });
    for (const dated_referencest *item : usable) {
        // The date moves only with news that was applied; items about other artifacts leave it
        // untouched.
        if (!not_older(belief, item->year, item->tick) || !apply_news(belief, *item)) continue;
        belief.year = item->year;
        belief.tick = item->tick;
    }
}

void update_known_whereabouts_from_incidents(artifact_whereaboutsst &belief,
                                             const std::vector<incident_reportst *> &reports)
{
    for (const incident_reportst *report : reports) {
        // Reports are not sorted, and the date tested is the one the walk has reached: after an
        // applied report of year 9, one of year 7 further on is skipped.
        if (!report || !not_older(belief, report->year, report->tick)) continue;
        const incidentst *incident = find_in_id_vector_or_null(world.incidents, report->incident_id);
        if (!incident) return;
        if (!apply_incident(belief, *incident)) continue;
        belief.year = report->year;
        belief.tick = report->tick;
    }
}
