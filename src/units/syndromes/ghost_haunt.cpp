/*
 * Runs a ghost's doings among the living, one step for each call of haunt. The action under way,
 * its target and its counters live in the ghost's unit_ghost_infost record, so an action can
 * stretch over many calls: carry_on sends it to the handler for units, items or buildings, which
 * closes in, acts, or ends the action. When the record holds no action afterwards, a new target is
 * chosen in the same call, and a ghost left without a path may drift about instead. Acts that
 * reveal the ghost pass through ghost_made_known, which marks the record and asks for the ghost
 * music, and then mark the incident of its death as discovered.
 */
#include "units/syndromes/ghost_haunt.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/combat/strike_record.h"
#include "units/personality.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_steps.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/line_of_sight.h"
#include "world/world.h"

namespace {

// Null until set_ghost_music_service supplies a function, so ghost_made_known tests it before
// calling.
ghost_music_service ghost_music = nullptr;

// The ghost music is asked for once per keepstead.
constexpr uint32_t PLOTINFO_GHOST_MUSIC_ASKED = 1u << 8;
constexpr uint32_t UNIT_SKIPPED_STATES = 0x10002;  // flags1: dead, or out of play
constexpr int16_t GHOST_VICTIM_MOOD_BABY = 8;
constexpr int32_t THOUGHT_GHOST_HAUNTED = 40;
constexpr int32_t THOUGHT_DEAD_NIGHTMARE = 39;
constexpr int32_t THOUGHT_ATTACKED_BY_DEAD = 134;
// These values travel in subject2 of the thought, beside the relation code in subject.
enum : int32_t { MANNER_HAUNTED = 0, MANNER_TORMENTED = 1, MANNER_POSSESSED = 2, MANNER_TORTURED = 3 };
constexpr uint32_t ITEM_LOOSE_MASK = 0x8bb1;
constexpr int16_t MATERIAL_GLASS_CLEAR = 4;

bool in_keepstead() { return gamemode == GAMEMODE_KEEPSTEAD; }

bool beside(const unitst &g, int16_t x, int16_t y, int16_t z)
{
    // The ghost's own tile counts as beside, and so does one tile away on the same level; a target
    // directly above or below does not.
    return distance_2d(int16_t(g.pos.x - x), int16_t(g.pos.y - y)) <= 1 && g.pos.z == z;
}

// The incident of the ghost's death is known once the ghost showed itself:
// the periodic death processing and the death announcement skip it.
void mark_death_known(const unitst &g)
{
    // A negative index means that no incident carries the ghost's incident id, and then nothing is
    // marked.
    const int32_t at = id_vector_search(world.incidents, g.incident_id);
    if (at >= 0) world.incidents[(size_t)at]->flags |= INCIDENT_FLAG_UNEXPECTED | INCIDENT_FLAG_DISCOVERED;
}

// Only the action is cleared; target_id, countdown and rest_timer keep their values. Handlers that
// want another rest_timer set it themselves, and haunt sees the empty action and chooses again in
// the same call.
void end_action(unit_ghost_infost &r) { r.action = GHOST_ACTION_NONE; }

// Every ghost of the map wakes with a full year of restlessness.
void disturb_the_dead()
{
    for (unitst *u : world.units_active) {
        if (!u || !u->ghost_info) continue;
        u->ghost_info->rest_timer = GHOST_REST_FULL;
        u->flags1 &= ~UNIT_FLAGS1_SLEEPING_DEAD;
    }
    ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 5, "You have disturbed the sleep of the dead!", -30000, -30000, -30000,
                   nullptr, nullptr);
}

// Moves the ghost toward a target that may itself be moving, without setting a new path goal on
// every call. The record's countdown spaces out the new goals.
void approach(ghost_tickst &t, int16_t x, int16_t y, int16_t z)
{
    unitst &g = t.ghost;
    unit_ghost_infost &r = t.record;
    // The distance is taken from the current path goal to the target, not from the ghost, so it
    // tells how stale the goal is. A distance of 40 gives l = 20 and a new wait of 20 to 40 calls;
    // a distance of 4 gives 2, raised to 5.
    int32_t l = distance_3d(int16_t(g.path_goal.x - x), int16_t(g.path_goal.y - y), int16_t(g.path_goal.z - z)) / 2;
    l = std::clamp(l, 5, 300);
    if (r.countdown <= 0) {
        r.countdown = l + int32_t(random_below(uint32_t(l + 1)));
        g.set_path_goal(x, y, z, GHOST_PATH_GOAL);
    } else {
        // Taking the smaller value cuts a long wait short once the goal lies near the target: with
        // countdown 30 and l = 5 the next value is 4.
        r.countdown = std::min(r.countdown, l) - 1;
        // Between two goals a ghost without a path would stand still, so haunt is asked to let it
        // wander.
        if (g.path_x.empty()) t.wander = true;
    }
}

