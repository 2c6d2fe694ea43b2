#pragma once
// The game-play settings `play_settingsst` (global `d_init`): autosave and
// pause behaviour, embark options, population and seed caps, path costs,
// storage distances, feature switches, nickname display, scroll speeds, the
// characters of sky, chasm, pillar, tree and track tiles, and the per-type
// announcement display flags. Read at start-up from
// data/init/d_init_default.txt and then prefs/d_init.txt, key by key.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "core/flagarray.h"
#include "defs/announcement_tokens.h"

// Bits of play_settingsst::display_flags.
enum d_init_display_flag : int32_t {
  D_INIT_DISPLAY_VARIED_GROUND_TILES = 0,
  D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED = 1,
  D_INIT_DISPLAY_SHOW_IMP_QUALITY = 2,
  D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS = 3,
  D_INIT_DISPLAY_SHOW_RAMP_ARROWS = 4,
  D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE = 5,
  D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE = 6,
  D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS = 7,
};

// Bits of play_settingsst::play_flags.
enum d_init_play_flag : int32_t {
  D_INIT_PLAY_TEMPERATURE = 0,
  D_INIT_PLAY_WEATHER = 1,
  D_INIT_PLAY_AUTOSAVE_PAUSE = 6,
  D_INIT_PLAY_INITIAL_SAVE = 8,
  D_INIT_PLAY_CAVEINS = 10,
  D_INIT_PLAY_ARTIFACTS = 11,
  D_INIT_PLAY_LOG_MAP_REJECTS = 12,
  D_INIT_PLAY_PAUSE_ON_LOAD = 13,
  D_INIT_PLAY_EMBARK_WARNING_ALWAYS = 14,
  D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE = 15,
  D_INIT_PLAY_TESTING_ARENA = 16,
  D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS = 17,
  D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV = 18,
  D_INIT_PLAY_KEYBOARD_CURSOR = 19,
  D_INIT_PLAY_MULTITHREADING = 20,
};

enum d_init_nickname : int32_t {
  D_INIT_NICKNAME_REPLACE_FIRST = 0,
  D_INIT_NICKNAME_CENTRALIZE = 1,
  D_INIT_NICKNAME_REPLACE_ALL = 2,
};

enum d_init_embark_tunnel : int32_t {
  D_INIT_EMBARK_TUNNEL_NO = 0,
  D_INIT_EMBARK_TUNNEL_FINDER = 1,
  D_INIT_EMBARK_TUNNEL_ALWAYS = 2,
};

enum d_init_embark_confirm : int32_t {
  D_INIT_EMBARK_CONFIRM_ALWAYS = 0,
  D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN = 1,
  D_INIT_EMBARK_CONFIRM_NO = 2,
};

enum d_init_autosave : int32_t {
  D_INIT_AUTOSAVE_NONE = -1,
  D_INIT_AUTOSAVE_SEASONAL = 0,
  D_INIT_AUTOSAVE_YEARLY = 1,
  D_INIT_AUTOSAVE_SEMIANNUAL = 2,
};

// Order of the scroll speeds.
enum d_init_scroll : int32_t {
  D_INIT_SCROLL_HORIZONTAL = 0,
  D_INIT_SCROLL_HORIZONTAL_FAST = 1,
  D_INIT_SCROLL_VERTICAL = 2,
  D_INIT_SCROLL_VERTICAL_FAST = 3,
  D_INIT_SCROLL_WORLD_HORIZONTAL = 4,
  D_INIT_SCROLL_WORLD_HORIZONTAL_FAST = 5,
  D_INIT_SCROLL_WORLD_VERTICAL = 6,
  D_INIT_SCROLL_WORLD_VERTICAL_FAST = 7,
  D_INIT_SCROLL_COUNT = 8,
};

// Order of the storage distances.
enum d_init_store_dist : int32_t {
  D_INIT_STORE_DIST_ITEM_DECREASE = 0,
  D_INIT_STORE_DIST_SEED_COMBINE = 1,
  D_INIT_STORE_DIST_BUCKET_COMBINE = 2,
  D_INIT_STORE_DIST_BARREL_COMBINE = 3,
  D_INIT_STORE_DIST_BIN_COMBINE = 4,
  D_INIT_STORE_DIST_COUNT = 5,
};

inline constexpr int32_t D_INIT_GAMETYPE_COUNT = 11;
inline constexpr int32_t D_INIT_TRACK_TILE_COUNT = 15;  // N S E W NS NE NW SE SW EW NSE NSW NEW SEW NSEW
inline constexpr int32_t D_INIT_TREE_TILE_COUNT = 104;
inline constexpr int32_t D_INIT_ANNOUNCEMENT_TYPES = ANNOUNCEMENT_TYPE_COUNT;

