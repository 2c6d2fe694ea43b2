// The body part, tissue shape and attribute converters: values at the telling
// places, the three spellings of each selector kind, case, the report flag,
// and the opposite of each relation.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defs/converters/body_part_converters.h"
#include "defs/support/errorlog_capture.h"

namespace {

using lines = std::vector<std::string>;
using converter = std::function<int16_t(std::string_view, bool)>;

// Runs most of the converters through one table, where each row pairs a converter with words it
// knows, one word it must refuse and the line that refusal writes. The loop calls take after each
// step, which empties the shared log, so each check sees only the lines of the step before it.
// Tissue shapes and opposite relations have tests of their own, because their functions take no
// report flag.
struct casest {
  converter convert;
  std::vector<std::pair<const char *, int16_t>> known;
  const char *unknown;
  const char *line;  // what the unknown word writes when reported
};

TEST(BodyPartConverters, ValuesSpellingsAndErrorLines)
{
  errorlog_capture log;
  // Some refused words are real words of another row's kind: STRENGTH is physical attribute 0 yet
  // must fail as a mental attribute. Adding a word to a converter means checking that it is not
  // the refused word here.
  const casest cases[] = {
      {body_part_position_from_token, {{"FRONT", 0}, {"SIDES", 2}, {"BOTTOM", 6}}, "front",
       "Unrecognized Body Part Position Token: front"},
      {body_part_relation_from_token, {{"AROUND", 0}, {"IN_FRONT", 4}, {"CLEANED_BY", 7}}, "UNDER",
       "Unrecognized Body Part Relation Token: UNDER"},
      {body_part_selector_kind_from_token,
       {{"TYPE", 0}, {"BY_TYPE", 0}, {"BYTYPE", 0}, {"TOKEN", 1}, {"BY_TOKEN", 1}, {"BYTOKEN", 1}, {"CATEGORY", 2},
        {"BY_CATEGORY", 2}, {"BYCATEGORY", 2}},
       "BY_FLAG", "Unrecognized Body Part Group Token: BY_FLAG"},
      {body_part_flag_from_token,
       {{"HEAD", 0}, {"TOTEMABLE", 27}, {"UNDER_PRESSURE", 30}, {"CONNECTOR", 33}, {"GELDABLE", 38}}, "BONE",
       "Unrecognized Body Part Flag Token: BONE"},
      {physical_attribute_from_token, {{"STRENGTH", 0}, {"DISEASE_RESISTANCE", 5}}, "FOCUS",
       "Unrecognized Physical Attribute Token: FOCUS"},
      {mental_attribute_from_token, {{"ANALYTICAL_ABILITY", 0}, {"SOCIAL_AWARENESS", 12}}, "STRENGTH",
       "Unrecognized Mental Attribute Token: STRENGTH"},
  };
  for (const casest &c : cases) {
    for (const auto &[token, value] : c.known) EXPECT_EQ(c.convert(token, true), value) << token;
    // Known words are converted with the report flag set, so an empty log shows that success
    // itself is silent.
    EXPECT_EQ(log.take(), lines{});
    // Quiet with the report flag clear, one line with it set.
    EXPECT_EQ(c.convert(c.unknown, false), -1) << c.unknown;
    EXPECT_EQ(log.take(), lines{});
    EXPECT_EQ(c.convert(c.unknown, true), -1) << c.unknown;
    EXPECT_EQ(log.take(), lines{c.line});
  }
}

TEST(BodyPartConverters, TissueShapesAlwaysReport)
{
  errorlog_capture log;
  EXPECT_EQ(tissue_shape_from_token("LAYER"), 0);
  EXPECT_EQ(tissue_shape_from_token("CUSTOM"), 4);
  EXPECT_EQ(tissue_shape_from_token("HAIR"), -1);
  EXPECT_EQ(log.lines(), lines{"Unrecognized Tissue Shape Token: HAIR"});
}

TEST(BodyPartConverters, OppositeRelations)
{
  // Each pair is listed both ways, so taking the opposite twice leads back to the start: 4 gives 5
  // and 5 gives 4. Relation 8 has no partner and gives -1, and -1 stays -1.
  const int16_t opposites[][2] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 6}, {8, -1}, {-1, -1}};
  for (const auto &[relation, opposite] : opposites)
    EXPECT_EQ(opposite_body_part_relation(relation), opposite) << relation;
}

}  // namespace
