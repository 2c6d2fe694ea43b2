// The arrival on the map: the map edges visitors come in from, the units
// placed around the embark point, and an unretired keepstead that keeps its
// own people where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "defs/creature_flags.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/occupation.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item_factory.h"
#include "objects/job_item.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/support/local_map.h"

namespace {

// Sends settlers, goods and wagons through set_up_arrival on small flat maps and checks where they
// end up. A test makes the map, builds the setup screen, sets the embark point where one is
// needed, fills the party or the kit and then calls set_up_arrival once, reading the outcome from
// plotinfo, the units and the world lists. All of these are global, so the constructor saves the
// start settings and the destructor releases the units, resets plotinfo and puts the settings
// back. Records that a test keeps on its own stack have to leave the global lists before it ends.
class EmbarkArrival : public local_map_test {
 protected:
  EmbarkArrival()
  {
    saved_gametype_ = gametype;
    gametype = START_NEW_KEEPSTEAD;
    saved_count_ = start_stoutling_count;
    start_stoutling_count = 0;
  }
  ~EmbarkArrival() override
  {
    while (!world.units_all.empty()) unit_pool_release_unit(world.units_all.back());
    // The loop above ends because releasing a unit also takes it out of units_all. The active list
    // is emptied too, so that no released unit stays in it.
    world.units_active.clear();
    plotinfo_new_game_reset(plotinfo);
    start_stoutling_count = saved_count_;
    gametype = saved_gametype_;
  }

  // Every tile of the map a floor open to the sky.
  static void open_floor_map(int32_t bx, int32_t by)
  {
    // Sizes are in blocks of 16 by 16 tiles and there is a single level, which is why the embark
    // point has z 0 throughout.
    make_map(bx, by, 1, TILETYPE_LAYER_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->designation)
        for (uint32_t &d : column) d |= (1u << 14) | DESIG_OUTSIDE;
  }

 private:
  int32_t saved_gametype_ = 0;
  int16_t saved_count_ = 0;
};

}  // namespace

TEST_F(EmbarkArrival, EdgesAreRecordedUpToTheTableAndCornersOnce)
{
  open_floor_map(49, 1);  // 784 columns, 16 rows
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  screen.set_up_arrival();
  // The north and south edges give at most one table's length of columns each. The west and east
  // edges add rows 1 to 14 of the 16, since rows 0 and 15 are corners that belong to the other two
  // edges.
  EXPECT_EQ(plotinfo.edge_x.size(), size_t(2 * MAP_EDGE_TABLE_SIZE + 2 * 14));
  // North and south tiles alternate, so entry 0 is the north tile of column 0 and entry 1 the
  // south one in row 15.
  EXPECT_EQ(plotinfo.edge_x[0], 0);
  EXPECT_EQ(plotinfo.edge_y[1], 15) << "the south tile of the same column follows";
  // No wagon arrival location in reach of the edge: arrivals may come in on
  // any edge tile.
  EXPECT_EQ(plotinfo.layer_entry_x[plotinfost::LAYER_ENTRY_LISTS - 1], plotinfo.edge_x);
  EXPECT_EQ(plotinfo.layer_entry_z[plotinfost::LAYER_ENTRY_LISTS - 1], plotinfo.edge_z);
}

