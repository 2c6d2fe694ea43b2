#pragma once
// Leaf widgets that show who or what a list row is about, drawn from the
// records on every frame so that a row always shows the current state: the
// picture of a unit, of a kind of creature or of an item (a composed portrait
// over 5 x 3 cells in graphics display, the map character in its colours at the
// middle of that area in text display), and the name of a unit or an item.
//
// The widgets keep the ids of the unit or item and look them up when drawn; a
// unit or item that is gone draws as if none were given.

#include <cstdint>
#include <string>
#include <variant>

#include "ui/widget.h"

struct itemst;
struct unitst;

namespace widgets {

class unit_portrait : public widget {
 public:
  explicit unit_portrait(int32_t id = -1) : unit_id(id) {}
  void render(uint32_t tick) override;

  int32_t unit_id;
  int32_t unit_index_hint = -1;  // where the unit was last found
};

class creature_portrait : public widget {
 public:
  creature_portrait(int16_t creature, int16_t creature_caste) : race(creature), caste(creature_caste) {}
  void render(uint32_t tick) override;

  int16_t race;   // creature definition index
  int16_t caste;  // -1: the creature's own character
};

class item_portrait : public widget {
 public:
  explicit item_portrait(int32_t id = -1) : item_id(id) {}
  void render(uint32_t tick) override;

  int32_t item_id;
};

// The name lines sit on the row above the widget's top edge and, for a
// two-line name, on the top row; a grazing animal's warning takes the top row
// and pushes the names one row further up.
class unit_name : public widget {
 public:
  explicit unit_name(int32_t id = -1) : unit_id(id) {}
  void render(uint32_t tick) override;

  int32_t unit_id;
  int32_t unit_index_hint = -1;
  bool name_flag = false;  // handed to the name texts
  bool two_lines = false;
  bool shorten = false;
};

class item_name : public widget {
 public:
  explicit item_name(int32_t id = -1) : item_id(id) {}
  void render(uint32_t tick) override;

  int32_t item_id;
};

// Shortens a text to the limit: abbreviated first, then cut with "..." at its
// end.
void fit_name_text(std::string &text, int32_t limit);

}  // namespace widgets

// The lower-case label by which list entries compare by name: an item's full
// name, a unit's name with training. An entry that holds neither (a null
// pointer) raises std::bad_variant_access.
std::string get_entry_label(const std::variant<unitst *, itemst *> &entry);
