// The engagement step: one tick of a unit whose behaviour is to fight. It
// keeps track of its enemy, draws or straps its weapons, shoots or readies
// ammunition, retracts into a shell or comes out, flees, or closes in and
// hands the fight to unitst::start_attack. It never resolves a blow itself.

#include "units/combat/engagement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature/caste_records.h"
#include "defs/d_init.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "history/agreement.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_kinds.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/squad_order.h"
#include "objects/general_ref.h"
#include "objects/job_item.h"
#include "objects/job_step.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/conflict.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/combat/attack_options.h"
#include "units/combat/start_attack.h"
#include "units/status/status_steps.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/open_list.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/world.h"

namespace {

enum : int16_t {
    ANN_INTERACTION_ACTOR = 148,
    ANN_DRAW_ITEM = 174,
    ANN_STRAP_ITEM = 175,
};

// Status counters the step sets.
constexpr int16_t STATUS_CORNERED = 22, STATUS_FLIGHT_COOLDOWN = 23, STATUS_IN_COMBAT = 55;

// Topics a fleeing unit cries out.
constexpr int32_t TOPIC_FLEEING_2 = 71, TOPIC_FLEEING = 72;

constexpr int16_t STATUS_DEFENCE_POWER_COOLDOWN = 49, STATUS_AMMO_SEARCH_COOLDOWN = 83;
constexpr int16_t JOB_CANCEL_COMBAT = 1, JOB_CANCEL_NO_AMMUNITION = 25, JOB_CANCEL_UNSCHEDULED = 77;
// A travelling party's controller, the party leader's slot among the unit's
// related ids, and the reason an agreement ends when a member walks out.
constexpr int32_t ARMY_CONTROLLER_KIND_ARMY = 1, ARMY_CONTROLLER_KIND_PARTY = 10, RELATED_PARTY_LEADER_SLOT = 5, REASON_LEFT_PARTY = 37;
constexpr int16_t JOB_PICKUP_EQUIPMENT = 51;
// How far a flight looks, and the goal kinds of a flight by the walking
// search and by the wider one.
constexpr int16_t FLIGHT_STEPS = 15, GOAL_FLEE = 130, GOAL_FLEE_SECOND_SEARCH = 181;
// Use kinds of an interaction power.


ammunition_search_fn ammunition_search = nullptr;

// Does nothing when the announcement settings hide this type. The text is placed at the unit's
// tile, and the unit itself goes along in the request.
void announce(int16_t type, int16_t colour, const unitst &u, const std::string &text)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = colour;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = const_cast<unitst *>(&u);
    request.display_time = 2000;
    add_announcement(world.reports, text, request);
}

// Falls back to "body part" for a part index out of range or a part without names. A part that
// stands for several uses its plural, or its singular when no plural is given.
std::string capitalised_part_name(const unitst &u, int32_t part)
{
    std::string name = "body part";
    if (u.body && part >= 0 && size_t(part) < u.body->body_parts.size()) {
        const caste_body_partst &p = *u.body->body_parts[size_t(part)];
        if (p.name_singular.empty()) name = p.number > 1 ? "body parts" : "body part";
        else name = p.number > 1 && !p.name_plural.empty() ? p.name_plural[0] : p.name_singular[0];
    }
    // The cast is needed because toupper is undefined for negative char values.
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

const char *possessive_pronoun(const unitst &u) { return u.sex == 0 ? "her" : u.sex == 1 ? "his" : "its"; }

std::string unit_name(const unitst &u)
{
    std::string name;
    u.get_name_for_text(name, true, true, false);
    return name;
}

// Tells whether one of the unit's holds is made with this very item; draw_or_strap_weapons leaves
// such an item in hand.
bool grips_use_item(const unitst &u, const itemst &item)
{
    for (const unit_hold_entryst &h : u.holds)
        if (h.own_item_id == item.id) return true;
    return false;
}

bool has_action(const unitst &u, int32_t kind)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == kind) return true;
    return false;
}

bool in_grip(const unitst &u) { return !u.holds.empty(); }

// A weapon is ranged when its definition names an ammunition. A null pointer or an item of another
// class gives false, so the caller need not test for an empty hand first.
bool ranged_weapon(const itemst *w)
{
    const auto *weapon = dynamic_cast<const item_weaponst *>(w);
    const auto *def = weapon ? dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
    return def && !def->ammo_token.empty();
}

void face_random_direction(unitst &u)
{
    // Forty headings 157 thousandths of a radian apart cover nearly the full circle, 39 * 157 =
    // 6123 of about 6283. Index 5 gives 785, which makes the facing vector (7, 7) after the
    // fractions are cut off.
    const int32_t index = random_below_int(40);
    u.facing_angle = index * 157;
    const double a = u.facing_angle / 1000.0;
    const int32_t fx = int32_t(std::cos(a) * 10), fy = int32_t(std::sin(a) * 10);
    // The flag is raised only if the facing vector really changes.
    if (fx != u.facing_x || fy != u.facing_y) u.flags3 |= 1u << 23;
    u.facing_x = fx;
    u.facing_y = fy;
}

