#pragma once
// The adventure main screen. So far only its part in the engine's protocol:
// while it runs it wants every drawn frame, and crash reports say the game was
// in adventure mode.
#include "ui/viewscreen.h"

class viewscreen_dungeonmodest : public viewscreenst {
public:
    viewscreen_dungeonmodest();
    void logic() override;
    // The base refresh; a screen that stays redraws its map viewport unless
    // one of the menus that cover it (5 to 13, 25 and 26) is open.
    void refresh() override;
};
