// Tissue templates and body detail plans through the loader and the
// finalisers, as the fixture set "bodies" gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/creature/body_detail_plan.h"
#include "defs/creature/tissue_template.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/material_vocab.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Each test starts from the same loaded and finished set. The tests then look at the error log and
// at the definition lists in the shared world, finding single definitions through the two lookups
// below.
class TissueTemplatesAndPlans : public creature_definitions_test {
protected:
  void SetUp() override
  {
    load_all({creature_set("bodies")});
    // Has to follow the load, because the passes resolve the shape and material names that reading
    // left as text. It also puts the finishing errors after the reading errors in the log.
    run_definition_passes();
  }
  // Searches from the end, so among templates with the same token the one read last is returned. A
  // missing token is recorded as a failure and an empty template is returned, which lets the test
  // go on without a null pointer. A fatal assertion cannot be used in a function that returns a
  // value.
  static const tissue_templatest &tissue_template(const std::string &token)
  {
    const tissue_templatest *t = find_last_definition_by_token(world.raws.tissue_templates.definitions, token);
    if (!t) ADD_FAILURE() << "no template " << token;
    // Static because the function returns a reference, which has to outlive the call.
    static const tissue_templatest none;
    return t ? *t : none;
  }
  // The same lookup and the same fallback for body detail plans.
  static const body_detail_planst &plan(const std::string &token)
  {
    const body_detail_planst *p = find_last_definition_by_token(world.raws.body_detail_plans.definitions, token);
    if (!p) ADD_FAILURE() << "no plan " << token;
    static const body_detail_planst none;
    return p ? *p : none;
  }
};

TEST_F(TissueTemplatesAndPlans, ErrorLinesOfReadingAndFinishing)
{
  // Compares the whole log, so an extra line or a changed order fails too. A heading comes once
  // before the complaints of each file or template. The messages on missing tokens repeat what was
  // given, with absent fields left empty between the colons.
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) found in the file \"tissue_template_bodies.txt\"",
                             "BAD_TAG:Unrecognized Tissue Template Token: NOT_A_TISSUE_TAG",
                             "Tissue Template HAIRLESS:hair missing plural string",
                             "*** Error(s) found in the file \"b_detail_plan_bodies.txt\"",
                             "Unrecognized Body Part Group Token: BY_FOO",
                             "SIZES: BP_POSITION needs 3 tokens: BY_TOKEN:EYE:",
                             "SIZES: BP_RELATION needs 6 tokens: BY_CATEGORY:EYE:AROUND:::",
                             "SIZES: ADD_TISSUE needs 2 tokens: SKIN:",
                             "SIZES:Unrecognized Body Detail Plan Token: NOT_A_PLAN_TAG",
                             "SHORT: BP_LAYERS needs 2 tokens: BY_CATEGORY:",
                             "*** Error(s) finalizing the template LOST_SHAPE",
                             "Custom tissue shape not found: NO_SUCH_SHAPE",
                             "*** Error(s) finalizing the template UNRESOLVED",
                             "Unrecognized Inorganic Token: NO_SUCH_STONE",
                         }));
}

TEST_F(TissueTemplatesAndPlans, TemplatesAreReadAndFinished)
{
  std::vector<std::string> tokens;
  for (const tissue_templatest *t : world.raws.tissue_templates.definitions) tokens.push_back(t->token);
  // The list keeps reading order and both templates called TWIN. A complaint does not remove a
  // template: BAD_TAG, HAIRLESS, LOST_SHAPE and UNRESOLVED are all still here.
  EXPECT_EQ(tokens, (lines{"NP_TEMPLATE", "LOCAL_SHAPED", "LOST_SHAPE", "FOUND_SHAPE", "PLAIN", "TWIN", "TWIN",
                           "BAD_TAG", "HAIRLESS", "UNRESOLVED"}));
  // The source table has one entry per definition, not per token, so the two TWIN templates give
  // the same source twice.
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_TISSUE_TEMPLATE].at("TWIN"),
            (lines{"bodies", "bodies"}));
  // A template keeps NP as written; the one read last wins a lookup.
  EXPECT_EQ(tissue_template("NP_TEMPLATE").tissue_name_plural, "NP");
  EXPECT_EQ(tissue_template("TWIN").tissue_name_singular, "second");
  EXPECT_EQ(tissue_template("PLAIN").relative_thickness, 1);
  EXPECT_EQ(tissue_template("PLAIN").mat_type, 6);  // WATER

  // A local material waits for the creature, custom shape token and all.
  const tissue_templatest &local = tissue_template("LOCAL_SHAPED");
  // The unresolved state has to survive finishing: the material type stays -1 and the shape token
  // keeps its text, in contrast to the two templates below, whose tokens are emptied.
  EXPECT_EQ(local.mat_type, -1);
  EXPECT_EQ(local.custom_shape_token, "X");
  EXPECT_EQ(local.shape, TISSUE_SHAPE_CUSTOM);

  const tissue_templatest &lost = tissue_template("LOST_SHAPE");
  // A shape name that is not found turns the template into a plain layer with no shape index. The
  // token is emptied all the same, and the log holds the complaint.
  EXPECT_EQ(lost.shape, TISSUE_SHAPE_LAYER);
  EXPECT_EQ(lost.custom_shape, -1);
  EXPECT_EQ(lost.custom_shape_token, "");
  const tissue_templatest &found = tissue_template("FOUND_SHAPE");
  EXPECT_EQ(found.shape, TISSUE_SHAPE_CUSTOM);
  // The token has been exchanged for an index, so 0 is a found shape and -1 means none.
  EXPECT_EQ(found.custom_shape, 0);
  EXPECT_EQ(found.custom_shape_token, "");
  EXPECT_EQ(found.mat_type, 7);  // COAL
  EXPECT_EQ(found.mat_index, 1);  // CHARCOAL
}