// The retraction entry's matching parts.
void retraction_parts(const unitst &u, const caste_body_interactionst &entry, std::vector<int32_t> &parts)
{
    parts.clear();
    if (!u.body) return;
    const can_do_interactionst &r = entry.interaction;
    for (size_t p = 0; p < u.body->body_parts.size(); ++p) {
        const caste_body_partst &bp = *u.body->body_parts[p];
        bool match = false;
        // The two lists are read as pairs of kind and value, up to the shorter one's length. One
        // matching pair is enough to take the part in, and "ALL" as a category takes in every
        // part.
        for (size_t s = 0; s < r.bp_required_type.size() && s < r.bp_required_name.size(); ++s) {
            const std::string &kind = r.bp_required_type[s], &value = r.bp_required_name[s];
            if (kind == "BY_TOKEN") match |= bp.token == value;
            else if (kind == "BY_CATEGORY") match |= bp.category == value || value == "ALL";
            else if (kind == "BY_TYPE") {
                // A name's position in this table is the number of the body part flag it tests, so
                // the order must not change: "GRASP" stands at 9 and tests flag 9.
                static const char *types[] = {"HEAD", "UPPERBODY", "LOWERBODY", "SIGHT", "EMBEDDED", "INTERNAL",
                                              "CIRCULATION", "SKELETON", "LIMB", "GRASP", "STANCE"};
                for (int32_t f = 0; f < int32_t(std::size(types)); ++f)
                    if (value == types[f] && bp.flags.is_set(f)) match = true;
            }
        }
        if (match) parts.push_back(int32_t(p));
    }
}

// The option of a ranged shot, by the weighing of the engagement step; null
// without options.
const attack_optionst *choose_shot(const attack_option_listst &list, unitst &u, unitst &target, itemst *weapon)
{
    // Without a conflict between the two the level is -1; the flag tested next lifts that to 2,
    // which admits lethal options.
    int32_t level = get_conflict_level(u, target);
    if (level == -1 && (u.flags2 & (1u << 1))) level = 2;
    const bool executing = u.current_job && u.current_job->job_type == JOB_EXECUTE_CRIMINAL;
    int32_t best = -100000, ties = 0;
    const attack_optionst *kept[200];
    for (int32_t i = 0; i < list.option_count; ++i) {
        const attack_optionst &o = *list.options[size_t(i)];
        if ((o.flags & ATTACK_OPTION_LETHAL) && level != 2 && level != 5 && level != 6) continue;
        // Base score by the option's first matching flag. Accuracy then multiplies it or pushes it
        // far down, and the smaller terms are added afterwards. For flags 0x1, 0x10 and 0x2000
        // with accuracy 1 and contact 1 the score runs 12, 24, 19, 21, 22.
        int32_t s = (o.flags & 0x1) ? (o.accuracy_level < 0 ? 4 : 12)
                    : (o.flags & 0x2) ? 3
                    : (o.flags & (0x4 | 0x400 | 0x800)) ? 2
                                                        : 1;
        // An executioner's own weapon outweighs the other terms put together.
        if (executing && o.weapon == weapon) s += 100000;
        const int32_t a = o.accuracy_level;
        if (a < -2) s -= 1000;
        else if (a == -2) s -= 800;
        else if (a == -1) s -= 400;
        else if (a == 1) s *= 2;
        else if (a == 2) s *= 3;
        else if (a > 2) s *= 4;
        if (o.flags & 0x1000) s -= 9;
        else if (o.flags & 0x2000) s -= 5;
        else if (o.flags & 0x4000) s -= 1;
        if (o.flags & 0x10) s += 2 + ((o.flags & 0x8) ? 2 : 0);
        // Flag 0x8000 costs two levels of contact, so a contact level of 3 counts as 1 and earns 1
        // point instead of 3.
        const int32_t c = o.contact_level - ((o.flags & 0x8000) ? 2 : 0);
        if (c < -2) s -= 100;
        else if (c == -2) s -= 50;
        else if (c == -1) s -= 25;
        else if (c == 1) s += 1;
        else if (c == 2) s += 2;
        else if (c > 2) s += 3;
        // A better score restarts the set of equals, and one of them is drawn at random at the
        // end. No possible score is as low as the starting value, so null comes back only if no
        // option passed the lethal test.
        if (s > best) {
            best = s;
            ties = 0;
        }
        if (s == best && ties < 200) kept[ties++] = &o;
    }
    return ties ? kept[random_below_int(ties)] : nullptr;
}

