/*
 * Traces a material back to the creature or plant it comes from, by the range its type falls in,
 * and sets that kind's byte in the record.
 */
#include "objects/known_materials.h"

#include "defs/material/material_registry.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/preferences_noticed.h"
#include "world/world.h"

namespace {

constexpr int16_t CREATURE_MATERIAL_LAST = MATERIAL_TYPE_FIGURE_FIRST - 1;
constexpr int16_t FIGURE_MATERIAL_LAST = MATERIAL_TYPE_PLANT_FIRST - 1;

void mark(std::vector<uint8_t> &flags, int32_t index)
{
  if (index >= 0 && size_t(index) < flags.size()) flags[size_t(index)] = 1;
}

}  // namespace

void mark_material_known(known_materialsst &record, int16_t mat_type, int32_t mat_index, bool food)
{
  if (mat_type >= MATERIAL_TYPE_PLANT_FIRST && mat_type <= MATERIAL_TYPE_PLANT_LAST) {
    if (mat_index < 0) return;
    mark(record.plants_discovered, mat_index);
    if (food) mark(record.plant_food_known, mat_index);
    return;
  }
  if (mat_type < MATERIAL_TYPE_CREATURE_FIRST || mat_type > FIGURE_MATERIAL_LAST) return;
  int32_t creature = mat_index;
  // For a figure's material the index names the figure, not a creature, so its race is looked up;
  // a missing figure gives -1, which mark drops.
  if (mat_type > CREATURE_MATERIAL_LAST) {
    const history_figurest *figure = world.history.find_figure(mat_index);
    creature = figure ? figure->race : -1;
  }
  // The keepstead's record is told apart by its address, so a copy of it would be marked like any
  // other.
  if (&record == &plotinfo.known_materials) note_creature_seen(creature);
  else mark(record.creatures_seen, creature);
  if (food) mark(record.creature_food_known, creature);
}
