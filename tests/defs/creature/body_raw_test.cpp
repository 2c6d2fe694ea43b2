// Body definitions: bodies, parts, glosses and the errors of the body reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/creature/body_raw.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Feeds short definition texts to the body reader and inspects the bodies, parts and glosses it
// leaves in the world's raws, along with the error lines. The accessors reach into that shared
// state, so a test reads a text first and looks up parts by body and part index afterwards. One
// test covers input that is accepted or adjusted silently, the other input that is reported and
// how repeated tokens are kept.
class BodyReader : public definitions_test {
protected:
  static body_listsst &bodies() { return world.raws.body_defs; }
  static body_part_rawst &part(size_t body, size_t index) { return *bodies().bodies.at(body)->parts.at(index); }
};

TEST_F(BodyReader, BodiesAndParts)
{
  // A text with only its header line, with or without the OBJECT tag, adds no body.
  read_body_file(lines_of("body_t\n[OBJECT:BODY]"));
  read_body_file(lines_of("body_t"));
  EXPECT_TRUE(bodies().bodies.empty());

  read_body_file(lines_of("body_t\n"
                          "[BODY:A][BP:X:leg:NP][BP:Y:foot:STP][BP:Z:arm]\n"
                          "[NUMBER:0][DEFAULT_RELSIZE:-5][CON:X][CATEGORY:FOOT][CON_CAT:LEG][CONTYPE:GRASP]"
                          "[LEFT][GELDABLE][INDIVIDUAL_NAME:first toe:STP][INDIVIDUAL_NAME:lone]\n"
                          "[BP:W:hand:hands][NUMBER:32]"));
  ASSERT_EQ(bodies().bodies.size(), 1u);
  // X, Y and W count; Z has no plural field and makes no part. The tags on the following lines
  // therefore still change Y, the last part that was added.
  ASSERT_EQ(bodies().bodies[0]->parts.size(), 3u);
  EXPECT_EQ(part(0, 0).name_singular, lines{"leg"});
  // NP repeats the singular as the plural, while STP adds an "s", which is how "foot" becomes
  // "foots" below.
  EXPECT_EQ(part(0, 0).name_plural, lines{"leg"});
  EXPECT_EQ(part(0, 0).relsize, 1000);
  const body_part_rawst &foot = part(0, 1);
  // NUMBER:0 is raised to 1 and a relative size of -5 to 0, both without an error line.
  EXPECT_EQ(foot.number, 1);
  EXPECT_EQ(foot.relsize, 0);
  EXPECT_EQ(foot.con, "X");
  EXPECT_EQ(foot.category, "FOOT");
  EXPECT_EQ(foot.con_cat, "LEG");
  EXPECT_EQ(foot.contype, BODY_PART_CONTYPE_GRASP);
  EXPECT_TRUE(foot.flags.is_set(BODY_PART_RAW_FLAG_LEFT));
  EXPECT_TRUE(foot.flags.is_set(BODY_PART_RAW_FLAG_GELDABLE));
  // Individual names are added after the part's own name. The one without a plural, "lone", is
  // dropped so that both lists keep the same length.
  EXPECT_EQ(foot.name_singular, (lines{"foot", "first toe"}));
  EXPECT_EQ(foot.name_plural, (lines{"foots", "first toes"}));
  EXPECT_EQ(part(0, 2).number, 32);
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(BodyReader, ErrorsGlossesAndSources)
{
  read_body_file(lines_of("body_t\n"
                          "[BODYGLOSS:PAW:foot:paw:feet:paws][BODYGLOSS:G:a:b:c]\n"
                          "[BODY:A][HEAD]\n"
                          "[BP:X:leg:NP][NUMBER:40][CONTYPE:ARM][WINGED]\n"
                          "[BODY:A][LEFT]\n"
                          "[BODY:][BP:Q:q:q]"));
  // The second gloss has three words where four are needed, so it is skipped without a message.
  ASSERT_EQ(bodies().body_glosses.size(), 1u);
  const body_glossst &gloss = *bodies().body_glosses[0];
  EXPECT_EQ(gloss.token, "PAW");
  EXPECT_EQ(gloss.plural_to, "paws");
  ASSERT_EQ(bodies().bodies.size(), 2u);
  // The upper limit is 32: the 40 is cut down and reported, while the exact 32 in the other test
  // passes silently.
  EXPECT_EQ(part(0, 0).number, 32);
  EXPECT_EQ(part(0, 0).contype, BODY_PART_CONTYPE_NONE);
  // A part tag after a new BODY tag, before that body's first part, belongs to
  // no part of it.
  EXPECT_FALSE(part(0, 0).flags.is_set(BODY_PART_RAW_FLAG_LEFT));
  // The BODY tag with an empty token starts no body, and the part after it is not added to the
  // previous body either.
  EXPECT_TRUE(bodies().bodies[1]->parts.empty());
  EXPECT_EQ(log.lines(), (lines{
                             "A:Unrecognized Creature Body Token: HEAD",
                             "X: number capped at 32",
                             "A:X:Unrecognized Creature Bodypart CONTYPE Token: ARM",
                             "A:X:Unrecognized Creature Bodypart Token: WINGED",
                             "A:Unrecognized Creature Body Token: LEFT",
                         }));
  const auto &tables = world.object_load.object_sources.tables;
  // Both bodies named A are kept, and each adds its own source entry under the shared token.
  EXPECT_EQ(tables[OBJECT_TYPE_CREATUREBODY].at("A").size(), 2u);
  EXPECT_EQ(tables[OBJECT_TYPE_CREATUREBODYGLOSS].at("PAW").size(), 1u);
}

}  // namespace
