// Step 2 of world generation: the raw fields of every square from a coarse
// mesh drawn level by level, the four map edges with the requested oceans,
// and the fractal fill of every mesh cell.

#include <algorithm>
#include <cstddef>

#include "core/id_vector.h"
#include "core/random.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Gives every world square its raw field values. generate_field_mesh copies in the presets, marks
// the rest with MESH_UNSET, then draws a coarse mesh whose spacing shrinks level by level as
// field_mesh_spacings lays down. It next fills the four map edges and forces the requested oceans,
// and repeats the mesh and edges until count_ocean_edges finds enough water. Only then are the
// mesh cells filled. Random numbers are drawn in sequence throughout, so reordering loops or
// adding a draw changes the world that results.
constexpr int16_t MESH_UNSET = -30000;
// The generated fields in drawing order, and their frequency lines.
constexpr int32_t MESH_FIELDS[6] = {WORLD_SQUARE_ELEVATION, WORLD_SQUARE_RAINFALL, WORLD_SQUARE_TEMPERATURE,
                                    WORLD_SQUARE_DRAINAGE,  WORLD_SQUARE_VOLCANISM, WORLD_SQUARE_SAVAGERY};

// Entry 0 of a frequency line is the number of levels drawn by weight, and entries 1 to 5 are the
// weights of the five value bands. Savagery is reached through the default.
const int32_t *mesh_frequency(const world_gen_param_setst &params, int32_t field)
{
  switch (field) {
  case WORLD_SQUARE_ELEVATION: return params.elevation_frequency;
  case WORLD_SQUARE_RAINFALL: return params.rain_frequency;
  case WORLD_SQUARE_TEMPERATURE: return params.temperature_frequency;
  case WORLD_SQUARE_DRAINAGE: return params.drainage_frequency;
  case WORLD_SQUARE_VOLCANISM: return params.volcanism_frequency;
  default: return params.savagery_frequency;
  }
}

// Each array is indexed by field number. Only the mesh fields and evilness are given limits; the
// other entries start at zero.
struct mesh_limitsst {
  int16_t minimum[24] = {}, maximum[24] = {}, x_variance[24] = {}, y_variance[24] = {}, variance[24] = {};
  int16_t bands[24][6] = {};
  int32_t weight_sum[24] = {};
};

// Brings a value into lo..hi by a random step back from the limit it crossed: with 0 to 100, a
// value of 130 lands on 71 to 100. A large overshoot may cross the other limit, hence the loop,
// but with lo no greater than hi each overshoot is smaller than the last. A value already in range
// draws nothing.
int32_t reflect_mesh_value(int32_t value, int32_t lo, int32_t hi)
{
  for (;;) {
    const int32_t before = value;
    if (value < lo) value = lo + int32_t(random_below(uint32_t(lo - value)));
    if (value > hi) value = hi - int32_t(random_below(uint32_t(value - hi)));
    if (value == before) return value;
  }
}

// Edges 0 and 1 are the first and last row, 2 and 3 the first and last column. The elevation 50 is
// below the 100 under which count_ocean_edges counts water.
void force_ocean_edge(world_datast &data, int32_t edge)
{
  const int32_t length = edge < 2 ? data.width : data.height;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t x = edge < 2 ? i : edge == 2 ? 0 : data.width - 1;
    const int32_t y = edge == 0 ? 0 : edge == 1 ? data.height - 1 : i;
    data.value(x, y, WORLD_SQUARE_ELEVATION) = 50;
  }
}

}  // namespace

void count_ocean_edges(const world_datast &data, int32_t &partial, int32_t &complete)
{
  partial = complete = 0;
  const int32_t w = data.width, h = data.height;
  for (int32_t edge = 0; edge < 4; ++edge) {
    const int32_t length = edge < 2 ? w : h;
    int32_t water = 0;
    for (int32_t i = 0; i < length; ++i) {
      const int32_t x = edge < 2 ? i : edge == 2 ? 0 : w - 1;
      const int32_t y = edge == 0 ? 0 : edge == 1 ? h - 1 : i;
      if (data.value(x, y, WORLD_SQUARE_ELEVATION) < 100) ++water;
    }
    // Integer division: an edge of 257 squares needs 32 of water. An edge wholly of water raises
    // both counts.
    if (water >= length / 8) ++partial;
    if (water == length) ++complete;
  }
}

