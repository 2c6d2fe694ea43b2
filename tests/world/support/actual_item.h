#pragma once
// A concrete item for the map tests: its kind, whether vermin eat it and its
// weight are set by the test; it can be put into another one.

#include <string>

#include "objects/general_ref.h"
#include "objects/item_actual.h"

struct actual_item_for_test : item_actualst {
  bool food = false;
  int16_t type = -1;
  int32_t fixed_weight = -1;  // -1: weighed from the material
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  explicit actual_item_for_test(int16_t item_type = -1, bool is_food = false)
      : item_actualst(false), food(is_food), type(item_type)
  {
  }
  int16_t get_type() const override { return type; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  void get_display_name(std::string &out, uint8_t) const override { out += "morsel"; }
  bool is_edible_by_vermin() const override { return food; }
  int32_t get_total_weight() override { return fixed_weight >= 0 ? fixed_weight : item_actualst::get_total_weight(); }
  void put_in(actual_item_for_test &inside)
  {
    auto *holds = new general_ref_contains_itemst();
    holds->item_id = inside.id;
    general_refs.push_back(holds);
    auto *held = new general_ref_contained_in_itemst();
    held->item_id = id;
    inside.general_refs.push_back(held);
    inside.flags |= ITEM_FLAG_IN_CONTAINER;
    flags |= ITEM_FLAG_HAS_CONTENTS;
  }
};
