// Starting an attack: the one operation by which a unit takes its next
// combat step against a target. It queues a defence against the target's
// attack under way, a tug at its own weapon stuck in the target, a wrestling
// move, or a weapon or body blow, maybe with a charge, and raises the
// conflict between the two.

#include "units/combat/start_attack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item/itemdef_attack.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/announcement.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_owner_possession.h"
#include "objects/job.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/combat/attack_options.h"
#include "units/combat/strike_record.h"
#include "units/combat/wrestling.h"
#include "units/unit.h"
#include "units/unit_defence_options.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/passability.h"
#include "world/world.h"

namespace {

// Turns one decision to attack into queued actions on the attacking unit; nothing is struck here,
// the blow only receives its timers, roll and velocity. unitst::start_attack drives it: early
// refusals, then a possible defence, the weapon, and the choice between charging and wrestling. A
// wrestling attempt that finds nothing to do falls back to start_ordinary_attack, which may queue
// several bodily blows in a row. The conflict between the two units is raised along the way, and a
// flag kept in the combat state steers wrestling and the taking of worn items. A charge adds its
// move action after the blow.
constexpr int16_t ANN_COMBAT_TWIST_WEAPON = 6;
constexpr uint32_t UNIT_FLAGS1_NO_CONFLICTS = 1u << 30;
constexpr uint32_t UNIT_FLAGS2_SPARRING = 1u << 1;
constexpr uint32_t UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER = 1u << 22;

// Only weapons and tools yield a list here. A null result makes start_ordinary_attack use plain
// figures instead: timers of 2 and a velocity factor of 1000.
const itemdef_attack_listst *attack_list_of(const itemst *item)
{
    if (const auto *w = dynamic_cast<const item_weaponst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_weaponst *>(w->subtype_def)) return &def->attack;
    if (const auto *t = dynamic_cast<const item_toolst *>(item))
        if (const auto *def = dynamic_cast<const itemdef_toolst *>(t->subtype_def)) return &def->attack;
    return nullptr;
}

bool excluded_from_conflicts(const unitst &u)
{
    return (u.flags1 & UNIT_FLAGS1_NO_CONFLICTS) || (u.flags2 & UNIT_FLAGS2_SPARRING);
}

// Such a unit is not pushed into wrestling by the odds or by a situation level of 0 or 1, and it
// can keep its charge at those levels.
bool in_special_state(const unitst &u) { return u.undead_info || (u.flags3 & UNIT_FLAGS3_GHOST); }

bool is_adventurer(const unitst &u) { return gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u; }

bool grips_use_item(const unitst &u, const itemst *item)
{
    for (const unit_hold_entryst &h : u.holds)
        if (h.own_item_id == item->id) return true;
    return false;
}

// Level of the conflict a new attack raises.
int32_t attack_conflict_level(const unitst &u, const unitst &t, bool lethal)
{
    // The order of the tests matters. Whether the attack is lethal only makes a difference between
    // two reasoning units, 5 against 3; if either side is not reasoning the level is 6 regardless.
    if (t.flags3 & UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER) return 6;
    if (!is_reasoning(u)) return 6;
    if (is_reasoning(t)) return lethal ? 5 : 3;
    return 6;
}

void raise_conflict(unitst &u, unitst &t, bool lethal)
{
    if (excluded_from_conflicts(u) || excluded_from_conflicts(t)) return;
    start_conflict_between(&u, &t, attack_conflict_level(u, t, lethal));
}

// The score the attack's strength S in the charge and wrestling decisions.
int32_t fighting_score(unitst &u, bool wrestle_only)
{
    const int32_t strength = u.get_physical_attribute(0);
    const int32_t size = u.size;
    // With wrestling 4, melee 6, strength 1000 and size 6000, the wrestling score is 2 + 5 + 60 =
    // 67 and the full score 2 + 3 + 10 + 60 = 75. Each part is divided on its own, so remainders
    // are lost.
    if (wrestle_only) return u.get_effective_skill(SKILL_WRESTLING) / 2 + strength / 200 + size / 100;
    return u.get_effective_skill(SKILL_WRESTLING) / 2 + u.get_effective_skill(SKILL_MELEE_COMBAT) / 2 +
           strength / 100 + size / 100;
}

// The bands are tested from the weakest opponent up. For an own score of 60, an opponent below 30
// gives four chances in five, below 40 two in three, below 120 one in ten, and from 120 on none.
bool odds_by_score(int32_t su, int32_t st)
{
    if (st < su / 2) return random_below(5) < 4;
    if (st < 2 * su / 3) return random_below(3) < 2;
    if (st / 2 < su) return random_below(10) == 0;
    return false;
}

unit_actionst &new_attack(unitst &u, const unitst &t)
{
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_ATTACK;
    // Clearing everything first matters because later code adds bits to attack_flags. The -1
    // values below mean none, and wrestling grabs keep the timers of 2.
    a.data.attack = {};
    unit_action_attackst &at = a.data.attack;
    at.target_unit_id = t.id;
    at.wrestle_move = WRESTLE_CHOICE_NONE;
    at.own_grasp_part = at.target_grasp_part = -1;
    at.wrestle_item_id[0] = at.wrestle_item_id[1] = -1;
    at.wrestle_detail = -1;
    at.wrestle_detail_short = -1;
    at.weapon_item_id = -1;
    at.target_body_part = -1;
    at.attacking_body_part = -1;
    at.attack_index = -1;
    at.attack_skill = SKILL_WRESTLING;
    at.strike_timer = 2;
    at.recover_timer = 2;
    return a;
}

int32_t hit_roll_kind(int16_t skill)
{
    if (skill == SKILL_BITE) return 18;
    if (skill == SKILL_GRASP_STRIKE) return 19;
    if (skill == SKILL_STANCE_STRIKE) return 20;
    return 6;
}

// The defensive reaction to the target's attacks under way; true when one
// was queued. A unit on the ground dodges too: it rolls or scrambles aside.
bool react_to_attacks(unitst &u, unitst &t)
{
    defence_optionsst options;
    get_defence_options(u, options, &t, false);
    const bool dodging = options.can_dodge && !options.dodge_x.empty();
    // One entry for each kind of defence on offer, not for each item. With three items to parry
    // with, one to block with and no dodge, the draw picks parry or block evenly.
    int32_t kinds[3], n = 0;
    if (!options.parry_items.empty()) kinds[n++] = 0;
    if (!options.block_items.empty()) kinds[n++] = 1;
    if (dodging) kinds[n++] = 2;
    if (n == 0) return false;
    const int32_t kind = kinds[random_below_int(n)];
    unit_actionst &a = *u.new_action();
    if (kind == 2) {
        const size_t at = size_t(random_below_int(int32_t(options.dodge_x.size())));
        a.kind = UNIT_ACTION_DODGE;
        a.data.dodge = {{u.pos.x, u.pos.y, u.pos.z}, 3, {options.dodge_x[at], options.dodge_y[at], u.pos.z}};
        return true;
    }
    const std::vector<itemst *> &items = kind == 0 ? options.parry_items : options.block_items;
    const std::vector<unit_actionst *> &attacks = kind == 0 ? options.parry_attacks : options.block_attacks;
    // Items and attacks run in parallel, so one index ties the item to the attack it is to meet.
    const size_t at = size_t(random_below_int(int32_t(items.size())));
    a.kind = kind == 0 ? UNIT_ACTION_PARRY : UNIT_ACTION_BLOCK;
    unit_action_defendst &d = kind == 0 ? a.data.parry : a.data.block;
    d = {t.id, attacks[at]->id, items[at]->id};
    return true;
}

// Any of these actions already in the queue rules out a charge, which would add a second move. The
// move from an earlier charge counts as well.
bool has_blocking_move_action(const unitst &u)
{
    for (const unit_actionst *a : u.actions)
        switch (a->kind) {
        case UNIT_ACTION_MOVE:
        case UNIT_ACTION_JUMP:
        case UNIT_ACTION_HOLD_TILE:
        case UNIT_ACTION_RELEASE_HOLD_TILE:
        case UNIT_ACTION_CLIMB:
        case UNIT_ACTION_REGAIN_FOOTING:
        case UNIT_ACTION_DODGE:
        case UNIT_ACTION_STAND_UP:
        case UNIT_ACTION_LIE_DOWN:
        case UNIT_ACTION_PUSH_ITEM: return true;
        default:
            if (a->kind >= 18 && a->kind <= 27) return true;
        }
    return false;
}

void announce_pull(unitst &u, unitst &t, itemst &weapon)
{
    if (!is_announcement_shown(d_init.announcement_flags, ANN_COMBAT_TWIST_WEAPON)) return;
    std::string name, item_name;
    u.get_name_for_text(name, true, true, true);
    weapon.get_full_name(item_name, 0, 0);
    announcement_requestst request;
    request.type = ANN_COMBAT_TWIST_WEAPON;
    request.color = 5;
    request.bright = 1;
    request.pos = {t.pos.x, t.pos.y, t.pos.z};
    request.unit_a = &u;
    request.unit_d = &t;
    request.display_time = 2000;
    add_announcement(world.reports, name + (is_adventurer(u) ? " pull" : " pulls") + " on the embedded " + item_name + ".",
                     request);
}

// Leaves the unit with a regain-footing timer of at least 1 after a pull or the taking of a worn
// item. A running timer is raised if it was lower, never shortened; a unit without the action gets
// one.
void ensure_footing_at_least_one(unitst &u)
{
    for (unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_REGAIN_FOOTING) {
            if (a->data.regain_footing.timer < 1) a->data.regain_footing.timer = 1;
            return;
        }
    u.ensure_regain_footing(1);
}

// A helpless opponent's worn item that the unit already has in hand is
// taken off it.
bool take_worn_item(unitst &u, unitst &t)
{
    constexpr int16_t ANN_RESOLVE_SHARED_ITEMS = 239;
    // The item has to sit in both inventories at once, as a weapon here and as worn gear there.
    // The first match is handled and ends the call, which also keeps the loop from running on over
    // a changed inventory.
    for (const unit_inventory_itemst *mine : u.inventory) {
        if (!mine || !mine->item || mine->mode != INVENTORY_WEAPON) continue;
        itemst *item = mine->item;
        bool worn = false;
        for (const unit_inventory_itemst *e : t.inventory)
            worn |= e && e->item == item &&
                    (e->mode == INVENTORY_WORN || e->mode == INVENTORY_PIERCING || e->mode == INVENTORY_FLASK ||
                     e->mode == INVENTORY_WRAPPED || e->mode == INVENTORY_STRAPPED);
        if (!worn) continue;
        if (is_announcement_shown(d_init.announcement_flags, ANN_RESOLVE_SHARED_ITEMS)) {
            std::string name, item_name;
            u.get_name_for_text(name, true, true, true);
            item->get_full_name(item_name, 0, 0);
            announcement_requestst request;
            request.type = ANN_RESOLVE_SHARED_ITEMS;
            request.color = 6;
            request.bright = 1;
            request.pos = {t.pos.x, t.pos.y, t.pos.z};
            request.unit_a = &u;
            request.unit_d = &t;
            request.display_time = 2000;
            add_announcement(world.reports,
                             name + (is_adventurer(u) ? " try" : " tries") + " to remove " + item_name + ".", request);
        }
        // Read now because the entry behind `mine` is removed below; the item goes back to the
        // same body part.
        const int16_t part = mine->body_part_id;
        report_possession_change(*item, true, true, true);
        // Both passes run from the back so that a removal doesn't shift entries still to be
        // checked. Afterwards only the taker gets the item again.
        for (size_t i = t.inventory.size(); i-- > 0;)
            if (t.inventory[i] && t.inventory[i]->item == item) t.remove_inventory_item(int32_t(i));
        for (size_t i = u.inventory.size(); i-- > 0;)
            if (u.inventory[i] && u.inventory[i]->item == item) u.remove_inventory_item(int32_t(i));
        u.add_inventory_item(item, INVENTORY_WEAPON, part, -1, false);
        return true;
    }
    return false;
}

// The score of one option in the ordinary attack's choice.
int32_t score_option(const attack_optionst &o, bool execute_with_weapon)
{
    // The first matching flag sets the base score. Take a base of 4: accuracy level 2 makes it 12,
    // flag 0x10 adds 2 and contact level 3 adds 3, for 17.
    int32_t s = (o.flags & 0x1) ? 4 : (o.flags & 0x2) ? 3 : (o.flags & (0x4 | 0x400 | 0x800)) ? 2 : 1;
    // Large enough to outweigh all the rest: even after the deepest accuracy cut of 1000 the
    // option stays far above the others.
    if (execute_with_weapon) s += 100000;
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
    if (o.flags & 0x10) s += 2;
    if (o.flags & 0x8) s += 2;
    const int32_t c = o.contact_level - ((o.flags & 0x8000) ? 2 : 0);
    if (c < -2) s -= 100;
    else if (c == -2) s -= 50;
    else if (c == -1) s -= 25;
    else if (c == 1) s += 1;
    else if (c == 2) s += 2;
    else if (c > 2) s += 3;
    return s;
}

}  // namespace

