// The embark preparation: the set-up record and its options, the prices and
// knowledge of a new game, the professions chosen skills give, the default
// work details, the expedition's stacks and wagons, and a whole start from
// the opening to the keepstead's main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/paths.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material_vocab.h"
#include "defs/material.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/world_raws.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/name_vocab.h"
#include "defs/entity_vocab.h"
#include "defs/plant_raw.h"
#include "defs/material/material_registry.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "world/next_ids.h"
#include "history/history_event_sites.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/world_history.h"
#include "history/support/language_fixture.h"
#include "history/site_population.h"
#include "history/skill_labor.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/default_work_details.h"
#include "keepstead/work_details.h"
#include "keepstead/main_view.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "screens/difficulty_entries.h"
#include "screens/embark_preparation_layout.h"
#include "screens/embark_preparation_lists.h"
#include "screens/embark_profiles.h"
#include "screens/new_game_helpers.h"
#include "screens/profession_from_skills.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "screens/world_gen_param.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "units/vehicle.h"
#include "ui/interface.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/support/small_world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_state.h"

namespace {

// Takes out of the world what a test made: units and items past the counts
// it found, and the keepstead's play record.
class made_in_test {
 public:
  // Only the number of units is remembered. It is taken when the object is built, so the object
  // has to exist before the test makes its first unit.
  made_in_test() : units_(world.units_all.size()) {}
  // Units are released from the back until the old count is reached, so units that were there
  // before keep their places. Items have no such mark: every item in the world is destroyed,
  // whoever made it, so no test can carry an item past this point.
  ~made_in_test()
  {
    while (world.units_all.size() > units_) unit_pool_release_unit(world.units_all.back());
    // The loop walks a copy of the list, because each call takes its item out of all_items and
    // would upset an iteration over the list itself.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    plotinfo_new_game_reset(plotinfo);
    // Civilisation and race are set to -1 after the reset, so the next test starts with neither
    // chosen and has to name its own before it opens a screen.
    plotinfo.civ_id = -1;
    plotinfo.race_id = -1;
  }

 private:
  size_t units_;
};

// Makes an option on the heap that the caller or the list it is put in must delete. The default of
// 1 for offered means shown; the filter test passes -1 for one that is never to be shown, and 0 is
// what a filter leaves on an option it does not match.
kit_optionst *option(int16_t type, int16_t mat_type, int8_t offered = 1)
{
  auto *o = new kit_optionst();
  o->item_type = type;
  o->mat_type = mat_type;
  o->offered = offered;
  return o;
}

// Makes a dated record on the heap whose first id serves as its label, so that a test can tell
// which records were copied. Year and tick together are the date compared with the current one.
dated_referencest *record(int32_t first_id, int32_t when_year, int32_t when_tick, int32_t flags = 0)
{
  auto *r = new dated_referencest();
  dated_ref_init(*r, 33);
  r->id[0] = first_id;
  r->year = when_year;
  r->tick = when_tick;
  r->flags = flags;
  return r;
}

}  // namespace

// References to other records start at -1 rather than 0, since 0 is a usable id: other tests here
// give it to a site and to a civilisation.
TEST(CharacterSetup, AFreshRecordStartsUnsetAndExpanded)
{
  character_setupst setup;
  EXPECT_EQ(setup.page, -1);
  for (uint8_t reached : setup.page_reached) EXPECT_EQ(reached, 0);
  for (uint8_t expanded : setup.category_expanded) EXPECT_EQ(expanded, 1);
  EXPECT_EQ(setup.profession, PROFESSION_STANDARD);
  // Ten picks are what the later tests count down from. Raised one at a time they bring two skills
  // to level 5, the highest that raise_skill gives.
  EXPECT_EQ(setup.skill_picks_left, 10);
  for (int32_t id : {setup.civ, setup.population_group, setup.breed, setup.cultural_identity, setup.specific_person,
                     setup.start_site, setup.position_assignment, setup.deity, setup.religion})
    EXPECT_EQ(id, -1);
  character_archetypest archetype;
  EXPECT_EQ(archetype.weapon_skill, -1);
  for (int32_t level : archetype.attribute_levels) EXPECT_EQ(level, 3);
  EXPECT_STREQ(get_equipment_category_name(0), "Leather");
  EXPECT_STREQ(get_equipment_category_name(63), "Cups/Mugs/Goblets");
  // Names exist for categories 0 to 63, so 64 is the first number past the end. It has to be
  // answered without reading beyond the table.
  EXPECT_STREQ(get_equipment_category_name(64), "");
}

// A record owns the items in its kit lists: freeing it must also take them out of the world's
// list, or the world would keep goods that belong to nobody. Two categories are filled so that a
// release that stops after one list would show.
TEST(CharacterSetup, FreeingARecordTakesItsKitOutOfTheWorld)
{
  made_in_test cleanup;
  auto *setup = new character_setupst();
  itemst *a = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  itemst *b = item_handlerst_create_item(ITEM_TYPE_WOOD, -1, 0, -1, -1, false);
  setup->kit_items[5].push_back(a);
  setup->kit_items[4].push_back(b);
  // The ids are noted first, because both item pointers and the record itself are dead after the
  // free. The items can then only be looked for by id.
  const int32_t a_id = a->id, b_id = b->id;
  free_character_setup(setup);
  EXPECT_EQ(find_item_by_id(world.items.all_items, a_id), nullptr);
  EXPECT_EQ(find_item_by_id(world.items.all_items, b_id), nullptr);
}

// The list takes over an added option. If an equal one is already there, the new one is deleted
// and the caller's pointer, passed by reference, is set to null. A caller must therefore not use
// its pointer after adding without checking it.
TEST(KitOptions, ClearingAndUniqueAdding)
{
  kit_optionsst options;
  options.clear();  // empty: nothing happens
  EXPECT_TRUE(options.categories[0].empty());
  kit_optionst *first = option(ITEM_TYPE_BAR, 0);
  add_item_choice_unique(options.categories[5], first);
  kit_optionst *same = option(ITEM_TYPE_BAR, 0);
  add_item_choice_unique(options.categories[5], same);
  EXPECT_EQ(same, nullptr) << "an equal option is deleted";
  // Only the material type differs from the first option, which is enough to make it a different
  // good and keep both.
  kit_optionst *other = option(ITEM_TYPE_BAR, 1);
  add_item_choice_unique(options.categories[5], other);
  EXPECT_EQ(options.categories[5].size(), 2u);
  options.animal_races = {1, 2};
  // Clearing deletes the options still held and also empties the animal lists. That is why this
  // test deletes nothing itself.
  options.clear();
  EXPECT_TRUE(options.categories[5].empty());
  EXPECT_TRUE(options.animal_races.empty());
}

