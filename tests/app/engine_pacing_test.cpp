// Frame pacing, the cross-thread setters and the main thread's wait, on an
// engine object of the test's own with a fake clock and a recording sleep.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/enabler.h"
#include "app/sim_thread.h"
#include "render/renderer.h"

namespace {

uint64_t fake_now = 0;
std::vector<uint32_t> sleeps;

uint64_t fake_ticks()
{
    return fake_now;
}

void record_sleep(uint32_t ms)
{
    sleeps.push_back(ms);
}

std::vector<sim_messagest> drain(message_queuest<sim_messagest> &q)
{
    std::vector<sim_messagest> out;
    while (auto m = q.try_take())
        out.push_back(*m);
    return out;
}

class EnginePacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_now = 0;
        sleeps.clear();
        e = std::make_unique<enablerst>();
        e->tick_source = fake_ticks;
        e->sleep_ms = record_sleep;
        e->main_thread_id = current_thread_id();
    }

    // The simulation thread's answers to draw requests, queued in advance.
    void expect_draws(int n)
    {
        for (int i = 0; i < n; ++i)
            e->main_queue.post({ENABLER_MESSAGE_ACKNOWLEDGE, 0, 0});
    }

    std::unique_ptr<enablerst> e;
};

TEST_F(EnginePacing, WorkedNumbersOfOnePass)
{
    e->pace_tick = 1000;
    fake_now = 1016;
    e->pace_frames();

    auto posted = drain(e->sim_queue);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, SIM_MESSAGE_ADD_FRAMES);
    EXPECT_EQ(posted[0].arg, 1);
    EXPECT_NEAR(e->frame_credit, 0.6f, 1e-4);
    EXPECT_NEAR(e->draw_credit, 0.32f, 1e-4);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], 34u);
    EXPECT_EQ(e->frames_drawn, 0);
}

TEST_F(EnginePacing, UnlimitedCapGrantsAThousandFramesPerMillisecond)
{
    e->set_fps(0);
    drain(e->sim_queue);
    e->pace_tick = 500;
    fake_now = 501;
    e->pace_frames();
    auto posted = drain(e->sim_queue);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].arg, 1048);
}

TEST_F(EnginePacing, StallEarnsOneSecondAndAtMostThreeDrawsBackToBack)
{
    e->pace_tick = 0;
    fake_now = 5000;
    expect_draws(3);

    e->pace_frames();
    auto posted = drain(e->sim_queue);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, SIM_MESSAGE_ADD_FRAMES);
    EXPECT_EQ(posted[0].arg, 100);  // 1000 ms at 100 frames per second, not 5000
    EXPECT_EQ(posted[1].code, SIM_MESSAGE_DRAW);
    EXPECT_FLOAT_EQ(e->draw_credit, 2.0f);
    EXPECT_TRUE(sleeps.empty());

    e->pace_frames();
    e->pace_frames();
    EXPECT_EQ(e->frames_drawn, 3);
    // Only after the third draw is less than one frame owed.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], 50u);
    EXPECT_EQ(e->main_queue.size(), 0u);
}

TEST_F(EnginePacing, DrawCreditNeverExceedsThree)
{
    e->graphics_cap = 1000;
    e->pace_tick = 0;
    fake_now = 900;
    expect_draws(1);
    e->pace_frames();
    EXPECT_FLOAT_EQ(e->draw_credit, 2.0f);
}

// Records the zoom and display-mode requests it is given; never opens a window.
struct zoom_recording_renderer : renderer_2d_base {
    std::vector<uint32_t> zooms;
    int display_modes = 0;
    void zoom(uint32_t kind) override { zooms.push_back(kind); }
    void apply_display_mode() override { ++display_modes; }
};

TEST_F(EnginePacing, ZoomCommandsGoToTheRendererUnlessAGridIsForced)
{
    auto owned = std::make_unique<zoom_recording_renderer>();
    zoom_recording_renderer *r = owned.get();
    e->renderer = std::move(owned);
    int stops = 0;
    auto stop = [&] { ++stops; };

    e->post_zoom_command(ZOOM_COMMAND_IN);
    e->post_zoom_command(ZOOM_COMMAND_DISPLAY_MODE);
    e->post_zoom_command(ZOOM_COMMAND_RESET);
    e->carry_out_zoom_commands(stop);
    EXPECT_EQ(r->zooms, (std::vector<uint32_t>{ZOOM_COMMAND_IN, ZOOM_COMMAND_RESET}));
    EXPECT_EQ(r->display_modes, 1);
    EXPECT_GT(stops, 0);

    // While a grid size is forced, commands are discarded, not deferred.
    e->saved_grid_sizes.emplace_back(170, 64);
    stops = 0;
    e->post_zoom_command(ZOOM_COMMAND_OUT);
    e->carry_out_zoom_commands(stop);
    EXPECT_EQ(stops, 0);
    e->restore_grid_size();
    e->carry_out_zoom_commands(stop);
    EXPECT_EQ(r->zooms, (std::vector<uint32_t>{ZOOM_COMMAND_IN, ZOOM_COMMAND_RESET, ZOOM_COMMAND_REFIT}));
}

} // namespace
