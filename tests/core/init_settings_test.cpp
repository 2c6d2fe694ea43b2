#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "core/enabler.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"

namespace {

// What the settings hand to the screen object, as the render area would
// receive it once registered.
uint8_t probe_palette[16][3];
bool probe_show_fps = false;

// Stands in for the render area's registration for the test's lifetime.
class screen_settings_probe {
public:
  screen_settings_probe() : saved_(init_callbacks) {
    std::memset(probe_palette, 0, sizeof probe_palette);
    probe_show_fps = false;
    init_callbacks.show_fps = [](bool on) { probe_show_fps = on; };
    init_callbacks.set_palette_component = [](int32_t colour, int32_t component, uint8_t value) {
      probe_palette[colour][component] = value;
    };
  }
  ~screen_settings_probe() { init_callbacks = saved_; }

private:
  init_callbacksst saved_;
};

// Makes the test thread the engine's main thread, as during start-up, so that
// the frame-cap setters act at once instead of waiting for a main loop.
class as_main_thread {
public:
  as_main_thread()
      : thread_(enabler.main_thread_id), frame_cap_(enabler.frame_cap),
        graphics_cap_(enabler.graphics_cap) {
    enabler.main_thread_id = current_thread_id();
  }
  ~as_main_thread() {
    enabler.main_thread_id = thread_;
    enabler.frame_cap = frame_cap_;
    enabler.graphics_cap = graphics_cap_;
  }

private:
  uint64_t thread_;
  float frame_cap_, graphics_cap_;
};

struct settings_files_test : ::testing::Test {
  scratch_roots roots;
  screen_settings_probe screen;
  void SetUp() override { init = initst(); }
};

}  // namespace

TEST(SettingsLine, NumbersReadLikeDecimalPrefixes) {
  struct casest {
    const char* text;
    int32_t value;
  };
  for (casest c : {casest{"640", 640}, {"  42px", 42}, {"-7", -7}, {"+5", 5}, {"abc", 0}, {"", 0},
                   {"99999999999", std::numeric_limits<int32_t>::max()},
                   {"-99999999999", std::numeric_limits<int32_t>::min()}}) {
    EXPECT_EQ(parse_settings_int(c.text), c.value) << c.text;
  }
}

TEST(InitSettings, ValuesMeetTheirBoundsAndWordsAreExact) {
  struct casest {
    const char* key;
    const char* value;
    int32_t initst::*field;
    int32_t expected;
  };
  for (casest c : {casest{"WINDOWEDX", "640", &initst::windowed_x, 912},
                   {"WINDOWEDY", "100", &initst::windowed_y, 552},
                   {"WINDOWEDX", "1500", &initst::windowed_x, 1500},
                   {"INTERFACE_SCALING_PERCENTAGE", "50", &initst::interface_scaling_percentage, 100},
                   {"INTERFACE_SCALING_PERCENTAGE", "900", &initst::interface_scaling_percentage, 400},
                   {"AVERAGE_TIME_BETWEEN_SONGS", "1000", &initst::average_time_between_songs, 600},
                   {"MAXIMUM_INTERFACE_PERCENTAGE", "0", &initst::max_interface_percentage, 1},
                   {"INTERFACE_SCALING_DESIRED_GRID_WIDTH", "50", &initst::desired_grid_width, 114},
                   {"INTERFACE_SCALING_DESIRED_GRID_HEIGHT", "999", &initst::desired_grid_height, 256},
                   {"KEY_HOLD_MS", "20", &initst::key_hold_ms, 100},
                   {"KEY_REPEAT_ACCEL_LIMIT", "0", &initst::key_repeat_accel_limit, 1},
                   {"KEY_REPEAT_ACCEL_START", "-3", &initst::key_repeat_accel_start, -3},
                   {"MACRO_MS", "-5", &initst::macro_ms, 1},
                   {"RECENTER_INTERFACE_SHUTDOWN_MS", "-1", &initst::recenter_interface_shutdown_ms, 0},
                   {"FULLSCREENX", "junk", &initst::fullscreen_x, 0},
                   {"WINDOWED", "PROMPT", &initst::windowed_mode, INIT_WINDOWED_PROMPT},
                   {"WINDOWED", "no", &initst::windowed_mode, INIT_WINDOWED_YES},
                   {"TEXTURE_PARAM", "LANCZOS", &initst::texture_filter, INIT_TEXTURE_FILTER_LANCZOS},
                   {"TEXTURE_PARAM", "BILINEAR", &initst::texture_filter, INIT_TEXTURE_FILTER_AUTO}}) {
    initst s;
    s.apply_setting(c.key, c.value);
    EXPECT_EQ(s.*c.field, c.expected) << c.key << ":" << c.value;
  }

  initst s;
  s.apply_setting("SOUND", "no");
  EXPECT_TRUE(s.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF));
  s.apply_setting("SOUND", "YES");
  EXPECT_FALSE(s.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF));
  s.apply_setting("USE_CLASSIC_ASCII", "YES");
  EXPECT_FALSE(s.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS));
  s.apply_setting("RESIZABLE", "NO");
  EXPECT_TRUE(s.display_flags.is_set(INIT_DISPLAY_FLAG_NOT_RESIZABLE));
  s.apply_setting("PRINT_MODE", "2D");
  EXPECT_TRUE(s.display_flags.is_set(INIT_DISPLAY_FLAG_SOFTWARE));
  s.apply_setting("PRINT_MODE", "VULKAN");
  EXPECT_TRUE(s.display_flags.is_set(INIT_DISPLAY_FLAG_SOFTWARE));
  s.apply_setting("FONT", "big.png");
  EXPECT_EQ(s.font.image_path, "data/art/big.png");
  s.apply_setting("UNKNOWN_KEY", "7");
  s.apply_setting("windowedx", "2000");
  EXPECT_EQ(s.windowed_x, 0);
}

