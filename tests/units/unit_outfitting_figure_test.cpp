// What a figure's unit carries because of its own life: a night creature's
// butchering tool, a bard's instrument, the better things of the renowned, a
// mythical substance, and trophies of what it killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/support/outfit_world.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "units/unit_outfitting.h"
#include "units/unit_soul.h"

namespace {

// Equips a unit from its historical figure and checks what lands in the inventory. Figure, unit
// and soul are fixture members hooked into the global world by pointer and by the id 5. A test
// sets up kills, skills, an outfit or new raws, calls dress() to get a bare unit, then equips it
// and reads the result. dress() has to come before a further equip call, or things from the round
// before would be counted again. Raws that a test pushes onto world lists are taken off by that
// test, while the fixture restores the figures, game mode and random state.
class figure_outfitting : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_mode_ = gamemode;
    gamemode = GAMEMODE_NONE;
    // A fixed seed makes the rounds that depend on chance come out alike from run to run; TearDown
    // pops it again.
    push_random_seed(31);
    saved_figures_ = world.history.figures;
    // Remembers what existed before, so that TearDown can tell the test's items from the rest.
    items_before_ = world.items.all_items;
    figure.global_id = 5;
    figure.flags.resize(32);
    figure.info = new histfig_infost();
    world.history.figures = {&figure};
    figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, w.civ.id, 100);
    dress();
  }
  void TearDown() override
  {
    // The soul is a fixture member and not a heap object, so the unit must let go of it before it
    // is cleaned up.
    unit.current_soul = nullptr;
    outfit_world::strip(unit);
    // Walks a copy because deleting items changes the live list.
    for (itemst *item : std::vector<itemst *>(world.items.all_items))
      if (std::find(items_before_.begin(), items_before_.end(), item) == items_before_.end())
        outfit_world::delete_with_contents(item);
    world.history.figures = saved_figures_;
    // The entities may outlive this figure, so both its pointer and its id 5 are taken out of
    // their lists; a pointer left behind would lead to a dead object.
    for (historical_entityst *e : world.entities) {
      std::erase(e->histfigs, &figure);
      std::erase(e->histfig_ids, 5);
    }
    pop_random_generator();
    gamemode = saved_mode_;
  }
  // A fresh unit of the figure, nothing carried.
  void dress()
  {
    unit.current_soul = nullptr;
    outfit_world::strip(unit);
    w.set_up_unit(unit, PROFESSION_MINER);
    // These settings go on top of what set_up_unit prepared. The id is what links the unit to the
    // figure in the world's history list.
    unit.hist_figure_id = 5;
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
    unit.current_soul = &soul;
  }
  int count_of(int16_t type) const
  {
    int n = 0;
    // Looks at the top level of the inventory, so things inside a container are not counted. Empty
    // entries add 0.
    for (const unit_inventory_itemst *e : unit.inventory) n += e && e->item && e->item->get_type() == type;
    return n;
  }

  outfit_world w;
  unitst unit;
  unit_soulst soul;
  history_figurest figure;

private:
  int32_t saved_mode_ = 0;
  std::vector<history_figurest *> saved_figures_;
  std::vector<itemst *> items_before_;
};

