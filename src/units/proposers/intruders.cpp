// Hostile intruders: a hidden one is spotted by enemies close by who
// outdo it; then it leaves, makes trouble, flies its pattern, makes
// mischief, kidnaps a child, steals, walks its sneaking route or retreats
// with a beaten invasion, and otherwise keeps to its leader.

#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "keepstead/plotinfo_records.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/actions/behaviour_siege.h"
#include "units/combat/intruder_reveal.h"
#include "units/personality.h"
#include "units/proposers/invader_shared.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_gear.h"
#include "units/unit_invasion_membership.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "world/world.h"

namespace {

// Picks one behaviour for a sneaking or raiding unit and writes it, with its target, into choice.
// propose_intruder_action first settles whether the unit stays hidden and whether it must leave
// the map, then asks act_by_kind for a behaviour fitting its profession, caste and civilisation;
// when that returns false, retreat_and_keep_to_leader supplies the movement. The calls share state
// through F1_MISSION: clearing it lets the current call run on, but a later call sends the unit
// off the map if it carries no invader or route-walker flag either.
constexpr uint32_t F1_NEVER_SPOTS = 1u << 8, F1_COUNTS_FOR_RETREAT = 1u << 20, F1_MISSION = 1u << 21,
                   F1_ROUTE_WALKER = 1u << 22;
constexpr uint32_t F3_STAYS_WITH_RACE = 1u << 16, F3_TROUBLE = 1u << 17;
constexpr int32_t GENERAL_REF_UNIT_KIDNAPPEE = 23;
constexpr int32_t THOUGHT_SEES_LOOT = 238;
constexpr int16_t COUNTER_GIVE_UP = 23;
// Each threshold is 2^31 divided by the odds and rounded up, so it gives those odds for draws
// spread evenly below 2^31: 2^31 / 20 = 107374182.4 becomes 107374183.
constexpr uint32_t ONE_IN_THOUSAND = 2147484, ONE_IN_TWENTY = 107374183, ONE_IN_FIFTY = 42949673;

const entity_rawst *civilisation_definition(const unitst &u)
{
    // Null stands for no civilisation, an unknown one or one without a definition. civ_has turns
    // null into false, so callers pass the result on unchecked.
    if (u.civ_id == -1) return nullptr;
    const historical_entityst *civ = find_entity_by_id(world.entities, u.civ_id);
    return civ ? civ->entity_raw : nullptr;
}

bool civ_has(const entity_rawst *def, int32_t flag) { return def && def->flags.is_set(flag); }

bool hidden(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_HIDDEN) != 0; }

bool asleep_in_place(const unitst &u)
{
    // The job's tile must match the unit's own, so a unit still walking to its bed counts as awake
    // and can spot.
    return u.current_job && u.current_job->job_type == JOB_SLEEP && u.current_job->pos.x == u.pos.x &&
           u.current_job->pos.y == u.pos.y;
}

// Every awake enemy within 3 tiles that sees the unit may spot it: its
// observation against the unit's stealth, doubled at 2 tiles and four times
// within 1.
void check_spotted(unitst &u)
{
    bool rolled = false;
    int32_t stealth = 0;
    for (unitst *o : world.units_active) {
        if (!o || o == &u || (o->flags1 & (UNIT_FLAGS1_INACTIVE | F1_NEVER_SPOTS | UNIT_FLAGS1_CAGED))) continue;
        if (o->unconscious > 0 || asleep_in_place(*o) || !o->is_hostile_to(u)) continue;
        const int32_t d = straight_distance_3d(o->pos.x - u.pos.x, o->pos.y - u.pos.y, o->pos.z - u.pos.z);
        if (d > 3 || !has_line_of_sight(world, o->pos.x, o->pos.y, o->pos.z, u.pos.x, u.pos.y, u.pos.z, 0))
            continue;
        // Stealth is rolled when the first enemy qualifies and then reused, so all observers face
        // the same roll and no draw is spent when nobody is near.
        if (!rolled) {
            stealth = u.compute_skill_roll(13, 11, 15, 1, 0, nullptr, nullptr, 3, -1, -1);
            rolled = true;
        }
        int32_t sight = o->compute_skill_roll(14, 11, 15, 1, 1, nullptr, nullptr, 3, -1, -1);
        if (d <= 1) sight *= 4;
        else if (d == 2) sight *= 2;
        // A tie keeps the unit hidden. With stealth 50, a sight roll of 30 fails at 3 tiles, but
        // becomes 60 at 2 tiles and reveals it. Testing hidden again stops a second observer from
        // revealing it twice.
        if (sight > stealth && hidden(u)) reveal_from_hiding(u);
    }
}

