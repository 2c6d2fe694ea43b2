// A soldier's carried equipment in the keepstead's squad lists, the item
// claims settled in bulk, and the feelings of a creature perched on a unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/support/carried_items.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Follows carried weapons into the keepstead's equipment lists, then checks item claims and
// perched creatures. The fixture makes a squad of the player's group, and carry() gives a unit
// items that are also registered in the world. Each squad test sets assignments and lists, calls
// refresh_squad_equipment and compares the lists by item id. The lists and the group id belong to
// the global plotinfo, so the destructor clears and restores them.
constexpr int32_t PLAYER_GROUP = 31;

struct weaponst : carried_test_itemst {
  int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
};
struct petst : carried_test_itemst {
  int16_t get_type() const override { return ITEM_TYPE_PET; }
  int16_t get_race() const override { return 7; }
};

class squad_equipment : public unit_action_map {
protected:
  squad_equipment()
  {
    saved_group_ = plotinfo.group_id;
    plotinfo.group_id = PLAYER_GROUP;
    squad_ = new squadst();
    squad_->id = 5;
    squad_->entity_id = PLAYER_GROUP;
    squad_->positions.push_back(new squad_positionst());
    world.squads.push_back(squad_);
  }
  ~squad_equipment() override
  {
    // The world drops its pointer before the squad is deleted, so the list never holds a dead one.
    world.squads.clear();
    delete squad_;
    for (auto &table : plotinfo.squad_equipment_items)
      for (std::vector<int32_t> &list : table) list.clear();
    plotinfo.group_id = saved_group_;
    for (const auto &u : units) {
      // Only the inventory entries are freed here; the items they point to belong to kept_.
      for (unit_inventory_itemst *e : u->inventory) delete e;
      u->inventory.clear();
    }
  }
  // As the tests use them, table 0 holds made items, 1 free ones and 2 assigned ones.
  static std::vector<int32_t> &list(int32_t table) { return plotinfo.squad_equipment_items[table][ITEM_TYPE_WEAPON]; }
  template <class T>
  T &carry(unitst &u, int32_t id)
  {
    kept_.push_back(std::make_unique<T>());
    // The cast is valid because the element just added was made as a T.
    T &item = static_cast<T &>(*kept_.back());
    item.id = id;
    world.items.all_items.push_back(&item);
    auto *entry = new unit_inventory_itemst();
    entry->item = &item;
    entry->mode = INVENTORY_WEAPON;
    u.inventory.push_back(entry);
    return item;
  }

  squadst *squad_ = nullptr;
  // Held through pointers so that items stay at the same address when the vector grows; the
  // inventories and the world list point straight at them.
  std::vector<std::unique_ptr<carried_test_itemst>> kept_;

private:
  int32_t saved_group_ = -1;
};

TEST_F(squad_equipment, ASoldiersAssignedWeaponMovesToTheAssignedListAndStaysThereAfterLeaving)
{
  unitst &u = make_unit(1, 5, 5);
  u.squad_id = squad_->id;
  u.squad_position = 0;
  weaponst &sword = carry<weaponst>(u, 40);
  weaponst &axe = carry<weaponst>(u, 41);
  squad_->positions[0]->assigned_items = {40};
  list(1) = {40};  // the sword was free
  list(0) = {41};  // the axe is among the made items

  u.refresh_squad_equipment(true);
  // The sword is moved, not copied: 40 appears in the assigned list and is gone from the free one.
  EXPECT_EQ(list(2), std::vector<int32_t>{40});
  EXPECT_TRUE(list(1).empty());
  EXPECT_EQ(list(0), std::vector<int32_t>{41}) << "a made item that is not assigned stays where it is";

  u.squad_id = -1;
  u.squad_position = -1;
  u.refresh_squad_equipment(true);
  EXPECT_EQ(list(2), std::vector<int32_t>{40}) << "the assigned list keeps it";
  EXPECT_TRUE(list(1).empty());
  (void)sword;
  (void)axe;
}

