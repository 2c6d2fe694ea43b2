/*
 * Turns a packed integer key into the index of a recoloured or layered texture and remembers the
 * answer per key. A typical getter looks in its cache, inserts an entry holding 0, decodes the key
 * bits into a graphics token or slot, composes pixels into a blank surface from
 * `enabler.textures`, and stores the index last. Single-tile kinds share `request` with one small
 * base function each, while walls, ramps, stairs and combat flashes layer several pictures
 * themselves. The getters depend on `gps.texture_indices` and the colour descriptors being loaded,
 * and `clear` has to run when those textures are replaced, since cached answers are not checked
 * again.
 */
#include "render/sprites/map_sprite_caches.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/enabler.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/sprites/recolour.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "world/world.h"

map_sprite_cachesst map_sprite_caches;

namespace {

template <class Entry>
Entry *find_entry(const sorted_sprite_cachet<Entry> &cache, typename sorted_sprite_cachet<Entry>::key_type key) {
  return cache.find(key);
}

template <class Entry>
Entry *insert_entry(sorted_sprite_cachet<Entry> &cache, std::unique_ptr<Entry> entry) {
  return cache.insert(std::move(entry));
}

// The texture a graphics token holds (its first slot plus `offset`), or 0.
int32_t token_texture(const std::string &name, int32_t offset = 0) {
  const texture_tokenst *token = find_texture_token(name);
  // An unknown token and one that is not of the slot kind are treated alike as a missing picture,
  // which callers see as 0.
  if (token == nullptr || token->kind != texture_token_kind::slot) return 0;
  const int32_t slot = token->first + offset;
  // Checked after `offset` is added, so neither a bad token nor a large offset can index outside
  // the slot array.
  if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return 0;
  return gps.texture_indices.slot[slot];
}

// The request of every single-sprite member: found, or entered with 0 before
// the base is looked at, then composed in the key's colour.
int32_t request(sprite_cachet &cache, int32_t key, int32_t (*base_of)(int32_t)) {
  // An entry holding 0 also counts as found, so a key whose tile was missing keeps answering 0
  // without another search until `clear` empties the cache.
  if (sprite_cache_entryst *found = find_entry(cache, key)) return found->texture;
  auto entry = std::make_unique<sprite_cache_entryst>();
  entry->key = key;
  // The pointer can be written through later because the cache holds each entry by its own
  // `unique_ptr`; insertions move the owning pointers, not the entries.
  sprite_cache_entryst *kept = insert_entry(cache, std::move(entry));
  const int32_t base = base_of(key);
  if (base == 0) return 0;
  // Only the low byte picks the colour. The bits above it were already used by `base_of` to pick
  // the tile, yet the whole key identifies the entry.
  const int32_t made = make_recolored_texture(base, get_palette_row(key & 0xff));
  // A base that could not be copied is answered this once; the entry keeps 0.
  if (made != base) kept->texture = made;
  return made;
}

// Indexed by the direction bits N 1, S 2, W 4, E 8, so index 5 (N and W) is "NW". Index 0, with no
// direction set, shares the four-way picture of index 15.
const char *const DIRECTION_SUFFIX[16] = {"NSWE", "N",   "S",   "NS",  "W",   "NW",  "SW",  "NSW",
                                          "E",    "NE",  "SE",  "NSE", "WE",  "NWE", "SWE", "NSWE"};
// Uses the same bit order as the track directions, but a single opening takes the straight-through
// picture: 1, 2 and 3 all give "_OPEN_NS", and 4, 8 and 12 all give "_OPEN_WE". Index 0 adds
// nothing and leaves the plain family name.
const char *const OPENING_SUFFIX[16] = {"",          "_OPEN_NS",  "_OPEN_NS",  "_OPEN_NS",
                                        "_OPEN_WE",  "_OPEN_NW",  "_OPEN_SW",  "_OPEN_NSW",
                                        "_OPEN_WE",  "_OPEN_NE",  "_OPEN_SE",  "_OPEN_NSE",
                                        "_OPEN_WE",  "_OPEN_NWE", "_OPEN_SWE", "_OPEN_NSWE"};

// The boulder list has a length known only at run time, so the variant is checked against it: with
// three boulders, variant 2 takes the last and variant 5 falls back to the first. An empty list
// answers 0, which `request` treats as a missing tile.
int32_t boulder_base(int32_t key) {
  const std::vector<int32_t> &list = gps.texture_indices.list[TL_BOULDER];
  if (list.empty()) return 0;
  const size_t v = size_t((key >> 8) & 0xff);
  return list[v < list.size() ? v : 0];
}
int32_t engraved_floor_base(int32_t) { return gps.texture_indices.slot[TS_FLOOR_STONE_ENGRAVED_PALETTE]; }
int32_t wood_floor_base(int32_t key) {
  // Three bits allow 0 to 7, but only 1 to 4 name a scaffold slot, stored in a row from the first
  // one: 3 reads `TS_SCAFFOLD_FLOOR_WOOD + 2`, while 0 and 5 to 7 read the plain floor.
  const int32_t s = (key >> 8) & 7;
  return s >= 1 && s <= 4 ? gps.texture_indices.slot[TS_SCAFFOLD_FLOOR_WOOD + s - 1]
                          : gps.texture_indices.slot[TS_WOOD_FLOOR];
}
int32_t metal_floor_base(int32_t) { return gps.texture_indices.slot[TS_METAL_FLOOR]; }
int32_t stone_floor_base(int32_t key) {
  const int32_t s = (key >> 8) & 7;
  return s >= 1 && s <= 4 ? gps.texture_indices.slot[TS_SCAFFOLD_FLOOR_STONE + s - 1]
                          : gps.texture_indices.slot[TS_FLOOR_STONE_BLOCK];
}
// Builds the token name from the key: 0xB00 has the wood bit 0x100 and direction value 5, giving
// "TRACK_CONSTRUCTED_WOOD_NW".
int32_t track_base(int32_t key) {
  const std::string family = (key & 0x100) ? "TRACK_CONSTRUCTED_WOOD_" : "TRACK_CONSTRUCTED_STONE_";
  return token_texture(family + DIRECTION_SUFFIX[(key >> 9) & 15]);
}
// Wood is tested before ice, so a key with both bits set is wood. For example, 0x2600 has the ice
// bit and opening value 9 (N and E), giving "FORTIFICATION_ICE_OPEN_NE".
int32_t fortification_base(int32_t key) {
  const std::string family =
      (key & 0x100) ? "FORTIFICATION_WOOD" : (key & 0x200) ? "FORTIFICATION_ICE" : "FORTIFICATION";
  return token_texture(family + OPENING_SUFFIX[(key >> 10) & 15]);
}

// The position in this table is the shape number. `RAMP_PRECEDENCE` refers to it, and the custom
// grass ramp slots are computed from it, so reordering the names would break both.
const char *const RAMP_SHAPE_NAMES[RAMP_SHAPE_COUNT] = {
    "N_S_E_W", "N_S_E",   "N_S_W",   "N_W_E",       "S_W_E",    "N_S",      "N_W",      "N_E",
    "S_W",     "S_E",     "W_E",     "N",           "S",        "W",        "E",        "NW",
    "SW",      "SE",      "NE",      "NW_NE",       "SW_SE",    "NW_SW",    "NE_SE",    "OTHER",
    "S_NE",    "W_SE",    "N_SW",    "E_NW",        "E_SW",     "S_NW",     "W_NE",     "N_SE",
    "S_E_NW",  "S_W_NE",  "N_W_SE",  "N_E_SW",      "N_SW_SE",  "E_NW_SW",  "S_NW_NE",  "W_NE_SE",
    "NW_SE",   "NE_SW",   "NW_NE_SW_SE", "NW_NE_SW", "NW_NE_SE", "NW_SW_SE", "NE_SW_SE"};

// These values differ from the wall bits in `choose_wall_pieces`, where N is 0x02 and NW is 0x01;
// masks cannot be passed between the two.
enum : uint8_t { RN = 0x01, RW = 0x02, RE = 0x04, RS = 0x08, RNW = 0x10, RNE = 0x20, RSW = 0x40, RSE = 0x80 };

// The arrangements in the order they are tried: mask of walls, shape.
constexpr uint8_t RAMP_PRECEDENCE[][2] = {
    {RN | RW | RE | RS, 0}, {RN | RE | RS, 1},    {RN | RW | RS, 2},    {RN | RW | RE, 3},
    {RW | RE | RS, 4},      {RE | RS | RNW, 32},  {RW | RS | RNE, 33},  {RN | RW | RSE, 34},
    {RN | RE | RSW, 35},    {RN | RS, 5},         {RN | RW, 6},         {RN | RE, 7},
    {RW | RS, 8},           {RE | RS, 9},         {RW | RE, 10},        {RN | RSW | RSE, 36},
    {RE | RNW | RSW, 37},   {RS | RNW | RNE, 38}, {RW | RNE | RSE, 39}, {RS | RNE, 24},
    {RW | RSE, 25},         {RN | RSW, 26},       {RE | RNW, 27},       {RE | RSW, 28},
    {RS | RNW, 29},         {RW | RNE, 30},       {RN | RSE, 31},       {RN, 11},
    {RS, 12},               {RW, 13},             {RE, 14},             {RNW | RNE | RSW | RSE, 42},
    {RNW | RNE | RSW, 43},  {RNW | RNE | RSE, 44}, {RNW | RSW | RSE, 45}, {RNE | RSW | RSE, 46},
    {RNW | RNE, 19},        {RSW | RSE, 20},      {RNW | RSW, 21},      {RNE | RSE, 22},
    {RNW | RSE, 40},        {RNE | RSW, 41},      {RNW, 15},            {RSW, 16},
    {RSE, 17},              {RNE, 18},
};

// Indexed by ramp kind minus 1, so kind 1 is "GRASS" and kind 9 is "STONE".
const char *const RAMP_FAMILIES[9] = {"GRASS",    "SOIL",     "SAND_BEIGE",  "SAND_BLACK", "SAND_RED",
                                      "SAND_TAN", "SAND_WHITE", "SAND_YELLOW", "STONE"};

// The surface of a texture, or null.
SDL_Surface *surface_of(int32_t texture) {
  // A non-null result also proves that `enabler.textures` exists, which is why the composing
  // getters use it without another check once they hold a surface.
  return texture > 0 && enabler.textures != nullptr ? enabler.textures->get_surface(texture) : nullptr;
}

// Wall families by material code: own family, then the one beneath.
const char *wall_family(int32_t m) {
  // Codes 26 to 28 share one family of their own and are told apart only by what
  // `wall_under_family` puts beneath them.
  static const char *const FAMILIES[29] = {
      "SOIL",         "SOIL",          "SAND",           "SAND_Y",           "SAND_R",           "SAND_W",
      "SAND_B",       "STONE",         "SMOOTHED_STONE", "ENGRAVED_STONE",   "ORE_VEIN",         "GEM_A",
      "GEM_B",        "GEM_C",         "GEM_D",          "ROCK_BLOCKS",      "WOODEN",           "METAL_BARS",
      "ICE",          "ROOT",          "MOSS",           "MAGMA",            "WORN1_STONE",      "WORN2_STONE",
      "WORN3_STONE",  "SMOOTHED_ICE",  "REINFORCED_METAL", "REINFORCED_METAL", "REINFORCED_METAL"};
  return m >= 0 && m < 29 ? FAMILIES[m] : "SOIL";
}
// Null means a single layer. The gem codes 11 to 14 lie over stone, and the rest of the layered
// codes are listed one by one.
const char *wall_under_family(int32_t m) {
  if (m >= 11 && m <= 14) return "STONE";
  switch (m) {
    case 19: return "SOIL";
    case 26: return "METAL_BARS";
    case 27: return "ROCK_BLOCKS";
    case 28: return "WOODEN";
    default: return nullptr;
  }
}

// Families drawn in four variants of their plain and straight shapes.
bool wall_family_has_variants(const std::string &family) {
  return family == "SOIL" || family == "STONE" || family == "WORN1_STONE" || family == "WORN2_STONE" ||
         family == "WORN3_STONE";
}
bool wall_shape_has_variants(const std::string &shape) {
  return shape == "N_S_W_E" || shape == "N_S" || shape == "W_E" || shape == "N" || shape == "S" || shape == "W" ||
         shape == "E";
}

// The variant counts from 0 in the key and from 1 in the token, and is added only when both the
// family and the shape have variants. "STONE" with "N_S" and variant 2 becomes "STONE_WALL_N_S_3",
// while a corner such as "SW" gives "STONE_WALL_SW" for any variant.
std::string wall_piece(const std::string &family, const std::string &shape, int32_t variant) {
  std::string token = family + "_WALL_" + shape;
  if (wall_family_has_variants(family) && wall_shape_has_variants(shape)) token += "_" + std::to_string(variant + 1);
  return token;
}

// Draws a piece into `out` in the row's colours: opaque pixels replace what
// is there; transparent ones clear it only for the first piece drawn. A
// piece larger than `out` is clipped, a smaller one covers its own part.
void draw_wall_piece(SDL_Surface *out, SDL_Surface *piece, const descriptor_color_rawst *color, bool first) {
  // Only the piece is locked here; the caller keeps `out` locked across all the pieces it draws.
  SDL_LockSurface(piece);
  const int32_t w = std::min(out->w, piece->w), h = std::min(out->h, piece->h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t *p = derived::pixel(piece, x, y);
      if (p[3] != 0 || first) recolour_pixel(derived::pixel(out, x, y), p, color);
    }
  SDL_UnlockSurface(piece);
}

}  // namespace

