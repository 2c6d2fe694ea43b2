#pragma once
// The links by which stockpiles give items to and take them from other
// buildings: held by stockpiles, and by workshops, furnaces and track stops in
// their profile.

#include <vector>

class compressed_filest;
struct buildingst;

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

