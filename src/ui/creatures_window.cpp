/*
 * Gives other code access to the open creatures window through a weak pointer: from the window to
 * its tab strip, then to a page by label, then to a description panel pushed over that page.
 * Closing the panel works by setting the page's refresh byte, not by removing the panel here.
 */
#include "ui/creatures_window.h"

#include <memory>

#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/markup_text_box.h"
#include "ui/nineslice.h"
#include "ui/tabs.h"
#include "ui/text_widgets.h"

namespace {

std::weak_ptr<widgets::container> creatures_window;

}  // namespace

void register_creatures_window(const std::shared_ptr<widgets::container> &window) { creatures_window = window; }

widgets::tabs *creatures_window_tabs()
{
  const std::shared_ptr<widgets::container> window = creatures_window.lock();
  if (!window) return nullptr;
  // The lock ends on return, so the raw pointer is good just as long as something else keeps the
  // window alive. A "Tabs" child of another type also gives null.
  return dynamic_cast<widgets::tabs *>(window->get_child("Tabs").get());
}

std::shared_ptr<widgets::creatures_page> creatures_window_page(const widgets::tabs &strip, const std::string &label)
{
  // Labels and pages are paired by index, so the walk stops at the shorter list.
  for (size_t i = 0; i < strip.labels.size() && i < strip.children.size(); ++i)
    if (strip.labels[i] == label) return std::dynamic_pointer_cast<widgets::creatures_page>(strip.children[i]);
  return nullptr;
}

markup_text_boxst &activity_description_text()
{
  static markup_text_boxst text;
  return text;
}

void show_description_panel(const std::shared_ptr<widgets::creatures_page> &page)
{
  using namespace widgets;
  auto panel = page->add_child<container>();
  panel->set_anchor(13);
  auto box = panel->add_child<markup_text_box_widget>(&activity_description_text());
  box->set_anchor(13);
  box->offset_bottom = -5;
  auto close = panel->add_child<container>();
  close->set_anchor(3);
  close->offset_top = -3;
  close->offset_left = -21;
  close->offset_right = -2;
  close->offset_bottom = -1;
  auto label = close->add_child<text>("Close");
  label->set_anchor(4);
  label->offset_left = -2;
  auto frame = close->add_child<nineslice_horizontal>(interface_graphic(TS_HORIZONTAL_OPTION_CONFIRM));
  frame->set_anchor(13);
  // The page owns the panel and, through it, this callback. A shared pointer here would close a
  // cycle and keep the page from being freed.
  const std::weak_ptr<creatures_page> page_alive = page;
  frame->add_activation_callback([page_alive](widget &) {
    if (const std::shared_ptr<creatures_page> shown = page_alive.lock()) shown->refresh = 1;
    return true;
  });
}
