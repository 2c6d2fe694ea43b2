// Where a unit can get to, random reachable tiles and the nearest-spot
// search, whether it can climb, and the upkeep of its path
// toward its path goal with the back-off after failed searches.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/word_tables.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/climb_option.h"
#include "units/nearest_spot.h"
#include "units/unit.h"
#include "units/unit_path_log.h"
#include "units/unit_position.h"
#include "units/unit_relationship.h"
#include "units/unit_records.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/path_search.h"
#include "world/tile_names.h"
#include "world/tiletype.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// A failed search in update_path sets the first mark, which lets the next search leap and climb;
// the second keeps the stuck announcement to one per run of failures. A found path clears both.
constexpr uint32_t UNIT_FLAGS4_PATH_FAILED = 1u << 13;
constexpr uint32_t UNIT_FLAGS4_ANNOUNCED_STUCK = 1u << 19;
constexpr int16_t ANNOUNCEMENT_CREATURE_STUCK = 352;
constexpr int16_t ANNOUNCEMENT_CITIZEN_STUCK = 353;
constexpr int16_t STATUS_FAILED_CLIMB = 56;
constexpr int16_t GOAL_CHARGE_ATTACK = 180;
// The activity goals ("Prayer" to "Go to Writing Place", "Play" to "Grab
// Toy"; "Grab Instrument" between them is not one) and the parley goals.
constexpr int16_t GOAL_PRAYER = 187, GOAL_GO_TO_WRITING_PLACE = 197;
constexpr int16_t GOAL_GRAB_INSTRUMENT = 198;
constexpr int16_t GOAL_PLAY = 199, GOAL_GRAB_TOY = 202;
constexpr int32_t PERFORMER_WITHOUT_INSTRUMENT = 1 << 2;
constexpr int16_t GOAL_PARLEY_UNIT = 206, GOAL_PARLEY_ITEM = 207;
constexpr int32_t JOB_CANCEL_NO_PATH = 45;

// The caste's singular name, or the creature's when the caste has none.
void append_creature_name(const unitst &u, std::string &out)
{
    const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
    // A race outside the raws appends nothing, so the log line then has an empty name before its
    // comma.
    if (u.race < 0 || (size_t)u.race >= creatures.size()) return;
    const creature_rawst &creature = *creatures[(size_t)u.race];
    if (u.caste >= 0 && (size_t)u.caste < creature.caste.size() && !creature.caste[(size_t)u.caste]->caste_name.empty())
        out += creature.caste[(size_t)u.caste]->caste_name;
    else
        out += creature.name[0];
}

// A performer that cannot get to an instrument plays its part without one in
// every running performance of the activities it is entered in.
void give_up_instrument(const unitst &u)
{
    // Both id lists are walked. An activity named in both is handled twice with the same result,
    // as the changes below can be repeated without adding up.
    for (const std::vector<int32_t> *ids : {&u.activities, &u.activity_ids_b})
        for (int32_t id : *ids) {
            const activity_entryst *entry = find_in_id_vector_or_null(world.activities, id);
            if (!entry) continue;
            for (activity_eventst *event : entry->events) {
                // The type test must stay ahead of the static_cast below, which checks nothing at
                // run time. Finished performances keep their roles as they were.
                if (!event || event->get_type() != ACTIVITY_EVENT_PERFORMANCE || (event->flags & ACTIVITY_EVENT_FINISHED))
                    continue;
                for (performance_participantst *role : static_cast<activity_event_performancest *>(event)->roles) {
                    if (!role || role->unit_id != u.id) continue;
                    // A role can name its instrument as an item or as a building, so both ids are
                    // emptied to -1 together with setting the flag.
                    role->instrument_item_id = role->instrument_building_id = -1;
                    role->flags |= PERFORMER_WITHOUT_INSTRUMENT;
                }
            }
        }
}

void append_triple(std::string &out, int16_t x, int16_t y, int16_t z)
{
    out += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
}

} // namespace

// Builds the line from left to right. With the prefix "path fail: ", an invalid goal and no job, a
// goat at 10,20,5 bound for 12,20,5 gives "path fail: <invalid goal> goat,10,20,5 -> 12,20,5: Id
// #7:Path Goal" and so on. Results other than the three tested add no tag. It reads the goal and
// the job from the unit, so update_path calls it before it clears the path and cancels the job.
void log_unit_path_failure(const unitst &u, int32_t result, const char *prefix)
{
    std::string line = prefix;
    if (result == PATH_SAME_SQUARE) line += "<same square> ";
    else if (result == PATH_INVALID_START) line += "<invalid start> ";
    else if (result == PATH_INVALID_GOAL) line += "<invalid goal> ";
    append_creature_name(u, line);
    line += ",";
    // Without a job the field is left out along with its comma, so the position may be the second
    // or the third field.
    if (u.current_job) {
        std::string job_name;
        u.current_job->get_name(job_name);
        line += job_name + ",";
    }
    append_triple(line, u.pos.x, u.pos.y, u.pos.z);
    line += " -> ";
    append_triple(line, u.path_goal.x, u.path_goal.y, u.path_goal.z);
    std::string goal, station;
    line += ": Id #" + std::to_string(u.id) + ":Path Goal " + get_path_goal_name(u.path_goal_kind, goal);
    // The station comes from target_param and target_pos, which are kept apart from the path goal
    // and may name another tile.
    line += ":Station " + get_station_name(u.target_param, station) + " at ";
    append_triple(line, u.target_pos.x, u.target_pos.y, u.target_pos.z);
    errorlog_write_string(line);
}

