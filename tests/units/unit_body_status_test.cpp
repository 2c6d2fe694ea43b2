// Body-part status from wounds and damaged layers, and the nerve trace that
// gives each part its motor and sensation reach.
#include <gtest/gtest.h>

#include <tuple>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/tissue_material_vocab.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Builds a small body with a brain, a muscled arm and a hand with an organ, and checks what
// update_body_part_status derives from it. Wounds, layer damage, fluid amounts and the missing
// parts go in; status bits per part and the motor and sensation values come out. The tests change
// the unit's fields and then call recompute, because the update skips its work while the unit is
// flagged as current. The enumerators are indexes into body_parts, so their order must match the
// parent table in the constructor.
enum : int32_t { BODY, HEAD, BRAIN, ARM, HAND, PART_COUNT };
// Indexes into the creature's tissue list, in the order the constructor pushes them: the muscular
// tissue first, the functional one second.
enum : int32_t { MUSCLE, ORGAN };

// The unit only borrows the body, which is a member of the fixture, and the destructor detaches it
// before the members are destroyed.
class unit_body_status : public ::testing::Test {
protected:
    unit_body_status()
    {
        for (int16_t flag : {TISSUE_FLAG_MUSCULAR, TISSUE_FLAG_FUNCTIONAL}) {
            auto *t = new tissuest();
            t->flags.set_flag(flag);
            creature.creature().tissue.push_back(t);
        }
        // Each entry is the parent's index, -1 for the root. The hand hangs on the arm and the
        // brain on the head, so losing the arm cuts off the hand but not the brain.
        const int16_t parents[PART_COUNT] = {-1, BODY, HEAD, BODY, ARM};
        for (int32_t i = 0; i < PART_COUNT; ++i) {
            auto *part = new caste_body_partst();
            part->flags.resize(48);
            part->parent = parents[i];
            body.body_parts.push_back(part);
        }
        body.body_parts[BRAIN]->flags.set_flag(BODY_PART_FLAG_THOUGHT);
        // The order of these two calls gives the arm's muscle global layer 0 and the hand's organ
        // layer 1. The layer lists that the tests fill rely on it.
        add_layer(ARM, MUSCLE);
        add_layer(HAND, ORGAN);
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
    }
    ~unit_body_status() override { u.body = nullptr; }
    void add_layer(int32_t part, int32_t tissue)
    {
        auto *layer = new caste_tissue_layerst();
        layer->tissue = tissue;
        // The index is the size of layer_part before this layer is added, so it has to be read
        // before the push below. The 0 pushed to layer_in_part holds only while a part has a
        // single layer.
        layer->global_index = (int32_t)body.layer_part.size();
        body.body_parts[(size_t)part]->layers.push_back(layer);
        body.layer_part.push_back((int16_t)part);
        body.layer_in_part.push_back(0);
    }
    // A wound with one part entry on the first layer of `part`.
    unit_wound_partst &wound_on(int32_t part)
    {
        auto *wound = new unit_woundst();
        auto *entry = new unit_wound_partst();
        entry->body_part = part;
        entry->layer = 0;
        wound->parts.push_back(entry);
        u.wounds.push_back(wound);
        return *entry;
    }
    // Clears the current flag first, since update_body_part_status would otherwise return with the
    // old results still in place.
    void recompute()
    {
        u.flags2 &= ~UNIT_FLAGS2_BODY_STATUS_CURRENT;
        u.update_body_part_status();
    }
    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
};

