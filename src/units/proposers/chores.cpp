// The citizens' chores of the daily activities: going to a well or to open
// water to wash off what coats the body, cleaning the nearest dirty floor
// indoors, and putting away a splint or crutch the unit no longer needs.

#include <cstdint>

#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "objects/item.h"
#include "defs/item_types.h"
#include "defs/creature_raw.h"
#include "defs/caste_body.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/unit_records.h"
#include "units/unit_put_away.h"
#include "units/unit_death.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/standing_orders.h"
#include "world/tile_spatter.h"
#include "world/tiletype.h"
#include "units/nearest_spot.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_drinking_water.h"
#include "units/unit_behaviour.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Proposes small chores for a unit by filling in its behaviour choice. Each proposer first rules
// out units that are busy or unsuited, then looks for a target, and where one is found offers a
// behaviour at daily priority with the tile, building or job to go with it. Washing and cleaning
// also end the unit's other activities once they have a target, while a spare splint or crutch is
// turned into a hauled item so that the storage code can give it a job. The last function only
// gives interactions an occasional try.
constexpr int16_t COUNTER_WASH_WAIT = 6;
constexpr int32_t WASH_WAIT = 500;
// Inner parts are washed only once spilled out.
constexpr int32_t PART_FLAG_INTERNAL = 5;
// The drinking-water search's foulest acceptable water.
constexpr int16_t ANY_WATER = 3;

// Whether one coating entry is on a part the unit can and should wash.
bool coating_needs_wash(const unitst &u, const body_contaminantst &c)
{
    if (!(c.placement & 1) || (c.flags & 1)) return false;
    // An entry whose part index lies outside the status list still counts as needing a wash.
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
        // Leaves at once, because the drop may change the inventory this loop is walking; only the
        // first hauled item goes.
        return;
    }
}

} // namespace

void unitst::propose_water_visit(unit_behaviour_choicest &choice, unit_situationst &, int32_t threshold)
{
    // A choice already at the threshold or above is left alone, and the unit keeps what it hauls.
    if (choice.priority >= threshold) return;
    int32_t well_index = -1;
    uint8_t side = 0;
    // Open water is searched for only when no well is found, so a well wins even if water lies
    // closer.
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
    // Set before the body is looked at, so a unit that turns out clean also waits before it is
    // checked again.
    u.set_status_counter(COUNTER_WASH_WAIT, WASH_WAIT);
    if (!needs_wash(u)) return false;
    u.propose_water_visit(choice, situation, PRIORITY_DAILY);
    // propose_water_visit returns nothing, so a priority still below daily is the sign that
    // neither well nor water was found.
    if (choice.priority < PRIORITY_DAILY) return false;
    u.leave_all_activities();
    return true;
}

namespace {

constexpr int32_t LABOR_CLEAN = 9;
constexpr int16_t JOB_TYPE_CLEAN = 49;
constexpr int32_t CLEANING_REACH = 20;
// A starting distance larger than those within the reach of 20, so the first usable tile is
// accepted.
constexpr int32_t NO_CLEANING_TARGET = 100;

// The standing order allows cleaning: always with 0, outside sieges with 2.
bool cleaning_allowed()
{
    // Values other than 0 and 2 forbid cleaning altogether.
    const uint8_t order = standingorder_forbid_floor_and_wall_cleaning;
    return order == 0 || (order == 2 && !siege_under_way());
}

// Whether a cleaning job already lies on the level within 1 of the tile.
bool cleaning_job_near(int16_t x, int16_t y, int16_t z)
{
    for (const job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
        const jobst *job = link->item;
        if (!job || job->job_type != JOB_TYPE_CLEAN || job->pos.z != z) continue;
        if (planar_distance(job->pos.x - x, job->pos.y - y) < 2) return true;
    }
    return false;
}

// A tile to be cleaned: indoors, built or holding a building, free of other
// units, and with spatter cleaning takes off.
bool needs_cleaning(unitst &u, int16_t x, int16_t y, int16_t z)
{
    const uint32_t designation = get_tile_designation(world, x, y, z);
    const uint32_t occupancy = world.get_occupancy(x, y, z);
    // An outside tile is turned down unless it is a construction or holds a building; an indoor
    // tile passes this test whatever is on it.
    if ((designation & DESIG_OUTSIDE) && !tiletype_is_construction(world.get_tiletype(x, y, z)) && !(occupancy & OCC_BUILDING))
        return false;
    if (occupancy & (OCC_UNIT | OCC_UNIT_PRONE)) return false;
    return u.can_reach_tile(x, y, z, true) && tile_needs_cleaning(world, x, y, z);
}

}  // namespace

