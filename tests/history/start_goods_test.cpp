// What a people offers a new game: the goods catalogue with its animals, and
// the skills an adventurer of the people may pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/start_goods.h"
#include "world/world.h"

namespace {

using choicet = std::tuple<int16_t, int16_t, int16_t, int32_t>;  // type, subtype, material

// Flattens one category into tuples in catalogue order, so a comparison checks order and
// duplicates as well as content.
std::vector<choicet> choices(const kit_optionsst &catalogue, int32_t category)
{
  std::vector<choicet> out;
  for (const kit_optionst *o : catalogue.categories[category])
    out.emplace_back(o->item_type, o->item_subtype, o->mat_type, o->mat_index);
  return out;
}

// The two vectors are parallel, so type and index have to be pushed together or every later entry
// would be paired wrongly.
void add_material(entity_material_listst &list, int16_t type, int32_t index)
{
  list.mat_type.push_back(type);
  list.mat_index.push_back(index);
}

class StartGoods : public ::testing::Test {
 protected:
  // The raws are global and the tests name definitions by index, such as weapon 0 and 1. Leftovers
  // from an earlier test would shift those numbers.
  void TearDown() override
  {
    world.raws.creatures.clear_creatures();
    world.raws.itemdefs.clear();
    world.raws.inorganics.clear();
    world.raws.plants.clear();
  }

  // Returns the index in the creature list, which serves as the race id. The single caste is why
  // add_animal can use caste 0.
  int32_t add_creature(bool small)
  {
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    if (small) creature->flags.set_flag(CREATURE_RAW_FLAG_SMALL_RACE);
    world.raws.creatures.creatures.push_back(creature);
    return int32_t(world.raws.creatures.creatures.size()) - 1;
  }

  // An inorganic material with the use flags given.
  int32_t add_inorganic(std::initializer_list<material_flag> flags)
  {
    // The position in the list is the material index, and the tests pair it with material type 0.
    auto *inorganic = new inorganic_rawst();
    for (material_flag flag : flags) inorganic->material.flags.set_flag(flag);
    world.raws.inorganics.inorganics.push_back(inorganic);
    return int32_t(world.raws.inorganics.inorganics.size()) - 1;
  }

