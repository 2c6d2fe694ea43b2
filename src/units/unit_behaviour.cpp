// The behaviour choice of a unit (the ladder of proposers by priority), the
// dispatcher that turns the chosen candidate into actions, and the runner of
// the queued actions.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/personality_vocab.h"
#include "defs/item_types.h"
#include "history/creature_words.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "core/random.h"
#include "objects/job.h"
#include "objects/job_step.h"
#include "objects/job_steps_office.h"
#include "units/activity.h"
#include "units/activity_service_event.h"
#include "units/activity_turns.h"
#include "units/activity_store_object.h"
#include "units/clothing_choice.h"
#include "units/personality.h"
#include "units/proposers/invader_shared.h"
#include "units/proposers/proposer_helpers.h"
#include "units/treatment_requests.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_eating.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

bool is_prone(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_PRONE) != 0; }

// Resting or sleeping where it means to: the prone unit stays down.
bool rests_at_goal(const unitst &u)
{
    const jobst *job = u.current_job;
    return job && (job->job_type == JOB_REST || job->job_type == JOB_SLEEP) && u.pos.x == u.path_goal.x &&
           u.pos.y == u.path_goal.y;
}

// Rung 1 of both ladders; true when the routine must return.
bool stand_up_rung(unitst &u, unit_behaviour_choicest &choice)
{
    const bool qualifies = !u.counters_over_limits() && u.hold_id == -1 && is_prone(u) &&
                           !(u.flags3 & UNIT_FLAGS3_WAGON) &&
                           !(world.get_occupancy(u.pos.x, u.pos.y, u.pos.z) & OCC_UNIT) && u.can_stand_up();
    if (qualifies && !rests_at_goal(u)) choice.offer(BEHAVIOUR_STAND_UP, PRIORITY_STAND_UP);
    return choice.priority >= PRIORITY_STAND_UP;
}

bool threat_present(const unitst &u, const unit_situationst &s)
{
    (void)u;
    return s.target && (s.flags & SITUATION_TARGET_SEEN);
}

// The radius within which an invader of the role fights; -1 without limit.
int32_t invader_fight_radius(int32_t role)
{
    switch (role) {
    case 0:
    case 2: return 25;
    case 3:
    case 6:
    case 14: return 9;
    case 10:
    case 12:
    case 13: return -1;
    default: return 3;
    }
}

// Whether the unit may answer the threat with a fight at this rung.
bool may_fight(const unitst &u, const unit_situationst &s, int32_t invader_role)
{
    if (is_prone(u) && s.target_level >= 0 && s.target_level <= 3) return false;
    if ((u.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL) && invader_role >= 0 && invader_role <= 14) {
        const int32_t radius = invader_fight_radius(invader_role);
        const unitst *other = s.target;
        if (!other || other->pos.x == -30000) return false;
        if (radius >= 0) {
            const float dx = float(other->pos.x - u.pos.x), dy = float(other->pos.y - u.pos.y),
                        dz = float(other->pos.z - u.pos.z);
            if ((int32_t)std::sqrt(dx * dx + dy * dy + dz * dz) >= radius) return false;
        }
    }
    return true;
}

// Hurt enough to give up a fight: in pain, sick or dizzy, guts out or
// bleeding badly, or short of a stance or grasping part.
bool hurt_for_fight(unitst &u, const unit_situationst &s)
{
    if (s.target_level >= 4 && s.target_level <= 6) return false;
    constexpr uint32_t UNIT_FLAGS2_HURT_29 = 1u << 29;
    u.update_body_capability_flags();
    return u.pain >= 100 || u.nausea > 0 || u.dizziness > 0 ||
           (u.flags2 & (UNIT_FLAGS2_GUTS_SPILLED | UNIT_FLAGS2_HURT_29)) ||
           u.stance_part_count > u.usable_stance_count || u.grasp_part_count > u.usable_grasp_count;
}

int32_t loss_percent(int32_t fallen, int32_t standing)
{
    return fallen > 0 ? int32_t(int64_t(fallen) * 100 / (int64_t(fallen) + standing)) : 0;
}

