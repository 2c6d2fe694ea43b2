/*
 * Holds the table-driven reader that turns bracketed settings lines such as [KEY:value:value] into
 * the fields of the global d_init. Construction fills in defaults, then load or read_stream hands
 * lines to apply_line, which tries the yes/no table, track keys, tree keys, the bounded-number
 * table and finally a chain of special cases. A key that matches takes its values one by one from
 * a line_fieldst, whose position moves with each read, so the order of reads is the order of
 * fields. Settings are overwritten in place, so a later line for the same key wins.
 */
#include "defs/d_init.h"

#include <algorithm>
#include <string_view>

#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/setting_checks.h"
#include "core/text_helpers.h"
#include "render/screen.h"

play_settingsst d_init;

namespace {

// Runs parallel to TRACK_SUFFIXES: entry 9 is 205 here and "EW" there, so reordering one list
// without the other gives tracks the wrong defaults.
constexpr uint8_t DEFAULT_TRACK_TILES[D_INIT_TRACK_TILE_COUNT] = {208, 210, 198, 181, 186, 200, 188, 201,
                                                                  187, 205, 204, 185, 202, 203, 206};
// A suffix's position here is also its index into the plain and ramp tile arrays and their invert
// arrays.
constexpr const char *TRACK_SUFFIXES[D_INIT_TRACK_TILE_COUNT] = {"N",  "S",  "E",   "W",   "NS",
                                                                 "NE", "NW", "SE",  "SW",  "EW",
                                                                 "NSE", "NSW", "NEW", "SEW", "NSEW"};

// Both positions are stored because the gap between a living tile and its dead twin is not
// constant: it is 43 for the first 43 keys, 8 for indices 86 to 93 and 1 for TREE_SMOOTH_BRANCHES
// (102 and 103).
struct tree_keyst {
  const char *key;
  int16_t index;
  int16_t dead_index;
  uint8_t tile;
};

// Every tree key with the tile it sets, the tile its _DEAD twin sets and the
// shared default character.
constexpr tree_keyst TREE_KEYS[] = {
    {"TREE_ROOT_SLOPING", 0, 43, 127},     {"TREE_ROOTS", 1, 44, 172},
    {"TREE_TRUNK_PILLAR", 2, 45, 79},      {"TREE_TRUNK_SLOPING", 3, 46, 127},
    {"TREE_TRUNK_N", 4, 47, 205},          {"TREE_TRUNK_S", 5, 48, 205},
    {"TREE_TRUNK_E", 6, 49, 186},          {"TREE_TRUNK_W", 7, 50, 186},
    {"TREE_TRUNK_NW", 8, 51, 201},         {"TREE_TRUNK_NE", 9, 52, 187},
    {"TREE_TRUNK_SW", 10, 53, 200},        {"TREE_TRUNK_SE", 11, 54, 188},
    {"TREE_TRUNK_BRANCH_N", 12, 55, 207},  {"TREE_TRUNK_BRANCH_S", 13, 56, 209},
    {"TREE_TRUNK_BRANCH_E", 14, 57, 199},  {"TREE_TRUNK_BRANCH_W", 15, 58, 182},
    {"TREE_BRANCH_NS", 16, 59, 179},       {"TREE_BRANCH_EW", 17, 60, 196},
    {"TREE_BRANCH_NW", 18, 61, 217},       {"TREE_BRANCH_NE", 19, 62, 192},
    {"TREE_BRANCH_SW", 20, 63, 191},       {"TREE_BRANCH_SE", 21, 64, 218},
    {"TREE_BRANCH_NSE", 22, 65, 195},      {"TREE_BRANCH_NSW", 23, 66, 180},
    {"TREE_BRANCH_NEW", 24, 67, 193},      {"TREE_BRANCH_SEW", 25, 68, 194},
    {"TREE_BRANCH_NSEW", 26, 69, 197},     {"TREE_BRANCHES", 27, 70, 172},
    {"TREE_TWIGS", 28, 71, 59},            {"TREE_CAP_RAMP", 29, 72, 30},
    {"TREE_CAP_PILLAR", 30, 73, 79},       {"TREE_CAP_WALL_N", 31, 74, 205},
    {"TREE_CAP_WALL_S", 32, 75, 205},      {"TREE_CAP_WALL_E", 33, 76, 186},
    {"TREE_CAP_WALL_W", 34, 77, 186},      {"TREE_CAP_WALL_NW", 35, 78, 201},
    {"TREE_CAP_WALL_NE", 36, 79, 187},     {"TREE_CAP_WALL_SW", 37, 80, 200},
    {"TREE_CAP_WALL_SE", 38, 81, 188},     {"TREE_CAP_FLOOR1", 39, 82, 249},
    {"TREE_CAP_FLOOR2", 40, 83, 249},      {"TREE_CAP_FLOOR3", 41, 84, 249},
    {"TREE_CAP_FLOOR4", 42, 85, 249},      {"TREE_TRUNK_NSE", 86, 94, 204},
    {"TREE_TRUNK_NSW", 87, 95, 185},       {"TREE_TRUNK_NEW", 88, 96, 202},
    {"TREE_TRUNK_SEW", 89, 97, 203},       {"TREE_TRUNK_NS", 90, 98, 186},
    {"TREE_TRUNK_EW", 91, 99, 205},        {"TREE_TRUNK_NSEW", 92, 100, 206},
    {"TREE_TRUNK_INTERIOR", 93, 101, 10},  {"TREE_SMOOTH_BRANCHES", 102, 103, 35},
};

// Two keys may name the same bit, as the two SHOW_ALL_HISTORY spellings do; whichever line is read
// last then decides it.
struct yes_keyst {
  const char *key;
  bool display;  // display flag rather than play flag
  int32_t bit;
};

// Keys whose word YES sets the bit and any other word clears it.
constexpr yes_keyst YES_KEYS[] = {
    {"SHOW_ALL_HISTORY_IN_STOUTLING_MODE", false, D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE},
    {"SHOW_ALL_HISTORY_IN_KEEP_MODE", false, D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE},
    {"SHOW_FLOW_AMOUNTS", true, D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS},
    {"SHOW_RAMP_ARROWS", true, D_INIT_DISPLAY_SHOW_RAMP_ARROWS},
    {"SHOW_IMP_QUALITY", true, D_INIT_DISPLAY_SHOW_IMP_QUALITY},
    {"ENGRAVINGS_START_OBSCURED", true, D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED},
    {"AUTOSAVE_PAUSE", false, D_INIT_PLAY_AUTOSAVE_PAUSE},
    {"EMBARK_WARNING_ALWAYS", false, D_INIT_PLAY_EMBARK_WARNING_ALWAYS},
    {"INITIAL_SAVE", false, D_INIT_PLAY_INITIAL_SAVE},
    {"KEYBOARD_CURSOR", false, D_INIT_PLAY_KEYBOARD_CURSOR},
    {"WALKING_SPREADS_SPATTER_KPS", false, D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS},
    {"WALKING_SPREADS_SPATTER_ADV", false, D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV},
    {"TEMPERATURE", false, D_INIT_PLAY_TEMPERATURE},
    {"CAVEINS", false, D_INIT_PLAY_CAVEINS},
    {"ARTIFACTS", false, D_INIT_PLAY_ARTIFACTS},
    {"TESTING_ARENA", false, D_INIT_PLAY_TESTING_ARENA},
    {"MULTITHREADING", false, D_INIT_PLAY_MULTITHREADING},
    {"PAUSE_ON_LOAD", false, D_INIT_PLAY_PAUSE_ON_LOAD},
    {"LOG_MAP_REJECTS", false, D_INIT_PLAY_LOG_MAP_REJECTS},
    {"WEATHER", false, D_INIT_PLAY_WEATHER},
    {"DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE", true, D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE},
    {"DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE", true, D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE},
};

// The fields of one settings line after its key, each taken with
// read_token_field: the first follows the key's delimiter and each further one
// the ":" that ended the one before; a field past the end of the line, or after
// a closing "]", is empty.
class line_fieldst {
 public:
  // `key_end` is where reading the key left the position.
  line_fieldst(const std::string &line, int32_t key_end) : line_(line), pos_(key_end) {}
  // For [SKY:178:3:0:0], four calls give 178, 3, 0 and 0. The fourth stops at the "]" and sets
  // closed_, so a fifth call returns an empty string without reading on.
  std::string next()
  {
    std::string value;
    if (closed_) return value;
    read_token_field(value, line_, pos_, ':');
    // The length test has to come first, since the position may have reached the end of a line
    // that lacks its "]".
    closed_ = size_t(pos_) >= line_.size() || line_[size_t(pos_)] == ']';
    return value;
  }