// An archer with a clear line to a close enemy steps back to a free
// neighbouring tile farther from it, and shoots from there.
void back_off_to_shoot(unitst &u, const unitst &t, int32_t d)
{
    // The unit does not step back from an enemy more than 5 away or more than one level above or
    // below, nor when it has no clear shot from where it stands.
    if (d > 5 || std::abs(t.pos.z - u.pos.z) > 1) return;
    if (!projectile_path_clear(world, u.pos.x, u.pos.y, u.pos.z, t.pos.x, t.pos.y, t.pos.z, true, false, -1, 1)) return;
    std::vector<std::pair<int16_t, int16_t>> tiles;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int16_t x = int16_t(u.pos.x + dx), y = int16_t(u.pos.y + dy);
            if (world.get_occupancy(x, y, u.pos.z) & OCC_UNIT) continue;
            if (!u.can_step_to(x, y, u.pos.z, true)) continue;
            // Strictly farther is required; a sidestep at the same distance would gain nothing.
            if (distance_3d(int16_t(t.pos.x - x), int16_t(t.pos.y - y), int16_t(t.pos.z - u.pos.z)) <= d) continue;
            tiles.emplace_back(x, y);
        }
    if (tiles.empty()) return;
    const auto &tile = tiles[size_t(random_below_int(int32_t(tiles.size())))];
    u.set_path_goal(tile.first, tile.second, u.pos.z, 216);
    u.update_path();
    // Setting the goal does not guarantee a path; without one no move is queued.
    if (u.path_x.empty()) return;
    const int32_t delay = u.get_move_delay(true, true, nullptr);
    // A step is diagonal when both x and y change, and the timer is worked out from the delay with
    // that in mind.
    const bool diagonal = u.path_x[0] != u.pos.x && u.path_y[0] != u.pos.y;
    const int32_t timer = action_timer_from_delay(delay, diagonal);
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_MOVE;
    // The move is only queued here and the unit's position is unchanged, so the caller goes on to
    // test the line of fire from the old tile.
    a.data.move = {{u.pos.x, u.pos.y, u.pos.z}, timer, timer, 0, 0};
}

// Does nothing without a current job. The reason lives on this stack frame, so its pointer is good
// only for the length of the cancel call.
void cancel_job_with(unitst &u, int16_t reason_kind)
{
    if (!u.current_job) return;
    job_cancel_reasonst reason;
    reason.kind = reason_kind;
    u.cancel_job(false, 0, false, &reason);
}

// The job gives way to the fight ("Interrupted by combat").
void abandon_job_for_combat(unitst &u) { cancel_job_with(u, JOB_CANCEL_COMBAT); }

// Offers the unit its interaction powers for one usage, combat or fleeing, against the present
// situation.
void uses_power(unitst &u, int32_t usage, unit_situationst &situation)
{
    interaction_usage_contextst context;
    context.usage = usage;
    u.try_context_interactions(context, &situation);
}

// A hunter goes for its quarry: always while it has no target, and for a
// wild beast it may butcher when that cannot think.
bool hunter_closes_in(const unitst *target)
{
    if (!target) return true;
    if (!target->is_wild_creature() || target->undead_info || (target->flags3 & UNIT_FLAGS3_GHOST) ||
        target->has_caste_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE))
        return false;
    return !target->can_learn();
}

// A wild creature that is no born killer keeps to its ground: beyond its
// reach it does not close in, unless it lies in wait to strike.
bool wild_unit_closes_in(const unitst &u, bool close_in, int32_t d)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const bool evil = creature && creature->flags.is_set(CREATURE_RAW_FLAG_EVIL);
    // One of these traits is enough to lift the restriction: opposed to life, an evil creature,
    // the flag, a berserk mood, or a soldier mood from 0 to 2.
    const bool mild = !u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE) && !evil && !(u.flags4 & (1u << 12)) &&
                      u.mood != UNIT_MOOD_BERSERK && (u.soldier_mood < 0 || u.soldier_mood > 2);
    if (mild) {
        if (gamemode == GAMEMODE_ADVENTURE) {
            if (u.has_caste_flag(CASTE_RAW_FLAG_BENIGN) && d > 1) close_in = false;
        } else {
            const unit_group_linkst &roam = u.group_link;
            const bool roams = roam.id != -1 || roam.second != -1 || roam.third != -1;
            // A large predator tied to a group reaches 10 tiles, others 1. At distance 8 the
            // predator keeps the decision it came with, at 11 it is held back.
            const int32_t reach = u.has_caste_flag(CASTE_RAW_FLAG_LARGE_PREDATOR) && roams ? 10 : 1;
            if (d > reach) close_in = false;
        }
    }
    // Tested last so that it overrides the distance rules above.
    if ((u.flags1 & (1u << 21)) && !(u.flags1 & (1u << 19))) close_in = true;
    return close_in;
}

// A path under way toward the enemy is kept: when its next step leads away
// on no axis, and otherwise one time in three.
bool keeps_path_towards(const unitst &u, int16_t px, int16_t py, int16_t pz)
{
    if (u.path_x.empty()) return false;
    // A step leads away on an axis if it ends farther from the goal there: from 10 to 9 with the
    // goal at 15 the gap grows from 5 to 6. Standing still on an axis does not count as leading
    // away.
    auto away = [](int32_t from, int32_t to, int32_t goal) { return std::abs(goal - to) > std::abs(goal - from); };
    const bool leads_away = away(u.pos.x, u.path_x[0], px) || away(u.pos.y, u.path_y[0], py) ||
                            away(u.pos.z, u.path_z[0], pz);
    return !leads_away || random_below_int(3) == 0;
}

bool siege_engine_job(int16_t job)
{
    return (job >= 135 && job <= 138) || job == 246 || job == 247;
}

}  // namespace

// The agreement is found through the figure's companion link, and the first such link decides: if
// its agreement no longer exists the answer is null, without a look at later links.
agreementst *membership_agreement(const history_figurest *figure)
{
    if (!figure) return nullptr;
    for (const histfig_hf_linkst *link : figure->histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_COMPANION) continue;
        for (agreementst *a : world.agreements)
            if (a && a->id == link->companion_values[0]) return a;
        return nullptr;
    }
    return nullptr;
}

