// Hostile creatures set off toward the nearest unit they regard as an enemy,
// and thieves and curious creatures pick the item they go after.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The item that holds this one inside it, or null.
itemst *holding_item(itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
    return nullptr;
}

// Shown in a display building: building-bound through a display link.
bool is_on_display(const itemst &item)
{
    if (!(item.flags & ITEM_FLAG_IN_BUILDING)) return false;
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_DISPLAY_FURNITURE) return true;
    return false;
}

int32_t item_volume(const itemst &item)
{
    return (int32_t)(((int64_t)item.get_base_volume() * item.get_stack_size()) >> item.get_volume_shift());
}

int16_t item_maker_race(const itemst &item)
{
    const auto *made = dynamic_cast<const item_craftedst *>(&item);
    return made ? made->maker_race : (int16_t)-1;
}

bool is_loose_fluid_kind(int16_t type)
{
    return type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_LIQUID_MISC;
}

bool is_thief(const unitst &u) { return u.profession == 100 || u.profession == 101; }

bool has_group_link(const unitst &u)
{
    return u.group_link.id != -1 || u.group_link.second != -1 || u.group_link.third != -1;
}

constexpr uint32_t UNTAKEABLE_ITEM_FLAGS = 0x400c12u;
constexpr uint32_t DESIGNATION_OUTSIDE_BIT = 1u << 15;

// Whether the item may be taken by the unit in this pass, and at which place.
bool may_take(itemst &item, unitst &u, int32_t pass, int32_t weight_limit, int16_t x, int16_t y, int16_t z)
{
    if (item.flags & UNTAKEABLE_ITEM_FLAGS) return false;
    if (pass != 1 && is_loose_fluid_kind(item.get_type())) return false;
    if (is_on_display(item)) return false;
    if (item.flags & ITEM_FLAG_IN_CONTAINER) {
        itemst *box = holding_item(item);
        if (box && holding_item(*box)) return false;
    }
    int16_t ix, iy, iz;
    item.get_map_position(ix, iy, iz);
    if (ix == -30000 || !u.can_reach_tile(ix, iy, iz, false)) return false;
    if (is_thief(u)) {
        if (item_maker_race(item) == u.race) return false;
    } else if (!has_group_link(u)) {
        const map_blockst *block = world.get_map_block(ix, iy, iz);
        if (!block || (block->designation[ix & 15][iy & 15] & DESIGNATION_OUTSIDE_BIT)) return false;
    }
    if (!(item.flags & ITEM_FLAG_WEIGHT_VALID)) item.get_total_weight();
    if (item_volume(item) > weight_limit) return false;
    return x == -30000 || (ix == x && iy == y && iz == z);
}

} // namespace

bool caste_lacks_ambushpredator(int32_t race, int32_t caste)
{
    if (!world.raws.creatures.get_caste(race, caste)) return true;
    return !world.raws.creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_AMBUSHPREDATOR);
}

itemst *choose_item_to_take(int16_t x, int16_t y, int16_t z, unitst &u)
{
    const int32_t size_area = (int32_t)std::pow((double)std::max(u.size_base, 0), 2.0 / 3.0);
    const int32_t weight_limit = std::max(size_area / 20, 30);
    const bool eater = u.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_EATER);
    const bool guzzler = u.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_GUZZLER);
    const bool goods = u.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_ITEM) || is_thief(u);
    static constexpr int32_t lists[6] = {WORLD_ITEM_LIST_EDIBLE,     WORLD_ITEM_LIST_DRINK_STOCK,
                                         WORLD_ITEM_LIST_SMALL_GOODS, WORLD_ITEM_LIST_ARMOR_STOCK,
                                         WORLD_ITEM_LIST_WEAPON_STOCK, WORLD_ITEM_LIST_CLOTHING};
    std::vector<itemst *> best;
    int32_t best_value = 0;
    for (int32_t pass = 0; pass < 6; ++pass) {
        if (pass == 0 && !eater) continue;
        if (pass == 1 && !guzzler) continue;
        if (pass >= 2 && !goods) break;
        const std::vector<itemst *> *list = world.items.list(lists[pass]);
        if (!list) continue;
        for (itemst *item : *list) {
            if (!item || !may_take(*item, u, pass, weight_limit, x, y, z)) continue;
            const int32_t value = item->get_value(nullptr);
            if (best.empty() || value > best_value) {
                best.clear();
                best_value = value;
            } else if (value < best_value) {
                continue;
            }
            best.push_back(item);
        }
    }
    if (best.empty()) return nullptr;
    return best[random_below((uint32_t)best.size())];
}

void unitst::propose_attack_nearest_enemy(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    constexpr uint32_t skipped = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN | UNIT_FLAGS1_CAGED;
    // Kept from call to call (the decision runs on the simulation thread
    // only), so that the search allocates nothing once it has grown.
    static std::vector<unitst *> nearest;
    nearest.clear();
    int32_t best = 100000;
    const std::vector<unitst *> &active = world.units_active;
    // The walk reads two words of each of thousands of large records, each
    // far from the last: asking for them a few units ahead lets the reads
    // overlap instead of waiting on memory one by one.
    constexpr size_t AHEAD = 16;
    for (size_t i = 0; i < active.size(); ++i) {
        if (i + AHEAD < active.size() && active[i + AHEAD]) __builtin_prefetch(&active[i + AHEAD]->flags1);
        unitst *other = active[i];
        if (!other || (other->flags1 & skipped) || other == this) continue;
        const int32_t dz = std::abs(other->pos.z - pos.z);
        const int32_t dx = other->pos.x - pos.x, dy = other->pos.y - pos.y;
        // Farther for sure (the root would reach best - dz + 1): no root taken.
        const int64_t room = (int64_t)best - dz + 1;
        if (dz > best || (int64_t)dx * dx + (int64_t)dy * dy >= room * room) continue;
        const int32_t d = (int16_t)(dz + planar_distance(dx, dy));
        // The distance first: the enemy test is the dearer one.
        if (d > best || !is_hostile_to(*other)) continue;
        if (d < best) {
            nearest.clear();
            best = d;
        } else if (d > best) {
            continue;
        }
        nearest.push_back(other);
    }
    if (nearest.empty()) return;
    unitst *target = nearest[random_below((uint32_t)nearest.size())];
    if (!choice.offer(BEHAVIOUR_GO_TO_AREA_2, PRIORITY_MAIN)) return;
    choice.x = target->pos.x, choice.y = target->pos.y, choice.z = target->pos.z;
}
