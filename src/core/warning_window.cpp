#include "core/warning_window.h"

#include <atomic>

#include "platform/message_box.h"

namespace {

// Any thread may log an error while the main thread registers.
std::atomic<warning_window_fn> registered_window{nullptr};

} // namespace

void register_warning_window(warning_window_fn window)
{
    registered_window.store(window);
}

void show_warning_window(const std::string &text)
{
    if (warning_window_fn window = registered_window.load()) {
        window(text);
        return;
    }
    show_message_box("Warning", text, message_box_icon::warning);
}
