/*
 * Answers questions about what a unit wields, carries and likes by walking its inventory, the
 * contents of containers and the preferences of its soul. The ammunition lookup and the reach test
 * share one search that tries the items at hand before the quivers and backpacks it met, while the
 * test for loose holding descends into containers of any kind. The appraisal relies on the like
 * matchers, which count only likes flagged as noticed and set that flag themselves when asked. The
 * pickup check also changes state, as it can cancel the unit's job. Items handed back still belong
 * to the inventory or container they were found in.
 */
#include "units/unit_gear.h"

#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "history/skill_labor.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_NO_ITEM_WEAPON = 1u << 30;
constexpr int16_t JOB_GEAR_PICKUP_EQUIPMENT = 51;
constexpr int16_t JOB_GEAR_EXECUTE_CRIMINAL = 223;
constexpr int16_t JOB_CANCEL_EQUIPMENT_MISMATCH = 68;

// Null covers a null item, an item that is not a weapon and a weapon without a definition, so
// callers need only this one test.
const itemdef_weaponst *weapon_definition(const itemst *item)
{
    const auto *weapon = dynamic_cast<const item_weaponst *>(item);
    return weapon ? static_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
}

// A round of the class: ammunition whose definition names it exactly.
bool is_round_of(const itemst *item, const std::string &ammo_class)
{
    const auto *ammo = dynamic_cast<const item_ammost *>(item);
    if (!ammo || !ammo->subtype_def) return false;
    return static_cast<const itemdef_ammost *>(ammo->subtype_def)->iclass == ammo_class;
}

// Ids match when equal or when either is -1; the three short ids by their
// low 16 bits.
bool short_id_matches(int32_t pref, int32_t asked)
{
    const int16_t p = int16_t(pref & 0xFFFF), a = int16_t(asked & 0xFFFF);
    return p == -1 || a == -1 || p == a;
}
bool long_id_matches(int32_t pref, int32_t asked) { return pref == -1 || asked == -1 || pref == asked; }

// The first like of the kind with the id in its first place, counted only
// once noticed; with `notice` a match is noticed first.
bool liked_by_first_id(unit_soulst &soul, int16_t kind, int32_t id, bool notice)
{
    for (unit_preference *p : soul.preferences) {
        if (!p || p->type != kind || !short_id_matches(p->ids[0], id)) continue;
        if (notice) p->flags |= UNIT_PREFERENCE_NOTICED;
        if (p->flags & UNIT_PREFERENCE_NOTICED) return true;
    }
    return false;
}

// Only the material places, 2 and 3, are compared; whatever the first two ids hold is ignored.
bool liked_material(unit_soulst &soul, int16_t mat_type, int32_t mat_index, bool notice)
{
    for (unit_preference *p : soul.preferences) {
        if (!p || p->type != UNIT_PREFERENCE_MATERIAL) continue;
        if (!short_id_matches(p->ids[2], mat_type) || !long_id_matches(p->ids[3], mat_index)) continue;
        if (notice) p->flags |= UNIT_PREFERENCE_NOTICED;
        if (p->flags & UNIT_PREFERENCE_NOTICED) return true;
    }
    return false;
}

// The colours and the shapes the decorations show: a dye's colour, a
// covering's or a band's shape.
void decoration_colors_and_shapes(const itemst &item, std::vector<int32_t> &colors, std::vector<int32_t> &shapes)
{
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return;
    for (const itemimprovementst *imp : made->improvements) {
        if (!imp) continue;
        const dye_blockst *dye = nullptr;
        if (const auto *t = dynamic_cast<const itemimprovement_threadst *>(imp)) dye = &t->dye;
        else if (const auto *c = dynamic_cast<const itemimprovement_colorationst *>(imp)) dye = &c->dye;
        else if (const auto *s = dynamic_cast<const itemimprovement_sewn_imagest *>(imp)) dye = &s->dye;
        if (dye && dye->dye_colors.color >= 0) colors.push_back(dye->dye_colors.color);
        int32_t shape = -1;
        if (const auto *cov = dynamic_cast<const itemimprovement_coveredst *>(imp)) shape = cov->shape;
        else if (const auto *band = dynamic_cast<const itemimprovement_bandsst *>(imp)) shape = band->shape;
        if (shape >= 0) shapes.push_back(shape);
    }
}