// An urge to kill, or the unit's own pledge to fight this duel through,
// keeps it in the fight.
bool bound_to_fight(const unitst &u, const unit_situationst &s)
{
    constexpr int32_t EMOTION_KILL_NON_PREDATORS = 165, EMOTION_KILL_PEOPLE = 166, EMOTION_DUEL_PLEDGE = 158;
    constexpr int32_t SUBJECT_JOINED_CONFLICT = 8, SUBJECT_DUEL = 238;
    const int32_t duel = s.conflict_event ? s.conflict_event->activity_id : -1;
    for (const emotion_entryst *e : u.current_soul->personality.emotions) {
        if (!e) continue;
        if ((e->emotion == EMOTION_KILL_NON_PREDATORS || e->emotion == EMOTION_KILL_PEOPLE) && e->strength > 0 &&
            e->kind == 0)
            return true;
        if (duel == -1 || e->subject != duel) continue;
        if (e->emotion == EMOTION_DUEL_PLEDGE && e->strength > 0 && e->kind == SUBJECT_JOINED_CONFLICT) return true;
        if (e->kind == SUBJECT_DUEL) return true;
    }
    return false;
}

// The adventure answer to a threat: a friendly bout is fought or, by a
// gentle soul the other would let off, yielded; a losing fight or a hurt
// unit flees, or yields where the other would accept it. True when the rung
// wrote its answer and the choice returns.
bool retreat_or_yield_rung(unitst &u, unit_behaviour_choicest &choice, const unit_situationst &s)
{
    if (gamemode != GAMEMODE_ADVENTURE || (u.flags1 & UNIT_FLAGS1_OUTSIDE_CONTROL) || !u.can_retreat()) return false;
    if (bound_to_fight(u, s)) return false;
    constexpr int32_t FRIENDLY_FIGHT = 3, FIGHT_TO_THE_DEATH = 6;
    const bool yield_accepted = (s.flags & SITUATION_OPPONENT_CAN_STEP) != 0;
    const bool can_plead = u.can_speak() && u.can_learn();
    if (s.target_level == FRIENDLY_FIGHT) {
        const bool gentle = u.current_soul->personality.get_facet(FACET_VIOLENT) < 40;
        choice.offer(gentle && yield_accepted && can_plead ? BEHAVIOUR_STAND_DOWN : BEHAVIOUR_ENGAGE, PRIORITY_THREAT);
        return true;
    }
    const int32_t ally_loss = loss_percent(s.own_losses, s.own_strength);
    const int32_t enemy_loss = loss_percent(s.enemy_losses, s.enemy_strength);
    const bool outnumbered = int64_t(s.enemy_strength) >= 2 * int64_t(s.own_strength);
    const bool losing = (ally_loss > 25 || enemy_loss > 0) && enemy_loss < 2 * ally_loss;
    if (!outnumbered && !losing && !hurt_for_fight(u, s)) return false;
    if (choice.priority >= PRIORITY_THREAT) return false;
    const bool yields = yield_accepted && s.target_level != FIGHT_TO_THE_DEATH && can_plead;
    choice.offer(yields ? BEHAVIOUR_STAND_DOWN : BEHAVIOUR_ENGAGE_1, PRIORITY_THREAT);
    return true;
}

constexpr int16_t ANNOUNCEMENT_WEAPON_DRAWN = 174;
constexpr int16_t ANNOUNCEMENT_WEAPON_STRAPPED = 175;

std::string body_part_name(const unitst &u, int16_t part)
{
    if (!u.body || part < 0 || (size_t)part >= u.body->body_parts.size()) return "body part";
    const caste_body_partst &p = *u.body->body_parts[(size_t)part];
    return p.name_singular.empty() ? std::string("body part") : p.name_singular[0];
}

void report_weapon(unitst &u, itemst &item, int16_t part, int16_t type, const char *verb, const char *joint)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text, name, possessive;
    u.get_name_for_text(text);
    item.get_full_name(name, 0, 0);
    get_possessive_pronoun(u.sex, possessive, false);
    text += verb + name + joint + possessive + " " + body_part_name(u, part) + ".";
    announcement_requestst request;
    request.type = type;
    request.color = 6;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}

