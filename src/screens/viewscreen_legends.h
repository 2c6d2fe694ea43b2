#pragma once
// The legends browser. It still stands in for the real one: it names itself,
// and leaving it opens the game type screen again.

#include "ui/stand_in_screen.h"

class viewscreen_legendsst : public stand_in_screenst {
 public:
  viewscreen_legendsst();
};

// Makes the legends browser and adds it at the bottom of the stack.
viewscreen_legendsst *open_legends_browser();
