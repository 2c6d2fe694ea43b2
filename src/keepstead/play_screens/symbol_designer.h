#pragma once
// symbol_designerst: the popup in which the player designs a symbol (the
// group's emblem chosen before embarking): what it shows, picked from the
// creatures the civilisation keeps (every creature when it keeps none) and
// the shapes, in the order chosen; the last one can be taken away again. The
// hosting screen draws and feeds it over its own content while `open` is set.

#include <cstdint>
#include <vector>

#include "ui/abstract_interface.h"

struct art_imagest;
struct historical_entityst;

// The elements a designed symbol holds at most.
inline constexpr int32_t SYMBOL_DESIGN_MAX_ELEMENTS = 4;

struct symbol_designerst {
  uint8_t open = 0;
  art_imagest *image = nullptr;  // owned by the caller
  int32_t tab = 0;               // 0 creatures, 1 shapes
  int32_t scroll = 0;
  // What the tabs offer: creature races, shape numbers.
  std::vector<int32_t> creatures, shapes;

  // The window's rows and columns inside the host's interface columns.
  struct rectst {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  rectst get_rect(int32_t left, int32_t right) const;
  // The candidate rows the window has room for.
  int32_t shown_rows(int32_t left, int32_t right) const;
  void render(int32_t left, int32_t right) const;
  // True when the input was used; "Done" or leaving closes the popup.
  bool feed(ui_key_set &keys, int32_t mouse_x, int32_t mouse_y, bool click, int32_t left, int32_t right);
  // Adds an element of the tab's kind showing the candidate, while there is
  // room; false when nothing was added.
  bool add(int32_t tab_kind, int32_t candidate);
  // Takes the last element away (the properties that name it go too).
  void remove_last();
};

// Opens the designer on the image for the entity's people.
void open_symbol_designer(symbol_designerst &designer, art_imagest &image, const historical_entityst *entity);