bool propose_cleaning(unitst &u, unit_behaviour_choicest &choice)
{
    if (u.follow_unit != -1 || u.get_status_counter(COUNTER_BUSY) || !u.is_player_civ_member() ||
        !u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) || u.get_status_counter(COUNTER_HELD))
        return false;
    if (u.relationship_ids[6] != -1 || u.relationship_ids[7] != -1 || u.has_committed_activity()) return false;
    if (!u.labors[LABOR_CLEAN] || is_special_profession(u.profession) || u.mood != -1) return false;
    // The 1 in 200 draw stands ahead of the needs check and the scan below, which covers up to 41
    // by 41 tiles, so that work is done rarely.
    if (!chance_in(200) || !u.urgent_needs_met() || !cleaning_allowed()) return false;

    const uint32_t moves = u.get_movement_flags(true, false);
    // The map test comes first because a step beside an edge tile can leave the map.
    auto standable = [&](int16_t x, int16_t y, int16_t z) {
        return world.tile_in_map(x, y, z) && can_stand_at(world, x, y, z, true, moves);
    };
    int32_t best = NO_CLEANING_TARGET;
    int16_t tx = -30000, ty = -30000;
    const int16_t z = u.pos.z;
    for (int32_t x = u.pos.x - CLEANING_REACH; x <= u.pos.x + CLEANING_REACH; ++x) {
        for (int32_t y = u.pos.y - CLEANING_REACH; y <= u.pos.y + CLEANING_REACH; ++y) {
            const int16_t cx = (int16_t)x, cy = (int16_t)y;
            if (!world.tile_in_map(cx, cy, z)) continue;
            const int32_t d = planar_distance(x - u.pos.x, y - u.pos.y);
            // The cheap distance test spares the reach and spatter checks for tiles that cannot
            // win. Ties keep the earlier tile: with dirty tiles at distances 7, 4 and 4 in scan
            // order, the second is kept.
            if (d >= best || !needs_cleaning(u, cx, cy, z)) continue;
            // The cleaner stands on the tile, else beside it.
            static const int8_t BESIDE[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto &b : BESIDE) {
                const int16_t sx = int16_t(cx + b[0]), sy = int16_t(cy + b[1]);
                if (!standable(sx, sy, z)) continue;
                // The distance is that of the dirty tile, while tx and ty hold the tile to stand
                // on. If none of the five can be stood on, best stays as it was and a farther
                // dirty tile can still be chosen.
                best = d;
                tx = sx, ty = sy;
                break;
            }
        }
    }
    // The check is made around the standing tile, and a job nearby ends the proposal instead of
    // sending the search on to the next dirty tile.
    if (tx == -30000 || cleaning_job_near(tx, ty, z)) return false;
    u.leave_all_activities();
    if (choice.offer(BEHAVIOUR_CLEAN_JOB, PRIORITY_DAILY)) choice.x = tx, choice.y = ty, choice.z = z;
    return true;
}

namespace {

// Whether a wound of the unit still mends a splintable layer of the part.
bool part_still_mending(const unitst &u, int32_t part)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    // Missing creature or body data, or a part out of range, reads as not mending, which lets the
    // caller take the splint off.
    if (!creature || !u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return false;
    const caste_body_partst *bp = u.body->body_parts[size_t(part)];
    for (const unit_woundst *wound : u.wounds) {
        if (!wound) continue;
        for (const unit_wound_partst *p : wound->parts) {
            if (!p || p->body_part != part || p->layer < 0 || !bp || size_t(p->layer) >= bp->layers.size()) continue;
            // Only a layer with a positive healing interval counts as mending; an id outside the
            // list is passed over like a healed layer.
            if (p->global_layer_id < 0 || size_t(p->global_layer_id) >= u.layer_healing_intervals.size() ||
                u.layer_healing_intervals[size_t(p->global_layer_id)] <= 0)
                continue;
            const int32_t tissue = bp->layers[size_t(p->layer)]->tissue;
            if (tissue >= 0 && size_t(tissue) < creature->tissue.size() &&
                creature->tissue[size_t(tissue)]->flags.is_set(TISSUE_FLAG_SPLINTABLE))
                return true;
        }
    }
    return false;
}

}  // namespace

bool put_away_spare_crutch(unitst &u, unit_behaviour_choicest &choice)
{
    // The item will be hauled further down, so a unit already hauling something is turned away.
    if (!u.health_record || u.get_hauled_item()) return false;
    for (size_t i = u.inventory.size(); i-- > 0;) {
        const unit_inventory_itemst *entry = u.inventory[i];
        itemst *item = entry ? entry->item : nullptr;
        if (!item) continue;
        if (entry->mode == INVENTORY_WORN && item->get_type() == ITEM_TYPE_SPLINT) {
            if (!chance_in(200) || part_still_mending(u, entry->body_part_id)) continue;
        } else if (entry->mode == INVENTORY_WEAPON && item->get_type() == ITEM_TYPE_CRUTCH) {
            // Refreshes the capability data before the stance counts and the crutch flag are read.
            u.update_body_capability_flags();
            const int32_t stance = u.stance_part_count, working = u.usable_stance_count;
            const int32_t leaning = (u.flags3 & UNIT_FLAGS3_CRUTCH) ? 1 : 0;
            // The crutch is kept only while a stance part is out of use and the working ones plus
            // the crutch make up more than half. With 2 stance parts, 1 working and the crutch
            // counted, 1 >= 2 fails and it stays; with both working, or none, it goes.
            if (!(stance < 2 || working >= stance || stance / 2 >= working + leaning)) continue;
        } else {
            continue;
        }
        // The item moves from worn or held to hauled before put_away_hauled_item is called on it.
        // Both exits below leave the function, so the loop never goes on over the changed
        // inventory, and one call handles one item at most.
        u.remove_inventory_item((int32_t)i);
        u.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
        put_away_hauled_item(u, item);
        // Without a storage job there is nothing to offer, though the item has already left its
        // old place.
        if (!u.current_job) return false;
        return choice.offer(BEHAVIOUR_WORK_JOB, PRIORITY_DAILY);
    }
    return false;
}

void run_periodic_hooks(unitst &u, unit_situationst &situation)
{
    // Tried on average once in 500 calls.
    if (chance_in(500)) u.try_in_play_interactions(&situation);
}