// The walk of what a unit carries (or a container holds) for rounds or an
// item: `found` answers at once; quivers and backpacks met are searched
// after the walk, quivers first, each in the same way.
template <typename Found>
const itemst *search_carried(const unitst &unit, const itemst *container, Found found)
{
    std::vector<const itemst *> quivers, backpacks;
    auto consider = [&](const itemst *item) -> bool {
        // The item is tested before it is set aside as a bag, so a quiver or backpack can itself
        // be the answer.
        if (found(item)) return true;
        if (item->get_type() == ITEM_TYPE_QUIVER) quivers.push_back(item);
        else if (item->get_type() == ITEM_TYPE_BACKPACK) backpacks.push_back(item);
        return false;
    };
    if (container) {
        if (container->flags & ITEM_FLAG_HAS_CONTENTS)
            for (general_refst *ref : container->general_refs)
                if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                    if (const itemst *inside = ref->get_item(); inside && consider(inside)) return inside;
    } else {
        for (const unit_inventory_itemst *entry : unit.inventory) {
            if (!entry || !entry->item) continue;
            const int16_t mode = entry->mode;
            // A bag carried in one of these modes is skipped with all it holds, since it never
            // reaches the lists searched afterwards.
            if (mode == INVENTORY_HAULED || mode == INVENTORY_STUCK_IN || mode == INVENTORY_SEWN_INTO) continue;
            if (unit.is_item_held_by_other(*entry->item) || unit.grips_with_item(entry->item)) continue;
            if (consider(entry->item)) return entry->item;
        }
    }
    for (const auto *list : {&quivers, &backpacks})
        for (const itemst *bag : *list)
            if (const itemst *hit = search_carried(unit, bag, found)) return hit;
    return nullptr;
}

// Whether the container holds the item at any depth.
bool contains_deep(const itemst &container, const itemst &item)
{
    if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return false;
    for (general_refst *ref : container.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        const itemst *inside = ref->get_item();
        if (!inside) continue;
        if (inside->id == item.id || contains_deep(*inside, item)) return true;
    }
    return false;
}

}  // namespace

itemst *get_weapon_item(const unitst &unit, bool main_hand_first)
{
    if (unit.flags1 & UNIT_FLAGS1_NO_ITEM_WEAPON) return nullptr;
    // During an execution only the first hauled entry is considered; without one the answer is
    // null, even if the unit has a weapon in its grasp.
    if (unit.current_job && unit.current_job->job_type == JOB_GEAR_EXECUTE_CRIMINAL) {
        for (const unit_inventory_itemst *entry : unit.inventory)
            if (entry && entry->mode == INVENTORY_HAULED) return entry->item;
        return nullptr;
    }
    // The best class held: 2 weapons, 1 tools, 0 anything else.
    auto rank = [](const itemst &item) {
        const int16_t type = item.get_type();
        return type == ITEM_TYPE_WEAPON ? 2 : type == ITEM_TYPE_TOOL ? 1 : 0;
    };
    // Starting below the lowest rank lets an item of rank 0 become a candidate when nothing better
    // is held.
    int best = -1;
    std::vector<itemst *> candidates;
    for (const unit_inventory_itemst *entry : unit.inventory) {
        if (!entry || !entry->item || entry->mode != INVENTORY_WEAPON) continue;
        itemst *item = entry->item;
        const int r = rank(*item);
        // Only a true weapon in the preferred grasp ends the search early. A tool there still
        // loses to a weapon held in another grasp.
        if (main_hand_first && r == 2 && unit.preferred_grasp_part >= 0 &&
            entry->body_part_id == unit.preferred_grasp_part)
            return item;
        if (r < best) continue;
        // A better class throws out all that was gathered before it: a tool followed by two
        // weapons leaves just the two weapons to choose from.
        if (r > best) {
            best = r;
            candidates.clear();
        }
        candidates.push_back(item);
    }
    if (candidates.empty()) return nullptr;
    // The first candidate in inventory order is taken here, and a single candidate uses up no
    // random number.
    if (main_hand_first || candidates.size() == 1) return candidates[0];
    return candidates[random_below(uint32_t(candidates.size()))];
}

