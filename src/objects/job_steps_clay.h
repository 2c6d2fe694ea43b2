#pragma once
// Collecting clay (217): the nearest clay tile of an active clay collection
// zone is worked and a clay boulder carried away. Putting an item on display
// (238): the item is fetched and set into the display building from inside
// it or a side neighbour of it.

struct unitst;
struct unit_situationst;

void job_collect_clay(unitst &worker, unit_situationst *situation);
void job_put_item_on_display(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_COLLECT_CLAY = 217;
