#pragma once
// The stockpile building: an area of the map where haulers store what its
// settings accept, with its container limits, containers and links.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile_links.h"
#include "objects/stockpile_settings.h"

class compressed_filest;

// Bit of `building_stockpilest::stockpile_flags`: takes items only from the
// buildings it is linked with.
inline constexpr int32_t STOCKPILE_FLAG_LINKS_ONLY = 0x1;

struct building_stockpilest : buildingst {
  using buildingst::buildingst;
  ~building_stockpilest() override;

  stockpile_settingsst settings;
  int16_t max_barrels = 0, max_bins = 0, max_wheelbarrows = 0;
  // The containers assigned to the pile, in four parallel lists.
  std::vector<int16_t> container_type;
  std::vector<int32_t> container_item_id;
  std::vector<int16_t> container_x, container_y;
  building_stockpile_linksst links;
  int32_t stockpile_flags = 0;
  int32_t stockpile_number = 0;  // the number of the default name
  // The hauling route stops that name the pile; not saved, rebuilt from the
  // stops after a load.
  std::vector<void *> linked_stops;

  int16_t get_type() const override { return BUILDING_TYPE_STOCKPILE; }
  bool is_shown() const override;
  void get_name(std::string &out) const override;
  building_stockpile_linksst *get_stockpile_links() override { return &links; }
  // Unlinks the pile everywhere and lets its containers go.
  void release_links(bool destroy_contents, bool announce_loss) override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;

  // The free tile of the pile nearest the item and on its walk group (x
  // -30000 and distance -1 when none), and how many tiles hold an item or
  // are the target of a store job.
  void find_store_tile(const itemst &item, int32_t &x, int32_t &y, int32_t &z, int32_t &distance, int32_t &blocked);
  // Advances (x, y) to the next walkable tile of the pile without a listed
  // container; x -30000 starts at the first and ends the search.
  void next_container_tile(int16_t &x, int16_t &y);
};

// A new stockpile for placement: made for play, its number to be set.
building_stockpilest *make_stockpile_for_placement();