 private:
  // Kept by reference, so the line must outlive this object; do not construct one from a temporary
  // string.
  const std::string &line_;
  int32_t pos_;
  bool closed_ = false;
};

// A number held to the range the settings window offers for `key`; a value
// outside it is reported with the key (setting_checks).
int32_t read_bounded(std::string_view key, const std::string &text, int32_t low, int32_t high)
{
  // The text is parsed first and the resulting number is then limited, so callers store the result
  // without a range test of their own.
  return clamp_setting(key, parse_settings_int(text), low, high);
}

// A character value: 'x' gives x, a number gives its low 8 bits; false when
// the value is empty and the character is to stay as it was.
bool read_character(const std::string &text, uint8_t &out)
{
  // Leaving out untouched is what lets an empty field keep a default, or the 0 that apply_tree_key
  // stores beforehand.
  if (text.empty()) return false;
  // The length test guarantees that text[1] exists. 'A' in quotes gives 65, while a plain 300
  // takes the other branch and becomes 44, its low 8 bits.
  if (text.size() >= 2 && text[0] == '\'') out = (uint8_t)text[1];
  else out = (uint8_t)(parse_settings_int(text) & 0xff);
  return true;
}

// Clearing matters as much as setting: it lets a later line switch off a flag that a default or an
// earlier line turned on.
void set_bit(flagarrayst &flags, int32_t bit, bool on)
{
  if (on) flags.set_flag(bit);
  else flags.clear_flag(bit);
}

// Writes mode only when the word is known, so on false the caller's value is exactly what it was
// before.
bool read_nickname_word(const std::string &word, int32_t &mode)
{
  if (word == "REPLACE_FIRST") mode = D_INIT_NICKNAME_REPLACE_FIRST;
  else if (word == "CENTRALIZE") mode = D_INIT_NICKNAME_CENTRALIZE;
  else if (word == "REPLACE_ALL") mode = D_INIT_NICKNAME_REPLACE_ALL;
  else return false;
  return true;
}

// Each call to next() consumes a field, so these statements must stay in the order tile, fore,
// back, bright. An empty tile field keeps the old character, but the three colour values are
// assigned whatever their fields hold.
void read_tile_with_colour(line_fieldst &fields, d_init_tilest &tile)
{
  read_character(fields.next(), tile.tile);
  tile.fore = (int16_t)parse_settings_int(fields.next());
  tile.back = (int16_t)parse_settings_int(fields.next());
  tile.bright = (int16_t)parse_settings_int(fields.next());
}

// Track keys: TRACK_<dir> and TRACK_RAMP_<dir>. False when the key is neither.
bool apply_track_key(play_settingsst &s, std::string_view key, line_fieldst &fields)
{
  if (key.substr(0, 6) != "TRACK_") return false;
  std::string_view rest = key.substr(6);
  // Start with the plain track arrays; a RAMP_ prefix swaps both pointers together, so one loop
  // serves both kinds of key.
  uint8_t *tiles = s.track_tiles;
  uint8_t *invert = s.track_tile_invert;
  if (rest.substr(0, 5) == "RAMP_") {
    rest = rest.substr(5);
    tiles = s.track_ramp_tiles;
    invert = s.track_ramp_invert;
  }
  for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i) {
    // The whole remainder must match, so "NS" is not taken for "N".
    if (rest != TRACK_SUFFIXES[i]) continue;
    // Kept in a variable because the text is examined twice, for the character and for the
    // trailing I, and next() would move on to another field.
    std::string value = fields.next();
    invert[i] = 0;
    read_character(value, tiles[i]);
    // 208I sets the flag. A quoted 'I' does not, because its last character is the quote mark.
    if (!value.empty() && value.back() == 'I') invert[i] = 1;
    return true;
  }
  // An unknown direction has consumed no field; the key goes on to the later lookups in apply_line
  // and ends up logged as unrecognized.
  return false;
}

