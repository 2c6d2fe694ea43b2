// The rot of a dead body, on a unit and on a corpse item.

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/material_vocab.h"
#include "objects/item_kinds.h"
#include "objects/support/test_creature.h"
#include "units/combat/wound_record.h"
#include "units/syndromes/body_decay.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Tissue indices within the test creature; the tests count on index 1 to rot and on index 0 to
// last.
constexpr int32_t BONE = 0, FLESH = 1;

// Five parts: 0 the root (bone that connects, flesh over it); 1 under 0,
// held only by rotting connecting flesh; 2 under 1, bone; 3 under 0, flesh
// that connects nothing; 4 under 3, bone.
class BodyDecay : public local_map_test {
protected:
    test_creaturest test{-1, MATERIAL_FLAG_ROTS};
    unitst u;

    BodyDecay()
    {
        make_map(1, 1, 1);
        const std::vector<std::vector<int32_t>> layers = {{BONE, FLESH}, {FLESH}, {BONE}, {FLESH}, {BONE}};
        const int16_t parents[] = {-1, 0, 1, 0, 3};
        // One pair per part, one flag per layer. The second flag matters for part 0 alone, as the
        // other parts have a single layer.
        const bool connects[5][2] = {{true, false}, {true, false}, {true, false}, {false, false}, {true, false}};
        for (size_t p = 0; p < layers.size(); ++p) {
            caste_body_partst *part = test.add_part({});
            part->parent = parents[p];
            for (size_t l = 0; l < layers[p].size(); ++l) {
                auto *layer = new caste_tissue_layerst();
                layer->tissue = layers[p][l];
                layer->relative_thickness = 1;
                // Layers are numbered through the whole body: part 0 has 0 and 1, part 1 has 2,
                // part 2 has 3, part 3 has 4 and part 4 has 5. The tests name layers by these
                // numbers.
                layer->global_index = test.next_layer++;
                if (connects[p][l]) layer->flags.set_flag(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
                part->layers.push_back(layer);
            }
        }
        u.race = test.race;
        u.caste = 0;
        u.body = &test.caste->body_info;
        u.body_part_status.assign(5, 0);
        u.layer_status.assign(size_t(test.next_layer), 0);
        u.layer_effect_damage.assign(size_t(test.next_layer), 0);
        // Both lists start with the same values, so the test can tell that decay empties the
        // fluids and leaves the modifiers.
        u.part_modifier_percents = {40, 60};
        u.layer_fluid_amounts = {40, 60};
        // Set beforehand so that its clearing by the decay can be seen.
        u.flags3 |= UNIT_FLAGS3_WEIGHT_VALID;
    }
    ~BodyDecay() override
    {
        // The wounds made by the decay are freed here, and the list is emptied so that the unit is
        // not left with dead pointers.
        for (unit_woundst *w : u.wounds) delete w;
        u.wounds.clear();
    }
    // Bit 0x2 of a part's status marks the part as lost.
    bool missing(size_t p) const { return (u.body_part_status[p] & 0x2) != 0; }
    // Bit 0x1 of a layer's status marks the layer as lost; the argument is the body-wide layer
    // number and not a part.
    bool gone(int32_t global) const { return (u.layer_status[size_t(global)] & 0x1) != 0; }
};

TEST_F(BodyDecay, ALongDeadBodyKeepsItsBonesAndOneRottenLayerThatCarriesAPart)
{
    decay_dead_body(BODY_DECAY_LONG_DEAD, u.race, *u.body, &u, nullptr);
    // Part 0 keeps its bone, loses its flesh.
    EXPECT_FALSE(missing(0));
    EXPECT_FALSE(gone(0));
    EXPECT_TRUE(gone(1));
    // Part 1 carries part 2, so its connecting flesh stays as necrosis 99.
    EXPECT_FALSE(missing(1));
    EXPECT_FALSE(gone(2));
    EXPECT_FALSE(missing(2));
    // Part 3 has no connecting layer at all and falls away with part 4.
    EXPECT_TRUE(missing(3));
    // Part 4 has a connecting bone of its own but hangs from part 3. It is lost with it, and its
    // bone, layer 5, is marked gone as well.
    EXPECT_TRUE(missing(4));
    EXPECT_TRUE(gone(4));
    EXPECT_TRUE(gone(5));
    ASSERT_NE(u.decay_wound_id, -1);
    const unit_woundst *wound = u.find_wound(u.decay_wound_id);
    ASSERT_NE(wound, nullptr);
    // The entry is looked up by the body-wide layer number: 2 is the flesh of part 1.
    const unit_wound_partst *entry = find_wound_part(*wound, 2);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->effect_kinds.size(), 1u);
    EXPECT_EQ(entry->effect_kinds[0], 8);
    EXPECT_EQ(entry->effect_percents[0], 99);
    EXPECT_EQ(entry->contact_percent, 100);
    EXPECT_TRUE(entry->flags2 & WOUND_PART2_WHOLE_SURFACE);
    // The damage total is percent times contact percent: 99 * 100 = 9900.
    EXPECT_EQ(u.layer_effect_damage[2], 9900);
    EXPECT_EQ(u.layer_fluid_amounts, (std::vector<int32_t>{0, 0})) << "no fluid is left";
    EXPECT_EQ(u.part_modifier_percents, (std::vector<int32_t>{40, 60})) << "the looks are not fluids";
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_WEIGHT_VALID);
}

