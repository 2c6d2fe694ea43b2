// The common first pass: objects, stored tag texts, and the select, cut and
// logging directives, through the inorganic reader and a kind of the test's
// own that keeps the previous object on an empty header and searches from the
// front.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/material/inorganic_reader.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

struct thing_rawst {
  std::string token;
  std::vector<std::string> current_definition;
};

const first_pass_kindst THING_KIND = {"THING", "SELECT_THING", "CUT_THING", "Thing", false, OBJECT_TYPE_ENTITY,
                                      false};

class FirstPass : public definitions_test {
protected:
  ~FirstPass() override
  {
    for (thing_rawst *t : things) delete t;
  }
  void read_things(const std::string &text)
  {
    first_pass_pointer_listst<thing_rawst, &thing_rawst::token, &thing_rawst::current_definition> list(things);
    read_first_pass_file(THING_KIND, list, lines_of(text));
  }
  static std::vector<inorganic_rawst *> &inorganics() { return world.raws.inorganics.inorganics; }
  static const lines &tags(size_t i) { return inorganics()[i]->current_definition; }
  static const std::vector<std::string> &sources(const char *id)
  {
    static const std::vector<std::string> none;
    const auto &table = world.object_load.object_sources.tables[OBJECT_TYPE_INORGANIC];
    auto found = table.find(id);
    return found == table.end() ? none : found->second;
  }

  std::vector<thing_rawst *> things;
};

TEST_F(FirstPass, StoresRebuiltTagsOfEachObject)
{
  read_inorganic_file(lines_of("inorganic_t\n"
                               "[OBJECT:INORGANIC][BEFORE_ANY]\n"
                               "[INORGANIC:A] words between tags [T1:x:y] [ARG::X][OPEN:X\n"
                               "[NEST:[INNER]\n"
                               "[INORGANIC:B][T2]"));
  ASSERT_EQ(inorganics().size(), 2u);
  EXPECT_EQ(tags(0), (lines{"[T1:x:y]", "[ARG]", "[OPEN:X]", "[NEST:[INNER]", "[INNER]"}));
  EXPECT_EQ(tags(1), lines{"[T2]"});
  EXPECT_EQ(sources("A"), lines{"unknown"});
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(FirstPass, SelectAddsToTheLastDefinitionAndCutRemovesIt)
{
  read_inorganic_file(lines_of("f\n[INORGANIC:A][T1][INORGANIC:A][T2]"));
  read_inorganic_file(lines_of("g\n[SELECT_INORGANIC:A][T3][SELECT_INORGANIC:NOPE][LOST]"));
  ASSERT_EQ(inorganics().size(), 2u);
  EXPECT_EQ(tags(0), lines{"[T1]"});
  EXPECT_EQ(tags(1), (lines{"[T2]", "[T3]"}));
  EXPECT_EQ(sources("A").size(), 2u);

  // The cut takes the later A and every source of A; the earlier A is still
  // there to select, and no record is made by a select.
  read_inorganic_file(lines_of("h\n[CUT_INORGANIC:A][SELECT_INORGANIC:A][T4][CUT_INORGANIC:NOPE]"));
  ASSERT_EQ(inorganics().size(), 1u);
  EXPECT_EQ(tags(0), (lines{"[T1]", "[T4]"}));
  EXPECT_TRUE(sources("A").empty());
  read_inorganic_file(lines_of("i\n[CUT_INORGANIC:A][SELECT_INORGANIC:A][T5]"));
  EXPECT_TRUE(inorganics().empty());
  EXPECT_TRUE(sources("A").empty());
}

TEST_F(FirstPass, EmptyHeadersAndTheSearchDirectionFollowTheKind)
{
  // An inorganic header without identifier ends the object.
  read_inorganic_file(lines_of("f\n[INORGANIC:A][T1][INORGANIC:][SOIL]"));
  EXPECT_EQ(tags(0), lines{"[T1]"});

  // Other kinds keep the previous object, and search from the front.
  read_things("f\n[THING:A][T1][THING:][T2][THING:A][T3]");
  read_things("g\n[SELECT_THING:A][T4][CUT_THING:A]");
  ASSERT_EQ(things.size(), 1u);
  EXPECT_EQ(things[0]->current_definition, lines{"[T3]"});
}

TEST_F(FirstPass, LogCurrentEntryWritesTheTagsStoredSoFar)
{
  scratch_roots roots;
  read_inorganic_file(lines_of("f\n[LOG_CURRENT_ENTRY][INORGANIC:A][T1][T2:x][T3][LOG_CURRENT_ENTRY][T4]"));
  EXPECT_EQ(read_text_file(roots.pref() / "logs" / "current_entry.txt"),
            "--- Logging Inorganic A---\n[T1]\n[T2:x]\n[T3]\n");
  EXPECT_EQ(tags(0), (lines{"[T1]", "[T2:x]", "[T3]", "[T4]"}));
}

}  // namespace