namespace {

void announce_stuck(unitst &u)
{
    const int16_t type = u.is_player_civ_member() ? ANNOUNCEMENT_CITIZEN_STUCK : ANNOUNCEMENT_CREATURE_STUCK;
    // The setting is asked before any text is made. update_path sets its announced mark either
    // way, so a type that is not shown is not tried again until a path has been found.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text;
    if (u.name.has_name) u.name.get_native_name(text);
    else u.get_name_for_label(text, false);
    text += " cannot find a path to its destination.";
    announcement_requestst request;
    request.type = type;
    request.color = 7;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    add_announcement(world.reports, text, request);
}

bool may_leap(const unitst &u) { return !u.caste_flags.is_set(CASTE_RAW_FLAG_CANNOT_JUMP); }

} // namespace

// Answers from walk groups alone, without running a path search, and then applies the area limits.
// A ghost that carries nothing skips the walking part but is still held by burrows, chain and
// pasture.
bool unitst::can_reach_tile(int16_t x, int16_t y, int16_t z, bool use_burrows) const
{
    if (!((flags3 & UNIT_FLAGS3_GHOST) && inventory.empty())) {
        const uint32_t g = get_walk_group(world, x, y, z);
        // Group 0 is refused even when both tiles have it. Groups 4 and 4 pass, while 4 and 7
        // fail, and so do 0 and 0.
        if (g == 0 || g != get_walk_group(world, pos.x, pos.y, pos.z)) return false;
    }
    return is_within_area_limits(x, y, z, use_burrows);
}

// Applies the limits that have nothing to do with walking: burrows if the caller asks for them,
// then the chain, then the pasture. The first refusal ends the test.
bool unitst::is_within_area_limits(int16_t x, int16_t y, int16_t z, bool use_burrows) const
{
    if (use_burrows && !is_inside_active_burrows(x, y, z)) return false;
    // The chain test forgets a chain that is gone, which changes no answer.
    if ((flags1 & UNIT_FLAGS1_CHAINED) && const_cast<unitst *>(this)->is_beyond_chain_reach(x, y, z)) return false;
    // Adventure mode leaves out the pasture, but the burrow and chain tests above have already had
    // their say.
    if (gamemode == GAMEMODE_ADVENTURE) return true;
    const general_refst *assignment = nullptr;
    for (const general_refst *ref : general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) {
            // The first zone assignment decides; further ones are not looked at.
            assignment = ref;
            break;
        }
    if (!assignment) return true;
    const buildingst *zone = find_building(assignment->get_id());
    // An assignment whose building is gone, or is no zone, sets no limit. The type test also has
    // to precede the static_cast below.
    if (!zone || zone->get_type() != BUILDING_TYPE_CIVZONE) return true;
    const auto *pasture = static_cast<const building_civzonest *>(zone);
    if (!(pasture->zone_flags & CIVZONE_FLAG_ACTIVE) || pasture->type != CIVZONE_TYPE_PEN) return true;
    // A penned animal inside its pasture stays inside; one outside may go
    // anywhere, back in as well.
    int16_t hx, hy, hz;
    get_unit_position(*this, hx, hy, hz);
    if (!get_map_tile_byte(*pasture, hx, hy, hz)) return true;
    return get_map_tile_byte(*pasture, x, y, z) != 0;
}