  // Race and caste are parallel lists and grow together.
  static void add_animal(entity_creature_listst &list, int32_t race)
  {
    list.race.push_back(race);
    list.caste.push_back(0);
  }
};

TEST_F(StartGoods, AnimalsComeWithTheirTrainedFormsAndVerminArePetItemsOnlyForAKeepstead)
{
  // The rat is defined first and becomes race 0, the dog race 1. The entity lists the dog first,
  // so the two orders can be told apart below.
  const int32_t rat = add_creature(true);
  const int32_t dog = add_creature(false);
  caste_rawst &dog_caste = *world.raws.creatures.creatures[size_t(dog)]->caste[0];
  // The flags are given in a different order from the forms expected below, which come out as
  // standard, child, hunter and war.
  for (int32_t flag : {CASTE_RAW_FLAG_TRAINABLE_WAR, CASTE_RAW_FLAG_HAS_CHILDSTATE, CASTE_RAW_FLAG_TRAINABLE_HUNTING})
    dog_caste.caste_flags.set_flag(flag);
  historical_entityst entity;
  add_animal(entity.resources.animals[0], dog);  // a pet
  add_animal(entity.resources.animals[0], rat);
  add_animal(entity.resources.animals[4], dog);  // and a mount: offered once
  add_animal(entity.resources.animals[1], rat);  // wagons are no animals to take

  const std::vector<int16_t> dog_forms = {PROFESSION_STANDARD, PROFESSION_CHILD, PROFESSION_TRAINED_HUNTER,
                                          PROFESSION_TRAINED_WAR};
  {
    kit_optionsst keepstead;
    entity.fill_kit_options(keepstead, KIT_OPTIONS_KEEPSTEAD);
    // Races and professions are parallel: the dog's race is repeated four times, once for each
    // form. Its second listing under index 4 adds nothing.
    EXPECT_EQ(keepstead.animal_races, std::vector<int32_t>(4, dog));
    EXPECT_EQ(keepstead.animal_professions, dog_forms);
    // A small creature becomes a pet item instead of an animal entry, with its race carried in the
    // material type field.
    EXPECT_EQ(choices(keepstead, 24), (std::vector<choicet>{{ITEM_TYPE_PET, -1, int16_t(rat), 0}}));
  }
  kit_optionsst adventurer;
  entity.fill_kit_options(adventurer, KIT_OPTIONS_ADVENTURER);
  // Creatures in definition order, the vermin among them.
  EXPECT_EQ(adventurer.animal_races, (std::vector<int32_t>{rat, dog, dog, dog, dog}));
  // The rat has no child or training flags, so it adds one standard entry ahead of the dog's four,
  // which makes five in step with the races.
  std::vector<int16_t> professions = {PROFESSION_STANDARD};
  professions.insert(professions.end(), dog_forms.begin(), dog_forms.end());
  EXPECT_EQ(adventurer.animal_professions, professions);
  EXPECT_TRUE(adventurer.categories[24].empty());
}

TEST_F(StartGoods, ItemsAreFiledByCategoryInTheirListOrderEachOnce)
{
  itemdef_handlerst &defs = world.raws.itemdefs;
  auto *sword = static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON));
  auto *bow = static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON));
  // The ammunition token is what makes this weapon a ranged one. It therefore draws on the ranged
  // materials, oak here, and is not offered in iron.
  bow->ammo_token = "ARROW";
  (void)sword;
  auto *helm = static_cast<itemdef_helmst *>(defs.create(ITEMDEF_TYPE_HELM));
  // With both flags the helm takes materials from the armour list and from the leather list, which
  // is how iron can reach it twice.
  helm->props.flags.set_flag(ARMOR_PROPERTY_FLAG_MAT_METAL);
  helm->props.flags.set_flag(ARMOR_PROPERTY_FLAG_MAT_LEATHER);
  // The item flags decide which crafts a material can become: iron is hard and takes every shape,
  // felt is soft and takes few.
  const int32_t iron = add_inorganic({MATERIAL_FLAG_ITEMS_METAL, MATERIAL_FLAG_ITEMS_HARD});
  const int32_t felt = add_inorganic({MATERIAL_FLAG_ITEMS_SOFT});
  const int32_t oak = add_inorganic({MATERIAL_FLAG_WOOD});
  const int32_t pine = add_inorganic({MATERIAL_FLAG_WOOD});

  historical_entityst entity;
  // Listing the bow first shows that the melee pass runs over all subtypes before the ranged pass
  // begins, as the sword still comes out on top.
  entity.weapon_types = {1, 0};  // the bow listed first
  entity.training_weapon_types = {0, 1};
  entity.helm_types = {0};
  entity_material_listst *eq = entity.resources.equipment_materials;
  add_material(eq[1], 0, iron);                             // melee weapons
  add_material(eq[2], 0, oak);                              // ranged weapons
  add_material(eq[5], 0, iron);                             // armour
  // Iron goes on the leather list only to provoke a duplicate; the helm must still be offered in
  // it once.
  add_material(eq[7], 0, iron);                             // leather, also the armour
  add_material(eq[7], 0, felt);
  add_material(eq[12], 0, oak);                             // woods
  add_material(eq[12], 0, pine);
  add_material(entity.resources.organic_materials[9], 0, iron);  // crafts
  add_material(entity.resources.organic_materials[9], 0, felt);

  kit_optionsst catalogue;
  entity.fill_kit_options(catalogue, KIT_OPTIONS_KEEPSTEAD);
  const int16_t W = ITEM_TYPE_WEAPON;
  // Melee weapons before ranged, whatever the subtype list says.
  EXPECT_EQ(choices(catalogue, 11), (std::vector<choicet>{{W, 0, 0, iron}, {W, 1, 0, oak}}));
  // Training weapons: the last wood first, its last subtype first.
  EXPECT_EQ(choices(catalogue, 12),
            (std::vector<choicet>{{W, 1, 0, pine}, {W, 0, 0, pine}, {W, 1, 0, oak}, {W, 0, 0, oak}}));
  // A metal and leather helm once per material, though iron is on both lists.
  EXPECT_EQ(choices(catalogue, 17),
            (std::vector<choicet>{{ITEM_TYPE_HELM, 0, 0, iron}, {ITEM_TYPE_HELM, 0, 0, felt}}));
  // Wood as goods keeps the order of the list, oak before pine, the reverse of the training
  // weapons made from the same list.
  EXPECT_EQ(choices(catalogue, 4), (std::vector<choicet>{{ITEM_TYPE_WOOD, -1, 0, oak}, {ITEM_TYPE_WOOD, -1, 0, pine}}));
  // Crafts of a hard material take every shape; a soft one only what can be
  // woven. Goblets have their own category.
  std::vector<choicet> crafts;
  // All shapes of one material come before the next material, so the iron crafts form one block
  // and the two felt ones follow.
  for (int16_t type : {ITEM_TYPE_AMULET, ITEM_TYPE_BRACELET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_FIGURINE,
                       ITEM_TYPE_RING, ITEM_TYPE_EARRING})
    crafts.emplace_back(type, -1, 0, iron);
  crafts.emplace_back(ITEM_TYPE_AMULET, -1, 0, felt);
  crafts.emplace_back(ITEM_TYPE_BRACELET, -1, 0, felt);
  EXPECT_EQ(choices(catalogue, 3), crafts);
  // A goblet needs the hard material, so felt adds none here although it is on the same crafts
  // list.
  EXPECT_EQ(choices(catalogue, 63), (std::vector<choicet>{{ITEM_TYPE_GOBLET, -1, 0, iron}}));
  // Leather gives hides and bags; no thread goods for a keepstead.
  EXPECT_EQ(choices(catalogue, 38).size(), 2u);
  EXPECT_TRUE(catalogue.categories[1].empty());
}

