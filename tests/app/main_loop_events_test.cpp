// One pass of the main loop over events pushed into SDL's queue: what reaches
// the input layer, the pointer's visibility, window events and the simulation
// thread's pause, on an engine object of the test's own with a fake clock and a
// renderer that records what it is asked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/enabler.h"
#include "app/sim_thread.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "render/renderer.h"
#include "render/screen.h"

namespace {

// Time stands still unless a test moves it, which makes the limits below exact to the millisecond.
// SetUp puts it back to 100 for each test.
uint64_t fake_now = 0;

uint64_t fake_ticks()
{
    return fake_now;
}

// Returns at once, so a pass that wants to wait costs no real time.
void no_sleep(uint32_t) {}

// Keeps the sizes given to resize_window and ignores every drawing call, so a pass can run without
// a window to draw in.
class recording_renderer : public renderer {
public:
    std::vector<std::pair<int32_t, int32_t>> resizes;

    void draw_main_cell(int32_t, int32_t) override {}
    void draw_main_layered(int32_t, int32_t) override {}
    void draw_top_cell(int32_t, int32_t) override {}
    void draw_top_layered(int32_t, int32_t) override {}
    void draw_map_layer_cell(map_layer_bufferst *, int32_t, int32_t) override {}
    void draw_world_layer_cell(world_layer_bufferst *, int32_t, int32_t) override {}
    void draw_screen_grids() override {}
    void clear_window() override {}
    void draw_map_layer(map_layer_bufferst *) override {}
    void draw_world_layer(world_layer_bufferst *) override {}
    void clear_texture_cache() override {}
    void release_queued_textures() override {}
    void queue_texture_release(int32_t, float, float, float, float, float, float, uint32_t) override {}
    void present() override {}
    void resize_window(int32_t w, int32_t h) override { resizes.emplace_back(w, h); }
    void resize_grid(int32_t, int32_t) override {}
    void set_map_zoom(int32_t) override {}
    SDL_Renderer *get_sdl_renderer() override { return nullptr; }
    SDL_Window *get_sdl_window() override { return nullptr; }
    // Reports the pointer as being over no cell, in line with the -1 positions SetUp stores in
    // gps.
    bool get_mouse_cell(int32_t &px, int32_t &py, int32_t &cx, int32_t &cy) override
    {
        px = py = cx = cy = -1;
        return false;
    }
    void get_tile_size(int32_t &w, int32_t &h) override { w = h = 16; }
};

// The pressed or released state follows from the type, and a nonzero repeat marks a press that the
// keyboard repeats while the key is held. The modifier field stays 0, so a test that wants Shift
// pushes the Shift key itself first.
SDL_Event key_event(uint32_t type, SDL_Keycode sym, uint8_t repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// A positive y scrolls up; the normal direction means the sign is not to be flipped.
SDL_Event wheel_event(int32_t y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// For a resize the two data values are the new width and height; the other events sent here leave
// them at 0.
SDL_Event window_event(uint8_t which, int32_t data1 = 0, int32_t data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event motion_event()
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    return e;
}

// SDL_QUERY reads the state without changing it.
bool cursor_shown()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

class MainLoopEvents : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The hint has to be set before the video subsystem starts, since the driver is chosen
        // then. The dummy driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override
    {
        // Pumping first brings waiting system events into the queue, so the flush removes them
        // too. Otherwise they, or leftovers of an earlier test, would count as input of the first
        // pass.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fake_now = 100;
        e = std::make_unique<enablerst>();
        e->tick_source = fake_ticks;
        e->sleep_ms = no_sleep;
        // The passes run on the test's own thread, so that one has to be the main thread.
        e->main_thread_id = current_thread_id();
        e->input = &in;
        auto r = std::make_shared<recording_renderer>();
        // Taken before the pointer is moved away; it stays valid as long as the engine holds the
        // renderer.
        rec = r.get();
        e->renderer = std::move(r);
        gps.mouse_pixel_x = gps.mouse_pixel_y = -1;
        gps.mouse_column = gps.mouse_row = -1;
        // The cursor state belongs to SDL and outlives a test, so one that hid the pointer would
        // affect the next.
        SDL_ShowCursor(SDL_ENABLE);
    }

    // Takes a copy because SDL wants a pointer it may write to. A result of 1 means queued; 0
    // would mean filtered out.
    void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

    // One pass at fake_now, with no frame owed. Returns the messages it posted to
    // the simulation thread.
    std::vector<int32_t> pass()
    {
        // Makes the time since the last pacing zero, even after a test has jumped the clock ahead.
        e->pace_tick = fake_now;
        // The simulation thread's answer to a pause, should the pass ask for one.
        e->main_queue.post({ENABLER_MESSAGE_ACKNOWLEDGE, 0, 0});
        e->main_loop_pass();
        // A pass that asked for no pause leaves the prepared answer in the queue; it must not
        // carry over into the next pass.
        while (e->main_queue.try_take()) {
        }
        // Emptying the queue keeps the messages in posting order and leaves none to be counted
        // with a later pass.
        std::vector<int32_t> codes;
        while (auto m = e->sim_queue.try_take())
            codes.push_back(m->code);
        return codes;
    }

    std::unique_ptr<enablerst> e;
    enabler_inputst in;
    // Not owned: it points at the renderer held by the engine object.
    recording_renderer *rec = nullptr;
};

TEST_F(MainLoopEvents, OnlyTheFirstWheelEventOfAPassReachesTheInputLayer)
{
    in.add_binding({INPUT_KIND_WHEEL, 0, 1}, interface_key::STANDARDSCROLL_UP);
    for (int i = 0; i < 3; ++i)
        push(wheel_event(1));
    // However many events, the simulation thread is stopped once.
    EXPECT_EQ(pass(), (std::vector<int32_t>{SIM_MESSAGE_PAUSE, SIM_MESSAGE_RUN}));
    // Three events raise the serial to 1, not 3, and leave a single pending key event.
    EXPECT_EQ(in.input_serial, 1);
    EXPECT_EQ(in.pending_key_events.size(), 1u);

    // The next pass takes the next one.
    push(wheel_event(1));
    pass();
    EXPECT_EQ(in.input_serial, 2);
}

TEST_F(MainLoopEvents, PressAndReleaseInOnePassStillMakeAClick)
{
    const auto button = [](uint32_t type, uint8_t which) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = which;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return ev;
    };
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    pass();
    // The release clears the held flag but not the click, so a press shorter than one pass is not
    // lost.
    EXPECT_TRUE(e->mouse_left_click);
    EXPECT_FALSE(e->mouse_left_held);
    EXPECT_TRUE(e->mouse_left_released);
    EXPECT_TRUE(e->mouse_right_click);
    EXPECT_FALSE(e->mouse_right_held);

    // A press held across passes is a held click, not yet released.
    e->mouse_left_click = e->mouse_left_released = false;
    // With the click and released flags cleared by hand above, whatever is set now comes from this
    // press.
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    pass();
    EXPECT_TRUE(e->mouse_left_click);
    EXPECT_TRUE(e->mouse_left_held);
    EXPECT_FALSE(e->mouse_left_released);
}

TEST_F(MainLoopEvents, KeyRepeatIsDroppedBeforeItCanHideThePointer)
{
    in.add_binding({INPUT_KIND_KEY, 0, SDLK_a}, interface_key::SELECT);
    push(motion_event());
    pass();
    ASSERT_TRUE(cursor_shown());

    // Well past the five seconds after which a key press hides the pointer, so the repeat mark is
    // what keeps it visible.
    fake_now += 10000;
    push(key_event(SDL_KEYDOWN, SDLK_a, 1));
    pass();
    EXPECT_TRUE(cursor_shown());
    EXPECT_TRUE(in.held_inputs.empty());
    EXPECT_EQ(in.input_serial, 0);

    // The same key at the same moment, now as a real press, does hide the pointer and is held.
    push(key_event(SDL_KEYDOWN, SDLK_a));
    pass();
    EXPECT_FALSE(cursor_shown());
    EXPECT_EQ(in.held_inputs.size(), 1u);
}

TEST_F(MainLoopEvents, KeyPressHidesThePointerOnlyMoreThanFiveSecondsAfterMotion)
{
    struct casest {
        uint64_t after_motion;
        bool shown;
    };
    // The limit itself still shows the pointer: 5000 ms after the motion it stays, at 5001 it is
    // hidden.
    const casest cases[] = {{0, true}, {4999, true}, {5000, true}, {5001, false}, {60000, false}};
    for (const casest &c : cases) {
        SCOPED_TRACE(c.after_motion);
        // The clock goes back for each case, and the motion shows the pointer again if the case
        // before hid it.
        fake_now = 1000;
        push(motion_event());
        pass();
        ASSERT_TRUE(cursor_shown());
        EXPECT_EQ(e->last_motion, 1000u);

        fake_now = 1000 + c.after_motion;
        push(key_event(SDL_KEYDOWN, SDLK_b));
        // Released in the same pass, so the key is not still held when the next case starts.
        push(key_event(SDL_KEYUP, SDLK_b));
        pass();
        EXPECT_EQ(cursor_shown(), c.shown);
    }
}

TEST_F(MainLoopEvents, ResizeLaysTheWindowOutOnlyWhenNotFullscreen)
{
    for (bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen);
        // Forgets the windowed case's 800 by 600, which would otherwise be found in the fullscreen
        // one.
        rec->resizes.clear();
        e->fullscreen = fullscreen;
        push(window_event(SDL_WINDOWEVENT_RESIZED, 800, 600));
        pass();
        if (fullscreen)
            EXPECT_TRUE(rec->resizes.empty());
        else
            EXPECT_EQ(rec->resizes, (std::vector<std::pair<int32_t, int32_t>>{{800, 600}}));
    }
}

