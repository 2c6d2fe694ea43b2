#pragma once
// The artifact of a finished strange mood, and the mood's work at its
// claimed workshop: bringing in the items, the long work, and the artifact
// that ends it.

#include <cstdint>
#include <vector>

struct itemst;
struct jobst;
struct unitst;

// The kinds an artifact of the category (the first required item type) may
// take for the mood's craft, with their weights (100, or 10 for the rare
// ones); nothing for a pair the crafts do not cover.
struct mood_artifact_candidatest {
    int16_t item_type = -1;
    int16_t subtype = -1;
    int32_t weight = 100;
};
void list_mood_artifact_candidates(std::vector<mood_artifact_candidatest> &out, int16_t category, int16_t skill,
                                   int16_t mat_type, int32_t mat_index);

// Makes the mood's artifact from the job's items: its kind from the
// category, the craft and the maker's liked kinds, its material from the
// first fitting item, its name the one prepared for it; it goes into the
// claimed workshop, else onto the maker's tile. Null without a job.
itemst *create_mood_artifact(unitst &unit);

// The mood job's step at its claimed workshop, inside the work action: items
// brought in, the work timer, and at its end the artifact and the end of the
// mood (`finished` set).
bool complete_mood_job(unitst &unit, jobst &job, bool &finished);