bool apply_tree_key(play_settingsst &s, std::string_view key, line_fieldst &fields)
{
  int32_t index = tree_tile_index(key);
  if (index < 0) return false;
  // Unlike the track and sky tiles, an empty value here leaves 0 rather than the earlier
  // character.
  s.tree_tiles[index] = 0;
  read_character(fields.next(), s.tree_tiles[index]);
  return true;
}

}  // namespace

// Strips a _DEAD ending, finds the base key and picks which of its two positions to return:
// TREE_TWIGS gives 28 and TREE_TWIGS_DEAD gives 71. An unknown key gives -1, which apply_tree_key
// takes to mean that the key is not a tree key.
int32_t tree_tile_index(std::string_view key)
{
  constexpr std::string_view DEAD = "_DEAD";
  // The strict size test keeps the subtraction from wrapping below zero and means a bare "_DEAD"
  // is not reduced to an empty key.
  bool dead = key.size() > DEAD.size() && key.substr(key.size() - DEAD.size()) == DEAD;
  if (dead) key.remove_suffix(DEAD.size());
  for (const tree_keyst &t : TREE_KEYS)
    if (key == t.key) return dead ? t.dead_index : t.index;
  return -1;
}

// Sets the values that hold until a settings line replaces them. The flag arrays are sized before
// any of their flags are set.
play_settingsst::play_settingsst()
{
  display_flags.resize(8);
  display_flags.set_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  display_flags.set_flag(D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS);
  play_flags.resize(24);
  extra_flags.resize(8);
  // No key in apply_line touches extra_flags, so reading settings leaves these three bits as they
  // are.
  extra_flags.set_flag(0);
  extra_flags.set_flag(1);
  extra_flags.set_flag(2);
  // Each direction gets its own plain track character, but every ramp starts with the same one,
  // 30.
  for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i) {
    track_tiles[i] = DEFAULT_TRACK_TILES[i];
    track_tile_invert[i] = 1;
    track_ramp_tiles[i] = 30;
    track_ramp_invert[i] = 1;
  }
  // Any slot that TREE_KEYS does not name stays 0; the loop below fills the living and dead slots
  // of each key with the same character.
  std::fill(std::begin(tree_tiles), std::end(tree_tiles), uint8_t(0));
  for (const tree_keyst &t : TREE_KEYS) {
    tree_tiles[t.index] = t.tile;
    tree_tiles[t.dead_index] = t.tile;
  }
}