// The filter writes its result into offered: 1 for a match, 0 for none, while -1 is left alone
// whatever the text. The text is compared as given with the upper-case name, so the caller has to
// put what the player types into upper case first.
TEST(KitOptions, TheFilterComparesUpperCaseNames)
{
  kit_option_list list{option(ITEM_TYPE_BAR, 0), option(ITEM_TYPE_WOOD, 0, -1)};
  filter_item_choices("", list);
  EXPECT_EQ(list[0]->offered, 1);
  EXPECT_EQ(list[1]->offered, -1) << "never shown stays hidden";
  std::string name;
  // The name is asked for rather than written out here, so the test follows whatever the item type
  // is called. The check below stops it from going on without a name.
  get_item_type_name(name, ITEM_TYPE_BAR, -1, 0, -1, 1);
  ASSERT_FALSE(name.empty());
  std::string lower = name;
  for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  filter_item_choices(lower, list);
  EXPECT_EQ(list[0]->offered, 0) << "a lower-case text finds nothing";
  std::string upper = name;
  for (char &c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  filter_item_choices(upper, list);
  EXPECT_EQ(list[0]->offered, 1);
  EXPECT_EQ(list[1]->offered, -1);
  // A plain option list does not own its entries, unlike the options record with its clear(), so
  // they are deleted by hand.
  for (kit_optionst *o : list) delete o;
}

// With a pet value of 10, a war-trained animal costs 11 and an untrained one 6. A caste or race
// that cannot be found costs 1 instead of failing. The 6 returns in later tests, which set points
// to match it.
TEST(NewGameHelpers, AnimalPrices)
{
  one_caste_creature creature;
  creature.caste().petvalue = 10;
  EXPECT_EQ(get_embark_animal_cost(PROFESSION_TRAINED_WAR, creature.race, 0), 11);
  EXPECT_EQ(get_embark_animal_cost(0, creature.race, 0), 6);
  EXPECT_EQ(get_embark_animal_cost(0, creature.race, 1), 1) << "no such caste";
  EXPECT_EQ(get_embark_animal_cost(0, creature.race + 1, 0), 1) << "no such race";
  // The divisor belongs to the caste and lowers the price: with 4 the same untrained animal drops
  // from 6 to 1.
  creature.caste().petvalue_divisor = 4;
  EXPECT_EQ(get_embark_animal_cost(0, creature.race, 0), 1);
  EXPECT_EQ(get_embark_animal_cost(0, creature.race, -1), 0) << "read as the first caste for the divisor";
  // ITEM_TYPE_COUNT lies just past the last real type, so there is nothing to price and the cost
  // is 0.
  EXPECT_EQ(get_embark_item_cost(ITEM_TYPE_COUNT, -1, 0, -1), 0);
}

// Ids come from next_id, and the list stays ordered by id whatever next_id says. Starting at 4
// gives 4 and 5; put back to 1 gives an alert that must be inserted in front of them; put to 5,
// which is taken, gives 6 and leaves next_id at 7.
TEST(NewGameHelpers, AlertIdsRunOnAndStaySorted)
{
  plotinfo_alertsst alerts;
  alerts.next_id = 4;
  military_alertst *a = alerts.create_alert();
  military_alertst *b = alerts.create_alert();
  EXPECT_EQ(a->id, 4);
  EXPECT_EQ(b->id, 5);
  alerts.next_id = 1;
  alerts.create_alert();
  ASSERT_EQ(alerts.list.size(), 3u);
  EXPECT_EQ(alerts.list[0]->id, 1);
  EXPECT_EQ(alerts.list[2]->id, 5);
  alerts.next_id = 5;
  military_alertst *c = alerts.create_alert();
  EXPECT_NE(c, b) << "an id already held is not handed out again";
  EXPECT_EQ(c->id, 6);
  EXPECT_EQ(alerts.next_id, 7);
  ASSERT_EQ(alerts.list.size(), 4u);
  EXPECT_EQ(alerts.list[3], c);
}

// A record is passed on when it is dated now or earlier, is not superseded and is not yet known to
// the receiver. With the date at year 10, tick 100, record 1 lies one tick ahead, record 2 is
// superseded, record 3 is dated exactly now and is taken, and record 4 is already known.
TEST(NewGameHelpers, KnowledgeCopiesOnlyCurrentUnknownRecords)
{
  // The date is global and is put back at the end, since other tests read the same two variables.
  const int32_t saved_year = year, saved_tick = season_count;
  year = 10;
  season_count = 100;
  historical_entityst civ, group;
  civ.knowledge = {record(1, 10, 101), record(2, 9, 0, DATED_REF_FLAG_SUPERSEDED), record(3, 10, 100),
                   record(4, 5, 0)};
  // The group knows record 4 under another date than the civilisation does. It still counts as
  // known, so the id decides and not the date; a second copy would show as 3, 4, 4.
  group.knowledge = {record(4, 3, 0)};
  copy_entity_knowledge(group, civ);
  std::vector<int32_t> ids;
  for (const dated_referencest *r : group.knowledge) ids.push_back(r->id[0]);
  // Sorted because the order in which records are added is not part of what is tested.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 4})) << "the future and superseded records stay behind";
  year = saved_year;
  season_count = saved_tick;
}

// Presets work in two directions: applying one writes its settings, and matching looks at the
// settings and names the preset they agree with, or custom if there is none. The test goes through
// both, then through the entries of the custom page, which edit the same record.
TEST(Difficulty, PresetsAndTheSharedList)
{
  difficultyst d;
  d.enemy_preset = DIFFICULTY_ENEMY_NORMAL;
  apply_enemy_preset(d);
  d.economy_preset = DIFFICULTY_ECONOMY_NORMAL;
  apply_economy_preset(d);
  const difficultyst before = d;
  d.enemy_preset = DIFFICULTY_ENEMY_CUSTOM;
  apply_enemy_preset(d);
  d.economy_preset = DIFFICULTY_ECONOMY_CUSTOM;
  apply_economy_preset(d);
  // Only the two preset fields are put back before comparing, so the comparison covers the
  // settings themselves. Without this the changed preset fields would make the records differ.
  d.enemy_preset = before.enemy_preset;
  d.economy_preset = before.economy_preset;
  EXPECT_TRUE(d == before) << "the custom presets change nothing";

  d.enemy_preset = DIFFICULTY_ENEMY_OFF;
  apply_enemy_preset(d);
  match_difficulty_presets(d);
  EXPECT_EQ(d.enemy_preset, DIFFICULTY_ENEMY_OFF);
  // One step away from the preset's siege frequency turns the match into custom, and restoring it
  // brings the preset back. Matching is worked out from the values each time and does not stick at
  // custom.
  const int32_t frequency = d.siege_frequency;
  d.siege_frequency = frequency + 1;
  match_difficulty_presets(d);
  EXPECT_EQ(d.enemy_preset, DIFFICULTY_ENEMY_CUSTOM);
  d.siege_frequency = frequency;
  match_difficulty_presets(d);
  EXPECT_EQ(d.enemy_preset, DIFFICULTY_ENEMY_OFF);
  d.wilderness_irritation_decay += 7;
  match_difficulty_presets(d);
  EXPECT_EQ(d.enemy_preset, DIFFICULTY_ENEMY_OFF) << "the decay is no preset's";

  difficulty_entry_list entries;
  build_difficulty_entries(d, entries);
  // Finds an entry by its label and returns null if there is none. The pointer belongs to the
  // entries list and is good only as long as that list is.
  auto labelled = [&](const std::string &label) -> world_gen_param_basest * {
    for (const auto &e : entries)
      if (e->label == label) return e.get();
    return nullptr;
  };
  EXPECT_NE(labelled("Land holder population trigger 3"), nullptr);
  EXPECT_NE(labelled("Land holder population trigger 4 (mods)"), nullptr);
  world_gen_param_basest *production = labelled("Land holder production trigger 1");
  ASSERT_NE(production, nullptr);
  // Stepping down from 1 does not reach 0 but goes to 100000000. A 0 can still be set, though only
  // by typing it, as the last two lines show.
  d.land_holder_prod_trigger[0] = 1;
  production->previous();
  EXPECT_EQ(d.land_holder_prod_trigger[0], 100000000);
  production->set_from_text("0");
  // The entry writes straight into the difficulty record it was built from, so the record has to
  // outlive the entries.
  EXPECT_EQ(d.land_holder_prod_trigger[0], 0);
}

// The highest skill decides, but a second skill of the same group gives the group's profession if
// it is above half of the best, in whole numbers. With woodcutting 3, half is 1: carpentry 2 is
// above it and gives a woodworker, carpentry 1 is not and leaves a woodcutter.
TEST(ProfessionFromSkills, TheBestSkillAndItsGroup)
{
  struct casest {
    std::vector<std::pair<job_skill, int32_t>> levels;
    int16_t profession;
  };
  const casest cases[] = {
      {{}, PROFESSION_STANDARD},
      {{{SKILL_WOODCUTTING, 3}}, PROFESSION_WOODCUTTER},
      {{{SKILL_WOODCUTTING, 3}, {SKILL_CARPENTRY, 2}}, PROFESSION_WOODWORKER},
      {{{SKILL_WOODCUTTING, 3}, {SKILL_CARPENTRY, 1}}, PROFESSION_WOODCUTTER},
      {{{SKILL_SUTURE, 4}}, PROFESSION_STANDARD},
      {{{SKILL_MASONRY, 2}, {SKILL_MINING, 2}}, PROFESSION_MINER},  // the lower id wins the tie
      {{{SKILL_APPRAISAL, 3}, {SKILL_ORGANIZATION, 3}}, PROFESSION_TRADER},
  };
  for (const casest &c : cases) {
    // Every case starts from levels of zero, so only the skills it lists count.
    int32_t levels[SETUP_SKILL_COUNT] = {};
    for (const auto &[skill, level] : c.levels) levels[skill] = level;
    EXPECT_EQ(profession_from_skill_levels(levels), c.profession) << c.levels.size();
  }
}

// Names are built from the race's own profession names, with the first letter raised: "growers"
// becomes "Growers". The planter has singular and plural, the fisherman a singular only, so the
// two details show both outcomes.
TEST(DefaultWorkDetails, ElevenDefaultsNamedForTheRace)
{
  made_in_test cleanup;
  one_caste_creature creature;
  creature.creature().singular[PROFESSION_PLANTER] = "grower";
  creature.creature().plural[PROFESSION_PLANTER] = "growers";
  creature.creature().singular[PROFESSION_FISHERMAN] = "netter";
  // The race has to be set before the details are made, as their names are looked up through it.
  plotinfo.race_id = int16_t(creature.race);
  create_default_work_details(plotinfo);
  // This is a reference to the live list, so the checks after the second call see what that call
  // did.
  const auto &details = plotinfo.standing_orders.work_details;
  ASSERT_EQ(details.size(), 11u);
  EXPECT_EQ(details[3]->name, "Growers");
  EXPECT_EQ(details[4]->name, "") << "a singular without its plural";
  // Details 0, 1, 2 and 4 carry flags 15 and the other seven carry 5.
  for (size_t i = 0; i < details.size(); ++i) EXPECT_EQ(details[i]->flags, i < 3 || i == 4 ? 15u : 5u) << i;
  EXPECT_EQ(details[0]->labors[LABOR_MINE], 1);
  EXPECT_EQ(details[10]->icon, 18);
  // A changed name serves as the mark: if the second call rebuilt the list, the count would still
  // be 11 but the name would be gone.
  details[0]->name = "kept";
  create_default_work_details(plotinfo);
  EXPECT_EQ(details.size(), 11u) << "details already there stay";
  EXPECT_EQ(details[0]->name, "kept");
}

// One wagon holds a volume of 8400000, and one unit more needs a second. Even an empty load gets a
// wagon, so code that follows can count on at least one.
TEST(PrepareExpedition, WagonsByVolume)
{
  EXPECT_EQ(wagons_for_volume(0), 1);
  EXPECT_EQ(wagons_for_volume(8400000), 1);
  EXPECT_EQ(wagons_for_volume(8400001), 2);
}

namespace {

// Puts each test on an empty screen stack in the mode of a new keepstead, and restores both
// afterwards. A test sets start_stoutling_count, the civilisation and the race before open_screen,
// because the screen makes its settlers, goods and skill lists as it opens.
class EmbarkPreparation : public front_end_fixture {
 protected:
  void SetUp() override
  {
    front_end_fixture::SetUp();
    // The screens already on the stack are set aside, so that the preparation screen stands alone.
    // This also lets the teardown delete everything it finds there.
    saved_bottom_ = gview.view.child;
    gview.view.child = nullptr;
    saved_gametype_ = gametype;
    gametype = START_NEW_KEEPSTEAD;
  }
  void TearDown() override
  {
    // Screens left on the stack are unlinked and then deleted, top first. This must come before
    // the saved screens are hung back, or the loop would delete those too.
    while (gview.view.child) {
      viewscreenst *top = get_top_screen();
      unlink_viewscreen(top);
      delete top;
    }
    gview.view.child = saved_bottom_;
    gametype = saved_gametype_;
    // Seven is the usual number of settlers. Tests change this global freely and rely on it being
    // put back here.
    start_stoutling_count = 7;
    front_end_fixture::TearDown();
  }

  // A preparation screen on the stack, as the chooser adds it.
  viewscreen_setupstoutlinggamest *open_screen()
  {
    // The default location names no site. A test that needs a real place sets it on the screen
    // afterwards or builds the screen itself.
    auto *screen = new viewscreen_setupstoutlinggamest(embark_locationst{});
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
  }

  // As a member it is built before SetUp, so its count holds only what was there before. It is
  // destroyed after TearDown, when the screens are gone, so no screen is left holding an item it
  // destroys.
  made_in_test cleanup_;

 private:
  viewscreenst *saved_bottom_ = nullptr;
  int32_t saved_gametype_ = 0;
};

// Empties the expedition's goods, the starter kit among them.
void drop_starter_kit(viewscreen_setupstoutlinggamest &screen)
{
  // Each list is emptied after its items are destroyed, so that the screen is not left with
  // pointers to goods that no longer exist when it adds to them or is closed.
  for (std::vector<itemst *> &list : screen.kit_items) {
    for (itemst *item : list) item_list_remove_and_destroy(item, false);
    list.clear();
  }
}

// Reads the whole log from the current directory. A missing file gives an empty text, so a search
// in it fails as a normal check would.
std::string read_gamelog()
{
  std::ifstream in("gamelog.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(EmbarkPreparation, TheOpeningMakesSevenSettlersAndNormalPresets)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  EXPECT_EQ(screen->units.size(), 7u);
  EXPECT_EQ(screen->unit_setups.size(), 7u);
  EXPECT_EQ(screen->start_choice_open, 1);
  EXPECT_EQ(screen->difficulty.enemy_preset, DIFFICULTY_ENEMY_NORMAL);
  EXPECT_EQ(screen->difficulty.economy_preset, DIFFICULTY_ECONOMY_NORMAL);
  EXPECT_EQ(screen->difficulty_entries.size(), 118u);
  for (const auto &list : screen->skill_lists) EXPECT_FALSE(list.empty());
}

// The bill for the kit is capped at what there is: 1000 bars against 3 points leave 0 and not a
// debt. The check on the price rules out bars that cost nothing, with which the 3 points would
// simply remain.
TEST_F(EmbarkPreparation, AKitDearerThanThePointsLeavesNone)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  itemst *bars = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  bars->set_stack_size(1000);
  ASSERT_GT(get_embark_item_cost(ITEM_TYPE_BAR, -1, 0, -1), 0);
  screen->kit_items[5].push_back(bars);
  screen->points = 3;
  charge_kit_points(*screen);
  EXPECT_EQ(screen->points, 0);
}

// Goods bought as one stack are divided before they are loaded, each kind by its own rule:
// ammunition in fives, gloves singly with a side each, and barrows singly with a vehicle each. No
// settlers are made, since only the goods matter.
TEST_F(EmbarkPreparation, StacksSplitForTheJourney)
{
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  itemst *arrows = item_handlerst_create_item(ITEM_TYPE_AMMO, -1, 0, -1, -1, false);
  // Thirteen arrows become 3, 5 and 5: the first stack keeps the remainder and full stacks of five
  // follow it.
  arrows->set_stack_size(13);
  screen->kit_items[13].push_back(arrows);
  itemst *gloves = item_handlerst_create_item(ITEM_TYPE_GLOVES, -1, 0, -1, -1, false);
  // Four gloves become four items whose sides alternate 1, 2, 1, 2, which makes two pairs.
  gloves->set_stack_size(4);
  screen->kit_items[18].push_back(gloves);
  auto *barrow = static_cast<item_toolst *>(item_handlerst_create_item(ITEM_TYPE_TOOL, -1, 0, -1, -1, false));
  barrow->set_stack_size(3);
  // The stack of three starts with one vehicle record. After the split the new barrows must have
  // records of their own, which is what the comparisons below look for.
  barrow->vehicle_id = new_world_object_record()->id;
  screen->kit_items[60].push_back(barrow);

  prepare_expedition(*screen);
  std::vector<int32_t> stacks;
  for (const itemst *item : screen->kit_items[13]) stacks.push_back(item->get_stack_size());
  EXPECT_EQ(stacks, (std::vector<int32_t>{3, 5, 5}));
  std::vector<int32_t> hands;
  for (const itemst *item : screen->kit_items[18]) hands.push_back(static_cast<const item_glovesst *>(item)->handedness);
  EXPECT_EQ(hands, (std::vector<int32_t>{1, 2, 1, 2}));
  ASSERT_EQ(screen->kit_items[60].size(), 3u);
  std::vector<int32_t> vehicles;
  for (const itemst *item : screen->kit_items[60]) vehicles.push_back(item->get_vehicle_id());
  EXPECT_NE(vehicles[1], vehicles[0]);
  EXPECT_NE(vehicles[2], vehicles[1]);
  EXPECT_NE(vehicles[2], -1);
  EXPECT_EQ(screen->wagon_count, 1);
}

// Choosing to embark only sets a countdown, and each call of logic takes one frame off it. The
// keepstead is started on the last frame, and only then is the screen marked for removal.
TEST_F(EmbarkPreparation, TheCountdownStartsTheKeepsteadOnTheFifthFrame)
{
  // With confirmation switched off, the select key starts the countdown directly instead of
  // opening the question first.
  d_init.post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_NO;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // The opening choice is closed by hand, as the test wants its key to reach the preparation page
  // itself.
  screen->start_choice_open = 0;
  // The list is copied because the start empties the screen's own. The settlers themselves live on
  // in the world, so the pointers can still be followed after the start.
  const std::vector<unitst *> settlers = screen->units;
  ui_key_set select{interface_key::SELECT};
  screen->feed(select);
  EXPECT_EQ(screen->start_countdown, START_COUNTDOWN_FRAMES);
  ui_key_set leave{interface_key::LEAVESCREEN};
  screen->feed(leave);
  EXPECT_EQ(screen->start_countdown, START_COUNTDOWN_FRAMES) << "nothing interrupts the start";
  for (int32_t frame = 1; frame < START_COUNTDOWN_FRAMES; ++frame) {
    screen->logic();
    EXPECT_EQ(screen->state, VIEWSCREEN_RUNNING) << frame;
  }
  screen->logic();
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
  EXPECT_NE(read_gamelog().find("** Starting New Outpost **"), std::string::npos);
  // The start puts the keepstead's screen below this one, so the stack is not empty once the
  // preparation screen is removed.
  EXPECT_NE(gview.view.child, screen) << "the keepstead's screen stands at the bottom";
  EXPECT_TRUE(screen->units.empty());
  for (const unitst *settler : settlers) EXPECT_NE(settler->refresh_flags & UNIT_REFRESH_LABORS, 0u);
  ASSERT_EQ(plotinfo.standing_orders.work_details.size(), 11u);
  EXPECT_EQ(plotinfo.squad_routines.list.size(), 4u);
  ASSERT_EQ(plotinfo.squad_alerts.list.size(), 1u);
  EXPECT_EQ(plotinfo.squad_alerts.list[0]->name, "No alert");
}

// The quick start has ready-made skills for a party. With only three settlers, it must write the
// first three sets and not reach for settlers who are not there; the checks are for level 5 in one
// skill of each.
TEST_F(EmbarkPreparation, PlayNowWritesOnlyTheSkillSetsOfTheSettlersThere)
{
  start_stoutling_count = 3;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  ASSERT_EQ(screen->unit_setups.size(), 3u);
  play_now_start(*screen, false);
  EXPECT_EQ(screen->unit_setups[0]->skill_levels[SKILL_MINING], 5);
  EXPECT_EQ(screen->unit_setups[1]->skill_levels[SKILL_RECORD_KEEPING], 5);
  EXPECT_EQ(screen->unit_setups[2]->skill_levels[SKILL_CARPENTRY], 5);
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
}

// The caste is both trainable for hunting and a hunter of vermin, so it qualifies under two
// headings and is bought under each. Four animals at 6 points make 24.
TEST_F(EmbarkPreparation, PlayNowChargesAnAnimalThatDoesBothTwice)
{
  one_caste_creature creature;
  creature.caste().petvalue = 10;
  creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_TRAINABLE_HUNTING);
  creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_HUNTS_VERMIN);
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  screen->available_items.animal_races = {creature.race};
  screen->available_items.animal_castes = {0};
  screen->available_items.animal_professions = {PROFESSION_STANDARD};
  screen->animal_counts = {0};
  // The quick start buys these animals without asking whether the points suffice: starting from 0,
  // the balance ends at -24.
  screen->points = 0;
  play_now_start(*screen, false);
  EXPECT_EQ(screen->points, -4 * 6);
  EXPECT_EQ(screen->units.size(), 0u) << "placed on arrival";
}

