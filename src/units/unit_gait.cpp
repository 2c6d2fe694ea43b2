// How fast a unit moves: its gait, the delay of its next step and what slows
// it, the delay rolled into whole ticks, and its velocity.

#include <algorithm>
#include <cstdint>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/version.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS2_SWIMMING = 1u << 0;
constexpr uint32_t UNIT_FLAGS3_VERMIN_DASH = 1u << 15;
constexpr uint32_t UNIT_FLAGS3_STRUGGLING = 1u << 18;
// The magma kind of tile_liquid_kind.
constexpr int32_t GAIT_LIQUID_MAGMA = 0x200000;
constexpr int16_t STATUS_BLOOD_THIRST = 46;
// Positions of physical_attrs.
constexpr int32_t ATTR_STRENGTH = 0, ATTR_AGILITY = 1;

// The value of a physical attribute less its rust, never negative.
int32_t gait_attribute_value(const unitst &u, int32_t attr)
{
    const unit_attribute &a = u.physical_attrs[attr];
    return std::max(0, a.value - a.rust);
}

// The order decides when several states hold at once: a hold on a tile or an item beats swimming,
// swimming beats lying down, and a prone unit crawls even if it could fly.
int32_t gait_type_of(unitst &u)
{
    if (u.climb_hold.pos.x != -30000 || u.climb_hold.item_id != -1) return CASTE_GAIT_CLIMB;
    if ((u.flags2 & UNIT_FLAGS2_SWIMMING) || (u.flags3 & UNIT_FLAGS3_STRUGGLING)) return CASTE_GAIT_SWIM;
    if (u.flags1 & UNIT_FLAGS1_PRONE) return CASTE_GAIT_CRAWL;
    if (u.can_fly_now()) return CASTE_GAIT_FLY;
    return CASTE_GAIT_WALK;
}

bool is_body_armor(int16_t type)
{
    return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
           type == ITEM_TYPE_SHOES || type == ITEM_TYPE_PANTS;
}

// The delay the load adds: 2000 per capacity carried beyond the capacity.
int32_t encumbrance_delay(unitst &u, int32_t strength)
{
    const int32_t armor_skill = u.get_effective_skill(SKILL_ARMOR);
    int64_t whole = 0;
    for (unit_inventory_itemst *entry : u.inventory) {
        if (!entry || !entry->item) continue;
        int64_t w = entry->item->get_total_weight();
        if ((entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) &&
            is_body_armor(entry->item->get_type())) {
            // Armor skill lightens only body armor that is worn or wrapped. Below 2 it weighs in
            // full, at 8 it counts 7/16 of its weight, and from 15 on nothing.
            if (armor_skill >= 15) w = 0;
            else if (armor_skill >= 2) w = (w * (15 - armor_skill)) >> 4;
        }
        whole += w;
    }
    int64_t capacity = u.size >= 300000 ? (int64_t)(u.size / 1000) * strength : (int64_t)strength * u.size / 1000;
    // A strength of 0 would give a capacity of 0, and the division below needs at least 1.
    capacity = std::max<int64_t>(capacity, 1);
    const int64_t load = whole * 100;
    if (load <= capacity) return 0;
    int64_t p = std::max<int64_t>((load - capacity) * 2000 / capacity, 1);
    if (gamemode == GAMEMODE_KEEPSTEAD) p = std::min<int64_t>(p, 5000);
    return (int32_t)std::min<int64_t>(p, 99999);
}

} // namespace

// An innate swimmer without skill gets level 1, which lets it count as a swimmer but earns no
// speed in get_move_delay, where the reduction starts at level 2.
int32_t unitst::get_swim_level() const
{
    if (!caste_flags.is_set(CASTE_RAW_FLAG_CAN_SWIM)) return 0;
    const int32_t skill = get_effective_skill(SKILL_SWIMMING);
    if (skill > 0) return skill;
    return caste_flags.is_set(CASTE_RAW_FLAG_CAN_SWIM_INNATE) ? 1 : 0;
}

// `type` is set even when null is returned for a missing body or an index outside the gait list,
// so a caller can still tell how the unit moves.
const caste_gaitst *unitst::get_current_gait(int32_t &type)
{
    type = gait_type_of(*this);
    if (!body) return nullptr;
    // The option the unit moves by now, or its body's own while it has none.
    const int32_t i = gait_in_use[type] >= 0 ? gait_in_use[type] : body->gait_default[type];
    return i >= 0 && (size_t)i < body->gaits[type].size() ? body->gaits[type][(size_t)i] : nullptr;
}

