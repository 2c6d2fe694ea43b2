#pragma once
// The engine object `enabler` (class `enablerst`): where the main thread and the
// simulation thread meet. It owns the two message queues between the threads,
// the zoom-command queue of the renderer, frame pacing and the frame-rate
// meters, the window renderer, the command line, the engine flag word, and the
// mouse and text-input state the main thread collects for the simulation
// thread. The cross-thread setters (frame caps, grid override) act at once on
// the main thread and otherwise post a request and block until the main thread
// has carried it out.
//
// The texture table, the input tables and the renderer are types of higher
// areas, so the engine object only points at them: the render and input areas
// set the first two when they register at start-up, the engine start sets the
// renderer once the window is open (each null until then).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/message_queue.h"

class enabler_inputst;
class renderer;
class textures;

// Main thread to simulation thread.
enum sim_message_code : int32_t {
    SIM_MESSAGE_PAUSE = 0,
    SIM_MESSAGE_RUN = 1,         // also drops every granted frame
    SIM_MESSAGE_DRAW = 2,
    SIM_MESSAGE_ADD_FRAMES = 3,
    SIM_MESSAGE_SET_FPS = 4,
};

struct sim_messagest {
    int32_t code = 0;
    int32_t arg = 0;
};

// To the main thread.
enum enabler_message_code : int32_t {
    ENABLER_MESSAGE_QUIT = 0,
    ENABLER_MESSAGE_ACKNOWLEDGE = 1,
    ENABLER_MESSAGE_SET_FPS = 2,
    ENABLER_MESSAGE_SET_GFPS = 3,
    ENABLER_MESSAGE_FORCE_GRID = 4,
    ENABLER_MESSAGE_RESTORE_GRID = 5,
    ENABLER_MESSAGE_WAKE = 6,
    ENABLER_MESSAGE_MESSAGE_BOX = 7,
};

// Code 7 carries UTF-8 texts that the poster keeps alive until its blocking
// call returns; every other code uses the two integers.
struct enabler_messagest {
    int32_t code = 0;
    int32_t first = 0;
    int32_t second = 0;
    const char *text = nullptr;
    const char *caption = nullptr;
    uint32_t box_type = 0;
};

// Zoom and display-mode commands for the renderer, run by the main loop.
enum zoom_command : int32_t {
    ZOOM_COMMAND_IN = 0,   // fewer columns in bigger tiles
    ZOOM_COMMAND_OUT = 1,  // more columns in smaller tiles
    ZOOM_COMMAND_RESET = 2,
    ZOOM_COMMAND_DISPLAY_MODE = 3,
    ZOOM_COMMAND_REFIT = 4,
};

// Bits of `enablerst::flags`.
enum enabler_flag : uint32_t {
    ENABLER_FLAG_RENDER = 1,              // the next draw request swaps and renders
    ENABLER_FLAG_RUN_CONTINUOUSLY = 2,    // frames run without being granted
    ENABLER_FLAG_BASIC_FONT = 4,          // the renderer lays out with the basic font
};

// Frame times a rate meter needs before its measured rate is shown.
inline constexpr size_t FRAME_METER_MIN_SAMPLES = 50;

// A frame cap of 0 or less means "as fast as possible".
inline constexpr int32_t UNLIMITED_FRAME_CAP = 1048576;
inline constexpr int32_t DEFAULT_GRAPHICS_CAP = 50;
// Caps above this are cut to it: the caps are kept as floats and read back as
// integers (frame-rate keys, counter), and a float near INT32_MAX rounds up
// past it. It is far beyond any rate a frame could run at anyway.
inline constexpr int32_t MAX_FRAME_CAP = 1 << 30;
// At most this many drawn frames are ever owed, so a stall is not followed by a
// burst of catch-up draws.
inline constexpr float MAX_DRAW_CREDIT = 3.0f;

class enablerst {
public:
    enablerst();
    ~enablerst();
    enablerst(const enablerst &) = delete;
    enablerst &operator=(const enablerst &) = delete;

