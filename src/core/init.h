#pragma once
// The engine settings object `initst` (global `init`): display and window,
// interface scaling, fonts and interface art, frame caps, key timing, sound,
// save compression and error display, read at start-up from
// data/init/init_default.txt and prefs/init.txt, with the palette files.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "core/flagarray.h"

// Bits of `initst::display_flags`.
enum init_display_flag : int32_t {
  INIT_DISPLAY_FLAG_USE_GRAPHICS = 0,  // clear: classic ASCII interface
  INIT_DISPLAY_FLAG_SOFTWARE = 1,
  INIT_DISPLAY_FLAG_TEXT = 2,  // never survives initst::begin
  INIT_DISPLAY_FLAG_NOT_RESIZABLE = 3,
  INIT_DISPLAY_FLAG_INTERFACE_SCALING_TO_DESIRED_GRID = 4,
  INIT_DISPLAY_FLAG_TITLE_SHOW_GRAPHICS_LOGOS = 5,
};

// Bits of `initst::media_flags`.
enum init_media_flag : int32_t {
  INIT_MEDIA_FLAG_SOUND_OFF = 0,
  INIT_MEDIA_FLAG_PORTABLE_MODE = 1,
  INIT_MEDIA_FLAG_COMPRESSED_SAVES = 2,
  INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS = 3,
};

enum init_windowed_mode : int32_t {
  INIT_WINDOWED_YES = 0,
  INIT_WINDOWED_NO = 1,  // fullscreen
  INIT_WINDOWED_PROMPT = 2,
  INIT_WINDOWED_NO_EXCLUSIVE = 3,  // fullscreen without taking the display exclusively
};

enum init_texture_filter : int32_t {
  INIT_TEXTURE_FILTER_AUTO = 0,
  INIT_TEXTURE_FILTER_NEAREST = 1,
  INIT_TEXTURE_FILTER_LANCZOS = 2,
};

inline constexpr int32_t INIT_MIN_WINDOWED_X = 912;
inline constexpr int32_t INIT_MIN_WINDOWED_Y = 552;
// The ranges of the settings window that the reader holds the file to as well.
inline constexpr int32_t INIT_MIN_FPS_CAP = 5;
inline constexpr int32_t INIT_MAX_FPS_CAP = 1000;
// 1 is no acceleration, the shipped default.
inline constexpr int32_t INIT_MIN_KEY_REPEAT_ACCEL_LIMIT = 1;

// One glyph font: a texture index per character code (0 = none), the glyph size,
// and the half-glyph twins used to draw text shifted by half a cell.
struct init_fontst {
  std::string image_path = "data/art/curses_640x300.png";
  int32_t glyph_texpos[256] = {};
  int32_t glyph_width = 0;
  int32_t glyph_height = 0;
  int32_t upper_half_texpos[256] = {};  // upper half moved down
  int32_t lower_half_texpos[256] = {};  // lower half moved up
};

// The interface-art table: every element cut from the art sheets, in sheet
// order, one run of elements per sheet starting at these offsets.
enum interface_art_offset : int32_t {
  INTERFACE_ART_LOAD_BAR = 0,                           // 6 elements
  INTERFACE_ART_BUTTONS = INTERFACE_ART_LOAD_BAR + 6,   // 13 frames of 9
  INTERFACE_ART_BORDER = INTERFACE_ART_BUTTONS + 117,   // 20
  INTERFACE_ART_SCROLLBAR = INTERFACE_ART_BORDER + 20,  // 46
  INTERFACE_ART_FILTER = INTERFACE_ART_SCROLLBAR + 46,  // 30
  INTERFACE_ART_TABS = INTERFACE_ART_FILTER + 30,       // 20
  INTERFACE_ART_SORT = INTERFACE_ART_TABS + 20,         // 22
  INTERFACE_ART_COUNT = INTERFACE_ART_SORT + 22,
};

struct initst {
  flagarrayst display_flags;
  flagarrayst media_flags;

  int32_t windowed_mode = INIT_WINDOWED_YES;

  // Current grid size, kept up to date by the renderer.
  int32_t grid_columns = 0;
  int32_t grid_rows = 0;

