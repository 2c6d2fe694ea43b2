// Containers: children take input before their container, which updates and
// draws before them. Every pass walks the child list as it stood when the pass
// began, so callbacks may add or remove children (a warning shown from a click)
// without upsetting the walk; the change shows from the next pass.
#include <algorithm>

#include "ui/widget.h"

namespace widgets {

// Children are shared and may outlive the container, so their parent pointers are cleared before
// the lists go; otherwise they would dangle.
container::~container() {
  for (const auto &child : children)
    if (child) release(*child);
  children_by_name.clear();
  children.clear();
}

container &container::operator=(const container &other) {
  if (this != &other) {
    children = other.children;
    children_by_name = other.children_by_name;
  }
  return *this;
}

// A child may since have been adopted by another container, whose parent link must survive its
// removal here.
void container::release(widget &child) {
  if (child.parent == this) child.parent = nullptr;
}

// The copied list holds shared pointers, so a child removed by a callback stays alive until the
// loop ends. Keys a child erases are gone before the container looks at the set.
void container::feed(ui_key_set &keys) {
  const auto pass = children;
  for (const auto &child : pass)
    if (child && child->is_visible()) child->feed(keys);
  widget::feed(keys);
}

void container::logic() {
  widget::logic();
  const auto pass = children;
  for (const auto &child : pass)
    if (child && child->is_visible()) child->logic();
}

void container::render(uint32_t tick) {
  widget::render(tick);
  const auto pass = children;
  for (const auto &child : pass)
    if (child && child->is_visible()) child->render(tick);
}

// Hidden children are arranged too, unlike in the other passes, so their rectangles are current
// when they are shown.
void container::arrange() {
  widget::arrange();
  const auto pass = children;
  for (const auto &child : pass)
    if (child) child->arrange();
}

void container::remove_child(widget *child) {
  if (!child) return;
  // Keep the child alive until it has been let go.
  std::shared_ptr<widget> held;
  // The list may hold the last reference to the child. Copying it to `held` before the erase keeps
  // the object alive for release() at the end.
  auto it = std::remove_if(children.begin(), children.end(), [&](const std::shared_ptr<widget> &c) {
    if (c.get() != child) return false;
    held = c;
    return true;
  });
  children.erase(it, children.end());
  // Searched by pointer, not by name, because the child's name may have changed since it was
  // adopted.
  for (auto n = children_by_name.begin(); n != children_by_name.end();) {
    if (n->second.get() == child) {
      held = n->second;
      n = children_by_name.erase(n);
    } else {
      ++n;
    }
  }
  if (held) release(*held);
}

// The old list is moved out first, so the container is already empty while children are released
// and possibly destroyed.
void container::clear_children() {
  const auto old = std::move(children);
  children.clear();
  children_by_name.clear();
  for (const auto &child : old)
    if (child) release(*child);
}

// Removes every direct child with this name, including those the name map no longer points to
// because a later namesake replaced them.
void container::remove_child_by_name(const std::string &child_name) {
  std::vector<std::shared_ptr<widget>> removed;
  auto it = std::remove_if(children.begin(), children.end(), [&](const std::shared_ptr<widget> &c) {
    if (!c || c->name != child_name) return false;
    removed.push_back(c);
    return true;
  });
  children.erase(it, children.end());
  children_by_name.erase(child_name);
  for (const auto &child : removed) release(*child);
}

// Depth first: a match nested inside the first child wins over a second child that bears the name
// itself. get_child() looks at this container's name map alone.
std::shared_ptr<widget> container::find_widget(const std::string &child_name) {
  for (const auto &child : children) {
    if (!child) continue;
    if (child->name == child_name) return child;
    if (container *c = child->as_container())
      if (auto found = c->find_widget(child_name)) return found;
  }
  return {};
}

std::shared_ptr<widget> container::get_child(const std::string &child_name) const {
  auto it = children_by_name.find(child_name);
  return it == children_by_name.end() ? nullptr : it->second;
}

// A second child under the same name takes over the map entry, while both stay in the list.
// Arranging at once gives the new child its rectangle before the next pass.
void container::adopt(const std::shared_ptr<widget> &child, const std::string *child_name) {
  if (child_name) child->name = *child_name;
  child->parent = this;
  children.push_back(child);
  if (child_name) children_by_name[*child_name] = child;
  arrange();
}

std::shared_ptr<widget> container::add_child(std::shared_ptr<widget> existing) {
  if (!existing) return existing;
  adopt(existing, nullptr);
  return existing;
}

}  // namespace widgets
