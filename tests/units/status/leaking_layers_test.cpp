// Tissue leaks out of a layer once nothing whole closes it in, spills every
// tick of its countdown and leaves the layer emptied.
#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/tissue_material_vocab.h"
#include "units/status/status_steps.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// The tests set this bit in flags2 whenever they change the skin. It asks advance_leaking_layers
// to work out afresh which layers leak, and the call clears it.
constexpr uint32_t LEAKS_STALE = 1u << 13;
constexpr uint8_t EMPTIED = 1u << 0, LEAKING = 1u << 1;
constexpr int16_t FLUID_MAT_TYPE = 19;

// One part: skin outside, a leaking fluid inside it.
class leaking_layers : public local_map_test {
protected:
    // Builds the smallest body that can leak: one part with two layers, the skin at global index 0
    // and the fluid at 1. The unit's open areas, leak flags and countdowns are all indexed by that
    // global number.
    leaking_layers()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        auto *skin = new tissuest();
        auto *fluid = new tissuest();
        fluid->flags.set_flag(TISSUE_FLAG_LEAKS);
        // Type, index and state together identify the spilled material; spilled() has to ask for
        // the same three values.
        fluid->mat_type = FLUID_MAT_TYPE;
        fluid->mat_index = -1;
        fluid->mat_state = 1;
        // The order matters: layers refer to tissues by position in this list, so the skin must be
        // 0 and the fluid 1.
        creature.creature().tissue.push_back(skin);
        creature.creature().tissue.push_back(fluid);
        auto *part = new caste_body_partst();
        body.body_parts.push_back(part);
        for (int32_t t : {0, 1}) {
            auto *layer = new caste_tissue_layerst();
            layer->tissue = t;
            layer->global_index = t;
            part->layers.push_back(layer);
        }
        // Maps a global layer number back to its part and its place in that part. Both vectors
        // must agree with the loop above.
        body.layer_part = {0, 0};
        body.layer_in_part = {0, 1};
        u.race = creature.race;
        u.caste = 0;
        u.body = &body;
        u.body_part_status.assign(1, 0);
        u.pos = {3, 3, 0};
    }
    // The body is a member of the fixture, so it is detached before the unit is destroyed.
    ~leaking_layers() override { u.body = nullptr; }
    int32_t spilled() const
    {
        return world.get_map_block(3, 3, 0)->get_material_spatter_amount(3, 3, FLUID_MAT_TYPE, -1, 1);
    }

    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
};

}  // namespace

TEST_F(leaking_layers, AWholeOuterLayerHoldsTheFluidIn)
{
    u.flags2 |= LEAKS_STALE;
    advance_leaking_layers(u);
    EXPECT_FALSE(u.flags2 & LEAKS_STALE) << "the layers were looked at";
    // The flags may still be empty when nothing has ever leaked, so the size is tested before
    // indexing.
    EXPECT_TRUE(u.layer_leak_flags.empty() || !(u.layer_leak_flags[1] & LEAKING));
    EXPECT_EQ(spilled(), 0);
}

TEST_F(leaking_layers, ACutSkinLetsTheFluidOutUntilTheLayerIsEmptied)
{
    // Opens the skin, global layer 0, and leaves the fluid layer itself uncut.
    u.layer_open_area = {50, 0};
    u.flags2 |= LEAKS_STALE;
    advance_leaking_layers(u);
    ASSERT_EQ(u.layer_leak_flags.size(), 2u);
    EXPECT_TRUE(u.layer_leak_flags[1] & LEAKING);
    EXPECT_FALSE(u.layer_leak_flags[0] & LEAKING) << "skin does not leak";
    // The first call both starts the leak and spends a tick of it, spilling one unit at once.
    // Fifty more calls take 99 down to 49.
    EXPECT_EQ(u.layer_leak_countdown[1], 99);
    EXPECT_EQ(spilled(), 1);

    // Half-way the body's caches are stale; at the end the layer is empty
    // and nothing more spills.
    u.flags2 |= (1u << 4) | (1u << 5) | (1u << 21);
    for (int i = 0; i < 50; ++i) advance_leaking_layers(u);
    EXPECT_EQ(u.layer_leak_countdown[1], 49);
    EXPECT_FALSE(u.flags2 & ((1u << 4) | (1u << 5)));
    EXPECT_TRUE(u.flags2 & (1u << 21));
    // More calls than the 49 ticks left, so the countdown must stop at 0 and not run below it.
    for (int i = 0; i < 60; ++i) advance_leaking_layers(u);
    EXPECT_EQ(u.layer_leak_countdown[1], 0);
    EXPECT_TRUE(u.layer_leak_flags[1] & EMPTIED);
    EXPECT_FALSE(u.flags2 & (1u << 21));
    const int32_t total = spilled();
    advance_leaking_layers(u);
    EXPECT_EQ(spilled(), total);
    EXPECT_GT(total, 1);
}

TEST_F(leaking_layers, ASkinThatClosesAgainStopsTheLeak)
{
    u.layer_open_area = {50, 0};
    u.flags2 |= LEAKS_STALE;
    advance_leaking_layers(u);
    u.layer_open_area = {0, 0};
    // The closed skin takes effect through a new look at the layers, so the bit has to be set
    // again.
    u.flags2 |= LEAKS_STALE;
    advance_leaking_layers(u);
    EXPECT_FALSE(u.layer_leak_flags[1] & LEAKING);
    // A stopped leak keeps its remaining countdown; it neither runs on nor starts over.
    const int32_t left = u.layer_leak_countdown[1];
    advance_leaking_layers(u);
    EXPECT_EQ(u.layer_leak_countdown[1], left);
}

TEST_F(leaking_layers, AWoundRightThroughTheSkinOpensItAsLongAsItGoesThrough)
{
    // A loaded unit keeps no open areas: the wound itself shows the skin cut.
    unit_woundst &w = *u.add_wound();
    auto *p = new unit_wound_partst();
    p->body_part = 0;
    p->layer = 0;
    p->global_layer_id = 0;
    p->contact_area = 30;
    w.parts.push_back(p);
    // A wound of 99 percent leaves the skin closed, and 100 opens it. The shallow one comes first,
    // so no leak is under way when none is expected.
    for (const auto &[breach, leaks] : {std::pair{99, false}, std::pair{100, true}}) {
        p->penetration_percent = int16_t(breach);
        u.flags2 |= LEAKS_STALE;
        advance_leaking_layers(u);
        EXPECT_EQ(!u.layer_leak_flags.empty() && (u.layer_leak_flags[1] & LEAKING), leaks) << breach;
    }
}
