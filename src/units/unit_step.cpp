// Walking a stored path: the single step onto the next entry, and the move
// that clears the way when that step is blocked (a short repair search,
// knocking over or swapping places with the blocker, crawling) before the
// unit gives up its path and its job.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "adventure/adventure_state.h"
#include "audio/sound_events.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/standing.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/actions/unit_links.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_path_log.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/path_moves.h"
#include "world/path_search.h"
#include "world/world.h"

namespace {

// pause_after_swap clears both bits. The search for a swap partner asks for the ready bit, so a
// unit that has just been swapped is not picked again until that bit is set anew.
constexpr uint32_t UNIT_FLAGS1_MOVE_DUE = 1u << 0;
constexpr uint32_t UNIT_FLAGS1_READY = 1u << 14;
// Dead, gone, carried, lying and flung units take no part in clearing a way.
constexpr uint32_t UNIT_FLAGS1_OUT_OF_PLAY = 0x2018202;
// Either bit alone puts the unit on a vehicle, so tests ask whether the masked value is non-zero.
constexpr uint32_t UNIT_FLAGS3_ON_VEHICLE = (1u << 19) | (1u << 20);
constexpr uint32_t UNIT_FLAGS3_STAYS_PUT = 1u << 10;
constexpr int32_t GENERAL_REF_VEHICLE_RIDER = 57;
constexpr int32_t JOB_CANCEL_PATH_BLOCKED = 46;
constexpr int16_t GOAL_ADVENTURE_AUTOMOVE = 214;
constexpr int16_t GOAL_ADVENTURE_AUTOMOVE_ACROBATIC = 215;
constexpr int32_t SWAP_WAIT = 15;
constexpr int32_t SWAP_WAIT_AT_GOAL = 50;

bool stands_on(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    return u.pos.x == x && u.pos.y == y && u.pos.z == z;
}

// The path is three parallel lists whose entry 0 is the next tile; they must shrink together or
// the coordinates no longer match. The path must not be empty, as erasing from an empty vector is
// undefined.
void drop_first_path_entry(unitst &u)
{
    u.path_x.erase(u.path_x.begin());
    u.path_y.erase(u.path_y.begin());
    u.path_z.erase(u.path_z.begin());
}

// A unit that has just been pushed aside or pushed past waits and finds its
// feet again before it moves on.
void pause_after_swap(unitst &u)
{
    u.flags1 &= ~(UNIT_FLAGS1_MOVE_DUE | UNIT_FLAGS1_READY);
    u.move_cooldown = SWAP_WAIT;
    u.ensure_regain_footing(3);
}

// Call this after pause_after_swap, which would otherwise set the longer wait back to 15, and
// after the move, since the goal is compared with the new position. In adventure mode the longer
// wait applies even away from the goal.
void wait_longer_at_goal(unitst &u)
{
    if ((u.current_job && stands_on(u, u.path_goal.x, u.path_goal.y, u.path_goal.z)) ||
        gamemode == GAMEMODE_ADVENTURE)
        u.move_cooldown = SWAP_WAIT_AT_GOAL;
}

// Both ways of clearing a blocked tile, knocking over and swapping, use this filter. A unit that
// fails it is left where it is.
bool takes_part(const unitst &t)
{
    return !(t.flags1 & UNIT_FLAGS1_OUT_OF_PLAY) && !(t.flags3 & UNIT_FLAGS3_ON_VEHICLE) &&
           !(t.flags3 & UNIT_FLAGS3_STAYS_PUT);
}

// The player's creature walking off a vehicle it rode: it lets go of the
// vehicle and lands on its side.
void step_off_vehicle(unitst &u)
{
    u.flags3 &= ~UNIT_FLAGS3_ON_VEHICLE;
    // If the vehicle is no longer found, the unit still leaves it; only the clean-up on the item
    // is skipped.
    if (itemst *vehicle = find_item_by_id(world.items.all_items, u.vehicle_item_id)) {
        vehicle->remove_general_ref(GENERAL_REF_VEHICLE_RIDER, u.id);
        bool ridden = false;
        for (general_refst *ref : vehicle->general_refs)
            if (ref && ref->get_type() == GENERAL_REF_VEHICLE_RIDER) ridden = true;
        // Bit 0 of the item's flags goes only when no rider reference is left, so other riders
        // keep their vehicle marked. The unit's own reference must be removed before the scan, or
        // it would count itself.
        if (!ridden) vehicle->flags &= ~1u;
    }
    u.vehicle_item_id = -1;
    u.flags1 |= UNIT_FLAGS1_PRONE;
    u.add_occupancy();
}

// The caller works out membership once and passes it in. For members of the player's civilisation
// the answer is false, so they may push past their leader; other units may not.
bool is_own_leader(const unitst &u, const unitst &t, bool member)
{
    return !member && t.id == u.group_leader_id;
}


constexpr int16_t JOB_TYPE_COLLECT_WEBS = 14;
constexpr int16_t ANNOUNCEMENT_CAUGHT_IN_WEB = 113;

void dispatch_step_sound(int32_t sound) { dispatchSoundEvent(sound); }

void report_web_catch(unitst &u)
{
    // The sum is made in 32 bits and capped before it is narrowed to 16, so repeated catches
    // cannot wrap to a negative value. Each catch adds at least 50 below that cap, well over the
    // 10 at which get_status_icon shows the web. This happens before the announcement setting is
    // looked at, so hiding the message does not free the unit.
    u.webbed = int16_t(std::min<int32_t>(u.webbed + 50 + (int32_t)(random_draw() / 42949673u), INT16_MAX));
    if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_CAUGHT_IN_WEB)) return;
    std::string text;
    u.get_name_for_text(text, false, true, true);
    text += (gamemode == GAMEMODE_ADVENTURE && &u == world.adventurer) ? " are" : " is";
    text += " caught up in the web!";
    report_unit_message(u, ANNOUNCEMENT_CAUGHT_IN_WEB, text, 4, 1, u.pos.x, u.pos.y, u.pos.z);
}

