// The CDI tags a usable interaction is filled with, applied to a list of
// records, and the link that resolves its interaction and speech names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/creature/can_do_interaction.h"
#include "defs/loading/tag_text.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Runs CDI tags through the parser against a list of records, then checks the fields they set and
// the errors logged. The helper walks the text with a tag cursor, takes the first argument as the
// CDI word and hands the same cursor to the parser, which reads the remaining arguments from it.
// Other tags leave no entry in the answer. Linking is a separate later step that turns the stored
// names into indexes.
class UsableInteraction : public definitions_test {
protected:
  // Applies every CDI tag of the text to the records; answers what the parser
  // said of each.
  static std::vector<bool> apply(const std::string &text, const std::vector<can_do_interactionst *> &records)
  {
    std::vector<bool> known;
    tag_cursorst tag(text);
    while (tag.next_tag()) {
      std::string word;
      if (tag.token() == "CDI" && tag.arg(word)) known.push_back(parse_cdi_token(word, tag, records));
    }
    return known;
  }
};

TEST_F(UsableInteraction, TagsChangeEveryRecordOfTheList)
{
  can_do_interactionst a, b;
  // The null entry in the middle must be skipped, with the record after it still changed.
  const std::vector<can_do_interactionst *> both{&a, nullptr, &b};
  const std::vector<bool> known =
      apply("[CDI:TARGET:T1:LINE_OF_SIGHT:TOUCHABLE:BOGUS][CDI:TARGET_RANGE:T1:10][CDI:TARGET_RANGE:T2:900000]"
            "[CDI:TARGET:T1:TOUCHABLE][CDI:MAX_TARGET_NUMBER:T1:2][CDI:MAX_TARGET_NUMBER:T1:2][CDI:WAIT_PERIOD]"
            "[CDI:VERB:only:two][CDI:VERB_REVERSE:back:backs][CDI:USAGE_HINT:GREETING][CDI:USAGE_HINT:ATTACK]"
            "[CDI:USAGE_HINT:GREETING][CDI:MATERIAL:INORGANIC:IRON:SOLID_GLOB][CDI:MATERIAL:WATER:UNDIRECTED_ITEM_CLOUD]"
            "[CDI:DEFAULT_ICON:ADVENTURE_INTERACTION_ICON_LUCK_CURSE][CDI:DEFAULT_ICON:ADVENTURE_INTERACTION_ICON_NAP]"
            "[CDI:FREE_ACTION][CDI:WOBBLE]",
            both);
  // Every tag is known, whatever its arguments, but the last.
  std::vector<bool> expected(18, true);
  expected.back() = false;
  EXPECT_EQ(known, expected);
  for (const can_do_interactionst *r : {&a, &b}) {
    // T2 appears only in a range tag, which is enough to create its entry, with location 0. Naming
    // T1 a second time makes no new entry and leaves its location at 3.
    EXPECT_EQ(r->target, (lines{"T1", "T2"}));
    EXPECT_EQ(r->target_location, (std::vector<int32_t>{3, 0}));
    // The range of 900000 is cut to 500000.
    EXPECT_EQ(r->target_range, (std::vector<int32_t>{10, 500000}));
    // Unlike targets, repeated maximum tags are not merged, so T1 stands twice.
    EXPECT_EQ(r->max_target_name, (lines{"T1", "T1"}));
    EXPECT_EQ(r->wait_period, 20);
    // VERB came with two words and is ignored as a whole, while two are enough for VERB_REVERSE.
    EXPECT_EQ(r->verb[0], "");
    EXPECT_EQ(r->verb_reverse[1], "backs");
    // The repeated GREETING hint is stored once.
    EXPECT_EQ(r->usage_hint, (std::vector<int32_t>{1, 4}));
    // The later WATER tag has no second material word and leaves IRON from the first tag in place.
    EXPECT_EQ(r->material_str[1], "IRON");
    EXPECT_EQ(r->breath_kind, 3);
    // An unknown icon is reported and keeps the icon set before it.
    EXPECT_EQ(r->default_icon, 704);
    EXPECT_EQ(r->flags, 4);
  }
  EXPECT_EQ(log.lines(), (lines{"Unrecognized CDI Target Token: BOGUS",
                               "Unrecognized default interaction icon: ADVENTURE_INTERACTION_ICON_NAP"}));
}

TEST_F(UsableInteraction, LinkResolvesTheInteractionAndEmptiesTheSpeech)
{
  auto *known = new interactionst();
  known->token = "KNOWN";
  // The world's list holds the pointer from here on, and the test does not delete it. The index 0
  // expected below needs that list to be empty beforehand.
  world.raws.interactions.definitions.push_back(known);
  can_do_interactionst found, missing;
  found.interaction_token = "KNOWN";
  found.verbal_speech = {"NO_SUCH_TEXT"};
  missing.interaction_token = "UNKNOWN";
  found.link();
  missing.link();
  EXPECT_EQ(found.interaction_index, 0);
  // An unknown speech name gives -1 without an error line, whereas an unknown interaction is
  // reported. The names are cleared once their indexes are stored.
  EXPECT_EQ(found.verbal_speech_index, std::vector<int32_t>{-1});
  EXPECT_TRUE(found.verbal_speech.empty());
  EXPECT_EQ(missing.interaction_index, -1);
  EXPECT_EQ(log.lines(), lines{"Interaction Token not recognized : UNKNOWN"});
}

}  // namespace
