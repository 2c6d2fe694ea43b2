// Hostility toward the units seen this tick: a group fights as its kind
// bids; a unit alone fights as its people, kind, wildness, work or regard
// bids, and meets strangers on its own people's ground with an encounter.

#include "units/unit_hostility.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/job.h"
#include "units/actions/conflict.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_links.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/status/status_steps.h"
#include "units/syndromes/creature_sounds.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Decides, for one unit and the units in its situation record, which of them it starts a conflict
// with and at what level. One entry point serves a unit acting under an army controller: gates on
// the unit and the controller's kind come first, then a test of each seen unit, then at most one
// call up the chain to a camp. The other serves a unit on its own and runs through civilisation or
// caste, wildness, and finally citizen duties or cached regard. Strangers on owned ground may lead
// to an encounter activity, stored in the world and shared by the units that join it.
constexpr int32_t LEVEL_ENCOUNTER = 0, LEVEL_LETHAL = 5, LEVEL_NO_QUARTER = 6;
constexpr int32_t RELATED_PET_OWNER = 0, RELATED_PARTY_LEADER = 5;  // slots of relationship_ids
constexpr uint32_t FLAGS1_BIT4 = 1u << 4;
constexpr uint32_t FLAGS2_SHUNS_STRANGERS = 1u << 23;
constexpr uint32_t FLAGS3_TROUBLEMAKER = 1u << 17;
constexpr uint32_t FLAGS4_SPARES_ALL = 1u << 7;  // bit 7 of the fourth word's first byte
constexpr uint32_t FLAGS4_KEEPS_TO_ITSELF = 1u << 12;

constexpr int32_t RELATION_HUNTABLE = 20;
constexpr int16_t ENTITY_TYPE_PERFORMANCE_TROUPE = 8;
// Draws run from 0 to 2147483646, and 100 times this value is 2147483700, just above that. So a
// draw below it is a one in a hundred chance, and a draw divided by it gives a whole percentage
// from 0 to 99.
constexpr uint32_t CHANCE_ONE_PERCENT = 21474837;
constexpr int32_t CASTE_RAGE_CHANCE = 24;
constexpr int32_t SOUND_KIND_ALERT = 0;
constexpr int32_t TOPIC_CALL_TO_CAMP = 126;  // the group fights: the camp is told

uint32_t draw() { return mt_genrand() % 2147483647u; }

bool led(const unitst &u) { return u.led_by_unit_id != -1; }

int16_t job_type_of(const unitst &u) { return u.current_job ? u.current_job->job_type : int16_t(-1); }

bool talking(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        if (a && a->kind == UNIT_ACTION_TALK) return true;
    return false;
}

// A payload word of the controller, 0 when the kind has none there.
int32_t payload_word(const army_controllerst &c, size_t index)
{
    // A missing word reads as 0, so a flag test on it finds the bit clear. The filter words use -1
    // for "no limit", which makes 0 an ordinary id there.
    return c.payload && index < c.payload->values.size() ? c.payload->values[index] : 0;
}
// Where the kinds keep the flag words and filters read here.
constexpr size_t CAMP_FLAGS = 1, HALL_FLAGS = 8, FILTER_FIRST = 9;
constexpr int32_t CAMP_QUIET = 1, CAMP_CAMPING = 2, HALL_RAIDING = 2;

// A figure id decides alone, and race and caste are then ignored. Without one, race and caste must
// both fit where they are set: race 12 with caste -1 accepts every caste of race 12, and three
// words of -1 accept anyone.
bool passes_target_filter(const army_controllerst &c, const unitst &s)
{
    const int32_t figure = payload_word(c, FILTER_FIRST), race = payload_word(c, FILTER_FIRST + 1),
                  caste = payload_word(c, FILTER_FIRST + 2);
    if (figure != -1) return s.hist_figure_id == figure;
    if (race != -1 && s.race != race) return false;
    return caste == -1 || s.caste == caste;
}

bool group_fights_on_sight(const unitst &u, const army_controllerst &c)
{
    switch (c.kind) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 15: return true;
    // A camp's two bits are independent: a flag word of 3 makes its units fight on sight, yet the
    // quiet bit still keeps call_out_to_camp from raising the topic.
    case 4: return (payload_word(c, CAMP_FLAGS) & CAMP_CAMPING) != 0;
    case 7: return (payload_word(c, HALL_FLAGS) & HALL_RAIDING) == 0;
    case 17: return gamemode != GAMEMODE_ADVENTURE && (u.flags1 & FLAGS1_BIT4) && !(u.flags1 & UNIT_FLAGS1_HIDDEN);
    default: return false;
    }
}

