#pragma once
// Which creatures and plants a civilisation, or the keepstead, has among its
// materials: one byte per creature and per plant, in two pairs, the first of
// each pair marked only when its kind is asked for (its food), the second
// always.

#include <cstdint>
#include <vector>

struct known_materialsst {
  std::vector<uint8_t> creature_food_known;  // by creature, marked on request
  std::vector<uint8_t> creatures_seen;       // by creature, always marked
  std::vector<uint8_t> plant_food_known;     // by plant, marked on request
  std::vector<uint8_t> plants_discovered;    // by plant, always marked
};

// Enters the material into the record: a plant material (types 419 to 618)
// by its index, a creature material (19 to 218) by its index and a figure's
// creature material (219 to 418) by the figure's race; `food` marks the
// on-request array too. The keepstead's own record (`plotinfo`) marks a
// creature through the units' noticing of it. Any other material, a figure
// that is gone and an index outside an array change nothing.
void mark_material_known(known_materialsst &record, int16_t mat_type, int32_t mat_index, bool food);