// A torment: the ones that can take hold of the victim are found first, and
// the draw is repeated only among those, so an immune victim ends it.
struct tormentst {
    const char *verb;
    const char *object;
};
// The position in this table is the torment's number in torment_applies and apply_torment too, so
// all three must change together. The object follows the victim's name: entry 2 reads as the ghost
// "makes" the victim "convulse and retch".
constexpr tormentst TORMENTS[7] = {
    {"sucks the wind out of", nullptr},
    {"raises a high fever in", nullptr},
    {"makes", "convulse and retch"},
    {"inflicts excruciating pain upon", nullptr},
    {"causes a spell of dizziness in", nullptr},
    {"paralyzes", nullptr},
    {"stuns", nullptr},
};

// Equipment, ghosts and units with an undead record are ruled out before the caste's own NONAUSEA
// flag is asked.
bool ghost_can_nauseate(const unitst &t)
{
    if (t.flags3 & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) return false;
    if (t.undead_info) return false;
    return !t.has_caste_flag(CASTE_RAW_FLAG_NONAUSEA);
}

// Breathlessness and stunning also require that the victim's counter is at zero, so these two do
// not pile up on a victim already suffering from them.
bool torment_applies(unitst &t, int32_t which)
{
    switch (which) {
    case 0: return t.needs_to_breathe() && t.winded == 0;
    case 1: return t.can_get_fevers();
    case 2: return ghost_can_nauseate(t);
    case 3: return t.feels_pain();
    case 4: return t.can_get_dizzy();
    case 5: return !t.is_paralyze_immune();
    case 6: return t.can_be_stunned() && t.stunned == 0;
    default: return false;
    }
}

// Torments 0 and 6 raise a counter on the unit by 50 to 99; the others each add a new wound that
// carries the effect. It makes no checks of its own, so torment_applies must have accepted the
// number first.
void apply_torment(unitst &t, int32_t which)
{
    switch (which) {
    case 0: t.winded = int16_t(t.winded + 50 + int32_t(random_below(50))); break;
    case 1: t.add_wound()->fever = 1000; break;
    case 2: t.add_wound()->nausea = 50 + int32_t(random_below(50)); break;
    case 3: t.add_wound()->pain = 200; break;
    case 4: t.add_wound()->dizziness = 1000; break;
    case 5: t.add_wound()->paralysis = 200; break;
    case 6: t.stunned = int16_t(t.stunned + 50 + int32_t(random_below(50))); break;
    }
}

// Whether the torment happened.
bool torment(unitst &g, unit_ghost_infost &r, unitst &t, int16_t px, int16_t py, int16_t pz)
{
    bool any = false;
    for (int32_t i = 0; i < 7 && !any; ++i) any = torment_applies(t, i);
    if (!any) return false;
    int32_t which = 0;
    // The loop can end only because at least one torment was found to apply above. Repeating the
    // draw gives each applicable torment an equal chance.
    do which = int32_t(random_below(7));
    while (!torment_applies(t, which));
    apply_torment(t, which);
    std::string text = ghost_text_name(g) + " " + TORMENTS[which].verb + " " + ghost_text_name(t);
    if (TORMENTS[which].object) text += std::string(" ") + TORMENTS[which].object;
    text += "!";
    ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, text, px, py, pz, &g, &t);
    ghost_made_known(r);
    ghost_thought(g, t, THOUGHT_GHOST_HAUNTED, MANNER_TORTURED);
    return true;
}

