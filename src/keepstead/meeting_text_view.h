#pragma once
// The view of a meeting script's text (what the script's text-viewer step
// fills): the selected pair slot entry, its two keys, the text and two
// switches. Saved with the keepstead information.

#include <cstdint>

#include "ui/markup_text_box.h"

struct pair_slot_entryst;

inline constexpr uint32_t MEETING_VIEW_SELECTED = 1;  // bit of `flags`: an entry is selected

struct meeting_text_viewst {
  uint32_t flags = 0;
  uint8_t mode = 0;
  pair_slot_entryst *selected = nullptr;  // one of plotinfo's slot entries; not owned
  int32_t keys[2] = {-1, -1};
  markup_text_boxst text;
  bool first_flag = false;
  bool second_flag = false;

  // No selection, keys -1, text empty, switches off.
  void reset();
};