TEST_F(EmbarkArrival, ASecondUnitOnTheSameTileLiesProne)
{
  open_floor_map(2, 2);
  // Walls all round leave the embark point the one place to stand.
  for (int16_t x = 10; x <= 22; ++x)
    for (int16_t y = 10; y <= 22; ++y)
      if (x != 16 || y != 16) set_tile(x, y, 0, TILETYPE_LAYER_ROUGH_WALL);
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  plotinfo.embark_x = plotinfo.embark_y = 16;
  plotinfo.embark_z = 0;
  unitst *first = unitst::create(), *second = unitst::create(), *dead = unitst::create();
  // A high value makes the reset visible: those who arrive fall below 5000, while the dead one
  // keeps 9999.
  first->thirst_timer = second->thirst_timer = dead->thirst_timer = 9999;
  dead->flags1 |= UNIT_FLAGS1_INACTIVE;
  // What a settler carries is filed by its kind on arrival.
  itemst *carried = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  std::vector<itemst *> &bars = *world.items.list(item_type_list_number(ITEM_TYPE_BAR));
  // Creating the bar files it by kind, so it is taken out again; finding it there later proves
  // that the arrival filed it.
  std::erase(bars, carried);
  auto *held = new unit_inventory_itemst;
  held->item = carried;
  first->inventory.push_back(held);
  // A mount left outside the party is sent where its rider goes.
  unitst *mount = unitst::create();
  // The mount is tied to its rider only by id and is deliberately left out of screen.units.
  first->mount_link_id = mount->id;
  // The dead one comes first, so if it took up the tile, the first living settler would already
  // lie prone.
  screen.units = {dead, first, second};
  screen.set_up_arrival();
  EXPECT_EQ(mount->target_pos.x, 16);
  EXPECT_EQ(mount->target_kind, first->target_kind);
  EXPECT_NE(std::find(bars.begin(), bars.end(), carried), bars.end());
  // The record is taken off the unit before it is deleted, as the fixture releases the unit
  // afterwards.
  first->inventory.clear();
  delete held;
  std::erase(bars, carried);
  EXPECT_EQ(first->pos.x, 16);
  EXPECT_EQ(second->pos.y, 16);
  EXPECT_EQ(first->flags1 & UNIT_FLAGS1_PRONE, 0u) << "the dead one takes no room";
  EXPECT_NE(second->flags1 & UNIT_FLAGS1_PRONE, 0u);
  EXPECT_LT(first->thirst_timer, 5000);
  EXPECT_LT(second->thirst_timer, 5000);
  EXPECT_EQ(dead->thirst_timer, 9999);
  // The party now belongs to the world, and the screen keeps no pointers to it.
  EXPECT_TRUE(screen.units.empty());
}

TEST_F(EmbarkArrival, ThinkingSettlersJoinTheNewGroupAndTheirAnimalsDoNot)
{
  open_floor_map(2, 2);
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  plotinfo.embark_x = plotinfo.embark_y = 16;
  plotinfo.embark_z = 0;
  historical_entityst group;
  group.id = 30;
  // The group lives on the stack of this test, so the pointer to it is cleared again on the last
  // line.
  plotinfo.site_government = &group;
  // Makes a unit and its historical figure, tied together by the figure's id. Only the learning
  // flag of the caste differs between the thinking and the unthinking ones.
  const auto with_figure = [](bool thinks) {
    unitst *unit = unitst::create();
    unit->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    if (thinks) unit->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    auto *figure = new history_figurest();
    figure->global_id = int32_t(world.history.figures.size()) + 1;
    world.history.figures.push_back(figure);
    unit->hist_figure_id = figure->global_id;
    return std::pair{unit, figure};
  };
  const auto [settler, settler_figure] = with_figure(true);
  const auto [beast, beast_figure] = with_figure(false);
  // A tame beast stands with the civilisation, yet belongs to no people.
  beast->flags1 |= UNIT_FLAGS1_TAME;
  const auto [cursed, cursed_figure] = with_figure(true);
  // This unit has the same caste flag as the settler, so the one bit set here is what keeps it out
  // of the group.
  cursed->curse_removed_traits = 1u << 25;
  screen.units = {settler, beast, cursed};
  screen.set_up_arrival();
  EXPECT_NE(settler_figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, group.id), nullptr);
  EXPECT_EQ(beast_figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, group.id), nullptr);
  EXPECT_EQ(cursed_figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, group.id), nullptr);
  for (history_figurest *f : world.history.figures) delete f;
  world.history.figures.clear();
  plotinfo.site_government = nullptr;
}

