#pragma once
// The retained widget tree: `widgets::widget` (anchored rectangle, flags,
// input/logic/render/activation callbacks, tooltip, bound keys) and
// `widgets::container` (named children, fed before itself, drawn after itself)
// with its add-child family.
//
// Widgets are always owned through shared pointers. A widget knows its parent by
// a plain pointer, which its container clears when it lets the child go (removal,
// clearing, destruction), so a widget kept alive elsewhere never points at a
// freed parent; a null parent means the top screen.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ui/abstract_interface.h"

namespace widgets {

class container;

// Bits of `widget::flags`.
enum : uint8_t {
  WIDGET_FLAG_ACTIVE = 1,
  WIDGET_FLAG_SHOWN = 2,
  WIDGET_FLAG_HOTKEYS = 4,
  WIDGET_FLAG_SCREEN_ANCHORED = 8,  // arranged against the whole grid
  WIDGET_FLAG_VISIBLE = WIDGET_FLAG_ACTIVE | WIDGET_FLAG_SHOWN,
};

// Tooltip placement.
enum : int8_t {
  TOOLTIP_NONE = -1,
  TOOLTIP_SCREEN_TOP_RIGHT = 0,
  TOOLTIP_ABOVE = 1,
  TOOLTIP_BELOW = 2,
};

class widget : public abstract_interfacest {
 public:
  using feed_callback = std::function<void(ui_key_set &, widget &)>;
  using logic_callback = std::function<void(widget &)>;
  using render_callback = std::function<void(widget &, uint32_t)>;
  using activation_callback = std::function<bool(widget &)>;
  using tooltip_callback = std::function<void()>;

  widget();
  ~widget() override;
  widget(const widget &) = delete;
  widget &operator=(const widget &) = delete;

  void get_rect(interface_rectst &out) override;
  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  virtual void arrange();
  virtual void remove_child(widget *child);
  virtual void clear_children();

  // Null for every widget that is not a container; saves a dynamic_cast on
  // the hot recursive paths.
  virtual container *as_container() { return nullptr; }

  // Presets 0-17 (corners, centres, edges, fill, halves); others change nothing.
  void set_anchor(int32_t preset);
  // set_anchor, then the preset's offsets (and for some its minimum size).
  void set_alignment(int32_t preset);
  // Sets or clears bit 1 here and on every descendant; returns the old bit 1.
  bool set_shown(bool shown);
  // Sets or clears bit 2 (recursively on request); returns the old bit 2.
  bool set_hotkeys_enabled(bool enabled, bool recursive);
  // Runs every activation callback; true when at least one answered true.
  bool activate();

  void add_feed_callback(feed_callback fn) { feed_callbacks.push_back(std::move(fn)); }
  void add_logic_callback(logic_callback fn) { logic_callbacks.push_back(std::move(fn)); }
  void add_activation_callback(activation_callback fn) { activation_callbacks.push_back(std::move(fn)); }
  // Appends (despite the name) a render callback that ignores the tick.
  void set_custom_render(std::function<void(widget &)> fn);

  bool is_visible() const { return (flags & WIDGET_FLAG_VISIBLE) == WIDGET_FLAG_VISIBLE; }
  int32_t width() const { return rect.width(); }
  int32_t height() const { return rect.height(); }

  abstract_interfacest *parent = nullptr;
  interface_rectst rect;
  std::vector<feed_callback> feed_callbacks;
  std::vector<logic_callback> logic_callbacks;
  std::vector<render_callback> render_callbacks;
  std::vector<activation_callback> activation_callbacks;
  std::string name;
  uint8_t flags = WIDGET_FLAG_ACTIVE | WIDGET_FLAG_SHOWN | WIDGET_FLAG_HOTKEYS;
  int32_t offset_bottom = 0;
  int32_t offset_left = 0;
  int32_t offset_right = 0;
  int32_t offset_top = 0;
  float anchor_top = 0.0f;
  float anchor_bottom = 0.0f;
  float anchor_left = 0.0f;
  float anchor_right = 0.0f;
  int32_t min_width = 0;
  int32_t min_height = 0;
  std::variant<std::string, tooltip_callback> tooltip;
  int8_t tooltip_position = TOOLTIP_NONE;
  bool tooltip_open = false;
  std::string second_text;  // not read by the toolkit
  std::set<int32_t> bound_keys;

 private:
  void open_tooltip();
  void close_tooltip();
  // The shared tooltip this widget last opened; it may already be gone.
  std::weak_ptr<container> opened_tooltip_;
};

class container : public widget {
 public:
  container() = default;
  ~container() override;
  container(const container &) = delete;
  // Both containers then share the children.
  container &operator=(const container &other);

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  void arrange() override;
  void remove_child(widget *child) override;
  void clear_children() override;
  virtual void remove_child_by_name(const std::string &child_name);
  container *as_container() override { return this; }

  // Depth-first by list order; empty when nothing has the name.
  std::shared_ptr<widget> find_widget(const std::string &child_name);
  // The direct child of that name from the index, or empty.
  std::shared_ptr<widget> get_child(const std::string &child_name) const;

  // Unnamed member of the add-child family: always a new T.
  template <class T, class... Args>
  std::shared_ptr<T> add_child(Args &&...args) {
    auto child = std::make_shared<T>(std::forward<Args>(args)...);
    adopt(child, nullptr);
    return child;
  }

  // Named member: the existing child of that name when it is a T (empty when
  // it is of another type, and nothing is created), otherwise a new T.
  template <class T, class... Args>
  std::shared_ptr<T> add_child_named(const std::string &child_name, Args &&...args) {
    auto it = children_by_name.find(child_name);
    if (it != children_by_name.end()) return std::dynamic_pointer_cast<T>(it->second);
    auto child = std::make_shared<T>(std::forward<Args>(args)...);
    adopt(child, &child_name);
    return child;
  }

  // An existing widget: parented, appended, and the container arranged.
  std::shared_ptr<widget> add_child(std::shared_ptr<widget> existing);

  std::map<std::string, std::shared_ptr<widget>> children_by_name;
  std::vector<std::shared_ptr<widget>> children;

 private:
  void adopt(const std::shared_ptr<widget> &child, const std::string *child_name);
  // Lets a child go: it no longer points here.
  void release(widget &child);
};

}  // namespace widgets