TEST_F(settings_files_test, UserFileOverridesTheDefaultFileKeyByKey) {
  write_text_file(roots.install() / "data/init/init_default.txt",
                  "Defaults.\n[WINDOWEDX:1000]\r\n[WINDOWEDY:700]\n[TITLE_MUSIC:Deep Halls]\n[SOUND:NO]\n");
  write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWEDX:1200]\n[SOUND:YES]\n");
  write_text_file(roots.install() / "data/init/colors.txt", "[RED_R:300]\n[RED_G:20]\n[BLUE_B:-4]\n");
  write_text_file(roots.pref() / "prefs/colors.txt", "[RED_G:40]\n[PURPLE_R:9]\n[RED_X:9]\n");

  init.read_settings_files();
  EXPECT_EQ(init.windowed_x, 1200);
  EXPECT_EQ(init.windowed_y, 700);
  EXPECT_EQ(init.title_music, "Deep Halls");
  EXPECT_FALSE(init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF));
  EXPECT_FALSE(init.media_flags.is_set(INIT_MEDIA_FLAG_PORTABLE_MODE));

  // Components clamp to 0-255 rather than wrapping to their low byte.
  const int red = 4, blue = 1;
  EXPECT_EQ(probe_palette[red][0], 255);
  EXPECT_EQ(probe_palette[red][1], 40);
  EXPECT_EQ(probe_palette[blue][2], 0);
}

TEST_F(settings_files_test, WithoutAnyFileTheDefaultsStandAndTheWindowIsNotEmpty) {
  init.read_settings_files();
  EXPECT_FALSE(init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF));
  EXPECT_EQ(init.windowed_mode, INIT_WINDOWED_YES);
  EXPECT_EQ(init.windowed_x, INIT_MIN_WINDOWED_X);
  EXPECT_EQ(init.windowed_y, INIT_MIN_WINDOWED_Y);
  EXPECT_TRUE(init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS));
  EXPECT_EQ(probe_palette[15][0], 0);
}

TEST_F(settings_files_test, TextModeIsSwitchedOffWithAMessage) {
  write_text_file(roots.pref() / "prefs/init.txt", "[PRINT_MODE:TEXT]\n");
  testing::internal::CaptureStdout();
  init.read_settings_files();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(init.display_flags.is_set(INIT_DISPLAY_FLAG_TEXT));
  EXPECT_EQ(out, "Text mode is not supported for now\n");
}

TEST_F(settings_files_test, PortableMarkerInEitherRootMakesTheInstallFolderWin) {
  for (bool marker_in_install : {true, false}) {
    init = initst();
    std::filesystem::path marker = (marker_in_install ? roots.install() : roots.pref()) / "prefs/portable.txt";
    write_text_file(marker, "portable");
    write_text_file(roots.install() / "prefs/init.txt", "[WINDOWEDX:1111]\n");
    write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWEDX:2222]\n");
    init.read_settings_files();
    EXPECT_TRUE(init.media_flags.is_set(INIT_MEDIA_FLAG_PORTABLE_MODE));
    EXPECT_EQ(init.windowed_x, 1111) << marker;
    std::filesystem::remove(marker);
  }
}