// Tiles whose plants a passing unit may trample flat.
bool tramples_on(uint16_t t)
{
    return t == 34 || t == 227 || (t >= 344 && t <= 347) || (t >= 383 && t <= 386) || (t >= 388 && t <= 397);
}

// The build-up of the gait: straight runs raise the streak, turns above the
// turning limit lower it, anything else starts again.
void build_up_gait(unitst &u, int16_t fx, int16_t fy, int16_t fz)
{
    // Called after the move: u.pos is the new tile and fx, fy, fz the one just left. Bits 1, 2, 4
    // and 8 hold the heading on the map, so a step from (10,10) to (11,9) gives 1 + 4 = 5.
    int32_t type = CASTE_GAIT_WALK;
    const caste_gaitst *gait = u.get_current_gait(type);
    const bool vertical = type == CASTE_GAIT_CLIMB || type == CASTE_GAIT_SWIM || type == CASTE_GAIT_FLY;
    uint8_t dir = 0;
    if (u.pos.y < fy) dir |= 1;
    if (u.pos.y > fy) dir |= 2;
    if (u.pos.x > fx) dir |= 4;
    if (u.pos.x < fx) dir |= 8;
    // Height counts only for climbing, swimming and flying. For a walker a slope leaves the
    // heading unchanged and does not break the run.
    if (vertical && u.pos.z > fz) dir |= 16;
    if (vertical && u.pos.z < fz) dir |= 32;
    // Without a gait that builds up, all three values are cleared, so no old streak carries over
    // into a later gait.
    if (!gait || gait->build_up <= 0) {
        u.gait_buildup = 0;
        u.step_direction = 0;
        u.momentum = 0;
        return;
    }
    const uint8_t last = u.step_direction;
    // The run: steps taken on in the very same heading.
    u.momentum = last != 0 && last == dir ? u.momentum + 1 : 1;
    const bool n = dir & 1, so = dir & 2, e = dir & 4, w = dir & 8;
    bool goes_on = false;
    // A change of vertical direction breaks the streak. On the map, the new step must share a
    // direction with the last and oppose none of it: after 5, headings 1, 4 and 5 go on, while 6
    // starts again.
    if ((last & 48) == (dir & 48)) {
        switch (last & 15) {
        case 1: goes_on = n; break;
        case 2: goes_on = so; break;
        case 4: goes_on = e; break;
        case 8: goes_on = w; break;
        case 5: goes_on = (n || e) && !so && !w; break;
        case 6: goes_on = (so || e) && !n && !w; break;
        case 9: goes_on = (n || w) && !so && !e; break;
        case 10: goes_on = (so || w) && !n && !e; break;
        default: break;
        }
    }
    if (goes_on) {
        // With build_up 5 and build_up_extra_1 at 2, a streak of 5 falls to 4, 3 and 2 over
        // successive slight turns and then stays at 2. Straight steps raise it again, up to 5.
        if ((dir & 15) == (last & 15)) {
            ++u.gait_buildup;
        } else if (u.gait_buildup > gait->build_up_extra_1) {
            --u.gait_buildup;
        }
        if (u.gait_buildup > gait->build_up) u.gait_buildup = gait->build_up;
    } else {
        // The first step from no heading already counts as 1; a sharp turn drops the streak to 0.
        u.gait_buildup = last == 0 ? 1 : 0;
    }
    u.step_direction = dir;
}

