#pragma once
// The creatures window as the cells of its unit lists reach it: the window
// registers its widget when it builds, and its tab strip "Tabs" holds stack
// pages whose refresh byte asks the page to rebuild its contents. Also the
// description text the lists' activity buttons share.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/layout.h"

struct markup_text_boxst;

namespace widgets {

class tabs;

// A tab page that panels can be pushed over; `refresh` set asks the page to
// build its contents again.
class creatures_page : public widget_stack {
 public:
  uint8_t refresh = 0;
};

}  // namespace widgets

// The window registers itself; it is held weakly, so a closed window is
// simply gone. Null forgets it.
void register_creatures_window(const std::shared_ptr<widgets::container> &window);
// The window's "Tabs" strip; null when no window is open or it has none.
widgets::tabs *creatures_window_tabs();
// The page of the strip under that label; null when none is.
std::shared_ptr<widgets::creatures_page> creatures_window_page(const widgets::tabs &strip, const std::string &label);

// The text the activity description panel shows; one for the program.
markup_text_boxst &activity_description_text();

// Puts the description panel on the page: the shared description text above,
// a "Close" button in the bottom-right corner that asks the page, while it
// still exists, to rebuild.
void show_description_panel(const std::shared_ptr<widgets::creatures_page> &page);
