// The screen object's part of the engine settings, as the render area
// registers it: the frame-rate counter and the palette from colors.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "core/init.h"
#include "render/screen.h"

namespace {

// Keeps the screen object's palette and counter as they were found.
class saved_screen_settings {
public:
  saved_screen_settings() : show_fps_(gps.show_fps) {
    std::memcpy(palette_, gps.palette, sizeof palette_);
    std::memcpy(colors_, gps.colors, sizeof colors_);
  }
  ~saved_screen_settings() {
    std::memcpy(gps.palette, palette_, sizeof palette_);
    std::memcpy(gps.colors, colors_, sizeof colors_);
    gps.show_fps = show_fps_;
  }

private:
  uint8_t palette_[16][3];
  float colors_[16][3];
  bool show_fps_;
};

}  // namespace

TEST(ScreenSettings, PaletteComponentsAndTheCounterReachTheScreenObject) {
  saved_screen_settings saved;
  std::istringstream colors("[RED_R:300]\n[RED_G:40]\r\n[BLUE_B:-4]\n");
  initst::read_palette_stream(colors);
  const int red = 4, blue = 1;
  EXPECT_EQ(gps.palette[red][0], 255);
  EXPECT_FLOAT_EQ(gps.colors[red][0], 1.0f);
  EXPECT_EQ(gps.palette[red][1], 40);
  EXPECT_FLOAT_EQ(gps.colors[red][1], 40.0f / 255.0f);
  EXPECT_EQ(gps.palette[blue][2], 0);

  initst s;
  gps.show_fps = false;
  std::istringstream settings("[FPS:YES]\n");
  s.read_settings_stream(settings);
  EXPECT_TRUE(gps.show_fps);
}
