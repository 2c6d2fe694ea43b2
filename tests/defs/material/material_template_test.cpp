// Material templates: the one-pass reader, where the template language
// differs from the material's, finalisation, and lookups by identifier.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/material/material_template.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

class MaterialTemplates : public definitions_test {
protected:
  static material_template_listst &templates() { return world.raws.material_templates; }
  // The checked at() throws on a bad index, so a template that was not read fails the test instead
  // of reading past the list.
  static material_templatest &at(size_t i) { return *templates().templates.at(i); }
};

TEST_F(MaterialTemplates, ReaderAndTheTemplateRules)
{
  // One text covers the reader's rules. Tags before the first named template, and those after a
  // MATERIAL_TEMPLATE with no identifier, are dropped without a log line. The repeated B makes a
  // new template instead of reopening the first, so the five are A, B, C, D and B.
  read_material_template_file(lines_of(
      "material_template_t\n"
      "[OBJECT:MATERIAL_TEMPLATE][IGNORED_BEFORE_ANY]\n"
      "[MATERIAL_TEMPLATE][DROPPED:WITHOUT:LINE]\n"
      "[MATERIAL_TEMPLATE:A][PREFIX:x][MULTIPLY_VALUE:2][STONE_NAME:granite][STONE_NAME][SOAP_LEVEL:7]"
      "[SELECT_MATERIAL_TEMPLATE:A][BONE][SYNDROME][SYN_NAME:itch]\n"
      "[MATERIAL_TEMPLATE:B][IS_GEM:ruby:rubies][SOAP_LEVEL:0]\n"
      "[MATERIAL_TEMPLATE:C][IS_GEM][IS_GEM:jade::OVERWRITE_SOLID]\n"
      "[MATERIAL_TEMPLATE:D][IS_GEM:opal:opals:OVERWRITE_SOLID]\n"
      "[MATERIAL_TEMPLATE:B][MATERIAL_VALUE:2]"));
  ASSERT_EQ(templates().templates.size(), 5u);
  // A bare STONE_NAME clears the name given just before it.
  EXPECT_EQ(at(0).stone_name, "");
  // Templates hold the soap level between 1 and 3: 7 becomes 3 here and 0 becomes 1 for B. The
  // material language keeps a 7 as written.
  EXPECT_EQ(at(0).soap_level, 3);
  // SELECT_MATERIAL_TEMPLATE is refused but A stays current, so the tags after it still reach A.
  EXPECT_TRUE(at(0).flags.is_set(MATERIAL_FLAG_BONE));
  ASSERT_EQ(at(0).syndrome.size(), 1u);
  EXPECT_EQ(at(0).syndrome[0]->name, "itch");
  EXPECT_EQ(at(1).gem_name, "ruby");
  EXPECT_EQ(at(1).gem_plural, "rubies");
  EXPECT_TRUE(at(1).flags.is_set(MATERIAL_FLAG_IS_GEM));
  EXPECT_EQ(at(1).soap_level, 1);
  // The names stop at the first empty one; the third word is optional.
  EXPECT_EQ(at(2).gem_name, "jade");
  EXPECT_EQ(at(2).gem_plural, "");
  // The empty plural ends the reading of names, so OVERWRITE_SOLID behind it is not seen and the
  // solid name stays empty.
  EXPECT_EQ(at(2).state_name[MATERIAL_STATE_SOLID], "");
  EXPECT_TRUE(at(2).flags.is_set(MATERIAL_FLAG_IS_GEM));
  // With all three words present the gem name replaces the solid states' names and adjectives,
  // pressed and powder included, but not the liquid's.
  EXPECT_EQ(at(3).state_name[MATERIAL_STATE_PRESSED], "opal");
  EXPECT_EQ(at(3).state_adj[MATERIAL_STATE_POWDER], "opal");
  EXPECT_EQ(at(3).state_name[MATERIAL_STATE_LIQUID], "");
  // Lookups take the later of two equal identifiers, which both count.
  EXPECT_EQ(templates().find("B"), &at(4));
  EXPECT_EQ(templates().find("NONE"), nullptr);
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_MATERIAL_TEMPLATE].at("B").size(), 2u);
  // All three tokens belong to the material language but not to the template's. Each refusal is
  // logged under the template that was being read.
  EXPECT_EQ(log.lines(), (lines{"A:Unrecognized Material Template Token: PREFIX",
                                "A:Unrecognized Material Template Token: MULTIPLY_VALUE",
                                "A:Unrecognized Material Template Token: SELECT_MATERIAL_TEMPLATE"}));
}

TEST_F(MaterialTemplates, FinalisationUnderOneHeaderPerTemplate)
{
  // Finalisation turns colour words into indices, so the descriptors have to be read and finalised
  // first. GRAY is colour 0 and DYE is colour 1.
  read_descriptor_file(lines_of("d\n[COLOR:GRAY][RGB:9:9:9][COLOR:DYE][RGB:1:2:3]"));
  finalize_descriptors(world.raws.descriptors);
  read_material_template_file(lines_of("t\n[MATERIAL_TEMPLATE:FINE][STATE_COLOR:ALL:GRAY][POWDER_DYE:DYE]\n"
                                       "[MATERIAL_TEMPLATE:BAD][STATE_COLOR:SOLID:NOPE][STATE_COLOR:GAS:GONE]"
                                       "[POWDER_DYE:NOPE][MATERIAL_REACTION_PRODUCT:X:STRANGE_STUFF:Y]"));
  finalize_material_templates(templates());
  EXPECT_EQ(at(0).state_color[MATERIAL_STATE_GAS], 0);
  EXPECT_EQ(at(0).powder_dye_color, 1);
  EXPECT_TRUE(at(0).flags.is_set(MATERIAL_FLAG_POWDER_DYE));
  EXPECT_EQ(at(1).state_color[MATERIAL_STATE_SOLID], -1);
  EXPECT_EQ(at(1).powder_dye_color, -1);
  // The word is cleared even though its lookup failed; the index of -1 is what records the
  // failure.
  EXPECT_TRUE(at(1).state_color_token[MATERIAL_STATE_SOLID].empty());
  // FINE has no errors and so gets no header, while BAD gets one header ahead of all its messages.
  // NOPE is logged once, although both a state colour and the dye name it.
  EXPECT_EQ(log.lines(), (lines{"*** Error(s) finalizing the material template BAD",
                                "BAD:Unrecognized Material Token: STRANGE_STUFF",
                                "Unrecognized Color Token in Material Template: NOPE",
                                "Unrecognized Color Token in Material Template: GONE"}));
}

}  // namespace
