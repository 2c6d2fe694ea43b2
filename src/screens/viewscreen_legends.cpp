/*
 * Makes the legends browser and sets its leave handler, which opens the game type choice before
 * marking this screen for removal.
 */
#include "screens/viewscreen_legends.h"

#include "screens/viewscreen_choose_game_type.h"

viewscreen_legendsst::viewscreen_legendsst() : stand_in_screenst("Legends")
{
  on_leave = [this] {
    open_game_type_choice();
    state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
  };
}

viewscreen_legendsst *open_legends_browser()
{
  auto *screen = new viewscreen_legendsst();
  add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
  return screen;
}
