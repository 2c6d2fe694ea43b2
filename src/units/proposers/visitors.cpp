// Creatures without a civilisation that came onto the map for a while: they
// leave when their time is up or they got hold of something, curious beasts
// go after items, and the rest roam.

#include "objects/item.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "defs/creature_flags.h"

namespace {

constexpr int16_t GOAL_KIND_FIGHT = 6;

bool has_business(const unitst &u) { return u.visit.second != -1 || u.visit.third != -1 || u.visit.fourth != -1; }

} // namespace

void clear_item_route(unitst &u)
{
    u.item_route_x.clear();
    u.item_route_y.clear();
    u.item_route_z.clear();
}

// Keeps the present target while the first tile of the route can still be reached, and otherwise
// empties the route and asks for another item. The route stays empty when no item is found, the
// item is marked removed or its position comes back as x -30000; the caller then offers keeping to
// the path instead.
void refresh_item_route(unitst &u)
{
    if (!u.item_route_x.empty() &&
        !u.can_reach_tile(u.item_route_x[0], u.item_route_y[0], u.item_route_z[0], true))
        clear_item_route(u);
    if (!u.item_route_x.empty()) return;
    itemst *item = choose_item_to_take(-30000, -30000, -30000, u);
    if (!item || (item->flags & ITEM_FLAG_REMOVED)) return;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (x == -30000) return;
    u.item_route_x.push_back(x);
    u.item_route_y.push_back(y);
    u.item_route_z.push_back(z);
}

void unitst::propose_roaming_visit(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    if ((opponent && path_goal_kind != GOAL_KIND_FIGHT) || target_building || follow_unit != -1) return;
    // Only the first hauled entry counts. With an item in it the timer drops to zero, so the test
    // just below offers leaving in this same call, unless visit.fourth is set.
    for (const unit_inventory_itemst *entry : inventory) {
        if (entry->mode != INVENTORY_HAULED) continue;
        if (entry->item) wild_timer = 0;
        break;
    }
    if (wild_timer <= 0 && visit.fourth == -1) {
        choice.offer(BEHAVIOUR_LEAVE_MAP_2, PRIORITY_MAIN);
        return;
    }
    if (has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST) && visit.fourth == -1) {
        refresh_item_route(*this);
        choice.offer(item_route_x.empty() ? BEHAVIOUR_KEEP_TO_PATH : BEHAVIOUR_GUZZLE, PRIORITY_MAIN);
        return;
    }
    // Without business the creature may go at once; with some it depends on the roll. The roll
    // comes before the path test, so it is made even when a path is left and nothing is offered.
    const bool go = !has_business(*this) || chance_in(100);
    if (!path_x.empty()) return;
    if (has_caste_flag(CASTE_RAW_FLAG_AMBUSHPREDATOR) && (flags1 & UNIT_FLAGS1_HIDDEN)) return;
    if (go) choice.offer(BEHAVIOUR_KEEP_TO_PATH, PRIORITY_MAIN);
}
