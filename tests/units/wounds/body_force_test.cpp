// A force on a held body part: bruises below the yield, strains past it,
// breaks at the fracture, and a part whose connecting layers all break
// comes away.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature/tissue.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/material/material_registry.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_records.h"
#include "units/wounds/body_force.h"
#include "world/world.h"

namespace {

// Bit 1 of a body_part_status entry, which tells a part that came away from one still attached.
constexpr uint32_t MISSING = 1u << 1;
// With these numbers a stress divided by 100 is its percentage of the yield: 8000 is level 80. The
// fracture lies at twice the yield, which leaves room for forces that strain without breaking.
constexpr int32_t YIELD = 10000, FRACTURE = 20000, STRAIN_AT_YIELD = 1000;
constexpr int32_t TWIST = 2, IMPACT = 3;

// A body and an arm on it; the arm is skin, muscle and bone of equal
// thickness, all of one material, the muscle and bone holding it on.
class body_force : public unit_action_map {
protected:
    // Builds everything a force reads: one material shared by all tissues, three tissues, and a
    // two-part body whose layers point at them. Since the arm's layers are equal in thickness and
    // material, one stress acts on all three alike, and a test can state one expected value for
    // the whole arm.
    body_force()
    {
        // A fixed seed keeps the random draws the same from run to run.
        seed_random_from_tick(59);
        for (int mode = 0; mode < STRAIN_TYPE_COUNT; ++mode) {
            stuff_.material.yield[mode] = YIELD;
            stuff_.material.fracture[mode] = FRACTURE;
            stuff_.material.elasticity[mode] = STRAIN_AT_YIELD;
        }
        // The index is taken before the push, so it is the position stuff_ is about to fill and
        // the tissues below can refer to it.
        material_index_ = (int32_t)world.raws.inorganics.inorganics.size();
        world.raws.inorganics.inorganics.push_back(&stuff_);
        for (int i = 0; i < 3; ++i) {
            auto *tissue = new tissuest();
            tissue->mat_type = MATERIAL_TYPE_INORGANIC;
            tissue->mat_index = material_index_;
            creature_.creature().tissue.push_back(tissue);
        }
        // Only the innermost tissue, the bone, is settable; the tear-off test relies on this when
        // it looks for the settable-broken flag on layer 2.
        creature_.creature().tissue[2]->flags.set_flag(TISSUE_FLAG_SETTABLE);
        for (int p = 0; p < 2; ++p) {
            auto *part = new caste_body_partst();
            // Part 0 gets parent -1 and is the root; part 1 gets parent 0, which hangs the arm on
            // the body.
            part->parent = (int16_t)(p - 1);
            part->relsize = 1000;
            const int layers = p == 0 ? 1 : 3;
            for (int i = 0; i < layers; ++i) {
                auto *layer = new caste_tissue_layerst();
                layer->tissue = i;
                // The arm's layers take global indexes 0 to 2, equal to their place in the arm,
                // and the body's single layer takes 3. Tests therefore use 0, 1 and 2 directly for
                // skin, muscle and bone.
                layer->global_index = p == 0 ? 3 : i;
                layer->relative_thickness = 10;
                layer->vascular = 2;
                // The outermost layer never connects, so the arm is held by layers 1 and 2 only,
                // and both must break before it can come away.
                if (i > 0) layer->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
                part->layers.push_back(layer);
            }
            part->thickness_total = part->thickness_base = 10 * layers;
            body_.body_parts.push_back(part);
        }
        body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_LIMB);
        body_.total_relsize = 2000;
    }
    ~body_force() override
    {
        auto &list = world.raws.inorganics.inorganics;
        // The world list holds a pointer into this fixture, so the entry has to go before stuff_
        // is destroyed. Erasing by index needs the entries in front of it to have stayed where
        // they were.
        list.erase(list.begin() + material_index_);
    }
    // Every victim points at the same body_, so a flag changed on a part reaches units made
    // earlier as well. Damage is kept per unit, which is why a test that needs an unhurt arm makes
    // another victim with a new id.
    unitst &victim(int32_t id = 1)
    {
        unitst &u = make_unit(id, 8, 8);
        u.race = creature_.race;
        u.caste = 0;
        u.body = &body_;
        u.body_part_status.assign(2, 0);
        // One slot for each global layer index, 0 to 3.
        u.layer_status.assign(4, 0);
        u.layer_effect_damage.assign(4, 0);
        u.size = 60000;
        return u;
    }
    // The force that puts `stress` on each arm layer.
    int32_t force_for(unitst &u, int64_t stress)
    {
        // Each arm layer has 10 of the arm's 30 thickness, hence a third of its size. The helper
        // then solves stress = force * 200 / volume for the force. The added 1 makes up for the
        // truncated division: for volume 333 and stress 4801 the quotient 7993 would give back
        // only 4800, while 7994 gives 4801.
        const int64_t volume = (int64_t)u.get_body_part_size(1) * 10 / 30;
        return (int32_t)(stress * volume / 200 + 1);
    }
    caste_body_infost body_;
    one_caste_creature creature_;
    int32_t material_index_ = -1;

private:
    inorganic_rawst stuff_;
};

}  // namespace

