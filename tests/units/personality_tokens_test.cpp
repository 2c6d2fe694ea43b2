// The facet words of the personality model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/support/services_fixtures.h"
#include "units/personality_tokens.h"

namespace {

// Looks facet words up by exact, case-sensitive spelling: a hit gives its number and writes
// nothing, while a miss gives -1 and adds one line to the error log.
TEST(PersonalityTokens, FacetWordsAreExactAndAlwaysReported)
{
  scratch_working_folder cwd;
  EXPECT_EQ(personality_facet_from_token("ART_INCLINED"), 49);
  EXPECT_EQ(personality_facet_from_token("LOVE_PROPENSITY"), 0);
  // Read before the failing lookup below, which writes to this log.
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "");
  EXPECT_EQ(personality_facet_from_token("Art_Inclined"), -1);
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "Unrecognized Personality Facet Token: Art_Inclined\n");
}

}  // namespace
