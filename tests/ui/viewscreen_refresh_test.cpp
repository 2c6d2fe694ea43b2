// What a screen's construction and its return to the top redraw: the base
// rule, and the map viewport of the keepstead and adventure main screens.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "adventure/viewscreen_dungeonmode.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "render/layer_buffers.h"
#include "support/ui_fixture.h"

namespace {

// Puts two buffers of its own into slots 0 and 8 and empties the rest, so a redraw of the viewport
// shows as bit 1 in their flags. The global slots point into this object, so TearDown has to
// restore them before it is destroyed.
class screen_refresh : public ui_fixture {
 protected:
  map_layer_bufferst first, ninth;
  map_layer_bufferst *saved[MAP_LAYER_BUFFER_SLOTS] = {};
  // Copied when the fixture is constructed, before any test changes the menu.
  int32_t saved_menu = adventure.menu;

  void SetUp() override {
    ui_fixture::SetUp();
    for (int i = 0; i < MAP_LAYER_BUFFER_SLOTS; ++i) {
      saved[i] = gps.map_layer_buffer[i];
      gps.map_layer_buffer[i] = nullptr;
    }
    gps.map_layer_buffer[0] = &first;
    gps.map_layer_buffer[8] = &ninth;
  }
  void TearDown() override {
    for (int i = 0; i < MAP_LAYER_BUFFER_SLOTS; ++i) gps.map_layer_buffer[i] = saved[i];
    adventure.menu = saved_menu;
    ui_fixture::TearDown();
  }
  // Both buffers must be marked, so a refresh that reached only one slot would not count.
  bool viewport_marked() const { return (first.flags & 1) && (ninth.flags & 1); }
  void unmark() { first.flags = ninth.flags = 0; }
};

}  // namespace

TEST_F(screen_refresh, ConstructionRaisesTheRedrawToThreeButNeverLowersIt) {
  gps.redraw_level = 2;
  // Only the constructor's effect on the redraw level matters, so the screen is deleted at once.
  // The level works as a maximum with 3: 2 rises to 3, 4 stays.
  delete new viewscreen_stoutlingmodest();
  EXPECT_EQ(gps.redraw_level, 3);
  gps.redraw_level = 4;
  delete new viewscreen_stoutlingmodest();
  EXPECT_EQ(gps.redraw_level, 4);
}

TEST_F(screen_refresh, TheKeepsteadScreenRedrawsItsViewportUnlessItIsLeaving) {
  viewscreen_stoutlingmodest keepstead;
  // Clears the marks and the level after construction, so that what is seen below comes from
  // refresh alone.
  unmark();
  gps.redraw_level = 0;
  keepstead.refresh();
  EXPECT_EQ(gps.redraw_level, 3);
  EXPECT_TRUE(viewport_marked());

  unmark();
  keepstead.state = VIEWSCREEN_REMOVE;
  keepstead.refresh();
  EXPECT_FALSE(first.flags & 1) << "a screen about to go gets the base refresh only";
}

TEST_F(screen_refresh, TheAdventureScreenLeavesItsViewportUnderACoveringMenu) {
  viewscreen_dungeonmodest adventure_screen;
  struct row {
    int32_t menu;
    bool redrawn;
  };
  // Menus 7 and 25 keep the viewport from being marked; 0 and 14 let it be redrawn.
  for (row r : {row{7, false}, row{25, false}, row{0, true}, row{14, true}}) {
    SCOPED_TRACE(r.menu);
    adventure.menu = r.menu;
    unmark();
    adventure_screen.refresh();
    EXPECT_EQ(viewport_marked(), r.redrawn);
  }
}

TEST_F(screen_refresh, TheAdventureLogPictureComesBackAtFullScale) {
  viewscreen_dungeonmodest adventure_screen;
  image_layerst *saved_layer = gps.image_layer;
  struct row {
    uint8_t shown;
    uint8_t shown_after, redraw_after;
  };
  // A hidden picture is switched on and gets a redraw, while one already shown is only rescaled,
  // with redraw left at 0.
  for (row r : {row{0, 1, 1}, row{1, 1, 0}}) {
    // The cast makes the trace print a number, as a uint8_t would be streamed as a character.
    SCOPED_TRACE(int(r.shown));
    image_layerst layer;
    layer.scale_x = 40, layer.scale_y = 250;
    layer.shown = r.shown;
    gps.image_layer = &layer;
    adventure.menu = 26;
    adventure_screen.refresh();
    EXPECT_EQ(layer.scale_x, 100);
    EXPECT_EQ(layer.scale_y, 100);
    EXPECT_EQ(layer.shown, r.shown_after);
    EXPECT_EQ(layer.redraw, r.redraw_after) << "a picture already shown keeps its second switch";

    layer.scale_x = 40;
    adventure.menu = 7;
    adventure_screen.refresh();
    EXPECT_EQ(layer.scale_x, 40) << "other menus leave the picture alone";
  }
  // The layers lived inside the loop, so the pointer is cleared before the next refresh could
  // follow it.
  gps.image_layer = nullptr;
  adventure.menu = 25;
  adventure_screen.refresh();  // no picture: the base refresh only
  gps.image_layer = saved_layer;
}
