// A blow through the tissue layers of an arm: what it leaves in each layer,
// when it stops, severs, bursts an organ or reaches further parts, and the
// blood and coatings it moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "history/history_event_interaction.h"
#include "history/world_history.h"
#include "units/actions/action_fixture.h"
#include "units/combat/material_contact.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/projectile.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/wounds/body_contaminant_exchange.h"
#include "units/wounds/strike_wounds.h"
#include "world/world.h"

namespace {

// Both are bits of a body_part_status entry: the part is gone, or it has been burst open.
constexpr uint32_t MISSING = 1u << 1;
constexpr uint32_t OPENED = 1u << 11;
// These are positions in body_parts and have to match the order of the add_part calls in the
// fixture's constructor.
constexpr int16_t BODY = 0, ARM = 1, HAND = 2, GUT = 3, LIVER = 4, SPLEEN = 5;

// Counts the recorded events of one kind. As blow clears the record first, the count after a blow
// belongs to that blow alone.
int count_events(int16_t kind)
{
    int n = 0;
    for (int i = 0; i < combat_events.count; ++i) n += combat_events.entries[i].kind == kind;
    return n;
}

// A body with an arm of skin, muscle and bone (the two inner layers hold
// it on), a hand on the arm, and three organs inside the body; every tissue
// is of one soft flesh, and blows are of a hard, keen steel.
class strike_wounds : public unit_action_map {
protected:
    // Lays out two materials, four tissues and six parts. Steel withstands a thousand times the
    // stress that flesh does, so the outcome of a blow depends on the flesh and the momentum, and
    // not on the weapon giving way.
    strike_wounds()
    {
        seed_random_from_tick(59);
        for (int mode = 0; mode < STRAIN_TYPE_COUNT; ++mode) {
            flesh_.material.yield[mode] = 10000;
            flesh_.material.fracture[mode] = 20000;
            flesh_.material.elasticity[mode] = 1000;
            steel_.material.yield[mode] = 10000000;
            steel_.material.fracture[mode] = 20000000;
            steel_.material.elasticity[mode] = 1000;
        }
        flesh_.material.solid_density = 1000;
        steel_.material.solid_density = 7800;
        steel_.material.max_edge = 10000;
        auto &list = world.raws.inorganics.inorganics;
        // Flesh lands at this index and steel at the next one; steel_strike and the destructor
        // both count on the two being neighbours.
        first_material_ = (int32_t)list.size();
        list.push_back(&flesh_);
        list.push_back(&steel_);
        for (int i = 0; i < 4; ++i) {
            auto *tissue = new tissuest();
            tissue->mat_type = MATERIAL_TYPE_INORGANIC;
            tissue->mat_index = first_material_;
            creature_.creature().tissue.push_back(tissue);
        }
        // Tissues 0 to 2 are skin, muscle and bone, and 3 is the organs' tissue. The body and the
        // hand are made of the muscle tissue too.
        creature_.creature().tissue[1]->flags.set_flag(TISSUE_FLAG_MUSCULAR);
        creature_.creature().tissue[3]->flags.set_flag(TISSUE_FLAG_FUNCTIONAL);
        int32_t global = 0;
        // Adds a part whose layers use consecutive tissues and take the next global indexes. The
        // body gets 0, the arm 1 to 3, the hand 4 and the organs 5 to 7. A layer's global index
        // therefore differs from its place in its part, and tests read it from the layer.
        auto add_part = [&](int16_t parent, int layers, int first_tissue) {
            auto *part = new caste_body_partst();
            part->parent = parent;
            part->relsize = 1000;
            for (int i = 0; i < layers; ++i) {
                auto *layer = new caste_tissue_layerst();
                layer->tissue = first_tissue + i;
                layer->global_index = global++;
                layer->relative_thickness = 10;
                layer->vascular = 2;
                // In a part of several layers the outermost one does not connect, which leaves the
                // arm to its muscle and bone. A part with a single layer has to be held by that
                // one.
                if (i > 0 || layers == 1) layer->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
                part->layers.push_back(layer);
            }
            part->thickness_total = part->thickness_base = 10 * layers;
            body_.body_parts.push_back(part);
            return part;
        };
        add_part(-1, 1, 1);                                                      // body
        add_part(BODY, 3, 0)->flags.set_flag(BODY_PART_FLAG_LIMB);               // arm
        add_part(ARM, 1, 1)->flags.set_flag(BODY_PART_FLAG_CONNECTOR);           // hand
        for (int organ = 0; organ < 3; ++organ) add_part(BODY, 1, 3)->flags.set_flag(BODY_PART_FLAG_INTERNAL);
        // Six parts of relative size 1000 each.
        body_.total_relsize = 6000;
    }
    ~strike_wounds() override
    {
        // A severed part flies off as a projectile; none outlives the test.
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        auto &list = world.raws.inorganics.inorganics;
        // Both entries point into this fixture and have to leave the world list before it is
        // destroyed.
        list.erase(list.begin() + first_material_, list.begin() + first_material_ + 2);
    }
    caste_body_partst &part(int16_t p) { return *body_.body_parts[(size_t)p]; }
    // The three lists run in parallel, one position for each relation, so they always grow
    // together. The extent of 100 stands for a whole relation, as in a part wholly covered by
    // another.
    void relate(int16_t from, int16_t relation, int16_t to)
    {
        part(from).relation_type.push_back(relation);
        part(from).relation_part.push_back(to);
        part(from).relation_extent.push_back(100);
    }
    // Makes a unit on the shared body_. Part flags changed later apply to all victims, while
    // damage and missing parts are each unit's own.
    unitst &victim(int32_t id = 1)
    {
        unitst &u = make_unit(id, 8, 8);
        u.race = creature_.race;
        u.caste = 0;
        u.body = &body_;
        // Sized from the body as it is now, so any extra part has to be added before the victim is
        // made.
        u.body_part_status.assign(body_.body_parts.size(), 0);
        // Eight slots in each list, one for every global layer index from 0 to 7.
        u.layer_status.assign(8, 0);
        u.layer_damage_a.assign(8, 0);
        u.layer_damage_b.assign(8, 0);
        u.layer_effect_damage.assign(8, 0);
        u.size = 60000;
        return u;
    }
    // A steel strike whose area, penetration and hit roll are too large to be what limits it. The
    // caller picks the edge: 0 for a blunt blow, 10000 for one as keen as the steel allows.
    strike_infost steel_strike(int32_t edge)
    {
        strike_infost s;
        s.force = 100;
        s.edge = edge;
        s.contact_area = 100000;
        s.penetration = 100000;
        s.striking_size = 1000;
        s.striking_mat_type = MATERIAL_TYPE_INORGANIC;
        s.striking_mat_index = first_material_ + 1;
        s.striking_mat_state = 0;
        s.hit_roll = 100000;
        return s;
    }
    // Builds the contact directly with a momentum of the caller's choice, so a test can aim at one
    // exact outcome without deriving the momentum from the strike's force.
    material_contactst contact_for(const strike_infost &s, int64_t momentum)
    {
        material_contactst c;
        c.striking_material = &steel_.material;
        c.edge_area = s.edge;
        c.contact_area = s.contact_area;
        c.penetration = s.penetration;
        // As large as any layer: a smaller object would dent only part of it.
        c.striking_volume = c.striking_volume_copy = 1000000;
        c.striking_density = 7800;
        c.striking_mass = 78000;
        c.momentum = momentum;
        return c;
    }
    // One blow on the part with a prepared momentum.
    strike_layer_sharedst blow(unitst &u, int16_t p, int32_t edge, int64_t momentum, int32_t share = 20)
    {
        // Old events go first, then the strike and its contact are prepared and walked through the
        // layers without an attacker. Tests that need an attacker or special effects make the same
        // calls themselves.
        combat_events.clear();
        strike_infost s = steel_strike(edge);
        material_contactst c = contact_for(s, momentum);
        strike_layer_sharedst shared;
        resolve_strike_layers(u, p, s, nullptr, c, true, shared, share);
        return shared;
    }
    // A keen blow that cuts through the arm, which its hand holds on: the
    // wound stays with the unit.
    int64_t cutting_momentum()
    {
        // This changes the shared body as well as returning a number: from here on the arm stays
        // attached in every unit whose hand is not missing. Call it before the blow.
        part(ARM).flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
        return 1000000000000LL;
    }
    // Gives blood to the caste, with its material and state, and to the unit, with its own flag
    // and a full supply of 100000. The caste part reaches every victim in the test.
    void give_blood(unitst &u)
    {
        creature_.caste().caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);
        creature_.caste().blood_mat_type = MATERIAL_TYPE_INORGANIC;
        creature_.caste().blood_mat_index = first_material_;
        creature_.caste().blood_state = MATERIAL_STATE_LIQUID;
        u.blood = u.blood_max = 100000;
    }
    caste_body_infost body_;
    one_caste_creature creature_;
    int32_t first_material_ = -1;

private:
    inorganic_rawst flesh_, steel_;
};

}  // namespace