TEST(InitSettings, FrameCapsAndTheCounterReachTheEngineAndScreen) {
  as_main_thread main_thread;
  screen_settings_probe screen;
  initst s;
  std::istringstream in("[FPS_CAP:0]\n[G_FPS_CAP:30]\n[FPS:YES]\n[G_FPS_CAP:-3]\n");
  s.read_settings_stream(in);
  EXPECT_EQ(s.fps_cap, 0);
  EXPECT_EQ(s.gfps_cap, -3);
  EXPECT_EQ(enabler.frame_cap, float(UNLIMITED_FRAME_CAP));
  EXPECT_EQ(enabler.graphics_cap, float(DEFAULT_GRAPHICS_CAP));
  EXPECT_TRUE(probe_show_fps);
}

TEST(InitSettings, ContentColumnsAreCentredWithTheLargerMarginLeft) {
  struct casest {
    int32_t columns, percentage, first, last;
  };
  initst saved = init;
  for (casest c : {casest{200, 75, 25, 174}, {300, 50, 75, 224}, {120, 1, 3, 116}, {100, 100, 0, 99},
                   {170, 100, 0, 169}, {201, 50, 44, 157}}) {
    init.grid_columns = c.columns;
    init.max_interface_percentage = c.percentage;
    int32_t first = -1, last = -1;
    get_content_column_range(first, last);
    EXPECT_EQ(first, c.first) << c.columns << " at " << c.percentage;
    EXPECT_EQ(last, c.last) << c.columns << " at " << c.percentage;
  }
  init = saved;
}

// The shipped files are what every player starts from.
TEST(InitSettings, ShippedDefaultFilesGiveAUsableWindowAndAFullPalette) {
  as_main_thread main_thread;
  screen_settings_probe screen;
  initst s;
  std::ifstream defaults(std::string(DV_SOURCE_DIR) + "/data/init/init_default.txt");
  ASSERT_TRUE(defaults.is_open());
  s.read_settings_stream(defaults);
  EXPECT_GE(s.windowed_x, INIT_MIN_WINDOWED_X);
  EXPECT_GE(s.windowed_y, INIT_MIN_WINDOWED_Y);
  EXPECT_FALSE(s.display_flags.is_set(INIT_DISPLAY_FLAG_TEXT));

  std::ifstream colors(std::string(DV_SOURCE_DIR) + "/data/init/colors.txt");
  ASSERT_TRUE(colors.is_open());
  initst::read_palette_stream(colors);
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 3; ++k) EXPECT_NE(probe_palette[c][k], 0) << "colour " << c << " component " << k;
}

// Start-up reaches the screen and the interface only through what their areas
// registered; with nothing registered it still reads everything and goes on.
TEST_F(settings_files_test, BeginAsksAndLoadsArtThroughTheRegisteredCallbacks) {
  static std::string asked;
  static void (*yes)() = nullptr;
  static int art_loads = 0;
  const bool fullscreen = enabler.fullscreen;
  const uint32_t flags = enabler.flags.load();
  write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWED:PROMPT]\n[FPS:YES]\n[RED_R:7]\n");

  init_callbacksst registered = init_callbacks;
  init_callbacks.ask_yes_no = [](const std::string& question, void (*on_yes)(), void (*)()) {
    asked = question;
    yes = on_yes;
  };
  init_callbacks.load_fonts_and_art = [] { ++art_loads; };
  enabler.fullscreen = false;
  init.begin();
  EXPECT_EQ(asked.rfind("Run in Fullscreen Mode?", 0), 0u) << asked;
  EXPECT_EQ(art_loads, 1);
  ASSERT_NE(yes, nullptr);
  yes();
  EXPECT_TRUE(enabler.fullscreen);

  init = initst();
  init_callbacks = init_callbacksst();
  enabler.fullscreen = false;
  init.begin();
  EXPECT_EQ(init.windowed_mode, INIT_WINDOWED_PROMPT);
  EXPECT_FALSE(enabler.fullscreen);
  EXPECT_NE(enabler.flags.load() & ENABLER_FLAG_BASIC_FONT, 0u);

  init_callbacks = registered;
  enabler.fullscreen = fullscreen;
  enabler.flags.store(flags);
}