// The delay starts from the gait's speed, or 900 without a gait, and is changed step by step. The
// order matters: a multiplication scales only what was added before it, so the missing stance
// parts, melancholy and load added after the attribute scaling count in full. The result lies
// within 0 to 9999, except that a ghost gets its gait's figure unclamped.
int32_t unitst::get_move_delay(bool train, bool use_buildup, const caste_gaitst **gait_out)
{
    // Training by load waits for the attribute gains of combat.
    (void)train;
    if (gait_out) *gait_out = nullptr;
    if (debug_megafast) return 0;
    update_body_capability_flags();
    int32_t type = CASTE_GAIT_WALK;
    const caste_gaitst *gait = get_current_gait(type);
    if (gait_out) *gait_out = gait;

    int32_t d = 900;
    if (gait) {
        const int32_t t = gait->build_up, b = gait_buildup;
        // While building up, the delay slides from build_up_extra_2 to speed. With a build_up of
        // 10, a buildup of 5, a speed of 900 and a start of 1900 it is (5 * 900 + 5 * 1900) / 10 =
        // 1400.
        if (use_buildup && t > 0 && b < t)
            d = (int32_t)(((int64_t)b * gait->speed + (int64_t)(t - b) * gait->build_up_extra_2) / t);
        else
            d = gait->speed;
    }
    if (flags3 & UNIT_FLAGS3_GHOST) return d;

    // A percentage of 200 turns 900 into 450. At zero or below the division is skipped, which
    // leaves the delay a hundred times longer.
    if (effect_speed_percent != 100) {
        d *= 100;
        if (effect_speed_percent > 0) d /= effect_speed_percent;
    }
    d += effect_speed_add;

    if (flags2 & UNIT_FLAGS2_SWIMMING) {
        const int32_t s = get_swim_level();
        // Level 5 cuts 900 to 900 * 16 / 20 = 720; from level 15 on the factor stays at 6/20.
        if (s >= 2) d = d * (21 - std::min(s, 15)) / 20;
    } else if (tile_liquid_depth > 0) {
        if (tile_liquid_kind == 0) d += tile_liquid_depth * 150;
        else if (tile_liquid_kind == GAIT_LIQUID_MAGMA) d += tile_liquid_depth * 300;
    }
    if (profession == PROFESSION_BABY) d += 3000;
    if (flags3 & UNIT_FLAGS3_VERMIN_DASH) d /= 20;
    // The steps add up: an exhaustion of 4500 passes two of them and costs 400.
    for (int32_t level : {2000, 4000, 6000})
        if (exhaustion >= level) d += 200;
    if (flags2 & UNIT_FLAGS2_GUTS_SPILLED) d += 2000;
    // These hindrances stack, but they count only while the unit is in no soldier mood (-1).
    if (soldier_mood == -1) {
        if (winded > 0) d += 1000;
        if (stunned > 0) d += 1000;
        if (nausea > 0) d += 1000;
        if (dizziness > 0) d += 1000;
        if (fever > 0) d += 1000;
    }
    if (pain >= 100 && soldier_mood != 0 && mood == -1) d += 1000;

    if (has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER)) {
        const int32_t *thirst = get_status_counter(STATUS_BLOOD_THIRST);
        const int32_t v = thirst ? *thirst : 0;
        if (gamemode == GAMEMODE_ADVENTURE) d += v >= 2419200 ? 200 : v >= 1209600 ? 100 : 0;
        else d += v >= 403200 ? 200 : v >= 302400 ? 100 : 0;
    }
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        if (thirst_timer >= 50000) d += 100;
        if (hunger_timer >= 75000) d += 100;
        d += sleepiness_timer >= 150000 ? 200 : sleepiness_timer >= 57600 ? 100 : 0;
    } else {
        d += thirst_timer >= 345600 ? 200 : thirst_timer >= 172800 ? 100 : 0;
        d += hunger_timer >= 2592000 ? 200 : hunger_timer >= 1209600 ? 100 : 0;
        d += sleepiness_timer >= 864000    ? 200
             : sleepiness_timer >= 345600 ? 100
             : sleepiness_timer >= 259200 ? 75
             : sleepiness_timer >= 172800 ? 50
                                          : 0;
    }
    if (relationship_ids[6] != -1) d += 1000;
    // A crutch walker of skill 5 pays 1500, and one of skill 20 or more pays nothing.
    if (type == CASTE_GAIT_WALK && (flags3 & UNIT_FLAGS3_CRUTCH))
        d += 2000 - std::min(get_effective_skill(SKILL_CRUTCH_WALK), 20) * 100;
    if (paralysis >= 1 && paralysis <= 99) d += paralysis * 10;
    if (webbed >= 1 && webbed <= 9) d += webbed * 100;

    // Strength, agility and body weight against the gait: the weakest gets
    // 4/3 of the delay, the strongest 1/2.
    const uint32_t g = gait ? gait->flags : (CASTE_GAIT_FLAG_STRENGTH | CASTE_GAIT_FLAG_AGILITY);
    const bool layers = !gait || (gait->flags & CASTE_GAIT_FLAG_LAYERS_SLOW);
    const int32_t strength = gait_attribute_value(*this, ATTR_STRENGTH);
    // Each factor that counts adds 100 to the floor f and 1900 to the ceiling h_max, so the
    // divisor h_max - f is at least 1800. With strength and agility both 1000 and no layers, h is
    // 2000 between 200 and 3800, and a delay of 900 becomes (1800 * 1200 + 1800 * 450) / 3600 =
    // 825.
    if ((g & (CASTE_GAIT_FLAG_STRENGTH | CASTE_GAIT_FLAG_AGILITY)) || layers) {
        int32_t e = 0, f = 0, h_max = 0;
        if (g & CASTE_GAIT_FLAG_STRENGTH) {
            e = std::min(strength, 1900);
            f += 100;
            h_max += 1900;
        }
        if (g & CASTE_GAIT_FLAG_AGILITY) {
            e += std::min(gait_attribute_value(*this, ATTR_AGILITY), 1900);
            f += 100;
            h_max += 1900;
        }
        if (layers) {
            int32_t j = 1000;
            // A body heavier than its base scores below 1000 and is slowed: a base of 7000 at size
            // 10000 gives 700. The test for size 0 guards the division.
            if (size != size_base && size != 0) j = std::clamp((int32_t)((int64_t)1000 * size_base / size), 100, 1900);
            e += j;
            f += 100;
            h_max += 1900;
        }
        const int32_t h = std::clamp(e, f, h_max);
        d = (int32_t)(((int64_t)(h_max - h) * (4 * d / 3) + (int64_t)(h - f) * (d >> 1)) / (h_max - f));
    }
    if ((flags1 & UNIT_FLAGS1_HIDDEN) && gait && gait->stealth_slows > 0) d += d * gait->stealth_slows / 100;

    // With four stance parts and three usable the cost is 1 * 500 / (4 - 2 - 1) = 500; a crutch
    // stands in for one part. The divisor would be 0 for two parts, hence the minimum of three.
    if (!(flags1 & UNIT_FLAGS1_PRONE) && stance_part_count >= 3) {
        const int32_t n = stance_part_count;
        const int32_t c =
            (n - usable_stance_count - ((flags3 & UNIT_FLAGS3_CRUTCH) ? 1 : 0)) * 500 / (n - n / 2 - 1);
        if (c > 0) d += c;
    }
    if (mood == UNIT_MOOD_MELANCHOLY) d += 8000;
    if (!(flags3 & UNIT_FLAGS3_EQUIPMENT)) d += encumbrance_delay(*this, strength);

    // A unit tied to the adventurer by relationship_ids[5] is never slower than the adventurer.
    // The test against `this` keeps the adventurer's own call from recursing.
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer && world.adventurer != this &&
        !world.units_active.empty() && relationship_ids[5] == world.adventurer->id)
        d = std::min(d, world.adventurer->get_move_delay(false, true, nullptr));
    return std::clamp(d, 0, 9999);
}

