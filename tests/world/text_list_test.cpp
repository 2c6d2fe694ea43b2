// The text lists of the announcement store: clearing and the selected text.
#include <gtest/gtest.h>

#include "world/text_list.h"

// Checks that a selection outside the list, before its start or past its end, reads as an empty
// text, and that clearing empties both lists and resets selection, count and scroll.
TEST(TextList, StartsEmptyClearsWholeAndReadsOnlyAValidSelection)
{
  text_listst list;
  EXPECT_EQ(list.selection, -1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(selected_entry_text(list), "");

  list.texts = {new std::string("Urist has arrived."), new std::string("A caravan is near.")};
  list.values = {4, 7};
  list.selection = 1;
  list.count = 2;
  list.scroll = 1;
  EXPECT_EQ(selected_entry_text(list), "A caravan is near.");
  // With two texts, 2 is the first index past the end.
  list.selection = 2;
  EXPECT_EQ(selected_entry_text(list), "");
  list.selection = -1;
  EXPECT_EQ(selected_entry_text(list), "");

  text_list_clear(list);
  EXPECT_TRUE(list.texts.empty() && list.values.empty());
  EXPECT_EQ(list.selection, -1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.scroll, 0);
  list.texts.push_back(new std::string("freed with the list"));
}
