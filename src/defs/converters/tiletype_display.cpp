/*
 * Gives each local-map tile type its text-mode character and colours. The compact lists below are
 * unpacked once, on first use, into a table indexed by tile type. That table holds rules rather
 * than finished characters: where a look depends on the play settings, it stores only which
 * setting to read, and the getters fetch the setting on each call. Sky and track colours bypass
 * the table and are worked out in get_tiletype_color.
 */
#include "defs/converters/tiletype_display.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "defs/d_init.h"
#include "world/tiletype.h"

namespace {

// Where a tile type's character comes from.
enum char_sourcest : uint8_t { FIXED, SKY, PILLAR, TREE, VARIED_GROUND, TRACK_FLOOR, TRACK_RAMP };

// How to find one tile type's character: `source` decides how `value` is read. For the two track
// sources it is the place in the matching settings array, and for SKY and PILLAR it is not used.
// The default, FIXED with 0, means no character.
struct char_rulest {
  char_sourcest source = FIXED;
  uint8_t value = 0;  // the character, the tree tile's place, or the place in a varied-ground run
};

// The defaults are the colours of a tile type that no row of FIXED_COLOURS names.
struct colourst {
  uint8_t fore = 7, back = 0, bright = 0;
};

// Both arrays are indexed directly by tile type, so a code must pass is_tiletype before it is used
// here.
struct tile_tablest {
  std::array<char_rulest, TILETYPE_COUNT> chars{};
  std::array<colourst, TILETYPE_COUNT> colours{};
};

// Track floors end at 604 and ramps begin here. Each half counts its shapes from its own first
// code.
constexpr int16_t TRACK_RAMP_FIRST = 605;
// Counted from 0, so this is the fifth run of track shapes within the floors and again within the
// ramps.
constexpr int16_t TRACK_CYAN_GROUP = 4;

// One character and the tile types that show it whatever the settings say.
struct fixed_charst {
  uint8_t character;
  const char *tiletypes;
};

// Tile types written as a list of numbers and ranges ("67, 70-76").
const fixed_charst FIXED_CHARS[] = {
    {0, "24, 28-30, 228, 242-253, 264, 381-382, 387, 399-400, 441, 480-488"},
    {15, "67, 70-76"},
    {30, "3, 229-237, 241, 465-472, 514"},
    {31, "1"},
    {32, "0"},
    {34, "34, 389"},
    {35, "35"},
    {42, "42"},
    {43, "43-47, 473-476, 489"},
    {60, "4, 27, 38, 41, 51, 54, 57, 60, 63, 479, 513"},
    {62, "5, 26, 37, 40, 50, 53, 56, 59, 62, 478, 512"},
    {88, "6, 25, 36, 39, 49, 52, 55, 58, 61, 477, 511"},
    {126, "240, 257"},
    {176, "172, 259, 324, 328, 357, 433"},
    {177, "173, 325, 329, 358, 434"},
    {178, "174, 254-256, 258, 326, 330, 359, 435"},
    {183, "272, 291, 310, 420, 453, 499"},
    {184, "271, 290, 309, 419, 452, 498"},
    {185, "277, 296, 315, 425, 458, 504"},
    {186, "282, 301, 320, 430, 463, 509"},
    {187, "281, 300, 319, 429, 462, 508"},
    {188, "280, 299, 318, 428, 461, 507"},
    {189, "270, 289, 308, 418, 451, 497"},
    {190, "269, 288, 307, 417, 450, 496"},
    {197, "263"},
    {200, "279, 298, 317, 427, 460, 506"},
    {201, "278, 297, 316, 426, 459, 505"},
    {202, "276, 295, 314, 424, 457, 503"},
    {203, "275, 294, 313, 423, 456, 502"},
    {204, "274, 293, 312, 422, 455, 501"},
    {205, "283, 302, 321, 431, 464, 510"},
    {206, "65, 262, 273, 292, 311, 322-323, 356, 421, 432, 454, 490, 500"},
    {211, "268, 287, 306, 416, 449, 495"},
    {212, "267, 286, 305, 415, 448, 494"},
    {213, "266, 285, 304, 414, 447, 493"},
    {214, "265, 284, 303, 413, 446, 492"},
    {219, "215, 261, 327, 331, 360, 436"},
    {231, "227, 388"},
    {236, "369-380, 398"},
    {240, "19"},
    {242, "238"},
    {243, "239"},
    {247, "2, 89-90, 260, 361-368"},
};

// Ties one tree setting to the tile types drawn with it. Several types can share a setting: 107,
// 218 and 219 all use TREE_BRANCH_NS.
struct tree_charst {
  const char *key;  // the play setting
  const char *tiletypes;
};

// Every key must be known to tree_tile_index, or building the table aborts the program.
const tree_charst TREE_CHARS[] = {
    {"TREE_CAP_PILLAR", "7-18, 20-23, 118"},
    {"TREE_CAP_PILLAR_DEAD", "31, 33, 48, 64, 66, 68-69, 77-78, 84-88, 158, 171, 226"},
    {"TREE_ROOT_SLOPING", "91"},
    {"TREE_ROOTS", "92"},
    {"TREE_TRUNK_PILLAR", "93"},
    {"TREE_TRUNK_SLOPING", "94"},
    {"TREE_TRUNK_N", "95"},
    {"TREE_TRUNK_S", "96"},
    {"TREE_TRUNK_E", "97"},
    {"TREE_TRUNK_W", "98"},
    {"TREE_TRUNK_NW", "99, 201"},
    {"TREE_TRUNK_NE", "100, 202"},
    {"TREE_TRUNK_SW", "101, 203"},
    {"TREE_TRUNK_SE", "102, 204"},
    {"TREE_TRUNK_BRANCH_N", "103"},
    {"TREE_TRUNK_BRANCH_S", "104"},
    {"TREE_TRUNK_BRANCH_E", "105"},
    {"TREE_TRUNK_BRANCH_W", "106"},
    {"TREE_BRANCH_NS", "107, 218-219"},
    {"TREE_BRANCH_EW", "108, 220-221"},
    {"TREE_SMOOTH_BRANCHES", "109"},
    {"TREE_BRANCH_NW", "111"},
    {"TREE_BRANCH_NE", "112"},
    {"TREE_BRANCH_SW", "113"},
    {"TREE_BRANCH_SE", "114"},
    {"TREE_BRANCHES", "115"},
    {"TREE_TWIGS", "116"},
    {"TREE_CAP_RAMP", "117"},
    {"TREE_CAP_WALL_N", "119"},
    {"TREE_CAP_WALL_S", "120"},
    {"TREE_CAP_WALL_E", "121"},
    {"TREE_CAP_WALL_W", "122"},
    {"TREE_CAP_WALL_NW", "123"},
    {"TREE_CAP_WALL_NE", "124"},
    {"TREE_CAP_WALL_SW", "125"},
    {"TREE_CAP_WALL_SE", "126"},
    {"TREE_CAP_FLOOR1", "127"},
    {"TREE_CAP_FLOOR2", "128"},
    {"TREE_CAP_FLOOR3", "129"},
    {"TREE_CAP_FLOOR4", "130"},
    {"TREE_BRANCH_NSEW", "149, 179"},
    {"TREE_BRANCH_NSE", "175"},
    {"TREE_BRANCH_NSW", "176"},
    {"TREE_BRANCH_NEW", "177"},
    {"TREE_BRANCH_SEW", "178"},
    {"TREE_TRUNK_NSE", "185"},
    {"TREE_TRUNK_NSW", "186"},
    {"TREE_TRUNK_NEW", "187"},
    {"TREE_TRUNK_SEW", "188"},
    {"TREE_TRUNK_NS", "189, 209-210"},
    {"TREE_TRUNK_EW", "190, 211-212"},
    {"TREE_TRUNK_NSEW", "191"},
    {"TREE_TRUNK_INTERIOR", "192"},
    {"TREE_SMOOTH_BRANCHES_DEAD", "110"},
    {"TREE_ROOT_SLOPING_DEAD", "131"},
    {"TREE_ROOTS_DEAD", "132"},
    {"TREE_TRUNK_PILLAR_DEAD", "133"},
    {"TREE_TRUNK_SLOPING_DEAD", "134"},
    {"TREE_TRUNK_N_DEAD", "135"},
    {"TREE_TRUNK_S_DEAD", "136"},
    {"TREE_TRUNK_E_DEAD", "137"},
    {"TREE_TRUNK_W_DEAD", "138"},
    {"TREE_TRUNK_NW_DEAD", "139, 205"},
    {"TREE_TRUNK_NE_DEAD", "140, 206"},
    {"TREE_TRUNK_SW_DEAD", "141, 207"},
    {"TREE_TRUNK_SE_DEAD", "142, 208"},
    {"TREE_TRUNK_BRANCH_N_DEAD", "143"},
    {"TREE_TRUNK_BRANCH_S_DEAD", "144"},
    {"TREE_TRUNK_BRANCH_E_DEAD", "145"},
    {"TREE_TRUNK_BRANCH_W_DEAD", "146"},
    {"TREE_BRANCH_NS_DEAD", "147, 222-223"},
    {"TREE_BRANCH_EW_DEAD", "148, 224-225"},
    {"TREE_BRANCH_NSEW_DEAD", "150, 184"},
    {"TREE_BRANCH_NW_DEAD", "151"},
    {"TREE_BRANCH_NE_DEAD", "152"},
    {"TREE_BRANCH_SW_DEAD", "153"},
    {"TREE_BRANCH_SE_DEAD", "154"},
    {"TREE_BRANCHES_DEAD", "155"},
    {"TREE_TWIGS_DEAD", "156"},
    {"TREE_CAP_RAMP_DEAD", "157"},
    {"TREE_CAP_WALL_N_DEAD", "159"},
    {"TREE_CAP_WALL_S_DEAD", "160"},
    {"TREE_CAP_WALL_E_DEAD", "161"},
    {"TREE_CAP_WALL_W_DEAD", "162"},
    {"TREE_CAP_WALL_NW_DEAD", "163"},
    {"TREE_CAP_WALL_NE_DEAD", "164"},
    {"TREE_CAP_WALL_SW_DEAD", "165"},
    {"TREE_CAP_WALL_SE_DEAD", "166"},
    {"TREE_CAP_FLOOR1_DEAD", "167"},
    {"TREE_CAP_FLOOR2_DEAD", "168"},
    {"TREE_CAP_FLOOR3_DEAD", "169"},
    {"TREE_CAP_FLOOR4_DEAD", "170"},
    {"TREE_BRANCH_NSE_DEAD", "180"},
    {"TREE_BRANCH_NSW_DEAD", "181"},
    {"TREE_BRANCH_NEW_DEAD", "182"},
    {"TREE_BRANCH_SEW_DEAD", "183"},
    {"TREE_TRUNK_NSE_DEAD", "193"},
    {"TREE_TRUNK_NSW_DEAD", "194"},
    {"TREE_TRUNK_NEW_DEAD", "195"},
    {"TREE_TRUNK_SEW_DEAD", "196"},
    {"TREE_TRUNK_NS_DEAD", "197, 213-214"},
    {"TREE_TRUNK_EW_DEAD", "198, 216-217"},
    {"TREE_TRUNK_NSEW_DEAD", "199"},
    {"TREE_TRUNK_INTERIOR_DEAD", "200"},
};

// One set of colours and the tile types that start with it.
struct fixed_colourst {
  uint8_t fore, back, bright;
  const char *tiletypes;
};

// Tile types missing here keep 7, 0, 0. Type 32 and the tracks from 515 up are left out because
// get_tiletype_color handles them before it looks at the table.
const fixed_colourst FIXED_COLOURS[] = {
    {0, 0, 0, "0"},
    {6, 0, 0,
     "2-3, 7-18, 20-23, 31, 33, 39-41, 48, 64, 66, 68-69, 77-78, 84-171, 175-214, 216-226, 230, 237, 257, 261, "
     "348-355, 361-368, 388-393, 465-472"},
    {5, 5, 1, "4-6"},
    {3, 0, 1, "25-27, 47, 83, 241, 254-256, 258, 356-360, 446-464"},
    {2, 0, 0, "34, 52-54, 227, 232, 344-347"},
    {0, 0, 1, "35, 238-240"},
    {4, 0, 1, "42, 259"},
    {2, 0, 1, "49-51, 231, 394-397"},
    {6, 0, 1, "67, 70-76, 229, 383-386"},
    {4, 0, 0, "260"},
    {3, 3, 1, "262-263"},
};

// The first code of each run of four neighbouring tile types: 332 stands for 332 to 335. The place
// within the run picks the character.
constexpr int16_t VARIED_GROUND_RUNS[] = {332, 336, 340, 344, 348, 352, 383, 390, 394, 401, 405, 409, 437, 442};
// Apostrophe, comma, backtick and full stop, for places 0 to 3 of a run.
constexpr uint8_t VARIED_GROUND_CHARS[] = {39, 44, 96, 46};
// Equal to the last varied character, so the fourth tile type of a run looks the same with the
// setting on or off.
constexpr uint8_t PLAIN_GROUND_CHAR = 46;

// Calls `fn` with each number of a list such as "67, 70-76": 67, then 70 to 76, both ends
// included. Lists must be well formed, since an item without a leading number counts as 0.
template <class F>
void for_each_tiletype(std::string_view list, F &&fn)
{
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    // The last item has no comma. Without this test npos + 1 would wrap to 0 and the same list
    // would be read again without end.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    int first = 0, last = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), first);
    // A lone number is a range of one; only a '-' right after it brings in a different end.
    last = first;
    if (ec == std::errc() && end != item.data() + item.size() && *end == '-')
      std::from_chars(end + 1, item.data() + item.size(), last);
    for (int t = first; t <= last; ++t) fn(t);
  }
}

