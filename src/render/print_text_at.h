#pragma once
// Text written at a cell in one colour: the small step most panels draw
// their labels with.

#include <cstdint>
#include <string>

#include "render/screen.h"

inline void print_text_at(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright = true)
{
  gps.set_color(fg, 0, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}
