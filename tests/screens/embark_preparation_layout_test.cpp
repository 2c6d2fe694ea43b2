// The embark preparation's geometry: the content column and frame, the bar's
// slot width, the opening choice's rows and profile list, the citizens page's
// skill tabs, the items page's three lists and the cut of long texts.
#include <gtest/gtest.h>

#include "screens/embark_preparation_layout.h"

TEST(EmbarkLayout, ContentColumnAndFrame)
{
  struct caset {
    int32_t W, percent, L, R;
  };
  for (const caset &c : {caset{150, 100, 1, 148}, caset{300, 50, 75, 224}, caset{160, 100, 1, 158}}) {
    int32_t L = 0, R = 0;
    embark_content_columns(c.W, c.percent, L, R);
    EXPECT_EQ(L, c.L) << c.W;
    EXPECT_EQ(R, c.R) << c.W;
  }
  EXPECT_FALSE(embark_frame(119, 50, 100).decorated);
  EXPECT_TRUE(embark_frame(120, 50, 100).decorated);
}

TEST(EmbarkLayout, BarSlotWidth)
{
  struct caset {
    int32_t d, n;
  };
  for (const caset &c : {caset{500, 28}, caset{169, 28}, caset{168, 27}, caset{162, 26}, caset{102, 16},
                         caset{70, 11}, caset{66, 10}, caset{12, 10}})
    EXPECT_EQ(embark_bar_slot_width(c.d), c.n) << c.d;
  // A content column of 114: d is 102.
  const embark_framest f = embark_frame(116, 50, 100);
  EXPECT_EQ(f.R - f.L, 113);
  EXPECT_EQ(f.n, 16);
  EXPECT_EQ(f.B, (f.R + f.L - 6 * 16 - 5) / 2 + 4);
}

TEST(EmbarkLayout, OpeningChoiceRowsProfilesAndSummary)
{
  const embark_framest f = embark_frame(160, 60, 100);
  const embark_start_layoutst none = embark_start_layout(f, 0);
  EXPECT_EQ(none.r1, 60 / 3 - 6);
  EXPECT_EQ(none.r2, 60 / 3 + 4);
  const embark_start_layoutst some = embark_start_layout(f, 2);
  EXPECT_EQ(some.r1, 5);
  EXPECT_EQ(some.r2, 13);

  // Five profiles with room for three: scroll 4 shows 2 to 4, and the boxes
  // make room for the bar.
  const embark_framest short_frame = embark_frame(160, 40, 100);
  const embark_start_layoutst five = embark_start_layout(short_frame, 5);
  EXPECT_EQ(five.V, 3);
  EXPECT_EQ(embark_first_shown(4, 5, five.V), 2);
  EXPECT_EQ(five.E, short_frame.L + 69);
  EXPECT_EQ(embark_start_layout(short_frame, 3).E, short_frame.L + 71);

  // "(Custom)" wants R - L above 108.
  for (int32_t span : {108, 109}) {
    embark_framest g = f;
    g.L = 1;
    g.R = 1 + span;
    EXPECT_EQ(embark_start_layout(g, 0).custom_shown, span > 108) << span;
  }
}

TEST(EmbarkLayout, SkillTabsNarrowBelowSixtyFourColumns)
{
  // T = K - (M + 6) + 1 with K = R - 3 - 3 (decorated, the list fits).
  embark_framest f = embark_frame(160, 60, 100);
  for (int32_t T : {63, 64}) {
    f.R = T + f.M() + 6 - 1 + 6;
    const embark_citizen_layoutst c = embark_citizen_layout(f, 1);
    EXPECT_EQ(c.T, T);
    EXPECT_EQ(c.wide_tabs, T >= 64);
    EXPECT_EQ(c.tab_left[0], c.M + 7);
    EXPECT_EQ(c.tab_right[3], c.M + (T >= 64 ? 70 : 49));
  }
  // A list longer than fits moves K left for its bar.
  EXPECT_EQ(embark_citizen_layout(f, f.V() + 1).K, embark_citizen_layout(f, f.V()).K - 2);
}

TEST(EmbarkLayout, ItemsPageColumns)
{
  const embark_framest wide = embark_frame(170, 60, 100);
  ASSERT_EQ(wide.L, 1);
  ASSERT_EQ(wide.R, 168);
  const embark_item_layoutst w = embark_item_layout(wide, 0, 0, 0);
  EXPECT_EQ(w.a, 7);
  EXPECT_EQ(w.b, 67);
  EXPECT_EQ(w.c, 70);
  EXPECT_EQ(w.d, 76);
  EXPECT_EQ(w.e, 110);
  EXPECT_EQ(w.f, 115);
  EXPECT_EQ(w.g, 162);

  const embark_framest narrow = embark_frame(119, 60, 100);
  ASSERT_EQ(narrow.R, 117);
  const embark_item_layoutst n = embark_item_layout(narrow, 0, 0, 0);
  EXPECT_EQ(n.a, 2);
  EXPECT_EQ(n.b, 41);
  EXPECT_EQ(n.d, 46);
  EXPECT_EQ(n.e, 69);
  EXPECT_EQ(n.f, 72);
  EXPECT_EQ(n.g, 111);

  // The options narrow for their bar from V offered on; V - 1 fit.
  const int32_t V = wide.V();
  EXPECT_EQ(embark_item_layout(wide, 0, 0, V - 1).g2, 162);
  EXPECT_EQ(embark_item_layout(wide, 0, 0, V).g2, 160);
  EXPECT_EQ(embark_item_layout(wide, wide.H - 16, V + 1, 0).b2, 65);
  EXPECT_EQ(embark_item_layout(wide, wide.H - 16, V + 1, 0).e2, 108);
}

TEST(EmbarkLayout, LongTextsAreCutBeforeTheCost)
{
  const int32_t S = 40, limit = 29;  // keeps S - 30 = 10
  EXPECT_EQ(embark_cut_text(std::string(10, 'a'), S, limit), std::string(10, 'a'));
  EXPECT_EQ(embark_cut_text(std::string(11, 'a'), S, limit), "aaaaaaa...");
  EXPECT_EQ(embark_cut_text("abcdef", 33, 29), "abc") << "three kept are too few for the dots";
}

TEST(EmbarkLayout, ListsStartAtTheChosenEntryWithTheLastPageFull)
{
  struct caset {
    int32_t scroll, n, page, first;
  };
  // 12 settlers, 7 fit, the tenth chosen: settlers 5 to 11 show.
  for (const caset &c : {caset{10, 12, 7, 5}, caset{2, 12, 7, 2}, caset{-3, 12, 7, 0}, caset{4, 3, 7, 0}})
    EXPECT_EQ(embark_first_shown(c.scroll, c.n, c.page), c.first) << c.scroll << " of " << c.n;
}