bool unitst::is_inside_active_burrows(int16_t x, int16_t y, int16_t z) const
{
    // Soldiers and recruits (professions 75 to 97) go where the fight is;
    // burrows hold only the others.
    if (profession >= 75 && profession <= 97) return true;
    // A civilian alert in force holds the residents to its own burrows.
    const int32_t alert = plotinfo.current_civ_alert;
    // The alert index is checked against the list before it is used. An alert without burrows does
    // not confine anybody here and falls through to the unit's own burrows.
    if (gamemode == GAMEMODE_KEEPSTEAD && alert >= 0 && alert < int32_t(plotinfo.civ_alerts.size()) &&
        !plotinfo.civ_alerts[size_t(alert)].burrows.empty() && is_player_civ_member()) {
        std::vector<int32_t> burrows;
        get_active_burrows(burrows);
        return tile_in_burrows(world, burrows, x, y, z);
    }
    // Otherwise the unit's burrows are those listing it.
    const map_blockst *block = nullptr;
    // Turns true once a burrow lists the unit. At the end this separates a unit in no burrow,
    // which may go anywhere, from one whose burrows all lack the tile.
    bool held = false;
    for (const burrowst *burrow : plotinfo.burrows.list) {
        if (!burrow || std::find(burrow->units.begin(), burrow->units.end(), id) == burrow->units.end()) continue;
        if (!held) {
            held = true;
            // The block is fetched once, at the first burrow that lists the unit, and reused for
            // the later ones. A tile without a block can lie in no burrow, so the answer is no.
            block = world.get_map_block(x, y, z);
            if (!block) return false;
        }
        // The low four bits give the place inside the 16 by 16 block: tile 37,20 is 5,4 in its
        // block.
        if (block->tile_in_burrow(burrow->id, int16_t(x & 15), int16_t(y & 15))) return true;
    }
    return !held;
}