// Follows the civilisation's equipment from its records through the goods on offer to the items
// bought. The digging material has index 7 and the weapon material index 8, so the material of
// each item shows which list it was taken from.
TEST_F(EmbarkPreparation, PlayNowBuysTheCivilisationsDiggingToolAndWeapons)
{
  // No metal of the civilisation digs (none decodes here): the digging
  // tool is made of its digging material instead. Its one weapon is a sword,
  // and a civilisation without weapons buys none.
  auto pick = std::make_unique<itemdef_weaponst>();
  // The definitions belong to the unique pointers, while the world's table holds plain ones. The
  // table has to be cut back before the test ends, or it would point at freed definitions.
  auto sword = std::make_unique<itemdef_weaponst>();
  sword->melee_skill = SKILL_SWORD;
  auto &weapons = world.raws.itemdefs.weapons;
  const size_t defs_before = weapons.size();
  // A definition's id is its place in the table. The civilisation names its weapons by these
  // numbers, so ids and places must agree.
  pick->id = int16_t(defs_before);
  sword->id = int16_t(defs_before + 1);
  weapons.push_back(pick.get());
  weapons.push_back(sword.get());
  auto *civ = new historical_entityst();
  civ->type = 0;
  civ->id = 4;
  civ->race = 2;
  civ->digger_types = {int16_t(defs_before)};
  civ->weapon_types = {int16_t(defs_before + 1)};
  civ->weapon_skills = {SKILL_SWORD};
  civ->resources.metals = {900};
  // The first material list serves the digging tools and the second the weapons.
  civ->resources.equipment_materials[0].mat_type = {0};
  civ->resources.equipment_materials[0].mat_index = {7};
  civ->resources.equipment_materials[1].mat_type = {0};
  civ->resources.equipment_materials[1].mat_index = {8};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  // Goods are worked out when the screen opens, so the civilisation must be in the world and
  // chosen before that.
  plotinfo.civ_id = 4;
  start_stoutling_count = 0;
  // Counted before the screen opens, so that the loop further down also covers the starter kit
  // made by the opening.
  const size_t items_before = world.items.all_items.size();
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // The civilisation's goods are on offer, the first category with any
  // chosen: its metal's bars.
  ASSERT_EQ(screen->available_items.categories[15].size(), 1u);
  EXPECT_EQ(screen->available_items.categories[15][0]->mat_index, 7);
  ASSERT_EQ(screen->available_items.categories[11].size(), 1u);
  EXPECT_EQ(screen->available_items.categories[11][0]->item_subtype, int16_t(defs_before + 1));
  EXPECT_EQ(screen->available_items.categories[5].size(), 1u);
  EXPECT_EQ(screen->selected_category, 5);
  screen->points = 500;
  // The choice of weapons depends on chance. A fixed seed makes each run buy the same, and the
  // generator is popped afterwards so that later draws are not affected.
  push_random_seed(12);
  play_now_start(*screen, false);
  pop_random_generator();
  int diggers = 0, swords = 0;
  for (size_t i = items_before; i < world.items.all_items.size(); ++i) {
    const itemst *item = world.items.all_items[i];
    if (item->get_type() != ITEM_TYPE_WEAPON) continue;
    EXPECT_TRUE(item->flags & ITEM_FLAG_SITE_FURNISHING);
    if (item->get_subtype() == int16_t(defs_before)) {
      ++diggers;
      EXPECT_EQ(item->get_mat_index(), 7) << "the digging material";
    } else {
      ++swords;
      EXPECT_EQ(item->get_mat_index(), 8) << "the weapon material";
    }
  }
  // The kit's stack of two is split into two single tools, and the quick start buys a third.
  EXPECT_EQ(diggers, 3) << "the starter kit's pair, split for the journey, and the one bought";
  EXPECT_GE(swords, 1) << "weapons while the points last";
  // Starts at the remembered count and not at the civilisation alone, so entities that a start
  // adds behind it would be released too. The resize then drops the dead pointers.
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
  weapons.resize(defs_before);
}

// The kit is made while the screen opens, and each good needs a matching resource of the
// civilisation. Materials 7, 8 and 9 stand for digging, weapons and wood, so each item tells where
// its material came from. Categories without a resource have to stay empty.
TEST_F(EmbarkPreparation, TheStarterKitComesFromTheCivilisationsResources)
{
  // Its metals are too soft and too hard to dig with: the digging tool is of
  // its digging material.
  auto &inorganics = world.raws.inorganics.inorganics;
  const size_t inorganics_before = inorganics.size();
  // The two shear values lie outside the range accepted for digging, one on each side, so neither
  // metal can be chosen and the fallback is used.
  for (int32_t shear : {209999, 600000}) {
    auto *metal = new inorganic_rawst();
    metal->material.fracture[STRAIN_TYPE_SHEAR] = shear;
    inorganics.push_back(metal);
  }
  auto &weapons = world.raws.itemdefs.weapons;
  auto &tools = world.raws.itemdefs.tools;
  const size_t weapons_before = weapons.size(), tools_before = tools.size();
  auto pick = std::make_unique<itemdef_weaponst>();
  pick->melee_skill = SKILL_MINING;
  auto axe = std::make_unique<itemdef_weaponst>();
  axe->melee_skill = SKILL_AXE;
  auto sword = std::make_unique<itemdef_weaponst>();
  sword->melee_skill = SKILL_SWORD;
  for (itemdef_weaponst *def : {pick.get(), axe.get(), sword.get()}) {
    // The id is taken before the definition is added, which makes it equal to the place the
    // definition is about to get.
    def->id = int16_t(weapons.size());
    weapons.push_back(def);
  }
  // Of two tools only the wheelbarrow hauls or stands to work.
  auto wheelbarrow = std::make_unique<itemdef_toolst>();
  wheelbarrow->tool_use = {ITEM_TOOL_USE_HEAVY_OBJECT_HAULING};
  auto bowl = std::make_unique<itemdef_toolst>();
  for (itemdef_toolst *def : {wheelbarrow.get(), bowl.get()}) {
    def->id = int16_t(tools.size());
    tools.push_back(def);
  }
  auto *civ = new historical_entityst();
  civ->id = 4;
  civ->race = 2;
  civ->digger_types = {int16_t(weapons_before)};
  civ->weapon_types = {int16_t(weapons_before + 1), int16_t(weapons_before + 2)};
  civ->tool_types = {int16_t(tools_before), int16_t(tools_before + 1)};
  // Axe is a skill of its weapons, while wrestling is also among the general combat skills. The
  // pair lets the checks at the end see both the order of the list and that nothing is entered
  // twice.
  civ->weapon_skills = {SKILL_AXE, SKILL_WRESTLING};
  // With every skill permitted, nothing is filtered out of the skill lists, so their order depends
  // on the weapons alone.
  std::fill(std::begin(civ->skill_permitted), std::end(civ->skill_permitted), true);
  civ->resources.metals = {int32_t(inorganics_before), int32_t(inorganics_before + 1)};
  civ->resources.equipment_materials[0].mat_type = {0};
  civ->resources.equipment_materials[0].mat_index = {7};
  civ->resources.equipment_materials[1].mat_type = {0};
  civ->resources.equipment_materials[1].mat_index = {8};
  civ->resources.equipment_materials[12].mat_type = {0};
  civ->resources.equipment_materials[12].mat_index = {9};
  // There is only one drink, so each draw picks the same one and the amounts are added: three
  // times twenty gives a single good of 60.
  civ->drink_mat_types = {0};
  civ->drink_mat_indices = {3};
  // Two seeds make two separate goods, since items of different material do not share a stack.
  civ->resources.seed_materials.mat_type = {0, 0};
  civ->resources.seed_materials.mat_index = {1, 2};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  plotinfo.civ_id = 4;
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  const auto &kit = screen->kit_items;
  // Each row gives a category, how many separate goods it holds and the size of each stack. A row
  // of 0, 0 states that the category must be empty.
  const struct {
    int16_t category;
    size_t goods;
    int32_t stack;
  } expected[] = {
      {15, 1, 2},  // the digging tool
      {11, 1, 2},  // the axe, not the sword
      {25, 1, 60},  // one drink: the three draws of twenty share one good
      {9, 2, 5},   // a bag of each seed
      {52, 1, 3}, {53, 1, 3}, {54, 1, 3},  // bucket, splint and crutch of its wood
      {60, 1, 1},  // the wheelbarrow only
      {10, 0, 0},  // no anvil material, no anvil
      {29, 0, 0}, {30, 0, 0}, {31, 0, 0}, {41, 0, 0}, {47, 0, 0},
  };
  for (const auto &e : expected) {
    // Names the category in the message when a check inside the loop fails.
    SCOPED_TRACE(e.category);
    ASSERT_EQ(kit[e.category].size(), e.goods);
    for (const itemst *good : kit[e.category]) {
      EXPECT_EQ(good->get_stack_size(), e.stack);
      EXPECT_TRUE(good->flags & ITEM_FLAG_SITE_FURNISHING);
    }
  }
  EXPECT_EQ(kit[15][0]->get_mat_index(), 7) << "the digging material";
  EXPECT_EQ(kit[11][0]->get_subtype(), int16_t(weapons_before + 1));
  EXPECT_EQ(kit[60][0]->get_subtype(), int16_t(tools_before));
  for (int16_t c : {52, 53, 54, 60}) EXPECT_EQ(kit[c][0]->get_mat_index(), 9) << "one wood for all";
  // Its weapons lead the combat skills, none listed twice.
  const std::vector<int16_t> &combat = screen->skill_lists[2];
  ASSERT_GE(combat.size(), 3u);
  EXPECT_EQ(combat[0], SKILL_AXE);
  EXPECT_EQ(combat[1], SKILL_WRESTLING);
  // The shield skill comes after the two weapon skills, so the general list starts only once the
  // civilisation's own are done.
  EXPECT_EQ(combat[2], SKILL_SHIELD);
  EXPECT_EQ(std::count(combat.begin(), combat.end(), int16_t(SKILL_WRESTLING)), 1);

  // The goods go with the screen when it closes before the journey.
  unlink_viewscreen(screen);
  // The screen goes first and takes its goods along, while the weapon, tool and metal definitions
  // those goods refer to are still in place. The tables are cut back only after that.
  delete screen;
  for (size_t i = entities_before; i < world.entities.size(); ++i) delete world.entities[i];
  world.entities.resize(entities_before);
  weapons.resize(weapons_before);
  tools.resize(tools_before);
  for (size_t i = inorganics_before; i < inorganics.size(); ++i) delete inorganics[i];
  inorganics.resize(inorganics_before);
}

// Filing looks at the type first, then at the definition or the material where the type alone does
// not decide. Weapons split into digging tools (15), training weapons (12) and the rest (11); bags
// split by leather, plant, silk and yarn into 38, 39, 40 and 56.
TEST(EmbarkCategories, GoodsAreFiledByWhatTheyAreAndWhatTheyAreMadeOf)
{
  auto &inorganics = world.raws.inorganics.inorganics;
  const size_t before = inorganics.size();
  for (material_flag flag : {MATERIAL_FLAG_LEATHER, MATERIAL_FLAG_SILK, MATERIAL_FLAG_YARN, MATERIAL_FLAG_THREAD_PLANT}) {
    auto *material = new inorganic_rawst();
    material->material.flags.set_flag(flag);
    inorganics.push_back(material);
  }
  auto *sand_raw = new inorganic_rawst();
  sand_raw->flags.set_flag(INORGANIC_SOIL_SAND);
  inorganics.push_back(sand_raw);
  auto *glass_raw = new inorganic_rawst();
  glass_raw->material.flags.set_flag(MATERIAL_FLAG_IS_GLASS);
  inorganics.push_back(glass_raw);
  // These indices follow the order in which the materials were added above. If that order changes,
  // each name here would stand for another material.
  const int32_t leather = int32_t(before), silk = leather + 1, yarn = leather + 2, plant = leather + 3;
  const int32_t sand = leather + 4, glass = leather + 5;
  auto &weapons = world.raws.itemdefs.weapons;
  const size_t weapons_before = weapons.size();
  auto pick = std::make_unique<itemdef_weaponst>();
  pick->melee_skill = SKILL_MINING;
  auto practice = std::make_unique<itemdef_weaponst>();
  practice->weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_TRAINING);
  auto mace = std::make_unique<itemdef_weaponst>();
  for (itemdef_weaponst *def : {pick.get(), practice.get(), mace.get()}) {
    def->id = int16_t(weapons.size());
    weapons.push_back(def);
  }
  const int16_t first = int16_t(weapons_before);
  // A material index of -1 means no material is known. Cloth then falls to category 1, while silk
  // cloth goes to 2.
  const struct {
    int16_t type, subtype;
    int32_t mat_index;
    int16_t category;
  } cases[] = {
      {ITEM_TYPE_WEAPON, first, -1, 15},        {ITEM_TYPE_WEAPON, int16_t(first + 1), -1, 12},
      {ITEM_TYPE_WEAPON, int16_t(first + 2), -1, 11}, {ITEM_TYPE_BAG, -1, leather, 38},
      {ITEM_TYPE_BAG, -1, plant, 39},           {ITEM_TYPE_BAG, -1, silk, 40},
      {ITEM_TYPE_BAG, -1, yarn, 56},            {ITEM_TYPE_CLOTH, -1, silk, 2},
      {ITEM_TYPE_CLOTH, -1, -1, 1},             {ITEM_TYPE_THREAD, -1, yarn, 59},
      {ITEM_TYPE_CHAIN, -1, silk, 44},          {ITEM_TYPE_GOBLET, -1, -1, 63},
      {ITEM_TYPE_RING, -1, -1, 3},              {ITEM_TYPE_BIN, -1, -1, 51},
      {ITEM_TYPE_POWDER_MISC, -1, sand, 49},    {ITEM_TYPE_POWDER_MISC, -1, plant, 27},
      {ITEM_TYPE_ROUGH, -1, glass, 50},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.category);
    itemst *item = item_handlerst_create_item(c.type, c.subtype, 0, c.mat_index, -1, false);
    ASSERT_NE(item, nullptr);
    // The material is set after the item is made, so that the filing sees exactly the values of
    // the case.
    item->set_mat_type(0);
    item->set_mat_index(c.mat_index);
    EXPECT_EQ(get_equipment_category(*item), c.category);
    EXPECT_TRUE(embark_category_accepts(c.category, c.type, c.subtype, 0, c.mat_index));
    // The acceptance test must also be able to say no. Category 51 is used as the wrong one,
    // except for the bin, which belongs there and is tried against 50.
    EXPECT_FALSE(embark_category_accepts(int16_t(c.category == 51 ? 50 : 51), c.type, c.subtype, 0, c.mat_index));
    // Each item is destroyed within its round, so none is left referring to a weapon or material
    // when the tables are cut back below.
    item_list_remove_and_destroy(item, false);
  }
  weapons.resize(weapons_before);
  for (size_t i = before; i < inorganics.size(); ++i) delete inorganics[i];
  inorganics.resize(before);
}

