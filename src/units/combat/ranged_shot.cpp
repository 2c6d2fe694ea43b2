// Shooting and throwing: a unit sends an item flying at a unit or a tile as
// an item projectile, with the force, range, pace and aim its weapon, its
// strength and its skill give, and pays for it in experience, exertion and a
// recovery wait.

#include "units/combat/ranged_shot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/unit_links.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_death.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "defs/material_vocab.h"
#include "world/material_properties.h"
#include "world/open_list.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace ranged_shot_parts {

// Carries a shot or a throw from the decision to the flying item, then charges the unit for it.
// Both entry points free the hands, take one item off its stack, note its use, roll aim error and
// accuracy, and pass the results to launch. There force and weight give the velocity, velocity
// gives the range, and distance scales the accuracy. Experience, recovery and exhaustion come
// last, once the projectile exists.
constexpr int32_t ATTRIBUTE_STRENGTH = 0;
constexpr uint32_t FLAGS2_SLOW_LEARNING = 1u << 1;
constexpr uint32_t FLAGS3_YIELDED = 1u << 22;
constexpr uint32_t ITEM_FLAG_IN_FLIGHT = 1u << 1;
constexpr int32_t SHOT_RANGE_LIMIT = 60, THROW_RANGE_LIMIT = 20;
// A body part whose aimed shots are told apart (the body-part flag after
// the twelve the definitions name first).
constexpr int32_t BODY_PART_FLAG_AIMED_SPECIAL = 13;
constexpr int16_t ANN_YOU_ITEM_INTERACTION = 234;
// The keepstead's request to count its ammunition again.
constexpr uint32_t PLOTINFO_UPDATE_AMMUNITION = 1u << 6;

// One requirement's share: 100 when met, its fraction of 100 when not.
int64_t requirement_share(int64_t value, int64_t required)
{
    // A value of 30 against a required 40 gives 75. Surplus earns nothing beyond 100, and a
    // requirement of zero or less counts as met.
    return required > 0 && value < required ? value * 100 / required : 100;
}

// Rust lowers the attribute, but never below 0. A unit without a soul, or an attribute outside the
// table, also gives 0, so a positive requirement earns no share.
int32_t mental_value(const unitst &u, int32_t attribute)
{
    if (!u.current_soul || attribute < 0 || attribute >= MENTAL_ATTRIBUTE_COUNT) return 0;
    const unit_attribute &a = u.current_soul->mental_attrs[attribute];
    return std::max(a.value - a.rust, 0);
}

const itemdef_weaponst *weapon_definition(const itemst *item)
{
    const auto *weapon = dynamic_cast<const item_weaponst *>(item);
    return weapon ? dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
}

// The item that flies: the item itself, or one split off its stack.
itemst *take_missile(itemst *item)
{
    // A stack gives up one piece. A single item goes itself, so references it carries are removed
    // here, before launch adds the one to its projectile.
    if (item->get_stack_size() > 1) return item->split_off(1, true);
    item->remove_all_refs(2);
    return item;
}

// A weight of 2 with a fraction of 500000 gives 2500000. The stored weight is refreshed first when
// its valid flag is off, or a stale figure would set the velocity.
int64_t item_weight_millionths(itemst *item)
{
    if (auto *actual = dynamic_cast<item_actualst *>(item)) {
        if (!(actual->flags & ITEM_FLAG_WEIGHT_VALID)) actual->update_total_weight();
        return int64_t(actual->weight) * 1000000 + actual->weight_fraction;
    }
    return int64_t(item->get_total_weight()) * 1000000;
}

