// The frame step over the real screen stack and input layer: due key batches
// reach the top screen with the typed repeat count, engine keys act, screens
// are removed by their state, and the macro keys open the macro screens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "app/sim_thread.h"
#include "app/stop_request.h"
#include "core/enabler.h"
#include "core/support/services_fixtures.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "ui/interface.h"
#include "ui/macro_screens.h"
#include "ui/text_entry.h"
#include "ui/textbox.h"
#include "ui/viewscreen.h"

namespace {

struct recording_screen : viewscreenst {
    std::vector<ui_key_set> fed;
    int refreshes = 0;
    std::atomic<int> logic_runs{0};
    bool *deleted = nullptr;

    ~recording_screen() override
    {
        if (deleted)
            *deleted = true;
    }
    void feed(ui_key_set &keys) override { fed.push_back(keys); }
    void logic() override { ++logic_runs; }
    void refresh() override { ++refreshes; }
};

// Keeps the global engine object and the screen stack as the test found them.
class FrameStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_main_thread = enabler.main_thread_id;
        saved_cap = enabler.frame_cap;
        enabler.main_thread_id = current_thread_id();
        enabler.input->pending_key_events.clear();
        enabler.prefix_mode = false;
        enabler.prefix_text.clear();
        ASSERT_EQ(gview.view.child, nullptr);
    }

    void TearDown() override
    {
        while (gview.view.child) {
            viewscreenst *s = get_top_screen();
            unlink_viewscreen(s);
            delete s;
        }
        enabler.input->pending_key_events.clear();
        enabler.input->active_macro.clear();
        enabler.input->macro_recording = false;
        enabler.input->macro_play_end_time = 0;
        enabler.prefix_mode = false;
        enabler.prefix_text.clear();
        enabler.mouse_left_click = false;
        enabler.mouse_left_released = false;
        enabler.fullscreen = false;
        enabler.frame_cap = saved_cap;
        enabler.main_thread_id = saved_main_thread;
        enabler.sim_queue.clear();
        enabler.zoom_commands.clear();
    }

    recording_screen *push_screen()
    {
        auto *s = new recording_screen();
        add_viewscreen(s, VIEWSCREEN_ON_TOP, nullptr);
        return s;
    }

    // One batch per call, due at once, in the order given.
    void press(int32_t key)
    {
        pending_key_eventst event;
        event.key = key;
        event.serial = ++serial;
        event.due = 0;
        enabler.input->pending_key_events.insert(event);
    }

    int32_t serial = 1000;
    uint64_t saved_main_thread = 0;
    float saved_cap = 0;
};

TEST_F(FrameStep, NoScreenEndsTheProgram)
{
    EXPECT_TRUE(run_frame_step());
}

TEST_F(FrameStep, StopRequestEndsTheProgram)
{
    push_screen();
    request_stop();
    const bool ends = run_frame_step();
    clear_stop_request();
    EXPECT_TRUE(ends);
}

TEST_F(FrameStep, TypedPrefixRepeatsTheNextKey)
{
    recording_screen *s = push_screen();
    press(interface_key::PREFIX);
    press(interface_key::STRING_A048 + 1);
    press(interface_key::STRING_A048 + 2);
    press(interface_key::SELECT);
    EXPECT_FALSE(run_frame_step());

    // PREFIX itself reaches the screen once; a digit leaves an empty set.
    ASSERT_EQ(s->fed.size(), 15u);
    EXPECT_EQ(s->fed[0], ui_key_set{interface_key::PREFIX});
    EXPECT_TRUE(s->fed[1].empty());
    EXPECT_TRUE(s->fed[2].empty());
    for (size_t i = 3; i < s->fed.size(); ++i)
        EXPECT_EQ(s->fed[i], ui_key_set{interface_key::SELECT});
    EXPECT_FALSE(enabler.prefix_mode);
}

TEST_F(FrameStep, ClickAloneFeedsAnEmptySetOnce)
{
    recording_screen *s = push_screen();
    EXPECT_FALSE(run_frame_step());
    EXPECT_TRUE(s->fed.empty());

    enabler.mouse_left_click = true;
    EXPECT_FALSE(run_frame_step());
    ASSERT_EQ(s->fed.size(), 1u);
    EXPECT_TRUE(s->fed[0].empty());
}

TEST_F(FrameStep, AReleasedClickGetsOneFrameAndAHeldOneWaits)
{
    recording_screen *s = push_screen();
    // Pressed and released before this frame: the screen still sees the click,
    // and an unused one does not linger for a later frame.
    enabler.mouse_left_click = true;
    enabler.mouse_left_released = true;
    EXPECT_FALSE(run_frame_step());
    EXPECT_EQ(s->fed.size(), 1u);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_FALSE(enabler.mouse_left_released);

    // A click whose button is still down stays pending until it is released.
    enabler.mouse_left_click = true;
    EXPECT_FALSE(run_frame_step());
    EXPECT_TRUE(enabler.mouse_left_click);
}