TEST_F(StartGoods, AnAdventurerOfAPeopleWithoutClothOrContainersTakesThreadPlantGoods)
{
  auto *flax = new plant_rawst();
  // The flag marks the plant as a source of thread, and its thread material, 420 with index 0, is
  // the one expected in every substitute below.
  flax->flags.set_flag(PLANT_THREAD);
  flax->material_types[PLANT_MAT_THREAD] = 420;
  flax->material_indexes[PLANT_MAT_THREAD] = 0;
  world.raws.plants.plants.push_back(flax);
  // A second plant without the flag shows that plants are filtered: each category below must still
  // hold a single entry.
  world.raws.plants.plants.push_back(new plant_rawst());  // no thread

  historical_entityst bare;
  kit_optionsst adventurer;
  // The people has no materials at all, so cloth, flask and chain are all filled from the plant
  // thread.
  bare.fill_kit_options(adventurer, KIT_OPTIONS_ADVENTURER);
  const choicet cloth{ITEM_TYPE_CLOTH, -1, 420, 0};
  EXPECT_EQ(choices(adventurer, 1), std::vector<choicet>{cloth});
  EXPECT_EQ(choices(adventurer, 46), (std::vector<choicet>{{ITEM_TYPE_FLASK, -1, 420, 0}}));
  EXPECT_EQ(choices(adventurer, 43), (std::vector<choicet>{{ITEM_TYPE_CHAIN, -1, 420, 0}}));

  // A people with a flask material and a leather keeps to its own.
  historical_entityst tanners;
  // Material 5 is never defined as an inorganic; the test only follows its type and index into the
  // flask choice.
  add_material(tanners.resources.organic_materials[12], 0, 5);
  add_material(tanners.resources.equipment_materials[7], 0, 5);
  kit_optionsst own;
  tanners.fill_kit_options(own, KIT_OPTIONS_ADVENTURER);
  EXPECT_EQ(choices(own, 46), (std::vector<choicet>{{ITEM_TYPE_FLASK, -1, 0, 5}}));
  EXPECT_TRUE(own.categories[1].empty());
  // Each kind of container is judged separately: this people has its own flasks but no quiver
  // material, so its quiver is still made of thread.
  EXPECT_EQ(choices(own, 47), (std::vector<choicet>{{ITEM_TYPE_QUIVER, -1, 420, 0}}));

  kit_optionsst keepstead;
  // The same people gets no substitutes for a keepstead, so the fallback depends on the kind of
  // catalogue and not on the people alone.
  bare.fill_kit_options(keepstead, KIT_OPTIONS_KEEPSTEAD);
  EXPECT_TRUE(keepstead.categories[1].empty());
  EXPECT_TRUE(keepstead.categories[46].empty());
}

