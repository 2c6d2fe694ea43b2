// The main thread's loop: zoom commands, window and input events, the mouse
// position, the hooks library's per-pass entry, frame pacing and the audio
// update. The simulation thread is paused (once per pass at most) before the
// first thing in a pass that touches state it reads, and released at the end.
#include <SDL.h>

#include <cstring>

#include "app/hooks.h"
#include "audio/musicsound.h"
#include "core/enabler.h"
#include "input/enabler_input.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/textures.h"

namespace {

// A key press this long after the last mouse motion hides the pointer again.
constexpr uint64_t CURSOR_HIDE_DELAY_MS = 5000;

void draw_frame_through(renderer *r)
{
    if (auto *window_renderer = dynamic_cast<renderer_2d *>(r))
        window_renderer->draw_frame();
}

} // namespace

void enablerst::pace_frames()
{
    const uint64_t now = ticks();
    uint64_t elapsed = now - pace_tick;
    // A stall earns at most one second of frames.
    if (elapsed >= 1000)
        elapsed = 1000;
    pace_tick = now;

    frame_credit += static_cast<float>(elapsed) * frame_cap / 1000.0f;
    draw_credit += static_cast<float>(elapsed) * graphics_cap / 1000.0f;
    if (draw_credit > MAX_DRAW_CREDIT)
        draw_credit = MAX_DRAW_CREDIT;

    if (frame_credit >= 1.0f) {
        const uint32_t n = static_cast<uint32_t>(frame_credit);
        sim_queue.post({SIM_MESSAGE_ADD_FRAMES, static_cast<int32_t>(n)});
        frame_credit -= static_cast<float>(n);
    }

    if (draw_credit >= 1.0f) {
        sim_queue.post({SIM_MESSAGE_DRAW, 0});
        async_wait();

        if (gps.zoom_change_pending) {
            if (renderer)
                renderer->set_map_zoom(gps.map_zoom);
            gps.apply_map_zoom(gps.map_zoom);
            gps.zoom_change_pending = false;
        }
        if (!draw_held) {
            if (gps.texture_release_requested) {
                textures->release_runtime_surfaces();
                gps.texture_release_requested = false;
            }
            if (gps.texture_reset_requested) {
                if (renderer)
                    renderer->clear_texture_cache();
                gps.texture_reset_requested = false;
            }
            if (renderer) {
                renderer->release_queued_textures();
                draw_frame_through(renderer.get());
                renderer->present();
            }
        }
        ++frames_drawn;
        draw_credit -= 1.0f;
    }

    if (draw_credit < 1.0f) {
        const float ms = (1.0f - draw_credit) / graphics_cap * 1000.0f;
        sleep_ms(static_cast<uint32_t>(ms));
    }
}

void enablerst::carry_out_zoom_commands(const std::function<void()> &stop_simulation)
{
    // Never waits on the zoom queue's lock; a busy queue waits for the next pass.
    while (auto command = zoom_commands.try_take()) {
        if (!saved_grid_sizes.empty())
            continue;
        stop_simulation();
        if (!renderer)
            continue;
        if (*command == ZOOM_COMMAND_DISPLAY_MODE)
            renderer->apply_display_mode();
        else
            renderer->zoom(static_cast<uint32_t>(*command));
    }
}

void enablerst::main_loop()
{
    SDL_ShowCursor(SDL_DISABLE);
    if (renderer) {
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer->get_sdl_window(), &w, &h);
        renderer->resize_window(w, h);
    }

    last_motion = 0;
    while (running)
        main_loop_pass();
}

namespace {

// A press sets the click and the held flag. A release clears the held flag
// only: a click the simulation thread has not yet seen (press and release in
// the same pass, or before its next frame) stays pending, marked released, so
// that a quick click is never lost; the next frame that takes input drops it
// if nothing used it.
void press_or_release(bool down, bool &click, bool &held, bool &released)
{
    held = down;
    if (down) {
        click = true;
        released = false;
    } else {
        released = click;
    }
}

} // namespace

void enablerst::main_loop_pass()
{
    const uint64_t now = ticks();
    bool sim_stopped = false;
    bool wheel_seen = false;
    auto stop_simulation = [&] {
        if (!sim_stopped) {
            sim_queue.post({SIM_MESSAGE_PAUSE, 0});
            async_wait();
            sim_stopped = true;
        }
    };

    carry_out_zoom_commands(stop_simulation);

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        stop_simulation();
        if (hooks.call_sdl_event(&event))
            continue;
        switch (event.type) {
        case SDL_QUIT:
        case SDL_KEYUP:
            input->handle_input_event(event, now);
            break;
        case SDL_KEYDOWN:
            // Repeats come from the input layer's own timing.
            if (event.key.repeat)
                break;
            if (now > last_motion + CURSOR_HIDE_DELAY_MS)
                SDL_ShowCursor(SDL_DISABLE);
            input->handle_input_event(event, now);
            break;
        case SDL_WINDOWEVENT:
            input->reset_input_state();
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                ++gps.redraw_level;
                flags |= ENABLER_FLAG_RENDER;
                break;
            case SDL_WINDOWEVENT_RESIZED:
                if (!fullscreen && renderer)
                    renderer->resize_window(event.window.data1, event.window.data2);
                break;
            case SDL_WINDOWEVENT_ENTER:
                mouse_in_window = true;
                break;
            case SDL_WINDOWEVENT_LEAVE:
                mouse_in_window = false;
                break;
            default:
                break;
            }
            break;
        case SDL_TEXTINPUT:
            static_assert(sizeof(last_text_input) == sizeof(event.text.text));
            std::memcpy(last_text_input, event.text.text, sizeof(last_text_input));
            break;
        case SDL_MOUSEMOTION:
            last_motion = now;
            SDL_ShowCursor(SDL_ENABLE);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            switch (event.button.button) {
            case SDL_BUTTON_LEFT:
                press_or_release(down, mouse_left_click, mouse_left_held, mouse_left_released);
                break;
            case SDL_BUTTON_RIGHT:
                press_or_release(down, mouse_right_click, mouse_right_held, mouse_right_released);
                break;
            case SDL_BUTTON_MIDDLE:
                press_or_release(down, mouse_middle_click, mouse_middle_held, mouse_middle_released);
                break;
            default:
                input->handle_input_event(event, now);
                break;
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // One wheel event per pass, so a fast wheel cannot queue many steps.
            if (!wheel_seen) {
                input->handle_input_event(event, now);
                wheel_seen = true;
            }
            break;
        default:
            break;
        }
    }

    int32_t pixel_x = -1, pixel_y = -1, cell_x = -1, cell_y = -1;
    bool in_grid = false;
    if (mouse_in_window && renderer)
        in_grid = renderer->get_mouse_cell(pixel_x, pixel_y, cell_x, cell_y);
    if (pixel_x != gps.mouse_pixel_x || pixel_y != gps.mouse_pixel_y || in_grid != mouse_in_grid) {
        stop_simulation();
        gps.mouse_column = cell_x;
        gps.mouse_row = cell_y;
        gps.mouse_pixel_x = pixel_x;
        gps.mouse_pixel_y = pixel_y;
        mouse_in_grid = in_grid;
        sim_queue.post({SIM_MESSAGE_RUN, 0});
    } else if (sim_stopped) {
        sim_queue.post({SIM_MESSAGE_RUN, 0});
    }

    hooks.call_sdl_loop();
    pace_frames();
    musicsound.update();
}
