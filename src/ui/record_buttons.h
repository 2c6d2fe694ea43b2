#pragma once
// Small 3 x 3 picture buttons that jump from a list row or a report line to
// the thing it names: `widgets::recenter_button` centres the main map view on
// a stored position; `widgets::unit_sheet_button` and
// `widgets::item_sheet_button` open a unit's or an item's sheet and centre the
// view on it; `widgets::job_details_button` opens the task details panel.
//
// The buttons keep the ids of what they name and look them up when used, so a
// unit that died, an item that was destroyed or a task that ended since the
// button was made leaves it harmless.

#include <cstdint>
#include <functional>

#include "ui/widget.h"

namespace widgets {

// The icon cells, stored column by column: the recenter icon and the sheet
// icon.
void draw_record_button_icon(const widget &button, const int32_t *icon);

class recenter_button : public widget {
 public:
  // A click or RECENTER centres the view on the position kept here, even if
  // what stood there has moved since.
  recenter_button(int16_t at_x, int16_t at_y, int16_t at_z);
  void render(uint32_t tick) override;

  int16_t x, y, z;
  std::function<void()> on_used;  // run after the view moved; set by the owner
};

class sheet_button : public widget {
 public:
  // A click or OPEN_SHEET opens the sheet and then centres the view on its
  // object. When the object is gone nothing opens and the view stays, but the
  // click is still used up.
  explicit sheet_button(int32_t id);
  void render(uint32_t tick) override;

  // Opens the sheet and writes where its object is; the outputs stay as they
  // were when the object no longer exists.
  virtual void open_sheet(int16_t &out_x, int16_t &out_y, int16_t &out_z) = 0;
  virtual void set_up_tooltip() = 0;

  std::function<void()> on_used;
  int32_t target_id;  // a unit or item id; -1 none
};

class unit_sheet_button : public sheet_button {
 public:
  explicit unit_sheet_button(int32_t unit_id);
  void open_sheet(int16_t &out_x, int16_t &out_y, int16_t &out_z) override;
  void set_up_tooltip() override;
};

class item_sheet_button : public sheet_button {
 public:
  explicit item_sheet_button(int32_t item_id);
  void open_sheet(int16_t &out_x, int16_t &out_y, int16_t &out_z) override;
  void set_up_tooltip() override;
};

class job_details_button : public widget {
 public:
  // Only a click opens the panel (keys and tooltips a creator adds are shown
  // but do nothing), and the click is left for the widgets drawn below.
  job_details_button(int32_t job, int32_t details_mode);
  void feed(ui_key_set &keys) override;
  void render(uint32_t tick) override;

  int32_t job_id;  // looked up in the world's job list when clicked
  int32_t mode;    // handed to the panel
  std::function<void()> on_used;
};

}  // namespace widgets
