#pragma once
// Diplomatic missions of the keepstead's world screen: the title a mission
// is listed under.

#include <cstdint>
#include <string>
#include <vector>

// From the mission's goal kinds: the first of "Demand surrender" (10), "Make
// peace" (1), "Declare war" (13), "Seek alliance" (14), "Make contact" (15)
// and "Improve trade" (16) whose kind it lists, else "Diplomacy".
void mission_title(const std::vector<int16_t> &goal_kinds, std::string &out);