bool holds_bag(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory)
        if (e && e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == ITEM_TYPE_BAG) return true;
    return false;
}

bool is_thief_profession(const unitst &u)
{
    return u.profession == PROFESSION_MASTER_THIEF || u.profession == PROFESSION_THIEF;
}

bool is_ranged_profession(int16_t p) { return (p >= 79 && p <= 80) || (p >= 91 && p <= 94); }

bool kidnap_posted_for(int32_t child_id)
{
    // Looks for a posted kidnap job that refers to this child, so that two kidnappers do not pick
    // the same one.
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
        if (link->item && link->item->job_type == JOB_KIDNAP &&
            link->item->has_general_ref(GENERAL_REF_UNIT_KIDNAPPEE, child_id))
            return true;
    return false;
}

unitst *nearest_child(unitst &u)
{
    unitst *best = nullptr;
    // Doubles as the range limit: a child 3120 or more away is not taken. The list is walked from
    // its end and only a strictly smaller distance replaces the pick, so of two children equally
    // near, the later in the list wins.
    int32_t best_d = 3120;
    for (size_t i = world.units_active.size(); i-- > 0;) {
        unitst *c = world.units_active[i];
        if (!c || c == &u || (c->flags1 & UNIT_FLAGS1_INACTIVE)) continue;
        if (c->profession != PROFESSION_CHILD && c->profession != PROFESSION_BABY) continue;
        if (!c->is_player_civ_member() || !c->can_speak()) continue;
        int16_t x = c->pos.x, y = c->pos.y, z = c->pos.z;
        // A caged child's position is looked up through get_unit_position instead of being read
        // from its own pos; an x of -30000 means there is no position to go to.
        if (c->flags1 & UNIT_FLAGS1_CAGED) get_unit_position(*c, x, y, z);
        if (x == -30000 || !u.can_reach_tile(x, y, z, false)) continue;
        const int32_t d = straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z);
        // The distance test comes first so that the job list is walked only for a child who would
        // become the new best.
        if (d >= best_d || kidnap_posted_for(c->id)) continue;
        best = c;
        best_d = d;
    }
    return best;
}

bool remembers_loot(const unitst &u)
{
    if (!u.current_soul) return false;
    for (const emotion_entryst *e : u.current_soul->personality.emotions)
        if (e && e->kind == THOUGHT_SEES_LOOT) return true;
    return false;
}

bool hauls_loot(const unitst &u)
{
    for (const unit_inventory_itemst *e : u.inventory)
        if (e && e->mode == INVENTORY_HAULED) return e->item != nullptr;
    return false;
}

void give_up(unitst &u)
{
    // Leaving the group and dropping the mission go together; on a later call the missing
    // F1_MISSION can lead to the leave-map branch of propose_intruder_action.
    leave_invasion_group_with_band(u);
    u.flags1 &= ~F1_MISSION;
}