// Soldiers keep their weapons in hand; everyone else straps them away.
void weapons_in_hand(unitst &u)
{
    const bool drawn = is_special_profession(u.profession) ||
                       (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member() && !u.occupations.empty());
    for (unit_inventory_itemst *entry : u.inventory) {
        itemst *item = entry->item;
        if (!item || item->get_type() != ITEM_TYPE_WEAPON) continue;
        if (drawn && entry->mode == INVENTORY_STRAPPED) {
            const int16_t part = u.choose_body_part_for_item(false, item, -1);
            if (part < 0) continue;
            entry->mode = INVENTORY_WEAPON;
            entry->body_part_id = part;
            u.flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
            report_weapon(u, *item, part, ANNOUNCEMENT_WEAPON_DRAWN, " draws ", " with ");
        } else if (!drawn && entry->mode == INVENTORY_WEAPON) {
            const int16_t part = entry->body_part_id;
            entry->mode = INVENTORY_STRAPPED;
            entry->body_part_id = 0;
            report_weapon(u, *item, part, ANNOUNCEMENT_WEAPON_STRAPPED, " straps ", " to ");
        }
    }
}

constexpr int16_t ANNOUNCEMENT_DRINKS_HELD = 229, ANNOUNCEMENT_DROPS_HELD = 231;
// Fourth flag word bit 1: the unit drank from the goblet in its hand and
// puts it down next.
constexpr uint32_t UNIT_FLAGS4_DRANK_FROM_HELD = 1u << 1;

void report_held_drink(unitst &u, int16_t type, const char *verb, itemst &item, int16_t color, bool at_unit)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text, name;
    u.get_name_for_text(text);
    item.get_full_name(name, 0, 0);
    text += verb + name + ".";
    announcement_requestst request;
    request.type = type;
    request.color = color;
    request.bright = 1;
    if (at_unit) request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}

// A goblet in hand is drunk from now and then (at once after a drink was
// poured into it), and put down once it is empty.
void drink_from_held_goblet(unitst &u)
{
    itemst *goblet = nullptr;
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_WEAPON && entry->item->get_type() == ITEM_TYPE_GOBLET &&
            !(entry->item->flags & ITEM_FLAG_ARTIFACT)) {
            goblet = entry->item;
            break;
        }
    // Only a goblet in hand is worth a draw; the marks of one gone are cleared.
    if (!goblet) {
        u.flags4 &= ~UNIT_FLAGS4_DRANK_FROM_HELD;
        return;
    }
    const uint32_t draw = random_below(1000);
    const bool due = (u.flags4 & UNIT_FLAGS4_DRANK_FROM_HELD) ? draw < 1000
                     : (u.flags4 & UNIT_FLAGS4_HOLDS_GOBLET)  ? draw < 10
                                                              : draw < 1;
    if (!due) return;
    u.flags4 &= ~(UNIT_FLAGS4_DRANK_FROM_HELD | UNIT_FLAGS4_HOLDS_GOBLET);
    for (size_t i = goblet->general_refs.size(); i-- > 0;) {
        general_refst *ref = goblet->general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        itemst *drink = ref->get_item();
        if (!drink) continue;
        report_held_drink(u, ANNOUNCEMENT_DRINKS_HELD, " drinks ", *drink, 1, false);
        const int16_t type = drink->get_type();
        if (type == ITEM_TYPE_DRINK || type == ITEM_TYPE_LIQUID_MISC) drink_item(u, *drink, true);
        else eat_item(u, *drink);
        u.flags4 |= UNIT_FLAGS4_DRANK_FROM_HELD;
        return;
    }
    report_held_drink(u, ANNOUNCEMENT_DROPS_HELD, " drops ", *goblet, 6, true);
    u.drop_inventory_item(goblet);
    u.flags4 |= UNIT_FLAGS4_HOLDS_GOBLET;
}

void short_tail(unitst &u, unit_behaviour_choicest &choice)
{
    if (choice.priority < PRIORITY_OWN_TARGET && u.target_pos.x == -30000) {
        choice.offer(BEHAVIOUR_GO_TO_TARGET, PRIORITY_OWN_TARGET);
        choice.x = u.pos.x, choice.y = u.pos.y, choice.z = u.pos.z;
        choice.target_param = -1;
        choice.target_kind = 3;
        return;
    }
    if (choice.priority > 0) return;
    if (u.target_param != 24 || random_below(5000) == 0) choice.offer(BEHAVIOUR_WANDER, PRIORITY_IDLE);
}