// A unit worth fighting on sight: a thinking, living soldier or office holder.
bool worth_a_fight(const unitst &s)
{
    if (s.undead_info || !s.can_learn()) return false;
    if (is_special_profession(s.profession)) return true;
    const history_figurest *figure = s.get_historical_figure();
    return figure && figure->get_highest_position(-1, nullptr, nullptr) != nullptr;
}

// A camp up the chain of command hears the call to arms unless it is quiet.
// A chain that comes back on itself ends the walk: it stops at an id met
// before, and after as many steps as there are controllers.
void call_out_to_camp(unitst &u, army_controllerst &own)
{
    const army_controllerst *c = &own;
    std::vector<int32_t> met;
    for (size_t steps = 0; c && steps <= world.army_controllers.size(); ++steps) {
        // Ids are compared because a loop may close anywhere in the chain, not just at the
        // starting controller. The walk begins with the unit's own controller, so a unit directly
        // under a camp calls to that one.
        if (std::find(met.begin(), met.end(), c->id) != met.end()) return;
        met.push_back(c->id);
        if (c->kind == 4) {
            if ((payload_word(*c, CAMP_FLAGS) & CAMP_QUIET) == 0 && u.can_speak() && u.can_learn() && !talking(u))
                raise_topic(u, TOPIC_CALL_TO_CAMP);
            // The first camp met ends the walk even when no call was made, so a quiet camp also
            // shields any camp above it.
            return;
        }
        c = get_from_global_id_vector(c->values[ARMY_CONTROLLER_MASTER_VALUE], world.army_controllers);
    }
}

// ---- alone ---------------------------------------------------------------

bool caste_has(const unitst &u, int32_t flag) { return u.caste_flags.is_set(flag); }

void fight_every_hostile(unitst &u, const unit_situationst &situation)
{
    for (int32_t i = 0; i < situation.seen_count; ++i)
        if (unitst *s = situation.seen_units[i]; s && u.is_hostile_to(*s)) start_conflict_between(&u, s, LEVEL_NO_QUARTER);
}

void sound_the_alarm(unitst &u)
{
    if (!u.has_caste_flag(CASTE_RAW_FLAG_HAS_SOUND_ALERT)) return;
    if (u.sound_countdowns.empty()) init_sound_countdowns(u);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!caste || caste->sound_index_by_type[SOUND_KIND_ALERT].empty()) return;
    const std::vector<int32_t> &alerts = caste->sound_index_by_type[SOUND_KIND_ALERT];
    const int32_t sound = alerts[random_below(uint32_t(alerts.size()))];
    // Just one alert is picked per call. If that one is still counting down the unit stays silent,
    // and no other alert is tried in its place.
    if (sound < 0 || size_t(sound) >= u.sound_countdowns.size() || u.sound_countdowns[size_t(sound)] != 0) return;
    emit_creature_sound(u, *caste->sounds[size_t(sound)], u.pos.x, u.pos.y, u.pos.z);
    const uint32_t interval = uint32_t(caste->sounds[size_t(sound)]->interval);
    // All alerts of the caste are put on hold, not just the one heard, or the next call could pick
    // another and cry out again at once. The chosen sound's interval serves for all of them, each
    // with its own random spread.
    for (int32_t a : alerts) {
        if (a < 0 || size_t(a) >= u.sound_countdowns.size()) continue;
        // The largest unsigned value is excluded because adding 1 would wrap it to 0. An interval
        // of 100 gives a countdown of 50 plus 0 to 100, so 50 to 150; an interval of 0 leaves the
        // sound free to play again.
        const uint32_t spread = interval == 0 || interval == 0xFFFFFFFFu ? 0 : random_below(interval + 1);
        u.sound_countdowns[size_t(a)] = int32_t(interval / 2 + spread);
    }
}

