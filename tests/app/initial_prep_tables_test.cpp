// The start-up preparation fills the profession skill lists, the button help
// table and the symbol colour table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/enabler.h"
#include "app/engine_main.h"
#include "app/initial_prep.h"
#include "keepstead/plotinfo.h"
#include "app/support/prep_state_guard.h"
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
  void SetUp() override
  {
    std::filesystem::create_directories(roots_.install() / "save/region3");
    const char *argv[] = {"delvenhall", "-gen", "3", "RANDOM", "NONE"};
    enabler.command_line = join_command_line(5, argv);
  }

  scratch_roots roots_;
  scratch_working_folder cwd_;
  prep_state_guard saved_;
};

TEST_F(InitialPreparationTables, AreFilledAtStartUp)
{
  viewscreenst *top = get_top_screen();
  ASSERT_TRUE(initial_preparation());
  EXPECT_EQ(get_top_screen(), top);

  EXPECT_EQ(world.geometry_tables.profession_skills[PROFESSION_STONECUTTER], std::vector<int16_t>{SKILL_CUT_STONE});
  EXPECT_EQ(world.geometry_tables.profession_skills_secondary[PROFESSION_DOCTOR].size(), 4u);
  ASSERT_EQ(game.main_interface.button_help[0].size(), 1u);
  EXPECT_EQ(*game.main_interface.button_help[0][0], "Set digging orders.");
  const symbol_color_table &colors = game.main_interface.symbol_chooser.colors;
  const int32_t white = symbol_color_table::index(35, 9);
  EXPECT_EQ(colors.red[white] + colors.green[white] + colors.blue[white], 3 * 255);
}

}  // namespace
