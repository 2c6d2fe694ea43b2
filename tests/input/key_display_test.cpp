/*
 * Checks the texts shown to the player: input_match_display words one input, and
 * key_binding_display picks one of the texts registered for an interface key, or gives "?" and a
 * line on standard output when there is none.
 */
#include <gtest/gtest.h>

#include "support/input_fixture.h"

namespace {

using key_display = input_test;

TEST_F(key_display, inputs_read_as_the_player_knows_them)
{
    // Shift turns a letter into its capital only when it is the sole modifier; with Ctrl it is
    // dropped, while 1 and F1 keep it. Button 0x104 reads as 4, its low byte. A wheel value has to
    // be positive to read as up, so 0 is down.
    const std::pair<input_matchst, const char *> cases[] = {
        {key_input(97, MODIFIER_SHIFT), "A"},
        {key_input(97, MODIFIER_SHIFT | MODIFIER_CTRL), "Ctrl+a"},
        {key_input(97, MODIFIER_CTRL), "Ctrl+a"},
        {key_input(97), "a"},
        {key_input('1', MODIFIER_SHIFT), "Shift+1"},
        {key_input(0x4000003A, MODIFIER_SHIFT | MODIFIER_CTRL | MODIFIER_ALT), "Shift+Ctrl+Alt+F1"},
        {key_input(300), "SDL+300"},
        {key_input(300, MODIFIER_ALT), "Alt+SDL+300"},
        {{INPUT_KIND_BUTTON, MODIFIER_CTRL, 4}, "Ctrl+Button 4"},
        {{INPUT_KIND_BUTTON, 0, 0x104}, "Button 4"},
        {{INPUT_KIND_WHEEL, 0, 1}, "Mousewheel up"},
        {{INPUT_KIND_WHEEL, 0, -3}, "Mousewheel down"},
        {{INPUT_KIND_WHEEL, 0, 0}, "Mousewheel down"},
        {{7, MODIFIER_ALT, 1}, "Alt+"},
    };
    for (const auto &[in, text] : cases)
        EXPECT_EQ(input_match_display(in), text) << text;
    EXPECT_EQ(modifier_prefix_text(0), "");
}

TEST_F(key_display, shortest_text_is_shown_ties_bytewise)
{
    // F9 beats F10 by length. Up and F9 are equally long, so the smaller first byte, F before U,
    // decides.
    struct {
        std::vector<std::string> texts;
        const char *shown;
    } cases[] = {
        {{"Ctrl+F1", "F9", "z"}, "z"},
        {{"F10", "F9"}, "F9"},
        {{"Up", "F9"}, "F9"},
    };
    for (const auto &c : cases) {
        enabler_inputst fresh;
        for (const auto &t : c.texts)
            fresh.add_key_display(interface_key::SELECT, t);
        EXPECT_EQ(fresh.key_binding_display(interface_key::SELECT), c.shown);
    }
}

TEST_F(key_display, unbound_key_shows_question_mark_and_says_so)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "?");
    // 963 has no token, so its message ends in an empty name.
    EXPECT_EQ(input.key_binding_display(963), "?");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Missing binding displayed: SELECT\nMissing binding displayed: \n");
}

TEST_F(key_display, unbinding_keeps_a_text_another_binding_still_shows)
{
    // Shift+Ctrl+a and Ctrl+a both read "Ctrl+a".
    input.add_binding(key_input(97, MODIFIER_CTRL), interface_key::SELECT);
    input.add_binding(key_input(97, MODIFIER_CTRL | MODIFIER_SHIFT), interface_key::SELECT);
    // The shared text may go only with the last binding that shows it.
    input.unbind_input(interface_key::SELECT, key_input(97, MODIFIER_CTRL));
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "Ctrl+a");
    input.unbind_input(interface_key::SELECT, key_input(97, MODIFIER_CTRL | MODIFIER_SHIFT));
    testing::internal::CaptureStdout();
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "?");
    testing::internal::GetCapturedStdout();
}

} // namespace