// What the figure the ghost was is to the victim's figure; -1 when either
// figure is missing.
int32_t victim_kinship(const unitst &g, const unitst &t)
{
    const history_figurest *tf = t.get_historical_figure();
    if (!tf || g.first_hist_figure_id == -1 || !world.history.find_figure(g.first_hist_figure_id)) return -1;
    return tf->get_kinship(g.first_hist_figure_id);
}

// Announces the blow, gives the victim its thought, then strikes a random body part with a made-up
// strike that has no weapon behind it. The victim dies here only if the strike leaves its body
// destroyed.
void batter(unitst &g, unit_ghost_infost &r, unitst &t, int16_t px, int16_t py, int16_t pz)
{
    ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " batters " + ghost_text_name(t) + "!", px, py, pz,
                   &g, &t);
    ghost_made_known(r);
    thought_circumstancest thought;
    thought.kind = THOUGHT_ATTACKED_BY_DEAD;
    // Here the subject is the kinship between the two historical figures, found through the
    // ghost's first figure id, whereas ghost_thought uses the wider ghost_relation.
    thought.subject = victim_kinship(g, t);
    thought.subject2 = 0;
    thought.strength = 100;
    t.add_emotion(thought);

    strike_infost strike;
    strike.force = 100;
    strike.edge = 100000;
    strike.contact_area = 10000;
    strike.penetration = 100000;
    strike.striking_size = 100000;
    strike.striking_mat_type = MATERIAL_GLASS_CLEAR;
    strike.striking_mat_index = -1;
    strike.striking_mat_state = 0;
    strike.hit_roll = 1000;
    uint32_t outcome = 0;
    int32_t lodge = 0, momentum = 0, severity = 0;
    t.take_strike(t.choose_random_body_part(), strike, nullptr, outcome, lodge, momentum, 1, severity, 0);
    if (t.is_body_destroyed()) {
        t.flags1 |= UNIT_FLAGS1_INACTIVE;
        // The ghost's id is stored before die is called, as it is in the scare to death.
        t.relationship_ids[4] = g.id;
        t.die(false, 7, 0);
    }
}

// Soldier mood 2 is among the moods that target_still_fits refuses for possessing and haunting, so
// a victim is not possessed again while it lasts. The timer runs from 1500 to 3000. The
// announcement setting silences only the text; the ghost still becomes known.
void possess(unitst &g, unit_ghost_infost &r, unitst &t)
{
    t.soldier_mood = 2;
    t.soldier_mood_timer = int16_t(1500 + random_below(1501));
    if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_POSSESSED_TANTRUM))
        ghost_announce(ANNOUNCEMENT_POSSESSED_TANTRUM, 6,
                       ghost_text_name(t) + " is throwing a tantrum, possessed by " + ghost_text_name(g) + "!", t.pos.x,
                       t.pos.y, t.pos.z, &t, nullptr);
    ghost_made_known(r);
    ghost_thought(g, t, THOUGHT_GHOST_HAUNTED, MANNER_POSSESSED);
}

// Asked anew on every call, since the victim's state can change while the ghost is on its way.
// Following ignores unconsciousness, because an unconscious victim gets a nightmare instead;
// possessing, haunting and tormenting need a conscious one.
bool target_still_fits(int16_t action, const unitst &t)
{
    const bool miserable = t.mood == 5 || t.mood == 6 || t.mood == GHOST_VICTIM_MOOD_BABY || t.mood == 9;
    const bool broken = t.soldier_mood == 2 || t.soldier_mood == 3 || t.soldier_mood == 4;
    switch (action) {
    case GHOST_ACTION_SCARE_TO_DEATH: return t.can_be_scared();
    case GHOST_ACTION_TORMENT: return t.unconscious <= 0;
    case GHOST_ACTION_BATTER: return t.mood != GHOST_VICTIM_MOOD_BABY;
    case GHOST_ACTION_POSSESS:
    case GHOST_ACTION_HAUNT: return !miserable && !broken && t.unconscious <= 0;
    case GHOST_ACTION_FOLLOW: return !miserable;
    default: return false;
    }
}

