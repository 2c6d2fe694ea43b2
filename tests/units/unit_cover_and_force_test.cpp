// What covers a part in combat's broader sense, a stuck item coming out of
// its wound, the pull force of a body and the fear BRAVERY lets in.
#include <gtest/gtest.h>

#include <string>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_force.h"
#include "units/unit_records.h"

namespace {

// These values index body.body_parts and must keep the order of the plan rows below, where they
// also serve as parent indices.
enum : int32_t { TRUNK, ARM, HAND, FINGER, PART_COUNT };

// One item class plays gloves, shield and arrow, since the type it reports can be set by each
// test.
struct kit_itemst : itemst {
  int16_t type = ITEM_TYPE_GLOVES;
  int16_t get_type() const override { return type; }
  void get_display_name(std::string &out, uint8_t) const override { out += "kit"; }
};

// Builds a chain from trunk through arm and hand to finger, with one tissue layer on each part.
class unit_cover : public ::testing::Test {
protected:
  unit_cover()
  {
    const struct {
      int16_t parent;
      int32_t flag;
      int32_t relsize;
    } plan[PART_COUNT] = {{-1, BODY_PART_FLAG_UPPERBODY, 600},
                          {TRUNK, BODY_PART_FLAG_LIMB, 200},
                          {ARM, BODY_PART_FLAG_GRASP, 200},
                          {HAND, BODY_PART_FLAG_SMALL, 10}};
    for (const auto &p : plan) {
      auto *part = new caste_body_partst();
      part->parent = p.parent;
      part->flags.set_flag(p.flag);
      part->relsize = p.relsize;
      auto *layer = new caste_tissue_layerst();
      layer->pain_receptors = 10;
      layer->vascular = 3;
      part->layers.push_back(layer);
      body.body_parts.push_back(part);
    }
    // Set directly, not summed from the parts, so that the trunk is 600 of 1000.
    body.total_relsize = 1000;
    u.body = &body;
    u.body_part_status.assign(PART_COUNT, 0);
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  }
  // Frees the wounds and the inventory entries but not the items, which live on the stack of the
  // tests.
  ~unit_cover() override
  {
    for (unit_woundst *w : u.wounds) delete w;
    u.wounds.clear();
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
  }

  caste_body_infost body;
  unitst u;
};

// The way an item is carried decides. Worn gloves on the hand reach the finger, but hauled ones do
// not. A shield covers its hand when held as a weapon, not when worn.
TEST_F(unit_cover, GlovesCoverTheFingersAndAHeldShieldItsHand)
{
  kit_itemst gloves;
  unit_inventory_itemst worn{&gloves, INVENTORY_WORN, HAND};
  EXPECT_TRUE(u.does_item_cover_part(worn, FINGER));   // through its parent
  EXPECT_FALSE(u.does_item_cover_part(worn, TRUNK));
  unit_inventory_itemst hauled{&gloves, INVENTORY_HAULED, HAND};
  EXPECT_FALSE(u.does_item_cover_part(hauled, FINGER));

  kit_itemst shield;
  shield.type = ITEM_TYPE_SHIELD;
  unit_inventory_itemst held{&shield, INVENTORY_WEAPON, HAND};
  EXPECT_TRUE(u.does_item_cover_part(held, HAND));
  EXPECT_FALSE(u.does_item_cover_part(held, ARM));  // no UPSTEP without a definition
  unit_inventory_itemst strapped{&shield, INVENTORY_WORN, HAND};
  EXPECT_FALSE(u.does_item_cover_part(strapped, HAND));
}

// The wound entry starts without pain, and the item coming out raises it to the 10 worked out
// below. Bleeding becomes 3, the vascular value of the layer.
TEST_F(unit_cover, AStuckItemComingOutHurtsAndBleedsAgain)
{
  unit_woundst *wound = u.add_wound();
  auto *entry = new unit_wound_partst();
  entry->body_part = TRUNK;  // 600 of 1000: factor 60, held at 10
  entry->layer = 0;
  wound->parts.push_back(entry);
  kit_itemst arrow;
  arrow.type = ITEM_TYPE_AMMO;
  // On the heap because the fixture deletes whatever is in the inventory. The entries of the
  // previous test are not put there and can be locals.
  auto *entry_in_body = new unit_inventory_itemst{&arrow, INVENTORY_STUCK_IN, TRUNK};
  // Ties the stuck item to its wound, so that the item alone is enough to find which wound to mark
  // and aggravate.
  entry_in_body->wound_id = wound->id;
  u.inventory.push_back(entry_in_body);
  const unit_inventory_itemst &stuck = *entry_in_body;
  u.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_BLOOD);

  u.mark_wounds_with_stuck_items();
  EXPECT_TRUE(wound->flags & (1u << 2));

  u.aggravate_wound(stuck);
  EXPECT_EQ(entry->pain, 10);  // 10 x 10 x 100 / 1000
  EXPECT_EQ(entry->bleeding, 3);
  entry->pain = 50;
  u.aggravate_wound(stuck);
  EXPECT_EQ(entry->pain, 50);  // raised to at least, never lowered
}

// The rows sit on the edges of the bands. From 91 there is no fear; 76 to 90 gives a tenth, 61 to
// 75 half, 40 to 60 the whole amount and 25 to 39 double. From 10 to 24 it is ten times, held at
// 100, so 5 gives 50 but 20 gives 100. Below that it is 100 even for an amount of 1.
TEST(unit_force, BraveryScalesTheFearOfABlow)
{
  const struct {
    int32_t bravery, amount, fear;
  } rows[] = {{100, 50, 0}, {91, 50, 0}, {90, 50, 5}, {76, 50, 5}, {75, 50, 25}, {61, 50, 25}, {60, 50, 50},
              {40, 50, 50}, {39, 50, 100}, {25, 20, 40}, {24, 5, 50}, {10, 20, 100}, {9, 1, 100}, {-5, 1, 100}};
  for (const auto &r : rows) EXPECT_EQ(fear_from_bravery(r.bravery, r.amount), r.fear) << r.bravery;
}

TEST(unit_force, PullForceBySizeStrengthAndSkill)
{
  unitst u;
  u.size_base = 6000;
  u.size = 6000;
  u.physical_attrs[0].value = 1000;
  // St 6000 against a weight of 60: the ratio is held at 100.
  EXPECT_EQ(u.get_pull_force(nullptr, 0, false, 1000), 50);
  // The other arguments are unchanged, so the rise from 50 to 200 comes from the 75 alone.
  EXPECT_EQ(u.get_pull_force(nullptr, 75, false, 1000), 200);
  u.physical_attrs[0].value = 0;
  EXPECT_EQ(u.get_pull_force(nullptr, 0, false, 1000), 1);  // never below 1
}

}  // namespace