// The points are set to exactly fifteen of the seed-bearing crop, so the purchase ends at 0. The
// seedless plant comes first in the list, which shows that the choice goes by the seed flag and
// not by position.
TEST_F(EmbarkPreparation, PlayNowBuysTheSeedCropEvenWithNoPointsLeft)
{
  // Two edible plants; only the second bears seed. The points cover
  // exactly fifteen of it.
  auto &plants = world.raws.plants.plants;
  const size_t plants_before = plants.size();
  // Cuts the plant table back when the test's scope ends. It only drops pointers and does not
  // touch the plants, which belong to the unique pointers below.
  struct restore_plants {
    std::vector<plant_rawst *> &list;
    size_t size;
    ~restore_plants() { list.resize(size); }
  } restore{plants, plants_before};
  auto seedless = std::make_unique<plant_rawst>();
  auto seeded = std::make_unique<plant_rawst>();
  seeded->flags.set_flag(PLANT_SEED);
  for (plant_rawst *plant : {seedless.get(), seeded.get()}) {
    plant->material_types[PLANT_MAT_BASIC] = MATERIAL_TYPE_PLANT_FIRST;
    // The index must be the place the plant is about to take in the table, as the civilisation's
    // list refers to it by this number.
    plant->material_indexes[PLANT_MAT_BASIC] = int32_t(plants.size());
    plants.push_back(plant);
  }
  auto *civ = new historical_entityst();
  civ->id = 4;
  // It frowns on killing plants: its crop comes grown.
  civ->ethics[ETHIC_KILL_PLANT] = 8;
  civ->resources.edible_plant_materials.mat_type = {MATERIAL_TYPE_PLANT_FIRST, MATERIAL_TYPE_PLANT_FIRST};
  civ->resources.edible_plant_materials.mat_index = {int32_t(plants_before), int32_t(plants_before + 1)};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  plotinfo.civ_id = 4;
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // The starter kit's own crop aside.
  drop_starter_kit(*screen);
  // Counted after the starter kit is gone, so that the items from here on are only those the quick
  // start makes.
  const size_t items_before = world.items.all_items.size();
  screen->points =
      15 * get_item_base_value(ITEM_TYPE_PLANT, -1, MATERIAL_TYPE_PLANT_FIRST, int32_t(plants_before + 1));
  play_now_start(*screen, false);
  EXPECT_EQ(screen->points, 0);
  std::vector<const itemst *> crops;
  for (size_t i = items_before; i < world.items.all_items.size(); ++i)
    if (world.items.all_items[i]->get_type() == ITEM_TYPE_PLANT) crops.push_back(world.items.all_items[i]);
  // Fifteen of the seed-bearing plant, in the journey's stacks of five.
  int32_t total = 0;
  // The fifteen may be spread over several stacks, so the sizes are summed. Every stack must still
  // be of the right plant and carry the grown mark.
  for (const itemst *crop : crops) {
    EXPECT_EQ(crop->get_mat_index(), int32_t(plants_before + 1));
    EXPECT_NE(crop->flags2 & ITEM_FLAG2_GROWN, 0u);
    total += crop->get_stack_size();
  }
  EXPECT_EQ(total, 15);
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
}

// Pullers are chosen when the expedition is made ready, not when the screen opens. An animal is
// passed over if the area gets colder than it can bear, and the one chosen is added to the animals
// on offer and to the units.
TEST_F(EmbarkPreparation, TheWagonsComePulledByAnimalsThatLiveThere)
{
  // Two wagon animals; the first cannot bear the embark area's cold.
  one_caste_creature frail, hardy;
  // The lowest temperature set below is 10000, which is under this animal's limit of 10010. The
  // other animal keeps its default limit and passes.
  frail.caste().safe_low_temp = 10010;
  auto *civ = new historical_entityst();
  civ->id = 4;
  civ->resources.animals[1].race = {frail.race, hardy.race};
  civ->resources.animals[1].caste = {0, 0};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  plotinfo.civ_id = 4;
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // The opening may already have put animals on offer, so the check below looks for one more than
  // this and not for a fixed number.
  const size_t options_before = screen->available_items.animal_races.size();
  plotinfo.embark_minima[0] = 10000;
  plotinfo.embark_minima[1] = 10040;
  itemst *bars = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  screen->kit_items[5].push_back(bars);
  prepare_expedition(*screen);
  ASSERT_EQ(screen->available_items.animal_races.size(), options_before + 1);
  EXPECT_EQ(screen->available_items.animal_races.back(), hardy.race);
  EXPECT_EQ(screen->available_items.animal_professions.back(), PROFESSION_STANDARD);
  // There are no settlers, so every unit on the screen is a puller and the two counts can be
  // compared directly.
  ASSERT_EQ(screen->units.size(), size_t(screen->wagon_count)) << "one puller per wagon";
  EXPECT_EQ(screen->units.back()->race, hardy.race);
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
}

// The text joins a part for points and a part for skill picks, and leaves out a part whose count
// is 0. Picks are summed over all settlers, 2 and 1 giving 3, and each part has its own singular
// for a count of 1.
TEST(EmbarkConfirmation, ItWarnsOfPointsAndPicksLeft)
{
  character_setupst a, b;
  a.skill_picks_left = 2;
  b.skill_picks_left = 1;
  character_setupst none;
  none.skill_picks_left = 0;
  EXPECT_EQ(embark_warnings(1, {&none}), "  1 point remains!");
  EXPECT_EQ(embark_warnings(12, {&a, &b}), "  12 points remain!  3 unpicked skills!");
  EXPECT_EQ(embark_warnings(0, {&b}), "  1 unpicked skill!");
  EXPECT_EQ(embark_warnings(0, {&none}), "");
}

// The left edge at 5 lies right of the right edge at 4, so the rectangle covers no tile. The
// survey must then store its mark for no temperature instead of leaving the old values.
TEST(EmbarkAreaSurvey, AnEmptyRectangleFindsNoTemperature)
{
  embark_locationst where;
  where.rect_x1 = 5;
  where.rect_x2 = 4;
  // Zero is written first, so the checks can only pass if the survey really stored something.
  plotinfo.embark_minima[0] = plotinfo.embark_minima[1] = 0;
  survey_embark_area(where);
  EXPECT_EQ(plotinfo.embark_minima[0], EMBARK_MINIMUM_NONE);
  EXPECT_EQ(plotinfo.embark_minima[1], EMBARK_MINIMUM_NONE);
}

namespace {

// Adds a small world of 5 by 5 squares to the preparation tests, so that a start can create, take
// over or extend sites in it. No settlers are made unless a test asks for them.
class KeepsteadSites : public EmbarkPreparation {
 protected:
  void SetUp() override
  {
    // The base is set up first and taken down last, so the world data exists only inside the time
    // in which the fixture is ready.
    EmbarkPreparation::SetUp();
    world.world_data = new world_datast();
    world.world_data->allocate(5, 5);
    start_stoutling_count = 0;
  }
  void TearDown() override
  {
    delete world.world_data;
    // Set to null before the base teardown, which still deletes open screens. Nothing done there
    // can then reach the freed world through this pointer.
    world.world_data = nullptr;
    EmbarkPreparation::TearDown();
  }
  // Puts a site on world square (1, 1). The corners are embark tiles within that square and both
  // belong to the site, so 7 to 9 covers three tiles.
  world_sitest *add_site(int32_t id, int16_t type, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
  {
    auto *site = new world_sitest();
    site->id = id;
    site->type = type;
    site->pos_x = site->pos_y = 1;
    site->local_min_x = x1;
    site->local_min_y = y1;
    site->local_max_x = x2;
    site->local_max_y = y2;
    world.world_data->sites.push_back(site);
    return site;
  }
  // The newest history event, taken out of the world's history.
  static std::unique_ptr<history_eventst> take_last_event()
  {
    if (world.history.events.empty()) return nullptr;
    // Ownership passes to the caller and the event leaves the history. A second call therefore
    // returns the event before it, which the reclaim test uses to read two starts backwards.
    std::unique_ptr<history_eventst> last(world.history.events.back());
    world.history.events.pop_back();
    return last;
  }
  // A start on square (1, 1) over embark tiles 4..7 of both axes; the
  // survey is kept off the map by the empty survey rectangle.
  void start_at(int16_t site_id)
  {
    embark_locationst where;
    where.region_x = where.region_y = 1;
    where.site_id = site_id;
    // The screen is opened without a place, and the real one is written in afterwards. What the
    // opening does with its location is thus kept apart from the start under test.
    auto *screen = new viewscreen_setupstoutlinggamest(embark_locationst{});
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    screen->location = where;
    // Tiles are counted over the whole world here: square 1 begins at 16, so tiles 4 to 7 become
    // 20 to 23.
    screen->location.rect_x1 = screen->location.rect_y1 = 20;
    screen->location.rect_x2 = screen->location.rect_y2 = 23;
    start_keepstead_game(*screen, false);
  }
};

}  // namespace

// The new keepstead covers tiles 4 to 7. The first site begins at (7, 7) and shares that one tile,
// so it is taken in and the keepstead grows to 9 on both axes. The second begins at column 8, just
// past the edge, and stays as it was.
TEST_F(KeepsteadSites, ANewKeepsteadTakesInASiteSharingACorner)
{
  world_sitest *corner = add_site(0, 5, 7, 7, 9, 9);
  world_sitest *beside = add_site(1, 5, 8, 4, 10, 7);
  // The pair table is filled with leftovers of an earlier game. The checks after the start show
  // that they were wiped, since old pairs would otherwise be read as belonging to new units.
  world.unit_pair_cache.slot_taken[7] = 1;
  world.unit_pair_cache.cells[7][8] = 3;
  world.unit_pair_cache.next_free_slot = 9;
  start_at(-1);
  EXPECT_EQ(world.unit_pair_cache.slot_taken[7], 0) << "the new game's pair table";
  EXPECT_EQ(world.unit_pair_cache.cells[7][8], -1);
  // The site taken in is not removed from the list but only flagged, so the new keepstead is the
  // third entry and its id continues at 2.
  ASSERT_EQ(world.world_data->sites.size(), 3u);
  const world_sitest *site = world.world_data->sites.back();
  EXPECT_EQ(site->id, 2);
  EXPECT_EQ(site->type, 0);
  EXPECT_EQ(site->local_max_x, 9);
  EXPECT_EQ(site->local_max_y, 9);
  // The right edge at local tile 9 in square 1 is 16 + 9 = 25 over the whole world.
  EXPECT_EQ(site->global_x2, 25);
  EXPECT_NE(corner->flags & (1u << 7), 0u);
  EXPECT_EQ(beside->flags & (1u << 7), 0u) << "side by side is not shared";
  EXPECT_EQ(plotinfo.site_id, 2);
  EXPECT_NE(read_gamelog().find("** Starting New Outpost **"), std::string::npos);
  const std::unique_ptr<history_eventst> event = take_last_event();
  const auto *founded = dynamic_cast<const history_event_created_sitest *>(event.get());
  ASSERT_NE(founded, nullptr);
  EXPECT_EQ(founded->site_id, 2);
  EXPECT_EQ(founded->builder_hfid, -1);
  EXPECT_EQ(founded->seconds, 0) << "dated at the start of the year";
}

// The type at the moment of reclaiming decides. The site of type 0 keeps its 2 steps of pending
// growth, while the one of type 5 becomes type 0, uses up one step and gets a new threshold, 107
// from a base of 7.
TEST_F(KeepsteadSites, AReclaimedSiteGrowsOnceUnlessAlreadyAKeepstead)
{
  world_sitest *own = add_site(0, 0, 0, 0, 3, 3);
  own->pending_growth = 2;
  world_sitest *ruin = add_site(1, 5, 0, 0, 3, 3);
  ruin->pending_growth = 2;
  ruin->growth_threshold_base = 7;
  gametype = START_RECLAIM;
  start_at(0);
  EXPECT_EQ(own->pending_growth, 2);
  // Only the loading of its area marks it, as in the map.
  EXPECT_EQ(own->flags & ~(WORLD_SITE_MAP_MADE | WORLD_SITE_IN_WINDOW | WORLD_SITE_IN_MAP), 0u);
  gametype = START_RECLAIM;
  start_at(1);
  EXPECT_EQ(ruin->type, 0);
  EXPECT_EQ(ruin->pending_growth, 1);
  EXPECT_EQ(ruin->growth_threshold, 107);
  EXPECT_NE(ruin->flags & (1u << 6), 0u);
  EXPECT_NE(read_gamelog().find("** Starting Reclaim **"), std::string::npos);
  // The events come back newest first, so site 1, reclaimed last, is checked before site 0.
  for (int32_t site_id : {1, 0}) {
    const std::unique_ptr<history_eventst> event = take_last_event();
    const auto *reclaimed = dynamic_cast<const history_event_reclaim_sitest *>(event.get());
    ASSERT_NE(reclaimed, nullptr);
    EXPECT_EQ(reclaimed->site_id, site_id);
    EXPECT_EQ(reclaimed->reclaim_flags, 0);
  }
}

// Runs through a new keepstead and then a reclaim with the same civilisation. Both must produce a
// government group of their own that is linked to the parent and to the site, and each has to be
// named in the founding or reclaiming event.
TEST_F(KeepsteadSites, TheKeepsteadGetsItsGroupUniformsAndHunterAmmunition)
{
  // A civilisation that makes two kinds of ammunition.
  auto *civ = new historical_entityst();
  civ->type = 0;
  civ->id = 4;
  civ->race = 2;
  // Two flags are set so that the check below can tell them apart: 0x10 is passed on to the group,
  // 0x1 is not.
  civ->flags = 0x10u | 0x1u;
  civ->ammo_types = {3, 5};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  // The entity counter stands past every listed id, as a load leaves it.
  const int32_t saved_next_civ = next_civ_global_id;
  // Without this the next new entity could get an id that the civilisation already holds, and the
  // group would no longer be found by its own id.
  next_civ_global_id = civ->id + 1;
  plotinfo.civ_id = 4;
  for (int16_t reclaimed : {0, 1}) {
    gametype = reclaimed ? START_RECLAIM : START_NEW_KEEPSTEAD;
    if (reclaimed) add_site(9, 5, 0, 0, 3, 3);
    start_at(reclaimed ? 9 : -1);
    ASSERT_NE(plotinfo.site_government, nullptr);
    historical_entityst &group = *plotinfo.site_government;
    EXPECT_EQ(plotinfo.group_id, group.id);
    // The civilisation and one group make two in the first round. The group of the first round
    // stays, so the second round has three.
    EXPECT_EQ(world.entities.size(), entities_before + 2 + size_t(reclaimed));
    EXPECT_EQ(world.entities.back(), &group);
    EXPECT_EQ(group.type, 1);
    EXPECT_EQ(group.race, 2);
    EXPECT_EQ(group.flags, 0x10u) << "only the handed-down flags";
    EXPECT_EQ(group.get_parent_civilization(), civ);
    ASSERT_EQ(group.site_links.size(), 1u);
    EXPECT_EQ(group.site_links[0]->site_id, plotinfo.site_id);
    EXPECT_NE(group.site_links[0]->flags & 1, 0);
    EXPECT_NE(std::find(civ->settled_site_ids.begin(), civ->settled_site_ids.end(), plotinfo.site_id),
              civ->settled_site_ids.end());
    ASSERT_EQ(group.uniforms.size(), 4u);
    EXPECT_EQ(group.uniforms[0]->name, "Melee, leather armor");
    // There are two kinds of ammunition and two entries in both rounds, so each start builds this
    // list anew and does not add to the last one. The entry at the back belongs to the last kind,
    // 5.
    ASSERT_EQ(plotinfo.hunter_ammunition.size(), 2u);
    const ammunition_specst &ammo = *plotinfo.hunter_ammunition.back();
    EXPECT_EQ(ammo.item_type, ITEM_TYPE_AMMO);
    EXPECT_EQ(ammo.item_subtype, 5);
    EXPECT_EQ(ammo.amount, 25);
    EXPECT_EQ(ammo.flags, 3);
    EXPECT_EQ(ammo.mat_class, -1);
    EXPECT_EQ(ammo.mat_index, -1);
    const std::unique_ptr<history_eventst> event = take_last_event();
    if (reclaimed) {
      const auto *taken = dynamic_cast<const history_event_reclaim_sitest *>(event.get());
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->site_civ_id, group.id);
    } else {
      const auto *founded = dynamic_cast<const history_event_created_sitest *>(event.get());
      ASSERT_NE(founded, nullptr);
      EXPECT_EQ(founded->site_civ_id, group.id);
      EXPECT_EQ(founded->civ_id, 4);
    }
  }
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
  next_civ_global_id = saved_next_civ;
}

