// A unit's weight from its tissue layers and what it carries.

#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/material_vocab.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

constexpr int16_t FLESH = 3;
constexpr int16_t DENSE = 10;

// One part of skin, fat and bone (thickness 1, 2 and 7) of one material of
// density 1000: at body size 10000 they weigh 10, 20 and 70.
class unit_weight : public local_map_test {
protected:
    unit_weight()
    {
        make_map(1, 1, 1);
        add_builtin(FLESH, 60001, 60001)->solid_density = 1000;
        auto *part = new caste_body_partst();
        // Equal to total_relsize below, so this one part takes the whole body size.
        part->relsize = 1000;
        const int32_t thickness[] = {1, 2, 7};
        for (int32_t i = 0; i < 3; ++i) {
            auto *tissue = new tissuest();
            tissue->mat_type = FLESH;
            creature.creature().tissue.push_back(tissue);
            auto *layer = new caste_tissue_layerst();
            layer->tissue = i;
            layer->global_index = i;
            layer->relative_thickness = thickness[i];
            part->layers.push_back(layer);
        }
        // The sum 1 + 2 + 7, against which each layer's thickness is measured: the bone has 7/10
        // of the part.
        part->thickness_total = 10;
        creature.caste().body_info.body_parts.push_back(part);
        creature.caste().body_info.total_relsize = 1000;
        auto *dense = new caste_part_appearance_modifierst();
        dense->type = DENSE;
        creature.caste().bp_appearance_modifiers.push_back(dense);
        // The slot lists run in parallel and describe slot 0. It has no bearing on weight until a
        // layer names it in modifier_slots, as the second test does.
        creature.caste().bp_mod_slot_modifier = {0};
        creature.caste().bp_mod_slot_part = {0};
        creature.caste().bp_mod_slot_layer = {0};
        u.race = creature.race;
        u.caste = 0;
        u.body = &creature.caste().body_info;
        u.size = 10000;
        u.body_part_status.assign(1, 0);
        u.layer_status.assign(3, 0);
    }
    int32_t weigh()
    {
        // get_weight returns its stored result while this flag is set, so it is cleared to force a
        // new sum after each change.
        u.flags3 &= ~UNIT_FLAGS3_WEIGHT_VALID;
        return u.get_weight();
    }
    // Declared before the unit and so destroyed after it, because u.body points into this
    // creature's caste.
    one_caste_creature creature;
    unitst u;
};

}  // namespace

TEST_F(unit_weight, EachLayerWeighsItsShareOfThePart)
{
    EXPECT_EQ(weigh(), 100);
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_WEIGHT_VALID);
    u.size = 20000;
    EXPECT_EQ(u.get_weight(), 100) << "cached until made stale";
    EXPECT_EQ(weigh(), 200);
    u.size = 10000;

    u.layer_status[2] = 1;
    // 100 less the bone's 70.
    EXPECT_EQ(weigh(), 30) << "a gone layer weighs nothing";
    u.layer_status[2] = 0;
    creature.creature().tissue[1]->mat_state = MATERIAL_STATE_GAS;
    // The fat's 20 drops out and leaves 10 + 70.
    EXPECT_EQ(weigh(), 80) << "nor a gaseous tissue";
    creature.creature().tissue[1]->mat_state = MATERIAL_STATE_LIQUID;
    // Only the solid density was set for this material, so the fat again adds nothing.
    EXPECT_EQ(weigh(), 80) << "a liquid weighs with a liquid density the material lacks";
    creature.creature().tissue[1]->mat_state = MATERIAL_STATE_SOLID;
    u.body_part_status[0] = 0x2;
    EXPECT_EQ(weigh(), 0) << "a missing part weighs nothing";
}

TEST_F(unit_weight, ADenseLayerWeighsMoreAndAZeroModifierRemovesIt)
{
    creature.caste().body_info.body_parts[0]->layers[2]->modifier_slots = {0};
    u.part_modifiers = {150};
    // The bone goes from 70 to 70 x 150 / 100 = 105, and 10 + 20 + 105 = 135.
    EXPECT_EQ(weigh(), 135) << "the bone at half as much again";
    u.part_modifier_percents = {0};
    // The percentage is applied on top of the modifier, so 0 takes out the bone whatever the 150
    // says.
    EXPECT_EQ(weigh(), 30);
}
