// The built-in materials of the material registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Every test calls build_builtin_materials itself, because the slots are filled by that call from
// the definitions loaded at that moment.
class BuiltinMaterials : public definitions_test {
protected:
  // Looks the pointer up in the table on each call, so after a rebuild it gives the new record. An
  // empty slot gives null, which a test must rule out before it dereferences.
  static materialst *slot(int32_t n) { return world.raws.material_registry.builtin_materials[n]; }
};

TEST_F(BuiltinMaterials, TheTableOfSlots)
{
  world.raws.material_registry.build_builtin_materials();
  const char *tokens[] = {"INORGANIC", "AMBER", "CORAL", "GLASS_GREEN", "GLASS_CLEAR", "GLASS_CRYSTAL", "WATER",
                          "COAL", "POTASH", "ASH", "PEARLASH", "LYE", "MUD", "VOMIT", "SALT", "FILTH_B",
                          "FILTH_Y", "UNKNOWN_SUBSTANCE", "GRIME", "CREATURE_1"};
  for (int32_t n = 0; n <= 19; ++n) {
    // An assertion rather than an expectation, since the next line reads through the pointer.
    ASSERT_NE(slot(n), nullptr) << n;
    EXPECT_EQ(slot(n)->token, tokens[n]);
  }
  ASSERT_NE(slot(419), nullptr);
  EXPECT_EQ(slot(419)->token, "PLANT_1");
  // Slot 20 follows CREATURE_1 and slots 418 and 420 flank PLANT_1; they stay null, so the table
  // has gaps and cannot be walked without null checks.
  for (int32_t n : {20, 418, 420, 619, 658}) EXPECT_EQ(slot(n), nullptr) << n;

  const materialst &water = *slot(6);
  EXPECT_EQ(water.state_name[MATERIAL_STATE_SOLID], "ice");
  EXPECT_EQ(water.state_name[MATERIAL_STATE_POWDER], "snow");
  EXPECT_EQ(water.state_adj[MATERIAL_STATE_GAS], "steam");
  EXPECT_EQ(water.temp_melting_point, 10000);
  EXPECT_EQ(water.temp_boiling_point, 10180);
  EXPECT_EQ(water.max_edge, 1000);
  EXPECT_TRUE(water.flags.is_set(MATERIAL_FLAG_EVAPORATES));
  EXPECT_EQ(water.build_color_f, 3);

  const materialst &amber = *slot(1);
  EXPECT_TRUE(amber.state_name[MATERIAL_STATE_LIQUID].empty());
  EXPECT_TRUE(amber.flags.is_set(MATERIAL_FLAG_ITEMS_DELICATE));
  EXPECT_EQ(amber.temp_heatdam_point, 11000);
  EXPECT_EQ(amber.temp_melting_point, 60001);

  const materialst &glass = *slot(4);
  EXPECT_EQ(glass.yield[STRAIN_TYPE_IMPACT], 1000000);
  EXPECT_EQ(glass.fracture[STRAIN_TYPE_TENSILE], 33000);
  EXPECT_EQ(glass.elasticity[STRAIN_TYPE_SHEAR], 113);
  EXPECT_EQ(glass.max_edge, 15000);
  EXPECT_TRUE(glass.flags.is_set(MATERIAL_FLAG_IS_GLASS));
  EXPECT_EQ(glass.temp_spec_heat, 700);
  EXPECT_EQ(glass.base_value, 5);

  // Built-in types decode to their slots; references that name nothing to the
  // fallback of their kind.
  for (int16_t type : {1, 6, 18}) EXPECT_EQ(decode_material(world, type, -1), slot(type)) << type;
  // Slot 619 is empty and decoding hands that null on without a fallback, so callers must be ready
  // for it.
  EXPECT_EQ(decode_material(world, 619, 0), nullptr);
  // No inorganic has been added, so index 5 names nothing and type 0 falls back to slot 0.
  // Likewise type 30 ends at slot 19 and type 450 at slot 419, while type 700 has no fallback and
  // gives null.
  EXPECT_EQ(decode_material(world, 0, 5), slot(0));
  EXPECT_EQ(decode_material(world, 30, 2), slot(19));
  EXPECT_EQ(decode_material(world, 450, 0), slot(419));
  EXPECT_EQ(decode_material(world, 700, 0), nullptr);

  EXPECT_EQ(slot(2)->liquid_density, MATERIAL_VALUE_NONE);
  EXPECT_EQ(slot(13)->temp_diet_info, 2);
  EXPECT_EQ(slot(7)->temp_ignite_point, 11440);
  // No colour patterns loaded: every state colour is none, and ash has no
  // glaze without an ASH_GLAZE inorganic.
  for (int32_t s = 0; s < 6; ++s) EXPECT_EQ(slot(0)->state_color[s], -1);
  EXPECT_TRUE(slot(9)->reaction_product_class.empty());
}

TEST_F(BuiltinMaterials, ColoursAndTheGlazeComeFromTheLoadedDefinitions)
{
  // State colours are stored as positions in load order, so GRAY becomes 0 and RED becomes 1 in
  // the checks below.
  read_descriptor_file(lines_of("d\n[COLOR:GRAY][RGB:1:1:1][COLOR:RED][RGB:200:0:0]"));
  // ASH_GLAZE sits at positions 0 and 2, which shows which of two equal tokens the glaze lookup
  // settles on.
  for (const char *token : {"ASH_GLAZE", "OTHER", "ASH_GLAZE"}) {
    world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    world.raws.inorganics.inorganics.back()->token = token;
  }
  material_registryst &registry = world.raws.material_registry;
  registry.build_builtin_materials();
  materialst *first = registry.builtin_materials[9];
  registry.build_builtin_materials();
  // Comparing with the old address would prove nothing, because the allocator may hand out the
  // same address again.
  EXPECT_NE(registry.builtin_materials[9], nullptr);
  (void)first;  // destroyed by the second build

  // Fetched after the second build; a reference taken before it would dangle.
  const materialst &rock = *slot(0);
  EXPECT_EQ(rock.state_color[MATERIAL_STATE_SOLID], 0);
  EXPECT_EQ(rock.state_color[MATERIAL_STATE_PRESSED], 0);
  EXPECT_EQ(rock.state_color[MATERIAL_STATE_LIQUID], 1);
  const materialst &ash = *slot(9);
  // A single entry after two builds shows that a rebuild does not pile a second glaze onto the
  // first. The assertion also guards the reads of element 0 below.
  ASSERT_EQ(ash.reaction_product_class, std::vector<std::string>{"GLAZE_MAT"});
  EXPECT_EQ(ash.reaction_product_mat_type[0], 0);
  EXPECT_EQ(ash.reaction_product_mat_index[0], 2);  // the later ASH_GLAZE
  EXPECT_EQ(ash.reaction_product_item_type[0], -1);
  EXPECT_EQ(ash.reaction_product_str[2][0], "INORGANIC");
  EXPECT_EQ(ash.reaction_product_str[3][0], "ASH_GLAZE");
  EXPECT_EQ(ash.reaction_product_str[4][0], "");
}

}  // namespace
