// Colour, shape and pattern descriptors: the reader, the finaliser's choice of
// console colours and the simple-shape table, and the two-colour pick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/misc/descriptors.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Reads colour, shape and pattern definitions from text, finalises them and draws pairs of colours
// from the result. The reader keeps references as tokens; the finaliser turns them into indices,
// picks a console colour for each colour and fills the table of simple shapes. The pair pick works
// on the console colours, so it needs a finalised list.
class Descriptors : public definitions_test {
protected:
  static descriptor_listsst &d() { return world.raws.descriptors; }
};

// The object header names shapes, yet colours and patterns in the same text are read as well. The
// NAME tag before the first definition is dropped without a log line.
TEST_F(Descriptors, ReaderTakesEveryKindInAnyFile)
{
  read_descriptor_file(lines_of(
      "descriptor_t\n"
      "[OBJECT:DESCRIPTOR_SHAPE][NAME:Q]\n"
      "[COLOR:X][NAME:ex][WORD:EX][RGB:255:128][RGB:300:0:-5][FACES:3]\n"
      "[SHAPE:S][NAME:star][NAME:star:stars][ADJ:bright][TILE:'*'][TILE:'][CATEGORY:SIMPLE][FACES:0]"
      "[GEMS_USE_ADJ][GEMS_USE_NOUN][CP_COLOR:X]\n"
      "[SHAPE:T][TILE:42]\n"
      "[COLOR_PATTERN:P][CP_COLOR:X:Y:Z][CP_COLOR:X::Z][PATTERN:STRIPES][PATTERN:ZIGZAG][PATTERN][RGB:1:1:1]\n"
      "[COLOR_PATTERN:X]"));
  ASSERT_EQ(d().colors.size(), 1u);
  const descriptor_color_rawst &x = *d().colors[0];
  EXPECT_EQ(x.name, "ex");
  EXPECT_EQ(x.word_token, lines{"EX"});
  // The numbers are kept as written, while the fractions are clamped to 0 to 1: 300 gives 1.0 and
  // -5 gives 0.0.
  EXPECT_EQ(x.red_255, 300);
  EXPECT_EQ(x.blue_255, -5);
  EXPECT_FLOAT_EQ(x.r, 1.0f);
  EXPECT_FLOAT_EQ(x.b, 0.0f);
  ASSERT_EQ(d().shapes.size(), 2u);
  const descriptor_shape_rawst &s = *d().shapes[0];
  EXPECT_EQ(s.name_plural, "stars");
  EXPECT_EQ(s.adj, lines{"bright"});
  // The second TILE tag is a lone quote and leaves the star in place.
  EXPECT_EQ(s.tile, '*');
  // A face count of 0 is raised to 1.
  EXPECT_EQ(s.face_count, 1);
  EXPECT_EQ(s.gem_name_flags, uint32_t(SHAPE_GEMS_USE_ADJ | SHAPE_GEMS_USE_NOUN));
  EXPECT_EQ(d().shapes[1]->tile, 42);
  // Every colour is its own pattern too; a second pattern X is a duplicate.
  ASSERT_EQ(d().color_patterns.size(), 3u);
  EXPECT_EQ(d().color_patterns[0]->token, "X");
  EXPECT_EQ(d().color_patterns[0]->color_tokens, lines{"X"});
  const descriptor_pattern_rawst &p = *d().color_patterns[1];
  // The first tag gives X, Y and Z. The second ends at its empty field, so it adds X but not the Z
  // behind it.
  EXPECT_EQ(p.color_tokens, (lines{"X", "Y", "Z", "X"}));
  // STRIPES, then ZIGZAG, which is no pattern; the empty field sets nothing.
  EXPECT_EQ(p.pattern, -1);
  // Both are recorded as sources under the pattern type: the one made from the colour and the one
  // with its own header.
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_COLOR_PATTERN].at("X").size(), 2u);
  EXPECT_EQ(log.lines(), (lines{"X:Unrecognized Color Token: FACES", "S:Unrecognized Shape Token: CP_COLOR",
                                "Unrecognized Pattern Token: ZIGZAG", "P:Unrecognized Colored Pattern Token: RGB"}));
}