std::vector<int32_t> field_mesh_spacings(int32_t width, int32_t height, const world_gen_param_setst &params)
{
  // One less than the shorter side, so that the first level's points reach both ends of that side.
  int32_t v = height < width ? height - 1 : width - 1;
  int32_t levels = params.elevation_frequency[0] < 2 ? 1 : params.elevation_frequency[0];
  for (int32_t field : MESH_FIELDS)
    if (field != WORLD_SQUARE_ELEVATION) levels = std::max(levels, mesh_frequency(params, field)[0]);
  --levels;
  std::vector<int32_t> spacings{v};
  // Stops when the levels run out or the spacing is 8 or less. A 257 x 257 map with six levels
  // gives 256, 128, 64, 32, 16, 8; with one level it gives just 256.
  while (v > 8 && levels > 0) {
    v >>= 1;
    spacings.push_back(v);
    --levels;
  }
  return spacings;
}

void generate_field_mesh(world_datast &data, const world_gen_param_setst &params)
{
  const int32_t w = data.width, h = data.height;
  const world_gen_presetsst *presets = params.presets;
  auto preset_of = [&](int32_t entry) -> const int16_t * {
    return params.has_preset(entry) ? presets->grids[entry] : nullptr;
  };

  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      world_squarest &sq = data.square(x, y);
      for (int32_t e = 0; e < WORLD_SQUARE_VALUE_COUNT; ++e) {
        const int16_t *grid = preset_of(e);
        // A preset grid may be smaller than the map; squares beyond it start unset.
        const bool inside = grid && x < presets->dim_x && y < presets->dim_y;
        sq.values[e] = inside ? grid[size_t(x) * size_t(presets->dim_y) + size_t(y)] : MESH_UNSET;
      }
      sq.flags.resize(24);
    }
  clear_owned_pointer_list(data.region_details);
  data.free_chunk_index();
  data.free_generated_records();

  // Only types 1 and 2 draw a random number, so the choice of pole type also shifts every later
  // draw.
  switch (params.pole_type) {
  case 0: data.pole = -1; break;
  case 1: data.pole = int16_t(random_below(2)); break;
  case 2: data.pole = int16_t(random_below(3)); break;
  case 3: data.pole = 0; break;
  case 4: data.pole = 1; break;
  case 5: data.pole = 2; break;
  default: data.pole = -1; break;
  }
  data.east_west_flip = 0;

  mesh_limitsst lim;
  for (int32_t field : MESH_FIELDS) {
    lim.minimum[field] = int16_t(params.minfield[field]);
    lim.maximum[field] = int16_t(params.maxfield[field]);
    lim.x_variance[field] = int16_t(params.varfield_x[field]);
    lim.y_variance[field] = int16_t(params.varfield_y[field]);
    const int32_t lo = lim.minimum[field], hi = lim.maximum[field];
    // Six bounds make five bands of about equal width: limits 1 and 100 give 1, 20, 40, 60, 80,
    // 100.
    const int16_t bands[6] = {int16_t(lo), int16_t((4 * lo + hi) / 5), int16_t((3 * lo + 2 * hi) / 5),
                              int16_t((2 * lo + 3 * hi) / 5), int16_t((lo + 4 * hi) / 5), int16_t(hi)};
    std::copy(bands, bands + 6, lim.bands[field]);
    const int32_t *freq = mesh_frequency(params, field);
    for (int32_t j = 1; j <= 5; ++j) lim.weight_sum[field] += freq[j];
  }
  // Evilness takes its limits from here, not from the parameters. Its variance grows with the map:
  // 200 for a side of 257, 100 for 129.
  lim.minimum[WORLD_SQUARE_EVILNESS] = 33;
  lim.maximum[WORLD_SQUARE_EVILNESS] = 65;
  lim.x_variance[WORLD_SQUARE_EVILNESS] = int16_t(w * 200 / 257);
  lim.y_variance[WORLD_SQUARE_EVILNESS] = int16_t(h * 200 / 257);

  const std::vector<int32_t> spacings = field_mesh_spacings(w, h, params);
  // The interior variance follows the shorter side, as the spacing does.
  const int16_t *interior_source = h < w ? lim.y_variance : lim.x_variance;
  const bool elevation_preset = params.has_preset(WORLD_FIELD_ELEVATION);

  for (;;) {
    // The levels below halve this copy, so each attempt has to start again from the full variance.
    std::copy(interior_source, interior_source + 24, lim.variance);
    // Clears the edge fill and forced oceans of the previous attempt. Fields with a preset keep
    // their values.
    for (int32_t e = 0; e < WORLD_SQUARE_VALUE_COUNT; ++e) {
      if (preset_of(e)) continue;
      for (int32_t x = 0; x < w; ++x) {
        data.value(x, 0, e) = MESH_UNSET;
        data.value(x, h - 1, e) = MESH_UNSET;
      }
      for (int32_t y = 0; y < h; ++y) {
        data.value(0, y, e) = MESH_UNSET;
        data.value(w - 1, y, e) = MESH_UNSET;
      }
    }

    for (size_t z = 0; z < spacings.size(); ++z) {
      const int32_t s = spacings[z];
      // Sets one mesh point. Evilness is drawn evenly from 33 to 65 without regard to neighbours;
      // the other fields use a weighted band, an even draw, or the average of neighbours plus a
      // random offset.
      auto visit = [&](int32_t c, int32_t r, int32_t kind) {
        // kind: 0 level 0, 1 pass A even row, 2 pass A odd row, 3 pass B.
        data.value(c, r, WORLD_SQUARE_EVILNESS) = int16_t(33 + random_below(65 - 33 + 1));
        for (int32_t field : MESH_FIELDS) {
          if (preset_of(field)) continue;
          const int32_t *freq = mesh_frequency(params, field);
          const int32_t lo = lim.minimum[field], hi = lim.maximum[field];
          int32_t value = 0;
          // With entry 0 at 3, levels 0 to 2 use the weights and later levels average. A value of
          // 1, or weights that sum to nothing, turns weighting off.
          if (int32_t(z) < freq[0] && freq[0] != 1 && lim.weight_sum[field] >= 1) {
            int32_t t = int32_t(random_below(uint32_t(lim.weight_sum[field])));
            // Band 4 is what remains when the first four do not match. With weights 1, 2, 3, 4, 5
            // and t = 4, t falls to 3, then 1, which is below 3, so band 2 is chosen.
            int32_t band = 4;
            for (int32_t j = 0; j < 4; ++j) {
              if (t < freq[j + 1]) {
                band = j;
                break;
              }
              t -= freq[j + 1];
            }
            const int32_t b0 = lim.bands[field][band], b1 = lim.bands[field][band + 1];
            value = b0 + int32_t(random_below(uint32_t(b1 - b0 + 1)));
          } else if (kind == 0) {
            value = lo + int32_t(random_below(uint32_t(hi - lo + 1)));
          } else {
            const int32_t v = lim.variance[field];
            // An even draw from -v to v.
            const int32_t d = int32_t(random_below(uint32_t(2 * v + 1))) - v;
            auto at = [&](int32_t ax, int32_t ay) -> int32_t {
              return data.in_map(ax, ay) ? data.value(ax, ay, field) : MESH_UNSET;
            };
            if (kind == 1) {
              // The random 0 or 1 rounds a half up or down by chance: neighbours 5 and 8 average
              // to 6 or 7. The four-way average does the same with 0 to 3.
              value = d + ((int32_t(random_below(2)) + at(c - s, r) + at(c + s, r)) >> 1);
            } else if (kind == 2) {
              value = d + ((int32_t(random_below(2)) + at(c, r - s) + at(c, r + s)) >> 1);
            } else {
              value = d + ((int32_t(random_below(4)) + at(c + s, r) + at(c, r + s) + at(c - s, r) + at(c, r - s)) >> 2);
            }
            // The offset can push a value past its limits, and a neighbour off the map counts as
            // -30000, which drags the average far below them.
            value = reflect_mesh_value(value, lo, hi);
          }
          data.value(c, r, field) = int16_t(value);
        }
      };
      if (z == 0) {
        for (int32_t r = 0; r < h; r += s)
          for (int32_t c = 0; c < w; c += s) visit(c, r, 0);
      } else {
        int32_t k = 0;
        // With 257 squares a side and spacing 128, row 0 gets column 128 from its left and right
        // neighbours, and row 128 gets columns 0 and 256 from those above and below.
        for (int32_t r = 0; r < h; r += s, ++k)
          for (int32_t c = (k % 2 == 0) ? s : 0; c < w; c += 2 * s) visit(c, r, k % 2 == 0 ? 1 : 2);
        // Pass B must follow pass A: the point at 128, 128 averages four neighbours that pass A
        // has just set.
        k = 0;
        for (int32_t r = 0; r < h; r += s, ++k)
          if (k % 2 == 1)
            for (int32_t c = s; c < w; c += 2 * s) visit(c, r, 3);
      }
      // No halving after the last level, since the final cell fill uses the variance of that
      // level. The floor of 1 keeps some variation.
      if (z + 1 < spacings.size())
        for (int16_t &v : lim.variance) v = std::max<int16_t>(int16_t(v / 2), 1);
    }

    // Any three edges together contain all four corners, so the corners are made ocean before the
    // edge fills run between them.
    if (params.complete_ocean_edge_min > 2) {
      data.value(0, 0, WORLD_SQUARE_ELEVATION) = 50;
      data.value(w - 1, 0, WORLD_SQUARE_ELEVATION) = 50;
      data.value(0, h - 1, WORLD_SQUARE_ELEVATION) = 50;
      data.value(w - 1, h - 1, WORLD_SQUARE_ELEVATION) = 50;
    }
    data.fill_fractal_rectangle(0, w - 1, 0, 0, lim.minimum, lim.maximum, lim.x_variance);
    data.fill_fractal_rectangle(0, w - 1, h - 1, h - 1, lim.minimum, lim.maximum, lim.x_variance);
    data.fill_fractal_rectangle(0, 0, 0, h - 1, lim.minimum, lim.maximum, lim.y_variance);
    data.fill_fractal_rectangle(w - 1, w - 1, 0, h - 1, lim.minimum, lim.maximum, lim.y_variance);

    switch (params.complete_ocean_edge_min) {
    case 4:
      for (int32_t edge = 0; edge < 4; ++edge) force_ocean_edge(data, edge);
      break;
    case 3: {
      const int32_t skip = int32_t(random_below(4));
      for (int32_t edge = 0; edge < 4; ++edge)
        if (edge != skip) force_ocean_edge(data, edge);
      break;
    }
    case 2: {
      // The offset b + 1 is 1 to 3, so the second edge always differs from the first: a = 3 and b
      // = 2 give edge 2.
      const int32_t a = int32_t(random_below(4)), b = int32_t(random_below(3));
      force_ocean_edge(data, a);
      force_ocean_edge(data, (a + b + 1) % 4);
      break;
    }
    case 1: force_ocean_edge(data, int32_t(random_below(4))); break;
    default: break;
    }

    // These cases accept the first attempt. With a minimum above 99, mesh elevations never fall
    // under the 100 that counts as water, so drawing again would not help.
    if (elevation_preset || params.elevation_frequency[0] > 1 || params.minfield[WORLD_FIELD_ELEVATION] > 99) break;
    int32_t partial = 0, complete = 0;
    count_ocean_edges(data, partial, complete);
    if (partial >= params.partial_ocean_edge_min && complete >= params.complete_ocean_edge_min) break;
  }

  // Scatters 15 highest and 15 lowest values on random squares, on or off the mesh, before the
  // cells are filled. A later one may overwrite an earlier one.
  if (!params.has_preset(WORLD_FIELD_VOLCANISM) && params.volcanism_frequency[0] == 1)
    for (int32_t i = 0; i < 15; ++i) {
      int32_t x = int32_t(random_below(uint32_t(w))), y = int32_t(random_below(uint32_t(h)));
      data.value(x, y, WORLD_SQUARE_VOLCANISM) = lim.maximum[WORLD_SQUARE_VOLCANISM];
      x = int32_t(random_below(uint32_t(w)));
      y = int32_t(random_below(uint32_t(h)));
      data.value(x, y, WORLD_SQUARE_VOLCANISM) = lim.minimum[WORLD_SQUARE_VOLCANISM];
    }

  const int32_t v = spacings.back();
  // Neighbouring cells share their border squares. With 257 squares and spacing 8 the last cell
  // runs from 248 to 256, which is why the loop stops before w - v.
  for (int32_t x = 0; x < w - v; x += v)
    for (int32_t y = 0; y < h - v; y += v)
      data.fill_fractal_rectangle(x, x + v, y, y + v, lim.minimum, lim.maximum, lim.variance);
}