void check_pickup_equipment(unitst &unit)
{
    const jobst *job = unit.current_job;
    if (!job || job->job_type != JOB_GEAR_PICKUP_EQUIPMENT || job->items.empty()) return;
    const itemst *item = job->items[0] ? job->items[0]->item : nullptr;
    const itemdef_weaponst *def = weapon_definition(item);
    if (!def) return;
    // Woodcutting is tested first, so a unit with both labors on is held to the axe. With neither
    // on, no digging or felling tool suits and the job is cancelled.
    const int16_t needed = unit.labors[LABOR_CUTWOOD] ? int16_t(SKILL_AXE)
                           : unit.labors[LABOR_MINE]  ? int16_t(SKILL_MINING)
                                                      : int16_t(SKILL_NONE);
    // A weapon that has a ranged skill is judged by it; the melee skill counts only when there is
    // none.
    const int16_t skill = def->range_skill != -1 ? def->range_skill : def->melee_skill;
    // Only the digging and felling tools answer to labors: the other weapons
    // are fetched for the squads, whose pickups must stand.
    if (skill != SKILL_MINING && skill != SKILL_AXE) return;
    // An axe must also have an edge above 0; a pick is accepted on its skill alone.
    const bool suits = skill == needed && (needed != SKILL_AXE || item->get_edge() > 0);
    if (suits) return;
    job_cancel_reasonst reason;
    reason.kind = JOB_CANCEL_EQUIPMENT_MISMATCH;
    unit.cancel_job(true, 0, false, &reason);
}

// All four ids must match on the same like. As with the other matchers, an unnoticed match is
// passed over unless `notice` is set, and the flag it then sets stays on the soul for later calls.
bool has_preference_for(unitst &unit, int16_t kind, int16_t item_type, int16_t subtype, int16_t mat_type,
                        int32_t mat_index, bool notice)
{
    if (!unit.current_soul) return false;
    for (unit_preference *p : unit.current_soul->preferences) {
        if (!p || p->type != kind) continue;
        if (!short_id_matches(p->ids[0], item_type) || !short_id_matches(p->ids[1], subtype) ||
            !short_id_matches(p->ids[2], mat_type) || !long_id_matches(p->ids[3], mat_index))
            continue;
        // A like of any item is a like of the things made of a plain material.
        if (kind == UNIT_PREFERENCE_ITEM && int16_t(p->ids[0] & 0xFFFF) == -1 &&
            !item_type_has_plain_material(item_type))
            continue;
        if (notice) p->flags |= UNIT_PREFERENCE_NOTICED;
        if (p->flags & UNIT_PREFERENCE_NOTICED) return true;
    }
    return false;
}

// The whole value is added again for each match. An item worth 50 whose material and kind are both
// liked comes to 100, and one more improvement of a liked material makes it 150.
int32_t appraise_item_by_preferences(unitst &unit, const itemst &item, int16_t mode, bool notice)
{
    unit_soulst *soul = unit.current_soul;
    if (!soul) return 0;
    const int32_t v = item.get_value(nullptr);
    int32_t total = 0;
    const int16_t type = item.get_type();
    if (type == ITEM_TYPE_FOOD) {
        if (mode == APPRAISE_FOOD)
            if (const auto *meal = dynamic_cast<const item_foodst *>(&item))
                for (const item_food_ingredientst *ing : meal->ingredients)
                    if (ing && has_preference_for(unit, UNIT_PREFERENCE_FOOD, ing->item_type, ing->item_subtype,
                                                  ing->mat_type, ing->mat_index, notice))
                        total += v;
    } else if (mode == APPRAISE_FOOD) {
        if (has_preference_for(unit, UNIT_PREFERENCE_FOOD, type, item.get_subtype(), item.get_mat_type(),
                               item.get_mat_index(), notice))
            total += v;
    } else {
        if (liked_material(*soul, item.get_mat_type(), item.get_mat_index(), notice)) total += v;
        if (has_preference_for(unit, UNIT_PREFERENCE_ITEM, type, item.get_subtype(), item.get_mat_type(),
                               item.get_mat_index(), notice))
            total += v;
        if (const auto *made = dynamic_cast<const item_constructedst *>(&item))
            for (const itemimprovementst *imp : made->improvements)
                if (imp && liked_material(*soul, imp->mat_type, imp->mat_index, notice)) total += v;
    }
    // What the item shows counts only when the like is already known.
    const int16_t race = item.get_race();
    // An item of the unit's own race gains nothing here, even if that creature is liked.
    if (race != -1 && race != unit.race && liked_by_first_id(*soul, UNIT_PREFERENCE_CREATURE, race, false)) total += v;
    std::vector<int32_t> colors, shapes;
    decoration_colors_and_shapes(item, colors, shapes);
    for (size_t i = colors.size(); i-- > 0;)
        if (liked_by_first_id(*soul, UNIT_PREFERENCE_COLOR, colors[i], false)) total += v;
    for (size_t i = shapes.size(); i-- > 0;)
        if (liked_by_first_id(*soul, UNIT_PREFERENCE_SHAPE, shapes[i], false)) total += v;
    return total;
}

