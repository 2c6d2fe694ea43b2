#pragma once
// The optional hooks library: a shared library that outside tools may place in
// the install folder as libdvhooks.so. It is loaded only from there, by absolute
// path, never through the loader's search path or the working folder. Its
// entries are plain C functions; each missing entry leaves its pointer empty and
// is then simply not called.
#include <string>

union SDL_Event;

extern "C" {
using dvhooks_void_fn = void (*)();
// Sees each polled SDL event first; true consumes it.
using dvhooks_sdl_event_fn = bool (*)(SDL_Event *event);
}

inline constexpr const char *HOOKS_LIBRARY_FILE_NAME = "libdvhooks.so";

struct hook_entriesst {
    void *library = nullptr;
    dvhooks_void_fn init = nullptr;        // once, after loading, on the main thread
    dvhooks_void_fn shutdown = nullptr;    // once, after the main loop, before unloading
    dvhooks_void_fn update = nullptr;      // each pass of the simulation thread
    dvhooks_void_fn prerender = nullptr;   // before each render step
    dvhooks_sdl_event_fn sdl_event = nullptr;
    dvhooks_void_fn sdl_loop = nullptr;    // each main-loop pass, before pacing

    void call_init() const { if (init) init(); }
    void call_shutdown() const { if (shutdown) shutdown(); }
    void call_update() const { if (update) update(); }
    void call_prerender() const { if (prerender) prerender(); }
    void call_sdl_loop() const { if (sdl_loop) sdl_loop(); }
    bool call_sdl_event(SDL_Event *event) const { return sdl_event && sdl_event(event); }
};

// The program's one set of entries, loaded by the engine start.
extern hook_entriesst hooks;

// The library's absolute path: HOOKS_LIBRARY_FILE_NAME in the install folder.
std::string hooks_library_path();

// Loads the library from the install folder when it is there, binds its
// entries and calls dvhooks_init. A missing library is not an error.
void load_hooks_library(hook_entriesst &hooks);
// Looks every entry up in the library; a null handle clears them all.
void bind_hook_entries(hook_entriesst &hooks, void *library);
// Calls dvhooks_shutdown, forgets the entries and unloads the library.
void unload_hooks_library(hook_entriesst &hooks);