// Until a search is set here the pointer stays null, and engage_step then goes without looking for
// ammunition.
void set_ammunition_search(ammunition_search_fn search) { ammunition_search = search; }

// Weapons and shields count, and so does a tool whose definition has at least one attack.
bool is_weapon_like(const itemst &item)
{
    const int16_t type = item.get_type();
    if (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_SHIELD) return true;
    if (const auto *t = dynamic_cast<const item_toolst *>(&item))
        if (const auto *def = dynamic_cast<const itemdef_toolst *>(t->subtype_def)) return !def->attack.empty();
    return false;
}

// Levels 2, 5 and 6 draw, other levels strap. It runs on each engagement tick that gets this far,
// but acts only on items in the opposite state, so a weapon is announced once per change and not
// tick after tick.
void draw_or_strap_weapons(unitst &u, int32_t target_level)
{
    const bool draw = target_level == 2 || target_level == 5 || target_level == 6;
    for (unit_inventory_itemst *e : u.inventory) {
        if (!e || !e->item || !is_weapon_like(*e->item)) continue;
        std::string item_name;
        if (draw) {
            if (e->mode != INVENTORY_STRAPPED) continue;
            const int16_t part = u.choose_body_part_for_item(false, e->item, -1);
            // Without a body part to hold it the item stays strapped.
            if (part < 0) continue;
            e->mode = INVENTORY_WEAPON;
            e->body_part_id = part;
            u.flags4 |= (1u << 9) | (1u << 14);
            e->item->get_full_name(item_name, 0, 0);
            announce(ANN_DRAW_ITEM, 6, u,
                     unit_name(u) + " draws " + item_name + " with " + possessive_pronoun(u) + " " +
                         capitalised_part_name(u, part) + ".");
        } else {
            // A weapon that another unit has hold of, or that this unit is gripping someone with,
            // is not put away.
            if (e->mode != INVENTORY_WEAPON || u.is_item_held_by_other(*e->item) || grips_use_item(u, *e->item))
                continue;
            e->mode = INVENTORY_STRAPPED;
            // Strapped items go to body part 0, which is also the part named in the message.
            e->body_part_id = 0;
            e->item->get_full_name(item_name, 0, 0);
            announce(ANN_STRAP_ITEM, 6, u,
                     unit_name(u) + " straps " + item_name + " to " + possessive_pronoun(u) + " " +
                         capitalised_part_name(u, 0) + ".");
        }
    }
}

// Uses the first retraction entry whose parts can all be used. It fails for a unit already
// retracted, for a body without the retraction bit, and when no entry fits. On success
// retract_index names the entry, which come_out_of_retraction needs later.
bool try_retract(unitst &u)
{
    if (!u.body || !(u.body->interaction_flags & 1) || u.retract_index != -1) return false;
    std::vector<int32_t> parts;
    for (size_t i = 0; i < u.body->interactions.size(); ++i) {
        const caste_body_interactionst &entry = *u.body->interactions[i];
        if (entry.kind != CASTE_BODY_INTERACTION_RETRACT_INTO_BP) continue;
        retraction_parts(u, entry, parts);
        bool usable = !parts.empty();
        // One missing part is enough to make the whole entry unusable.
        for (int32_t p : parts)
            if (size_t(p) < u.body_part_status.size() && (u.body_part_status[size_t(p)] & BODY_PART_STATUS_MISSING))
                usable = false;
        if (!usable) continue;
        u.retract_index = int32_t(i);
        u.roll_move_delay();
        u.clear_path();
        // The status list may be shorter than the body; it is filled up with zeros so that the
        // writes below stay inside it.
        u.body_part_status.resize(u.body->body_parts.size(), 0);
        for (int32_t p : parts) {
            // Bit 20 marks the parts retracted into and bit 19 all the others. A part carries one
            // or the other, never both, until come_out_of_retraction clears them.
            u.body_part_status[size_t(p)] |= 1u << 20;
            u.body_part_status[size_t(p)] &= ~(1u << 19);
        }
        for (uint32_t &s : u.body_part_status)
            if (!(s & (1u << 20))) s |= 1u << 19;
        announce(ANN_INTERACTION_ACTOR, 7, u, unit_name(u) + " " + entry.interaction.verb[1] + ".");
        u.remove_occupancy();
        u.knock_down();
        return true;
    }
    return false;
}

// The message is made before retract_index is reset, because that index picks the entry with the
// reverse verb. Delay and path start afresh, as they did on going in.
void come_out_of_retraction(unitst &u)
{
    if (u.body && u.retract_index >= 0 && size_t(u.retract_index) < u.body->interactions.size())
        announce(ANN_INTERACTION_ACTOR, 7, u,
                 unit_name(u) + " " + u.body->interactions[size_t(u.retract_index)]->interaction.verb_reverse[1] + ".");
    for (uint32_t &s : u.body_part_status) s &= ~((1u << 19) | (1u << 20));
    u.retract_index = -1;
    u.roll_move_delay();
    u.clear_path();
}

