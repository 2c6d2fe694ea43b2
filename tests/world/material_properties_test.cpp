// The flags, temperatures and drawing colours of materials named by type and
// index.
#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "world/material_properties.h"
#include "world/world.h"

namespace {

// Checks what the material queries answer for a type and index pair, and what the colour queries
// leave in the shared screen state. The fixture appends one inorganic with known values to the
// world's raws, together with a black colour and a pattern that its solid state leads to. Tests
// name the stone as type 0 with the saved index, while types 12 and 7 reach materials the fixture
// does not define.
class material_properties : public ::testing::Test {
protected:
    material_properties()
    {
        stone = new inorganic_rawst();
        stone->material.flags.set_flag(MATERIAL_FLAG_IS_GEM);
        stone->material.reaction_class = {"FLUX"};
        stone->material.temp_heatdam_point = 11000;
        stone->material.color_f = 5;
        stone->material.color_br = 0;
        stone->material.tile = 15;
        // The query reads this back as an unsigned 16-bit value, so -1 is expected as 65535.
        stone->material.temp_diet_info = -1;
        world.raws.inorganics.inorganics.push_back(stone);
        auto *black = new descriptor_color_rawst();
        black->col_f = 0;
        black->col_br = 0;
        world.raws.descriptors.colors.push_back(black);
        auto *pattern = new descriptor_pattern_rawst();
        // Each link stores size minus one, the position just filled, so the chain from state to
        // pattern to colour holds even if the lists already had entries.
        pattern->color = {int16_t(world.raws.descriptors.colors.size() - 1)};
        world.raws.descriptors.color_patterns.push_back(pattern);
        stone->material.state_color[MATERIAL_STATE_SOLID] = int32_t(world.raws.descriptors.color_patterns.size() - 1);
        index = int32_t(world.raws.inorganics.inorganics.size() - 1);
    }
    ~material_properties() override
    {
        // Only the last entry of each list is removed, so a test must not leave its own entries
        // behind the fixture's.
        world.raws.inorganics.inorganics.pop_back();
        delete stone;
        delete world.raws.descriptors.colors.back();
        world.raws.descriptors.colors.pop_back();
        delete world.raws.descriptors.color_patterns.back();
        world.raws.descriptors.color_patterns.pop_back();
        // The screen colour is shared and the drawing test changes it, so it goes back to 7 on 0,
        // not bright, for whatever runs next.
        gps.set_color(7, 0, false);
    }
    inorganic_rawst *stone = nullptr;
    int32_t index = -1;
};

}  // namespace

TEST_F(material_properties, FlagsClassesAndTemperaturesOfAnInorganic)
{
    EXPECT_TRUE(material_has_flag(world, MATERIAL_FLAG_IS_GEM, 0, index));
    EXPECT_FALSE(material_has_flag(world, MATERIAL_FLAG_IS_METAL, 0, index));
    EXPECT_FALSE(material_has_flag(world, 5000, 0, index)) << "past the stored bytes";
    EXPECT_FALSE(material_has_flag(world, -1, 0, index));
    EXPECT_TRUE(material_has_reaction_class(world, "FLUX", 0, index));
    EXPECT_FALSE(material_has_reaction_class(world, "FUEL", 0, index));
    EXPECT_EQ(get_material_heatdam_point(world, 0, index), 11000);
    EXPECT_EQ(get_material_temp_diet_info(world, 0, index), 65535);
}

TEST_F(material_properties, DrawingColoursOfDefinedAndBuiltInMaterials)
{
    int16_t fg = -1, br = -1;
    get_material_display_color(world, 12, 999, fg, br);  // mud, whatever the index
    EXPECT_EQ(fg, 6);
    EXPECT_EQ(br, 0);
    EXPECT_EQ(get_material_tile_char(world, 12, 0), 219);
    EXPECT_EQ(get_material_color_descriptor(world, 12, 0), -1);
    get_material_display_color(world, 0, index, fg, br);
    EXPECT_EQ(fg, 5);
    EXPECT_EQ(get_material_tile_char(world, 0, index), 15);

    // The stone's colour 5 equals the background, so the result is 1 although its own brightness
    // is 0; on background 1 the result stays 0.
    EXPECT_EQ(get_material_color_on_background(world, 0, index, 5), 1);
    EXPECT_EQ(gps.foreground, 5);
    EXPECT_EQ(gps.background, 5);
    EXPECT_EQ(get_material_color_on_background(world, 0, index, 1), 0);

    get_material_state_color(world, 0, index, MATERIAL_STATE_SOLID);
    EXPECT_EQ(gps.foreground, 0);
    EXPECT_TRUE(gps.bright) << "black is drawn bright";
    get_material_state_color(world, 0, index, MATERIAL_STATE_GAS);  // no colour for that state
    EXPECT_EQ(gps.foreground, 7);
    EXPECT_FALSE(gps.bright);
    // With no colour for the state, the fallback here is bright 4, not the plain 7 of the call
    // without a background.
    get_material_state_color_on_background(world, 0, index, MATERIAL_STATE_GAS, 2);
    EXPECT_EQ(gps.foreground, 4);
    EXPECT_TRUE(gps.bright);

    get_material_build_color(world, 7, 0);  // coal: black made bright on black
    EXPECT_EQ(gps.foreground, 0);
    EXPECT_EQ(gps.background, 0);
    EXPECT_TRUE(gps.bright);
}
