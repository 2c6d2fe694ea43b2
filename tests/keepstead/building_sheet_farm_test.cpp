// A farm plot's sheet on a small map of soil: the crops offered for the
// season shown, and the clicks on its season tabs, crop rows and fertilising
// toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/view_sheet.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/support/area_buildings.h"
#include "render/support/screen_fixture.h"
#include "world/calendar.h"
#include "world/support/local_map.h"

namespace {

// Answers as a seed item whose material index is the plant's index, so setting plant alone decides
// which crop these seeds are for.
struct seed_item : itemst {
  int16_t plant = -1;
  int16_t get_type() const override { return ITEM_TYPE_SEEDS; }
  int16_t get_mat_type() const override { return 419; }
  int32_t get_mat_index() const override { return plant; }
  void get_display_name(std::string &out, uint8_t) const override { out += "seeds"; }
};

// The same 16 bits as -1: the crop list holds unsigned numbers, while the plot's plant_id reads -1
// once this entry is chosen.
constexpr uint16_t FALLOW = 65535;

struct FarmSheet : local_map_test {
  scoped_screen screen{200, 70, false};
  building_farmplotst *plot = nullptr;
  seed_item bean_seeds, forbidden_carrot_seeds;
  view_sheetst &sheet = game.main_interface.view_sheet;
  main_input_framest frame;
  ui_key_set keys;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  // Taken before the constructor body sets season to 0, so the destructor can put the global back
  // for later tests.
  int8_t saved_season = season;

  // Plants 0 turnip, 1 bean, 2 apple (spring only), 3 cave wheat (not on
  // the surface), 4 moss (no seed), 5 yam, 6 carrot.
  void add_plant(const std::string &name, bool seed, std::initializer_list<int32_t> seasons, bool surface = true) {
    auto *plant = new plant_rawst();
    plant->flags.resize(PLANT_FLAG_COUNT);
    plant->name = name;
    plant->name_plural = name + "s";
    if (seed) plant->flags.set_flag(PLANT_SEED);
    // Seasons count from 0 for spring, so {1} sets the flag after PLANT_SPRING, which is summer.
    for (int32_t s : seasons) plant->flags.set_flag(PLANT_SPRING + s);
    if (surface) plant->flags.set_flag(22);  // a surface biome
    world.raws.plants.plants.push_back(plant);
  }

  FarmSheet() {
    // The plants are added in the order of the numbers listed above add_plant, because seeds and
    // plant_id name a plant by its place in the raws.
    make_map(1, 1, 1, TILETYPE_FURROWED_SOIL);
    add_plant("turnip", true, {1});
    add_plant("bean", true, {1});
    add_plant("apple", true, {0});
    add_plant("cave wheat", true, {1}, false);
    add_plant("moss", false, {1});
    add_plant("yam", true, {1});
    add_plant("carrot", true, {1});
    bean_seeds.plant = 1;
    forbidden_carrot_seeds.plant = 6;
    forbidden_carrot_seeds.flags = ITEM_FLAG_FORBID;
    std::vector<itemst *> &seeds = *world.items.list(item_type_list_number(ITEM_TYPE_SEEDS));
    // Assigning the whole list leaves just these two as the world's seeds: one usable bean, one
    // forbidden carrot.
    seeds = {&bean_seeds, &forbidden_carrot_seeds};

    plot = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 3, 3, 4, 3);
    plot->id = 90;
    // At its full stage count the plot is finished; an unfinished building's sheet shows
    // construction buttons instead.
    plot->set_stage(plot->get_stage_count());
    plot->plant_id[1] = 0;  // turnips this summer
    world.building_handler.all.push_back(plot);
    game.main_interface.reset(0);
    sheet.open = true;
    sheet.kind = VIEW_SHEET_BUILDING;
    sheet.id = plot->id;
    sheet.tab = 0;
    frame.left_col = 0;
    frame.right_col = 199;
    frame.grid_cols = 200;
    frame.grid_rows = 70;
    // Needs the frame's columns, so it comes after them; the clicks below are offsets from the
    // edges it fills in.
    view_sheet_rect(sheet, frame.left_col, frame.right_col, left, right, top, bottom);
    season = 0;
  }
  ~FarmSheet() override {
    // Counting down keeps the index valid whether or not delete_job takes the job out of the
    // plot's own list.
    for (size_t i = plot->jobs.size(); i-- > 0;) delete_job(plot->jobs[i]);
    plot->jobs.clear();
    world.job_handler.clear();
    game.main_interface.reset(0);
    plotinfo.crop_choices.clear();
    plotinfo.crop_seed_flags.clear();
    season = saved_season;
    enabler.mouse_left_click = enabler.mouse_in_grid = false;
  }
  // Plays one left click through the building sheet's input. The button is released again
  // afterwards, so a later call cannot repeat the click.
  main_input_result click(int32_t col, int32_t row) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = enabler.mouse_left_click = true;
    const main_input_result result = building_sheet_input(frame, keys);
    enabler.mouse_left_click = false;
    return result;
  }
};