    // ---- start-up and the main thread (app/engine_main.cpp, app/main_loop.cpp) ----
    int32_t start(const std::string &joined_command_line);
    void main_loop();
    // One pass of the main loop: zoom commands, events, the mouse position, the
    // hooks library's entry, pacing and the audio update.
    void main_loop_pass();
    // Grants simulation frames and draws one frame when one is owed.
    void pace_frames();
    // Serves main_queue until the simulation thread acknowledges or quits.
    void async_wait();
    // The main loop's first step: every queued zoom command the lock gives up
    // without waiting, dropped while a grid size is forced. stop_simulation runs
    // before the first one that reaches the renderer.
    void carry_out_zoom_commands(const std::function<void()> &stop_simulation);

    // ---- cross-thread setters -------------------------------------------
    void set_fps(int32_t cap);
    void set_gfps(int32_t cap);
    void force_grid_size(int32_t columns, int32_t rows);
    void restore_grid_size();
    void post_zoom_command(int32_t command);
    void clear_text_input();

    bool on_main_thread() const;
    // The tick count every timing decision uses (injectable for tests).
    uint64_t ticks() const { return tick_source(); }

    bool fullscreen = false;
    std::deque<std::pair<int32_t, int32_t>> saved_grid_sizes;
    // Shared only so that it is deleted through the type it was made with,
    // which this area does not know.
    std::shared_ptr<::renderer> renderer;
    // Resizes the renderer's grid (registered by the render area); the grid
    // override does nothing more than remember the old size without it.
    void (*resize_renderer_grid)(int32_t columns, int32_t rows) = nullptr;

    // The simulation rate as the player is shown it: the measured rate once
    // enough frame times are known, the cap until then.
    int32_t shown_fps() const;

    int32_t measured_fps = 0;
    int32_t measured_gfps = 0;
    std::deque<int32_t> frame_durations;
    std::deque<int32_t> draw_durations;
    int32_t frame_duration_sum = 0;
    int32_t draw_duration_sum = 0;
    uint64_t frame_sample_tick = 0;
    uint64_t draw_sample_tick = 0;

    float frame_cap = 100.0f;
    float graphics_cap = 20.0f;
    uint64_t pace_tick = 0;
    float frame_credit = 0.0f;
    float draw_credit = 0.0f;

    // Simulation side.
    uint32_t granted_frames = 0;
    bool sim_paused = false;

    message_queuest<sim_messagest> sim_queue;
    message_queuest<enabler_messagest> main_queue;
    message_queuest<int32_t> zoom_commands;
    binary_semaphorest request_done;

    uint64_t main_thread_id = 0;
    bool draw_held = false;
    std::string command_line;
    std::atomic<uint32_t> flags{0};

    bool mouse_left_click = false;
    bool mouse_right_click = false;
    bool mouse_left_held = false;
    bool mouse_right_held = false;
    bool mouse_middle_click = false;
    bool mouse_middle_held = false;
    // A button released while its click is still pending: the click stays for
    // the next frame that takes input, which then drops it if nothing used it,
    // so a press and release within one pass of the main loop still count.
    bool mouse_left_released = false;
    bool mouse_right_released = false;
    bool mouse_middle_released = false;
    bool mouse_in_grid = false;

    ::textures *textures = nullptr;
    // The key bindings, dispatch and macros (registered by the input area).
    enabler_inputst *input = nullptr;

    int32_t frames_run = 0;
    int32_t frames_drawn = 0;
    bool mouse_in_window = false;
    // Tick count of the latest mouse motion; a key press long after it hides the
    // pointer again.
    uint64_t last_motion = 0;
    // UTF-8 text of the last text-input event, zero-padded; whether a focused
    // field keeps the focus is the platform's text-input state (ui/text_entry.h).
    char last_text_input[32] = {};

    // The typed repeat prefix of the frame step; kept across frames and screens.
    bool prefix_mode = false;
    std::string prefix_text;

    // Cleared by the quit message (and by nothing else).
    int32_t running = 1;

    // Where time comes from and how the pacing sleeps; tests replace both.
    uint64_t (*tick_source)() = nullptr;
    void (*sleep_ms)(uint32_t ms) = nullptr;
};

extern enablerst enabler;

// The main thread's id as the engine compares it.
uint64_t current_thread_id();