// The noise of the step in adventure mode: a pace above 9 is quieter, below
// it louder; a sneaking unit is silent unless its gait gives it away.
void make_step_noise(unitst &u, int32_t pace)
{
    // With move_noise 10000, a walker at pace 9 has loudness 10, at pace 12 it has 7, and at pace
    // 4 it has 15. A hidden unit at pace 4 whose gait does not silence it has (10000 - 4000) / 2 =
    // 3000, so loudness 3.
    int32_t type = CASTE_GAIT_WALK;
    const caste_gaitst *gait = u.get_current_gait(type);
    int64_t n = u.move_noise;
    if (u.flags1 & UNIT_FLAGS1_HIDDEN) {
        if ((gait && gait->stealth_slows == 0) || pace >= 9) return;
        n = (n - 1000 * (int64_t)pace) / 2;
    } else {
        if (pace >= 29) return;
        if (pace > 9) n += (9 - (int64_t)pace) * 1000;
        else if (pace < 9) n = (19 - (int64_t)pace) * n / 10;
    }
    // Negative noise is raised to 0 first, and the cap of 500 keeps the value within the 16 bits
    // it is passed in. Anything below 1000 rounds down to 0 and is not recorded.
    const int64_t loudness = std::min<int64_t>(std::max<int64_t>(n, 0) / 1000, 500);
    if (loudness >= 1) add_heard_noise(adventure, 0, u.pos.x, u.pos.y, u.pos.z, (int16_t)loudness);
}

// Whether the footsteps of the unit are the player's to hear: the
// adventurer's own, or those of what carries it.
bool footsteps_heard(const unitst &u)
{
    const unitst *adv = world.adventurer;
    if (!adv) return false;
    if (&u == adv) return true;
    return ((u.flags1 & UNIT_FLAGS1_OUTSIDE_CONTROL) || (u.flags4 & UNIT_FLAGS4_YOUNG_IN_TOW)) &&
           adv->carried_by_id == u.id;
}

// The sound of the surface under a dry step; -1 none.
int32_t dry_step_sound(const unitst &u, uint16_t t)
{
    if (t == 1 || t == 32) return -1;
    if (t == 2 || t == 89 || t == 90 || (t >= 361 && t <= 368)) return 7009;
    if (t == 34 || t == 389) return 7004;
    // These tiles depend on the level below: water there gives the same sound as wading through
    // shallow water.
    if (t >= 377 && t <= 380) return world.get_water_level(u.pos.x, u.pos.y, int16_t(u.pos.z - 1)) ? 7013 : 7005;
    if ((t >= 49 && t <= 54) || t == 229 || t == 231 || t == 232 || (t >= 344 && t <= 347) ||
        (t >= 383 && t <= 386) || (t >= 390 && t <= 397))
        return 7003;
    if ((t >= 401 && t <= 412) || (t >= 442 && t <= 445)) return 7005;
    return -1;
}

void play_footstep_sounds(unitst &u)
{
    if (!footsteps_heard(u)) return;
    const int32_t w = world.get_water_level(u.pos.x, u.pos.y, u.pos.z);
    // A flier makes the flying sound only where it could not stand and the water is at most 3
    // deep; otherwise it is heard like a walker.
    if (u.can_fly_now() && w <= 3 &&
        !can_stand_at(world, u.pos.x, u.pos.y, u.pos.z, true, u.get_movement_flags(true, false))) {
        dispatch_step_sound(7500);
        return;
    }
    // The order of the branches sets the depths: 0 is dry, 6 and more is deep, 1 and 2 are
    // shallow, and the last branch is left with 3 to 5.
    if (w == 0) {
        const int32_t sound = dry_step_sound(u, world.get_tiletype(u.pos.x, u.pos.y, u.pos.z));
        if (sound >= 0) dispatch_step_sound(sound);
        if (u.flags1 & UNIT_FLAGS1_OUTSIDE_CONTROL) dispatch_step_sound(7800);
    } else if (w >= 6) {
        dispatch_step_sound(7015);
    } else if (w < 3) {
        dispatch_step_sound(7013);
        if (u.flags1 & UNIT_FLAGS1_RIDING) dispatch_step_sound(7800);
    } else {
        dispatch_step_sound(7014);
    }
}

