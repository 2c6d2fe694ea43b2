/*
 * Compares a figure's stored claims and its place of stay with an artifact and an incident's
 * place. The functions only read, and a missing info, profile, whereabouts or library gives false
 * or -1.
 */
#include "history/artifact_incident_places.h"

#include "history/abstract_building.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/incident.h"

bool figure_claims_artifact(const history_figurest &figure, int32_t artifact_id)
{
    const history_figure_relationship_profilest *profile = figure.info ? figure.info->relationship.get() : nullptr;
    // An id of -1 stands for no artifact, so it matches no claim.
    if (!profile || artifact_id == -1) return false;
    for (const auto &claim : profile->entries)
        if (claim.values[0] == artifact_id && claim.values[4] == -1) return true;
    return false;
}

int32_t scholar_library_site(const history_figurest &figure)
{
    return figure.info && figure.info->whereabouts ? figure.info->whereabouts->site_id : -1;
}

bool incident_at_library(const incident_artifact_blockst &block, const abstract_buildingst *library,
                         int32_t library_site)
{
    return library && block.place[0] == library_site && block.place[1] == library->id;
}
