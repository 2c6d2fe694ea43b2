// Event dispatch and key repeat: SDL events become timed deliveries of the
// interface keys bound to them, and the frame step takes them batch by batch.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/init.h"
#include "input/enabler_input.h"

namespace {

struct input_changest {
    bool pressed;
    input_matchst input;
    int32_t serial;
};

uint8_t modifier_bit_of(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return MODIFIER_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return MODIFIER_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return MODIFIER_ALT;
    default:
        return 0;
    }
}

int32_t sign_of(int32_t v)
{
    return (v > 0) - (v < 0);
}

} // namespace

bool operator<(const pending_key_eventst &a, const pending_key_eventst &b)
{
    if (a.due != b.due)
        return a.due < b.due;
    if (a.serial != b.serial)
        return a.serial < b.serial;
    if (a.repeat_state != b.repeat_state)
        return a.repeat_state < b.repeat_state;
    if (a.key != b.key)
        return a.key < b.key;
    if (a.count != b.count)
        return a.count < b.count;
    return a.from_macro < b.from_macro;
}

void enabler_inputst::reset_input_state()
{
    pending_key_events.clear();
    held_inputs.clear();
    modifier_state = 0;
    input_serial = 0;
}

interface_key_set enabler_inputst::keys_bound_to(const input_matchst &input) const
{
    input_matchst lookup = input;
    // A wheel event of several clicks is bound as one click in its direction.
    if (lookup.kind == INPUT_KIND_WHEEL)
        lookup.value = sign_of(lookup.value);
    interface_key_set keys;
    auto [first, last] = key_bindings.equal_range(lookup);
    for (auto it = first; it != last; ++it)
        keys.insert(it->second);
    return keys;
}

