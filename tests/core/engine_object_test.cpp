// The engine object's cross-thread setters and the main thread's wait, on an
// engine object of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/enabler.h"

namespace {

// Takes messages until the queue is empty and keeps their order. The queue is left empty, so the
// next case of a table sees only its own messages.
std::vector<sim_messagest> drain(message_queuest<sim_messagest> &q)
{
    std::vector<sim_messagest> out;
    while (auto m = q.try_take())
        out.push_back(*m);
    return out;
}

class EngineObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        e = std::make_unique<enablerst>();
        // Makes the test's own thread the main thread, so that a setter called from a test body
        // acts at once and does not wait for another thread to serve it.
        e->main_thread_id = current_thread_id();
    }

    std::unique_ptr<enablerst> e;
};

// Zero and negative requests are stored as 1048576, 30 stays 30, and INT32_MAX is lowered to
// MAX_FRAME_CAP. The message carries the stored value and not the one asked for, and it is posted
// ahead of the run message.
TEST_F(EngineObject, FrameCapSetterOnMainThread)
{
    struct {
        int32_t asked;
        int32_t stored;
    } cases[] = {{0, 1048576}, {-5, 1048576}, {30, 30}, {INT32_MAX, MAX_FRAME_CAP}};
    for (const auto &c : cases) {
        e->set_fps(c.asked);
        EXPECT_EQ(e->frame_cap, static_cast<float>(c.stored)) << c.asked;
        auto posted = drain(e->sim_queue);
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].code, SIM_MESSAGE_SET_FPS);
        EXPECT_EQ(posted[0].arg, c.stored);
        EXPECT_EQ(posted[1].code, SIM_MESSAGE_RUN);
    }
}

// Zero and negative requests fall back to 50. Unlike the frame cap, this one posts nothing to the
// simulation.
TEST_F(EngineObject, GraphicsCapSetterOnMainThread)
{
    struct {
        int32_t asked;
        float stored;
    } cases[] = {{0, 50}, {-3, 50}, {25, 25}, {INT32_MAX, float(MAX_FRAME_CAP)}};
    for (const auto &c : cases) {
        e->set_gfps(c.asked);
        EXPECT_EQ(e->graphics_cap, c.stored) << c.asked;
    }
    EXPECT_EQ(e->sim_queue.size(), 0u);
}

TEST_F(EngineObject, SetterFromAnotherThreadWaitsForTheMainThread)
{
    std::thread sim([&] {
        e->set_fps(30);
        // Only now does the main thread's wait end.
        e->main_queue.post({ENABLER_MESSAGE_ACKNOWLEDGE, 0, 0});
    });
    // The wait has to come before the join: it is what serves the other thread's request, and that
    // thread cannot end until its setter returns.
    e->async_wait();
    sim.join();

    EXPECT_TRUE(e->sim_paused);
    EXPECT_EQ(e->frame_cap, 30.0f);
    auto posted = drain(e->sim_queue);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, SIM_MESSAGE_SET_FPS);
    EXPECT_EQ(posted[0].arg, 30);
    EXPECT_EQ(posted[1].code, SIM_MESSAGE_RUN);
    // No completion signal may be left over, or a later request from another thread could take it
    // for its own.
    EXPECT_FALSE(e->request_done.available());
}

TEST_F(EngineObject, WaitSwallowsWakeAndEndsOnAcknowledgeOrQuit)
{
    e->main_queue.post({ENABLER_MESSAGE_WAKE, 0, 0});
    e->main_queue.post({ENABLER_MESSAGE_ACKNOWLEDGE, 0, 0});
    e->async_wait();
    // Both messages are gone although only the second ended the wait.
    EXPECT_EQ(e->main_queue.size(), 0u);
    EXPECT_EQ(e->running, 1);

    e->main_queue.post({ENABLER_MESSAGE_QUIT, 0, 0});
    e->async_wait();
    EXPECT_EQ(e->running, 0);
    // Not running any more: returns without waiting for anything.
    e->async_wait();
}

TEST_F(EngineObject, RestoringGridPostsRefitOnlyAfterAForce)
{
    // Nothing has been saved yet, so there is no size to go back to and no command is posted.
    e->restore_grid_size();
    EXPECT_EQ(e->zoom_commands.size(), 0u);

    e->force_grid_size(120, 50);
    EXPECT_EQ(e->saved_grid_sizes.size(), 1u);
    e->restore_grid_size();
    EXPECT_TRUE(e->saved_grid_sizes.empty());
    auto command = e->zoom_commands.try_take();
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, ZOOM_COMMAND_REFIT);
}

// Without a renderer the override only remembers the old size; with one
// registered it resizes the grid.
TEST_F(EngineObject, ForcedGridReachesTheRegisteredRenderer)
{
    // The hook below captures nothing, so it can only reach a static list. That list outlives the
    // test, hence the clear before use.
    static std::vector<std::pair<int32_t, int32_t>> resized;
    resized.clear();
    e->force_grid_size(100, 40);
    e->resize_renderer_grid = [](int32_t columns, int32_t rows) { resized.emplace_back(columns, rows); };
    e->force_grid_size(120, 50);
    // Both calls saved a size, but only the second came after the hook was registered, so the list
    // holds 120 by 50 alone.
    EXPECT_EQ(e->saved_grid_sizes.size(), 2u);
    EXPECT_EQ(resized, (std::vector<std::pair<int32_t, int32_t>>{{120, 50}}));
}

} // namespace
