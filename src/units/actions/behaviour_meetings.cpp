/*
 * Carries out one step of a meeting or a handover each time it is called, and relies on being
 * called again until the units are close enough. The visitor's step walks it to its host and sets
 * its meeting_state to 2; the host's step walks to the room, waits for the visitor to be near,
 * then settles what was asked and ends the meeting. Both sides work from the same meeting_pairst,
 * which is removed at the end. Ending a meeting also flags the visitor's first delivery request,
 * the one that the handover step serves.
 */
#include "units/actions/behaviour_meetings.h"

#include <algorithm>
#include <cstdlib>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/combat/item_skills.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "keepstead/play_state_parts.h"
#include "world/world.h"

namespace {

constexpr int16_t REASON_MEETING_PARTNER = 18, REASON_MEETING_ROOM = 19;
constexpr int16_t COUNTER_MET = 24;

// The level must match exactly, however near the point is; the distance limit itself is still
// within range.
bool same_level_within(const unitst &u, int32_t x, int32_t y, int32_t z, int32_t tiles)
{
    return u.pos.z == z && planar_distance(x - u.pos.x, y - u.pos.y) <= tiles;
}

// The meeting is over: a diplomat has met (it leaves, content), anyone else
// is free again; a delivery is now to be handed over and the petitions the
// visitor took up have been heard.
void finish_meeting(unitst &requester, meeting_pairst *pair)
{
    if (requester.flags1 & UNIT_FLAGS1_VISITING_GROUP_C) {
        requester.meeting_state = 3;
        requester.set_status_counter(COUNTER_MET, 1);
    } else {
        requester.meeting_state = 0;
    }
    // Only the front request is flagged, because hand_over_item works on the front of the list
    // alone.
    if (const auto &requests = delivery_requests_of(requester); !requests.empty())
        requests[0]->flags |= DELIVERY_HAND_OVER_NOW;
    // A visit record can hold goals taken up by other units, so only those with this requester as
    // taker are closed.
    if (unit_visit_recordst *visit = visit_record_of(requester))
        for (unit_visit_goalst &goal : visit->goals)
            if (goal.taker_id == requester.id) goal.flags |= VISIT_GOAL_DONE;
    // Goes last, and hold_meeting does not touch the pair again after this call.
    remove_meeting_pair(pair);
}

// Runs as a chain of conditions: each one that fails ends the call with the meeting still open, so
// the host tries again the next time. The requester is looked up before anything moves, so a
// visitor that cannot be found leaves the host's target as it was.
void hold_meeting(unitst &host, const unit_behaviour_choicest &choice)
{
    auto *pair = static_cast<meeting_pairst *>(choice.meeting);
    if (!pair) return;
    unitst *requester = find_unit_by_id(world.units_all, pair->requester_id);
    if (!requester) return;
    buildingst *room = pair->room_id == -1 ? nullptr : find_building(pair->room_id);
    if (room && room->get_type() == BUILDING_TYPE_CIVZONE)
        host.set_target_position(int16_t(room->centerx), int16_t(room->centery), int16_t(room->z), 2,
                                 REASON_MEETING_ROOM);
    else
        host.target_kind = 2;
    host.wander_near_target();
    // An x of -30000 means there is no target position. The host must be within 2 tiles of its
    // target first, and then have the requester within 3 tiles.
    if (host.target_pos.x == -30000 || !same_level_within(host, host.target_pos.x, host.target_pos.y, host.target_pos.z, 2))
        return;
    if (!same_level_within(host, requester->pos.x, requester->pos.y, requester->pos.z, 3)) return;
    // What the visitor came to ask becomes petitions for the player.
    make_wish_petitions(*requester);
    // Petitions and answers both come before finish_meeting, which marks the visit goals as done
    // and removes the pair.
    answer_pending_requests(*requester, host);
    finish_meeting(*requester, pair);
}

// With no pair, the unit named by the choice serves as host. The target is set anew from the
// host's position on each call, so a host that walks about is followed.
void join_meeting(unitst &u, const unit_behaviour_choicest &choice)
{
    u.drop_hauled_items();
    auto *pair = static_cast<meeting_pairst *>(choice.meeting);
    unitst *host = pair ? find_unit_by_id(world.units_all, pair->partner_id) : choice.target_unit;
    if (host) u.set_target_position(host->pos.x, host->pos.y, host->pos.z, 2, REASON_MEETING_PARTNER);
    // Measured from where the unit stands now, before it wanders on; the host's side tests the
    // distance for itself and does not read this state.
    if (u.target_pos.x != -30000 && same_level_within(u, u.target_pos.x, u.target_pos.y, u.target_pos.z, 3))
        u.meeting_state = 2;
    u.wander_near_target();
}

// Hands the item of the first delivery request to its receiver once beside
// it; walks there until then. A request whose item or receiver is gone is
// dropped.
void hand_over_item(unitst &u)
{
    // This refers to the unit's own list, so nothing read through it may be used after
    // drop_first_delivery_request; both places that drop a request return at once.
    const std::vector<unit_delivery_requestst *> &requests = delivery_requests_of(u);
    if (requests.empty()) return;
    const unit_delivery_requestst &request = *requests[0];
    unitst *receiver = request.receiver_id == -1 ? nullptr : find_unit_by_id(world.units_all, request.receiver_id);
    itemst *item = find_world_item(request.item_id);
    if (!receiver || (receiver->flags1 & UNIT_FLAGS1_INACTIVE) || !item) {
        drop_first_delivery_request(u);
        return;
    }
    const bool carried = std::any_of(u.inventory.begin(), u.inventory.end(),
                                     [item](const unit_inventory_itemst *e) { return e && e->item == item; });
    // Diagonal neighbours and the receiver's own tile count as beside.
    const bool beside = receiver->pos.z == u.pos.z && std::abs(receiver->pos.x - u.pos.x) <= 1 &&
                        std::abs(receiver->pos.y - u.pos.y) <= 1;
    if (carried && beside) {
        u.move_inventory_item(item);
        item->remove_all_refs(2);
        receiver->add_inventory_item(item, 0, -1, -1, true);
        drop_first_delivery_request(u);
        return;
    }
    u.set_target_position(receiver->pos.x, receiver->pos.y, receiver->pos.z, 1, REASON_MEETING_PARTNER);
    u.wander_near_target();
}

}  // namespace

bool carry_out_meeting_behaviour(unitst &u, const unit_behaviour_choicest &choice)
{
    switch (choice.kind) {
    case BEHAVIOUR_HOLD_MEETING: hold_meeting(u, choice); return true;
    case BEHAVIOUR_JOIN_MEETING: join_meeting(u, choice); return true;
    case BEHAVIOUR_RETURN_ARTIFACT: hand_over_item(u); return true;
    default: return false;
    }
}