TEST_F(BodyDecay, AFreshBodyRotsIntoNecrosisOrLosesTheRottingLayer)
{
    // The seed is pushed for this call and popped after it, so the generator in use before is back
    // afterwards. The checks hold for either outcome of the chance and do not lean on one result.
    push_random_seed(3);
    decay_dead_body(BODY_DECAY_FRESH, u.race, *u.body, &u, nullptr);
    pop_random_generator();
    EXPECT_TRUE(missing(3)) << "nothing connects it";
    EXPECT_TRUE(missing(4)) << "it hung from a lost part";
    EXPECT_FALSE(gone(0)) << "bone does not rot";
    const unit_woundst *wound = u.find_wound(u.decay_wound_id);
    ASSERT_NE(wound, nullptr);
    for (int32_t layer : {1, 2}) {
        const unit_wound_partst *entry = find_wound_part(*wound, layer);
        // Exactly one of the two must hold: the layer is gone and has no wound entry, or it stays
        // and has one.
        EXPECT_NE(gone(layer), entry != nullptr) << layer;
        if (entry) {
            EXPECT_GE(entry->effect_percents[0], 1);
            EXPECT_LE(entry->effect_percents[0], 99);
        }
    }
    // Part 1 stands only while its rotting connector was not lost outright.
    EXPECT_EQ(missing(1), gone(2));

    // A decay wound that was removed is made again and remembered.
    const int32_t old_id = u.decay_wound_id;
    // The wound is removed while the unit still remembers its id, and the statuses are reset so
    // that there is something to rot again.
    for (unit_woundst *w : u.wounds) delete w;
    u.wounds.clear();
    u.body_part_status.assign(5, 0);
    u.layer_status.assign(u.layer_status.size(), 0);
    decay_dead_body(BODY_DECAY_FRESH, u.race, *u.body, &u, nullptr);
    EXPECT_NE(u.decay_wound_id, old_id);
    EXPECT_NE(u.find_wound(u.decay_wound_id), nullptr);
}

TEST_F(BodyDecay, ACorpseRotsInItsOwnListsAndAnUnknownRaceNotAtAll)
{
    // With no unit given, the results go to the corpse: body_vector_8 takes the layer damage,
    // body_ids[8] the id of the decay wound, and modifier_percent is set to zero as the unit's
    // fluids are.
    item_corpsest *corpse = test.new_corpse(size_t(test.next_layer));
    corpse->part_status.assign(5, 0);
    corpse->body_vector_8.assign(size_t(test.next_layer), 0);
    corpse->modifier_percent = {7};
    decay_dead_body(BODY_DECAY_LONG_DEAD, test.race, test.caste->body_info, nullptr, corpse);
    EXPECT_TRUE(corpse->part_status[3] & 0x2);
    EXPECT_TRUE(corpse->layer_status[1] & 0x1);
    EXPECT_EQ(corpse->modifier_percent[0], 0);
    EXPECT_EQ(corpse->body_vector_8[2], 9900);
    ASSERT_NE(corpse->body_ids[8], -1);
    ASSERT_EQ(corpse->wounds.size(), 1u);
    EXPECT_EQ(corpse->wounds[0]->id, corpse->body_ids[8]);

    // Race 9999 is not among the creatures, so the call must leave the untouched unit as it was,
    // with no wound id and no lost part.
    decay_dead_body(BODY_DECAY_LONG_DEAD, 9999, *u.body, &u, nullptr);
    EXPECT_EQ(u.decay_wound_id, -1);
    EXPECT_EQ(u.body_part_status, (std::vector<uint32_t>(5, 0)));
}

}  // namespace