// Raising and lowering a skill moves picks back and forth and works out the profession again each
// time. The ten picks go on 3 woodcutting, 2 carpentry and 5 mining.
TEST_F(EmbarkPreparation, SkillPicksAndTheProfessionTheyGive)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  character_setupst &setup = *screen->unit_setups[0];
  for (int i = 0; i < 3; ++i) screen->raise_skill(0, SKILL_WOODCUTTING);
  EXPECT_EQ(screen->units[0]->profession, PROFESSION_WOODCUTTER);
  screen->raise_skill(0, SKILL_CARPENTRY);
  EXPECT_EQ(screen->units[0]->profession, PROFESSION_WOODCUTTER) << "1 is not above 3 / 2";
  screen->raise_skill(0, SKILL_CARPENTRY);
  EXPECT_EQ(screen->units[0]->profession, PROFESSION_WOODWORKER);
  EXPECT_EQ(screen->units[0]->profession2, PROFESSION_WOODWORKER);
  for (int i = 0; i < 5; ++i) screen->raise_skill(0, SKILL_MINING);
  EXPECT_EQ(setup.skill_levels[SKILL_MINING], 5);
  EXPECT_EQ(setup.skill_picks_left, 0);
  screen->lower_skill(0, SKILL_WOODCUTTING);
  // The pick freed by the line above could pay for this, but mining is already at its limit. The
  // call must leave both the level and the pick untouched.
  screen->raise_skill(0, SKILL_MINING);
  EXPECT_EQ(setup.skill_levels[SKILL_MINING], 5) << "level 5 is the highest";
  EXPECT_EQ(setup.skill_picks_left, 1);
}

// Buying and returning have to balance: what is paid comes back in full, nothing is sold on
// credit, and an item or animal row disappears when its count reaches 0.
TEST_F(EmbarkPreparation, GoodsAndAnimalsWithinThePoints)
{
  one_caste_creature creature;
  creature.caste().petvalue = 10;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // The three animal lists and the counts run side by side, one place per option. They must be
  // replaced together and keep the same length.
  screen->available_items.animal_races = {creature.race};
  screen->available_items.animal_castes = {0};
  screen->available_items.animal_professions = {PROFESSION_STANDARD};
  screen->animal_counts = {0};
  kit_optionst bars;
  bars.item_type = ITEM_TYPE_BAR;
  bars.mat_type = 0;
  const int32_t cost = get_embark_item_cost(ITEM_TYPE_BAR, -1, 0, -1);
  // A free bar could be bought with no points at all, and the refusals tested next would mean
  // nothing.
  ASSERT_GT(cost, 0);

  screen->points = 0;
  screen->selected_category = 5;
  screen->buy_option(bars);
  screen->buy_animal(0);
  EXPECT_TRUE(screen->kit_items[5].empty());
  EXPECT_EQ(screen->animal_counts[0], 0);

  // Exactly enough for one bar and one animal, the animal costing 6 at a pet value of 10. After
  // both purchases the balance must be 0.
  screen->points = cost + 6;
  screen->buy_option(bars);
  ASSERT_EQ(screen->kit_items[5].size(), 1u);
  screen->buy_animal(0);
  EXPECT_EQ(screen->points, 0);
  EXPECT_EQ(screen->animal_rows, (std::vector<int32_t>{0}));
  screen->add_to_item(5, 0);
  EXPECT_EQ(screen->kit_items[5][0]->get_stack_size(), 1) << "no points left";
  screen->return_option(bars);
  screen->return_animal(0);
  EXPECT_EQ(screen->points, cost + 6) << "removing refunds";
  EXPECT_TRUE(screen->kit_items[5].empty());
  EXPECT_TRUE(screen->animal_rows.empty());

  // An equal item in the selected category stacks; one filed elsewhere does not.
  screen->points = 3 * cost;
  // The points cover three bars. The first two join into one stack of 2 in category 5; the third
  // is the same good, but it is bought with category 6 selected and starts a new entry there.
  screen->buy_option(bars);
  screen->buy_option(bars);
  ASSERT_EQ(screen->kit_items[5].size(), 1u);
  EXPECT_EQ(screen->kit_items[5][0]->get_stack_size(), 2);
  screen->selected_category = 6;
  screen->buy_option(bars);
  EXPECT_EQ(screen->kit_items[6].size(), 1u);
}

// Two things must come together for the mark: a good that costs a plant its life, and a
// civilisation whose answer on killing plants lies high enough. Answers 8 and 15 lead to the mark,
// while 1 below and 16 above do not.
TEST_F(EmbarkPreparation, ABoughtGoodIsMarkedGrownWhenTheCivilisationSparesPlants)
{
  // Ash bars need a plant to die; bars of stone do not.
  auto *civ = new historical_entityst();
  civ->id = 4;
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  plotinfo.civ_id = 4;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  kit_optionst ash, stone;
  ash.item_type = stone.item_type = ITEM_TYPE_BAR;
  ash.mat_type = MATERIAL_TYPE_ASH;
  stone.mat_type = 0;
  struct reply_case {
    int16_t response;
    const kit_optionst *option;
    bool grown;
  };
  const reply_case cases[] = {{8, &ash, true}, {15, &ash, true}, {8, &stone, false}, {1, &ash, false},
                              {16, &ash, false}};
  for (const reply_case &c : cases) {
    civ->ethics[ETHIC_KILL_PLANT] = c.response;
    // Clearing only makes the screen forget the last bar, so that the next purchase starts a new
    // item and does not join a stack from the case before. The forgotten bars are destroyed by the
    // fixture's cleanup.
    screen->kit_items[5].clear();
    screen->selected_category = 5;
    // Filled up every round, so that no case fails for want of points.
    screen->points = 10000;
    screen->buy_option(*c.option);
    ASSERT_EQ(screen->kit_items[5].size(), 1u);
    EXPECT_EQ((screen->kit_items[5][0]->flags2 & ITEM_FLAG2_GROWN) != 0, c.grown)
        << "response " << c.response << ", material " << c.option->mat_type;
  }
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
}

// After filtering, the selection goes to a category that still has something to show; if none has,
// it falls back to 0, which is always a valid index. The option itself stays in its list and is
// only marked as not offered.
TEST_F(EmbarkPreparation, AFilterMatchingNothingSelectsTheFirstCategory)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  screen->available_items.categories[5].push_back(option(ITEM_TYPE_BAR, 0));
  screen->set_item_filter("");
  EXPECT_EQ(screen->selected_category, 5);
  screen->set_item_filter("NOTHING IS CALLED THIS");
  EXPECT_EQ(screen->selected_category, 0);
  EXPECT_EQ(screen->available_items.categories[5][0]->offered, 0);
}

// In this mode the question is asked only when something would be wasted. With one point left the
// embark button opens it and no countdown runs; with nothing left the same button starts the
// countdown at once.
TEST_F(EmbarkPreparation, EmbarkConfirmsWhilePointsOrPicksRemain)
{
  d_init.post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  // All picks are used up first, so that the points alone decide in both halves of the test.
  for (character_setupst *setup : screen->unit_setups) setup->skill_picks_left = 0;
  screen->points = 1;
  screen->press_embark();
  EXPECT_EQ(screen->embark_confirm_open, 1);
  EXPECT_EQ(screen->start_countdown, 0);
  screen->embark_confirm_open = 0;
  screen->points = 0;
  screen->press_embark();
  EXPECT_EQ(screen->embark_confirm_open, 0);
  EXPECT_EQ(screen->start_countdown, START_COUNTDOWN_FRAMES);
  EXPECT_EQ(screen->start_play_now, 0);
}

// The reader skips what it cannot use and carries on with the next token. Of the five skill tokens
// inside the first profile, the two equal ones are added together, while settler 0, level 0 and
// the unknown skill are dropped. Several tokens may stand on one line.
TEST(EmbarkProfiles, ReadingTheTokens)
{
  const std::vector<std::string> lines = {
      "[SKILL:1:MINING:2]",  // before any profile: ignored
      "[PROFILE]",
      "\t[TITLE:Deep:Halls]",
      "\t[SKILL:1:MINING:2]",
      "\t[SKILL:1:MINING:2]",
      "\t[SKILL:0:MINING:2]",
      "\t[SKILL:1:MINING:0]",
      "\t[SKILL:2:NOT_A_SKILL:3]",
      "\t[RECLAIM_SKILL:1:MINER:MINER]",
      "[PROFILE][TITLE:second]",
  };
  std::vector<embark_profilest *> profiles = parse_embark_profiles(lines);
  ASSERT_EQ(profiles.size(), 2u);
  // A colon ends the title, so only the part before it is kept.
  EXPECT_EQ(profiles[0]->title, "Deep");
  ASSERT_EQ(profiles[0]->skill_id.size(), 1u);
  EXPECT_EQ(profiles[0]->skill_level[0], 4);
  // Settlers are counted from 1 in the text and from 0 in memory, which is also why settler 0 in
  // the text means nobody. The writer below adds the 1 again.
  EXPECT_EQ(profiles[0]->skill_unit[0], 0);
  EXPECT_EQ(profiles[0]->reclaim_profession1, (std::vector<int16_t>{PROFESSION_MINER}));
  EXPECT_EQ(profiles[1]->title, "second");

  std::ostringstream out;
  write_embark_profile(*profiles[0], out);
  EXPECT_EQ(out.str(), "[PROFILE]\n\t[TITLE:Deep]\n\t[SKILL:1:MINING:4]\n\t[RECLAIM_SKILL:1:MINER:MINER]\n");
  // The reader hands over its profiles, so the caller deletes them.
  for (embark_profilest *p : profiles) delete p;
}

// The lowest free number is used and not one past the highest: with 1 and 3 taken it is 2. Upper
// and lower case count as different, so "profile 2" does not block it.
TEST(EmbarkProfiles, TheFirstFreeTitle)
{
  embark_profilest one, three, other_case;
  one.title = "Profile 1";
  three.title = "Profile 3";
  other_case.title = "profile 2";
  EXPECT_EQ(next_free_profile_title({&one, &three, &other_case}), "Profile 2");
  EXPECT_EQ(next_free_profile_title({}), "Profile 1");
}

// Saving, replacing, reading back and a failed write are tried on the real file. A title
// identifies a profile, so saving under one already in use replaces that profile and keeps its
// place in the list.
TEST_F(EmbarkPreparation, ProfilesSavedReplaceByTitleAndComeBack)
{
  start_stoutling_count = 2;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  EXPECT_TRUE(screen->profiles.empty()) << "no file yet";
  screen->raise_skill(1, SKILL_MINING);
  // With no name given, the profile is saved under the first free title, here "Profile 1". The
  // third save uses that title on purpose.
  screen->profile_name.clear();
  save_embark_profile(*screen);
  screen->profile_name = "Other";
  save_embark_profile(*screen);
  screen->raise_skill(1, SKILL_MINING);
  screen->profile_name = "Profile 1";
  save_embark_profile(*screen);
  ASSERT_EQ(screen->profiles.size(), 2u);
  EXPECT_EQ(screen->profiles[0]->title, "Profile 1") << "replaced in place";
  // The second raise took mining to 2 before the profile was saved again, so a 2 here shows that
  // the new content took the old one's place.
  EXPECT_EQ(screen->profiles[0]->skill_level, (std::vector<int16_t>{2}));
  // Loads the list again from the file, so the checks after it test what was written and not what
  // was still in memory.
  read_embark_profiles(*screen);
  ASSERT_EQ(screen->profiles.size(), 2u);
  EXPECT_EQ(screen->profiles[0]->skill_unit, (std::vector<int16_t>{1}));
  EXPECT_EQ(screen->profiles[1]->title, "Other");
  screen->prepare_carefully();
  EXPECT_EQ(screen->profile_name, "Profile 2");
  EXPECT_EQ(screen->start_choice_open, 0);
  // A write that cannot be made leaves the stored profiles as they were, and
  // a finished one leaves no temporary file behind.
  const std::filesystem::path stored = path_preferred(EMBARK_PROFILES_FILE);
  const std::filesystem::path temporary = path_preferred(std::string(EMBARK_PROFILES_FILE) + ".new");
  const auto size_before = std::filesystem::file_size(stored);
  EXPECT_FALSE(std::filesystem::exists(temporary));
  // A directory standing at the temporary file's path keeps that file from being opened, which
  // makes the write fail before the stored profiles are replaced.
  std::filesystem::create_directory(temporary);
  screen->profile_name = "Third";
  save_embark_profile(*screen);
  EXPECT_EQ(std::filesystem::file_size(stored), size_before);
  std::filesystem::remove(temporary);
  // Writing an empty list removes the file, which is the same state as before the first save.
  write_embark_profiles_file({});
  EXPECT_FALSE(std::filesystem::exists(path_preferred(EMBARK_PROFILES_FILE)));
}

// A profile is applied as far as it goes, and each thing that cannot be given adds a line to the
// problems, which are then shown. Nothing stops the rest from being applied.
TEST_F(EmbarkPreparation, ApplyingAProfileReportsWhatItCannotGive)
{
  start_stoutling_count = 5;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  embark_profilest profile;
  profile.title = "Deep";
  profile.skill_id = {SKILL_MINING, SKILL_MINING};
  // Counted from 0, so 5 is the sixth position, one past the five settlers there are. The skill
  // entry at place 1 is for the first settler.
  profile.skill_unit = {5, 0};
  profile.skill_level = {1, 12};
  profile.item_type = {ITEM_TYPE_BAR};
  profile.item_subtype = {-1};
  profile.item_mat_type = {0};
  profile.item_mat_index = {-1};
  profile.item_count = {2};
  screen->apply_profile(profile);
  // Twelve levels were asked for and ten picks pay for ten, so 2 are reported as missing. The
  // limit of 5 that raise_skill keeps does not apply here.
  EXPECT_EQ(screen->unit_setups[0]->skill_levels[SKILL_MINING], 10) << "up to the picks";
  EXPECT_EQ(screen->units[0]->profession, PROFESSION_MINER);
  ASSERT_EQ(screen->problems.size(), 3u);
  EXPECT_EQ(screen->problems[0], "No stoutling in position 6");
  EXPECT_EQ(screen->problems[1], "Could not give stoutling 1 skill: MINING (2)");
  EXPECT_EQ(screen->problems[2].rfind("No ", 0), 0u) << "bars are not offered";
  EXPECT_EQ(screen->problems_open, 1);
}