TEST_F(unit_body_status, TheNervesReachEveryPartFromTheBrain)
{
    recompute();
    for (int32_t i = 0; i < PART_COUNT; ++i) {
        EXPECT_EQ(u.body_part_motor[(size_t)i], 3) << i;
        EXPECT_EQ(u.body_part_sensation[(size_t)i], 3) << i;
        EXPECT_EQ(u.body_part_status[(size_t)i], 0u) << i;
    }
    // The status is input as well as output: a missing part is read from the earlier status, and
    // recomputing must not wipe that bit or bit 12.
    u.body_part_status[ARM] = BODY_PART_STATUS_MISSING | (1u << 12);
    recompute();
    EXPECT_EQ(u.body_part_motor[ARM], 0);
    EXPECT_EQ(u.body_part_motor[HAND], 0);  // its ancestor is missing
    EXPECT_EQ(u.body_part_sensation[HAND], 0);
    EXPECT_EQ(u.body_part_status[ARM], BODY_PART_STATUS_MISSING | (1u << 12));  // kept bits stay

    // Paralysis stills every part but leaves feeling.
    u.body_part_status[ARM] = 0;
    u.paralysis = 100;
    recompute();
    for (int32_t i = 0; i < PART_COUNT; ++i) {
        EXPECT_EQ(u.body_part_motor[(size_t)i], 0) << i;
        EXPECT_EQ(u.body_part_sensation[(size_t)i], 3) << i;
    }
}

// Each case puts one wound on a part with a single layer. In this table a wound on the hand's
// functional layer brings FUNCTION_IMPAIRED and one on the arm's muscle MOTION_IMPAIRED, next to
// the bits of the wound's own flag. Effect level 75 is the first to add FUNCTION_LOST; 74 does
// not.
TEST_F(unit_body_status, WoundsSetTheirBits)
{
    struct casest {
        const char *what;
        int32_t part;
        uint32_t flags;
        int32_t effect_level;
        uint32_t expected;
    } cases[] = {
        {"functional layer at effect 75", HAND, 0, 75,
         BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_FUNCTION_IMPAIRED | BODY_PART_STATUS_FUNCTION_LOST},
        {"functional layer at effect 74", HAND, 0, 74, BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_FUNCTION_IMPAIRED},
        {"bruised tendon", HAND, 1u << 4, 0,
         BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_FUNCTION_IMPAIRED | BODY_PART_STATUS_MOTION_IMPAIRED},
        {"torn ligament", HAND, 1u << 9, 0,
         BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_FUNCTION_IMPAIRED | BODY_PART_STATUS_STRUCTURE_BROKEN},
        {"cut muscle", ARM, 1u << 0, 0,
         BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_MOTION_IMPAIRED | BODY_PART_STATUS_MOTION_LOST},
        {"severed motor nerve", ARM, 1u << 10, 0,
         BODY_PART_STATUS_WOUNDED | BODY_PART_STATUS_MOTION_IMPAIRED | BODY_PART_STATUS_MOTOR_NERVE_SEVERED},
    };
    // The checks after the loop use the wound of the last case, so the severed motor nerve has to
    // stay at the end of the table.
    for (const casest &c : cases) {
        // Wounds left from the case before would add their bits to the exact match. The torn
        // ligament, for example, must not show the MOTION_IMPAIRED of the bruised tendon.
        for (unit_woundst *w : u.wounds) delete w;
        u.wounds.clear();
        unit_wound_partst &entry = wound_on(c.part);
        entry.flags1 = c.flags;
        if (c.effect_level) entry.effect_levels.push_back(c.effect_level);
        recompute();
        EXPECT_EQ(u.body_part_status[(size_t)c.part], c.expected) << c.what;
    }
    // The severed nerve cuts the arm and the hand off from movement only.
    EXPECT_EQ(u.body_part_motor[ARM], 0);
    EXPECT_EQ(u.body_part_motor[HAND], 0);
    EXPECT_EQ(u.body_part_sensation[HAND], 3);
    // A second call without invalidation changes nothing.
    const std::vector<uint32_t> before = u.body_part_status;
    // Changes the wound without clearing the current flag, then calls the update directly, so the
    // earlier status must stand.
    u.wounds.back()->parts[0]->flags1 = 0;
    u.update_body_part_status();
    EXPECT_EQ(u.body_part_status, before);
}

