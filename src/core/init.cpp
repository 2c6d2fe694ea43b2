/*
 * Turns the settings and colour text files into the state of the global `init`, passing some
 * values straight on to the enabler and to the callbacks. Each line is split into a key and a
 * value, and the key picks the member, flag or colour to change. begin() drives this once: it
 * reads the files, then chooses windowed or fullscreen, then has the fonts and art loaded. A
 * callback that is empty when its turn comes is skipped, so callbacks must be filled in before
 * begin().
 */
#include "core/init.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/enabler.h"
#include "core/paths.h"
#include "core/setting_checks.h"
#include "core/text_helpers.h"

initst init;
init_callbacksst init_callbacks;

namespace {

// The position in this table is the colour number handed to the palette callback, so the order
// matters: LGRAY is 7.
constexpr const char* PALETTE_NAMES[16] = {"BLACK", "BLUE",    "GREEN",  "CYAN",   "RED",    "MAGENTA",
                                           "BROWN", "LGRAY",   "DGRAY",  "LBLUE",  "LGREEN", "LCYAN",
                                           "LRED",  "LMAGENTA", "YELLOW", "WHITE"};

int32_t at_least(int32_t v, int32_t low) { return v < low ? low : v; }

// Writes the flag both ways, so that a later line can undo an earlier one or a default from the
// constructor.
void set_bit(flagarrayst& flags, int32_t bit, bool on) {
  if (on) flags.set_flag(bit);
  else flags.clear_flag(bit);
}

// The key and the value of a settings line: the first character is skipped
// (whatever it is), the key runs to the first ':' or ']', the value from there
// to the next one.
void read_key_and_value(const std::string& line, std::string& key, std::string& value) {
  // The position carries over from the first read to the second: "[FPS_CAP:100]" gives the key
  // FPS_CAP and then the value 100.
  int32_t pos = 0;
  read_token_field(key, line, pos, ':');
  read_token_field(value, line, pos, ':');
}

}  // namespace

// Reads optional blanks, one optional sign and then digits, ignoring whatever follows. "12abc"
// gives 12, and text with no leading number gives 0, which the caller may then clamp.
int32_t parse_settings_int(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    // The limit is one above the int32_t maximum so that the digits of -2147483648 pass whole.
    // Stopping here also keeps the 64-bit total from overflowing on a long run of digits.
    if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1) break;  // saturated below
  }
  // The sign is applied before the limits, so "-3000000000" becomes the int32_t minimum rather
  // than the negated maximum.
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(n);
}

// These flags hold until a settings line changes them: graphics, scaling to the desired grid and
// the title logos start switched on.
initst::initst() {
  display_flags.resize(8);
  display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
  display_flags.set_flag(INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID);
  display_flags.set_flag(INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS);
  media_flags.resize(8);
}