// Handles every action aimed at a unit: look the victim up again by id, drop the action if it no
// longer fits, close in until beside it, and only then act.
void act_on_unit(ghost_tickst &tick)
{
    unitst &g = tick.ghost;
    unit_ghost_infost &r = tick.record;
    unitst *t = find_unit_by_id(world.units_all, r.target_id);
    if (!t) return end_action(r);
    int16_t px, py, pz;
    ghost_target_position(*t, px, py, pz);
    // An x of -30000 means that the victim has no position. In the keepstead it must also be
    // within the ghost's reach and belong to the player's civilization; other modes skip both
    // tests.
    bool fits = px != -30000 && !(t->flags1 & UNIT_SKIPPED_STATES);
    if (fits && in_keepstead()) fits = g.can_reach_tile(px, py, pz, true) && t->is_player_civ_member();
    if (!fits || !target_still_fits(r.action, *t)) return end_action(r);
    if (!beside(g, px, py, pz)) return approach(tick, px, py, pz);

    bool known = false;
    switch (r.action) {
    case GHOST_ACTION_SCARE_TO_DEATH:
        t->relationship_ids[4] = g.id;
        t->die(false, 45, 0);
        if (in_keepstead()) r.rest_timer = 0;
        end_action(r);
        ghost_made_known(r);
        known = true;
        break;
    case GHOST_ACTION_TORMENT:
        known = torment(g, r, *t, px, py, pz);
        // A torment that found nothing to work on leaves rest_timer untouched, though the action
        // ends either way.
        if (known && in_keepstead()) r.rest_timer = 0;
        end_action(r);
        break;
    case GHOST_ACTION_BATTER:
        batter(g, r, *t, px, py, pz);
        if (in_keepstead()) r.rest_timer = 0;
        end_action(r);
        known = true;
        break;
    case GHOST_ACTION_POSSESS:
        possess(g, r, *t);
        if (in_keepstead()) r.rest_timer = 0;
        end_action(r);
        known = true;
        break;
    case GHOST_ACTION_HAUNT:
        if (!(r.flags & GHOST_FLAG_MADE_KNOWN)) {
            ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " has risen and is haunting the keepstead!",
                           g.pos.x, g.pos.y, g.pos.z, nullptr, nullptr);
            ghost_made_known(r);
            known = true;
        }
        ghost_thought(g, *t, THOUGHT_GHOST_HAUNTED, MANNER_HAUNTED);
        // A haunt leaves the ghost free to choose again at once.
        if (in_keepstead()) r.rest_timer = GHOST_REST_FULL;
        end_action(r);
        break;
    case GHOST_ACTION_FOLLOW:
        if (!(r.flags & GHOST_FLAG_MADE_KNOWN)) {
            ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4, ghost_text_name(g) + " is following " + ghost_text_name(*t) + "!",
                           px, py, pz, nullptr, nullptr);
            ghost_made_known(r);
            known = true;
        }
        if (t->unconscious < 1)
            ghost_thought(g, *t, THOUGHT_GHOST_HAUNTED, MANNER_TORMENTED);
        else
            ghost_thought(g, *t, THOUGHT_DEAD_NIGHTMARE, 0);
        // Following does not end itself: the action stays in the record, so the thought comes
        // again on each call that finds the ghost beside its victim, until the victim is gone or
        // stops fitting.
        break;
    }
    // Reached only after an act beside the victim; the early returns above keep the path, which a
    // ghost still approaching needs.
    g.clear_path();
    if (known) mark_death_known(g);
}

// The tiles the ghost can reach within the steps, its own tile left out.
void reachable_tiles_near(const unitst &g, int32_t steps, std::vector<std::array<int16_t, 3>> &out)
{
    out.clear();
    // The steps are counted along each axis, not along a path: 15 covers a square of 31 by 31
    // tiles on the ghost's level, at most 960 without its own tile.
    for (int32_t dy = -steps; dy <= steps; ++dy)
        for (int32_t dx = -steps; dx <= steps; ++dx) {
            const int32_t x = g.pos.x + dx, y = g.pos.y + dy;
            if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) continue;
            if (g.can_reach_tile(int16_t(x), int16_t(y), g.pos.z, false)) out.push_back({int16_t(x), int16_t(y), g.pos.z});
        }
}