TEST_F(figure_outfitting, ANightCreatureHunterWithKillsCarriesAButcheringToolAndNothingElse)
{
  auto cleaver = std::make_unique<itemdef_toolst>();
  auto &defs = world.raws.itemdefs;
  const size_t tools_before = defs.tools.size();
  // The id is the index the tool is about to get in the list, so the two agree after the push.
  cleaver->id = int16_t(tools_before);
  cleaver->flags.set_flag(ITEMDEF_TOOL_FLAG_HAS_EDGE);
  cleaver->tool_use = {4, 5, 6, 7, 8};
  defs.tools.push_back(cleaver.get());
  // The tool is entered under its five uses, 4 to 8. It is last in these lists, which is what lets
  // the pop_back calls at the end take off exactly this one.
  for (int16_t use : cleaver->tool_use) defs.tools_by_use[use].push_back(cleaver.get());
  w.creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER);
  // The habit decides the outcome: with 3 the hunter gets its tool or nothing, while with 5,
  // further down, the same flags lead to ordinary clothing.
  soul.personality.habit = {3};

  auto hunter = [&] {
    dress();
    // dress() prepares the unit anew, so the hunter's flag is set again after it.
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER);
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
  };
  // No kills yet: no tool, and no clothing either.
  hunter();
  unit.equip_from_figure(10030);
  EXPECT_TRUE(unit.inventory.empty());

  figure.info->kills = std::make_unique<history_figure_kill_profilest>();
  // One killed figure is enough to make the tool possible; nothing else changes from the call
  // above.
  figure.info->kills->killed_figures = {12};
  int with_tool = 0, without = 0;
  for (int round = 0; round < 24; ++round) {
    hunter();
    unit.equip_from_figure(10030);
    if (unit.inventory.empty()) {
      ++without;
      continue;
    }
    ++with_tool;
    ASSERT_EQ(unit.inventory.size(), 1u) << "the hunter gets nothing but its tool";
    EXPECT_EQ(unit.inventory[0]->item->get_type(), ITEM_TYPE_TOOL);
    EXPECT_EQ(unit.inventory[0]->mode, INVENTORY_WEAPON);
    EXPECT_TRUE(unit.inventory[0]->item->flags & ITEM_FLAG_SITE_FURNISHING);
  }
  // At two in three, 24 rounds give about 16 with a tool and 8 without. The checks ask just for a
  // majority with one and at least one round without.
  EXPECT_GT(with_tool, without) << "two times in three";
  EXPECT_GT(without, 0);

  // A night creature without the hunter's mark is dressed as anyone.
  soul.personality.habit = {5};
  hunter();
  unit.equip_from_figure(10030);
  EXPECT_GT(count_of(ITEM_TYPE_ARMOR), 0);
  EXPECT_EQ(count_of(ITEM_TYPE_TOOL), 0);

  w.creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER);
  // The lists hold a plain pointer to a tool that the test owns, so it must leave them before the
  // test ends and frees it.
  for (int16_t use : cleaver->tool_use) defs.tools_by_use[use].pop_back();
  defs.tools.resize(tools_before);
}

TEST_F(figure_outfitting, ABardHoldsTheInstrumentItKnowsOrPlaysBest)
{
  auto &defs = world.raws.itemdefs;
  const size_t before = defs.instruments.size();
  std::vector<std::unique_ptr<itemdef_instrumentst>> owned;
  // 0 a lute, 1 a flute, 2 an organ placed as a building.
  for (int16_t skill : {SKILL_PLAY_STRINGED_INSTRUMENT, SKILL_PLAY_WIND_INSTRUMENT, SKILL_PLAY_KEYBOARD_INSTRUMENT}) {
    auto def = std::make_unique<itemdef_instrumentst>();
    // Taken before the push, so the three ids run from before to before + 2, matching the
    // civilization's list below.
    def->id = int16_t(defs.instruments.size());
    def->music_skill = skill;
    defs.instruments.push_back(def.get());
    owned.push_back(std::move(def));
  }
  owned[2]->flags.set_flag(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING);
  w.civ.instrument_types = {int16_t(before), int16_t(before + 1), int16_t(before + 2)};
  figure.info->skills = std::make_unique<history_figure_skill_profilest>();
  figure.info->skills->current_job = PROFESSION_BARD;
  // The soul owns its skill records.
  auto *organ = new unit_skill(), *flute = new unit_skill();
  organ->skill = SKILL_PLAY_KEYBOARD_INSTRUMENT;
  // The organ's 15 beats the flute's 4, so the organ would win if being placed as a building did
  // not rule it out. The lute has no skill record at all.
  organ->rating = 15;
  flute->skill = SKILL_PLAY_WIND_INSTRUMENT;
  flute->rating = 4;
  soul.skills = {organ, flute};

  auto held_instrument = [&]() -> const itemst * {
    for (const unit_inventory_itemst *e : unit.inventory)
      if (e->item->get_type() == ITEM_TYPE_INSTRUMENT) return e->item;
    return nullptr;
  };
  // The organ is played best but stands as a building: the flute.
  dress();
  unit.equip_from_figure(10030);
  const itemst *played = held_instrument();
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->get_subtype(), int16_t(before + 1));
  EXPECT_EQ(count_of(ITEM_TYPE_INSTRUMENT), 1);

  // Knowing an instrument beats playing one.
  soul.raise_knowledge_level(0, int32_t(before), 2);
  // The figure has no skill with the lute, so its knowledge of it is the one thing that can put it
  // ahead of the flute.
  dress();
  unit.equip_from_figure(10030);
  played = held_instrument();
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->get_subtype(), int16_t(before));

  // No bard, no instrument.
  figure.info->skills->current_job = PROFESSION_MINER;
  dress();
  unit.equip_from_figure(10030);
  // Skills and knowledge are as before; the changed job alone takes the instrument away.
  EXPECT_EQ(held_instrument(), nullptr);

  w.civ.instrument_types.clear();
  // Cuts off the three added pointers before the owning list frees the definitions.
  defs.instruments.resize(before);
}

