#pragma once
// `interface_buttonst`: the base of the menu entries drawn as a list of
// labelled choices (the building menus' material, colour, category and
// new-job buttons derive from it). The base answers every operation with its
// neutral value, labels itself "Button" and prints in grey, bright when
// selected.

#include <cstdint>
#include <string>
#include <vector>

class interface_buttonst {
public:
  virtual ~interface_buttonst() = default;

  // The operations every menu entry answers, in their fixed order.
  virtual void draw_details(int32_t row, int32_t column) const { (void)row, (void)column; }
  virtual void get_label(std::string &out) const { out = "Button"; }
  virtual void press() {}
  // Foreground 7 on 0, bright when selected.
  virtual void set_print_colour(bool selected) const;
  // Takes the button out of play; the base does nothing.
  virtual void remove() {}
  virtual bool reserved_query() const { return false; }
  virtual void reserved_action() {}
  virtual void get_description(std::vector<std::string> &lines) const { (void)lines; }
  virtual bool is_enabled() const { return true; }
  virtual bool is_unavailable_reaction() const { return false; }
  virtual bool is_sorted() const { return false; }
  virtual const std::string *get_requirement_note() const { return nullptr; }
  virtual const std::string *get_status_note() const { return nullptr; }
  virtual int32_t get_color_swatch() const { return -1; }

  int32_t interface_key = 0;  // from a reaction category's key; 0 none
  uint8_t back = 0;           // removed: the button pressed when the player backs out of a level
  int32_t reserved = 0;
  std::string label;          // lower-cased; what the filter and the sort read
  int32_t sort_group = 0;
};