TEST_F(StartGoods, SkillChoicesFollowTheWeaponsTheCultureAndItsProfessions)
{
  itemdef_handlerst &defs = world.raws.itemdefs;
  auto *crossbow = static_cast<itemdef_weaponst *>(defs.create(ITEMDEF_TYPE_WEAPON));
  // The weapon has a melee and a ranged skill, so the second half of the test can see which of
  // them is offered.
  crossbow->melee_skill = SKILL_MACE;
  crossbow->range_skill = SKILL_CROSSBOW;

  historical_entityst bare;
  std::vector<int16_t> skills;
  bare.get_setup_skills(skills);
  // The slices below take three entries from the front and two from the back, so a shorter list
  // has to stop the test here before the iterators leave it.
  ASSERT_GE(skills.size(), 5u);
  EXPECT_EQ(std::vector<int16_t>(skills.begin(), skills.begin() + 3),
            (std::vector<int16_t>{SKILL_MELEE_COMBAT, SKILL_RANGED_COMBAT, SKILL_SITUATIONAL_AWARENESS}));
  EXPECT_EQ(std::vector<int16_t>(skills.end() - 2, skills.end()),
            (std::vector<int16_t>{SKILL_MILITARY_TACTICS, SKILL_ORGANIZATION}));
  // Each of these depends on something the bare people lacks, such as equipment, a permitted
  // profession or a culture flag.
  for (int16_t absent : {SKILL_SHIELD, SKILL_ARMOR, SKILL_SWIMMING, SKILL_POETRY, SKILL_CARPENTRY, SKILL_DANCE})
    EXPECT_EQ(std::count(skills.begin(), skills.end(), absent), 0) << absent;

  // A crossbow people with helms, carpenters, poets and a profession that
  // already brings ORGANIZATION, which keeps its earlier place.
  entity_rawst raw;
  raw.flags.set_flag(ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS);
  raw.permitted_job[PROFESSION_CARPENTER] = 1;
  // This is a reference into the world's global table, which TearDown does not reset. The old
  // value is therefore saved here and put back right after the call.
  std::vector<int16_t> &trade = world.geometry_tables.profession_skills[PROFESSION_CARPENTER];
  const std::vector<int16_t> saved = trade;
  // ORGANIZATION is also one of the two skills that close the list for any people, so bringing it
  // in through a trade tests that it is not added a second time at the end.
  trade = {SKILL_ORGANIZATION, SKILL_CARPENTRY};
  historical_entityst people;
  people.entity_raw = &raw;
  people.weapon_types = {0};
  people.helm_types = {0};
  people.skill_permitted[SKILL_CARPENTRY] = true;
  // The call appends to the vector and does not clear it, so this entry stays at index 0 and
  // SKILL_MELEE_COMBAT moves to index 1.
  skills = {SKILL_CROSSBOW};  // already listed: not again
  people.get_setup_skills(skills);
  trade = saved;
  EXPECT_EQ(std::count(skills.begin(), skills.end(), SKILL_CROSSBOW), 1);
  // The crossbow's melee skill is left out: a weapon with a ranged skill does not also offer the
  // one for striking with it.
  EXPECT_EQ(std::count(skills.begin(), skills.end(), SKILL_MACE), 0);
  EXPECT_EQ(skills[1], SKILL_MELEE_COMBAT);
  // Helms alone are enough for ARMOR, the permitted carpenter brings CARPENTRY, and the poetic
  // forms flag brings POETRY.
  for (int16_t present : {SKILL_ARMOR, SKILL_CARPENTRY, SKILL_POETRY})
    EXPECT_EQ(std::count(skills.begin(), skills.end(), present), 1) << present;
  // Helms do not count as shields, and this people has no shield types.
  EXPECT_EQ(std::count(skills.begin(), skills.end(), SKILL_SHIELD), 0);
  // ORGANIZATION would normally come last. It is already listed, so MILITARY_TACTICS is now the
  // final entry.
  EXPECT_EQ(skills.back(), SKILL_MILITARY_TACTICS);
  const auto organization = std::find(skills.begin(), skills.end(), SKILL_ORGANIZATION);
  const auto pacify = std::find(skills.begin(), skills.end(), SKILL_PACIFY);
  // The trade skills come after PACIFY and before the closing pair, which places ORGANIZATION
  // strictly between the two.
  EXPECT_GT(organization, pacify);
  EXPECT_LT(organization, skills.end() - 1);
}

}  // namespace
