// Strike resolution: refusals, reach, the description of the blow, the
// defender's first reaction, its defences (dodge, block and parry) and the
// landing of the blow on a body part through the wound code.

#include "units/combat/strike_resolution.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item/itemdef_attack.h"
#include "defs/item/strike_force.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "adventure/adventure_state.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/conflict.h"
#include "units/combat/strike_record.h"
#include "units/combat/swing_marks.h"
#include "units/combat/wrestling.h"
#include "units/projectile.h"
#include "units/unit_defence_options.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_death.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "audio/sound_events.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/world.h"

namespace {

// Announcement types of this unit's sentences. The numbers are used twice in report(), to ask the
// player's announcement settings whether the type is shown and as the type of the request, so they
// must stay equal to the entries of the announcement table.
enum : int16_t {
    STRIKE_ANN_DODGE_PROJ = 10,
    STRIKE_ANN_DODGE_STRIKE = 11,
    STRIKE_ANN_DODGE = 12,
    STRIKE_ANN_BLOCK = 14,
    STRIKE_ANN_PARRY = 15,
    STRIKE_ANN_OUT_OF_RANGE = 184,
};

// The status counter that remembers a god's favour, and how long.
constexpr int16_t STATUS_DIVINE_FAVOUR = 81;
constexpr int32_t DIVINE_FAVOUR_TICKS = 500;

// Accepts null, so callers can pass an attacker that may be absent. Outside adventure mode nobody
// counts as the adventurer, and the sentences then use the third person throughout.
bool is_adventurer(const unitst *u) { return u && gamemode == GAMEMODE_ADVENTURE && world.adventurer == u; }

// " miss " or " misses ": the form without s for the adventurer.
std::string verb_for(const unitst *subject, const char *second, const char *third)
{
    return is_adventurer(subject) ? second : third;
}

// The attack list of a weapon or tool; null for other items.
const itemdef_attack_listst *item_attack_list(const itemst *item)
{
    // The item's class and the class of its definition are both tested, so an item whose
    // definition is absent or of another class falls through to null. The returned pointer leads
    // into the definition itself, so the caller must not free it.
    if (const auto *w = dynamic_cast<const item_weaponst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_weaponst *>(w->subtype_def)) return &def->attack;
    if (const auto *t = dynamic_cast<const item_toolst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_toolst *>(t->subtype_def)) return &def->attack;
    return nullptr;
}

// Contact area and penetration of a blow by the item's bulk.
void size_blow(strike_infost &strike, const itemst &item, bool rock_rule)
{
    // A negative volume counts as 0. Depth grows with the cube root of the bulk and area with its
    // two-thirds power: volume 100 gives a penetration of floor(10 * 1000^0.333) = 99 and a
    // contact area of floor(100^0.666) = 21. Under the rock rule a rock with an edge meets the
    // body with a small area instead, 5 at most, so the same volume gives 5 rather than 21.
    const double v = std::max(0, item.get_base_volume());
    strike.penetration = int32_t(std::floor(10.0 * std::pow(10.0 * v, 0.333)));
    strike.contact_area = int32_t(std::floor(std::pow(v, 0.666)));
    if (rock_rule && item.get_type() == ITEM_TYPE_ROCK && strike.edge >= 1)
        strike.contact_area = std::min(int32_t(v), 5);
}

// The working state of one strike. resolve_strike builds it on the stack, and the helpers below
// read and change it in turn. The pointers are borrowed; nothing here frees them. `responsible` is
// the attacker or, without one, the missile's firer, and it may be null.
struct strike_contextst {
    unitst *attacker = nullptr;
    unitst *defender = nullptr;
    projst *projectile = nullptr;
    unit_actionst *action = nullptr;
    unitst *responsible = nullptr;
    strike_infost strike;
    // How well the blow was struck: it goes to the wound code through the strike record and sets
    // the chance of a bite finding the throat. The defences don't compare against it; they use
    // attack_value.
    int32_t hit_roll = 0;
    // The number each defence is measured against: a defence holds when this lies below its
    // threshold. For a melee blow or a grab it equals the hit roll; for a missile it is the
    // missile's accuracy without the random part of hit_roll.
    int32_t attack_value = 0;
    // Picks the factor in defence_threshold. Lower values raise the defender's thresholds and so
    // make the blow easier to stop.
    int32_t accuracy = 0;
    bool aimed = false;
    bool sparring = false;
    // Set by note_near_miss while the defences are weighed and read once the blow has got through,
    // by shift_near_miss.
    bool near_miss = false;
    int32_t sight = 2;
    std::string attacker_name;  // capitalised, or the projectile's
    std::string defender_name;  // inside a sentence
    std::string defender_pronoun;
    itemst *projectile_item = nullptr;
};

// Announces one sentence at the defender's tile, coloured by who struck whom. It does nothing when
// the player's settings hide the type, so no caller may rely on it for a change of state. A dodge
// is reported before the defender moves, which places the message on the tile that was attacked.
void report(const strike_contextst &c, int16_t type, const std::string &text)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    get_strike_report_colour(c.responsible, c.defender, request.color, request.bright);
    request.pos = {c.defender->pos.x, c.defender->pos.y, c.defender->pos.z};
    request.unit_a = c.responsible;
    request.unit_d = c.defender;
    request.display_time = 2000;
    if (c.sparring) request.flags |= 1;
    add_announcement(world.reports, text, request);
}

// Must run before the first report, since the sentences are joined from these strings. A missile's
// name takes the place of its thrower's, because the missile is the subject of the sentence. With
// neither a missile nor an attacker, attacker_name stays empty.
void build_names(strike_contextst &c)
{
    if (c.projectile) {
        get_projectile_strike_name(c.attacker_name, *c.projectile, false);
    } else if (c.attacker) {
        c.attacker->get_name_for_text(c.attacker_name, true, true, true);
    }
    c.defender->get_name_for_text(c.defender_name, true, false, true);
    c.defender_pronoun = is_adventurer(c.defender) ? "you" : (c.defender->sex == 0 ? "she" : c.defender->sex == 1 ? "he" : "it");
}

// Keeps the list free of duplicates, searching from the newest entry backwards, since a fight
// tends to repeat the latest attacker. The list holds 200 ids; once it is full a new attacker is
// not recorded.
void add_seen_attacker(unitst &defender, int32_t attacker_id)
{
    for (int32_t i = defender.seen_unit_count - 1; i >= 0; --i)
        if (defender.seen_unit_ids[i] == attacker_id) return;
    if (defender.seen_unit_count < 200) defender.seen_unit_ids[defender.seen_unit_count++] = attacker_id;
}

// Fills the strike from a missile in flight. The part the missile was aimed at counts only if this
// defender was its target; someone else caught in its path is struck on a random part.
void describe_projectile_blow(strike_contextst &c)
{
    projst &p = *c.projectile;
    strike_infost &s = c.strike;
    s.target_part = (p.target_unit_id == c.defender->id && p.target_body_part != -1)
                        ? p.target_body_part
                        : c.defender->choose_random_body_part();
    s.weapon = c.projectile_item;
    s.force = p.velocity;
    s.verb = "strikes";
    // Adds a draw of 0 to 100 to the accuracy, so a missile of accuracy 60 gets a hit roll between
    // 60 and 160.
    c.hit_roll = random_below_int(101) + p.accuracy;
    // A projectile that carries no item keeps the defaults of the strike record: no edge, with
    // contact area and penetration both 2000.
    if (!c.projectile_item) return;
    const itemdef_attack_listst *attacks = item_attack_list(c.projectile_item);
    if (attacks && !attacks->empty()) {
        // A thrown weapon or tool lands with one of its attacks at random, so a weapon with an
        // edged and a blunt attack may strike either way. The item's edge is used only if the
        // chosen attack is an edged one.
        const itemdef_attackst &a = *(*attacks)[size_t(random_below_int(int32_t(attacks->size())))];
        s.edge = a.edge ? c.projectile_item->get_edge() : 0;
        s.contact_area = a.contact_area;
        s.penetration = a.penetration_size;
    } else {
        s.edge = c.projectile_item->get_edge();
        size_blow(s, *c.projectile_item, true);
    }
}