// Fills every rule and colour from the lists above. Entries that no list names keep their
// defaults. The array indexing is unchecked, so each listed number must stay below TILETYPE_COUNT.
tile_tablest build_table()
{
  tile_tablest table;
  for (const fixed_charst &row : FIXED_CHARS)
    for_each_tiletype(row.tiletypes, [&](int t) { table.chars[size_t(t)] = {FIXED, row.character}; });
  for (const tree_charst &row : TREE_CHARS) {
    int32_t index = tree_tile_index(row.key);
    if (index < 0) std::abort();  // a tree key the settings do not know
    // Stores the setting's place and not its character, because the table is built once while the
    // settings are read on each call. The place has to fit in a byte.
    for_each_tiletype(row.tiletypes, [&](int t) { table.chars[size_t(t)] = {TREE, uint8_t(index)}; });
  }
  for (int16_t first : VARIED_GROUND_RUNS)
    for (uint8_t i = 0; i < 4; ++i) table.chars[size_t(first + i)] = {VARIED_GROUND, i};
  // The sky needs no place, as there is only one sky tile in the settings. The same holds for the
  // pillar tile below.
  table.chars[32] = {SKY, 0};
  for (int t : {79, 80, 81, 82, 83, 491}) table.chars[size_t(t)] = {PILLAR, 0};
  for (int t = TILETYPE_FIRST_TRACK; t < TRACK_RAMP_FIRST; ++t)
    table.chars[size_t(t)] = {TRACK_FLOOR, uint8_t((t - TILETYPE_FIRST_TRACK) % D_INIT_TRACK_TILE_COUNT)};
  for (int t = TRACK_RAMP_FIRST; t < TILETYPE_COUNT; ++t)
    table.chars[size_t(t)] = {TRACK_RAMP, uint8_t((t - TRACK_RAMP_FIRST) % D_INIT_TRACK_TILE_COUNT)};

  for (const fixed_colourst &row : FIXED_COLOURS)
    for_each_tiletype(row.tiletypes, [&](int t) { table.colours[size_t(t)] = {row.fore, row.back, row.bright}; });
  return table;
}

