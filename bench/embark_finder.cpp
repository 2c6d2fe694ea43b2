// The embark site chooser's heavy work: one square of the site finder (a
// 4 x 4 rectangle in its 169 placements, cached region details, six criteria
// and two metals), one logic call of a running search (the 20 ms slice plus
// one square), the neighbour search over a 257 x 257 world with 300 site
// governments and its cached repeat, and the recommended-square search of
// the constructor, over the plain forest world and over a varied one with
// sea, mountains, rivers and sites where no square is excellent enough to end
// the search early, and over a 257 x 257 world made by the world generator
// from the shipped base content. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base_content.h"

#include "core/paths.h"
#include "core/random.h"
#include "defs/loading/definition_driver.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "screens/start_site_recommend.h"
#include "screens/viewscreen_choose_start_site.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_geography.h"
#include "test_paths.h"

namespace {

// A world of forest land with one layer column of stone and soil.
world_datast *make_world(int32_t w, int32_t h)
{
  auto *data = new world_datast();
  data->allocate(w, h);
  auto *column = new world_geo_biomest();
  // Six layers are stacked without gaps, each ten levels thick. The top uses the layer count
  // before the push, giving 0 to -9, then -10 to -19, down to -50 to -59.
  for (int16_t kind : {0, 0, 1, 1, 2, 3}) {
    auto *layer = new world_geo_layerst();
    layer->type = kind;
    layer->top = int16_t(-10 * int16_t(column->layers.size()));
    layer->bottom = int16_t(layer->top - 9);
    column->layers.push_back(layer);
  }
  data->geo_biomes.push_back(column);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      // The values come from formulas without random draws, so every call gives the same world.
      // Square (5, 5), which the finder benchmark analyses, gets elevation 100 + 50 % 49 = 101,
      // temperature 30, rainfall 65 and savagery 65.
      data->value(x, y, WORLD_SQUARE_ELEVATION) = int16_t(100 + (x * 7 + y * 3) % 49);
      data->value(x, y, WORLD_SQUARE_TEMPERATURE) = int16_t(20 + (x + y) % 30);
      data->value(x, y, WORLD_SQUARE_RAINFALL) = int16_t(40 + (x * y) % 50);
      data->value(x, y, WORLD_SQUARE_DRAINAGE) = 50;
      data->value(x, y, WORLD_SQUARE_SAVAGERY) = int16_t((x * 13) % 100);
    }
  return data;
}

void set_criteria(viewscreen_choose_start_sitest &chooser)
{
  // Every value is first set to -1, which leaves a criterion unset; 0 is a real choice, as entries
  // 8 and 9 show. Entries 0 and 1 are the sides of the rectangle. With 4 in both, it fits a 16 x
  // 16 square in 13 x 13 = 169 placements.
  chooser.finder_values.fill(-1);
  chooser.finder_values[0] = chooser.finder_values[1] = 4;
  chooser.finder_values[2] = 1;
  chooser.finder_values[5] = 1;
  chooser.finder_values[6] = 1;
  chooser.finder_values[8] = 0;
  chooser.finder_values[9] = 0;
  chooser.finder_values[19] = 3;
  chooser.finder_inorganics_yes = {3};
  chooser.finder_inorganics_no = {5};
}

void BM_AnalyseFinderSquare(benchmark::State &state)
{
  world.world_data = make_world(17, 17);
  auto *chooser = new viewscreen_choose_start_sitest();
  set_criteria(*chooser);
  // The search position is set by hand instead of through begin_finder_search, so that it rests on
  // square (5, 5), the one whose details are loaded next.
  chooser->finder_search_row = chooser->finder_search_col = 0;
  chooser->finder_sub_x = chooser->finder_sub_y = 5;
  // Loading the details here keeps their generation out of the timed loop, which then measures the
  // analysis alone.
  get_region_details(*world.world_data, 5, 5, false, false);
  for (auto _ : state) {
    chooser->analyse_finder_square();
    // The call returns nothing to the benchmark, so the clobber makes the compiler treat its
    // writes to memory as needed.
    benchmark::ClobberMemory();
  }
  delete chooser;
  // The details are released through the world data, so this must come before the data is deleted.
  delete_all_region_details(*world.world_data);
  delete world.world_data;
  world.world_data = nullptr;
}
BENCHMARK(BM_AnalyseFinderSquare)->Unit(benchmark::kMillisecond);