TEST(body_force_layer, StressAgainstTheMaterial)
{
    // Each row gives a stress, the mode and the strain at yield, then the three expected results.
    // Below the yield the bruise strain grows in proportion, so 5000 of 10000 gives half of 1000.
    // From the yield on it stays at its full value, and at the fracture the strain beyond the
    // yield gives way to 100 percent broken.
    struct row {
        int32_t stress, mode, strain_at_yield, bruise, beyond, broken;
    } rows[] = {
        {0, 0, 1000, 0, 0, 0},
        {5000, 0, 1000, 500, 0, 0},
        {10000, 0, 1000, 1000, 1000, 0},  // at the yield: a = 2000, b = 1000
        {15000, 0, 1000, 1000, 1500, 0},
        {20000, 0, 1000, 1000, 0, 100},
        {30000, IMPACT, 50000, 0, 0, 0},  // too elastic to take a blunt force
        {30000, TWIST, 50000, 50000, 0, 100},
    };
    for (const row &r : rows) {
        const layer_force_resultst got = layer_force_result(r.stress, YIELD, FRACTURE, r.strain_at_yield, r.mode);
        EXPECT_EQ(got.bruise_strain, r.bruise) << r.stress;
        EXPECT_EQ(got.strain_beyond_yield, r.beyond) << r.stress;
        EXPECT_EQ(got.broken_percent, r.broken) << r.stress;
    }
    // Wide arithmetic: neither the stress nor the strain wraps.
    EXPECT_EQ(body_force_stress(2000000000, 1), INT32_MAX);
    // A layer without volume yields a stress of zero instead of a division by zero.
    EXPECT_EQ(body_force_stress(100, 0), 0);
    // The product of this stress and strain is 1.5e17, far outside 32 bits.
    EXPECT_EQ(layer_force_result(1500000000, 1000000000, 2000000000, 100000000, 0).strain_beyond_yield, 100000000);
    // A material without a yield gives way at once, without dividing by zero.
    EXPECT_EQ(layer_force_result(0, 0, 10, 1000, 0).strain_beyond_yield, 1000);
}

TEST_F(body_force, BelowHalfTheYieldLeavesNoWound)
{
    // The stress is 4800, level 48, just under the level of 50 at which bruises start. Neither a
    // wound record nor a torn item may result.
    unitst &u = victim();
    ASSERT_GT(u.get_body_part_size(1), 0);
    std::vector<itemst *> torn;
    EXPECT_EQ(apply_body_force(u, 1, force_for(u, YIELD / 2 - 200), TWIST, -1, nullptr, torn), nullptr);
    EXPECT_TRUE(u.wounds.empty());
    EXPECT_TRUE(torn.empty());
}

TEST_F(body_force, AForceDrainsAFluidLayerByAHundredthOfItsStress)
{
    // The arm's outer layer holds a fluid.
    creature_.creature().tissue[0]->mat_state = MATERIAL_STATE_LIQUID;
    // The layer's slot and the body's list have to agree: slot 0 of nonsolid_layers names global
    // layer 0, the arm's outer layer.
    body_.body_parts[1]->layers[0]->nonsolid_slot = 0;
    body_.nonsolid_layers = {0};
    unitst &u = victim();
    std::vector<itemst *> torn;
    // Cleared so that the search below sees only the events of this one force.
    combat_events.clear();
    apply_body_force(u, 1, force_for(u, 3000), TWIST, -1, nullptr, torn);
    // The layer starts at 100, and a stress of 3000 drains 3000 / 100 = 30.
    EXPECT_EQ(u.get_layer_fluid_amount(0), 70);
    bool told = false;
    for (int i = 0; i < combat_events.count; ++i) {
        const combat_eventst &e = combat_events.entries[i];
        if (e.kind != 4) continue;
        told = true;
        // The event carries the global layer index, the amount before and the amount after.
        EXPECT_EQ(e.values[0], 0);
        EXPECT_EQ(e.values[1], 100);
        EXPECT_EQ(e.values[2], 70);
    }
    EXPECT_TRUE(told);
    // This force would drain 90 from the 70 that are left, so the amount has to stop at zero.
    apply_body_force(u, 1, force_for(u, 9000), TWIST, -1, nullptr, torn);
    EXPECT_EQ(u.get_layer_fluid_amount(0), 0) << "never below empty";
    EXPECT_FALSE(u.layer_status[0] & 1) << "a force drains, it does not destroy the layer";
}