int32_t straight_distance(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    const double dx = x - u.pos.x, dy = y - u.pos.y, dz = z - u.pos.z;
    return int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The point a shot with aim error `error` heads for: the true point when
// the unit stands on its column or aims true, else that point pushed aside
// on x and y.
void aim_point(unitst &u, projst &p, int16_t x, int16_t y, int16_t z, int32_t error)
{
    p.target_pos = {x, y, z};
    if ((u.pos.x == x && u.pos.y == y) || error == 0) return;
    // The aim errs around where the line of flight would end, as far as
    // it stays clear.
    projectile_path_clear(world, u.pos.x, u.pos.y, u.pos.z, x, y, z, true, false, 100, 0);
    // The call above is made for the points it leaves in path_state; its answer is ignored. The
    // last point becomes the centre of the error, and with no points the true target stays the
    // centre.
    point_bufferst &line = world.path_state.points();
    if (line.count[0] > 0) {
        const auto &end = line.entries[0][line.count[0] - 1];
        p.target_pos = {end.x, end.y, end.z};
    }
    // An error of 3 gives a spread of 7, so each axis draws 0 to 6 and shifts by -3 to 3. The
    // height is left alone.
    const int32_t spread = 2 * error + 1;
    p.target_pos.x = int16_t(p.target_pos.x + int32_t(random_below(uint32_t(spread))) - error);
    p.target_pos.y = int16_t(p.target_pos.y + int32_t(random_below(uint32_t(spread))) - error);
}

// What shooting and throwing share once the force and the flying item are
// known: the projectile with its positions, aim, range and accuracy.
proj_itemst *launch(unitst &u, itemst *missile, unitst *target, int16_t x, int16_t y, int16_t z, int16_t part,
                    int32_t attack_level, int64_t force, int32_t cap, int32_t range_limit, int32_t aim_error,
                    int32_t accuracy)
{
    if (target) x = target->pos.x, y = target->pos.y, z = target->pos.z;
    proj_itemst *p = new_item_projectile();
    p->velocity = projectile_velocity(force, item_weight_millionths(missile), cap);
    p->origin_pos = p->prev_pos = p->cur_pos = {u.pos.x, u.pos.y, u.pos.z};
    // Only the projectile's target_pos is pushed aside. The distances below still use the true x,
    // y and z, so a bad aim does not alter range or accuracy.
    aim_point(u, *p, x, y, z, aim_error);
    const int32_t distance = std::max(std::abs(x - u.pos.x), std::abs(y - u.pos.y));
    p->distance_flown = 0;
    p->hit_min_distance = distance / 2;
    // Reads the velocity set above, and low_hit_distance is taken from the result, so this order
    // must stay. A throw at velocity 25 gets 20, or exactly the distance when its target is prone.
    p->max_range =
        projectile_max_range(p->velocity, range_limit, target && (target->flags1 & UNIT_FLAGS1_PRONE), distance);
    p->low_hit_distance = p->max_range - 1;
    p->item = missile;
    missile->pos.x = u.pos.x, missile->pos.y = u.pos.y, missile->pos.z = u.pos.z;
    missile->add_general_ref(GENERAL_REF_PROJECTILE, p->id);
    missile->flags |= ITEM_FLAG_IN_FLIGHT;
    p->firer = &u;
    p->target_unit_id = target ? target->id : -1;
    p->target_body_part = part;
    if (part != -1 && target && target->body && size_t(part) < target->body->body_parts.size() &&
        target->body->body_parts[size_t(part)]->flags.is_set(BODY_PART_FLAG_AIMED_SPECIAL))
        p->flags |= PROJ_FLAG_AIMED_PART_SPECIAL;
    p->attack_level = attack_level;
    // Scales launch's own copy of the accuracy in place. Unlike the range, this distance includes
    // height.
    scale_accuracy_by_distance(accuracy, straight_distance(u, x, y, z));
    p->accuracy = accuracy;
    if (u.soldier_mood == 2) p->flags |= PROJ_FLAG_ANY_TARGET;
    return p;
}

constexpr int32_t SOUND_SHOOT_METAL = 5532, SOUND_SHOOT_BONE = 5531, SOUND_SHOOT_OTHER = 5533;
constexpr int32_t SOUND_THROW_METAL = 5031, SOUND_THROW_OTHER = 5032;

bool made_of(itemst &item, int32_t flag)
{
    return material_has_flag(world, flag, item.get_actual_mat_type(), item.get_actual_mat_index());
}

// Whatever the unit carries loose in its hands it takes a grip on, so that
// both hands are its own for the shot or the throw.
void free_hands(unitst &u, const itemst *missile)
{
    // Runs before take_missile, so the item passed over here is the whole stack as it lies in the
    // inventory.
    for (unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->item != missile && entry->mode == INVENTORY_HAULED)
            entry->mode = INVENTORY_WEAPON;
}

void before_launch(unitst &u)
{
    if (u.flags3 & FLAGS3_YIELDED) {
        u.flags3 &= ~FLAGS3_YIELDED;
        u.resume_fighting();
    }
}

// One more use of the item in the unit's list of what it has shot or thrown.
void note_fired(unitst &u, const itemst &item)
{
    // fired_items stays sorted by item id, which this binary search relies on. A new entry
    // therefore goes in at the place found, not at the end.
    auto at = std::lower_bound(u.fired_items.begin(), u.fired_items.end(), item.id,
                               [](const unitst::fired_itemst &f, int32_t id) { return f.item_id < id; });
    if (at == u.fired_items.end() || at->item_id != item.id) {
        at = u.fired_items.insert(at, unitst::fired_itemst{});
        at->item_id = item.id;
    }
    ++at->count;
}

void recover(unitst &u, int32_t timer)
{
    unit_actionst *a = u.new_action();
    a->kind = UNIT_ACTION_RANGED_RECOVERY;
    a->data.ranged_recovery.timer = timer;
}

}  // namespace ranged_shot_parts

