/*
 * Takes turns with the main thread over shared state: simulation_thread drains its message queue
 * through apply_sim_message, runs one frame, then starts over, sleeping on the queue while paused
 * or out of grants. Pause and draw requests are acknowledged, because the main thread waits for
 * that answer before it touches what both sides use. run_frame_step passes each due key set
 * through the focused text field, the repeat prefix, the top screen and finally the display and
 * frame-rate keys. run_render_step fills the screen object, which the main thread presents
 * afterwards.
 */
#include "app/sim_thread.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/hooks.h"
#include "app/stop_request.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/enabler_input.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "platform/crash_signals.h"
#include "platform/tick.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "ui/interface.h"
#include "ui/macro_screens.h"
#include "ui/text_entry.h"
#include "ui/textbox.h"
#include "ui/viewscreen.h"
#include "world/world.h"

namespace {

// The ten digit ids must be consecutive and in order: apply_repeat_prefix tests this range and
// subtracts its start to get the digit.
constexpr int32_t DIGIT_KEY_FIRST = interface_key::STRING_A048;
constexpr int32_t DIGIT_KEY_LAST = interface_key::STRING_A048 + 9;
constexpr size_t METER_MIN_SAMPLES = FRAME_METER_MIN_SAMPLES;
constexpr int32_t METER_MAX_SPAN_MS = 10000;

// The main thread sits in async_wait after posting a pause or a draw, so a missing answer would
// stall it there.
void post_acknowledge(enablerst &e)
{
    e.main_queue.post({ENABLER_MESSAGE_ACKNOWLEDGE, 0, 0});
}

// Removing a screen in keepstead mode asks the map view for a full refresh.
void mark_keepstead_view_refresh()
{
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        game.view_refresh_request = 1;
        game.view_level_changed = 1;
    }
}

bool any_click_pending(const enablerst &e)
{
    return e.mouse_left_click || e.mouse_right_click || e.mouse_middle_click;
}

// After a frame has taken input, a click whose button was already released
// has had its one chance; unused, it must not act later under a moved mouse.
struct released_click_expiry {
    enablerst &e;
    // Raised only when the top screen can take input, so a frame that takes none leaves a quick
    // click pending for a later one.
    bool armed = false;
    ~released_click_expiry()
    {
        if (!armed)
            return;
        const auto expire = [](bool &click, bool &released) {
            // A button still held down keeps its click, since the released flag is set when the
            // button comes up.
            if (released)
                click = released = false;
        };
        expire(e.mouse_left_click, e.mouse_left_released);
        expire(e.mouse_right_click, e.mouse_right_released);
        expire(e.mouse_middle_click, e.mouse_middle_released);
    }
};

// The widgets see the keys first and erase what they act on; the screen gets
// what is left. Each repetition starts again from the full set.
void feed_top(viewscreenst *top, const interface_key_set &keys)
{
    ui_key_set remaining = keys;
    top->widget_container.feed(remaining);
    top->feed(remaining);
}

// The focused text field takes the frame's typing first. It keeps the focus
// while it changes or while text input stays on; a hidden or inactive field
// loses it.
void edit_focused_text_field(enablerst &e, interface_key_set &keys)
{
    widgets::textbox *field = gview.focused_textbox;
    if (!field)
        return;
    // Comparing with the whole mask makes every bit in it necessary, not just one of them.
    if ((field->flags & widgets::WIDGET_FLAG_VISIBLE) != widgets::WIDGET_FLAG_VISIBLE) {
        gview.focused_textbox = nullptr;
        return;
    }
    const bool changed =
        edit_text_field(field->value, field->max_length, field->entry_flags, keys, e.last_text_input);
    if (changed) {
        // The text is spent; left in place, run_frame_step would still see typing waiting and feed
        // the screen for it.
        e.clear_text_input();
        field->on_entry(*field);
    } else if (!text_input_active()) {
        gview.focused_textbox = nullptr;
    }
}

void reset_simulation_meter(enablerst &e)
{
    // Samples taken under the old cap would distort the average, so the meter starts over and
    // reports the new cap until it has measured again.
    e.frame_durations.clear();
    e.frame_duration_sum = 0;
    e.frame_sample_tick = e.ticks();
    e.measured_fps = static_cast<int32_t>(e.frame_cap);
}