void fly_into_rage(unitst &u)
{
    // The draw comes before the mood test, so a random number is used up even when the mood rules
    // rage out. Swapping the two would shift every later roll.
    if (draw() >= CHANCE_ONE_PERCENT || u.soldier_mood == 0 || u.soldier_mood == 1) return;
    const int32_t chance = world.raws.creatures.get_caste_misc_value(u.race, u.caste, CASTE_RAGE_CHANCE);
    // This second roll stacks on the one in a hundred above: a caste value of 50 gives about one
    // rage in 200 calls, and a value of 100 or more passes every time.
    if (chance <= 0 || int32_t(draw() / CHANCE_ONE_PERCENT) >= chance) return;
    u.soldier_mood = 1;
    // The division yields 0 to 300, so the timer starts between 300 and 600.
    u.soldier_mood_timer = int16_t(draw() / 7134498 + 300);
    report_enraged(u);
}

// A threat: a seen target of the scan, or an enemy still in mind.
bool has_threat(const unitst &u, const unit_situationst &situation)
{
    return (situation.target && (situation.flags & 4)) || u.enemy_memory.x != -30000;
}

bool in_squad_order_targets(const unitst &u, const unitst &s)
{
    // The cast gives null both for a unit without an order and for an order of another type, so
    // either case simply means no listed targets.
    const auto *kill = dynamic_cast<const squad_order_kill_listst *>(u.get_current_squad_order());
    return kill && std::find(kill->units.begin(), kill->units.end(), s.id) != kill->units.end();
}

void keepstead_citizen_rules(unitst &u, const unit_situationst &situation)
{
    const int16_t job = job_type_of(u);
    // A hunter looks for prey unless the situation's lowest flag bit is set and there is also a
    // threat; either one alone does not stop the hunt.
    if (job == JOB_HUNT && (!(situation.flags & 1) || !has_threat(u, situation))) {
        for (int32_t i = 0; i < situation.seen_count; ++i) {
            unitst *s = situation.seen_units[i];
            if (s && !led(*s) && u.get_cached_relationship_value(*s) == RELATION_HUNTABLE && s->is_edible_prey())
                start_conflict_between(&u, s, LEVEL_NO_QUARTER);
        }
    }
    // A trained hunting animal joins its owner's fight only while the owner also leads its group,
    // is active, is hunting or returning a kill, and has an opponent.
    if (u.profession == PROFESSION_TRAINED_HUNTER && u.relationship_ids[RELATED_PET_OWNER] != -1) {
        unitst *owner = find_unit_by_id(world.units_all, u.relationship_ids[RELATED_PET_OWNER]);
        if (owner && owner->id == u.group_leader_id && !(owner->flags1 & UNIT_FLAGS1_INACTIVE) &&
            (job_type_of(*owner) == JOB_HUNT || job_type_of(*owner) == JOB_RETURN_KILL) && owner->opponent) {
            // The opponent must be among the units the animal itself sees; the owner seeing it is
            // not enough.
            for (int32_t i = 0; i < situation.seen_count; ++i)
                if (situation.seen_units[i] == owner->opponent && !led(*owner->opponent))
                    start_conflict_between(&u, owner->opponent, LEVEL_NO_QUARTER);
        }
    }
    const bool soldier = is_special_profession(u.profession);
    for (int32_t i = 0; i < situation.seen_count; ++i) {
        unitst *s = situation.seen_units[i];
        if (!s || led(*s)) continue;
        // Soldiers judge by list category first, then by orders and hostility. Other citizens turn
        // only on units that have both an army controller and an invasion id.
        if (soldier) {
            const int16_t category = s->get_list_category();
            bool fight = false;
            switch (category) {
            case 1:
            case 5:
            case 9:
            case 12:
            case 14:
            case 16: fight = true; break;
            // Category 6 is fought outright unless the unit carries the sparing flag. With the
            // flag it drops to the default test, so a kill order or plain hostility can still
            // start the fight.
            case 6:
                if (!(s->flags4 & FLAGS4_SPARES_ALL)) {
                    fight = true;
                    break;
                }
                [[fallthrough]];
            default: fight = in_squad_order_targets(u, *s) || u.is_hostile_to(*s); break;
            }
            if (fight) start_conflict_between(&u, s, LEVEL_NO_QUARTER);
        } else if (s->army_controller && s->invasion_id != -1 && !(s->flags4 & FLAGS4_SPARES_ALL)) {
            start_conflict_between(&u, s, LEVEL_NO_QUARTER);
        }
    }
}

// ---- the encounter rule --------------------------------------------------

