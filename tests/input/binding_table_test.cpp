/*
 * Exercises the in-memory table that ties inputs to commands. The first test pins down how
 * input_matchst values are ordered; the later ones add, remove and look up pairs through the
 * fixture's input object, or through a new enabler_inputst where key capture is tested. Capture
 * runs in a set order: start, collect inputs, stop, then bind what was collected.
 */
#include <gtest/gtest.h>

#include "support/input_fixture.h"

namespace {

using binding_table = input_test;

TEST_F(binding_table, inputs_order_by_modifiers_kind_then_value)
{
    // Modifiers are compared first, so 500 without any sorts before 1 with shift.
    EXPECT_LT(key_input(500), key_input(1, MODIFIER_SHIFT));
    EXPECT_LT((input_matchst{INPUT_KIND_KEY, 0, 500}), (input_matchst{INPUT_KIND_BUTTON, 0, 1}));
    EXPECT_LT(key_input(-5), key_input(3));
    // Buttons are told apart by their low 8 bits only.
    EXPECT_EQ((input_matchst{INPUT_KIND_BUTTON, 0, 4}), (input_matchst{INPUT_KIND_BUTTON, 0, 0x104}));
    // The low 8 bits are 0 for 0x200 and 255 for 0x1FF, so the larger number sorts first.
    EXPECT_LT((input_matchst{INPUT_KIND_BUTTON, 0, 0x200}), (input_matchst{INPUT_KIND_BUTTON, 0, 0x1FF}));
    // For kind 9 the value takes no part in the comparison, so 1 and 2 count as equal.
    EXPECT_EQ((input_matchst{9, 0, 1}), (input_matchst{9, 0, 2}));
}

TEST_F(binding_table, unbind_removes_every_equal_pair_of_that_key_only)
{
    input.add_binding(key_input('a'), interface_key::SELECT);
    // The repeat matters: an unbind that stopped at the first match would leave SELECT on 'a'.
    input.add_binding(key_input('a'), interface_key::SELECT);
    input.add_binding(key_input('a'), interface_key::LEAVESCREEN);
    input.add_binding(key_input('b'), interface_key::SELECT);
    input.unbind_input(interface_key::SELECT, key_input('a'));
    EXPECT_EQ(input.keys_bound_to(key_input('a')), interface_key_set{interface_key::LEAVESCREEN});
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "b");
}

TEST_F(binding_table, clear_empties_bindings_but_keeps_repeat_modes)
{
    input.add_binding(key_input('a'), interface_key::SELECT);
    input.repeat_mode_entry(interface_key::SELECT) = REPEAT_FAST;
    input.clear_bindings();
    EXPECT_TRUE(input.key_bindings.empty());
    EXPECT_EQ(input.get_repeat_mode(interface_key::SELECT), REPEAT_FAST);
    testing::internal::CaptureStdout();
    EXPECT_EQ(input.key_binding_display(interface_key::SELECT), "?");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(input.get_repeat_mode(interface_key::LEAVESCREEN), REPEAT_NOT);
}

TEST_F(binding_table, captured_inputs_bind_by_preferred_kind)
{
    const input_matchst a = key_input('a', MODIFIER_SHIFT);
    const input_matchst b4{INPUT_KIND_BUTTON, 0, 4};
    const input_matchst b5{INPUT_KIND_BUTTON, 0, 5};
    struct {
        int32_t preferred;
        std::vector<input_matchst> bound;
    } cases[] = {
        {INPUT_KIND_BUTTON, {b4, b5}},
        {INPUT_KIND_WHEEL, {a}},
        {INPUT_KIND_KEY, {a}},
    };
    for (const auto &c : cases) {
        enabler_inputst fresh;
        fresh.start_key_capture();
        // Filled directly in place of real events. The list must outlive stop_key_capture(),
        // because the bind below still draws on it.
        fresh.captured_inputs = {a, b4, b5};
        auto list = fresh.stop_key_capture();
        EXPECT_FALSE(fresh.key_capture_active);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0], (std::pair<int32_t, std::string>{INPUT_KIND_KEY, "A"}));
        EXPECT_EQ(list[2], (std::pair<int32_t, std::string>{INPUT_KIND_BUTTON, "Button 5"}));
        // Captured inputs of the preferred kind are all bound, here both buttons. With no wheel
        // input captured, the key 'a' is bound instead.
        fresh.bind_captured_input(c.preferred, interface_key::SELECT);
        std::vector<input_matchst> bound;
        for (const auto &[in, key] : fresh.key_bindings)
            bound.push_back(in);
        EXPECT_EQ(bound, c.bound) << c.preferred;
    }
    enabler_inputst empty;
    empty.start_key_capture();
    empty.bind_captured_input(INPUT_KIND_KEY, interface_key::SELECT);
    EXPECT_TRUE(empty.key_bindings.empty());
}

} // namespace
