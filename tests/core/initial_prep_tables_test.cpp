// The start-up preparation fills the profession skill lists, the button help
// table and the symbol colour table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/enabler.h"
#include "core/engine_main.h"
#include "core/initial_prep.h"
#include "core/plotinfo.h"
#include "core/support/services_fixtures.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "keepstead/game.h"
#include "keepstead/meeting_script.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "ui/viewscreen.h"
#include "world/world.h"

namespace {

// A gen request for a region that exists pushes no screen, so only the layer
// buffers, the meeting scripts and the command line need taking back.
class InitialPreparationTables : public ::testing::Test {
 protected:
  // Records the sizes of the shared lists before start-up code runs; TearDown treats whatever lies
  // beyond those sizes as added by the test.
  void SetUp() override
  {
    // Has to exist before initial_preparation() handles the "-gen 3" request below, which is what
    // makes region 3 an existing one.
    std::filesystem::create_directories(roots_.install() / "save/region3");
    command_line_ = enabler.command_line;
    const char *argv[] = {"delvenhall", "-gen", "3", "RANDOM", "NONE"};
    enabler.command_line = join_command_line(5, argv);
    map_buffers_ = gps.map_layer_buffers.size();
    world_buffers_ = gps.world_layer_buffers.size();
    std::copy(std::begin(gps.map_layer_buffer), std::end(gps.map_layer_buffer), map_slots_);
    world_slot_ = gps.world_layer_buffer;
    texts_ = plotinfo.meeting_texts.size();
    scripts_ = plotinfo.meeting_scripts.size();
  }
  // Relies on start-up adding to the end of each list: entries are deleted and popped from the
  // back until the recorded size is reached, so older ones survive. The lists hold raw pointers,
  // so each entry is deleted before its pointer is dropped.
  void TearDown() override
  {
    enabler.command_line = command_line_;
    // Reset to an empty object rather than to a saved copy, unlike enabler.command_line above.
    game.command_line = command_linest();
    while (gps.map_layer_buffers.size() > map_buffers_) {
      delete gps.map_layer_buffers.back();
      gps.map_layer_buffers.pop_back();
    }
    while (gps.world_layer_buffers.size() > world_buffers_) {
      delete gps.world_layer_buffers.back();
      gps.world_layer_buffers.pop_back();
    }
    // The slots are separate pointers that may refer to buffers just deleted, so the earlier
    // values are put back.
    std::copy(std::begin(map_slots_), std::end(map_slots_), gps.map_layer_buffer);
    gps.world_layer_buffer = world_slot_;
    while (plotinfo.meeting_texts.size() > texts_) {
      delete plotinfo.meeting_texts.back();
      plotinfo.meeting_texts.pop_back();
    }
    while (plotinfo.meeting_scripts.size() > scripts_) {
      delete plotinfo.meeting_scripts.back();
      plotinfo.meeting_scripts.pop_back();
    }
  }

  scratch_roots roots_;
  scratch_working_folder cwd_;
  std::string command_line_;
  size_t map_buffers_ = 0, world_buffers_ = 0, texts_ = 0, scripts_ = 0;
  map_layer_bufferst *map_slots_[MAP_LAYER_BUFFER_SLOTS] = {};
  world_layer_bufferst *world_slot_ = nullptr;
};

// Checks one or two entries of each table as a sign that its filling step ran; the tables are not
// compared in full.
TEST_F(InitialPreparationTables, AreFilledAtStartUp)
{
  viewscreenst *top = get_top_screen();
  ASSERT_TRUE(initial_preparation());
  // An unchanged top screen shows that the request pushed nothing, which TearDown counts on
  // because it removes no screens.
  EXPECT_EQ(get_top_screen(), top);

  EXPECT_EQ(world.geometry_tables.profession_skills[PROFESSION_STONECUTTER], std::vector<int16_t>{SKILL_CUT_STONE});
  EXPECT_EQ(world.geometry_tables.profession_skills_secondary[PROFESSION_DOCTOR].size(), 4u);
  // Must hold before the next line follows the first pointer in the list.
  ASSERT_EQ(game.main_interface.button_help[0].size(), 1u);
  EXPECT_EQ(*game.main_interface.button_help[0][0], "Set digging orders.");
  const symbol_color_table &colors = game.main_interface.symbol_chooser.colors;
  const int32_t white = symbol_color_table::index(35, 9);
  // White has all three components at 255, so their sum is 765.
  EXPECT_EQ(colors.red[white] + colors.green[white] + colors.blue[white], 3 * 255);
}

}  // namespace