// Fills the strike from an attack action. There are three cases: a blow with an item, a push with
// the whole body (attack index -1) and an attack from the attacker's own body definition. The
// choice is made by whether the weapon is found, so an action with a weapon id that no longer
// leads to an item is treated as a body attack.
void describe_action_blow(strike_contextst &c)
{
    const unit_action_attackst &at = c.action->data.attack;
    strike_infost &s = c.strike;
    c.hit_roll = at.hit_roll;
    s.target_part = at.target_body_part;
    s.skill = at.attack_skill;
    s.force = at.velocity;
    if (at.attack_flags & ATTACK_FLAG_LIGHT_TAP) s.set_flag(STRIKE_FLAG_LIGHT_TAP);
    itemst *weapon = at.weapon_item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, at.weapon_item_id);
    const bool adventurer = is_adventurer(c.attacker);
    if (weapon) {
        s.weapon = weapon;
        s.set_flag(STRIKE_FLAG_MEANS_IN_SENTENCE);
        const itemdef_attack_listst *attacks = item_attack_list(weapon);
        std::string noun, second = "strike", third = "strikes";
        // The index was stored when the action was made, so it is checked against the item's list
        // here. An item without a list, or an index outside it, strikes as a blunt object sized by
        // its bulk and with the plain verb.
        if (attacks && at.attack_index >= 0 && size_t(at.attack_index) < attacks->size()) {
            const itemdef_attackst &a = *(*attacks)[size_t(at.attack_index)];
            s.edge = a.edge ? weapon->get_edge() : 0;
            s.contact_area = a.contact_area;
            s.penetration = a.penetration_size;
            if (a.sub_noun != "NO_SUB") noun = a.sub_noun;
            second = a.verb_second;
            third = a.verb_third;
        } else {
            s.edge = 0;
            size_blow(s, *weapon, false);
        }
        std::string item_name;
        weapon->get_full_name(item_name, 0, -1);
        s.means_text = "the ";
        if (!noun.empty()) s.means_text += noun + " of ";
        const int8_t sex = c.attacker ? c.attacker->sex : -1;
        s.means_text += adventurer ? "your" : (sex == 0 ? "her" : sex == 1 ? "his" : "its");
        s.means_text += " " + item_name;
        s.verb = adventurer ? second : third;
        return;
    }
    s.set_flag(STRIKE_FLAG_UNPARRIABLE);
    s.set_flag(STRIKE_FLAG_BODY_ATTACK);
    if (at.attack_index == -1) {
        // A push with the whole body.
        s.striking_parts.push_back(0);
        s.striking_layers.push_back(-1);
        s.verb = adventurer ? "push" : "pushes";
        // The whole body meets the defender: its root part's size is both
        // the area and the depth of the push.
        const int32_t size = c.attacker ? c.attacker->get_body_part_size(0) : 0;
        // A missing attacker or a size of 0 gives 1, so the wound code gets a positive area and
        // depth.
        s.contact_area = s.penetration = size > 0 ? size : 1;
        return;
    }
    s.verb = adventurer ? "strike" : "strikes";
    // A body attack strikes with its own parts and may latch on.
    const unitst *a = c.attacker;
    // Without a body or a valid attack index the strike goes on with the plain verb and no
    // striking parts. Later code therefore has to test striking_parts for being empty before it
    // reads the first entry.
    if (!a || !a->body || at.attack_index < 0 || size_t(at.attack_index) >= a->body->attacks.size()) return;
    const caste_attackst &ba = *a->body->attacks[size_t(at.attack_index)];
    for (size_t i = 0; i < ba.body_parts.size(); ++i) {
        s.striking_parts.push_back(ba.body_parts[i]);
        // One layer is pushed for each part, so the two lists stay parallel. Where the definition
        // lists fewer layers than parts, -1 stands for the whole part.
        s.striking_layers.push_back(i < ba.layers.size() ? ba.layers[i] : int16_t(-1));
    }
    // Both forms must be present before either is used; otherwise one reader would see the
    // attack's own verb and another the plain one.
    if (!ba.verb_second.empty() && !ba.verb_third.empty()) s.verb = adventurer ? ba.verb_second : ba.verb_third;
    if ((ba.flags & CASTE_ATTACK_FLAG_CANLATCH) && !(at.attack_flags & ATTACK_FLAG_NO_LATCH))
        s.set_flag(STRIKE_FLAG_LATCHING);
    // The attack's injections, extractions, blood drinking and
    // interactions, each with an amount drawn from its range.
    for (size_t i = 0; i < ba.specialattack_type.size(); ++i) {
        // The lists of a special attack may differ in length. The list of types decides how many
        // there are, and a value absent from another list gets its fallback, so the loop does not
        // read past an end.
        auto at_or = [i](const auto &list, auto fallback) { return i < list.size() ? list[i] : fallback; };
        const int32_t low = at_or(ba.specialattack_min, 0), high = at_or(ba.specialattack_max, 0);
        // Both ends of the range are included: 5 to 8 gives 5 plus a draw of 0 to 3. A maximum not
        // above the minimum gives the minimum, without drawing a random number.
        const int32_t amount = high > low ? low + random_below_int(high - low + 1) : low;
        s.add_special(ba.specialattack_type[i], at_or(ba.specialattack_mat_type, int16_t(-1)),
                      at_or(ba.specialattack_mat_index, int32_t(-1)), at_or(ba.specialattack_mat_state, int16_t(-1)),
                      amount, at_or(ba.specialattack_interaction_ids, int32_t(-1)));
    }
    // Comes after the parts, layers and specials are filled in, because it works on the finished
    // strike.
    drop_dead_layer_entries(*a, s);
}

// Defences of Part of the resolution: the defender's candidates and scores.
struct defencest {
    // Neighbouring tiles on the same level that the defender could leap to.
    std::vector<std::pair<int16_t, int16_t>> dodge_tiles;
    // Whether the defender may evade at all. While it is false the ordinary dodge in defend() is
    // skipped, however high the score.
    bool can_react = false;
    // Whether an evasion may carry the defender to another tile. Without it a successful dodge is
    // told as a plain miss.
    bool can_step_aside = false;
    int32_t dodge_score = 0, block_score = 0, parry_score = 0;
    // The rolls and the items are parallel: roll i belongs to item i. Whatever removes entries
    // from one list must do the same to the other, because the best roll's index is used to pick
    // the item.
    std::vector<int32_t> block_rolls, parry_rolls;
    std::vector<itemst *> block_items, parry_items;
};

// Practice in armour from a blow taken or turned: a sparring unit learns
// little.
void armour_practice(unitst &u, bool sparring)
{
    // The experience equals the armour level in a real fight. In sparring, level 60 gives 60 / 20
    // = 3 each time, while level 20 gives the full 20 but only one time in twenty, so that the
    // division does not round low levels away to nothing or nearly nothing.
    const int32_t a = u.get_best_armor_level();
    if (a <= 0 || u.unconscious >= 1) return;
    if (!sparring) u.add_skill_experience(SKILL_ARMOR, a);
    else if (a > 39) u.add_skill_experience(SKILL_ARMOR, a / 20);
    else if (random_below(20) == 0) u.add_skill_experience(SKILL_ARMOR, a);
}

// The training rule: a sparring strike teaches one time in twenty, and
// nothing reaches an unconscious unit.
void train(const strike_contextst &c, unitst *u, int16_t skill, int32_t amount)
{
    // A negative skill means that none applies, and a null unit is accepted, so callers can pass a
    // missile's absent attacker. The sparring draw comes after these tests and uses no random
    // number when they fail.
    if (!u || u->unconscious > 0 || amount <= 0 || skill < 0) return;
    if (c.sparring && random_below(20) != 0) return;
    u->add_skill_experience(skill, amount);
}

void tire(unitst *u, int32_t amount)
{
    if (u && u->tires_from_exertion()) u->exhaustion += amount;
}

// The skill an item is fought with: a weapon's melee skill, a shield's
// SHIELD, else the fallback.
int16_t item_fighting_skill(const itemst *item, int16_t fallback)
{
    // A weapon is asked first through its definition. The fallback also serves a null item, which
    // is how body attacks come to use the strike's own skill.
    if (const auto *w = dynamic_cast<const item_weaponst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_weaponst *>(w->subtype_def)) return def->melee_skill;
    if (item && item->get_type() == ITEM_TYPE_SHIELD) return SKILL_SHIELD;
    return fallback;
}

// The attacker's skill in this blow: its weapon's, else the strike's.
int16_t attacking_skill(const strike_contextst &c)
{
    // The grab flag is tested before the weapon, since a grab may be made with an item in hand and
    // still trains wrestling.
    if (c.strike.has_flag(STRIKE_FLAG_GRAB)) return SKILL_WRESTLING;
    return item_fighting_skill(c.strike.weapon, c.strike.skill);
}