TEST_F(strike_wounds, ABlowWithoutForceWoundsNothing)
{
    unitst &u = victim();
    // The first pass takes away the force, and the second keeps it but marks the strike as a light
    // tap.
    for (bool tap : {false, true}) {
        strike_infost s = steel_strike(10000);
        if (tap) s.set_flag(STRIKE_FLAG_LIGHT_TAP);
        else s.force = 0;
        // The mark and the momentum start at values other than zero, so the checks show that the
        // call resets them and does not merely leave them alone.
        int32_t result = 0, mark = 7, share = 0;
        int64_t momentum = 9;
        EXPECT_EQ(strike_body_part(u, ARM, s, nullptr, result, mark, momentum, 0, share, 0), nullptr);
        EXPECT_EQ(result, STRIKE_RESULT_NO_FORCE);
        EXPECT_EQ(mark, 0);
        EXPECT_EQ(momentum, 0);
    }
    EXPECT_TRUE(u.wounds.empty());
}

TEST_F(strike_wounds, AWeakBlowStopsInTheSkinAndAWeakerOneLeavesNothing)
{
    // The momentum it takes to bend the skin to its yield.
    unitst &u = victim();
    // Scales the skin's contact volume by its yield of 10000: a volume of 10000 would need 10000 *
    // 10000 / 50000 = 2000.
    const int64_t to_yield = get_layer_dimensions(u, ARM, 0, 100000).contact_volume * 10000 / 50000;
    // Above 40, a twentieth is still at least 2, so the weak blow below has some momentum and does
    // not pass merely because it was rounded to zero.
    ASSERT_GT(to_yield, 40);
    // Too weak to bend the skin past half its yield: no wound, no id used.
    strike_layer_sharedst shared = blow(u, ARM, 0, to_yield / 20);
    EXPECT_EQ(shared.wound, nullptr);
    EXPECT_TRUE(u.wounds.empty());
    // The skin was met even though it was unhurt, so the result may not claim that nothing was
    // struck.
    EXPECT_FALSE(shared.result & STRIKE_RESULT_NOTHING_STRUCK);
    EXPECT_EQ(u.next_wound_id, 1);

    // A firmer blunt blow bruises the skin; what is left of it cannot hurt
    // the muscle or the bone.
    unitst &v = victim(2);
    // Three quarters of the yield lies between the half where a bruise begins and the yield
    // itself, so the skin bruises without being opened.
    shared = blow(v, ARM, 0, to_yield * 3 / 4);
    ASSERT_NE(shared.wound, nullptr);
    // Only the skin has an entry; a layer that takes no harm adds none to the wound.
    ASSERT_EQ(shared.wound->parts.size(), 1u);
    const unit_wound_partst &skin = *shared.wound->parts[0];
    EXPECT_EQ(skin.global_layer_id, part(ARM).layers[0]->global_index);
    ASSERT_EQ(skin.effect_kinds.size(), 1u);
    EXPECT_EQ(skin.effect_kinds[0], 0);
    EXPECT_GT(skin.effect_percents[0], 0);
    EXPECT_EQ(skin.penetration_percent, 0);
    EXPECT_GT(v.layer_effect_damage[(size_t)skin.global_layer_id], 0);
    EXPECT_EQ(shared.depth_mark, 0);
    EXPECT_FALSE(v.body_part_status[ARM] & MISSING);
}

