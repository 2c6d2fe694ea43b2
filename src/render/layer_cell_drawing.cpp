/*
 * Turns the layer values and packed flag words of one tile into an ordered list of textures, then
 * draws that list. The two collect functions walk the layers from bottom to top, and the helpers
 * above them decode the words for ramps, floor edges, liquids and wall shadows. List order is
 * drawing order, so moving an add changes what covers what. The renderer methods check the buffer
 * and the tile position first, since the collect functions index the arrays unchecked, and then
 * pass the list to draw_list.
 */
#include "render/layer_cell_drawing.h"

#include <SDL.h>

#include <initializer_list>

#include "render/layer_buffers.h"
#include "render/renderer.h"
#include "render/screen.h"

namespace {

// The static tables below hold slot numbers, not texture indices. The index is looked up here on
// each use, so a changed slot table takes effect without touching them.
const int32_t *slots() { return gps.texture_indices.slot; }

// Takes the word as unsigned 64-bit. Callers holding signed layer values cast them to unsigned of
// the same width first, so that no sign bits spread upwards.
bool bit(uint64_t word, int n) { return (word >> n) & 1; }

bool all_bits(uint64_t word, std::initializer_list<int> bits) {
  for (int b : bits)
    if (!bit(word, b)) return false;
  return true;
}

// --- ramp shadows ----------------------------------------------------------

// A tile drawn unless the skip bit is set.
void add_unless(layer_cell_drawst &out, uint64_t f, int skip_bit, texture_slot slot) {
  if (!bit(f, skip_bit)) out.add(slots()[slot]);
}

// Bits 8, 9, 10 and 11 stand for the N, W, E and S sides, and bits 12 to 15 for the NW, NE, SW and
// SE corners. Bits 20 to 23 suppress the S, N, E and W shadows, and the bit four below each of
// them picks the heavy form of a corner triangle. Bit 24 adds the up arrow. Bit 25 draws the down
// arrow alone and ignores the rest.
void add_ramp_shadows(layer_cell_drawst &out, uint64_t f) {
  if (bit(f, 25)) {
    out.add(slots()[TS_RAMP_DOWN_ARROW]);
    return;
  }
  // These combinations draw no shadow: three sides, two adjoining sides with the corner opposite
  // them, or N together with S. The up arrow at the end is still added.
  static const std::initializer_list<int> excluded[] = {
      {8, 10, 11}, {8, 9, 11}, {8, 9, 10}, {9, 10, 11}, {10, 11, 12},
      {9, 11, 13}, {8, 9, 15}, {8, 10, 14}, {8, 11}};
  bool skip = all_bits(f, {8, 9, 10, 11});
  for (const auto &set : excluded) skip = skip || all_bits(f, set);

  if (!skip) {
    // Two adjoining sides are tested before the quiet sets below, and the order matters: bits 8, 9
    // and 14 draw the NW inside corner, although 8 with 14 is a quiet pair.
    if (all_bits(f, {8, 9})) {
      out.add(slots()[TS_RAMP_SHADOW_ON_RAMP_INSIDE_CORNER_NW]);
    } else if (all_bits(f, {8, 10})) {
      out.add(slots()[TS_RAMP_SHADOW_ON_RAMP_INSIDE_CORNER_NE]);
    } else if (all_bits(f, {11, 9})) {
      out.add(slots()[TS_RAMP_SHADOW_ON_RAMP_INSIDE_CORNER_SW]);
    } else if (all_bits(f, {11, 10})) {
      out.add(slots()[TS_RAMP_SHADOW_ON_RAMP_INSIDE_CORNER_SE]);
    } else {
      // W with E, or a side with a corner on the opposite edge, draws nothing. For example, N (8)
      // is cancelled by either southern corner, 14 or 15.
      static const std::initializer_list<int> quiet[] = {
          {9, 10}, {8, 14, 15}, {10, 12, 14}, {11, 12, 13}, {9, 13, 15}, {11, 13}, {9, 15},
          {8, 14}, {10, 12}, {10, 14}, {11, 12}, {9, 13}, {8, 15}};
      bool none = false;
      for (const auto &set : quiet) none = none || all_bits(f, set);
      const int corners = bit(f, 12) + bit(f, 13) + bit(f, 14) + bit(f, 15);
      if (none) {
      } else if (bit(f, 8)) {
        // A single side uses its straight shadow. Corners on the same edge add nothing to it,
        // since this chain stops at the first match.
        add_unless(out, f, 21, TS_RAMP_SHADOW_ON_RAMP_N);
      } else if (bit(f, 11)) {
        add_unless(out, f, 20, TS_RAMP_SHADOW_ON_RAMP_S);
      } else if (bit(f, 9)) {
        add_unless(out, f, 23, TS_RAMP_SHADOW_ON_RAMP_W);
      } else if (bit(f, 10)) {
        add_unless(out, f, 22, TS_RAMP_SHADOW_ON_RAMP_E);
      } else if (corners >= 3) {
      } else if (all_bits(f, {12, 13})) {
        // No side bit is set from here on. Two corners on one edge draw as that whole side, so 12
        // with 13 looks the same as bit 8. Three or more corners, or two diagonal ones, draw
        // nothing.
        add_unless(out, f, 21, TS_RAMP_SHADOW_ON_RAMP_N);
      } else if (all_bits(f, {14, 15})) {
        add_unless(out, f, 20, TS_RAMP_SHADOW_ON_RAMP_S);
      } else if (all_bits(f, {12, 14})) {
        add_unless(out, f, 23, TS_RAMP_SHADOW_ON_RAMP_W);
      } else if (all_bits(f, {13, 15})) {
        add_unless(out, f, 22, TS_RAMP_SHADOW_ON_RAMP_E);
      } else if (all_bits(f, {12, 15}) || all_bits(f, {13, 14})) {
      } else if (bit(f, 12)) {
        // Every pair of corners has been dealt with above, so just one corner bit is left and the
        // order of these branches is free. Each corner draws up to two triangles with separate
        // skip bits: bits 12, 17 and 23 give the heavy S triangle and no E triangle.
        add_unless(out, f, 21, bit(f, 17) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_S_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_S_TRI_LIGHT);
        add_unless(out, f, 23, bit(f, 19) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_E_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_SE_E_TRI_LIGHT);
      } else if (bit(f, 14)) {
        add_unless(out, f, 20, bit(f, 16) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_NE_N_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_NE_N_TRI_LIGHT);
        add_unless(out, f, 23, bit(f, 19) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_NE_E_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_NE_E_TRI_LIGHT);
      } else if (bit(f, 15)) {
        add_unless(out, f, 20, bit(f, 16) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_NW_N_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_NW_N_TRI_LIGHT);
        add_unless(out, f, 22, bit(f, 18) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_NW_W_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_NW_W_TRI_LIGHT);
      } else if (bit(f, 13)) {
        add_unless(out, f, 21, bit(f, 17) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_SW_S_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_SW_S_TRI_LIGHT);
        add_unless(out, f, 22, bit(f, 18) ? TS_RAMP_SHADOW_ON_RAMP_CORNER_SW_W_TRI_HEAVY
                                          : TS_RAMP_SHADOW_ON_RAMP_CORNER_SW_W_TRI_LIGHT);
      }
    }
  }
  // Added last so that it lies over the shadow, and outside the skip test so that it shows even
  // where no shadow does.
  if (bit(f, 24)) out.add(slots()[TS_RAMP_UP_ARROW]);
}

// --- floor edges -----------------------------------------------------------

// Piece p (1-9) of an edge kind: 1-9 the edge-blending floors, 10-40 the
// plant edge sets 0-30; any other kind falls back to grass.
int32_t edge_piece(int kind, int p) {
  static const texture_slot floors[9] = {
      TS_GRASS, TS_DIRT_FLOOR, TS_SAND_FLOOR, TS_SAND_YELLOW_FLOOR, TS_SAND_WHITE_FLOOR,
      TS_SAND_BLACK_FLOOR, TS_SAND_RED_FLOOR, TS_PEBBLES_FLOOR, TS_STONE_FLOOR};
  // Each floor owns nine slots in a row, numbered row by row from NW: 2 is N, 4 is W, 6 is E and 8
  // is S. Kind 2, piece 4 is TS_DIRT_FLOOR + 3.
  if (kind >= 1 && kind <= 9) return slots()[floors[kind - 1] + p - 1];
  // Kind 12, piece 6 is (12 - 10) * 9 + 6 - 1 = 23 slots past TS_CUSTOM_EDGE.
  if (kind >= 10 && kind <= 40) return slots()[TS_CUSTOM_EDGE + (kind - 10) * 9 + p - 1];
  return slots()[TS_GRASS + p - 1];
}

int32_t scaffold_underside(int kind) {
  return slots()[kind == 42 ? TS_SCAFFOLD_UNDERSIDE_WOOD : TS_SCAFFOLD_UNDERSIDE_STONE];
}

// The low four bytes hold the neighbour kinds in the order N, E, W, S, with 0 for no edge. The
// sides go in first and the corners after them, so corner pieces lie on top.
void add_floor_edges(layer_cell_drawst &out, uint64_t word) {
  const int n = int(word & 0xff), e = int((word >> 8) & 0xff);
  const int w = int((word >> 16) & 0xff), s = int((word >> 24) & 0xff);
  const bool s_scaffold = s == 42 || s == 43;
  if (n != 0) out.add(edge_piece(n, 2));
  if (e != 0) out.add(edge_piece(e, 6));
  if (w != 0) out.add(edge_piece(w, 4));
  if (s != 0) out.add(s_scaffold ? scaffold_underside(s) : edge_piece(s, 8));

  // A corner piece needs the same kind on both of its sides. N and E both 2 add pieces 2, 6 and
  // then 3, while 2 and 3 add only the two sides. Kinds above 40 have no corner pieces.
  auto corner = [](int a, int b) { return a == b && a >= 1 && a <= 40; };
  if (corner(n, e)) out.add(edge_piece(n, 3));
  if (corner(n, w)) out.add(edge_piece(n, 1));
  // A scaffold to the south has no edge pieces, so its underside texture stands in for the
  // southern corners, whatever kind E and W hold.
  if (s_scaffold) {
    if (e != 0) out.add(scaffold_underside(s));
    if (w != 0) out.add(scaffold_underside(s));
  } else {
    if (corner(s, e)) out.add(edge_piece(s, 9));
    if (corner(s, w)) out.add(edge_piece(s, 7));
  }
}

// --- water and magma -------------------------------------------------------

void add_liquid(layer_cell_drawst &out, uint32_t u, bool labels) {
  const uint32_t liquid = (u >> 5) & 15;
  const uint32_t depth = (u >> 2) & 7;
  // A tile with liquid of its own shows only that and no edges from its neighbours. A word of 60
  // has liquid 1 and depth 7, which is TS_UNDERWATER + 7.
  if (liquid != 0 && depth >= 1) {
    if (liquid == 1) out.add(slots()[(labels ? TS_UNDERWATER_LABEL : TS_UNDERWATER) + depth]);
    if (liquid == 2) out.add(slots()[(labels ? TS_UNDERMAGMA_LABEL : TS_UNDERMAGMA) + depth]);
    return;
  }
  // Edge arrays are [column west-east][row north-south].
  enum { NW = 0, W = 1, SW = 2, N = 3, S = 5, NE = 6, E = 7, SE = 8 };
  // element counts column by column, so E is 2 * 3 + 1 = 7. This differs from the row-by-row
  // pieces of edge_piece. Other values return 0, which add drops.
  auto edge = [](uint32_t value, int element) -> int32_t {
    if (value == 1) return slots()[TS_UNDERWATER_EDGE + element];
    if (value == 2) return slots()[TS_UNDERMAGMA_EDGE + element];
    return 0;
  };
  const uint32_t n = (u >> 13) & 15, e = (u >> 17) & 15, w = (u >> 21) & 15, s = (u >> 9) & 15;
  out.add(edge(n, N));
  out.add(edge(e, E));
  out.add(edge(w, W));
  out.add(edge(s, S));
  // A corner is filled when both of its sides hold the same liquid. Two empty sides are equal as
  // well, but edge gives 0 for them, so no extra test is needed.
  if (n == e) out.add(edge(n, NE));
  if (n == w) out.add(edge(n, NW));
  if (s == e) out.add(edge(s, SE));
  if (s == w) out.add(edge(s, SW));
}

// --- wall shadows ----------------------------------------------------------

void add_wall_shadows(layer_cell_drawst &out, uint32_t word) {
  // Draws the shadow of one side if its bit is set, choosing the form by whether the walls at its
  // two ends, a and b, are there too. Bits 2 and 6 without 7 give TS_WALL_SHADOW_NEAR_N_OPEN_NE.
  // The result tells the caller whether the side had a wall.
  auto pick = [&](int side, int a, int b, texture_slot both, texture_slot only_a,
                  texture_slot only_b, texture_slot neither) {
    if (!bit(word, side)) return false;
    const bool ha = bit(word, a), hb = bit(word, b);
    out.add(slots()[ha && hb ? both : ha ? only_a : hb ? only_b : neither]);
    return true;
  };
  if (!pick(2, 6, 7, TS_WALL_SHADOW_STRAIGHT_N, TS_WALL_SHADOW_NEAR_N_OPEN_NE,
            TS_WALL_SHADOW_NEAR_N_OPEN_NW, TS_WALL_SHADOW_END_OF_WALL_N)) {
    // A diagonal wall casts its own corner shadow only when neither side next to it has a wall,
    // because the side's shadow already takes that end into account.
    if (bit(word, 6) && !bit(word, 4)) out.add(slots()[TS_WALL_SHADOW_AT_CORNER_NW]);
    if (bit(word, 7) && !bit(word, 5)) out.add(slots()[TS_WALL_SHADOW_AT_CORNER_NE]);
  }
  if (!pick(3, 8, 9, TS_WALL_SHADOW_STRAIGHT_S, TS_WALL_SHADOW_NEAR_S_OPEN_SE,
            TS_WALL_SHADOW_NEAR_S_OPEN_SW, TS_WALL_SHADOW_END_OF_WALL_S)) {
    if (bit(word, 8) && !bit(word, 4)) out.add(slots()[TS_WALL_SHADOW_AT_CORNER_SW]);
    if (bit(word, 9) && !bit(word, 5)) out.add(slots()[TS_WALL_SHADOW_AT_CORNER_SE]);
  }
  // The results for W and E are not needed, as all four corners were settled with N and S.
  pick(4, 8, 6, TS_WALL_SHADOW_STRAIGHT_W, TS_WALL_SHADOW_NEAR_W_OPEN_NW,
       TS_WALL_SHADOW_NEAR_W_OPEN_SW, TS_WALL_SHADOW_END_OF_WALL_W);
  pick(5, 9, 7, TS_WALL_SHADOW_STRAIGHT_E, TS_WALL_SHADOW_NEAR_E_OPEN_NE,
       TS_WALL_SHADOW_NEAR_E_OPEN_SE, TS_WALL_SHADOW_END_OF_WALL_E);

  // Entry k belongs to bit 10 + k, so the order must follow the bits: bit 12 takes entry 2,
  // TS_RAMP_SHADOW_ON_FLOOR_N_OF_S. Several may be set at once, and each adds its texture.
  static const texture_slot floor_shadows[16] = {
      TS_RAMP_SHADOW_ON_FLOOR_NW_OF_CORNER_SE, TS_RAMP_SHADOW_ON_FLOOR_N_OF_CORNER_SE,
      TS_RAMP_SHADOW_ON_FLOOR_N_OF_S,          TS_RAMP_SHADOW_ON_FLOOR_N_OF_CORNER_SW,
      TS_RAMP_SHADOW_ON_FLOOR_NE_OF_CORNER_SW, TS_RAMP_SHADOW_ON_FLOOR_W_OF_CORNER_SE,
      TS_RAMP_SHADOW_ON_FLOOR_E_OF_CORNER_SW,  TS_RAMP_SHADOW_ON_FLOOR_W_OF_E,
      TS_RAMP_SHADOW_ON_FLOOR_E_OF_W,          TS_RAMP_SHADOW_ON_FLOOR_W_OF_CORNER_NE,
      TS_RAMP_SHADOW_ON_FLOOR_E_OF_CORNER_NW,  TS_RAMP_SHADOW_ON_FLOOR_SW_OF_CORNER_NE,
      TS_RAMP_SHADOW_ON_FLOOR_S_OF_CORNER_NE,  TS_RAMP_SHADOW_ON_FLOOR_S_OF_N,
      TS_RAMP_SHADOW_ON_FLOOR_S_OF_CORNER_NW,  TS_RAMP_SHADOW_ON_FLOOR_SE_OF_CORNER_NW};
  for (int b = 10; b <= 25; ++b)
    if (bit(word, b)) out.add(slots()[floor_shadows[b - 10]]);
}

}  // namespace

