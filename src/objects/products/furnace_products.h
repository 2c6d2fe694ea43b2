#pragma once
// What furnaces and ash works make from what they are given: bars from melted
// metal objects (each furnace keeps the tenths of a bar left over per metal),
// lye from ash into a bucket, and potash bars from lye.

struct building_furnacest;
struct buildingst;
struct itemst;
struct jobst;

// Melts one item at the furnace: its contents go to the furnace's centre
// tile; an inorganic item adds its melt yield to the furnace's remainder of
// that metal, and every whole 10 becomes a bar in the furnace. The item
// itself is left to the caller.
void add_melted_item(building_furnacest &furnace, itemst &item);

// One lye per ash item of the job, all into the job's last bucket; nothing
// without a bucket.
void complete_make_lye(jobst &job);
// The first lye found in the job's storage containers becomes as many potash
// bars as its stack, in the building; an empty container ends the search.
void complete_make_potash_from_lye(jobst &job, buildingst *building);