TEST_F(body_force, ASecondForceRaisesTheBruiseOnlyByTheNewExcess)
{
    unitst &u = victim();
    unitst &attacker = make_unit(2, 9, 8);
    std::vector<itemst *> torn;
    // A wound id of -1 asks for a new wound. The attacker is passed so that its id can be checked
    // on the record.
    unit_woundst *wound = apply_body_force(u, 1, force_for(u, 8000), TWIST, -1, &attacker, torn);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->id, 1);
    EXPECT_EQ(wound->attacker_unit_id, attacker.id);
    ASSERT_EQ(wound->parts.size(), 3u);
    for (const unit_wound_partst *p : wound->parts) {
        ASSERT_EQ(p->effect_kinds.size(), 1u);
        EXPECT_EQ(p->effect_percents[0], 60) << "level 80 bruises (80 - 50) x 2";
        EXPECT_EQ(p->contact_percent, 100);
        EXPECT_TRUE(p->flags2 & WOUND_PART2_WHOLE_SURFACE);
    }
    // The layer's damage is the effect percent times the contact percent: 60 * 100 = 6000.
    EXPECT_EQ(u.layer_effect_damage[1], 6000);

    // Passing the id of an existing wound makes later forces add to that record; the same pointer
    // comes back and the unit still has one wound.
    const int32_t id = wound->id;
    EXPECT_EQ(apply_body_force(u, 1, force_for(u, 9000), TWIST, id, &attacker, torn), wound);
    EXPECT_EQ(u.wounds.size(), 1u);
    // Level 90 bruises (90 - 50) x 2 = 80, which replaces the 60 instead of adding to it. The
    // layer total rises by 20 * 100, from 6000 to 8000.
    EXPECT_EQ(wound->parts[0]->effect_percents[0], 80);
    EXPECT_EQ(wound->parts[0]->effect_max_percents[0], 80);
    EXPECT_EQ(u.layer_effect_damage[1], 8000) << "only the 20 more percent counts";
    // A weaker force later changes nothing.
    apply_body_force(u, 1, force_for(u, 8000), TWIST, id, &attacker, torn);
    EXPECT_EQ(wound->parts[0]->effect_percents[0], 80);
    EXPECT_EQ(u.layer_effect_damage[1], 8000);
}

TEST_F(body_force, PastTheYieldStrainsAndKeepsThePart)
{
    unitst &u = victim();
    std::vector<itemst *> torn;
    // 15000 lies halfway between yield and fracture, so each layer gives permanently but none
    // breaks.
    unit_woundst *wound = apply_body_force(u, 1, force_for(u, 15000), TWIST, -1, nullptr, torn);
    ASSERT_NE(wound, nullptr);
    for (const unit_wound_partst *p : wound->parts) {
        // The strain has to exceed 1000, the strain at the yield, and the twist is marked as a
        // strain and not as a break. With no penetration the connecting layers still hold the arm.
        EXPECT_GT(p->strain, 1000);
        EXPECT_TRUE(p->flags1 & wound_strain_bit(TWIST));
        EXPECT_FALSE(p->flags1 & wound_through_bit(TWIST));
        EXPECT_EQ(p->penetration_percent, 0);
    }
    EXPECT_FALSE(u.body_part_status[1] & MISSING);
    EXPECT_TRUE(torn.empty());
}