// Returns 0 when a limb is free to climb with, otherwise the reason: 3 for a caste that cannot
// climb, 4 while the failed-climb status lasts and check_status is set, 2 when the limbs that
// could serve are all unusable, and 1 for no body, no such limb or none free. The caste and status
// tests come first, so their codes win over those of the body.
int32_t unitst::get_climb_blocker(bool check_status)
{
    if (caste_flags.is_set(CASTE_RAW_FLAG_CANNOT_CLIMB)) return 3;
    if (check_status && get_status_counter(STATUS_FAILED_CLIMB)) return 4;
    if (!body) return 1;
    const bool stance_climber = caste_flags.is_set(CASTE_RAW_FLAG_STANCE_CLIMBER);
    bool busy = false, broken = false;
    auto held_by_hold = [this](int32_t part) {
        for (const unit_hold_entryst &h : holds)
            if (h.body_part == part) return true;
        return false;
    };
    for (size_t i = 0; i < body->body_parts.size(); ++i) {
        const caste_body_partst *part = body->body_parts[i];
        const bool stance = part->flags.is_set(BODY_PART_FLAG_STANCE);
        // Grasping parts count for each caste, standing parts only for a stance climber.
        if (!(stance && stance_climber) && !part->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
        // Brings body_part_usable up to date before it is read on the next line; a part beyond the
        // end of that list counts as unusable.
        update_body_capability_flags();
        const bool usable = i < body_part_usable.size() && body_part_usable[i];
        if (!usable) {
            broken = true;
            continue;
        }
        // Set for a usable limb before it is known whether the limb is free. It serves only to
        // tell code 1 from code 2 at the end.
        busy = true;
        if (held_by_hold((int32_t)i)) continue;
        // A standing limb of a stance climber needs only to be out of a hold. A grasping one must
        // also have no weapon in it; items carried in other modes do not matter.
        if (stance && stance_climber) return 0;
        bool holding = false;
        for (const unit_inventory_itemst *entry : inventory)
            if (entry && entry->mode == INVENTORY_WEAPON && entry->body_part_id == (int16_t)i) holding = true;
        if (!holding) return 0;
    }
    // With two grasps, one broken and one holding a weapon, the result is 1; with both broken it
    // is 2. A body without any suitable limb gives 1.
    return broken && !busy ? 2 : 1;
}

// Searches only when there is a goal, no path yet and no delay left to wait out. A found path
// resets the failure marks and the back-off. A failed one lengthens the wait, drops the goal with
// what depended on it, and cancels the job, so whoever wants the unit to try again has to set a
// goal anew.
void unitst::update_path()
{
    if (path_retry_delay > 0) return;
    // On arrival the three path lists are emptied together, as they are parallel and one step is
    // one index in each. The failure marks and the back-off stay as they are.
    if (path_goal.x == pos.x && path_goal.y == pos.y && path_goal.z == pos.z) {
        path_x.clear();
        path_y.clear();
        path_z.clear();
        return;
    }
    // An x of -30000 stands for no goal. A path that still has steps is followed rather than
    // searched again.
    if (path_goal.x == -30000 || !path_x.empty()) return;

    path_requestst request;
    request.from_x = pos.x;
    request.from_y = pos.y;
    request.from_z = pos.z;
    request.to_x = path_goal.x;
    request.to_y = path_goal.y;
    request.to_z = path_goal.z;
    request.movement_flags = get_movement_flags(true, false);
    // These goals may leap and climb on their first search. Kind 5 is the one
    // seek_distant_destination sets; kinds 129 and 179 lose the privilege while the unit has a
    // hunting job.
    const bool bold_goal = path_goal_kind == 5 || path_goal_kind == 9 || path_goal_kind == 15 ||
                           path_goal_kind == 135 || path_goal_kind == 181 || path_goal_kind == 215 ||
                           ((path_goal_kind == 129 || path_goal_kind == 179) &&
                            !(current_job && current_job->job_type == JOB_HUNT));
    // For other goals the first search goes without leaps and climbing, and only after a failure
    // are they allowed. Even then the caste and the state of the limbs must permit them.
    if ((flags4 & UNIT_FLAGS4_PATH_FAILED) || bold_goal) {
        request.allow_leaps = may_leap(*this);
        request.allow_climbing = get_climb_blocker(true) == 0;
    }
    const int32_t result = find_path(world, request, path_x, path_y, path_z);
    // A search that reports success but yields no steps is handled as a failure, since the unit
    // would have nothing to follow.
    if (result == PATH_FOUND && !path_x.empty()) {
        flags4 &= ~(UNIT_FLAGS4_PATH_FAILED | UNIT_FLAGS4_ANNOUNCED_STUCK);
        path_retry_delay = 0;
        path_fail_backoff = 1;
        return;
    }

    // The mark is still that of an earlier search here, as this failure sets it further down. The
    // first failure of a run therefore goes unlogged and the second is the first to be written.
    if (path_goal_kind != GOAL_CHARGE_ATTACK && (flags4 & UNIT_FLAGS4_PATH_FAILED)) log_unit_path_failure(*this, result, "path fail: ");
    // The delay takes the present value before it grows. After a success the failures in a row
    // wait 1, 2, 3 and so on, up to 100, where it stays.
    path_retry_delay = path_fail_backoff;
    if (path_fail_backoff < 100) ++path_fail_backoff;
    if (!(flags4 & UNIT_FLAGS4_ANNOUNCED_STUCK)) {
        flags4 |= UNIT_FLAGS4_ANNOUNCED_STUCK;
        announce_stuck(*this);
    }
    flags4 |= UNIT_FLAGS4_PATH_FAILED;
    // What the goal held is let go: the activities it served, the instrument
    // it went for, or the unit's part in the parley it went to.
    if ((path_goal_kind >= GOAL_PRAYER && path_goal_kind <= GOAL_GO_TO_WRITING_PLACE) ||
        (path_goal_kind >= GOAL_PLAY && path_goal_kind <= GOAL_GRAB_TOY))
        leave_all_activities();
    else if (path_goal_kind == GOAL_GRAB_INSTRUMENT)
        give_up_instrument(*this);
    else if (path_goal_kind == GOAL_PARLEY_UNIT || path_goal_kind == GOAL_PARLEY_ITEM)
        parley_entries.clear();
    // Comes after the log line and the goal tests above, which still need the goal and its kind.
    clear_path();
    if (current_job) {
        job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_NO_PATH;
        cancel_job(false, 0, false, &reason);
    }
}

namespace {

// Draws one tile of the rectangle and clamps it to the map.
void draw_tile_in_rect(int16_t &x, int16_t &y, int16_t x1, int16_t x2, int16_t y1, int16_t y2)
{
    // Both ends are included: 5 to 8 draws 0 to 3 and gives 5 to 8. If the second bound is not
    // above the first, the first is taken without a random draw.
    x = (int16_t)(x1 + (x2 > x1 ? (int32_t)random_below((uint32_t)(x2 - x1 + 1)) : 0));
    y = (int16_t)(y1 + (y2 > y1 ? (int32_t)random_below((uint32_t)(y2 - y1 + 1)) : 0));
    // A rectangle that sticks out over the map has its outside draws moved onto the border. The
    // inner max keeps the upper bound at 0 or more, as std::clamp requires for its bounds to be in
    // order.
    x = (int16_t)std::clamp<int32_t>(x, 0, std::max(world.map_size_x - 1, 0));
    y = (int16_t)std::clamp<int32_t>(y, 0, std::max(world.map_size_y - 1, 0));
}

bool on_map_border(int16_t x, int16_t y)
{
    return x == 0 || y == 0 || x == world.map_size_x - 1 || y == world.map_size_y - 1;
}

// Makes up to 100 draws and takes the first tile where the unit can stand and which it can reach,
// burrows included. On failure only ox is set, to -30000, so callers must test x before they use y
// or z.
void pick_tile(const unitst &u, int16_t &ox, int16_t &oy, int16_t &oz, int16_t x1, int16_t x2, int16_t y1,
               int16_t y2, bool edge)
{
    // The movement word and the chain test keep caches of the unit current.
    unitst &unit = const_cast<unitst &>(u);
    for (int draw = 0; draw < 100; ++draw) {
        int16_t x = 0, y = 0;
        draw_tile_in_rect(x, y, x1, x2, y1, y2);
        // The unit's own level is tried first, then the one above and the one below. An edge
        // search adds a random level of the map, which can find an exit far above or below.
        int16_t levels[4] = {u.pos.z, (int16_t)(u.pos.z + 1), (int16_t)(u.pos.z - 1), -1};
        const int level_count = edge ? 4 : 3;
        if (edge) levels[3] = (int16_t)random_below((uint32_t)std::max(world.map_size_z, 1));
        for (int k = 0; k < level_count; ++k) {
            const int16_t z = levels[k];
            if (unit.is_beyond_chain_reach(x, y, z) ||
                !can_stand_at(world, x, y, z, true, unit.get_movement_flags(false, false)) ||
                !u.can_reach_tile(x, y, z, true))
                continue;
            // The rectangle may reach inland, so the border is checked for each tile.
            if (edge && !on_map_border(x, y)) continue;
            ox = x;
            oy = y;
            oz = z;
            return;
        }
    }
    ox = -30000;
}

} // namespace

void unitst::pick_reachable_tile_in_rect(int16_t &x, int16_t &y, int16_t &z, int16_t x1, int16_t x2, int16_t y1,
                                         int16_t y2) const
{
    pick_tile(*this, x, y, z, x1, x2, y1, y2, false);
}

void unitst::pick_reachable_edge_tile_in_rect(int16_t &x, int16_t &y, int16_t &z, int16_t x1, int16_t x2,
                                              int16_t y1, int16_t y2) const
{
    pick_tile(*this, x, y, z, x1, x2, y1, y2, true);
}

// Gathers the prey at the smallest distance seen so far and picks one of them at random. Distances
// of 9, 5, 5 and 7 leave the two at 5. When there is none, x stays -30000 and y and z are not
// written.
void unitst::find_nearest_prey(int16_t &x, int16_t &y, int16_t &z)
{
    x = -30000;
    std::vector<unitst *> nearest;
    int16_t best = 0;
    for (auto it = world.units_active.rbegin(); it != world.units_active.rend(); ++it) {
        unitst *other = *it;
        if (other == this || get_cached_relationship_value(*other) != RELATIONSHIP_WILD_PEACEFUL) continue;
        if (!other->is_edible_prey() || !can_reach_tile(other->pos.x, other->pos.y, other->pos.z, true)) continue;
        const double dx = other->pos.x - pos.x, dy = other->pos.y - pos.y, dz = other->pos.z - pos.z;
        // Cut to whole tiles, so offsets of 3,4,0 and 3,4,1 both count as 5 and tie.
        const int16_t d = (int16_t)std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!nearest.empty() && d > best) continue;
        // A nearer animal empties the list, while one at the same distance joins it.
        if (nearest.empty() || d < best) nearest.clear();
        best = d;
        nearest.push_back(other);
    }
    if (nearest.empty()) return;
    get_unit_position(*nearest[random_below((uint32_t)nearest.size())], x, y, z);
}