// Invaders and the units their flag words mark as hostile advance on the
// keepstead: first flag word bit 4 (unless bit 22 is set while 19 is clear),
// second flag word bit 18 or 22, or fourth flag word bit 12.
bool marked_hostile(const unitst &u)
{
    constexpr uint32_t F1_BIT22 = 1u << 22, F2_MARKS = (1u << 18) | (1u << 22), F4_BIT12 = 1u << 12;
    const bool invader = (u.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL) &&
                         !((u.flags1 & F1_BIT22) && !(u.flags1 & UNIT_FLAGS1_INVADER_B));
    return invader || (u.flags2 & F2_MARKS) || (u.flags4 & F4_BIT12);
}

// The proposers shared by the short ladder and the keepstead tail, each
// asked only when its condition holds; true when the rung reached its
// threshold and the choice must return.
bool hostile_proposers_rung(unitst &u, unit_behaviour_choicest &choice, unit_situationst &s)
{
    if (u.is_opposed_to_life() && !u.opponent && u.follow_unit == -1 && random_below(50) == 0) {
        u.propose_attack_nearest_enemy(choice, s, PRIORITY_MAIN);
        if (choice.priority >= PRIORITY_MAIN) return true;
    }
    if (marked_hostile(u)) {
        propose_invader_advance(u, choice, s, PRIORITY_MAIN);
        if (choice.priority >= PRIORITY_MAIN) return true;
    }
    if (u.is_civless_visitor()) {
        u.propose_roaming_visit(choice, s, PRIORITY_MAIN);
        if (choice.priority >= PRIORITY_MAIN) return true;
    }
    if ((u.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL) && u.mood == -1) {
        propose_intruder_action(u, choice, s, PRIORITY_MAIN);
        if (choice.priority >= PRIORITY_MAIN) return true;
    }
    return false;
}

// The invaders' own proposers of the keepstead tail: freeing caged fellows,
// siege works and the walls and buildings in the way.
bool invader_proposers_rung(unitst &u, unit_behaviour_choicest &choice, unit_situationst &s)
{
    if (!(u.flags1 & UNIT_FLAGS1_HOSTILE_ARRIVAL)) return false;
    release_held_group_members(u, choice, s, PRIORITY_MAIN);
    if (choice.priority >= PRIORITY_MAIN) return true;
    propose_siege_works(u, choice, s, PRIORITY_MAIN);
    if (choice.priority >= PRIORITY_MAIN) return true;
    propose_building_attack(u, choice, s, PRIORITY_MAIN);
    return choice.priority >= PRIORITY_MAIN;
}

bool follow_rung(unitst &u, unit_behaviour_choicest &choice, unit_situationst &s)
{
    u.propose_follow(choice, s, PRIORITY_FOLLOW);
    return choice.priority >= PRIORITY_FOLLOW;
}

void short_ladder(unitst &u, unit_behaviour_choicest &choice, unit_situationst &s)
{
    const bool threat = (s.flags & SITUATION_HAS_OPPONENT) && threat_present(u, s) && u.carried_by_id == -1;
    if (threat) choice.offer(BEHAVIOUR_ENGAGE, PRIORITY_THREAT);
    // A place the unit was told of and has not seen yet comes next, the
    // first in the list first.
    for (size_t i = 0; i < u.remembered_places.size(); ++i)
        if (!u.remembered_places[i].visited) {
            if (choice.offer(BEHAVIOUR_VISIT_REMEMBERED_PLACE, PRIORITY_THREAT)) choice.target_param = int32_t(i);
            return;
        }
    if (!threat) {
        if (hostile_proposers_rung(u, choice, s)) return;
        if (follow_rung(u, choice, s)) return;
    }
    short_tail(u, choice);
}

} // namespace

