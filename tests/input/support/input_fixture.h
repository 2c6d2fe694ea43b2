#pragma once
// Scaffolding for the input tests: the key tables built once, a fresh input
// object per test with its own frame counter, and synthetic SDL events.
#include <SDL.h>

#include <gtest/gtest.h>

#include "input/enabler_input.h"
#include "input/interface_keys.h"

class input_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { build_interface_key_tables(); }
    void SetUp() override { input.frame_counter = &frames; }

    enabler_inputst input;
    int32_t frames = 0;
};

inline SDL_Event key_event(bool down, SDL_Keycode sym, bool sdl_repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = sdl_repeat ? 1 : 0;
    return e;
}

inline SDL_Event button_event(bool down, uint8_t button)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

inline SDL_Event wheel_event(int32_t y, bool flipped = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline input_matchst key_input(int32_t keycode, uint8_t modifiers = 0)
{
    return {INPUT_KIND_KEY, modifiers, keycode};
}
