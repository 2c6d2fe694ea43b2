// The simulation side: its handling of the main thread's messages, the frame
// rate keys, the typed repeat prefix, the frame-rate meter and counter text.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "app/engine_main.h"
#include "app/sim_thread.h"
#include "input/interface_key_ids.h"

namespace {

// Relies on the ids of the ten digits following one another, so digit_key(3) is three past the id
// for 0.
constexpr int32_t digit_key(int d)
{
    return interface_key::STRING_A048 + d;
}

// The answer is true for a pause and a draw and false for the other messages, even one that
// changes the state. The messages share one engine object, so each expectation builds on those
// before it.
TEST(SimMessages, CarriedOutOnTheSimulationSide)
{
    auto e = std::make_unique<enablerst>();
    uint32_t own_cap = 100;

    // With a cap of 100, the 500 frames asked for are cut to 300, and a second grant on top of the
    // full 300 adds nothing.
    EXPECT_FALSE(apply_sim_message(*e, {SIM_MESSAGE_ADD_FRAMES, 500}, own_cap));
    EXPECT_EQ(e->granted_frames, 300u);  // at most 3 x the cap
    EXPECT_FALSE(apply_sim_message(*e, {SIM_MESSAGE_ADD_FRAMES, 500}, own_cap));
    EXPECT_EQ(e->granted_frames, 300u);

    EXPECT_TRUE(apply_sim_message(*e, {SIM_MESSAGE_PAUSE, 0}, own_cap));
    EXPECT_TRUE(e->sim_paused);
    EXPECT_FALSE(apply_sim_message(*e, {SIM_MESSAGE_RUN, 0}, own_cap));
    EXPECT_FALSE(e->sim_paused);
    EXPECT_EQ(e->granted_frames, 0u);  // run drops every granted frame

    EXPECT_FALSE(apply_sim_message(*e, {SIM_MESSAGE_SET_FPS, 10}, own_cap));
    EXPECT_EQ(own_cap, 10u);
    // The limit follows the new cap: 45 frames are cut to 3 x 10 = 30.
    apply_sim_message(*e, {SIM_MESSAGE_ADD_FRAMES, 45}, own_cap);
    EXPECT_EQ(e->granted_frames, 30u);

    // A draw without a render request only acknowledges.
    EXPECT_TRUE(apply_sim_message(*e, {SIM_MESSAGE_DRAW, 0}, own_cap));
    EXPECT_TRUE(e->draw_durations.empty());
    // An unknown kind of message is ignored, and the 30 granted frames stay.
    EXPECT_FALSE(apply_sim_message(*e, {99, 0}, own_cap));
    EXPECT_EQ(e->granted_frames, 30u);
}

// The second grant would reach 4,000,000 and is cut to 3 x 1,048,576 = 3,145,728; the third
// changes nothing more.
TEST(SimMessages, HugeGrantStaysBoundedByTheUnlimitedCap)
{
    auto e = std::make_unique<enablerst>();
    uint32_t own_cap = 1048576;
    for (int i = 0; i < 3; ++i)
        apply_sim_message(*e, {SIM_MESSAGE_ADD_FRAMES, 2000000}, own_cap);
    EXPECT_EQ(e->granted_frames, 3u * 1048576u);
}

// Small caps still move by a whole frame: 5 goes to 6 or 4, and 1 goes up to 2 but stays at 1 on
// the way down. The largest int32_t stays put on the way up instead of overflowing.
TEST(FrameRateKeys, StepAboutTenPercentAndNeverBelowOne)
{
    struct {
        int32_t cap, up, down;
    } cases[] = {{100, 110, 90}, {5, 6, 4}, {1, 2, 1}, {10, 11, 9}, {INT32_MAX, INT32_MAX, 1932735282}};
    for (const auto &c : cases) {
        EXPECT_EQ(fps_step_up(c.cap), c.up) << c.cap;
        EXPECT_EQ(fps_step_down(c.cap), c.down) << c.cap;
    }
}

// Feeds the sets in turn; answers the repeat count of each.
std::vector<int32_t> run_prefix(const std::vector<interface_key_set> &sets, bool &mode, std::string &text,
                                std::vector<interface_key_set> *fed = nullptr)
{
    std::vector<int32_t> counts;
    // Each set is copied because the call takes keys out of it; what is left is what a screen
    // would be fed. The mode and the text belong to the caller and carry over from one set to the
    // next.
    for (auto keys : sets) {
        counts.push_back(apply_repeat_prefix(keys, mode, text));
        if (fed)
            fed->push_back(keys);
    }
    return counts;
}

// The prefix key turns the mode on, 1 and 2 build the text "12", and the next key takes 12 as its
// count and clears both mode and text.
TEST(RepeatPrefix, DigitsGiveTheRepeatCountOfTheNextKey)
{
    bool mode = false;
    std::string text;
    std::vector<interface_key_set> fed;
    auto counts = run_prefix({{interface_key::PREFIX}, {digit_key(1)}, {digit_key(2)}, {interface_key::SELECT}},
                             mode, text, &fed);
    EXPECT_EQ(counts.back(), 12);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(text.empty());
    // The digits themselves reach no screen.
    EXPECT_TRUE(fed[1].empty());
    EXPECT_TRUE(fed[2].empty());
    EXPECT_EQ(fed[3], interface_key_set{interface_key::SELECT});
}

TEST(RepeatPrefix, CappedAtNinetyNine)
{
    bool mode = false;
    std::string text;
    // The digits would make 150. The cap is applied to the typed text itself, so it reads "99"
    // before any key uses it.
    run_prefix({{interface_key::PREFIX}, {digit_key(1)}, {digit_key(5)}, {digit_key(0)}}, mode, text);
    EXPECT_EQ(text, "99");
    auto counts = run_prefix({{interface_key::SELECT}}, mode, text);
    EXPECT_EQ(counts[0], 99);
}

// An empty text counts as one and leaves the mode on, unlike a typed 0, which gives a count of 0.
// The digits further down rely on the mode still being on.
TEST(RepeatPrefix, WithoutDigitsFeedsOnceAndStaysOn)
{
    bool mode = false;
    std::string text;
    auto counts = run_prefix({{interface_key::PREFIX}, {interface_key::SELECT}}, mode, text);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1}));
    EXPECT_TRUE(mode);
    // The lowest digit counts when several arrive together; a typed 0 repeats nothing.
    run_prefix({{digit_key(7), digit_key(3)}}, mode, text);
    EXPECT_EQ(text, "3");
    mode = true;
    text = "0";
    EXPECT_EQ(run_prefix({{interface_key::SELECT}}, mode, text)[0], 0);
}

