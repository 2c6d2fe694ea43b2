#pragma once
// The interface object `gview`: the root screen under which every open screen
// hangs, the interface input flags and the focused text box; and the global
// game mode that shared interface code reads.

#include <cstdint>

#include "ui/viewscreen.h"

namespace widgets {
class textbox;
}

// Bits of `interfacest::input_flags`.
enum : uint32_t {
  INTERFACE_INPUT_END_PASS = 1,  // end this frame's input pass at once
};

struct interfacest {
  interfacest();
  interfacest(const interfacest &) = delete;
  interfacest &operator=(const interfacest &) = delete;

  int64_t reserved = 0;        // zeroed at start-up; not used by the interface
  viewscreenst view;           // the root screen: never removed, never drawn
  uint32_t input_flags = 0;    // set by play-mode code, cleared by the frame step
  int32_t recenter_timing[2] = {0, 0};  // used by the play modes' recentring
  widgets::textbox *focused_textbox = nullptr;
};

extern interfacest gview;

// Values of `gamemode`.
enum : int32_t {
  GAMEMODE_KEEPSTEAD = 0,
  GAMEMODE_ADVENTURE = 1,
  GAMEMODE_NONE = 3,  // the menus and everything else
};

// The running mode (GAMEMODE_*), set by the mode screens; the interface only
// reads it.
extern int32_t gamemode;