// Gathers what the defender can do against this blow. The order matters: the scores are rolled
// first, then doubled or halved by the kind of blow, and then cut by the defender's state. Later
// steps can only lower a score or empty a list. It also hands out the practice and the fatigue
// that are due whether or not a defence succeeds, so it must run once per strike.
void set_up_defences(strike_contextst &c, defencest &d)
{
    unitst &u = *c.defender;
    for (int16_t dy = -1; dy <= 1; ++dy)
        for (int16_t dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int16_t x = int16_t(u.pos.x + dx), y = int16_t(u.pos.y + dy);
            if (!tile_is_passable(world, x, y, u.pos.z, 1, true)) continue;
            if (world.get_occupancy(x, y, u.pos.z) & 0x8u) continue;
            d.dodge_tiles.emplace_back(x, y);
        }
    const bool unopposed = c.action && (c.action->data.attack.attack_flags & ATTACK_FLAG_UNOPPOSED);
    const bool no_defence = c.projectile && (c.projectile->flags & PROJ_FLAG_NO_DEFENCE);
    // One hindrance here is enough to rule out evasion: an unopposed blow, an immobile or chained
    // defender, a missile that allows no defence and so on. The dodge score then stays 0 and the
    // dodge roll is not made.
    d.can_react = !unopposed && u.retract_index == -1 && !u.has_caste_flag(CASTE_RAW_FLAG_IMMOBILE) && !no_defence &&
                  !(u.flags1 & UNIT_FLAGS1_CHAINED) && !u.counters_over_limits() && !u.undead_info &&
                  !u.has_special_state_bit10();
    if (d.can_react) {
        // A unit that is already dodging or getting its footing back can still evade the blow, but
        // can't leap to another tile. The same holds for one in flight.
        bool footing_or_dodge = false;
        for (const unit_actionst *a : u.actions)
            footing_or_dodge |= a->kind == UNIT_ACTION_REGAIN_FOOTING || a->kind == UNIT_ACTION_DODGE;
        d.can_step_aside = !(u.flags1 & UNIT_FLAGS1_PROJECTILE) && !footing_or_dodge;
        // Rolled only for a defender that can react. The block and parry rolls below are collected
        // regardless and thrown away later where they don't apply.
        d.dodge_score = u.compute_skill_roll(0, 11, 15, 50, 0, nullptr, nullptr, 3, -1, -1);
    }
    const std::vector<int32_t> none;
    u.collect_block_rolls(d.block_rolls, d.block_items, none);
    u.collect_parry_rolls(d.parry_rolls, d.parry_items, none);
    for (int32_t r : d.block_rolls) d.block_score = std::max(d.block_score, r);
    for (int32_t r : d.parry_rolls) d.parry_score = std::max(d.parry_score, r);
    // An ordinary missile is harder to parry and easier to block: scores of 60 and 60 become 30
    // and 120. Missiles with the impact flag are met like melee blows. The individual rolls are
    // left as they were, and since the factor is the same for every item, the best roll still
    // points to the right one.
    if (c.projectile && !(c.projectile->flags & PROJ_FLAG_IMPACT_STRIKE)) {
        d.parry_score /= 2;
        d.block_score *= 2;
    }
    // Rolls, items and scores go together. defend() tests the item lists for being empty and takes
    // the index from the rolls, so clearing only one of a pair would break that lookup.
    auto empty_lists = [&d] {
        d.block_rolls.clear();
        d.block_items.clear();
        d.parry_rolls.clear();
        d.parry_items.clear();
        d.block_score = d.parry_score = 0;
    };
    const bool siege =
        c.projectile_item &&
        (c.projectile_item->get_type() == ITEM_TYPE_SIEGEAMMO || c.projectile_item->get_type() == ITEM_TYPE_BOULDER);
    // Soldier mood 1 is the one maybe_enrage sets. A defender in these moods does not block, parry
    // or leap away, but keeps its dodge score, so a blow can still miss it.
    if (u.mood == 7 || u.soldier_mood == 1 || u.soldier_mood == 2) {
        empty_lists();
        d.can_step_aside = false;
    }
    // Siege ammunition and boulders can't be blocked or parried, but this line leaves the dodge
    // alone, so getting out of the way still works.
    if (siege || no_defence || unopposed || u.has_special_state_bit10()) empty_lists();
    // Hindrances.
    bool held = false;
    // An item of the defender's that someone else has hold of hampers it as much as a grip does.
    // The flag makes this count once, however many items are held.
    for (const auto *entry : u.inventory)
        if (entry && entry->item && u.is_item_held_by_other(*entry->item)) held = true;
    if (held) {
        d.dodge_score /= 2;
        d.can_step_aside = false;
    }
    // The hindrances multiply. A dodge score of 80 falls to 40 when an item is held, to 20 when
    // the unit is also in a grip, and to 10 when it is prone as well. Only being prone leaves the
    // leap possible.
    if (!u.holds.empty()) {
        d.dodge_score /= 2;
        d.can_step_aside = false;
    }
    if (u.flags1 & UNIT_FLAGS1_PRONE) d.dodge_score /= 2;
    // Awareness is exercised by every blow coming in.
    (void)u.compute_skill_roll(11, 11, 15, 10, 0, nullptr, nullptr, 3, -1, -1);
    if (c.sight == 0) {
        if (c.action) {
            c.action->data.attack.accuracy_level = 3;
            c.action->data.attack.contact_level = 3;
            c.action->data.attack.attack_flags &= ~ATTACK_FLAG_AIMED;
        }
        c.accuracy = 3;
        c.aimed = false;
        empty_lists();
        d.dodge_score = 0;
    }
    // Body attacks carry this flag, so fists and teeth can be blocked or dodged but not parried.
    if (c.strike.has_flag(STRIKE_FLAG_UNPARRIABLE)) {
        d.parry_rolls.clear();
        d.parry_items.clear();
        d.parry_score = 0;
    }
    // Keeps a rule that defend() relies on: when can_step_aside is still true after this,
    // dodge_tiles has at least one entry to draw from. An adventurer whose dodge mode is 1 stays
    // in place in the same way, at the same cost of half the score.
    if (d.can_react && (d.dodge_tiles.empty() || (is_adventurer(&u) && dung_dodgemode == 1))) {
        d.dodge_score /= 2;
        d.can_step_aside = false;
    }
    // Armour, footwork and the effort of the fight.
    if (u.get_best_armor_level() > 0 && u.unconscious <= 0) {
        armour_practice(u, c.sparring);
        tire(&u, 10);
    }
    // Footwork is trained by facing a blow, before it is known whether the dodge succeeds.
    if (d.can_react && u.unconscious <= 0) {
        train(c, &u, SKILL_DODGING, 3);
        if (!c.projectile) train(c, &u, SKILL_MELEE_COMBAT, 3);
        tire(&u, 10);
    }
    // Striking costs the attacker 40, against 10 for each effort of the defender. A missile
    // without an attacker tires nobody, because tire() accepts null.
    tire(c.attacker, 40);
}

// Called once for each defence the blow is compared with; one close call is enough, and the flag
// isn't cleared again. With a score of 100, an attack value of 85 is below 90 and marks a near
// miss. An aimed blow is also held to a stricter test, two accuracy steps lower: at accuracy 0 and
// score 100 the threshold is 4 * 100 + 100 = 500, so a value below 450 marks it.
void note_near_miss(strike_contextst &c, int32_t score)
{
    if (c.attack_value < 9 * score / 10) c.near_miss = true;
    if (c.aimed && c.attack_value < 9 * defence_threshold(c.accuracy - 2, score) / 10) c.near_miss = true;
}

bool part_lost(const unitst &u, int16_t part)
{
    // A part index of -1 or past the end of the status list counts as not lost, so callers can
    // pass a blow that has no target part.
    return part >= 0 && size_t(part) < u.body_part_status.size() &&
           (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING);
}

// An aimed blow that only just got through lands beside the part aimed at:
// on its parent or one of its children, never on a small part.
void shift_near_miss(strike_contextst &c)
{
    const int16_t aimed = c.strike.target_part;
    // Nothing moves without a near miss, a target part or a body. Part -1 must be refused here,
    // because it would otherwise match the root part's missing parent in the search below.
    if (!c.near_miss || aimed < 0 || !c.defender->body) return;
    const auto &parts = c.defender->body->body_parts;
    if (size_t(aimed) >= parts.size()) return;
    std::vector<int16_t> candidates;
    for (int32_t i = int32_t(parts.size()) - 1; i >= 0; --i) {
        if (parts[size_t(i)]->flags.is_set(BODY_PART_FLAG_SMALL)) continue;
        if (i == parts[size_t(aimed)]->parent || parts[size_t(i)]->parent == aimed) candidates.push_back(int16_t(i));
    }
    // Without a suitable neighbour the blow stays on the part it was aimed at.
    if (!candidates.empty()) c.strike.target_part = candidates[size_t(random_below_int(int32_t(candidates.size())))];
}

bool liquid_or_powder(const itemst *item)
{
    return item && (item->get_type() == ITEM_TYPE_LIQUID_MISC || item->get_type() == ITEM_TYPE_POWDER_MISC);
}

// Shorthand for an event that needs no more than its kind and one value. Since the list is shown
// in the order of adding, the place of the call decides the place of the sentence.
void add_event(int16_t kind, int32_t value = 0)
{
    combat_eventst event;
    event.kind = kind;
    event.values[0] = value;
    combat_events.add(event);
}

// Copies what describes the item instead of keeping a pointer, so the record stays usable after
// the item itself is gone. A null item gives the record's defaults.
unit_hit_itemst hit_item_of(const itemst *item)
{
    unit_hit_itemst h;
    if (!item) return h;
    h.id = item->id;
    h.type = item->get_type();
    h.subtype = item->get_subtype();
    h.mat_type = item->get_mat_type();
    h.mat_index = item->get_mat_index();
    return h;
}

// Who and what struck the defender last, kept for its death record.
void record_last_hit(strike_contextst &c)
{
    unitst &u = *c.defender;
    unit_combat_statest &state = u.get_combat_state();
    if (c.projectile) {
        // This is also what stops a missile that wounded: the flag is set here and not in
        // land_blow, and coat_with_splash depends on it.
        c.projectile->flags |= PROJ_FLAG_STOPPED;
        u.relationship_ids[4] = c.projectile->firer ? c.projectile->firer->id : -1;
        state.last_hit_weapon = hit_item_of(c.projectile_item);
        state.last_hit_launcher = {};
        // The id is kept even if the launcher can't be found; the full description replaces it
        // only when the item exists. The reset before it drops the launcher of an earlier hit.
        state.last_hit_launcher.id = c.projectile->launcher_item_id;
        if (c.projectile->launcher_item_id != -1)
            if (const itemst *launcher = find_item_by_id(world.items.all_items, c.projectile->launcher_item_id))
                state.last_hit_launcher = hit_item_of(launcher);
        return;
    }
    u.relationship_ids[4] = c.attacker ? c.attacker->id : -1;
    state.last_hit_weapon = hit_item_of(c.strike.weapon);
    state.last_hit_launcher = {};
}

// The swing mark and sound of a blow that got through; a missile without
// a thrower only sounds where the tile is shown.
void hit_marks(const strike_contextst &c, bool wounding)
{
    // A blow by an attacker gets a mark with a sound. The colour tells whether it wounded: the
    // defender's blood colour, or the plain no-wound colour together with the sound of a block.
    if (c.attacker && !c.projectile) {
        if (wounding)
            swing_mark_with_sound(c.attacker, *c.defender, SWING_MARK_HIT, blood_mark_colour(*c.defender),
                                  swing_sound(SWING_SOUND_HIT, c.strike.weapon));
        else
            swing_mark_with_sound(c.attacker, *c.defender, SWING_MARK_HIT, SWING_MARK_NO_WOUND_COLOUR,
                                  swing_sound(SWING_SOUND_BLOCK, c.strike.weapon));
        return;
    }
    if (gamemode == GAMEMODE_ADVENTURE &&
        (get_tile_designation(world, c.defender->pos.x, c.defender->pos.y, c.defender->pos.z) & 0x10))
        dispatchSoundEvent(missile_sound(wounding, c.projectile_item));
}

