// The bracket-markup text box: what the markup makes of a text, how the words
// are laid out, how the widget draws them, and the save form with the boxes it
// refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/enabler.h"
#include "input/enabler_input.h"
#include "keepstead/script_context.h"
#include "render/support/screen_fixture.h"
#include "support/grid_reading.h"
#include "support/ui_fixture.h"
#include "ui/markup_text_box.h"

namespace {

// A word as the test expects it: its text, the palette entry it was coloured
// from (the test palette has red = entry number) and its link (-1 none).
struct expected_word {
  std::string text;
  int palette = 7;
  int link = -1;
};

std::vector<expected_word> words_of(const markup_text_boxst &box) {
  std::vector<expected_word> out;
  for (const markup_wordst &w : box.words) {
    if (w.flags != MARKUP_WORD) {
      out.push_back({"<" + std::to_string(w.flags) + ">", -1, w.link});
      continue;
    }
    out.push_back({w.text, w.red, w.link});
  }
  return out;
}

std::string describe(const std::vector<expected_word> &words) {
  std::string s;
  for (const expected_word &w : words) s += "[" + w.text + " c" + std::to_string(w.palette) + " l" + std::to_string(w.link) + "]";
  return s;
}

TEST(MarkupTextBox, ParsesTheMarkup) {
  scoped_screen screen(20, 5);
  struct parse_case {
    const char *text;
    std::vector<expected_word> words;
  };
  const std::vector<parse_case> cases = {
      {"The [C:4:0:1]goblin[C:7:0:0] flees.", {{"The"}, {"goblin", 12}, {"flees."}}},
      {"[LPAGE:HF:12]Tamsa[/LPAGE], the smith", {{"Tamsa,", 7, 0}, {"the"}, {"smith"}}},
      {"[LPAGE:AB:3:7]the keep[/LPAGE]", {{"the", 7, 0}, {"keep", 7, 0}}},
      {"a[[b]]c", {{"a[b]c"}}},
      {"x [. y", {{"x"}, {"."}, {"y"}}},
      {"[CHAR:65]BC", {{"ABC"}}},
      {"[CHAR:~*]", {{"*"}}},
      {"a[CHAR:32]b c", {{"a b"}, {"c"}}},
      {"[CHAR:0]x", {{"]x"}}},
      {"[FOO]bar", {{"bar"}}},
      {"[FOO:bar]", {{"bar"}}},
      {"one  two ", {{"one"}, {"two"}}},
      {"end]", {{"end"}}},
      {"end[", {{"end"}}},
      {"[C:2:0", {}},  // ends inside a tag
      {"", {{"<2>", -1}}},
      {"a[P]b[R]c[B]d", {{"a"}, {"<4>", -1}, {"b"}, {"<1>", -1}, {"c"}, {"<2>", -1}, {"d"}}},
      // A background of 8 or more reads as bright; colour numbers out of the
      // palette wrap into it.
      {"[C:1:8:0]x [C:-1:0:0]y [C:9:0:1]z", {{"x", 9}, {"y", 7}, {"z", 9}}},
      // A link kind that is not in the table adds no link and keeps the current one.
      {"[LPAGE:HF:1]a [LPAGE:NOPE:2]b[/LPAGE] c", {{"a", 7, 0}, {"b", 7, 0}, {"c"}}},
      // Characters before a link tag with no space join the linked word.
      {"pre[LPAGE:SITE:4]post[/LPAGE]", {{"prepost", 7, 0}}},
  };
  for (const parse_case &c : cases) {
    SCOPED_TRACE(c.text);
    markup_text_boxst box;
    box.parse(c.text);
    const std::vector<expected_word> got = words_of(box);
    ASSERT_EQ(got.size(), c.words.size()) << describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.words[i].text) << i;
      if (c.words[i].palette >= 0) {
        EXPECT_EQ(got[i].palette, c.words[i].palette) << i;
      }
      EXPECT_EQ(got[i].link, c.words[i].link) << i;
    }
  }
}

TEST(MarkupTextBox, KeepsTheLinksTheyName) {
  scoped_screen screen(20, 5);
  markup_text_boxst box;
  box.parse("[LPAGE:HF:12]Tamsa[/LPAGE], the [LPAGE:AB:3:7]keep[/LPAGE] and [LPAGE:ART_IMAGE:5:6]art");
  ASSERT_EQ(box.links.size(), 3u);
  EXPECT_EQ(box.links[0].kind, MARKUP_LINK_HF);
  EXPECT_EQ(box.links[0].id, 12);
  EXPECT_EQ(box.links[0].second_id, -1);
  EXPECT_EQ(box.links[1].kind, MARKUP_LINK_AB);
  EXPECT_EQ(box.links[1].id, 3);
  EXPECT_EQ(box.links[1].second_id, 7);
  EXPECT_EQ(box.links[2].kind, MARKUP_LINK_ART_IMAGE);
  EXPECT_EQ(box.links[2].second_id, 6);
}