// Layers the files over whatever the object already holds. Nothing is reset to defaults first, so
// a key missing from both files keeps its current value.
void play_settingsst::load()
{
  // The order matters: the preferences come second so that their lines override the defaults.
  const relative_pathst files[2] = {relative_pathst("data/init/d_init_default.txt", true),
                                    relative_pathst("prefs/d_init.txt", false)};
  for (const relative_pathst &file : files)
    read_settings_file(file, [this](const std::string &line) { return apply_line(line); });
  // Done once after both files, when the tile characters have their final values.
  gps.reset_texture_indices();
}

// Applies lines from a single stream. It ignores whether each line was accepted and, unlike load,
// does not reset the texture indices.
void play_settingsst::read_stream(std::istream &in)
{
  std::string line;
  while (std::getline(in, line)) apply_line(line);
}

// Returns true once the key is recognized, even if its word was unknown and only reported. False
// means the line is not a setting or its key matched nothing.
bool play_settingsst::apply_line(const std::string &line)
{
  // Text outside brackets is passed over silently, so files can carry prose between settings. The
  // size test also protects the index.
  if (line.size() < 2 || line[0] != '[') return false;
  int32_t pos = 0;
  std::string key;
  if (!read_token_field(key, line, pos, ':')) return false;
  line_fieldst fields(line, pos);

  // Every lookup stage compares the key before calling next(), so a stage that fails leaves the
  // first field unread for the stages after it.
  for (const yes_keyst &k : YES_KEYS) {
    if (key != k.key) continue;
    set_bit(k.display ? display_flags : play_flags, k.bit, fields.next() == "YES");
    return true;
  }
  if (apply_track_key(*this, key, fields) || apply_tree_key(*this, key, fields)) return true;

  struct bounded_keyst {
    const char *key;
    int32_t *field;
    int32_t low, high;
  };
  // Rebuilt on each call because the pointers refer to this object's own fields; a static table
  // would stay tied to the first object that used it. With limits of 6 and 16,
  // MAXIMUM_EMBARK_DIM:40 is stored as 16.
  const bounded_keyst bounded[] = {
      {"NUMBER_OF_LOWER_ELEVATIONS_SHOWN", &lower_elevations_shown, 0, 8},
      {"GRAZE_COEFFICIENT", &graze_coefficient, 1, 1000000},
      {"MAXIMUM_EMBARK_DIM", &max_embark_dim, 6, 16},
      {"STORE_DIST_ITEM_DECREASE", &store_dist[D_INIT_STORE_DIST_ITEM_DECREASE], 2, 1000},
      {"STORE_DIST_SEED_COMBINE", &store_dist[D_INIT_STORE_DIST_SEED_COMBINE], 2, 1000},
      {"STORE_DIST_BUCKET_COMBINE", &store_dist[D_INIT_STORE_DIST_BUCKET_COMBINE], 2, 1000},
      {"STORE_DIST_BARREL_COMBINE", &store_dist[D_INIT_STORE_DIST_BARREL_COMBINE], 2, 1000},
      {"STORE_DIST_BIN_COMBINE", &store_dist[D_INIT_STORE_DIST_BIN_COMBINE], 2, 1000},
      {"SPECIFIC_SEED_CAP", &specific_seed_cap, 0, 10000},
      {"KEEPSTEAD_SEED_CAP", &keepstead_seed_cap, 0, 30000},
      {"CULL_DEAD_UNITS_AT", &cull_dead_units_at, 100, 50000},
      {"VISITOR_CAP", &visitor_cap, 0, 5000},
      {"POPULATION_CAP", &population_cap, 0, 5000},
      {"STRICT_POPULATION_CAP", &strict_population_cap, 0, 5000},
      {"HORIZONTAL_SCROLL_SPEED", &scroll_speed[D_INIT_SCROLL_HORIZONTAL], 1, 100},
      {"HORIZONTAL_SCROLL_SPEED_FAST", &scroll_speed[D_INIT_SCROLL_HORIZONTAL_FAST], 1, 100},
      {"VERTICAL_SCROLL_SPEED", &scroll_speed[D_INIT_SCROLL_VERTICAL], 1, 100},
      {"VERTICAL_SCROLL_SPEED_FAST", &scroll_speed[D_INIT_SCROLL_VERTICAL_FAST], 1, 100},
      {"HORIZONTAL_SCROLL_SPEED_WORLD", &scroll_speed[D_INIT_SCROLL_WORLD_HORIZONTAL], 1, 100},
      {"HORIZONTAL_SCROLL_SPEED_WORLD_FAST", &scroll_speed[D_INIT_SCROLL_WORLD_HORIZONTAL_FAST], 1, 100},
      {"VERTICAL_SCROLL_SPEED_WORLD", &scroll_speed[D_INIT_SCROLL_WORLD_VERTICAL], 1, 100},
      {"VERTICAL_SCROLL_SPEED_WORLD_FAST", &scroll_speed[D_INIT_SCROLL_WORLD_VERTICAL_FAST], 1, 100},
  };
  for (const bounded_keyst &k : bounded) {
    if (key != k.key) continue;
    *k.field = read_bounded(key, fields.next(), k.low, k.high);
    return true;
  }
  // Reports the word and changes nothing, so the setting keeps its earlier value.
  const auto unknown_word = [&key](const std::string &word) { report_unknown_setting_word(key, word); };

  if (key == "SHOW_EMBARK_TUNNEL") {
    const std::string word = fields.next();
    if (word == "ALWAYS") embark_tunnel = D_INIT_EMBARK_TUNNEL_ALWAYS;
    else if (word == "FINDER") embark_tunnel = D_INIT_EMBARK_TUNNEL_FINDER;
    else if (word == "NO") embark_tunnel = D_INIT_EMBARK_TUNNEL_NO;
    else unknown_word(word);
  } else if (key == "SHOW_RECTANGLE_DIMENSIONS") {
    // The reverse of the YES_KEYS rule: this flag starts on and only the exact word NO clears it,
    // so an empty or misspelt word leaves it on.
    set_bit(display_flags, D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS, fields.next() != "NO");
  } else if (key == "CLASSIC_VARIED_GROUND_TILES" || key == "VARIED_GROUND_TILES") {
    set_bit(display_flags, D_INIT_DISPLAY_VARIED_GROUND_TILES, fields.next() != "NO");
  } else if (key == "POST_PREPARE_EMBARK_CONFIRMATION") {
    const std::string word = fields.next();
    if (word == "ALWAYS") post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_ALWAYS;
    else if (word == "IF_POINTS_REMAIN") post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_IF_POINTS_REMAIN;
    else if (word == "NO") post_prepare_embark_confirmation = D_INIT_EMBARK_CONFIRM_NO;
    else unknown_word(word);
  } else if (key == "AUTOSAVE") {
    const std::string word = fields.next();
    if (word == "SEASONAL") autosave = D_INIT_AUTOSAVE_SEASONAL;
    else if (word == "YEARLY") autosave = D_INIT_AUTOSAVE_YEARLY;
    else if (word == "SEMIANNUAL") autosave = D_INIT_AUTOSAVE_SEMIANNUAL;
    else if (word == "NONE" || word == "NO") autosave = D_INIT_AUTOSAVE_NONE;
    // A misspelt frequency must not switch autosaving off unnoticed.
    else unknown_word(word);
  } else if (key == "AUTOBACKUP") {
    // Accepted from older files; backups are no longer made.
  } else if (key == "PATH_COST") {
    // Takes one field per array element, in order. If the line runs short, the remaining costs are
    // read from empty text and still held to at least 1.
    for (int32_t &cost : path_cost) cost = read_bounded(key, fields.next(), 1, 1000);
  } else if (key == "EMBARK_RECTANGLE") {
    // Width comes before height; separate statements fix the order in which the two fields are
    // read.
    embark_rect_width = read_bounded(key, fields.next(), 1, 16);
    embark_rect_height = read_bounded(key, fields.next(), 1, 16);
  } else if (key == "BABY_CHILD_CAP") {
    baby_cap = read_bounded(key, fields.next(), 0, 1000);
    child_cap = read_bounded(key, fields.next(), 0, 1000);
  } else if (key == "NICKNAME_STOUTLING") {
    // Has no value until read_nickname_word succeeds, so it may be used only in the true branch
    // below.
    int32_t mode;
    const std::string word = fields.next();
    if (read_nickname_word(word, mode))
      for (int gametype : {0, 3, 8, 10}) nickname[gametype] = mode;
    else unknown_word(word);
  } else if (key == "NICKNAME_ADVENTURE" || key == "NICKNAME_LEGENDS") {
    const std::string word = fields.next();
    // The array element is passed directly, which works because an unknown word leaves it
    // unwritten. Adventure uses slot 1 and legends slot 2, neither of which the stoutling key
    // sets.
    if (!read_nickname_word(word, nickname[key == "NICKNAME_ADVENTURE" ? 1 : 2])) unknown_word(word);
  } else if (key == "SKY") {
    read_tile_with_colour(fields, sky);
  } else if (key == "CHASM") {
    read_tile_with_colour(fields, chasm);
  } else if (key == "PILLAR_TILE") {
    // The result is ignored on purpose: an empty field just keeps the current character.
    read_character(fields.next(), pillar_tile);
  } else {
    // Reached only when every table and special case has failed to match, so a new key needs an
    // entry in one of them to avoid this message.
    errorlog_write_string("Unrecognized Init Option: " + key);
    return false;
  }
  return true;
}