// The mark of a defence that stopped a blow.
void defence_mark(const strike_contextst &c, int16_t kind)
{
    // A missile gets no mark when it is stopped, even if its thrower is known.
    if (!c.attacker || c.projectile) return;
    const swing_sound_event sound = kind == SWING_MARK_BLOCK   ? SWING_SOUND_BLOCK
                                    : kind == SWING_MARK_PARRY ? SWING_SOUND_PARRY
                                                               : SWING_SOUND_MISS;
    swing_mark_with_sound(c.attacker, *c.defender, kind, SWING_MARK_PLAIN_COLOUR, swing_sound(sound, c.strike.weapon));
}

bool part_has_flag(const unitst &u, int32_t part, int32_t flag)
{
    // Also answers false for a unit without a body or an index outside its parts, which lets
    // callers pass -1.
    return u.body && part >= 0 && size_t(part) < u.body->body_parts.size() &&
           u.body->body_parts[size_t(part)]->flags.is_set(flag);
}

bool dead_or_flying(const unitst &u) { return u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE); }

// The way the blow pushes the defender: away from the attacker, or along
// the missile's last step.
void blow_direction(const strike_contextst &c, int32_t &dx, int32_t &dy)
{
    dx = dy = 0;
    // The attacker's position is preferred to the missile's path when both are known. The steps
    // are clamped to -1 to 1, so a blow from (10, 10) against a defender at (11, 9) pushes by (1,
    // -1). Two units on one tile give (0, 0), which knock_back refuses.
    if (c.attacker) {
        dx = std::clamp(c.defender->pos.x - c.attacker->pos.x, -1, 1);
        dy = std::clamp(c.defender->pos.y - c.attacker->pos.y, -1, 1);
    } else if (c.projectile) {
        dx = std::clamp(c.projectile->cur_pos.x - c.projectile->prev_pos.x, -1, 1);
        dy = std::clamp(c.projectile->cur_pos.y - c.projectile->prev_pos.y, -1, 1);
    }
}

constexpr uint32_t KNOCK_BACK_FLAGS = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING;
constexpr int32_t FACET_ANGER_PROPENSITY = 5;
constexpr int16_t ANN_COMBAT_EVENT_ENRAGED = 40;

// A heavy blow to the trunk sends the defender flying; true when it did.
bool knock_back(strike_contextst &c, int16_t part, int32_t severity, int64_t momentum)
{
    // It takes a severity above 14, a momentum of at least half the defender's size, a direction
    // and a hit on the upper or lower body. All of this is tested before the first change, so a
    // false result leaves the unit and the event list untouched.
    unitst &u = *c.defender;
    int32_t dx = 0, dy = 0;
    blow_direction(c, dx, dy);
    if (severity <= 14 || momentum < u.size / 2 || (dx == 0 && dy == 0)) return false;
    if (!part_has_flag(u, part, BODY_PART_FLAG_UPPERBODY) && !part_has_flag(u, part, BODY_PART_FLAG_LOWERBODY))
        return false;
    add_event(COMBAT_EVENT_PROPELLED);
    // The speed factor is the momentum over half the size, kept between 10 and 50. A unit of size
    // 60000 struck with momentum 600020 gets 600020 / 30001 = 20, so a speed of 20000 along each
    // axis of the push. A size below 1 takes the upper limit without dividing.
    const int32_t r = u.size < 1 ? 50 : int32_t(std::clamp<int64_t>(momentum / (u.size / 2 + 1), 10, 50));
    auto *flight = new proj_unitst(false);
    flight->unit = &u;
    flight->firer = c.attacker;
    flight->origin_pos = {u.pos.x, u.pos.y, u.pos.z};
    // The previous and current positions start out equal to the origin, so the flight begins at
    // rest on the defender's own tile.
    flight->cur_pos = flight->prev_pos = flight->origin_pos;
    flight->flags |= KNOCK_BACK_FLAGS;
    flight->speed[0] = dx * r * 1000;
    flight->speed[1] = dy * r * 1000;
    flight->accuracy = 0;
    flight->last_hit_unit_id = c.attacker ? c.attacker->id : -1;
    if (u.is_body_destroyed()) u.pending_death_cause = DEATH_CAUSE_STRUCK_DOWN;
    u.remove_occupancy();
    u.flags1 &= ~UNIT_FLAGS1_PRONE;
    // This flag is what the later steps of the same strike look at: through dead_or_flying it
    // keeps the unit from being latched on to or having a joint wrenched while it flies.
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    u.release_climb_hold();
    u.release_all_links();
    return true;
}

// A latching bite holds on; true when it did.
bool latch_on(strike_contextst &c, int16_t part, int32_t severity)
{
    unitst &u = *c.defender;
    // A dead or flying defender and a lost part offer nothing to hold. That is why land_blow calls
    // check_death and knock_back first.
    if (!c.attacker || c.projectile || severity <= 14 || dead_or_flying(u) || part_lost(u, part) ||
        !c.strike.has_flag(STRIKE_FLAG_LATCHING))
        return false;
    // An attacker with a move under way can't hang on.
    for (const unit_actionst *a : c.attacker->actions)
        if (a->kind == UNIT_ACTION_MOVE) return false;
    int16_t throat = -1;
    if (u.body)
        for (size_t p = 0; p < u.body->body_parts.size(); ++p)
            if (u.body->body_parts[p]->parent == part && u.body->body_parts[p]->flags.is_set(BODY_PART_FLAG_THROAT) &&
                !part_lost(u, int16_t(p)))
                throat = int16_t(p);
    int16_t latched = part;
    // The throat must be an unlost child of the bitten part. Its chance in percent is a quarter of
    // the hit roll, up to 50: a roll of 120 gives 30, and a roll of 200 or more gives 50.
    // Otherwise the bite holds the part it struck. A throat hold hardens both sides by 2 instead
    // of 1.
    if (throat == -1 || random_below_int(100) >= std::min(50, c.hit_roll / 4)) {
        add_event(COMBAT_EVENT_LATCHED);
        c.attacker->add_hardening(1);
        u.add_hardening(1);
    } else {
        combat_eventst e;
        e.kind = COMBAT_EVENT_LATCHED_PART;
        e.short_values[0] = throat;
        combat_events.add(e);
        latched = throat;
        c.attacker->add_hardening(2);
        u.add_hardening(2);
    }
    // The first striking part makes the grip; -1 is passed when the strike names none.
    const int16_t own = c.strike.striking_parts.empty() ? -1 : c.strike.striking_parts[0];
    make_wrestle_grip(c.attacker, own, nullptr, &u, latched, nullptr, WRESTLE_GRIP_LATCHED);
    return true;
}

void check_death(strike_contextst &c, bool hardening)
{
    unitst &u = *c.defender;
    // Does nothing while the body still holds together, so it can be called after each step that
    // may have destroyed it.
    if (!u.is_body_destroyed()) return;
    u.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The two bits that mark the cached body state as current are dropped before the update, so
    // that the capabilities are worked out from the body as it is now.
    u.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
    u.update_body_capability_flags();
    if (hardening && c.attacker) c.attacker->add_hardening(5);
}

// A hard blow on a limb wrenches the joint it hangs by.
void force_on_joint(strike_contextst &c, int16_t part, int32_t severity, int64_t momentum, unit_woundst *wound)
{
    // Called after the blow's own report has been written, because it clears the shared event list
    // to tell a second, separate sentence. A strike that threw the defender or latched on must not
    // come here.
    unitst &u = *c.defender;
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return;
    const caste_body_partst &p = *u.body->body_parts[size_t(part)];
    if (p.parent < 0 || dead_or_flying(u) || part_lost(u, part) || momentum <= 0 || severity <= 10) return;
    if (p.flags.is_set(BODY_PART_FLAG_UPPERBODY) || p.flags.is_set(BODY_PART_FLAG_LOWERBODY)) return;
    // Severity is above 10 here, so g is at least 3 and the draws below have a valid range.
    // Severity 12 gives 6, and 15 or more gives at least 15.
    int32_t g = 3 * severity - 30;
    if (p.flags.is_set(BODY_PART_FLAG_GRASP) || p.flags.is_set(BODY_PART_FLAG_STANCE))
        g = std::min(random_below_int(g), random_below_int(g));
    else if (p.flags.is_set(BODY_PART_FLAG_LIMB))
        g = random_below_int(g);
    // g counts as fifteenths of the momentum, with 15 as the ceiling: g = 6 and momentum 1000 give
    // 400. The 64-bit product keeps a large momentum from overflowing, and a result of 0 ends the
    // matter.
    const int64_t f = int64_t(std::min(g, 15)) * momentum / 15;
    if (f <= 0) return;
    // The force goes to a joint that hangs from the struck part, if there is one left, and
    // otherwise to the part it hangs from. If several joints fit, the last one in the body list is
    // taken.
    int16_t joint = p.parent;
    for (size_t i = 0; i < u.body->body_parts.size(); ++i)
        if (u.body->body_parts[i]->parent == part && u.body->body_parts[i]->flags.is_set(BODY_PART_FLAG_JOINT) &&
            !part_lost(u, int16_t(i)))
            joint = int16_t(i);
    // The trunk isn't wrenched, so a limb attached straight to it and without a joint of its own
    // stops here.
    if (part_has_flag(u, joint, BODY_PART_FLAG_UPPERBODY) || part_has_flag(u, joint, BODY_PART_FLAG_LOWERBODY)) return;
    // Drops the events of the blow, which have already been reported; without this they would be
    // told a second time.
    combat_events.clear();
    static const char *const words[3] = {"The force pulls the ", "The force twists the ", "The force bends the "};
    static const int32_t kinds[3] = {4, 2, 0};
    const int32_t which = random_below_int(3);
    const caste_body_partst &jp = *u.body->body_parts[size_t(joint)];
    const std::string name = jp.name_singular.empty() ? std::string("body part") : jp.name_singular[0];
    std::vector<itemst *> torn;
    // The cap of 1000000 comes before the multiplication by 10, so the amount is at most 10000000
    // and fits in 32 bits. The blow's wound id lets the wound code extend that wound instead of
    // opening another.
    unit_woundst *forced = apply_force_to_body_part(u, joint, int32_t(std::min<int64_t>(f, 1000000) * 10),
                                                    kinds[which], wound ? wound->id : -1, c.attacker, torn);
    combat_eventst e;
    e.kind = COMBAT_EVENT_BLOW;
    e.flags = 0x20;
    e.custom_text = words[which] + name;
    combat_events.add(e);
    // When the force made no wound of its own, the report refers to the blow's wound. It is looked
    // up again by id rather than through the old pointer, since the call above may have changed
    // the unit's wounds.
    if (!forced && wound) forced = u.find_wound(wound->id);
    write_combat_report(combat_events, c.attacker, &u, nullptr, forced, c.strike, joint);
    check_death(c, false);
}