// Walking carries spatter along: 25 of every heavy liquid, powder or paste
// on the old tile moves to the new one, as much as it can take.
void spread_spatter_underfoot(unitst &u, int16_t fx, int16_t fy, int16_t fz)
{
    const int32_t setting = gamemode == GAMEMODE_KEEPSTEAD ? D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS
                                                           : D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV;
    if (!d_init.play_flag(setting)) return;
    if (world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_BUILDING) return;
    map_blockst *old_block = world.get_map_block(fx, fy, fz);
    map_blockst *new_block = world.get_map_block(u.pos.x, u.pos.y, u.pos.z);
    if (!old_block || !new_block) return;
    // The low four bits of a map coordinate are its place within a 16 by 16 block, so x 35 becomes
    // 3.
    const int16_t ox = fx & 15, oy = fy & 15, nx = u.pos.x & 15, ny = u.pos.y & 15;
    // Events may be added to the new block while the old one is walked;
    // the old block's list is read by index.
    for (size_t i = 0; i < old_block->block_events.size(); ++i) {
        auto *s = dynamic_cast<block_square_event_material_spatterst *>(old_block->block_events[i]);
        if (!s || (s->mat_state != 1 && s->mat_state != 3 && s->mat_state != 4)) continue;
        if (s->amount[ox][oy] <= 99) continue;
        const int16_t mt = s->mat_type, ms = s->mat_state;
        const int32_t mi = s->mat_index;
        // The call returns what the new tile could not take. If 10 of the 25 are left over, 15
        // were given and an amount of 120 on the old tile becomes 105.
        const int32_t left = new_block->add_material_spatter(nx, ny, mt, mi, ms, 25, true);
        const int32_t given = left >= 25 ? 0 : 25 - left;
        // The entry is looked up again because the call above may have changed this same list when
        // both tiles lie in one block. At least 100 was there and at most 25 goes, so the
        // subtraction stays above zero.
        auto *again = dynamic_cast<block_square_event_material_spatterst *>(old_block->block_events[i]);
        if (again) again->amount[ox][oy] = uint8_t(again->amount[ox][oy] - given);
    }
}

// Webs on the ground catch a walker, unless it collects them or its kind
// never sticks; every web met is torn.
void catch_in_webs_underfoot(unitst &u)
{
    if (!(world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_ITEMS)) return;
    if ((u.flags3 & UNIT_FLAGS3_EQUIPMENT) || u.has_caste_flag(CASTE_RAW_FLAG_WEBIMMUNE)) return;
    map_blockst *block = world.get_map_block(u.pos.x, u.pos.y, u.pos.z);
    if (!block) return;
    // The webs on the tile, found through whichever is shorter: the block's
    // own items or the world's list of webs. Gathered first, as tearing a
    // web changes both lists.
    itemst *found[16];
    // At most 16 webs are gathered for one step; further ones stay on the tile.
    int32_t count = 0;
    auto consider = [&](itemst *item) {
        if (!item || count == 16 || item->get_type() != ITEM_TYPE_THREAD) return;
        if ((item->flags & (ITEM_FLAG_ON_GROUND | ITEM_FLAG_WEB)) != (ITEM_FLAG_ON_GROUND | ITEM_FLAG_WEB)) return;
        if (item->pos.x == u.pos.x && item->pos.y == u.pos.y && item->pos.z == u.pos.z) found[count++] = item;
    };
    const std::vector<itemst *> *webs = world.items.list(WORLD_ITEM_LIST_WEBS);
    // The world's list may be missing, in which case the block's items are used. Both ways go
    // through consider, which checks type, flags and position, so the choice affects the work done
    // and not which webs qualify.
    if (webs && webs->size() < block->items.size()) {
        for (size_t i = webs->size(); i-- > 0;) consider((*webs)[i]);
    } else {
        for (size_t i = block->items.size(); i-- > 0;) consider(find_item_by_id(world.items.all_items, block->items[i]));
    }
    for (int32_t i = 0; i < count; ++i) {
        // A web collector leaves at the first web, so the webs it came for are not torn.
        if (u.current_job && u.current_job->job_type == JOB_TYPE_COLLECT_WEBS) return;
        // Only thick webs catch the unit; others are just destroyed. The cast holds because
        // consider accepts thread items alone.
        if (static_cast<item_threadst *>(found[i])->thick_web) report_web_catch(u);
        item_list_remove_and_destroy(found[i], false);
    }
}

} // namespace

