// What a unit in a tantrum does: it drops its work, throws what it hauls,
// grabs things at its feet, picks furniture to topple and starts fist fights
// with citizens next to it. Everything here writes at the needs priority.

#include <cmath>
#include <vector>

#include "core/random.h"
#include "objects/building.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_lookups.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

constexpr int16_t CANCEL_REASON_TANTRUM = 44;

// Jobs that keep the unit alive: a tantrum caught at one of them ends.
bool is_basic_need_job(int16_t type)
{
    switch (type) {
    case 17: case 19: case 20: case 23: case 27: case 45: case 46: case 50: case 161: return true;
    default: return false;
    }
}

// A furnished building, worth knocking over: one with items built into it.
bool is_toppling_target(const buildingst *b) { return b && b->is_actual() && !b->contained_items.empty(); }

// A building on the unit's own tile wins outright; otherwise one is drawn from the eight tiles
// around it on the same level. A building that covers several of those tiles is entered once for
// each, so it is likelier to be drawn. When nothing qualifies, target_building keeps its earlier
// value.
void choose_toppling_target(unitst &u)
{
    if (buildingst *own = find_building_at(u.pos.x, u.pos.y, u.pos.z); is_toppling_target(own)) {
        u.target_building = own;
        return;
    }
    // Eight slots match the 3x3 square without its centre, so the array must grow if the ring is
    // widened.
    buildingst *found[8];
    int32_t count = 0;
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            buildingst *b = find_building_at(int16_t(u.pos.x + dx), int16_t(u.pos.y + dy), u.pos.z);
            if (is_toppling_target(b)) found[count++] = b;
        }
    if (count) u.target_building = found[random_below((uint32_t)count)];
}

bool may_be_fought(const unitst &u, const unitst &other)
{
    if (&other == &u) return false;
    if (other.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) return false;
    if (other.mood == 8 || other.profession == 103 || other.profession == 104) return false;
    if (!other.is_settled_citizen()) return false;
    return planar_distance(u.pos.x - other.pos.x, u.pos.y - other.pos.y) <= 1;
}

} // namespace

// Returns the item of the first vermin record on the tile that has one, passing over records
// without an item, or null. The record itself is left as it is.
itemst *small_creature_item_at(int16_t x, int16_t y, int16_t z)
{
    for (verminst *v : world.vermin)
        if (v && v->x == x && v->y == y && v->z == z && v->item) return v->item;
    return nullptr;
}

// Offers at most one act, tried in a fixed order: hauled item, ground item, small creature, fist
// fight. Jobs and activities are dropped before anything is offered, so that happens even when no
// act follows.
void unitst::propose_tantrum_act(unit_behaviour_choicest &choice, unit_situationst &)
{
    if (soldier_mood != 2) return;
    if (mood == 8 || opponent || (flags1 & UNIT_FLAGS1_CAGED)) return;

    if (current_job) {
        const int16_t type = current_job->job_type;
        if (is_basic_need_job(type)) {
            // Returning here comes before cancel_job, so the job that keeps the unit alive goes on
            // undisturbed.
            soldier_mood_timer = 1;
            return;
        }
        if (type == 30) return;
        job_cancel_reasonst reason;
        reason.kind = CANCEL_REASON_TANTRUM;
        cancel_job(false, 0, false, &reason);
        clear_path();
    }
    leave_all_activities();

    for (unit_inventory_itemst *entry : inventory) {
        if (entry->mode != INVENTORY_HAULED) continue;
        // The first hauled entry decides: one without an item ends the search, and the steps below
        // get their turn.
        if (!entry->item) break;
        // The item is filled in only when the offer is taken; otherwise it would overwrite the
        // details of the behaviour that holds the choice.
        if (choice.offer(BEHAVIOUR_THROW_ITEM_AWAY, PRIORITY_NEEDS)) choice.item = entry->item;
        return;
    }

    // The occupancy bit is tested first, so a bare tile costs neither a roll nor a walk through
    // all items in play.
    if ((world.get_occupancy(pos.x, pos.y, pos.z) & OCC_ITEMS) && chance_in(100)) {
        std::vector<itemst *> here;
        const std::vector<itemst *> &play = world.items.play_items;
        for (size_t i = play.size(); i-- > 0;) {
            itemst *item = play[i];
            if ((item->flags & ITEM_FLAG_ON_GROUND) && item->pos.x == pos.x && item->pos.y == pos.y &&
                item->pos.z == pos.z)
                here.push_back(item);
        }
        if (!here.empty()) {
            itemst *picked = here[random_below((uint32_t)here.size())];
            if (choice.offer(BEHAVIOUR_PICK_UP_ITEM, PRIORITY_NEEDS)) choice.item = picked;
            return;
        }
    }

    if (chance_in(100)) {
        if (itemst *critter = small_creature_item_at(pos.x, pos.y, pos.z)) {
            if (choice.offer(BEHAVIOUR_PICK_UP_ITEM_2, PRIORITY_NEEDS)) choice.item = critter;
            return;
        }
    }

    // This only sets the aim and offers nothing, so the same call can still go on to start a
    // fight.
    if (chance_in(100)) choose_toppling_target(*this);

    if (chance_in(300)) {
        std::vector<unitst *> near;
        for (unitst *other : world.units_active)
            if (other && may_be_fought(*this, *other)) near.push_back(other);
        if (!near.empty()) {
            unitst *victim = near[random_below((uint32_t)near.size())];
            if (choice.offer(BEHAVIOUR_START_FIST_FIGHT_JOB, PRIORITY_NEEDS)) choice.target_param = victim->id;
        }
    }
}
