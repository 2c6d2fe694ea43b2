/*
 * Settles spatter shapes and floor shadows in a finished layer buffer, using the link, shadow and
 * ramp words stored column after column. Each cell is visited once: its spatter is joined and
 * turned into a sprite, then, if it receives shadows, its eight neighbours are gathered and turned
 * into shadow bits. Words are rewritten in place during the walk, which works because a rewrite
 * leaves the neighbours' tests with the same answer.
 */
#include "render/mapview/spatter_shadow_pass.h"

#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/sprites/map_sprite_caches.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr uint32_t LINK_SPATTER = 0x80000000u;
constexpr uint32_t LINK_SHAPE = 0x3fu;
constexpr uint32_t LINK_KIND = 0x7c0u;
constexpr uint32_t LINK_SHAPE_AND_KIND = LINK_SHAPE | LINK_KIND;
constexpr int32_t SHADOW_RECEIVES = 0x1, SHADOW_CASTS = 0x2;

// Neighbour order of the shadow step.
enum neighbour : int { NB_NW, NB_N, NB_NE, NB_W, NB_E, NB_SW, NB_S, NB_SE };
constexpr int NEIGHBOUR_DC[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NEIGHBOUR_DR[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
// A casting neighbour's bit, in the same order.
constexpr uint32_t CASTER_BIT[8] = {0x40, 0x4, 0x80, 0x10, 0x20, 0x100, 0x8, 0x200};

// Walls beside a ramp, bits 8-15 of its word.
constexpr uint32_t WN = 0x100, WW = 0x200, WE = 0x400, WS = 0x800, WNW = 0x1000, WNE = 0x2000, WSW = 0x4000,
                   WSE = 0x8000;

uint32_t wall_set(int64_t ramp_word) { return uint32_t(ramp_word) & 0xff00u; }

// What an orthogonal ramp casts here: it casts only when all its walls lie
// on its far side, and a single corner wall casts a corner shadow.
struct side_rulest {
  uint32_t far, corner_a, corner_b;   // the far wall and its two corners
  uint32_t full_bit, corner_a_bit, corner_b_bit;
};
// The row order is above, below, left, right; SIDE_NEIGHBOUR and the side indexes in CORNER_RULES
// depend on it.
constexpr side_rulest SIDE_RULES[4] = {
    {WN, WNW, WNE, 0x800000, 0x1000000, 0x400000},  // the ramp above
    {WS, WSW, WSE, 0x1000, 0x2000, 0x800},          // below
    {WW, WNW, WSW, 0x40000, 0x100000, 0x10000},     // left
    {WE, WNE, WSE, 0x20000, 0x80000, 0x8000},       // right
};
constexpr int SIDE_NEIGHBOUR[4] = {NB_N, NB_S, NB_W, NB_E};

// The comparisons are exact, so a wall on the near side or on a flank cancels the shadow. For the
// ramp above, 0x1100 (WN and WNW) gives 0x800000, while 0x300 (WN and WW) gives 0.
uint32_t side_shadow(const side_rulest &rule, uint32_t walls) {
  const uint32_t a = rule.corner_a, b = rule.corner_b, f = rule.far;
  if (walls == f || walls == (f | a) || walls == (f | b) || walls == (a | b) || walls == (f | a | b))
    return rule.full_bit;
  if (walls == a) return rule.corner_a_bit;
  if (walls == b) return rule.corner_b_bit;
  return 0;
}

// A diagonal ramp casts only when its far corner is its sole wall and both orthogonal ramps next
// to it cast nothing.
struct corner_rulest {
  int at;
  uint32_t wall, bit;
  int side_a, side_b;  // SIDE_RULES rows that suppress it
};
constexpr corner_rulest CORNER_RULES[4] = {
    {NB_NW, WNW, 0x2000000, 0, 2},
    {NB_NE, WNE, 0x200000, 0, 3},
    {NB_SW, WSW, 0x4000, 1, 2},
    {NB_SE, WSE, 0x400, 1, 3},
};

}  // namespace

int32_t joined_spatter_shape(bool north, bool south, bool west, bool east, uint32_t variant) {
  // North and east give 8 + 1 = 9, so SHAPES[9], shape 14. Results stay within 1 to 20, which
  // keeps a reshaped cell joinable for the neighbours visited after it.
  const int joins = (north ? 8 : 0) | (south ? 4 : 0) | (west ? 2 : 0) | (east ? 1 : 0);
  // Indexed by N S W E as bits 3-0.
  static constexpr int8_t SHAPES[16] = {1, 20, 19, 12, 18, 16, 15, 10, 17, 14, 13, 9, 11, 8, 7, 0};
  // Four joins bypass the table, so its last entry is not read; variant 7 gives 2 + 7 % 5 = 4.
  if (joins == 15) return 2 + int32_t(variant % 5);
  return SHAPES[joins];
}

uint32_t shadow_bits_from_neighbours(const int64_t ramp_words[8], const int32_t shadow_words[8],
                                     const bool present[8]) {
  // Caster bits lie in 0x4 to 0x200 and ramp bits in 0x400 to 0x2000000, so no two causes share a
  // bit and none touches the receive and cast flags.
  uint32_t bits = 0;
  for (int n = 0; n < 8; ++n)
    if (present[n] && (shadow_words[n] & SHADOW_CASTS)) bits |= CASTER_BIT[n];
  uint32_t from_side[4] = {};
  for (int s = 0; s < 4; ++s) {
    const int n = SIDE_NEIGHBOUR[s];
    if (!present[n] || ramp_words[n] == 0) continue;
    from_side[s] = side_shadow(SIDE_RULES[s], wall_set(ramp_words[n]));
    bits |= from_side[s];
  }
  for (const corner_rulest &rule : CORNER_RULES) {
    if (!present[rule.at] || ramp_words[rule.at] == 0 || wall_set(ramp_words[rule.at]) != rule.wall) continue;
    if (from_side[rule.side_a] != 0 || from_side[rule.side_b] != 0) continue;
    bits |= rule.bit;
  }
  return bits;
}

void run_spatter_shadow_pass(map_layer_bufferst &buffer, const map_viewportst &view, int32_t level_offset) {
  // The base layer stands for the whole buffer: the link, shadow and ramp layers are used without
  // a test of their own and must exist whenever it does.
  if (buffer.layer[MAP_LAYER_BASE] == nullptr) return;
  const int32_t columns = buffer.columns, rows = buffer.rows;
  int32_t *link = buffer.layer[MAP_LAYER_LINK_WORD];
  int32_t *shadow = buffer.layer[MAP_LAYER_SHADOW_WORD];
  const int64_t *ramp = buffer.wide_layer[MAP_LAYER_RAMP_WORD];
  // Spatter joins only its own kind, and a cell beyond the buffer's edge counts as not joined.
  const auto joinable = [&](int32_t c, int32_t r, uint32_t kind) {
    if (c < 0 || r < 0 || c >= columns || r >= rows) return false;
    const uint32_t w = uint32_t(link[c * rows + r]);
    const uint32_t shape = w & LINK_SHAPE;
    return (w & LINK_SPATTER) && shape >= 1 && shape <= 20 && (w & LINK_KIND) == kind;
  };
  const int64_t level = int64_t(view.origin_z) - level_offset;

  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t at = c * rows + r;
      uint32_t w = uint32_t(link[at]);
      if (!(w & LINK_SPATTER)) {
        // Without spatter, any shape and kind left in the word are dropped; its other bits stay.
        link[at] = int32_t(w & ~LINK_SHAPE_AND_KIND);
      } else {
        const uint32_t shape = w & LINK_SHAPE;
        if (shape >= 1 && shape <= 20) {
          const uint32_t kind = w & LINK_KIND;
          const bool n = joinable(c, r - 1, kind), s = joinable(c, r + 1, kind);
          const bool west = joinable(c - 1, r, kind), e = joinable(c + 1, r, kind);
          uint32_t variant = 0;
          if (n && s && west && e) {
            // The surrounded variant is fixed by the map position, so it
            // stays the same from frame to frame.
            const int64_t x = int64_t(view.origin_x) + c, y = int64_t(view.origin_y) + r;
            // The seed uses the map position, not the screen cell: origin 10 with column 5 and
            // origin 12 with column 3 both give x 15, so scrolling keeps the shape.
            uint64_t state = uint64_t((level + 2 + world.region_z) * 121212121 +
                                      (y + 48 * int64_t(world.region_y)) * 12221 +
                                      (x + 48 * int64_t(world.region_x)));
            variant = uint32_t(splitmix64_next(state) >> 32);
          }
          w = (w & ~LINK_SHAPE) | uint32_t(joined_spatter_shape(n, s, west, e, variant));
          link[at] = int32_t(w);
        }
        // A shape outside 1 to 20 is not rejoined but still gets its lookup; a texture of 0 leaves
        // the spatter layer alone.
        const int32_t texture = map_sprite_caches.get_spatter_texture(int32_t(w), int32_t(uint64_t(ramp[at])));
        if (texture != 0) {
          buffer.set_cursor(r, c);
          buffer.set_spatter(texture);
        }
      }

      if (!(shadow[at] & SHADOW_RECEIVES)) continue;
      int64_t ramp_words[8] = {};
      int32_t shadow_words[8] = {};
      bool present[8] = {};
      for (int nb = 0; nb < 8; ++nb) {
        const int32_t nc = c + NEIGHBOUR_DC[nb], nr = r + NEIGHBOUR_DR[nb];
        if (nc < 0 || nr < 0 || nc >= columns || nr >= rows) continue;
        present[nb] = true;
        ramp_words[nb] = ramp[nc * rows + nr];
        shadow_words[nb] = shadow[nc * rows + nr];
      }
      shadow[at] |= int32_t(shadow_bits_from_neighbours(ramp_words, shadow_words, present));
    }
  }
  const size_t cells = size_t(columns) * size_t(rows);
  // This needs a loop of its own, since a cell's cast flag is still read by the neighbours visited
  // after it.
  for (size_t i = 0; i < cells; ++i) shadow[i] &= ~(SHADOW_RECEIVES | SHADOW_CASTS);
}

void run_spatter_shadow_passes(const map_viewportst &view) {
  for (int k = 0; k < 9; ++k)
    if (view.layer_buffers[k] != nullptr) run_spatter_shadow_pass(*view.layer_buffers[k], view, k);
}
