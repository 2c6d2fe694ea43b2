#pragma once
// `widgets::sort_widget`: the clickable column header of a sortable list. Its
// name is the key name it stands for, and it carries the comparator that
// orders the list's entries by that key. A click makes the key the only one
// (reversing it when it was in use), a Shift click appends it as a further key
// (or reverses it in place), a Ctrl click drops it; the header draws a small
// mark, and when asked its name on a bar, showing whether the key is in use
// and in which direction.
//
// The sort state lives in the owner, so every header of one list shows the
// same state and survives the rebuilding of the header row. What the header
// needs of an owner is given by a specialisation of `widgets::sort_owner`:
//
//   template <> struct widgets::sort_owner<my_list> {
//     using entry = ...;
//     static std::vector<widgets::sort_keyst<entry>> &sort_keys(my_list &);
//     static widgets::sort_direction_map &descending_keys(my_list &);
//     static void request_refresh(my_list &);  // sets the owner's refresh flag
//   };

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/crash_context.h"
#include "core/fnv1a.h"
#include "ui/widget.h"

namespace widgets {

template <class Entry>
struct sort_keyst {
  // True when the first entry goes before the second under this key.
  std::function<bool(const Entry &, const Entry &)> comparator;
  std::string name;
};

struct sort_key_name_hash {
  size_t operator()(const std::string &name) const { return size_t(fnv1a(std::string_view(name))); }
};

// Key name to descending; a name not yet in the map counts as ascending and is
// inserted as such when looked up.
using sort_direction_map = std::unordered_map<std::string, bool, sort_key_name_hash>;

template <class Owner>
struct sort_owner;

// Draws the four-cell mark: the tiles of the settings' sort sets when loaded,
// else " ^ " (descending) or " v " in white when active and dark grey when not.
void draw_sort_mark(int32_t column, int32_t row, bool active, bool descending);
// The mark, then the header bar (when loaded) and the label after it.
void draw_sort_header(int32_t column, int32_t row, int32_t right_column, bool active, bool descending,
                      const std::string &label);

// Whether Shift and Ctrl are held, from the event dispatch's modifier state.
bool shift_held();
bool ctrl_held();
// True, and the click used up, when a left click is pending over the visible
// widget.
bool take_left_click(widget &w);

template <class Owner>
class sort_widget : public widget {
 public:
  using traits = sort_owner<Owner>;
  using entry = typename traits::entry;
  using comparator_type = std::function<bool(const entry &, const entry &)>;

  // The owner outlives its headers (it holds them in its widget tree). The
  // creator sets the name, and for a labelled header show_label and a minimum
  // width of the name's length plus 6.
  sort_widget(Owner *list_owner, comparator_type compare) : owner(list_owner), comparator(std::move(compare)) {
    min_width = 4;
    min_height = 1;
    add_activation_callback([this](widget &) {
      press(shift_held());
      return true;
    });
  }

  // Plain: the key becomes the only one, reversed when it was in use (its
  // remembered direction otherwise). Additive: appended behind the others, or
  // reversed in place when already in use; a second entry of the same name
  // changes no order, since its first entry already decides.
  void press(bool additive) {
    if (!owner) return;
    auto &keys = traits::sort_keys(*owner);
    if (in_use(keys)) {
      auto &directions = traits::descending_keys(*owner);
      auto found = directions.find(name);
      if (found != directions.end())
        found->second = !found->second;
      else
        directions.emplace(name, false);
    }
    if (!additive) keys.clear();
    keys.push_back({comparator, name});
    traits::request_refresh(*owner);
  }

  // Only a left click on the visible header acts, and it is used up; bound
  // keys and feed callbacks are not handled here.
  void feed(ui_key_set &) override {
    crash_context_guard phase(crash_phase::widget_input, this);
    if (!take_left_click(*this) || !owner) return;
    if (ctrl_held()) {
      // The direction stays remembered for the key's next use.
      auto &keys = traits::sort_keys(*owner);
      std::erase_if(keys, [this](const sort_keyst<entry> &key) { return key.name == name; });
      traits::request_refresh(*owner);
      return;
    }
    press(shift_held());
  }

  void render(uint32_t tick) override {
    if (!owner) return;
    widget::render(tick);
    const bool active = in_use(traits::sort_keys(*owner));
    const bool descending = traits::descending_keys(*owner)[name];
    if (show_label)
      draw_sort_header(rect.x1, rect.y1, rect.x2, active, descending, name);
    else
      draw_sort_mark(rect.x1, rect.y1, active, descending);
  }

  bool show_label = false;
  Owner *owner;
  comparator_type comparator;

 private:
  bool in_use(const std::vector<sort_keyst<entry>> &keys) const {
    for (const auto &key : keys)
      if (key.name == name) return true;
    return false;
  }
};

}  // namespace widgets