TEST(FrameRateMeter, RateFromTheKeptSamples)
{
    std::deque<int32_t> durations;
    int32_t sum = 0, rate = 0;
    uint64_t tick = 0;
    // Ten samples 10 ms apart add up to 100 ms, and 10 x 1000 / 100 gives 100 frames a second.
    for (uint64_t t = 10; t <= 100; t += 10)
        sample_frame_rate(durations, sum, tick, rate, t);
    EXPECT_EQ(rate, 100);
    EXPECT_EQ(sum, 100);

    // Once more than 50 are held, the oldest go while they span over 10 s.
    durations.assign(51, 250);
    // The 51 samples span 12,750 ms, over the limit. One old sample goes and the new 250 comes in,
    // so count and sum end as they began, and the rate is 51,000 / 12,750 = 4.
    sum = 51 * 250;
    tick = 0;
    sample_frame_rate(durations, sum, tick, rate, 250);
    EXPECT_EQ(durations.size(), 51u);
    EXPECT_EQ(sum, 51 * 250);
    EXPECT_EQ(rate, 51 * 1000 / (51 * 250));

    // Weeks between samples (a window hidden for a long time) keep the sum in range.
    durations.clear();
    sum = 0;
    tick = 0;
    // Each gap is 40 days, or 3,456,000,000 ms, which is more than an int32_t holds even before
    // sixty of them are added up.
    for (uint64_t t = 1; t <= 60; ++t)
        sample_frame_rate(durations, sum, tick, rate, t * 40ull * 24 * 3600 * 1000);
    EXPECT_GT(sum, 0);
    EXPECT_GE(rate, 0);
}

// The first number is padded to three places, so the counter keeps its width between 5 and 100.
TEST(FrameRateCounter, RightAlignsTheSimulationRate)
{
    EXPECT_EQ(frame_rate_text(100, 20), "FPS: 100 (20)");
    EXPECT_EQ(frame_rate_text(5, 20), "FPS:   5 (20)");
}

// The program's name and empty arguments are left out, words with a leading dash stay bare, and
// the others are quoted, so that "my world" remains one argument. Each word is followed by a
// blank, even the last.
TEST(CommandLine, ArgumentsJoinedWithQuotesAndTrailingBlanks)
{
    const char *argv[] = {"delvenhall", "-gen", "5", "", "RANDOM"};
    EXPECT_EQ(join_command_line(5, argv), "-gen \"5\" \"RANDOM\" ");
    const char *blanks[] = {"delvenhall", "-gen", "1", "my world"};
    EXPECT_EQ(join_command_line(4, blanks), "-gen \"1\" \"my world\" ");
    const char *none[] = {"delvenhall"};
    EXPECT_EQ(join_command_line(1, none), "");
}

} // namespace