TEST_F(Descriptors, FinalisationChoosesConsoleColoursAndFillsTables)
{
  // Gives RED_WORD the index 0, so the finaliser can resolve it; NO_WORD matches nothing and is
  // left out.
  world.language.words.push_back(new language_wordst{"RED_WORD"});
  read_descriptor_file(lines_of("d\n"
                                "[COLOR:BLACK][RGB:0:0:0][COLOR:WHITE][RGB:255:255:255][COLOR:RED][RGB:200:10:10]"
                                "[WORD:RED_WORD][WORD:NO_WORD]"
                                "[COLOR:DARK_BLUE][RGB:0:0:120][COLOR:UNSET][COLOR:GRAY][RGB:128:128:128]\n"
                                "[SHAPE:A][CATEGORY:SIMPLE][ADJ:a][ADJ:b][SHAPE:B][CATEGORY:GEM]"
                                "[SHAPE:C][CATEGORY:X][CATEGORY:SIMPLE]\n"
                                "[COLOR_PATTERN:P][CP_COLOR:RED:NOPE:BLACK]"));
  finalize_descriptors(d());
  // Pairs the foreground colour with its brightness, the two values the finaliser chooses.
  auto console = [&](size_t i) { return std::pair<int, int>(d().colors[i]->col_f, d().colors[i]->col_br); };
  EXPECT_EQ(console(0), std::make_pair(0, 1));  // black is never shown black
  EXPECT_EQ(console(1), std::make_pair(7, 1));
  EXPECT_EQ(console(2), std::make_pair(4, 1));
  EXPECT_EQ(console(3), std::make_pair(1, 0));
  // A colour without an RGB tag gets the same result as black.
  EXPECT_EQ(console(4), std::make_pair(0, 1));
  EXPECT_EQ(console(5), std::make_pair(0, 1));  // greys choose among the grey entries
  EXPECT_EQ(d().colors[2]->words, std::vector<int32_t>{0});
  EXPECT_TRUE(d().colors[2]->word_token.empty());
  // Three parallel columns with one row per adjective of a simple shape. A has two adjectives and
  // gives two rows, C has none and gives one row with -1, and B is not simple and gives none. C
  // counts although its first category is another one.
  EXPECT_EQ(d().simple_shape_shape, (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(d().simple_shape_adjective, (std::vector<int32_t>{0, 1, -1}));
  EXPECT_EQ(d().simple_shape_number, (std::vector<int32_t>{0, 1, 2}));
  // P comes last because each colour read before it has already added a pattern of its own.
  const descriptor_pattern_rawst &p = *d().color_patterns.back();
  // RED is colour 2 and BLACK colour 0; the unknown NOPE is skipped and leaves no gap.
  EXPECT_EQ(p.color, (std::vector<int16_t>{2, 0}));
  EXPECT_TRUE(p.color_tokens.empty());
}

// Goes through the small cases first: no colours give -1 twice, and a single colour is returned
// for both.
TEST_F(Descriptors, TwoColoursDifferInConsoleColourWhenTheyCan)
{
  int32_t first = 0, second = 0;
  pick_two_colors(d(), first, second);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
  read_descriptor_file(lines_of("d\n[COLOR:A][RGB:200:0:0]"));
  finalize_descriptors(d());
  pick_two_colors(d(), first, second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);

  read_descriptor_file(lines_of("d\n[COLOR:B][RGB:210:0:0][COLOR:C][RGB:0:0:200][COLOR:D][RGB:0:200:0]"));
  // Needed again after the reading, because the three new colours have no console colour yet.
  finalize_descriptors(d());
  push_random_seed(1234);
  for (int i = 0; i < 50; ++i) {
    pick_two_colors(d(), first, second);
    // Stops before the indexing below, where -1 cast to size_t would be far out of range.
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Compares the console colours and not the indices: A and B are different colours but both
    // red, so picking the two together would not do.
    EXPECT_NE(d().colors[size_t(first)]->col_f, d().colors[size_t(second)]->col_f);
  }
  pop_random_generator();
}

}  // namespace