// The buffer must be sized and i must lie inside it. The lambda reads 32-bit layers only: layers 1
// and 6 have a null pointer there and are read through wide_layer.
void collect_map_layer_cell(const map_layer_bufferst &b, int32_t i, layer_cell_drawst &out) {
  auto layer = [&](int l) { return b.layer[l][i]; };
  const uint64_t edge_word = uint64_t(b.wide_layer[MAP_LAYER_EDGE_WORD][i]);

  // The lowest bit of this field says that there is a dirt centre, and the upper two choose one of
  // four sets of nine slots. Value 5 takes set 2, so 18 slots on, plus 4 for the centre piece. It
  // goes in before the base layer and so lies beneath it.
  switch ((edge_word >> 32) & 7) {
    case 1: out.add(slots()[TS_DIRT_FLOOR + 4]); break;
    case 3: out.add(slots()[TS_DIRT_FLOOR + 9 + 4]); break;
    case 5: out.add(slots()[TS_DIRT_FLOOR + 18 + 4]); break;
    case 7: out.add(slots()[TS_DIRT_FLOOR + 27 + 4]); break;
    default: break;
  }
  out.add(layer(MAP_LAYER_BASE));
  const uint64_t ramp = uint64_t(b.wide_layer[MAP_LAYER_RAMP_WORD][i]);
  // A word of 0 adds nothing in any of these helpers, so this test and the two like it below only
  // save the call.
  if (ramp != 0) add_ramp_shadows(out, ramp);
  add_floor_edges(out, edge_word & 0xffffffffu);
  out.add(layer(MAP_LAYER_SPATTER));
  const uint32_t side = uint32_t(layer(MAP_LAYER_SIDE_WORD));
  if (side != 0) add_liquid(out, side, (b.flags & 2) != 0);
  const uint32_t shadow = uint32_t(layer(MAP_LAYER_SHADOW_WORD));
  if (shadow != 0) add_wall_shadows(out, shadow);
  // Bottom to top, which is not the numeric order: 13 lies over 14 and under 12. The packed words
  // in layers 1, 3, 4, 6 and 7 must stay out of these lists, or their bits would be taken for
  // texture indices.
  for (int l : {2, 8, 9, 10, 11, 14, 13, 12, 15}) out.add(layer(l));
  // The phases do not run in slot order: 4 takes the third fire texture and 3 the fourth. Fire
  // covers the layers above and is covered by those that follow.
  switch ((uint32_t(layer(MAP_LAYER_LINK_WORD)) >> 28) & 7) {
    case 1: out.add(slots()[TS_FIRE + 0]); break;
    case 2: out.add(slots()[TS_FIRE + 1]); break;
    case 4: out.add(slots()[TS_FIRE + 2]); break;
    case 3: out.add(slots()[TS_FIRE + 3]); break;
    default: break;
  }
  for (int l : {16, 18, 17, 19, 22, 21, 20, 23, 24}) out.add(layer(l));
}

