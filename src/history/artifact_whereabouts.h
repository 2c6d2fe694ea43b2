#pragma once
// What someone believes of an artifact's whereabouts: the place (site and
// structure, or a region or an underground layer), the figure holding it and
// the date of the newest news the belief rests on. A belief starts from the
// artifact's own record and is brought up to date from dated news and from
// the incidents its holder knows of.

#include <cstdint>
#include <vector>

struct artifact_recordst;
struct dated_referencest;
struct incident_reportst;

struct artifact_whereaboutsst {
    int32_t artifact_id = -1;
    int32_t site_id = -1;
    int32_t structure_id = -1;
    int32_t subregion_id = -1;
    int32_t feature_layer_id = -1;
    int32_t holder_hfid = -1;
    int32_t year = -1, tick = -1;  // -1: older than any news
};

// The belief the artifact's own record gives, dated before any news.
artifact_whereaboutsst artifact_whereabouts_from_record(const artifact_recordst &artifact);
// Applies, oldest first, the news of the list about the belief's artifact
// that is not older than the belief: stored at a site (kind 25), lost in a
// region or layer (26, 27), held by a figure (28), missing from a site (29),
// lost (33) and an artifact incident (2); each takes over its date.
void update_known_whereabouts(artifact_whereaboutsst &belief, const std::vector<dated_referencest *> &news);
// Walks the incidents of the reports in list order, from those dated at or
// after the belief: an artifact incident about the belief's artifact moves
// it by its block's kind (0, 2, 4 its first party holds it, 3 its second, 1
// it lies at the block's place, 5 it is lost) and takes over its date. The
// walk stops at a report whose incident no longer exists.
void update_known_whereabouts_from_incidents(artifact_whereaboutsst &belief,
                                             const std::vector<incident_reportst *> &reports);
