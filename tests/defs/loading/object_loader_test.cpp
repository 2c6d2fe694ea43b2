// The staged loader over fixture content sets: its stages and progress, the
// search for definition files, the dispatch by declared kind, the per-file
// error header and the duplicate check of world creation.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/loading/definition_driver.h"
#include "defs/loading/object_dispatch.h"
#include "defs/loading/object_files.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/support/definitions_fixture.h"
#include "defs/misc/music_definition.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

std::vector<std::string> color_tokens()
{
  std::vector<std::string> out;
  for (const descriptor_color_rawst *c : world.raws.descriptors.colors) out.push_back(c->token);
  return out;
}

class ObjectLoader : public definitions_test {};

TEST_F(ObjectLoader, OneContentSetRunsEveryStageInOrder)
{
  set_active_content_sets({content_set("one", "progress/one")});
  std::vector<int32_t> stages;
  int32_t calls = 0;
  while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE && calls < 1000) {
    load_objects_step();
    ++calls;
    if (stages.empty() || stages.back() != world.object_load.object_load_stage)
      stages.push_back(world.object_load.object_load_stage);
  }
  std::vector<int32_t> expected;
  for (int32_t s = 1; s <= OBJECT_LOAD_STAGE_DONE; ++s) expected.push_back(s);
  EXPECT_EQ(stages, expected);
  // 21 counted steps, plus one call for each of the three files.
  EXPECT_EQ(world.object_load.object_load_progress, 21);
  EXPECT_EQ(calls, 21 + 3);
  EXPECT_EQ(world.object_load.content_set_index, 1);
  EXPECT_EQ(color_tokens(), lines{"ONE"});
  ASSERT_EQ(world.raws.descriptors.shapes.size(), 1u);
  ASSERT_EQ(world.raws.body_defs.bodies.size(), 1u);

  // Finished is finished.
  load_objects_step();
  EXPECT_EQ(world.object_load.object_load_stage, OBJECT_LOAD_STAGE_DONE);
  EXPECT_EQ(world.object_load.object_load_progress, 21);
  EXPECT_EQ(world.raws.descriptors.colors.size(), 1u);

  EXPECT_STREQ(object_load_stage_prefix(5), "descriptor_shape_");
  EXPECT_STREQ(object_load_stage_kind(17), "CREATURE");
  EXPECT_STREQ(object_load_stage_caption(15), "Creature bodies...");
  EXPECT_STREQ(object_load_stage_caption(21), "Finishing...");
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ObjectLoader, ASetWithoutObjectsAndNoSetAtAllReadNothing)
{
  EXPECT_EQ(load_all({content_set("empty", "no_objects"), content_set("one", "progress/one")}),
            1 + 20 * 2 + 3);
  EXPECT_EQ(world.object_load.object_load_progress, 19 * 2 + 2);
  EXPECT_EQ(color_tokens(), lines{"ONE"});

  // No active content set: straight to the last stage, with the lists of the
  // last load emptied and no folder looked at.
  EXPECT_EQ(load_all({}), 1);
  EXPECT_EQ(world.object_load.object_load_stage, OBJECT_LOAD_STAGE_DONE);
  EXPECT_EQ(world.object_load.object_load_progress, 2);
  EXPECT_TRUE(world.raws.descriptors.colors.empty());
  EXPECT_TRUE(world.object_load.current_content_folder.empty());
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ObjectLoader, FindsFilesByExactPrefixAndExtensionAtAnyDepth)
{
  find_object_files("search", "creature_");
  const std::filesystem::path set = fixture("search");
  std::vector<std::string> names;
  for (const auto &path : world.object_load.object_files)
    names.push_back(std::filesystem::relative(path, set / "objects").generic_string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (lines{"creature_a.txt", "creature_variation_f.txt", "sub/deep/creature_b.txt"}));
  EXPECT_EQ(world.object_load.object_file_index, 0);

  find_object_files("search", "c_variation_");
  EXPECT_TRUE(world.object_load.object_files.empty());
  find_object_files("no_objects", "creature_");
  EXPECT_TRUE(world.object_load.object_files.empty());
  find_object_files("no_such_set", "creature_");
  EXPECT_TRUE(world.object_load.object_files.empty());
  EXPECT_EQ(log.lines(), lines{});
}

// An objects "folder" that is a plain file cannot be walked: each kind's
// search writes its line and finds nothing, and the load still ends.
TEST_F(ObjectLoader, AFolderThatCannotBeWalkedIsAnErrorLine)
{
  load_all({content_set("broken", "fs_error")});
  EXPECT_EQ(world.object_load.object_load_stage, OBJECT_LOAD_STAGE_DONE);
  const lines written = log.lines();
  ASSERT_EQ(written.size(), 20u);
  const std::string start =
      "Error reading object files from directory: " + (fixture("fs_error") / "objects").string();
  for (const std::string &line : written) {
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_GT(line.size(), start.size()) << "the system's reason follows the path";
  }
}

