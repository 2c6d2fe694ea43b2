#include "app/hooks.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "platform/dynamic_library.h"

hook_entriesst hooks;

std::string hooks_library_path()
{
    // Code is only ever loaded from the program's own folder, never from a
    // working folder that merely stands in for it.
    if (install_folder_guessed())
        return {};
    return (install_folder_root() / HOOKS_LIBRARY_FILE_NAME).string();
}

void bind_hook_entries(hook_entriesst &hooks, void *library)
{
    hooks.init = nullptr;
    hooks.shutdown = nullptr;
    hooks.update = nullptr;
    hooks.prerender = nullptr;
    hooks.sdl_event = nullptr;
    hooks.sdl_loop = nullptr;
    if (!library)
        return;
    hooks.init = reinterpret_cast<dvhooks_void_fn>(find_library_symbol(library, "dvhooks_init"));
    hooks.shutdown = reinterpret_cast<dvhooks_void_fn>(find_library_symbol(library, "dvhooks_shutdown"));
    hooks.update = reinterpret_cast<dvhooks_void_fn>(find_library_symbol(library, "dvhooks_update"));
    hooks.prerender = reinterpret_cast<dvhooks_void_fn>(find_library_symbol(library, "dvhooks_prerender"));
    hooks.sdl_event =
        reinterpret_cast<dvhooks_sdl_event_fn>(find_library_symbol(library, "dvhooks_sdl_event"));
    // Looked up for compatibility with libraries that export it; there is no
    // terminal key path that would call it.
    (void)find_library_symbol(library, "dvhooks_ncurses_key");
    hooks.sdl_loop = reinterpret_cast<dvhooks_void_fn>(find_library_symbol(library, "dvhooks_sdl_loop"));
}

void load_hooks_library(hook_entriesst &hooks)
{
    const std::string path = hooks_library_path();
    std::error_code ec;
    hooks.library = !path.empty() && std::filesystem::is_regular_file(path, ec) ? open_library(path) : nullptr;
    bind_hook_entries(hooks, hooks.library);
    hooks.call_init();
}

void unload_hooks_library(hook_entriesst &hooks)
{
    hooks.call_shutdown();
    bind_hook_entries(hooks, nullptr);
    if (hooks.library) {
        close_library(hooks.library);
        hooks.library = nullptr;
    }
}
