#pragma once
// The simulation thread: it carries out the main thread's messages, runs the
// frames the pacing grants one frame step at a time, and on a draw request swaps
// the screen buffers and runs the render step. The frame step drives the top
// screen (logic, then the pressed keys) and the engine keys that work on every
// screen: full screen, frame rate, macros and the typed repeat prefix. The
// render step draws the top screen and the engine's own markers.
#include <cstdint>
#include <deque>
#include <string>

#include "input/interface_keys.h"

class enablerst;
struct sim_messagest;

// The thread body; ends (after posting quit) when a frame step says so.
void simulation_thread();
// Starts the thread; it is never joined. False when it could not be created.
bool start_simulation_thread();

// One frame; true means the program is to end.
bool run_frame_step();
// One render of the top screen into the screen object.
void run_render_step();

// Carries one message out on the simulation side; own_cap is the thread's own
// copy of the frame cap. Answers true when the message is to be acknowledged.
bool apply_sim_message(enablerst &e, const sim_messagest &message, uint32_t &own_cap);

// One frame-rate meter sample at tick `now`.
void sample_frame_rate(std::deque<int32_t> &durations, int32_t &sum, uint64_t &sample_tick,
                       int32_t &rate, uint64_t now);

// The frame-rate keys' steps of about ten percent; neither goes below 1.
int32_t fps_step_up(int32_t cap);
int32_t fps_step_down(int32_t cap);

// The typed repeat prefix: toggles on PREFIX, gathers digits (capped at 99) and
// empties the set while it does, and answers how many times the set is to be fed.
int32_t apply_repeat_prefix(interface_key_set &keys, bool &prefix_mode, std::string &prefix_text);

// The frame-rate counter: "FPS: " with the simulation rate right-aligned in
// three characters, then the drawing rate in parentheses.
std::string frame_rate_text(int32_t sim_rate, int32_t draw_rate);
