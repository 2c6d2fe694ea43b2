// What a sudden change of an item's speed does to those riding it and what it
// holds: riders are struck by it, and a hard enough jolt across the ground
// throws contents and riders out to fly on.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// A rider is struck from this change on; the strike's force grows from here.
constexpr int32_t RIDER_STRIKE_CHANGE = 65000;
constexpr int32_t RIDER_STRIKE_BASE = 50000;
// Contents fly out past this change in x or y.
constexpr int32_t EJECTION_CHANGE = 55000;
constexpr uint32_t RIDING_FLAGS3 = (1u << 19) | (1u << 20);
constexpr uint32_t RIDING_LOOSE_FLAG3 = 1u << 20;

constexpr uint32_t EJECTED_FLAGS = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING;

// The new velocity with a spread of up to 25000 either way on each axis, in
// steps of 2500, x drawn first.
void ejection_speed(const int32_t new_velocity[3], int32_t speed[3])
{
    for (int axis = 0; axis < 3; ++axis) speed[axis] = new_velocity[axis] + (random_below_int(21) - 10) * 2500;
}

void strike_rider(itemst &item, unitst &rider, int16_t x, int16_t y, int16_t z, int32_t change)
{
    proj_itemst *strike = new_item_projectile();
    strike->origin_pos = strike->cur_pos = strike->prev_pos = {x, y, z};
    strike->flags |= PROJ_FLAG_HEAVY | PROJ_FLAG_COLLISION_STRIKE;
    strike->velocity = (change - RIDER_STRIKE_BASE) / 300;
    strike->accuracy = random_below_int(11);
    strike->item = &item;
    strike->flags |= PROJ_FLAG_NO_DEFENCE;
    strike_with_projectile(nullptr, &rider, strike);
    strike->flags &= ~PROJ_FLAG_NO_DEFENCE;
    // The record lived only for the strike: the item keeps no link to it.
    strike->item = nullptr;
    delete_projectile(strike);
}

void eject_item(itemst &inside, int16_t x, int16_t y, int16_t z, const int32_t new_velocity[3])
{
    inside.remove_from_container();
    inside.remove_all_refs(2);
    inside.pos.x = x;
    inside.pos.y = y;
    inside.pos.z = z;
    for (general_refst *ref : inside.general_refs) {
        if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
        if (unitst *rider = ref->get_unit()) {
            rider->pos.x = rider->stored_pos.x = x;
            rider->pos.y = rider->stored_pos.y = y;
            rider->pos.z = rider->stored_pos.z = z;
            rider->flags3 = (rider->flags3 & ~RIDING_FLAGS3) | RIDING_LOOSE_FLAG3;
        }
    }
    proj_itemst *flight = new_item_projectile();
    flight->origin_pos = flight->cur_pos = flight->prev_pos = {x, y, z};
    flight->flags |= EJECTED_FLAGS;
    // A vehicle keeps its own collisions; anything else bounces loose.
    if (inside.get_vehicle_id() == -1) flight->flags |= PROJ_FLAG_BOUNCING | PROJ_FLAG_LOOSE_ITEM;
    ejection_speed(new_velocity, flight->speed);
    flight->accuracy = random_below_int(11);
    flight->item = &inside;
    inside.add_general_ref(GENERAL_REF_PROJECTILE, flight->id);
    inside.flags |= ITEM_FLAG_CLAIMED;
}

void eject_unit(unitst &unit, int16_t x, int16_t y, int16_t z, const int32_t new_velocity[3])
{
    unit.release_from_container();
    unit.release_all_links();
    unit.flags3 &= ~RIDING_FLAGS3;
    unit.pos.x = x;
    unit.pos.y = y;
    unit.pos.z = z;
    auto *flight = new proj_unitst(false);
    flight->unit = &unit;
    flight->origin_pos = flight->cur_pos = flight->prev_pos = {x, y, z};
    flight->flags |= EJECTED_FLAGS;
    ejection_speed(new_velocity, flight->speed);
    flight->accuracy = 0;
    unit.flags1 |= UNIT_FLAGS1_PROJECTILE;
    unit.path_goal.x = unit.path_goal.y = unit.path_goal.z = -30000;
    unit.release_climb_hold();
}

}  // namespace

void itemst::handle_abrupt_stop(int16_t x, int16_t y, int16_t z, const int32_t old_velocity[3],
                                const int32_t new_velocity[3])
{
    int32_t change[3];
    for (int axis = 0; axis < 3; ++axis) change[axis] = std::abs(new_velocity[axis] - old_velocity[axis]);

    if (flags2 & ITEM_FLAG2_HAS_RIDERS) {
        const int32_t largest = std::max({change[0], change[1], change[2]});
        if (largest >= RIDER_STRIKE_CHANGE) {
            // The strike may end a rider and its link with it: the riders are
            // gathered first.
            std::vector<unitst *> riders;
            for (general_refst *ref : general_refs)
                if (ref->get_type() == GENERAL_REF_UNIT_RIDER)
                    if (unitst *rider = ref->get_unit()) riders.push_back(rider);
            for (unitst *rider : riders) strike_rider(*this, *rider, x, y, z, largest);
        }
    }

    if (change[0] <= EJECTION_CHANGE && change[1] <= EJECTION_CHANGE) return;
    if (!(flags & ITEM_FLAG_HAS_CONTENTS) && !(flags2 & ITEM_FLAG2_HAS_RIDERS)) return;
    for (size_t i = general_refs.size(); i-- > 0;) {
        if (i >= general_refs.size()) continue;
        general_refst *ref = general_refs[i];
        const int32_t kind = ref->get_type();
        if (kind == GENERAL_REF_CONTAINS_ITEM) {
            if (itemst *inside = ref->get_item()) eject_item(*inside, x, y, z, new_velocity);
            else remove_general_ref(kind, ref->get_id());
        } else if (kind == GENERAL_REF_CONTAINS_UNIT || kind == GENERAL_REF_UNIT_RIDER) {
            unitst *unit = ref->get_unit();
            // The link goes here, whether or not the unit's own side of it
            // was in order.
            remove_general_ref(kind, ref->get_id());
            if (unit) eject_unit(*unit, x, y, z, new_velocity);
        }
    }
    bool holds = false, ridden = false;
    for (const general_refst *ref : general_refs) {
        holds |= ref->get_type() == GENERAL_REF_CONTAINS_ITEM || ref->get_type() == GENERAL_REF_CONTAINS_UNIT;
        ridden |= ref->get_type() == GENERAL_REF_UNIT_RIDER;
    }
    if (!holds) flags &= ~ITEM_FLAG_HAS_CONTENTS;
    if (!ridden) flags2 &= ~ITEM_FLAG2_HAS_RIDERS;
}
