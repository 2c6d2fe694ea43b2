#include "render/mapview/graphics_map_plants.h"

#include <array>
#include <string>

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/item_textures.h"
#include "render/mapview/graphics_map_features.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/tiletype.h"
#include "world/world.h"

// The helpers sit in a namespace of their own: the sources of a unity batch
// share one translation unit.
namespace {
namespace plants {

constexpr uint32_t TILE_FLAG_GROUND = 0x1, TILE_FLAG_COMPOSED_OVERLAY = 0x2;
constexpr uint32_t SPATTER_GROUND = 0x80000000u;
constexpr uint64_t WALL_ROOT = 0x1300;

bool in(int32_t t, int32_t lo, int32_t hi) { return t >= lo && t <= hi; }

// ---- tree pieces -------------------------------------------------------
// Pieces are numbered in the order of a plant's own tree set: 0-273 the
// wooden parts, twigs and overleaves, 274-318 the caps, 319-492 three autumn
// shades of each of the 58 leaf shapes, 493-510 trunk bases and shadows.
// The standard set keeps the same pieces in another order.
constexpr int32_t FIRST_CAP = 274, FIRST_AUTUMN = 319, FIRST_BASE = 493;
constexpr int32_t DEFAULT_CAPS = 796, DEFAULT_BASES = 841;

// Leaf shapes: 0 bare, 1-4 FULL1-4, 5-12 FULL_N .. FULL_SE, 13-27 NSWE .. E,
// 28-42 the trunk overleaves, 43-57 the heavy branch overleaves.
enum : int32_t { SHAPE_BARE = 0, SHAPE_FULL1 = 1, SHAPE_FULL_N = 5, SHAPE_NSWE = 13, SHAPE_OVERLEAVES = 28 };

int32_t leafy_piece(int32_t shape) { return shape == SHAPE_BARE ? 243 : shape < SHAPE_OVERLEAVES ? 215 + shape : 216 + shape; }
int32_t autumn_piece(int32_t shape, int32_t shade) { return FIRST_AUTUMN + 3 * shape + shade; }
// The leafless set has no FULL1-4 and draws them as NSWE.
int32_t leafless_piece(int32_t shape) {
  if (shape == SHAPE_BARE) return 215;
  if (shape < SHAPE_FULL_N) return 200;
  return shape < SHAPE_NSWE ? 192 + (shape - SHAPE_FULL_N) : 200 + (shape - SHAPE_NSWE);
}

// The piece number of a standard-set token, -1 for none.
int32_t piece_of_token(const std::string &name) {
  const texture_tokenst *token = find_texture_token(name);
  if (!token || token->kind != texture_token_kind::slot) return -1;
  const int32_t off = token->first - TS_DEFAULT_TREE;
  if (off < 0 || off > TS_DEFAULT_TREE_LAST_ - TS_DEFAULT_TREE) return -1;
  if (off < FIRST_CAP) return off;
  if (off < FIRST_CAP + 174) return FIRST_AUTUMN + (off - FIRST_CAP);
  if (off >= DEFAULT_CAPS && off < DEFAULT_BASES) return FIRST_CAP + (off - DEFAULT_CAPS);
  if (off >= DEFAULT_BASES) return FIRST_BASE + (off - DEFAULT_BASES);
  return -1;  // the fruit and flower overlays are no pieces of their own
}

// How a tree tile type chooses its piece.
enum class rule : uint8_t {
  none,
  fixed,         // the named piece
  pillar,        // the trunk pillar, or a slope toward a sloping trunk beside it
  trunk_slope,   // the sides where the trunk continues
  trunk,         // the slope test, then the joining branches and trunks
  joined,        // the joining branches and trunks
  light_branch,  // the branch's own direction and what joins it
  twigs,         // the shape of the twigs around it
  cap_ramp,      // the solid cap cells beside it
  root_wall,     // a composed wall key
};

struct tree_typest {
  int16_t living, dead;
  rule how;
  const char *piece;
};

constexpr tree_typest TREE_TYPES[] = {
    {7, 31, rule::fixed, "TREE_CAP_THICK_INTERIOR"},   {8, 33, rule::fixed, "TREE_CAP_WALL_THICK_SW"},
    {9, 48, rule::fixed, "TREE_CAP_WALL_THICK_SE"},    {10, 64, rule::fixed, "TREE_CAP_WALL_THICK_NW"},
    {11, 66, rule::fixed, "TREE_CAP_WALL_THICK_NE"},   {12, 68, rule::fixed, "TREE_CAP_WALL_THICK_N"},
    {13, 69, rule::fixed, "TREE_CAP_WALL_THICK_S"},    {14, 77, rule::fixed, "TREE_CAP_WALL_THICK_W"},
    {15, 78, rule::fixed, "TREE_CAP_WALL_THICK_E"},    {16, 84, rule::fixed, "TREE_CAP_WALL_N_S_W_E"},
    {17, 85, rule::fixed, "TREE_CAP_WALL_N_S_W"},      {18, 86, rule::fixed, "TREE_CAP_WALL_N_S_E"},
    {20, 87, rule::fixed, "TREE_CAP_WALL_N_W_E"},      {21, 88, rule::fixed, "TREE_CAP_WALL_S_W_E"},
    {22, 171, rule::fixed, "TREE_CAP_WALL_N_S"},       {23, 226, rule::fixed, "TREE_CAP_WALL_W_E"},
    {91, 131, rule::none, nullptr},                    {92, 132, rule::root_wall, nullptr},
    {93, 133, rule::pillar, "TREE_TRUNK_PILLAR"},      {94, 134, rule::trunk_slope, nullptr},
    {95, 135, rule::fixed, "TREE_TRUNK_THICK_N"},      {103, 143, rule::fixed, "TREE_TRUNK_THICK_N"},
    {96, 136, rule::fixed, "TREE_TRUNK_THICK_S"},      {104, 144, rule::fixed, "TREE_TRUNK_THICK_S"},
    {97, 137, rule::fixed, "TREE_TRUNK_THICK_E"},      {105, 145, rule::fixed, "TREE_TRUNK_THICK_E"},
    {98, 138, rule::fixed, "TREE_TRUNK_THICK_W"},      {106, 146, rule::fixed, "TREE_TRUNK_THICK_W"},
    {99, 139, rule::fixed, "TREE_TRUNK_THICK_NW"},     {100, 140, rule::fixed, "TREE_TRUNK_THICK_NE"},
    {101, 141, rule::fixed, "TREE_TRUNK_THICK_SW"},    {102, 142, rule::fixed, "TREE_TRUNK_THICK_SE"},
    {185, 193, rule::trunk, "TREE_TRUNK_NSE"},         {186, 194, rule::trunk, "TREE_TRUNK_NSW"},
    {187, 195, rule::trunk, "TREE_TRUNK_NWE"},         {188, 196, rule::trunk, "TREE_TRUNK_SWE"},
    {189, 197, rule::trunk, "TREE_TRUNK_NS"},          {190, 198, rule::trunk, "TREE_TRUNK_WE"},
    {191, 199, rule::trunk, "TREE_TRUNK_NSWE"},        {201, 205, rule::trunk, "TREE_TRUNK_NW"},
    {202, 206, rule::trunk, "TREE_TRUNK_NE"},          {203, 207, rule::trunk, "TREE_TRUNK_SW"},
    {204, 208, rule::trunk, "TREE_TRUNK_SE"},          {209, 213, rule::trunk, "TREE_TRUNK_N"},
    {210, 214, rule::trunk, "TREE_TRUNK_S"},           {211, 216, rule::trunk, "TREE_TRUNK_W"},
    {212, 217, rule::trunk, "TREE_TRUNK_E"},           {192, 200, rule::fixed, "TREE_TRUNK_THICK_INTERIOR"},
    {107, 147, rule::joined, "TREE_HEAVY_BRANCH_NS"},  {108, 148, rule::joined, "TREE_HEAVY_BRANCH_WE"},
    {111, 151, rule::joined, "TREE_HEAVY_BRANCH_NW"},  {112, 152, rule::joined, "TREE_HEAVY_BRANCH_NE"},
    {113, 153, rule::joined, "TREE_HEAVY_BRANCH_SW"},  {114, 154, rule::joined, "TREE_HEAVY_BRANCH_SE"},
    {175, 180, rule::joined, "TREE_HEAVY_BRANCH_NSE"}, {176, 181, rule::joined, "TREE_HEAVY_BRANCH_NSW"},
    {177, 182, rule::joined, "TREE_HEAVY_BRANCH_NWE"}, {178, 183, rule::joined, "TREE_HEAVY_BRANCH_SWE"},
    {179, 184, rule::joined, "TREE_HEAVY_BRANCH_NSWE"}, {218, 222, rule::joined, "TREE_HEAVY_BRANCH_N"},
    {219, 223, rule::joined, "TREE_HEAVY_BRANCH_S"},   {220, 224, rule::joined, "TREE_HEAVY_BRANCH_E"},
    {221, 225, rule::joined, "TREE_HEAVY_BRANCH_W"},   {149, 150, rule::joined, "TREE_HEAVY_BRANCH"},
    {109, 110, rule::none, nullptr},                   {115, 155, rule::light_branch, nullptr},
    {116, 156, rule::twigs, nullptr},                  {117, 157, rule::cap_ramp, nullptr},
    {118, 158, rule::fixed, "TREE_CAP_PILLAR"},        {119, 159, rule::fixed, "TREE_CAP_WALL_N"},
    {120, 160, rule::fixed, "TREE_CAP_WALL_S"},        {121, 161, rule::fixed, "TREE_CAP_WALL_E"},
    {122, 162, rule::fixed, "TREE_CAP_WALL_W"},        {123, 163, rule::fixed, "TREE_CAP_WALL_N_W"},
    {124, 164, rule::fixed, "TREE_CAP_WALL_N_E"},      {125, 165, rule::fixed, "TREE_CAP_WALL_S_W"},
    {126, 166, rule::fixed, "TREE_CAP_WALL_S_E"},      {127, 167, rule::fixed, "TREE_CAP_FLOOR_1"},
    {128, 168, rule::fixed, "TREE_CAP_FLOOR_2"},       {129, 169, rule::fixed, "TREE_CAP_FLOOR_3"},
    {130, 170, rule::fixed, "TREE_CAP_FLOOR_4"},
};

// Side masks of the shape tables: N 1, S 2, W 4, E 8.
enum : uint8_t { SIDE_N = 1, SIDE_S = 2, SIDE_W = 4, SIDE_E = 8 };
const char *side_letters(uint8_t sides, bool lower) {
  static const char *const UPPER[16] = {"",   "N",   "S",   "NS",  "W",   "NW",  "SW",  "NSW",
                                        "E",  "NE",  "SE",  "NSE", "WE",  "NWE", "SWE", "NSWE"};
  static const char *const LOWER[16] = {"",   "n",   "s",   "ns",  "w",   "nw",  "sw",  "nsw",
                                        "e",  "ne",  "se",  "nse", "we",  "nwe", "swe", "nswe"};
  return (lower ? LOWER : UPPER)[sides & 15];
}
uint8_t sides_of_letters(const std::string &letters) {
  uint8_t sides = 0;
  for (const char c : letters) sides |= c == 'N' ? SIDE_N : c == 'S' ? SIDE_S : c == 'W' ? SIDE_W : c == 'E' ? SIDE_E : 0;
  return sides;
}

// Per tree tile type, resolved once from the names: the rule, the piece and,
// for the joining rules, the piece of every set of joining sides.
struct type_entryst {
  rule how = rule::none;
  bool known = false, living = false, leaves_behind = false;
  int16_t piece = -1;
  uint8_t upper = 0;  // the sides the piece's own name holds
  std::array<int16_t, 16> joined{};
  int16_t overleaves = -1;  // the piece drawn over it while its leaves show
};

struct tablest {
  std::array<type_entryst, 700> types{};
  std::array<int16_t, 16> light_branch{}, trunk_slope{}, cap_ramp{};
  int16_t slope_to[4] = {};  // N, S, W, E