// A liquid or powder missile that stopped on the defender coats the struck
// part with its material.
void coat_with_splash(strike_contextst &c, int16_t part)
{
    // Needs the stopped flag, so it must come after the outcome of the blow is settled. A splash
    // has its force set to 0, which leads to the no-force outcome; that sets the flag, and the
    // coating follows.
    itemst *item = c.projectile_item;
    if (!c.projectile || !(c.projectile->flags & PROJ_FLAG_STOPPED) || !liquid_or_powder(item) ||
        part_lost(*c.defender, part))
        return;
    if (item->get_mat_type() < 0) return;
    c.defender->add_body_contaminant(item->get_mat_type(), item->get_mat_index(), item->is_liquid() ? 1 : 3,
                                     item->get_temperature(), 100, part, 1, -1);
    // Tells the projectile code that the landing has been dealt with here, the same flag that a
    // lodged missile gets.
    c.projectile->flags |= PROJ_FLAG_LANDING_DONE;
}

// A blow may enrage a quick-tempered defender.
void maybe_enrage(strike_contextst &c)
{
    unitst &u = *c.defender;
    // Missiles and sparring don't enrage, nor can a dead or unconscious unit become so. A unit
    // already in a soldier mood, or with its timer still running, is left alone, so the mood isn't
    // restarted by further blows.
    if (c.projectile || c.sparring || (u.flags1 & UNIT_FLAGS1_INACTIVE) || u.unconscious > 0) return;
    if (c.action && (c.action->data.attack.attack_flags & ATTACK_FLAG_SPARRING)) return;
    if (u.soldier_mood_timer != 0 || u.soldier_mood != -1) return;
    // One blow in fifty gets as far as the test of temper, and a unit without a soul has no temper
    // to test.
    if (random_below(50) != 0 || !u.current_soul) return;
    if (!u.current_soul->personality.roll_facet_above(FACET_ANGER_PROPENSITY, 10)) return;
    u.soldier_mood = 1;
    // Lasts between 300 and 600 ticks of the timer, both included.
    u.soldier_mood_timer = int16_t(300 + random_below_int(301));
    if (!is_announcement_shown(d_init.announcement_flags, ANN_COMBAT_EVENT_ENRAGED)) return;
    std::string name;
    u.get_name_for_text(name, true, true, true);
    announcement_requestst request;
    request.type = ANN_COMBAT_EVENT_ENRAGED;
    request.color = 4;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_d = &u;
    request.display_time = 2000;
    add_announcement(world.reports, name + (is_adventurer(&u) ? " have" : " has") + " become enraged!", request);
}

// The grab lands: the attacker takes the item or grips the part.
void land_grab(strike_contextst &c, int16_t part)
{
    // The caller has made sure that there is an attacker and no missile. There are two kinds of
    // success: with an item as the target and a free-standing grasping part, the item changes
    // hands; otherwise a wrestling grip is made on the part or the item.
    unitst &u = *c.defender;
    if (dead_or_flying(u)) {
        add_event(COMBAT_EVENT_GRAB_DEAD_OR_FLYING);
        swing_mark_with_sound(c.attacker, u, SWING_MARK_HIT, SWING_MARK_NO_WOUND_COLOUR,
                              swing_sound(SWING_SOUND_BLOCK, c.strike.weapon));
    } else {
        int16_t grasp = -1;
        // Only a whole grasping part can take an item, which is why the layer must be -1. The
        // layer is read after the test for an empty part list, and relies on the two lists being
        // parallel.
        if (!c.strike.striking_parts.empty() && c.strike.striking_layers[0] == -1 &&
            part_has_flag(*c.attacker, c.strike.striking_parts[0], BODY_PART_FLAG_GRASP))
            grasp = c.strike.striking_parts[0];
        if (c.strike.grabbed_item && grasp != -1) {
            itemst *item = c.strike.grabbed_item;
            // Walks backwards because removing an entry moves the later ones down. The item leaves
            // the defender's inventory before it enters the attacker's, so it isn't carried by
            // both.
            for (size_t i = u.inventory.size(); i-- > 0;)
                if (u.inventory[i] && u.inventory[i]->item == item) u.remove_inventory_item(int32_t(i));
            c.attacker->add_inventory_item(item, INVENTORY_WEAPON, grasp, -1, false);
            bool freed = false;
            // The defender's attacks prepared with the taken item are cancelled, as it no longer
            // has the item to strike with. Wrestling moves and attacks with other items go on.
            for (unit_actionst *a : u.actions)
                if (a->kind == UNIT_ACTION_ATTACK && a->data.attack.wrestle_move == -1 &&
                    a->data.attack.weapon_item_id == item->id) {
                    a->kind = UNIT_ACTION_NONE;
                    freed = true;
                }
            if (freed) add_event(COMBAT_EVENT_INTERRUPTED);
        } else if (grasp != -1 || !c.strike.striking_parts.empty() || c.strike.weapon) {
            const int16_t own = c.strike.striking_parts.empty() ? -1 : c.strike.striking_parts[0];
            make_wrestle_grip(c.attacker, own, c.strike.weapon, &u, part, c.strike.grabbed_item, WRESTLE_GRIP_HELD);
        }
        swing_mark_with_sound(c.attacker, u, SWING_MARK_HIT, SWING_MARK_PLAIN_COLOUR, 5512);
    }
    // The grab is done, whether it took hold or not, so its action is retired here.
    if (c.action) c.action->kind = UNIT_ACTION_NONE;
    write_combat_report(combat_events, c.attacker, &u, nullptr, nullptr, c.strike, part);
}

// The blow gets through: the wound code takes it on the struck part and what
// follows is written into the combat event list.
void land_blow(strike_contextst &c)
{
    unitst &u = *c.defender;
    // A grab at an item may rightly have no target part, so a random one is drawn only when no
    // item is the target.
    if (c.strike.target_part < 0 && !c.strike.grabbed_item) c.strike.target_part = u.choose_random_body_part();
    // Must come before the part is read, since it may change the target.
    shift_near_miss(c);
    const int16_t part = c.strike.target_part;
    // The list is shared by all strikes, so it is emptied before the first event. The blow itself
    // is added first and its consequences after it, which is the order in which the report tells
    // them.
    combat_events.clear();
    armour_practice(u, c.sparring);
    combat_eventst blow;
    blow.kind = COMBAT_EVENT_BLOW;
    const bool facing = u.facing_x != 0 || u.facing_y != 0;
    if (c.sight == 1 && facing) blow.flags |= 0x2;
    else if (c.sight == 0 && facing) blow.flags |= 0x1;
    if (c.strike.has_flag(STRIKE_FLAG_GRAB)) blow.flags |= 0x4;
    if (c.strike.has_flag(STRIKE_FLAG_LIGHT_TAP)) blow.flags |= 0x10;
    const bool splash = liquid_or_powder(c.projectile_item);
    if (splash) blow.flags |= 0x40;
    if (c.strike.grabbed_item) {
        blow.flags |= 0x8;
        blow.values[0] = c.strike.grabbed_item->id;
    } else {
        blow.short_values[0] = part;
    }
    const bool silent = (blow.flags & 0x3) && c.attacker && (c.attacker->flags1 & (1u << 18));
    blow.verb = silent ? "silently " + c.strike.verb : c.strike.verb;
    if (c.strike.has_flag(STRIKE_FLAG_MEANS_IN_SENTENCE)) blow.means_text = c.strike.means_text;
    combat_events.add(blow);

    if (c.strike.has_flag(STRIKE_FLAG_GRAB) && c.attacker && !c.projectile) {
        land_grab(c, part);
        return;
    }

    // A liquid or powder doesn't hurt by impact. It goes through the same wound call with no force
    // and no edge, and coat_with_splash does the rest.
    if (splash) {
        c.strike.edge = 0;
        c.strike.force = 0;
    }
    c.strike.hit_roll = c.hit_roll;
    uint32_t outcome = 0;
    int32_t lodge = 0, momentum = 0, severity = 0;
    const int32_t contact = c.action ? c.action->data.attack.contact_level : 0;
    unit_woundst *wound =
        u.take_strike(part, c.strike, c.responsible, outcome, lodge, momentum, c.attack_value, severity, contact);
    // A blow can do harm without returning a wound, for instance when it takes the part off, so
    // the outcome bit and the state of the part are asked as well.
    const bool wounding = wound || (outcome & STRIKE_OUTCOME_STRUCK_THROUGH) || part_lost(u, part);
    // Worked out after the wound call, so a part that has just been lost no longer passes on the
    // push. A latching bite is ruled out too, which means that one blow can't both throw the
    // defender and hold on to it.
    const bool may_move = !c.strike.has_flag(STRIKE_FLAG_GRAB) && !c.strike.has_flag(STRIKE_FLAG_LATCHING) &&
                          !(u.flags1 & UNIT_FLAGS1_PROJECTILE) && !(u.flags3 & UNIT_FLAGS3_GHOST) && !part_lost(u, part);
    if (wounding) {
        hit_marks(c, true);
        record_last_hit(c);
        bool flung = false;
        if (may_move) flung = knock_back(c, part, severity, momentum);
        // A defender that was thrown doesn't keep the weapon in its body, and heavy missiles don't
        // lodge.
        const bool may_lodge = may_move && !flung && !(c.projectile && (c.projectile->flags & PROJ_FLAG_HEAVY));
        itemst *stuck = c.projectile_item ? c.projectile_item : c.strike.weapon;
        // `lodge` is a chance in percent set by the wound code. The draw is made only if there is
        // an item and the blow may lodge at all.
        if (may_lodge && stuck && random_below_int(100) < lodge && !c.strike.has_flag(STRIKE_FLAG_BODY_ATTACK) &&
            u.can_hold_lodged_item()) {
            unit_inventory_itemst *entry = u.add_inventory_item(stuck, INVENTORY_STUCK_IN, part, -1, false);
            // Links the stuck item to the wound it sits in. A blow that harmed without returning a
            // wound leaves the entry unlinked.
            if (entry && wound) entry->wound_id = wound->id;
            add_event(COMBAT_EVENT_LODGED, stuck->id);
            if (c.projectile) c.projectile->flags |= PROJ_FLAG_LANDING_DONE;
        }
        // Before the latch, so that a bite that kills doesn't hold on, and before the report, so
        // that the sentence is written with the death already known.
        check_death(c, true);
        const bool latched = !flung && latch_on(c, part, severity);
        write_combat_report(combat_events, c.attacker, &u, c.projectile, wound, c.strike, part);
        // Comes after the report, because force_on_joint clears the events that the report has
        // just used.
        if (!flung && !latched) force_on_joint(c, part, severity, momentum, wound);
        maybe_enrage(c);
        coat_with_splash(c, part);
        return;
    }
    hit_marks(c, false);
    // Stays true for the no-force and passed-through outcomes; force_on_joint then decides by
    // severity and momentum whether there is anything to do.
    bool go_on = true;
    if (outcome & STRIKE_OUTCOME_NO_FORCE) {
        add_event(COMBAT_EVENT_NO_FORCE);
        if (c.projectile) c.projectile->flags |= PROJ_FLAG_STOPPED;
    } else if (outcome & STRIKE_OUTCOME_PASSED_THROUGH) {
        // The stopped flag isn't set in this case, so a missile that passes through is free to fly
        // on.
        add_event(COMBAT_EVENT_PASSED_THROUGH);
    } else {
        add_event(COMBAT_EVENT_GLANCED);
        if (c.projectile) c.projectile->flags |= PROJ_FLAG_STOPPED;
        if (!c.projectile && c.attacker && c.attacker->opponent == &u && u.counters_over_limits())
            c.attacker->get_combat_state().opponent_flags |= 1;
        // The order of the calls matters: when the defender is thrown, the latch isn't tried at
        // all. Either result also rules out the wrench at the joint below.
        go_on = !(may_move && knock_back(c, part, severity, momentum)) && !latch_on(c, part, severity);
    }
    write_combat_report(combat_events, c.attacker, &u, c.projectile, nullptr, c.strike, part);
    if (go_on) force_on_joint(c, part, severity, momentum, nullptr);
    maybe_enrage(c);
    coat_with_splash(c, part);
}

