// Inorganics: the second pass (templates, the material language first, then
// the inorganic's own tokens), the finaliser, and a fixture content set read
// end to end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/material/inorganic_reader.h"
#include "defs/material/material_template.h"
#include "defs/material_vocab.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// The tests follow the order of a real load: templates first, then the inorganic text with its
// second pass, then finalisation where tokens must become positions. The base fixture's log
// gathers the messages that each step is checked against.
class InorganicReader : public definitions_test {
protected:
  // Reads the text as one file and runs the second pass of every inorganic.
  static void read(const std::string &text, bool generated = false)
  {
    // The first line stands for the file's name line, and the definitions start on the next. This
    // step only creates the records; their tokens are interpreted in the loop below.
    read_inorganic_file(lines_of("inorganic_test\n" + text));
    inorganic_parse_contextst context;
    // The loop covers every inorganic in the world, not just those of this text, so a test that
    // reads twice resets the definitions in between. The context is reset for each record so that
    // nothing left open by one carries into the next.
    for (inorganic_rawst *raw : world.raws.inorganics.inorganics) {
      context.reset();
      context.set(*raw);
      parse_inorganic_tokens(world.raws.inorganics, context, generated);
    }
  }
  static inorganic_rawst &at(size_t i) { return *world.raws.inorganics.inorganics.at(i); }
  static void finalize_all()
  {
    inorganic_listst &list = world.raws.inorganics;
    // The range is half open, from 0 up to but not including the size. It has to run after all
    // inorganics are read, since a token may name one that is defined later.
    finalize_inorganics(list, 0, int32_t(list.inorganics.size()));
  }
};

TEST_F(InorganicReader, EnvironmentsAndTheirFrequencies)
{
  // ALL_STONE stands for five layer types and IGNEOUS_ALL for two. Each becomes an entry of its
  // own with the same inclusion type and frequency.
  read("[INORGANIC:A][ENVIRONMENT:ALL_STONE:VEIN:50]"
       "[INORGANIC:B][ENVIRONMENT:SOIL_OCEAN:CLUSTER:10]"
       "[INORGANIC:C][ENVIRONMENT:SEDIMENTARY:VEIN:0][ENVIRONMENT:SEDIMENTARY:VEIN:-5]"
       "[ENVIRONMENT:SEDIMENTARY:VEIN:100][ENVIRONMENT:SEDIMENTARY:VEIN:120][ENVIRONMENT:SEDIMENTARY:VEIN:150]"
       "[ENVIRONMENT:SEDIMENTARY:VEIN:300]"
       "[INORGANIC:D][ENVIRONMENT:MOUNTAIN:VEIN:10][ENVIRONMENT:SEDIMENTARY:BLOB:10][ENVIRONMENT:IGNEOUS_ALL:CLUSTER_ONE:5]"
       "[ENVIRONMENT][ENVIRONMENT:SOIL][ENVIRONMENT:SOIL:VEIN]");
  const inorganic_environmentst &a = at(0).environment;
  EXPECT_EQ(a.location, (std::vector<int16_t>{LAYER_TYPE_SEDIMENTARY, LAYER_TYPE_ALLUVIAL, LAYER_TYPE_METAMORPHIC,
                                               LAYER_TYPE_IGNEOUS_INTRUSIVE, LAYER_TYPE_IGNEOUS_EXTRUSIVE}));
  // Location, type and probability are parallel arrays, so one tag that expands to five layers
  // must add five elements to each.
  EXPECT_EQ(a.type, std::vector<int16_t>(5, INCLUSION_TYPE_VEIN));
  EXPECT_EQ(a.probability, std::vector<uint8_t>(5, 50));
  EXPECT_TRUE(at(0).flags.is_set(INORGANIC_CAN_OCCUR_ON_SURFACE));

  EXPECT_EQ(at(1).environment.location, std::vector<int16_t>{LAYER_TYPE_SOIL_OCEAN});
  EXPECT_FALSE(at(1).flags.is_set(INORGANIC_CAN_OCCUR_ON_SURFACE));

  // The results match keeping the low eight bits as a signed number and then holding it within 1
  // to 100. So 0 and -5 become 1, 120 becomes 100, 150 wraps to -106 and becomes 1, and 300 wraps
  // to 44 and stays 44.
  EXPECT_EQ(at(2).environment.probability, (std::vector<uint8_t>{1, 1, 100, 100, 1, 44}));

  // Only IGNEOUS_ALL leaves entries. A tag with an unknown or missing part adds nothing to any of
  // the three arrays, so they keep equal lengths.
  EXPECT_EQ(at(3).environment.location,
            (std::vector<int16_t>{LAYER_TYPE_IGNEOUS_INTRUSIVE, LAYER_TYPE_IGNEOUS_EXTRUSIVE}));
  // One message for each rejected tag, in the order of the tags. The missing parts are reported
  // from the left: token, then inclusion type, then frequency.
  EXPECT_EQ(log.lines(), (lines{
                             "D:Unrecognized Stone Environment Token: MOUNTAIN",
                             "Unrecognized Inclusion Type Token: BLOB",
                             "Missing Stone Environment Token: D",
                             "Missing Stone Environment Inclusion Type Token: D, SOIL",
                             "Missing Frequency for Stone Environment: D, SOIL, VEIN",
                         }));
}