bool holds_required(const historical_entityst *e)
{
    // Null is accepted and counts as "not required", which lets callers pass the result of a
    // failed lookup straight in.
    return e && e->entity_raw && e->entity_raw->base_ethic[ETHIC_KILL_NEUTRAL] == ETHIC_RESPONSE_REQUIRED;
}

world_sitest *site_at(int16_t x, int16_t y, int16_t z)
{
    // An x of -30000 marks a missing position and must be caught before it is used as a
    // coordinate.
    if (x == -30000 || !world.world_data) return nullptr;
    const int32_t id = find_site_at(world, x, y, z);
    return id == -1 ? nullptr : world.world_data->find_site(id);
}

bool held_or_holding(const unitst &u)
{
    return u.figure_has_entity_link(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0 ||
           u.figure_has_entity_link(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0 ||
           u.get_figure_hf_link_strength(HISTFIG_HF_LINK_IMPRISONER, -1) > 0;
}

// Whether the unit may stand up to strangers: it and the people of the site
// it stands in must require it, it must belong there, and no troupe holds it.
bool may_confront_strangers(const unitst &u)
{
    if (u.get_ethic_stance(ETHIC_KILL_NEUTRAL) != ETHIC_RESPONSE_REQUIRED) return false;
    const world_sitest *site = site_at(u.pos.x, u.pos.y, u.pos.z);
    const historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
    // The order matters: holds_required fails on a null owner, so owner->id is read only once
    // there is one.
    if (!holds_required(owner) || u.figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, owner->id) <= 0) return false;
    if (const history_figurest *figure = u.get_historical_figure())
        for (const histfig_entity_linkst *link : figure->entity_links) {
            if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
            const historical_entityst *e = find_entity_by_id(world.entities, link->entity_id);
            if (e && e->type == ENTITY_TYPE_PERFORMANCE_TROUPE) return false;
        }
    return true;
}

activity_event_encounterst *as_encounter(activity_eventst *e)
{
    return e && e->get_type() == ACTIVITY_EVENT_ENCOUNTER ? static_cast<activity_event_encounterst *>(e) : nullptr;
}

bool already_meeting(const unitst &u, const unitst &s)
{
    for (int32_t id : u.activities) {
        // An id that no longer finds an activity is skipped. Any unfinished encounter about the
        // stranger counts here, whatever its result.
        const int32_t at = id_vector_search(world.activities, id);
        if (at < 0 || world.activities[size_t(at)]->type != ACTIVITY_KIND_ENCOUNTER) continue;
        for (activity_eventst *e : world.activities[size_t(at)]->events)
            if (activity_event_encounterst *m = as_encounter(e);
                m && !(m->flags & ACTIVITY_EVENT_FINISHED) && m->is_about(s.id))
                return true;
    }
    return false;
}

// Whether the owner is the unit's side: its civilisation or a child group
// of it without a figure, the figure's membership with one.
bool owner_is_own_side(const unitst &u, const historical_entityst &owner)
{
    // Once a figure is found its membership settles the matter, and the civilisation tests below
    // are not consulted even if it says no.
    if (u.hist_figure_id != -1 && u.get_historical_figure()) return u.figure_belongs_to_entity(owner.id);
    if (owner.id == u.civ_id) return true;
    const historical_entityst *civ = find_entity_by_id(world.entities, u.civ_id);
    // Binary search needs the children ids in ascending order.
    return civ && std::binary_search(civ->children.begin(), civ->children.end(), owner.id);
}

encounter_targetst target_record(const unitst &s)
{
    encounter_targetst t;
    t.unit_id = s.id;
    t.figure_id = s.hist_figure_id;
    // Positions are stored in world terms, so they stay valid when the loaded area moves. A region
    // block is 48 tiles wide: region_x 10 and a local x of 5 give 485. Height is added unscaled.
    t.x = world.region_x * 48 + s.pos.x;
    t.y = world.region_y * 48 + s.pos.y;
    t.z = world.region_z + s.pos.z;
    return t;
}

void open_encounter(unitst &u, unitst &s, int32_t owner_id)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = ACTIVITY_KIND_ENCOUNTER;
    // The id must be set before this insert, since the world's activities are kept and searched by
    // id.
    id_vector_insert(activity, world.activities);
    add_unique_to_binary_vector(activity->id, u.activities);
    auto *event = new activity_event_encounterst();
    event->event_id = activity->next_event_id++;
    event->activity_id = activity->id;
    event->participant_figure_ids.push_back(u.hist_figure_id);
    event->entity_ids.push_back(owner_id);
    event->start_year = year;
    event->start_tick = season_count;
    event->targets.push_back(target_record(s));
    const int32_t leader = s.relationship_ids[RELATED_PARTY_LEADER];
    for (unitst *o : world.units_active) {
        if (!o || o == &u || o == &s) continue;
        const int32_t their_leader = o->relationship_ids[RELATED_PARTY_LEADER];
        // The stranger's whole party becomes a target: its leader, its followers and those who
        // share its leader. For stranger 7 led by 3, that is unit 3 and everyone led by 7 or 3.
        // Without the -1 test, a leaderless stranger would draw in every active unit that has no
        // leader.
        if (o->id == leader || their_leader == s.id || (leader != -1 && their_leader == leader))
            event->targets.push_back(target_record(*o));
    }
    activity->events.push_back(event);
}