void unitst::choose_behaviour(unit_behaviour_choicest &choice, unit_situationst &situation)
{
    if (stand_up_rung(*this, choice)) return;
    if (!current_soul) {
        short_ladder(*this, choice, situation);
        return;
    }

    propose_danger_escape(choice, situation);
    if (choice.priority >= PRIORITY_DANGER) return;

    if ((situation.flags & SITUATION_HAS_OPPONENT) && threat_present(*this, situation) && carried_by_id == -1 &&
        choice.priority < PRIORITY_THREAT) {
        if (retreat_or_yield_rung(*this, choice, situation)) return;
        if (choice.priority < PRIORITY_THREAT && may_fight(*this, situation, invader_role)) {
            choice.offer(BEHAVIOUR_ENGAGE, PRIORITY_THREAT);
            return;
        }
    }
    if (choice.priority >= PRIORITY_THREAT) return;
    if ((situation.flags & SITUATION_SECOND_REQUEST) && !get_status_counter(58)) {
        choice.offer(BEHAVIOUR_FLEE_THREAT_2, PRIORITY_THREAT);
        choice.target_param = situation.second_request;
        return;
    }
    if ((situation.flags & SITUATION_FIRST_REQUEST) && !get_status_counter(58)) {
        choice.offer(BEHAVIOUR_FLEE_THREAT, PRIORITY_THREAT);
        choice.target_param = situation.first_request;
        return;
    }
    if (flags3 & UNIT_FLAGS3_YIELDED) flags3 &= ~UNIT_FLAGS3_YIELDED;
    // A changed inventory is put in order first, unless another unit has
    // hold of something in it.
    if (flags3 & UNIT_FLAGS3_ADVENTURE_INVENTORY) {
        bool contested = false;
        for (const unit_inventory_itemst *entry : inventory)
            if (entry && entry->item && is_item_held_by_other(*entry->item)) contested = true;
        if (!contested) {
            choice.offer(BEHAVIOUR_REORGANIZE_POSSESSIONS, PRIORITY_POSSESSIONS);
            return;
        }
    }
    weapons_in_hand(*this);
    drink_from_held_goblet(*this);
    if (gamemode == GAMEMODE_KEEPSTEAD && (flags1 & UNIT_FLAGS1_OUTSIDE_CONTROL)) return;
    // An object being put away is seen through before anything else.
    if (propose_store_object_turn(*this, choice)) return;
    // A location's worker serves the drinks its customers ordered.
    if (propose_service_order_turn(*this, choice)) return;

    if (gamemode == GAMEMODE_KEEPSTEAD) {
        // A patient busy resting or getting to a bed, or sent to care at its
        // priority, proposes nothing else.
        if (!(flags3 & UNIT_FLAGS3_ITEM_LINKED) && (tend_as_patient(*this, choice) || choice.priority > 84)) return;
        propose_keepstead_needs(choice, situation);
        if (choice.priority >= PRIORITY_NEEDS) return;
        propose_tantrum_act(choice, situation);
        if (choice.priority >= PRIORITY_NEEDS) return;
        if (current_job) {
            choice.offer(BEHAVIOUR_WORK_JOB, PRIORITY_NEEDS);
            return;
        }
        if (ask_meeting_proposers(*this, choice, situation)) return;
        propose_office_duty(*this, choice);
        if (choice.priority >= PRIORITY_MAIN) return;
        if (propose_current_activity_turn(*this, choice, situation)) return;
        if (propose_squad_order_duty(*this, choice, situation)) return;
        if (propose_last_activity_turn(*this, choice, situation)) return;
        if (is_player_civ_member()) {
            propose_pet_care(choice);
            if (choice.priority >= PRIORITY_MAIN) return;
        }
        if (invader_proposers_rung(*this, choice, situation)) return;
        if ((flags1 & UNIT_FLAGS1_VISITING_GROUP_A) && !opponent && follow_unit == -1) {
            propose_merchant_step(choice, situation, PRIORITY_MAIN);
            if (choice.priority >= PRIORITY_MAIN) return;
        } else if (flags3 & UNIT_FLAGS3_GHOST) {
            choice.offer(BEHAVIOUR_HAUNT, PRIORITY_MAIN);
            return;
        } else if (hostile_proposers_rung(*this, choice, situation)) {
            return;
        }
        if (follow_rung(*this, choice, situation)) return;
        if (mood == -1 && !has_body_restriction() &&
            (has_caste_flag(CASTE_RAW_FLAG_LAYS_EGGS) || has_caste_flag(CASTE_RAW_FLAG_LAYS_UNUSUAL_EGGS))) {
            propose_nest_box(choice, situation, PRIORITY_CLOTHING);
            if (choice.priority >= PRIORITY_CLOTHING) return;
        }
        // A citizen looks over its clothing now and then; the choice stays.
        if (mood == -1 && is_player_civ_member()) propose_clothing_upkeep(*this, choice);
        if (mood == -1 && (soldier_mood < 2 || soldier_mood > 4)) {
            propose_equipment_upkeep(*this, choice, situation, false, get_current_squad_order(), PRIORITY_UPKEEP);
            if (choice.priority >= PRIORITY_UPKEEP) return;
        }
        if (follow_unit == -1 && !get_status_counter(7) && is_player_civ_member() && can_learn() &&
            !owned_item_ids.empty() && mood == -1 && !(profession >= 75 && profession <= 97) && !opponent &&
            current_soul) {
            propose_store_owned_item(choice, situation, PRIORITY_UPKEEP);
            if (choice.priority >= PRIORITY_UPKEEP) return;
        }
        if (choice.priority < PRIORITY_UPKEEP) propose_daily_activities(choice, situation, PRIORITY_DAILY);
        return;
    }
    if (propose_current_activity_turn(*this, choice, situation)) return;
    if (propose_last_activity_turn(*this, choice, situation)) return;
    if (flags3 & UNIT_FLAGS3_GHOST) {
        choice.offer(BEHAVIOUR_HAUNT, PRIORITY_MAIN);
        return;
    }
    if (choice.priority < PRIORITY_DAILY && current_job) choice.offer(BEHAVIOUR_WORK_JOB, PRIORITY_DAILY);
    if (choice.priority < PRIORITY_DAILY && (group_leader_id == -1 || mood != -1))
        propose_vermin_hunting(choice, situation, PRIORITY_DAILY);
    if (choice.priority < 2 && (target_param != 24 || random_below(5000) == 0)) choice.offer(BEHAVIOUR_WANDER, PRIORITY_IDLE);
}