TEST_F(TissueTemplatesAndPlans, LayerListsOfPlans)
{
  const body_detail_planst &layers = plan("LAYERS");
  // The layer lists run in parallel, so one index describes one layer through all of them. Index
  // 3, for example, is ARG1 with thickness 10, selector kind 0, selector UPPERBODY and position 0.
  EXPECT_EQ(layers.layer_tissue, (lines{"ARG3", "ARG2", "ARG1", "ARG1", "ARG1", "ARG1", "ARG2"}));
  EXPECT_EQ(layers.layer_thickness, (std::vector<int32_t>{50, 5, 1, 10, 1, 1, 2}));
  EXPECT_EQ(layers.layer_selector_kind, (std::vector<int16_t>{2, 2, 2, 0, 2, 2, 2}));
  EXPECT_EQ(layers.layer_selector[3], "UPPERBODY");
  EXPECT_EQ(layers.layer_position, (std::vector<int16_t>{-1, -1, -1, 0, -1, -1, -1}));
  // AROUND:BY_CATEGORY:EYELID relates the pair before it; AROUND with a word
  // that is no selector kind sets nothing and the list goes on.
  EXPECT_EQ(layers.layer_relation, (std::vector<int16_t>{-1, -1, -1, -1, 0, -1, -1}));
  // Kind 2 is BY_CATEGORY. The relation is stored at index 4, the layer it belongs to, and the
  // same index is the one where layer_over is 0.
  EXPECT_EQ(layers.layer_relation_selector_kind[4], 2);
  EXPECT_EQ(layers.layer_relation_selector[4], "EYELID");
  EXPECT_EQ(layers.layer_over, (std::vector<uint8_t>{1, 1, 1, 1, 0, 1, 1}));

  // A position before any layer of the plan sets nothing.
  EXPECT_EQ(plan("FIRST_POSITION").layer_position, std::vector<int16_t>{-1});
  // The line with too few tokens was refused as a whole and left no half-filled layer behind.
  EXPECT_TRUE(plan("SHORT").layer_tissue.empty());
  const body_detail_planst &many = plan("MANY");
  // Stops the test on a wrong count, since back() on an empty list is undefined. With 1000 layers
  // and T999 as the last, the end of a long list was not cut off.
  ASSERT_EQ(many.layer_tissue.size(), 1000u);
  EXPECT_EQ(many.layer_tissue.back(), "T999");
}

TEST_F(TissueTemplatesAndPlans, SizesPositionsRelationsAndAdditions)
{
  const body_detail_planst &sizes = plan("SIZES");
  EXPECT_EQ(sizes.relsize, (std::vector<int32_t>{1, 100000000}));
  // The log shows a second position, relation and addition refused for missing tokens. Each list
  // here has one entry, so a refused line adds nothing to any of them.
  EXPECT_EQ(sizes.position, std::vector<int16_t>{4});  // LEFT
  EXPECT_EQ(sizes.position_selector_kind, std::vector<int16_t>{1});
  EXPECT_EQ(sizes.relation, std::vector<int16_t>{0});
  EXPECT_EQ(sizes.relation_target_selector, lines{"EYELID"});
  // The extent is stored in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(sizes.relation_extent, std::vector<int16_t>{4464});  // 70000 in 16 bits
  EXPECT_EQ(sizes.add_material_name, lines{"SKIN"});
  EXPECT_EQ(sizes.add_tissue_template, lines{"SKIN_TEMPLATE"});

  std::vector<std::string> tokens;
  for (const body_detail_planst *p : world.raws.body_detail_plans.definitions) tokens.push_back(p->token);
  // SIZES and SHORT had errors in the log and still keep their places in the list.
  EXPECT_EQ(tokens, (lines{"LAYERS", "FIRST_POSITION", "SIZES", "SHORT", "MANY"}));
}

}  // namespace