// Each click is aimed at text found in the last drawing, so the test checks that what is drawn and
// what reacts lie in the same place. The screen has to be drawn again after every change before
// anything is searched for.
TEST_F(EmbarkPreparation, ClicksActOnWhatIsDrawn)
{
  d_init.post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_ALWAYS;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  render_top();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Prepare for the journey carefully", x, y));
  click_top(x, y);
  EXPECT_EQ(screen->start_choice_open, 0);
  EXPECT_EQ(screen->profile_name, "Profile 1");

  render_top();
  ASSERT_TRUE(find_seen("Available Skills", x, y));
  EXPECT_TRUE(shows("10 skill picks left"));
  // The first skill's add button, right of its entry.
  const embark_citizen_layoutst citizens = embark_citizen_layout(*screen, embark_frame());
  ASSERT_EQ(screen->skill_lists[0][0], SKILL_MINING);
  // One skill entry is three rows high, here rows 8 to 10, and its buttons react on each of them.
  // The column decides what happens: K - 5 adds a level and K - 2 takes one away.
  click_top(citizens.K - 5, 9);
  EXPECT_EQ(screen->unit_setups[0]->skill_levels[SKILL_MINING], 1);
  click_top(citizens.K - 2, 10);
  EXPECT_EQ(screen->unit_setups[0]->skill_levels[SKILL_MINING], 0);
  click_top(citizens.K - 5, 8);
  render_top();
  EXPECT_TRUE(shows("9 skill picks left"));

  // The group's name opens the naming popup over the screen.
  screen->group_name.language = 0;
  ASSERT_TRUE(find_seen("Group Name", x, y));
  click_top(x, y);
  naming_screenst &naming = game.main_interface.naming_panel;
  EXPECT_EQ(naming.open, 1);
  // The popup works on the screen's own name through this pointer, so no result has to be copied
  // back when it closes.
  EXPECT_EQ(naming.name, &screen->group_name);
  // Closed by hand, because an open popup would stand in the way of the clicks that follow.
  naming.open = 0;

  // The symbol button opens the one image designer on the screen's own
  // symbol, in the element editor, drawn and fed in place of the screen.
  render_top();
  ASSERT_TRUE(find_seen("Group Symbol", x, y));
  click_top(x, y);
  image_designerst &designer = game.main_interface.image_designer;
  ASSERT_EQ(designer.open, 1);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_EMBARK_SYMBOL);
  EXPECT_EQ(designer.request_existing_image, &screen->group_symbol);
  EXPECT_EQ(designer.mode, IMAGE_MODE_ELEMENTS);
  render_top();
  EXPECT_TRUE(shows(designer.title));
  EXPECT_FALSE(shows("Available Skills"));
  ui_key_set leave_designer;
  leave_designer.insert(interface_key::LEAVESCREEN);
  // The key is fed to the top screen as in play, and that screen has to pass it on to the
  // designer. The checks below show that it reached only the designer.
  get_top_screen()->feed(leave_designer);
  EXPECT_EQ(designer.open, 0) << "nothing changed, so leaving asks nothing";
  EXPECT_EQ(screen->state, VIEWSCREEN_RUNNING) << "the key went to the designer, not the screen";

  render_top();
  ASSERT_TRUE(find_seen("Items", x, y));
  click_top(x, y);
  EXPECT_EQ(screen->page, 1);

  render_top();
  ASSERT_TRUE(find_seen("Embark!", x, y));
  click_top(x, y);
  EXPECT_EQ(screen->embark_confirm_open, 1);
  render_top();
  ASSERT_TRUE(find_seen("I am ready!", x, y));
  click_top(x, y);
  EXPECT_EQ(screen->start_countdown, START_COUNTDOWN_FRAMES);
  render_top();
  EXPECT_TRUE(shows("Preparing map..."));
}

// Compatibility chooses the road: -75 and below is hostile, -74 and above friendly. On the
// friendly road it also sets a ceiling, and the personality decides how far rapport climbs towards
// it.
TEST(DefaultExpedition, RapportAfterTheJourney)
{
  // The facets are put at their extremes, all 100 or all 0, so that the results do not hang on the
  // luck of the rolls.
  personalityst warm, cold;
  std::fill(std::begin(warm.facets), std::end(warm.facets), int16_t(100));
  std::fill(std::begin(cold.facets), std::end(cold.facets), int16_t(0));
  struct casest {
    int32_t compatibility, start;
    const personalityst *who;
    int32_t rapport;
  };
  const casest cases[] = {
      {-75, 0, &warm, -50},   // the hostile road, down to (0) / 10 - 50
      {-74, 0, &warm, 30},    // friendly, ceiling 30
      {75, 0, &warm, 50},     // ceiling 50
      {575, 0, &warm, 100},   // ceiling 100
      {75, 0, &cold, 0},      // no roll won: a ceiling below 55 gives nothing
      {575, 0, &cold, 55},    // the free rise stops at 55
      {-74, 60, &warm, 60},   // never lowered on the friendly road
      {-1000, 0, &warm, -100},
  };
  for (const casest &c : cases)
    EXPECT_EQ(settle_rapport(c.start, c.compatibility, *c.who), c.rapport) << c.compatibility << " " << c.start;
}

// The page edits the difficulty record of the screen. Leaving it compares the settings with the
// presets again, and since one was changed, the enemy preset becomes custom. The game's own record
// must not change yet.
TEST_F(EmbarkPreparation, TheCustomPageEditsTheScreensCopyAndMatchesOnLeaving)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  render_top();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Custom settings", x, y));
  click_top(x, y);
  ASSERT_EQ(screen->custom_difficulty_open, 1);
  render_top();
  ASSERT_TRUE(find_seen("Civilizations can attack", x, y));
  int32_t yes_x = 0, yes_y = 0;
  ASSERT_TRUE(find_seen("Yes", yes_x, yes_y));
  // Other rows may have a "Yes" too, so this makes sure that the one found belongs to the attack
  // setting.
  EXPECT_EQ(yes_y, y);
  click_top(yes_x, yes_y);
  // The flag is stored the other way round from the label: clicking "Yes" turns it over and sets
  // the bit for no attacks.
  EXPECT_NE(screen->difficulty.attack_flags & DIFFICULTY_NO_CIV_ATTACKS, 0u);
  press_top(interface_key::LEAVESCREEN);
  EXPECT_EQ(screen->custom_difficulty_open, 0);
  EXPECT_EQ(screen->difficulty.enemy_preset, DIFFICULTY_ENEMY_CUSTOM);
  EXPECT_EQ(plotinfo.difficulty.attack_flags & DIFFICULTY_NO_CIV_ATTACKS, 0u) << "only the screen's copy";
}

// Both fallbacks leave a note in the error log and change the game type to a new keepstead. For
// the reclaim this happens at the start, for the unretired site already when the screen opens,
// because the site is there but has no owners.
TEST_F(KeepsteadSites, AReclaimOrUnretireOfAVanishedSiteFoundsANewKeepstead)
{
  add_site(0, 5, 0, 0, 3, 3);
  gametype = START_RECLAIM;
  start_at(9);
  EXPECT_EQ(gametype, START_NEW_KEEPSTEAD);
  ASSERT_EQ(world.world_data->sites.size(), 2u);
  EXPECT_EQ(plotinfo.site, world.world_data->sites.back()) << "a site of its own on the chosen ground";
  EXPECT_NE(read_gamelog().find("** Starting New Outpost **"), std::string::npos);
  std::ifstream errors("errorlog.txt");
  const std::string error_text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  EXPECT_NE(error_text.find("Reclaim: site 9 no longer exists"), std::string::npos);
  // The founding event is taken out and dropped, so that it does not stay behind in the history.
  take_last_event();

  gametype = START_UNRETIRE;
  start_stoutling_count = 2;
  embark_locationst where;
  where.site_id = 0;  // a site nobody holds
  auto *screen = new viewscreen_setupstoutlinggamest(where);
  add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
  EXPECT_EQ(gametype, START_NEW_KEEPSTEAD);
  EXPECT_EQ(screen->state, VIEWSCREEN_RUNNING) << "prepared like any new keepstead";
  EXPECT_EQ(screen->units.size(), 2u);
  // The log is opened again, as the first stream had already been read to its end before this line
  // was written.
  std::ifstream later("errorlog.txt");
  const std::string later_text((std::istreambuf_iterator<char>(later)), std::istreambuf_iterator<char>());
  EXPECT_NE(later_text.find("Unretire: the owners of site 0 no longer exist"), std::string::npos);
}

// An unretired site has its owners already, so nothing is prepared: opening the screen finds the
// government and civilisation through the site's links, takes over their ids and starts the game
// in the same step.
TEST_F(KeepsteadSites, UnretiringTakesTheSiteOverAndStartsAtOnce)
{
  auto *civ = new historical_entityst();
  civ->type = 0;
  civ->id = 0;
  civ->race = 3;
  // This link makes entity 1, the site's government, a member of the civilisation. The start
  // follows it in the other direction to find out whom the player belongs to.
  civ->add_entity_link(1, 1);
  auto *group = new historical_entityst();
  group->type = 1;
  group->id = 1;
  world.entities = {civ, group};
  world_sitest *site = add_site(0, 0, 0, 0, 3, 3);
  auto *holding = new entity_site_linkst();
  holding->site_id = 0;
  holding->entity_id = 1;
  holding->flags = 1;
  // The same link object is put in the site's list and in the group's, so that the site can be
  // reached from the group and the group from the site.
  site->entity_links.push_back(holding);
  group->site_links.push_back(holding);
  auto *capital = new entity_site_linkst();
  capital->site_id = 0;
  capital->entity_id = 0;
  // The civilisation's own link carries flag 2, which is what makes the site its capital in the
  // check below.
  capital->flags = 2;
  civ->site_links.push_back(capital);

  gametype = START_UNRETIRE;
  embark_locationst where;
  where.site_id = 0;
  auto *screen = new viewscreen_setupstoutlinggamest(where);
  add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
  EXPECT_EQ(plotinfo.site_id, 0);
  EXPECT_EQ(plotinfo.group_id, 1);
  EXPECT_EQ(plotinfo.civ_id, 0);
  EXPECT_EQ(plotinfo.race_id, 3);
  EXPECT_EQ(plotinfo.is_capital, 1);
  EXPECT_TRUE(plotinfo.standing_orders.work_details.empty()) << "no new work details";
  EXPECT_EQ(world.world_data->sites.size(), 1u) << "no new site";
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
  EXPECT_NE(read_gamelog().find("** Unretiring Outpost **"), std::string::npos);
  const std::unique_ptr<history_eventst> event = take_last_event();
  const auto *returned = dynamic_cast<const history_event_reclaim_sitest *>(event.get());
  ASSERT_NE(returned, nullptr);
  EXPECT_EQ(returned->civ_id, 0);
  EXPECT_EQ(returned->site_civ_id, 1);
  EXPECT_EQ(returned->reclaim_flags, RECLAIM_SITE_UNRETIRE);

  // The shared link is deleted once by hand, and both lists are emptied. If either still held it
  // when its owner is released, it could be freed a second time.
  site->entity_links.clear();
  delete holding;
  group->site_links.clear();
  for (historical_entityst *e : world.entities) entity_pool_release(e);
  world.entities.clear();
}

namespace {

// A strip of passable land 40 squares long, with civilisations of two kinds
// whose governments hold sites along it.
class NeighbourSurvey : public ::testing::Test {
 protected:
  // The world is built in the constructor and removed in the destructor, with the civilisation and
  // race of the play record saved around it. Tests add entities and sites in the order in which
  // they want the survey to meet them.
  NeighbourSurvey()
  {
    world.world_data = new world_datast();
    world.world_data->allocate(40, 3);
    // All squares get an elevation of 120, which is land, so the whole strip can be crossed until
    // a test lowers a part of it.
    for (int32_t x = 0; x < 40; ++x)
      for (int32_t y = 0; y < 3; ++y) world.world_data->value(x, y, WORLD_SQUARE_ELEVATION) = 120;
    // Two definitions stand for two kinds of civilisation. Entities that share a definition are of
    // the same kind.
    for (int i = 0; i < 2; ++i) world.raws.entity_definitions.push_back(new entity_rawst());
    saved_civ_ = plotinfo.civ_id;
    saved_race_ = plotinfo.race_id;
  }
  ~NeighbourSurvey() override
  {
    for (historical_entityst *e : world.entities) entity_pool_release(e);
    world.entities.clear();
    for (entity_rawst *r : world.raws.entity_definitions) delete r;
    world.raws.entity_definitions.clear();
    delete world.world_data;
    world.world_data = nullptr;
    plotinfo.civ_id = saved_civ_;
    plotinfo.race_id = saved_race_;
  }
  // The id is the entity's place in the list, so a test can count on the order of its calls. A
  // negative definition leaves the entity without a kind, as the governments here are.
  historical_entityst *add_entity(int16_t type, int32_t definition, int16_t race)
  {
    auto *e = new historical_entityst();
    e->type = type;
    e->id = int32_t(world.entities.size());
    e->race = race;
    e->entity_raw = definition >= 0 ? world.raws.entity_definitions[size_t(definition)] : nullptr;
    world.entities.push_back(e);
    return e;
  }
  // A government of `civ` holding a site `x` squares along the strip.
  historical_entityst *add_government(historical_entityst *civ, int16_t x, int16_t race = 5)
  {
    // The government is linked in two directions: the civilisation knows it as a member, and it
    // holds the site through a link with flag 1. The n-th call also makes the n-th site, which is
    // how the tests find a site again to move it.
    historical_entityst *g = add_entity(1, -1, race);
    civ->add_entity_link(1, g->id);
    auto *site = new world_sitest();
    site->id = int32_t(world.world_data->sites.size());
    site->pos_x = x;
    site->pos_y = 1;
    world.world_data->sites.push_back(site);
    auto *link = new entity_site_linkst();
    link->site_id = site->id;
    link->entity_id = g->id;
    link->flags = 1;
    g->site_links.push_back(link);
    return g;
  }
  // Surveys from square (0, 1), the left end of the strip. The sites lie in the same row, so a
  // site's x is also its distance.
  static void survey()
  {
    embark_locationst where;
    where.region_x = 0;
    where.region_y = 1;
    survey_embark_area(where);
  }

 private:
  int32_t saved_civ_ = -1;
  int16_t saved_race_ = -1;
};

}  // namespace