TEST_F(body_force, ATwistThatBreaksEveryConnectingLayerTearsTheArmOff)
{
    // Held in place, the broken layers show in the wound.
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_EMBEDDED);
    // The embedded flag keeps the arm on although its connecting layers break, so the wound is
    // still there to be examined.
    unitst &held = victim();
    std::vector<itemst *> torn;
    unit_woundst *wound = apply_body_force(held, 1, force_for(held, FRACTURE), TWIST, -1, nullptr, torn);
    ASSERT_NE(wound, nullptr);
    for (const unit_wound_partst *p : wound->parts) {
        EXPECT_TRUE(p->flags1 & WOUND_PART_TWISTED_THROUGH);
        EXPECT_EQ(p->penetration_percent, 100);
        EXPECT_EQ(p->max_penetration_percent, 100);
    }
    const unit_wound_partst *bone = find_wound_part(*wound, 2);
    ASSERT_NE(bone, nullptr);
    EXPECT_TRUE(bone->flags2 & WOUND_PART2_SETTABLE_BROKEN);
    // A bloodless unit bleeds from nothing.
    EXPECT_EQ(bone->bleeding, 0);

    // Free to come away, the arm goes, and its wound with it: the stump
    // takes the fresh one.
    body_.body_parts[1]->flags.clear_flag(BODY_PART_FLAG_EMBEDDED);
    // A fresh unit is needed because the first one's arm is already broken. Both share the body,
    // so the flag cleared above now lets this arm go.
    unitst &u = victim(5);
    EXPECT_EQ(apply_body_force(u, 1, force_for(u, FRACTURE), TWIST, -1, nullptr, torn), nullptr);
    EXPECT_TRUE(u.body_part_status[1] & MISSING);
    EXPECT_FALSE(u.body_part_status[0] & MISSING);
    // The vector was not emptied in between, so a size of one also shows that the held arm left no
    // item.
    EXPECT_EQ(torn.size(), 1u);
    EXPECT_EQ(u.wounds.size(), 1u);
    EXPECT_TRUE(u.wounds[0]->flags & WOUND_STUMP);
    EXPECT_GT(u.exhaustion, 0);
}

TEST_F(body_force, WhatHoldsThePartOnOrStopsTheForce)
{
    // Each row starts from a force well past the fracture and changes one condition, either a part
    // flag or the elasticity. A flag of -1 means that no part flag is set.
    struct row {
        const char *what;
        int32_t mode;
        int32_t strain_at_yield;
        int32_t flag;
        bool missing;
        bool wound_kept;  // a torn-off part takes its wound with it
    } rows[] = {
        {"a connector child holds it", TWIST, STRAIN_AT_YIELD, BODY_PART_FLAG_HAS_CONNECTOR_CHILD, false, true},
        {"an embedded part stays", TWIST, STRAIN_AT_YIELD, BODY_PART_FLAG_EMBEDDED, false, true},
        {"an elastic part shrugs off impact", IMPACT, 50000, -1, false, false},
        {"an elastic part still twists apart", TWIST, 50000, -1, true, false},
    };
    int32_t next_id = 10;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The fixture's material is private, so the test reaches it as the last entry of the world
        // list, where the constructor put it.
        auto *inorganic = world.raws.inorganics.inorganics.back();
        for (int mode = 0; mode < STRAIN_TYPE_COUNT; ++mode) inorganic->material.elasticity[mode] = r.strain_at_yield;
        caste_body_partst &arm = *body_.body_parts[1];
        // Flags stay on the shared body from row to row, so both are cleared before the row's own
        // is set. The body has no third part here, which means the connector-child flag alone has
        // to hold the arm.
        arm.flags.clear_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
        arm.flags.clear_flag(BODY_PART_FLAG_EMBEDDED);
        if (r.flag >= 0) arm.flags.set_flag(r.flag);
        unitst &u = victim(next_id++);
        std::vector<itemst *> torn;
        // Three times the fracture is 60000, so no row can keep its arm through lack of force.
        const unit_woundst *wound = apply_body_force(u, 1, force_for(u, 3 * FRACTURE), r.mode, -1, nullptr, torn);
        EXPECT_EQ(wound != nullptr, r.wound_kept);
        EXPECT_EQ((u.body_part_status[1] & MISSING) != 0, r.missing);
        EXPECT_EQ(torn.size(), r.missing ? 1u : 0u);
    }
}