// A god may turn the blow aside for a figure devoted to it, at most once
// while the last such favour is remembered; the devotion is spent by it.
bool divine_intervention(strike_contextst &c)
{
    unitst &u = *c.defender;
    // The coin is tossed first, so half of the blows that come this far end here. The other half
    // go on only for a historical figure whose counter is at zero.
    if (random_below_int(2) != 0 || u.get_status_counter(STATUS_DIVINE_FAVOUR) || u.hist_figure_id == -1) return false;
    history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure) return false;
    // The counter starts before the gods are asked, so a figure that finds no willing god isn't
    // heard again either until it has run down.
    u.set_status_counter(STATUS_DIVINE_FAVOUR, DIVINE_FAVOUR_TICKS);
    for (histfig_hf_linkst *link : figure->histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY) continue;
        histfig_relationshipst *bond = figure->get_relationship(link->target_hf, false);
        // A bond must stand at 50 or more. Once used it drops to 25, so the same god won't step in
        // again until the bond has grown back. The first deity in the list that qualifies is the
        // one that acts.
        if (!bond || bond->rapport <= 49) continue;
        bond->rapport = 25;
        history_text_contextst context;
        init_history_text_context(context);
        std::string deity;
        append_figure_name(deity, link->target_hf, context, 0, 0);
        report(c, STRIKE_ANN_DODGE,
               c.attacker_name + verb_for(c.attacker, " miss ", " misses ") + c.defender_name +
                   " badly, blocked by the divine intervention of mighty " + deity + "!");
        defence_mark(c, SWING_MARK_MISS);
        return true;
    }
    return false;
}

// NONE means that no prepared answer applied, and the ordinary defences stand at full strength.
// FOUND means that one was tried and failed, which makes defend() halve the ordinary ones. STOPPED
// ends the strike.
enum readied_result { READIED_NONE, READIED_FOUND, READIED_STOPPED };

// The answers the defender prepared against this very attack: a parry or a
// block with its item, or dodges, each doubling the dodge.
readied_result use_readied_responses(strike_contextst &c, defencest &d, int32_t &threshold)
{
    // Needs both an attacker and an action, which the caller checks. Answers are tried in the
    // order of the defender's actions, and a failed one lets the next have its turn.
    unitst &u = *c.defender;
    readied_result found = READIED_NONE;
    const int32_t a = c.attack_value;
    for (unit_actionst *r : u.actions) {
        if (r->kind == UNIT_ACTION_PARRY || r->kind == UNIT_ACTION_BLOCK) {
            const unit_action_defendst &def = r->kind == UNIT_ACTION_PARRY ? r->data.parry : r->data.block;
            // A parry or block was prepared for one attack by one attacker; both ids must match,
            // or a second attack by the same unit would use it up.
            if (def.attacker_id != c.attacker->id || def.attack_action_id != c.action->id) continue;
            itemst *item = def.item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, def.item_id);
            if (!item) continue;
            found = READIED_FOUND;
            std::string item_name;
            item->get_full_name(item_name, 0, -1);
            const std::string opening =
                c.attacker_name + verb_for(c.attacker, " strike at ", " strikes at ") + c.defender_name;
            if (r->kind == UNIT_ACTION_PARRY) {
                // The roll is doubled as the reward for having prepared. Both sides are trained
                // before the outcome is known, so a failed parry teaches too.
                const int32_t p = 2 * u.compute_skill_roll(8, item->get_parry_value() + 1, 15, 20, 0, item, nullptr, 3,
                                                           -1, -1);
                train(c, c.attacker, attacking_skill(c), std::min(30, p / 4 + 1));
                train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, p / 4 + 1));
                train(c, &u, item_fighting_skill(item, SKILL_MELEE_COMBAT), std::min(30, a / 4 + 10));
                train(c, &u, SKILL_MELEE_COMBAT, std::min(30, a / 4 + 10));
                if (a >= p) continue;
                // With an attack value of 100, a parry of 201 or more is deft, 151 to 200 easy,
                // 111 to 150 plain and 101 to 110 just barely enough.
                const bool deft = p > 2 * a;
                const bool barely = !deft && p <= 11 * a / 10;
                const bool easily = !deft && !barely && p > 3 * a / 2;
                const char *adverb = deft ? "deftly " : barely ? "just barely " : easily ? "easily " : "";
                report(c, STRIKE_ANN_PARRY, opening + " but the shot is " + adverb + "parried by " + item_name + "!");
                defence_mark(c, SWING_MARK_PARRY);
                // A deft parry leaves the defender free at once. Otherwise the action turns into a
                // recovery under a new id, lasting 1 after an easy parry, 2 after a plain one and
                // 3 after a bare one.
                if (deft) {
                    r->kind = UNIT_ACTION_NONE;
                } else {
                    r->kind = UNIT_ACTION_PARRY_RECOVERY;
                    r->id = u.next_action_id++;
                    r->data.parry_recovery.item_id = item->id;
                    r->data.parry_recovery.timer = easily ? 1 : barely ? 3 : 2;
                }
                return READIED_STOPPED;
            }
            const int32_t b =
                2 * u.compute_skill_roll(7, item->get_block_value() + 1, 15, 20, 0, item, nullptr, 3, -1, -1);
            train(c, c.attacker, attacking_skill(c), std::min(30, b / 4 + 1));
            train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, b / 4 + 1));
            train(c, &u, SKILL_SHIELD, std::min(30, a / 4 + 10));
            train(c, &u, SKILL_MELEE_COMBAT, std::min(30, a / 4 + 10));
            if (a >= b) continue;
            report(c, STRIKE_ANN_BLOCK, opening + " but the shot is blocked!");
            defence_mark(c, SWING_MARK_BLOCK);
            return READIED_STOPPED;
        }
        if (r->kind == UNIT_ACTION_DODGE) {
            // A prepared dodge isn't tied to an attacker or an action, so it answers whichever
            // blow comes first. Several of them add up, as each doubles the threshold again: 50
            // becomes 100, then 200.
            found = READIED_FOUND;
            threshold *= 2;
            d.dodge_score *= 2;
            if (d.can_react) {
                train(c, c.attacker, attacking_skill(c), std::min(30, d.dodge_score / 4 + 10));
                train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, d.dodge_score / 4 + 10));
            }
            // Keeps the ordinary dodge in defend() from being tried after this one has failed, and
            // limits the training above to the first dodge in the list.
            d.can_react = false;
            if (a >= threshold) continue;
            const bool prone = (u.flags1 & UNIT_FLAGS1_PRONE) != 0;
            std::string movement = verb_for(&u, " jump", " jumps");
            if (prone) movement = random_below_int(2) ? verb_for(&u, " roll", " rolls") : verb_for(&u, " scramble", " scrambles");
            report(c, STRIKE_ANN_DODGE_STRIKE,
                   c.attacker_name + verb_for(c.attacker, " attack ", " attacks ") + c.defender_name + " but " +
                       c.defender_pronoun + movement + " away!");
            defence_mark(c, SWING_MARK_MISS);
            return READIED_STOPPED;
        }
    }
    return found;
}