TEST_F(FarmSheet, TheSeasonsCropFirstThenSeedsOnHandThenTheRestByName) {
  build_farm_crop_list(*plot, 1);
  // Turnip leads as summer's planted crop, then bean with seeds on hand, then carrot and yam by
  // name. Apple is out of season, cave wheat does not grow on the surface and moss has no seed.
  EXPECT_EQ(plotinfo.crop_choices, (std::vector<uint16_t>{FALLOW, 0, 1, 6, 5}));
  EXPECT_EQ(plotinfo.crop_seed_flags, (std::vector<bool>{false, false, true, false, false}))
      << "forbidden seeds are not on hand";
  build_farm_crop_list(*plot, 0);
  // Building the list again replaces the summer entries instead of adding to them.
  EXPECT_EQ(plotinfo.crop_choices, (std::vector<uint16_t>{FALLOW, 2})) << "spring";
}

TEST_F(FarmSheet, ASeasonTabOffersItsCropsAndARowChoosesTheCrop) {
  EXPECT_EQ(click(left + 16 + 2, top + 5), MAIN_INPUT_DONE);
  EXPECT_EQ(sheet.tab, 1);
  // Switching the tab also rebuilds the crops: fallow, turnip, bean, carrot and yam make five.
  ASSERT_EQ(plotinfo.crop_choices.size(), 5u);
  EXPECT_EQ(click(left + 16 + 2, top + 6), MAIN_INPUT_GO_ON) << "the tab shown takes no click";

  // Summer is not the current season: its planting jobs stay.
  jobst *planting = new_job();
  planting->job_type = 92;
  plot->jobs.push_back(planting);
  const int32_t button = right - 2 - 1;
  // Crop rows are three high from top + 12. Beans are entry 2, so their rows start at top + 18 and
  // the click lands on the middle one.
  EXPECT_EQ(click(button, top + 12 + 3 * 2 + 1), MAIN_INPUT_DONE) << "beans";
  EXPECT_EQ(plot->plant_id[1], 1);
  EXPECT_EQ(plot->jobs.size(), 1u);
  EXPECT_EQ(click(left + 10, top + 12 + 3 * 2 + 1), MAIN_INPUT_GO_ON) << "only the row's button chooses";

  // Now the tab shown is the current season, which is what lets a change of crop drop the planting
  // job kept above.
  season = 1;
  EXPECT_EQ(click(button, top + 12 + 1), MAIN_INPUT_DONE) << "leave fallow";
  EXPECT_EQ(plot->plant_id[1], -1);
  EXPECT_TRUE(plot->jobs.empty()) << "the current season's planting jobs go";
}

TEST_F(FarmSheet, TheFertiliseTogglesRequestOrResetAndFlipEverySeason) {
  // The amount equals its limit, 3 of 3, which is the case where a click resets it to 0.
  plot->farm_value2 = 3;
  plot->farm_value3 = 3;  // full: the click starts the amount over
  EXPECT_EQ(click(left + 4, top + 35), MAIN_INPUT_DONE);
  EXPECT_EQ(plot->farm_value2, 0);
  EXPECT_EQ(click(left + 30, top + 35), MAIN_INPUT_DONE);
  // Only bit 0 is looked at, so the test does not depend on the word's other bits.
  EXPECT_EQ(plot->farm_value1 & 1, 1);
  click(left + 30, top + 35);
  EXPECT_EQ(plot->farm_value1 & 1, 0);
}

TEST_F(FarmSheet, APlotsSheetOpensOnTheCurrentSeasonWithItsCrops) {
  // The fixture has already opened the sheet; a fresh one makes open and tab below the work of the
  // call itself.
  sheet = view_sheetst{};
  open_building_sheet(sheet, 4242);
  EXPECT_FALSE(sheet.open) << "no such building";
  // Any season but 0 would do: a fresh sheet's tab could pass for spring without being set.
  season = 1;
  open_building_sheet(sheet, plot->id);
  EXPECT_TRUE(sheet.open);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_BUILDING);
  EXPECT_EQ(sheet.id, plot->id);
  EXPECT_EQ(sheet.tab, 1);
  EXPECT_EQ(plotinfo.crop_choices.size(), 5u) << "summer's crops";
}

}  // namespace
