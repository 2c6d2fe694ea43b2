#pragma once
// enabler_inputst, the input half of the engine object (enablerst derives from
// it): the key bindings with their repeat modes and display texts, the bindings
// file, key capture for rebinding, and the turning of SDL key, button, wheel and
// quit events into timed deliveries of interface keys with hold and repeat.
//
// Thread use: the main loop calls handle_input_event and reset_input_state while
// the simulation thread is paused between frames; every other operation runs on
// the simulation thread (or on the main thread before the simulation thread gets
// its first frame). Nothing here locks.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/interface_keys.h"

union SDL_Event;

// Modifier bits, as held when an input happened.
enum : uint8_t {
    MODIFIER_SHIFT = 1,
    MODIFIER_CTRL = 2,
    MODIFIER_ALT = 4,
};

// Input kinds, named in the bindings file by the tags SYM, BUTTON and MOUSEWHEEL.
enum : int32_t {
    INPUT_KIND_KEY = 0,
    INPUT_KIND_BUTTON = 1,
    INPUT_KIND_WHEEL = 2,
};

enum repeat_mode : int32_t {
    REPEAT_NOT = 0,
    REPEAT_SLOW = 1,
    REPEAT_FAST = 2,
};

// One physical input as the bindings see it. Value: the SDL keycode (keys), the
// button number in its low 8 bits (buttons), signed wheel clicks, up positive.
struct input_matchst {
    int32_t kind = INPUT_KIND_KEY;
    uint8_t modifiers = 0;
    int32_t value = 0;
};

// Ordered by modifiers, kind, then value (buttons by their low 8 bits only);
// equality is this order's equality.
bool operator<(const input_matchst &a, const input_matchst &b);
bool operator==(const input_matchst &a, const input_matchst &b);

// Delivery states of a pending key event.
enum : int32_t {
    KEY_EVENT_ONCE = 0,
    KEY_EVENT_REPEAT_SLOW = 1,
    KEY_EVENT_REPEAT_FAST = 2,
    KEY_EVENT_WHEEL = 3,
};

// One scheduled delivery of an interface key. Due times are 64-bit tick counts
// in milliseconds so that ordering and the due test never wrap in a long run.
struct pending_key_eventst {
    int32_t repeat_state = KEY_EVENT_ONCE;
    int32_t key = 0;
    int32_t count = 0;   // repeats scheduled so far, or wheel clicks still to deliver
    int32_t serial = 0;  // the input change that caused it
    uint64_t due = 0;
    int32_t frame_stamp = 0;  // frames completed when the input was pressed; not ordered on
    bool from_macro = false;
};

// Ordered by due time, serial, state, key, count, then from-macro.
bool operator<(const pending_key_eventst &a, const pending_key_eventst &b);

// Display texts of one interface key's bindings: shortest first, ties bytewise.
struct key_display_order {
    bool operator()(const std::string &a, const std::string &b) const;
};
using key_display_set = std::set<std::string, key_display_order>;

// A recorded macro: one group of keys per delivered batch.
using key_macro = std::vector<interface_key_set>;

// "Shift+", "Ctrl+", "Alt+" for the bits set, in that order.
std::string modifier_prefix_text(uint8_t modifiers);
// The short text that tells the player which input this is ("A", "Ctrl+a",
// "Button 4", "Mousewheel up", "SDL+300" for a keycode without a name).
std::string input_match_display(const input_matchst &input);

class enabler_inputst {
public:
    enabler_inputst() = default;
    virtual ~enabler_inputst() = default;
    enabler_inputst(const enabler_inputst &) = delete;
    enabler_inputst &operator=(const enabler_inputst &) = delete;

    // The shortest display text of the key's bindings, or "?" (with a line on
    // standard output naming the key) when it has none. The engine object's only
    // virtual operation.
    virtual std::string key_binding_display(int32_t key);

    // ---- bindings -------------------------------------------------------
    // Reads one bindings file. install_first chooses the root that is looked in
    // first (data/init/interface.txt sets it, prefs/interface.txt does not).
    // A key that already has a binding keeps it: its block in this file is
    // skipped. False when the file cannot be opened.
    bool load_bindings(std::string_view relative_path, bool install_first);
    // Writes the whole table to relative_path (through relative_path + ".partial",
    // moved over the old file only when everything was written). False on failure,
    // which the player is also told in a message box.
    bool save_bindings(std::string_view relative_path);
    // The shipped default bindings, built into the program (SHIPPED_BINDINGS_TEXT).
    void read_shipped_bindings();
    // When no file gave a single binding (data/init/interface.txt missing or
    // damaged), reads the shipped defaults with an error-log line saying so,
    // so that the game never starts without keys. True when it did.
    bool fall_back_to_shipped_bindings();
    // The file body of load_bindings and save_bindings on streams.
    void read_bindings(std::istream &in);
    bool write_bindings(std::ostream &out);

