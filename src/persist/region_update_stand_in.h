#pragma once
// The region update that runs between choosing a kind of play and its first
// screen. It still stands in for the real one: at its first logic step it
// hands a keepstead game to the embark site chooser and an adventure to the
// adventurer set-up, which also stands in for now.

#include "ui/stand_in_screen.h"
#include "ui/viewscreen.h"

class viewscreen_update_regionst : public viewscreenst {
 public:
  void logic() override;
};

class viewscreen_setupadventurest : public stand_in_screenst {
 public:
  viewscreen_setupadventurest();
};

// Makes the region update and adds it at the bottom of the stack.
viewscreen_update_regionst *open_region_update();