void unitst::free_army_travel_record() { army_travel.reset(); }

// Undoes a companionship wherever it is recorded: on the unit, in the adventure lists, in the
// nemesis records, between the two historical figures, with the party's army controller and in the
// agreement. Units without a figure or nemesis record skip the parts that need one.
void unitst::leave_party_of(unitst &leader)
{
    history_figurest *figure = hist_figure_id != -1 ? world.history.find_figure(hist_figure_id) : nullptr;
    history_figurest *leader_figure = leader.hist_figure_id != -1 ? world.history.find_figure(leader.hist_figure_id)
                                                                  : nullptr;
    // This has to be looked up before the companion links are removed below, as the agreement is
    // found through them.
    agreementst *agreement = membership_agreement(figure);
    // The unit keeps whom it follows twice, as its group leader and in
    // relationship slot 5 (the slot an agreement concluded in person clears);
    // leaving the party clears both.
    group_leader_id = -1;
    if (relationship_ids[RELATED_PARTY_LEADER_SLOT] == leader.id) relationship_ids[RELATED_PARTY_LEADER_SLOT] = -1;
    // Leaving the adventurer's party: the adventure screens no longer list
    // the figure among those travelling with the player.
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &leader && hist_figure_id != -1)
        for (std::vector<int32_t> *list : {&adventure.party_figure_ids, &adventure.party_animal_figure_ids,
                                           &adventure.party_figure_list_3, &adventure.party_figure_list_4})
            list->erase(std::remove(list->begin(), list->end(), hist_figure_id), list->end());
    nemesis_recordst *own = get_nemesis_record(), *theirs = leader.get_nemesis_record();
    if (own && theirs) {
        own->group_leader_id = -1;
        auto &followers = theirs->companions;
        followers.erase(std::remove(followers.begin(), followers.end(), own->id), followers.end());
    }
    // The link stands on both figures, so both sides are removed.
    if (figure && leader_figure) {
        figure->remove_hf_links(HISTFIG_HF_LINK_COMPANION, leader_figure->global_id);
        leader_figure->remove_hf_links(HISTFIG_HF_LINK_COMPANION, figure->global_id);
    }
    // The party's controller no longer steers one who left the party.
    if (army_controller && army_controller->kind == ARMY_CONTROLLER_KIND_PARTY && leader.hist_figure_id != -1 &&
        army_controller->values[ARMY_CONTROLLER_LEADER_VALUE] == leader.hist_figure_id) {
        army_controller = nullptr;
        army_controller_id = -1;
        free_army_travel_record();
    }
    // The journey together ends now: each joining term still in force takes
    // today's date as its end. One that ended before keeps its date, and the
    // term's site and other values stay as they were.
    if (agreement)
        for (agreement_detailst *detail : agreement->details)
            if (detail && detail->type == 0 && detail->payload &&
                detail->payload->values.size() > size_t(JOURNEY_END_TICK) &&
                detail->payload->values[JOURNEY_END_YEAR] == -1) {
                detail->payload->values[JOURNEY_END_YEAR] = year;
                detail->payload->values[JOURNEY_END_TICK] = season_count;
            }
    clear_path();
    // The job is cancelled for a different reason than in a fight, since it ends with the party
    // and not through a blow.
    cancel_job_with(*this, JOB_CANCEL_UNSCHEDULED);
    if (agreement && figure) {
        history_event_agreement_concludedst *event = history_event_agreement_concludedst::create(world.history);
        event->concluder_hfid = figure->global_id;
        event->agreement_id = agreement->id;
        event->agreement_subject_id = -1;
        event->reason = REASON_LEFT_PARTY;
    }
}

