#pragma once
// The interface object `gview`: the root screen under which every open screen
// hangs, the interface input flags and the focused text box.

#include <cstdint>

#include "core/game_mode.h"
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