  // Configured sizes; 0 fullscreen means the desktop size.
  int32_t fullscreen_x = 0;
  int32_t fullscreen_y = 0;
  int32_t windowed_x = 0;
  int32_t windowed_y = 0;
  // Working copies filled by the engine start.
  int32_t working_fullscreen_x = 0;
  int32_t working_fullscreen_y = 0;
  int32_t working_windowed_x = 0;
  int32_t working_windowed_y = 0;

  int32_t max_interface_percentage = 100;
  int32_t desired_grid_width = 170;
  int32_t desired_grid_height = 64;
  int32_t interface_scaling_percentage = 100;
  int32_t texture_filter = INIT_TEXTURE_FILTER_AUTO;

  int32_t master_volume = 255;
  int32_t music_volume = 255;
  int32_t ambience_volume = 230;
  int32_t sfx_volume = 204;
  int32_t music_volume_adv = 255;
  int32_t ambience_volume_adv = 255;
  int32_t sfx_volume_adv = 255;
  int32_t average_time_between_songs = 240;
  std::string title_music;

  int32_t key_hold_ms = 150;
  int32_t key_repeat_ms = 150;
  int32_t key_repeat_accel_start = 10;
  int32_t key_repeat_accel_limit = 1;
  int32_t macro_ms = 75;
  int32_t recenter_interface_shutdown_ms = 0;

  // 0 until a file sets them; the engine keeps its own caps until then.
  int32_t fps_cap = 0;
  int32_t gfps_cap = 0;
  int32_t zoom_step = 10;

  init_fontst basic_font;
  init_fontst font;
  init_fontst full_font;

  // Active entries and their twins (sheet textures and classic-ASCII packed
  // tiles); swap_interface_art exchanges the two.
  int32_t interface_art[INTERFACE_ART_COUNT] = {};
  int32_t interface_art_twin[INTERFACE_ART_COUNT] = {};

  bool begun = false;  // makes a second begin a no-op
  // The settings file whose WINDOWED line was read last, named in the
  // fullscreen question (transient).
  std::string windowed_file;

  initst();

  // The whole start-up reading; runs once, on the main thread.
  void begin();

  // Steps of begin, usable on their own: portable mode, then both settings files
  // and both palette files by the two-root lookup, then the text-mode refusal.
  void read_settings_files();
  // Reads one file in the settings line format and applies every known key.
  void read_settings_stream(std::istream& in);
  // One line of init.txt; true when it held a known key.
  bool apply_settings_line(const std::string& line);
  // Applies one key and value of init.txt; unknown keys are ignored (false).
  // Numbers outside the settings window's ranges and unknown words of word
  // keys are reported to the error log.
  bool apply_setting(std::string_view key, std::string_view value);
  // Reads one palette file into the screen object's palette.
  static void read_palette_stream(std::istream& in);
  // One line of colors.txt; true when it named a colour component.
  static bool apply_palette_line(const std::string& line);

  // Fonts and interface art (defined beside the texture table, render/init_art.cpp;
  // begin reaches them through init_callbacks).
  void load_fonts_and_art();
  void make_half_glyphs();
  void swap_interface_art();
};

extern initst init;

// What the settings reach beyond the engine object belongs to the screen object
// and its art (render) and to the interface (ui), which set these when they
// register at start-up. An entry left unset is skipped: the setting is kept in
// `init` only, and start-up goes on without fonts or without the question.
struct init_callbacksst {
  // FPS: the frame-rate counter on the screen.
  void (*show_fps)(bool on) = nullptr;
  // One component (0 red, 1 green, 2 blue) of one of the 16 palette colours.
  void (*set_palette_component)(int32_t colour, int32_t component, uint8_t value) = nullptr;
  // begin(): the fonts and the interface art (initst::load_fonts_and_art).
  void (*load_fonts_and_art)() = nullptr;
  // begin() with WINDOWED:PROMPT: puts the question to the player and later runs
  // the answer's function.
  void (*ask_yes_no)(const std::string& question, void (*on_yes)(), void (*on_no)()) = nullptr;
};
extern init_callbacksst init_callbacks;

// Decimal integer like atoi: leading blanks, optional sign, digits up to the
// first other character; no digits reads as 0. Saturates instead of overflowing.
int32_t parse_settings_int(std::string_view value);

// Centred content columns of the interface for the current grid width.
void get_content_column_range(int32_t& first, int32_t& last);
