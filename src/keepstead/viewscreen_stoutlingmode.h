#pragma once
// The keepstead main screen, `viewscreen_stoutlingmodest`: it sits at the
// bottom of the screen stack for the whole keepstead game (and the arena),
// drives the simulation once per frame (keepstead/keepstead_tick.h), takes
// the player's keys (keepstead/keepstead_feed.cpp) and, when made for a new
// keepstead, posts the start-of-game message.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/viewscreen.h"

class viewscreen_stoutlingmodest : public viewscreenst {
public:
    // Quiet (a loaded keepstead) sets up the play globals but posts no
    // start-of-game message; the arena never posts one either.
    explicit viewscreen_stoutlingmodest(bool quiet = false);
    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;
    // The base refresh; a screen that stays also redraws its map viewport.
    void refresh() override;

    uint8_t first_logic_done = 0;
    // Set by the one-step key: the next simulation step pauses the game again.
    uint8_t single_step_pending = 0;
};

// Makes the keepstead main screen (quiet for a loaded keepstead) and adds it
// at the bottom of the screen stack.
viewscreen_stoutlingmodest *push_keepstead_screen(bool quiet);

// The start-of-game message of a new keepstead (markup text), with the beast
// word chosen from the races of the large predators around.
std::string keepstead_start_text(const std::vector<int16_t> &predator_races);
