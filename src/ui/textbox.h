#pragma once
// `widgets::textbox`: a one-line entry field in a three-row frame. A click or
// one of its hotkeys gives it the focus (gview.focused_textbox); while focused
// the frame step edits its text and calls on_entry after each change.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/widget.h"

class viewscreenst;

namespace widgets {

class textbox : public widget {
 public:
  textbox(int32_t max_length, uint32_t entry_flags);
  ~textbox() override;

  void feed(ui_key_set &keys) override;
  void render(uint32_t tick) override;

  bool has_focus() const;
  void focus();

  std::string value;
  uint32_t entry_flags;
  std::function<void(textbox &)> on_entry = [](textbox &) {};
  int16_t fg = 7;
  int16_t bg = 0;
  uint8_t bright = 1;
  int32_t max_length;
  int32_t style = 0;  // 0 plain frame, 1 second end piece, other values no frame
  viewscreenst *owner = nullptr;  // the screen that focused it when it opened
};

}  // namespace widgets