// Works in two phases, told apart by whether the ghost holds the item: first fetch it, then carry
// it far from where it lay and drop it. Unlike in approach, countdown counts upward here and
// starts again from zero at the pickup.
void misplace_item(ghost_tickst &tick)
{
    unitst &g = tick.ghost;
    unit_ghost_infost &r = tick.record;
    itemst *item = find_item_by_id(world.items.all_items, r.target_id);
    if (!item) return end_action(r);
    ++r.countdown;
    if (g.get_hauled_item() == item) {
        // The loss is announced after 100 calls of carrying even if the item is still in the
        // ghost's hands.
        bool announce = r.countdown >= 100 && !(r.flags & GHOST_FLAG_MADE_KNOWN);
        // The distance is the sum over the three axes. From origin (10, 10, 5) to (40, 31, 5) it
        // is 30 + 21 = 51, enough for a chance of 1 in 20 to drop the item on each call.
        const int32_t away = std::abs(g.pos.x - r.item_origin[0]) + std::abs(g.pos.y - r.item_origin[1]) +
                             std::abs(g.pos.z - r.item_origin[2]);
        const bool drop = away >= 50 && random_below(20) == 0;
        if (r.countdown > 1000 || drop) {
            g.move_inventory_item(item);
            if (in_keepstead()) r.rest_timer = 0;
            end_action(r);
            // A drop before the hundredth call must still be announced if the ghost is not yet
            // known, so the flag is worked out again.
            announce = !(r.flags & GHOST_FLAG_MADE_KNOWN);
        } else if (r.countdown % 10 == 0) {
            std::vector<std::array<int16_t, 3>> tiles;
            reachable_tiles_near(g, 15, tiles);
            // The farthest tiles from where the item belongs.
            int32_t best = -1;
            // Holds every tile that ties for the greatest distance, so that the draw below does
            // not favour the first one scanned.
            std::vector<size_t> farthest;
            for (size_t i = 0; i < tiles.size(); ++i) {
                const int32_t d = distance_3d(int16_t(tiles[i][0] - r.item_origin[0]), int16_t(tiles[i][1] - r.item_origin[1]),
                                              int16_t(tiles[i][2] - r.item_origin[2]));
                if (d > best) {
                    best = d;
                    farthest.clear();
                }
                if (d == best) farthest.push_back(i);
            }
            if (!farthest.empty()) {
                const auto &tile = tiles[farthest[random_below(uint32_t(farthest.size()))]];
                g.set_path_goal(tile[0], tile[1], tile[2], GHOST_PATH_GOAL);
                g.update_path();
            }
        }
        if (announce) {
            std::string name;
            item->get_full_name(name, 0, 0);
            // The message points to where the item lay, not to where the ghost has taken it.
            ghost_announce(ANNOUNCEMENT_GHOST_ATTACK, 4,
                           name + " has been misplaced.  No doubt " + ghost_text_name(g) + " is to blame!",
                           r.item_origin[0], r.item_origin[1], r.item_origin[2], nullptr, nullptr);
            ghost_made_known(r);
            mark_death_known(g);
        }
        return;
    }
    // Limits the fetching phase, so an item that the ghost keeps failing to get to does not hold
    // it for good.
    if (r.countdown > 10000) return end_action(r);
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    // Of the masked flags the ground flag must be the only one set, so an item that has gained
    // another of those states since it was chosen is given up.
    if ((item->flags & ITEM_LOOSE_MASK) != ITEM_FLAG_ON_GROUND || x == -30000 || !g.can_reach_tile(x, y, z, true))
        return end_action(r);
    if (g.pos.x == x && g.pos.y == y && g.pos.z == z) {
        // The origin is recorded before the pickup, as the carrying phase measures its distance
        // from it and the announcement uses it.
        r.item_origin[0] = x;
        r.item_origin[1] = y;
        r.item_origin[2] = z;
        item->remove_all_refs(1);
        g.add_inventory_item(item, 0, -1, -1, true);
        r.countdown = 0;
        g.clear_path();
    } else {
        g.set_path_goal(x, y, z, GHOST_PATH_GOAL);
    }
}