    void clear_bindings();
    void add_binding(const input_matchst &input, int32_t key);
    void unbind_input(int32_t key, const input_matchst &input);
    void add_key_display(int32_t key, const std::string &text);

    int32_t get_repeat_mode(int32_t key) const;
    int32_t &repeat_mode_entry(int32_t key);

    // Rebinding: while capture is on every press is captured and delivers
    // KEYBINDING_COMPLETE instead of its bound keys.
    void start_key_capture();
    // (kind, display text) of each captured input, in the order pressed.
    std::vector<std::pair<int32_t, std::string>> stop_key_capture();
    void bind_captured_input(int32_t preferred_kind, int32_t key);

    // ---- event dispatch -------------------------------------------------
    // One SDL event from the main loop, with the tick count read at the start of
    // its pass: quit, key up, key down (not SDL's own repeats), buttons other than
    // left/middle/right, and the first wheel event of the pass.
    void handle_input_event(const SDL_Event &event, uint64_t now);
    // Forgets held inputs, pending deliveries, modifiers and the serial; the main
    // loop calls it on every window event.
    void reset_input_state();
    void apply_input_change(bool pressed, const input_matchst &input, uint64_t now, int32_t serial);
    interface_key_set keys_bound_to(const input_matchst &input) const;
    // The keys of the earliest due batch (empty when none is due, or when the
    // batch's keys are all held back); the frame step calls it until it is empty.
    interface_key_set take_due_keys(uint64_t now);

    // ---- macros (input/macros.cpp) -----------------------------------------
    // Appends one delivered batch to active_macro, without the macro keys
    // themselves; batches scheduled by playback are never recorded.
    void record_macro_batch(const interface_key_set &keys, bool any_from_macro);
    // RECORD_MACRO: stops recording, or empties the active macro and starts it.
    void toggle_macro_recording();
    // PLAY_MACRO: schedules the active macro `repetitions` times back to back
    // after whatever is pending; the keys of a group fall due together and the
    // next group `step_ms` per key of this one later.
    void play_active_macro(int32_t repetitions, uint64_t now, int32_t step_ms);
    // Paths here are full paths in UTF-8.
    // Reads one macro file into macro_store; a name already stored is never
    // replaced. False when nothing was stored.
    bool load_macro_file(const std::string &path);
    // Writes active_macro under `name`; false when the file could not be written.
    bool write_macro_file(const std::string &path, const std::string &name) const;
    // Loads every .mak file under prefs/macros of both roots, then answers the
    // stored names in order.
    std::vector<std::string> list_macros();
    // Stores a copy of active_macro under the name and writes its file.
    void save_macro(const std::string &name);
    // Forgets the name and removes its file.
    void delete_macro(const std::string &name);
    // The load screen's choice: active_macro becomes a copy of the stored one
    // (unchanged when the name is not stored).
    void choose_macro(const std::string &name);

    // The engine points this at its count of completed frame steps, with which
    // deliveries are stamped for the first-repeat rule.
    const int32_t *frame_counter = nullptr;
    int32_t frames_completed() const { return frame_counter ? *frame_counter : 0; }

    // Bindings: equal inputs keep the order in which they were added.
    std::multimap<input_matchst, int32_t> key_bindings;
    std::map<int32_t, int32_t> key_repeat_modes;
    std::map<int32_t, key_display_set> key_displays;
    std::vector<input_matchst> captured_inputs;
    bool key_capture_active = false;

    // Dispatch and repeat state.
    uint8_t modifier_state = 0;
    int32_t input_serial = 0;
    std::set<input_matchst> held_inputs;
    std::set<pending_key_eventst> pending_key_events;

    // Macros.
    std::map<std::string, key_macro> macro_store;
    key_macro active_macro;
    bool macro_recording = false;
    uint64_t macro_play_end_time = 0;
};

// The text of the shipped bindings file data/init/interface.txt, built into the
// program by tools/gen_interface.py (input/shipped_bindings.cpp).
extern const char *const SHIPPED_BINDINGS_TEXT;