TEST(MarkupTextBox, KeyHintsAndVariables) {
  scoped_screen screen(20, 5);
  markup_text_boxst box;
  box.parse("press[KEY:1]now");
  ASSERT_EQ(box.words.size(), 3u);
  EXPECT_EQ(box.words[1].text, enabler.input->key_binding_display(1));
  EXPECT_EQ(box.words[1].red, 10);

  // Without a script context a variable adds nothing; with one, a number joins
  // the characters around it.
  text_list_clear(box);
  box.parse("x[VAR:NAME:GLOBAL:12]y");
  ASSERT_EQ(box.words.size(), 1u);
  EXPECT_EQ(box.words[0].text, "xy");
  script_contextst context;
  text_list_clear(box);
  box.script_context = &context;
  box.parse("x[VAR:NAME:GLOBAL:12]y [VAR:NAME:NOWHERE:A] [VAR:NAME:GLOBAL:RANGE.5.5]");
  ASSERT_EQ(box.words.size(), 3u);
  EXPECT_EQ(box.words[0].text, "x12y");
  EXPECT_EQ(box.words[1].text, "0");
  EXPECT_EQ(box.words[2].text, "5");
}

struct placed {
  std::string text;
  int line;
  int x;
};

TEST(MarkupTextBox, LaysWordsOut) {
  scoped_screen screen(20, 5);
  struct wrap_case {
    const char *text;
    int width;
    std::vector<placed> words;
  };
  const std::vector<wrap_case> cases = {
      {"one[P]two", 20, {{"one", 0, 0}, {"two", 1, 4}}},
      {"one[B]two", 20, {{"one", 0, 0}, {"two", 2, 0}}},
      {"one[R]two", 20, {{"one", 0, 0}, {"two", 1, 0}}},
      // "end" fits, but not with the full stop after it: both go down.
      {"abcd end .", 8, {{"abcd", 0, 0}, {"end", 1, 0}, {".", 1, 3}}},
      {"abcdefghijklmnopqrstuvwxyz1234 next", 20, {{"abcdefghijklmnopqrstuvwxyz1234", 1, 0}, {"next", 2, 0}}},
      {"a b", 20, {{"a", 0, 0}, {"b", 0, 2}}},
  };
  for (const wrap_case &c : cases) {
    SCOPED_TRACE(c.text);
    markup_text_boxst box;
    box.parse(c.text);
    box.wrap(c.width);
    std::vector<placed> got;
    int last = 0;
    for (const markup_wordst &w : box.words) {
      if (w.flags != MARKUP_WORD) {
        EXPECT_EQ(w.line, -1);
        EXPECT_EQ(w.x, -1);
        continue;
      }
      got.push_back({w.text, w.line, w.x});
      last = std::max(last, w.line);
    }
    ASSERT_EQ(got.size(), c.words.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.words[i].text);
      EXPECT_EQ(got[i].line, c.words[i].line) << got[i].text;
      EXPECT_EQ(got[i].x, c.words[i].x) << got[i].text;
    }
    EXPECT_EQ(box.last_line, last);
  }
}

TEST(MarkupTextBox, SameWidthLaysNothingOutAgain) {
  scoped_screen screen(20, 5);
  markup_text_boxst box;
  box.parse("one two");
  box.wrap(20);
  box.parse("three");
  box.wrap(20);
  EXPECT_EQ(box.words.back().line, -1);
  box.wrap(21);
  EXPECT_EQ(box.words.back().line, 0);

  text_list_clear(box);
  EXPECT_TRUE(box.words.empty());
  EXPECT_EQ(box.width, -1);
  EXPECT_EQ(box.last_line, 0);
}

class markup_widget : public ui_fixture {};

// A widget over the box, ten rows by 22 columns from the top-left corner,
// laid out.
struct placed_box_widget {
  fixed_parent parent{{0, 0, 21, 9}};
  widgets::markup_text_box_widget widget;

  explicit placed_box_widget(markup_text_boxst &box) : widget(&box) {
    widget.parent = &parent;
    widget.set_anchor(13);
    widget.arrange();
  }
};

