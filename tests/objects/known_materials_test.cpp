// Known-material marks: plants by index, creatures by index or by a figure's
// race, the food arrays only on request, the keepstead's creatures through
// the units' noticing; everything else leaves the record as it was.

#include <gtest/gtest.h>

#include <vector>

#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "objects/known_materials.h"
#include "world/support/local_map.h"

namespace {

class KnownMaterials : public local_map_test {
protected:
    KnownMaterials()
    {
        // Three creatures and two plants; these sizes are the limits the out-of-range cases run
        // into.
        record.creature_food_known.assign(3, 0);
        record.creatures_seen.assign(3, 0);
        record.plant_food_known.assign(2, 0);
        record.plants_discovered.assign(2, 0);
    }
    known_materialsst record;
    using bytes = std::vector<uint8_t>;
};

TEST_F(KnownMaterials, EachKindOfMaterialMarksItsOwnArrays)
{
    // The material type only selects the plant range, and an offset of 7 within it makes no
    // difference here. The third argument is the plant's index, and the last one decides whether
    // the food array is marked too.
    mark_material_known(record, MATERIAL_TYPE_PLANT_FIRST + 7, 1, false);
    EXPECT_EQ(record.plants_discovered, (bytes{0, 1}));
    EXPECT_EQ(record.plant_food_known, (bytes{0, 0}));
    mark_material_known(record, MATERIAL_TYPE_PLANT_FIRST, 0, true);
    EXPECT_EQ(record.plant_food_known, (bytes{1, 0}));

    mark_material_known(record, MATERIAL_TYPE_CREATURE_FIRST + 3, 2, true);
    EXPECT_EQ(record.creatures_seen, (bytes{0, 0, 1}));
    EXPECT_EQ(record.creature_food_known, (bytes{0, 0, 1}));

    // For a figure's material the index is the figure's id, not a creature. Figure 40 has race 1,
    // so slot 1 is marked, and with the last argument false the food array keeps its 0 there.
    history_figurest *figure = add_figure(40, "Kib");
    figure->race = 1;
    mark_material_known(record, MATERIAL_TYPE_FIGURE_FIRST, 40, false);
    EXPECT_EQ(record.creatures_seen, (bytes{0, 1, 1}));
    EXPECT_EQ(record.creature_food_known, (bytes{0, 0, 1}));
}

TEST_F(KnownMaterials, WhatCannotBeFoundChangesNothing)
{
    const known_materialsst before = record;
    // Each call fails in its own way: a material with no array, a figure id nobody has, an index
    // equal to the array's size (3 creatures, 2 plants), and -1. The food flag is set throughout,
    // so a stray write would show up in either array.
    mark_material_known(record, MATERIAL_TYPE_INORGANIC, 1, true);
    mark_material_known(record, MATERIAL_TYPE_FIGURE_FIRST + 2, 99, true);  // the figure is gone
    mark_material_known(record, MATERIAL_TYPE_CREATURE_FIRST, 3, true);     // past the end
    mark_material_known(record, MATERIAL_TYPE_PLANT_FIRST, 2, true);
    mark_material_known(record, MATERIAL_TYPE_PLANT_FIRST, -1, true);
    mark_material_known(record, MATERIAL_TYPE_CREATURE_FIRST, -1, true);
    EXPECT_EQ(record.creatures_seen, before.creatures_seen);
    EXPECT_EQ(record.creature_food_known, before.creature_food_known);
    EXPECT_EQ(record.plants_discovered, before.plants_discovered);
    EXPECT_EQ(record.plant_food_known, before.plant_food_known);
}

TEST_F(KnownMaterials, TheKeepsteadsOwnRecordNoticesTheCreature)
{
    known_materialsst &own = plotinfo.known_materials;
    own.creatures_seen.assign(2, 0);
    own.creature_food_known.assign(2, 0);
    mark_material_known(own, MATERIAL_TYPE_CREATURE_FIRST, 1, true);
    EXPECT_EQ(own.creatures_seen, (bytes{0, 1}));
    EXPECT_EQ(own.creature_food_known, (bytes{0, 1}));
    // plotinfo is global and outlives the test, so its record is put back to empty.
    own = known_materialsst{};
}

}  // namespace
