/*
 * Drives the input object with synthetic SDL events and made-up clock times and checks which
 * interface keys come out, and when. An event goes in through handle_input_event, bindings turn it
 * into pending keys, and take_due_keys(now) hands over one due batch per call until it returns an
 * empty one. run() plays that frame loop and records the batches with their times. It also
 * advances the frame count, because the first repeat of a held key depends on frames as well as on
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/init.h"
#include "support/input_fixture.h"

namespace {

constexpr int32_t X = interface_key::SELECT;
constexpr int32_t Y = interface_key::LEAVESCREEN;

struct deliveryst {
    uint64_t at;
    interface_key_set keys;
    bool operator==(const deliveryst &o) const { return at == o.at && keys == o.keys; }
};

std::ostream &operator<<(std::ostream &os, const deliveryst &d)
{
    os << d.at << ":{";
    for (int32_t k : d.keys)
        os << k << ' ';
    return os << '}';
}

// Key timing settings of the global settings object, restored afterwards.
class key_dispatch : public input_test {
protected:
    void SetUp() override
    {
        input_test::SetUp();
        saved[0] = init.key_hold_ms;
        saved[1] = init.key_repeat_ms;
        saved[2] = init.key_repeat_accel_start;
        saved[3] = init.key_repeat_accel_limit;
        // Both delays are equal here, so tests that leave them alone see repeats at 150, 300 and
        // so on. Acceleration starts late enough that the expected times in those tests stay
        // evenly spaced.
        init.key_hold_ms = 150;
        init.key_repeat_ms = 150;
        init.key_repeat_accel_start = 10;
        init.key_repeat_accel_limit = 1;
    }
    void TearDown() override
    {
        init.key_hold_ms = saved[0];
        init.key_repeat_ms = saved[1];
        init.key_repeat_accel_start = saved[2];
        init.key_repeat_accel_limit = saved[3];
    }

    // Frame steps from `from` up to (not including) `until`, `step` ms apart,
    // taking every due batch the way the frame step does.
    std::vector<deliveryst> run(uint64_t from, uint64_t until, uint64_t step)
    {
        // Several batches can be due in one frame, so the inner loop takes them until an empty set
        // comes back. The frame count goes up only after that.
        std::vector<deliveryst> got;
        for (uint64_t now = from; now < until; now += step) {
            for (;;) {
                interface_key_set keys = input.take_due_keys(now);
                if (keys.empty())
                    break;
                got.push_back({now - base, keys});
            }
            ++frames;
        }
        return got;
    }

    void bind(SDL_Keycode sym, int32_t key, int32_t mode, uint8_t modifiers = 0)
    {
        input.add_binding(key_input(sym, modifiers), key);
        // The mode belongs to the interface key and not to the binding, so a second bind() of the
        // same key with another mode changes it for both inputs.
        input.repeat_mode_entry(key) = mode;
    }

    int32_t saved[4] = {};
    uint64_t base = 0;
};

// The times at which a key of the given repeat mode, pressed at 0 and released
// at `release_at`, is delivered in one second at 100 frames per second.
std::vector<uint64_t> held_key_deliveries(int32_t mode, uint64_t release_at)
{
    enabler_inputst fresh;
    int32_t count = 0;
    fresh.frame_counter = &count;
    fresh.add_binding(key_input(SDLK_a), X);
    fresh.repeat_mode_entry(X) = mode;
    fresh.handle_input_event(key_event(true, SDLK_a), 0);
    std::vector<uint64_t> times;
    for (uint64_t now = 0; now < 1000; now += 10, ++count) {
        // The release is handled before the frame takes its keys. It is sent only on an exact
        // match, so release_at has to be a multiple of 10 below 1000, or the key stays down.
        if (now == release_at)
            fresh.handle_input_event(key_event(false, SDLK_a), now);
        while (!fresh.take_due_keys(now).empty())
            times.push_back(now);
    }
    return times;
}

TEST_F(key_dispatch, repeat_modes_at_100_fps)
{
    struct {
        int32_t mode;
        std::vector<uint64_t> times;
    } cases[] = {
        {REPEAT_NOT, {0}},
        {REPEAT_SLOW, {0, 150, 300, 450}},
        {REPEAT_FAST, {0, 150, 300, 450}},
    };
    for (const auto &c : cases) {
        std::vector<uint64_t> times = held_key_deliveries(c.mode, 500);
        EXPECT_EQ(times, c.times) << c.mode;
    }
}

// The hold delay comes once, before the first repeat of a delayed key; every
// later repeat, and every repeat of a fast key, waits the repeat delay. With the
// two delays apart (either way round), using one for the other shifts every time.
TEST_F(key_dispatch, hold_delay_comes_once_then_the_repeat_delay)
{
    // With hold 100 and repeat 500, the slow key comes at 0, 100 and 100 + 500 = 600, and the next
    // would be 1100. The fast key comes at 0 and 500; its 1000 is past the release at 950.
    struct {
        int32_t hold_ms, repeat_ms, mode;
        std::vector<uint64_t> times;
    } cases[] = {
        {500, 100, REPEAT_SLOW, {0, 500, 600, 700, 800, 900}},
        {500, 100, REPEAT_FAST, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}},
        {100, 500, REPEAT_SLOW, {0, 100, 600}},
        {100, 500, REPEAT_FAST, {0, 500}},
        {500, 100, REPEAT_NOT, {0}},
    };
    for (const auto &c : cases) {
        init.key_hold_ms = c.hold_ms;
        init.key_repeat_ms = c.repeat_ms;
        std::vector<uint64_t> times = held_key_deliveries(c.mode, 950);
        EXPECT_EQ(times, c.times) << "hold " << c.hold_ms << " repeat " << c.repeat_ms << " mode " << c.mode;
    }
}

TEST_F(key_dispatch, first_repeat_waits_three_frames)
{
    // At 10 fps the repeat due at 150 ms comes only two frames after the press.
    bind(SDLK_a, X, REPEAT_SLOW);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    // The frame at 200 is the first after the due time 150 but only two frames from the press, so
    // it delivers nothing. Delivery at 400 and not 300 fits a repeat put off to 200 + 150 = 350.
    // From 400 the next is due at 550, which the frame at 600 takes.
    EXPECT_EQ(run(0, 700, 100), (std::vector<deliveryst>{{0, {X}}, {400, {X}}, {600, {X}}}));
}

TEST_F(key_dispatch, press_released_before_the_frame_is_delivered_once)
{
    bind(SDLK_a, X, REPEAT_FAST);
    // Both events arrive before a frame has run, so the pending press must survive its own
    // release, while the release still prevents repeats.
    input.handle_input_event(key_event(true, SDLK_a), 0);
    input.handle_input_event(key_event(false, SDLK_a), 0);
    EXPECT_EQ(run(0, 1000, 10), (std::vector<deliveryst>{{0, {X}}}));
    EXPECT_TRUE(input.held_inputs.empty());
}

TEST_F(key_dispatch, keys_bound_to_one_input_arrive_together)
{
    bind(SDLK_a, X, REPEAT_NOT);
    bind(SDLK_a, Y, REPEAT_NOT);
    bind(SDLK_b, interface_key::OPTIONS, REPEAT_NOT);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    input.handle_input_event(key_event(true, SDLK_b), 0);
    input.handle_input_event(key_event(true, SDLK_c), 0);  // unbound: nothing
    // Two keys from one press form one batch, but a second press at the same time gets a batch of
    // its own, in the order of the presses.
    EXPECT_EQ(run(0, 10, 10), (std::vector<deliveryst>{{0, {X, Y}}, {0, {interface_key::OPTIONS}}}));
}

TEST_F(key_dispatch, sdl_key_repeats_are_ignored)
{
    bind(SDLK_a, X, REPEAT_NOT);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    input.handle_input_event(key_event(true, SDLK_a, true), 5);
    EXPECT_EQ(run(0, 100, 10), (std::vector<deliveryst>{{0, {X}}}));
}

TEST_F(key_dispatch, shift_turns_a_held_key_into_shift_key)
{
    bind(SDLK_a, X, REPEAT_FAST);
    bind(SDLK_a, Y, REPEAT_NOT, MODIFIER_SHIFT);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    EXPECT_EQ(run(0, 10, 10), (std::vector<deliveryst>{{0, {X}}}));
    input.handle_input_event(key_event(true, SDLK_LSHIFT), 50);
    EXPECT_EQ(input.modifier_state, MODIFIER_SHIFT);
    // The key is still down, so pressing Shift delivers the Shift binding at once, at 50. The
    // repeats of X at 150 and 300 must be gone, and Y does not repeat.
    EXPECT_EQ(run(50, 400, 10), (std::vector<deliveryst>{{50, {Y}}}));
    // Shift went down on the left and is released on the right; the modifier must clear all the
    // same.
    input.handle_input_event(key_event(false, SDLK_RSHIFT), 400);
    EXPECT_EQ(input.modifier_state, 0);
    std::vector<deliveryst> after = run(400, 560, 10);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), (deliveryst{400, {X}}));
}

TEST_F(key_dispatch, wheel_of_n_clicks_scrolls_exactly_n_steps)
{
    // The bindings hold 1 or -1 whatever the click count of an event: the direction picks the
    // binding, and the count gives the number of steps.
    input.add_binding({INPUT_KIND_WHEEL, 0, 1}, interface_key::CONTEXT_SCROLL_UP);
    input.add_binding({INPUT_KIND_WHEEL, 0, -1}, interface_key::CONTEXT_SCROLL_DOWN);
    struct {
        int32_t clicks;
        bool flipped;
        int32_t key;
    } cases[] = {
        {1, false, interface_key::CONTEXT_SCROLL_UP},   {3, false, interface_key::CONTEXT_SCROLL_UP},
        {4, false, interface_key::CONTEXT_SCROLL_UP},   {7, false, interface_key::CONTEXT_SCROLL_UP},
        {-2, false, interface_key::CONTEXT_SCROLL_DOWN}, {2, true, interface_key::CONTEXT_SCROLL_DOWN},
    };
    for (const auto &c : cases) {
        for (uint64_t step : {1, 10, 100}) {
            input.reset_input_state();
            input.handle_input_event(wheel_event(c.clicks, c.flipped), 0);
            // One step comes per frame, whatever the frame length: 3 clicks with 10 ms frames
            // arrive at 0, 10 and 20. Thirty frames leave room after the largest case, 7 clicks,
            // for a surplus step to show.
            std::vector<deliveryst> got = run(0, 30 * step, step);
            std::vector<deliveryst> want;
            for (int i = 0; i < std::abs(c.clicks); ++i)
                want.push_back({i * step, {c.key}});
            EXPECT_EQ(got, want) << c.clicks << " clicks, " << step << " ms frames";
            EXPECT_TRUE(input.held_inputs.empty());
        }
    }
}

TEST_F(key_dispatch, an_unbound_wheel_does_not_scroll_when_shift_comes_later)
{
    input.add_binding({INPUT_KIND_WHEEL, MODIFIER_SHIFT, 1}, interface_key::CONTEXT_SCROLL_PAGEUP);
    // Were this unmatched turn kept as a held input, the Shift press at 5 would turn it into the
    // bound Shift+wheel, just as it does with a held key.
    input.handle_input_event(wheel_event(1), 0);
    input.handle_input_event(key_event(true, SDLK_LSHIFT), 5);
    EXPECT_TRUE(run(0, 100, 10).empty());
    EXPECT_TRUE(input.held_inputs.empty());
}

TEST_F(key_dispatch, window_event_reset_stops_everything)
{
    bind(SDLK_a, X, REPEAT_FAST, MODIFIER_CTRL);
    input.handle_input_event(key_event(true, SDLK_LCTRL), 0);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    EXPECT_EQ(run(0, 10, 10), (std::vector<deliveryst>{{0, {X}}}));
    input.reset_input_state();
    EXPECT_EQ(input.modifier_state, 0);
    EXPECT_EQ(input.input_serial, 0);
    EXPECT_TRUE(run(10, 1000, 10).empty());
    // The release of a key pressed before the reset can still arrive later; it finds no held input
    // and must not create one.
    input.handle_input_event(key_event(false, SDLK_a), 1000);
    EXPECT_TRUE(input.held_inputs.empty());
}

TEST_F(key_dispatch, closing_the_window_asks_for_the_main_menu)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle_input_event(quit, 7);
    EXPECT_EQ(run(7, 8, 1), (std::vector<deliveryst>{{7, {interface_key::OPTIONS}}}));
}

TEST_F(key_dispatch, capture_takes_presses_instead_of_bindings)
{
    bind(SDLK_a, X, REPEAT_FAST);
    input.start_key_capture();
    // A modifier alone is not captured; it is added to the presses that follow, here to both the
    // key and the button.
    input.handle_input_event(key_event(true, SDLK_LSHIFT), 0);
    EXPECT_TRUE(input.captured_inputs.empty());
    input.handle_input_event(key_event(true, SDLK_a), 0);
    input.handle_input_event(button_event(true, 4), 0);
    EXPECT_EQ(run(0, 500, 10), (std::vector<deliveryst>{{0, {interface_key::KEYBINDING_COMPLETE}},
                                                        {0, {interface_key::KEYBINDING_COMPLETE}}}));
    EXPECT_EQ(input.captured_inputs, (std::vector<input_matchst>{key_input(SDLK_a, MODIFIER_SHIFT),
                                                                  {INPUT_KIND_BUTTON, MODIFIER_SHIFT, 4}}));
}

TEST_F(key_dispatch, repeat_accelerates_past_the_start_count)
{
    init.key_repeat_accel_start = 2;
    init.key_repeat_accel_limit = 4;
    bind(SDLK_a, X, REPEAT_FAST);
    input.handle_input_event(key_event(true, SDLK_a), 0);
    std::vector<deliveryst> got = run(0, 440, 1);
    // The first two gaps are 150 ms. Past the start count of 2 the gap is 150 / (sqrt(17) - 3),
    // about 133.6 and cut to 133, which gives 433 in place of 450. Steps of 1 ms are needed to see
    // that exact time.
    const uint64_t fourth = 300 + uint64_t(150 / (std::sqrt(17.0) - 3));
    EXPECT_EQ(fourth, 433u);
    EXPECT_EQ(got, (std::vector<deliveryst>{{0, {X}}, {150, {X}}, {300, {X}}, {fourth, {X}}}));
}

TEST_F(key_dispatch, due_times_do_not_wrap_in_a_long_run)
{
    bind(SDLK_a, X, REPEAT_SLOW);
    bind(SDLK_b, Y, REPEAT_NOT);
    // The first two runs cross 2^31 and 2^32 after 100 ms, where a signed or unsigned 32-bit time
    // would wrap. The third starts at 40 days, 3456000000 ms, beyond the signed range from the
    // outset.
    const uint64_t starts[] = {(1ull << 31) - 100, (1ull << 32) - 100, 40ull * 24 * 3600 * 1000};
    for (uint64_t start : starts) {
        input.reset_input_state();
        base = start;
        input.handle_input_event(key_event(true, SDLK_a), start);
        std::vector<deliveryst> got = run(start, start + 200, 10);
        // A later press must not overtake the pending repeat either.
        input.handle_input_event(key_event(true, SDLK_b), start + 200);
        std::vector<deliveryst> more = run(start + 200, start + 350, 10);
        got.insert(got.end(), more.begin(), more.end());
        EXPECT_EQ(got, (std::vector<deliveryst>{{0, {X}}, {150, {X}}, {200, {Y}}, {300, {X}}})) << start;
        input.handle_input_event(key_event(false, SDLK_a), start + 350);
        input.handle_input_event(key_event(false, SDLK_b), start + 350);
    }
}

TEST_F(key_dispatch, recording_keeps_played_and_macro_keys_out)
{
    bind(SDLK_a, X, REPEAT_NOT);
    bind(SDLK_b, Y, REPEAT_NOT);
    bind(SDLK_b, interface_key::OPTIONS, REPEAT_NOT);
    bind(SDLK_r, interface_key::RECORD_MACRO, REPEAT_NOT);
    input.macro_recording = true;
    for (SDL_Keycode k : {SDLK_a, SDLK_r, SDLK_b}) {
        input.handle_input_event(key_event(true, k), 0);
        input.handle_input_event(key_event(false, k), 0);
    }
    pending_key_eventst played;
    played.key = interface_key::D_PAUSE;
    played.serial = 1000;
    played.from_macro = true;
    input.pending_key_events.insert(played);
    run(0, 10, 10);
    // A recorded batch becomes one group, so the two keys of b stay together. The record key and
    // the played key leave no empty group behind.
    EXPECT_EQ(input.active_macro, (key_macro{{X}, {Y, interface_key::OPTIONS}}));
}

} // namespace