  tablest() {
    for (const tree_typest &e : TREE_TYPES) {
      for (const int16_t t : {e.living, e.dead}) {
        type_entryst &entry = types[size_t(t)];
        entry.how = e.how;
        entry.known = true;
        entry.living = t == e.living && !in(t, 7, 23);  // the cap walls always carry the mark
        if (e.piece == nullptr) continue;
        const std::string name = e.piece;
        entry.piece = int16_t(piece_of_token(name));
        if (e.how != rule::trunk && e.how != rule::joined) continue;
        const std::string stem = name.rfind("TREE_TRUNK_", 0) == 0 ? "TREE_TRUNK_" : "TREE_HEAVY_BRANCH_";
        entry.upper = name.size() > stem.size() ? sides_of_letters(name.substr(stem.size())) : 0;
        for (uint8_t joined = 0; joined < 16; ++joined) {
          const uint8_t extra = joined & ~entry.upper;
          entry.joined[joined] = extra == 0 ? entry.piece : int16_t(piece_of_token(name + "_" + side_letters(extra, true)));
        }
      }
    }
    static constexpr int16_t LEAVES_BEHIND[][2] = {{93, 108}, {111, 115}, {149, 149}, {175, 179},
                                                   {185, 191}, {201, 204}, {209, 212}, {218, 221}};
    for (const auto &run : LEAVES_BEHIND)
      for (int32_t t = run[0]; t <= run[1]; ++t) types[size_t(t)].leaves_behind = true;
    const auto over = [this](std::initializer_list<int16_t> list, std::initializer_list<const char *> names) {
      auto name = names.begin();
      for (const int16_t t : list) types[size_t(t)].overleaves = int16_t(piece_of_token(*name++));
    };
    over({93, 103, 104, 105, 106, 191}, {"TREE_OVERLEAVES_TRUNK_NSWE", "TREE_OVERLEAVES_TRUNK_NSWE",
                                         "TREE_OVERLEAVES_TRUNK_NSWE", "TREE_OVERLEAVES_TRUNK_NSWE",
                                         "TREE_OVERLEAVES_TRUNK_NSWE", "TREE_OVERLEAVES_TRUNK_NSWE"});
    over({185, 186, 187, 188, 189, 190},
         {"TREE_OVERLEAVES_TRUNK_NSE", "TREE_OVERLEAVES_TRUNK_NSW", "TREE_OVERLEAVES_TRUNK_NWE",
          "TREE_OVERLEAVES_TRUNK_SWE", "TREE_OVERLEAVES_TRUNK_NS", "TREE_OVERLEAVES_TRUNK_WE"});
    over({201, 202, 203, 204}, {"TREE_OVERLEAVES_TRUNK_NW", "TREE_OVERLEAVES_TRUNK_NE", "TREE_OVERLEAVES_TRUNK_SW",
                                "TREE_OVERLEAVES_TRUNK_SE"});
    over({209, 210, 211, 212}, {"TREE_OVERLEAVES_TRUNK_N", "TREE_OVERLEAVES_TRUNK_S", "TREE_OVERLEAVES_TRUNK_W",
                                "TREE_OVERLEAVES_TRUNK_E"});
    over({107, 108, 111, 112, 113, 114},
         {"TREE_OVERLEAVES_HEAVY_BRANCH_NS", "TREE_OVERLEAVES_HEAVY_BRANCH_WE", "TREE_OVERLEAVES_HEAVY_BRANCH_NW",
          "TREE_OVERLEAVES_HEAVY_BRANCH_NE", "TREE_OVERLEAVES_HEAVY_BRANCH_SW", "TREE_OVERLEAVES_HEAVY_BRANCH_SE"});
    over({175, 176, 177, 178, 179},
         {"TREE_OVERLEAVES_HEAVY_BRANCH_NSE", "TREE_OVERLEAVES_HEAVY_BRANCH_NSW", "TREE_OVERLEAVES_HEAVY_BRANCH_NWE",
          "TREE_OVERLEAVES_HEAVY_BRANCH_SWE", "TREE_OVERLEAVES_HEAVY_BRANCH_NSWE"});
    over({218, 219, 220, 221}, {"TREE_OVERLEAVES_HEAVY_BRANCH_N", "TREE_OVERLEAVES_HEAVY_BRANCH_S",
                                "TREE_OVERLEAVES_HEAVY_BRANCH_E", "TREE_OVERLEAVES_HEAVY_BRANCH_W"});
    for (uint8_t sides = 0; sides < 16; ++sides) {
      const std::string letters = side_letters(sides, false);
      light_branch[sides] = int16_t(piece_of_token(sides ? "TREE_BRANCH_" + letters : "TREE_BRANCH"));
      trunk_slope[sides] = int16_t(piece_of_token(sides ? "TREE_TRUNK_SLOPE_" + letters : "TREE_TRUNK_SLOPE_TOP"));
      std::string joined_letters;
      for (const char c : letters) joined_letters += std::string(joined_letters.empty() ? "" : "_") + c;
      cap_ramp[sides] = int16_t(piece_of_token(sides ? "TREE_CAP_RAMP_" + joined_letters : "TREE_CAP_RAMP"));
    }
    const char *const TO[4] = {"TREE_TRUNK_SLOPE_TO_N", "TREE_TRUNK_SLOPE_TO_S", "TREE_TRUNK_SLOPE_TO_W",
                               "TREE_TRUNK_SLOPE_TO_E"};
    for (int i = 0; i < 4; ++i) slope_to[i] = int16_t(piece_of_token(TO[i]));
  }
};

const tablest &tables() {
  static const tablest built;
  return built;
}

// ---- the tree around the tile ----------------------------------------------
// The tile's place in its tree's body; every query outside the body answers
// an absent cell.
struct body_viewst {
  const plant_tree_bodyst *body = nullptr;
  int32_t bx = 0, by = 0, n = 0;
  bool inside = false;