// Picks one piece for the open straight sides together, then one for each open corner that no open
// side already touches. With N, W and SE open (0x8A), the sides give "N_W", and SE is added
// because neither S nor E is open; with S open as well, the corner would be dropped. With no open
// side or corner, both lists stay empty.
wall_piecesst choose_wall_pieces(int64_t key) {
  wall_piecesst pieces;
  const uint8_t open = uint8_t(key & 0xff);
  const int32_t m = int32_t((key >> 8) & 0xfff);
  const int32_t variant = int32_t((key >> 20) & 3);
  const std::string family = wall_family(m);
  const char *under = wall_under_family(m);
  enum : uint8_t { NW = 0x01, N = 0x02, NE = 0x04, W = 0x08, E = 0x10, SW = 0x20, S = 0x40, SE = 0x80 };
  // The layer beneath gets the same shape and variant as the top one, so the two line up. Each
  // family decides on its own whether the variant shows: gem code 11 with N open and variant 1
  // gives "GEM_A_WALL_N" over "STONE_WALL_N_2".
  auto add = [&](const std::string &shape) {
    pieces.own.push_back(wall_piece(family, shape, variant));
    if (under != nullptr) pieces.under.push_back(wall_piece(under, shape, variant));
  };
  std::string shape;
  // The order N, S, W, E is part of the token spelling: all four sides must produce "N_S_W_E", the
  // form `wall_shape_has_variants` tests for.
  for (const auto &[bit, name] : {std::pair{N, "N"}, {S, "S"}, {W, "W"}, {E, "E"}})
    if (open & bit) shape += (shape.empty() ? "" : "_") + std::string(name);
  if (!shape.empty()) add(shape);
  if ((open & SW) && !(open & (W | S))) add("SW");
  if ((open & SE) && !(open & (E | S))) add("SE");
  if ((open & NW) && !(open & (N | W))) add("NW");
  if ((open & NE) && !(open & (N | E))) add("NE");
  return pieces;
}

