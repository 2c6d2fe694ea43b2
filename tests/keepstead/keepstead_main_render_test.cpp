// The keepstead main render's sub-screens: the open panels' screens in their
// fixed order, the task list alone while it is open, and the redraw asked for
// when the hover help box goes.
#include <gtest/gtest.h>

#include <vector>

#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_main_render.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "world/support/local_map.h"

namespace {

struct KeepsteadMainRender : local_map_test {
    scoped_screen grid{160, 50};
    keepstead_hooksst saved_hooks = keepstead_hooks;
    std::vector<int32_t> drawn;

    KeepsteadMainRender()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        game.main_interface.designation_tool = -1;
        keepstead_hooks.render_map_view = nullptr;
        for (int32_t k = 0; k < SUB_SCREEN_COUNT; ++k)
            keepstead_hooks.sub_screens[size_t(k)] = [this, k](int32_t, int32_t, uint32_t) { drawn.push_back(k); };
    }
    ~KeepsteadMainRender() override
    {
        keepstead_hooks = saved_hooks;
        game.main_interface.reset(0);
    }
};

TEST_F(KeepsteadMainRender, OpenPanelsAreDrawnInTheirOrderAndTheTaskListAlone)
{
    game_interfacest &gi = game.main_interface;
    viewscreen_stoutlingmodest screen(true);
    gi.symbol_chooser.is_open = 1;
    gi.stocks_panel.open = 1;
    gi.create_squad_panel.open = 1;
    gi.location_details_panel.open = 1;
    gi.location_assign_panel.open = 1;
    gi.vehicle_choice_panel.open = 1;
    gi.hauling_stop_conditions_panel.open = 1;
    render_keepstead_main(screen, 1000);
    EXPECT_EQ(drawn, (std::vector<int32_t>{SUB_SCREEN_LOCATION_PETITIONS, SUB_SCREEN_CREATE_SQUAD, SUB_SCREEN_STOCKS,
                                           SUB_SCREEN_HAULING_STOP_CONDITIONS, SUB_SCREEN_VEHICLE_CHOICE,
                                           SUB_SCREEN_LOCATION_DETAILS, SUB_SCREEN_SYMBOL_CHOOSER}))
        << "the squads screen's place shows the petitions; the details panel stands before the assignment";

    drawn.clear();
    gi.all_tasks_panel.open = 1;
    render_keepstead_main(screen, 1016);
    EXPECT_EQ(drawn, (std::vector<int32_t>{SUB_SCREEN_ALL_TASKS}));
    gi.all_tasks_panel.open = 0;
}

TEST_F(KeepsteadMainRender, AHelpBoxThatGoesHasTheScreenRedrawnOnce)
{
    game_interfacest &gi = game.main_interface;
    viewscreen_stoutlingmodest screen(true);
    gi.hover_help_last[0] = 12;  // a box was drawn last frame
    gps.redraw_level = 0;
    render_keepstead_main(screen, 5000);
    EXPECT_EQ(gps.redraw_level, 2);
    EXPECT_EQ(gi.hover_help_last[0], -1);
    gps.redraw_level = 0;
    render_keepstead_main(screen, 5016);
    EXPECT_EQ(gps.redraw_level, 0) << "nothing changed";
}

}  // namespace

// Every panel the keepstead screen can open has a drawing registered for its
// slot; a slot left empty is a panel the player never sees.
TEST(KeepsteadPanelDrawings, EveryOpenablePanelHasItsDrawing)
{
    const keepstead_hooksst hooks = default_keepstead_hooks();
    for (keepstead_sub_screen slot :
         {SUB_SCREEN_TRADE, SUB_SCREEN_BUILDING_ITEMS, SUB_SCREEN_DISPLAY_ITEMS, SUB_SCREEN_STOCKS,
          SUB_SCREEN_HAULING_STOP_CONDITIONS, SUB_SCREEN_VEHICLE_CHOICE, SUB_SCREEN_STOCKPILE_LINKS,
          SUB_SCREEN_STORAGE, SUB_SCREEN_PATROL_ROUTE, SUB_SCREEN_DEFEND_BURROWS, SUB_SCREEN_TRAINING_SPACE})
        EXPECT_TRUE(bool(hooks.sub_screens[size_t(slot)])) << int32_t(slot);
}
