#pragma once
// The building code's part of the keepstead play state: the buildings picked
// for the current placement or linking task. Cleared between games.

#include <cstdint>
#include <vector>

struct building_side_statest {
  std::vector<int32_t> chosen_buildings;
  std::vector<int32_t> chosen_items;
  int32_t selected_building = -1;

  void clear()
  {
    chosen_buildings.clear();
    chosen_items.clear();
    selected_building = -1;
  }
};
