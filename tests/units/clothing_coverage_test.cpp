// What worn pieces cover on a leg and a head, the warmth it gives the
// parts under them, the order of the layers worn, and how recuperation sets
// the healing intervals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/clothing_coverage.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// These values are also the indices into the body's part list, so the plan in the fixture must
// keep the same order. PART_COUNT stays last because it gives the size of the plan.
enum : int32_t { UPPER_BODY, LOWER_BODY, UPPER_LEG, LOWER_LEG, FOOT, HEAD, TOE, PART_COUNT };

// The subtype can be set, which lets a test tie the shoe to a definition it has added to the raws.
struct shoe_itemst : itemst {
  int16_t get_type() const override { return ITEM_TYPE_SHOES; }
  int16_t get_subtype() const override { return subtype; }
  void get_display_name(std::string &out, uint8_t) const override { out += "shoe"; }
  int16_t subtype = 0;
};

class clothing_coverage : public ::testing::Test {
protected:
  clothing_coverage()
  {
    // Each part has the index of its parent and one flag. The leg runs from the upper body through
    // lower body, upper leg, lower leg and foot to the toe; the head hangs directly on the upper
    // body.
    const struct {
      int16_t parent;
      int32_t flag;
    } plan[PART_COUNT] = {{-1, BODY_PART_FLAG_UPPERBODY}, {UPPER_BODY, BODY_PART_FLAG_LOWERBODY},
                          {LOWER_BODY, BODY_PART_FLAG_LIMB},  {UPPER_LEG, BODY_PART_FLAG_LIMB},
                          {LOWER_LEG, BODY_PART_FLAG_STANCE}, {UPPER_BODY, BODY_PART_FLAG_HEAD},
                          {FOOT, BODY_PART_FLAG_SMALL}};
    for (const auto &p : plan) {
      auto *part = new caste_body_partst();
      part->parent = p.parent;
      part->flags.set_flag(p.flag);
      // The same base for each part makes a sum easy to read: a toe under a piece of 80 comes to
      // 90.
      part->insulation_base = 10;
      body.body_parts.push_back(part);
    }
  }
  // Coverage is fixed at 100, so the result is 100 for a part that is reached and 0 for one that
  // is not.
  int16_t covers(int16_t type, int16_t ub, int16_t lb, int16_t up, int32_t worn_on, int32_t part)
  {
    wear_reachst r;
    r.item_type = type;
    r.ubstep = ub;
    r.lbstep = lb;
    r.upstep = up;
    r.coverage = 100;
    return worn_piece_coverage(body, r, worn_on, part);
  }
  caste_body_infost body;
};

TEST_F(clothing_coverage, EachKindReachesItsOwnParts)
{
  struct row {
    int16_t type, ub, lb, up;
    int32_t worn_on, part;
    bool covered;
  };
  // Shoes climb from the foot by their upstep: 1 reaches the lower leg, 2 the upper leg, and even
  // 5 does not reach the lower body, which is no limb. Pants with a step of 1 go down to the upper
  // leg and stop. Armour given 3 steps still leaves head and foot bare. The last row asks for a
  // part that does not exist and must get 0.
  for (const row &r : {
           row{ITEM_TYPE_SHOES, 0, 0, 1, FOOT, FOOT, true}, row{ITEM_TYPE_SHOES, 0, 0, 1, FOOT, LOWER_LEG, true},
           row{ITEM_TYPE_SHOES, 0, 0, 1, FOOT, UPPER_LEG, false}, row{ITEM_TYPE_SHOES, 0, 0, 2, FOOT, UPPER_LEG, true},
           row{ITEM_TYPE_SHOES, 0, 0, 5, FOOT, LOWER_BODY, false},  // the climb stops off the limb
           row{ITEM_TYPE_HELM, 0, 0, 0, HEAD, HEAD, true}, row{ITEM_TYPE_HELM, 0, 0, 0, HEAD, UPPER_BODY, false},
           row{ITEM_TYPE_ARMOR, 0, 0, 0, UPPER_BODY, LOWER_BODY, true},
           row{ITEM_TYPE_ARMOR, 3, 3, 0, UPPER_BODY, HEAD, false}, row{ITEM_TYPE_ARMOR, 0, 3, 0, UPPER_BODY, FOOT, false},
           row{ITEM_TYPE_PANTS, 0, 1, 0, LOWER_BODY, UPPER_LEG, true},
           row{ITEM_TYPE_PANTS, 0, 1, 0, LOWER_BODY, LOWER_LEG, false},
           row{ITEM_TYPE_WEAPON, 0, 0, 0, FOOT, FOOT, false}, row{ITEM_TYPE_SHOES, 0, 0, 1, FOOT, 99, false}}) {
    // Names the row in a failure message, since all rows share one expectation.
    SCOPED_TRACE(testing::Message() << "type " << r.type << " on " << r.worn_on << " over " << r.part);
    EXPECT_EQ(covers(r.type, r.ub, r.lb, r.up, r.worn_on, r.part), r.covered ? 100 : 0);
  }
}