// Step 11; true when a candidate was written.
bool sneak_along(unitst &u, unit_behaviour_choicest &choice, const entity_rawst *civ)
{
    const invasionst *g = find_invasion(u.invasion_id);
    const bool ranged = is_ranged_profession(u.profession);
    const bool ambush_civ = civ_has(civ, ENTITY_RAW_FLAG_AMBUSHER) || civ_has(civ, ENTITY_RAW_FLAG_ITEM_THIEF);
    // Sneaking is open to ranged members of an ambushing or item-stealing civilisation, and to
    // anyone whose invasion has sneak state 0.
    if (!((ambush_civ && ranged) || (g && invasion_sneak_state(*g) == 0))) return false;
    if (ranged) {
        const itemst *weapon = get_weapon_item(u, true);
        bool loaded = false;
        const bool armed = weapon && find_ammo_for_weapon(u, weapon, nullptr, loaded);
        const unitst *o = u.opponent;
        // An opponent at distance 2 presses the unit, one at 3 does not. A ranged unit that is
        // pressed, or has no weapon with matching ammunition, leaves its group instead of sneaking
        // on.
        const bool pressed = o && straight_distance_3d(o->pos.x - u.pos.x, o->pos.y - u.pos.y, o->pos.z - u.pos.z) < 3;
        if (!armed || pressed) {
            leave_invasion_group_with_band(u);
            return false;
        }
    }
    if ((u.flags1 & (UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B)) || !(u.flags1 & F1_ROUTE_WALKER) ||
        (u.flags1 & F1_MISSION))
        return false;
    // An empty route ends the walk by setting F1_MISSION. The test above then keeps this function
    // from offering the route again, and propose_intruder_action stops the sneaking once
    // wild_timer is 0.
    if (u.item_route_x.empty()) {
        u.flags1 |= F1_MISSION;
        return false;
    }
    // The draw is made before the caste test, so swapping the two would change how many random
    // numbers are used. A unit that passes both ends its walk early, as if its route were empty.
    if (draw_below(ONE_IN_THOUSAND) && caste_lacks_ambushpredator(u.race, u.caste)) {
        u.flags1 |= F1_MISSION;
        return false;
    }
    if (!choice.offer(BEHAVIOUR_GO_TO_TARGET, PRIORITY_MAIN)) return false;
    // Only the first route point is offered, and it is not removed here. The three route vectors
    // run in parallel, so the emptiness of x stands for all of them.
    choice.x = u.item_route_x[0], choice.y = u.item_route_y[0], choice.z = u.item_route_z[0];
    choice.target_param = 14;
    choice.target_kind = 3;
    return true;
}

void retreat_and_keep_to_leader(unitst &u, unit_behaviour_choicest &choice)
{
    // Only a leaderless first-group invader weighs a retreat, since the whole band leaves with it.
    // The draw precedes the last flag test, so it is spent even when that flag is missing.
    if ((u.flags1 & UNIT_FLAGS1_INVADER_A) && u.group_leader_id == -1 && draw_below(ONE_IN_TWENTY) &&
        (u.flags1 & F1_COUNTS_FOR_RETREAT)) {
        if (invasionst *g = find_invasion(u.invasion_id)) {
            const int32_t present = invasion_second_wave_count(*g);
            // With an arrival count of 100, a FLEEQUICK caste retreats when 79 are present (79 * 5
            // / 4 = 98) but not at 80; others hold until 24 are present (24 * 4 = 96). Multiplying
            // before dividing keeps the quarter from being lost too early.
            const int32_t limit = u.has_caste_flag(CASTE_RAW_FLAG_FLEEQUICK) ? present * 5 / 4 : present * 4;
            if (limit < invasion_arrival_count(*g)) leave_invasion_group_with_band(u);
        }
    }
    // Giving up does not end the call: the unit still gets a movement below, chosen with its group
    // state as it is after leaving.
    if (u.get_status_counter(COUNTER_GIVE_UP)) {
        leave_invasion_group_with_band(u);
        stop_sneaking(u);
    }
    if (choice.priority >= PRIORITY_MAIN) return;
    if (u.group_leader_id == -1) {
        choice.offer(BEHAVIOUR_WANDER, PRIORITY_MAIN);
        return;
    }
    unitst *leader = find_unit_by_id(world.units_all, u.group_leader_id);
    if (!leader || !u.can_reach_tile(leader->pos.x, leader->pos.y, leader->pos.z, false)) {
        choice.offer(BEHAVIOUR_KEEP_TO_PATH, PRIORITY_MAIN);
        return;
    }
    const int32_t d =
        straight_distance_3d(leader->pos.x - u.pos.x, leader->pos.y - u.pos.y, leader->pos.z - u.pos.z);
    // A unit more than 3 tiles off always heads for its leader; a nearer one does so once in fifty
    // calls and otherwise keeps to its path.
    if (d > 3 || draw_below(ONE_IN_FIFTY)) {
        if (choice.offer(BEHAVIOUR_FOLLOW_UNIT, PRIORITY_MAIN)) choice.target_unit = leader;
    } else {
        choice.offer(BEHAVIOUR_KEEP_TO_PATH, PRIORITY_MAIN);
    }
}