  body_viewst(const plantst *plant, int16_t x, int16_t y, int16_t z) {
    if (!plant || !plant->tree) return;
    body = plant->tree.get();
    bx = x - plant->pos.x + body->width / 2;
    by = y - plant->pos.y + body->height / 2;
    n = z - plant->pos.z;
    inside = bx >= 0 && by >= 0 && bx < body->width && by < body->height && n >= 0 && n < body->level_count;
  }
  uint16_t cell(int32_t dx, int32_t dy) const { return inside ? body->cell(bx + dx, by + dy, n) : 0; }
  bool present(int32_t dx, int32_t dy) const { return (cell(dx, dy) & ~uint16_t(TREE_CELL_BLOCKED)) != 0; }
};

// The four sides in the order N, S, W, E: offset, mask, and the grew-from
// code of a neighbour there that grew out of this tile.
struct sidest {
  int32_t dx, dy;
  uint8_t mask;
  uint16_t toward_here;
};
constexpr sidest SIDES[4] = {{0, -1, SIDE_N, 2}, {0, 1, SIDE_S, 1}, {-1, 0, SIDE_W, 4}, {1, 0, SIDE_E, 3}};

uint16_t grew_from(uint16_t cell) { return uint16_t((cell & TREE_CELL_GREW_FROM_MASK) >> TREE_CELL_GREW_FROM_SHIFT); }

// A side joins the tile when a trunk lies there, or a branch that grew out
// of this tile.
uint8_t joining_sides(const body_viewst &view) {
  uint8_t sides = 0;
  for (const sidest &s : SIDES) {
    const uint16_t c = view.cell(s.dx, s.dy);
    if ((c & TREE_CELL_TRUNK) || ((c & TREE_CELL_BRANCHES) && grew_from(c) == s.toward_here)) sides |= s.mask;
  }
  return sides;
}

bool is_sloping_trunk(int32_t t) { return t == 94 || t == 134; }

// The slope toward the first side (N, S, W, E) whose trunk slopes; -1 for none.
int32_t slope_toward(worldst &w, const body_viewst &view, int16_t x, int16_t y, int16_t z) {
  for (int i = 0; i < 4; ++i) {
    const sidest &s = SIDES[i];
    if (!(view.cell(s.dx, s.dy) & TREE_CELL_TRUNK)) continue;
    const int32_t nx = x + s.dx, ny = y + s.dy;
    if (nx < 0 || ny < 0 || nx >= w.map_size_x || ny >= w.map_size_y) continue;
    if (is_sloping_trunk(w.get_tiletype(int16_t(nx), int16_t(ny), z))) return tables().slope_to[i];
  }
  return -1;
}

// The leaf shape the twig cells around the tile make.
int32_t twig_shape(const body_viewst &v) {
  const bool n = v.present(0, -1), s = v.present(0, 1), w = v.present(-1, 0), e = v.present(1, 0);
  const bool nw = v.present(-1, -1), ne = v.present(1, -1), sw = v.present(-1, 1), se = v.present(1, 1);
  // Shapes 13-27 by the sides: NSWE, SWE, NWE, NSE, NSW, NS, NW, NE, SW, SE, WE, N, S, W, E.
  if (n && s && w && e) return nw || ne || sw || se ? SHAPE_FULL1 : SHAPE_NSWE;
  if (n && w && e && (nw || ne)) return 5;
  if (s && w && e && (sw || se)) return 6;
  if (n && s && w && (nw || sw)) return 7;
  if (n && s && e && (ne || se)) return 8;
  if (s && w && e) return 14;
  if (n && w && e) return 15;
  if (n && s && e) return 16;
  if (n && s && w) return 17;
  if (n && w && nw) return 9;
  if (n && e && ne) return 10;
  if (s && w && sw) return 11;
  if (s && e && se) return 12;
  if (n && s) return 18;
  if (n && w) return 19;
  if (n && e) return 20;
  if (s && w) return 21;
  if (s && e) return 22;
  if (w && e) return 23;
  if (n) return 24;
  if (s) return 25;
  if (w) return 26;
  if (e) return 27;
  return SHAPE_BARE;
}

// What the season shows on a tree tile.
struct seasonst {
  bool leaves = false;
  int32_t shade = -1;       // autumn shade 0-2, -1 none
  int32_t print_kind = -1;  // the growth-texture kind of the shown fruit or flower print
  int32_t print_colour = 0; // colour byte of its growth's material
};

bool window_open(int32_t start, int32_t end, int32_t t) {
  if (start == -1) return true;
  return start <= end ? t >= start && t <= end : t >= start || t <= end;
}

// The drawing style the graphics gave a growth (its behaviour bits 3-6) as
// the kind number of the composed growth textures: fruit 1-3 are 0-2, the
// second flowers 3 and the first 4; -1 leaves or none.
int32_t print_kind_of(uint32_t behavior) {
  switch ((behavior >> 3) & 0xf) {
    case 2: return 0;
    case 4: return 1;
    case 8: return 2;
    case 5: return 3;
    case 3: return 4;
    default: return -1;
  }
}
bool is_standard_leaves(uint32_t behavior) { return ((behavior >> 3) & 0xf) == 1; }

seasonst scan_growths(worldst &w, const plant_rawst &def, const plantst &plant, int16_t x, int16_t y, int16_t z,
                      uint32_t host) {
  seasonst season;
  const int32_t phase = growth_time_at(w, x, y, z);
  const midmap_tile_recordst *record = growth_record_at(w, x, y);
  int32_t best = -1;
  for (size_t i = 0; i < def.growths.size(); ++i) {
    const plant_growthst &growth = *def.growths[i];
    if (!(growth.host_tiles & host)) continue;
    if (!growth_at_trunk_height(growth, plant, z)) continue;
    if (!growth_in_season(growth, phase)) continue;
    if (growth_picked_this_year(record, w, x, y, z, int32_t(i), growth)) continue;
    const bool leaves = is_standard_leaves(growth.behavior);
    const int32_t kind = print_kind_of(growth.behavior);
    for (const plant_growth_printst *print : growth.prints) {
      if (print->priority == 0 || !window_open(print->timing_start, print->timing_end, phase)) continue;
      if (leaves) {
        season.leaves = true;
        if (print->color_f == 6 && print->color_br == 1) season.shade = 0;
        else if (print->color_f == 4 && print->color_br == 1) season.shade = 1;
        else if (print->color_f == 4 && print->color_br == 0) season.shade = 2;
      } else if (kind >= 0 && print->priority > best) {
        best = print->priority;
        season.print_kind = kind;
        season.print_colour = material_color_byte(growth.mat_type, growth.mat_index) & 0xff;
      }
    }
  }
  return season;
}

// The textures of one tree's pieces: its own set, or the standard set with
// its wooden parts in the tree's wood colour.
struct tree_setst {
  const tree_tile_setst *own = nullptr;
  int32_t wood = 0;

