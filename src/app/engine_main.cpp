#include "app/engine_main.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/area_callbacks.h"
#include "audio/musicsound.h"
#include "core/crash_report.h"
#include "core/errorlog.h"
#include "core/paths.h"
#include "render/screen.h"
#include "core/enabler.h"
#include "app/hooks.h"
#include "core/init.h"
#include "app/initial_prep.h"
#include "app/sim_thread.h"
#include "app/stop_request.h"
#include "input/enabler_input.h"
#include "input/interface_keys.h"
#include "platform/message_box.h"
#include "render/renderer.h"

namespace {

constexpr const char *SDL_FAILURE_TITLE = "SDL initialization failure";

// Start-up failures are told directly: no window exists yet in which the warning
// modal could ever be drawn. The message box falls back to standard error.
void report_start_failure(const char *title)
{
    const std::string detail = SDL_GetError();
    std::fprintf(stderr, "%s: %s\n", title, detail.c_str());
    if (!message_box_is_headless())
        show_message_box(title, detail, message_box_icon::error);
}

// Once the simulation thread exists it waits on the engine's queues for good, so
// tearing the engine object down in static destruction would pull them away under
// it: an early end goes out without running destructors.
[[noreturn]] void end_process(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

std::string join_command_line(int argc, const char *const *argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg.empty())
            continue;
        if (arg[0] == '-')
            line += arg;
        else
            line += '"' + arg + '"';
        line += ' ';
    }
    return line;
}

bool fit_window_to_display(int32_t &width, int32_t &height, int32_t display_width, int32_t display_height)
{
    std::string keys;
    if (display_width > 0 && width > display_width)
        keys = "WINDOWEDX:" + std::to_string(width);
    if (display_height > 0 && height > display_height)
        keys += (keys.empty() ? "" : " and ") + std::string("WINDOWEDY:") + std::to_string(height);
    if (keys.empty())
        return false;
    width = display_width > 0 ? std::min(width, display_width) : width;
    height = display_height > 0 ? std::min(height, display_height) : height;
    errorlog_write_string(keys + " larger than the display (" + std::to_string(display_width) + " x " +
                          std::to_string(display_height) + "); the window opens at " + std::to_string(width) +
                          " x " + std::to_string(height) + ".");
    return true;
}

std::string missing_data_folder_message()
{
    std::error_code ec;
    const std::filesystem::path beside = path_in_install_folder(relative_pathst("data", true));
    if (std::filesystem::is_directory(beside, ec) ||
        std::filesystem::is_directory(path_in_pref_folder(relative_pathst("data")), ec))
        return {};
    return "data folder not found: looked in " + beside.string() +
           ". Start the game from the folder it was installed in, or install it again.";
}

int engine_main(int argc, char **argv)
{
    // SIGTERM and SIGINT are ours: SDL would otherwise turn them into a quit
    // event, which the input layer treats as the close button (the options menu).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    install_stop_signal_handlers();
    register_area_callbacks();

    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        report_start_failure(SDL_FAILURE_TITLE);
        return 1;
    }
    enabler.main_thread_id = current_thread_id();
    // UTF-8 character handling everywhere, but the "C" rules for numbers, so
    // that settings and saves read and write the same text on every machine.
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "");

    if (!start_simulation_thread()) {
        report_start_failure(SDL_FAILURE_TITLE);
        SDL_Quit();
        return 1;
    }

    const std::string no_data = missing_data_folder_message();
    if (!no_data.empty()) {
        errorlog_write_string(no_data);
        std::fprintf(stderr, "%s\n", no_data.c_str());
        if (!message_box_is_headless())
            show_message_box("Delvenhall", no_data, message_box_icon::error);
        end_process(1);
    }

    init.begin();

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        report_start_failure(SDL_FAILURE_TITLE);
        end_process(1);
    }

    build_interface_key_tables();
    enabler.input->load_bindings("prefs/interface.txt", false);
    enabler.input->load_bindings("data/init/interface.txt", true);
    enabler.input->fall_back_to_shipped_bindings();

    const int result = enabler.start(join_command_line(argc, argv));
    // The audio output closes while SDL is still there to close it.
    musicsound.set_backend(nullptr);
    SDL_Quit();
    return result;
}

int32_t enablerst::start(const std::string &joined_command_line)
{
    command_line = joined_command_line;

    arm_crash_reporting();

    frames_run = 0;
    frames_drawn = 0;

    if (!initial_preparation())
        end_process(1);

    auto window_renderer = std::make_unique<renderer_2d>();

    init.working_fullscreen_x = init.fullscreen_x;
    init.working_fullscreen_y = init.fullscreen_y;
    init.working_windowed_x = init.windowed_x;
    init.working_windowed_y = init.windowed_y;
    if (init.fullscreen_x == 0 || init.fullscreen_y == 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            init.working_fullscreen_x = mode.w;
            init.working_fullscreen_y = mode.h;
        }
    }

    SDL_Rect usable{};
    if (!fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        fit_window_to_display(init.working_windowed_x, init.working_windowed_y, usable.w, usable.h);

    bool opened = fullscreen
                      ? window_renderer->init_window(init.working_fullscreen_x, init.working_fullscreen_y)
                      : window_renderer->init_window(init.working_windowed_x, init.working_windowed_y);
    if (!opened) {
        if (!fullscreen) {
            report_start_failure(SDL_FAILURE_TITLE);
            end_process(1);
        }
        fullscreen = false;
        report_start_failure("SDL initialization failure, trying windowed mode");
        if (window_renderer->window)
            SDL_SetWindowFullscreen(window_renderer->window, 0);
        if (!window_renderer->init_window(init.working_windowed_x, init.working_windowed_y)) {
            report_start_failure(SDL_FAILURE_TITLE);
            end_process(1);
        }
    }
    renderer = std::move(window_renderer);

    load_hooks_library(hooks);

    main_loop();

    unload_hooks_library(hooks);
    // The image slots hold textures of the renderer about to go.
    gps.release_image_slots();
    renderer.reset();
    return 0;
}
