/*
 * Tries an SDL message box first and prints the text to standard error when the run is headless or
 * SDL cannot show the window. A shared atomic count tracks boxes that are still waiting, so other
 * threads and signal handlers can ask about them.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A count, not a flag, because boxes shown from different threads may overlap.
std::atomic<int> open_boxes{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from signal handlers");

bool is_headless_driver(const char *name)
{
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

bool env_set(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v;
}

} // namespace

bool message_box_is_headless()
{
    // With video up, the driver in use decides; before that, only the requested driver name can be
    // checked.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (is_headless_driver(SDL_GetCurrentVideoDriver()))
            return true;
    } else if (is_headless_driver(std::getenv("SDL_VIDEODRIVER"))) {
        return true;
    }
    // SDL opens its own connection for a message box when video is not up; with
    // neither server named there is nothing to connect to.
    return !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY");
}

bool show_message_box(const std::string &title, const std::string &text, message_box_icon icon)
{
    if (!message_box_is_headless()) {
        Uint32 flags = icon == message_box_icon::error     ? SDL_MESSAGEBOX_ERROR
                       : icon == message_box_icon::warning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
        ++open_boxes;
        const bool shown = SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) == 0;
        --open_boxes;
        if (shown)
            return true;
    }
    // Reached both in headless runs and when SDL failed to open the window.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    return false;
}

bool message_box_open()
{
    return open_boxes.load() > 0;
}