TEST_F(InorganicReader, OresThreadsAndSpecsResolveAtFinalisation)
{
  // X names METAL before METAL is defined, which is why names are kept as tokens until
  // finalisation. METAL is defined twice, at positions 1 and 2.
  read("[INORGANIC:X][METAL_ORE:IRON][METAL_ORE:NO_SUCH:100][THREAD_METAL:METAL:70000]"
       "[ENVIRONMENT_SPEC:METAL:CLUSTER:20][ENVIRONMENT_SPEC:GONE:VEIN:5][ENVIRONMENT_SPEC:METAL]"
       "[INORGANIC:METAL][IS_METAL][INORGANIC:METAL][IS_METAL]"
       "[INORGANIC:ORE_ONLY_BAD][METAL_ORE:NO_SUCH:100]");
  // METAL_ORE:IRON has no chance value and is dropped without a message.
  EXPECT_EQ(at(0).metal_ore_tokens, lines{"NO_SUCH"});
  // The position is -1 until finalisation looks the token up.
  EXPECT_EQ(at(0).smelt_inorganic.index, std::vector<int16_t>{-1});
  // The chance is stored in 16 bits, so 70000 becomes 70000 - 65536 = 4464.
  EXPECT_EQ(at(0).thread_inorganic.chance, std::vector<int16_t>{int16_t(70000)});
  EXPECT_EQ(log.take(), lines{"Missing Stone Environment Spec Inclusion Type Token: X, METAL"});

  finalize_all();
  // An ore that cannot be found is taken out again, and with none left the inorganic is not
  // flagged as smeltable.
  EXPECT_TRUE(at(0).smelt_inorganic.index.empty());
  EXPECT_FALSE(at(0).flags.is_set(INORGANIC_SMELTABLE));
  EXPECT_EQ(at(0).thread_inorganic.index, std::vector<int16_t>{2});  // the later METAL
  EXPECT_TRUE(at(0).flags.is_set(INORGANIC_THREADABLE));
  // GONE is removed from location, type and probability together. Were one array left out, the 20
  // that belongs to METAL would no longer line up with it.
  EXPECT_EQ(at(0).environment_spec.location, std::vector<int16_t>{2});
  EXPECT_EQ(at(0).environment_spec.type, std::vector<int16_t>{INCLUSION_TYPE_CLUSTER});
  EXPECT_EQ(at(0).environment_spec.probability, std::vector<uint8_t>{20});
  // Emptying the token lists is what lets finalisation run twice: with tokens still waiting, a
  // second run would look them up and report them again.
  EXPECT_TRUE(at(0).metal_ore_tokens.empty());
  EXPECT_TRUE(at(0).environment_spec_tokens.empty());
  // Messages follow the order of the inorganics, and within one the ores come before the
  // environment specs.
  EXPECT_EQ(log.take(), (lines{"X: Smelt Ore Not Found, Token - NO_SUCH",
                               "X: Environment Spec Stone Not Found, Token - GONE",
                               "ORE_ONLY_BAD: Smelt Ore Not Found, Token - NO_SUCH"}));

  // A second run finds nothing left to resolve and changes nothing.
  finalize_all();
  EXPECT_EQ(at(0).thread_inorganic.index, std::vector<int16_t>{2});
  EXPECT_EQ(at(0).environment_spec.location, std::vector<int16_t>{2});
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(InorganicReader, MaterialTokensComeFirstAndGeneratedTokensOnlyInGeneratedMode)
{
  // The template has to be read before the inorganics, because USE_MATERIAL_TEMPLATE looks it up
  // at once during the second pass.
  read_material_template_file(lines_of("t\n[MATERIAL_TEMPLATE:ROCK][MATERIAL_VALUE:3][MELTING_POINT:11000]"));
  read("[INORGANIC:A][MATERIAL_VALUE:9][USE_MATERIAL_TEMPLATE:ROCK][SOIL][LAVA][DIVINE]"
       "[USE_MATERIAL_TEMPLATE:NOPE][USE_MATERIAL_TEMPLATE][GENERATED][SOURCE_HFID:4][IS_STONE][NONSENSE]");
  // The template was applied after MATERIAL_VALUE:9, and its 3 replaced the 9. Values meant to
  // differ from the template must follow its tag.
  EXPECT_EQ(at(0).material.base_value, 3);
  EXPECT_EQ(at(0).material.temp_melting_point, 11000);
  EXPECT_TRUE(at(0).material.flags.is_set(MATERIAL_FLAG_IS_STONE));
  // Three tags set these six flags: SOIL, LAVA and DIVINE also raise flags beyond the one they are
  // named after.
  for (int32_t flag : {INORGANIC_SOIL, INORGANIC_SOIL_NORMAL, INORGANIC_CAN_OCCUR_ON_SURFACE, INORGANIC_LAVA,
                       INORGANIC_SPECIAL, INORGANIC_DIVINE})
    EXPECT_TRUE(at(0).flags.is_set(flag)) << flag;
  // Outside generated mode GENERATED and SOURCE_HFID are unknown tokens: they are logged and leave
  // flag and source untouched.
  EXPECT_FALSE(at(0).flags.is_set(INORGANIC_GENERATED));
  EXPECT_EQ(at(0).source_hfid, -1);
  // The bare USE_MATERIAL_TEMPLATE is skipped without a message, whereas a template name that is
  // not found is reported.
  EXPECT_EQ(log.take(), (lines{"A: Could not locate material template NOPE",
                               "A:Unrecognized Inorganic Material Definition Token: GENERATED",
                               "A:Unrecognized Inorganic Material Definition Token: SOURCE_HFID",
                               "A:Unrecognized Inorganic Material Definition Token: NONSENSE"}));

  // Clears inorganic A, so that at(0) below is G and the second pass does not run over A again.
  reset_loaded_definitions();
  read("[INORGANIC:G][GENERATED][SOURCE_HFID:4][SOURCE_ENID:7]", true);
  EXPECT_TRUE(at(0).flags.is_set(INORGANIC_GENERATED));
  EXPECT_EQ(at(0).source_hfid, 4);
  EXPECT_EQ(at(0).source_enid, 7);
  EXPECT_EQ(log.take(), lines{});
}

// A template replaces the material's syndromes; the syndrome open before it
// was once written to after it had been freed (caught by the definition fuzz
// target's sanitizers). SYN_ tags after the template wait for the next
// SYNDROME; the template's copy keeps its own values.
TEST_F(InorganicReader, SyndromeTagsAfterATemplateFillNoFreedSyndrome)
{
  read_material_template_file(lines_of("t\n[MATERIAL_TEMPLATE:VENOM][SYNDROME][SYN_NAME:template venom]"));
  // Of the four names only "own" is written to a surviving syndrome: "lost" goes when the template
  // replaces the list, and "stray" arrives when no syndrome is open.
  read("[INORGANIC:A][SYNDROME][SYN_NAME:lost][USE_MATERIAL_TEMPLATE:VENOM][SYN_NAME:stray][SYN_INJECTED]"
       "[SYNDROME][SYN_NAME:own]");
  const std::vector<syndromest *> &syndromes = at(0).material.syndrome;
  // One syndrome copied from the template and one opened afterwards. The assertion guards the
  // indexing below.
  ASSERT_EQ(syndromes.size(), 2u);
  EXPECT_EQ(syndromes[0]->name, "template venom");
  // SYN_INJECTED came after the template, so a set flag here would mean that it had reached the
  // copied syndrome.
  EXPECT_EQ(syndromes[0]->flags, 0u);
  EXPECT_EQ(syndromes[1]->name, "own");
  // The template keeps its own record, so inorganics that use it later still get the unchanged
  // name.
  EXPECT_EQ(world.raws.material_templates.templates.at(0)->syndrome.at(0)->name, "template venom");
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(InorganicReader, AFixtureSetReadToTheEnd)
{
  // The load reports success even though the log checked below holds three messages; bad
  // definitions are reported and do not stop it.
  EXPECT_TRUE(load_world_definitions({content_set("checks", "checks")}));
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 2u);
  const inorganic_rawst &checked = at(0);
  EXPECT_EQ(checked.material.yield[STRAIN_TYPE_SHEAR], 1);
  EXPECT_EQ(checked.material.temp_melting_point, 60001);
  EXPECT_EQ(checked.environment.location.size(), 5u);
  // The unknown ore NO_SUCH is dropped while the valid one stays, so the inorganic is still
  // smeltable.
  EXPECT_EQ(checked.smelt_inorganic.index, std::vector<int16_t>{1});
  EXPECT_TRUE(checked.flags.is_set(INORGANIC_SMELTABLE));
  EXPECT_EQ(checked.material.state_name[MATERIAL_STATE_SOLID], "stone");
  // The template's colour names became colour pattern numbers, and the solid
  // colour that of GRAY.
  EXPECT_EQ(checked.material.state_color[MATERIAL_STATE_SOLID], 0);
  EXPECT_EQ(checked.material.state_color[MATERIAL_STATE_LIQUID], 1);
  // The colour component is scaled from 0..255 to 0..1, so 128 becomes about 0.502.
  EXPECT_FLOAT_EQ(checked.material.r, 128.0f / 255.0f);
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) found in the file \"body_checks.txt\"",
                             "Y: number capped at 32",
                             "CHECKED: Smelt Ore Not Found, Token - NO_SUCH",
                         }));
  ASSERT_EQ(world.raws.body_defs.bodies.size(), 1u);
  // The part count was held to 32, which is what the second log line reports.
  EXPECT_EQ(world.raws.body_defs.bodies[0]->parts.at(0)->number, 32);
}

}  // namespace