// A grip is stored with the holder, not with the one held, so all active units must be searched.
// This costs more as their number grows.
bool unitst::has_grips_held_on() const
{
    for (const unitst *other : world.units_active) {
        if (other == this) continue;
        for (const unit_hold_entryst &hold : other->holds)
            if (hold.target_id == id) return true;
    }
    return false;
}

// Returns true only if the unit has moved. On false it is still on its tile, but entries for that
// tile may have been dropped from the path and its grips let go, so callers must check the path
// again before reading entry 0.
bool unitst::take_step(int32_t pace)
{
    while (!path_x.empty() && stands_on(*this, path_x[0], path_y[0], path_z[0])) drop_first_path_entry(*this);
    // Stepping away ends the unit's grips, or tries to when it is the one held.
    if (!path_x.empty() && !holds.empty()) release_all_grips();
    // Both lists are tested again: the loop may have emptied the path, and letting go may have
    // failed. A unit held by another cannot step either.
    if (path_x.empty() || !holds.empty() || has_grips_held_on()) return false;
    const map_posst from{pos.x, pos.y, pos.z}, to{path_x[0], path_y[0], path_z[0]};
    // The next entry must be a neighbour on all three axes. A path that no longer starts beside
    // the unit, perhaps because it was moved by other means, is refused here instead of making it
    // jump.
    if (std::abs(to.x - from.x) > 1 || std::abs(to.y - from.y) > 1 || std::abs(to.z - from.z) > 1) return false;
    if (is_beyond_chain_reach(to.x, to.y, to.z)) return false;
    const uint32_t designation = get_tile_designation(world, from.x, from.y, from.z);
    if (!can_move_between_tiles(world, from, to, get_movement_flags(true, false), false, true,
                                world.get_tiletype(from.x, from.y, from.z), designation & DESIG_MAGMA,
                                (int32_t)(designation & DESIG_LIQUID_DEPTH)))
        return false;
    // A prone unit skips this test and can crawl onto an occupied tile. advance_along_path relies
    // on that for its last attempt.
    if (!(flags1 & UNIT_FLAGS1_PRONE) && (world.get_occupancy(to.x, to.y, to.z) & OCC_UNIT)) return false;
    move_to_tile(to.x, to.y, to.z, true);
    build_up_gait(*this, from.x, from.y, from.z);

    if (gamemode == GAMEMODE_ADVENTURE) {
        make_step_noise(*this, pace);
        play_footstep_sounds(*this);
    }

    if (flags3 & UNIT_FLAGS3_CRUTCH) {
        add_skill_experience(SKILL_CRUTCH_WALK, 1);
        exercise_skill_attributes(SKILL_CRUTCH_WALK, 1);
    }
    // Dropped only now that the move is done, so a refused step keeps its target for the next
    // attempt. Ghosts stop after this and leave no marks, meet no webs and gain no sneaking
    // practice.
    drop_first_path_entry(*this);
    if (flags3 & UNIT_FLAGS3_GHOST) return true;

    const bool walks = !can_fly_now();
    // Spatter is carried over before it is picked up, so what arrives with this step can lift the
    // new tile over the threshold in pick_up_spatter: 80 there plus 25 makes 105. Fliers skip both
    // but can still be caught in webs.
    if (walks) spread_spatter_underfoot(*this, from.x, from.y, from.z);
    catch_in_webs_underfoot(*this);
    if (walks) {
        pick_up_spatter();
        const uint16_t t = world.get_tiletype(pos.x, pos.y, pos.z);
        // The higher get_grass_trample is, the more draws fall below it and the more often the
        // plants are flattened.
        if (tramples_on(t) && int32_t(random_draw() / 21474837u) < get_grass_trample())
            clear_tile_surface(world, pos.x, pos.y, pos.z, false, 0);
        if (gamemode == GAMEMODE_ADVENTURE) leave_tracks(from.x, from.y, from.z, false, -1);
    }
    if ((flags1 & UNIT_FLAGS1_HIDDEN) && unconscious < 1) {
        add_skill_experience(SKILL_SNEAK, 1);
        exercise_skill_attributes(SKILL_SNEAK, 1);
    }
    return true;
}

