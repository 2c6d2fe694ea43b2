#pragma once
// The world creation screen `viewscreen_new_regionst` and the arena creation
// screen `viewscreen_new_arenast`, opened from the title (and the world
// creation screen by the command line's gen option, to generate a world
// unattended). Only their place in the screen protocol exists so far: they
// want every drawn frame while open and stand in for the real screens.
#include "ui/stand_in_screen.h"

class viewscreen_new_regionst : public stand_in_screenst {
public:
    viewscreen_new_regionst();
    void logic() override;
};

class viewscreen_new_arenast : public stand_in_screenst {
public:
    viewscreen_new_arenast();
    void logic() override;
};

// Make the screen and add it on top of the stack.
viewscreen_new_regionst *new_region_screen();
viewscreen_new_arenast *new_arena_screen();
