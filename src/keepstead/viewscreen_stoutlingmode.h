#pragma once
// The keepstead main screen. So far only its part in the engine's protocol:
// while it runs it wants every drawn frame, and crash reports say the game was
// in keepstead mode.
#include "ui/viewscreen.h"

class viewscreen_stoutlingmodest : public viewscreenst {
public:
    viewscreen_stoutlingmodest();
    void logic() override;
    // The base refresh; a screen that stays also redraws its map viewport.
    void refresh() override;
};
