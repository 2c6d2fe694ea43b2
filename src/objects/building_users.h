#pragma once
// The users of chairs, beds, tables and traction benches (their use lists)
// and the world's ascending list of the buildings that may have users.

#include <cstdint>
#include <vector>

struct buildingst;

// Lists the building as in use and appends the user (a unit may be listed
// more than once); nothing for a null building.
void add_building_user(std::vector<int32_t> &in_use, buildingst *building, int32_t unit_id, int16_t value);
// Takes every listing of the unit away; a building left without users
// leaves the list.
void remove_building_user(std::vector<int32_t> &in_use, buildingst *building, int32_t unit_id);
// Drops the users whose claims nothing backs any more, and the buildings
// left without users or gone.
void prune_building_users(std::vector<int32_t> &in_use);