// The unit meets the stranger S (regard 0); `confront` is worked out once
// per call (-1 not yet).
void meet_stranger(unitst &u, unitst &s, int &confront)
{
    if (u.relationship_ids[RELATED_PARTY_LEADER] != -1 || u.get_current_identity() || (s.flags1 & UNIT_FLAGS1_TAME))
        return;
    if (held_or_holding(s) || held_or_holding(u) || (u.flags2 & FLAGS2_SHUNS_STRANGERS)) return;
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        if ((u.flags1 & (UNIT_FLAGS1_VISITING_GROUP_A | UNIT_FLAGS1_VISITING_GROUP_B | UNIT_FLAGS1_VISITING_GROUP_C)) ||
            (u.flags2 & UNIT_FLAGS2_UNINVITED) || (u.flags4 & FLAGS4_KEEPS_TO_ITSELF) || (u.flags3 & UNIT_FLAGS3_GUEST))
            return;
        if (!holds_required(find_entity_by_id(world.entities, plotinfo.civ_id))) return;
    }
    // The answer depends on the unit alone, so the caller keeps it for the whole seen list and a
    // crowd of strangers costs one evaluation.
    if (confront == -1) confront = may_confront_strangers(u) ? 1 : 0;
    if (!confront || already_meeting(u, s)) return;
    // The ground under the stranger counts here, whereas may_confront_strangers looked at the
    // ground under the unit. A stranger standing off any owned site, or on another side's, is
    // fought without talk.
    const world_sitest *site = site_at(s.pos.x, s.pos.y, s.pos.z);
    historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
    if (!owner || !owner_is_own_side(u, *owner)) {
        start_conflict_between(&u, &s, LEVEL_NO_QUARTER);
        return;
    }
    // An undecided encounter about this stranger for the same owner is joined rather than doubled.
    // The unit is added as a participant only if it has a figure not yet listed, but the activity
    // is linked to it either way.
    for (activity_entryst *a : world.activities) {
        if (a->type != ACTIVITY_KIND_ENCOUNTER) continue;
        for (activity_eventst *e : a->events) {
            activity_event_encounterst *m = as_encounter(e);
            if (!m || (m->flags & ACTIVITY_EVENT_FINISHED) || m->result != -1 || !m->is_about(s.id) ||
                std::find(m->entity_ids.begin(), m->entity_ids.end(), owner->id) == m->entity_ids.end())
                continue;
            if (u.hist_figure_id != -1 && std::find(m->participant_figure_ids.begin(), m->participant_figure_ids.end(),
                                                    u.hist_figure_id) == m->participant_figure_ids.end())
                m->participant_figure_ids.push_back(u.hist_figure_id);
            add_unique_to_binary_vector(a->id, u.activities);
            return;
        }
    }
    // An encounter needs a unit that can speak and a stranger with a figure; failing either, it
    // comes to a fight.
    if (u.can_speak() && s.hist_figure_id != -1)
        open_encounter(u, s, owner->id);
    else
        start_conflict_between(&u, &s, LEVEL_NO_QUARTER);
}

