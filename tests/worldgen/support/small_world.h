#pragma once
// Small seeded worlds for tests: the parameters of a square world with every
// seed given, and the generation run to its end as the world creation screen
// drives it.

#include <cstdint>

#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "world/world.h"

inline void small_world_params(world_gen_param_setst &params, int32_t side)
{
  params.dim_x = params.dim_y = side;
  params.set_defaults();
  params.seed = "map seed";
  params.history_seed = "history";
  params.name_seed = "names";
  params.creature_seed = "creatures";
  params.use_seed = params.use_history_seed = params.use_name_seed = params.use_creature_seed = 1;
  params.erosion_cycle_count = 3;
}

// Starts the generation and runs its steps until it stops (done or given up).
inline void generate_small_world_to_end(int32_t side)
{
  world_gen_param_setst params;
  small_world_params(params, side);
  world.worldgen.start_generation(params);
  for (int32_t call = 0; call < 100000 && world.worldgen.step >= 1 && world.worldgen.step <= 9; ++call)
    handle_world_generation_result(run_world_generation_step(*world.world_data));
}