// Flag 1 marks a neighbour and flag 2 the player's civilisation. For each kind the nearest within
// 30 squares is marked, and at equal distance the one met first. The player's own kind is left
// out, even at 3 squares.
TEST_F(NeighbourSurvey, OneNeighbourPerKindTheNearestFirstMet)
{
  historical_entityst *player = add_entity(0, 0, 1);
  historical_entityst *first = add_entity(0, 1, 5), *second = add_entity(0, 1, 5);
  historical_entityst *own_kind = add_entity(0, 0, 5);
  add_government(first, 20);
  add_government(second, 20);
  add_government(own_kind, 3);
  plotinfo.civ_id = player->id;
  plotinfo.race_id = 1;
  survey();
  EXPECT_NE(player->flags & 2u, 0u) << "the player's civilisation";
  EXPECT_NE(first->flags & 1u, 0u) << "equal distances: the first met";
  EXPECT_EQ(second->flags & 1u, 0u);
  EXPECT_EQ(own_kind->flags & 1u, 0u) << "never one of the player's kind";

  // Brings the second civilisation one square nearer, to 19 against 20. The mark must pass to it,
  // so each survey takes away the marks of the one before.
  world.world_data->sites[1]->pos_x = 19;
  survey();
  EXPECT_EQ(first->flags & 1u, 0u);
  EXPECT_NE(second->flags & 1u, 0u) << "the nearer one";

  // Both are moved just past the limit, to 31 and 32 squares, and neither may keep its mark.
  world.world_data->sites[1]->pos_x = 31;
  world.world_data->sites[0]->pos_x = 32;
  survey();
  EXPECT_EQ((first->flags | second->flags) & 1u, 0u) << "beyond 30 squares";
}

// A site of type 8 whose people came from elsewhere and belong to no entity is marked itself, in
// place of its civilisation, and counts only up to 10 squares. As soon as an entity owns the
// people, the usual rules and the reach of 30 squares apply.
TEST_F(NeighbourSurvey, AStrongholdOfStrangersIsANeighbourOnlyWithinTenSquares)
{
  historical_entityst *player = add_entity(0, 0, 1);
  historical_entityst *civ = add_entity(0, 1, 5);
  historical_entityst *stronghold = add_government(civ, 10);
  world_sitest &site = *world.world_data->sites[0];
  site.type = 8;
  site.population_entries.push_back(site_population_entryst{});
  site.population_entries[0].second_link_id = 4;  // came from elsewhere, belongs to no entity
  civ->raids_since_siege = 3;
  civ->siege_count = 2;
  plotinfo.civ_id = player->id;
  plotinfo.race_id = 1;
  survey();
  EXPECT_NE(stronghold->flags & 1u, 0u);
  EXPECT_EQ(civ->flags & 1u, 0u) << "it speaks for no civilisation";
  // The survey also sets the counts of raids and sieges back to 0 for the new game.
  EXPECT_EQ(civ->raids_since_siege, 0);
  EXPECT_EQ(civ->siege_count, 0);

  // One square past the shorter limit. The site stays there for the next step, where it counts
  // again because its people have an owner.
  site.pos_x = 11;
  survey();
  EXPECT_EQ((stronghold->flags | civ->flags) & 1u, 0u);

  // Owned by an entity, the population makes the site an ordinary one.
  site.population_entries[0].link_id = 2;
  survey();
  EXPECT_EQ(stronghold->flags & 1u, 0u);
  EXPECT_NE(civ->flags & 1u, 0u);

  // Cut off by water, however close, it is no neighbour.
  site.pos_x = 5;
  // Lowers all three rows at column 3, so that no way leads round the water between the start and
  // the site at 5.
  for (int32_t y = 0; y < 3; ++y) world.world_data->value(3, y, WORLD_SQUARE_ELEVATION) = 50;
  survey();
  EXPECT_EQ(civ->flags & 1u, 0u);
}

// Bits 1 and 2 are cleared before the survey looks at an entity, so marks from an earlier survey
// go even if it then passes over it. The remaining flag, 16, is not the survey's and stays.
TEST_F(NeighbourSurvey, AnEntitySkippedBySurveyKeepsItsMarksClear)
{
  historical_entityst *player = add_entity(0, 0, 1);
  player->flags = 16 | 1 | 2;
  plotinfo.civ_id = player->id;
  survey();
  EXPECT_EQ(player->flags, 16u);
}

// The civilisation is of another kind, but its government has the player's race. That alone rules
// the site out, although it is only 5 squares away.
TEST_F(NeighbourSurvey, AGovernmentOfThePlayersRaceOffersNothing)
{
  historical_entityst *player = add_entity(0, 0, 1);
  historical_entityst *other = add_entity(0, 1, 1);
  add_government(other, 5, 1);
  plotinfo.civ_id = player->id;
  plotinfo.race_id = 1;
  survey();
  EXPECT_EQ(other->flags & 1u, 0u);
}

// While the button is held, each call of logic sets the scroll position from the mouse row and
// keeps it between the first entry and the last full page. Letting go ends the drag at the next
// call.
TEST_F(EmbarkPreparation, DraggedListsFollowTheMouseAndStopOnRelease)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  screen->start_choice_open = 0;
  screen->page = 2;
  screen->available_items.animal_races = {0, 0};
  screen->available_items.animal_castes = {0, 0};
  screen->available_items.animal_professions = {PROFESSION_STANDARD, PROFESSION_STANDARD};
  screen->animal_counts = {0, 0};
  screen->animal_option_dragging = true;
  enabler.mouse_in_grid = true;
  enabler.mouse_left_held = true;
  // A row far down asks for the end of the list. Two animals fit on one page, so the position
  // still has to be 0 and must not become negative.
  gps.mouse_row = 50;
  screen->logic();
  EXPECT_EQ(screen->animal_option_scroll, 0) << "a list shorter than its page stays at its first row";
  EXPECT_TRUE(screen->animal_option_dragging);

  screen->page = 0;
  screen->animal_option_dragging = false;
  screen->skill_list_dragging = true;
  screen->logic();
  // An entry is three rows high and 17 rows of the screen go to other things, which gives the
  // number of entries on a page. The last full page begins that many before the end.
  const int32_t r = (gps.rows - 17) / 3;
  EXPECT_EQ(screen->skill_list_scroll, int32_t(screen->skill_lists[0].size()) - r) << "at the bottom: the last page";
  enabler.mouse_left_held = false;
  screen->logic();
  EXPECT_FALSE(screen->skill_list_dragging);
}

namespace {

// A start on a generated world of 17 x 17 squares, into an empty local map.
class KeepsteadStartMap : public EmbarkPreparation {
 protected:
  void SetUp() override
  {
    EmbarkPreparation::SetUp();
    saved_year_ = year;
    // Generation leaves random generators on the stack. The depth is noted here so that the
    // teardown can pop back to it.
    stack_depth_ = mt_cur_buffer;
    // An earlier test may have left a map loaded. It is freed and its position set to -1, so that
    // the start has to load its own.
    free_local_map(world);
    world.region_x = world.region_y = world.region_z = -1;
    // Generation works in the current directory. The roots are set back straight afterwards, so
    // the tests themselves run with the usual paths.
    set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
    generate_small_world_to_end(17);
    set_path_roots({}, {});
  }
  void TearDown() override
  {
    // The buildings go before the map they stand on, and the list of active units is emptied
    // before the world data is removed.
    world.building_handler.clear();
    free_local_map(world);
    world.region_x = world.region_y = world.region_z = -1;
    world.units_active.clear();
    while (mt_cur_buffer > stack_depth_) pop_random_generator();
    delete world.world_data;
    world.world_data = nullptr;
    world.worldgen.step = 0;
    year = saved_year_;
    EmbarkPreparation::TearDown();
  }

  // The first square of ordinary land away from the world's edge.
  static bool find_land(int16_t &x, int16_t &y)
  {
    const world_datast &data = *world.world_data;
    for (int16_t sx = 1; sx < data.width - 1; ++sx)
      for (int16_t sy = 1; sy < data.height - 1; ++sy) {
        const int16_t elevation = data.square(sx, sy).values[WORLD_SQUARE_ELEVATION];
        if (elevation >= 100 && elevation < 150) {
          x = sx;
          y = sy;
          return true;
        }
      }
    return false;
  }

 private:
  int32_t saved_year_ = 0;
  int16_t stack_depth_ = 0;
};

}  // namespace

// Runs a whole start on a generated world and checks what it leaves: the loaded map, the site, the
// settlers, the wagon, the view and the places where visitors may enter. The rectangle is two
// embark tiles wide and high, and a tile is 48 map squares, which makes the map 96 by 96.
TEST_F(KeepsteadStartMap, TheChosenRectangleBecomesTheMapWithTheSettlersOnIt)
{
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  int16_t sx = 0, sy = 0;
  ASSERT_TRUE(find_land(sx, sy));
  one_caste_creature settlers;
  plotinfo.race_id = int16_t(settlers.race);
  start_stoutling_count = 3;
  // A civilisation with a wood to build its wagon of.
  auto *civ = new historical_entityst();
  // One more than the id of the last entity, so that it cannot clash with those the generation
  // made.
  civ->id = 1 + (world.entities.empty() ? 0 : world.entities.back()->id);
  // The last of the equipment material lists holds the wood. Without one there would be nothing to
  // build the wagon of.
  civ->resources.equipment_materials[ENTITY_EQUIPMENT_MATERIAL_LISTS - 1].mat_type = {0};
  civ->resources.equipment_materials[ENTITY_EQUIPMENT_MATERIAL_LISTS - 1].mat_index = {0};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(civ);
  plotinfo.civ_id = civ->id;
  embark_locationst where;
  where.region_x = sx;
  where.region_y = sy;
  where.rect_x1 = int16_t(sx * 16 + 5);
  where.rect_x2 = int16_t(sx * 16 + 6);
  where.rect_y1 = int16_t(sy * 16 + 7);
  where.rect_y2 = int16_t(sy * 16 + 8);
  auto *screen = new viewscreen_setupstoutlinggamest(where);
  add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
  ASSERT_EQ(screen->units.size(), 3u);
  // Copied because the start empties the screen's list of settlers.
  const std::vector<unitst *> party = screen->units;
  start_keepstead_game(*screen, false);

  EXPECT_EQ(world.region_x, where.rect_x1);
  EXPECT_EQ(world.region_y, where.rect_y1);
  EXPECT_EQ(world.map_size_x, 2 * 48);
  EXPECT_EQ(world.map_size_y, 2 * 48);
  EXPECT_GT(world.map_size_z, 0);
  ASSERT_NE(plotinfo.site, nullptr);
  EXPECT_EQ(plotinfo.site->global_x1, where.rect_x1);
  EXPECT_NE(plotinfo.site->flags & WORLD_SITE_IN_MAP, 0u) << "the keepstead's site is loaded";
  for (unitst *unit : party) {
    ASSERT_TRUE(world.tile_in_map(unit->pos.x, unit->pos.y, unit->pos.z)) << unit->pos.x << "," << unit->pos.y;
    EXPECT_TRUE(can_stand_at(world, unit->pos.x, unit->pos.y, unit->pos.z, false, 0));
    // The middle of a map 96 squares wide is 48. Settlers may stand a few squares off it, since
    // each needs a place of its own where standing is possible.
    EXPECT_LE(std::abs(unit->pos.x - 48), 5) << "around the middle of the map";
    EXPECT_LE(std::abs(unit->pos.y - 48), 5);
  }
  EXPECT_EQ(world.units_active.size(), party.size());
  EXPECT_FALSE(plotinfo.edge_x.empty()) << "the map's edges open to the sky are recorded";
  const auto &wagons = world.building_handler.lists[BUILDING_LIST_WAGON];
  ASSERT_EQ(wagons.size(), 1u);
  EXPECT_EQ(plotinfo.embark_x, wagons[0]->centerx);
  EXPECT_TRUE(can_stand_at(world, int16_t(wagons[0]->centerx), int16_t(wagons[0]->centery), int16_t(wagons[0]->z),
                           false, 0));
  EXPECT_EQ(scrollz, wagons[0]->z) << "the view opens on the wagon";
  const recenter_slotst &arrival = plotinfo.recenter[0];
  EXPECT_EQ(arrival.name, "Wagon arrival location");
  EXPECT_TRUE(can_stand_at(world, arrival.x, arrival.y, arrival.z, false, 0));
  EXPECT_EQ(get_tile_designation(world, arrival.x, arrival.y, arrival.z) & DESIG_HIDDEN, 0u)
      << "the open ground is seen";
  const size_t edge_entries = plotinfo.layer_entry_x[plotinfost::LAYER_ENTRY_LISTS - 1].size();
  EXPECT_GT(edge_entries, 0u) << "visitors have somewhere to come in";
  // The entry places are chosen from the recorded edge squares, so there can never be more of them
  // than edges.
  EXPECT_LE(edge_entries, plotinfo.edge_x.size());
  EXPECT_EQ(plotinfo.price_factors[0].size(), 113u);
  EXPECT_EQ(plotinfo.price_totals[0].size(), 113u);
  for (size_t i = entities_before; i < world.entities.size(); ++i) entity_pool_release(world.entities[i]);
  world.entities.resize(entities_before);
}

// Names are made while the screen opens, from the word lists of the civilisation's definition. The
// test then starts the game to see that each settler gets the labors of a work detail.
TEST_F(EmbarkPreparation, TheCivilisationNamesTheKeepsteadItsGroupAndTheSettlers)
{
  fill_rich_language(world.language);
  entity_rawst definition;
  definition.translation_token = "DWARF";
  // Every word is allowed in both categories, so that a name can be formed whichever words the
  // draw picks.
  std::vector<int32_t> every_word;
  for (int32_t word = 0; word < int32_t(world.language.words.size()); ++word) every_word.push_back(word);
  for (int32_t category : {0, 2}) {
    fill_name_word_set(world.language, definition.selected_words[category], every_word);
    fill_name_word_set(world.language, definition.subselected_words[category], every_word);
  }
  historical_entityst civ;
  civ.type = 0;
  civ.id = 40;
  civ.entity_raw = &definition;
  // The civilisation is a local variable, so its pointer must leave the world's list before the
  // test returns. It is popped at the end and not released.
  world.entities.push_back(&civ);
  plotinfo.civ_id = civ.id;
  one_caste_creature people;
  // Marks the caste as able to learn.
  people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  plotinfo.race_id = int16_t(people.race);
  start_stoutling_count = 2;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  EXPECT_TRUE(screen->keepstead_name.has_name);
  EXPECT_EQ(screen->keepstead_name.type, NAME_TYPE_KEEPSTEAD);
  EXPECT_EQ(screen->keepstead_name.language, 0);
  EXPECT_TRUE(screen->group_name.has_name);
  EXPECT_EQ(screen->group_name.type, NAME_TYPE_ENTITY_SITE);
  EXPECT_EQ(screen->units.size(), 2u);
  for (const unitst *settler : screen->units) {
    EXPECT_TRUE(settler->name.has_name);
    EXPECT_EQ(settler->name.type, NAME_TYPE_UNIT);
    EXPECT_EQ(settler->name.language, 0) << "in the civilisation's language";
  }
  // Unskilled, the first takes the miners' detail and the second the
  // woodcutters'; each gets the labors of its detail.
  const int32_t saved_mode = gamemode;
  gamemode = GAMEMODE_KEEPSTEAD;
  const std::vector<unitst *> party = screen->units;
  start_keepstead_game(*screen, false);
  gamemode = saved_mode;
  // The size was only expected and not asserted, so this keeps a shorter party from being read
  // past its end.
  if (party.size() == 2) {
    EXPECT_EQ(party[0]->labors[LABOR_MINE], 1);
    EXPECT_EQ(party[0]->labors[LABOR_CUTWOOD], 0);
    EXPECT_EQ(party[1]->labors[LABOR_CUTWOOD], 1);
    EXPECT_EQ(party[1]->labors[LABOR_HAUL_STONE], 1) << "everybody hauls";
  }
  world.entities.pop_back();
  world.language.clear();
}

