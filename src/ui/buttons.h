#pragma once
// Buttons. `widgets::better_button` is the general push button: a framed,
// centred label whose frame, label, click action and state are callbacks its
// creator supplies (or, from a flag, a Yes/No toggle of that flag). The three
// picture buttons draw one icon of the graphics definitions' interface tables
// at their top-left corner; their creators wire clicks and hotkeys through the
// activation callbacks of the widget base.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/widget.h"

namespace widgets {

class better_button : public widget {
 public:
  better_button() = default;
  // A Yes/No toggle of *flag, which must outlive the button.
  explicit better_button(bool *flag);

  // Until the creator gives activation callbacks of its own, a click or a
  // bound key runs on_click (and is used up even when on_click is empty).
  void feed(ui_key_set &keys) override;
  // The frame over the whole rectangle, then the label on the middle row,
  // centred on the middle column (not clipped to the button).
  void render(uint32_t tick) override;

  std::function<std::string()> get_label;
  std::function<const int32_t *()> get_nineslice;  // row-by-row table, or null
  std::function<void()> on_click;
  std::function<bool()> get_state;  // for the creator; the button never reads it
};

// Draws the icon cells of its kind from (x1, y1); nothing outside the icon.
class picture_button : public widget {
 public:
  using cell_lookup = int32_t (*)(int32_t kind, int32_t c, int32_t r);
  picture_button(int32_t icon_kind, int32_t columns, int32_t rows, cell_lookup lookup);
  void render(uint32_t tick) override;

  int32_t kind;

 private:
  int32_t icon_columns_;
  int32_t icon_rows_;
  cell_lookup lookup_;
};

// 4 x 3 interface button icons.
class interface_main_button : public picture_button {
 public:
  explicit interface_main_button(int32_t icon_kind = 0);
};

// 2 x 2 small interface buttons.
class interface_small_button : public picture_button {
 public:
  explicit interface_small_button(int32_t icon_kind = 0);
};

// 3 x 3 pets-and-livestock icons, kinds 0 to 11.
class interface_pets_livestock_button : public picture_button {
 public:
  explicit interface_pets_livestock_button(int32_t icon_kind = 0);
};

}  // namespace widgets