void BM_SearchLogicCall(benchmark::State &state)
{
  world.world_data = make_world(257, 257);
  auto *chooser = new viewscreen_choose_start_sitest();
  set_criteria(*chooser);
  chooser->begin_finder_search();
  for (auto _ : state) {
    // A negative row means that no search is running. Starting a new one gives every iteration a
    // slice of real work, however many the benchmark asks for; a restart counts towards the time.
    if (chooser->finder_search_row < 0) chooser->begin_finder_search();
    chooser->run_finder_slice();
  }
  delete chooser;
  delete_all_region_details(*world.world_data);
  delete world.world_data;
  world.world_data = nullptr;
}
BENCHMARK(BM_SearchLogicCall)->Unit(benchmark::kMillisecond);

// 300 site governments of 30 civilisations of ten kinds over the map.
struct peoplest {
  std::vector<entity_rawst *> kinds;
  std::vector<entity_site_linkst *> links;
  // The world data must already be in place, since the sites are added to it. Each civilisation is
  // followed by its ten governments, so with an empty entity list civilisation c has id 11 * c,
  // and its governments take the ten ids after that.
  peoplest()
  {
    for (int32_t k = 0; k < 10; ++k) kinds.push_back(new entity_rawst());
    for (entity_rawst *kind : kinds) world.raws.entity_definitions.push_back(kind);
    for (int32_t c = 0; c < 30; ++c) {
      auto *civ = new historical_entityst();
      civ->type = 0;
      civ->id = int32_t(world.entities.size());
      civ->race = int16_t(c % 10);
      civ->entity_raw = kinds[size_t(c % 10)];
      world.entities.push_back(civ);
      for (int32_t g = 0; g < 10; ++g) {
        auto *government = new historical_entityst();
        government->type = 1;
        government->id = int32_t(world.entities.size());
        government->race = civ->race;
        world.entities.push_back(government);
        // The government is recorded twice on its civilisation, as an entity link and as a child.
        civ->add_entity_link(1, government->id);
        civ->children.push_back(government->id);
        auto *site = new world_sitest();
        site->id = int32_t(world.world_data->sites.size());
        site->type = 5;
        // The multipliers scatter the sites, and the remainder keeps them within 0 to 256. For c =
        // 1 and g = 2 the site lies at (219, 87).
        site->pos_x = int16_t((c * 37 + g * 91) % 257);
        site->pos_y = int16_t((c * 53 + g * 17) % 257);
        // Each site is four tiles wide, tiles 6 to 9 of the 16 in its square. A site at x = 219
        // spans 3510 to 3513.
        site->global_x1 = site->pos_x * 16 + 6, site->global_x2 = site->global_x1 + 3;
        site->global_y1 = site->pos_y * 16 + 6, site->global_y2 = site->global_y1 + 3;
        site_population_entryst entry;
        entry.count = 200;
        entry.link_id = civ->id;
        site->population_entries.push_back(entry);
        world.world_data->sites.push_back(site);
        auto *link = new entity_site_linkst();
        link->site_id = site->id;
        link->entity_id = government->id;
        link->flags = 1;
        // One link object is shared by the government, the site and the links list; the links list
        // is the one that frees it.
        government->site_links.push_back(link);
        site->entity_links.push_back(link);
        links.push_back(link);
      }
    }
  }
  // The world data must still exist when this runs, which is why the benchmarks keep this object
  // in an inner scope.
  ~peoplest()
  {
    for (world_sitest *site : world.world_data->sites) {
      // The shared links are dropped from each site, and below from each entity, before the owner
      // is deleted, so that they are freed just once from the links list.
      site->entity_links.clear();
      delete site;
    }
    world.world_data->sites.clear();
    for (historical_entityst *e : world.entities) {
      e->site_links.clear();
      delete e;
    }
    world.entities.clear();
    for (entity_site_linkst *link : links) delete link;
    world.raws.entity_definitions.clear();
    for (entity_rawst *kind : kinds) delete kind;
  }
};

void BM_FindNeighbours(benchmark::State &state)
{
  world.world_data = make_world(257, 257);
  {
    peoplest people;
    // Id 0 is the first civilisation made by peoplest, and its race is 0 too.
    plotinfo.civ_id = 0;
    plotinfo.race_id = 0;
    viewscreen_choose_start_sitest chooser;
    int32_t x = 100;
    for (auto _ : state) {
      chooser.find_neighbours(x, 120);
      // The square alternates between 100 and 101, so no call repeats the one before it and the
      // cached answer cannot serve. The next benchmark times that repeat.
      x = x == 100 ? 101 : 100;
    }
  }
  delete_all_region_details(*world.world_data);
  delete world.world_data;
  world.world_data = nullptr;
}
BENCHMARK(BM_FindNeighbours)->Unit(benchmark::kMillisecond);