bool is_reasoning(const unitst &u) { return u.can_learn() || u.relationship_ids[0] != -1 || (u.flags1 & (1u << 26)); }

unit_combat_statest &unitst::get_combat_state()
{
    if (!combat_state) combat_state = std::make_unique<unit_combat_statest>();
    return *combat_state;
}

// Size plus ten times strength is scaled by the roll as a percentage, slowed by the item's weight
// and scaled by the factor in thousandths. The sums are done in 64 bits, and the clamp yields at
// least 1 however weak the blow.
int32_t unitst::get_blow_velocity(itemst *item, int32_t roll, bool, int32_t factor)
{
    // Size and strength drive the blow; a heavy item slows it.
    const int64_t strength = std::max<int32_t>(1, get_physical_attribute(0));
    const int64_t mass = std::max<int32_t>(1, size);
    // Size 6000, strength 1000 and roll 50 give 16000 * 50 / 100 = 8000. An item of total weight
    // 100 then halves that to 4000, and a factor of 1000 leaves it there.
    int64_t v = (mass + strength * 10) * std::max(1, roll) / 100;
    if (item) v = v * 1000 / (1000 + std::max(0, item->get_total_weight()) * 10);
    v = v * factor / 1000;
    return int32_t(std::clamp<int64_t>(v, 1, INT32_MAX));
}

