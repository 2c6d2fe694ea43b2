// The world generation step machine: one step, or one slice of a long step,
// per call, its place kept in the generation state between ticks.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/world_raws.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/object_generation.h"
#include "history/civilization_placement.h"
#include "platform/tick.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_gen_object_requests.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Until the history simulation runs here, its prehistory's duties to the
// map are done at once: the underground layers get their wildlife and the
// starting civilisations are placed and founded. A restart does not yet
// clear the sites and entities of the run before, so a world that cannot
// hold its civilisations keeps those placed, its rejection logged.
bool complete_history_at_once(bool &restart)
{
  restart = false;
  if (!world.world_data) return true;
  populate_underground_layers(*world.world_data);
  if (!world.raws.entity_definitions.empty())
    place_starting_civilizations(*world.world_data, world.worldgen, world.world_gen_params);
  return true;
}

world_gen_history_stepper history_stepper = complete_history_at_once;

// Step 1: the calendar, the world data of the chosen size and its random
// tables, all drawn from the map's generator.
void reset_world_for_generation(world_datast &data, world_gen_statest &state)
{
  year = 1;
  season_count = -1;
  season = -1;
  season_timer = -1;
  data.square_mark_generation = 1;
  data.square_mark_step = 0;
  data.square_mark_reset_pending = true;
  state.history_finished = false;
  state.history_ending = state.end_history_requested = false;
  state.clear_placement_lists();
  state.history_counter = 0;
  state.history_value = 0;
  state.history_step_count = 0;

  data.allocate(state.width, state.height);
  if (!data.constructions) data.constructions = std::make_unique<world_constructionsst>();
  data.constructions->make_construction_grid(state.width, state.height);
  data.edge_seeds.make(state.width, state.height);
  for (int32_t &seed : data.chunk_seeds) seed = int32_t(mt_genrand());
  for (uint16_t &variant : data.square_variants)
    for (int32_t shift : {0, 3, 6, 9, 12}) variant = uint16_t(variant | (random_below(5) << shift));
  for (uint8_t &variant : data.corner_variants) variant = uint8_t(variant | random_below(5));
  // What the generator scripts make for a new world joins its definitions
  // before the map is built; the run keeps its own random generator.
  generation_request request;
  request.seed = world.world_gen_params.seed;
  request.pre_gen_randoms = true;
  int32_t creature_start = -1;
  generate_scripted_objects(&data, request, creature_start);
}

// Step 4: the regions and their checks on the first call, then one erosion
// pass per call, the last of which draws the rivers.
int8_t run_erosion_pass(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  if (state.erosion_pass_total == 0) {
    state.erosion_pass_total = params.erosion_cycle_count + 1;
    state.erosion_pass = 0;
    data.build_regions();
    if (!check_region_counts_before_erosion(data, state, params)) return WORLD_GEN_REJECTED;
    if (!params.has_preset(WORLD_FIELD_ELEVATION)) fill_small_water_regions(data);
    data.free_generated_records_but_peaks();
    state.mountain_x.clear();
    state.mountain_y.clear();
    int32_t lowest = 250;
    state.cursor_x = data.width / 2;
    state.cursor_y = data.height / 2;
    for (int32_t x = 0; x < data.width; ++x)
      for (int32_t y = 0; y < data.height; ++y) {
        const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
        if (e <= 149) continue;
        state.mountain_x.push_back(int16_t(x));
        state.mountain_y.push_back(int16_t(y));
        if (x > data.width / 4 && x < data.width - data.width / 4 && y > data.height / 4 &&
            y < data.height - data.height / 4 && !data.flag(x, y, WORLD_SQUARE_IS_PEAK) && e < lowest) {
          lowest = e;
          state.cursor_x = x;
          state.cursor_y = y;
        }
      }
    if (!params.has_preset(WORLD_FIELD_ELEVATION) && !state.accept_anyway[30] &&
        int32_t(state.mountain_x.size()) < params.river_start_min) {
      log_map_rejection("Not enough river start points before erosion", 30);
      return WORLD_GEN_REJECTED;
    }
  }

  const int32_t pass = state.erosion_pass + 1;
  if (pass == state.erosion_pass_total) {
    draw_rivers_by_level(data, state, params);
  } else {
    const int32_t n = std::min<int32_t>(params.river_start_2_min, int32_t(state.mountain_x.size()));
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t k = random_below(uint32_t(state.mountain_x.size()));
      data.trace_river(state.mountain_x[k], state.mountain_y[k], river_trace_mode::erosion);
    }
  }
  if (params.periodically_erode_extreme) erode_extremes(data);

  ++state.erosion_pass;
  if (state.erosion_pass < state.erosion_pass_total) return WORLD_GEN_CONTINUE;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) data.square(x, y).flags.clear_flag(WORLD_SQUARE_TRACE_MARK);
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      world_squarest &sq = data.square(x, y);
      if (sq.values[WORLD_SQUARE_ELEVATION] <= 149 || !sq.flags.is_set(WORLD_SQUARE_HAS_RIVER)) continue;
      for (int32_t bit : {WORLD_SQUARE_HAS_RIVER, WORLD_SQUARE_RIVER_NORTH, WORLD_SQUARE_RIVER_SOUTH,
                          WORLD_SQUARE_RIVER_EAST, WORLD_SQUARE_RIVER_WEST})
        sq.flags.clear_flag(bit);
      if (x > 0) data.square(x - 1, y).flags.clear_flag(WORLD_SQUARE_RIVER_EAST);
      if (x < data.width - 1) data.square(x + 1, y).flags.clear_flag(WORLD_SQUARE_RIVER_WEST);
      if (y > 0) data.square(x, y - 1).flags.clear_flag(WORLD_SQUARE_RIVER_SOUTH);
      if (y < data.height - 1) data.square(x, y + 1).flags.clear_flag(WORLD_SQUARE_RIVER_NORTH);
    }
  state.step = 5;
  return WORLD_GEN_CONTINUE;
}