TEST_F(strike_wounds, AKeenBlowThroughEveryLayerSetsTheDepthMarkAndSevers)
{
    unitst &u = victim();
    // The arm has no connector-child flag here, so cutting through its muscle and bone is enough
    // to take it off, even with the hand still on it.
    strike_layer_sharedst shared = blow(u, ARM, 10000, 1000000000000LL);
    EXPECT_EQ(shared.depth_mark, STRIKE_DEPTH_MARK_THROUGH);
    EXPECT_TRUE(u.body_part_status[ARM] & MISSING);
    // One event for the arm; the hand that goes with it brings no second one.
    EXPECT_EQ(count_events(COMBAT_EVENT_PART_FLIES_OFF), 1);
    // The strike's own wound went with the arm; the stump has its own.
    EXPECT_EQ(shared.wound, nullptr);
    ASSERT_EQ(u.wounds.size(), 1u);
    EXPECT_TRUE(u.wounds[0]->flags & WOUND_STUMP);
    // Every broken layer leaves a hole later blows can pass.
    EXPECT_GT(u.layer_hole_area[(size_t)part(ARM).layers[2]->global_index], 0);
}

TEST_F(strike_wounds, AConnectorChildHoldsThePartOnWhileItIsAttached)
{
    // The same blow as in the severing test, with only this flag added, so the flag is what keeps
    // the arm on.
    part(ARM).flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
    unitst &u = victim();
    strike_layer_sharedst shared = blow(u, ARM, 10000, 1000000000000LL);
    EXPECT_FALSE(u.body_part_status[ARM] & MISSING);
    ASSERT_NE(shared.wound, nullptr);
    EXPECT_EQ(shared.wound->parts.size(), 3u);
    // With the arm held on, the wound stays with the unit, and each of the three layers shows a
    // complete cut over its whole surface.
    for (const unit_wound_partst *p : shared.wound->parts) {
        EXPECT_EQ(p->penetration_percent, 100);
        EXPECT_TRUE(p->flags1 & WOUND_PART_CUT_THROUGH);
        EXPECT_TRUE(p->flags2 & WOUND_PART2_WHOLE_SURFACE);
        EXPECT_GE(p->contact_percent, 1);
    }
    // One event covers the whole blow, however many layers it broke.
    EXPECT_EQ(count_events(5), 1);

    // Without the hand nothing holds it any more.
    unitst &v = victim(2);
    // The flag on the arm is still set; what counts is that the child holding it is gone from this
    // unit.
    v.body_part_status[HAND] |= MISSING;
    blow(v, ARM, 10000, 1000000000000LL);
    EXPECT_TRUE(v.body_part_status[ARM] & MISSING);
}

