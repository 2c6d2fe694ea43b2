// The plan of what a unit should carry in its current uniform mode: the
// military modes (full uniform, sparring, ranged practice) are rebuilt from
// the squad position, and every rebuild derives what is still to be picked
// up and what is to be dropped. The uniform mode is `item_set_index`, the
// four lists `item_sets`, the pick-up and drop lists `missing_set_items`
// and `extra_item_ids`, and bit 0 of `item_list_flags` asks for a rebuild.

#include <algorithm>
#include <map>
#include <vector>

#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/item.h"
#include "units/combat/item_skills.h"
#include "units/combat/item_skills_rounds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/worn_item_planning.h"
#include "world/world.h"

namespace {

// The quota is soft because a stack is taken whole before the count is tested again: with 25
// wanted and stacks of 20 lying about, the first leaves 5, the second is still taken, and the
// search then stops at -15.
constexpr int32_t UNIFORM_AMMO_QUOTA = 25;

bool is_clothing(int16_t type)
{
    return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
           type == ITEM_TYPE_PANTS;
}

bool is_jewellery(int16_t type)
{
    return type == ITEM_TYPE_AMULET || type == ITEM_TYPE_RING || type == ITEM_TYPE_EARRING ||
           type == ITEM_TYPE_BRACELET;
}

// Whether a piece of clothing still finds a place in the plan, or a piece of
// jewellery a part to go on; other kinds say nothing here.
bool wearable(const unitst &unit, const itemst &item, wear_planst &plan)
{
    // The same plan is handed on from piece to piece, so for clothing the order of the calls
    // decides which piece gets the place. Jewellery leaves the plan alone and needs just one part
    // to go on.
    std::vector<int16_t> parts;
    get_wear_parts(unit, item.get_type(), parts);
    if (is_clothing(item.get_type())) return plan_worn_item(&item, parts, plan);
    return !parts.empty();
}

// The two claim vectors run in parallel, item ids sorted and unit ids at the same positions, so an
// insertion must go into both at one index. A round already claimed keeps its claimant.
void claim_round(squadst &squad, int32_t item_id, int32_t unit_id)
{
    bool present = false;
    const int32_t at = add_unique_to_binary_vector_always_index(item_id, squad.ammunition_claim_items, present);
    if (!present) squad.ammunition_claim_units.insert(squad.ammunition_claim_units.begin() + at, unit_id);
}

// The claimant of a round, -1 when unclaimed.
int32_t round_claimant(const squadst &squad, int32_t item_id)
{
    const int32_t at = get_index_in_binary_vector(item_id, squad.ammunition_claim_items);
    // The second bound keeps the read inside the unit vector should the two vectors differ in
    // length; such a round counts as unclaimed.
    return at >= 0 && size_t(at) < squad.ammunition_claim_units.size() ? squad.ammunition_claim_units[size_t(at)] : -1;
}

// Fills the list with the rounds of the squad's specs of the flag, carried
// first, then lying within reach, up to the soft quota.
void gather_ammunition(unitst &unit, squadst &squad, int32_t spec_flag, std::vector<int32_t> &list)
{
    int32_t quota = UNIFORM_AMMO_QUOTA;
    for_each_carried_round(unit, [&](const itemst &round) {
        for (size_t s = squad.ammunition.size(); s-- > 0;) {
            const ammunition_specst *spec = squad.ammunition[s];
            if (!(spec->flags & spec_flag) || get_index_in_binary_vector(round.id, spec->assigned_items) < 0)
                continue;
            // A carried round counts against the quota even when another unit has claimed it,
            // although it then stays off the list. Carried rounds are not cut off by the quota, so
            // it can be below zero before the search on the ground begins.
            quota -= round.get_stack_size();
            const int32_t claimant = round_claimant(squad, round.id);
            if (claimant == -1) {
                add_unique_to_binary_vector(round.id, list);
                claim_round(squad, round.id, unit.id);
            } else if (claimant == unit.id) {
                add_unique_to_binary_vector(round.id, list);
            }
            // One matching spec is enough; going on would count the same stack again for another
            // spec that holds it.
            break;
        }
        return false;
    });
    // Reached with the quota still open only when the carried rounds did not fill it. Both loops
    // test it, so the search ends within a spec as well as between specs.
    for (size_t s = squad.ammunition.size(); s-- > 0 && quota > 0;) {
        const ammunition_specst *spec = squad.ammunition[s];
        if (!(spec->flags & spec_flag)) continue;
        for (size_t i = spec->assigned_items.size(); i-- > 0 && quota > 0;) {
            const int32_t id = spec->assigned_items[i];
            const int32_t claimant = round_claimant(squad, id);
            if (claimant != -1 && claimant != unit.id) continue;
            const itemst *round = find_world_item(id);
            if (!round || !item_reachable_by(unit, *round)) continue;
            quota -= round->get_stack_size();
            add_unique_to_binary_vector(id, list);
            // For a round this unit had claimed before, the call changes nothing.
            claim_round(squad, id, unit.id);
        }
    }
}

// The melee skills the position's weapon pieces ask for, with how many
// pieces ask for each.
std::map<int16_t, int32_t> melee_skill_tally(const squad_positionst &position)
{
    // Two pieces that ask for the same skill give that skill a count of 2, and
    // take_training_weapons may then hand out two weapons for it. A piece with assigned items is
    // judged by the first of them alone; the subtype is looked at only when nothing is assigned.
    // Ranged pieces keep skill -1 and are not counted.
    std::map<int16_t, int32_t> tally;
    for (const squad_uniform_specst *spec : position.uniform[SQUAD_UNIFORM_WEAPON]) {
        if (!spec) continue;
        int16_t skill = -1;
        if (!spec->assigned_items.empty()) {
            const itemst *item = find_world_item(spec->assigned_items.front());
            if (item && !item_is_ranged_weapon(*item)) skill = item_melee_skill(*item);
        } else if (spec->item_subtype >= 0 && size_t(spec->item_subtype) < world.raws.itemdefs.weapons.size()) {
            const auto &def =
                static_cast<const itemdef_weaponst &>(*world.raws.itemdefs.weapons[size_t(spec->item_subtype)]);
            if (def.range_skill == -1) skill = def.melee_skill;
        }
        if (skill >= 0 && skill <= 148) ++tally[skill];
    }
    return tally;
}

// Moves fitting weapons from the squad's free list to its in-use list and into the unit's list,
// one for each count in the tally. The walk runs from the back so that erasing an entry does not
// shift those still to be visited. Ids whose item is gone are dropped from the free list on the
// way.
void take_training_weapons(squadst &squad, const squad_positionst &position, std::vector<int32_t> &list)
{
    std::map<int16_t, int32_t> tally = melee_skill_tally(position);
    bool took_any = false;
    for (size_t i = squad.training_weapons_free.size(); i-- > 0;) {
        const int32_t id = squad.training_weapons_free[i];
        const itemst *weapon = find_world_item(id);
        if (!weapon) {
            squad.training_weapons_free.erase(squad.training_weapons_free.begin() + ptrdiff_t(i));
            continue;
        }
        if (item_ranged_skill(*weapon) != -1) continue;
        const auto wanted = tally.find(item_melee_skill(*weapon));
        if (wanted == tally.end() || wanted->second <= 0) continue;
        --wanted->second;
        // The real weapons leave the list at the first match and not before, so a unit for which
        // no training weapon fits keeps them. Repeating this at a later match could throw out the
        // training weapon just added.
        if (!took_any) {
            // Sparring is done with training weapons only.
            took_any = true;
            std::erase_if(list, [](int32_t item_id) {
                const itemst *item = find_world_item(item_id);
                return item && item->get_type() == ITEM_TYPE_WEAPON;
            });
        }
        add_unique_to_binary_vector(id, list);
        add_unique_to_binary_vector(id, squad.training_weapons_in_use);
        squad.training_weapons_free.erase(squad.training_weapons_free.begin() + ptrdiff_t(i));
    }
}

// The list is emptied first, so a unit without a squad, or with a position that does not exist,
// ends with an empty plan. The caller then puts what it carries on the drop list, apart from the
// entries left alone.
void rebuild_military_list(unitst &unit, int32_t mode, std::vector<int32_t> &list)
{
    list.clear();
    squadst *squad = unit.squad_id == -1 ? nullptr : find_in_id_vector(world.squads, unit.squad_id);
    if (!squad || unit.squad_position < 0 || size_t(unit.squad_position) >= squad->positions.size()) return;
    const squad_positionst *position = squad->positions[size_t(unit.squad_position)];
    if (!position) return;
    // One plan serves the position's items and then the civilian ones, so the uniform gets its
    // places first and civilian clothes take what remains.
    wear_planst plan;
    for (int32_t id : position->assigned_items) {
        const itemst *item = find_world_item(id);
        if (!item) continue;
        const int16_t type = item->get_type();
        // Weapons, shields and other kinds skip the wear test and are taken as assigned.
        if ((is_clothing(type) || is_jewellery(type)) && !wearable(unit, *item, plan)) continue;
        add_unique_to_binary_vector(id, list);
    }
    if (!(position->flags & SQUAD_POSITION_REPLACES_CLOTHING)) {
        // The civilian list is read as its last rebuild left it; a military mode does not refresh
        // it. Only clothing and jewellery are carried over from it.
        for (int32_t id : unit.item_sets[0]) {
            const itemst *item = find_world_item(id);
            if (!item) continue;
            const int16_t type = item->get_type();
            if ((is_clothing(type) || is_jewellery(type)) && wearable(unit, *item, plan))
                add_unique_to_binary_vector(id, list);
        }
    }
    // This must follow the filling of the list, since it takes out weapons that the position's
    // items put in.
    if (mode == 2) take_training_weapons(*squad, *position, list);
    // Ranged practice gathers combat rounds and then training rounds, and each call starts with
    // its own quota of 25. Without a quiver assigned to the position, no rounds are planned.
    if ((mode == 1 || mode == 3) && position->quiver != -1) gather_ammunition(unit, *squad, SQUAD_AMMO_COMBAT, list);
    if (mode == 3 && position->quiver != -1) gather_ammunition(unit, *squad, SQUAD_AMMO_TRAINING, list);
}

// Aids the body needs stay where they are whatever the plan says.
bool entry_is_left_alone(const unit_inventory_itemst &entry)
{
    // These entries are neither worn nor wielded as equipment, so they must not end up on the drop
    // list.
    if (entry.mode == INVENTORY_HAULED || entry.mode == INVENTORY_STUCK_IN || entry.mode == INVENTORY_SEWN_INTO)
        return true;
    const int16_t type = entry.item->get_type();
    return (type == ITEM_TYPE_SPLINT && entry.mode == INVENTORY_WORN) ||
           (type == ITEM_TYPE_CLOTH && entry.mode == INVENTORY_WRAPPED) ||
           (type == ITEM_TYPE_CRUTCH && entry.mode == INVENTORY_WEAPON) ||
           (type == ITEM_TYPE_ORTHOPEDIC_CAST && entry.mode == INVENTORY_WRAPPED) ||
           (type == ITEM_TYPE_GOBLET && entry.mode == INVENTORY_WEAPON);
}

} // namespace

