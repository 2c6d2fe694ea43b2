// The warning and confirmation boxes. Neither blocks what lies beneath: as
// the last children of the top screen's container they draw over its other
// widgets, and they take only their own keys and clicks.
#include "ui/modals.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/interface_key_ids.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/text_widgets.h"
#include "ui/viewscreen.h"
#include "ui/widget.h"

using widgets::container;

namespace {

// Centred on its size, then stretched over the middle of the whole screen.
void place_modal(container &box) {
  box.set_alignment(4);
  box.anchor_top = 0.3f;
  box.anchor_left = 0.3f;
  box.anchor_right = 0.7f;
  box.anchor_bottom = 0.7f;
  box.flags |= widgets::WIDGET_FLAG_SCREEN_ANCHORED;
}

// The OK button keeps the on-close callbacks of the warnings it will answer.
struct ok_buttonst : container {
  std::vector<std::function<void()>> pending_closes;
};

template <class Button = container>
std::shared_ptr<Button> make_button(container &box, const std::string &name, const int32_t *frame,
                                    const char *label) {
  auto button = box.add_child_named<Button>(name);
  if (!button) return button;
  button->min_width = 6;
  button->min_height = 3;
  if (auto bg = button->template add_child_named<widgets::nineslice>(name + " Background", frame))
    bg->set_alignment(13);
  const std::string text_name = std::string(label) + " Text";
  if (auto t = button->template add_child_named<widgets::text>(text_name, label)) {
    t->offset_left = 2;
    t->offset_top = 1;
  }
  return button;
}

// A box asked for off the interface thread, kept until that thread shows it.
struct handed_modalst {
  bool confirmation = false;
  std::string message;
  std::function<void()> first;   // on-close, or the Yes callback
  std::function<void()> second;  // the No callback
};

std::mutex handed_mutex;
std::vector<handed_modalst> handed_modals;
std::atomic<std::thread::id> interface_thread{};
// Spares the interface thread the lock on the frames (nearly all) when
// nothing waits.
std::atomic<bool> anything_handed{false};

bool on_interface_thread() { return interface_thread.load() == std::this_thread::get_id(); }

void hand_over(handed_modalst modal) {
  std::lock_guard<std::mutex> lock(handed_mutex);
  handed_modals.push_back(std::move(modal));
  anything_handed.store(true);
}

std::shared_ptr<container> build_warning(std::string_view message, std::function<void()> on_close);
std::shared_ptr<container> build_confirmation(std::string_view message, std::function<void()> on_yes,
                                              std::function<void()> on_no);

}  // namespace

void claim_interface_thread() { interface_thread.store(std::this_thread::get_id()); }

void take_handed_modals() {
  claim_interface_thread();
  if (!anything_handed.load()) return;
  std::vector<handed_modalst> taken;
  {
    std::lock_guard<std::mutex> lock(handed_mutex);
    taken.swap(handed_modals);
    anything_handed.store(false);
  }
  for (handed_modalst &m : taken) {
    if (m.confirmation)
      build_confirmation(m.message, std::move(m.first), std::move(m.second));
    else
      build_warning(m.message, std::move(m.first));
  }
}

std::shared_ptr<container> warning_modal_ok(std::string_view message, std::function<void()> on_close) {
  if (!on_interface_thread()) {
    hand_over({false, std::string(message), std::move(on_close), {}});
    return {};
  }
  // Boxes handed over earlier come first, so messages keep the order raised.
  take_handed_modals();
  return build_warning(message, std::move(on_close));
}

void warning_modal_ok_next_frame(std::string_view message, std::function<void()> on_close) {
  hand_over({false, std::string(message), std::move(on_close), {}});
}

std::shared_ptr<container> confirm_modal_yesno(std::string_view message, std::function<void()> on_yes,
                                               std::function<void()> on_no) {
  if (!on_interface_thread()) {
    hand_over({true, std::string(message), std::move(on_yes), std::move(on_no)});
    return {};
  }
  take_handed_modals();
  return build_confirmation(message, std::move(on_yes), std::move(on_no));
}