TEST_F(clothing_coverage, ABootWarmsTheFootLegAndToes)
{
  auto *def = new itemdef_shoesst();
  def->upstep = 1;
  def->props.coverage = 80;
  std::vector<itemdefst *> &shoes = *world.raws.itemdefs.kind_list(ITEMDEF_TYPE_SHOES);
  // The id must be the index in the list, because the boot finds its definition through its
  // subtype.
  def->id = (int16_t)shoes.size();
  shoes.push_back(def);
  shoe_itemst boot;
  boot.subtype = def->id;
  unitst u;
  u.body = &body;
  auto *entry = new unit_inventory_itemst();
  entry->item = &boot;
  entry->mode = INVENTORY_WORN;
  entry->body_part_id = FOOT;
  u.inventory.push_back(entry);

  // The boot is on the foot, and an upstep of 1 carries its full 80 to the lower leg.
  EXPECT_EQ(u.get_item_coverage(*entry, LOWER_LEG), 80);
  u.update_body_part_insulation();
  EXPECT_EQ(u.body_part_clothing_insulation[FOOT], 80);
  EXPECT_EQ(u.body_part_clothing_insulation[LOWER_LEG], 80);
  // The upper leg is two steps up from the foot, one more than the boot reaches.
  EXPECT_EQ(u.body_part_clothing_insulation[UPPER_LEG], 0);
  // The toe takes its foot's clothing on top of its own insulation.
  EXPECT_EQ(u.body_part_insulation[TOE], 10 + 80);
  // Held, the boot covers nothing.
  entry->mode = INVENTORY_WEAPON;
  EXPECT_EQ(u.get_item_coverage(*entry, FOOT), 0);

  // The inventory is emptied before the entry is deleted, and the body is detached because it
  // belongs to the fixture. The definition is still the last in the global list, so popping the
  // end removes the right one.
  u.inventory.clear();
  delete entry;
  u.body = nullptr;
  shoes.pop_back();
  delete def;
}

