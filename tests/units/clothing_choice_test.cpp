// A unit that dresses itself picks better clothing lying about: one piece a
// layer, the least worn, fitting the layers the slot already holds.
#include <gtest/gtest.h>

#include <vector>

#include "defs/caste_body.h"
#include "defs/item/itemdef_armor.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "units/actions/unit_situation.h"
#include "units/clothing_choice.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

// The fixture sets up one empty lower body slot, a unit to fill it and three kinds of pants to
// choose from. Tests change the slot first and then take a copy of it with summary().
class clothing_choice : public local_map_test {
protected:
  clothing_choice()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    // The groups are written by hand below and the map is marked as up to date. Every tile gets
    // group 1, so the unit at (5, 5) and the clothes at (7, 7) are in the same one.
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) set_walk_group(world, x, y, 0, 1);
    // Trousers of the over layer, and shaped leggings of the cover layer.
    std::vector<itemdefst *> &pants = *world.raws.itemdefs.kind_list(ITEMDEF_TYPE_PANTS);
    // The raws are global and outlive the fixture. The old size tells the destructor how many
    // definitions were there before.
    saved_defs = pants.size();
    over = define(pants, ARMOR_LAYER_OVER, false);
    shaped_cover = define(pants, ARMOR_LAYER_COVER, true);
    shaped_under = define(pants, ARMOR_LAYER_UNDER, true);
    u.id = 77;
    u.pos = {5, 5, 0};
    u.body_part_status = {0};
    slot.body_part = 0;
    slot.kind = EQUIPMENT_SLOT_LOWERBODY;
  }
  ~clothing_choice() override
  {
    std::vector<itemdefst *> &pants = *world.raws.itemdefs.kind_list(ITEMDEF_TYPE_PANTS);
    // Definitions are taken off the end until the old size is reached, which holds as long as
    // nothing else is appended to the list during a test.
    while (pants.size() > saved_defs) {
      delete pants.back();
      pants.pop_back();
    }
    for (unit_status_counterst *c : u.status_counters) delete c;
    u.status_counters.clear();
  }
  // The id is the index the definition is about to get, so it must be read before the push: in a
  // list of five the new id is 5.
  static int16_t define(std::vector<itemdefst *> &list, int32_t layer, bool shaped)
  {
    auto *def = new itemdef_pantsst();
    def->props.layer = layer;
    if (shaped) def->props.flags.set_flag(ARMOR_PROPERTY_FLAG_SHAPED);
    def->id = int16_t(list.size());
    list.push_back(def);
    return def->id;
  }
  // Puts a piece of the given subtype in the world and on the ground. The wear is set last, and a
  // lower number means a better piece.
  item_actualst *lying(int16_t subtype, uint16_t wear)
  {
    auto *item = static_cast<item_actualst *>(item_handlerst_create_item(ITEM_TYPE_PANTS, subtype, 0, -1, -1, false));
    item->add_to_world_lists(true);
    item->move_to_ground(7, 7, 0);
    item->wear = wear;
    return item;
  }
  // Returns a copy, so later changes to the slot do not reach a list already taken.
  std::vector<equipment_slotst> summary() const { return {slot}; }

  size_t saved_defs = 0;
  int16_t over = -1, shaped_cover = -1, shaped_under = -1;
  equipment_slotst slot;
  unitst u;
};

TEST_F(clothing_choice, TheLeastWornPieceWinsAndBecomesTheUnits)
{
  // The first piece fills the empty layer at wear 1, the second only equals it, and the third
  // beats it with 0. The fourth is as good as the third but forbidden.
  item_actualst *first = lying(over, 1);
  item_actualst *as_worn = lying(over, 1);
  item_actualst *better = lying(over, 0);
  item_actualst *forbidden = lying(over, 0);
  forbidden->flags |= ITEM_FLAG_FORBID;
  std::vector<equipment_slotst> slots = summary();
  unit_behaviour_choicest choice;
  choose_clothing(u, slots, choice);

  // Index 1 is the over layer; 0 is the under layer and 2 the cover layer.
  EXPECT_EQ(slots[0].worn[1], better) << "an equal wear does not replace, a lower one does";
  EXPECT_EQ(u.pending_item_ids, std::vector<int32_t>{better->id});
  EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{better->id});
  EXPECT_EQ(u.missing_set_items, std::vector<int32_t>{better->id});
  EXPECT_TRUE(better->flags & ITEM_FLAG_OWNED);
  EXPECT_EQ(u.owned_item_ids, std::vector<int32_t>{better->id});
  EXPECT_FALSE(first->flags & ITEM_FLAG_OWNED) << "beaten in the same look, it is left alone";
  EXPECT_TRUE(u.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST);
  // The look leaves a waiting time in counter 12. The pointer is null when there is no such
  // counter, so it is checked before it is read.
  const int32_t *wait = u.get_status_counter(12);
  ASSERT_NE(wait, nullptr);
  EXPECT_GE(*wait, 5000);
  EXPECT_LE(*wait, 5100);
  (void)as_worn;
}