// Edge layers run from 7 down to 0, so the lower number ends on top, with each beach layer beneath
// all the plain edges. Army and marker are missing from the fixed list because they are added
// after the clouds.
void collect_world_layer_cell(const world_layer_bufferst &w, int32_t i, layer_cell_drawst &out) {
  out.add(w.base[i]);
  for (int n = WORLD_EDGE_LAYERS - 1; n >= 0; --n) out.add(w.edge_beach[n][i]);
  for (int n = WORLD_EDGE_LAYERS - 1; n >= 0; --n) out.add(w.edge[n][i]);
  for (int r : {11, 7, 12, 9, 0, 10, 13, 8, 14, 1, 2, 3, 4, 15}) out.add(w.fixed[r][i]);

  const uint64_t c = w.cloud[i];
  if (c != 0) {
    // Piece p of a nine-piece cloud is element p of its block; 4 the centre.
    auto piece = [](texture_slot cloud, int p) { return slots()[cloud + p]; };
    // Entry 0 only fills the place of the value for none. The tests below let no 0 through, so it
    // is not used as a slot.
    static const texture_slot fog[4] = {TEXTURE_SLOT_COUNT, TS_MAP_FOG_MIST, TS_MAP_FOG_NORMAL,
                                        TS_MAP_FOG_THICK};
    static const texture_slot stratus[4] = {TEXTURE_SLOT_COUNT, TS_MAP_STRATUS_ALTO,
                                            TS_MAP_STRATUS_PROPER, TS_MAP_STRATUS_NIMBUS};
    // The eight outer pieces, without the centre 4. Entry k of each bit table below belongs to
    // piece k of this one, so they must keep the same order.
    static const int pieces[8] = {0, 1, 2, 3, 5, 6, 7, 8};

    if (const int f = int((c >> 21) & 3)) out.add(slots()[fog[f]]);
    switch ((c >> 2) & 3) {
      case 1: out.add(slots()[TS_MAP_CUMULUS_MED]); break;
      case 2: out.add(slots()[TS_MAP_CUMULUS_MULTI]); break;
      case 3: out.add(piece(TS_MAP_CUMULUS_NIMBUS, 4)); break;
      default: break;
    }
    static const int nimbus_bits[8] = {35, 31, 36, 33, 34, 37, 32, 38};
    for (int k = 0; k < 8; ++k)
      if (bit(c, nimbus_bits[k])) out.add(piece(TS_MAP_CUMULUS_NIMBUS, pieces[k]));
    if (const int s = int(c & 3)) out.add(piece(stratus[s], 4));
    // Each outer stratus piece has a two-bit kind starting at the bit given. With value 2 at bits
    // 13-14, piece 0 of TS_MAP_STRATUS_PROPER is added.
    static const int stratus_bits[8] = {13, 5, 15, 9, 11, 17, 7, 19};
    for (int k = 0; k < 8; ++k)
      if (const int s = int((c >> stratus_bits[k]) & 3)) out.add(piece(stratus[s], pieces[k]));
    if (bit(c, 4)) out.add(piece(TS_MAP_CIRRUS, 4));
    static const int cirrus_bits[8] = {27, 23, 28, 25, 26, 29, 24, 30};
    for (int k = 0; k < 8; ++k)
      if (bit(c, cirrus_bits[k])) out.add(piece(TS_MAP_CIRRUS, pieces[k]));
  }
  out.add(w.fixed[WORLD_ARMY][i]);
  if (w.fixed[WORLD_MARKER][i] != 0) {
    // Taken before add, so it is the index the marker is about to get. Since add drops 0, without
    // the test above this would point at no entry.
    out.full_alpha_entry = out.count;
    out.add(w.fixed[WORLD_MARKER][i]);
  }
}