TEST_F(markup_widget, DrawsVisibleWordsInTheirColours) {
  scoped_screen screen(30, 12);
  markup_text_boxst box;
  box.parse("The [LPAGE:SITE:4]keep[/LPAGE] [C:2:0:1]stands");
  placed_box_widget placed(box);
  widgets::markup_text_box_widget &w = placed.widget;
  EXPECT_EQ(box.width, 20);  // two columns for the scroll bar
  w.render(0);
  // The spaces between words are not drawn.
  EXPECT_EQ(seen_row(0, 0, 15), std::string("The\0keep\0stands", 15));
  uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(markup_link_color(MARKUP_LINK_SITE, r, g, b));
  EXPECT_EQ(scoped_screen::cell(4, 0).fg[0], r);
  EXPECT_EQ(scoped_screen::cell(4, 0).fg[1], g);
  EXPECT_EQ(scoped_screen::cell(9, 0).fg[0], 10);  // palette entry 2 + 8

  // Scrolled down by one line, the first line is not drawn.
  text_list_clear(box);
  box.parse("top[R]below");
  w.arrange();
  blank_grids();
  w.scroll_position = 1;
  w.render(0);
  EXPECT_EQ(seen_row(0, 0, 5), std::string("below"));
}

TEST_F(markup_widget, ShowsTheScrollBarOnlyWhenTheTextIsLonger) {
  scoped_screen screen(30, 20);
  for (int last_line : {9, 10}) {
    SCOPED_TRACE(last_line);
    markup_text_boxst box;
    std::string text = "a";
    for (int i = 0; i < last_line; ++i) text += "[R]a";
    box.parse(text);
    placed_box_widget placed(box);  // ten rows
    widgets::markup_text_box_widget &w = placed.widget;
    ASSERT_EQ(box.last_line, last_line);
    w.render(0);
    EXPECT_EQ(w.scrollbar.maximum, last_line == 10 ? 10 : 0);
  }
}

TEST_F(markup_widget, EmptyTextDrawsNothing) {
  scoped_screen screen(30, 12);
  markup_text_boxst box;
  box.parse("");
  placed_box_widget placed(box);
  blank_grids();
  placed.widget.render(0);
  EXPECT_EQ(seen_row(0, 0, 20), std::string(20, '\0'));
}

// The save form written by hand, to forge boxes the game would never write.
void write_box(compressed_filest &f, int32_t word_count, const std::vector<int32_t> &word_links, int32_t link_count,
               const std::vector<int32_t> &link_kinds) {
  f.write_int32(word_count);
  for (int32_t link : word_links) {
    f.write_string("w");
    f.write_byte(1);
    f.write_byte(2);
    f.write_byte(3);
    f.write_int32(link);
    f.write_int32(0);
    f.write_int32(0);
    f.write_int32(0);
  }
  f.write_int32(link_count);
  for (int32_t kind : link_kinds) {
    f.write_int32(kind);
    f.write_int32(1);
    f.write_int32(-1);
  }
}

TEST(MarkupTextBox, RefusesDamagedBoxes) {
  struct damaged_case {
    const char *name;
    int32_t word_count;
    std::vector<int32_t> word_links;
    int32_t link_count;
    std::vector<int32_t> link_kinds;
    bool accepted;
  };
  const std::vector<damaged_case> cases = {
      {"sound", 2, {0, -1}, 1, {MARKUP_LINK_HF}, true},
      {"link index past the links", 1, {1}, 1, {MARKUP_LINK_HF}, false},
      {"negative link index", 1, {-2}, 1, {MARKUP_LINK_HF}, false},
      {"negative link kind", 1, {0}, 1, {-3}, false},
      {"negative word count", -1, {}, 0, {}, false},
      {"negative link count", 0, {}, -4, {}, false},
  };
  for (const damaged_case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "markup_box.dat";
    {
      compressed_filest out;
      ASSERT_TRUE(out.open(path, false));
      write_box(out, c.word_count, c.word_links, c.link_count, c.link_kinds);
      ASSERT_TRUE(out.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(path, true));
    markup_text_boxst box;
    box.parse("left over");
    EXPECT_EQ(box.read_file(in), c.accepted);
    EXPECT_EQ(in.failed(), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(box.words.size(), 2u);
    } else {
      EXPECT_TRUE(box.words.empty());
      EXPECT_TRUE(box.links.empty());
    }
  }
}

// A box whose words name links it does not have, made in memory, draws its
// words in their own colours instead of reading past the links.
TEST_F(markup_widget, OutOfRangeLinksDrawInTheWordsColour) {
  scoped_screen screen(30, 12);
  markup_text_boxst box;
  markup_wordst w;
  w.text = "odd";
  w.red = 33;
  w.link = 5;
  box.words.push_back(w);
  box.links.push_back({-7, 1, -1});
  w.link = 0;
  w.text = "kind";
  box.words.push_back(w);
  placed_box_widget placed(box);
  placed.widget.render(0);
  EXPECT_EQ(scoped_screen::cell(0, 0).fg[0], 33);
  EXPECT_EQ(scoped_screen::cell(4, 0).fg[0], 33);
}

}  // namespace
