#pragma once
// The goal steps of travelling groups beside the camp and the take-over:
// guards keep watch, raiders and harassers pick on the units they see when
// their side is strong enough, and a group that has come home settles its
// figure into its building.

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

// The guard (kind 5), harassment (kinds 1, 15 and a raiding kind 7) and
// settling (kind 12) goal steps of the unit's group; other kinds are left
// alone.
void advance_group_goal_activities(unitst &unit, army_controllerst &group, unit_situationst &situation);

// Kind 12, once the unit stands in a zone of the group's site structure: its
// figure settles there (flag bit 0: it takes up a post and leaves its old
// ties to site governments; bit 1: it only comes home), and the unit leaves
// the group. Nothing while it stands outside every such zone.
inline constexpr int32_t SETTLE_FLAGS = 2, SETTLE_BUILDING = 5;
inline constexpr int32_t SETTLE_TAKES_POST = 1, SETTLE_COMES_HOME = 2;
void settle_into_building(unitst &unit, army_controllerst &group);