TEST_F(strike_wounds, AMajorArteryBleedsAHundredthOfTheBloodAtLeast)
{
    part(ARM).flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
    part(ARM).layers[1]->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES);
    unitst &u = victim();
    give_blood(u);
    strike_layer_sharedst shared = blow(u, ARM, 10000, 1000000000000LL);
    ASSERT_NE(shared.wound, nullptr);
    // Wound entries are found by global index, so the arm's second layer is looked up as 2 and not
    // as 1.
    const unit_wound_partst *muscle = find_wound_part(*shared.wound, part(ARM).layers[1]->global_index);
    ASSERT_NE(muscle, nullptr);
    EXPECT_TRUE(muscle->flags1 & WOUND_PART_MAJOR_ARTERY);
    // A hundredth of the full 100000 is 1000, the least a cut major artery may bleed.
    EXPECT_GE(muscle->bleeding, u.blood_max / 100);
    EXPECT_EQ(count_events(29), 1);
    // The bleeding spills at once: a quarter of it and one leaves the body.
    int32_t total = 0;
    for (const unit_wound_partst *p : shared.wound->parts) total += p->bleeding;
    // For a total bleeding of 1203 the loss would be 1203 / 4 + 1 = 301.
    EXPECT_EQ(u.blood, u.blood_max - (total / 4 + 1));
}

TEST_F(strike_wounds, AnOrganUnderPressureBurstsOnce)
{
    part(GUT).flags.set_flag(BODY_PART_FLAG_UNDER_PRESSURE);
    // With the liver and the spleen no longer internal, the gut is the only organ left inside the
    // body, so it is certain which one the blow reaches.
    part(LIVER).flags.clear_flag(BODY_PART_FLAG_INTERNAL);
    part(SPLEEN).flags.clear_flag(BODY_PART_FLAG_INTERNAL);
    unitst &u = victim();
    strike_layer_sharedst shared = blow(u, BODY, 10000, 1000000000000LL);
    ASSERT_NE(shared.wound, nullptr);
    EXPECT_TRUE(u.body_part_status[GUT] & OPENED);
    EXPECT_TRUE(shared.wound->flags & WOUND_BURST_OPEN);
    // A burst belongs to the whole part and not to one tissue layer. Its entry is therefore keyed
    // by the part index plus a base and has -1 as its layer.
    const unit_wound_partst *burst = find_wound_part(*shared.wound, GUT + WOUND_BURST_PART_LAYER_BASE);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->layer, -1);
    EXPECT_TRUE(burst->flags1 & WOUND_PART_BURST);
    EXPECT_EQ(count_events(14), 1);

    // Its contents spill from the unit's tile onto one beside it, all floor.
    EXPECT_EQ(u.spill_origin, (map_posst{8, 8, 0}));
    EXPECT_LE(std::abs(u.spill_target.x - 8), 1);
    EXPECT_LE(std::abs(u.spill_target.y - 8), 1);
    EXPECT_EQ(u.spill_target.z, 0);
    // Copied before the second blow, as the reference u would show any new value by then.
    const map_posst target = u.spill_target;

    // The gut is already marked as opened, so the second blow gives neither another burst event
    // nor a new spill tile.
    blow(u, BODY, 10000, 1000000000000LL);
    EXPECT_EQ(count_events(14), 0);
    EXPECT_EQ(u.spill_target, target);
}