// Composes the chosen pieces into one texture the size of the first of the material's own pieces;
// larger pieces are clipped to that size.
int32_t map_sprite_cachesst::get_wall_texture(int64_t key) {
  if (key == 0) return 0;
  const wall_piecesst pieces = choose_wall_pieces(key);
  if (pieces.own.empty()) return 0;
  const int32_t first = token_texture(pieces.own.front());
  if (first == 0) return 0;
  // Looked up only after the first piece is known to have a texture, so a key without one makes no
  // entry and is tried afresh at the next request.
  if (wide_sprite_cache_entryst *found = find_entry(wall_textures, key)) return found->texture;
  auto entry = std::make_unique<wide_sprite_cache_entryst>();
  entry->key = key;
  wide_sprite_cache_entryst *kept = insert_entry(wall_textures, std::move(entry));
  // From here on the entry exists with 0. If a surface cannot be had, this call answers the
  // uncoloured first piece, and later calls find the entry and answer 0.
  SDL_Surface *first_surface = surface_of(first);
  if (first_surface == nullptr) return first;
  const int32_t index = enabler.textures->add_blank_surface(first_surface->w, first_surface->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (out == nullptr) return first;
  SDL_LockSurface(out);
  bool first_drawn = true;
  const descriptor_color_rawst *row_a = get_palette_row(int32_t((key >> 22) & 0xff));
  const descriptor_color_rawst *row_b = get_palette_row(int32_t((key >> 30) & 0xff));
  // The lower layer is drawn first so that the opaque pixels of the material's own pieces cover
  // it. Each layer has its own colour byte.
  for (const auto &[list, row] : {std::pair{&pieces.under, row_b}, std::pair{&pieces.own, row_a}})
    for (const std::string &token : *list) {
      SDL_Surface *piece = surface_of(token_texture(token));
      // A missing piece is skipped without touching `first_drawn`, so the next piece that exists
      // still counts as the first and sets the transparent pixels too.
      if (piece == nullptr) continue;
      draw_wall_piece(out, piece, row, first_drawn);
      first_drawn = false;
    }
  SDL_UnlockSurface(out);
  kept->texture = index;
  return index;
}

// Takes the first row whose walls are all present and ignores any extra ones, so larger
// arrangements must come before the smaller ones they contain. Walls N, S and NW (0x19) match the
// N and S row and give shape 5, leaving NW unused. As each single wall has a row of its own,
// `RAMP_SHAPE_OTHER` results only when there are no walls.
int32_t choose_ramp_shape(uint8_t walls) {
  for (const auto &step : RAMP_PRECEDENCE)
    if ((walls & step[0]) == step[0]) return step[1];
  return RAMP_SHAPE_OTHER;
}

const char *ramp_shape_name(int32_t shape) {
  return shape >= 0 && shape < RAMP_SHAPE_COUNT ? RAMP_SHAPE_NAMES[shape] : "OTHER";
}

// Works on fractions of 255 and truncates. A value of 200 under shade 51 becomes their average,
// 125; under shade 128 it stays 200, and under shade 192 it rises to 227. Both branches stay
// between 0 and 1, so the conversion back to a byte cannot overflow.
uint8_t ramp_overlay_blend(uint8_t value, uint8_t shade) {
  const float b = float(double(value) / 255.0);
  const float o = float(double(shade) / 255.0);
  const float result = o < 0.5f ? (o + b) * 0.5f : 1.0f - 2.0f * (1.0f - o) * (1.0f - b);
  return uint8_t(result * 255.0f);
}

// Picks the base tile by ramp kind and the shape by the surrounding walls, recolours the base,
// then blends in a shade picture if there is one. The entry is made first, so a kind outside 1 to
// 45 or a missing base is remembered as 0.
int32_t map_sprite_cachesst::get_ramp_texture(int64_t key) {
  if (key == 0) return 0;
  if (wide_sprite_cache_entryst *found = find_entry(ramp_textures, key)) return found->texture;
  auto entry = std::make_unique<wide_sprite_cache_entryst>();
  entry->key = key;
  wide_sprite_cache_entryst *kept = insert_entry(ramp_textures, std::move(entry));

  const int32_t kind = int32_t(key & 0xff);
  const int32_t shape = choose_ramp_shape(uint8_t((key >> 8) & 0xff));
  const std::string shape_suffix = shape == RAMP_SHAPE_OTHER ? std::string("_RAMP_OTHER")
                                                             : std::string("_RAMP_WITH_WALL_") + RAMP_SHAPE_NAMES[shape];
  int32_t base = 0, shade = 0;
  if (kind >= 1 && kind <= 9) {
    base = token_texture(RAMP_FAMILIES[kind - 1] + shape_suffix);
  } else if (kind >= 10 && kind <= 13) {
    static constexpr texture_slot FLOORS[4] = {TS_ROUGH_ICE_FLOOR, TS_WOOD_FLOOR, TS_FLOOR_STONE_BLOCK, TS_METAL_FLOOR};
    base = gps.texture_indices.slot[FLOORS[kind - 10]];
    // Built floors have no picture per shape, so the shape comes from a separate overlay. Without
    // walls there is no overlay and the floor is only recoloured.
    if (shape != RAMP_SHAPE_OTHER) shade = token_texture("OVERLAY" + shape_suffix);
  } else if (kind >= 14 && kind <= 45) {
    // The slots are grouped by shape with 32 ramps in each group: shape 5 with kind 16 reads
    // offset 5 * 32 + 2 = 162.
    base = gps.texture_indices.slot[TS_CUSTOM_GRASS_RAMP + shape * 32 + (kind - 14)];
  }
  if (base == 0) return 0;
  SDL_Surface *base_surface = surface_of(base);
  if (base_surface == nullptr) return base;
  const int32_t index = enabler.textures->add_blank_surface(base_surface->w, base_surface->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (out == nullptr) return base;
  SDL_Surface *shade_surface = surface_of(shade);
  const descriptor_color_rawst *color = get_palette_row(int32_t((key >> 26) & 0xff));
  SDL_LockSurface(base_surface);
  if (shade_surface != nullptr) SDL_LockSurface(shade_surface);
  SDL_LockSurface(out);
  for (int32_t y = 0; y < base_surface->h; ++y) {
    for (int32_t x = 0; x < base_surface->w; ++x) {
      uint8_t *o = derived::pixel(out, x, y);
      const uint8_t *b = derived::pixel(base_surface, x, y);
      recolour_pixel(o, b, color);
      // Transparent base pixels are left unshaded, and pixels outside a smaller shade picture keep
      // their plain recoloured value.
      if (b[3] == 0 || shade_surface == nullptr || x >= shade_surface->w || y >= shade_surface->h) continue;
      const uint8_t *s = derived::pixel(shade_surface, x, y);
      // Blends over the already recoloured channel, so the shade affects the tinted colour. Alpha,
      // the fourth byte, is left as `recolour_pixel` set it.
      for (int c = 0; c < 3; ++c) o[c] = ramp_overlay_blend(o[c], s[c]);
    }
  }
  SDL_UnlockSurface(out);
  if (shade_surface != nullptr) SDL_UnlockSurface(shade_surface);
  SDL_UnlockSurface(base_surface);
  kept->texture = index;
  return index;
}

// This and the next three functions give code outside this file access to the same lookups and
// insertions the getters use, as the templates above are local to it.
sprite_cache_entryst *find_sprite_cache_entry(const sprite_cachet &cache, int32_t key) {
  return find_entry(cache, key);
}
wide_sprite_cache_entryst *find_wide_sprite_cache_entry(const wide_sprite_cachet &cache, int64_t key) {
  return find_entry(cache, key);
}
sprite_cache_entryst *insert_sprite_cache_entry(sprite_cachet &cache, std::unique_ptr<sprite_cache_entryst> entry) {
  return insert_entry(cache, std::move(entry));
}
wide_sprite_cache_entryst *insert_wide_sprite_cache_entry(wide_sprite_cachet &cache,
                                                          std::unique_ptr<wide_sprite_cache_entryst> entry) {
  return insert_entry(cache, std::move(entry));
}

// The single-tile getters differ only in their cache and base function. Equal keys may therefore
// mean different things in different caches, and a key must go to the getter it was built for.
int32_t map_sprite_cachesst::get_boulder_texture(int32_t key) { return request(boulder_textures, key, boulder_base); }
int32_t map_sprite_cachesst::get_engraved_floor_texture(int32_t key) {
  return request(engraved_floor_textures, key, engraved_floor_base);
}
int32_t map_sprite_cachesst::get_wood_floor_texture(int32_t key) {
  return request(wood_floor_textures, key, wood_floor_base);
}
int32_t map_sprite_cachesst::get_metal_floor_texture(int32_t key) {
  return request(metal_floor_textures, key, metal_floor_base);
}
int32_t map_sprite_cachesst::get_stone_floor_texture(int32_t key) {
  return request(stone_floor_textures, key, stone_floor_base);
}
int32_t map_sprite_cachesst::get_track_texture(int32_t key) { return request(track_textures, key, track_base); }
int32_t map_sprite_cachesst::get_fortification_texture(int32_t key) {
  return request(fortification_textures, key, fortification_base);
}

namespace {

// The picture of a stair surface and the stair laid over it (0 none).
std::pair<int32_t, int32_t> stair_pieces(uint32_t key) {
  static const char *const FORMS[4] = {"UPDOWN", "UP", "DOWN", "DOWN"};
  static const char *const NATURAL[8] = {"STONE", "GRASS", "SAND", "SAND_Y", "SAND_W", "SAND_B", "SAND_R", "DIRT"};
  static const char *const FLOORS[6] = {"ROUGH_ICE_FLOOR", "WOOD_FLOOR", "METAL_FLOOR", "FLOOR_STONE_BLOCK",
                                        "WOOD_FLOOR", "FLOOR_STONE_BLOCK"};
  const std::string form = FORMS[key & 3];
  const uint32_t surface = (key >> 10) & 0xff;
  if (surface < 8) return {token_texture(std::string(NATURAL[surface]) + "_STAIR_" + form), 0};
  if (surface < 12) return {token_texture(FLOORS[surface - 8]), token_texture("PALETTE_STAIR_" + form)};
  if (surface < 14)
    return {token_texture(FLOORS[surface - 8]),
            token_texture("SCAFFOLD_STAIR_" + form + (surface == 12 ? "_WOOD" : "_STONE"))};
  // Surfaces from 14 up ignore the direction bits.
  return {token_texture("STONE_STAIR_UPDOWN"), 0};
}

}  // namespace

// Key 0 is a real request here, the uncoloured stone up-and-down stair, so unlike walls and ramps
// it is not turned away.
int32_t map_sprite_cachesst::get_stair_texture(uint32_t key) {
  const int64_t wide_key = int64_t(key);
  if (wide_sprite_cache_entryst *found = find_entry(stair_textures, wide_key)) return found->texture;
  auto entry = std::make_unique<wide_sprite_cache_entryst>();
  entry->key = wide_key;
  wide_sprite_cache_entryst *kept = insert_entry(stair_textures, std::move(entry));
  const auto [base, over] = stair_pieces(key);
  if (base == 0) return 0;
  SDL_Surface *floor = surface_of(base);
  if (floor == nullptr) return base;
  // A missing stair picture does not stop the composition; the recoloured floor is then cached
  // alone.
  SDL_Surface *stair = over != 0 ? surface_of(over) : nullptr;
  const int32_t index = enabler.textures->add_blank_surface(floor->w, floor->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (out == nullptr) return base;
  const descriptor_color_rawst *row = get_palette_row(int32_t((key >> 2) & 0xff));
  SDL_LockSurface(floor);
  if (stair) SDL_LockSurface(stair);
  SDL_LockSurface(out);
  for (int32_t y = 0; y < floor->h; ++y)
    for (int32_t x = 0; x < floor->w; ++x) {
      uint8_t *to = derived::pixel(out, x, y);
      recolour_pixel(to, derived::pixel(floor, x, y), row);
      // Beyond a smaller stair picture the floor shows through.
      if (stair == nullptr || x >= stair->w || y >= stair->h) continue;
      const uint8_t *p = derived::pixel(stair, x, y);
      // Floor and stair use the same colour row. Transparent stair pixels are skipped so the
      // recoloured floor remains visible through them.
      if (p[3] != 0) recolour_pixel(to, p, row);
    }
  SDL_UnlockSurface(out);
  if (stair) SDL_UnlockSurface(stair);
  SDL_UnlockSurface(floor);
  kept->texture = index;
  return index;
}

namespace {

// The colour row of a combat flash: a colour descriptor by its own index, or
// the first one named exactly "GRAY" or "YELLOW".
const descriptor_color_rawst *combat_colour_row(int32_t selector) {
  const std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
  if (selector >= 0 && selector <= 255) return size_t(selector) < colors.size() ? colors[size_t(selector)] : nullptr;
  const char *const name = selector == 257 ? "GRAY" : "YELLOW";
  for (const descriptor_color_rawst *color : colors)
    if (color && color->token == name) return color;
  return nullptr;
}

}  // namespace

// Tints the spark and lays the untinted swish over it. Unlike the other composing getters, it
// stores the plain spark when composition is impossible, so repeated calls give the same answer.
int32_t map_sprite_cachesst::get_combat_effect_texture(int32_t key) {
  if (sprite_cache_entryst *found = find_entry(combat_effect_textures, key)) return found->texture;
  auto entry = std::make_unique<sprite_cache_entryst>();
  entry->key = key;
  sprite_cache_entryst *kept = insert_entry(combat_effect_textures, std::move(entry));
  // Counts four frames per direction and eight directions per result, giving 0 to 127. Result 1,
  // direction 2 and frame 3 give 32 + 8 + 3 = 43, and the same offset serves both the spark and
  // the swish slots.
  const int32_t i = 32 * ((key >> 14) & 3) + 4 * ((key >> 9) & 7) + ((key >> 12) & 3);
  const int32_t spark = gps.texture_indices.slot[TS_COMBAT_ANIMATION_SPARKS + i];
  if (spark == 0) return 0;
  // Nothing is composed for a missing picture; the entry keeps the answer,
  // so a key is looked at once.
  const int32_t swish = gps.texture_indices.slot[TS_COMBAT_ANIMATION_SWISH + i];
  SDL_Surface *under = surface_of(spark);
  SDL_Surface *over = surface_of(swish);
  if (under == nullptr || over == nullptr) {
    kept->texture = spark;
    return spark;
  }
  const int32_t index = enabler.textures->add_blank_surface(under->w, under->h);
  SDL_Surface *out = enabler.textures->get_surface(index);
  if (out == nullptr) {
    kept->texture = spark;
    return spark;
  }
  const descriptor_color_rawst *row = combat_colour_row(key & 0x1ff);
  {
    const surface_locks locks{under, over, out};
    for (int32_t y = 0; y < under->h; ++y)
      for (int32_t x = 0; x < under->w; ++x) {
        uint8_t *to = derived::pixel(out, x, y);
        // Beyond a smaller swish picture the spark shows alone.
        const uint8_t *top = x < over->w && y < over->h ? derived::pixel(over, x, y) : nullptr;
        // An opaque swish pixel replaces the spark completely, alpha included; there is no
        // blending between the two.
        if (top != nullptr && top[3] != 0)
          std::copy(top, top + 4, to);
        else
          recolour_pixel(to, derived::pixel(under, x, y), row);
      }
  }
  kept->texture = index;
  return index;
}

namespace {

// The slot of spatter kind k in shape s: the partial grid is stored kind by
// kind, the full shapes shape by shape in the order the graphics files list
// them (the five surrounded variants, then NSW to E, then the lone cover).
int32_t spatter_slot(int32_t kind, int32_t shape) {
  if (shape >= 21 && shape <= 36) {
    const int32_t i = shape - 21;
    return TS_SPATTER_PARTIAL + kind * 16 + (i % 4) * 4 + i / 4;
  }
  if (shape < 1 || shape > 20) return -1;
  const int32_t full = shape == 1 ? 19 : shape - 2;
  return TS_SPATTER_FULL + kind + full * 16;
}

bool spatter_is_tinted(int32_t kind) { return kind == 7 || kind == 8 || kind == 9 || kind == 15; }

}  // namespace

int32_t map_sprite_cachesst::get_spatter_texture(int32_t key, int32_t blocked) {
  const int32_t shape = key & 0x3f, kind = (key >> 6) & 0x1f;
  // The kind field is five bits wide but only 16 kinds have slots; larger values must stop here,
  // before `spatter_slot` computes an index from them.
  if (key == 0 || shape == 0 || kind >= 16 || blocked != 0) return 0;
  const int32_t slot = spatter_slot(kind, shape);
  const int32_t base = slot < 0 ? 0 : gps.texture_indices.slot[slot];
  // Untinted kinds leave before the cache, so they follow the slot's current texture and ignore
  // the colour byte.
  if (!spatter_is_tinted(kind)) return base;
  const int64_t wide_key = int64_t(key);
  if (wide_sprite_cache_entryst *found = find_entry(spatter_textures, wide_key)) return found->texture;
  auto entry = std::make_unique<wide_sprite_cache_entryst>();
  entry->key = wide_key;
  wide_sprite_cache_entryst *kept = insert_entry(spatter_textures, std::move(entry));
  if (base == 0) return 0;
  const int32_t made = make_recolored_texture(base, get_palette_row((key >> 11) & 0xff));
  if (made != base) kept->texture = made;
  return made;
}

// Destroys the entries, so pointers obtained from the find and insert functions must not be used
// afterwards. A cache added to the struct has to be added to one of these lists, or its old
// texture indices would outlive a reload.
void map_sprite_cachesst::clear() {
  for (sprite_cachet *c : {&boulder_textures, &engraved_floor_textures, &wood_floor_textures, &metal_floor_textures,
                           &stone_floor_textures, &fortification_textures, &track_textures, &combat_effect_textures})
    c->clear();
  for (wide_sprite_cachet *c : {&wall_textures, &ramp_textures, &stair_textures, &spatter_textures}) c->clear();
  swatch_textures.clear();
}

int32_t map_sprite_cachesst::get_swatch_texture(int32_t color_index) {
  const std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
  if (color_index < 0 || color_index >= int32_t(colors.size()) || !colors[size_t(color_index)] || !enabler.textures)
    return 0;
  // Grows the list only when descriptors outnumber it, keeping the swatches already made. This
  // must come before the reference below is taken, because resizing can move the elements.
  if (swatch_textures.size() < colors.size()) swatch_textures.resize(colors.size(), 0);
  int32_t &texture = swatch_textures[size_t(color_index)];
  if (texture != 0) return texture;
  // Remembered before it is painted: the colour is fixed from now on.
  texture = enabler.textures->add_blank_surface(32, 32);
  if (SDL_Surface *s = surface_of(texture)) {
    const descriptor_color_rawst &c = *colors[size_t(color_index)];
    // Maps 0.0 to 1.0 onto 0 to 255 by truncation, so 0.5 becomes 127. Channels are expected to
    // lie within that range.
    const auto byte = [](float v) { return uint8_t(double(v) * 255.0); };
    const Uint32 pixel = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_LockSurface(s);
    for (int32_t y = 0; y < s->h; ++y) {
      // Rows are found by `pitch`, their length in bytes, since SDL may pad a row beyond its
      // visible pixels.
      auto *row = reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(s->pixels) + y * s->pitch);
      for (int32_t x = 0; x < s->w; ++x) row[x] = pixel;
    }
    SDL_UnlockSurface(s);
  }
  return texture;
}