TEST_F(unit_body_status, DestroyedAndDamagedLayers)
{
    // Both lists go by global layer: the arm's muscle is marked in layer_status, while the hand's
    // organ has taken 10000 damage.
    u.layer_status = {1, 0};
    u.layer_damage_a = {0, 10000};
    recompute();
    // The arm's only layer is marked too, yet through layer_status this gives the motion bits
    // alone, without LAYERS_BROKEN or SEVERED.
    EXPECT_EQ(u.body_part_status[ARM], BODY_PART_STATUS_MOTION_LOST | BODY_PART_STATUS_MOTION_IMPAIRED);
    // The hand's only layer is broken through: it has come off as well.
    EXPECT_EQ(u.body_part_status[HAND], BODY_PART_STATUS_LAYERS_BROKEN | BODY_PART_STATUS_SEVERED |
                                            BODY_PART_STATUS_FUNCTION_LOST | BODY_PART_STATUS_FUNCTION_IMPAIRED);
}

TEST_F(unit_body_status, AFluidLayerShortOfItsFluidWeakensItsPart)
{
    // Both layers hold fluids: the arm's muscle and the hand's organ.
    body.nonsolid_layers = {0, 1};
    // At 100 nothing is set, at 99 the part is impaired, and at 49 the ability is lost as well.
    // The muscle shows this as motion, the organ as function.
    for (const auto &[left, arm, hand] :
         {std::tuple{100, 0u, 0u},
          std::tuple{99, uint32_t(BODY_PART_STATUS_MOTION_IMPAIRED), uint32_t(BODY_PART_STATUS_FUNCTION_IMPAIRED)},
          std::tuple{49, uint32_t(BODY_PART_STATUS_MOTION_LOST | BODY_PART_STATUS_MOTION_IMPAIRED),
                     uint32_t(BODY_PART_STATUS_FUNCTION_LOST | BODY_PART_STATUS_FUNCTION_IMPAIRED)}}) {
        u.layer_fluid_amounts = {left, left};
        recompute();
        EXPECT_EQ(u.body_part_status[ARM], arm) << left;
        EXPECT_EQ(u.body_part_status[HAND], hand) << left;
    }
}

TEST_F(unit_body_status, WithoutAThinkingPartEveryConnectedPartIsCutOff)
{
    // The brain is the only part with this flag, so clearing it leaves the nerve trace without a
    // starting point.
    body.body_parts[BRAIN]->flags.clear_flag(BODY_PART_FLAG_THOUGHT);
    recompute();
    for (int32_t i = 0; i < PART_COUNT; ++i) EXPECT_EQ(u.body_part_motor[(size_t)i], 0) << i;
    // A ghost, like an animated dead body, moves every part it still has.
    u.flags3 |= UNIT_FLAGS3_GHOST;
    u.body_part_status[HAND] = BODY_PART_STATUS_MISSING;
    recompute();
    // A ghost's parts get 1, not the 3 that the trace from a brain gives, and the missing hand
    // stays at 0.
    EXPECT_EQ(u.body_part_motor[BODY], 1);
    EXPECT_EQ(u.body_part_motor[ARM], 1);
    EXPECT_EQ(u.body_part_motor[HAND], 0);
}

} // namespace

TEST_F(unit_body_status, APartBrokenThroughComesOff)
{
    // Each list needs one slot per layer, slot 0 for the arm and slot 1 for the hand.
    u.layer_status.assign(2, 0);
    u.layer_damage_a.assign(2, 0);
    u.layer_damage_b.assign(2, 0);
    u.layer_effect_damage.assign(2, 0);
    u.layer_damage_a[0] = 9999;  // the arm's muscle, nearly through
    recompute();
    EXPECT_FALSE(u.body_part_status[ARM] & BODY_PART_STATUS_SEVERED);
    // The limit is inclusive: 9999 leaves the arm on and 10000 takes it off.
    u.layer_damage_a[0] = 10000;
    recompute();
    EXPECT_TRUE(u.body_part_status[ARM] & BODY_PART_STATUS_LAYERS_BROKEN);
    EXPECT_TRUE(u.body_part_status[ARM] & BODY_PART_STATUS_SEVERED);
    // The hand hangs on the severed arm, but the bit is set only on the part whose own layers
    // broke.
    EXPECT_FALSE(u.body_part_status[HAND] & BODY_PART_STATUS_SEVERED);
    EXPECT_FALSE(u.is_body_part_severed(BODY, false)) << "no layers: nothing to break";
}