// Returns 1 in nearly all cases, and always for a roll above 29. A roll of 5 gives k = 3, so each
// step up needs a draw below 3 out of 5000: failing the first gives 1, the second 2, the third 3,
// and passing all three gives 4.
int32_t light_blow_degree(int32_t hit_roll)
{
    if (hit_roll > 29) return 1;
    const int32_t k = (30 - hit_roll) / 10 + 1;
    if (random_below_int(5000) >= k) return 1;
    if (random_below_int(5000) >= k) return 2;
    return random_below_int(5000) < k ? 4 : 3;
}

// Degree 0 leaves the blow as it is. From a velocity of 300, degree 3 leaves 61 and degree 4
// leaves 101, while 1 and 2 both cut it to 1 and differ in the light-tap flag. The added 1 keeps a
// small velocity from becoming 0.
void apply_light_blow(unit_action_attackst &at, int32_t degree)
{
    if (degree == 1) {
        at.velocity = 1;
        at.attack_flags |= ATTACK_FLAG_LIGHT_TAP;
    } else if (degree == 2) {
        at.velocity = 1;
    } else if (degree == 3) {
        at.velocity = at.velocity / 5 + 1;
    } else if (degree > 3) {
        at.velocity = at.velocity / 3 + 1;
    }
}

// One style at most takes effect, the first set in the order tested. With timers 3 and 3, velocity
// 400 and roll 40, quick gives 2, 2 and 200; heavy 4, 4 and 600; wild 2, 5, 600 and a roll of 30;
// precise a strike timer of 5 and a roll of 60.
void apply_attack_style(unit_action_attackst &at, uint32_t style)
{
    if (style & START_ATTACK_QUICK) {
        if (at.strike_timer > 2) --at.strike_timer;
        if (at.recover_timer > 1) --at.recover_timer;
        at.velocity /= 2;
        at.attack_flags |= 0x20;
    } else if (style & START_ATTACK_HEAVY) {
        ++at.strike_timer;
        ++at.recover_timer;
        at.velocity = at.velocity * 3 / 2;
        at.attack_flags |= 0x40;
    } else if (style & START_ATTACK_WILD) {
        if (at.strike_timer > 2) --at.strike_timer;
        at.recover_timer += 2;
        at.velocity = at.velocity * 3 / 2;
        at.hit_roll = at.hit_roll * 3 / 4;
        at.attack_flags |= 0x80;
    } else if (style & START_ATTACK_PRECISE) {
        at.strike_timer += 2;
        at.hit_roll = at.hit_roll * 3 / 2;
        at.attack_flags |= 0x100;
    }
}