void topple_building(ghost_tickst &tick)
{
    unitst &g = tick.ghost;
    unit_ghost_infost &r = tick.record;
    buildingst *b = find_building(r.target_id);
    if (!b || !b->is_complete()) return end_action(r);
    const int16_t x = int16_t(b->centerx), y = int16_t(b->centery), z = int16_t(b->z);
    if (!g.can_reach_tile(x, y, z, true)) return end_action(r);
    // Nearness is measured to the building's centre tile, so beside a large building the ghost may
    // have to enter its area first.
    if (!beside(g, x, y, z)) return approach(tick, x, y, z);
    // Only the fright is real: the building stays as it stands.
    if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_BUILDING_TOPPLED_BY_GHOST)) {
        std::string name;
        b->get_name(name);
        ghost_announce(ANNOUNCEMENT_BUILDING_TOPPLED_BY_GHOST, 4, name + " toppled by " + ghost_text_name(g) + ".", x, y,
                       z, &g, nullptr);
    }
    if (in_keepstead()) r.rest_timer = 0;
    end_action(r);
    ghost_made_known(r);
    mark_death_known(g);
}

void carry_on(ghost_tickst &tick)
{
    switch (tick.record.action) {
    case GHOST_ACTION_NONE: return;
    case GHOST_ACTION_MISPLACE_ITEM: return misplace_item(tick);
    case GHOST_ACTION_TOPPLE_BUILDING: return topple_building(tick);
    case GHOST_ACTION_SCARE_TO_DEATH:
    case GHOST_ACTION_TORMENT:
    case GHOST_ACTION_BATTER:
    case GHOST_ACTION_POSSESS:
    case GHOST_ACTION_HAUNT:
    case GHOST_ACTION_FOLLOW: return act_on_unit(tick);
    // An action number without a handler is cleared, so the ghost chooses again instead of being
    // stuck with it.
    default: end_action(tick.record);
    }
}

// Gives -2 to 2 with nearly equal chances. The largest draw, 2147483646, is just below five times
// the divisor, so the quotient stays within 0 to 4; a draw of 1000000000 gives 2 and thus an
// offset of 0.
int32_t wander_offset() { return int32_t((mt_genrand() % 2147483647u) / 429496730u) - 2; }

void wander(unitst &g, const unit_ghost_infost &r)
{
    // About one call in ten picks a new centre to drift around; the other calls keep the earlier
    // one.
    if (mt_genrand() % 2147483647u < 214748365u) {
        int32_t base[3] = {g.pos.x, g.pos.y, g.pos.z};
        // A death place of -1000000 is unset, and the ghost's own position serves instead.
        // Otherwise world coordinates are turned into map ones: x = 4820 with region_x = 100 gives
        // 4820 - 4800 = 20. The z coordinate is shifted without the factor 48.
        if (r.death_place[0] != -1000000) {
            base[0] = r.death_place[0] - 48 * world.region_x;
            base[1] = r.death_place[1] - 48 * world.region_y;
            base[2] = r.death_place[2] - world.region_z;
        }
        // Each offset is its own draw: one draw shared by the chance and the
        // offsets would always give -2.
        const int32_t limits[3] = {world.map_size_x, world.map_size_y, world.map_size_z};
        int16_t at[3];
        // A death place outside the loaded map is pulled to its nearest edge. The inner max keeps
        // the upper bound from falling below zero, since std::clamp requires ordered bounds.
        for (int32_t i = 0; i < 3; ++i) at[i] = int16_t(std::clamp(base[i] + wander_offset(), 0, std::max(limits[i] - 1, 0)));
        g.set_target_position(at[0], at[1], at[2], 0, 3);
        g.clear_path();
    }
    g.wander_near_target();
}

}  // namespace

// Should be called before the first ghost becomes known: ghost_made_known uses up the single
// request even when no service is set.
void set_ghost_music_service(ghost_music_service service) { ghost_music = service; }

void ghost_made_known(unit_ghost_infost &record)
{
    record.flags |= GHOST_FLAG_MADE_KNOWN;
    if (plotinfo.progress_flags & PLOTINFO_GHOST_MUSIC_ASKED) return;
    plotinfo.progress_flags |= PLOTINFO_GHOST_MUSIC_ASKED;
    if (ghost_music) ghost_music();
}

void ghost_announce(int16_t type, int16_t color, const std::string &text, int16_t x, int16_t y, int16_t z,
                    unitst *unit_a, unitst *unit_d)
{
    announcement_requestst request;
    request.type = type;
    request.color = color;
    request.bright = 1;
    request.display_time = 2000;
    request.pos = {x, y, z};
    request.unit_a = unit_a;
    request.unit_d = unit_d;
    add_announcement(world.reports, text, request);
}

