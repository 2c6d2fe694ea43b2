#pragma once
// The contact of a striking material with one target material (an armour item
// or a tissue layer), carried on the stack from one target to the next while a
// strike is resolved, and the share of a strike's depth that gets past armour.

#include <cstdint>

struct materialst;

struct material_contactst {
    const materialst *striking_material = nullptr;
    const materialst *target_material = nullptr;
    int64_t edge_area = 0;  // 0 for a blunt strike
    int64_t work = 0;       // cleared before each contact
    int64_t striking_volume = 0;
    int64_t target_volume = 0;
    int64_t striking_volume_copy = 0;
    int64_t target_thickness = 0;  // armour counts 5
    int64_t striking_density = 0;
    int64_t target_density = 0;
    int64_t striking_mass = 0;
    int64_t target_mass = 0;  // volume x density / 1000, at least 1
    int64_t momentum = 0;     // spent by each contact
    // The defender's roll; raises the cost of yielding and breaking the target.
    int64_t strength_roll = 0;
    int64_t force_divisor = 1, force_multiplier = 1;
    int64_t contact_area = 0;
    int64_t struck_area = 0;  // min(target size, contact area)
    uint8_t striking_flexible = 0;  // the striking material counts a strain at yield of at least 50000
    uint8_t flexible_target = 0;
    uint8_t yield_capped = 0;
    int32_t penetration = 0;  // the edge's remaining reach

    // What the last contact did to the target ...
    int64_t target_shear_yield = 0, target_shear_fracture = 0, target_cut_through = 0;
    int64_t target_impact_yield = 0, target_impact_fracture = 0, target_smash_through = 0;
    // ... and to the striking material (it is never cut).
    int64_t striking_shear_yield = 0, striking_shear_fracture = 0, striking_cut_through = 0;
    int64_t striking_impact_yield = 0, striking_impact_fracture = 0, striking_smash_through = 0;

    // The wear the last contact does to the striking item (a weapon wears a
    // hundredth, at least 1) and to the struck armour item; 0 for none.
    int64_t striking_wear(bool weapon) const;
    int64_t target_wear() const;
    // True when the striking material took any damage in the last contact.
    bool striking_material_damaged() const
    {
        return striking_impact_yield > 0 || striking_impact_fracture > 0 || striking_smash_through > 0 ||
               striking_shear_yield > 0 || striking_shear_fracture > 0 || striking_cut_through > 0;
    }
    // Spends the momentum on the target material: the edge cuts, then the
    // striking material and the target dent, and the twelve results, the
    // momentum left, the edge (0 once the cut stops) and the reach change.
    void resolve();
    // The per-mille factor by which the defender's roll and the force fraction
    // raise the momentum a target costs, 1 .. 100,000.
    int64_t resistance_factor() const;
};

// How much of a strike's depth gets past the struck unit's armour skill, 0 ..
// 20. `armour_roll` is the unit's armour roll, `min_armour_tenth` the
// caller's floor for its tenth, `depth` the strike's depth value and
// `depth_modifier` -3 .. 3 (applied only when the tenth is at least 1). Draws
// the random additions itself.
int32_t compute_strike_depth_share(int32_t armour_roll, int32_t min_armour_tenth, int32_t depth,
                                   int32_t depth_modifier);

// The chance in 100 that a worn or held item of `item_type` comes between a
// blow and the part it covers: the definition's own coverage for body armour
// kinds, fixed values for the small kinds, 0 for the rest or an unknown
// subtype (`subtype_valid` false).
int32_t armour_item_coverage(int16_t item_type, bool subtype_valid, int32_t definition_coverage);

// An armour item's share of its wearer's armour roll: the roll grows by a
// fifth per quality level (level + 5 for an artifact-marked item, 1 .. 10),
// and then by the wearer's familiarity with the item, from its use count and
// the time it was worn, 0 .. 100 percent. The result is the contact's
// strength roll.
int64_t armour_item_roll(int64_t armour_roll, int32_t quality_level, int32_t uses, int32_t time_worn);