// The flag is cleared first, so it is true only when a nocked or loaded round is returned; a round
// from the search leaves it false and still has to be put to the weapon.
itemst *find_ammo_for_weapon(const unitst &unit, const itemst *weapon, const itemst *container, bool &already_loaded)
{
    already_loaded = false;
    const itemdef_weaponst *def = weapon_definition(weapon);
    if (!def) return nullptr;
    // A weapon whose skill is a keepstead labor is only fired by those let
    // to do that work; the fighting skills have no labor and never stop here.
    const int16_t skill = def->range_skill != -1 ? def->range_skill : def->melee_skill;
    const int32_t labor = get_skill_labor(skill);
    // The range test comes before the labor is used as an index, and a skill with a labor outside
    // the range passes freely. Outside keepstead mode the labors are not asked at all.
    if (labor >= 0 && labor < UNIT_LABOR_COUNT && gamemode == GAMEMODE_KEEPSTEAD && !unit.labors[labor])
        return nullptr;
    const std::string &ammo_class = def->ammo_token;
    if (def->ammo_hold == ITEMDEF_AMMO_HOLD_NOCKED) {
        // The entry's wound_id holds the id of the weapon the round is nocked on, so a round
        // nocked on another weapon is passed over.
        for (const unit_inventory_itemst *entry : unit.inventory)
            if (entry && entry->mode == INVENTORY_NOCKED && entry->wound_id == weapon->id &&
                is_round_of(entry->item, ammo_class)) {
                already_loaded = true;
                return entry->item;
            }
    } else if (def->ammo_hold == ITEMDEF_AMMO_HOLD_LOADED && (weapon->flags & ITEM_FLAG_HAS_CONTENTS)) {
        // The references are walked from the end, so of several loaded rounds the one listed last
        // is returned.
        for (size_t i = weapon->general_refs.size(); i-- > 0;) {
            general_refst *ref = weapon->general_refs[i];
            if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            itemst *inside = ref->get_item();
            if (is_round_of(inside, ammo_class)) {
                already_loaded = true;
                return inside;
            }
        }
    }
    // Without this return, a weapon that names no class would match any round whose own class is
    // empty.
    if (ammo_class.empty()) return nullptr;
    return const_cast<itemst *>(
        search_carried(unit, container, [&](const itemst *item) { return is_round_of(item, ammo_class); }));
}

// Shares the search order and the exclusions of find_ammo_for_weapon. An item inside any container
// other than a quiver or backpack is not reached, though holds_item_loose would find it.
bool can_reach_item(const unitst &unit, const itemst *item, const itemst *container)
{
    if (!item) return false;
    return search_carried(unit, container, [&](const itemst *met) { return met == item; }) != nullptr;
}

bool holds_item_loose(const unitst &unit, const itemst &item, const itemst *container)
{
    if (container) return contains_deep(*container, item);
    for (const unit_inventory_itemst *entry : unit.inventory) {
        if (!entry || !entry->item) continue;
        if (entry->item == &item) {
            const int16_t mode = entry->mode;
            // The range test relies on the order of the inventory modes from INVENTORY_WORN to
            // INVENTORY_STUCK_IN; a mode added between them would count as not loose.
            return !((mode >= INVENTORY_WORN && mode <= INVENTORY_STUCK_IN) || mode == INVENTORY_SEWN_INTO ||
                     mode == INVENTORY_STRAPPED);
        }
        // The mode of the outer item is not asked, so something inside a worn backpack counts as
        // loose although the backpack itself does not.
        if (contains_deep(*entry->item, item)) return true;
    }
    return false;
}