TEST_F(strike_wounds, ABlowDrainsAFluidLayerByWhatItSmashesThrough)
{
    creature_.creature().tissue[0]->mat_state = MATERIAL_STATE_LIQUID;
    caste_tissue_layerst &fluid = *part(ARM).layers[0];
    // Slot 0 of the body's list has to name this same layer, or the fluid amount would be looked
    // up for another one.
    fluid.nonsolid_slot = 0;
    body_.nonsolid_layers = {fluid.global_index};
    unitst &u = victim();
    // The layer holds 100 to begin with, and a momentum of 30 takes 30 of it.
    blow(u, ARM, 10000, 30);
    EXPECT_EQ(u.get_layer_fluid_amount(0), 70);
    int told = 0;
    for (int i = 0; i < combat_events.count; ++i) {
        const combat_eventst &e = combat_events.entries[i];
        if (e.kind != 4) continue;
        ++told;
        EXPECT_EQ(e.values[0], fluid.global_index);
        EXPECT_EQ(e.values[1], 100);
        EXPECT_EQ(e.values[2], 70);
    }
    // A blow tells of the drained layer once, giving the layer, the amount before and the amount
    // after.
    EXPECT_EQ(told, 1);
}

TEST_F(strike_wounds, TheWalkIntoNeighbouringOrgansEndsAndStrikesNoPartTwice)
{
    // The organs lie above one another in a circle.
    relate(GUT, BODY_PART_RELATION_ABOVE, LIVER);
    relate(GUT, BODY_PART_RELATION_ABOVE, SPLEEN);
    relate(LIVER, BODY_PART_RELATION_ABOVE, GUT);
    relate(SPLEEN, BODY_PART_RELATION_ABOVE, GUT);
    part(LIVER).flags.clear_flag(BODY_PART_FLAG_INTERNAL);
    part(SPLEEN).flags.clear_flag(BODY_PART_FLAG_INTERNAL);
    // The seed is set once, in the constructor, so the runs go on through the random sequence and
    // do not repeat one draw. Each run has its own unit, as the blow destroys the parts it goes
    // through.
    for (int run = 0; run < 20; ++run) {
        unitst &u = victim(run + 1);
        strike_layer_sharedst shared = blow(u, BODY, 10000, 1000000000000LL);
        // Sorted because adjacent_find only sees duplicates that stand next to each other.
        std::vector<int16_t> struck = shared.struck_parts;
        std::sort(struck.begin(), struck.end());
        EXPECT_EQ(std::adjacent_find(struck.begin(), struck.end()), struck.end());
        EXPECT_NE(std::find(struck.begin(), struck.end(), GUT), struck.end());
    }
}

TEST_F(strike_wounds, ALandedBlowReachesTheWoundCodeOnceRegistered)
{
    part(ARM).flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
    unitst &u = victim();
    strike_infost s = steel_strike(10000);
    // No contact with a ready momentum is handed over here, so the strike needs a force that
    // carries it through the arm on its own.
    s.force = 10000;
    uint32_t outcome = 0;
    int32_t lodge = 0, momentum = 0, severity = 0;
    // Shows first that without a service the strike leaves no wound, then repeats it with the
    // service registered.
    set_strike_wound_service(nullptr);
    EXPECT_EQ(u.take_strike(ARM, s, nullptr, outcome, lodge, momentum, 0, severity, 0), nullptr);
    register_strike_wound_service();
    unit_woundst *wound = u.take_strike(ARM, s, nullptr, outcome, lodge, momentum, 0, severity, 0);
    // Removed before the assertion that can end the test early, so the service never stays
    // registered for the tests that follow.
    set_strike_wound_service(nullptr);
    ASSERT_NE(wound, nullptr);
    // The id is still 1, so the call without a service used none up.
    EXPECT_EQ(wound->id, 1);
    EXPECT_TRUE(outcome & STRIKE_RESULT_WOUND_PART_MADE);
    EXPECT_FALSE(outcome & STRIKE_RESULT_NOTHING_STRUCK);
    EXPECT_EQ(lodge, STRIKE_DEPTH_MARK_THROUGH);
    EXPECT_GT(momentum, 0);
    EXPECT_EQ(severity, 20);
}

TEST_F(strike_wounds, BloodSpillsAQuarterOfTheBleedingAndOne)
{
    // This unit has to be tested before give_blood is called, because that sets the blood material
    // on the caste both units share.
    unitst &dry = victim();
    dry.blood = 100;
    spill_blood(dry, ARM, 3, nullptr, nullptr);
    EXPECT_EQ(dry.blood, 100) << "no blood material, nothing spilled";

    unitst &u = victim(2);
    give_blood(u);
    // 3 / 4 is 0, and the added one still spills a single unit of blood.
    spill_blood(u, ARM, 3, nullptr, nullptr);
    EXPECT_EQ(u.blood, u.blood_max - 1);
    // 399 / 4 + 1 = 100, which with the unit spilled before makes 101.
    spill_blood(u, ARM, 399, nullptr, nullptr);
    EXPECT_EQ(u.blood, u.blood_max - 101);
    // A loss of 100 from a supply of 5 stops at zero.
    u.blood = 5;
    spill_blood(u, ARM, 399, nullptr, nullptr);
    EXPECT_EQ(u.blood, 0);
}