TEST_F(clothing_coverage, WornPiecesGoBackInLayerOrderAndTheRestKeepTheirPlaces)
{
  struct piece_itemst : itemst {
    int16_t get_type() const override { return type; }
    void get_display_name(std::string &out, uint8_t) const override { out += "piece"; }
    int16_t type = ITEM_TYPE_NONE;
  };
  // An amulet (cover) put on before a ring (under) on the upper body, a
  // weapon held between them, a bracelet (under) on the head and an amulet
  // wrapped round the upper body, which is a list of its own.
  piece_itemst items[5];
  const struct {
    int16_t type, mode;
    int32_t part;
  } plan[5] = {{ITEM_TYPE_AMULET, INVENTORY_WORN, UPPER_BODY},
               {ITEM_TYPE_WEAPON, INVENTORY_WEAPON, UPPER_BODY},
               {ITEM_TYPE_RING, INVENTORY_WORN, UPPER_BODY},
               {ITEM_TYPE_BRACELET, INVENTORY_WORN, HEAD},
               {ITEM_TYPE_AMULET, INVENTORY_WRAPPED, UPPER_BODY}};
  unitst u;
  u.body = &body;
  for (int i = 0; i < 5; ++i) {
    items[i].type = plan[i].type;
    // Ids 20 to 24 follow the order of putting on, so the list of ids below shows what has moved.
    items[i].id = 20 + i;
    auto *entry = new unit_inventory_itemst();
    entry->item = &items[i];
    entry->mode = plan[i].mode;
    entry->body_part_id = plan[i].part;
    u.inventory.push_back(entry);
  }
  // The bit is set beforehand, so finding it clear afterwards proves that the reordering cleared
  // it.
  u.flags2 |= 1u << 21;  // the clothing's warmth, current before the change

  u.update_worn_layers();
  std::vector<int32_t> order;
  for (const unit_inventory_itemst *entry : u.inventory) order.push_back(entry->item->id);
  // The pieces worn on the upper body, 20 and 22, hold places 0 and 2. Sorted with the under layer
  // first, 22 goes to place 0 and 20 to place 2. The weapon keeps place 1 between them, and the
  // last two have no one in their own lists to change with.
  EXPECT_EQ(order, (std::vector<int32_t>{22, 21, 20, 23, 24}));
  EXPECT_EQ(u.flags2 & (1u << 21), 0u) << "the warmth is worked out again";
  ASSERT_NE(u.coverage, nullptr);
  EXPECT_NE(u.flags2 & (1u << 24), 0u) << "what covers each part is current";

  // In order already: nothing moves.
  u.update_worn_layers();
  std::vector<int32_t> again;
  for (const unit_inventory_itemst *entry : u.inventory) again.push_back(entry->item->id);
  EXPECT_EQ(again, order);

  for (unit_inventory_itemst *entry : u.inventory) delete entry;
  u.inventory.clear();
  u.body = nullptr;
}

}  // namespace

namespace {

TEST(healing_intervals, RecuperationShortensHealingAndZeroSlowsItHundredfold)
{
  caste_body_infost body;
  auto *part = new caste_body_partst();
  // One layer for each case: an ordinary rate, zero and a negative one.
  for (int32_t rate : {100, 0, -5}) {
    auto *layer = new caste_tissue_layerst();
    layer->healing_rate = rate;
    part->layers.push_back(layer);
  }
  body.body_parts.push_back(part);
  // The layers are numbered through the whole body, and these two lists lead back from that
  // number: layer 2 is part 0, layer 2 within it.
  body.layer_part = {0, 0, 0};
  body.layer_in_part = {0, 1, 2};
  unitst u;
  u.body = &body;
  // An attribute of 1000 would leave the rate as it is. At 2000 it is halved, 100 * 1000 / 2000 =
  // 50, while the rates 0 and -5 pass through unchanged.
  u.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 2000;
  u.update_healing_intervals();
  EXPECT_EQ(u.layer_healing_intervals, (std::vector<int32_t>{50, 0, -5}));
  EXPECT_EQ(u.healing_recuperation, 2000);
  // Zero cannot be divided by, so the interval becomes a hundred times the rate: 100 * 100 =
  // 10000.
  u.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 0;
  u.update_healing_intervals();
  EXPECT_EQ(u.layer_healing_intervals[0], 10000);
  // Only a change of the effective value recomputes.
  u.layer_healing_intervals[0] = 7;
  u.update_healing_intervals();
  EXPECT_EQ(u.layer_healing_intervals[0], 7);
  // Going from 0 to 1 is a change, so the mark is overwritten, even though the limit gives the
  // same 10000 as before.
  u.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 1;
  u.update_healing_intervals();
  EXPECT_EQ(u.layer_healing_intervals[0], 10000);  // 100000 held at a hundred times the rate
  u.body = nullptr;
}

}  // namespace