// With a shoot_force of 1000 the base is 50000000; two requirements with shares of 100 and 50 then
// give 150 * 50000000 / 200, or 37500000. A weapon without requirements keeps the full base.
int64_t shot_force(const unitst &u, const itemdef_weaponst &w)
{
    using namespace ranged_shot_parts;
    int64_t force = int64_t(w.shoot_force) * 50000;
    int64_t sum = 0, n = 0;
    for (size_t i = 0; i < w.shot_force_physical_attributes.size() && i < w.shot_force_physical_values.size(); ++i, ++n)
        sum += requirement_share(u.get_physical_attribute(w.shot_force_physical_attributes[i]),
                                 w.shot_force_physical_values[i]);
    for (size_t i = 0; i < w.shot_force_mental_attributes.size() && i < w.shot_force_mental_values.size(); ++i, ++n)
        sum += requirement_share(mental_value(u, w.shot_force_mental_attributes[i]), w.shot_force_mental_values[i]);
    for (size_t i = 0; i < w.shot_force_skills.size() && i < w.shot_force_skill_values.size(); ++i, ++n)
        sum += requirement_share(u.get_effective_skill(w.shot_force_skills[i]), w.shot_force_skill_values[i]);
    if (n > 0) force = sum * force / (n * 100);
    return force;
}

// Strength 1000 gives 50000000, which drives an item of weight 2 at 50000000 / 2000000, or 25.
// Strength below zero counts as zero.
int64_t throw_force(const unitst &u)
{
    return int64_t(std::max(u.get_physical_attribute(ranged_shot_parts::ATTRIBUTE_STRENGTH), 0)) * 50000;
}

int32_t projectile_velocity(int64_t force, int64_t weight_millionths, int32_t cap)
{
    // Clamped while still 64 bits wide, so a large force on a tiny weight cannot wrap when
    // narrowed. Raising the cap to at least 1 keeps the clamp's bounds in order, which std::clamp
    // requires.
    const int64_t v = weight_millionths > 0 ? force / weight_millionths : cap;
    return int32_t(std::clamp<int64_t>(v, 1, std::max(cap, 1)));
}

int32_t projectile_max_range(int32_t velocity, int32_t limit, bool target_prone, int32_t distance)
{
    return target_prone ? distance : std::min(velocity, limit);
}

void scale_accuracy_by_distance(int32_t &a, int32_t d)
{
    // Twentieths for distances 6 to 14, indexed by d - 6. An accuracy of 100 becomes 133 at
    // distance 3, stays 100 at 5, and drops to 90 at 6 and 40 at 14.
    static const int32_t far[] = {18, 17, 16, 15, 14, 13, 12, 10, 8};
    if (d == 0 || d == 1)
        a *= 2;
    else if (d == 2)
        a = a * 3 / 2;
    else if (d == 3)
        a = a * 4 / 3;
    else if (d == 4)
        a = a * 5 / 4;
    else if (d == 5)
        return;
    else if (d >= 6 && d <= 14)
        a = a * far[d - 6] / 20;
    else
        a = a * 5 / 20;
}

bool forbids_shot_ammunition()
{
    // Order 2 keeps the shots of a siege for the defenders to gather.
    return forbid_order_applies(standingorder_autoforbid_projectile);
}

int32_t unitst::get_aim_error(itemst *weapon, itemst *missile, int32_t n)
{
    const int32_t roll = compute_skill_roll(weapon ? 9 : 10, 11, 15, 50, 0, missile, weapon, 0, -1, -1);
    // A unit that stands badly aims worse before its skill steadies it.
    const int32_t support = get_stance_support();
    // A shot's starting error of 10 becomes 30 with support 0 and 11 with support 1 or 2; a
    // throw's 20 becomes 60 or 22.
    if (support == 0)
        n *= 3;
    else if (support == 1 || support == 2)
        n = n * 11 / 10;
    while (n > 0 && int32_t(random_draw() / 14316558) < roll) --n;
    // Each draw below the roll took one off, and the first that was not ended the loop. An error
    // of 0 thus needs as many good draws in a row as the error started with.
    return n;
}

