#pragma once
// The first screen of the program, shown once the engine is up: the loading
// screen that will lead to the title menu. For now it only keeps the window
// drawn and shows the program's name.
#include <cstdint>

#include "ui/viewscreen.h"

class viewscreen_initial_prepst : public viewscreenst {
public:
    viewscreen_initial_prepst();

    void logic() override;
    void render(uint32_t tick) override;

    // Loading progress; cleared when the screen is made.
    int32_t progress_stage = 0;
};
