// What a civilisation gives its members: clothing by the warmth wanted, a
// soldier's weapon, shield and armour, and nothing where the culture makes
// nothing or the creature does not equip; with the layer fit of the plans.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/professions.h"
#include "history/entity_equipment.h"
#include "history/entity_keepstead_uniforms.h"
#include "history/entity_material_choice.h"
#include "history/entity_outfit_makers.h"
#include "history/entity_outfit_plan.h"
#include "history/entity_outfit_planners.h"
#include "history/entity_records.h"
#include "history/support/outfit_world.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_tool.h"
#include "objects/coin_batch.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"

namespace {

class entity_equipment : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_mode_ = gamemode;
    gamemode = GAMEMODE_NONE;
    push_random_seed(17);
  }
  void TearDown() override
  {
    outfit_world::strip(unit);
    pop_random_generator();
    gamemode = saved_mode_;
  }
  outfit_world w;
  unitst unit;

private:
  int32_t saved_mode_ = 0;
};

TEST_F(entity_equipment, AStoutlingIsDressedForTheColdOrTheWarmth)
{
  struct casest {
    const char *what;
    int32_t temperature;
    int shirts, trousers, caps, hoods, gloves, mittens, socks, shoes;
  } cases[] = {
      // (4 x 9996 - 40000) / 3 = -5: below freezing, everything the lists allow.
      {"freezing", 9996, 1, 1, 1, 1, 2, 2, 2, 2},
      // 10030 gives 40: socks and gloves, no hood and no mittens.
      {"cool", 10030, 1, 1, 1, 0, 2, 0, 2, 2},
      // 10060 gives 80: neither socks nor gloves.
      {"warm", 10060, 1, 1, 1, 0, 0, 0, 0, 2},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    outfit_world::strip(unit);
    w.set_up_unit(unit, PROFESSION_MINER);
    equip_unit(w.civ, &unit, false, false, c.temperature, 0);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 0), c.shirts);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 1), 0) << "a civilian wears no mail";
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_PANTS), c.trousers);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_HELM, 0), c.caps);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_HELM, 1), c.hoods);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_GLOVES, 0), c.gloves);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_GLOVES, 1), c.mittens);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_SHOES, 0), c.socks);
    EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_SHOES, 1), c.shoes);
    for (const unit_inventory_itemst *e : unit.inventory) {
      EXPECT_TRUE(e->item->flags & ITEM_FLAG_SITE_FURNISHING) << "made for a member";
      EXPECT_TRUE(e->item->flags & ITEM_FLAG_OWNED);
      EXPECT_NE(e->item->get_mat_type(), -1) << "of one of the civilisation's materials";
    }
  }
  // Socks go under the shoes on each foot, gloves under the mittens, and the
  // left glove is the left one.
  outfit_world::strip(unit);
  w.set_up_unit(unit, PROFESSION_MINER);
  equip_unit(w.civ, &unit, false, false, 9996, 0);
  for (int32_t foot : {outfit_world::RIGHT_FOOT, outfit_world::LEFT_FOOT}) {
    std::vector<int16_t> order;
    for (const unit_inventory_itemst *e : unit.inventory)
      if (e->body_part_id == foot) order.push_back(e->item->get_subtype());
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1}));
  }
  for (const unit_inventory_itemst *e : unit.inventory) {
    if (auto *gloves = dynamic_cast<item_glovesst *>(e->item)) {
      EXPECT_EQ(gloves->handedness, e->body_part_id == outfit_world::LEFT_HAND ? 2 : 1);
    }
  }
}

TEST_F(entity_equipment, ASoldierGetsItsWeaponAShieldAndArmour)
{
  w.set_up_unit(unit, PROFESSION_SWORDSMAN);
  equip_unit(w.civ, &unit, false, true, 10030, 2);
  ASSERT_EQ(outfit_world::count_held(unit, ITEM_TYPE_WEAPON), 1);
  EXPECT_EQ(outfit_world::count_held(unit, ITEM_TYPE_SHIELD), 1) << "the free hand takes the shield";
  EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 1), 1) << "mail of level 2";
  EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 0), 1) << "over the shirt";
  for (const unit_inventory_itemst *e : unit.inventory) {
    if (e->item->get_type() == ITEM_TYPE_WEAPON || (e->item->get_subtype() == 1 && e->item->get_type() == ITEM_TYPE_ARMOR)) {
      EXPECT_EQ(e->item->get_mat_type(), outfit_world::METAL);
      EXPECT_EQ(e->item->get_mat_index(), outfit_world::METAL_INDEX);
    }
    EXPECT_GE(e->item->get_quality(), 1) << "armour level 2 makes everything of quality 1 or 2";
    EXPECT_LE(e->item->get_quality(), 2);
  }
  // With armour level 0 no soldier gets a shield or mail.
  outfit_world::strip(unit);
  w.set_up_unit(unit, PROFESSION_SWORDSMAN);
  equip_unit(w.civ, &unit, false, true, 10030, 0);
  EXPECT_EQ(outfit_world::count_held(unit, ITEM_TYPE_WEAPON), 1);
  EXPECT_EQ(outfit_world::count_held(unit, ITEM_TYPE_SHIELD), 0);
  EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 1), 0);
}

