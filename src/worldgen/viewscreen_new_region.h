#pragma once
// The world creation screen, which the command line's gen option opens to
// generate a world unattended. So far only its part in the engine's protocol:
// it wants every drawn frame while it is open.
#include "ui/viewscreen.h"

class viewscreen_new_regionst : public viewscreenst {
public:
    void logic() override;
};