bool unitst::is_edible_prey() const
{
    if ((flags3 & UNIT_FLAGS3_GHOST) || undead_info || !has_wild_mark()) return false;
    if (has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) {
        // The people's stand on eating other thinking beings, as their
        // definition gives it.
        const historical_entityst *people =
            plotinfo.group_id == -1 ? nullptr : find_entity_by_id(world.entities, plotinfo.group_id);
        // Without a group, or without its definition, there is no ethic to ask and thinking beings
        // are not eaten.
        if (!people || !people->entity_raw) return false;
        const int16_t response = people->entity_raw->base_ethic[ETHIC_EAT_SAPIENT_OTHER];
        if (response != ETHIC_RESPONSE_ACCEPTABLE && response != ETHIC_RESPONSE_PERSONAL_MATTER &&
            response != ETHIC_RESPONSE_REQUIRED)
            return false;
    }
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    // A caste missing from the raws has no flag to forbid it and so counts as edible.
    return !(c && c->caste_flags.is_set(CASTE_RAW_FLAG_NOT_BUTCHERABLE));
}

void unitst::leave_all_zones()
{
    for (buildingst *b : world.building_handler.all) {
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        std::vector<int32_t> &assigned = static_cast<building_civzonest *>(b)->assigned_units;
        // Removes the id wherever it occurs in the list, so a duplicate entry goes as well.
        assigned.erase(std::remove(assigned.begin(), assigned.end(), id), assigned.end());
    }
}

// Keeps the best spot over a series of calls: a higher priority wins at any distance, and at equal
// priority the nearer spot wins. With priority 2 at distance 9 held, an offer of 1 at distance 1
// loses and one of 2 at distance 7 wins. Ties keep the earlier spot.
void nearest_spot_searchst::offer(int16_t x, int16_t y, int16_t z, int16_t priority)
{
    const int16_t fx = unit ? unit->pos.x : origin.x, fy = unit ? unit->pos.y : origin.y,
                  fz = unit ? unit->pos.z : origin.z;
    const double dx = x - fx, dy = y - fy;
    // The flat distance is cut to whole tiles and each level adds one: offsets of 3 and 4 with two
    // levels between give 5 + 2 = 7.
    const int16_t d = (int16_t)((int32_t)std::sqrt(dx * dx + dy * dy) + std::abs(z - fz));
    // A best_distance of -1 means that nothing is held yet. Offers that cannot win leave here,
    // before reachability is tested.
    if (best_distance != -1 && priority <= best_priority && !(priority == best_priority && d < best_distance))
        return;
    if (unit) {
        if (!unit->can_reach_tile(x, y, z, use_burrows)) return;
    } else if (x != -30000 && get_walk_group(world, x, y, z) != get_walk_group(world, origin.x, origin.y, origin.z)) {
        return;
    }
    best_distance = d;
    best_priority = priority;
    best.x = x;
    best.y = y;
    best.z = z;
}