void enabler_inputst::handle_input_event(const SDL_Event &event, uint64_t now)
{
    std::vector<input_changest> changes;

    const bool key_event = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    // SDL's own key repeat is never used: repeat is timed here.
    if (event.type == SDL_KEYDOWN && event.key.repeat)
        return;
    const uint8_t modifier_bit = key_event ? modifier_bit_of(event.key.keysym.sym) : 0;

    if (modifier_bit) {
        if (event.type == SDL_KEYDOWN)
            modifier_state |= modifier_bit;
        else
            modifier_state &= uint8_t(~modifier_bit);
        // Whatever is held is released and pressed again under the new
        // modifiers, so holding a and pressing Shift turns into Shift+a.
        for (const input_matchst &held : held_inputs) {
            changes.push_back({false, held, ++input_serial});
            if (!key_capture_active) {
                input_matchst again = held;
                again.modifiers = modifier_state;
                changes.push_back({true, again, ++input_serial});
            }
        }
    } else {
        const int32_t serial = ++input_serial;
        switch (event.type) {
        case SDL_QUIT: {
            // Closing the window opens the main menu; it does not end the program.
            pending_key_eventst quit;
            quit.key = interface_key::OPTIONS;
            quit.serial = ++input_serial;
            quit.due = now;
            pending_key_events.insert(quit);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            changes.push_back({event.type == SDL_KEYDOWN,
                               {INPUT_KIND_KEY, modifier_state, int32_t(event.key.keysym.sym)}, serial});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            changes.push_back({event.type == SDL_MOUSEBUTTONDOWN,
                               {INPUT_KIND_BUTTON, modifier_state, int32_t(event.button.button)}, serial});
            break;
        case SDL_MOUSEWHEEL: {
            int32_t y = event.wheel.y;
            if (event.wheel.direction != SDL_MOUSEWHEEL_NORMAL)
                y = -y;
            changes.push_back({true, {INPUT_KIND_WHEEL, modifier_state, y}, serial});
            break;
        }
        default:
            return;
        }
    }

    for (const input_changest &change : changes) {
        // A wheel input stays held only while its clicks are being delivered; one
        // that delivers nothing would otherwise linger and turn a later modifier
        // press into a phantom scroll.
        const bool idle_wheel = change.pressed && change.input.kind == INPUT_KIND_WHEEL &&
                                (key_capture_active || keys_bound_to(change.input).empty());
        if (change.pressed && !idle_wheel)
            held_inputs.insert(change.input);
        else
            held_inputs.erase(change.input);
        apply_input_change(change.pressed, change.input, now, change.serial);
    }
}

void enabler_inputst::apply_input_change(bool pressed, const input_matchst &input, uint64_t now, int32_t serial)
{
    if (pressed && key_capture_active) {
        captured_inputs.push_back(input);
        pending_key_eventst complete;
        complete.key = interface_key::KEYBINDING_COMPLETE;
        complete.serial = serial;
        complete.due = now;
        complete.frame_stamp = frames_completed();
        pending_key_events.insert(complete);
        return;
    }

    const interface_key_set keys = keys_bound_to(input);
    if (keys.empty())
        return;

    if (!pressed) {
        // Releasing ends repeats at once, but a press released before its first
        // delivery is still delivered once.
        std::vector<pending_key_eventst> once;
        for (auto it = pending_key_events.begin(); it != pending_key_events.end();) {
            if (!keys.count(it->key)) {
                ++it;
                continue;
            }
            if (it->count == 0 && it->repeat_state != KEY_EVENT_ONCE) {
                pending_key_eventst e = *it;
                e.repeat_state = KEY_EVENT_ONCE;
                once.push_back(e);
            }
            if (it->count != 0 || it->repeat_state != KEY_EVENT_ONCE)
                it = pending_key_events.erase(it);
            else
                ++it;
        }
        pending_key_events.insert(once.begin(), once.end());
        return;
    }

    const bool wheel = input.kind == INPUT_KIND_WHEEL;
    for (int32_t key : keys) {
        pending_key_eventst e;
        e.repeat_state = wheel ? KEY_EVENT_WHEEL : get_repeat_mode(key);
        e.key = key;
        e.count = wheel ? std::abs(input.value) : 0;
        e.serial = serial;
        e.due = now;
        e.frame_stamp = frames_completed();
        pending_key_events.insert(e);
    }
}

interface_key_set enabler_inputst::take_due_keys(uint64_t now)
{
    interface_key_set result;
    if (pending_key_events.empty() || pending_key_events.begin()->due > now)
        return result;

    std::vector<pending_key_eventst> batch;
    const uint64_t due = pending_key_events.begin()->due;
    const int32_t serial = pending_key_events.begin()->serial;
    for (auto it = pending_key_events.begin();
         it != pending_key_events.end() && it->due == due && it->serial == serial;) {
        batch.push_back(*it);
        it = pending_key_events.erase(it);
    }

    const int64_t frames = frames_completed();
    const int32_t hold_ms = init.key_hold_ms;
    const int32_t repeat_ms = init.key_repeat_ms;
    const int32_t accel_start = init.key_repeat_accel_start;
    const int32_t accel_limit = init.key_repeat_accel_limit;

    bool any_from_macro = false;
    for (const pending_key_eventst &e : batch) {
        any_from_macro = any_from_macro || e.from_macro;
        // The first repeat waits until three frames have passed since the press,
        // so a slow frame rate does not turn one press into two. Wheel clicks
        // are not repeats, so every click is delivered.
        const bool held_back =
            e.repeat_state != KEY_EVENT_WHEEL && e.count == 1 && int64_t(e.frame_stamp) > frames - 3;
        if (!held_back)
            result.insert(e.key);

        pending_key_eventst c = e;
        bool reschedule = false;
        auto repeat_due = [&] {
            double factor = 1.0;
            if (e.count >= accel_start)
                factor = std::min(double(accel_limit), std::sqrt(double(c.count) - accel_start + 16) - 3);
            double delay = factor > 0 ? repeat_ms / factor : double(repeat_ms);
            return now + uint64_t(std::clamp(delay, 0.0, 1e12));
        };
        switch (e.repeat_state) {
        case KEY_EVENT_REPEAT_SLOW:
            reschedule = true;
            if (e.count == 0) {
                c.count = 1;
                c.due = now + uint64_t(std::max(hold_ms, 0));
            } else {
                c.count = e.count + 2;
                c.due = repeat_due();
            }
            break;
        case KEY_EVENT_REPEAT_FAST:
            reschedule = true;
            c.count = e.count + 1;
            c.due = repeat_due();
            break;
        case KEY_EVENT_WHEEL:
            // The count is the clicks still to deliver, this one included, so a
            // wheel event of n clicks gives exactly n deliveries.
            if (e.count > 1) {
                reschedule = true;
                c.count = e.count - 1;
                c.due = now + 1;
            } else {
                for (auto it = held_inputs.begin(); it != held_inputs.end();) {
                    if (it->kind == INPUT_KIND_WHEEL)
                        it = held_inputs.erase(it);
                    else
                        ++it;
                }
            }
            break;
        default:
            break;
        }
        if (reschedule)
            pending_key_events.insert(c);
    }

    if (macro_recording)
        record_macro_batch(result, any_from_macro);
    return result;
}