  int32_t standard(int32_t piece) const {
    const int32_t slot = default_tree_slot(piece);
    return slot >= 0 ? gps.texture_indices.slot[slot] : 0;
  }
  int32_t plain(int32_t piece) const {
    if (piece < 0 || piece >= TREE_TILE_SET_SIZE) return 0;
    return own ? own->textures[piece] : standard(piece);
  }
  // Wooden parts; the caps keep their own colours.
  int32_t wooden(int32_t piece) const {
    if (piece < 0 || piece >= TREE_TILE_SET_SIZE) return 0;
    if (own) return own->textures[piece];
    if (piece >= FIRST_CAP) return standard(piece);
    return world.raws.plants.get_tree_tile_texture(wood | piece << 8);
  }
  int32_t leafy(int32_t shape, const seasonst &s) const {
    return plain(s.shade < 0 ? leafy_piece(shape) : autumn_piece(shape, s.shade));
  }
  int32_t grown(int32_t shape, const seasonst &s) const {
    return world.raws.plants.get_leaf_texture(s.print_colour | shape << 8 | s.print_kind << 16 | (s.shade + 1) << 19);
  }
  // Leaves of a shape as the season shows them: with a fruit or flower print
  // composed (standard set), in an autumn shade, or bare twigs.
  int32_t leaves(int32_t shape, const seasonst &s, bool print_on_own_set) const {
    if (!s.leaves) return wooden(leafless_piece(shape));
    if (s.print_kind >= 0 && (!own || print_on_own_set)) return grown(shape, s);
    return leafy(shape, s);
  }
};

const plant_rawst *definition_of(int32_t index) {
  const auto &list = world.raws.plants.plants;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

int32_t wood_colour(const plant_rawst *def) {
  if (!def) return 0;
  const int32_t slot = def->material_types[PLANT_MAT_TREE] >= 0 ? PLANT_MAT_TREE : PLANT_MAT_BASIC;
  return material_color_byte(def->material_types[slot], def->material_indexes[slot]) & 0xff;
}

bool tree_part_below(int32_t t) { return tiletype_is_tree_class(t) && t != 92 && t != 132; }

// A root wall shows its faces toward open neighbours over its soil.
void root_wall(worldst &w, const plant_rawst *def, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out) {
  out.base_texture = gps.black_background_texture;
  const uint32_t open = open_neighbour_mask(x, y, z);
  if (open == 0) return;
  const int32_t layer = map_get_layer_material(w, x, y, z);
  const uint64_t soil = layer >= 0 ? uint64_t(material_color_byte(0, layer) & 0xff) : 0;
  out.overlay_key = open | WALL_ROOT | uint64_t(tile_position_draw(x, y, z, 127272727, 10707) & 3) << 20 |
                    uint64_t(wood_colour(def)) << 22 | soil << 30;
  out.tile_flags |= TILE_FLAG_COMPOSED_OVERLAY;
}

// The overlay piece of the tile type's rule.
int32_t overlay_texture(worldst &w, const type_entryst &entry, const tree_setst &set, const body_viewst &view,
                        const seasonst &season, int16_t x, int16_t y, int16_t z) {
  const tablest &tab = tables();
  switch (entry.how) {
    case rule::fixed: return set.wooden(entry.piece);
    case rule::pillar: {
      const int32_t slope = slope_toward(w, view, x, y, z);
      return set.wooden(slope >= 0 ? slope : entry.piece);
    }
    case rule::trunk_slope: {
      uint8_t sides = 0;
      for (const sidest &s : SIDES)
        if (view.cell(s.dx, s.dy) & TREE_CELL_TRUNK) sides |= s.mask;
      return set.wooden(tab.trunk_slope[sides]);
    }
    case rule::trunk:
      if (const int32_t slope = slope_toward(w, view, x, y, z); slope >= 0) return set.wooden(slope);
      return set.wooden(entry.joined[joining_sides(view)]);
    case rule::joined: return set.wooden(entry.joined[joining_sides(view)]);
    case rule::light_branch: {
      uint8_t sides = joining_sides(view);
      // The side the branch grew from joins it as well: its grew-from code
      // names the side its parent lies on (1 N, 2 S, 3 W, 4 E).
      static constexpr uint8_t PARENT[5] = {0, SIDE_N, SIDE_S, SIDE_W, SIDE_E};
      const uint16_t from = grew_from(view.cell(0, 0));
      if (from >= 1 && from <= 4) sides |= PARENT[from];
      return set.wooden(view.inside ? tab.light_branch[sides] : tab.light_branch[0]);
    }
    case rule::twigs: return set.leaves(twig_shape(view), season, true);
    case rule::cap_ramp: {
      uint8_t sides = 0;
      for (const sidest &s : SIDES) {
        const int32_t nx = x + s.dx, ny = y + s.dy;
        if (!view.present(s.dx, s.dy) || nx < 0 || ny < 0 || nx >= w.map_size_x || ny >= w.map_size_y) continue;
        if (tiletype_is_solid(w.get_tiletype(int16_t(nx), int16_t(ny), z))) sides |= s.mask;
      }
      return set.plain(tab.cap_ramp[sides]);
    }
    default: return 0;
  }
}

void tree_tile(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  out.spatter_word |= SPATTER_GROUND;
  const type_entryst &entry = tables().types[size_t(t)];
  const plantst *plant = find_plant_at(w, x, y, z);
  const plant_rawst *def = plant ? definition_of(plant->material) : nullptr;
  if (entry.how == rule::root_wall) {
    root_wall(w, def, x, y, z, out);
    return;
  }
  const tree_setst set{def ? def->tree_tile_textures : nullptr, wood_colour(def)};
  out.base_texture = gps.black_background_texture;

  const bool in_air = z > 0 && (tree_part_below(w.get_tiletype(x, y, int16_t(z - 1))) ||
                                tile_is_passable(w, x, y, int16_t(z - 1), 0, true));
  select_plant_ground(w, x, y, z, true, in_air, out);

  seasonst season;
  const uint32_t host = growth_host_bit(uint16_t(t));
  if (def && plant && host != 0 && t != 150) season = scan_growths(w, *def, *plant, x, y, z, host);
  if (!entry.living) season = seasonst{};
  if (!season.leaves) season.print_kind = -1;

  const body_viewst view(plant, x, y, z);
  const bool leafy_air = entry.leaves_behind && in_air;
  if (leafy_air) {
    const int32_t shape = view.inside ? twig_shape(view) : SHAPE_BARE;
    if (set.own) {
      if (season.leaves) out.base_texture = set.leafy(shape, season);
    } else {
      out.base_texture = set.leaves(shape, season, false);
    }
  }
  if (entry.how != rule::none && entry.how != rule::root_wall)
    out.overlay_texture = overlay_texture(w, entry, set, view, season, x, y, z);
  if (leafy_air && season.leaves && entry.overleaves >= 0) {
    const int32_t shape = entry.overleaves - 216;
    out.upper_texture = !set.own && season.print_kind >= 0 ? set.grown(shape, season) : set.leafy(shape, season);
  }
}

// Shrubs and saplings stand over grass or dirt and take its edges.
void small_plant_ground(worldst &w, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out) {
  out.spatter_word |= SPATTER_GROUND;
  out.tile_flags |= TILE_FLAG_GROUND;
  select_plant_ground(w, x, y, z, false, false, out);
}

int32_t standard_slot(int32_t slot) { return gps.texture_indices.slot[slot]; }

void sapling(worldst &w, int16_t x, int16_t y, int16_t z, graphics_map_tilest &out) {
  small_plant_ground(w, x, y, z, out);
  const plantst *plant = find_plant_at(w, x, y, z);
  const plant_rawst *def = plant ? definition_of(plant->material) : nullptr;
  out.overlay_texture = def && def->sapling_texture ? def->sapling_texture : standard_slot(TS_SAPLING);
}

void shrub(worldst &w, int16_t x, int16_t y, int16_t z, int32_t t, graphics_map_tilest &out) {
  small_plant_ground(w, x, y, z, out);
  const plantst *plant = find_plant_at(w, x, y, z);
  const plant_rawst *def = plant ? definition_of(plant->material) : nullptr;
  const bool dead = t == 389;
  if (dead && def && def->dead_shrub_texture) {
    out.overlay_texture = def->dead_shrub_texture;
    return;
  }
  const int32_t whole = def && def->shrub_texture ? def->shrub_texture : standard_slot(TS_SHRUB);
  out.overlay_texture = whole;
  // A shrub drawn picked shows its growths only while one is in season here.
  if (def && def->shrub_picked_texture) {
    const bool bearing = choose_seasonal_growth(w, *def, x, y, z) >= 0;
    out.overlay_texture = bearing && !dead ? whole : def->shrub_picked_texture;
  }
}

}  // namespace plants
}  // namespace

int32_t default_tree_slot(int32_t piece) {
  using namespace plants;
  int32_t off;
  if (piece < 0 || piece >= TREE_TILE_SET_SIZE) return -1;
  if (piece < FIRST_CAP) off = piece;
  else if (piece < FIRST_AUTUMN) off = DEFAULT_CAPS + (piece - FIRST_CAP);
  else if (piece < FIRST_BASE) off = FIRST_CAP + (piece - FIRST_AUTUMN);
  else off = DEFAULT_BASES + (piece - FIRST_BASE);
  return off <= TS_DEFAULT_TREE_LAST_ - TS_DEFAULT_TREE ? TS_DEFAULT_TREE + off : -1;
}

int32_t choose_seasonal_growth(worldst &world, const plant_rawst &plant, int16_t x, int16_t y, int16_t z) {
  const int32_t phase = growth_time_at(world, x, y, z);
  const midmap_tile_recordst *record = growth_record_at(world, x, y);
  int32_t chosen = -1, best = 0;
  for (size_t i = 0; i < plant.growths.size(); ++i) {
    const plant_growthst &growth = *plant.growths[i];
    if (!growth_in_season(growth, phase)) continue;
    if (growth_picked_this_year(record, world, x, y, z, int32_t(i), growth)) continue;
    for (const plant_growth_printst *print : growth.prints) {
      if (print->priority == 0 || !plants::window_open(print->timing_start, print->timing_end, phase)) continue;
      if (chosen < 0 || print->priority > best) {
        chosen = int32_t(i);
        best = print->priority;
      }
    }
  }
  return chosen;
}

bool select_plant_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype,
                              graphics_map_tilest &out) {
  if (tiletype == 227 || tiletype == 388) {
    plants::sapling(world, x, y, z, out);
    return true;
  }
  if (tiletype == 34 || tiletype == 389) {
    plants::shrub(world, x, y, z, tiletype, out);
    return true;
  }
  if (tiletype >= 0 && tiletype < 700 && tiletype_is_tree_class(tiletype) &&
      plants::tables().types[size_t(tiletype)].known) {
    plants::tree_tile(world, x, y, z, tiletype, out);
    return true;
  }
  return false;
}