TEST_F(clothing_choice, AWornPieceReplacedLeavesTheListsButStaysOwned)
{
  item_actualst *old = lying(over, 2);
  old->flags &= ~ITEM_FLAG_ON_GROUND;  // worn: not lying about
  old->set_owner(u);
  // The old piece is entered in all three lists, so that its replacement has something to remove.
  u.pending_item_ids = u.item_sets[0] = u.missing_set_items = {old->id};
  slot.worn[1] = old;
  // The slot records the wear of the piece it holds, here 2 like the item itself. The fresh one at
  // 1 is lower and takes its place.
  slot.first_values[1] = 2;
  slot.second_values[1] = 10;
  slot.third_values[1] = 10;
  item_actualst *fresh = lying(over, 1);
  std::vector<equipment_slotst> slots = summary();
  unit_behaviour_choicest choice;
  choose_clothing(u, slots, choice);
  EXPECT_EQ(u.pending_item_ids, std::vector<int32_t>{fresh->id});
  EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{fresh->id});
  EXPECT_TRUE(old->flags & ITEM_FLAG_OWNED);

  // A slot whose layers are all filled with unworn pieces is not looked at.
  std::vector<equipment_slotst> full = summary();
  // Wear 0 cannot be beaten, so with all three layers at 0 there is nothing left to gain.
  for (int i = 0; i < 3; ++i) full[0].first_values[i] = 0;
  EXPECT_FALSE(clothing_could_improve(full));
  EXPECT_TRUE(clothing_could_improve(slots)) << "two layers are still empty";
}

TEST_F(clothing_choice, AShapedPieceNeverSharesTheSlotWithAnother)
{
  // The slot is told by hand that its under layer holds a shaped piece. The cover layer is empty,
  // yet the shaped leggings are refused.
  slot.marks[0] = 1;  // shaped underwear
  slot.first_values[0] = 0;
  slot.second_values[0] = 10;
  slot.third_values[0] = 10;
  lying(shaped_cover, 0);
  std::vector<equipment_slotst> slots = summary();
  unit_behaviour_choicest choice;
  choose_clothing(u, slots, choice);
  EXPECT_EQ(slots[0].worn[2], nullptr);
  EXPECT_TRUE(u.pending_item_ids.empty());

  // An unshaped over piece is still welcome.
  item_actualst *trousers = lying(over, 0);
  choose_clothing(u, slots, choice);
  EXPECT_EQ(slots[0].worn[1], trousers);
}

TEST_F(clothing_choice, NothingIsChosenAtTheClothingPriority)
{
  lying(over, 0);
  std::vector<equipment_slotst> slots = summary();
  unit_behaviour_choicest pressing;
  // A good piece lies within reach, so the priority alone stops the look. It ends before the
  // waiting counter is set.
  pressing.priority = 55;
  choose_clothing(u, slots, pressing);
  EXPECT_EQ(u.get_status_counter(12), nullptr);
  EXPECT_TRUE(u.pending_item_ids.empty());
}

}  // namespace

namespace {

// A counter that does not exist reads as 0.
int32_t counter(unitst &u, int16_t kind)
{
  const int32_t *c = u.get_status_counter(kind);
  return c ? *c : 0;
}

// Searches by the kind of the entry, not by its emotion, and skips null entries.
bool felt(const unitst &u, int32_t kind)
{
  for (const emotion_entryst *e : u.current_soul->personality.emotions)
    if (e && e->kind == kind) return true;
  return false;
}

}  // namespace

TEST_F(clothing_choice, LackingPantsIsFeltOnTheLookThatBringsTheCounterTo20000)
{
  unit_soulst soul;
  u.current_soul = &soul;
  // The lower body slot is empty and answers for counter 52; the two feet share counter 54. Each
  // call below is one look and adds 10000, so the feelings come on the second.
  std::vector<equipment_slotst> slots = summary();
  equipment_slotst feet;
  feet.body_part = 0;
  feet.kind = EQUIPMENT_SLOT_STANCE;
  slots.push_back(feet);
  slots.push_back(feet);  // a second foot raises the shoes counter once a look
  raise_missing_clothing_feelings(u, slots);
  EXPECT_EQ(counter(u, 52), 10000);
  EXPECT_EQ(counter(u, 54), 10000);
  EXPECT_FALSE(felt(u, 83));
  raise_missing_clothing_feelings(u, slots);
  EXPECT_EQ(counter(u, 52), 20000);
  EXPECT_TRUE(felt(u, 83));
  EXPECT_TRUE(felt(u, 85));
  EXPECT_FALSE(felt(u, 84)) << "no body armour slot";
  raise_missing_clothing_feelings(u, slots);
  EXPECT_EQ(counter(u, 52), 20000) << "the counter stops at 20000";

  // A clothed part or one that is gone raises nothing.
  unitst dressed;
  dressed.current_soul = &soul;
  // Part 0 is gone and part 1 is there. The clothed slot is moved to part 1, while the lost one
  // keeps part 0, so each is passed over for its own reason.
  dressed.body_part_status = {BODY_PART_STATUS_MISSING, 0};
  equipment_slotst clothed = slot, lost = slot;
  clothed.body_part = 1;
  clothed.kind |= EQUIPMENT_SLOT_STATE_B;
  std::vector<equipment_slotst> others = {clothed, lost};
  raise_missing_clothing_feelings(dressed, others);
  EXPECT_EQ(counter(dressed, 52), 0);
  // The fixture frees the counters of its own unit only, so this one's are freed here.
  for (unit_status_counterst *c : dressed.status_counters) delete c;
  dressed.status_counters.clear();
  dressed.current_soul = nullptr;
  for (emotion_entryst *e : soul.personality.emotions) delete e;
  soul.personality.emotions.clear();
  // The soul is a local and the fixture's unit outlives it, so the pointer is dropped.
  u.current_soul = nullptr;
}
