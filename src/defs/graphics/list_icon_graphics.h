#pragma once
// list_icon_graphicsst: the list icon of an interaction, or of an interaction
// a creature can use, as the graphics files give it (LIST_ICON and
// CDI_LIST_ICON): a block of 4 columns by 3 rows of texture indexes, 0 where
// no tile was given. The definitions only build it zeroed and carry it; it is
// neither parsed from their own files nor saved.

#include <cstdint>

struct list_icon_graphicsst {
  static constexpr int32_t COLUMNS = 4;
  static constexpr int32_t ROWS = 3;
  int32_t texpos[COLUMNS][ROWS] = {};

  // Stores `texture` at (column, row); a cell outside the block is skipped.
  void set(int32_t column, int32_t row, int32_t texture)
  {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return;
    texpos[column][row] = texture;
  }
  bool empty() const
  {
    for (const auto &column : texpos)
      for (int32_t texture : column)
        if (texture != 0) return false;
    return true;
  }
};