TEST_F(ObjectLoader, FilesAreReadOnlyAsTheKindTheyDeclare)
{
  load_all({content_set("dispatch", "dispatch")});
  // Lower-case kinds, tags on line 0, OBJECTS tags and other kinds count for
  // nothing; the first matching tag dispatches once.
  EXPECT_EQ(color_tokens(), lines{"SECOND"});
  EXPECT_EQ(log.lines(), lines{});
}

// Every kind a file can declare has a reader, and the folder's language,
// interaction and music files are all read.
TEST_F(ObjectLoader, EveryKindIsKnownAndHasAReader)
{
  for (const char *kind : {"LANGUAGE", "INORGANIC", "PLANT", "CREATURE", "BODY", "MATERIAL_TEMPLATE",
                           "TISSUE_TEMPLATE", "ITEM", "BODY_DETAIL_PLAN", "CREATURE_VARIATION", "ENTITY", "BUILDING",
                           "DESCRIPTOR_SHAPE", "DESCRIPTOR_PATTERN", "DESCRIPTOR_COLOR", "GRAPHICS", "TILE_PAGE",
                           "PALETTE", "REACTION", "INTERACTION", "TEXT_SET", "MUSIC", "SOUND"})
    EXPECT_NE(object_reader_for_kind(kind), nullptr) << kind;
  EXPECT_EQ(object_reader_for_kind("language"), nullptr);
  EXPECT_EQ(graphics_folder_of(fixture("unread")), fixture("unread") / "graphics");

  load_all({content_set("unread", "unread")});
  EXPECT_EQ(log.lines(), lines{});
  ASSERT_EQ(world.raws.music.size(), 1u);
  EXPECT_EQ(world.raws.music[0]->token, "A");
}

TEST_F(ObjectLoader, ErrorsOfAFileFollowItsHeaderOnce)
{
  load_all({content_set("errors", "errors")});
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) found in the file \"descriptor_color_x.txt\"",
                             "X:Unrecognized Color Token: FOO",
                             "X:Unrecognized Color Token: FOO",
                             "X:Unrecognized Color Token: FOO",
                         }));
  EXPECT_EQ(color_tokens(), (lines{"X", "Y"}));
}

TEST_F(ObjectLoader, AnIdentifierOfTwoContentSetsStopsWorldCreation)
{
  std::vector<std::string> warnings;
  EXPECT_FALSE(load_world_definitions({content_set("a", "dup_a"), content_set("b", "dup_b")},
                                      [&](const std::string &text) { warnings.push_back(text); }));
  EXPECT_EQ(log.lines(), (lines{
                             "Duplicate Object: color X; Offending mods are a, b",
                             "Duplicate Object: color_pattern X; Offending mods are a, b",
                         }));
  EXPECT_EQ(warnings, lines{"Duplicate Object: color X; Offending mods are a, b. Further duplicates will be "
                            "printed to errorlog; worldgen will abort."});
  // Both definitions are kept; the later one wins lookups.
  EXPECT_EQ(color_tokens(), (lines{"X", "X"}));

  EXPECT_EQ(duplicate_object_line(OBJECT_TYPE_SHAPE, "S", {"a", "b", "a"}),
            "Duplicate Object: shape S; Offending mods are a (x2), b");
  EXPECT_EQ(duplicate_object_line(OBJECT_TYPE_SHAPE, "S", {"a"}), "");
}

TEST(ObjectTypeName, NamesEveryTypeAndNothingOutsideThem)
{
  EXPECT_STREQ(object_type_name(OBJECT_TYPE_INORGANIC), "inorganic");
  EXPECT_STREQ(object_type_name(OBJECT_TYPE_SOUND), "sound");
  EXPECT_STREQ(object_type_name(OBJECT_TYPE_COUNT), "");
  EXPECT_STREQ(object_type_name(-1), "");
}

// A cut takes away one definition and the identifier's whole entry of
// sources, so that the definitions left standing before it are no longer
// counted: a mod may cut an object and define it again.
TEST_F(ObjectLoader, ACutForgetsEverySourceOfTheIdentifier)
{
  EXPECT_TRUE(load_world_definitions({content_set("a", "cut_a"), content_set("c", "cut_c")}));
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 1u);
  EXPECT_EQ(world.raws.inorganics.inorganics[0]->material.base_value, 7);
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_INORGANIC].at("X"), lines{"c"});
  EXPECT_EQ(log.take(), lines{});

  // a and b both define X; c cuts b's and defines its own.
  EXPECT_TRUE(load_world_definitions({content_set("a", "cut_a"), content_set("b", "cut_b"),
                                      content_set("c", "cut_c")}));
  EXPECT_EQ(log.take(), lines{});
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_INORGANIC].at("X"), lines{"c"});
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 2u);
  EXPECT_EQ(world.raws.inorganics.inorganics[0]->material.base_value, 1);
  EXPECT_EQ(world.raws.inorganics.inorganics[1]->material.base_value, 7);

  // One set defines X three times; a later set only cuts.
  EXPECT_TRUE(load_world_definitions({content_set("three", "cut_three"), content_set("only", "cut_only")}));
  EXPECT_EQ(log.take(), lines{});
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_INORGANIC].count("X"), 0u);
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 2u);
  EXPECT_EQ(world.raws.inorganics.inorganics[1]->material.base_value, 2);
}

}  // namespace