void unitst::fire_ranged_weapon(itemst *weapon, itemst *ammo, unitst *target, int16_t x, int16_t y, int16_t z,
                                int16_t body_part, int32_t attack_level)
{
    using namespace ranged_shot_parts;
    if (!weapon || !ammo) return;
    free_hands(*this, ammo);
    itemst *missile = take_missile(ammo);
    // Nothing has been noted or charged yet, so giving up here costs the unit no experience, wait
    // or exhaustion.
    if (!missile) return;
    before_launch(*this);
    missile->add_use_count();
    note_fired(*this, *missile);
    weapon->add_use_count();
    note_fired(*this, *weapon);
    // Has to come before launch: references are stripped from the missile here, and launch then
    // adds the one that ties it to its projectile.
    if (gamemode == GAMEMODE_KEEPSTEAD && forbids_shot_ammunition()) {
        missile->flags |= ITEM_FLAG_FORBID;
        missile->remove_all_refs(3);
    }
    const itemdef_weaponst *def = weapon->get_type() == ITEM_TYPE_WEAPON ? weapon_definition(weapon) : nullptr;
    // An item without a weapon definition still shoots, with a fixed force and a cap of 10. It
    // reaches that cap with missiles up to weight 100, as 1000000000 / 100000000 is 10.
    const int64_t force = def ? shot_force(*this, *def) : 1000000000;
    const int32_t cap = def ? def->shoot_maxvel : 10;
    const int32_t error = get_aim_error(weapon, missile, 10);
    const int32_t accuracy = compute_skill_roll(9, 11, 15, 50, 0, missile, weapon, 0, -1, -1);
    proj_itemst *p = launch(*this, missile, target, x, y, z, body_part, attack_level, force, cap, SHOT_RANGE_LIMIT,
                            error, accuracy);
    p->launcher_item_id = weapon->id;
    p->step_wait = p->step_delay = 0;
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this) {
        dispatchSoundEvent(made_of(*weapon, MATERIAL_FLAG_IS_METAL) ? SOUND_SHOOT_METAL
                           : made_of(*weapon, MATERIAL_FLAG_BONE)    ? SOUND_SHOOT_BONE
                                                                     : SOUND_SHOOT_OTHER);
        std::string text = "You shoot ", name;
        missile->get_full_name(name, 0, 1);
        text += name;
        if (target) {
            target->get_name_for_label(name, false);
            text += " at " + name;
        }
        weapon->get_full_name(name, 0, 1);
        text += " from " + name + ".";
        report_unit_message(*this, ANN_YOU_ITEM_INTERACTION, text, 6, 1, -30000, -30000, -30000);
    }
    // Slow learners gain a fifth of the usual amount. Without a definition there is no weapon
    // skill to name, so only SKILL_RANGED_COMBAT grows.
    const int32_t experience = (flags2 & FLAGS2_SLOW_LEARNING) ? 6 : 30;
    if (def) add_skill_experience(def->range_skill, experience);
    add_skill_experience(SKILL_RANGED_COMBAT, experience);
    if (def && def->shot_recovery_time > 0) recover(*this, def->shot_recovery_time);
    if (tires_from_exertion()) exhaustion += 20;
    // The ammunition counts the lists show have changed.
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        refresh_flags |= 1;
        plotinfo.update_requests |= PLOTINFO_UPDATE_AMMUNITION;
    }
}

void unitst::throw_item_at(itemst *item, unitst *target, int16_t x, int16_t y, int16_t z, int16_t body_part,
                           int32_t attack_level, int32_t throw_flags)
{
    using namespace ranged_shot_parts;
    if (!item) return;
    free_hands(*this, item);
    itemst *missile = take_missile(item);
    if (!missile) return;
    before_launch(*this);
    missile->add_use_count();
    note_fired(*this, *missile);
    // Unlike a shot, a throw does not ask the standing order before forbidding the item.
    if (gamemode == GAMEMODE_KEEPSTEAD) missile->flags |= ITEM_FLAG_FORBID;
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this)
        dispatchSoundEvent(made_of(*missile, MATERIAL_FLAG_IS_METAL) ? SOUND_THROW_METAL : SOUND_THROW_OTHER);
    const int32_t error = get_aim_error(missile, nullptr, 20);
    const int32_t accuracy = compute_skill_roll(10, 11, 15, 50, 0, missile, nullptr, 0, -1, -1);
    proj_itemst *p = launch(*this, missile, target, x, y, z, body_part, attack_level, throw_force(*this), 100,
                            THROW_RANGE_LIMIT, error, accuracy);
    p->flags |= PROJ_FLAG_LAUNCHED;
    if (throw_flags & 1) p->flags |= PROJ_FLAG_FRIENDLY_FIRE_OK;
    // Set after launch because it needs the finished max_range. A range of 20 gives a delay of 2
    // and one under 8 gives 4; 0 takes 32 or more, which only a prone target allows.
    p->step_delay = p->step_wait = int16_t(throw_step_delay(p->max_range));
    const int32_t experience = (flags2 & FLAGS2_SLOW_LEARNING) ? 6 : 30;
    add_skill_experience(SKILL_THROW, experience);
    add_skill_experience(SKILL_RANGED_COMBAT, experience);
    // The wait is fixed at 5 here, while a shot's comes from its weapon definition.
    recover(*this, 5);
    if (tires_from_exertion()) exhaustion += 40;
}
