/*
 * Adds a screen whose first logic() call puts the next screen at the bottom of the stack, picked
 * by the game type, and marks itself for removal, without moving the world's clock.
 */
#include "persist/region_update_stand_in.h"

#include "core/enabler.h"
#include "core/game_mode.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_choose_start_site.h"
#include "screens/viewscreen_setupadventure.h"

void viewscreen_update_regionst::logic()
{
  enabler.flags |= ENABLER_FLAG_RENDER;
  if (gametype == GAME_TYPE_CHOICE_KEEPSTEAD) {
    add_viewscreen(new viewscreen_choose_start_sitest(), VIEWSCREEN_AT_BOTTOM, nullptr);
  } else {
    // Any game type other than the keepstead choice ends up here.
    add_viewscreen(new viewscreen_setupadventurest(), VIEWSCREEN_AT_BOTTOM, nullptr);
  }
  state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
}

viewscreen_update_regionst *open_region_update()
{
  auto *screen = new viewscreen_update_regionst();
  add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
  return screen;
}