namespace {

std::shared_ptr<container> build_warning(std::string_view message, std::function<void()> on_close) {
  container &top = get_top_screen()->widget_container;
  auto box = top.add_child_named<container>("Warning Modal");
  if (!box) return box;
  box->flags |= widgets::WIDGET_FLAG_ACTIVE;
  box->min_height = 20;
  box->min_width = 60;
  if (auto bg = box->add_child_named<widgets::nineslice>("Warning Modal Background", dialog_border_textures()))
    bg->set_alignment(13);
  auto scroll = box->add_child_named<widgets::scroll_rows>("Warning Text Scroll");
  if (scroll) {
    scroll->set_alignment(13);
    scroll->offset_top = 1;
    scroll->offset_left = 1;
    scroll->offset_right = -3;
    scroll->offset_bottom = -4;
    auto line = scroll->add_child<widgets::text_multiline>();
    line->set_text(std::string(message));
    line->set_alignment(9);
    line->fg = 7;
    line->bg = 0;
    line->bright = 1;
  }
  place_modal(*box);

  if (auto ok = make_button<ok_buttonst>(*box, "OK Button", button_border_textures(), "OK")) {
    ok->set_alignment(6);
    ok->offset_bottom = -3;
    ok->bound_keys = {interface_key::MENU_CONFIRM, interface_key::SELECT, interface_key::LEAVESCREEN};
    // One OK answers every warning shown: the box empties and each on-close
    // runs once, and never again at a later OK. The list is taken first, so a
    // warning raised by an on-close opens the box afresh instead of being
    // emptied with the others.
    if (ok->activation_callbacks.empty()) {
      std::weak_ptr<container> weak_box = box;
      ok_buttonst *button = ok.get();
      ok->add_activation_callback([weak_box, button](widgets::widget &) {
        if (auto b = weak_box.lock()) {
          b->flags &= ~widgets::WIDGET_FLAG_ACTIVE;
          if (auto scroll = b->get_child("Warning Text Scroll")) scroll->clear_children();
        }
        const std::vector<std::function<void()>> closes = std::move(button->pending_closes);
        button->pending_closes.clear();
        for (const auto &close : closes)
          if (close) close();
        return true;
      });
    }
    ok->pending_closes.push_back(std::move(on_close));
  }
  box->arrange();
  return box;
}

std::shared_ptr<container> build_confirmation(std::string_view message, std::function<void()> on_yes,
                                              std::function<void()> on_no) {
  container &top = get_top_screen()->widget_container;
  auto box = top.add_child_named<container>("Yes/No Modal");
  if (!box) return box;
  box->flags |= widgets::WIDGET_FLAG_ACTIVE;
  // The size is worked out afresh from this message, so a reused box does not
  // grow from one question to the next.
  box->min_width = 0;
  box->min_height = 0;
  if (auto bg = box->add_child_named<widgets::nineslice>("Warning Modal Background", dialog_border_textures()))
    bg->set_alignment(13);
  auto label = box->add_child_named<widgets::text_multiline>("Warning Text");
  if (label) {
    label->set_text(std::string(message));
    label->fg = 7;
    label->bg = 0;
    label->bright = 1;
    label->set_alignment(13);
    label->offset_top = 1;
    label->offset_left = 1;
    label->offset_right = -1;
    label->offset_bottom = -4;
  }
  place_modal(*box);

  std::weak_ptr<container> weak_box = box;
  auto answer = [weak_box](const std::function<void()> &fn) {
    if (auto b = weak_box.lock()) b->flags &= ~widgets::WIDGET_FLAG_ACTIVE;
    if (fn) fn();
    return true;
  };
  if (auto yes = make_button(*box, "Yes Button", button_border_textures(), "Yes")) {
    yes->set_alignment(2);
    yes->offset_bottom = -3;
    yes->offset_left = 3;
    yes->bound_keys = {interface_key::MENU_CONFIRM, interface_key::SELECT};
    // Only the question on show is answered: the buttons are shared by every
    // question of this screen, and a Yes must never run an earlier question's
    // action again.
    yes->activation_callbacks.clear();
    yes->add_activation_callback([answer, on_yes](widgets::widget &) { return answer(on_yes); });
  }
  if (auto no = make_button(*box, "No Button", second_button_border_textures(), "No")) {
    no->set_alignment(3);
    no->offset_bottom = -3;
    no->offset_right = -3;
    no->bound_keys = {interface_key::LEAVESCREEN};
    no->activation_callbacks.clear();
    no->add_activation_callback([answer, on_no](widgets::widget &) { return answer(on_no); });
  }

  if (label) {
    label->arrange();
    box->min_height = std::max(label->min_height, label->height()) + 5;
    box->min_width = std::max(label->min_width, label->width()) + 2;
  }
  box->arrange();
  return box;
}

}  // namespace

bool modal_box_shown(const widgets::container &screen_widgets) {
  for (const char *name : {"Warning Modal", "Yes/No Modal"}) {
    const std::shared_ptr<widgets::widget> box = screen_widgets.get_child(name);
    if (box && box->is_visible()) return true;
  }
  return false;
}