TEST_F(figure_outfitting, ARenownedFigureCarriesBetterThingsAndAMythicalSubstance)
{
  auto *ore = new inorganic_rawst();
  ore->flags.set_flag(INORGANIC_MYTHICAL_SUBSTANCE);
  auto &inorganics = world.raws.inorganics.inorganics;
  inorganics.push_back(ore);
  // The new raw is last in the list, so its index is the size less one. Items made of it are known
  // by material type 0 together with this index.
  const int32_t ore_index = int32_t(inorganics.size() - 1);
  figure.info->outfit = std::make_unique<history_figure_outfit_profilest>();
  figure.info->outfit->quality_base = 6;
  figure.info->outfit->flags = FIGURE_OUTFIT_RAISE_QUALITY | FIGURE_OUTFIT_MYTHICAL_SUBSTANCE;

  struct casest {
    const char *what;
    uint16_t melting;
    int16_t container, filling;
  } cases[] = {
      {"melts low: a liquid in a flask", 5000, ITEM_TYPE_FLASK, ITEM_TYPE_LIQUID_MISC},
      {"never melts: a glob in a backpack", TEMPERATURE_NONE, ITEM_TYPE_BACKPACK, ITEM_TYPE_GLOB},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // The same raw is changed for each case, so the melting point alone picks the container and
    // the filling: 5000 gives a flask with liquid, no melting point a backpack with a glob.
    ore->material.temp_melting_point = c.melting;
    dress();
    unit.equip_from_figure(10030);
    // The next line reads entry 1, so fewer than two entries must stop the test here.
    ASSERT_GE(unit.inventory.size(), 2u);
    const unit_inventory_itemst *second = unit.inventory[1];
    ASSERT_EQ(second->item->get_type(), c.container) << "worn second";
    EXPECT_EQ(second->mode, INVENTORY_WORN);
    // The substance has no inventory entry of its own and is reached through the container's
    // reference.
    const itemst *inside = second->item->get_ref_item(GENERAL_REF_CONTAINS_ITEM);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->get_type(), c.filling);
    EXPECT_EQ(inside->get_mat_type(), 0);
    EXPECT_EQ(inside->get_mat_index(), ore_index);
    EXPECT_EQ(inside->get_dimension(), 150);
    // A base of 6 lifts everything it had before the substance to the top.
    for (const unit_inventory_itemst *e : unit.inventory) {
      // The container is left out of the quality check, since it comes with the substance and not
      // with the raised clothing.
      if (e != second) {
        EXPECT_EQ(e->item->get_quality(), 5);
      }
    }
  }

  // Without the flags the figure is dressed as its entity dresses anyone.
  figure.info->outfit->flags = 0;
  // The quality base is still 6 at this point, so the checks below show that it has no effect
  // without its flag.
  dress();
  unit.equip_from_figure(10030);
  EXPECT_EQ(count_of(ITEM_TYPE_FLASK) + count_of(ITEM_TYPE_BACKPACK), 0);
  for (const unit_inventory_itemst *e : unit.inventory) EXPECT_LT(e->item->get_quality(), 5);

  inorganics.pop_back();
  delete ore;
}