// The local static is built on the first call and shared by later ones.
const tile_tablest &tile_table()
{
  static const tile_tablest table = build_table();
  return table;
}

// The cast turns a negative code into a large number (-1 becomes 65535), so one comparison rejects
// both ends.
bool is_tiletype(int16_t tiletype) { return uint16_t(tiletype) < TILETYPE_COUNT; }

}  // namespace

// Looks up the rule and follows it to a fixed character or to the current settings.
uint8_t get_tiletype_char(int16_t tiletype)
{
  if (!is_tiletype(tiletype)) return 0;
  const char_rulest &rule = tile_table().chars[uint16_t(tiletype)];
  switch (rule.source) {
    case FIXED: return rule.value;
    case SKY: return d_init.sky.tile;
    case PILLAR: return d_init.pillar_tile;
    case TREE: return d_init.tree_tiles[rule.value];
    case VARIED_GROUND:
      // The setting is tested here, so switching it takes effect without rebuilding the table.
      return d_init.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES) ? VARIED_GROUND_CHARS[rule.value]
                                                                     : PLAIN_GROUND_CHAR;
    case TRACK_FLOOR: return d_init.track_tiles[rule.value];
    case TRACK_RAMP: return d_init.track_ramp_tiles[rule.value];
  }
  // Each source returns from its own case, so this only serves a value outside the enum.
  return 0;
}