// Rivers hemmed in by lakes become lake until none is left. A conversion
// only adds lake beside the squares around it, so the squares that end as
// lake are the same in any order: each square is looked at once, and again
// only when a neighbour turned.
void convert_rivers_within_lakes(world_datast &data)
{
  std::vector<std::pair<int16_t, int16_t>> again;
  auto convert = [&](int32_t x, int32_t y) {
    if (!data.flag(x, y, WORLD_SQUARE_HAS_RIVER) || !data.convert_river_to_lake(x, y)) return;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && data.in_map(x + dx, y + dy) && data.flag(x + dx, y + dy, WORLD_SQUARE_HAS_RIVER))
          again.emplace_back(int16_t(x + dx), int16_t(y + dy));
  };
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) convert(x, y);
  while (!again.empty()) {
    const auto [x, y] = again.back();
    again.pop_back();
    convert(x, y);
  }
}

// Step 5: one column of lakes per call, then rivers swallowed by lakes.
bool run_lake_column(world_datast &data, world_gen_statest &state)
{
  // After the lakes: the river network's walks, in slices.
  if (data.river_network) return data.continue_river_network(40);
  // A column of many lakes goes on in the next call once 30 ms are spent.
  const int32_t x = state.river_column;
  const auto began = std::chrono::steady_clock::now();
  if (x < data.width)
    for (int32_t y = state.lake_row; y < data.height; ++y) {
      if (!data.flag(x, y, WORLD_SQUARE_LAKE_SEED)) continue;
      data.fill_lake(x, y);
      if (y + 1 < data.height && std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(30)) {
        state.lake_row = y + 1;
        return false;
      }
    }
  state.lake_row = 0;
  ++state.river_column;
  if (state.river_column < data.width) return false;
  convert_rivers_within_lakes(data);
  // The walks start on the next call.
  data.begin_river_network();
  return false;
}

// Step 6: climate and regions in two calls, the geology biomes in a third,
// then the veins in slices of 40 ms; false while work remains.
int8_t run_climate_and_geology(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params,
                               bool &done)
{
  done = false;
  // The climate in two calls, the geology biomes in two more, then the veins.
  if (state.climate_stage == 0) {
    const bool painted = params.presets != nullptr;
    data.shape_mountain_slopes(painted);
    raise_volcano_cones(data);
    smooth_river_squares(data);
    apply_orographic_rain(data, params);
    data.shape_mountain_slopes(painted);
    settle_temperature_and_salinity(data, params);
    state.climate_stage = 1;
    return WORLD_GEN_CONTINUE;
  }
  if (state.climate_stage == 1) {
    data.build_regions();
    if (!check_subregion_count(data, state, params)) return WORLD_GEN_REJECTED;
    data.rebuild_square_index(false);
    tally_region_coasts(data);
    set_river_water_levels(data, state, params);
    set_lake_surfaces(data);
    set_ocean_depths(data, params);
    state.climate_stage = 2;
    return WORLD_GEN_CONTINUE;
  }
  if (state.climate_stage == 2) {
    plant_geology_biomes(data);
    state.climate_stage = 3;
    return WORLD_GEN_CONTINUE;
  }
  if (state.climate_stage == 3) {
    build_geology_layers(data);
    state.climate_stage = 4;
    return WORLD_GEN_CONTINUE;
  }
  if (state.feature_done < state.feature_total) {
    const auto began = std::chrono::steady_clock::now();
    while ((state.feature_done == 0 || state.feature_done < state.feature_total) &&
           std::chrono::steady_clock::now() - began < std::chrono::milliseconds(40))
      generate_geology_unit(data, state);
    return WORLD_GEN_CONTINUE;
  }
  generate_underground_regions(data, world.world_gen_params);
  done = true;
  return WORLD_GEN_CONTINUE;
}

}  // namespace

void set_world_gen_history_stepper(world_gen_history_stepper stepper)
{
  history_stepper = stepper ? stepper : complete_history_at_once;
}

void world_datast::free_generated_records_but_peaks()
{
  clear_owned_pointer_list(landmasses);
  clear_owned_pointer_list(geo_biomes);
  clear_owned_pointer_list(regions);
  clear_owned_pointer_list(underground_regions);
}