// Gives the unit a target on the map border, or sends it wandering if no exit is found. True means
// that it wanders under the milling goal; false means that an edge target is set or kept, that its
// present path goes on, or that it stays where it is.
bool unitst::head_for_map_edge()
{
    constexpr int16_t GOAL_MARAUDER_MILL = 5, STATION_HEAD_FOR_EDGE = 27;
    if (!path_x.empty() && path_goal_kind == GOAL_MARAUDER_MILL) return true;
    const int32_t last_x = world.map_size_x - 1, last_y = world.map_size_y - 1;
    // A path goal away from the border would lead the unit elsewhere, so it is dropped before a
    // new target is chosen.
    if (path_goal.x != -30000 && path_goal.x != 0 && path_goal.x != last_x && path_goal.y != 0 &&
        path_goal.y != last_y)
        clear_path();
    if (target_pos.x == 0 || target_pos.x == last_x || target_pos.y == 0 || target_pos.y == last_y) return false;
    // A unit on a tile of group 0 would fail can_reach_tile for each exit unless it is a ghost
    // without belongings, so the edge search is skipped.
    if (get_walk_group(world, pos.x, pos.y, pos.z) != 0) {
        // The nearer side of each axis: on a map 192 wide, x 30 gives 0 and x 100 gives 191.
        const int16_t ex = (int16_t)(pos.x < world.map_size_x / 2 ? 0 : last_x);
        const int16_t ey = (int16_t)(pos.y < world.map_size_y / 2 ? 0 : last_y);
        int16_t x = 0, y = 0, z = 0;
        // Takes the closer of the two sides and looks up to 12 tiles either way along it. At 10,40
        // near the corner 0,0 the distances are 10 and 40, so column 0 is searched from y 28 to
        // 52. A unit right in the corner uses the row.
        if (std::abs(ex - pos.x) <= std::abs(ey - pos.y) && !(pos.x == ex && pos.y == ey))
            pick_reachable_edge_tile_in_rect(x, y, z, ex, ex, (int16_t)(pos.y - 12), (int16_t)(pos.y + 12));
        else
            pick_reachable_edge_tile_in_rect(x, y, z, (int16_t)(pos.x - 12), (int16_t)(pos.x + 12), ey, ey);
        if (x != -30000) {
            set_target_position(x, y, z, 0, STATION_HEAD_FOR_EDGE);
            return false;
        }
        // Anywhere on the edge: the nearest of 100 random exits.
        int32_t best = -1;
        int16_t bx = -30000, by = 0, bz = 0;
        for (int draw = 0; draw < 100; ++draw) {
            const uint32_t side = random_draw() >> 29;
            int16_t tx = 0, ty = 0;
            if (side < 2) {
                tx = (int16_t)random_below((uint32_t)std::max(world.map_size_x, 1));
                ty = (int16_t)(side == 0 ? 0 : last_y);
            } else {
                tx = (int16_t)(side == 2 ? 0 : last_x);
                ty = (int16_t)random_below((uint32_t)std::max(world.map_size_y, 1));
            }
            int16_t tz = pos.z;
            // Standing is tested without any movement flags here, unlike in pick_tile, which
            // passes the unit's own.
            auto counts = [&](int16_t level) {
                return can_stand_at(world, tx, ty, level, false, 0) && can_reach_tile(tx, ty, level, true);
            };
            if (!counts(tz)) {
                // If the unit's level does not serve, one random level is tried, and then the draw
                // is spent.
                tz = (int16_t)random_below((uint32_t)std::max(world.map_size_z, 1));
                if (!counts(tz)) continue;
            }
            const double dx = tx - pos.x, dy = ty - pos.y, dz = tz - pos.z;
            const int32_t score = (int32_t)std::sqrt(dx * dx + dy * dy + dz * dz);
            if (best == -1 || score < best) {
                best = score;
                bx = tx;
                by = ty;
                bz = tz;
            }
        }
        if (bx != -30000) {
            set_target_position(bx, by, bz, 0, STATION_HEAD_FOR_EDGE);
            return false;
        }
    }
    if (!path_x.empty()) return false;
    // With no exit to be had and no path under way, the unit wanders; if that fails too, its own
    // tile becomes its target.
    if (seek_distant_destination()) return true;
    set_target_position(pos.x, pos.y, pos.z, 3, -1);
    return false;
}