TEST_F(body_force, TheHoldReachesTheWoundCodeOnceRegistered)
{
    unitst &u = victim();
    std::vector<itemst *> torn;
    // Any service is removed first, so the null result comes from there being none. The same force
    // then makes a wound once the service is registered, and the last call removes it again for
    // later tests.
    set_body_force_service(nullptr);
    EXPECT_EQ(apply_force_to_body_part(u, 1, force_for(u, 9000), TWIST, -1, nullptr, torn), nullptr);
    register_body_force_service();
    EXPECT_NE(apply_force_to_body_part(u, 1, force_for(u, 9000), TWIST, -1, nullptr, torn), nullptr);
    set_body_force_service(nullptr);
}

TEST_F(body_force, ABrokenLayerBleedsAndAMajorArteryGushes)
{
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_EMBEDDED);
    body_.body_parts[1]->layers[1]->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES);
    // The blood flag is set on the caste and again on the unit, because each has its own
    // caste_flags.
    creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    creature_.caste().blood_mat_type = MATERIAL_TYPE_INORGANIC;
    creature_.caste().blood_mat_index = material_index_;
    creature_.caste().blood_state = 1;
    unitst &u = victim();
    u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    // A large supply puts the artery's minimum at 5000, a hundredth of 500000, and leaves enough
    // blood for the spill below not to reach zero.
    u.blood_max = u.blood = 500000;
    std::vector<itemst *> torn;
    combat_events.clear();
    unit_woundst *wound = apply_body_force(u, 1, force_for(u, FRACTURE), TWIST, -1, nullptr, torn);
    ASSERT_NE(wound, nullptr);
    const unit_wound_partst *skin = find_wound_part(*wound, 0);
    const unit_wound_partst *muscle = find_wound_part(*wound, 1);
    ASSERT_TRUE(skin && muscle);
    // The 2 is the layer's vascular value. A contact area of 950 would bleed 1900 / 100 + 1 = 20.
    EXPECT_EQ(skin->bleeding, 2 * skin->contact_area / 100 + 1);
    EXPECT_FALSE(skin->flags1 & WOUND_PART_MAJOR_ARTERY);
    EXPECT_TRUE(muscle->flags1 & WOUND_PART_MAJOR_ARTERY);
    EXPECT_GE(muscle->bleeding, u.blood_max / 100);
    EXPECT_EQ(combat_events.kind_count[29], 1);
    // The blood spills at once: a quarter of the bleeding and one.
    EXPECT_EQ(u.blood, u.blood_max - ((skin->bleeding + muscle->bleeding + find_wound_part(*wound, 2)->bleeding) / 4 + 1));
    // Strained but not torn, nothing bleeds.
    unitst &strained = victim(6);
    strained.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
    strained.blood_max = strained.blood = 500000;
    wound = apply_body_force(strained, 1, force_for(strained, 15000), TWIST, -1, nullptr, torn);
    ASSERT_NE(wound, nullptr);
    for (const unit_wound_partst *p : wound->parts) EXPECT_EQ(p->bleeding, 0);
}

TEST_F(body_force, AnchoredTendonsAndLigamentsShowTheirDamage)
{
    // The muscle anchors the caste's tendons and ligaments, both of the
    // arm's own material.
    creature_.caste().tendons_mat_type = creature_.caste().ligaments_mat_type = MATERIAL_TYPE_INORGANIC;
    creature_.caste().tendons_mat_index = creature_.caste().ligaments_mat_index = material_index_;
    // The setup marks tendons and ligaments in three places: the caste has them, the muscle tissue
    // anchors them, and the arm is flagged as an anchored part.
    creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_TENDONS);
    creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_LIGAMENTS);
    creature_.creature().tissue[1]->flags.set_flag(TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR);
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_TENDONS_ANCHORED);
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_LIGAMENTS_ANCHORED);
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_EMBEDDED);
    body_.body_parts[1]->layers[1]->vascular = 0;  // no bruise of its own
    // The stresses sit just below half the yield, just above it, just above the yield and at the
    // fracture, which gives nothing, bruised, strained and torn in turn.
    struct row {
        int32_t stress;
        uint32_t bits;
    } rows[] = {
        {YIELD / 2 - 200, 0},
        {YIELD / 2 + 200, WOUND_PART_TENDON_BRUISED | WOUND_PART_LIGAMENT_BRUISED},
        {YIELD + 200, WOUND_PART_TENDON_STRAINED | WOUND_PART_LIGAMENT_SPRAINED},
        {FRACTURE, WOUND_PART_TENDON_TORN | WOUND_PART_LIGAMENT_TORN},
    };
    int32_t id = 20;
    for (const row &r : rows) {
        unitst &u = victim(id++);
        std::vector<itemst *> torn;
        unit_woundst *wound = apply_body_force(u, 1, force_for(u, r.stress), TWIST, -1, nullptr, torn);
        // The lowest stress leaves no wound at all, so a missing wound or muscle entry counts as
        // no bits.
        const unit_wound_partst *muscle = wound ? find_wound_part(*wound, 1) : nullptr;
        // The mask keeps bits 4 to 9, so that other marks on the muscle, such as the one for a
        // twist that broke it, do not disturb the comparison.
        EXPECT_EQ(muscle ? muscle->flags1 & 0x3F0u : 0u, r.bits) << r.stress;
    }
}