TEST_F(entity_equipment, NothingWithoutResourcesOrForACreatureThatDoesNotEquip)
{
  historical_entityst bare;
  bare.id = 62;
  for (int16_t profession : {PROFESSION_MINER, PROFESSION_SWORDSMAN, PROFESSION_THIEF}) {
    outfit_world::strip(unit);
    w.set_up_unit(unit, profession);
    equip_unit(bare, &unit, false, true, 9996, 3);
    EXPECT_TRUE(unit.inventory.empty()) << profession;
  }
  // A crossbowman still gets the quiver the culture always makes, of no
  // material when it has none, but no bow and no bolts.
  outfit_world::strip(unit);
  w.set_up_unit(unit, PROFESSION_CROSSBOWMAN);
  equip_unit(bare, &unit, false, true, 9996, 3);
  ASSERT_EQ(unit.inventory.size(), 1u);
  EXPECT_EQ(unit.inventory[0]->item->get_type(), ITEM_TYPE_QUIVER);
  EXPECT_EQ(unit.inventory[0]->item->get_mat_type(), -1);
  EXPECT_FALSE(unit.inventory[0]->item->flags & ITEM_FLAG_HAS_CONTENTS);
  outfit_world::strip(unit);
  equip_unit(w.civ, nullptr, false, true, 9996, 3);  // no unit: nothing, no crash

  w.creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_EQUIPS);
  w.set_up_unit(unit, PROFESSION_SWORDSMAN);
  equip_unit(w.civ, &unit, false, true, 9996, 2);
  EXPECT_TRUE(unit.inventory.empty()) << "a caste without EQUIPS receives nothing";
  w.creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
  unit.race = -1;
  unit.body = nullptr;
  equip_unit(w.civ, &unit, false, true, 9996, 2);
  EXPECT_TRUE(unit.inventory.empty()) << "nor an unknown race";
}

TEST_F(entity_equipment, TheAdventurerSetsOutWithWaterAndFood)
{
  gamemode = GAMEMODE_ADVENTURE;
  unitst *saved = world.adventurer;
  world.adventurer = &unit;
  w.civ.resources.organic_materials[12] = w.civ.resources.equipment_materials[7];  // flasks of leather
  w.civ.resources.organic_materials[22].mat_type = {30};                       // one meat
  w.civ.resources.organic_materials[22].mat_index = {4};
  w.set_up_unit(unit, PROFESSION_MINER);
  equip_unit(w.civ, &unit, false, true, 10030, 0);
  itemst *flask = nullptr, *pack = nullptr;
  for (const unit_inventory_itemst *e : unit.inventory) {
    if (e->item->get_type() == ITEM_TYPE_FLASK) flask = e->item;
    if (e->item->get_type() == ITEM_TYPE_BACKPACK) pack = e->item;
  }
  ASSERT_NE(flask, nullptr);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(flask->get_mat_type(), outfit_world::LEATHER);
  const itemst *water = flask->get_ref_item(GENERAL_REF_CONTAINS_ITEM);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->get_mat_type(), 6);
  EXPECT_EQ(water->get_stack_size(), 3);
  const itemst *food = pack->get_ref_item(GENERAL_REF_CONTAINS_ITEM);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->get_type(), ITEM_TYPE_MEAT);
  EXPECT_EQ(food->get_stack_size(), 5);
  world.adventurer = saved;
}

