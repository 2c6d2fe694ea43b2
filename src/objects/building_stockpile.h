#pragma once
// The stockpile building: an area of the map where haulers store what its
// settings accept, with its container limits and containers, and the links
// by which stockpiles give items to and take them from other buildings
// (building_stockpile_linksst, also held by workshops, furnaces and track
// stops through their profile).

#include <cstdint>
#include <vector>

#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/stockpile_settings.h"

class compressed_filest;

// Four lists of partner buildings, each sorted by id without duplicates; not
// owned. A stockpile P lists B in `give_to_workshop` exactly when B lists P in
// `take_from_pile`, and in `take_from_workshop` exactly when B lists P in
// `give_to_pile` (when B keeps links at all).
struct building_stockpile_linksst {
  std::vector<buildingst *> give_to_pile;
  std::vector<buildingst *> take_from_pile;
  std::vector<buildingst *> give_to_workshop;
  std::vector<buildingst *> take_from_workshop;

  // Drops the owner from every partner's mirroring list, then empties the
  // four lists.
  void unlink_all(buildingst *owner);
  void write(compressed_filest &file) const;
  // Ids that name no building, and non-stockpiles in the pile lists, are
  // left out.
  bool read(compressed_filest &file);
};

// Stockpile P gives items to building B (any kind); a link the other way
// between them goes.
void link_pile_gives_to(building_stockpile_linksst &links, buildingst *pile, buildingst *building);
// Stockpile P takes items from building B.
void link_pile_takes_from(building_stockpile_linksst &links, buildingst *pile, buildingst *building);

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
  building_stockpile_linksst *get_stockpile_links() override { return &links; }
  // Unlinks the pile everywhere and lets its containers go.
  void release_links() override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// A new stockpile for placement: made for play, its number to be set.
building_stockpilest *make_stockpile_for_placement();
