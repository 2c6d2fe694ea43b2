#pragma once
// The common base of screens and widgets: a rectangle of grid cells, input as
// the set of interface keys pressed in one batch, a logic pass and a render pass.

#include <cstdint>
#include <set>

// Interface key ids pressed in one due batch, ascending; the same type as the
// input layer's interface_key_set. Whoever acts on a key erases it.
using ui_key_set = std::set<int32_t>;

// Inclusive grid cells (column, row).
struct interface_rectst {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  int32_t width() const { return x2 - x1 + 1; }
  int32_t height() const { return y2 - y1 + 1; }
  bool contains(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class abstract_interfacest {
 public:
  abstract_interfacest() = default;
  abstract_interfacest(const abstract_interfacest &) = default;
  abstract_interfacest &operator=(const abstract_interfacest &) = default;
  virtual ~abstract_interfacest() = default;

  virtual void get_rect(interface_rectst &out) = 0;
  virtual void feed(ui_key_set &keys) = 0;
  virtual void logic() = 0;
  // tick: the millisecond tick count of this frame.
  virtual void render(uint32_t tick) = 0;
};