TEST_F(entity_equipment, AMemberOnTheRoadCarriesThePurseOfItsCivilisationsCoins)
{
  // A purse (a tool for small objects) and coins of the one metal the
  // civilisation values, at 150 one to a stack.
  gamemode = GAMEMODE_ADVENTURE;
  auto purse = std::make_unique<itemdef_toolst>();
  purse->tool_use = {14};
  auto &defs = world.raws.itemdefs;
  const size_t tools_before = defs.tools.size();
  defs.tools.push_back(purse.get());
  defs.tools_by_use[14].push_back(purse.get());
  w.civ.tool_types = {int16_t(tools_before)};
  entity_rawst culture;
  culture.currencymat = {0, 0, 0, 150};
  w.civ.entity_raw = &culture;
  const size_t batches_before = world.coin_batches.size();
  w.set_up_unit(unit, PROFESSION_MINER);
  equip_unit(w.civ, &unit, false, true, 10030, 0);
  const itemst *bag = nullptr;
  for (const unit_inventory_itemst *e : unit.inventory)
    if (e->item->get_type() == ITEM_TYPE_TOOL) {
      bag = e->item;
      EXPECT_EQ(e->mode, INVENTORY_FLASK) << "carried on a worn piece";
      EXPECT_GE(e->body_part_id, 0);
    }
  ASSERT_NE(bag, nullptr);
  const itemst *coin = bag->get_ref_item(GENERAL_REF_CONTAINS_ITEM);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->get_type(), ITEM_TYPE_COIN);
  EXPECT_EQ(coin->get_mat_index(), 3);
  EXPECT_EQ(coin->get_stack_size(), 1);
  outfit_world::strip(unit);
  // A merchant company with no founder and no civilisation above it pays
  // in nothing.
  w.civ.type = 9;
  w.set_up_unit(unit, PROFESSION_MINER);
  equip_unit(w.civ, &unit, false, true, 10030, 0);
  for (const unit_inventory_itemst *e : unit.inventory) EXPECT_NE(e->item->get_type(), ITEM_TYPE_TOOL);
  w.civ.type = 0;
  w.civ.entity_raw = nullptr;
  for (size_t i = batches_before; i < world.coin_batches.size(); ++i) delete world.coin_batches[i];
  world.coin_batches.resize(batches_before);
  defs.tools_by_use[14].pop_back();
  defs.tools.resize(tools_before);
}

TEST_F(entity_equipment, PlannedPiecesKeepTheirLayerOrderAndMeasureTheRoomLeft)
{
  outfit_planst plan;
  plan.add_entry(ITEM_TYPE_ARMOR, 0, 1, 4, 0, nullptr, -1, -1);
  plan.add_entry(ITEM_TYPE_ARMOR, 0, 0, 4, 0, nullptr, -1, -1);
  plan.add_entry(ITEM_TYPE_HELM, 0, 0, 2, 0, nullptr, -1, -1);
  plan.add_entry(ITEM_TYPE_ARMOR, 0, 3, 4, 0, nullptr, -1, -1);
  std::vector<int32_t> arm;
  for (size_t i = 0; i < plan.size(); ++i)
    if (plan.body_parts[i] == 4) arm.push_back(plan.layers[i]);
  EXPECT_EQ(arm, (std::vector<int32_t>{0, 1, 3}));

  // The shirt (under, size 10) and the shoes (over, size 15, permit 20) on
  // one part: at the under layer 10 lies below and 20 - 10 is left.
  outfit_planst two;
  two.add_entry(ITEM_TYPE_ARMOR, 0, 0, 0, 0, nullptr, -1, -1);
  two.add_entry(ITEM_TYPE_SHOES, 1, 1, 0, 0, nullptr, -1, -1);
  int32_t below = -1, room = -1;
  bool shaped = false;
  two.measure_part(0, 0, below, room, shaped);
  EXPECT_EQ(below, 10);
  EXPECT_EQ(room, 10);
  EXPECT_TRUE(shaped) << "the shoes are shaped";
  two.measure_part(5, 0, below, room, shaped);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(room, 10000);
  EXPECT_FALSE(shaped);
  // A second pair of shaped shoes never fits over the first.
  EXPECT_FALSE(outfit_piece_fits(two, nullptr, 0, ITEM_TYPE_SHOES, 1));
  EXPECT_TRUE(outfit_piece_fits(two, nullptr, 5, ITEM_TYPE_SHOES, 1));
}

TEST_F(entity_equipment, TheWarmthTargetAndTheMakersMaterialRules)
{
  w.civ.home_temperature_min = 10, w.civ.home_temperature = 45;
  EXPECT_EQ(outfit_warmth_target(w.civ, 60001), 27) << "a civilisation dresses for the mean of its home";
  w.civ.type = 1;
  EXPECT_EQ(outfit_warmth_target(w.civ, 60001), 10);
  EXPECT_EQ(outfit_warmth_target(w.civ, 10000), 0);
  w.civ.type = 0;

  outfit_item_specst request;
  request.mat_type = 7;
  request.mat_index = 8;
  request.material_kind = ENTITY_MATERIAL_ARMOR;
  itemst *fixed = make_armor(w.civ, 1, request);
  EXPECT_EQ(fixed->get_mat_type(), 7) << "a fixed material ignores the kind";
  EXPECT_EQ(fixed->get_mat_index(), 8);
  delete fixed;

  // Metal armour of level 2 asked for level 2 is metal; asked for level 1
  // it falls to the cloth rule.
  outfit_item_specst metal;
  metal.armor_level = 2;
  itemst *mail = make_armor(w.civ, 1, metal);
  EXPECT_EQ(mail->get_mat_type(), outfit_world::METAL);
  delete mail;
  metal.armor_level = 1;
  itemst *cloth = make_armor(w.civ, 1, metal);
  EXPECT_EQ(cloth->get_mat_type(), outfit_world::CLOTH);
  delete cloth;
  EXPECT_EQ(make_clothing_item(w.civ, ITEM_TYPE_SHIELD, 0, request), nullptr) << "shields have their own maker";
  itemst *shield = make_shield(w.civ, 0, outfit_item_specst{});
  EXPECT_EQ(shield->get_type(), ITEM_TYPE_SHIELD);
  EXPECT_EQ(shield->get_mat_index(), outfit_world::METAL_INDEX);
  delete shield;
}