// Returns false only for a key it does not know. A known key with an unknown word is reported,
// leaves the old setting in place and still returns true. FULLSCREENX and FULLSCREENY are the
// exceptions to the clamping and take the number as written.
bool initst::apply_setting(std::string_view key, std::string_view value) {
  auto number = [&] { return parse_settings_int(value); };
  // Numbers are brought into the ranges the settings window offers, with a
  // line naming the key, so that a bad file can neither stop the game nor
  // change it silently.
  auto ranged = [&](int32_t low, int32_t high) { return clamp_setting(key, number(), low, high); };
  auto unknown_word = [&] { report_unknown_setting_word(key, value); };
  // The match is exact and in capitals, so any other word counts as no for the keys that use this.
  bool yes = value == "YES";
  if (key == "BASIC_FONT") basic_font.image_path = "data/art/" + std::string(value);
  else if (key == "FONT") font.image_path = "data/art/" + std::string(value);
  else if (key == "FULLFONT") full_font.image_path = "data/art/" + std::string(value);
  else if (key == "WINDOWEDX") windowed_x = ranged(INIT_MIN_WINDOWED_X, std::numeric_limits<int32_t>::max());
  else if (key == "WINDOWEDY") windowed_y = ranged(INIT_MIN_WINDOWED_Y, std::numeric_limits<int32_t>::max());
  else if (key == "RESIZABLE") set_bit(display_flags, INIT_DISPLAY_FLAG_NOT_RESIZABLE, value == "NO");
  else if (key == "FULLSCREENX") fullscreen_x = number();
  else if (key == "FULLSCREENY") fullscreen_y = number();
  else if (key == "MAXIMUM_INTERFACE_PERCENTAGE") max_interface_percentage = ranged(1, 100);
  else if (key == "PRINT_MODE") {
    // TEXT leaves the software flag as it was; the text flag it sets lasts only until the end of
    // read_settings_files.
    if (value == "SOFTWARE" || value == "2D") display_flags.set_flag(INIT_DISPLAY_FLAG_SOFTWARE);
    else if (value == "AUTO" || value == "STANDARD") display_flags.clear_flag(INIT_DISPLAY_FLAG_SOFTWARE);
    else if (value == "TEXT") display_flags.set_flag(INIT_DISPLAY_FLAG_TEXT);
    else unknown_word();
  } else if (key == "FPS") {
    // The value is not kept in this object, so without the callback it is dropped.
    if (init_callbacks.show_fps) init_callbacks.show_fps(yes);
  } else if (key == "FPS_CAP") {
    // The clamped cap is stored and also passed on at once, so the enabler follows each line that
    // names it.
    fps_cap = ranged(INIT_MIN_FPS_CAP, INIT_MAX_FPS_CAP);
    enabler.set_fps(fps_cap);
  } else if (key == "G_FPS_CAP") {
    gfps_cap = ranged(INIT_MIN_FPS_CAP, INIT_MAX_FPS_CAP);
    enabler.set_gfps(gfps_cap);
  } else if (key == "INTERFACE_SCALING_TO_DESIRED_GRID")
    set_bit(display_flags, INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID, yes);
  else if (key == "INTERFACE_SCALING_DESIRED_GRID_WIDTH") desired_grid_width = ranged(114, 768);
  else if (key == "INTERFACE_SCALING_DESIRED_GRID_HEIGHT") desired_grid_height = ranged(46, 256);
  else if (key == "INTERFACE_SCALING_PERCENTAGE") interface_scaling_percentage = ranged(100, 400);
  else if (key == "WINDOWED") {
    if (value == "YES") windowed_mode = INIT_WINDOWED_YES;
    else if (value == "NO") windowed_mode = INIT_WINDOWED_NO;
    else if (value == "PROMPT") windowed_mode = INIT_WINDOWED_PROMPT;
    else if (value == "NO_EXCLUSIVE") windowed_mode = INIT_WINDOWED_NO_EXCLUSIVE;
    else unknown_word();
  } else if (key == "TEXTURE_PARAM") {
    if (value == "NEAREST") texture_filter = INIT_TEXTURE_FILTER_NEAREST;
    else if (value == "LANCZOS") texture_filter = INIT_TEXTURE_FILTER_LANCZOS;
    else if (value == "AUTO") texture_filter = INIT_TEXTURE_FILTER_AUTO;
    else unknown_word();
  } else if (key == "SOUND") set_bit(media_flags, INIT_MEDIA_FLAG_SOUND_OFF, !yes);
  else if (key == "MASTER_VOLUME") master_volume = ranged(0, 255);
  else if (key == "MUSIC_VOLUME") music_volume = ranged(0, 255);
  else if (key == "AMBIENCE_VOLUME") ambience_volume = ranged(0, 255);
  else if (key == "SFX_VOLUME") sfx_volume = ranged(0, 255);
  else if (key == "AVERAGE_TIME_BETWEEN_SONGS") average_time_between_songs = ranged(10, 600);
  else if (key == "MUSIC_VOLUME_ADV") music_volume_adv = ranged(0, 255);
  else if (key == "AMBIENCE_VOLUME_ADV") ambience_volume_adv = ranged(0, 255);
  else if (key == "SFX_VOLUME_ADV") sfx_volume_adv = ranged(0, 255);
  else if (key == "KEY_HOLD_MS") key_hold_ms = ranged(100, 20000);
  else if (key == "KEY_REPEAT_MS") key_repeat_ms = ranged(100, 20000);
  else if (key == "KEY_REPEAT_ACCEL_LIMIT") key_repeat_accel_limit = ranged(INIT_MIN_KEY_REPEAT_ACCEL_LIMIT, 100);
  else if (key == "KEY_REPEAT_ACCEL_START") key_repeat_accel_start = ranged(1, 1000);
  else if (key == "MACRO_MS") macro_ms = ranged(1, 2000);
  else if (key == "RECENTER_INTERFACE_SHUTDOWN_MS") recenter_interface_shutdown_ms = ranged(0, 2000);
  else if (key == "COMPRESSED_SAVES") set_bit(media_flags, INIT_MEDIA_FLAG_COMPRESSED_SAVES, yes);
  else if (key == "USE_CLASSIC_ASCII") set_bit(display_flags, INIT_DISPLAY_FLAG_USE_GRAPHICS, !yes);
  else if (key == "TITLE_SHOW_GRAPHICS_LOGOS")
    set_bit(display_flags, INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS, yes);
  else if (key == "TITLE_MUSIC") title_music = std::string(value);
  else if (key == "DISPLAY_ALL_ERRORLOGS") set_bit(media_flags, INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS, yes);
  else return false;
  return true;
}

bool initst::apply_settings_line(const std::string& line) {
  std::string key, value;
  read_key_and_value(line, key, value);
  return apply_setting(key, value);
}

// Lines that are not recognised are passed over, as the result of each call is dropped.
void initst::read_settings_stream(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) apply_settings_line(line);
}