TEST_F(body_force, TornLimbMuscleLosesItsNervesOnlyInANervedCaste)
{
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_EMBEDDED);
    creature_.creature().tissue[1]->flags.set_flag(TISSUE_FLAG_MUSCULAR);
    constexpr uint32_t NERVES = WOUND_PART_MOTOR_NERVE_SEVERED | WOUND_PART_SENSORY_NERVE_SEVERED;
    // The order matters: the caste flag is set in the second pass and never cleared, so the pass
    // without nerves has to come first.
    for (bool nerved : {false, true}) {
        if (nerved) creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_HAS_NERVES);
        unitst &u = victim(nerved ? 31 : 30);
        std::vector<itemst *> torn;
        unit_woundst *wound = apply_body_force(u, 1, force_for(u, FRACTURE), TWIST, -1, nullptr, torn);
        ASSERT_NE(wound, nullptr);
        // Torn through, the draw always falls within the reach.
        EXPECT_EQ(find_wound_part(*wound, 1)->flags1 & NERVES, nerved ? NERVES : 0u);
        EXPECT_EQ(find_wound_part(*wound, 0)->flags1 & NERVES, 0u) << "the skin has no muscle";
    }
}

TEST_F(body_force, ABreakingForceScoresTheLayersAndBurstsAnOrganInsideOnce)
{
    // An organ under pressure inside the arm, which itself stays on.
    auto *organ = new caste_body_partst();
    // Parent 1 hangs the organ on the arm, and the push below makes it part 2, the index the later
    // checks use.
    organ->parent = 1;
    organ->relsize = 1000;
    organ->flags.set_flag(BODY_PART_FLAG_INTERNAL);
    organ->flags.set_flag(BODY_PART_FLAG_UNDER_PRESSURE);
    auto *layer = new caste_tissue_layerst();
    layer->tissue = 0;
    layer->global_index = 4;
    layer->relative_thickness = 10;
    organ->layers.push_back(layer);
    organ->thickness_total = 10;
    body_.body_parts.push_back(organ);
    body_.body_parts[1]->flags.set_flag(BODY_PART_FLAG_EMBEDDED);
    unitst &u = victim();
    std::vector<itemst *> torn;
    combat_events.clear();
    unit_woundst *wound = apply_body_force(u, 1, force_for(u, FRACTURE), TWIST, -1, nullptr, torn);
    ASSERT_NE(wound, nullptr);
    // The breaking layers are told in a single event of kind 5 and the burst in a single one of
    // kind 14.
    EXPECT_EQ(combat_events.kind_count[5], 1);
    EXPECT_EQ(combat_events.kind_count[14], 1);
    EXPECT_TRUE(u.body_part_status[2] & (1u << 11));
    EXPECT_TRUE(wound->flags & WOUND_BURST_OPEN);
    // A burst concerns a whole part, so its entry is found by the part index added to a base value
    // instead of by a global layer index.
    ASSERT_NE(find_wound_part(*wound, 2 + WOUND_BURST_PART_LAYER_BASE), nullptr);
    // Broken through, each layer keeps its hole and its cut score.
    for (int g = 0; g < 3; ++g) {
        EXPECT_GT(u.layer_damage_a[(size_t)g], 0) << g;
        EXPECT_GT(u.layer_hole_area[(size_t)g], 0) << g;
    }

    combat_events.clear();
    // The second force goes into the same wound; bit 11, set on the organ by the first, is what
    // marks it as already opened.
    apply_body_force(u, 1, force_for(u, FRACTURE), TWIST, wound->id, nullptr, torn);
    EXPECT_EQ(combat_events.kind_count[14], 0) << "an opened organ does not burst again";
}
