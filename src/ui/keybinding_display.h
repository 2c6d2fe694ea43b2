#pragma once
// Key hints: the text of the binding of one interface key, printed in the
// key-hint colour, and `widgets::keybinding_display`, a widget sized to it.

#include <cstdint>

#include "ui/widget.h"

// Prints the key's binding at the screen cursor in 2 on 0, bright, and leaves
// the print colours as they were.
void draw_keybinding(int32_t key);
// The same into the top (interface) grid, with cell_value in every cell's flag word.
void draw_keybinding_top(int32_t key, int32_t cell_value);

namespace widgets {

class keybinding_display : public widget {
 public:
  explicit keybinding_display(int32_t interface_key) : key(interface_key) {}
  // The minimum width becomes the length of the binding's text.
  void arrange() override;
  void render(uint32_t tick) override;

  int32_t key;
};

}  // namespace widgets
