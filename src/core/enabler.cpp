/*
 * Passes requests to the main thread and waits for their completion. A setter called on the main
 * thread applies its change directly; on another thread it posts a message and blocks on
 * request_done. The main thread takes that message in async_wait, calls the same setter again, now
 * on its direct path, and releases the semaphore. A blocked caller therefore depends on the main
 * thread serving main_queue.
 */
#include "core/enabler.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/init.h"
#include "platform/message_box.h"
#include "platform/tick.h"

enablerst enabler;

namespace {

// Milliseconds since the program started, so that the counts stay small and
// the first meter samples are meaningful.
uint64_t default_ticks()
{
    static const uint64_t origin = get_tick_count64();
    return get_tick_count64() - origin;
}

void default_sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

uint64_t current_thread_id()
{
    return static_cast<uint64_t>(SDL_ThreadID());
}

void binary_semaphorest::acquire()
{
    for (;;) {
        // The exchange takes the token and leaves 0 in one atomic step, so two waiters cannot both
        // get it.
        int32_t old = state_.exchange(0);
        if (old == 1)
            return;
        if (old != 0)
            std::abort();
        // This returns at once if a release stored 1 since the exchange; the loop then tries
        // again, as another thread may have taken the token.
        state_.wait(0);
    }
}

void binary_semaphorest::release()
{
    // Storing 1 instead of adding means two releases before an acquire count as one.
    state_.store(1);
    state_.notify_one();
}

enablerst::enablerst()
{
    tick_source = default_ticks;
    sleep_ms = default_sleep;
}

enablerst::~enablerst() = default;

int32_t enablerst::shown_fps() const
{
    // With 49 samples the cap is shown, with 50 the measured rate.
    return frame_durations.size() >= FRAME_METER_MIN_SAMPLES ? measured_fps : static_cast<int32_t>(frame_cap);
}

bool enablerst::on_main_thread() const
{
    return current_thread_id() == main_thread_id;
}

void enablerst::set_fps(int32_t cap)
{
    if (on_main_thread()) {
        // A cap of 0 becomes 1048576, and 2000000000 is cut to 1073741824, which a float holds
        // exactly.
        if (cap <= 0)
            cap = UNLIMITED_FRAME_CAP;
        else if (cap > MAX_FRAME_CAP)
            cap = MAX_FRAME_CAP;
        frame_cap = static_cast<float>(cap);
        sim_queue.post({SIM_MESSAGE_SET_FPS, cap});
        sim_queue.post({SIM_MESSAGE_RUN, 0});
    } else {
        // Pausing ourselves first makes the simulation thread take the new cap
        // and the run message before it runs another frame.
        sim_paused = true;
        main_queue.post({ENABLER_MESSAGE_SET_FPS, cap, 0});
        request_done.acquire();
    }
}

void enablerst::set_gfps(int32_t cap)
{
    if (on_main_thread()) {
        // Zero or less selects the default of 50 here, not the unlimited cap that set_fps uses.
        if (cap <= 0)
            cap = DEFAULT_GRAPHICS_CAP;
        else if (cap > MAX_FRAME_CAP)
            cap = MAX_FRAME_CAP;
        graphics_cap = static_cast<float>(cap);
    } else {
        main_queue.post({ENABLER_MESSAGE_SET_GFPS, cap, 0});
        request_done.acquire();
    }
}

void enablerst::force_grid_size(int32_t columns, int32_t rows)
{
    if (on_main_thread()) {
        // Each forced size adds an entry, but a single restore clears them all.
        saved_grid_sizes.emplace_back(init.grid_columns, init.grid_rows);
        if (resize_renderer_grid)
            resize_renderer_grid(columns, rows);
    } else {
        main_queue.post({ENABLER_MESSAGE_FORCE_GRID, columns, rows});
        request_done.acquire();
    }
}

void enablerst::restore_grid_size()
{
    if (on_main_thread()) {
        if (!saved_grid_sizes.empty()) {
            // Emptied before the refit is posted, because zoom commands are dropped while a size
            // is forced.
            saved_grid_sizes.clear();
            post_zoom_command(ZOOM_COMMAND_REFIT);
        }
    } else {
        main_queue.post({ENABLER_MESSAGE_RESTORE_GRID, 0, 0});
        request_done.acquire();
    }
}

void enablerst::post_zoom_command(int32_t command)
{
    zoom_commands.post(command);
}

void enablerst::clear_text_input()
{
    std::fill(std::begin(last_text_input), std::end(last_text_input), '\0');
}

void enablerst::async_wait()
{
    // After a quit this returns at once instead of blocking on the queue.
    if (!running)
        return;
    for (;;) {
        enabler_messagest message = main_queue.take();
        switch (message.code) {
        case ENABLER_MESSAGE_QUIT:
            running = 0;
            return;
        case ENABLER_MESSAGE_ACKNOWLEDGE:
            return;
        case ENABLER_MESSAGE_SET_FPS:
            set_fps(message.first);
            request_done.release();
            break;
        case ENABLER_MESSAGE_SET_GFPS:
            set_gfps(message.first);
            request_done.release();
            break;
        case ENABLER_MESSAGE_FORCE_GRID:
            force_grid_size(message.first, message.second);
            request_done.release();
            break;
        case ENABLER_MESSAGE_RESTORE_GRID:
            restore_grid_size();
            request_done.release();
            break;
        // Nobody waits on a wake, so nothing is released; a stray token would let a later request
        // return before it was served.
        case ENABLER_MESSAGE_WAKE:
            break;
        case ENABLER_MESSAGE_MESSAGE_BOX:
            show_message_box(message.caption ? message.caption : "",
                             message.text ? message.text : "");
            // Released only after the box call returns, since the poster keeps the texts alive
            // just until then.
            request_done.release();
            break;
        default:
            std::fputs("EMERGENCY: Unknown case in async_wait\n", stdout);
            std::fflush(stdout);
            std::abort();
        }
    }
}