int32_t unitst::roll_move_delay()
{
    const int32_t d = get_move_delay(false, true, nullptr);
    int32_t t = d / 100;
    // The remainder becomes a chance of one more tick: a delay of 950 gives 9 or 10 ticks with
    // equal odds. The cooldown is only ever raised, so a longer wait already running stands.
    if ((int32_t)random_below(100) < d % 100) ++t;
    if (move_cooldown < t) move_cooldown = t;
    return t;
}

void unitst::get_velocity(int32_t &x, int32_t &y, int32_t &z)
{
    // The outputs are cleared first, so every early return below reads as standing still.
    x = y = z = 0;
    // A chain of carriers that loops back is cut at a depth no real chain reaches.
    static thread_local int carrier_depth = 0;
    if (flags1 & UNIT_FLAGS1_RIDING) {
        if (relationship_ids[8] == -1 || carrier_depth >= 16) return;
        const int32_t at = id_vector_search(world.units_all, relationship_ids[8]);
        if (at < 0) return;
        // The counter is shared by the nested calls, so each increment must be matched by the
        // decrement after the call; a return between them would use up the limit for later calls
        // on the thread.
        ++carrier_depth;
        world.units_all[(size_t)at]->get_velocity(x, y, z);
        --carrier_depth;
        return;
    }
    // Flights and vehicles give their own speed once projectiles and vehicles
    // are tracked for units; until then such a unit reads still.
    if ((flags1 & UNIT_FLAGS1_PROJECTILE) || (flags3 & ((1u << 19) | (1u << 20)))) return;
    if (gait_buildup == 0 || step_direction == 0) return;
    // A delay of 900 gives 1000000 / 1000 = 1000. The added 100 keeps the divisor above zero when
    // the delay is 0.
    const int32_t v = 1000000 / (get_move_delay(false, true, nullptr) + 100);
    if (v < 1) return;
    const bool north = step_direction & 1, south = step_direction & 2;
    const bool east = step_direction & 4, west = step_direction & 8;
    const bool up = step_direction & 16, down = step_direction & 32;
    const bool vertical_axis = north || south, horizontal_axis = east || west;
    // The factor 256 / 362 is close to one over the square root of two, so a speed of 1000 gives
    // 707 on each of two axes. North is negative y and west negative x.
    const int32_t diag = v * 256 / 362;
    const int32_t flat = vertical_axis && horizontal_axis ? diag : v;
    if (north) y = -flat;
    if (south) y = flat;
    if (east) x = flat;
    if (west) x = -flat;
    const bool moves_flat = vertical_axis || horizontal_axis;
    if (up) z = moves_flat ? diag : v;
    if (down) z = moves_flat ? -diag : -v;
}