void BM_FindNeighboursRepeat(benchmark::State &state)
{
  world.world_data = make_world(257, 257);
  {
    peoplest people;
    viewscreen_choose_start_sitest chooser;
    // The first search runs untimed and fills the cache, so the loop measures only repeats for the
    // same square.
    chooser.find_neighbours(100, 120);
    for (auto _ : state) chooser.find_neighbours(100, 120);
  }
  delete_all_region_details(*world.world_data);
  delete world.world_data;
  world.world_data = nullptr;
}
BENCHMARK(BM_FindNeighboursRepeat)->Unit(benchmark::kMicrosecond);

void BM_RecommendedSquareSearch(benchmark::State &state)
{
  world_datast *data = make_world(257, 257);
  for (auto _ : state) {
    recommended_squaresst kept = find_recommended_squares(*data, nullptr);
    benchmark::DoNotOptimize(kept.best_score);
    // Dropping the details after each search makes every iteration begin without them, as the
    // first one did. Both their making and their release are therefore timed.
    delete_all_region_details(*data);
  }
  delete data;
}
BENCHMARK(BM_RecommendedSquareSearch)->Unit(benchmark::kMillisecond);

// Land rising from the sea to mountains in long bands, random climate, a
// river every ninth row and a dozen sites; its columns hold no ore, so no
// square scores high enough to end the search early.
world_datast *make_varied_world(int32_t w, int32_t h)
{
  auto *data = new world_datast();
  data->allocate(w, h);
  // All random draws below come from this one seeded stream, so adding, removing or reordering a
  // draw changes the rest of the world and makes timings incomparable with earlier ones.
  push_random_seed(2);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      int16_t *v = data->square(x, y).values;
      // Height follows a triangle wave of period 140 along x * 2 + y. It starts near 160 at the
      // corner (0, 0), falls to about 90 at (35, 0), and rises again; the draw adds up to 2.
      v[WORLD_SQUARE_ELEVATION] = int16_t(90 + std::abs(((x * 2 + y) % 140) - 70) + int32_t(random_below(3)));
      v[WORLD_SQUARE_TEMPERATURE] = int16_t(-20 + int32_t(random_below(100)));
      v[WORLD_SQUARE_RAINFALL] = int16_t(45 + random_below(55));
      v[WORLD_SQUARE_DRAINAGE] = int16_t(random_below(100));
      v[WORLD_SQUARE_SAVAGERY] = int16_t(random_below(70));
      v[WORLD_SQUARE_EVILNESS] = int16_t(random_below(40));
      v[WORLD_SQUARE_VEGETATION] = int16_t(random_below(100));
    }
  data->build_regions();
  data->edge_seeds.make(w, h);
  for (int32_t row = 3; row < h - 3; row += 9) {
    auto *river = new world_riverst();
    for (int32_t x = 2; x < w - 2; ++x) {
      river->path_x.push_back(int16_t(x));
      // The river shifts by one row every 11 squares: x from 2 to 10 stays on the row, 11 to 21
      // runs one below, then it returns. The five path lists get one element per step and must
      // stay the same length.
      river->path_y.push_back(int16_t(row + (x / 11) % 2));
      river->flow.push_back(1000 + 300 * x);
      river->crossing.push_back(int16_t(2 + random_below(12)));
      river->water_level.push_back(100);
      // The flag goes on the same square as the path point, so the row expression must match the
      // one above.
      data->square(x, row + (x / 11) % 2).flags.set_flag(WORLD_SQUARE_HAS_RIVER);
    }
    // The end lies one square beyond the last path point: for a width of 257 the path stops at x =
    // 254 and the end is 255, on the same row.
    river->end_x = int16_t(w - 2);
    river->end_y = river->path_y.back();
    data->rivers.push_back(river);
  }
  for (int32_t k = 0; k < 12; ++k) {
    auto *site = new world_sitest();
    site->id = k;
    // Sites 0, 3, 6 and 9 get type 2 and the other eight type 5.
    site->type = int16_t(k % 3 == 0 ? 2 : 5);
    site->pos_x = int16_t(random_below(uint32_t(w)));
    site->pos_y = int16_t(random_below(uint32_t(h)));
    site->global_x1 = site->pos_x * 16 + 5, site->global_x2 = site->global_x1 + 4;
    site->global_y1 = site->pos_y * 16 + 5, site->global_y2 = site->global_y1 + 4;
    data->sites.push_back(site);
    data->square(site->pos_x, site->pos_y).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  }
  data->rebuild_square_index(false);
  pop_random_generator();
  auto *column = new world_geo_biomest();
  for (int32_t k = 0; k < 8; ++k) {
    auto *layer = new world_geo_layerst();
    // The eight layers get types 0, 0, 3, 4, 1, 2, 3, 4 from the top down.
    layer->type = int16_t(k < 2 ? 0 : 1 + k % 4);
    layer->top = int16_t(-10 * k);
    layer->bottom = int16_t(layer->top - 9);
    column->layers.push_back(layer);
  }
  data->geo_biomes.push_back(column);
  return data;
}