// A unit that cannot act for itself still looks after its wounds.
void unitst::choose_restricted_behaviour(unit_behaviour_choicest &choice) { tend_as_patient(*this, choice); }

bool unitst::has_body_restriction()
{
    update_body_capability_flags();
    constexpr uint32_t UNIT_FLAGS3_GELDED = 1u << 28;
    if (flags3 & (UNIT_FLAGS3_GHOST | UNIT_FLAGS3_GELDED)) return true;
    if (undead_info) return true;
    constexpr uint32_t STERILE_TAG = 1u << 2;
    return (curse_added_traits2 & STERILE_TAG) && !(curse_removed_traits2 & STERILE_TAG);
}

// Ghosts, wagons and the berserk stand their ground, and so do creatures
// that know no fear (a caste or a curse that makes them crazed or fearless).
bool unitst::can_retreat() const
{
    if ((flags3 & UNIT_FLAGS3_GHOST) || (flags3 & UNIT_FLAGS3_WAGON)) return false;
    if (mood == UNIT_MOOD_BERSERK) return false;
    return !has_caste_flag(CASTE_RAW_FLAG_CRAZED) && !has_caste_flag(CASTE_RAW_FLAG_NOFEAR);
}

bool unitst::job_is_interruptible() const
{
    const jobst *job = current_job;
    if (!job) return true;
    if (job->flags & JOB_FLAG_TOP_PRIORITY) return false;
    const int16_t t = job->job_type;
    auto in = [t](int16_t a, int16_t b) { return t >= a && t <= b; };
    return !(t == 17 || t == 19 || t == 20 || t == 23 || t == 30 || t == 45 || t == 46 || t == 50 || in(53, 65) ||
             t == 154 || in(160, 172) || t == 176 || t == 177 || t == 181 || t == 182 || t == 207 || t == 208 ||
             t == 214 || t == 215);
}