void regard_rules(unitst &u, const unit_situationst &situation)
{
    // Lives across the loop so that meet_stranger can reuse its first answer.
    int confront = -1;
    for (int32_t i = 0; i < situation.seen_count; ++i) {
        unitst *s = situation.seen_units[i];
        if (!s) continue;
        switch (u.get_cached_relationship_value(*s)) {
        case 8:
        case 14:
        case 16:
        case 17:
        case 19:
        case 21:
        case 30:
        case 34: start_conflict_between(&u, s, LEVEL_NO_QUARTER); break;
        case 29: start_conflict_between(&u, s, gamemode == GAMEMODE_ADVENTURE ? LEVEL_LETHAL : LEVEL_NO_QUARTER); break;
        case 0: meet_stranger(u, *s, confront); break;
        default: break;
        }
    }
}

}  // namespace

void turn_on_seen_units_as_group(unitst &u, army_controllerst &c, const unit_situationst &situation)
{
    if (situation.seen_count <= 0 || led(u) || !group_fights_on_sight(u, c)) return;
    // Hidden thieves and mischievous castes keep out of the fight; once no longer hidden they
    // follow their group like the rest.
    if ((u.flags1 & UNIT_FLAGS1_HIDDEN) && (u.profession == PROFESSION_MASTER_THIEF || u.profession == PROFESSION_THIEF ||
                                            u.has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS)))
        return;
    // The troublemaker flag holds a unit back only while it is idle; with any other job in hand it
    // may fight.
    if (job_type_of(u) == JOB_CAUSE_TROUBLE || (!u.current_job && (u.flags3 & FLAGS3_TROUBLEMAKER))) return;
    if (gamemode != GAMEMODE_ADVENTURE && (u.flags4 & FLAGS4_SPARES_ALL)) return;
    const int32_t level = gamemode == GAMEMODE_ADVENTURE ? (c.kind == 6 ? LEVEL_NO_QUARTER : LEVEL_LETHAL) : LEVEL_NO_QUARTER;
    bool started = false;
    for (int32_t i = 0; i < situation.seen_count; ++i) {
        unitst *s = situation.seen_units[i];
        if (!s || s == &u) continue;
        if (c.kind == 6 && s->race == u.race) continue;
        if (c.kind == 15 && !passes_target_filter(c, *s)) continue;
        // Units that are neither soldiers nor office holders are left alone unless a conflict with
        // them already exists.
        if (!worth_a_fight(*s) && get_conflict_level(u, *s) == -1) continue;
        start_conflict_between(&u, s, level);
        started = true;
    }
    // Called once after the loop, however many fights began, and not at all when every seen unit
    // was passed over.
    if (started) call_out_to_camp(u, c);
}

void turn_on_seen_units_alone(unitst &u, const unit_situationst &situation)
{
    if (situation.seen_count <= 0) return;
    if (u.civ_id != -1) {
        const historical_entityst *civ = find_entity_by_id(world.entities, u.civ_id);
        // Guardians turn on everyone outside their civilisation without a hostility test, and then
        // still go through the rules further down.
        if (civ && civ->entity_raw && civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_SITE_GUARDIAN))
            for (int32_t i = 0; i < situation.seen_count; ++i)
                if (unitst *s = situation.seen_units[i]; s && s->civ_id != u.civ_id)
                    start_conflict_between(&u, s, LEVEL_NO_QUARTER);
    } else {
        for (int32_t flag : {CASTE_RAW_FLAG_DEMON, CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER, CASTE_RAW_FLAG_TITAN,
                             CASTE_RAW_FLAG_MEGABEAST, CASTE_RAW_FLAG_SEMIMEGABEAST, CASTE_RAW_FLAG_FEATURE_BEAST})
            if (caste_has(u, flag)) {
                fight_every_hostile(u, situation);
                // One matching flag is enough; a caste with several would otherwise go through the
                // seen units again for each.
                break;
            }
    }
    // Wild units open at the lowest level, and cry and rage are tried anew for each hostile seen.
    // The return below keeps them from the citizen and regard rules.
    if (u.has_wild_mark() && !(u.flags4 & FLAGS4_KEEPS_TO_ITSELF)) {
        for (int32_t i = 0; i < situation.seen_count; ++i) {
            unitst *s = situation.seen_units[i];
            if (!s || !u.is_hostile_to(*s)) continue;
            start_conflict_between(&u, s, LEVEL_ENCOUNTER);
            sound_the_alarm(u);
            fly_into_rage(u);
        }
        return;
    }
    if (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member())
        keepstead_citizen_rules(u, situation);
    else
        regard_rules(u, situation);
}