bool initst::apply_palette_line(const std::string& line) {
  std::string key, value;
  read_key_and_value(line, key, value);
  // The length is tested first because size() - 2 would wrap around on a shorter key. What passes
  // has at least one character of name, an underscore and a component letter, as in LRED_G.
  if (key.size() < 3 || key[key.size() - 2] != '_') return false;
  int32_t component;
  switch (key.back()) {
    case 'R': component = 0; break;
    case 'G': component = 1; break;
    case 'B': component = 2; break;
    default: return false;
  }
  std::string_view name = std::string_view(key).substr(0, key.size() - 2);
  // The whole name must match, so RED_G does not touch LRED.
  for (int32_t c = 0; c < 16; ++c) {
    if (name != PALETTE_NAMES[c]) continue;
    // Clamped: keeping only the low byte would turn 256 into black.
    int32_t v = clamp_setting(key, parse_settings_int(value), 0, 255);
    // After the clamp the cast to a byte loses nothing. A line that names a known colour counts as
    // recognised even when no callback takes it.
    if (init_callbacks.set_palette_component) init_callbacks.set_palette_component(c, component, uint8_t(v));
    return true;
  }
  return false;
}

void initst::read_palette_stream(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) apply_palette_line(line);
}

void initst::read_settings_files() {
  // Only the presence of this file counts, not its contents. The mode is set before the settings
  // paths below are resolved.
  set_portable_mode(path_resolve_existing(relative_pathst("prefs/portable.txt")).found);

  // The defaults come first and the player's file second, so a key named in both ends with the
  // player's value, and one named only in the defaults keeps that.
  for (const relative_pathst& rel :
       {relative_pathst("data/init/init_default.txt", true), relative_pathst("prefs/init.txt")}) {
    const std::string file = path_resolve(rel).string();
    read_settings_file(rel, [this, &file](const std::string& line) {
      std::string key, value;
      read_key_and_value(line, key, value);
      // Remembers the last file that named WINDOWED, so the fullscreen question in begin() can
      // point to the place where the answer is set.
      if (key == "WINDOWED") windowed_file = file;
      return apply_setting(key, value);
    });
  }
  for (const relative_pathst& rel :
       {relative_pathst("data/init/colors.txt", true), relative_pathst("prefs/colors.txt")})
    read_settings_file(rel, [](const std::string& line) { return apply_palette_line(line); });

  // A window of 0 by 0 cannot be opened; the floor holds even when neither file
  // names the size.
  windowed_x = at_least(windowed_x, INIT_MIN_WINDOWED_X);
  windowed_y = at_least(windowed_y, INIT_MIN_WINDOWED_Y);

  // Checked after both files, so it does not matter which one asked for text mode; the game
  // carries on with the flag cleared.
  if (display_flags.is_set(INIT_DISPLAY_FLAG_TEXT)) {
    display_flags.clear_flag(INIT_DISPLAY_FLAG_TEXT);
    std::fputs("Text mode is not supported for now\n", stdout);
    std::fflush(stdout);
  }
}

void initst::begin() {
  if (begun) return;
  // Marked before the work starts, so a call made from one of the callbacks below also returns at
  // once.
  begun = true;

  // Must come before the switch, which depends on the windowed mode read from the files.
  read_settings_files();

  switch (windowed_mode) {
    // Both words lead to the same fullscreen choice here; the difference stays in windowed_mode.
    case INIT_WINDOWED_NO:
    case INIT_WINDOWED_NO_EXCLUSIVE: enabler.fullscreen = true; break;
    // With no callback to ask, the enabler keeps the fullscreen value it already had.
    case INIT_WINDOWED_PROMPT:
      // Answered once the interface runs; the window opens windowed until then.
      if (init_callbacks.ask_yes_no)
        init_callbacks.ask_yes_no(
            "Run in Fullscreen Mode?  You can set your preferences in " +
                (windowed_file.empty() ? std::string("prefs/init.txt") : windowed_file) +
                ".  Unless you've changed your bindings, you can press F11 to toggle this setting any time.",
            [] { enabler.fullscreen = true; }, [] { enabler.fullscreen = false; });
      break;
    default: enabler.fullscreen = false; break;
  }

  // Runs after the files are read, so the font image paths and the graphics flag already hold the
  // chosen values.
  if (init_callbacks.load_fonts_and_art) init_callbacks.load_fonts_and_art();
  enabler.flags |= ENABLER_FLAG_BASIC_FONT;
}

// Gives the inclusive range of grid columns for centred content. At 200 columns and 50 percent the
// content would be 100 wide and is raised to 114; the surplus of 86 leaves 43 on each side, so the
// range is 43 to 156.
void get_content_column_range(int32_t& first, int32_t& last) {
  int32_t width = init.grid_columns;
  first = 0;
  last = width - 1;
  // The product is formed in 64 bits so that a large width cannot overflow before the division.
  int32_t content = int32_t(int64_t(width) * init.max_interface_percentage / 100);
  // A grid of 114 columns or fewer is therefore used in full, whatever the percentage.
  if (content < 114) content = 114;
  if (width > content) {
    int32_t surplus = width - content;
    int32_t half = surplus / 2;
    // An odd surplus puts its extra column on the left: 201 columns at 60 percent give 120 of
    // content and 81 of surplus, so the range is 41 to 160.
    first = surplus - half;
    last = width - 1 - half;
  }
}