TEST_F(FrameStep, ScreenStatesRemoveAndRefresh)
{
    bool bottom_deleted = false, top_deleted = false;
    recording_screen *bottom = push_screen();
    bottom->deleted = &bottom_deleted;

    // State 3 with only the bottom screen deletes nothing and refreshes it.
    bottom->state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
    EXPECT_FALSE(run_frame_step());
    EXPECT_FALSE(bottom_deleted);
    EXPECT_EQ(bottom->refreshes, 1);
    bottom->state = VIEWSCREEN_RUNNING;

    recording_screen *top = push_screen();
    top->deleted = &top_deleted;
    top->state = VIEWSCREEN_REMOVE;
    EXPECT_FALSE(run_frame_step());
    EXPECT_TRUE(top_deleted);
    EXPECT_EQ(get_top_screen(), bottom);
    EXPECT_EQ(bottom->refreshes, 2);

    bottom->state = VIEWSCREEN_QUIT;
    EXPECT_TRUE(run_frame_step());
}

TEST_F(FrameStep, EngineKeysChangeFrameCapAndDisplayMode)
{
    push_screen();
    enabler.frame_cap = 100;
    press(interface_key::FPS_UP);
    EXPECT_FALSE(run_frame_step());
    EXPECT_EQ(enabler.frame_cap, 110.0f);
    EXPECT_EQ(enabler.measured_fps, 110);
    EXPECT_TRUE(enabler.frame_durations.empty());

    press(interface_key::FPS_DOWN);
    press(interface_key::TOGGLE_FULLSCREEN);
    EXPECT_FALSE(run_frame_step());
    EXPECT_EQ(enabler.frame_cap, 99.0f);
    EXPECT_TRUE(enabler.fullscreen);
    auto command = enabler.zoom_commands.try_take();
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, ZOOM_COMMAND_DISPLAY_MODE);
}

TEST_F(FrameStep, FocusedFieldTakesTheTypedTextFirst)
{
    recording_screen *s = push_screen();
    auto field = std::make_shared<widgets::textbox>(10, TEXT_ENTRY_LOWER);
    int entries = 0;
    field->on_entry = [&](widgets::textbox &) { ++entries; };
    field->focus();
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "ab");

    EXPECT_FALSE(run_frame_step());
    EXPECT_EQ(field->value, "ab");
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(enabler.last_text_input[0], '\0');
    EXPECT_TRUE(field->has_focus());
    // The typing was used up, so the screen was not fed for it.
    EXPECT_TRUE(s->fed.empty());

    // A field that is not shown loses the focus without being edited.
    field->set_shown(false);
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "c");
    EXPECT_FALSE(run_frame_step());
    EXPECT_FALSE(field->has_focus());
    EXPECT_EQ(field->value, "ab");
    enabler.clear_text_input();
}

TEST_F(FrameStep, SimulationThreadRunsGrantedFramesAndPostsQuit)
{
    recording_screen *s = push_screen();
    const int32_t frames_before = enabler.frames_run;
    std::thread sim(simulation_thread);

    enabler.sim_queue.post({SIM_MESSAGE_ADD_FRAMES, 3});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s->logic_runs < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Paused between frames: the grant is used up and nothing more ran.
    enabler.sim_queue.post({SIM_MESSAGE_PAUSE, 0});
    enabler.async_wait();
    const int ran = s->logic_runs;
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(enabler.frames_run - frames_before, 3);

    s->state = VIEWSCREEN_QUIT;
    enabler.sim_queue.post({SIM_MESSAGE_RUN, 0});
    enabler.sim_queue.post({SIM_MESSAGE_ADD_FRAMES, 1});
    enabler.async_wait();  // ends with the quit message
    sim.join();
    EXPECT_EQ(enabler.running, 0);
    EXPECT_EQ(s->logic_runs, ran);
    enabler.running = 1;
}

TEST_F(FrameStep, MacroKeysOpenTheMacroScreensOnTop)
{
    scratch_roots roots;
    recording_screen *s = push_screen();
    press(interface_key::LOAD_MACRO);
    EXPECT_FALSE(run_frame_step());
    auto *load = dynamic_cast<MacroScreenLoad *>(get_top_screen());
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->parent, s);
    // The set that opened it still reached the screen beneath, and nothing more.
    ASSERT_EQ(s->fed.size(), 1u);
    EXPECT_TRUE(s->fed[0].count(interface_key::LOAD_MACRO));

    load->state = VIEWSCREEN_REMOVE;
    EXPECT_FALSE(run_frame_step());
    press(interface_key::SAVE_MACRO);
    EXPECT_FALSE(run_frame_step());
    auto *save = dynamic_cast<MacroScreenSave *>(get_top_screen());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(gview.focused_textbox, save->name_box.get());
}

} // namespace