// Steps 5 to 11; true when the proposer is done (a candidate written).
bool act_by_kind(unitst &u, unit_behaviour_choicest &choice)
{
    const entity_rawst *civ = civilisation_definition(u);
    const bool kidnapper =
        is_thief_profession(u) && civ_has(civ, ENTITY_RAW_FLAG_BABYSNATCHER) && holds_bag(u);
    // A snatcher without a bag in hand fails the kidnapper test and is handled as an ordinary
    // thief.
    const bool thief = is_thief_profession(u) && !kidnapper;
    // A current job overrides the flag: a unit busy with any other job is not making trouble, even
    // with F3_TROUBLE set.
    const bool trouble = u.current_job ? u.current_job->job_type == JOB_CAUSE_TROUBLE : (u.flags3 & F3_TROUBLE) != 0;

    if (trouble || (kidnapper && !hidden(u))) {
        // Only a hidden unit already on its trouble job keeps its group and mission. Returning
        // false then hands it to the retreat and leader step.
        if (!(trouble && hidden(u) && u.current_job)) give_up(u);
        return false;
    }
    if (u.has_caste_flag(CASTE_RAW_FLAG_PATTERNFLIER)) {
        if (u.group_leader_id != -1) return false;
        if (u.item_route_x.empty()) {
            stop_sneaking(u);
            return false;
        }
        const int16_t x = u.item_route_x[0], y = u.item_route_y[0], z = u.item_route_z[0];
        // The target was copied before the erase, so a point that has been reached is still
        // offered this time and the next one follows on the next call. All three vectors must lose
        // their first entry together.
        if (straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z) <= 1) {
            u.item_route_x.erase(u.item_route_x.begin());
            u.item_route_y.erase(u.item_route_y.begin());
            u.item_route_z.erase(u.item_route_z.begin());
        }
        // Returns true even when the offer is refused, so a pattern flier with a route does not
        // fall through to following a leader.
        if (!choice.offer(BEHAVIOUR_GO_TO_TARGET, PRIORITY_MAIN)) return true;
        choice.x = x, choice.y = y, choice.z = z;
        choice.target_param = 13;
        choice.target_kind = 1;
        return true;
    }
    if (u.has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS)) {
        // Being seen ends the mission, and without the mission no tampering is offered.
        if (!hidden(u)) u.flags1 &= ~F1_MISSION;
        if (!(u.flags1 & F1_MISSION)) return false;
        choice.offer(BEHAVIOUR_TAMPER_WITH_MECHANISM, PRIORITY_MAIN);
        return true;
    }
    if (kidnapper) {
        if (unitst *child = nearest_child(u)) {
            if (choice.offer(BEHAVIOUR_KIDNAP_JOB, PRIORITY_MAIN)) choice.target_unit = child;
            return true;
        }
        give_up(u);
        return false;
    }
    if (thief) {
        // A thief who has been seen carries on only if an emotion about loot is still in its soul;
        // otherwise the theft is over.
        if (!hidden(u) && !remembers_loot(u)) {
            u.flags1 &= ~F1_MISSION;
            return false;
        }
        if (hauls_loot(u)) {
            u.flags1 &= ~F1_MISSION;
            return false;
        }
        // The route is refreshed before it is tested, so an empty one here means nothing to go
        // for, and the mission ends.
        refresh_item_route(u);
        if (u.item_route_x.empty()) {
            u.flags1 &= ~F1_MISSION;
            return false;
        }
        choice.offer(BEHAVIOUR_STEAL_ITEM, PRIORITY_MAIN);
        return true;
    }
    return sneak_along(u, choice, civ);
}

} // namespace

void propose_intruder_action(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    // A zero timer is what lets the sneaking end two steps below, so this has to come first.
    if ((u.flags3 & F3_STAYS_WITH_RACE) && u.race == u.natural_race) u.wild_timer = 0;
    if (hidden(u)) check_spotted(u);
    const uint32_t invader = UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B;
    if (!(u.flags1 & invader) && (u.flags1 & F1_MISSION) && u.wild_timer == 0) stop_sneaking(u);
    const bool second_wave_only = (u.flags1 & UNIT_FLAGS1_INVADER_B) && !(u.flags1 & UNIT_FLAGS1_INVADER_A);
    // Units marked only as second wave leave, and so do those with none of the four flags, such as
    // a thief whose mission was cleared by an earlier call.
    if (second_wave_only || !(u.flags1 & (invader | F1_MISSION | F1_ROUTE_WALKER))) {
        choice.offer(BEHAVIOUR_LEAVE_MAP_2, PRIORITY_MAIN);
        return;
    }
    if (act_by_kind(u, choice)) return;
    retreat_and_keep_to_leader(u, choice);
}
