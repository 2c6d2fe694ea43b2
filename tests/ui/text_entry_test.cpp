#include <string>
#include <vector>

#include "audio/sound_events.h"
#include "core/code_page.h"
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
      // Typed text arrives as UTF-8 and is stored in code page 437.
      {"", 10, TEXT_ENTRY_ANY, "\xC3\xA9t\xC3\xA9", "\x82t\x82", true},  // "été"
      {"", 10, TEXT_ENTRY_ANY, "\xE2\x82\xAC" "1", "1", true},                 // no euro sign
      {"", 10, TEXT_ENTRY_LOWER, "\xC3\xB1" "a", "a", true},  // accents need "every character"
      {"ab", 3, TEXT_ENTRY_ANY, "\xC3\xB1\xC3\xB1", "ab\xA4", true},  // one character, not two bytes
      {"", 10, TEXT_ENTRY_ANY, "\xC3(\xA9", "(", true},  // malformed bytes are dropped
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

TEST(code_page, utf8_to_cp437) {
  struct conversion_case {
    const char *utf8;
    const char *cp437;
  };
  const conversion_case cases[] = {
      {"plain text\n", "plain text\n"},
      {"\xC3\x87\xC3\xBC\xC2\xA0", "\x80\x81\xFF"},      // first and last of the upper half
      {"\xE2\x96\x91\xE2\x96\x88", "\xB0\xDB"},           // shade and block glyphs
      {"\xCE\xB1\xE2\x88\x9E", "\xE0\xEC"},                // alpha, infinity
      {"\xF0\x9F\x98\x80x", "x"},                            // no such glyph
      {"\xC0\xAFx", "x"},                                      // overlong form refused
      {"\xED\xA0\x80x", "x"},                                 // surrogate refused
      {"\xE2\x82", ""},                                        // cut short
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8_to_cp437(c.utf8), std::string(c.cp437));
  }
}

TEST_F(text_entry, finishing_plays_the_end_sound_in_adventure_mode_only) {
  std::vector<int32_t> played;
  set_sound_event_player([&](int32_t id) { played.push_back(id); });
  std::string text = "x";
  for (int32_t mode : {GAMEMODE_NONE, GAMEMODE_ADVENTURE}) {
    gamemode = mode;
    ui_key_set keys = {interface_key::SELECT};
    edit_text_field(text, 10, TEXT_ENTRY_ANY, keys, "");
  }
  set_sound_event_player(nullptr);
  EXPECT_EQ(played, std::vector<int32_t>{SOUND_EVENT_TEXT_ENTRY_DONE});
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
