/*
 * Rebuilds each unit's occupation pointers from the holder ids in the world's records; clearing
 * first means a second run adds no duplicates.
 */
#include "history/occupation_links.h"

#include "history/occupation.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

void rebuild_occupation_lists(worldst &w)
{
  for (unitst *unit : w.units_all) unit->occupations.clear();
  for (occupationst *occupation : w.occupations) {
    if (!occupation || occupation->unit_id == -1) continue;
    if (unitst *unit = find_unit_by_id(w.units_all, occupation->unit_id)) unit->occupations.push_back(occupation);
  }
}
