#pragma once
// A screen that stands in for one not built yet: it names itself, keeps what
// it was handed, and goes back (through `on_leave`, which its opener sets) on
// LEAVESCREEN or a right click, so that the player is never stuck on it.

#include <functional>
#include <string>

#include "ui/viewscreen.h"

class stand_in_screenst : public viewscreenst {
public:
    explicit stand_in_screenst(std::string screen_heading);

    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;

    std::string heading;
    std::function<void()> on_leave;
};