// The settlers' identity comes from the entry of their own race that was born at the site. The
// three entries carry 33, 44 and 55, so the number found on a settler shows which one was used.
TEST_F(EmbarkPreparation, SettlersComeOfTheirPeopleAtHomeAndKnowItsArts)
{
  // One site of the civilisation holds three peoples: the settlers' own
  // born there, their own come from elsewhere, and another race.
  world.world_data = new world_datast();
  world.world_data->allocate(3, 3);
  one_caste_creature people;
  people.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  plotinfo.race_id = int16_t(people.race);
  auto *site = new world_sitest();
  site->id = 0;
  // Adds one people to the site. An origin of -1 means they were born there; any other number
  // means they came from elsewhere.
  auto entry = [&](int16_t race, int32_t identity, int32_t origin) {
    site_population_entryst e;
    e.race = race;
    e.cultural_identity_id = identity;
    e.second_link_id = origin;
    site->population_entries.push_back(e);
  };
  entry(plotinfo.race_id, 33, -1);
  entry(plotinfo.race_id, 44, 9);
  entry(int16_t(plotinfo.race_id + 1), 55, -1);
  world.world_data->sites.push_back(site);
  historical_entityst civ;
  civ.type = 0;
  civ.id = 41;
  // Two populations are given and the first, 12, is the one expected on every settler.
  civ.population_ids = {12, 13};
  civ.poetic_form_ids = {6};
  civ.dance_form_ids = {2, 8};
  auto *held = new entity_site_linkst();
  held->site_id = 0;
  held->entity_id = civ.id;
  held->flags = 1;
  civ.site_links.push_back(held);
  // Its people mine and swim, and practise nothing else on offer.
  civ.skill_permitted[SKILL_MINING] = civ.skill_permitted[SKILL_SWIMMING] = true;
  world.entities.push_back(&civ);
  plotinfo.civ_id = civ.id;
  start_stoutling_count = 3;
  const int32_t saved_year = year, saved_tick = season_count;
  // The date is changed only while the screen opens, as the settlers' first meeting is stamped
  // then. It is put back at once, so nothing later runs in the wrong year.
  year = 105;
  season_count = 2400;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  year = saved_year;
  season_count = saved_tick;
  ASSERT_EQ(screen->units.size(), 3u);
  for (const unitst *settler : screen->units) {
    EXPECT_EQ(settler->cultural_identity, 33);
    EXPECT_EQ(settler->population_id, 12);
    ASSERT_TRUE(settler->current_soul);
    EXPECT_EQ(settler->current_soul->personality.mountain, 2) << "used to the open from the journey";
    const history_figurest *figure = world.history.find_figure(settler->hist_figure_id);
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->info && figure->info->knowledge);
    EXPECT_EQ(figure->info->knowledge->known_poetic_forms, (std::vector<int32_t>{6}));
    EXPECT_EQ(figure->info->knowledge->known_dance_forms, (std::vector<int32_t>{2, 8}));
    // Each knows the two others as fellow settlers since the setting out.
    ASSERT_EQ(figure->info->relationships.size(), 2u);
    for (const histfig_relationshipst *r : figure->info->relationships) {
      EXPECT_EQ(r->origin, HISTFIG_RELATIONSHIP_ORIGIN_FELLOW_SETTLER);
      EXPECT_EQ(r->origin_year, 105);
      EXPECT_EQ(r->origin_tick, 2400);
    }
  }
  EXPECT_EQ(screen->skill_lists[0], std::vector<int16_t>{SKILL_MINING});
  EXPECT_TRUE(screen->skill_lists[1].empty());
  EXPECT_TRUE(screen->skill_lists[2].empty());
  EXPECT_EQ(screen->skill_lists[3], std::vector<int16_t>{SKILL_SWIMMING});
  // The screen is closed here and not left to the fixture, because the civilisation and the world
  // it was built on are taken away in the next lines.
  unlink_viewscreen(screen);
  delete screen;
  world.entities.pop_back();
  delete world.world_data;
  world.world_data = nullptr;
}

// The leave key opens the game menu both on the opening choice and on the pages behind it, and is
// used up by doing so. As long as the menu is open the screen gets no keys; a request to return to
// the title is carried out by the next call of logic.
TEST_F(EmbarkPreparation, LeavingOpensTheMenuWhichTakesTheKeysAndCanReturnToTheTitle)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  game.game_menu.open = false;
  for (int32_t start_choice : {1, 0}) {
    screen->start_choice_open = start_choice;
    ui_key_set leave{interface_key::LEAVESCREEN};
    screen->feed(leave);
    EXPECT_TRUE(game.game_menu.open) << start_choice;
    EXPECT_EQ(game.game_menu.mode, 5) << start_choice;
    EXPECT_TRUE(leave.empty()) << start_choice;
    ui_key_set select{interface_key::SELECT};
    screen->feed(select);
    EXPECT_EQ(screen->start_countdown, 0) << "the menu takes the keys while it is open";
    // The menu is closed by hand, so that the second round also starts without it.
    game.game_menu.open = false;
  }
  // Returning to the title changes these globals, so they are kept and put back for the tests that
  // follow.
  const auto saved_mode = gamemode;
  const auto saved_cansave = gamemode_cansave;
  const auto saved_announcements = world.announcements_allowed;
  game.return_to_title_requested = true;
  screen->logic();
  EXPECT_FALSE(game.return_to_title_requested);
  EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
  EXPECT_EQ(gametype, GAMETYPE_NONE);
  gamemode = saved_mode;
  gamemode_cansave = saved_cansave;
  world.announcements_allowed = saved_announcements;
}

// Takes the positions from the same layout functions that the first test file checks, and compares
// them with where the text was really drawn. A change to a layout rule thus shows up here only if
// the drawing does not follow it.
TEST_F(EmbarkPreparation, ThePagesDrawWhereTheLayoutPutsThem)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  render_top();
  const embark_framest f = embark_frame();
  const embark_start_layoutst start = embark_start_layout(f, int32_t(screen->profiles.size()));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Play now!", x, y));
  EXPECT_EQ(x, f.L + 6);
  EXPECT_EQ(y, start.r1 + 1);
  ASSERT_TRUE(find_seen("Enemies:", x, y));
  EXPECT_EQ(x, start.K);

  // The bottom bar's labels are centred in their slots.
  screen->start_choice_open = 0;
  screen->page = 1;
  render_top();
  ASSERT_TRUE(find_seen("Embark!", x, y));
  EXPECT_EQ(y, f.H - 5);
  // "Embark!" has 7 letters, and half of what is left of the slot goes before it. In a slot of 16
  // that is (16 - 7 - 1) / 2 = 4 columns.
  EXPECT_EQ(x, f.bar_button_left(5) + (f.n - 7 - 1) / 2);
  const embark_item_layoutst items = embark_item_layout(*screen, f);
  ASSERT_TRUE(find_seen("Your Items", x, y));
  EXPECT_EQ(x, items.a + 2);
  EXPECT_EQ(y, 5);
  EXPECT_TRUE(find_seen("Points Left: " + std::to_string(screen->points), x, y));
  // The words before the number take 13 columns, so this is the column of its last digit. The text
  // is aligned to the right and must end at the same place however many digits there are.
  EXPECT_EQ(x + 13 + int32_t(std::to_string(screen->points).size()) - 1, items.b2 - 3);

  // A settler's "View" opens the sheet beside the list and "Skills" closes it.
  screen->page = 0;
  const int32_t M = f.M();
  view_sheetst &sheet = game.main_interface.view_sheet;
  // Row 12 belongs to the second settler and row 9 to the first, each being three rows high. The
  // column picks the button: M - 6 is "View" and M - 18 is "Skills".
  click_top(M - 6, 12);
  EXPECT_TRUE(sheet.open);
  EXPECT_EQ(sheet.id, screen->units[1]->id);
  EXPECT_EQ(screen->selected_unit, 1);
  render_top();
  EXPECT_FALSE(shows("Available Skills")) << "the sheet takes the right half";
  click_top(M - 18, 9);
  EXPECT_FALSE(sheet.open);
  EXPECT_EQ(screen->selected_unit, 0);
  render_top();
  EXPECT_TRUE(shows("Available Skills"));

  // The start of an unretired keepstead draws nothing, not even the frame.
  blank_grids();
  gametype = START_UNRETIRE;
  screen->render(0);
  gametype = START_NEW_KEEPSTEAD;
  EXPECT_FALSE(find_seen("Your Items", x, y));
  EXPECT_FALSE(find_seen("Prepare", x, y));
}

// Opening the screen asks for a full redraw and clears what the view remembers of an earlier game.
// The values are set to something else beforehand, so the checks see a real change.
TEST_F(EmbarkPreparation, ANewGameRedrawsTheViewWholeAndNoSiteIsChosen)
{
  game.view_refresh_request = game.view_level_changed = 0;
  game.light_sweep_wide[3] = 7;
  open_screen();
  EXPECT_EQ(game.view_refresh_request, 1);
  EXPECT_EQ(game.view_level_changed, 1);
  EXPECT_EQ(game.light_sweep_wide[3], 0);

  // Initialising a location clears the chosen site and the reclaim choice, while the rectangle is
  // kept.
  embark_locationst where;
  where.site_id = 40000;
  where.reclaim_index = 2;
  where.rect_x1 = 7;
  where.init();
  EXPECT_EQ(where.site_id, -1);
  EXPECT_EQ(where.reclaim_index, -1);
  EXPECT_EQ(where.rect_x1, 7) << "the rectangle stays";
}

TEST_F(EmbarkPreparation, GraphicsTabLabelsAreTintedGlyphsTwoRowsHigh)
{
  viewscreen_setupstoutlinggamest *screen = open_screen();
  screen->start_choice_open = 0;
  screen->page = 1;
  // The texture of one letter is replaced by a number that is easy to recognise, and restored
  // after drawing. Finding 4242 in a cell shows that the letter was drawn there as a glyph.
  const int32_t saved_glyph = init.font.glyph_texpos[uint8_t('I')];
  init.font.glyph_texpos[uint8_t('I')] = 4242;
  scoped_screen::set_graphics(true);
  render_top();
  scoped_screen::set_graphics(false);
  init.font.glyph_texpos[uint8_t('I')] = saved_glyph;
  const embark_framest f = embark_frame();
  // "Items" is the chosen second tab, centred in its sixteen columns.
  const int32_t x = f.L + 5 + 16 + (16 - 5) / 2;
  // The tabs begin at L + 5 and are 16 columns wide, so the second starts at L + 21. "Items" has 5
  // letters and (16 - 5) / 2 = 5 columns before it, which puts its first letter at L + 26.
  const int32_t first = gps.cell_index(x, 2), below = gps.cell_index(x, 3);
  ASSERT_GE(first, 0);
  EXPECT_EQ(gps.main_grid.layered_texture[size_t(first)], 4242);
  EXPECT_TRUE(gps.main_grid.flags[size_t(below)] & SCREEN_FLAG_COVERED) << "the glyph reaches the next row";
  const uint8_t gold[3] = {70, 44, 0};
  EXPECT_EQ(std::memcmp(gps.main_grid.cells[size_t(first)].fg, gold, 3), 0);
}

// A civilisation of a generated world learns its skills from its definition,
// so the preparation screen's skill tabs keep what its people practise.
TEST_F(EmbarkPreparation, AGeneratedWorldsCivilisationFillsTheSkillTabs)
{
  const int16_t stack_depth = mt_cur_buffer;
  const int32_t saved_year = year;
  one_caste_creature people;
  auto *d = new entity_rawst();
  d->creature_ids = {int16_t(people.race)};
  d->flags.set_flag(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
  // Every biome from 0 to 26 is allowed as a start, so that the generation can find a place for
  // this civilisation on whatever land it makes.
  for (int32_t b = 0; b <= 26; ++b) d->start_biome[b] = 1;
  // Mining is the only labor given to it, so carpentry must be missing from the first tab while
  // mining is there.
  d->permitted_profession[get_skill_labor(SKILL_MINING)] = 1;
  const size_t definitions_before = world.raws.entity_definitions.size();
  world.raws.entity_definitions.push_back(d);
  set_path_roots(std::filesystem::current_path(), std::filesystem::current_path());
  small_world_params(world.world_gen_params, 33);
  world.world_gen_params.total_civ_number = 1;
  world.worldgen.start_generation(world.world_gen_params);
  // Runs the generation step by step until it leaves steps 1 to 9. The limit on calls keeps a
  // generation that never ends from hanging the test; the check after it then fails instead.
  for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
  set_path_roots({}, {});
  ASSERT_EQ(world.worldgen.step, WORLD_GEN_STEP_DONE);
  const historical_entityst *civ = nullptr;
  // Looks for the civilisation by its definition, as its id is given out by the generation and not
  // known beforehand.
  for (const historical_entityst *e : world.entities)
    if (e && e->type == 0 && e->entity_raw == d) civ = e;
  ASSERT_NE(civ, nullptr);

  plotinfo.civ_id = civ->id;
  plotinfo.race_id = int16_t(people.race);
  start_stoutling_count = 0;
  viewscreen_setupstoutlinggamest *screen = open_screen();
  for (const auto &list : screen->skill_lists) EXPECT_FALSE(list.empty());
  const std::vector<int16_t> &crucial = screen->skill_lists[0];
  EXPECT_NE(std::find(crucial.begin(), crucial.end(), int16_t(SKILL_MINING)), crucial.end());
  EXPECT_EQ(std::find(crucial.begin(), crucial.end(), int16_t(SKILL_CARPENTRY)), crucial.end());

  // Things are taken down in the order in which they depend on each other: the screen first, then
  // the world and its entities, and last the definition the civilisation refers to.
  unlink_viewscreen(screen);
  delete screen;
  while (mt_cur_buffer > stack_depth) pop_random_generator();
  delete world.world_data;
  world.world_data = nullptr;
  world.worldgen.step = 0;
  world.worldgen.clear_placement_lists();
  world.entities.clear();
  entity_pool_clear();
  delete world.raws.entity_definitions.back();
  world.raws.entity_definitions.resize(definitions_before);
  plotinfo.civ_id = -1;
  year = saved_year;
}
