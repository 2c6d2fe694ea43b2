#include <string>

#include "input/interface_key_ids.h"
#include "support/ui_fixture.h"
#include "ui/text_entry.h"
#include "ui/textbox.h"

namespace {

using text_entry = ui_fixture;

TEST_F(text_entry, typed_characters_by_flags) {
  struct typing_case {
    const char *before;
    int32_t max_length;
    uint32_t flags;
    const char *typed;
    const char *after;
    bool changed;
  };
  const typing_case cases[] = {
      {"abcd", 5, TEXT_ENTRY_LOWER, "xyz", "abcdx", true},
      {"", 10, TEXT_ENTRY_LOWER | TEXT_ENTRY_TO_UPPER, "ab1", "AB", true},
      {"", 10, TEXT_ENTRY_DIGITS, "a1 ", "1", true},
      {"", 10, TEXT_ENTRY_NO_PATH_CHARS | TEXT_ENTRY_LOWER, "a:b", "ab", true},
      {"", 10, TEXT_ENTRY_NO_PATH_CHARS | TEXT_ENTRY_ANY, "a/b*c", "abc", true},
      {"", 10, 0, "Q\nZ", "Q\n", true},  // capitals and a newline always; a newline ends
      {"", 10, 0, "q", "", false},
      {"abcde", 5, TEXT_ENTRY_ANY, "x", "abcde", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    std::string text = c.before;
    ui_key_set keys = {interface_key::CURSOR_UP};
    EXPECT_EQ(edit_text_field(text, c.max_length, c.flags, keys, c.typed), c.changed);
    EXPECT_EQ(text, c.after);
    EXPECT_TRUE(keys.empty());  // every key of the frame went to the field
  }
}

TEST_F(text_entry, backspace_and_finishing_keys) {
  std::string text = "ab";
  ui_key_set keys = {interface_key::STRING_A000, interface_key::CURSOR_UP};
  EXPECT_TRUE(edit_text_field(text, 10, TEXT_ENTRY_ANY, keys, "x"));
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(keys.empty());

  // Backspace on an empty text falls through to the typed characters.
  text.clear();
  keys = {interface_key::STRING_A000};
  EXPECT_TRUE(edit_text_field(text, 10, TEXT_ENTRY_ANY, keys, "x"));
  EXPECT_EQ(text, "x");

  // SELECT finishes without adding; the key stays unless flag 0x40 asks.
  keys = {interface_key::SELECT};
  EXPECT_FALSE(edit_text_field(text, 10, TEXT_ENTRY_ANY, keys, "y"));
  EXPECT_EQ(text, "x");
  EXPECT_EQ(keys, ui_key_set{interface_key::SELECT});
  keys = {interface_key::LEAVESCREEN, interface_key::CURSOR_UP};
  EXPECT_FALSE(edit_text_field(text, 10, TEXT_ENTRY_ANY | TEXT_ENTRY_EAT_FINISH_KEYS, keys, ""));
  EXPECT_EQ(keys, ui_key_set{interface_key::CURSOR_UP});
}

TEST_F(text_entry, textbox_focus) {
  probe_screenst *s = open_screen();
  auto a = s->widget_container.add_child<widgets::textbox>(48, TEXT_ENTRY_ANY);
  auto b = s->widget_container.add_child<widgets::textbox>(10, TEXT_ENTRY_ANY);
  EXPECT_GE(a->min_width, 54);
  EXPECT_EQ(a->min_height, 3);
  a->rect = {0, 0, 53, 2};
  b->rect = {0, 10, 15, 12};
  b->bound_keys = {interface_key::CURSOR_UP};

  ui_key_set keys;
  click_at(60, 30);  // outside both: nothing focused
  s->widget_container.feed(keys);
  EXPECT_EQ(gview.focused_textbox, nullptr);

  click_at(3, 1);
  s->widget_container.feed(keys);
  EXPECT_EQ(gview.focused_textbox, a.get());
  EXPECT_TRUE(enabler.mouse_left_click);  // left pending for the widget under the mouse

  keys = {interface_key::CURSOR_UP};
  enabler.mouse_left_click = false;
  s->widget_container.feed(keys);
  EXPECT_EQ(gview.focused_textbox, b.get());
  EXPECT_TRUE(keys.empty());

  click_at(60, 30);  // outside the focused box: focus dropped
  s->widget_container.feed(keys);
  EXPECT_EQ(gview.focused_textbox, nullptr);

  a->focus();
  s->widget_container.remove_child(a.get());
  a.reset();
  EXPECT_EQ(gview.focused_textbox, nullptr);
}

}  // namespace
