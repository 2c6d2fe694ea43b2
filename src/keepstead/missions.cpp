/*
 * Chooses a diplomatic mission's title by trying a fixed table of goal kinds against the mission's
 * goals.
 */
#include "keepstead/missions.h"

#include <algorithm>

void mission_title(const std::vector<int16_t> &goal_kinds, std::string &out)
{
    static const struct {
        int16_t kind;
        const char *title;
    } titles[] = {{10, "Demand surrender"}, {1, "Make peace"},    {13, "Declare war"},
                  {14, "Seek alliance"},    {15, "Make contact"}, {16, "Improve trade"}};
    // The table's order decides, not the goals' order: kinds 15 and 13 give "Declare war".
    for (const auto &t : titles) {
        if (std::find(goal_kinds.begin(), goal_kinds.end(), t.kind) != goal_kinds.end()) {
            out = t.title;
            return;
        }
    }
    out = "Diplomacy";
}