void draw_rivers_by_level(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  int32_t level = std::min(params.maxfield[WORLD_FIELD_ELEVATION], 249);
  while (level > 100) {
    state.mountain_x.clear();
    state.mountain_y.clear();
    bool capped = false;
    for (int32_t x = 0; x < data.width && !capped; ++x)
      for (int32_t y = 0; y < data.height; ++y) {
        if (data.value(x, y, WORLD_SQUARE_ELEVATION) != level || data.flag(x, y, WORLD_SQUARE_HAS_RIVER)) continue;
        state.mountain_x.push_back(int16_t(x));
        state.mountain_y.push_back(int16_t(y));
        if (state.mountain_x.size() >= 1001) {
          capped = true;
          break;
        }
      }
    while (!state.mountain_x.empty()) {
      const size_t k = random_below(uint32_t(state.mountain_x.size()));
      const int32_t x = state.mountain_x[k], y = state.mountain_y[k];
      state.mountain_x.erase(state.mountain_x.begin() + std::ptrdiff_t(k));
      state.mountain_y.erase(state.mountain_y.begin() + std::ptrdiff_t(k));
      data.square(x, y).flags.set_flag(WORLD_SQUARE_RIVER_START);
      data.trace_river(x, y, river_trace_mode::river);
    }
    if (!capped) --level;
  }
}

void erode_extremes(world_datast &data)
{
  static constexpr int32_t DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      if (e <= 99) continue;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t nx = x + DX[k], ny = y + DY[k];
        if (!data.in_map(nx, ny) || random_below(100) != 0) continue;
        int16_t &ne = data.value(nx, ny, WORLD_SQUARE_ELEVATION);
        if (ne > e + 15 && !data.flag(nx, ny, WORLD_SQUARE_IS_PEAK)) ne = int16_t(e + 15);
      }
    }
}

int8_t run_world_generation_step(world_datast &data)
{
  world_gen_statest &state = world.worldgen;
  const world_gen_param_setst &params = world.world_gen_params;
  int16_t done_step = 0;
  if (state.step == 1) {
    reset_world_for_generation(data, state);
    done_step = 1;
  }
  if (!done_step && state.step == 2) {
    generate_field_mesh(data, params);
    done_step = 2;
  }
  if (!done_step && state.step == 3) {
    if (!shape_relief_and_check(data, state, params)) return WORLD_GEN_REJECTED;
    done_step = 3;
  }
  if (!done_step && state.step == 4) return run_erosion_pass(data, state, params);
  if (state.step == 5) {
    if (!run_lake_column(data, state)) return WORLD_GEN_CONTINUE;
    done_step = 5;
  }
  if (!done_step && state.step == 6) {
    bool finished = false;
    const int8_t result = run_climate_and_geology(data, state, params, finished);
    if (result != WORLD_GEN_CONTINUE) return result;
    if (!finished) return WORLD_GEN_CONTINUE;
    done_step = 6;
  }
  if (!done_step && state.step == 7) {
    if (!check_altitudes_after_erosion(data, state, params)) return WORLD_GEN_REJECTED;
    done_step = 7;
  }
  if (!done_step && state.step == 8) {
    data.generate_region_populations();
    data.init_weather_state();
    done_step = 8;
  }
  if (!done_step && state.step == 9) {
    if (!state.history_finished) {
      // The history's main run of the generator scripts, once per world, as
      // its civilisations are placed: the mythical powers are asked for only
      // when mythical sites were placed before it.
      if (!state.prehistory_have_initialized) {
        state.prehistory_have_initialized = true;
        generate_main_world_objects(params, data, !state.mythical_site.empty(), state.mythical_sphere);
      }
      const uint32_t began = get_tick_count();
      for (;;) {
        bool restart = false;
        if (history_stepper(restart)) {
          if (restart) return WORLD_GEN_RESTART;
          state.history_finished = true;
          state.finish_civ = state.finish_entity_1 = state.finish_entity_2 = state.finish_site = 0;
          data.rebuild_square_index(false);
          break;
        }
        if (uint32_t(get_tick_count() - began) >= 100) break;
      }
      return WORLD_GEN_CONTINUE;
    }
    // The finishing passes come with the history simulation; the map's
    // generator pushed at the start is popped with them.
    pop_random_generator();
    state.step = WORLD_GEN_STEP_DONE;
    return WORLD_GEN_CONTINUE;
  }
  if (done_step) {
    if (done_step == 8) {
      state.clear_history_working_lists();
      state.history_counter = 0;
    }
    state.step = int16_t(done_step + 1);
  }
  return WORLD_GEN_CONTINUE;
}

void handle_world_generation_result(int8_t result)
{
  world_gen_statest &state = world.worldgen;
  if (result == WORLD_GEN_CONTINUE) return;
  ++state.restart_count;
  if (result == WORLD_GEN_RESTART) {
    state.step = 1;
    year = 0;
  } else {
    state.step = 2;
  }
  state.reset_after_rejection();
}