// Runs only on request: it rebuilds the list of the current mode, then compares it with the
// inventory. What is carried but not planned goes to the drop list, and what is planned but not
// carried to the pick-up list.
void unitst::update_uniform_equipment()
{
    if (!(item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST)) return;
    // The mask keeps the index within the four lists.
    const int32_t mode = item_set_index & 3;
    std::vector<int32_t> &list = item_sets[mode];
    if (mode == 0) update_civilian_equipment();
    else rebuild_military_list(*this, mode, list);

    missing_set_items.clear();
    extra_item_ids.clear();
    // The marks belong to positions in the list, so the list must not change between here and the
    // last loop.
    std::vector<bool> marked(list.size(), false);
    // The position comes from a binary search, which needs the list in id order; the rebuild keeps
    // it so by adding through the sorted insert.
    const auto mark_or_drop = [&](int32_t item_id) {
        const int32_t at = get_index_in_binary_vector(item_id, list);
        if (at >= 0) marked[size_t(at)] = true;
        else add_unique_to_binary_vector(item_id, extra_item_ids);
    };
    std::vector<itemst *> contents;
    for (size_t i = inventory.size(); i-- > 0;) {
        const unit_inventory_itemst *entry = inventory[i];
        if (!entry || !entry->item || entry_is_left_alone(*entry)) continue;
        // Rounds are planned one by one, so those inside a quiver are compared themselves, and the
        // quiver after them. Other containers are not opened here.
        if (entry->item->get_type() == ITEM_TYPE_QUIVER) {
            list_contained_items(*entry->item, contents);
            for (const itemst *round : contents)
                if (round->get_type() == ITEM_TYPE_AMMO) mark_or_drop(round->id);
        }
        mark_or_drop(entry->item->id);
    }
    // Walking the list from the front leaves the pick-up list in id order too.
    for (size_t i = 0; i < list.size(); ++i)
        if (!marked[i]) missing_set_items.push_back(list[i]);
    // With the request cleared, further calls return at once until something sets the bit again.
    item_list_flags &= ~UNIT_EQUIPMENT_UPDATE_REQUEST;
}