TEST_F(MainLoopEvents, EveryWindowEventResetsTheInputState)
{
    in.add_binding({INPUT_KIND_KEY, MODIFIER_SHIFT, SDLK_a}, interface_key::SELECT);
    const uint8_t kinds[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_ENTER};
    for (uint8_t kind : kinds) {
        SCOPED_TRACE(int(kind));
        // Shift goes first: the binding asks for it, so it must be down by the time the other key
        // arrives.
        push(key_event(SDL_KEYDOWN, SDLK_LSHIFT));
        push(key_event(SDL_KEYDOWN, SDLK_a));
        pass();
        // The state must be there before the window event, or finding it empty afterwards would
        // prove nothing.
        ASSERT_FALSE(in.held_inputs.empty());
        ASSERT_FALSE(in.pending_key_events.empty());
        ASSERT_NE(in.modifier_state, 0);

        push(window_event(kind));
        pass();
        EXPECT_TRUE(in.held_inputs.empty());
        EXPECT_TRUE(in.pending_key_events.empty());
        EXPECT_EQ(in.modifier_state, 0);
        // The serial starts over as well, although the key presses had just been counted.
        EXPECT_EQ(in.input_serial, 0);
    }
}

TEST_F(MainLoopEvents, ShownAndExposedAskForARedrawAndEnterLeaveTrackThePointer)
{
    // Both are cleared first, so what is found after the pass was set by its events.
    gps.redraw_level = 0;
    e->flags = 0;
    push(window_event(SDL_WINDOWEVENT_SHOWN));
    push(window_event(SDL_WINDOWEVENT_EXPOSED));
    push(window_event(SDL_WINDOWEVENT_ENTER));
    pass();
    EXPECT_EQ(gps.redraw_level, 2);
    EXPECT_TRUE(e->flags & ENABLER_FLAG_RENDER);
    EXPECT_TRUE(e->mouse_in_window);

    push(window_event(SDL_WINDOWEVENT_LEAVE));
    pass();
    EXPECT_FALSE(e->mouse_in_window);
}

TEST_F(MainLoopEvents, APassWithoutEventsLeavesTheSimulationRunning)
{
    // No messages at all: without input there is neither a pause nor a run, and pass() itself
    // takes back the unused answer.
    EXPECT_TRUE(pass().empty());
}

} // namespace