// True when a defence stopped the blow.
bool defend(strike_contextst &c)
{
    // The defences are tried in a fixed order: prepared answers, dodge, block, parry and at last a
    // god. The first that holds ends the strike, so land_blow is reached only when all have
    // failed.
    defencest d;
    set_up_defences(c, d);
    // From here on the threshold and the dodge score are kept side by side. The threshold decides
    // the outcome and the score sets how much the attacker learns, so a change to one has to be
    // made to the other.
    int32_t threshold = defence_threshold(c.accuracy, d.dodge_score);
    note_near_miss(c, d.dodge_score);
    if (c.action && c.attacker) {
        const readied_result readied = use_readied_responses(c, d, threshold);
        if (readied == READIED_STOPPED) return true;
        // A defender that spent its effort on a prepared answer has half as much left for the
        // rest.
        if (readied == READIED_FOUND) {
            d.parry_score /= 2;
            d.block_score /= 2;
            threshold /= 2;
            d.dodge_score /= 2;
        }
    }
    if (c.sight == 1) {
        d.parry_score = d.parry_score * 9 / 10;
        d.block_score = d.block_score * 9 / 10;
        threshold = threshold * 9 / 10;
        d.dodge_score = d.dodge_score * 9 / 10;
    }
    unitst &u = *c.defender;
    if (!c.projectile && d.can_react) {
        // A harder target teaches more, up to 30: a dodge score of 40 gives 20 and one of 80
        // reaches the limit. This is given whether or not the dodge succeeds.
        train(c, c.attacker, attacking_skill(c), std::min(30, d.dodge_score / 4 + 10));
        train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, d.dodge_score / 4 + 10));
    }
    if (c.attack_value < threshold && d.can_react) {
        // A blow that came close, at half the threshold or more, makes the defender leap to
        // another tile. A weaker one simply misses, as does a closer one when there is no room to
        // leap. With a threshold of 100, a value of 60 causes a leap and 40 a miss.
        if (c.attack_value >= threshold / 2 && d.can_step_aside) {
            const std::string movement = verb_for(&u, " jump", " jumps");
            if (c.projectile) {
                std::string text = c.defender_name;
                capitalize_string_first_word(text);
                std::string proj_name;
                get_projectile_strike_name(proj_name, *c.projectile, true);
                report(c, STRIKE_ANN_DODGE_PROJ, text + movement + " away from " + proj_name + "!");
            } else {
                report(c, STRIKE_ANN_DODGE_STRIKE,
                       c.attacker_name + verb_for(c.attacker, " attack ", " attacks ") + c.defender_name + " but " +
                           c.defender_pronoun + movement + " away!");
            }
            defence_mark(c, SWING_MARK_MISS);
            // can_step_aside is true here, so set_up_defences has made sure that there is a tile
            // to draw.
            const auto &tile = d.dodge_tiles[size_t(random_below_int(int32_t(d.dodge_tiles.size())))];
            u.move_to_tile(tile.first, tile.second, u.pos.z, true);
            // After the leap, actions and path belong to the old tile, so both are dropped. The
            // footing action is added last, or it would be cancelled with the others.
            u.cancel_all_actions();
            u.clear_path();
            u.flags1 &= ~(1u | (1u << 14));
            u.ensure_regain_footing(3);
        } else {
            report(c, STRIKE_ANN_DODGE,
                   c.attacker_name + verb_for(c.attacker, " miss ", " misses ") + c.defender_name + "!");
            defence_mark(c, SWING_MARK_MISS);
            // A dodge within a tenth of failing costs the defender its footing: with a threshold
            // of 100, an attack value of 91 gives 1001 / 10 = 100 and does so, while 90 gives 99
            // and doesn't.
            if (11 * c.attack_value / 10 >= threshold) u.ensure_regain_footing(3);
        }
        return true;
    }
    // What the exchange of blows and guards teaches both sides.
    const bool parrying = !d.parry_items.empty() && (d.block_items.empty() || c.attack_value >= d.block_score);
    if (!c.projectile) {
        if (!d.block_items.empty()) {
            train(c, c.attacker, attacking_skill(c), std::min(30, d.block_score / 4 + 1));
            train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, d.block_score / 4 + 1));
        }
        if (parrying) {
            train(c, c.attacker, attacking_skill(c), std::min(30, d.parry_score / 4 + 1));
            train(c, c.attacker, SKILL_MELEE_COMBAT, std::min(30, d.parry_score / 4 + 1));
        }
    }
    if (!d.block_items.empty()) {
        // Several shields teach more together, but still no more than 30: an attack value of 40
        // with two shields comes to 20 * 2 = 40 and gives 30.
        train(c, &u, SKILL_SHIELD, std::min<int32_t>(30, (c.attack_value / 4 + 10) * int32_t(d.block_items.size())));
        if (!c.projectile) train(c, &u, SKILL_MELEE_COMBAT, std::min(30, c.attack_value / 4 + 10));
        tire(&u, 10);
    }
    if (parrying) {
        for (const itemst *item : d.parry_items)
            train(c, &u, item_fighting_skill(item, SKILL_MELEE_COMBAT), std::min(30, c.attack_value / 4 + 10));
        if (!c.projectile) train(c, &u, SKILL_MELEE_COMBAT, std::min(30, c.attack_value / 4 + 10));
        tire(&u, 10);
    }
    // Accuracy shifts the thresholds of melee blows and grabs only. A missile is compared with the
    // bare scores, which set_up_defences has already adjusted for missiles.
    const int32_t block_threshold = c.projectile ? d.block_score : defence_threshold(c.accuracy, d.block_score);
    const int32_t parry_threshold = c.projectile ? d.parry_score : defence_threshold(c.accuracy, d.parry_score);
    // Recorded before the outcome is known. If the block fails but was close, the mark stays and
    // shifts where the blow lands.
    if (!d.block_items.empty()) note_near_miss(c, d.block_score);
    if (!d.parry_items.empty()) note_near_miss(c, d.parry_score);
    // Gives the position of the first highest roll, used as an index into the parallel item list.
    // Both uses test the item list first, since an empty list has no valid position.
    auto best = [](const std::vector<int32_t> &rolls) {
        return size_t(std::max_element(rolls.begin(), rolls.end()) - rolls.begin());
    };
    if (c.attack_value < block_threshold && !d.block_items.empty()) {
        itemst *item = d.block_items[best(d.block_rolls)];
        std::string item_name;
        item->get_full_name(item_name, 0, -1);
        if (c.projectile) {
            std::string text = c.defender_name, proj_name;
            capitalize_string_first_word(text);
            get_projectile_strike_name(proj_name, *c.projectile, true);
            report(c, STRIKE_ANN_BLOCK, text + verb_for(&u, " block ", " blocks ") + proj_name + " with " + item_name + "!");
            c.projectile->flags |= PROJ_FLAG_STOPPED;
        } else {
            report(c, STRIKE_ANN_BLOCK,
                   c.attacker_name + verb_for(c.attacker, " strike at ", " strikes at ") + c.defender_name +
                       " but the shot is blocked with " + item_name + "!");
        }
        defence_mark(c, SWING_MARK_BLOCK);
        if (11 * c.attack_value / 10 >= std::min(block_threshold, d.block_score)) u.ensure_regain_footing(3);
        return true;
    }
    if (c.attack_value < parry_threshold && !d.parry_items.empty()) {
        const size_t at = best(d.parry_rolls);
        itemst *item = d.parry_items[at];
        // The lower of the threshold and the item's own roll measures how good the parry was, so a
        // threshold raised by poor accuracy doesn't make it look better than the roll.
        const int32_t s = std::min(parry_threshold, d.parry_rolls[at]);
        const int32_t a = c.attack_value;
        // With an attack value of 60, s above 120 is effortless and needs no recovery, 91 to 120
        // takes 1, 67 to 90 takes 2, and 66 or less takes 3. The adverbs further down use the same
        // limits and must be changed together with these.
        if (2 * a >= s) {
            unit_actionst *recovery = u.new_action();
            recovery->kind = UNIT_ACTION_PARRY_RECOVERY;
            recovery->data.parry_recovery.item_id = item->id;
            recovery->data.parry_recovery.timer = (11 * a / 10 >= s) ? 3 : (s > 3 * a / 2 ? 1 : 2);
        }
        std::string item_name;
        item->get_full_name(item_name, 0, -1);
        if (c.projectile) {
            std::string text = c.defender_name, proj_name;
            capitalize_string_first_word(text);
            get_projectile_strike_name(proj_name, *c.projectile, true);
            report(c, STRIKE_ANN_PARRY,
                   text + verb_for(&u, " bat ", " bats ") + proj_name +
                       ((c.projectile->flags & PROJ_FLAG_IMPACT_STRIKE) ? " aside" : " out of the air") + " with " +
                       item_name + "!");
            c.projectile->flags |= PROJ_FLAG_STOPPED;
        } else {
            const char *adverb = s > 2 * a ? "effortlessly " : s <= 11 * a / 10 ? "narrowly " : s > 3 * a / 2 ? "easily " : "";
            report(c, STRIKE_ANN_PARRY,
                   c.attacker_name + verb_for(c.attacker, " strike at ", " strikes at ") + c.defender_name +
                       " but the shot is " + adverb + "deflected by " + item_name + "!");
        }
        defence_mark(c, SWING_MARK_PARRY);
        if (11 * a / 10 >= s) u.ensure_regain_footing(3);
        return true;
    }
    // The last resort, asked only when skill has failed, so that devotion isn't spent on a blow
    // the defender could have stopped.
    return divine_intervention(c);
}

