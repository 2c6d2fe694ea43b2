/*
 * Feeds [KEY:VALUE] text to initst and checks what comes out, from single values through streams
 * and whole files up to begin(). Results are read back from the object's fields and flags, from
 * probe globals filled through init_callbacks, from the enabler and from the error log on disk.
 * init, init_callbacks and enabler are shared by the whole process, so tests that change them
 * restore them or start by resetting them. The probe and the main-thread guard must exist before
 * the text is read, because colours, the FPS switch and the frame caps leave the settings object
 * during reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "test_paths.h"

namespace {

// What the settings hand to the screen object, as the render area would
// receive it once registered.
uint8_t probe_palette[16][3];
// Has static storage, like the palette above, because the lambdas that write to it capture
// nothing.
bool probe_show_fps = false;

// Stands in for the render area's registration for the test's lifetime.
class screen_settings_probe {
public:
  // saved_ is copied in the initialiser list, before the body replaces two of the callbacks. The
  // other callbacks keep whatever was registered.
  screen_settings_probe() : saved_(init_callbacks) {
    // Zero marks a component that was not written. The tests on missing files and on the shipped
    // palette rely on this starting state.
    std::memset(probe_palette, 0, sizeof probe_palette);
    probe_show_fps = false;
    init_callbacks.show_fps = [](bool on) { probe_show_fps = on; };
    // The row is the palette colour and the column the component: 0 red, 1 green, 2 blue. Both
    // indexes are used as given, so callers must stay within 0-15 and 0-2.
    init_callbacks.set_palette_component = [](int32_t colour, int32_t component, uint8_t value) {
      probe_palette[colour][component] = value;
    };
  }
  // Puts back the whole struct, so callbacks that a test itself replaced while the probe was alive
  // are undone too.
  ~screen_settings_probe() { init_callbacks = saved_; }

private:
  init_callbacksst saved_;
};

// Makes the test thread the engine's main thread, as during start-up, so that
// the frame-cap setters act at once instead of waiting for a main loop.
class as_main_thread {
public:
  // The caps are saved along with the thread id because reading FPS_CAP or G_FPS_CAP under this
  // guard changes the engine's own values.
  as_main_thread()
      : thread_(enabler.main_thread_id), frame_cap_(enabler.frame_cap),
        graphics_cap_(enabler.graphics_cap) {
    // Must follow the initialisers, which have already kept the old id for the destructor.
    enabler.main_thread_id = current_thread_id();
  }
  ~as_main_thread() {
    // The caps are assigned directly rather than through their setters, so restoring them does not
    // depend on which thread id is in force.
    enabler.main_thread_id = thread_;
    enabler.frame_cap = frame_cap_;
    enabler.graphics_cap = graphics_cap_;
  }

private:
  uint64_t thread_;
  float frame_cap_, graphics_cap_;
};

// Gives each test scratch folders, a screen probe and a default init. The reset happens in SetUp
// only, so what a test leaves in init stays there until something else resets it.
struct settings_files_test : ::testing::Test {
  scratch_roots roots;
  screen_settings_probe screen;
  void SetUp() override { init = initst(); }
};

}  // namespace

// Leading blanks and a sign are accepted, reading stops at the first character that is not a
// digit, and text without digits gives 0. So "  42px" reads as 42 and "abc" as 0.
TEST(SettingsLine, NumbersReadLikeDecimalPrefixes) {
  struct casest {
    const char* text;
    int32_t value;
  };
  for (casest c : {casest{"640", 640}, {"  42px", 42}, {"-7", -7}, {"+5", 5}, {"abc", 0}, {"", 0},
                   {"99999999999", std::numeric_limits<int32_t>::max()},
                   {"-99999999999", std::numeric_limits<int32_t>::min()},
                   // One past either end saturates rather than wrapping round.
                   {"2147483647", std::numeric_limits<int32_t>::max()},
                   {"2147483648", std::numeric_limits<int32_t>::max()},
                   {"-2147483648", std::numeric_limits<int32_t>::min()},
                   {"-2147483649", std::numeric_limits<int32_t>::min()}}) {
    EXPECT_EQ(parse_settings_int(c.text), c.value) << c.text;
  }
}

// Numbers outside a key's range are moved to the nearest bound, while words must match in spelling
// and case. A word that a multiple-choice key does not know leaves the field alone, which in a
// fresh object means its default.
TEST(InitSettings, ValuesMeetTheirBoundsAndWordsAreExact) {
  struct casest {
    const char* key;
    const char* value;
    // A pointer to member lets one table name different int32_t fields; s.*c.field below picks the
    // field out of the object under test.
    int32_t initst::*field;
    int32_t expected;
  };
  // WINDOWEDX 640 is raised to 912 but 1500 passes. FULLSCREENX "junk" parses to 0 and has no
  // bound to move it. Lower-case "no" is not the word NO, so windowed_mode stays at
  // INIT_WINDOWED_YES.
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
                   {"KEY_REPEAT_ACCEL_START", "-3", &initst::key_repeat_accel_start, 1},
                   {"MACRO_MS", "-5", &initst::macro_ms, 1},
                   {"RECENTER_INTERFACE_SHUTDOWN_MS", "-1", &initst::recenter_interface_shutdown_ms, 0},
                   {"FULLSCREENX", "junk", &initst::fullscreen_x, 0},
                   {"WINDOWED", "PROMPT", &initst::windowed_mode, INIT_WINDOWED_PROMPT},
                   {"WINDOWED", "no", &initst::windowed_mode, INIT_WINDOWED_YES},
                   {"TEXTURE_PARAM", "LANCZOS", &initst::texture_filter, INIT_TEXTURE_FILTER_LANCZOS},
                   {"TEXTURE_PARAM", "BILINEAR", &initst::texture_filter, INIT_TEXTURE_FILTER_AUTO}}) {
    // A new object for each row keeps one row's value from passing for the result of the next,
    // since several rows share a field.
    initst s;
    s.apply_setting(c.key, c.value);
    EXPECT_EQ(s.*c.field, c.expected) << c.key << ":" << c.value;
  }

  initst s;
  // Lower-case "no" still switches sound off: this key looks for YES and takes other words as off,
  // unlike WINDOWED above, which ignores words it does not know.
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
  // VULKAN is not a known print mode, so the software flag set by 2D must survive it.
  s.apply_setting("PRINT_MODE", "VULKAN");
  EXPECT_TRUE(s.display_flags.is_set(INIT_DISPLAY_FLAG_SOFTWARE));
  // The setting holds a bare file name; the art folder is put in front of it when it is applied.
  s.apply_setting("FONT", "big.png");
  EXPECT_EQ(s.font.image_path, "data/art/big.png");
  // Neither line may change anything: the first key is unknown and the second is in the wrong
  // case. windowed_x is still 0, the raw default, because the 912 minimum is applied when
  // WINDOWEDX is read and not when the object is built.
  s.apply_setting("UNKNOWN_KEY", "7");
  s.apply_setting("windowedx", "2000");
  EXPECT_EQ(s.windowed_x, 0);
}

// The install file is read first and the user's file over it. WINDOWEDX goes from 1000 to 1200 and
// SOUND from NO to YES, while WINDOWEDY and TITLE_MUSIC, missing from the user's file, keep 700
// and "Deep Halls".
TEST_F(settings_files_test, UserFileOverridesTheDefaultFileKeyByKey) {
  // Also covers text outside brackets, a carriage return before the line end and a value with a
  // space in it.
  write_text_file(roots.install() / "data/init/init_default.txt",
                  "Defaults.\n[WINDOWEDX:1000]\r\n[WINDOWEDY:700]\n[TITLE_MUSIC:Deep Halls]\n[SOUND:NO]\n");
  write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWEDX:1200]\n[SOUND:YES]\n");
  write_text_file(roots.install() / "data/init/colors.txt", "[RED_R:300]\n[RED_G:20]\n[BLUE_B:-4]\n");
  // PURPLE is no palette colour and X no component; the components checked below must come out as
  // though those two lines were absent. RED_G replaces the 20 from the install file with 40.
  write_text_file(roots.pref() / "prefs/colors.txt", "[RED_G:40]\n[PURPLE_R:9]\n[RED_X:9]\n");

  init.read_settings_files();
  EXPECT_EQ(init.windowed_x, 1200);
  EXPECT_EQ(init.windowed_y, 700);
  EXPECT_EQ(init.title_music, "Deep Halls");
  EXPECT_FALSE(init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF));
  // No marker file was written, so the user's folder takes precedence here; the portable test
  // below covers the opposite case.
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
  // A fresh object has a width and height of 0. With no file to set them, read_settings_files
  // itself has to raise both to the minimum, which read_settings_stream alone does not do.
  EXPECT_EQ(init.windowed_x, INIT_MIN_WINDOWED_X);
  EXPECT_EQ(init.windowed_y, INIT_MIN_WINDOWED_Y);
  EXPECT_TRUE(init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS));
  // With no colours file the probe still shows the zero it was cleared to.
  EXPECT_EQ(probe_palette[15][0], 0);
}

// PRINT_MODE:TEXT does set the flag when its line is applied; read_settings_files then clears it
// and prints the message. Reading the same line through read_settings_stream leaves the flag set.
TEST_F(settings_files_test, TextModeIsSwitchedOffWithAMessage) {
  write_text_file(roots.pref() / "prefs/init.txt", "[PRINT_MODE:TEXT]\n");
  // Capturing has to begin before the read, which is when the message is printed. The exact
  // comparison below also means that nothing else may go to standard output.
  testing::internal::CaptureStdout();
  init.read_settings_files();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(init.display_flags.is_set(INIT_DISPLAY_FLAG_TEXT));
  EXPECT_EQ(out, "Text mode is not supported for now\n");
}

// Both roots hold a user file, with 1111 in the install folder and 2222 in the preference folder,
// so the resulting width tells which one had the last word.
TEST_F(settings_files_test, PortableMarkerInEitherRootMakesTheInstallFolderWin) {
  for (bool marker_in_install : {true, false}) {
    // Without this reset the 1111 and the portable flag from the first pass would still be there
    // and the second pass would prove nothing.
    init = initst();
    std::filesystem::path marker = (marker_in_install ? roots.install() : roots.pref()) / "prefs/portable.txt";
    write_text_file(marker, "portable");
    write_text_file(roots.install() / "prefs/init.txt", "[WINDOWEDX:1111]\n");
    write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWEDX:2222]\n");
    init.read_settings_files();
    EXPECT_TRUE(init.media_flags.is_set(INIT_MEDIA_FLAG_PORTABLE_MODE));
    EXPECT_EQ(init.windowed_x, 1111) << marker;
    // Removed so that the second pass has a marker in the preference folder alone.
    std::filesystem::remove(marker);
  }
}

TEST(InitSettings, FrameCapsAndTheCounterReachTheEngineAndScreen) {
  as_main_thread main_thread;
  screen_settings_probe screen;
  initst s;
  // Lines are applied in order and the last one for a key wins: G_FPS_CAP is first 30, then 0,
  // which is raised to 5. FPS_CAP -1 is raised to 5 as well.
  std::istringstream in("[FPS_CAP:-1]\n[G_FPS_CAP:30]\n[FPS:YES]\n[G_FPS_CAP:0]\n");
  s.read_settings_stream(in);
  // Held to the settings window's 5 to 1000, like every other reader of the caps.
  EXPECT_EQ(s.fps_cap, 5);
  EXPECT_EQ(s.gfps_cap, 5);
  // The comparison can be exact because 5 has an exact float representation.
  EXPECT_EQ(enabler.frame_cap, 5.0f);
  EXPECT_EQ(enabler.graphics_cap, 5.0f);
  EXPECT_TRUE(probe_show_fps);
}

// The width is the percentage of the columns, but at least 114 or the whole grid if that is
// narrower. For 200 at 75 it is 150, leaving 50 to split into 25 each side: 25 to 174. For 201 at
// 50 it is 100, raised to 114; the 87 left over split into 44 on the left and 43 on the right,
// giving 44 to 157.
TEST(InitSettings, ContentColumnsAreCentredWithTheLargerMarginLeft) {
  struct casest {
    int32_t columns, percentage, first, last;
  };
  // get_content_column_range takes its input from the global init, so the test has to change that
  // object and put it back.
  initst saved = init;
  for (casest c : {casest{200, 75, 25, 174}, {300, 50, 75, 224}, {120, 1, 3, 116}, {100, 100, 0, 99},
                   {170, 100, 0, 169}, {201, 50, 44, 157}}) {
    init.grid_columns = c.columns;
    init.max_interface_percentage = c.percentage;
    // No expected column is negative, so a call that failed to write its results would show up.
    int32_t first = -1, last = -1;
    get_content_column_range(first, last);
    EXPECT_EQ(first, c.first) << c.columns << " at " << c.percentage;
    EXPECT_EQ(last, c.last) << c.columns << " at " << c.percentage;
  }
  init = saved;
}

// The shipped files are what every player starts from.
TEST(InitSettings, ShippedDefaultFilesGiveAUsableWindowAndAFullPalette) {
  // Reading settings can change the engine's frame caps; the guard puts them back when the test
  // ends.
  as_main_thread main_thread;
  screen_settings_probe screen;
  initst s;
  std::ifstream defaults(std::string(DV_SOURCE_DIR) + "/data/init/init_default.txt");
  // Stops here if the file is missing, as the checks below would otherwise fail on a bare object
  // and hide the real cause.
  ASSERT_TRUE(defaults.is_open());
  s.read_settings_stream(defaults);
  // The object starts at 0 and read_settings_stream does not fill in a minimum, so these two
  // checks also prove that the shipped file sets both sizes.
  EXPECT_GE(s.windowed_x, INIT_MIN_WINDOWED_X);
  EXPECT_GE(s.windowed_y, INIT_MIN_WINDOWED_Y);
  EXPECT_FALSE(s.display_flags.is_set(INIT_DISPLAY_FLAG_TEXT));

  std::ifstream colors(std::string(DV_SOURCE_DIR) + "/data/init/colors.txt");
  ASSERT_TRUE(colors.is_open());
  // Needs no settings object: the colours leave only through set_palette_component, into the
  // probe.
  initst::read_palette_stream(colors);
  // A component still at 0 counts as not supplied. The shipped palette therefore has to keep all
  // 48 components above 0; a pure black would fail here.
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 3; ++k) EXPECT_NE(probe_palette[c][k], 0) << "colour " << c << " component " << k;
}

// Start-up reaches the screen and the interface only through what their areas
// registered; with nothing registered it still reads everything and goes on.
TEST_F(settings_files_test, BeginAsksAndLoadsArtThroughTheRegisteredCallbacks) {
  // Static because the callbacks below capture nothing, yet must pass the question, the answer
  // function and the count back to the test.
  static std::string asked;
  static void (*yes)() = nullptr;
  static int art_loads = 0;
  const bool fullscreen = enabler.fullscreen;
  const uint32_t flags = enabler.flags.load();
  write_text_file(roots.pref() / "prefs/init.txt", "[WINDOWED:PROMPT]\n[FPS:YES]\n[RED_R:7]\n");

  // Taken after the fixture installed its probe, so putting this copy back also brings the probe's
  // callbacks back.
  init_callbacksst registered = init_callbacks;
  // Keeps the "yes" function instead of calling it, so the test can check the question first and
  // then answer it. The "no" function is not needed.
  init_callbacks.ask_yes_no = [](const std::string& question, void (*on_yes)(), void (*)()) {
    asked = question;
    yes = on_yes;
  };
  init_callbacks.load_fonts_and_art = [] { ++art_loads; };
  enabler.fullscreen = false;
  init.begin();
  // rfind with position 0 finds the text only at the very start, so this is a "starts with" check
  // and the wording after the path stays free.
  EXPECT_EQ(asked.rfind("Run in Fullscreen Mode?  You can set your preferences in " +
                            (roots.pref() / "prefs/init.txt").string() + ".  ",
                        0),
            0u)
      << asked;
  EXPECT_EQ(art_loads, 1);
  // The pointer is called next, so a null one has to end the test here.
  ASSERT_NE(yes, nullptr);
  yes();
  EXPECT_TRUE(enabler.fullscreen);

  // Second run, with an empty callback struct: nobody can be asked, so fullscreen stays off, while
  // INIT_WINDOWED_PROMPT proves that the file was still read.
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

namespace {

// One field of the settings object as text, so numbers, bits and names share
// one table.
using init_field = std::string (*)(const initst&);
// The member is a template argument, so each instance is an ordinary function that fits init_field
// and can sit in a table without any captured state.
template <int32_t initst::*F>
std::string number_of(const initst& s) {
  return std::to_string(s.*F);
}
template <int32_t bit>
std::string display_bit(const initst& s) {
  return s.display_flags.is_set(bit) ? "set" : "clear";
}
template <int32_t bit>
std::string media_bit(const initst& s) {
  return s.media_flags.is_set(bit) ? "set" : "clear";
}

}  // namespace

// init.txt as one table: the defaults of a fresh object, every number key one
// below, at, and one past each of its bounds (unbounded keys pass any value),
// and every word key with each of its words and one it does not know, read
// through the line reader.
TEST(InitSettings, EveryKeyAtItsBoundsAndWithEveryWord) {
  // The FPS rows are judged by the probe, since that setting goes to the screen callback.
  screen_settings_probe screen;
  struct bounded_key {
    const char* key;
    init_field field;
    int32_t low, high;  // INT32_MIN / INT32_MAX: no bound on that side
    // May lie outside the bounds: WINDOWEDX starts at 0 although the least value it accepts is
    // 912, because bounds are applied when a key is read.
    int32_t default_value;
  };
  // These two mark a missing bound and are not themselves used as test values.
  constexpr int32_t NONE_LOW = std::numeric_limits<int32_t>::min();
  constexpr int32_t NONE_HIGH = std::numeric_limits<int32_t>::max();
  const bounded_key numbers[] = {
      {"WINDOWEDX", number_of<&initst::windowed_x>, 912, NONE_HIGH, 0},
      {"WINDOWEDY", number_of<&initst::windowed_y>, 552, NONE_HIGH, 0},
      {"FULLSCREENX", number_of<&initst::fullscreen_x>, NONE_LOW, NONE_HIGH, 0},
      {"FULLSCREENY", number_of<&initst::fullscreen_y>, NONE_LOW, NONE_HIGH, 0},
      {"MAXIMUM_INTERFACE_PERCENTAGE", number_of<&initst::max_interface_percentage>, 1, 100, 100},
      {"INTERFACE_SCALING_DESIRED_GRID_WIDTH", number_of<&initst::desired_grid_width>, 114, 768, 170},
      {"INTERFACE_SCALING_DESIRED_GRID_HEIGHT", number_of<&initst::desired_grid_height>, 46, 256, 64},
      {"INTERFACE_SCALING_PERCENTAGE", number_of<&initst::interface_scaling_percentage>, 100, 400, 100},
      {"MASTER_VOLUME", number_of<&initst::master_volume>, 0, 255, 255},
      {"MUSIC_VOLUME", number_of<&initst::music_volume>, 0, 255, 255},
      {"AMBIENCE_VOLUME", number_of<&initst::ambience_volume>, 0, 255, 230},
      {"SFX_VOLUME", number_of<&initst::sfx_volume>, 0, 255, 204},
      {"MUSIC_VOLUME_ADV", number_of<&initst::music_volume_adv>, 0, 255, 255},
      {"AMBIENCE_VOLUME_ADV", number_of<&initst::ambience_volume_adv>, 0, 255, 255},
      {"SFX_VOLUME_ADV", number_of<&initst::sfx_volume_adv>, 0, 255, 255},
      {"AVERAGE_TIME_BETWEEN_SONGS", number_of<&initst::average_time_between_songs>, 10, 600, 240},
      {"KEY_HOLD_MS", number_of<&initst::key_hold_ms>, 100, 20000, 150},
      {"KEY_REPEAT_MS", number_of<&initst::key_repeat_ms>, 100, 20000, 150},
      {"KEY_REPEAT_ACCEL_LIMIT", number_of<&initst::key_repeat_accel_limit>, 1, 100, 1},
      {"KEY_REPEAT_ACCEL_START", number_of<&initst::key_repeat_accel_start>, 1, 1000, 10},
      {"MACRO_MS", number_of<&initst::macro_ms>, 1, 2000, 75},
      {"RECENTER_INTERFACE_SHUTDOWN_MS", number_of<&initst::recenter_interface_shutdown_ms>, 0, 2000, 0},
  };
  // lines may hold several settings, applied in order, so a case can first move a field off its
  // default and then try another word.
  struct line_case {
    std::string lines;
    init_field field;
    std::string expected;
  };
  std::vector<line_case> cases;
  for (const bounded_key& k : numbers) {
    // No lines at all: the field must hold its default.
    cases.push_back({"", k.field, std::to_string(k.default_value)});
    // Unbounded sides are probed with values far from the default.
    const int32_t low = k.low == NONE_LOW ? -5000 : k.low;
    const int32_t high = k.high == NONE_HIGH ? 70000 : k.high;
    // What the value one past the bound should become. MASTER_VOLUME, 0 to 255, turns -1 into 0
    // and 256 into 255; FULLSCREENX, with no bounds, keeps -5001 and 70001. Substituting -5000 and
    // 70000 for the missing bounds also keeps low - 1 and high + 1 from overflowing.
    const int32_t below = k.low == NONE_LOW ? low - 1 : low;
    const int32_t above = k.high == NONE_HIGH ? high + 1 : high;
    const std::string key = std::string("[") + k.key + ":";
    cases.push_back({key + std::to_string(low - 1) + "]", k.field, std::to_string(below)});
    cases.push_back({key + std::to_string(low) + "]", k.field, std::to_string(low)});
    cases.push_back({key + std::to_string(high) + "]", k.field, std::to_string(high)});
    cases.push_back({key + std::to_string(high + 1) + "]", k.field, std::to_string(above)});
  }

  const init_field windowed = number_of<&initst::windowed_mode>;
  const init_field filter = number_of<&initst::texture_filter>;
  const init_field not_resizable = display_bit<INIT_DISPLAY_FLAG_NOT_RESIZABLE>;
  const init_field software = display_bit<INIT_DISPLAY_FLAG_SOFTWARE>;
  const init_field text_mode = display_bit<INIT_DISPLAY_FLAG_TEXT>;
  const init_field graphics = display_bit<INIT_DISPLAY_FLAG_USE_GRAPHICS>;
  const init_field scaling = display_bit<INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID>;
  const init_field logos = display_bit<INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS>;
  const init_field sound_off = media_bit<INIT_MEDIA_FLAG_SOUND_OFF>;
  const init_field compressed = media_bit<INIT_MEDIA_FLAG_COMPRESSED_SAVES>;
  const init_field all_errorlogs = media_bit<INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS>;
  const init_field portable = media_bit<INIT_MEDIA_FLAG_PORTABLE_MODE>;
  const init_field basic_font = [](const initst& s) { return s.basic_font.image_path; };
  const init_field font = [](const initst& s) { return s.font.image_path; };
  const init_field full_font = [](const initst& s) { return s.full_font.image_path; };
  const init_field title_music = [](const initst& s) { return s.title_music; };
  // Ignores the object and reads the probe, as the FPS switch is observed only through the
  // callback.
  const init_field fps_shown = [](const initst&) { return std::string(probe_show_fps ? "shown" : "hidden"); };
  // Two-line cases tell "left alone" from "reset". PROMPT followed by MAYBE stays 2, so unknown
  // words are ignored there. On/off keys fall to one side instead: RESIZABLE:OFF after NO makes
  // the window resizable again, because only NO forbids it.
  const line_case words[] = {
      {"", windowed, "0"},
      {"[WINDOWED:NO]", windowed, "1"},
      {"[WINDOWED:PROMPT]", windowed, "2"},
      {"[WINDOWED:NO]\n[WINDOWED:YES]", windowed, "0"},
      {"[WINDOWED:PROMPT]\n[WINDOWED:MAYBE]", windowed, "2"},
      {"", filter, "0"},
      {"[TEXTURE_PARAM:NEAREST]", filter, "1"},
      {"[TEXTURE_PARAM:LANCZOS]", filter, "2"},
      {"[TEXTURE_PARAM:NEAREST]\n[TEXTURE_PARAM:AUTO]", filter, "0"},
      {"[TEXTURE_PARAM:NEAREST]\n[TEXTURE_PARAM:BILINEAR]", filter, "1"},
      {"", not_resizable, "clear"},
      {"[RESIZABLE:NO]", not_resizable, "set"},
      {"[RESIZABLE:NO]\n[RESIZABLE:YES]", not_resizable, "clear"},
      {"[RESIZABLE:NO]\n[RESIZABLE:OFF]", not_resizable, "clear"},
      {"", software, "clear"},
      {"[PRINT_MODE:SOFTWARE]", software, "set"},
      {"[PRINT_MODE:2D]", software, "set"},
      {"[PRINT_MODE:2D]\n[PRINT_MODE:AUTO]", software, "clear"},
      {"[PRINT_MODE:SOFTWARE]\n[PRINT_MODE:STANDARD]", software, "clear"},
      {"[PRINT_MODE:2D]\n[PRINT_MODE:VULKAN]", software, "set"},
      {"[PRINT_MODE:VULKAN]", software, "clear"},
      {"", text_mode, "clear"},
      {"[PRINT_MODE:TEXT]", text_mode, "set"},  // refused later, by the file reading
      {"[PRINT_MODE:TEXT]", software, "clear"},
      {"", sound_off, "clear"},
      {"[SOUND:NO]", sound_off, "set"},
      {"[SOUND:OFF]", sound_off, "set"},
      {"[SOUND:NO]\n[SOUND:YES]", sound_off, "clear"},
      {"", compressed, "clear"},
      {"[COMPRESSED_SAVES:YES]", compressed, "set"},
      {"[COMPRESSED_SAVES:YES]\n[COMPRESSED_SAVES:NO]", compressed, "clear"},
      {"[COMPRESSED_SAVES:YES]\n[COMPRESSED_SAVES:yes]", compressed, "clear"},
      {"", graphics, "set"},
      {"[USE_CLASSIC_ASCII:YES]", graphics, "clear"},
      {"[USE_CLASSIC_ASCII:YES]\n[USE_CLASSIC_ASCII:NO]", graphics, "set"},
      {"[USE_CLASSIC_ASCII:YES]\n[USE_CLASSIC_ASCII:OFF]", graphics, "set"},
      {"", scaling, "set"},
      {"[INTERFACE_SCALING_TO_DESIRED_GRID:NO]", scaling, "clear"},
      {"[INTERFACE_SCALING_TO_DESIRED_GRID:NO]\n[INTERFACE_SCALING_TO_DESIRED_GRID:YES]", scaling, "set"},
      {"[INTERFACE_SCALING_TO_DESIRED_GRID:OFF]", scaling, "clear"},
      {"", logos, "set"},
      {"[TITLE_SHOW_GRAPHICS_LOGOS:NO]", logos, "clear"},
      {"[TITLE_SHOW_GRAPHICS_LOGOS:NO]\n[TITLE_SHOW_GRAPHICS_LOGOS:YES]", logos, "set"},
      {"[TITLE_SHOW_GRAPHICS_LOGOS:OFF]", logos, "clear"},
      {"", all_errorlogs, "clear"},
      {"[DISPLAY_ALL_ERRORLOGS:YES]", all_errorlogs, "set"},
      {"[DISPLAY_ALL_ERRORLOGS:YES]\n[DISPLAY_ALL_ERRORLOGS:OFF]", all_errorlogs, "clear"},
      {"", portable, "clear"},
      {"[FPS:YES]", fps_shown, "shown"},
      {"[FPS:YES]\n[FPS:NO]", fps_shown, "hidden"},
      {"[FPS:YES]\n[FPS:OFF]", fps_shown, "hidden"},
      {"", basic_font, "data/art/curses_640x300.png"},
      {"", font, "data/art/curses_640x300.png"},
      {"", full_font, "data/art/curses_640x300.png"},
      {"[BASIC_FONT:basic.png]", basic_font, "data/art/basic.png"},
      {"[BASIC_FONT:basic.png]", font, "data/art/curses_640x300.png"},
      {"[FULLFONT:full.png]", full_font, "data/art/full.png"},
      {"[FULLFONT:full.png]", font, "data/art/curses_640x300.png"},
      {"[FONT:mid.png]", font, "data/art/mid.png"},
      {"", title_music, ""},
      {"[TITLE_MUSIC:Deep Halls]", title_music, "Deep Halls"},
  };
  cases.insert(cases.end(), std::begin(words), std::end(words));

  for (const line_case& c : cases) {
    // The probe outlives each case's object, so a "shown" from one FPS case would otherwise leak
    // into the next.
    probe_show_fps = false;
    initst s;
    // The added newline ends the last setting; for a defaults case the reader sees one blank line,
    // which must change nothing.
    std::istringstream in(c.lines + "\n");
    s.read_settings_stream(in);
    EXPECT_EQ(c.field(s), c.expected) << "after \"" << c.lines << "\"";
  }
}

// colors.txt: every component of every palette colour, in palette order, at
// -1, 0, 255 and 256. Values outside 0-255 are clamped rather than cut to
// their low byte, which would turn 256 into black.
TEST(InitSettings, EveryPaletteComponentAtItsBounds) {
  screen_settings_probe screen;
  // The position in this list is the palette index, so RED is row 4 and BLUE row 1 of the probe.
  const char* names[16] = {"BLACK", "BLUE",   "GREEN",    "CYAN",   "RED", "MAGENTA", "BROWN",  "LGRAY",
                           "DGRAY", "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE"};
  // Each pair is the value written in the file and the byte expected in the palette; 77 checks
  // that a value within the range passes unchanged.
  const std::pair<int32_t, uint8_t> values[] = {{-1, 0}, {0, 0}, {255, 255}, {256, 255}, {77, 77}};
  for (int colour = 0; colour < 16; ++colour) {
    for (int component = 0; component < 3; ++component) {
      for (auto [value, stored] : values) {
        // 99 is none of the expected results, so both a write that never came and a write to the
        // wrong cell can be seen.
        std::memset(probe_palette, 99, sizeof probe_palette);
        // Indexing the literal picks one letter. Colour 4, component 1 and value 256 give
        // "[RED_G:256]", which must store 255 in probe_palette[4][1].
        std::istringstream in(std::string("[") + names[colour] + "_" + "RGB"[component] + ":" +
                              std::to_string(value) + "]\n");
        initst::read_palette_stream(in);
        // Looks at all 48 cells: the one addressed holds the stored value and the other 47 still
        // hold 99.
        for (int c = 0; c < 16; ++c)
          for (int k = 0; k < 3; ++k)
            EXPECT_EQ(probe_palette[c][k], c == colour && k == component ? stored : 99)
                << names[colour] << " " << "RGB"[component] << ":" << value << " -> colour " << c << "/" << k;
      }
    }
  }
}

namespace {

// Returns an empty string when there is no log file, which is how the last check in this file
// recognises that nothing was reported.
std::string errorlog_text() {
  std::ifstream in(ERRORLOG_FILE_NAME, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A value outside the range the settings window offers is brought into it with
// one line naming the key, the value read and the value used; a word the key
// does not know is reported and the setting keeps its value.
TEST(InitSettings, OutOfRangeValuesAndUnknownWordsAreReported) {
  // Starts without a log, so lines left by earlier tests cannot satisfy the searches below.
  std::filesystem::remove(ERRORLOG_FILE_NAME);
  as_main_thread main_thread;
  screen_settings_probe screen;
  initst s;
  // The two caps get different bad values, 0 and -1, so the search for the FPS_CAP line cannot be
  // met by the text of the G_FPS_CAP line.
  std::istringstream in(
      "[G_FPS_CAP:0]\n[FPS_CAP:-1]\n[MUSIC_VOLUME:300]\n[SFX_VOLUME:-4]\n[KEY_HOLD_MS:2147483647]\n"
      "[MACRO_MS:2147483647]\n[WINDOWED:MAYBE]\n[WINDOWEDX:640]\n[MASTER_VOLUME:200]\n");
  s.read_settings_stream(in);
  EXPECT_EQ(s.music_volume, 255);
  EXPECT_EQ(s.sfx_volume, 0);
  EXPECT_EQ(s.key_hold_ms, 20000);
  EXPECT_EQ(s.macro_ms, 2000);
  EXPECT_EQ(s.windowed_mode, INIT_WINDOWED_YES);
  EXPECT_EQ(s.master_volume, 200);
  const std::string log = errorlog_text();
  // Each line is searched for separately, so their order does not matter. WINDOWEDX has no upper
  // bound and so gets the "below the least allowed value" wording instead of a range.
  for (const char* line : {"G_FPS_CAP:0 is outside 5 to 1000; 5 is used.\n",
                           "FPS_CAP:-1 is outside 5 to 1000; 5 is used.\n",
                           "MUSIC_VOLUME:300 is outside 0 to 255; 255 is used.\n",
                           "SFX_VOLUME:-4 is outside 0 to 255; 0 is used.\n",
                           "KEY_HOLD_MS:2147483647 is outside 100 to 20000; 20000 is used.\n",
                           "MACRO_MS:2147483647 is outside 1 to 2000; 2000 is used.\n",
                           "WINDOWED:MAYBE is not a value this setting knows; the setting is left as it was.\n",
                           "WINDOWEDX:640 is below the least allowed value, 912; 912 is used.\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "in\n" << log;
  // 200 is within 0 to 255, and a value used as written must leave no trace in the log.
  EXPECT_EQ(log.find("MASTER_VOLUME"), std::string::npos);
}

// A damaged defaults file never changes the game silently: the first
// complaint about a file is preceded by a line naming it, and a file that is
// empty, unreadable, garbage or cut short says so.
TEST_F(settings_files_test, DamagedSettingsFilesAreNamedAndReported) {
  struct casest {
    const char* what;
    std::string contents;  // empty with is_folder: a folder stands there
    bool is_folder;
    const char* complaint;
  };
  const casest cases[] = {
      {"empty", "", false, "The file is empty; its settings are left as they were."},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false,
       "The file holds no setting that the game knows; it may be damaged."},
      {"garbage", "hello\nthis is not a settings file\n", false,
       "The file holds no setting that the game knows; it may be damaged."},
      {"cut short", "[SOUND:YES]\n[MASTER_VOL", false, "Line 2 is cut short: [MASTER_VOL"},
      {"folder", "", true, "The file could not be read; its settings are left as they were."},
  };
  const std::filesystem::path file = roots.install() / "data/init/init_default.txt";
  for (const casest& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ERRORLOG_FILE_NAME);
    // remove_all rather than remove, since the previous case may have left a folder here; a path
    // that does not exist is no error.
    std::filesystem::remove_all(file);
    // A folder under the file's name is a path that exists but cannot be read as text, which sets
    // it apart from a missing file.
    if (c.is_folder) std::filesystem::create_directories(file);
    else write_text_file(file, c.contents);
    init = initst();
    init.read_settings_files();
    // Compares the whole log, so there must be exactly one heading and one complaint. The missing
    // colours and user files, and the window size raised to its minimum, must add nothing.
    EXPECT_EQ(errorlog_text(), "In " + file.string() + ":\n" + c.complaint + "\n");
  }
  // A sound file says nothing, and a missing one is no complaint either.
  std::filesystem::remove_all(file);
  std::filesystem::remove(ERRORLOG_FILE_NAME);
  write_text_file(file, "[SOUND:YES]\n");
  init.read_settings_files();
  EXPECT_EQ(errorlog_text(), "");
}
