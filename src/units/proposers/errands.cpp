// A citizen's personal errands: fetching an artifact its figure holds that
// lies elsewhere, and going shopping with the money it has earned, either to
// browse the nearest shops or straight for one thing it is fond of.

#include <algorithm>
#include <vector>

#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/item.h"
#include "objects/job_steps_shop.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// How often an idle citizen thinks of its errands: artifacts are looked for
// now and then, shopping about once a day of idleness.
constexpr uint32_t ERRAND_ARTIFACT_CHANCE = 100;
constexpr uint32_t ERRAND_SHOPPING_CHANCE = 1000;
// Counter of the last purchase, set by the buying step for a week.
constexpr int16_t ERRAND_PURCHASE_COUNTER = 11;
// A liking of 2 or more sends the unit for that one thing.
constexpr int32_t ERRAND_STRONG_LIKING = 2;
// Claimed for a job, out of play, built in, encased, forbidden, burning.
constexpr uint32_t ERRAND_UNFETCHABLE_FLAGS = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION |
                                       ITEM_FLAG_ENCASED | ITEM_FLAG_FORBID | ITEM_FLAG_BURNING |
                                       ITEM_FLAG_PENDING_DELETION;

bool errand_carries(const unitst &u, const itemst &item)
{
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item == &item) return true;
    return false;
}

bool errand_owns(const unitst &u, const itemst &item)
{
    return (item.flags & ITEM_FLAG_OWNED) &&
           std::find(u.owned_item_ids.begin(), u.owned_item_ids.end(), item.id) != u.owned_item_ids.end();
}

bool errand_reachable(const unitst &u, const itemst &item)
{
    int16_t x, y, z;
    item.get_map_position(x, y, z);
    return x != -30000 && u.can_reach_tile(x, y, z, true);
}

// Free for errands: a grown citizen with a mind of its own, nothing to do,
// no fight, no mood, not a soldier, not held, needs met.
bool free_for_errands(unitst &u)
{
    if (u.current_job || u.mood != -1 || u.opponent || u.follow_unit != -1 || !u.current_soul) return false;
    if (u.profession >= 75 && u.profession <= 97) return false;
    if (!u.is_player_civ_member() || !u.can_learn() || young(u)) return false;
    if (u.get_status_counter(COUNTER_BUSY) || u.get_status_counter(COUNTER_HELD)) return false;
    return u.urgent_needs_met();
}

// The first artifact on the map whose holder is the unit's figure and that it
// neither carries nor owns (an owned one is kept in its rooms), reachable.
itemst *held_artifact_elsewhere(const unitst &u)
{
    if (u.hist_figure_id == -1) return nullptr;
    for (const artifact_recordst *record : world.artifacts) {
        if (!record || record->holder_hfid != u.hist_figure_id || !record->item) continue;
        itemst &item = *record->item;
        if ((item.flags & ERRAND_UNFETCHABLE_FLAGS) || errand_carries(u, item) || errand_owns(u, item)) continue;
        if (errand_reachable(u, item)) return &item;
    }
    return nullptr;
}

// Of the nearest shops, the first good on sale that the unit likes strongly,
// can pay for and can reach.
itemst *strongly_liked_good(unitst &u, const std::vector<buildingst *> &shops)
{
    for (buildingst *shop : shops) {
        for (building_itemst *entry : shop->contained_items) {
            itemst *item = entry ? entry->item : nullptr;
            if (!item || entry->use_mode != 0 || !(item->flags & ITEM_FLAG_IN_BUILDING)) continue;
            if (item->flags & (ERRAND_UNFETCHABLE_FLAGS | ITEM_FLAG_OWNED)) continue;
            if (shop_price(*item) > u.money) continue;
            if (u.appraise_item_by_preferences(*item, 0, false) < ERRAND_STRONG_LIKING) continue;
            if (errand_reachable(u, *item)) return item;
        }
    }
    return nullptr;
}

}  // namespace

bool propose_errand(unitst &u, unit_behaviour_choicest &choice)
{
    if (choice.priority >= PRIORITY_DAILY || !free_for_errands(u)) return false;
    if (chance_in(ERRAND_ARTIFACT_CHANCE)) {
        if (itemst *artifact = held_artifact_elsewhere(u)) {
            if (!choice.offer(BEHAVIOUR_JOB_WITH_ITEM, PRIORITY_DAILY)) return false;
            choice.job_type = JOB_SEEK_ARTIFACT;
            choice.item = artifact;
            return true;
        }
    }
    if (!plotinfo.economy_active || u.money <= 0 || u.get_status_counter(ERRAND_PURCHASE_COUNTER)) return false;
    if (!chance_in(ERRAND_SHOPPING_CHANCE) || is_exempt_from_money(u)) return false;
    const std::vector<buildingst *> shops = choose_nearest_shops(u);
    if (shops.empty()) return false;
    if (itemst *wanted = strongly_liked_good(u, shops)) {
        if (!choice.offer(BEHAVIOUR_JOB_WITH_ITEM, PRIORITY_DAILY)) return false;
        choice.job_type = JOB_BUY_SHOP_ITEM;
        choice.item = wanted;
        return true;
    }
    // The shopping step picks one of the nearest shops itself; the job starts
    // where the unit stands.
    if (!choice.offer(BEHAVIOUR_JOB_AT_POSITION, PRIORITY_DAILY)) return false;
    choice.job_type = JOB_GO_SHOPPING;
    choice.x = u.pos.x, choice.y = u.pos.y, choice.z = u.pos.z;
    return true;
}