// Runs as a chain of stages, many of which end the tick by returning. Upkeep comes first, then the
// choice between shooting, fleeing and closing in. From the sighting test on, u.opponent is the
// enemy only if it was seen this tick, while enemy stays set for an unseen one, whose last known
// tile then stands in for it.
void unitst::engage_step(const unit_behaviour_choicest &choice, unit_situationst &situation)
{
    unitst &u = *this;
    unitst *enemy = situation.target;
    if (u.opponent != enemy) {
        u.opponent = enemy;
        u.get_combat_state().opponent_ticks = 0;
    }
    const bool seen = (situation.flags & SITUATION_TARGET_SEEN) != 0;
    if (!seen) u.opponent = nullptr;
    if (!(seen && u.opponent) && random_below(20) == 0) face_random_direction(u);

    // A unit that cannot act stops here, before the combat counter is renewed.
    if (u.unconscious >= 1 || u.webbed >= 10 || u.paralysis >= 100) return;
    u.set_status_counter(STATUS_IN_COMBAT, 200);
    // A fight with someone in it is still going: its age starts over.
    if (situation.conflict_event && u.opponent) situation.conflict_event->step_count = 0;

    // Read once before the party is left, so the rest of the tick works with the level at its
    // start.
    const int32_t level = situation.target_level;
    // Set against the one it follows: the companion leaves the party.
    if (enemy && level >= 4 && level <= 6 && enemy->id == u.group_leader_id) u.leave_party_of(*enemy);

    // Pulling out a stuck item waits until no opponent is in sight.
    if (u.has_caste_flag(CASTE_RAW_FLAG_EQUIPS) && !u.opponent) u.pull_out_stuck_item();
    draw_or_strap_weapons(u, level);

    // Combat powers are tried each tick with an opponent in sight, otherwise about one tick in
    // ten.
    if (u.opponent || random_below(10) == 0) uses_power(u, INTERACTION_USAGE_COMBAT, situation);

    if (u.retract_index != -1) {
        if (u.opponent) {
            const int32_t d = distance_3d(int16_t(u.opponent->pos.x - u.pos.x), int16_t(u.opponent->pos.y - u.pos.y),
                                          int16_t(u.opponent->pos.z - u.pos.z));
            // The unit stays inside while a visible opponent is closer than 7, and comes out at 7
            // or when it sees none. Both ways the tick ends, so a retracted unit does nothing
            // further.
            if (d < 7) return;
        }
        come_out_of_retraction(u);
        return;
    }

    if (!enemy || u.led_by_unit_id != -1) return;
    if (u.opponent) {
        // The memory is renewed at every sighting. Once the enemy is out of sight, the distances
        // and paths below use the tile where it was last seen.
        u.enemy_memory = {u.opponent->id, u.opponent->pos.x, u.opponent->pos.y, u.opponent->pos.z, 300};
        if (u.leading_unit_id == u.opponent->id) u.clear_pair_links();
    }
    // An x of -30000 means no place is remembered, so there is nothing to approach or flee from.
    if (u.enemy_memory.x == -30000) return;
    const int16_t px = u.enemy_memory.x, py = u.enemy_memory.y, pz = u.enemy_memory.z;
    const int32_t d = distance_3d(int16_t(px - u.pos.x), int16_t(py - u.pos.y), int16_t(pz - u.pos.z));

    itemst *weapon = get_weapon_item(u, false);
    bool loaded = false;
    itemst *ammo = weapon ? find_ammo_for_weapon(u, weapon, nullptr, loaded) : nullptr;
    const int16_t job = u.current_job ? u.current_job->job_type : -1;
    const bool hunting = job == JOB_HUNT;
    bool ranged = ranged_weapon(weapon) && (level == 5 || level == 6);
    // A hunter does not shoot from afar: beyond 14 shooting is off, and with the flag set already
    // beyond 11. At distance 13 the flag therefore decides.
    if (hunting && d > 11 && ((u.flags1 & (1u << 18)) || d > 14)) ranged = false;

    // The rules below are applied in order and later ones override earlier ones. Levels 1 to 3
    // turn closing in on, a wild creature's limits can turn it off again, and running out of
    // ammunition has the last word.
    bool close_in = wants_close_combat(u, situation.conflict_event ? situation.conflict_event->activity_id : -1);
    if (!close_in && level >= 1 && level <= 3) close_in = true;
    if (hunting) close_in |= hunter_closes_in(u.opponent);
    if (gametype != GAMETYPE_ARENA) {
        if (u.is_wild_creature()) close_in = wild_unit_closes_in(u, close_in, d);
        if ((u.flags3 & (1u << 16)) && u.race == u.natural_race) close_in = false;
    }
    // A member of a travelling party does not walk up to an enemy 2 or more away, though it still
    // strikes one within a step.
    const bool hold_back = (u.army_controller && u.army_controller->kind == 10 && d >= 2);
    if (ranged && !ammo) {
        // Out of ammunition: a hunter gives up, anyone else goes looking
        // for more, at most once in a while.
        if (hunting) {
            cancel_job_with(u, JOB_CANCEL_NO_AMMUNITION);
        } else if (!u.current_job && !u.get_status_counter(STATUS_AMMO_SEARCH_COOLDOWN)) {
            u.set_status_counter(STATUS_AMMO_SEARCH_COOLDOWN, 500);
            unit_behaviour_choicest pick;
            // The hook may be unset or may pick something else; only an equipment pickup is
            // carried out, and it takes up the whole tick.
            if (ammunition_search && ammunition_search(u, pick) && pick.kind == BEHAVIOUR_PICK_UP_EQUIPMENT_JOB) {
                u.carry_out_behaviour(pick, situation);
                return;
            }
        }
        close_in = false;
    }
    const int32_t kind = choice.kind;
    const bool cornered = u.get_status_counter(STATUS_CORNERED) != nullptr;
    // Being cornered, mounted or caught in a grip forces close fighting whatever close_in says.
    // Otherwise it takes both the engage behaviour and close_in.
    const bool melee = cornered || (u.flags1 & UNIT_FLAGS1_RIDING) || in_grip(u) || u.has_grips_held_on() ||
                       (kind == BEHAVIOUR_ENGAGE && close_in);
    // These jobs involve violence themselves, so shooting, closing in or striking does not cancel
    // them.
    const bool job_fight = job == JOB_HUNT || job == JOB_KIDNAP || job == JOB_RETURN_KILL || job == JOB_CAUSE_TROUBLE;

    // The current job: a unit already fetching ammunition goes on with it;
    // a siege crew works its engine.
    if (!ammo && job == JOB_PICKUP_EQUIPMENT && !u.current_job->job_items.empty() &&
        u.current_job->job_items[0]->item_type == ITEM_TYPE_AMMO)
        return;
    if (siege_engine_job(job)) {
        // While a work pause is still running the crew member just waits; it neither leaves its
        // activities nor works a step.
        if (has_action(u, UNIT_ACTION_WORK_PAUSE)) return;
        u.leave_squad_activities();
        u.dismiss_own_activities();
        do_job_step(u, &situation);
        return;
    }

    // A soldier that would shoot but has nothing to shoot at or with, and
    // must fight close, keeps to a station order instead of closing in: the
    // order's kind operation answers 0 for a station.
    if (ranged && !(u.opponent && weapon && ammo) && melee) {
        const squad_orderst *order = u.get_current_squad_order();
        if (order && order->get_type() == SQUAD_ORDER_MOVE) return;
    }

    // Ranged shots: a unit that keeps its distance shoots one tick in five
    // and otherwise goes on below; one that fights close always does.
    if (ranged && u.opponent && weapon && ammo && (melee || random_below(5) == 0)) {
        unitst &t = *u.opponent;
        // Stepping back is left out when a path is already under way, or when the unit rides or
        // lies prone.
        if (u.path_x.empty() && !(u.flags1 & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PRONE))) back_off_to_shoot(u, t, d);
        const bool skilled = u.get_effective_skill(SKILL_RANGED_COMBAT) >= 10;
        if (projectile_path_clear(world, u.pos.x, u.pos.y, u.pos.z, t.pos.x, t.pos.y, t.pos.z, true, false, -1,
                                  skilled ? 2 : 1)) {
            if (!job_fight) abandon_job_for_combat(u);
            if (situation.conflict_event) situation.conflict_event->quiet_step_count = 0;
            attack_option_listst &list = world.attack_choices;
            // The option list belongs to the world and is shared. The pick points into it, so the
            // part and accuracy are copied out right away. Without a pick the shot still goes
            // ahead, with part -1 and accuracy 0.
            build_attack_options(list, u, t, weapon, 1);
            const attack_optionst *pick = choose_shot(list, u, t, weapon);
            const int16_t part = pick ? int16_t(pick->target_part) : int16_t(-1);
            const int32_t accuracy = pick ? pick->accuracy_level : 0;
            // Shooting takes two actions on different ticks: an unloaded weapon is readied first,
            // and a second readying is not queued while one is pending; once loaded, the shot
            // itself is queued.
            if (loaded || !has_action(u, UNIT_ACTION_READY_AMMO)) {
                unit_actionst &a = *u.new_action();
                a.kind = loaded ? UNIT_ACTION_SHOOT : UNIT_ACTION_READY_AMMO;
                unit_action_rangedst &r = loaded ? a.data.shoot : a.data.ready_ammo;
                r = {};
                r.timer = loaded ? get_weapon_fire_delay(weapon) : get_weapon_ready_time(u, weapon);
                r.weapon_id = weapon->id;
                r.ammo_id = ammo->id;
                r.target_unit_id = t.id;
                r.target = {t.pos.x, t.pos.y, t.pos.z};
                r.target_body_part = part;
                r.shot_value = accuracy;
                r.flags = loaded ? 0 : 1;
            }
        }
        // The tick ends here even if the line of fire was blocked, so a unit that meant to shoot
        // does not also run or strike.
        return;
    }

    // A unit that does not fight close and has the enemy within 4 prefers its shell to running.
    if (!melee && d <= 4 && try_retract(u)) return;

    if (!melee) {
        // Flight to the reachable tile farthest from the enemy; a unit that
        // finds none is cornered and fights from the next tick on.
        const int16_t goal = u.path_goal_kind;
        // Goal 6 is the drink mentioned below: with the enemy at 8 the unit carries on toward it,
        // at 4 it flees.
        const bool may_flee = job != JOB_KIDNAP && !u.undead_info && !(goal == 6 && d > 5);
        if (may_flee && !u.get_status_counter(STATUS_DEFENCE_POWER_COOLDOWN) && (u.flags1 & 1u)) {
            uses_power(u, INTERACTION_USAGE_FLEEING, situation);
            // The cooldown starts whether or not a power was used, so the attempt is made at most
            // once in its span.
            u.set_status_counter(STATUS_DEFENCE_POWER_COOLDOWN, 10);
        }
        // The unit keeps no gait choice of its own to reset: it moves by its
        // caste's defaults.
        const bool keeps_goal = goal != 135 && goal != 136 && goal != 5 && goal != 6;
        // A flight already under way is kept while its cooldown lasts, which spares a new search
        // on each tick. Paths with the four excluded goals do not count as flight.
        const bool recently = u.get_status_counter(STATUS_FLIGHT_COOLDOWN) && !u.path_x.empty() && keeps_goal;
        if (may_flee && !recently) {
            // A guzzler that runs gives up the drink it was heading for.
            if (goal == 6) {
                u.item_route_x.clear();
                u.item_route_y.clear();
                u.item_route_z.clear();
            }
            // A unit its army steers tells the controller where the order
            // stood when it broke off.
            if (u.army_controller && u.army_controller->kind == ARMY_CONTROLLER_KIND_ARMY && u.army_travel) {
                u.army_travel->flags |= UNIT_ARMY_TRAVEL_FLED;
                u.army_controller->values[ARMY_CONTROLLER_ORDER_VALUE] = u.army_travel->target_values[0];
                u.army_controller->values[ARMY_CONTROLLER_ORDER_VALUE + 1] = u.army_travel->target_values[1];
            }
            // Set before the search, so it also runs when no tile is found.
            u.set_status_counter(STATUS_FLIGHT_COOLDOWN, 200);
            // Where it can walk first; only a unit that can walk nowhere
            // tries the wider search, which also climbs and jumps gaps.
            u.flood_reachable_tiles(FLIGHT_STEPS);
            // Bound once and read after either search: when the first finds nothing, the loop
            // below sees the second one's tiles through the same reference.
            const point_bufferst &found = world.path_state.points();
            bool second_search = false;
            if (found.count[0] == 0) {
                u.flood_search_nearby(FLIGHT_STEPS, 0);
                second_search = true;
            }
            map_posst best{-30000, -30000, -30000};
            int32_t best_d = -1, ties = 0;
            for (int32_t i = 0; i < found.count[0]; ++i) {
                const map_posst &p = found.entries[0][i];
                // The unit's own tile is no escape; if it is the only one found, the unit ends up
                // cornered.
                if (p.x == u.pos.x && p.y == u.pos.y && p.z == u.pos.z) continue;
                const int32_t away = distance_3d(int16_t(p.x - px), int16_t(p.y - py), int16_t(p.z - pz));
                if (away > best_d) {
                    best_d = away;
                    ties = 0;
                }
                // Picks evenly among equals in one pass: the first tile at a new distance is
                // certain to be taken, the second replaces it one time in two, the third one time
                // in three.
                if (away == best_d && random_below_int(++ties) == 0) best = p;
            }
            if (best.x == -30000) {
                u.set_status_counter(STATUS_CORNERED, 200);
            } else {
                // Looser than job_fight: fleeing ends a hunt, a kidnapping or a return kill as
                // well, and only the job of causing trouble survives it.
                if (job != JOB_CAUSE_TROUBLE) abandon_job_for_combat(u);
                u.set_path_goal(best.x, best.y, best.z, second_search ? GOAL_FLEE_SECOND_SEARCH : GOAL_FLEE);
                u.update_path();
                if (u.can_speak() && u.can_learn() && !has_action(u, UNIT_ACTION_TALK))
                    raise_topic(u, kind == BEHAVIOUR_ENGAGE_2 ? TOPIC_FLEEING_2 : TOPIC_FLEEING);
                return;
            }
        }
        // Reached when the unit may not flee, is already fleeing or has just been cornered. It
        // gives up its job if the enemy is in sight, but strikes no blow this tick.
        if (u.opponent && !job_fight) abandon_job_for_combat(u);
        return;
    }

    // Close combat.
    if (u.opponent && is_step_possible(world, {u.pos.x, u.pos.y, u.pos.z},
                                       {u.opponent->pos.x, u.opponent->pos.y, u.opponent->pos.z})) {
        // With the enemy within a step an old path is pointless, but it stays while a queued move
        // is still using it.
        if (!has_action(u, UNIT_ACTION_MOVE) && !u.path_x.empty()) u.clear_path();
        // One attack at a time: an attack action without flag 0x200 holds back a new one, while
        // those with the flag do not.
        bool pending = false;
        for (const unit_actionst *a : u.actions)
            pending |= a->kind == UNIT_ACTION_ATTACK && !(a->data.attack.attack_flags & 0x200);
        if (!pending) {
            u.start_attack(*u.opponent, nullptr, 0, nullptr, &situation);
            u.get_combat_state().attack_seed = random_below_int(10001);
        }
    } else if (!hold_back && !(u.flags1 & UNIT_FLAGS1_RIDING) && d <= 20 && !keeps_path_towards(u, px, py, pz)) {
        // The unit stands on the remembered tile itself and has nowhere nearer to go.
        if (px == u.pos.x && py == u.pos.y && pz == u.pos.z) {
            if (!job_fight) abandon_job_for_combat(u);
            u.set_path_goal(px, py, pz, 150);
        } else if (!(u.path_goal.x == px && u.path_goal.y == py && u.path_goal.z == pz)) {
            if (u.can_reach_tile(px, py, pz, false)) {
                if (!job_fight) abandon_job_for_combat(u);
                // The goal kind tells a hunt from other approaches. When the goal is already this
                // tile nothing is done, so the path is not worked out again.
                u.set_path_goal(px, py, pz, hunting ? 129 : 179);
                u.update_path();
            } else {
                // Out of reach: left alone for a while.
                if (u.opponent) {
                    // The two lists run in parallel, id and countdown at the same index, so both
                    // must grow together.
                    u.ignored_unit_ids.push_back(u.opponent->id);
                    u.ignored_unit_countdowns.push_back(200);
                }
                u.enemy_memory = {};
                u.enemy_memory.timer = 0;
                // Cleared so that the last check below does not cancel the job over an enemy the
                // unit cannot get to.
                u.opponent = nullptr;
            }
        }
    }
    // Catches the cases above that did not drop the job themselves, such as a blow struck or a
    // path that was kept.
    if (u.opponent && !job_fight) abandon_job_for_combat(u);
}