int32_t shown_rate(const std::deque<int32_t> &durations, int32_t measured, float cap)
{
    return durations.size() >= METER_MIN_SAMPLES ? measured : static_cast<int32_t>(cap);
}

} // namespace

// In 64 bits, so that a step from a cap near the top of the range saturates
// instead of overflowing.
int32_t fps_step_up(int32_t cap)
{
    // Adding 9 before the division rounds the tenth up, so that even the lowest cap moves: 1
    // becomes 2, 95 becomes 105 and 100 becomes 110.
    const int64_t up = int64_t(cap) + (int64_t(cap) + 9) / 10;
    return up > INT32_MAX ? INT32_MAX : static_cast<int32_t>(up);
}

int32_t fps_step_down(int32_t cap)
{
    // Adding 8 rounds the tenth up except after a remainder of 1. That keeps 1 at 1, as 9 / 10 is
    // 0, while 2 drops to 1 and 100 to 90.
    return static_cast<int32_t>(int64_t(cap) - (int64_t(cap) + 8) / 10);
}

int32_t apply_repeat_prefix(interface_key_set &keys, bool &prefix_mode, std::string &prefix_text)
{
    // A second PREFIX leaves the mode and forgets the digits, so its set is fed once like an
    // ordinary one.
    if (keys.count(interface_key::PREFIX)) {
        prefix_mode = !prefix_mode;
        prefix_text.clear();
    }
    if (!prefix_mode)
        return 1;

    // The set is ordered, so the lowest key at or above the first digit is a digit if there is one
    // at all. Only that one counts: 3 and 7 arriving together are read as 3.
    auto digit = keys.lower_bound(DIGIT_KEY_FIRST);
    if (digit != keys.end() && *digit <= DIGIT_KEY_LAST) {
        prefix_text.push_back(static_cast<char>('0' + (*digit - DIGIT_KEY_FIRST)));
        // Clamping after each digit keeps the number below 1000 before the test, so it cannot
        // overflow: 12 and then 5 makes 125, stored as 99.
        if (std::strtol(prefix_text.c_str(), nullptr, 10) > 99)
            prefix_text = "99";
        keys.clear();
        return 1;
    }
    // With no digits yet the key acts once and the mode stays on. The PREFIX press that turned the
    // mode on takes this path too.
    if (prefix_text.empty())
        return 1;
    // The first set without a digit uses up the count: 1, 2 and a command key give 12. A typed 0
    // is kept as 0, and the caller then feeds the set no times.
    const int32_t count = static_cast<int32_t>(std::strtol(prefix_text.c_str(), nullptr, 10));
    prefix_mode = false;
    prefix_text.clear();
    return count;
}

void sample_frame_rate(std::deque<int32_t> &durations, int32_t &sum, uint64_t &sample_tick,
                       int32_t &rate, uint64_t now)
{
    if (durations.size() > METER_MIN_SAMPLES) {
        // Old samples go once the window spans more than METER_MAX_SPAN_MS, but a slow run keeps
        // METER_MIN_SAMPLES of them, since with fewer shown_rate falls back to the cap.
        while (sum > METER_MAX_SPAN_MS && durations.size() > METER_MIN_SAMPLES) {
            sum -= durations.front();
            durations.pop_front();
        }
    }
    // At most 51 samples are kept while the sum is large, so a sample of at
    // most 1/64 of the range keeps the sum from overflowing after long stalls.
    constexpr int32_t max_sample = INT32_MAX / 64;
    const uint64_t span = now - sample_tick;
    const int32_t d = span > static_cast<uint64_t>(max_sample) ? max_sample : static_cast<int32_t>(span);
    durations.push_back(d);
    sum += d;
    sample_tick = now;
    // A sum of 0 means that every sample fell within one millisecond; the former rate then stands.
    // Otherwise 60 samples over 1200 ms give 50.
    if (sum != 0)
        rate = static_cast<int32_t>(static_cast<int64_t>(durations.size()) * 1000 / sum);
}

std::string frame_rate_text(int32_t sim_rate, int32_t draw_rate)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "FPS: %3d (%d)", sim_rate, draw_rate);
    return buffer;
}

