#pragma once
// The stockpile building: an area of the map where haulers store what its
// settings accept, with its container limits, containers and links.

#include <cstdint>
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
  building_stockpile_linksst *get_stockpile_links() override { return &links; }
  // Unlinks the pile everywhere and lets its containers go.
  void release_links(bool destroy_contents, bool announce_loss) override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// A new stockpile for placement: made for play, its number to be set.
building_stockpilest *make_stockpile_for_placement();
