#pragma once
// The goal steps of travelling groups beside the camp and the take-over:
// guards keep watch, raiders and harassers pick on the units they see when
// their side is strong enough.

#include <cstdint>
#include <vector>

struct army_controllerst;
struct unit_situationst;
struct unitst;

// The ids of the activities the controller runs (ascending).
std::vector<int32_t> &controller_activity_ids(army_controllerst &group);

// Whether a group of own strength holds back from a target side of the
// strength given, once the unit's regard for the target (0..100) has
// weighted that side: (900 x weight + 10000) x side / 100 when the weight
// is above 0, and the group holds back when 3/2 of its own is below it.
bool raid_holds_back(int32_t own_strength, int32_t target_strength, int32_t weight);

// The guard (kind 5) and harassment (kinds 1, 15 and a raiding kind 7)
// goal steps of the unit's group; other kinds are left alone.
void advance_group_goal_activities(unitst &unit, army_controllerst &group, unit_situationst &situation);
