// The naming popup: opening on a name in a group's language, the candidate
// list of the selected word slot and its filter, the slot, list, "Done" and
// outside clicks, and the window of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/name.h"
#include "input/interface_key_ids.h"
#include "keepstead/play_screens/naming_screen.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "world/world.h"

namespace {

class NamingScreen : public ::testing::Test {
 protected:
  void SetUp() override
  {
    word("cat", LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING);
    word("dog", LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING);
    word("hill", LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING);
    language_translationst *human = world.language.new_language_translation();
    human->token = "HUMAN";
    human->spellings = {"kat", "dag", "hil"};
    raw.translation_token = "HUMAN";
    civ.entity_raw = &raw;
  }
  void TearDown() override
  {
    world.language.clear();
    enabler.mouse_in_grid = false;
    enabler.mouse_left_click = false;
  }
  static void word(const char *text, uint32_t flags)
  {
    language_wordst *w = world.language.new_language_word();
    w->token = text;
    w->forms[0] = text;
    w->flags = flags;
  }
  // A left click at a cell of the adventurer's popup on an 80-column host.
  bool click(int32_t x, int32_t y)
  {
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    ui_key_set keys;
    return screen.feed(keys, x, y, 0, 79);
  }

  scoped_screen grid{80, 40};
  naming_screenst screen;
  namest name;
  entity_rawst raw;
  historical_entityst civ;
};

TEST_F(NamingScreen, OpensInTheGroupsLanguageOrNotAtAll)
{
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, nullptr);
  EXPECT_FALSE(screen.open);
  raw.translation_token = "ELF";
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, &civ);
  EXPECT_FALSE(screen.open);
  raw.translation_token = "HUMAN";
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, &civ);
  ASSERT_TRUE(screen.open);
  EXPECT_EQ(name.language, 0);
  EXPECT_EQ(screen.selected_part, 0);
  EXPECT_EQ(screen.shown_words, (std::vector<int32_t>{0, 1}));
  // A name with a language of its own needs no group.
  naming_screenst other;
  open_naming_screen(other, NAMING_PET, name, 0, nullptr);
  EXPECT_TRUE(other.open);
}

TEST_F(NamingScreen, TheFilterKeepsWordsHoldingIt)
{
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, &civ);
  screen.filter = "DO";
  screen.refresh_list();
  EXPECT_EQ(screen.shown_words, std::vector<int32_t>{1});
  screen.filter = "ZZ";
  screen.refresh_list();
  EXPECT_TRUE(screen.shown_words.empty());
  // Popup of kind 10: x1 4, y1 4, with the given-name box; slot 3's "Random"
  // at columns 28..35, rows 21..23, picks nothing from an empty list.
  EXPECT_TRUE(click(30, 22));
  EXPECT_EQ(name.words[3], -1);
}

TEST_F(NamingScreen, SlotsListAndDoneAnswerTheirClicks)
{
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, &civ);
  // Slot 3's "Random" while slot 0 is selected takes a front compound.
  EXPECT_TRUE(click(30, 22));
  EXPECT_TRUE(name.words[3] == 0 || name.words[3] == 1);
  EXPECT_TRUE(name.has_name);
  // Its "Clear".
  click(37, 22);
  EXPECT_EQ(name.words[3], -1);
  // The first list row (rows 15..17 from column 46) fills the selected slot.
  click(50, 16);
  EXPECT_EQ(name.words[0], 0);
  // Slot 1's button selects it and lists the rear compounds.
  screen.list_scroll = 0;
  click(10, 16);
  EXPECT_EQ(screen.selected_part, 1);
  EXPECT_EQ(screen.shown_words, std::vector<int32_t>{2});
  // "Done" closes and keeps the name.
  click(70, 5);
  EXPECT_FALSE(screen.open);
  EXPECT_EQ(name.words[0], 0);
}

TEST_F(NamingScreen, EscapeAndAnOutsideClickClose)
{
  open_naming_screen(screen, NAMING_ADVENTURER, name, 0, &civ);
  ui_key_set keys{interface_key::LEAVESCREEN};
  EXPECT_TRUE(screen.feed(keys, -1, -1, 0, 79));
  EXPECT_FALSE(screen.open);
  EXPECT_TRUE(keys.empty());
  open_naming_screen(screen, NAMING_ITEM, name, 1, &civ);
  EXPECT_TRUE(click(1, 20));  // left of the framed window at column 12
  EXPECT_FALSE(screen.open);
}

TEST_F(NamingScreen, EachKindHasItsWindow)
{
  struct rect_case {
    int32_t kind;
    naming_rectst rect;
  };
  const int32_t H = gps.rows;
  for (const rect_case &k : std::vector<rect_case>{{NAMING_SETTLEMENT, {4, 4, 75, H - 4, false}},
                                                   {NAMING_PET, {4, 4, 75, H - 4, false}},
                                                   {NAMING_SYMBOL, {4, 4, 51, H - 4, true}},
                                                   {NAMING_ITEM, {12, 4, 67, H - 6, true}}}) {
    screen.kind = k.kind;
    const naming_rectst r = screen.get_rect(0, 79);
    EXPECT_EQ(r.x1, k.rect.x1) << k.kind;
    EXPECT_EQ(r.y1, k.rect.y1) << k.kind;
    EXPECT_EQ(r.x2, k.rect.x2) << k.kind;
    EXPECT_EQ(r.y2, k.rect.y2) << k.kind;
    EXPECT_EQ(r.framed, k.rect.framed) << k.kind;
  }
  // A squad's window keeps to the right, and to the bottom 32 rows when
  // shorter, inset by a row and two columns.
  screen.kind = NAMING_SQUAD;
  const naming_rectst squad = screen.get_rect(0, 159);
  EXPECT_EQ(squad.x1, 42);
  EXPECT_EQ(squad.x2, 129);
  EXPECT_EQ(squad.y1, H - 31);
  EXPECT_EQ(squad.y2, H - 5);
}

}  // namespace
