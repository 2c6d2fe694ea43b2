#pragma once
// What small creatures held as items give: fish and extracts in flasks,
// pets from tamed vermin, and milk into a bucket.

#include <cstdint>

struct buildingst;
class itemst;
struct jobst;
struct unitst;

// Each collected creature (fish-extractable for `from_fish`, else
// land-extractable) becomes fish or is butchered, and its extracts fill the
// job's free flasks, one each, until the flasks run out; the creature is
// used up. Nothing without a flask.
void complete_extract_from_creature(jobst &job, buildingst *building, bool from_fish);
// Every tameable vermin of the job becomes a pet in the first cage or trap of
// the job's items that holds a tameable one, or in the building without one.
void complete_tame_small_creature(jobst &job, buildingst *building);
// Every vermin of the job that can be milked now is milked into the job's
// bucket (emptied onto the milker's tile first) and waits its caste's
// interval again; nothing without a bucket.
void milk_small_creatures(jobst &job, unitst &milker);
// A new whole measure of liquid of the material: a drink when the material
// is alcoholic, else a plain liquid; in the world lists and counted as made.
itemst *make_liquid_item(int16_t mat_type, int32_t mat_index, int32_t stack);