TEST_F(strike_wounds, TradedCoatingsLeaveNoEntryBelowOne)
{
    unitst &attacker = victim(1);
    unitst &target = victim(2);
    const int32_t flesh = first_material_;
    // Two units of the material lie on the attacker's hand, the part that touches the wound below.
    attacker.add_body_contaminant(MATERIAL_TYPE_INORGANIC, flesh, 1, 10050, 2, HAND, 1, -1);
    unit_woundst *wound = target.add_wound();
    auto *entry = new unit_wound_partst();
    entry->global_layer_id = 0;
    entry->body_part = ARM;
    entry->layer = 0;
    insert_wound_part(*wound, entry);
    // Half and one of 2 is all of it: the attacker's entry goes.
    exchange_contaminants_on_wound(attacker, HAND, target, *wound, 1, BODY);
    EXPECT_TRUE(attacker.body_contaminants.empty());
    ASSERT_EQ(target.body_contaminants.size(), 1u);
    EXPECT_EQ(target.body_contaminants[0]->amount, 2);
    EXPECT_EQ(target.body_contaminants[0]->body_part, ARM);
    EXPECT_EQ(target.body_contaminants[0]->placement, 0);

    // A quarter and one each way on a touch; 2 of a material leaves 1.
    target.add_body_contaminant(MATERIAL_TYPE_INORGANIC, flesh, 1, 10050, 2, ARM, 1, -1);
    // A quarter of 2 is 0, plus one makes 1, so one unit moves and one stays. No entry on either
    // side may drop to zero and remain listed.
    exchange_contaminants_on_contact(attacker, HAND, target, ARM);
    for (const unitst *u : {&attacker, &target})
        for (const body_contaminantst *c : u->body_contaminants) EXPECT_GE(c->amount, 1);
    ASSERT_FALSE(attacker.body_contaminants.empty());
    EXPECT_EQ(attacker.body_contaminants[0]->body_part, HAND);
}

TEST_F(strike_wounds, APartWhollySurroundedIsStruckThroughItsCover)
{
    // The hand sits inside the arm, which covers it wholly.
    part(ARM).flags.set_flag(BODY_PART_FLAG_HAS_CONNECTOR_CHILD);
    // The relation is stored on the covered part: the hand names the arm as its cover, at the full
    // extent of 100.
    relate(HAND, BODY_PART_RELATION_SURROUNDED_BY, ARM);
    // The strike is aimed at the hand both times. While the arm is there it takes the wound and
    // the hand stays on; with the arm marked missing the hand itself is struck and severed.
    for (bool cover_missing : {false, true}) {
        unitst &u = victim(cover_missing ? 2 : 1);
        if (cover_missing) u.body_part_status[ARM] |= MISSING;
        strike_infost s = steel_strike(10000);
        s.force = 10000;
        int32_t result = 0, mark = 0, share = 0;
        int64_t momentum = 0;
        unit_woundst *wound = strike_body_part(u, HAND, s, nullptr, result, mark, momentum, 0, share, 0);
        if (cover_missing) {
            // Without its cover the hand comes away by itself.
            EXPECT_TRUE(u.body_part_status[HAND] & MISSING);
            continue;
        }
        ASSERT_NE(wound, nullptr);
        for (const unit_wound_partst *p : wound->parts) EXPECT_EQ(p->body_part, ARM);
        EXPECT_FALSE(u.body_part_status[HAND] & MISSING);
    }
}

namespace {

// An interaction effect that only counts the units it reaches.
struct counting_effectst : interaction_effectst {
    // Holds the units in the order they were reached, so a test can check both how many there were
    // and which.
    std::vector<unitst *> reached;
    void apply_to_unit(unitst *unit, interaction_contextst *, bool, std::optional<int32_t>,
                       std::optional<int32_t>) override
    {
        reached.push_back(unit);
    }
};

// A bite's curse: one interaction with an attack source, listed in the world
// for as long as the test runs.
struct listed_curset {
    // The world list points at this member, so the object has to stay in place and alive until its
    // destructor removes the entry.
    interactionst interaction;
    counting_effectst *effect = new counting_effectst();
    int32_t index = -1;
    listed_curset()
    {
        interaction.token = "TEST_BITE_CURSE";
        interaction.effects.push_back(effect);
        auto *source = new interaction_source_attackst();
        interaction.sources.push_back(source);
        auto &list = world.raws.interactions.definitions;
        // Taken before the push, so the interaction's id equals its position in the list, which
        // the strike refers to.
        index = int32_t(list.size());
        interaction.id = index;
        list.push_back(&interaction);
    }
    ~listed_curset()
    {
        auto &list = world.raws.interactions.definitions;
        // Erases by position, which needs the entries before it to be unmoved.
        list.erase(list.begin() + index);
    }
};

}  // namespace