TEST_F(squad_equipment, ASquadOfAnotherGroupOrNoListUpdateFilesNothingAsAssigned)
{
  unitst &u = make_unit(1, 5, 5);
  u.squad_id = squad_->id;
  u.squad_position = 0;
  carry<weaponst>(u, 40);
  squad_->positions[0]->assigned_items = {40};

  u.refresh_squad_equipment(false);
  EXPECT_TRUE(list(0).empty() && list(1).empty() && list(2).empty()) << "no update asked";

  // Group 32 instead of 31: the assignment is still there but no longer counts, so the weapon is
  // filed as free.
  squad_->entity_id = PLAYER_GROUP + 1;
  u.refresh_squad_equipment(true);
  EXPECT_TRUE(list(2).empty());
  EXPECT_EQ(list(1), std::vector<int32_t>{40}) << "not the player's squad: the weapon counts as free";

  gamemode = GAMEMODE_ADVENTURE;
  // Emptied so that the entry left by the previous call cannot pass for a new one.
  list(1).clear();
  u.refresh_squad_equipment(true);
  EXPECT_TRUE(list(1).empty()) << "the lists are the keepstead's alone";
}

TEST_F(squad_equipment, AWeaponInACarriedBagIsFiledToo)
{
  unitst &u = make_unit(1, 5, 5);
  u.squad_id = squad_->id;
  u.squad_position = 0;
  carried_test_itemst &bag = carry<carried_test_itemst>(u, 50);
  kept_.push_back(std::make_unique<weaponst>());
  // The dagger never enters the inventory; it can be reached only through the bag's reference to
  // its id.
  itemst &dagger = *kept_.back();
  dagger.id = 51;
  world.items.all_items.push_back(&dagger);
  bag.flags |= ITEM_FLAG_HAS_CONTENTS;
  general_refst *holds = make_general_ref(GENERAL_REF_CONTAINS_ITEM);
  holds->set_id(dagger.id);
  bag.general_refs.push_back(holds);
  // The assignment comes from the squad's training list here, as the position's own assigned_items
  // stays empty.
  squad_->training_weapons_free = {51};

  u.refresh_squad_equipment(true);
  EXPECT_EQ(list(2), std::vector<int32_t>{51}) << "the squad's own weapon list assigns it";
}

TEST(item_claims, OnlyClaimsWithoutAnItemAreMarkedSettled)
{
  itemst_for_test thing;
  struct casest {
    bool with_item;
    // Settling sets bit 1 and keeps the others: without an item 2 becomes 3 and 1 stays 1, while
    // with an item 4 stays 4.
    int32_t flags, expected;
  } cases[] = {{false, 0, 1}, {true, 0, 0}, {false, 2, 3}, {false, 1, 1}, {true, 4, 4}};
  unitst u;
  for (const casest &c : cases) u.item_claims.push_back({c.with_item ? &thing : nullptr, c.flags});
  u.mark_item_claims_done();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(u.item_claims[i].flags, cases[i].expected) << i;
}

TEST_F(squad_equipment, APerchedCreatureStirsAFeelingAboutOneTickInAHundred)
{
  unitst &u = make_unit(1, 5, 5);
  petst &pet = carry<petst>(u, 60);
  u.inventory.back()->mode = INVENTORY_PET;
  u.inventory.back()->pet_seed = 1234;

  // Without a soul the creature's state still moves on, and nothing is felt.
  int32_t stirred = 0;
  for (int i = 0; i < 3000; ++i) {
    const int32_t before = u.inventory.back()->pet_seed;
    u.feel_perched_creatures();
    // A changed seed is the sign that the creature stirred on this tick.
    stirred += u.inventory.back()->pet_seed != before;
  }
  // At one tick in a hundred, 3000 ticks give about 30 changes; the wide bounds of 10 and 60 leave
  // room for chance.
  EXPECT_GT(stirred, 10);
  EXPECT_LT(stirred, 60);

  u.create_soul();
  for (int i = 0; i < 3000; ++i) u.feel_perched_creatures();
  bool felt = false;
  // The list may hold null slots, so each entry is checked before it is read.
  for (const emotion_entryst *e : u.current_soul->personality.emotions)
    felt |= e && e->kind == 173 && e->subject == pet.get_race();
  EXPECT_TRUE(felt) << "the circumstance names the perched creature's race";
}

}  // namespace
