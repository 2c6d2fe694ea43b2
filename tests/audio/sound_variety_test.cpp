// The start-up audio values: pan zones, the run's reverb level, low-pass gains
// and the wing and footstep throttles.
#include <gtest/gtest.h>

#include "audio/sound_variety.h"

namespace {

using namespace std::chrono_literals;

TEST(sound_variety, pans_stay_in_their_zones_and_no_zone_comes_three_times_running)
{
    // A fixed seed makes the run repeatable. The zone history is shared state, so it is cleared to
    // keep earlier picks from steering the first ones here.
    seed_audio_random(7);
    recent_pan_zones().clear();
    std::vector<int32_t> zones;
    for (int i = 0; i < 2000; ++i) {
        const int32_t p = pick_pan_percent();
        const bool in_zone = (p >= -70 && p <= -50) || (p >= -10 && p <= 10) || (p >= 50 && p <= 70);
        ASSERT_TRUE(in_zone) << p;
        // The zones are numbered 0 for left, 1 for centre and 2 for right. They lie far apart, so
        // cutting at -30 and 30 cannot misplace a pan that passed the check above.
        zones.push_back(p < -30 ? 0 : p > 30 ? 2 : 1);
        ASSERT_LE(recent_pan_zones().size(), 2u);
        EXPECT_EQ(recent_pan_zones().back(), zones.back());
    }
    for (size_t i = 2; i < zones.size(); ++i)
        ASSERT_FALSE(zones[i] == zones[i - 1] && zones[i] == zones[i - 2]) << i;
    // After two centre pans the next is never in the centre.
    for (int i = 0; i < 200; ++i) {
        // The history is set again in each round because the pick itself adds to it.
        recent_pan_zones() = {1, 1};
        const int32_t p = pick_pan_percent();
        ASSERT_FALSE(p >= -10 && p <= 10);
    }
}

TEST(sound_variety, start_up_values)
{
    const float reverb = startup_reverb_level();
    EXPECT_GE(reverb, 0.0f);
    EXPECT_LE(reverb, 10.0f);
    EXPECT_EQ(reverb, float(int32_t(reverb)));
    EXPECT_EQ(startup_reverb_level(), reverb);  // once per run
    EXPECT_EQ(current_low_pass_environment(), 1);

    // No gain checked below is negative, so a call that did not fill in the value would show.
    float gain = -1;
    EXPECT_TRUE(low_pass_gain(0, gain));
    EXPECT_FLOAT_EQ(gain, 0.20f);
    EXPECT_TRUE(low_pass_gain(1, gain));
    EXPECT_FLOAT_EQ(gain, 1.0f);
    EXPECT_TRUE(low_pass_gain(2, gain));
    EXPECT_FLOAT_EQ(gain, 0.42f);
    EXPECT_FALSE(low_pass_gain(3, gain));

    for (int i = 0; i < 100; ++i) {
        const int32_t n = randomIntInRange(-3, 3);
        ASSERT_TRUE(n >= -3 && n <= 3);
    }
}

TEST(sound_variety, wing_and_footstep_sounds_are_throttled_on_their_own_clocks)
{
    const auto start = std::chrono::steady_clock::now();
    // The reset counts as a sound at start. A wing sound 100 ms after the last accepted one is
    // refused and one 150 ms after is accepted: 350 passes because the refused call at 300 did not
    // restart the wait from 200.
    reset_sound_throttles(start);
    EXPECT_FALSE(accept_wing_sound(start + 100ms));
    EXPECT_TRUE(accept_wing_sound(start + 200ms));
    EXPECT_FALSE(accept_wing_sound(start + 300ms));
    EXPECT_TRUE(accept_wing_sound(start + 350ms));

    // Footsteps and sweetened footsteps share a clock; wings keep theirs.
    EXPECT_TRUE(accept_footstep_sound(start + 400ms));
    EXPECT_FALSE(accept_footstep_sound(start + 500ms));
    // Wings last sounded at 350, so 500 is 150 ms later and passes, although the footstep at 400
    // is just 100 ms back.
    EXPECT_TRUE(accept_wing_sound(start + 500ms));
}

} // namespace