// Announcement display bits (one word per announcement type).
enum announcement_display_flag : uint32_t {
  ANNOUNCEMENT_FLAG_BOX = 1,
  ANNOUNCEMENT_FLAG_PAUSE = 2,
  ANNOUNCEMENT_FLAG_RECENTER = 4,
  ANNOUNCEMENT_FLAG_A_DISPLAY = 8,
  ANNOUNCEMENT_FLAG_D_DISPLAY = 16,
  ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT = 32,
  ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT_ALL_ACTIVE = 64,
  ANNOUNCEMENT_FLAG_ALERT = 128,
};

// A map character with its colour (foreground, background, brightness).
struct d_init_tilest {
  uint8_t tile = 0;
  int16_t fore = 0;
  int16_t back = 0;
  int16_t bright = 0;
};

struct d_init_colorst {
  int16_t fore = 0;
  int16_t back = 0;
  int16_t bright = 0;
};

class play_settingsst {
 public:
  flagarrayst display_flags;  // one byte; d_init_display_flag
  int32_t nickname[D_INIT_GAMETYPE_COUNT] = {};

  d_init_tilest sky{178, 3, 0, 0};
  d_init_tilest chasm{250, 0, 0, 1};
  uint8_t pillar_tile = 79;

  uint8_t track_tiles[D_INIT_TRACK_TILE_COUNT];
  uint8_t track_tile_invert[D_INIT_TRACK_TILE_COUNT];
  uint8_t track_ramp_tiles[D_INIT_TRACK_TILE_COUNT];
  uint8_t track_ramp_invert[D_INIT_TRACK_TILE_COUNT];

  uint8_t tree_tiles[D_INIT_TREE_TILE_COUNT];

  int32_t embark_tunnel = D_INIT_EMBARK_TUNNEL_NO;
  int32_t lower_elevations_shown = 8;

  int32_t population_cap = 200;
  int32_t strict_population_cap = 220;
  int32_t baby_cap = 100;
  int32_t child_cap = 1000;
  int32_t visitor_cap = 100;
  int32_t specific_seed_cap = 200;
  int32_t keepstead_seed_cap = 3000;
  int32_t path_cost[4] = {1, 2, 5, 25};
  int32_t embark_rect_width = 6;
  int32_t embark_rect_height = 6;
  int32_t store_dist[D_INIT_STORE_DIST_COUNT] = {1000, 1000, 1000, 1000, 1000};
  int32_t graze_coefficient = 100;
  int32_t max_embark_dim = 6;
  int32_t cull_dead_units_at = 1000;
  int32_t scroll_speed[D_INIT_SCROLL_COUNT] = {10, 20, 10, 20, 10, 20, 10, 20};

  flagarrayst play_flags;  // three bytes; d_init_play_flag

  int32_t post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN;
  int32_t autosave = D_INIT_AUTOSAVE_NONE;

  // Filled by the announcement settings reader; announcement_display_flag bits.
  uint32_t announcement_flags[D_INIT_ANNOUNCEMENT_TYPES] = {};

  // Fields that no key of the settings file sets; their users give them meaning.
  flagarrayst extra_flags;  // bits 0, 1 and 2 set
  int32_t extra_value_a = 10;
  int32_t extra_value_b = 1;
  int16_t extra_value_c = 9;
  d_init_colorst extra_colors[6] = {{7, 0, 1}, {6, 0, 0}, {6, 0, 1}, {3, 0, 1}, {4, 0, 1}, {0, 0, 1}};

  play_settingsst();

  // Reads data/init/d_init_default.txt, then prefs/d_init.txt over it, then
  // resets the texture-index table of the screen object. A damaged file is
  // named in the error log before the complaints about it.
  void load();
  // Applies every line of one settings file.
  void read_stream(std::istream &in);
  // Applies one line; lines not starting with "[" are ignored. True when the
  // line held a known key. Numbers outside the settings window's ranges and
  // words a key does not know are reported to the error log.
  bool apply_line(const std::string &line);

  bool play_flag(int32_t bit) const { return play_flags.is_set(bit); }
  bool display_flag(int32_t bit) const { return display_flags.is_set(bit); }
};

extern play_settingsst d_init;

// The place in play_settingsst::tree_tiles of a tree key (TREE_ROOTS,
// TREE_ROOTS_DEAD ...), or -1 for any other key.
int32_t tree_tile_index(std::string_view key);