bool unitst::seek_distant_destination()
{
    constexpr int16_t GOAL_MARAUDER_MILL = 5, STATION_MILL = 9;
    constexpr int32_t DRAWS = 10;
    if (world.map_size_x <= 0 || world.map_size_y <= 0) return false;
    // Of a few reachable tiles, the one farthest from every place of the
    // unit's recent trail (and from where it stands), so that it does not
    // circle back where it has just been.
    const size_t trail = std::min({known_places.x.size(), known_places.y.size(), known_places.z.size()});
    auto nearest_trail_distance = [&](int16_t x, int16_t y, int16_t z) {
        auto distance = [&](int32_t px, int32_t py, int32_t pz) {
            return std::abs(px - x) + std::abs(py - y) + std::abs(pz - z);
        };
        int32_t nearest = distance(pos.x, pos.y, pos.z);
        for (size_t i = 0; i < trail; ++i)
            nearest = std::min(nearest, distance(known_places.x[i], known_places.y[i], known_places.z[i]));
        return nearest;
    };
    // Starting at 0 rules out a tile the unit stands on or has in its trail. Of candidates whose
    // nearest trail places are 4 and 12 steps off, the second is taken.
    int32_t best = 0;
    int16_t bx = -30000, by = 0, bz = 0;
    for (int32_t draw = 0; draw < DRAWS; ++draw) {
        int16_t x = -30000, y = 0, z = 0;
        pick_reachable_tile_in_rect(x, y, z, 0, int16_t(world.map_size_x - 1), 0, int16_t(world.map_size_y - 1));
        // A failed pick has already used up its 100 tries, so the remaining draws are given up.
        if (x == -30000) break;
        const int32_t d = nearest_trail_distance(x, y, z);
        if (d > best) {
            best = d;
            bx = x;
            by = y;
            bz = z;
        }
    }
    if (bx == -30000) return false;
    // The station and the path goal are set to the same tile. The goal kind is what lets
    // head_for_map_edge recognise this trip on later calls.
    set_target_position(bx, by, bz, 0, STATION_MILL);
    set_path_goal(bx, by, bz, GOAL_MARAUDER_MILL);
    return true;
}

namespace {

constexpr uint32_t UNIT_FLAGS3_RIDES_IN_VEHICLE = 1u << 19;
constexpr uint32_t UNIT_FLAGS3_RIDES_ON_VEHICLE = 1u << 20;

// The tile's occupancy word, or null off the map or without a block.
uint32_t *occupancy_at(int32_t x, int32_t y, int32_t z)
{
    // The range is checked before the casts, because a neighbour at 32768 would wrap to a negative
    // number as a 16-bit value.
    if (x < -30000 || y < -30000 || x > 32767 || y > 32767 || !world.tile_in_map((int16_t)x, (int16_t)y, (int16_t)z))
        return nullptr;
    map_blockst *b = world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z);
    return b ? &b->occupancy[x & 15][y & 15] : nullptr;
}

// Another unit still lying on the tile keeps the lying mark there.
bool other_lies_on(const unitst &self, int32_t x, int32_t y, int32_t z)
{
    constexpr uint32_t away1 = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_RIDING |
                               UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
    for (const unitst *u : world.units_active) {
        if (u == &self || (u->flags1 & away1) || !(u->flags1 & UNIT_FLAGS1_PRONE)) continue;
        if (u->flags3 & (UNIT_FLAGS3_RIDES_IN_VEHICLE | UNIT_FLAGS3_RIDES_ON_VEHICLE)) continue;
        if (u->pos.z != z) continue;
        // Units with this flag have marked a square of three by three tiles, so one at x 10 still
        // lies on x 9 and x 11.
        const int32_t reach = (u->flags3 & UNIT_FLAGS3_EQUIPMENT) ? 1 : 0;
        if (std::abs(u->pos.x - x) <= reach && std::abs(u->pos.y - y) <= reach) return true;
    }
    return false;
}

// Code 1..7 of the contact test for the unit's own state, 0 when free.
int32_t contact_state(const unitst &u)
{
    // The first match decides, so a unit that is both prone and chained reports 1.
    if (u.flags1 & UNIT_FLAGS1_PRONE) return 1;
    if (u.flags1 & UNIT_FLAGS1_RIDING) return 2;
    if (u.flags1 & UNIT_FLAGS1_CHAINED) return 3;
    if (u.flags1 & UNIT_FLAGS1_PROJECTILE) return 4;
    if (u.flags3 & UNIT_FLAGS3_RIDES_IN_VEHICLE) return 5;
    if (u.flags3 & UNIT_FLAGS3_RIDES_ON_VEHICLE) return 6;
    if (u.climb_hold.pos.x != -30000 || u.climb_hold.item_id != -1) return 7;
    return 0;
}

