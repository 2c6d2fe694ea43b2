// The citizens' chores of the daily activities: going to a well or to open
// water to wash off what coats the body.

#include <cstdint>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "units/nearest_spot.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_drinking_water.h"
#include "units/unit_behaviour.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_BUSY = 7;
constexpr int16_t COUNTER_WASH_WAIT = 6;
constexpr int16_t COUNTER_HELD = 55;
constexpr int32_t WASH_WAIT = 500;
// Inner parts are washed only once spilled out.
constexpr int32_t PART_FLAG_INTERNAL = 5;
// The drinking-water search's foulest acceptable water.
constexpr int16_t ANY_WATER = 3;

// Whether one coating entry is on a part the unit can and should wash.
bool coating_needs_wash(const unitst &u, const body_contaminantst &c)
{
    if (!(c.placement & 1) || (c.flags & 1)) return false;
    if (c.body_part < 0 || (size_t)c.body_part >= u.body_part_status.size()) return true;
    const uint32_t status = u.body_part_status[(size_t)c.body_part];
    if (status & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_EXCLUDED_TARGET)) return false;
    const bool internal = u.body && (size_t)c.body_part < u.body->body_parts.size() &&
                          u.body->body_parts[(size_t)c.body_part]->flags.is_set(PART_FLAG_INTERNAL);
    return !internal || (status & BODY_PART_STATUS_SPILLED);
}

bool needs_wash(const unitst &u)
{
    for (const body_contaminantst *c : u.body_contaminants)
        if (c && coating_needs_wash(u, *c)) return true;
    return false;
}

void drop_hauled_item(unitst &u)
{
    for (unit_inventory_itemst *entry : u.inventory) {
        if (entry->mode != INVENTORY_HAULED || !entry->item) continue;
        u.drop_inventory_item(entry->item);
        return;
    }
}

} // namespace

void unitst::propose_water_visit(unit_behaviour_choicest &choice, unit_situationst &, int32_t threshold)
{
    if (choice.priority >= threshold) return;
    int32_t well_index = -1;
    uint8_t side = 0;
    if (find_nearest_well(well_index, side, true)) {
        buildingst *well = world.building_handler.lists[BUILDING_LIST_WELL][(size_t)well_index];
        drop_hauled_item(*this);
        choice.offer(BEHAVIOUR_CLEAN_SELF_AT_WELL_JOB, threshold);
        choice.flag = side;
        choice.well_tag = side;
        choice.target_building = well;
        well_side_tile(*well, side, choice.x, choice.y, choice.z);
        return;
    }
    nearest_spot_searchst search;
    search.unit = this;
    search.use_burrows = true;
    if (!find_drinking_water(search, ANY_WATER, nullptr)) return;
    drop_hauled_item(*this);
    choice.offer(BEHAVIOUR_CLEAN_SELF_JOB, threshold);
    choice.x = search.best.x;
    choice.y = search.best.y;
    choice.z = search.best.z;
}

bool propose_wash(unitst &u, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    if (u.follow_unit != -1 || u.get_status_counter(COUNTER_BUSY) || !u.is_player_civ_member() ||
        !u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) || u.has_committed_activity() ||
        u.get_status_counter(COUNTER_HELD) || is_special_profession(u.profession) || u.soldier_mood != -1 ||
        u.mood != -1 || u.get_status_counter(COUNTER_WASH_WAIT))
        return false;
    u.set_status_counter(COUNTER_WASH_WAIT, WASH_WAIT);
    if (!needs_wash(u)) return false;
    u.propose_water_visit(choice, situation, PRIORITY_DAILY);
    if (choice.priority < PRIORITY_DAILY) return false;
    u.leave_all_activities();
    return true;
}