// Tries ever stronger means until one works: a plain step, a step after repairing the path, then
// knocking over or swapping with the blocker, and last crawling. The path and job are given up
// only when all of these fail.
void unitst::advance_along_path(int32_t pace)
{
    if (path_x.empty()) return;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (adventure && this == world.adventurer && (flags3 & UNIT_FLAGS3_ON_VEHICLE)) step_off_vehicle(*this);

    bool moved = take_step(pace);
    // The repair needs an entry beyond the blocked one to lead back to, so a path with one entry
    // goes straight to the next means. The three lists are handed over to be changed in place, and
    // the step is tried again even when a failure was logged.
    if (!moved && path_x.size() >= 2) {
        const int32_t result = repair_path_ahead(world, pos.x, pos.y, pos.z, get_movement_flags(true, false),
                                                 (flags1 & UNIT_FLAGS1_PRONE) != 0, path_x, path_y, path_z);
        if (result == PATH_SAME_SQUARE || result == PATH_INVALID_START || result == PATH_INVALID_GOAL)
            log_unit_path_failure(*this, result, "loop path fail: ");
        moved = take_step(pace);
    }

    // take_step may have used up the path, so that is checked before entry 0 is read. can_step_to
    // keeps the unit from disturbing others over a tile it could not enter anyway.
    if (!moved && !path_x.empty() && !(flags1 & UNIT_FLAGS1_PRONE) && !(flags3 & UNIT_FLAGS3_GHOST) &&
        !has_grips_held_on() && can_step_to(path_x[0], path_y[0], path_z[0], true)) {
        const int16_t nx = path_x[0], ny = path_y[0], nz = path_z[0];
        // Close to an even chance: values from 1073741824 to 2147483646 knock over, lower ones
        // swap. Units outside the player's civilisation, and all units in adventure mode, use the
        // swap whatever the draw.
        const bool knock_over = (mt_genrand() % 2147483647u) >= 1073741824u;
        const bool member = is_player_civ_member();
        if (!adventure && member && knock_over) {
            for (unitst *t : world.units_active) {
                if (t == this || !takes_part(*t) || is_own_leader(*this, *t, member) || !stands_on(*t, nx, ny, nz))
                    continue;
                // Everyone taking part on the tile is knocked down, not just the first, since one
                // standing unit left there would still block take_step.
                t->remove_occupancy();
                t->knock_down();
            }
            moved = take_step(pace);
        } else {
            unitst *swap = nullptr;
            for (unitst *t : world.units_active) {
                // The partner must be ready to move, not held by anyone, and able to enter this
                // unit's tile, as the exchange needs both moves to work. The first that fits is
                // taken.
                if (t == this || !takes_part(*t) || !stands_on(*t, nx, ny, nz) || !(t->flags1 & UNIT_FLAGS1_READY) ||
                    is_own_leader(*this, *t, member) || t->has_grips_held_on() ||
                    !t->can_step_to(pos.x, pos.y, pos.z, true))
                    continue;
                swap = t;
                break;
            }
            if (swap) {
                // This unit's mark comes off its tile before the partner is moved there. The
                // exchange does not go through take_step, so the gait, noise, spatter and web
                // handling there is not run for either unit.
                remove_occupancy();
                swap->move_to_tile(pos.x, pos.y, pos.z, true);
                swap->cancel_all_actions();
                move_to_tile(nx, ny, nz, false);
                // Both waits are set to 15 here and may be raised to 50 just below, so the order
                // matters. A partner that is a ghost is not paused.
                pause_after_swap(*this);
                if (!(swap->flags3 & UNIT_FLAGS3_GHOST)) pause_after_swap(*swap);
                wait_longer_at_goal(*this);
                if (swap->current_job && stands_on(*swap, swap->path_goal.x, swap->path_goal.y, swap->path_goal.z))
                    swap->move_cooldown = SWAP_WAIT_AT_GOAL;
                // This unit now stands on its first entry, while the partner's whole path is
                // dropped because it began from the tile it was pushed off. The partner's goal is
                // left as it was.
                drop_first_path_entry(*this);
                swap->path_x.clear();
                swap->path_y.clear();
                swap->path_z.clear();
                moved = true;
            }
        }
    }

    if (!moved) {
        // Lying down lets the unit pass tiles held by standing creatures.
        remove_occupancy();
        knock_down();
        moved = take_step(pace);
        // Even lying down did not help, so the path is cleared and the job, if there is one, is
        // cancelled with the blocked path as its reason. The unit remains on the ground.
        if (!moved) {
            clear_path();
            if (current_job) {
                job_cancel_reasonst reason;
                reason.kind = JOB_CANCEL_PATH_BLOCKED;
                cancel_job(false, 0, false, &reason);
            }
            return;
        }
    }

    // The adventurer's path lasts for one advance unless the goal is one of the two automove
    // kinds, has not been reached and still has entries left.
    if (adventure && this == world.adventurer) {
        const bool automove =
            path_goal_kind == GOAL_ADVENTURE_AUTOMOVE || path_goal_kind == GOAL_ADVENTURE_AUTOMOVE_ACROBATIC;
        if (!automove || stands_on(*this, path_goal.x, path_goal.y, path_goal.z) || path_x.empty()) clear_path();
    }
}