itemst *choose_own_weapon(unitst &u, unitst &t)
{
    // An execution looks at the first hauled item before anything else. If that one can't be used,
    // the search goes on to the items carried as weapons.
    if (u.current_job && u.current_job->job_type == JOB_EXECUTE_CRIMINAL) {
        for (const unit_inventory_itemst *e : u.inventory)
            if (e && e->item && e->mode == INVENTORY_HAULED) {
                if (!grips_use_item(u, e->item) &&
                    (!u.is_item_held_by_other(*e->item) || t.find_lodged_item_entry(*e->item)))
                    return e->item;
                break;
            }
    }
    std::vector<itemst *> candidates;
    int32_t rank = 0;  // 2 weapons only, 1 tools only
    for (const unit_inventory_itemst *e : u.inventory) {
        if (!e || !e->item || e->mode != INVENTORY_WEAPON || grips_use_item(u, e->item)) continue;
        // An item someone else also holds is out, unless it is lodged in the target: then it stays
        // a candidate so that start_attack can pull on it.
        if (u.is_item_held_by_other(*e->item) && !t.find_lodged_item_entry(*e->item)) continue;
        const int16_t type = e->item->get_type();
        const int32_t r = type == ITEM_TYPE_WEAPON ? 2 : type == ITEM_TYPE_TOOL ? 1 : 0;
        // Only the best class found survives. A tool followed by a sword leaves the sword alone in
        // the list, and tools met after it are skipped.
        if (r < rank) continue;
        if (r > rank) {
            candidates.clear();
            rank = r;
        }
        candidates.push_back(e->item);
    }
    if (candidates.empty()) return nullptr;
    return candidates[size_t(random_below_int(int32_t(candidates.size())))];
}

// `option` fixes the blow and skips both the defence and the weapon choice, `choice` fixes a
// wrestling move, and `situation` can hold the fight at a milder level. The call can end early
// with a defence, a pull or a taken item, in which case no blow follows.
void unitst::start_attack(unitst &t, const attack_optionst *option, uint32_t call_flags, const unit_actionst *choice,
                          unit_situationst *situation)
{
    unitst &u = *this;
    if (u.flags3 & UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER) {
        if (!is_adventurer(u)) return;
        u.flags3 &= ~UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER;
        u.resume_fighting();
    }
    if (t.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) return;
    if ((u.flags3 | t.flags3) & (UNIT_FLAGS3_EQUIPMENT | UNIT_FLAGS3_GHOST)) return;

    const int32_t dx = t.pos.x - u.pos.x, dy = t.pos.y - u.pos.y, dz = t.pos.z - u.pos.z;
    const bool same_column = dx == 0 && dy == 0;
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        // The executioner has to keep what it hauls, since choose_own_weapon looks there for the
        // weapon.
        const bool keeps = (u.flags1 & UNIT_FLAGS1_VISITING_GROUP_A) ||
                           (u.current_job && u.current_job->job_type == JOB_EXECUTE_CRIMINAL);
        if (!keeps) u.drop_hauled_items();
    } else if (!is_adventurer(u) && !same_column) {
        // A target straight along positive y gives an angle of 1.57, a facing of (0, 10) and
        // facing_angle 1570. Negative angles are shifted up by 6.28 first. With the target in the
        // same column there is no direction to take, so all this is skipped.
        double angle = std::atan2(double(dy), double(dx));
        if (angle < 0) angle += 6.28;
        const int32_t fx = int32_t(std::cos(angle) * 10), fy = int32_t(std::sin(angle) * 10);
        if (fx != u.facing_x || fy != u.facing_y) {
            u.facing_x = fx;
            u.facing_y = fy;
            u.flags3 |= 1u << 23;
        }
        u.facing_angle = std::clamp(int32_t(angle * 1000), 0, 6279);
    }

    const bool sparring_unit = (u.flags2 & UNIT_FLAGS2_SPARRING) != 0;
    const int32_t situation_level = situation ? situation->target_level : -1;
    itemst *weapon = nullptr;
    if (option) {
        raise_conflict(u, t, (option->flags & ATTACK_OPTION_LETHAL) != 0);
        weapon = option->weapon;
    } else {
        // A queued defence uses up this call; an unopposed attack doesn't stop to defend.
        if (!(call_flags & START_ATTACK_UNOPPOSED) && react_to_attacks(u, t)) return;
        weapon = choose_own_weapon(u, t);
    }

    // The charge.
    bool charge = false;
    // From here later lines override earlier ones: the odds, then a given wrestling choice, the
    // adventurer's attack mode, the caller's request, the situation, and last the physical
    // obstacles, which refuse even a requested charge.
    if (!is_adventurer(u))
        charge = u.undead_info ? true : odds_by_score(fighting_score(u, false), fighting_score(t, false));
    if (choice) charge = false;
    if (is_adventurer(u) && !option) charge = dung_attackmode == 1;
    if (call_flags & START_ATTACK_CHARGE) charge = true;
    if ((situation_level == 0 || situation_level == 1) && !in_special_state(u)) charge = false;
    // Certain states of either unit, a target above, or a move already queued rule the charge out.
    // A target on a lower level doesn't.
    if (((u.flags3 | t.flags3) & ((1u << 19) | (1u << 20))) ||
        ((u.flags1 | t.flags1) & (UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PRONE | UNIT_FLAGS1_CHAINED)) ||
        (t.flags1 & UNIT_FLAGS1_PROJECTILE) || dz > 0 || same_column || has_blocking_move_action(u))
        charge = false;

    // The wrestling decision.
    bool wrestle = false;
    if (!charge) {
        if (choice) {
            wrestle = true;
        } else if (situation_level == 0 || situation_level == 1) {
            wrestle = !in_special_state(u);
        } else if (!option) {
            wrestle = !weapon && !in_special_state(u) && !in_special_state(t) &&
                      odds_by_score(fighting_score(u, true), fighting_score(t, true));
        }
        // Against an opponent in this state one free grasp part is enough to turn to wrestling,
        // even for an armed unit. It must be usable, hold nothing and carry no weapon.
        if (u.combat_state && (u.combat_state->opponent_flags & 1) && t.counters_over_limits() &&
            (situation_level == 5 || situation_level == 6) && u.body)
            for (size_t p = 0; p < u.body->body_parts.size() && !wrestle; ++p) {
                if (!u.body->body_parts[p]->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
                bool busy = u.is_part_holding(int32_t(p));
                for (const unit_inventory_itemst *e : u.inventory)
                    busy |= e && e->mode == INVENTORY_WEAPON && e->body_part_id == int16_t(p);
                if (!busy && p < u.body_part_usable.size() && u.body_part_usable[p]) wrestle = true;
            }
        if (is_adventurer(u)) {
            // The attack mode has the last word over what was decided above, but not over the hold
            // test below.
            if (dung_attackmode == 0) wrestle = false;
            if (dung_attackmode == 2) wrestle = true;
        }
        // A hold on the target with side 1 that is not in the held state forces wrestling, even
        // over attack mode 0.
        if (!in_special_state(u) && !in_special_state(t))
            for (const unit_hold_entryst &h : u.holds)
                if (h.target_id == t.id && h.side == 1 && h.state != WRESTLE_GRIP_HELD) wrestle = true;
    }

    const bool plain = (call_flags & START_ATTACK_UNOPPOSED) || (t.flags1 & UNIT_FLAGS1_PROJECTILE) || !wrestle;
    if (!option && plain) {
        // A weapon stuck in the target can't be swung, so this step is spent pulling on it. The
        // return skips the blow, the charge and the new attack seed.
        if (weapon && t.find_lodged_item_entry(*weapon)) {
            announce_pull(u, t, *weapon);
            // The wounded and the puller both hold it: one of them keeps it.
            report_possession_change(*weapon, true, true, true);
            ensure_footing_at_least_one(u);
            return;
        }
        if (&t == u.opponent && u.combat_state && (u.combat_state->opponent_flags & 1) && take_worn_item(u, t)) {
            u.combat_state->opponent_flags &= ~1u;
            ensure_footing_at_least_one(u);
            return;
        }
    }

    // Practice in armour.
    const int32_t armour = u.get_best_armor_level();
    if (armour > 0 && u.unconscious < 1) {
        // Sparring earns about a twentieth of the usual experience. From 40 up the amount itself
        // is divided, 40 giving 2; below that the full amount comes one time in twenty, because
        // the division would round much of it away.
        if (!sparring_unit) u.add_skill_experience(SKILL_ARMOR, armour);
        else if (armour > 39) u.add_skill_experience(SKILL_ARMOR, armour / 20);
        else if (random_below(20) == 0) u.add_skill_experience(SKILL_ARMOR, armour);
    }

    // The order of the two operands counts: a plain attack doesn't call the wrestling code, and a
    // false result from that code means nothing was queued, so the ordinary attack steps in.
    if (plain || !u.start_wrestling_attack(t, choice)) start_ordinary_attack(u, t, option, weapon, call_flags, situation);

    if (charge) {
        u.set_path_goal(t.pos.x, t.pos.y, t.pos.z, 180);
        u.update_path();
        // Without a path the blow stays queued but no move is added.
        if (u.path_x.empty()) {
            u.clear_path();
        } else {
            const int32_t delay = u.get_move_delay(true, true, nullptr);
            const bool diagonal = u.path_x[0] != u.pos.x && u.path_y[0] != u.pos.y;
            unit_actionst &a = *u.new_action();
            a.kind = UNIT_ACTION_MOVE;
            const int32_t timer = action_timer_from_delay(delay, diagonal);
            a.data.move = {{u.pos.x, u.pos.y, u.pos.z}, timer, timer, 0, (call_flags & START_ATTACK_SPARRING) ? 3 : 1};
        }
    }
    // A fresh value from 0 to 10000 for each call that gets this far; the early returns above keep
    // the old one.
    u.get_combat_state().attack_seed = random_below_int(10001);
}

