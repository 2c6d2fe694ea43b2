// Hostile creatures set off toward the nearest unit they regard as an enemy,
// and thieves and curious creatures pick the item they go after.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#include "units/active_unit_index.h"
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

namespace {

constexpr uint32_t NOT_A_TARGET_FLAGS =
    UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN | UNIT_FLAGS1_CAGED;

// Appends the places whose distance lies in [lo, hi], each as its distance
// (raised to be unsigned) above its place, so that a sort orders them by
// distance and then by place.
void gather_band(const std::vector<int32_t> &distance, int32_t lo, int32_t hi, std::vector<uint64_t> &band)
{
    auto add = [&](size_t place) {
        band.push_back(uint64_t(uint32_t(distance[place] - INT16_MIN)) << 32 | uint64_t(place));
    };
    size_t i = 0;
#if defined(__SSE2__)
    // Most places lie outside the band: four are tested at once.
    const __m128i below = _mm_set1_epi32(lo - 1), above = _mm_set1_epi32(hi == INT32_MAX ? hi : hi + 1);
    for (; i + 4 <= distance.size(); i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(distance.data() + i));
        const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(d, below), _mm_cmplt_epi32(d, above));
        for (int mask = _mm_movemask_ps(_mm_castsi128_ps(in)); mask != 0; mask &= mask - 1)
            add(i + size_t(__builtin_ctz(unsigned(mask))));
    }
#endif
    for (; i < distance.size(); ++i)
        if (distance[i] >= lo && distance[i] <= hi) add(i);
}

// The listed units at the smallest distance among those the unit may go
// for, in list order. The compact index gives every distance; the records
// are read in order of distance, one distance at a time, so that only the
// nearest units, and those nearer still that fail the tests, are read at
// all. This finds what the walk in list order that keeps the nearest seen
// finds: every unit at the smallest passing distance, in list order.
// Returns false when a unit read does not stand where its entry says (a
// move that did not go through note_unit_moved); the caller asks
// again with the index made anew.
bool nearest_enemies(unitst &u, const active_unit_indexst &index, std::vector<unitst *> &nearest)
{
    static std::vector<int32_t> distance;
    static std::vector<uint64_t> band;
    nearest.clear();
    const size_t self = active_unit_place(index, u);
    const int32_t least = active_unit_distances(index, u.pos.x, u.pos.y, u.pos.z, self, distance);
    size_t left = index.units.size() - (self < index.units.size() ? 1 : 0);
    // The smallest distance first, then bands of distances of doubling
    // width: units nearer than the first enemy cost a pass over the
    // distances for each band, not a record read each. A band of one
    // distance is gathered in place order already.
    int64_t lo = least;
    for (int64_t width = 1; left > 0 && lo <= INT16_MAX; width = width == 1 ? 4 : width * 2) {
        const int64_t hi = std::min<int64_t>(lo + width - 1, INT16_MAX);
        band.clear();
        gather_band(distance, int32_t(lo), int32_t(hi), band);
        if (hi > lo) std::sort(band.begin(), band.end());
        left -= std::min(left, band.size());
        for (size_t k = 0; k < band.size();) {
            const uint64_t level = band[k] >> 32;
            for (; k < band.size() && band[k] >> 32 == level; ++k) {
                const size_t place = size_t(band[k] & 0xffffffffu);
                unitst *other = index.units[place];
                if (!other || other == &u) continue;
                if (other->pos.x != index.x[place] || other->pos.y != index.y[place] ||
                    other->pos.z != index.z[place])
                    return false;
                if ((other->flags1 & NOT_A_TARGET_FLAGS) || !u.is_hostile_to(*other)) continue;
                nearest.push_back(other);
            }
            if (!nearest.empty()) return true;
        }
        lo = hi + 1;
    }
    return true;
}

}  // namespace

void nearest_enemies_of(unitst &unit, std::vector<unitst *> &nearest)
{
    if (!nearest_enemies(unit, current_active_unit_index(), nearest)) {
        note_active_units_changed();
        nearest_enemies(unit, current_active_unit_index(), nearest);
    }
}

void unitst::propose_attack_nearest_enemy(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if (choice.priority >= PRIORITY_MAIN) return;
    // Kept from call to call (the decision runs on the simulation thread
    // only), so that the search allocates nothing once it has grown.
    static std::vector<unitst *> nearest;
    nearest_enemies_of(*this, nearest);
    if (nearest.empty()) return;
    unitst *target = nearest[random_below((uint32_t)nearest.size())];
    if (!choice.offer(BEHAVIOUR_GO_TO_AREA_2, PRIORITY_MAIN)) return;
    choice.x = target->pos.x, choice.y = target->pos.y, choice.z = target->pos.z;
}