void unitst::pick_up_spatter()
{
    if (can_fly_now() || (flags2 & 1u)) return;
    const map_blockst *block = world.get_map_block(pos.x, pos.y, pos.z);
    if (!block || !body) return;
    const int16_t bx = pos.x & 15, by = pos.y & 15;
    // At most 32 kinds of spatter are taken from a tile in one step; the rest are ignored.
    const block_square_event_material_spatterst *found[32];
    int32_t count = 0;
    for (block_square_eventst *event : block->block_events) {
        const auto *s = dynamic_cast<const block_square_event_material_spatterst *>(event);
        if (!s || (s->mat_state != 1 && s->mat_state != 3 && s->mat_state != 4)) continue;
        // The same threshold of 100 as in spread_spatter_underfoot, so thin traces neither travel
        // nor stick.
        if (s->amount[bx][by] < 100) continue;
        if (count < 32) found[count++] = s;
    }
    if (!count) return;
    const uint16_t temperature = world.get_tile_temperature(pos.x, pos.y, pos.z);
    // Copied first: adding a contaminant may wash spatter onto the tile.
    struct picked {
        int16_t mat_type, mat_state;
        int32_t mat_index, amount;
    } taken[32];
    // An amount of 100 gives (100 - 55) / 2 = 22, and 255 gives 100. Each part that touches the
    // ground gets this full amount, and the tile's own amount is not lowered here.
    for (int32_t i = 0; i < count; ++i)
        taken[i] = {found[i]->mat_type, found[i]->mat_state, found[i]->mat_index, (found[i]->amount[bx][by] - 55) / 2};
    const bool crawls = flags1 & UNIT_FLAGS1_PRONE;
    const auto &parts = body->body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
        // The status list may be shorter than the list of parts; a part without an entry counts as
        // having no status bits.
        const uint32_t status = p < body_part_status.size() ? body_part_status[p] : 0;
        if (status & BODY_PART_STATUS_EXCLUDED_TARGET) continue;
        bool touches;
        // For a crawling unit, inner parts that have not spilled out need ground contact, while
        // other parts may also touch by chance. An upright unit dirties only the parts it stands
        // on and those that have spilled.
        if (crawls) {
            if (parts[p]->flags.is_set(BODY_PART_FLAG_INTERNAL) && !(status & BODY_PART_STATUS_SPILLED))
                touches = status & BODY_PART_STATUS_GROUND_CONTACT;
            else
                touches = (status & BODY_PART_STATUS_GROUND_CONTACT) || random_draw() < 715827883u;
        } else {
            touches = parts[p]->flags.is_set(BODY_PART_FLAG_STANCE) || (status & BODY_PART_STATUS_SPILLED);
        }
        if (!touches) continue;
        for (int32_t i = count; i-- > 0;)
            add_body_contaminant(taken[i].mat_type, taken[i].mat_index, taken[i].mat_state, temperature,
                                 taken[i].amount, (int16_t)p, 1, -1);
    }
}