void start_ordinary_attack(unitst &u, unitst &t, const attack_optionst *option, itemst *weapon, uint32_t call_flags,
                           unit_situationst *situation)
{
    const bool sparring_unit = (u.flags2 & UNIT_FLAGS2_SPARRING) != 0;
    const int32_t situation_level = situation ? situation->target_level : -1;
    std::vector<int32_t> used_body_attacks;
    // More than one round happens only for bodily attacks with flag 0x200 drawn from the unit's
    // own list; a weapon or a chosen option ends the loop after the first. The cap of 32 bounds it
    // in any case.
    for (int32_t round = 0; round < 32; ++round) {
        unit_actionst *made = nullptr;
        bool from_option = false;
        if (option) {
            unit_actionst &a = new_attack(u, t);
            a.data.attack.attack_index = option->attack_index;
            a.data.attack.target_body_part = int16_t(option->target_part);
            a.data.attack.accuracy_level = option->accuracy_level;
            a.data.attack.contact_level = option->contact_level;
            if (option->flags & ATTACK_OPTION_AIMED) a.data.attack.attack_flags |= ATTACK_FLAG_AIMED;
            weapon = option->weapon;
            made = &a;
            from_option = true;
        } else {
            attack_option_listst &list = world.attack_choices;
            // The list in `world` is shared working space and is rebuilt each round, so `best` may
            // only be used until the next build.
            build_attack_options(list, u, t, weapon, 0);
            int32_t level = get_conflict_level(u, t);
            // Without a conflict an unopposed attack counts as 5 and a sparring one as 2, so the
            // filter below lets lethal options through; other attacks stay at -1 and lose them.
            if (level == -1) level = (call_flags & START_ATTACK_UNOPPOSED) ? 5
                                     : ((call_flags & START_ATTACK_SPARRING) || sparring_unit) ? 2
                                                                                               : -1;
            const attack_optionst *best = nullptr;
            if (list.option_count > 0) {
                const bool executing = u.current_job && u.current_job->job_type == JOB_EXECUTE_CRIMINAL;
                int32_t best_score = INT32_MIN, ties = 0;
                const attack_optionst *kept[200];
                for (int32_t i = 0; i < list.option_count; ++i) {
                    const attack_optionst &o = *list.options[size_t(i)];
                    if ((o.flags & ATTACK_OPTION_LETHAL) && level != 2 && level != 5 && level != 6) continue;
                    const int32_t s = score_option(o, executing && o.weapon && o.weapon == weapon);
                    if (s > best_score) {
                        best_score = s;
                        ties = 0;
                    }
                    // Equal scores are collected and drawn from at random; a better score restarts
                    // the collection, and ties beyond 200 are ignored.
                    if (s == best_score && ties < 200) kept[ties++] = &o;
                }
                if (ties > 0) best = kept[random_below_int(ties)];
            }
            unit_actionst &a = new_attack(u, t);
            if (best) {
                weapon = best->weapon;
                a.data.attack.attack_index = best->attack_index;
                a.data.attack.target_body_part = int16_t(best->target_part);
                a.data.attack.accuracy_level = best->accuracy_level;
                a.data.attack.contact_level = best->contact_level;
                if (best->flags & ATTACK_OPTION_AIMED) a.data.attack.attack_flags |= ATTACK_FLAG_AIMED;
                raise_conflict(u, t, (best->flags & ATTACK_OPTION_LETHAL) != 0);
                from_option = true;
            } else {
                a.data.attack.target_body_part = u.body || t.body ? t.choose_random_body_part() : int16_t(-1);
                raise_conflict(u, t, false);
            }
            made = &a;
        }
        unit_action_attackst &at = made->data.attack;

        uint32_t style = call_flags & (START_ATTACK_QUICK | START_ATTACK_HEAVY | START_ATTACK_WILD | START_ATTACK_PRECISE);
        if (!option) {
            // Without an option the caller's style flags are replaced: these moods attack wildly,
            // and otherwise one of five entries is drawn, the last meaning no style.
            if (u.soldier_mood == 1 || u.soldier_mood == 2 || u.mood == 7) {
                style = START_ATTACK_WILD;
            } else {
                static const uint32_t styles[5] = {START_ATTACK_QUICK, START_ATTACK_HEAVY, START_ATTACK_WILD,
                                                   START_ATTACK_PRECISE, 0};
                style = styles[random_below(5)];
            }
        }

        if (weapon) {
            at.hit_roll = u.compute_skill_roll(8, 11, 15, 50, 0, weapon, nullptr, 1, -1, -1);
            at.weapon_item_id = weapon->id;
            // Striking with a thing is what makes a unit grow attached to it.
            u.count_item_use(weapon);
            const itemdef_attack_listst *attacks = attack_list_of(weapon);
            if (attacks && !attacks->empty()) {
                // An index that doesn't fit the weapon is drawn anew by weight. With one attack of
                // weight 100 and two of weight 1 the draw runs from 0 to 101, and 100 of those
                // values pick the heavy one.
                if (at.attack_index < 0 || size_t(at.attack_index) >= attacks->size()) {
                    int32_t total = 0;
                    for (const auto &wa : *attacks) total += (wa->attack_flags & 1) ? 100 : 1;
                    int32_t r = random_below_int(total);
                    at.attack_index = 0;
                    for (size_t i = 0; i < attacks->size(); ++i) {
                        r -= ((*attacks)[i]->attack_flags & 1) ? 100 : 1;
                        if (r < 0) {
                            at.attack_index = int32_t(i);
                            break;
                        }
                    }
                }
                const itemdef_attackst &wa = *(*attacks)[size_t(at.attack_index)];
                at.velocity = u.get_blow_velocity(weapon, at.hit_roll, false, wa.velocity_modifier);
                at.strike_timer = wa.time_to_strike;
                at.recover_timer = wa.time_to_recover;
                at.attack_flags |= ATTACK_FLAG_CARRIES_MOMENTUM;
                if (wa.attack_flags & 1) at.attack_flags |= 0x200;
                if (wa.attack_flags & 2) at.attack_flags |= 0x400;
            } else {
                at.velocity = u.get_blow_velocity(weapon, at.hit_roll, false, 1000);
                at.strike_timer = at.recover_timer = 2;
                at.attack_flags |= ATTACK_FLAG_CARRIES_MOMENTUM;
            }
        } else {
            at.attack_flags |= 0x4;
            at.weapon_item_id = -1;
            std::vector<int32_t> candidates;
            bool only_independent = false, only_main = false;
            if (u.body && !from_option)
                for (size_t i = 0; i < u.body->attacks.size(); ++i) {
                    const caste_attackst &ba = *u.body->attacks[i];
                    if (!u.is_attack_usable(ba)) continue;
                    if (std::find(used_body_attacks.begin(), used_body_attacks.end(), int32_t(i)) !=
                        used_body_attacks.end())
                        continue;
                    // An attack already waiting in another queued action is passed over; `made` is
                    // left out of the test because it is the action being filled.
                    bool pending = false;
                    for (const unit_actionst *p : u.actions)
                        pending |= p != made && p->kind == UNIT_ACTION_ATTACK && p->data.attack.weapon_item_id == -1 &&
                                   p->data.attack.attack_index == int32_t(i);
                    if (pending) continue;
                    const bool independent = ba.flags & CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK;
                    const bool main = ba.flags & CASTE_ATTACK_FLAG_MAIN;
                    if (only_independent && !independent) continue;
                    if (!independent && !only_independent) {
                        candidates.clear();
                        only_independent = true;
                    }
                    if (only_main && !main) continue;
                    if (main && !only_main) {
                        candidates.clear();
                        only_main = true;
                    }
                    candidates.push_back(int32_t(i));
                }
            int32_t index = from_option ? at.attack_index : -1;
            if (index < 0 && !candidates.empty()) index = candidates[size_t(random_below_int(int32_t(candidates.size())))];
            if (index < 0 || !u.body || size_t(index) >= u.body->attacks.size()) {
                // In a later round the new action has nothing left to fill it, so it is turned
                // into an empty one. The first round makes a weak fallback blow instead: factor 1
                // would turn a velocity of 8000 into 8.
                if (round > 0) {
                    made->kind = UNIT_ACTION_NONE;
                    break;
                }
                at.attack_index = -1;
                at.attack_skill = SKILL_WRESTLING;
                at.strike_timer = at.recover_timer = 2;
                at.attacking_body_part = 0;
                at.hit_roll = u.compute_skill_roll(6, 11, 15, 50, 0, nullptr, nullptr, 1, -1, -1);
                at.attack_flags |= ATTACK_FLAG_CARRIES_MOMENTUM;
                at.velocity = u.get_blow_velocity(nullptr, at.hit_roll, u.profession == 99, 1);
            } else {
                const caste_attackst &ba = *u.body->attacks[size_t(index)];
                used_body_attacks.push_back(index);
                at.attack_index = index;
                at.attack_skill = ba.skill;
                at.strike_timer = ba.time_to_strike;
                at.recover_timer = ba.time_to_recover;
                at.attacking_body_part = ba.body_parts.empty() ? int16_t(-1) : ba.body_parts[0];
                if (ba.flags & CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK) at.attack_flags |= 0x200;
                if (ba.flags & CASTE_ATTACK_FLAG_BAD_MULTIATTACK) at.attack_flags |= 0x400;
                if (ba.skill != SKILL_BITE) at.attack_flags |= ATTACK_FLAG_CARRIES_MOMENTUM;
                at.hit_roll = u.compute_skill_roll(int16_t(hit_roll_kind(ba.skill)), 11, 15, 50, 0, nullptr, nullptr, 1,
                                                   -1, -1);
                at.velocity = u.get_blow_velocity(nullptr, at.hit_roll, u.profession == 99, ba.velocity_modifier);
            }
        }

        const bool light = sparring_unit || (call_flags & START_ATTACK_SPARRING) ||
                           (situation_level >= 0 && situation_level <= 2);
        // Drawn from the roll before the style changes it, so a wild or precise style has no
        // bearing on the degree.
        const int32_t degree = light ? light_blow_degree(at.hit_roll) : 0;
        apply_attack_style(at, style);
        if (call_flags & START_ATTACK_UNOPPOSED) at.attack_flags |= ATTACK_FLAG_UNOPPOSED;
        if (call_flags & START_ATTACK_SPARRING) at.attack_flags |= ATTACK_FLAG_SPARRING;
        if (!(at.attack_flags & 0x200)) u.apply_multiple_attack_penalty();
        if (situation && situation_level != 5 && situation_level != 6) at.attack_flags |= ATTACK_FLAG_NO_LATCH;
        // Comes after the style so that a heavy or wild blow can't win back the velocity of a
        // light one.
        apply_light_blow(at, degree);
        note_move_by_observers(u, *made);
        if (weapon || from_option || !(at.attack_flags & 0x200)) break;
    }
}

