/*
 * Holds the one set of production counters and resizes it to the loaded definitions, so a reset
 * must follow their loading for every index to exist.
 */
#include "objects/definition_statistics.h"

#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "world/world.h"

definition_statisticsst definition_statistics;

void reset_definition_statistics(worldst &world)
{
  definition_statistics.item_types.assign(size_t(ITEM_TYPE_COUNT), 0);
  definition_statistics.creatures.assign(world.raws.creatures.creatures.size(), 0);
  definition_statistics.plants.assign(world.raws.plants.plants.size(), 0);
  definition_statistics.inorganics.assign(world.raws.inorganics.inorganics.size(), 0);
}
