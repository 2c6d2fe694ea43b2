// The embark site finder: the analysis of one world square against the
// chosen criteria (every placement of the rectangle inside the square's
// mid-level tiles), the search that walks the world in slices of 20 ms, and
// the marking of its results.
#include <algorithm>
#include <chrono>
#include <climits>

#include "history/world_site.h"
#include "render/screen.h"
#include "screens/start_site_layers.h"
#include "screens/viewscreen_choose_start_site.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/world_features.h"

namespace {

// The finder_value of a square holds this much for a full match, so a partial match is held one
// below it and the two kinds can be told apart by size alone.
constexpr int32_t FULL_MATCH = 10000000;
constexpr int32_t SEARCH_SLICE_MS = 20;

// A steady clock does not jump when the system time is set, so slice lengths measured with it stay
// right. The plain signature lets it stand in for finder_clock in run_finder_slice.
int64_t steady_milliseconds()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The id indexes finder_values. A value of 0 asks for an average below low, 1 for one from low up
// to but not including high, and 2 for high or more. Any other value, such as -1, takes no branch
// and the criterion is left out of the score.
struct band_criterionst {
  int32_t id, value, low, high;
};

chunk_index_entryst *feature_group_entry(world_datast &data, int32_t gx, int32_t gy)
{
  // The entry found can itself be null, so callers test the result whether or not the coordinates
  // were in range.
  if (gx < 0 || gy < 0 || size_t(gx) >= data.chunk_index.size() || size_t(gy) >= data.chunk_index[size_t(gx)].size())
    return nullptr;
  return data.chunk_index[size_t(gx)][size_t(gy)];
}

// Whether the first feature reference of the tile is an outdoor river; false
// in `counted` when the reference names no feature at all.
bool tile_river(world_datast &data, const region_detailsst &details, int32_t x, int32_t y, int32_t e,
                int32_t g, bool &counted)
{
  // A tile with no references, or a null first one, stays counted and merely has no river. Only a
  // first reference with both indices negative clears the flag, and analyse_finder_square then
  // leaves the tile out of the soil and climate sums.
  counted = true;
  const std::vector<feature_layer_entryst *> &refs = details.feature_layers[e][g];
  if (refs.empty() || !refs.front()) return false;
  const feature_layer_entryst &ref = *refs.front();
  const feature_initst *feature = nullptr;
  if (ref.local_feature >= 0) {
    // The square's own features live in its group's feature block.
    if (chunk_index_entryst *entry = feature_group_entry(data, x / 16, y / 16); entry && !entry->block)
      load_feature_file(data, *entry);
    feature = data.find_square_feature(x, y, ref.local_feature);
  }
  else if (ref.global_feature >= 0) feature = data.find_layer_feature(ref.global_feature);
  else counted = false;
  return feature && feature->get_type() == FEATURE_OUTDOOR_RIVER;
}

bool placement_touches_site(const world_datast &data, int32_t x, int32_t y, int32_t e, int32_t g, int32_t w,
                            int32_t h)
{
  // One world square is 16 mid-level tiles wide, so square 3 with tile 5 becomes 53 in the
  // coordinates that sites use.
  const int32_t x0 = 16 * x + e, y0 = 16 * y + g;
  for (const world_sitest *site : data.sites) {
    // Sites more than one square away are passed over before the exact test of the rectangles.
    if (!site || site->pos_x < x - 1 || site->pos_x > x + 1 || site->pos_y < y - 1 || site->pos_y > y + 1) continue;
    if (site->global_x2 >= x0 && site->global_x1 < x0 + w && site->global_y2 >= y0 && site->global_y1 < y0 + h)
      return true;
  }
  return false;
}

// Keeps the list ascending and free of duplicates, so a metal that fails twice is named once.
void insert_sorted(std::vector<int16_t> &list, int16_t value)
{
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

}  // namespace

// Scores each placement of the rectangle in the current square, raises the square's finder_value
// and keeps the best placement seen in the whole search. It does not advance the search position;
// run_finder_slice does that after each call.
void viewscreen_choose_start_sitest::analyse_finder_square()
{
  world_datast *data = world.world_data;
  if (!data) return;
  // finder_search_row counts groups of 16 squares along x and finder_search_col along y. Row 2
  // with finder_sub_x 5 is square 37.
  const int32_t x = int16_t(finder_search_row * 16) + finder_sub_x;
  const int32_t y = int16_t(finder_search_col * 16) + finder_sub_y;
  // The last groups can reach past the map's edge. Such a square gets no details and the placement
  // loop does not run, but the release of details at the end still does.
  const region_detailsst *details = data->in_map(x, y) ? get_region_details(*data, x, y, false, false) : nullptr;
  const int32_t w = std::clamp(finder_values[0], 1, 16), h = std::clamp(finder_values[1], 1, 16);
  // What each tile holds is the same in every placement that covers it, so
  // it is worked out the first time a placement asks.
  struct tile_factst {
    bool known = false, on_map = false, ordinary_land = false, river = false, counted = false;
    int16_t sx = 0, sy = 0;
  };
  // The cache lives for one call, because the same tile indices mean other tiles in the next
  // square. Entries never move, so a reference returned earlier stays good while further tiles are
  // worked out.
  tile_factst tiles[16][16];
  auto tile = [&](int32_t e, int32_t g) -> const tile_factst & {
    tile_factst &t = tiles[e][g];
    if (t.known) return t;
    t.known = true;
    // A tile can take its biome from another square than the one it lies in, so sx and sy are used
    // for geology and climate while x and y are kept for features and scoring.
    get_midmap_effective_coords(*data, *details, t.sx, t.sy, e, g);
    t.on_map = data->in_map(t.sx, t.sy);
    if (!t.on_map) return t;
    t.ordinary_land = is_ordinary_land(t.sx, t.sy);
    t.river = tile_river(*data, *details, x, y, e, g, t.counted);
    return t;
  };
  // With a width of 4, E runs from 0 to 12, and a width of 16 leaves the single start 0. A
  // placement therefore never crosses into the next square.
  for (int32_t E = 0; details && E <= 16 - w; ++E)
    for (int32_t G = 0; G <= 16 - h; ++G) {
      if (placement_touches_site(*data, x, y, E, G, w, h)) continue;
      std::array<uint8_t, FINDER_CRITERION_COUNT> marks{}, failed{};
      std::vector<int16_t> problems;
      embark_ground_marksst ground;
      int64_t sums[6] = {};
      int32_t total_soil = 0, smallest_soil = 10;
      bool plain_land = false;
      for (int32_t e = E; e < E + w; ++e)
        for (int32_t g = G; g < G + h; ++g) {
          const tile_factst &t = tile(e, g);
          const int16_t sx = t.sx, sy = t.sy;
          // An effective square off the map is left out like a tile without
          // geology, never used as an index.
          if (!t.on_map) continue;
          // Set before the uncounted tiles are dropped, so a tile whose first reference names no
          // feature can still make the placement eligible.
          if (t.ordinary_land) plain_land = true;
          if (t.river) marks[11] = 1;
          if (!t.counted) continue;
          int32_t soil = 0;
          if (square_has_layers(*data, sx, sy)) {
            // The layers are walked from the lowest elevation among the placement's tiles that
            // share this effective square. The value -1 means none has been found yet; the current
            // tile itself always matches, so one is found.
            int32_t lowest = -1;
            for (int32_t j = E; j < E + w; ++j)
              for (int32_t k = G; k < G + h; ++k) {
                const tile_factst &other = tile(j, k);
                if (other.sx == sx && other.sy == sy && (lowest == -1 || details->elevation[j][k] < lowest))
                  lowest = details->elevation[j][k];
              }
            soil = walk_embark_layers(*data, sx, sy, lowest, glacier_rule::ice_is_soil, ground);
          }
          smallest_soil = std::min(smallest_soil, soil);
          total_soil += soil;
          sums[0] += data->value(sx, sy, WORLD_SQUARE_SAVAGERY);
          sums[1] += data->value(sx, sy, WORLD_SQUARE_EVILNESS);
          sums[2] += data->value(sx, sy, WORLD_SQUARE_ELEVATION);
          sums[3] += data->value(sx, sy, WORLD_SQUARE_TEMPERATURE);
          sums[4] += data->value(sx, sy, WORLD_SQUARE_RAINFALL);
          sums[5] += data->value(sx, sy, WORLD_SQUARE_DRAINAGE);
        }
      marks[8] = ground.flux;
      marks[9] = ground.light_aquifer;
      marks[10] = ground.heavy_aquifer;
      marks[20] = ground.clay;
      marks[21] = ground.sand;
      int32_t averages[6];
      for (int32_t i = 0; i < 6; ++i) averages[i] = int32_t(sums[i] / (w * h));
      int64_t score = 0;
      int32_t met = 0, unmet = 0;
      // Each met criterion adds a flat 10000 plus a gain that ranks placements meeting equally
      // many. The gain may be negative.
      auto meet = [&](int64_t gain) {
        score += 10000 + gain;
        ++met;
      };
      // A negative id counts as unmet without marking a criterion. Metals use it, since they are
      // reported by their own list.
      auto fail = [&](int32_t id) {
        ++unmet;
        if (id >= 0) failed[size_t(id)] = 1;
      };
      const band_criterionst bands[] = {{2, finder_values[2], 33, 66}, {3, finder_values[3], 33, 66},
                                        {7, finder_values[7], 33, 66}, {5, finder_values[5], 0, 100},
                                        {4, finder_values[4], 100, 150}, {6, finder_values[6], 33, 66}};
      // Indexed by criterion id, not by the order of the sums. Ids 0 and 1 are the rectangle's
      // size and have no average.
      const int32_t average_of[FINDER_CRITERION_COUNT] = {0, 0, averages[0], averages[1], averages[2],
                                                          averages[3], averages[4], averages[5]};
      for (const band_criterionst &band : bands) {
        const int32_t a = average_of[band.id];
        if (band.value == 0) {
          if (a < band.low) meet(band.high - a);
          else fail(band.id);
        } else if (band.value == 1) {
          // The gain is greatest at the middle of the band. For 33 to 66 the middle is 49, so an
          // average of 50 gains 66 - 1 = 65 and one of 33 gains 50.
          if (a >= band.low && a < band.high) meet(band.high - std::abs((band.low + band.high) / 2 - a));
          else fail(band.id);
        } else if (band.value == 2) {
          if (a >= band.high) meet(a);
          else fail(band.id);
        }
      }
      for (int32_t id : {8, 11, 12, 13, 14, 15, 16, 17, 18, 9, 10, 20, 21}) {
        const int32_t value = finder_values[size_t(id)];
        if (value == -1) continue;
        // The marks are 0 or 1, so a criterion of 0 asks for absence and 1 for presence.
        if (value == marks[size_t(id)]) meet(0);
        else fail(id);
      }
      for (int16_t metal : finder_inorganics_yes) {
        // The binary search needs ground.metals in ascending order.
        if (std::binary_search(ground.metals.begin(), ground.metals.end(), metal)) {
          meet(0);
        } else {
          fail(-1);
          insert_sorted(problems, metal);
        }
      }
      for (int16_t metal : finder_inorganics_no) {
        if (std::binary_search(ground.metals.begin(), ground.metals.end(), metal)) {
          fail(-1);
          insert_sorted(problems, metal);
        } else {
          meet(0);
        }
      }
      if (finder_values[19] != -1) {
        if (smallest_soil > finder_values[19]) fail(19);
        else meet(-total_soil);
      }
      // 0 means nothing was met, which includes having no criteria set; 2 means all were met and 1
      // that only some were.
      const int16_t q = met == 0 ? 0 : unmet == 0 ? 2 : 1;
      const int32_t s = int32_t(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
      if (plain_land && q > 0) {
        int32_t &value = data->square(x, y).finder_value;
        // A square that already has a full match is not touched by a partial one, and the cap
        // keeps partial scores below FULL_MATCH.
        if (q == 1 && value < FULL_MATCH) {
          value = std::max(value, std::min(s, FULL_MATCH - 1));
        } else if (q == 2) {
          // Each full match adds one step; the sum stops at the top of the
          // range, so a fully matched square never turns negative.
          const int64_t raised = int64_t(std::max(value, s)) + FULL_MATCH;
          // From -1, a full match scoring 30000 gives 10030000 and a second one in the same square
          // gives 20030000.
          value = int32_t(std::min<int64_t>(raised, INT32_MAX));
        }
      }
      // The strict comparison keeps the earliest of equal placements. The best score starts at 0,
      // so a placement needs a positive score to be recorded.
      if (plain_land && s > finder_best_score) {
        finder_best_score = s;
        finder_result = q;
        finder_best_x = int16_t(x);
        finder_best_y = int16_t(y);
        finder_best_x1 = int16_t(E);
        finder_best_x2 = int16_t(E + w - 1);
        finder_best_y1 = int16_t(G);
        finder_best_y2 = int16_t(G + h - 1);
        finder_failed = failed;
        finder_failed_inorganics = problems;
      }
    }
  // The details made for the search are let go group by group.
  if (finder_sub_x == 15 && finder_sub_y == 15) delete_all_region_details(*data);
}

// The position lives in the screen's members, so each call resumes where the last one stopped.
// Within a group x moves fastest, then y; groups advance along y and then along x. A negative
// finder_search_row means no search is running.
void viewscreen_choose_start_sitest::run_finder_slice()
{
  world_datast *data = world.world_data;
  if (!data) {
    finder_search_row = -1;
    return;
  }
  int64_t (*clock)() = finder_clock ? finder_clock : steady_milliseconds;
  const int64_t start = clock();
  // Rounded up so that a partly filled last group is searched too: a width of 17 gives 2 groups.
  const int32_t groups_x = (data->width + 15) / 16, groups_y = (data->height + 15) / 16;
  while (finder_search_row >= 0) {
    analyse_finder_square();
    if (++finder_sub_x > 15) {
      finder_sub_x = 0;
      if (++finder_sub_y > 15) {
        finder_sub_y = 0;
        // The finished group's features go back to their file, so a whole
        // world's search keeps one group's in memory.
        if (chunk_index_entryst *entry = feature_group_entry(*data, finder_search_row, finder_search_col);
            entry && entry->block)
          save_feature_file(*entry);
        if (++finder_search_col >= groups_y) {
          finder_search_col = 0;
          if (++finder_search_row >= groups_x) {
            finish_finder_search();
            return;
          }
        }
      }
    }
    // The time is checked after a square is done and the position advanced, so each slice makes
    // progress however slow a square is, and none is analysed twice.
    if (clock() - start >= SEARCH_SLICE_MS) return;
  }
}

// Runs when the last group is done, and also when the player stops the search early. Squares not
// reached by then still hold -1 and stay unmarked.
void viewscreen_choose_start_sitest::finish_finder_search()
{
  finder_search_row = -1;
  world_datast *data = world.world_data;
  if (!data || finder_result < 1) return;
  // With a full match as the best result, all squares holding one are kept. Otherwise only squares
  // whose value reaches the best partial score remain.
  const int32_t threshold = finder_result == 2 ? FULL_MATCH : finder_best_score;
  bool moved = false;
  for (int32_t x = 0; x < data->width; ++x)
    for (int32_t y = 0; y < data->height; ++y) {
      int32_t &value = data->square(x, y).finder_value;
      if (value < threshold) value = -1;
      // The world view goes to the first square kept, by x and then y, which need not be the one
      // with the best score.
      if (value != -1 && !moved) {
        moved = true;
        world_view_x = x;
        world_view_y = y;
        local_view = false;
      }
    }
  gps.request_redraw(2);
}
