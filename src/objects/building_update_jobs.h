#pragma once
// The job a building makes for itself in its per-tick update: placed at a
// tile, naming the building as its holder, entered in the building's job
// list and given its item requirements.

#include <cstdint>
#include <string>
#include <vector>

struct building_actualst;
struct buildingst;
struct jobst;
struct unitst;

// With `at_front` the job goes before the building's other jobs (when it has
// any), else after them.
jobst *make_building_job(buildingst &building, int16_t job_type, int32_t x, int32_t y, int32_t z, bool at_front);
// Whether the building holds a job of the type.
bool building_has_job_of_type(const buildingst &building, int16_t job_type);
// Whether a workshop or furnace may make jobs for itself: finished, not
// being torn down, not forbidden and not taken by a strange mood.
bool workshop_at_work(const building_actualst &building);
// The automatic reactions a workshop or furnace starts on its phase (see
// building_update_reactions.cpp); `same_kind_list` is the per-kind list whose
// shops must not start a reaction twice, -1 for furnaces, which may.
void start_automatic_reactions(building_actualst &building, int32_t same_kind_list);
// Whether some job of the world names the creature as the one it works on
// (moves, cages, chains or releases).
bool unit_is_job_target(const unitst &unit);
// Whether the id is in the list.
bool id_listed(const std::vector<int32_t> &ids, int32_t id);
// Announces what happened at a building, bright in the colour given, at
// the tile (display time 0: the type's own).
void announce_building_event(int16_t type, const std::string &text, int16_t color, int32_t x, int32_t y, int32_t z,
                             int16_t display_time);
