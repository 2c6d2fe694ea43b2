#pragma once
// The adventure main screen. So far only its part in the engine's protocol:
// while it runs it wants every drawn frame, and crash reports say the game was
// in adventure mode.
#include "ui/viewscreen.h"

class viewscreen_dungeonmodest : public viewscreenst {
public:
    viewscreen_dungeonmodest();
    void logic() override;
};
