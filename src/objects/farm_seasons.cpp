/*
 * Answers the season query from the plant raws, one flag per season.
 */
#include "objects/farm_seasons.h"

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

void plant_season_test(int32_t plant_index, bool seasons[4])
{
  for (int s = 0; s < 4; ++s) seasons[s] = false;
  const auto &plants = world.raws.plants.plants;
  if (plant_index < 0 || plant_index >= (int32_t)plants.size() || !plants[plant_index]) return;
  const plant_rawst &plant = *plants[plant_index];
  // The four season flags must stay consecutive from PLANT_SPRING, in spring-to-winter order.
  for (int s = 0; s < 4; ++s) seasons[s] = plant.flags.is_set(PLANT_SPRING + s);
}
