// The contact record's resistance factor, the depth share that gets past
// armour skill and the coverage chance of worn items.

#include "units/combat/material_contact.h"

#include <algorithm>

#include "core/random.h"
#include "defs/material/layer_contest.h"
#include "defs/item_types.h"

// A neutral roll of 0 with a force fraction of 1/1 gives 1000, which is no change. The roll's part
// tops out at 2000 from a roll of 500 and bottoms out at 1 from -500 down. With a multiplier of 3
// and a divisor of 2, a roll of 0 gives 1500.
int64_t material_contactst::resistance_factor() const
{
    const int64_t roll = std::clamp<int64_t>(2 * strength_roll + 1000, 1, 2000);
    const int64_t divisor = force_divisor < 1 ? 1 : force_divisor;
    return std::clamp<int64_t>(roll * force_multiplier / divisor, 1, 100000);
}

// Copies the record into a layer contest, runs it and copies the results back. Edge, momentum and
// penetration are overwritten with what is left, so the next target meets a weakened strike; the
// caller must set the target's fields anew before each call.
void material_contactst::resolve()
{
    layer_contestst c;
    c.striker_material = striking_material;
    c.layer_material = target_material;
    c.edge = edge_area;
    c.combat_value_a = work;
    c.striker_amount = striking_volume;
    c.layer_amount = target_volume;
    c.combat_value_b = striking_volume_copy;
    c.contact_step = target_thickness;
    c.combat_value_c = striking_density;
    c.layer_solid_density = target_density;
    c.combat_value_d = striking_mass;
    c.striker_reserve = target_mass;
    c.momentum = momentum;
    c.force_term = strength_roll;
    // Negative values become 0 before the cast, since they would otherwise wrap to huge unsigned
    // numbers.
    c.scale_divisor = uint64_t(std::max<int64_t>(force_divisor, 0));
    c.scale_multiplier = uint64_t(std::max<int64_t>(force_multiplier, 0));
    c.combat_value_e = contact_area;
    c.combat_value_f = struck_area;
    c.striker_strain_floor = striking_flexible;
    c.layer_strain_floor = flexible_target;
    c.layer_shear_cap = yield_capped;
    c.contact = penetration;
    c.resolve();
    edge_area = c.edge;
    momentum = c.momentum;
    penetration = c.contact;
    target_shear_yield = c.cut_yield_strain;
    target_shear_fracture = c.cut_fracture_strain;
    target_cut_through = c.cut_percent;
    target_impact_yield = c.layer_dent_yield_strain;
    target_impact_fracture = c.layer_dent_fracture_strain;
    target_smash_through = c.layer_dent_percent;
    striking_shear_yield = striking_shear_fracture = striking_cut_through = 0;
    striking_impact_yield = c.striker_dent_yield_strain;
    striking_impact_fracture = c.striker_dent_fracture_strain;
    striking_smash_through = c.striker_dent_percent;
}

namespace {

// The cap equals 100 times the wear per percent, so fracture stress alone, capped from 201600 up,
// counts at most as much as a full 100 percent break-through.
constexpr int64_t WEAR_PER_PERCENT = 8064;
constexpr int64_t WEAR_STRESS_CAP = 806400;

int64_t wear_from_stress(int64_t stress) { return stress > 0 ? std::min(4 * stress, WEAR_STRESS_CAP) : 0; }
int64_t wear_from_percent(int64_t percent) { return percent > 0 ? percent * WEAR_PER_PERCENT : 0; }

}  // namespace

// Takes the larger of the two wears, not their sum. For a weapon, 1 percent gives 8064 and so 80,
// while a stress of 10 gives 40, which divides to 0 and is raised to 1.
int64_t material_contactst::striking_wear(bool weapon) const
{
    const int64_t w = std::max(wear_from_percent(striking_smash_through), wear_from_stress(striking_impact_fracture));
    if (w <= 0) return 0;
    return weapon ? std::max<int64_t>(1, w / 100) : w;
}

// The worst single result decides. Yield values are left out, so a target that is bent but not
// fractured or broken through takes no wear.
int64_t material_contactst::target_wear() const
{
    return std::max({wear_from_percent(target_cut_through), wear_from_percent(target_smash_through),
                     wear_from_stress(target_shear_fracture), wear_from_stress(target_impact_fracture)});
}

// A roll of 100 at quality 5 becomes 200; 2000 uses add 20 percent and a time worn of 6048000 adds
// 5, giving 250. Both bonuses are capped, at three times and then twice the roll.
int64_t armour_item_roll(int64_t armour_roll, int32_t quality_level, int32_t uses, int32_t time_worn)
{
    int64_t e = armour_roll;
    const int32_t q = std::clamp(quality_level, 0, 10);
    if (q >= 1) e = e * (5 + q) / 5;
    const int64_t familiarity = std::clamp<int64_t>(int64_t(uses) / 100 + int64_t(time_worn) / 1209600, 0, 100);
    return e * (familiarity + 100) / 100;
}

int32_t compute_strike_depth_share(int32_t armour_roll, int32_t min_armour_tenth, int32_t depth,
                                   int32_t depth_modifier)
{
    const int32_t f = std::max(armour_roll / 10, min_armour_tenth);
    int64_t share = 20;
    // A tenth below 1 keeps the full share of 20 and stays out of the division. Otherwise, depth
    // 50 against a tenth of 20 gives 30 / 3 + 50 / 20, which is 12.
    if (f >= 1) share = std::max<int64_t>(0, (int64_t(depth) - f) / 3 + depth / f);
    // Skill far past the strike's reach flattens what little gets through.
    if (int64_t(f) + 50 > 99) share /= (int64_t(f) + 50) / 50;
    // The two additions are independent, so a share of 0 can still let something through.
    if (random_one_in(3)) share += random_below(11);
    if (random_one_in(4)) share += random_below(11);
    // Limited before the modifier too, so that halving a raw 30 gives 10 and not 15.
    share = std::clamp<int64_t>(share, 0, 20);
    if (f >= 1) {
        switch (depth_modifier) {
        case -2: share /= 4; break;
        case -1: share /= 2; break;
        case 0: break;
        case 1: share *= 2; break;
        case 2: share *= 4; break;
        // Beyond two steps the share is no longer scaled: -3 stops everything and 3 lets the full
        // 20 through, whatever was rolled.
        default: share = depth_modifier < -2 ? 0 : 20; break;
        }
        share = std::clamp<int64_t>(share, 0, 20);
    }
    return int32_t(share);
}

// Only the five definition-backed kinds look at the last two arguments; the fixed values hold even
// when the subtype is not valid.
int32_t armour_item_coverage(int16_t item_type, bool subtype_valid, int32_t definition_coverage)
{
    switch (item_type) {
    case ITEM_TYPE_ARMOR:
    case ITEM_TYPE_SHOES:
    case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_PANTS: return subtype_valid ? definition_coverage : 0;
    case ITEM_TYPE_AMULET:
    case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET: return 1;
    case ITEM_TYPE_CROWN: return 20;
    case ITEM_TYPE_BACKPACK:
    case ITEM_TYPE_SPLINT: return 50;
    case ITEM_TYPE_QUIVER: return 30;
    case ITEM_TYPE_ORTHOPEDIC_CAST: return 100;
    default: return 0;
    }
}