// --- the renderer's drawing of one tile -------------------------------------

namespace {

// One key serves the whole list and only its index changes. The alpha value is set just before its
// entry is drawn, and SDL keeps it on the texture afterwards.
void draw_list(renderer_2d_base &r, const layer_cell_drawst &list, int32_t x, int32_t y,
               int32_t side) {
  texture_key key;  // white on black
  key.flags = texture_key_flags::no_background;
  for (int32_t k = 0; k < list.count; ++k) {
    key.index = list.texture[k];
    if (k == list.full_alpha_entry) {
      if (SDL_Texture *t = r.get_texture(key)) SDL_SetTextureAlphaMod(t, 255);
    }
    r.draw_key(key, x, y, side, side);
  }
}

}  // namespace

// Positions are multiplied out before dividing, so rounding does not add up across the grid. At
// zoom 101 the side is 25, yet tile 4 starts at 4 * 32 * 101 / 128 = 101, not 100.
void map_layer_cell_rect(int32_t x, int32_t y, int32_t zoom, int32_t origin_x, int32_t origin_y,
                         int32_t &px, int32_t &py, int32_t &side) {
  side = 32 * zoom / 128;
  px = x * 32 * zoom / 128 + origin_x;
  py = y * 32 * zoom / 128 + origin_y;
}