TEST_F(figure_outfitting, KillsLeaveOneTrophyOfEachKindWhereTheEthicAllowsIt)
{
  one_caste_creature prey;
  auto *horn = new inorganic_rawst();
  horn->material.flags.set_flag(MATERIAL_FLAG_ITEMS_HARD);
  auto &inorganics = world.raws.inorganics.inorganics;
  inorganics.push_back(horn);
  // The flag set must be large enough before the cases below set and clear the butchering flag in
  // it.
  prey.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  prey.caste().body_info.tissue_mat_type = {0};
  // Type and index are parallel lists: entry 0 of both names the horn as the prey's single tissue.
  prey.caste().body_info.tissue_mat_index = {int32_t(inorganics.size() - 1)};
  figure.info->kills = std::make_unique<history_figure_kill_profilest>();
  figure.info->kills->tally_races = {int16_t(prey.race)};
  figure.info->kills->tally_castes = {0};
  // The three tallies are read side by side: entry 0 says six kills of caste 0 of the prey's race.
  figure.info->kills->tally_counts = {6};

  // Picks out trophies by their material, so clothing from the entity does not count. This works
  // while the horn stays last in the list.
  auto trophies = [&] {
    std::vector<int16_t> kinds;
    for (const unit_inventory_itemst *e : unit.inventory)
      if (e->item->get_mat_index() == int32_t(inorganics.size() - 1) && e->item->get_mat_type() == 0)
        kinds.push_back(e->item->get_type());
    return kinds;
  };
  // Each refusal has a single cause: in the third case the ethic forbids what could be butchered,
  // in the fourth the caste rules out what the ethic allows.
  struct casest {
    const char *what;
    int16_t response;
    bool butcherable;
    bool some;
  } cases[] = {
      {"acceptable", ETHIC_RESPONSE_ACCEPTABLE, true, true},
      {"required", ETHIC_RESPONSE_REQUIRED, true, true},
      {"unthinkable", ETHIC_RESPONSE_UNTHINKABLE, true, false},
      {"not butcherable", ETHIC_RESPONSE_ACCEPTABLE, false, false},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    w.civ.ethics[ETHIC_MAKE_TROPHY_ANIMAL] = c.response;
    if (c.butcherable) prey.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    else prey.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    dress();
    unit.equip_from_figure(10030);
    const std::vector<int16_t> kinds = trophies();
    EXPECT_EQ(!kinds.empty(), c.some);
    // A set drops repeats, so the two sizes agree only if no kind occurs twice.
    EXPECT_EQ(std::set<int16_t>(kinds.begin(), kinds.end()).size(), kinds.size()) << "never two of one kind";
    EXPECT_LE(kinds.size(), 6u);
    for (const unit_inventory_itemst *e : unit.inventory)
      if (e->item->get_mat_type() == 0 && e->item->get_mat_index() == int32_t(inorganics.size() - 1)) {
        EXPECT_TRUE(e->item->flags & ITEM_FLAG_OWNED);
        EXPECT_TRUE(e->item->flags & ITEM_FLAG_SITE_FURNISHING);
      }
  }
  w.civ.ethics[ETHIC_MAKE_TROPHY_ANIMAL] = 0;
  unit.current_soul = nullptr;
  // Anything made of the horn has to go while the material is still in the list. The strip in
  // TearDown would come after the horn is deleted.
  outfit_world::strip(unit);
  inorganics.pop_back();
  delete horn;
}

}  // namespace
