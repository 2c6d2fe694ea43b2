// The contest of a strike against one layer: cutting by shear, denting by
// impact, contact, the smaller striker's partial dent and the momentum left.

#include <gtest/gtest.h>

#include "defs/material.h"
#include "defs/material/layer_contest.h"

namespace {

// Fills only the shear and impact entries, in that order; the other strain types keep what the
// material was constructed with. The last number of each group is the strain at yield, stored in
// elasticity.
void set_strengths(materialst &m, int32_t shear_yield, int32_t shear_fracture, int32_t shear_strain,
                   int32_t impact_yield, int32_t impact_fracture, int32_t impact_strain)
{
  m.yield[STRAIN_TYPE_SHEAR] = shear_yield;
  m.fracture[STRAIN_TYPE_SHEAR] = shear_fracture;
  m.elasticity[STRAIN_TYPE_SHEAR] = shear_strain;
  m.yield[STRAIN_TYPE_IMPACT] = impact_yield;
  m.fracture[STRAIN_TYPE_IMPACT] = impact_fracture;
  m.elasticity[STRAIN_TYPE_IMPACT] = impact_strain;
}

struct LayerContest : ::testing::Test {
  materialst blade, skin;
  layer_contestst contest;
  LayerContest()
  {
    set_strengths(blade, 100000, 100000, 0, 0, 0, 0);
    set_strengths(skin, 10000, 10000, 1000, 50000, 100000, 1000);
    // The contest holds pointers, so a test that calls set_strengths on blade or skin afterwards
    // changes what the next resolve() sees, without assigning the materials again.
    contest.striker_material = &blade;
    contest.layer_material = &skin;
    contest.contact = 10;
    contest.contact_step = 1;
    contest.striker_amount = 1;
    contest.layer_amount = 1;
    contest.momentum = 1000;
  }
};

TEST_F(LayerContest, FullCutsPayTheEdgeDependentYieldCost)
{
  struct casest {
    int64_t edge, momentum_left;
  };
  // Yield cost max(100 x 5 / edge, 1): 50 at edge 10, 100 at edge 5.
  for (const casest c : {casest{10, 995}, casest{5, 990}}) {
    // resolve() works in place, spending momentum and lowering contact, so both are refilled on
    // each pass; otherwise the second case would start from what the first one left.
    contest.edge = c.edge;
    contest.momentum = 1000;
    contest.contact = 10;
    contest.resolve();
    EXPECT_EQ(contest.cut_percent, 100);
    EXPECT_EQ(contest.cut_yield_strain, 1000);
    EXPECT_EQ(contest.layer_dent_percent, 0);  // a full cut does not dent
    // A tenth of the yield cost is lost: a cost of 50 takes 1000 to 995, a cost of 100 takes it to
    // 990.
    EXPECT_EQ(contest.momentum, c.momentum_left);
    EXPECT_EQ(contest.contact, 9);
    EXPECT_EQ(contest.edge, c.edge);
  }
}

TEST_F(LayerContest, HarderLayersCostTheSameWhateverTheEdgeAndTheCapLowersThem)
{
  set_strengths(blade, 10000, 10000, 0, 0, 0, 0);
  set_strengths(skin, 50000, 50000, 1000, 0, 0, 0);
  struct casest {
    int64_t edge;
    uint8_t cap;
    int64_t momentum_left;
  };
  // The layer now outdoes the blade in shear, 50000 against 10000, and edges 10 and 1 both lose
  // 500 momentum. A shear cap of 1 brings the loss down to 200.
  for (const casest c : {casest{10, 0, 99500}, casest{1, 0, 99500}, casest{10, 1, 99800}}) {
    contest.edge = c.edge;
    contest.layer_shear_cap = c.cap;
    contest.momentum = 100000;
    contest.contact = 10;
    contest.resolve();
    EXPECT_EQ(contest.cut_percent, 100);
    EXPECT_EQ(contest.momentum, c.momentum_left);
  }
}

TEST_F(LayerContest, NoEdgeNeverCutsAndASmallStrikerDentsPartOfTheLayer)
{
  // Impact strengths a thousand times those of the fixture keep the layer from giving way as a
  // whole, which leaves the partial dent to be seen alone.
  set_strengths(skin, 10000, 10000, 1000, 50000000, 100000000, 1000);
  contest.edge = 0;
  contest.momentum = 50000;
  contest.striker_amount = 10;
  contest.layer_amount = 100;
  contest.resolve();
  EXPECT_EQ(contest.cut_percent, 0);
  EXPECT_EQ(contest.cut_yield_strain, 0);
  EXPECT_EQ(contest.layer_dent_yield_strain, 500);
  EXPECT_EQ(contest.layer_dent_fracture_strain, 20);
  // The dent is the striker's share of the layer: 10 of 100 is 10 percent.
  EXPECT_EQ(contest.layer_dent_percent, 10);
  EXPECT_EQ(contest.momentum, 490);

  // A striker as large as the layer skips the partial dent.
  contest.striker_amount = 100;
  // The first resolve() left only 490, so the momentum is refilled to make the striker's size the
  // one difference between the two strikes.
  contest.momentum = 50000;
  contest.resolve();
  EXPECT_EQ(contest.layer_dent_percent, 0);
  EXPECT_EQ(contest.layer_dent_fracture_strain, 0);
}

TEST_F(LayerContest, AStrikeThatCannotCutGetsItsEdgeBackWhenTheLayerGivesWay)
{
  set_strengths(blade, 10000, 10000, 0, 0, 0, 0);
  set_strengths(skin, 50000, 50000, 1000, 1000, 2000, 100);
  contest.edge = 7;
  contest.contact = 5;
  contest.contact_step = 2;
  contest.layer_amount = 100;
  contest.striker_amount = 100;
  contest.resolve();
  // The momentum covers a fifth of the yield cost, so the layer takes a fifth of its shear strain
  // of 1000. That is short of yielding, hence no cut.
  EXPECT_EQ(contest.cut_yield_strain, 200);  // 1000 of the 5000 yield cost
  EXPECT_EQ(contest.cut_percent, 0);
  EXPECT_EQ(contest.layer_dent_percent, 100);
  EXPECT_EQ(contest.edge, 7);
  // One resolve() takes one contact_step off, here 2 from 5, even though the cut failed.
  EXPECT_EQ(contest.contact, 3);
  EXPECT_EQ(contest.momentum, 1000);
}

TEST_F(LayerContest, NothingLeftWithoutStrainAndNothingDoneWithoutMaterial)
{
  // With a strain at yield of zero the impact has no strain to report, and an impact yield this
  // high takes all of the momentum.
  set_strengths(skin, 0, 0, 0, 10000000, 10000000, 0);
  contest.edge = 0;
  contest.layer_amount = contest.striker_amount = 100;
  contest.momentum = 1000;
  contest.resolve();
  EXPECT_EQ(contest.layer_dent_yield_strain, 0);
  EXPECT_EQ(contest.momentum, 0);

  // A leftover result is planted to show that resolve() resets its outputs even when a material is
  // missing, while the momentum stays as it was.
  contest.cut_percent = 55;
  contest.layer_material = nullptr;
  contest.momentum = 1000;
  contest.resolve();
  EXPECT_EQ(contest.cut_percent, 0);
  EXPECT_EQ(contest.momentum, 1000);
}

}  // namespace