TEST_F(EmbarkArrival, UnretiringPlacesNobodyButStillRecordsTheEdges)
{
  open_floor_map(1, 1);
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  // Set after the screen is built, since set_up_arrival reads it when called; the fixture puts the
  // old value back.
  gametype = START_UNRETIRE;
  unitst *kept = unitst::create();
  screen.units = {kept};
  // Zero lies outside the 500 to 999 expected later, so an untouched timer would fail the check.
  weathertimer = 0;
  cur_weather[2][2] = 1;
  // The records bound to a unit by id come back to it.
  occupationst held;
  held.unit_id = kept->id;
  world.occupations.push_back(&held);
  screen.set_up_arrival();
  // The record is on the stack, so it leaves the world's list here and the unit's list below,
  // before either could outlive it.
  world.occupations.pop_back();
  ASSERT_EQ(kept->occupations.size(), 1u);
  EXPECT_EQ(kept->occupations[0], &held);
  kept->occupations.clear();
  // The position of a unit that was never put on the map: unretiring leaves the party where it
  // was.
  EXPECT_EQ(kept->pos.x, -30000);
  EXPECT_FALSE(plotinfo.edge_x.empty());
  EXPECT_GE(weathertimer, 500) << "the weather starts afresh";
  EXPECT_LT(weathertimer, 1000);
  EXPECT_EQ(cur_weather[2][2], 0);
  // The mask covers the low eleven bits, one for each kind of list that can be asked for.
  EXPECT_EQ(plotinfo.update_requests & 0x7ffu, 0x7ffu) << "every kept list is rebuilt";
  EXPECT_TRUE(world.map_blocks[0]->flags & BLOCK_JOB_SCAN) << "the map is looked over afresh";
}

TEST_F(EmbarkArrival, TwoWagonsLoadTheLighterFirstAndNoWagonLeavesGoodsOnTheGround)
{
  open_floor_map(4, 4);
  // Gives the material of the goods and the wagons a density, so that stacks have a weight to
  // compare.
  add_builtin(0, 60001, 60001)->solid_density = 10000;
  // A civilisation whose wagons are built of one wood.
  historical_entityst civ;
  civ.id = 3;
  // The last of the equipment lists holds the wood for wagons; the single entry leaves no choice
  // of material.
  civ.resources.equipment_materials[ENTITY_EQUIPMENT_MATERIAL_LISTS - 1].mat_type = {0};
  civ.resources.equipment_materials[ENTITY_EQUIPMENT_MATERIAL_LISTS - 1].mat_index = {-1};
  const size_t entities_before = world.entities.size();
  // A pointer to a local record, so the list is cut back to its old length further down.
  world.entities.push_back(&civ);
  plotinfo.civ_id = 3;
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  // Only the goods below travel: the starter kit of its wood stays home.
  for (std::vector<itemst *> &list : screen.kit_items) {
    for (itemst *item : list) item_list_remove_and_destroy(item, false);
    list.clear();
  }
  plotinfo.embark_x = plotinfo.embark_y = 32;
  plotinfo.embark_z = 0;
  std::vector<itemst *> goods;
  // Each stack goes to the wagon that is lighter at that moment. The 10 goes to the first, then 3,
  // 4 and 2 go to the second, which holds 0, 3 and 7 before each and ends at 9, still below 10.
  for (int32_t stack : {10, 3, 4, 2}) {
    itemst *bars = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
    bars->set_stack_size(stack);
    screen.kit_items[5].push_back(bars);
    goods.push_back(bars);
  }
  screen.wagon_count = 2;
  // An old report of the keepstead the civilisation had.
  civ.statistics = new entity_activity_statisticsst();
  // An outdated counter and year, both different from what the arrival should write.
  civ.statistics->wave_counter = 9;
  civ.statistics_year = -5;
  const int32_t saved_year = ::year;
  const int8_t saved_season = season;
  ::year = 12;
  season = 2;
  screen.set_up_arrival();
  ::year = saved_year;
  season = saved_season;
  // The civilisation learns of the keepstead from the counts just made.
  EXPECT_EQ(civ.statistics->wave_counter, 0);
  EXPECT_EQ(civ.statistics->outside_items, plotinfo.activity_statistics.outside_items);
  EXPECT_EQ(civ.statistics_year, 12);
  EXPECT_EQ(civ.statistics_season, 2);
  const auto &wagons = world.building_handler.lists[BUILDING_LIST_WAGON];
  ASSERT_EQ(wagons.size(), 2u);
  // Lists only the cargo of a wagon. Entries with use mode 2 are the logs it is built from.
  auto goods_in = [&](const buildingst &wagon) {
    std::vector<const itemst *> held;
    for (const building_itemst *entry : wagon.contained_items)
      if (entry->use_mode != 2) held.push_back(entry->item);
    return held;
  };
  EXPECT_EQ(goods_in(*wagons[0]), (std::vector<const itemst *>{goods[0]}));
  EXPECT_EQ(goods_in(*wagons[1]), (std::vector<const itemst *>{goods[1], goods[2], goods[3]}));
  EXPECT_EQ(plotinfo.embark_x, wagons[1]->centerx) << "the embark point moves onto the last wagon";
  EXPECT_TRUE(screen.kit_items[5].empty());
  for (const buildingst *wagon : wagons)
    for (const building_itemst *entry : wagon->contained_items) {
      if (entry->use_mode == 2) {
        EXPECT_EQ(entry->item->get_mat_type(), 0) << "logs of the civilisation's wood";
      }
    }

  // Without a civilisation there is no wood: no wagon, and the goods lie
  // around the embark point.
  world.entities.resize(entities_before);
  plotinfo.civ_id = -1;
  viewscreen_setupstoutlinggamest bare{embark_locationst{}};
  // Away from the first embark point at 32, so the loose bar cannot be mistaken for goods of the
  // first arrival.
  plotinfo.embark_x = plotinfo.embark_y = 40;
  plotinfo.embark_z = 0;
  itemst *loose = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, -1, -1, false);
  bare.kit_items[5].push_back(loose);
  bare.wagon_count = 1;
  bare.set_up_arrival();
  // One wagon was asked for, yet the number stays at two, because without wood none is built.
  EXPECT_EQ(wagons.size(), 2u);
  int16_t x = 0, y = 0, z = 0;
  loose->get_map_position(x, y, z);
  // The search for free ground may move the goods a few tiles, so nearness is checked and not the
  // exact tile.
  EXPECT_LE(std::abs(x - 40), 5);
  EXPECT_LE(std::abs(y - 40), 5);
  EXPECT_NE(loose->flags & ITEM_FLAG_ON_GROUND, 0u);
}