bool apply_sim_message(enablerst &e, const sim_messagest &message, uint32_t &own_cap)
{
    switch (message.code) {
    case SIM_MESSAGE_PAUSE:
        // After the acknowledgement the thread blocks in take, so the main thread has the shared
        // state to itself until it posts a run message.
        e.sim_paused = true;
        return true;
    case SIM_MESSAGE_RUN:
        e.sim_paused = false;
        // Grants left from before the pause are dropped, so the simulation does not rush to catch
        // up.
        e.granted_frames = 0;
        return false;
    case SIM_MESSAGE_DRAW:
        // Without the render flag nothing is drawn, but the request is still acknowledged.
        if (e.flags & ENABLER_FLAG_RENDER) {
            if (e.renderer)
                e.renderer->swap_buffers();
            run_render_step();
            e.flags &= ~ENABLER_FLAG_RENDER;
            sample_frame_rate(e.draw_durations, e.draw_duration_sum, e.draw_sample_tick, e.measured_gfps,
                              e.ticks());
        }
        return true;
    case SIM_MESSAGE_ADD_FRAMES: {
        // Compared unsigned, as the count is: a huge grant is still bounded.
        const uint64_t limit = 3ull * own_cap;
        // At most three seconds of frames pile up: with a cap of 100, 290 waiting and 20 more
        // granted leave 300.
        const uint64_t total = static_cast<uint64_t>(e.granted_frames) + static_cast<uint32_t>(message.arg);
        e.granted_frames = static_cast<uint32_t>(total > limit ? limit : total);
        return false;
    }
    case SIM_MESSAGE_SET_FPS:
        own_cap = static_cast<uint32_t>(message.arg);
        return false;
    default:
        return false;
    }
}

void simulation_thread()
{
    // A stack overflow here must still reach the crash report.
    ensure_crash_signal_stack();
    enablerst &e = enabler;
    e.sim_paused = false;
    e.granted_frames = 0;
    uint32_t own_cap = 100;
    e.frame_sample_tick = e.draw_sample_tick = e.ticks();

    for (;;) {
        for (;;) {
            std::optional<sim_messagest> message;
            // With nothing to run the thread blocks on the queue. Otherwise it empties the queue
            // without waiting before every frame, so a pause takes hold before the next one
            // starts.
            const bool idle = e.granted_frames == 0 && !(e.flags & ENABLER_FLAG_RUN_CONTINUOUSLY);
            if (e.sim_paused || idle) {
                message = e.sim_queue.take();
            } else {
                message = e.sim_queue.try_take();
                if (!message)
                    break;
            }
            if (apply_sim_message(e, *message, own_cap))
                post_acknowledge(e);
        }

        if (!e.sim_paused && (e.granted_frames > 0 || (e.flags & ENABLER_FLAG_RUN_CONTINUOUSLY))) {
            if (run_frame_step()) {
                // The world belongs to this thread: it gives back everything
                // it holds here, before the main thread is told to end.
                world.destroy();
                e.main_queue.post({ENABLER_MESSAGE_QUIT, 0, 0});
                return;
            }
            ++e.frames_run;
            // A continuous run may have no grant to spend, and the unsigned count must not wrap
            // below 0.
            if (e.granted_frames > 0)
                --e.granted_frames;
            sample_frame_rate(e.frame_durations, e.frame_duration_sum, e.frame_sample_tick, e.measured_fps,
                              e.ticks());
            e.clear_text_input();
        }
        hooks.call_update();
    }
}

namespace {

int simulation_thread_entry(void *)
{
    simulation_thread();
    return 0;
}

} // namespace

bool start_simulation_thread()
{
    SDL_Thread *thread = SDL_CreateThread(simulation_thread_entry, "simulation", nullptr);
    if (!thread)
        return false;
    SDL_DetachThread(thread);
    return true;
}

