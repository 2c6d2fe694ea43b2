#pragma once
// The region update that runs between choosing a kind of play and its first
// screen. It still stands in for the real one: at its first logic step it
// hands a keepstead game to the embark site chooser and an adventure to the
// adventurer creation screen.

#include "ui/viewscreen.h"

class viewscreen_update_regionst : public viewscreenst {
 public:
  void logic() override;
};

// Makes the region update and adds it at the bottom of the stack.
viewscreen_update_regionst *open_region_update();