std::string ghost_text_name(const unitst &unit)
{
    // The adventurer is addressed directly, so messages read as "batters you!".
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &unit) return "you";
    std::string name;
    unit.get_name_with_training(name, false);
    return name;
}

void ghost_target_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z) { get_unit_position(unit, x, y, z); }

// Returns a code for what the ghost is to the victim, or -1 for no tie. The first source that
// answers wins: links between the historical figures, then the units' own relationship ids and
// siblinghood, and last the victim's figure relationship record.
int32_t ghost_relation(const unitst &g, const unitst &t)
{
    if (const history_figurest *gf = g.get_historical_figure()) {
        int32_t found = -1;
        // The loop does not stop at a match, because a marriage link, even a past one, must
        // override a lover link found earlier. Lover first and former spouse second gives 1, and
        // so does the reverse order.
        for (const histfig_hf_linkst *link : gf->histfig_links) {
            if (!link || t.hist_figure_id == -1 || link->target_hf != t.hist_figure_id) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind == HISTFIG_HF_LINK_SPOUSE || kind == HISTFIG_HF_LINK_FORMER_SPOUSE ||
                kind == HISTFIG_HF_LINK_DECEASED_SPOUSE)
                found = 1;
            else if (kind == HISTFIG_HF_LINK_LOVER && found == -1)
                found = 10;
        }
        if (found != -1) return found;
    }
    // The direction matters: codes 2 and 3 mean that the victim's own entry names the ghost, while
    // 12 means that one of the ghost's entries names the victim.
    if (t.relationship_ids[2] == g.id) return 2;
    if (t.relationship_ids[3] == g.id) return 3;
    if (g.relationship_ids[2] == t.id || g.relationship_ids[3] == t.id) return 12;
    if (g.is_sibling_of(t)) return 11;
    if (g.relationship_ids[0] == t.id) return 51;
    history_figurest *tf = t.get_historical_figure();
    if (tf && g.hist_figure_id != -1)
        if (const histfig_relationshipst *record = tf->get_relationship(g.hist_figure_id, false))
            return figure_relationship_code(*record);
    return -1;
}

void ghost_thought(const unitst &g, unitst &t, int32_t thought, int32_t manner)
{
    thought_circumstancest c;
    c.kind = thought;
    c.subject = ghost_relation(g, t);
    c.subject2 = manner;
    c.strength = 100;
    t.add_emotion(c);
}

// The entry point for one ghost; a unit without a ghost record is left alone.
void haunt(unitst &g)
{
    unit_ghost_infost *record = g.ghost_info;
    if (!record) return;
    unit_ghost_infost &r = *record;
    if (gamemode == GAMEMODE_ADVENTURE) {
        // In adventure mode ghosts of other kinds do nothing at all, not even wander.
        if (r.kind != GHOST_KIND_MURDEROUS && r.kind != GHOST_KIND_SADISTIC && r.kind != GHOST_KIND_VIOLENT) return;
        // A disturbance refills rest_timer, so this test fails again until the timer has run out.
        if (r.rest_timer <= 0 && random_below(20) == 0 && world.adventurer) {
            const unitst &a = *world.adventurer;
            const int32_t d = distance_3d(int16_t(g.pos.x - a.pos.x), int16_t(g.pos.y - a.pos.y), int16_t(g.pos.z - a.pos.z));
            // Past the draw of 1 in 20, the dead wake either by a chance of 1 in 1000 at any
            // distance, or at once when the adventurer is within 10 and in line of sight.
            if (random_below(1000) == 0 ||
                (d <= 10 && has_line_of_sight(world, g.pos.x, g.pos.y, g.pos.z, a.pos.x, a.pos.y, a.pos.z,
                                              g.get_posture())))
                disturb_the_dead();
        }
    }
    ghost_tickst tick{g, r};
    // The current action goes first, so that one ending in this call makes room for a new choice
    // right below.
    carry_on(tick);
    if (r.action == GHOST_ACTION_NONE) {
        choose_ghost_target(tick);
        if (tick.tick_over) return;
    }
    if (tick.wander) wander(g, r);
}