bool run_frame_step()
{
    enablerst &e = enabler;
    // A stop signal ends the program the way a screen asking to quit does.
    if (stop_requested())
        return true;
    if (!gview.view.child)
        return true;

    viewscreenst *top = get_top_screen();
    switch (top->state) {
    case VIEWSCREEN_RUNNING:
        break;
    case VIEWSCREEN_QUIT:
        return true;
    case VIEWSCREEN_REMOVE:
    case VIEWSCREEN_REMOVE_ABOVE_BOTTOM:
        // Removal uses up the whole frame; the screen underneath first runs on the next one.
        remove_closed_screens(mark_keepstead_view_refresh);
        return false;
    default:
        return false;
    }

    top->logic();
    top->widget_container.logic();

    // One tick serves the whole loop, so keys falling due while it runs are left for a later frame
    // and the loop comes to an end.
    const uint64_t now = e.ticks();
    released_click_expiry expiry{e};
    expiry.armed = !top->child && top->state == VIEWSCREEN_RUNNING;
    while (!top->child && top->state == VIEWSCREEN_RUNNING) {
        if (gview.input_flags & INTERFACE_INPUT_END_PASS) {
            gview.input_flags &= ~INTERFACE_INPUT_END_PASS;
            return false;
        }
        interface_key_set keys = e.input->take_due_keys(now);
        edit_focused_text_field(e, keys);

        if (keys.empty()) {
            // Clicks and text may come without any key, so the screen is fed once with an empty
            // set.
            if (any_click_pending(e) || e.last_text_input[0] != '\0')
                feed_top(top, keys);
            return false;
        }

        // The prefix goes ahead of the engine keys because a gathered digit empties the set for
        // them as well.
        const int32_t repeat = apply_repeat_prefix(keys, e.prefix_mode, e.prefix_text);

        if (keys.count(interface_key::RECORD_MACRO))
            e.input->toggle_macro_recording();
        if (keys.count(interface_key::PLAY_MACRO) && repeat > 0)
            e.input->play_active_macro(repeat, e.ticks(), init.macro_ms);
        // The new screen goes on top, so this set is the last the old top gets.
        if (keys.count(interface_key::SAVE_MACRO))
            add_viewscreen(new MacroScreenSave(*e.input), VIEWSCREEN_ON_TOP, nullptr);
        if (keys.count(interface_key::LOAD_MACRO))
            add_viewscreen(new MacroScreenLoad(*e.input), VIEWSCREEN_ON_TOP, nullptr);

        for (int32_t i = 0; i < repeat; ++i)
            feed_top(top, keys);

        if (keys.count(interface_key::TOGGLE_FULLSCREEN)) {
            // Only the flag changes here; the main thread applies the mode when
            // carry_out_zoom_commands takes the command.
            e.fullscreen = !e.fullscreen;
            e.post_zoom_command(ZOOM_COMMAND_DISPLAY_MODE);
        }
        if (keys.count(interface_key::FPS_UP) || keys.count(interface_key::FPS_DOWN)) {
            const int32_t v = static_cast<int32_t>(e.frame_cap);
            // FPS_UP wins when both keys are in the set.
            e.set_fps(keys.count(interface_key::FPS_UP) ? fps_step_up(v) : fps_step_down(v));
            reset_simulation_meter(e);
        }
    }
    return false;
}

void run_render_step()
{
    enablerst &e = enabler;
    if (gview.view.child) {
        hooks.call_prerender();
        viewscreenst *top = get_top_screen();
        if (top->state != VIEWSCREEN_RUNNING) {
            gps.clear();
        } else {
            const uint32_t tick = get_tick_count();
            top->render(tick);
            top->widget_container.render(tick);
        }

        const uint64_t ms = e.ticks() % 1000;
        // REC shows in the second half of each second and PLAY in the first, so they alternate in
        // the same corner when both apply.
        if (e.input->macro_recording && ms > 500) {
            gps.set_cursor(0, 0);
            gps.set_color(4, 1, true);
            gps.print_string("REC");
        }
        if (e.ticks() <= e.input->macro_play_end_time && ms <= 500) {
            gps.set_cursor(0, 0);
            gps.set_color(2, 1, true);
            gps.print_string("PLAY");
        }
        if (e.prefix_mode) {
            gps.set_cursor(0, 0);
            gps.set_color(3, 1, true);
            gps.print_string("#" + e.prefix_text);
        }
        if (gps.show_fps) {
            const int32_t sim_rate = e.shown_fps();
            const int32_t draw_rate = shown_rate(e.draw_durations, e.measured_gfps, e.graphics_cap);
            gps.set_cursor(gps.rows - gps.fps_rows_from_bottom, gps.fps_column);
            gps.set_color(0, 3, false);
            gps.print_string(frame_rate_text(sim_rate, draw_rate));
        }
        // Leaving early keeps draw_held as it was. While it is set, the main thread applies the
        // new zoom but presents nothing, so cells laid out for the old zoom stay off the window
        // until a later render step clears it.
        if (gps.zoom_change_pending)
            return;
    }
    e.draw_held = false;
}