TEST_F(entity_equipment, UniformPiecesFollowTheUniformAndItsLevels)
{
  // A squad uniform asking for the mail shirt in metal: with
  // METAL_ARMOR_LEVELS the level-2 mail counts as 3 and is kept out under a
  // maximum of 2.
  auto uniform = std::make_unique<uniform_templatest>();
  uniform->value = 3;
  uniform->first_lists[0] = {ITEM_TYPE_ARMOR};
  uniform->second_lists[0] = {1};
  auto piece = std::make_unique<outfit_item_specst>();
  piece->material_kind = ENTITY_MATERIAL_ARMOR;
  uniform->choices[0].push_back(std::move(piece));
  w.civ.uniforms.push_back(std::move(uniform));
  w.set_up_unit(unit, PROFESSION_SWORDSMAN);
  outfit_planst plan;
  plan_uniform(w.civ, unit, plan, 3, 2);
  EXPECT_EQ(plan.size(), 1u) << "plain level 2 fits a maximum of 2";
  static_cast<itemdef_armorst *>(world.raws.itemdefs.armor[size_t(w.civ.armor_types[1])])
      ->flags.set_flag(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
  outfit_planst again;
  plan_uniform(w.civ, unit, again, 3, 2);
  EXPECT_EQ(again.size(), 0u);
  issue_outfit(w.civ, unit, plan, false);
  ASSERT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 1), 1);
  EXPECT_EQ(unit.inventory[0]->item->get_mat_type(), outfit_world::METAL) << "the uniform's material kind";
  w.civ.uniforms.clear();
}

}  // namespace

namespace {

TEST_F(entity_equipment, StandardUniformsByTheKindOfEntity)
{
  // The civilisation's only tiered piece is the metal mail shirt: its squad
  // uniform asks for it in armour metal, and without armour metal there is
  // none and so no uniform at all.
  make_standard_uniforms(w.civ);
  ASSERT_EQ(w.civ.uniforms.size(), 1u);
  const uniform_templatest &squad = *w.civ.uniforms[0];
  EXPECT_EQ(squad.value, 3);
  ASSERT_EQ(squad.second_lists[UNIFORM_SLOT_BODY].size(), 1u);
  EXPECT_EQ(squad.second_lists[UNIFORM_SLOT_BODY][0], 1);
  EXPECT_EQ(squad.choices[UNIFORM_SLOT_BODY][0]->material_kind, ENTITY_MATERIAL_ARMOR);
  EXPECT_TRUE(squad.second_lists[UNIFORM_SLOT_HELM].empty()) << "no tiered helm";

  // A heavily armoured soldier wears it once: the armour drawn after the
  // uniform finds no room beside it.
  w.set_up_unit(unit, PROFESSION_SWORDSMAN);
  equip_unit(w.civ, &unit, false, true, 10030, 3);
  EXPECT_EQ(outfit_world::count_worn(unit, ITEM_TYPE_ARMOR, 1), 1);

  entity_material_listst metal = w.civ.resources.equipment_materials[5];
  w.civ.resources.equipment_materials[5] = {};
  make_standard_uniforms(w.civ);
  EXPECT_TRUE(w.civ.uniforms.empty());
  w.civ.resources.equipment_materials[5] = metal;

  // A site government wears its cover garments: the hood only.
  w.civ.type = 1;
  make_standard_uniforms(w.civ);
  ASSERT_EQ(w.civ.uniforms.size(), 1u);
  EXPECT_EQ(w.civ.uniforms[0]->value, 0);
  EXPECT_EQ(w.civ.uniforms[0]->second_lists[UNIFORM_SLOT_HELM], std::vector<int16_t>{1});
  EXPECT_EQ(w.civ.uniforms[0]->choices[UNIFORM_SLOT_HELM][0]->color, -1) << "no dyes, no colour";
  w.civ.type = 5;
  make_standard_uniforms(w.civ);
  ASSERT_EQ(w.civ.uniforms.size(), 2u) << "a religion's two uniforms";
  EXPECT_EQ(w.civ.uniforms[0]->value, 1);
  EXPECT_EQ(w.civ.uniforms[1]->value, 2);
  w.civ.type = 0;
  w.civ.uniforms.clear();
}

}  // namespace