// Tries the cases from special to general: no tile type, sky, tracks, then the table. The three
// outputs are set first, so they hold usable colours on every return.
void get_tiletype_color(int16_t tiletype, uint8_t &fore, uint8_t &back, uint8_t &bright)
{
  fore = 7;
  back = 0;
  bright = 0;
  if (!is_tiletype(tiletype)) return;
  // Must come before the table lookup, where the sky has only the default colours.
  if (tiletype == 32) {
    fore = uint8_t(d_init.sky.fore);
    back = uint8_t(d_init.sky.back);
    bright = uint8_t(d_init.sky.bright);
    return;
  }
  if (tiletype >= TILETYPE_FIRST_TRACK) {
    int16_t first = tiletype >= TRACK_RAMP_FIRST ? TRACK_RAMP_FIRST : int16_t(TILETYPE_FIRST_TRACK);
    // Whole division gives the run's number. For ramps, codes from 605 + 4 *
    // D_INIT_TRACK_TILE_COUNT up to the next run are cyan, and the other runs use 7.
    bool cyan = (tiletype - first) / D_INIT_TRACK_TILE_COUNT == TRACK_CYAN_GROUP;
    uint8_t colour = cyan ? 3 : 7;
    // An inverted track puts its colour in the background under a foreground of 0. `bright` then
    // stays 0, even for the cyan run.
    if (get_track_tile_flags(tiletype) & 1) {
      fore = 0;
      back = colour;
    } else {
      fore = colour;
      // Only the cyan run is bright when not inverted.
      bright = cyan ? 1 : 0;
    }
    return;
  }
  const colourst &c = tile_table().colours[uint16_t(tiletype)];
  fore = c.fore;
  back = c.back;
  bright = c.bright;
}

// Floors and ramps keep separate flag arrays, so the place is counted from the first code of the
// tile type's own half. For example, 605 reads entry 0 of the ramp flags.
uint8_t get_track_tile_flags(int16_t tiletype)
{
  if (!is_tiletype(tiletype) || tiletype < TILETYPE_FIRST_TRACK) return 0;
  if (tiletype < TRACK_RAMP_FIRST)
    return d_init.track_tile_invert[(tiletype - TILETYPE_FIRST_TRACK) % D_INIT_TRACK_TILE_COUNT];
  return d_init.track_ramp_invert[(tiletype - TRACK_RAMP_FIRST) % D_INIT_TRACK_TILE_COUNT];
}