// Gives the projectile code a call without an action. Sparring, prepared answers and the contact
// level, which come from the action, then don't apply.
void resolve_projectile_strike(unitst *attacker, unitst *target, projst *projectile)
{
    resolve_strike(attacker, target, projectile, nullptr);
}

}  // namespace

// Turns a defence score into the value an attack must reach to get through. For a score of 40,
// accuracy -3 or less gives 720, -2 gives 260, -1 gives 100, 0 gives 60, 1 gives 50, 2 gives 40
// and the rest 30. The constants at the low end matter: a blow at -3 needs 400 even against a
// score of 0.
int32_t defence_threshold(int32_t accuracy, int32_t d)
{
    if (accuracy <= -3) return 8 * d + 400;
    switch (accuracy) {
    case -2: return 4 * d + 100;
    case -1: return 2 * d + 20;
    case 0: return 3 * d / 2;
    case 1: return 5 * d / 4;
    case 2: return d;
    default: return 3 * d / 4;
    }
}

// Replaces the contents of `out` rather than adding to them. A projectile that isn't an item
// carrier, or carries none, is simply called a projectile.
void get_projectile_strike_name(std::string &out, const projst &projectile, bool in_sentence)
{
    out = in_sentence ? "the " : "The ";
    const auto *carrier = dynamic_cast<const proj_itemst *>(&projectile);
    const itemst *item = carrier ? carrier->item : nullptr;
    if (!item) {
        out += "projectile";
        return;
    }
    const int16_t type = item->get_type();
    const bool flying = type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_AMMO ||
                        type == ITEM_TYPE_SIEGEAMMO;
    out += flying ? "flying " : "spinning ";
    std::string name;
    item->get_full_name(name, 0, -1);
    out += name;
}

// The striker is tested before the one struck, so a fight between two of the player's own people
// gets the striker's colour. Both units may be null, and both outputs are set on every path.
void get_strike_report_colour(const unitst *responsible, const unitst *defender, int16_t &colour, uint8_t &bright)
{
    if (gamemode == GAMEMODE_ADVENTURE) {
        if (responsible && is_adventurer(responsible)) {
            colour = 3;
            bright = 1;
        } else if (is_adventurer(defender)) {
            colour = 4;
            bright = 1;
        } else {
            colour = 7;
            bright = 0;
        }
        return;
    }
    if (responsible && responsible->is_player_civ_member()) {
        colour = 3;
        bright = 1;
    } else if (defender && defender->is_player_civ_member()) {
        colour = 4;
        bright = 1;
    } else {
        colour = 7;
        bright = 0;
    }
}

// The one entry for blows, grabs and missiles. It refuses impossible targets, builds the context,
// checks the reach, lets the grip code settle wrestling moves, describes the blow, and then has it
// either stopped by defend() or carried out by land_blow(). The steps share one context and must
// keep this order, since the names, the strike record and the attack value have to be ready before
// the defences use them.
void resolve_strike(unitst *attacker, unitst *defender, projst *projectile, unit_actionst *action)
{
    // Refusals.
    if (!defender) return;
    if (defender->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) return;
    if (defender->flags3 & UNIT_FLAGS3_GHOST) return;

    strike_contextst c;
    c.attacker = attacker;
    c.defender = defender;
    c.projectile = projectile;
    c.action = action;
    c.responsible = attacker ? attacker : projectile ? projectile->firer : nullptr;
    // The cast yields null for a null projectile or one that isn't an item carrier, and
    // projectile_item then stays null.
    if (auto *carrier = dynamic_cast<proj_itemst *>(projectile)) c.projectile_item = carrier->item;
    c.sparring = action && (action->data.attack.attack_flags & ATTACK_FLAG_SPARRING);
    build_names(c);

    // A missile starts or raises a conflict with its firer.
    if (projectile && projectile->firer) {
        const int16_t type = c.projectile_item ? int16_t(c.projectile_item->get_type()) : int16_t(ITEM_TYPE_NONE);
        // Being splashed with a liquid or powder isn't taken as an attack.
        if (type != ITEM_TYPE_LIQUID_MISC && type != ITEM_TYPE_POWDER_MISC) {
            int32_t level = (defender->flags3 & 0x400000u) ? 6 : 5;
            // In keepstead mode, a shot between two members of the player's civilisation, or one
            // marked as acceptable friendly fire, starts the conflict at level 3 instead of 5 or
            // 6. Other modes don't make this exception.
            if (gamemode == GAMEMODE_KEEPSTEAD &&
                ((projectile->firer->is_player_civ_member() && defender->is_player_civ_member()) ||
                 (projectile->flags & PROJ_FLAG_FRIENDLY_FIRE_OK)))
                level = 3;
            start_conflict_between(projectile->firer, defender, level);
        }
    }

    // Reach: the target may have stepped away while the blow was prepared.
    if (attacker) {
        const map_posst from{attacker->pos.x, attacker->pos.y, attacker->pos.z};
        const map_posst to{defender->pos.x, defender->pos.y, defender->pos.z};
        if (!is_step_possible(world, from, to)) {
            // The adventurer alone is told that the target got away; for other attackers the blow
            // ends without a word.
            if (is_adventurer(attacker) && is_announcement_shown(d_init.announcement_flags, STRIKE_ANN_OUT_OF_RANGE)) {
                std::string name;
                defender->get_name_for_text(name, true, true, false);
                announcement_requestst request;
                request.type = STRIKE_ANN_OUT_OF_RANGE;
                request.color = 7;
                request.bright = 1;
                request.pos = {defender->pos.x, defender->pos.y, defender->pos.z};
                request.unit_a = attacker;
                request.unit_d = defender;
                request.display_time = 100;
                add_announcement(world.reports, name + " has moved out of range!", request);
            }
            return;
        }
        // Recorded once the attacker is known to be within reach, and before the defences, so even
        // a blow that is stopped makes the attacker known to the defender.
        add_seen_attacker(*defender, attacker->id);
    }

    if (c.sparring) c.strike.set_flag(STRIKE_FLAG_SPARRING);
    // Wrestling moves are settled by the grip code; a new grab comes back
    // described and goes on as a blow.
    const bool grab = action && attacker && action->data.attack.wrestle_move != -1;
    // True means that the move is finished and no blow follows. Otherwise the call has filled in
    // c.strike, hit roll included, which the next lines copy.
    if (grab && resolve_wrestling_move(*attacker, *defender, *action, c.strike)) return;

    if (grab) {
        c.hit_roll = c.strike.hit_roll;
        c.attack_value = c.strike.hit_roll;
        c.accuracy = action->data.attack.accuracy_level;
    } else if (projectile) {
        describe_projectile_blow(c);
        // The accuracy alone is the attack value. The random part drawn in
        // describe_projectile_blow affects only the effect of a hit, not the chance of stopping
        // it.
        c.attack_value = projectile->accuracy;
        c.accuracy = projectile->attack_level;
        c.aimed = (projectile->flags & PROJ_FLAG_AIMED_PART_SPECIAL) != 0;
    } else if (action) {
        describe_action_blow(c);
        c.attack_value = action->data.attack.hit_roll;
        c.accuracy = action->data.attack.accuracy_level;
        c.aimed = (action->data.attack.attack_flags & ATTACK_FLAG_AIMED) != 0;
    } else {
        // With neither a missile nor an action there is no blow to describe. This also guarantees
        // that `action` is set in the test below, where the projectile has been ruled out.
        return;
    }

    // First reaction: a keepstead defender fighting nobody turns on its
    // attacker.
    if (gamemode == GAMEMODE_KEEPSTEAD && !projectile && attacker && defender->unconscious <= 0 && !c.sparring &&
        !(action->data.attack.attack_flags & ATTACK_FLAG_UNOPPOSED) && (!defender->current_job || defender->mood == -1) &&
        defender->mood != 5 && defender->mood != 6 && defender->mood != 8 && defender->mood != 9 &&
        !defender->opponent) {
        // Happens before the defence, so the defender turns on its attacker even when the blow is
        // then stopped. A defender that already has an opponent keeps it.
        defender->opponent = attacker;
        defender->set_path_goal(attacker->pos.x, attacker->pos.y, attacker->pos.z, 3);
    }

    if (!defend(c)) land_blow(c);
}

namespace {

itemst *building_strike_weapon(unitst &u) { return get_weapon_item(u, true); }

// The three functions below and the one above are thin adapters with the signatures that the
// building strike services expect. They hold no state and pass the unit's own answers on.
int32_t building_strike_roll(unitst &u, int32_t kind, itemst *item)
{
    // The kind arrives as a 32-bit number and is narrowed to the 16-bit skill number that the roll
    // takes, so callers must pass a value within that range.
    return u.compute_skill_roll(int16_t(kind), 11, 15, 50, 0, item, nullptr, 1, -1, -1);
}

int32_t building_strike_velocity(unitst &u, itemst *item, int32_t skill, int32_t multiplier)
{
    return u.get_blow_velocity(item, skill, u.profession == 99, multiplier);
}

int32_t building_strike_body_size(unitst &u) { return u.size; }

bool building_strike_part(unitst &u, int32_t part) { return u.is_body_part_usable(part); }

}  // namespace

// Connects these rules to the projectile code and the building strikes, which reach them through
// registered functions instead of calling them by name. It must run before either is to use them.
void register_strike_resolution()
{
    set_projectile_strike_resolver(resolve_projectile_strike);
    // Blows on buildings take the weapon, the roll and the velocity by the
    // same rules as blows on units.
    building_strike_servicesst services;
    services.weapon_item = building_strike_weapon;
    services.skill_roll = building_strike_roll;
    services.strike_velocity = building_strike_velocity;
    services.body_size = building_strike_body_size;
    services.part_can_strike = building_strike_part;
    register_building_strike_services(services);
}