TEST_F(EmbarkArrival, GoodsThatFitOneContainerShareItAndWithoutAMaterialStayLoose)
{
  open_floor_map(4, 4);
  add_builtin(0, 60001, 60001)->solid_density = 10000;
  // Counts the barrels in the whole world; the checks compare with the count from before, so
  // barrels already there do not matter.
  auto count_barrels = [] {
    int32_t barrels = 0;
    for (const itemst *item : world.items.all_items)
      if (item->get_type() == ITEM_TYPE_BARREL) ++barrels;
    return barrels;
  };
  const int32_t barrels_before = count_barrels();
  // Sends the given number of drinks through an arrival without wagons and returns them, so that
  // the caller can see whether each lies in a container or on the ground.
  auto arrive = [](viewscreen_setupstoutlinggamest &screen, int32_t drinks) {
    std::vector<itemst *> goods;
    for (int32_t i = 0; i < drinks; ++i) {
      itemst *drink = item_handlerst_create_item(ITEM_TYPE_DRINK, -1, 0, -1, -1, false);
      screen.kit_items[25].push_back(drink);
      goods.push_back(drink);
    }
    plotinfo.embark_x = plotinfo.embark_y = 32;
    plotinfo.embark_z = 0;
    screen.wagon_count = 0;
    screen.set_up_arrival();
    return goods;
  };

  // A civilisation that makes its barrels of one material.
  historical_entityst civ;
  civ.id = 3;
  // This list supplies the material of the barrels, and a single entry fixes the choice.
  civ.resources.organic_materials[11].mat_type = {0};
  civ.resources.organic_materials[11].mat_index = {-1};
  const size_t entities_before = world.entities.size();
  world.entities.push_back(&civ);
  plotinfo.civ_id = 3;
  viewscreen_setupstoutlinggamest screen{embark_locationst{}};
  for (const itemst *drink : arrive(screen, 2)) EXPECT_NE(drink->flags & ITEM_FLAG_IN_CONTAINER, 0u);
  EXPECT_EQ(count_barrels(), barrels_before + 1) << "both drinks share one barrel";

  // Without a civilisation no barrel has a material: the drink lies loose.
  world.entities.resize(entities_before);
  plotinfo.civ_id = -1;
  viewscreen_setupstoutlinggamest bare{embark_locationst{}};
  const std::vector<itemst *> loose = arrive(bare, 1);
  EXPECT_EQ(loose[0]->flags & ITEM_FLAG_IN_CONTAINER, 0u);
  EXPECT_NE(loose[0]->flags & ITEM_FLAG_ON_GROUND, 0u);
  // The count is still one above the start, so the second arrival made no barrel at all, not even
  // an empty one.
  EXPECT_EQ(count_barrels(), barrels_before + 1);
}