TEST_F(strike_wounds, ASyndromeLendsTheStrikingPartsItSelectsAnInteraction)
{
    listed_curset curse;
    syndromest vampirism;
    auto *bite = new creature_interaction_effect_special_attack_interactionst();
    // Selectors and part names run in parallel: entry i says how to match and what to match. Here
    // the hand is matched by its token.
    bite->attack_selectors = {BODY_PART_SELECTOR_BY_TOKEN};
    bite->attack_parts = {"HAND"};
    bite->interaction_token = "TEST_BITE_CURSE";
    vampirism.effects.push_back(bite);
    part(HAND).token = "HAND";

    unitst &attacker = victim(7);
    auto *active = new unit_syndromest();
    active->syndrome = &vampirism;
    // One state for each effect of the syndrome, at the same position; the lambda below rewrites
    // the single one before each strike.
    active->effect_states.resize(1);
    attacker.syndromes.push_back(active);

    const int64_t cut = cutting_momentum();
    unitst &u = victim();
    // Strikes the target's arm with one chosen part of the attacker while the syndrome effect has
    // the given state. It calls resolve_strike_layers itself, because blow passes no attacker
    // whose syndromes could count.
    auto strike_with = [&](int16_t striking_part, uint32_t state, unitst &target) {
        active->effect_states[0].flags = state;
        combat_events.clear();
        strike_infost s = steel_strike(10000);
        s.striking_parts = {striking_part};
        material_contactst c = contact_for(s, cut);
        strike_layer_sharedst shared;
        resolve_strike_layers(target, ARM, s, &attacker, c, true, shared, 20);
        return shared;
    };
    strike_layer_sharedst shared = strike_with(HAND, UNIT_SYNDROME_EFFECT_IN_FORCE, u);
    ASSERT_NE(shared.wound, nullptr);
    bool vascular_cut = false;
    // One opened layer is enough. Checking this first separates a blow that failed to cut from an
    // interaction that failed to pass on.
    for (const unit_wound_partst *wp : shared.wound->parts) vascular_cut |= wp->penetration_percent > 0;
    ASSERT_TRUE(vascular_cut) << "the blow must break into a vascular layer";
    ASSERT_EQ(curse.effect->reached.size(), 1u);
    EXPECT_EQ(curse.effect->reached[0], &u);

    // Another part, an effect not in force or one that has run its course
    // lend nothing.
    const std::pair<int16_t, uint32_t> none[] = {{ARM, UNIT_SYNDROME_EFFECT_IN_FORCE},
                                                 {HAND, 0},
                                                 {HAND, UNIT_SYNDROME_EFFECT_IN_FORCE | UNIT_SYNDROME_EFFECT_DONE}};
    int32_t id = 20;
    for (const auto &[striking, state] : none) {
        unitst &other = victim(id++);
        strike_with(striking, state, other);
    }
    // The count stands at the one unit from the first strike, so none of the three cases added to
    // it.
    EXPECT_EQ(curse.effect->reached.size(), 1u);

    // By category, ALL takes any part.
    bite->attack_selectors = {BODY_PART_SELECTOR_BY_CATEGORY};
    bite->attack_parts = {"ALL"};
    // The arm was refused while the selector asked for the hand's token; now it lends the
    // interaction, which brings the count to two.
    strike_with(ARM, UNIT_SYNDROME_EFFECT_IN_FORCE, victim(30));
    EXPECT_EQ(curse.effect->reached.size(), 2u);
}

TEST_F(strike_wounds, AnAttacksInteractionBetweenFiguresIsKeptInHistory)
{
    listed_curset curse;
    curse.interaction.sources[0]->hist_string_1 = " cursed ";
    unitst &attacker = victim(7);
    unitst &u = victim();
    // Attacker and victim each get a history figure id, and the recorded event has to name the
    // first as doer and the second as target.
    attacker.hist_figure_id = 70;
    u.hist_figure_id = 71;
    // The history is shared by the whole program, so the test compares its growth and not an
    // absolute count.
    const size_t events_before = world.history.events.size();
    const int64_t cut = cutting_momentum();
    strike_infost s = steel_strike(10000);
    // The special lists run in parallel, one position for each special effect. This effect uses no
    // material, so those entries are -1, and it names the interaction by its index.
    s.special_kinds = {STRIKE_SPECIAL_INTERACTION};
    s.special_mat_types = {-1};
    s.special_mat_indexes = {-1};
    s.special_mat_states = {-1};
    s.special_amounts = {0};
    s.special_interactions = {curse.index};
    material_contactst c = contact_for(s, cut);
    strike_layer_sharedst shared;
    resolve_strike_layers(u, ARM, s, &attacker, c, true, shared, 20);
    ASSERT_EQ(curse.effect->reached.size(), 1u);
    ASSERT_EQ(world.history.events.size(), events_before + 1);
    const auto *event = dynamic_cast<const history_event_hf_does_interactionst *>(world.history.events.back());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->doer, 70);
    EXPECT_EQ(event->target, 71);
    EXPECT_EQ(event->interaction, curse.index);
    // The test removes the event it caused, which leaves the shared history as long as it was
    // before.
    delete world.history.events.back();
    world.history.events.pop_back();
}