void BM_RecommendedSquareSearchVaried(benchmark::State &state)
{
  world_datast *data = make_varied_world(257, 257);
  for (auto _ : state) {
    recommended_squaresst kept = find_recommended_squares(*data, nullptr);
    benchmark::DoNotOptimize(kept.best_score);
    delete_all_region_details(*data);
  }
  // The sites are deleted here and the list emptied, so the world data's destructor finds no
  // pointers to freed sites.
  for (world_sitest *site : data->sites) delete site;
  data->sites.clear();
  delete data;
}
BENCHMARK(BM_RecommendedSquareSearchVaried)->Unit(benchmark::kMillisecond);

void BM_TerrainScoring(benchmark::State &state)
{
  world_datast *data = make_world(257, 257);
  for (auto _ : state) {
    // Adding up the scores of all 66,049 squares and handing the sum to DoNotOptimize keeps the
    // compiler from dropping any of the calls.
    int64_t sum = 0;
    for (int32_t x = 0; x < 257; ++x)
      for (int32_t y = 0; y < 257; ++y) sum += candidate_terrain_score(*data, x, y);
    benchmark::DoNotOptimize(sum);
  }
  delete data;
}
BENCHMARK(BM_TerrainScoring)->Unit(benchmark::kMillisecond);

// Steps 1 to 8 of the world generator with its default parameters and fixed
// seeds, over the shipped base content; the world is left in the world
// object.
world_datast *generate_world(int32_t side)
{
  namespace fs = std::filesystem;
  const fs::path source = DV_SOURCE_DIR;
  // The process id in the folder name keeps benchmark processes running at the same time from
  // sharing a folder.
  const fs::path pref = fs::temp_directory_path() / ("dv_bench_embark_" + std::to_string(::getpid()));
  set_path_roots(source, pref);
  const bool loaded = load_world_definitions(base_content_sets(source));
  // The path roots are reset and the folder removed before the result is checked, so a failed load
  // cleans up as well.
  set_path_roots({}, {});
  fs::remove_all(pref);
  if (!loaded) return nullptr;
  world_gen_param_setst params;
  params.dim_x = params.dim_y = side;
  params.set_defaults();
  // The seeds are set after the defaults, so the defaults cannot overwrite them.
  params.seed = "benchmark seed";
  params.history_seed = params.name_seed = params.creature_seed = "benchmark";
  params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
  world.worldgen.start_generation(params);
  // The step is read anew on every pass, so the loop ends as soon as it leaves 1 to 8.
  while (world.worldgen.step >= 1 && world.worldgen.step <= 8)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
  return world.world_data;
}

void BM_RecommendedSquareSearchGenerated(benchmark::State &state)
{
  // Generation happens before the timed loop, but it runs again each time the library calls this
  // function to settle on an iteration count.
  world_datast *data = generate_world(257);
  if (!data) {
    // A failed load is reported as an error on this benchmark alone, and the return keeps the null
    // pointer from being used.
    state.SkipWithError("the base content did not load");
    return;
  }
  for (auto _ : state) {
    recommended_squaresst kept = find_recommended_squares(*data, nullptr);
    benchmark::DoNotOptimize(kept.best_score);
    delete_all_region_details(*data);
  }
}
BENCHMARK(BM_RecommendedSquareSearchGenerated)->Unit(benchmark::kMillisecond);

}  // namespace