// map_scaling is on only while this tile is drawn at a zoom other than 128, and each way out turns
// it off so that it does not reach later draws.
void renderer_2d_base::draw_map_layer_cell(map_layer_bufferst *buffer, int32_t x, int32_t y) {
  if (!screenst::graphics_mode() || buffer == nullptr || buffer->layer[MAP_LAYER_BASE] == nullptr ||
      x < 0 || y < 0 || x >= buffer->columns || y >= buffer->rows) {
    map_scaling = false;
    return;
  }
  int32_t px, py, side;
  map_layer_cell_rect(x, y, map_zoom, origin_x, origin_y, px, py, side);
  map_scaling = map_zoom != 128;
  layer_cell_drawst list;
  // Column by column, as the map buffer is laid out. The world buffer below goes row by row, so
  // the two index formulas cannot be exchanged.
  collect_map_layer_cell(*buffer, x * buffer->rows + y, list);
  draw_list(*this, list, px, py, side);
  map_scaling = false;
}

// Tiles here stay at 16 pixels whatever the map zoom, and the buffer's own origin is added to the
// renderer's.
void renderer_2d_base::draw_world_layer_cell(world_layer_bufferst *buffer, int32_t x, int32_t y) {
  if (!screenst::graphics_mode() || buffer == nullptr || buffer->base == nullptr || x < 0 ||
      y < 0 || x >= buffer->columns || y >= buffer->rows)
    return;
  layer_cell_drawst list;
  collect_world_layer_cell(*buffer, y * buffer->columns + x, list);
  draw_list(*this, list, origin_x + buffer->x_origin + WORLD_TILE_PIXELS * x,
            origin_y + buffer->y_origin + WORLD_TILE_PIXELS * y, WORLD_TILE_PIXELS);
}