TEST_F(strike_wounds, SuckedBloodHurtsTheSoul)
{
    unitst &u = victim();
    give_blood(u);
    // The pain is kept in the soul's personality, so the unit needs a soul before the blow lands.
    u.current_soul = u.create_soul();
    ASSERT_NE(u.current_soul, nullptr);
    const int64_t cut = cutting_momentum();
    strike_infost s = steel_strike(10000);
    s.special_kinds = {STRIKE_SPECIAL_SUCK_BLOOD};
    s.special_mat_types = {-1};
    s.special_mat_indexes = {-1};
    s.special_mat_states = {-1};
    s.special_amounts = {50};
    material_contactst c = contact_for(s, cut);
    strike_layer_sharedst shared;
    resolve_strike_layers(u, ARM, s, nullptr, c, true, shared, 20);
    ASSERT_EQ(count_events(COMBAT_EVENT_SUCKED_OUT), 1);
    EXPECT_EQ(u.current_soul->personality.pain_feeling, 10);
}

TEST_F(strike_wounds, ALandedBlowLeavesShockAndPainOnTheMindButNotOnTheUndead)
{
    register_strike_wound_service();
    // Gives the unit a soul, lands a full strike through the registered service and returns the
    // personality inside that soul. The pointer is usable only while the soul exists.
    auto strike_soul = [&](unitst &u) {
        u.current_soul = u.create_soul();
        strike_infost s = steel_strike(10000);
        s.force = 10000;
        uint32_t outcome = 0;
        int32_t lodge = 0, momentum = 0, severity = 0;
        u.take_strike(ARM, s, nullptr, outcome, lodge, momentum, 0, severity, 0);
        return &u.current_soul->personality;
    };
    const personalityst *mind = strike_soul(victim());
    EXPECT_GT(mind->injury_shock, 0);
    EXPECT_LE(mind->injury_shock, 100);
    // Pain is ten times the shock, capped at 100: a shock of 4 gives 40, and a shock of 25 gives
    // 100 instead of 250.
    EXPECT_EQ(mind->pain_feeling, std::min(mind->injury_shock * 10, 100));

    unitst &undead = victim(2);
    unit_undead_infost raised;
    // The unit borrows a local object here, so the pointer is taken back before that object goes
    // out of scope.
    undead.undead_info = &raised;
    mind = strike_soul(undead);
    EXPECT_EQ(mind->injury_shock, 0) << "an animated body keeps no shock";
    undead.undead_info = nullptr;
    set_strike_wound_service(nullptr);
}

TEST_F(strike_wounds, ALayerThatThickensOnStrengthGrowsWithIt)
{
    unitst &u = victim();
    u.physical_attrs[0].value = 1000;
    // The muscle is measured before the skin's tissue gets the flag, as a baseline that must not
    // change afterwards.
    const layer_dimensionst plain = get_layer_dimensions(u, ARM, 1, -1);
    creature_.creature().tissue[0]->flags.set_flag(TISSUE_FLAG_THICKENS_ON_STRENGTH);
    const layer_dimensionst at_1000 = get_layer_dimensions(u, ARM, 0, -1);
    u.physical_attrs[0].value = 2000;
    const layer_dimensionst at_2000 = get_layer_dimensions(u, ARM, 0, -1);
    EXPECT_EQ(get_layer_dimensions(u, ARM, 1, -1).layer_volume, plain.layer_volume)
        << "a layer of another tissue keeps its thickness";
    EXPECT_GT(at_2000.layer_volume, at_1000.layer_volume);
    // Twice the attribute gives twice the volume. The tolerance of 2 allows for whole-number
    // rounding in either measurement.
    EXPECT_NEAR(double(at_2000.layer_volume), 2.0 * at_1000.layer_volume, 2.0);
    creature_.creature().tissue[0]->flags.clear_flag(TISSUE_FLAG_THICKENS_ON_STRENGTH);
}