// The unit's own position, or the position of the cage a caged unit is in.
void contact_position(const unitst &u, int16_t &x, int16_t &y, int16_t &z)
{
    x = u.pos.x;
    y = u.pos.y;
    z = u.pos.z;
    if (!(u.flags1 & UNIT_FLAGS1_CAGED)) return;
    for (general_refst *ref : u.general_refs) {
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        // If the item cannot be found, the unit's own position stands.
        if (itemst *cage = ref->get_item()) cage->get_map_position(x, y, z);
        return;
    }
}

}  // namespace

// Marks the three by three tiles around the unit. Tiles off the map or without a block are passed
// over, so a unit at the border marks fewer.
void unitst::mark_large_footprint()
{
    const uint32_t mark = (flags1 & UNIT_FLAGS1_PRONE) ? OCC_UNIT_PRONE : OCC_UNIT;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (uint32_t *occ = occupancy_at(pos.x + dx, pos.y + dy, pos.z)) *occ |= mark;
}

// Works from the present position and prone flag, so it has to run before either changes;
// otherwise the old marks would stay behind.
void unitst::clear_large_footprint()
{
    const bool prone = (flags1 & UNIT_FLAGS1_PRONE) != 0;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            uint32_t *occ = occupancy_at(pos.x + dx, pos.y + dy, pos.z);
            if (!occ) continue;
            if (!prone) *occ &= ~(uint32_t)OCC_UNIT;
            else if (!other_lies_on(*this, pos.x + dx, pos.y + dy, pos.z)) *occ &= ~(uint32_t)OCC_UNIT_PRONE;
        }
}

// Returns -1 for contact and otherwise the obstacle: 0 for no other unit, 1 to 7 for this unit's
// state, 8 to 14 for the other's, 15 for the same tile, 16 for no path and 17 for too far. A
// chained other unit, state 3, gives 10.
int32_t unitst::check_close_contact(const unitst *other) const
{
    if (!other) return 0;
    if (const int32_t mine = contact_state(*this)) return mine;
    if (const int32_t theirs = contact_state(*other)) return theirs + 7;
    int16_t x1, y1, z1, x2, y2, z2;
    contact_position(*this, x1, y1, z1);
    contact_position(*other, x2, y2, z2);
    if (x1 == x2 && y1 == y2 && z1 == z2) return 15;
    if (x2 == -30000) return -1;
    if (std::abs(x1 - x2) >= 2 || std::abs(y1 - y2) >= 2 || std::abs(z1 - z2) >= 2) return 17;
    path_requestst request;
    request.from_x = x1;
    request.from_y = y1;
    request.from_z = z1;
    request.to_x = x2;
    request.to_y = y2;
    request.to_z = z2;
    std::vector<int16_t> px, py, pz;
    find_path(world, request, px, py, pz);
    // Neighbouring tiles are not enough: a single step must lead across. Two units on either side
    // of a wall corner may need two steps and then get 17.
    if (px.empty()) return 16;
    return px.size() == 1 ? -1 : 17;
}

void describe_climb_option(const climb_optionst &option, std::string &out)
{
    // Emptied first, so an option of another kind leaves no old text in the caller's string.
    out.clear();
    if (option.kind != CLIMB_OPTION_KIND) return;
    // When the unit ends up below the tile it holds, it hangs from it.
    out = option.to_z < option.hold_z ? "Hang from " : "Hold ";
    std::string tile;
    get_tile_name(world, tile, option.hold_x, option.hold_y, option.hold_z, false);
    out += tile + " (";
    append_direction_word(option.from_x, option.from_y, option.from_z, option.hold_x, option.hold_y, option.hold_z, out);
    // The second direction is left out when the unit stays on its tile.
    if (option.to_x != option.from_x || option.to_y != option.from_y || option.to_z != option.from_z) {
        out += " from ";
        append_direction_word(option.from_x, option.from_y, option.from_z, option.to_x, option.to_y, option.to_z, out);
    }
    const uint16_t t = world.get_tiletype(option.to_x, option.to_y, option.to_z);
    const int32_t water = world.get_water_level(option.to_x, option.to_y, option.to_z);
    const int32_t magma = world.get_magma_level(option.to_x, option.to_y, option.to_z);
    const bool open = t == TILETYPE_RAMP_TOP || t == TILETYPE_OPEN_SPACE || t == TILETYPE_CHASM || t == TILETYPE_GLOWING_PIT;
    // The endings describe the tile the unit would be on and can add up: open space with water at
    // 3 gives "/Air/Water", while at 7 it gives only "/Water".
    if (open && water <= 6 && magma <= 6) out += "/Air";
    if (water > 0) out += "/Water";
    if (magma > 0) {
        constexpr uint32_t DESIG_UNDERGROUND_MAGMA = 1u << 15;
        out += (get_tile_designation(world, option.to_x, option.to_y, option.to_z) & DESIG_UNDERGROUND_MAGMA) ? "/Magma"
                                                                                                           : "/Lava";
    }
    out += ")";
}