// Takes a move on an existing hold if one is listed, otherwise a grab. Returns false with nothing
// queued when neither is on offer, or when the search for `choice` leaves the kind at -1.
bool unitst::start_wrestling_attack(unitst &t, const unit_actionst *choice)
{
    unitst &u = *this;
    wrestle_option_listst list;
    list.target = &t;
    list_wrestling_options(u, list);
    const bool excluded = excluded_from_conflicts(u) || excluded_from_conflicts(t);
    const bool sparring_unit = (u.flags2 & UNIT_FLAGS2_SPARRING) != 0;
    int32_t kind = -1, index = -1;
    if (choice) {
        wrestle_option_listst::find_choice(kind, index, *choice, list, u);
    } else if (!list.move_kind.empty()) {
        int32_t level = get_conflict_level(u, t);
        if (level == -1 && sparring_unit) level = 2;
        // What the conflict level permits. At 2 only a release passes, at 4 also locks, takedowns
        // and move 7, and at 6 all moves. A level of -1, no conflict yet, permits the same as 4.
        auto allowed = [&](int32_t move) {
            switch (move) {
            case WRESTLE_MOVE_LOCK: return level > 3 || level == -1;
            case WRESTLE_MOVE_CHOKE:
            case WRESTLE_MOVE_STRANGLE:
            case 9: return level == 6;
            case WRESTLE_MOVE_TAKEDOWN:
            case 7: return level > 2 || level == -1;
            case WRESTLE_MOVE_RELEASE: return true;
            default: return level == 5 || level == 6;
            }
        };
        auto weight = [&](size_t i) {
            // A move names its hold through two lookups: move_grip indexes actor_grips, which
            // indexes the unit's holds.
            const unit_hold_entryst &g = u.holds[size_t(list.actor_grips[size_t(list.move_grip[i])])];
            if (g.side == -1) return g.state == WRESTLE_GRIP_HELD ? 9 : 10;
            switch (list.move_kind[i]) {
            case WRESTLE_MOVE_LOCK:
            case WRESTLE_MOVE_GOUGE: return 9;
            case WRESTLE_MOVE_TAKEDOWN:
            case WRESTLE_MOVE_THROW: return 5;
            case WRESTLE_MOVE_PINCH: return 0;
            case 6:
            case 7:
            case 8: return 7;
            case WRESTLE_MOVE_RELEASE: return 1;
            default: return 10;
            }
        };
        std::vector<int32_t> pool;
        int32_t best = INT32_MIN;
        for (size_t i = 0; i < list.move_kind.size(); ++i) {
            if (!allowed(list.move_kind[i])) continue;
            const int32_t w = weight(i);
            // Only moves of the highest weight stay in the pool. Leaving aside holds with side -1,
            // a release at 1 is drawn when nothing but a pinch competes, and a choke at 10 beats a
            // lock at 9.
            if (w > best) {
                best = w;
                pool.clear();
            }
            if (w == best) pool.push_back(int32_t(i));
        }
        kind = 0;
        // If the level permits none of the listed moves, the draw is made from all of them.
        index = pool.empty() ? random_below_int(int32_t(list.move_kind.size()))
                             : pool[size_t(random_below_int(int32_t(pool.size())))];
    } else if (!list.grab_actor_part.empty()) {
        kind = 1;
        std::vector<int32_t> pool;
        // With the opponent flag set, grabs at worn items come first: those on the head score 3,
        // on the upper or lower body 2, elsewhere 1. At most ten equal ones are kept, and if there
        // are none, any listed grab may be drawn.
        if (&t == u.opponent && u.combat_state && (u.combat_state->opponent_flags & 1)) {
            int32_t best = 0;
            for (size_t i = 0; i < list.grab_actor_part.size(); ++i) {
                const itemst *worn = list.grab_target_item[i];
                if (list.grab_actor_part[i] < 0 || !worn) continue;
                int32_t score = 0;
                for (const unit_inventory_itemst *e : t.inventory)
                    if (e && e->item == worn && t.body && e->body_part_id >= 0 &&
                        size_t(e->body_part_id) < t.body->body_parts.size()) {
                        const caste_body_partst &p = *t.body->body_parts[size_t(e->body_part_id)];
                        score = p.flags.is_set(BODY_PART_FLAG_HEAD) ? 3
                                : (p.flags.is_set(BODY_PART_FLAG_UPPERBODY) || p.flags.is_set(BODY_PART_FLAG_LOWERBODY))
                                    ? 2
                                    : 1;
                    }
                if (score > best) {
                    best = score;
                    pool.clear();
                }
                if (score == best && score > 0 && pool.size() < 10) pool.push_back(int32_t(i));
            }
        }
        index = pool.empty() ? random_below_int(int32_t(list.grab_actor_part.size()))
                             : pool[size_t(random_below_int(int32_t(pool.size())))];
    }
    if (kind == -1) return false;

    unit_actionst &a = new_attack(u, t);
    unit_action_attackst &at = a.data.attack;
    at.attack_flags = sparring_unit ? 0x400C : 0xC;
    at.accuracy_level = at.contact_level = 0;
    if (kind == 1) {
        at.wrestle_move = WRESTLE_CHOICE_GRAB;
        at.own_grasp_part = list.grab_actor_part[size_t(index)];
        at.attacking_body_part = at.own_grasp_part;
        at.target_grasp_part = list.grab_target_part[size_t(index)];
        at.wrestle_item_id[0] = list.grab_actor_item[size_t(index)] ? list.grab_actor_item[size_t(index)]->id : -1;
        at.wrestle_item_id[1] = list.grab_target_item[size_t(index)] ? list.grab_target_item[size_t(index)]->id : -1;
        at.hit_roll = u.compute_skill_roll(6, 11, 15, 50, 0, nullptr, nullptr, 1, -1, -1);
        if (!(at.attack_flags & 0x200)) u.apply_multiple_attack_penalty();
        if (!excluded) {
            start_conflict_between(&u, &t, (t.flags3 & UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER) ? 6
                                           : (is_reasoning(u) && is_reasoning(t))        ? 3
                                                                                         : 6);
            note_move_by_observers(u, a);
        }
        return true;
    }
    const int32_t move = list.move_kind[size_t(index)];
    const unit_hold_entryst &g = u.holds[size_t(list.actor_grips[size_t(list.move_grip[size_t(index)])])];
    // Replaces the 2 from new_attack: a move on a hold has no recovery time, unlike a grab.
    at.recover_timer = 0;
    at.wrestle_move = WRESTLE_CHOICE_MOVE;
    at.wrestle_detail = move;
    at.wrestle_detail_short = list.move_part[size_t(index)];
    at.own_grasp_part = int16_t(g.body_part);
    at.target_grasp_part = int16_t(g.counterpart_part);
    at.wrestle_item_id[0] = g.own_item_id;
    at.wrestle_item_id[1] = g.counterpart_item_id;
    u.apply_multiple_attack_penalty();
    if (!excluded) {
        // The move sets the level: a lock gives 4, a gouge 5, a choke 6, and a takedown keeps the
        // 3. A target marked as fought without quarter gives 6 before the move is looked at.
        int32_t level = 3;
        if (t.flags3 & UNIT_FLAGS3_FOUGHT_WITHOUT_QUARTER) level = 6;
        else if (move == WRESTLE_MOVE_LOCK || move == 6) level = 4;
        else if (move == WRESTLE_MOVE_CHOKE || move == 9 || move == WRESTLE_MOVE_STRANGLE) level = 6;
        else if (move == WRESTLE_MOVE_GOUGE || move == 8 || move == WRESTLE_MOVE_BEND || move == WRESTLE_MOVE_SHAKE) level = 5;
        else if (move == WRESTLE_MOVE_RELEASE) level = -1;
        else if (move > 13) level = 5;
        // A release carries -1 and raises no conflict, yet it still goes to
        // note_move_by_observers.
        if (level >= 0) start_conflict_between(&u, &t, level);
        note_move_by_observers(u, a);
    }
    return true;
}
